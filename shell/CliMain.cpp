/*
 * Runs the command line program: RunCli picks the command and CmdMessage prints one message text.
 * Results go to out and complaints to err, both supplied by the caller. The exit code is 0 for
 * success, 1 when the library or the text is missing, and 2 for wrong usage.
 */
#include "shell/CliMain.h"

#include <filesystem>
#include <string>
#include <vector>

#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/MsgLibrary.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"

namespace korvat {

namespace {

const char* const kUsage =
    "Usage: korvat-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  message [--library FILE] CODE [PARAMETER]\n"
    "      Print the text that a message with this code and parameter gets, as the\n"
    "      message reporter writes it into a text buffer. The parameter's parts are\n"
    "      separated by '/'. --library names the message library (a PE DLL or a .msg\n"
    "      text table) instead of Pelnor.dll beside the program.\n"
    "  help, --help\n"
    "      Show this text.\n";

// A path typed on the command line: relative to the current folder, in CP1251.
std::string ArgPath(const std::string& arg) {
    std::filesystem::path p(arg);
    if (p.is_relative()) {
        std::error_code ec;
        // If the current folder cannot be determined, current_path gives an empty path and p stays
        // relative.
        p = std::filesystem::current_path(ec) / p;
    }
    return EnginePath(p);
}

int CmdMessage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string library = "Pelnor.dll";
    std::vector<std::string> pos;
    // Options may stand before or after the code, and a repeated --library overrides the earlier
    // one. Only a double dash marks an option, so "-5" is kept as a positional argument and
    // reaches the number check.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--library") {
            if (i + 1 >= args.size()) {
                err << "korvat-cli message: --library needs a file name\n";
                return 2;
            }
            library = ArgPath(args[++i]);
        } else if (args[i].size() > 1 && args[i][0] == '-' && args[i][1] == '-') {
            err << "korvat-cli message: unknown option " << args[i] << "\n";
            return 2;
        } else {
            pos.push_back(args[i]);
        }
    }
    if (pos.empty() || pos.size() > 2) {
        err << "korvat-cli message: expected CODE [PARAMETER]\n";
        return 2;
    }
    const auto code = StrToInt(pos[0]);
    if (!code) {
        err << "korvat-cli message: not a message code: " << pos[0] << "\n";
        return 2;
    }
    std::string buffer;
    VError reporter(library, &buffer, '/');
    if (pos.size() == 2) {
        // The parameter arrives in UTF-8 and is converted for the reporter; the finished text is
        // converted back for output.
        reporter.PutErr(*code, FromUtf8(pos[1]));
    } else {
        reporter.PutErr(*code, nullptr);
    }
    // The text is printed before the library is checked, so the caller gets the reporter's output
    // even when the exit code is 1.
    out << ToUtf8(buffer) << "\n";
    if (!reporter.Library()) return 1;
    if (!reporter.Library()->Has(static_cast<uint32_t>(*code))) {
        err << "korvat-cli message: the library has no text for code " << *code << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    // Skips the program name, so argc must be at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        // A missing command is a usage error and writes the help to err with code 2, while a
        // request for help writes it to out with 0.
        err << kUsage;
        return 2;
    }
    const std::string cmd = args.front();
    args.erase(args.begin());
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        out << kUsage;
        return 0;
    }
    if (cmd == "message") return CmdMessage(args, out, err);
    err << "korvat-cli: unknown command '" << cmd << "'\n\n" << kUsage;
    return 2;
}

}  // namespace korvat
