// The rules of the save window: one row per used result slot with its check mark and file
// name, the "all tables" box, the names of each format, and the checks before anything is
// written (a section's own files, two tables in one file, files that exist).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "results/GpkgRes.h"

namespace korvat {

class VError;
class VProgress;
class VTabMemFile;
struct SVieParm;

enum class ResFormat { Text, Html, Csv, Gpkg };

// The file extension of a format, with its dot.
const char* FormatExt(ResFormat f);
// The name part of a data file without its extension (a first-character dot is kept),
// followed by the format's extension.
std::string ProposedName(const std::string& dataPath, ResFormat f);

struct SSaveRow {
    int Slot = 0;
    std::string Label;     // TSHORT of the slot's section entry (CP1251)
    std::string DataPath;  // PATHDAT of the entry
    std::string Name;      // the file name (CP1251)
    bool Checked = true;
};

// One file to write.
struct SSaveTarget {
    int Slot = 0;
    std::string File;  // folder + name, engine path
};

class VSaveModel {
  public:
    enum AllState { kUnchecked = 0, kChecked = 1, kGrayed = 2 };

    // Every row checked, its name for the format.
    void Refresh(std::vector<SSaveRow> rows);
    const std::vector<SSaveRow>& Rows() const { return rows_; }
    int Checked() const { return checked_; }
    // The format buttons: every name made anew (typed names are overwritten).
    void SetFormat(ResFormat f);
    ResFormat Format() const { return format_; }
    void SetName(size_t row, std::string name);
    // A row's box: the count follows; the all box shows unchecked, checked or grayed.
    void SetChecked(size_t row, bool on);
    AllState All() const;
    // The all box clicked: grayed becomes checked, then every row takes its state.
    void AllClicked();

    // The targets of the checked rows in slot order. folder: an engine path; empty leaves
    // the names relative. 0, or a code: kMsgNoFileNameForTable a checked row without a name (param:
    // its label).
    int Targets(const std::string& folder, std::vector<SSaveTarget>& out,
                std::string* param = nullptr) const;
    // The indexes of targets whose file is that of an earlier one (ComparablePath: without
    // case, however the folder is spelt or linked).
    static std::vector<size_t> SameFiles(const std::vector<SSaveTarget>& t);
    // The one rule for names that coincide, in the window and on the command line: in slot
    // order, a file already given (compared as SameFiles does) gets "_" and its slot number
    // before its extension ("osadki.htm", "osadki_3.htm"), and a further number should that
    // be taken too ("osadki_3_6.htm"). The indexes of the targets renamed.
    static std::vector<size_t> MakeUnique(std::vector<SSaveTarget>& t);

  private:
    std::vector<SSaveRow> rows_;
    int checked_ = 0;
    bool allOn_ = true;
    ResFormat format_ = ResFormat::Text;
};

// The answers of the replace question.
enum class ReplaceAnswer { Yes, YesAll, No, Cancel };

struct SSaveHooks {
    // The target is a file of the open section (refused).
    std::function<bool(const std::string& file)> isSectionFile;
    // An existing file: may it be replaced?
    std::function<ReplaceAnswer(const std::string& file)> replace;
    // GeoPackage: the catalogue positions of the stations (none: every point is empty).
    std::function<VStationPositions()> positions;
    // HTML: the view parameters whose fonts the result windows show the tables in (none:
    // each table's own).
    const SVieParm* view = nullptr;
};

// What the save window or the command line asks to be saved from the last run.
struct SSaveRequest {
    std::vector<SSaveTarget> Targets;  // in slot order; coinciding files are made unique
    ResFormat Format = ResFormat::Text;
    bool MergeKeys = true;      // HTML: identical keys once (MI_BlankKey)
    bool DecimalComma = false;  // CSV
    // An existing file: may it be replaced? None: it is replaced.
    std::function<ReplaceAnswer(const std::string& file)> Replace;
    VProgress* Progress = nullptr;
};

// Writes the targets, all or none. The files the section reads are refused before anything
// is written (kMsgResultIsSectionFile). Every question about a file that exists is asked first (No
// skips it, Cancel stops with nothing written). Each result goes to a temporary file of its own,
// and the temporary files replace their targets only when all are complete; a table that cannot be
// written (a folder in its file's place, a full disk) stops the saving with kMsgResultsNotSaved
// (its title, its file and the system's error) and leaves every target as it was.
// Temporary files that a killed run left beside the targets are removed first. tableOf
// gives the slot's result table. HTML goes out in the fonts of hooks.view, under the header
// cells a result window formed for the table, or cells formed here when none did (their
// levels and order are the same on every canvas; the window's own stay as they are).
// 0, or the code issued; written gets the files written.
// progress: told how far each file is; when it asks to stop, nothing is written and
// kJobCancelled is returned without a message.
int SaveTargets(const std::vector<SSaveTarget>& targets,
                const std::function<VTabMemFile*(int slot)>& tableOf, ResFormat format,
                bool mergeKeys, bool decimalComma, const SSaveHooks& hooks, VError& err,
                std::vector<std::string>& written, VProgress* progress = nullptr);

}  // namespace korvat
