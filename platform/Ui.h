// What the engine needs of the application object, as hooks the window layer installs.
// Without a window layer (the command-line tool, tests) the defaults write to standard
// error and leave ending the program to the caller.
#pragma once

#include <functional>
#include <string>

namespace korvat {

// A standard message box with one OK button; caption and text in CP1251.
using MessageBoxHook = std::function<void(const std::string& caption, const std::string& text)>;
void SetMessageBoxHook(MessageBoxHook hook);
void ShowMessageBox(const std::string& caption, const std::string& text);

// Ends the application at once (fatal configuration errors). Without a hook nothing
// happens here: the engine still returns the failure to its caller.
using AppEndHook = std::function<void()>;
void SetAppEndHook(AppEndHook hook);
void RequestAppEnd();

}  // namespace korvat
