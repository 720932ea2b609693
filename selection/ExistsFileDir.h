#pragma once

#include <string_view>

namespace korvat {

class VError;

// True when the file (fileTest) or the folder exists. Otherwise reports kMsgFileOrFolderNotFound
// with the path as shown to a person (kMsgNotRegularFile when something that is not a regular file
// stands where the file must be: a folder, a pipe, a device) and returns false; with endOnFailure
// the application is asked to end.
bool ExistsFileDir(VError* err, std::string_view path, bool fileTest, bool endOnFailure);

}  // namespace korvat
