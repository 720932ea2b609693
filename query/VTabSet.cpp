#include "query/VTabSet.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "selection/VDbSection.h"
#include "table/VTabMemFile.h"
#include "table/VTabMemQuery.h"

namespace korvat {

int ReportTableFault(VError* err, int code, const std::string& file) {
    const std::string shown = DisplayPath(file);
    // A file that is there but may not be read says so, as the data check does.
    const std::string denied = code == kMsgNotRegularFile ? ReadDeniedReason(file) : std::string();
    if (!denied.empty()) code = kMsgCannotRead;
    if (!err) return code;
    // The description codes are formats of their own.
    if (code == kMsgCannotOpenDescription || code == kMsgCannotReadCompiled) {
        err->SetErr(code, shown);
        err->MsgErr(code, shown.c_str());
        return code;
    }
    if (code == kMsgCannotRead)
        return err->PutErr(code, shown + std::string(1, err->Separator()) + denied);
    return err->PutErr(code, shown);
}

namespace {

bool ExistsAtAll(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(NativePath(path), ec);
}

}  // namespace

VTabSet::VTabSet(const VDbSection* sec, VError* err) : Err(err), Sec(sec) {
    NumTabs = sec ? sec->NumTabs : 0;
    fTree = sec && sec->TreeForm;
    UseTab.assign(static_cast<size_t>(NumTabs), false);
    Tabs.resize(static_cast<size_t>(NumTabs));
    Queries.resize(static_cast<size_t>(NumTabs));
    TabFault.assign(static_cast<size_t>(NumTabs), 0);
    result_.assign(static_cast<size_t>(NumTabs), false);
    CurIdx = 0;
    if (NumTabs > 0) PrepareTab();
}

VTabSet::~VTabSet() = default;

int VTabSet::LoadTab() {
    const size_t k = static_cast<size_t>(CurIdx);
    const SDbTab& e = Sec->DbTabs[CurIdx == 0 ? 0 : k - 1];
    const std::string data = e.PATHDAT;
    const std::string desc = Sec->PathTdl + e.FAMILY + ".tdl";
    TabFault[k] = 0;
    // A table as it was loaded, whose files have not changed, is not read again (a chosen
    // table holds only its layout and its file's stamp until the run scans it).
    if (Tabs[k] && Tabs[k]->FileName == data && Tabs[k]->Unchanged()) return 0;
    Release(k);
    auto report = [&](int code, const std::string& file) {
        return TabFault[k] = ReportTableFault(Err, code, file);
    };
    // A folder or a device where the data file should be is not "missing": say so.
    if (!FileExists(data))
        return report(ExistsAtAll(data) ? kMsgNotRegularFile : kMsgFileNotFound, data);
    if (!FileExists(desc))
        return report(ExistsAtAll(desc) ? kMsgNotRegularFile : kMsgFileNotFound, desc);
    if (!DirectoryExists(Sec->PathDdl)) return report(kMsgFolderMissing, Sec->PathDdl);
    std::unique_ptr<VTabMemFile> t;
    try {
        // The catalogue is needed whole (the selection dialogs, the join); a chosen table's
        // lines are read by the run's scan.
        t = std::make_unique<VTabMemFile>(
            data, desc, Sec->PathDdl,
            e.ITEM.empty() ? std::nullopt : std::optional<std::string>(e.ITEM),
            CurIdx == 0 ? VTabMemFile::LinesAt::Open : VTabMemFile::LinesAt::FirstUse);
    } catch (const std::bad_alloc&) {
        // A table larger than the memory left: the slot stays empty, the session goes on.
        return report(kMsgNoMemory, data);
    }
    // An unreadable file must not pass as an empty table.
    if (t->LoadFault() != 0) return report(t->LoadFault(), t->LoadFaultFile());
    t->Title = e.TITLE;
    Tabs[k] = std::move(t);
    return 0;
}

void VTabSet::ResetQuery() {
    const size_t k = static_cast<size_t>(CurIdx);
    CondRows.erase(CurIdx);
    SCond key;
    key.Col = 0;
    key.IsCmp = 0;
    key.Val2 = 0;
    key.Link = ';';
    Queries[k] = std::make_unique<VTabMemQuery>(Tabs[k].get(), true, std::vector<int>{},
                                                std::vector<SCond>{key});
}

void VTabSet::FillItems(bool keep) {
    const size_t k = static_cast<size_t>(CurIdx);
    Items.clear();
    SelItems.clear();
    const VTabMemFile* t = Tabs[k].get();
    if (!t) return;
    for (int i = t->NKey; i < t->NFld(); ++i)
        Items.push_back(t->Flds[static_cast<size_t>(i)].FullName);
    const VTabMemQuery* q = Queries[k].get();
    if (CurIdx == 0) {
        if (!Items.empty()) SelItems.push_back(0);
    } else if (keep && q && q->WholeLine) {
        // A query reset to whole lines has no column choice to show.
    } else if (keep && q) {
        for (size_t i = static_cast<size_t>(t->NKey); i < q->OutCols.size(); ++i) {
            const int row = q->OutCols[i] - t->NKey;
            if (row >= 0 && row < static_cast<int>(Items.size())) SelItems.push_back(row);
        }
    } else {
        for (int i = 0; i < static_cast<int>(Items.size()); ++i) SelItems.push_back(i);
    }
    CommitItems();
}

void VTabSet::CommitItems() {
    const size_t k = static_cast<size_t>(CurIdx);
    VTabMemQuery* q = Queries[k].get();
    const VTabMemFile* t = Tabs[k].get();
    if (!q || !t) return;
    if (CurIdx != 0 && SelItems.empty()) return;
    q->OutCols.clear();
    for (int i = 0; i < t->NKey; ++i) q->OutCols.push_back(i);
    for (int row : SelItems) q->OutCols.push_back(row + t->NKey);
    q->WholeLine = false;
}

int VTabSet::PrepareTab() {
    if (const int rc = LoadTab()) return rc;
    ResetQuery();
    FillItems(false);
    return 0;
}

int VTabSet::ReloadTabs() {
    if (!Tabs[0]) {
        CurIdx = 0;
        if (const int rc = PrepareTab()) return rc;
    }
    for (int k = 0; k < NumTabs; ++k) {
        if (k != 0 && !UseTab[static_cast<size_t>(k)]) continue;
        CurIdx = k;
        if (const int rc = LoadTab()) return rc;
        if (Queries[static_cast<size_t>(k)])
            Queries[static_cast<size_t>(k)]->Tab = Tabs[static_cast<size_t>(k)].get();
    }
    return 0;
}

int VTabSet::Choose(int slot) {
    if (slot < 1 || slot >= NumTabs) return 0;
    const SDbTab& e = Sec->DbTabs[static_cast<size_t>(slot - 1)];
    // The windows show such a row disabled; nobody else may choose it either.
    if (!e.fUse) return Err ? Err->PutErr(kMsgTableNotInSection, e.TITLE) : kMsgTableNotInSection;
    if (UseTab[static_cast<size_t>(slot)]) return 0;
    UseTab[static_cast<size_t>(slot)] = true;
    CurIdx = slot;
    ++NumChosen;
    const int rc = PrepareTab();
    // A table that cannot be loaded is not chosen.
    if (rc != 0) Unchoose(slot);
    return rc;
}

void VTabSet::Unchoose(int slot) {
    if (slot < 1 || slot >= NumTabs || !UseTab[static_cast<size_t>(slot)]) return;
    UseTab[static_cast<size_t>(slot)] = false;
    Queries[static_cast<size_t>(slot)].reset();
    Release(static_cast<size_t>(slot));
    --NumChosen;
}

void VTabSet::Release(size_t slot) {
    if (result_[slot] && Tabs[slot]) kept_.push_back(std::move(Tabs[slot]));
    result_[slot] = false;
    Tabs[slot].reset();
}

void VTabSet::MarkResult(int slot) {
    if (slot >= 0 && slot < NumTabs) result_[static_cast<size_t>(slot)] = true;
}

void VTabSet::DropResults() {
    kept_.clear();
    result_.assign(static_cast<size_t>(NumTabs), false);
}

void VTabSet::AddSelItems(const std::vector<int>& highlighted) {
    std::vector<int> rows(highlighted);
    std::sort(rows.begin(), rows.end());
    for (int i : rows) {
        if (i < 0 || i >= static_cast<int>(Items.size())) continue;
        // Rows are identified by their text, as the list shows them.
        const bool present = std::any_of(SelItems.begin(), SelItems.end(), [&](int r) {
            return Items[static_cast<size_t>(r)] == Items[static_cast<size_t>(i)];
        });
        if (present) continue;
        size_t at = 0;
        for (size_t j = 0; j < SelItems.size(); ++j) {
            if (SelItems[j] < i) at = j + 1;
        }
        SelItems.insert(SelItems.begin() + static_cast<long>(at), i);
    }
}

}  // namespace korvat
