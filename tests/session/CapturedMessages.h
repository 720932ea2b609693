// A reporter whose window messages are collected, for the session tests.
#pragma once

#include <string>
#include <vector>

#include "messages/VError.h"
#include "platform/NativeFile.h"

namespace korvat::test {

// The codes and texts the reporter would show (code 0, the library box, left out).
struct Captured {
    std::vector<int> codes;
    std::vector<std::string> texts;
    VError err{ProgramFolder() + "Pelnor.dll", kParmSep,
               [this](int code, const std::string& text, const MsgLibrary*) {
                   if (code == 0) return;
                   codes.push_back(code);
                   texts.push_back(text);
               }};
};

}  // namespace korvat::test
