// Start: changes into the program folder "PGM" and starts the main program there, without
// waiting for it. It reads no arguments, shows nothing, and always ends with status 0:
// neither the folder change nor the start is checked.

#ifdef _WIN32

#include <windows.h>

int main() {
    SetCurrentDirectoryA("PGM");
    // No application name: the system looks for the program itself, the new current
    // folder among the places it searches.
    char cmdLine[] = "Korvat.exe";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    // Show state 0. The first ShowWindow of the started program takes this state instead
    // of its own, so the main program must not rely on that first call to show its window.
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = 0;
    PROCESS_INFORMATION pi{};
    CreateProcessA(nullptr, cmdLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    return 0;
}

#else

#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

extern char** environ;

namespace {

// "./Korvat" when the current folder holds it as an executable file, so the program of
// this folder wins over one elsewhere on the search path.
bool HereExecutable(const char* name) {
    struct stat st {};
    return stat(name, &st) == 0 && S_ISREG(st.st_mode) && access(name, X_OK) == 0;
}

}  // namespace

int main() {
    if (chdir("PGM") != 0) {
        // The start is tried in the folder that is current.
    }

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
#ifdef POSIX_SPAWN_SETSID
    // A session of its own: the main program outlives the terminal Start was run from.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
#endif

    pid_t pid = 0;
    if (HereExecutable("Korvat")) {
        char path[] = "./Korvat";
        char* argv[] = {path, nullptr};
        posix_spawn(&pid, path, nullptr, &attr, argv, environ);
    } else {
        char name[] = "Korvat";
        char* argv[] = {name, nullptr};
        posix_spawnp(&pid, name, nullptr, &attr, argv, environ);
    }
    posix_spawnattr_destroy(&attr);
    // Not waited for: once Start ends, the started program is no child of anyone here.
    return 0;
}

#endif
