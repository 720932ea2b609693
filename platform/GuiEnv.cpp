#include "platform/GuiEnv.h"

#include <QByteArray>
#include <QtGlobal>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#endif

namespace korvat {

void PrepareGuiEnvironment() {
#ifndef _WIN32
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // The folder Qt would fall back to (with a warning on every run): private to the user.
        const std::string dir = "/tmp/runtime-" + std::to_string(::getuid());
        ::mkdir(dir.c_str(), 0700);
        struct stat st {};
        if (::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
            (st.st_mode & 0777) == 0700) {
            qputenv("XDG_RUNTIME_DIR", QByteArray(dir.c_str()));
        }
    }
#endif
}

}  // namespace korvat
