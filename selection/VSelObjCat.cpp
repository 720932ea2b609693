/*
 * Keeps two lists over one catalogue table: the upper one offers lines, the lower one holds those
 * chosen. Each list is a vector of line numbers into tab_ with a parallel vector of marks, and the
 * two must stay equal in length and order. LoadUpper fills the upper list, the selection calls
 * change marks, Include copies marked lines down, and ChosenKeys reads the result. rowsVersion_
 * moves when a list's rows or their order change, which makes the cached cell index stale; Changed
 * moves version_ for mark changes as well.
 */
#include "selection/VSelObjCat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <unordered_set>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"
#include "selection/KeyFile.h"
#include "selection/SelObjParm.h"

namespace korvat {

std::vector<std::string> ValueListFromText(std::string_view text) {
    std::vector<std::string> values;
    for (auto line : SplitLines(text)) {
        const std::string_view v = Trim(line);
        if (!v.empty()) values.emplace_back(v);
    }
    return values;
}

int ReadValueListFile(std::string_view path, std::vector<std::string>& values, VError& err) {
    return ReadKeyFile(path, values, err);
}

// The width of the first field is taken as the key width and, if positive, written back into parm.
// Loading comes last because its filter already needs the key width, the folder and the picture.
VSelObjCat::VSelObjCat(const VTabMemFile& catalog, SelObjParm* parm, std::string dataFolder,
                       bool keepOnlyWithData, VError* err)
    : parm_(parm),
      err_(err),
      dataFolder_(std::move(dataFolder)),
      keepOnlyWithData_(keepOnlyWithData) {
    tab_ = std::make_unique<VTabMemFile>(VLines(catalog.Lines), catalog.Flds, catalog.Heads);
    tab_->Separated = catalog.Separated;
    tab_->NKey = catalog.NKey;
    tab_->Title = catalog.Title;
    keyWidth_ = tab_->NFld() > 0 ? std::max(tab_->Flds[0].W, 0) : 0;
    if (parm_ && keyWidth_ > 0) parm_->OBJKEYLNG = keyWidth_;
    if (dataFolder_.empty() && parm_) dataFolder_ = parm_->CatDir;
    for (int i = 0; i < tab_->NFld(); ++i) {
        const STabFld& f = tab_->Flds[static_cast<size_t>(i)];
        // In a separated table a field's end shifts by its separators: field 2 at offset 10 with
        // width 5 counts as 10 + 5 + 3 = 18.
        padTo_ = std::max(padTo_, static_cast<size_t>(std::max(f.O + f.W, 0)) +
                                      (tab_->Separated ? static_cast<size_t>(i) + 1 : 0));
    }
    // padTo_ must also cover the longest line, because Sort resizes to it and would otherwise cut
    // text off.
    tab_->Lines.ForEach([&](std::string_view l) { padTo_ = std::max(padTo_, l.size()); });
    if (parm_) {
        for (int i = 0; i < tab_->NFld(); ++i) {
            const std::string& name = tab_->Flds[static_cast<size_t>(i)].Name;
            // An empty LAT or LON matches no field, not even one without a name.
            if (!parm_->LAT.empty() && name == parm_->LAT) latCol_ = i;
            if (!parm_->LON.empty() && name == parm_->LON) lonCol_ = i;
        }
    }
    LoadUpperAll();
}

// Returns -1 without coordinate columns or for a row outside the list, and a message code with the
// cell's text in badCell when a coordinate is unusable. out is reset first and Given is set on
// success only.
int VSelObjCat::NearRegion(int list, int row, SRegion& out, std::string* badCell) const {
    out = SRegion{};
    if (latCol_ < 0 || lonCol_ < 0 || row < 0 || row >= Rows(list)) return -1;
    double v[2];
    const int cols[2] = {latCol_, lonCol_};
    for (int i = 0; i < 2; ++i) {
        const std::string_view cell = TrimmedCell(list, row, cols[i]);
        const std::string text(cell);
        char* end = nullptr;
        v[i] = text.empty() ? 0 : std::strtod(text.c_str(), &end);
        // The end test refuses trailing text such as "55N", and isfinite refuses "inf" and "nan",
        // which strtod accepts.
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v[i])) {
            if (badCell) *badCell = text;
            return kMsgStationCoordNotNumber;
        }
    }
    out.Given = true;
    // v[0] is the latitude and v[1] the longitude: 55.5 and 37.2 give west 36.9, north 55.8, east
    // 37.5, south 55.2.
    out.West = static_cast<float>(v[1] - 0.3);
    out.North = static_cast<float>(v[0] + 0.3);
    out.East = static_cast<float>(v[1] + 0.3);
    out.South = static_cast<float>(v[0] - 0.3);
    return 0;
}

VSelObjCat::~VSelObjCat() = default;

std::string VSelObjCat::Key(std::string_view line) const {
    std::string k(line.substr(0, std::min(line.size(), static_cast<size_t>(keyWidth_))));
    k.resize(static_cast<size_t>(keyWidth_), ' ');
    return k;
}

// A missing picture or a key that yields no name counts as no file. Folder and name are joined as
// they stand, so dataFolder_ has to end with its separator.
bool VSelObjCat::HasDataFile(std::string_view line) const {
    std::string name;
    if (!parm_ || !parm_->Picture || parm_->Picture->GetName(Key(line), name) != 0) return false;
    return FileExists(dataFolder_ + name);
}

// Replaces the upper list, keeping the order given and skipping numbers beyond the table. The data
// file filter applies only with FAMTYPE 0 and a picture, and then looks up a file per line.
void VSelObjCat::LoadUpper(const std::vector<uint32_t>& lines) {
    std::vector<uint32_t>& rows = rows_[0];
    rows.clear();
    const bool filter = keepOnlyWithData_ && parm_ && parm_->FAMTYPE == 0 && parm_->Picture;
    const size_t n = tab_->Lines.Count();
    for (uint32_t i : lines) {
        if (i >= n) continue;
        if (filter && !HasDataFile(tab_->Lines[i])) continue;
        rows.push_back(i);
    }
    marks_[0].assign(rows.size(), 0);
    // With no column on record, the next click on a heading sorts ascending.
    sortedBy_[0] = -1;
    ++rowsVersion_[0];
    UpdateCounter(kUpper);
    Changed(kUpper);
}

void VSelObjCat::LoadUpperAll() {
    std::vector<uint32_t> all(tab_->Lines.Count());
    std::iota(all.begin(), all.end(), 0u);
    LoadUpper(all);
}

// A row outside the list gives an empty view; otherwise the view points into the table's own line.
std::string_view VSelObjCat::Line(int list, int row) const {
    const auto& rows = rows_[Idx(list)];
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) return {};
    return tab_->Lines[rows[static_cast<size_t>(row)]];
}

std::string VSelObjCat::Cell(int list, int row, int col) const {
    return std::string(TrimRight(tab_->Field(Line(list, row), col)));
}

std::string_view VSelObjCat::TrimmedCell(int list, int row, int col) const {
    return Trim(tab_->Field(Line(list, row), col));
}

bool VSelObjCat::Marked(int list, int row) const {
    const auto& m = marks_[Idx(list)];
    return row >= 0 && static_cast<size_t>(row) < m.size() && m[static_cast<size_t>(row)] != 0;
}

void VSelObjCat::SetMarked(int list, int row, bool on) {
    auto& m = marks_[Idx(list)];
    if (row < 0 || static_cast<size_t>(row) >= m.size()) return;
    m[static_cast<size_t>(row)] = on ? 1 : 0;
    // Single marks refresh the upper counter only; the lower text stays until another call sets
    // it.
    if (list == kUpper) UpdateCounter(list);
    Changed(list);
}

void VSelObjCat::Toggle(int list, int row) { SetMarked(list, row, !Marked(list, row)); }

// Marks must be exactly 0 or 1: the count compares with 1, and the value selections flip with an
// exclusive or.
int VSelObjCat::MarkedCount(int list) const {
    const auto& m = marks_[Idx(list)];
    return static_cast<int>(std::count(m.begin(), m.end(), uint8_t{1}));
}

int VSelObjCat::FirstMarked(int list) const {
    const auto& m = marks_[Idx(list)];
    const auto it = std::find(m.begin(), m.end(), uint8_t{1});
    return it == m.end() ? -1 : static_cast<int>(it - m.begin());
}

void VSelObjCat::Changed(int list) { ++version_[Idx(list)]; }

// Two marked rows among five chosen ones read "2/5". Include, Delete and Clear replace the lower
// text with the plain row count.
void VSelObjCat::UpdateCounter(int list) {
    if (list == kUpper) {
        selText_ = std::to_string(MarkedCount(kUpper)) + "/" + std::to_string(UpperTotal());
    } else {
        chsText_ = std::to_string(MarkedCount(kLower)) + "/" + std::to_string(Rows(kLower));
    }
}

void VSelObjCat::SelectAll() {
    std::fill(marks_[0].begin(), marks_[0].end(), uint8_t{1});
    UpdateCounter(kUpper);
    Changed(kUpper);
}

void VSelObjCat::UnSelectAll() {
    std::fill(marks_[0].begin(), marks_[0].end(), uint8_t{0});
    UpdateCounter(kUpper);
    Changed(kUpper);
}

void VSelObjCat::Invert(int list) {
    for (auto& m : marks_[Idx(list)]) m = m ? 0 : 1;
    UpdateCounter(list);
    Changed(list);
}

// One column per list is cached, as cell text and row sorted by text and then row. Marks are not
// part of it, so changing them needs no rebuild. The reference holds the requested column only
// until the next call for the same list.
const std::vector<std::pair<std::string_view, int>>& VSelObjCat::CellIndex(int list, int col) {
    SIndex& ix = index_[Idx(list)];
    if (ix.col != col || ix.version != rowsVersion_[Idx(list)]) {
        ix.rows.clear();
        ix.col = col;
        ix.version = rowsVersion_[Idx(list)];
        const int n = Rows(list);
        ix.rows.reserve(static_cast<size_t>(n));
        // The cells are views of the catalogue's own lines, which never change.
        for (int r = 0; r < n; ++r) ix.rows.emplace_back(TrimmedCell(list, r, col), r);
        std::sort(ix.rows.begin(), ix.rows.end());
    }
    return ix.rows;
}

// Flips the matching rows instead of setting them, so a second call with the same value undoes the
// first. An empty value matches blank cells here, whereas SelectByValues skips it.
void VSelObjCat::SelectByValue(int list, int col, std::string_view value) {
    if (col < 0 || col >= NFld()) return;
    const std::string_view v = Trim(value);
    auto& m = marks_[Idx(list)];
    const int n = Rows(list);
    for (int r = 0; r < n; ++r) {
        if (TrimmedCell(list, r, col) == v) m[static_cast<size_t>(r)] ^= 1;
    }
    UpdateCounter(list);
    Changed(list);
}

void VSelObjCat::SelectByValues(int list, int col, const std::vector<std::string>& values) {
    if (col < 0 || col >= NFld()) return;
    // Through an index of the cells, so neither the display order nor blanks around the
    // keys decide what is found.
    const auto& ix = CellIndex(list, col);
    auto& m = marks_[Idx(list)];
    for (const auto& value : values) {
        const std::string_view v = Trim(value);
        if (v.empty()) continue;
        // Row -1 sorts before real rows of equal text: with ("A",2), ("B",0), ("B",4) a search for
        // "B" lands on ("B",0), and the loop then walks the equal cells.
        auto it = std::lower_bound(ix.begin(), ix.end(), std::pair<std::string_view, int>(v, -1));
        for (; it != ix.end() && it->first == v; ++it) m[static_cast<size_t>(it->second)] ^= 1;
    }
    UpdateCounter(list);
    Changed(list);
}

int VSelObjCat::SelectByConds(const std::vector<STxtCond>& conds) {
    VTabMemQuery q(tab_.get(), true, {}, {});
    // A refused condition returns before the marks are touched, so the selection stays.
    if (const int rc = q.SetConds(conds, false); rc != 0) return rc;
    SelectByQuery(q);
    return 0;
}

// Unlike the value selections this overwrites the marks: rows that fail the query lose theirs.
void VSelObjCat::SelectByQuery(const VTabMemQuery& q) {
    auto& m = marks_[0];
    for (int r = 0; r < Rows(kUpper); ++r)
        m[static_cast<size_t>(r)] = q.CheckLine(Line(kUpper, r)) ? 1 : 0;
    UpdateCounter(kUpper);
    Changed(kUpper);
}

// Copies the marked upper rows to the end of the lower list in display order, unmarked there, and
// returns how many were added.
int VSelObjCat::Include() {
    // Lines chosen before this click are not added again.
    std::unordered_set<std::string_view> before;
    for (uint32_t i : rows_[1]) before.insert(tab_->Lines[i]);
    int added = 0;
    for (size_t r = 0; r < rows_[0].size(); ++r) {
        if (!marks_[0][r]) continue;
        marks_[0][r] = 0;
        const uint32_t li = rows_[0][r];
        // The comparison is by line text, not line number. The set is not extended in the loop, so
        // two equal lines marked together are both added. The upper mark is gone by now even when
        // the line is skipped.
        if (before.count(tab_->Lines[li])) continue;
        ChosenAdded(tab_->Lines[li]);
        rows_[1].push_back(li);
        marks_[1].push_back(0);
        ++added;
    }
    ++rowsVersion_[1];
    UpdateCounter(kUpper);
    chsText_ = std::to_string(Rows(kLower));
    Changed(kUpper);
    Changed(kLower);
    return added;
}

// Drops the marked rows and keeps the others in their order. ChosenRemoved runs for each dropped
// line while rows_ still holds the old list.
void VSelObjCat::Delete() {
    std::vector<uint32_t> keep;
    for (size_t r = 0; r < rows_[1].size(); ++r) {
        if (marks_[1][r]) {
            ChosenRemoved(tab_->Lines[rows_[1][r]]);
        } else {
            keep.push_back(rows_[1][r]);
        }
    }
    rows_[1] = std::move(keep);
    marks_[1].assign(rows_[1].size(), 0);
    ++rowsVersion_[1];
    chsText_ = std::to_string(Rows(kLower));
    Changed(kLower);
}

void VSelObjCat::Clear() {
    rows_[1].clear();
    marks_[1].clear();
    ++rowsVersion_[1];
    chsText_ = "0";
    Changed(kLower);
}

// The keys follow the lower list's present order, so sorting that list changes this result too.
std::vector<std::string> VSelObjCat::ChosenKeys() const {
    std::vector<std::string> keys;
    keys.reserve(rows_[1].size());
    for (uint32_t i : rows_[1]) keys.push_back(Key(tab_->Lines[i]));
    return keys;
}

void VSelObjCat::Sort(int list, int col, bool descending) {
    if (col < 0 || col >= NFld()) return;
    auto& rows = rows_[Idx(list)];
    // The table sort of the section's tables over the rows, each padded to one length
    // and tagged with its position, so the order maps back to the rows.
    VLines lines;
    lines.Reserve(rows.size(), rows.size() * (padTo_ + 10));
    std::string buf;
    char tag[24];
    for (size_t r = 0; r < rows.size(); ++r) {
        buf.assign(tab_->Lines[rows[r]]);
        // Equal lengths put the tag behind the last field in each line, where it cannot fall into
        // a field being sorted.
        buf.resize(padTo_, ' ');
        std::snprintf(tag, sizeof tag, "%09zu", r);
        buf += tag;
        lines.Add(buf);
    }
    VTabMemFile t(std::move(lines), tab_->Flds, {});
    t.Separated = tab_->Separated;
    const int sepOfs = tab_->Separated ? col : 0;
    if (descending) {
        t.SortDataForFldD(col, sepOfs);
    } else {
        t.SortDataForFld(col, sepOfs);
    }
    std::vector<uint32_t> sorted(rows.size());
    std::vector<uint8_t> marks(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string_view l = t.Lines[i];
        // The last nine characters are the row's position before the sort: "000000012" means old
        // row 12, whose line number and mark both move to place i.
        const size_t from = std::stoul(std::string(l.substr(l.size() - 9)));
        sorted[i] = rows[from];
        marks[i] = marks_[Idx(list)][from];
    }
    rows = std::move(sorted);
    marks_[Idx(list)] = std::move(marks);
    ++rowsVersion_[Idx(list)];
    // A descending sort is recorded as -1, so the next click on that column goes back to
    // ascending.
    sortedBy_[Idx(list)] = descending ? -1 : col;
    Changed(list);
    // The marks carried along above survive in the lower list; the upper list ends a sort with
    // none.
    if (list == kUpper) UnSelectAll();
}

// Repeated clicks on one column alternate: ascending stores the column, the match then asks for
// descending, and that clears the record again.
void VSelObjCat::ColumnClick(int list, int col) { Sort(list, col, sortedBy_[Idx(list)] == col); }

}  // namespace korvat
