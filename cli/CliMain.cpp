#include "cli/CliMain.h"

#include "cli/CliCommon.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "session/Language.h"

namespace korvat {

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    cli::Env env{out, err};
    CLI::App app{
        "Korvat command-line tool: table descriptions, tables, database sections, selections and "
        "maps",
        "korvat-cli"};
    app.set_version_flag("--version", std::string("korvat-cli ") + KORVAT_VERSION);
    app.require_subcommand(1, 1);
    // A bad command line shows the usage of the command it was meant for.
    app.failure_message(CLI::FailureMessage::help);
    // The language of the messages on the error stream; Russian when not given, whatever
    // the locale. Main-program options are applied before the command runs.
    app.add_option_function<std::string>(
           "--lang",
           [&env](const std::string& value) {
               const auto choice = ChooseLanguage(FromUtf8(value), {});
               VError err(ProgramFolder() + "Pelnor.dll", kParmSep,
                          [&env](int code, const std::string& text, const MsgLibrary*) {
                              env.err << "[" << code << "] " << ToUtf8(text) << "\n";
                          });
               ApplyLanguage(choice, &err);
           },
           "language of the messages: ru (default) or en")
        ->type_name("LANG");
    cli::AddMessage(app, env);
    cli::AddTdl(app, env);
    cli::AddQuery(app, env);
    cli::AddSection(app, env);
    cli::AddTables(app, env);
    cli::AddCheck(app, env);
    cli::AddSelect(app, env);
    cli::AddDbf(app, env);
    cli::AddMap(app, env);
    cli::AddStations(app, env);
    cli::AddNavigate(app, env);
    cli::AddPrint(app, env);
    cli::AddDiagram(app, env);
    cli::AddCompleteness(app, env);
    cli::AddChart(app, env);
    if (argc > 1 && argv[1][0] != '-') {
        try {
            app.get_subcommand(argv[1]);
        } catch (const CLI::OptionNotFound&) {
            err << "korvat-cli: unknown command '" << argv[1] << "'\n\n" << app.help();
            return cli::kUsage;
        }
    }
    // Each run starts in Russian: an earlier in-process run's --lang does not carry over.
    VError::SetShownLanguage("");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int rc = app.exit(e, out, err);
        return rc == 0 ? 0 : cli::kUsage;
    }
    out.flush();
    if (!out) {
        err << "korvat-cli: the output could not be written\n";
        return cli::kFailed;
    }
    return env.status;
}

}  // namespace korvat
