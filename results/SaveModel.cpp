/*
 * Keeps the list of results offered for saving, with their names and check marks, turns the
 * checked rows into target files, and writes those files in one go. The target list can be tested
 * for repeated files or have its names made distinct before it is written. Writing goes in passes:
 * section files are refused, tables gathered, folders in the way found, questions asked, each
 * result written into a shared set, and the set committed last. The order matters, because an
 * early exit before the commit must leave the targets untouched.
 */
#include "results/SaveModel.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/FileIo.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "platform/Text.h"
#include "platform/VProgress.h"
#include "results/CsvRes.h"
#include "results/GpkgRes.h"
#include "results/SaveRes.h"
#include "table/TextMetrics.h"
#include "table/VTabMemFile.h"

namespace korvat {

namespace {}  // namespace

const char* FormatExt(ResFormat f) {
    switch (f) {
        case ResFormat::Html:
            return ".htm";
        case ResFormat::Csv:
            return ".csv";
        case ResFormat::Gpkg:
            return ".gpkg";
        default:
            return ".txt";
    }
}

std::string ProposedName(const std::string& dataPath, ResFormat f) {
    std::string name = ProposedFileName(dataPath, false);
    // Relies on ProposedFileName returning a name that ends in a four-character extension: "a.txt"
    // becomes "a" and then "a.csv". With fewer than four characters the unsigned size would wrap.
    name.resize(name.size() - 4);  // ".txt"
    return name + FormatExt(f);
}

// Names that come with the rows are replaced, since SetFormat proposes each one anew from its
// DataPath.
void VSaveModel::Refresh(std::vector<SSaveRow> rows) {
    rows_ = std::move(rows);
    for (auto& r : rows_) r.Checked = true;
    checked_ = static_cast<int>(rows_.size());
    allOn_ = true;
    SetFormat(format_);
}

// Every name is built again, so one set through SetName is lost when the format changes.
void VSaveModel::SetFormat(ResFormat f) {
    format_ = f;
    for (auto& r : rows_) r.Name = ProposedName(r.DataPath, f);
}

void VSaveModel::SetName(size_t row, std::string name) {
    if (row < rows_.size()) rows_[row].Name = std::move(name);
}

void VSaveModel::SetChecked(size_t row, bool on) {
    // Leaving early when nothing changes keeps checked_ equal to the number of checked rows;
    // counting a repeated call would make All answer wrongly.
    if (row >= rows_.size() || rows_[row].Checked == on) return;
    rows_[row].Checked = on;
    checked_ += on ? 1 : -1;
}

VSaveModel::AllState VSaveModel::All() const {
    // Tested first so that an empty list, where both counts are 0, reads as unchecked.
    if (checked_ == 0) return kUnchecked;
    if (checked_ == static_cast<int>(rows_.size())) return kChecked;
    return kGrayed;
}

void VSaveModel::AllClicked() {
    // A grayed box becomes checked; otherwise the click turns it over.
    const bool on = All() == kGrayed ? true : All() != kChecked;
    for (size_t i = 0; i < rows_.size(); ++i) SetChecked(i, on);
}

// The result is all or nothing: a blank name in a checked row empties out again and passes that
// row's label to param. An empty folder leaves the bare names.
int VSaveModel::Targets(const std::string& folder, std::vector<SSaveTarget>& out,
                        std::string* param) const {
    out.clear();
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
    for (const auto& r : rows_) {
        if (!r.Checked) continue;
        const std::string name(Trim(r.Name));
        if (name.empty()) {
            if (param) *param = r.Label;
            out.clear();
            return kMsgNoFileNameForTable;
        }
        out.push_back({r.Slot, dir + name});
    }
    return 0;
}

// Gives the places of the repeats and not of the first use: files a, b, a return just 2.
std::vector<size_t> VSaveModel::SameFiles(const std::vector<SSaveTarget>& t) {
    std::vector<size_t> same;
    std::set<std::string> seen;
    for (size_t i = 0; i < t.size(); ++i)
        if (!seen.insert(ComparablePath(t[i].File)).second) same.push_back(i);
    return same;
}

// The first use keeps its name and later ones get their slot: a second "res.txt" with slot 5
// becomes "res_5.txt", or "res_5_2.txt" if that is taken too.
std::vector<size_t> VSaveModel::MakeUnique(std::vector<SSaveTarget>& t) {
    std::vector<size_t> renamed;
    std::set<std::string> seen;
    for (size_t i = 0; i < t.size(); ++i) {
        SSaveTarget& x = t[i];
        std::string file = x.File;
        const size_t slash = file.find_last_of("/\\");
        // The dot must come after the last slash and not directly behind it, so "out.d/res" and
        // "out/.res" count as having no extension and the suffix goes at the end.
        const size_t dot = file.rfind('.');
        const bool hasExt =
            dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
        const std::string base = hasExt ? file.substr(0, dot) : file;
        const std::string ext = hasExt ? file.substr(dot) : std::string();
        for (int k = 1; seen.count(ComparablePath(file)) != 0; ++k)
            file =
                base + "_" + std::to_string(x.Slot) + (k > 1 ? "_" + std::to_string(k) : "") + ext;
        seen.insert(ComparablePath(file));
        if (file != x.File) renamed.push_back(i);
        x.File = file;
    }
    return renamed;
}

int SaveTargets(const std::vector<SSaveTarget>& targets,
                const std::function<VTabMemFile*(int slot)>& tableOf, ResFormat format,
                bool mergeKeys, bool decimalComma, const SSaveHooks& hooks, VError& err,
                std::vector<std::string>& written, VProgress* progress) {
    written.clear();
    const std::string sep(1, err.Separator());
    // Nothing is written when any target is a file the section reads.
    for (const auto& t : targets) {
        if (hooks.isSectionFile && hooks.isSectionFile(t.File))
            return err.PutErr(kMsgResultIsSectionFile, DisplayPath(t.File));
    }
    // Both pointers are borrowed: targets and the tables must stay in place until the function
    // returns.
    struct Job {
        const SSaveTarget* target;
        VTabMemFile* table;
    };
    std::vector<Job> jobs;
    VStationPositions positions;
    if (format == ResFormat::Gpkg && hooks.positions) positions = hooks.positions();
    for (const auto& t : targets) {
        VTabMemFile* table = tableOf ? tableOf(t.Slot) : nullptr;
        // A slot without a table is left out without a message.
        if (table) jobs.push_back({&t, table});
    }
    auto failed = [&](const Job& j, int e) {
        const std::string why = e ? SystemErrorText(e) : std::string();
        return err.PutErr(kMsgResultsNotSaved,
                          j.table->Title + sep + DisplayPath(j.target->File) + sep + why);
    };
    // A folder standing where a file must go is found before anything is written.
    for (const auto& j : jobs)
        if (DirectoryExists(j.target->File)) return failed(j, EISDIR);
    // Every question is asked before the first file is made, so that a Cancel leaves the
    // folder as it was.
    bool all = false;
    std::vector<Job> chosen;
    for (const auto& j : jobs) {
        if (!all && hooks.replace && FileExists(j.target->File)) {
            const ReplaceAnswer a = hooks.replace(j.target->File);
            // Returns 0 as a finished save does; the empty written list is what tells the caller
            // that no file was placed.
            if (a == ReplaceAnswer::Cancel) return 0;
            if (a == ReplaceAnswer::No) continue;
            all = a == ReplaceAnswer::YesAll;
        }
        chosen.push_back(j);
    }
    // Every result goes to its own temporary file first; the files replace their targets
    // only when all of them are complete. A failure on the way leaves every target as it
    // was and removes the temporary files.
    AtomicFileSet set;
    for (const auto& j : chosen) {
        RemoveStaleTemps(j.target->File);  // left by a run that was killed
        // Cleared so that an error from earlier work is not given as the reason for this file.
        errno = 0;
        bool ok = false;
        SGpkgReport gpkg;
        if (format == ResFormat::Gpkg) {
            ok = SaveGpkg(*j.table, j.target->File, GpkgLayerName(j.target->File), positions, gpkg,
                          &set);
            if (!ok && gpkg.SysError == 0) {
                // GDAL's own reason, where the system gives none.
                set.Abandon();
                return err.PutErr(
                    kMsgResultsNotSaved,
                    j.table->Title + sep + DisplayPath(j.target->File) + sep + FromUtf8(gpkg.Why));
            }
            // Passes the number on through errno, where the shared failure branch below looks for
            // it whatever the format.
            errno = gpkg.SysError;
            if (ok) ReportGpkg(gpkg, j.target->File, err);
        } else if (format == ResFormat::Csv) {
            ok = SaveCsv(*j.table, j.target->File, decimalComma, &set, progress);
        } else {
            if (format == ResFormat::Html) {
                // The fonts a result window gives its table; the header's levels and order
                // are those of any canvas, so a window's cells are kept when it formed them.
                if (hooks.view) j.table->SetFont(*hooks.view);
                if (j.table->HeadCells.empty()) j.table->FormHeadDsc(VCellMetrics());
            }
            ok = SaveResult(*j.table, j.target->File, format == ResFormat::Html, mergeKeys, &set,
                            progress);
        }
        // Asked before the general failure, because a writer stopped by the user also returns
        // false.
        if (!ok && progress && progress->Cancelled()) {
            set.Abandon();
            return kJobCancelled;
        }
        if (!ok) {
            // Saved first, as Abandon may change errno while it cleans up.
            const int e = errno;
            set.Abandon();
            return failed(j, e);
        }
    }
    size_t at = 0;
    if (!set.Commit(&at)) {
        const int e = errno;
        // The place reported by Commit picks the job to name in the message, and min keeps it
        // inside the list.
        return failed(chosen[std::min(at, chosen.size() - 1)], e);
    }
    for (const auto& j : chosen) written.push_back(j.target->File);
    return 0;
}

}  // namespace korvat
