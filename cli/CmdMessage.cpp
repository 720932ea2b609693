// korvat-cli message: the text a message code gets.
#include <memory>

#include "cli/CliCommon.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/MsgLibrary.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"

namespace korvat::cli {

namespace {

// Prints the text of one message code by letting the message reporter write it into a string
// buffer. RunMessage builds a VError on the library given or on the default one beside the
// program, and converts the text to UTF-8 for output.
struct MessageArgs {
    std::string library, code, parameter;
    bool hasParameter = false;
};

int RunMessage(const MessageArgs& a, Env& env) {
    const auto code = StrToInt(a.code);
    if (!code) return Usage(env, "message", "not a message code: " + a.code);
    const std::string library =
        a.library.empty() ? ProgramFolder() + "Pelnor.dll" : ArgPath(a.library);
    std::string buffer;
    bool missing = false;
    // The callback sets missing while the constructor runs, which is why the flag is tested right
    // after it. It refers to locals declared earlier, so they outlive the reporter.
    VError reporter(library, '/', [&](int, const std::string& text, const MsgLibrary*) {
        env.err << ToUtf8(text) << "\n";
        missing = true;
    });
    if (missing) return kFailed;
    reporter.SetMsgFile(&buffer);
    // A null pointer stands for no parameter, so an empty one typed by the user stays distinct
    // from none.
    reporter.PutErr(*code, a.hasParameter ? FromUtf8(a.parameter).c_str() : nullptr);
    env.out << ToUtf8(buffer) << "\n";
    // Checked after printing: an unknown code still shows what the reporter made of it, but the
    // run fails.
    if (!reporter.Library()->Has(static_cast<uint32_t>(*code))) {
        env.err << "korvat-cli message: the library has no text for code " << *code << "\n";
        return kFailed;
    }
    return 0;
}

}  // namespace

void AddMessage(CLI::App& app, Env& env) {
    auto a = std::make_shared<MessageArgs>();
    CLI::App* sub = app.add_subcommand(
        "message",
        "Print the text that a message with this code and parameter gets, as the message reporter\n"
        "writes it into a text buffer. The parameter's parts are separated by '/'.");
    sub->add_option(
        "--library", a->library,
        "message library (a PE DLL or a .msg text table) instead of Pelnor.dll beside the program");
    sub->add_option("CODE", a->code, "message code")->required();
    sub->add_option("PARAMETER", a->parameter, "parameter of the message")
        ->each([a](const std::string&) { a->hasParameter = true; });
    sub->callback([a, &env] { Guarded(env, "message", [&] { return RunMessage(*a, env); }); });
}

}  // namespace korvat::cli
