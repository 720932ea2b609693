// What the commands of the command-line tool share: their streams and status, paths typed
// on the command line, text for the terminal, the application context of a command, the
// section options, and the command registrations.
#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korvat {
class VAppContext;
class VError;
}  // namespace korvat

namespace korvat::cli {

// The streams a command was given and the status it ends with.
struct Env {
    std::ostream& out;
    std::ostream& err;
    int status = 0;
};

// Statuses: 0 done, 1 the work failed (the message says why), 2 a bad command line.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// A path typed on the command line (UTF-8, relative to the current folder) as an engine
// path (CP1251).
std::string ArgPath(const std::string& arg);
// The folder of an engine path, "./" for a bare name.
std::string FolderOf(const std::string& path);
// The extension in capitals, with its dot; empty when there is none.
std::string Extension(const std::string& path);
// A CP1251 text written for a terminal or a pipe: UTF-8.
void PutText(std::ostream& os, std::string_view cp1251);
// An engine path as a person reads it: native separators, UTF-8.
std::string ShowPath(std::string_view enginePath);

// The application context of one command: the message library of the program folder, and
// messages for the window written to the error stream with their code.
std::unique_ptr<VAppContext> MakeContext(Env& env);

// An output that is a file the command reads (by its name, a hard link or a symbolic link)
// is refused before anything is written: kMsgResultIsSectionFile for a file of the open section
// (ctx), kMsgResultIsReadFile for another input. 0, or kFailed after the message.
int RefuseOverInputs(VError& err, std::string_view out, const std::vector<std::string>& inputs,
                     const VAppContext* ctx = nullptr);

// A problem with the command line of a command: the text and the status 2.
int Usage(Env& env, const std::string& cmd, const std::string& text);

// --config FILE --section NAME, or --db-part FILE.
struct SectionArgs {
    std::string config, section, dbPart;
    void Add(CLI::App* sub);
    // Opens the section; 0, the usage status, or kFailed after the message.
    int Open(VAppContext& ctx, Env& env, const std::string& cmd) const;
};

// The --cond options of a command, each with the link that a --link right after it gives
// (';' by default).
struct CondArg {
    std::string text;
    char link = ';';
};
class CondOptions {
  public:
    // Adds --cond (its form named in the help) and --link to a command.
    void Add(CLI::App* sub, const std::string& condForm);
    // The conditions in the order given; false with a usage text when a --link follows no
    // --cond or is not one of & | ;.
    bool Collect(std::vector<CondArg>& conds, std::string& problem) const;

  private:
    const CLI::App* sub_ = nullptr;
    const CLI::Option* cond_ = nullptr;
    const CLI::Option* link_ = nullptr;
};

// The registrations, one per command file.
void AddMessage(CLI::App& app, Env& env);
void AddTdl(CLI::App& app, Env& env);
void AddQuery(CLI::App& app, Env& env);
void AddSection(CLI::App& app, Env& env);
void AddTables(CLI::App& app, Env& env);
void AddCheck(CLI::App& app, Env& env);
void AddSelect(CLI::App& app, Env& env);
void AddDbf(CLI::App& app, Env& env);
void AddMap(CLI::App& app, Env& env);
void AddStations(CLI::App& app, Env& env);
void AddNavigate(CLI::App& app, Env& env);
void AddPrint(CLI::App& app, Env& env);
void AddDiagram(CLI::App& app, Env& env);
void AddCompleteness(CLI::App& app, Env& env);
void AddChart(CLI::App& app, Env& env);

// A command's work, guarded: memory running out or an unexpected fault becomes a message
// and status 1 instead of an abort.
template <class F>
void Guarded(Env& env, const std::string& cmd, F&& work) {
    try {
        env.status = work();
    } catch (const std::bad_alloc&) {
        env.err << "korvat-cli " << cmd << ": not enough memory\n";
        env.status = kFailed;
    } catch (const std::exception& e) {
        env.err << "korvat-cli " << cmd << ": " << e.what() << "\n";
        env.status = kFailed;
    }
}

}  // namespace korvat::cli
