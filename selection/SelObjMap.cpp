/*
 * Keeps the catalogue lists and the map frame in step. Bind ties catalogue lines to objects of the
 * coordinate table; ObjectOf and ShapeName then turn a row into what the frame can draw, by number
 * or by name as fShape decides. The drawing methods paint on the overlays 'S' (marked), 'C'
 * (chosen) and 'V' (viewed) and leave their point count in lastPoints_. Idle and the two Take
 * methods consume the requests the frame leaves in its fields and reset them, so that one request
 * is not acted on twice.
 */
#include "selection/SelObjMap.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "map/VCoordTab.h"
#include "map/VShape.h"
#include "platform/Text.h"
#include "selection/Me_exits.h"
#include "selection/SelObjParm.h"
#include "selection/VMapFrame.h"
#include "selection/VSelObjCat.h"
#include "table/VTabMemFile.h"

namespace korvat {

namespace {

// The whole trimmed cell must be a number: "12" is taken, "12N" and a blank cell are refused, and
// v is then left untouched.
bool CellNumber(const std::string& cell, float& v) {
    const std::string t(Trim(cell));
    if (t.empty()) return false;
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0') return false;
    v = static_cast<float>(d);
    return true;
}

}  // namespace

// Both results are emptied first and only the one COORDMIN selects is filled, so no texts of the
// other form linger from an earlier region.
void RegionEditorTexts(const SelObjParm& parm, int scale, int step, float west, float south,
                       float east, float north, SRegionDec& dec, SRegionDegMin& dm) {
    dec = {};
    dm = {};
    if (parm.COORDMIN) {
        const auto put = [](float v, std::string& d, std::string& m, EditorKind k) {
            ConvDegMin(v, d, m);
            d = ME_IntExitPckg(d, k);
        };
        put(south, dm.LaDgMin, dm.LaMnMin, EditorKind::LatDeg);
        put(north, dm.LaDgMax, dm.LaMnMax, EditorKind::LatDeg);
        put(west, dm.LoDgMin, dm.LoMnMin, EditorKind::LonDeg);
        put(east, dm.LoDgMax, dm.LoMnMax, EditorKind::LonDeg);
        return;
    }
    // v is a copy on purpose: ConvDeg writes the rounded value back through its reference.
    const auto put = [&](float v, bool lat) {
        const std::string t = ConvDeg(v, lat, scale, step);
        return ME_DgDecExitPckg(t, lat ? EditorKind::DecLat : EditorKind::DecLon, parm.COORDDEC);
    };
    dec.LaMin = put(south, true);
    dec.LaMax = put(north, true);
    dec.LoMin = put(west, false);
    dec.LoMax = put(east, false);
}

// An empty column name in the parameters is not looked up, and a name not found leaves its column
// at -1, which Idle takes as "do not match here". The references are kept, so the catalogue, frame
// and parameters must outlive this object.
VSelObjMap::VSelObjMap(VSelObjCat& cat, VMapFrame& frame, const SelObjParm& parm)
    : cat_(cat), frame_(frame), parm_(parm) {
    const VTabMemFile& t = cat_.Table();
    for (int i = 0; i < t.NFld(); ++i) {
        const std::string& name = t.Flds[static_cast<size_t>(i)].Name;
        if (!parm_.COUNTRY.empty() && name == parm_.COUNTRY) countryCol_ = i;
        if (!parm_.OBL.empty() && name == parm_.OBL) oblCol_ = i;
    }
}

void VSelObjMap::Bind() {
    const size_t n = cat_.CatalogLines();
    objOfLine_.assign(n, -1);
    bound_.clear();
    // Layer objects are found by name, so every line counts as bound and objOfLine_ stays -1
    // throughout.
    if (frame_.fShape || !frame_.CoordTab()) {
        bound_.resize(n);
        std::iota(bound_.begin(), bound_.end(), 0u);
        return;
    }
    // The table is read forward by key: the catalogue's lines in key order, each entry
    // carrying its line number after the key.
    const size_t kw = static_cast<size_t>(std::max(cat_.KeyWidth(), 0));
    // Key as a number, then catalogue line. A key that is not a number becomes INT32_MIN and sorts
    // to the front.
    std::vector<std::pair<int32_t, uint32_t>> keyed;
    keyed.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const std::string_view line = cat_.CatalogLine(i);
        const auto key = StrToInt(Trim(line.substr(0, std::min(kw, line.size()))));
        keyed.emplace_back(key.value_or(INT32_MIN), static_cast<uint32_t>(i));
    }
    // Stable, so lines with equal keys stay in catalogue order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> list;
    list.reserve(n);
    for (const auto& [key, line] : keyed) {
        std::string e(
            cat_.CatalogLine(line).substr(0, std::min(kw, cat_.CatalogLine(line).size())));
        e.resize(kw, ' ');
        list.push_back(e + '\t' + std::to_string(line));
    }
    frame_.CreateObjects(list);
    // The position in the list after CreateObjects is the object number. The number behind the
    // last tab leads back to the catalogue line, so the link holds although the list is in key
    // order.
    for (size_t o = 0; o < list.size(); ++o) {
        const size_t tab = list[o].rfind('\t');
        const auto line = StrToInt(std::string_view(list[o]).substr(tab + 1));
        if (line && *line >= 0 && static_cast<size_t>(*line) < n)
            objOfLine_[static_cast<size_t>(*line)] = static_cast<int>(o);
    }
    // Walking the lines rather than the list puts bound_ back into catalogue order.
    for (size_t i = 0; i < n; ++i)
        if (objOfLine_[i] >= 0) bound_.push_back(static_cast<uint32_t>(i));
    // The rows shown keep their order; those the table dropped go.
    std::vector<uint32_t> shown;
    for (int r = 0; r < cat_.Rows(VSelObjCat::kUpper); ++r) {
        const uint32_t line = cat_.LineIndex(VSelObjCat::kUpper, r);
        if (line < n && objOfLine_[line] >= 0) shown.push_back(line);
    }
    // shown is the upper list with rows left out, so an equal count means nothing changed and the
    // reload can be spared.
    if (static_cast<int>(shown.size()) != cat_.Rows(VSelObjCat::kUpper)) cat_.LoadUpper(shown);
}

// Gives -1 for a row outside the list and also before Bind, while objOfLine_ is still empty.
int VSelObjMap::ObjectOf(int list, int row) const {
    if (row < 0 || row >= cat_.Rows(list)) return -1;
    const uint32_t line = cat_.LineIndex(list, row);
    return line < objOfLine_.size() ? objOfLine_[line] : -1;
}

std::string VSelObjMap::ShapeName(int list, int row) const {
    if (row < 0 || row >= cat_.Rows(list)) return {};
    const VShape* layer = frame_.ObjLayer();
    if (!layer) return {};
    if (frame_.fKey) {
        // The layer names an object by its key field, blank-padded, and its name.
        std::string key(Trim(cat_.Cell(list, row, 0)));
        // The resize cuts as well as pads: with KeyLen 5, "345" gets two blanks and a
        // seven-character key loses two characters. The result has to equal the layer's object
        // name exactly, because KeepRowsInMap compares whole names.
        key.resize(static_cast<size_t>(std::max(layer->Dsc().KeyLen, 0)), ' ');
        return key + std::string(Trim(cat_.Cell(list, row, 1)));
    }
    return std::string(Trim(cat_.Cell(list, row, 1)));
}

// Rows that match no object are dropped along with those outside the map; in layer mode without a
// layer that empties the list.
void VSelObjMap::KeepRowsInMap() {
    std::vector<uint32_t> keep;
    const int n = cat_.Rows(VSelObjCat::kUpper);
    VShape* layer = frame_.ObjLayer();
    for (int r = 0; r < n; ++r) {
        bool in = false;
        if (frame_.fShape) {
            if (layer) {
                const std::string name = ShapeName(VSelObjCat::kUpper, r);
                const auto& objs = layer->Objects();
                // The binary search relies on the layer's objects being sorted by Name. Of several
                // objects with one name, the first decides.
                const auto it = std::lower_bound(
                    objs.begin(), objs.end(), name,
                    [](const SObject& o, const std::string& k) { return o.Name < k; });
                in = it != objs.end() && it->Name == name && frame_.IsObjInMap(it->First);
            }
        } else {
            const int o = ObjectOf(VSelObjCat::kUpper, r);
            in = o >= 0 && frame_.IsObjInMap(o);
        }
        if (in) keep.push_back(cat_.LineIndex(VSelObjCat::kUpper, r));
    }
    if (static_cast<int>(keep.size()) != n) cat_.LoadUpper(keep);
}

void VSelObjMap::ClearMarked() {
    frame_.ClearImg('S');
    frame_.ClearImg('V');
}

// Works in two ways. Layer objects are drawn one by one, while table objects are first collected
// with MarkObj and put on the overlay by a single DrawMarks after the loop. ClearMarks beforehand
// keeps the objects of an earlier drawing out of that collection.
int VSelObjMap::DrawMarked() {
    frame_.ClearImg('V');
    const bool shape = frame_.fShape;
    // The overlay is cleared for a coordinate table too: the marks drawn are the rows
    // marked now, not those of an earlier command (an inversion, a toggle by value).
    frame_.ClearImg('S');
    if (!shape) frame_.ClearMarks();
    const int n = cat_.Rows(VSelObjCat::kUpper);
    lastPoints_ = 0;
    for (int r = 0; r < n; ++r) {
        if (!cat_.Marked(VSelObjCat::kUpper, r)) continue;
        int drawn;
        if (shape) {
            drawn = frame_.DrawObjName('S', ShapeName(VSelObjCat::kUpper, r), 'R');
        } else {
            const int o = ObjectOf(VSelObjCat::kUpper, r);
            drawn = o >= 0 ? frame_.MarkObj(o) : 0;
        }
        lastPoints_ += drawn;
        const bool shown = drawn > 0;
        // A row that drew no point loses its mark, so the count returned covers only rows that can
        // be seen on the map.
        if (!shown) cat_.SetMarked(VSelObjCat::kUpper, r, false);
    }
    if (!shape) frame_.DrawMarks('S', parm_.PNTSIZE);
    return cat_.MarkedCount(VSelObjCat::kUpper);
}

// Clears the marked and viewed overlays too, so a caller that wants the marks to stay visible must
// call DrawMarked afterwards, as Idle does.
void VSelObjMap::RedrawChosen() {
    frame_.ClearImg('V');
    frame_.ClearImg('S');
    frame_.ClearImg('C');
    const bool shape = frame_.fShape;
    if (!shape) frame_.ClearMarks();
    int points = 0;
    const int n = cat_.Rows(VSelObjCat::kLower);
    for (int r = 0; r < n; ++r) {
        if (shape) {
            points += frame_.DrawObjName('C', ShapeName(VSelObjCat::kLower, r), 'B');
        } else {
            const int o = ObjectOf(VSelObjCat::kLower, r);
            if (o >= 0) points += frame_.MarkObj(o);
        }
    }
    if (!shape) frame_.DrawMarks('C', parm_.PNTSIZE);
    lastPoints_ = points;
    frame_.nPnt = std::to_string(StrToIntDef(frame_.nPnt, 0) + points);
}

void VSelObjMap::MarkingDone(int list) {
    if (list == VSelObjCat::kLower)
        RedrawChosen();
    else
        DrawMarked();
}

// The overlay is cleared and the count zeroed before the row is looked up, so a row without an
// object leaves an empty overlay and not the previous one's picture.
void VSelObjMap::ShowViewed(int list, int row) {
    frame_.ClearImg('V');
    lastPoints_ = 0;
    if (frame_.fShape) {
        lastPoints_ = frame_.DrawObjName('V', ShapeName(list, row), 'G');
        return;
    }
    const int o = ObjectOf(list, row);
    if (o < 0) return;
    if (parm_.NOTRACK) {
        frame_.ClearMarks();
        lastPoints_ = frame_.MarkObj(o);
        frame_.DrawMarks('V', parm_.PNTSIZE);
    } else {
        lastPoints_ = frame_.DrawTrack(o, true);
    }
}

void VSelObjMap::RegionToMap(const SRegion& r) {
    if (!r.Given) {
        frame_.ClearRegion();
        frame_.fRegClr = false;  // the dialog cleared it itself
        return;
    }
    frame_.SetRegionDeg(r.West, r.North, r.East, r.South);
}

// Clearing only switches the filter off and leaves the stored dates. Otherwise a missing start
// becomes 0 and a missing end kOpenEndDate, so a period open on one side still compares as a plain
// number range.
void VSelObjMap::PeriodToMap(const SPeriod& p, bool clear) {
    if (clear) {
        frame_.fDate = false;
        return;
    }
    if (p.HasBegin) frame_.iDate0 = p.Date0;
    frame_.iDate1 = p.HasEnd ? p.Date1 : kOpenEndDate;
    if (!p.HasBegin) frame_.iDate0 = 0;
    // Without COORDDATE the dates are stored but the filter stays off.
    frame_.fDate = (p.HasBegin || p.HasEnd) && parm_.COORDDATE;
}

void VSelObjMap::PeriodChecked(int code, const SPeriod& p) {
    if (code != 0) {
        frame_.fDate = false;
        return;
    }
    PeriodToMap(p, !p.HasBegin && !p.HasEnd);
}

// Tests the rows now in the upper list, not the whole catalogue. Without both coordinate columns
// every row is kept; with them, a row whose latitude or longitude is not a number is left out.
std::vector<uint32_t> VSelObjMap::LinesInWindow() const {
    std::vector<uint32_t> keep;
    const int la = cat_.LatColumn(), lo = cat_.LonColumn();
    const int n = cat_.Rows(VSelObjCat::kUpper);
    for (int r = 0; r < n; ++r) {
        if (la < 0 || lo < 0) {
            keep.push_back(cat_.LineIndex(VSelObjCat::kUpper, r));
            continue;
        }
        float lat, lon;
        if (!CellNumber(cat_.Cell(VSelObjCat::kUpper, r, la), lat) ||
            !CellNumber(cat_.Cell(VSelObjCat::kUpper, r, lo), lon))
            continue;
        // A turned map's window lies east of 180: western stations are one turn on.
        if (frame_.dLon != 0 && lon < frame_.WinW) lon += frame_.MapE - frame_.MapW;
        // On a turned map 360 degrees wide with a window from 170 to 200, a station at -170 is
        // compared as 190 and stays. The window's edges count as inside.
        if (lat >= frame_.WinS && lat <= frame_.WinN && lon >= frame_.WinW && lon <= frame_.WinE)
            keep.push_back(cat_.LineIndex(VSelObjCat::kUpper, r));
    }
    return keep;
}

bool VSelObjMap::Idle() {
    bool changed = false;
    if (frame_.iAction != 0) {
        const int action = frame_.iAction;
        if (action == 2) {
            // bound_ is the whole map's list, so this brings back the rows that earlier zooms took
            // out.
            cat_.LoadUpper(bound_);
        } else if (action == 1) {
            // Narrows the rows already shown, so repeated zooms can only shorten the list until
            // action 2 restores it.
            cat_.LoadUpper(LinesInWindow());
        }
        RedrawChosen();
        // A list that was not reloaded keeps its marks (a turn, a redraw after the layer
        // list or a new size): the fresh overlays show them again.
        if (action != 1 && action != 2) DrawMarked();
        frame_.iAction = 0;
        changed = true;
    }
    // Handled after the action, because a reload of the list would lose the marks set here. The
    // picked name is tried in both area columns, as far as the catalogue has them.
    if (!frame_.sPicked.empty()) {
        if (countryCol_ >= 0) cat_.SelectByValue(VSelObjCat::kUpper, countryCol_, frame_.sPicked);
        if (oblCol_ >= 0) cat_.SelectByValue(VSelObjCat::kUpper, oblCol_, frame_.sPicked);
        frame_.sPicked.clear();
        DrawMarked();
        changed = true;
    }
    return changed;
}

bool VSelObjMap::TakeRegionTexts(SRegionDec& dec, SRegionDegMin& dm) {
    // While the frame is still being dragged fRegSet is left standing, so the texts are taken on a
    // later pass, once the drag is over.
    if (!frame_.fRegSet || frame_.fDrag || !frame_.fRegion) return false;
    frame_.fRegSet = false;
    RegionEditorTexts(parm_, frame_.Prec, frame_.PrecStep, frame_.RegW, frame_.RegS, frame_.RegE,
                      frame_.RegN, dec, dm);
    return true;
}

bool VSelObjMap::TakeRegionCleared() {
    if (!frame_.fRegClr) return false;
    frame_.fRegClr = false;
    return true;
}

}  // namespace korvat
