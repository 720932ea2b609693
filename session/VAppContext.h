// The application context: everything one program session works on. The window program
// owns one in its main window, the command-line tool builds one per command, the tests
// build their own; nothing of it is process-wide.
//
// It holds the main configuration file (in memory), the program folder, the one message
// reporter, the view and print parameters, the open database section, the table set of the
// query, the result slots of the last run, and the operations that the query windows and
// the command line share: choosing tables, elements and row conditions, reading and
// resolving object keys, running the selection and saving the results.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "messages/VError.h"
#include "results/SaveModel.h"
#include "selection/KeyFile.h"
#include "session/SaveResults.h"
#include "session/SelectionRun.h"
#include "session/VConfig.h"
#include "table/PrintParm.h"
#include "table/VTabMemFile.h"

namespace korvat {

class MemIniFile;
class VDbSection;
class VProgress;
class VLogEntry;
class VStationPositions;
class VTabSet;

// Object keys read from a list (a key file, the clipboard, a command line), in the
// user's order, resolved against the catalogue.
struct SKeyList {
    std::vector<std::string>
        Keys;  // catalogue keys (padded to the key width), user order, no repeats
    std::vector<std::string> TooLong;  // entries longer than the key width, as given
    std::vector<std::string> Unknown;  // entries the catalogue does not have, as given
};

class VAppContext {
  public:
    // programFolder: the folder of the program's own files (the message library "Pelnor.dll"
    // among them), an engine path. window: where messages meant for the message window go
    // (the window program shows them; the command line writes them to its error stream).
    VAppContext(std::string programFolder, VError::WindowHook window);
    ~VAppContext();
    VAppContext(const VAppContext&) = delete;
    VAppContext& operator=(const VAppContext&) = delete;

    VError& Err() { return *err_; }
    const std::string& ProgramFolder() const { return programFolder_; }

    // The main configuration file. A missing file gives defaults (Loaded() is false then);
    // every key is read from it (Cfg()). Relative section folders are taken from the
    // configuration file's folder. 0, or kMsgNotRegularFile when the name is a folder, a device or
    // too large (the message has been issued; the file is then never written).
    int LoadConfig(std::string_view path);
    // The program's own configuration: its file name with ".ini", in the program folder.
    int LoadMainConfig();
    MemIniFile& Config() { return cfg_->Ini(); }
    VConfig& Cfg() { return *cfg_; }
    const VConfig& Cfg() const { return *cfg_; }
    const std::string& ConfigFolder() const { return configFolder_; }
    // The database sections the configuration lists: its INI sections before [COM].
    std::vector<std::string> DbPartList() const;
    // Writes the keys the program changes back into the configuration file (at exit).
    // False when it could not be written (reported once with kMsgCannotWrite).
    bool SaveMainConfig() { return cfg_->Save(err_.get()); }

  private:
    std::unique_ptr<VConfig> cfg_;  // before the references into it

  public:
    // The view and print parameters of the configuration (the same objects).
    SVieParm& VieParm;
    SPrintParm& PrintParm;

    // The session log, kept when the configuration's [COM] Log is set: StartLog writes the
    // start line into the program folder's log (true when a log is kept now), EndLog
    // rewrites it with the run's duration (also done when the context goes).
    bool StartLog();
    void EndLog();
    bool LogRunning() const { return log_ != nullptr; }
    const VLogEntry* Log() const { return log_.get(); }

    // Opening a database section closes the open one first (its table set and results go).
    // 0, or the code of the failure (the message has been issued).
    int OpenSection(std::string_view name);      // a section the configuration lists
    int OpenDbPart(std::string_view dbPartIni);  // a section list file named directly
    void CloseSection();
    bool SectionOpen() const { return section_ != nullptr && tabSet_ != nullptr; }
    VDbSection& Section() { return *section_; }
    const VDbSection& Section() const { return *section_; }
    VTabSet& TabSet() { return *tabSet_; }

    // --- the query
    // Whether a slot's table may take part in a query (slot 1 .. NumTabs - 1, not marked
    // unusable in the section list).
    bool Choosable(int slot) const;
    // Chooses the table of a slot with all its columns; 0, or a code (issued).
    int ChooseTable(int slot);
    // Chooses every table that can be chosen.
    int ChooseAllTables();
    bool AnyChosen() const;
    // A column of a slot's table by its name (CP1251); -1 when there is none. from: the
    // first column searched (the elements follow the key columns).
    int FindColumn(int slot, std::string_view name, int from = 0) const;
    // The output elements of a slot: columns after its key columns, by name. The names that
    // the table does not have are returned (nothing is changed then).
    std::vector<std::string> SetItems(int slot, const std::vector<std::string>& names);
    // A row condition typed as in the condition dialog, appended to a slot's conditions.
    // 0; -1 when the column does not exist; a positive value when the text does not compile.
    int AddCondition(int slot, std::string_view column, std::string_view text, char link);

    // --- object keys
    int KeyWidth() const;
    // Key lines (CP1251 or UTF-8, with or without a byte-order mark), blank lines skipped,
    // each entry trimmed of surrounding blanks, resolved against the catalogue.
    SKeyList ResolveKeys(const std::vector<std::string>& entries) const;
    SKeyList AllKeys() const;
    // The lines of a key file; 0, or the code of the message issued when it cannot be read.
    int ReadKeyFile(std::string_view path, std::vector<std::string>& lines);

    // --- the run
    // Runs the selection over the keys (refused with kMsgNoObjectChosen when there are none, with
    // kMsgNoTableChosen when no table is chosen). The results stay in ResTabs until the next run or
    // section. progress: see RunSelection (kJobCancelled when it stopped the reading).
    int Run(const std::vector<std::string>& keys, bool noHideKey, VProgress* progress = nullptr);
    std::vector<SResTab> ResTabs;

    // Writes one file per used result slot into a folder, text or HTML, each named after
    // its data file (ResultTargets), through SaveResultFiles: all or none, never over a
    // file the section or the session reads. 0, or a code (issued).
    int SaveResults(std::string_view folder, bool html, bool mergeKeys,
                    std::vector<SSavedResult>& saved);
    // The same in any result format (CSV: decimalComma for the numeric columns).
    int SaveResults(std::string_view folder, ResFormat format, bool mergeKeys, bool decimalComma,
                    std::vector<SSavedResult>& saved);
    // The catalogue positions of the open section's stations (its LAT and LON columns, in
    // degrees and minutes with COORDMIN), for the GeoPackage results.
    VStationPositions StationPositions() const;
    // True when the path names a file the open section reads: its section list, a data
    // file or a description, the catalogue and its description, its key and level lists, its
    // map description and coordinate source, the main configuration, the key files read; by
    // the same name or through a link.
    bool IsSectionFile(std::string_view path) const;
    std::vector<std::string> SectionFiles() const;

  private:
    std::string programFolder_;
    std::string configFolder_;
    std::unique_ptr<VError> err_;
    std::unique_ptr<VLogEntry> log_;
    std::unique_ptr<VDbSection> section_;
    std::unique_ptr<VTabSet> tabSet_;
    std::vector<std::string> keyFiles_;  // the key files read, never written over

    int AfterOpen(int rc);
};

}  // namespace korvat
