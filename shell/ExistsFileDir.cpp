/*
 * Tests for a file or a folder and, when it is absent, reports through err if one is given and may
 * request the end.
 */
#include "shell/ExistsFileDir.h"

#include <string>

#include "messages/VError.h"
#include "platform/NativeFile.h"
#include "platform/Ui.h"

namespace korvat {

bool ExistsFileDir(VError* err, std::string_view path, bool fileTest, bool endOnFailure) {
    if (fileTest ? FileExists(path) : DirectoryExists(path)) return true;
    if (err) err->PutErr(2002, std::string(path));
    if (endOnFailure) RequestAppEnd();
    return false;
}

}  // namespace korvat
