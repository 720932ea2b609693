/*
 * Passes message boxes and the request to end the program to replaceable hooks. One mutex guards
 * both hooks, so they may be set and used from different threads.
 */
#include "platform/Ui.h"

#include <cstdio>
#include <mutex>

#include "platform/Cp1251.h"

namespace korvat {

namespace {
std::mutex g_mutex;
MessageBoxHook g_box;
AppEndHook g_end;
}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_box = std::move(hook);
}

void ShowMessageBox(const std::string& caption, const std::string& text) {
    MessageBoxHook hook;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Copied under the lock and called after its release, so a hook may itself show a box or
        // set a hook without deadlock.
        hook = g_box;
    }
    if (hook) {
        hook(caption, text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", ToUtf8(caption).c_str(), ToUtf8(text).c_str());
}

void SetAppEndHook(AppEndHook hook) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_end = std::move(hook);
}

void RequestAppEnd() {
    AppEndHook hook;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        hook = g_end;
    }
    if (hook) hook();
}

}  // namespace korvat
