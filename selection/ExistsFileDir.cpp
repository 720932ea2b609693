#include "selection/ExistsFileDir.h"

#include <filesystem>
#include <string>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "platform/Ui.h"

namespace korvat {

bool ExistsFileDir(VError* err, std::string_view path, bool fileTest, bool endOnFailure) {
    if (fileTest ? FileExists(path) : DirectoryExists(path)) return true;
    if (err) {
        // A folder, a pipe or a device where a file must be is there, not missing.
        std::error_code ec;
        const bool there = std::filesystem::exists(NativePath(path), ec);
        err->PutErr(fileTest && there ? kMsgNotRegularFile : kMsgFileOrFolderNotFound,
                    DisplayPath(path));
    }
    if (endOnFailure) RequestAppEnd();
    return false;
}

}  // namespace korvat
