/*
 * Holds a table of fixed-size position records in memory and picks from it the points that belong
 * to a list of objects. Both the path constructor and FromBytes count the whole records and sort
 * them by key, because Create walks the list and the table side by side in one forward pass.
 * Create fills Points and ObjSpan, and IsObjInMap answers from those two, so it finds no object
 * until Create has run.
 */
#include "map/VCoordTab.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/ByteOrder.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "platform/Text.h"

namespace korvat {

VCoordTab::VCoordTab(std::string_view path, int keyWidth, bool dated, bool degMin, float west,
                     float east, VError* err)
    : Dated(dated),
      DegMin(degMin),
      RecSize(dated ? 16 : 12),
      KeyWidth(keyWidth),
      West(west),
      East(east) {
    auto bytes = ReadFileBytes(path);
    // On this return NRec stays 0 and Ok() stays false.
    if (!bytes) {
        if (err) err->PutErr(kMsgFileOrFolderNotFound, DisplayPath(path));
        return;
    }
    data_ = std::move(*bytes);
    NRec = static_cast<int>(data_.size() / static_cast<size_t>(RecSize));
    // A partial record at the end is reported and not read.
    if (data_.size() % static_cast<size_t>(RecSize) != 0 && err)
        err->PutErr(kMsgCoordTabSize, DisplayPath(path));
    SortByKey();
    ok_ = true;
}

VCoordTab::VCoordTab(int keyWidth, bool dated, bool degMin, float west, float east)
    : Dated(dated),
      DegMin(degMin),
      RecSize(dated ? 16 : 12),
      KeyWidth(keyWidth),
      West(west),
      East(east) {}

VCoordTab VCoordTab::FromBytes(std::string bytes, int keyWidth, bool dated, bool degMin, float west,
                               float east) {
    VCoordTab t(keyWidth, dated, degMin, west, east);
    t.data_ = std::move(bytes);
    // The division leaves a trailing partial record uncounted, and with no error sink here it goes
    // unreported: 50 bytes of 12-byte records give 4.
    t.NRec = static_cast<int>(t.data_.size() / static_cast<size_t>(t.RecSize));
    t.SortByKey();
    t.ok_ = true;
    return t;
}

// The index is not checked; callers keep rec within 0 to NRec - 1.
int32_t VCoordTab::KeyAt(int rec) const {
    return static_cast<int32_t>(
        LoadLe32(data_.data() + static_cast<size_t>(rec) * static_cast<size_t>(RecSize)));
}

VCoordTab::SPoint VCoordTab::PointAt(int rec) const {
    SPoint p;
    const char* at = data_.data() + static_cast<size_t>(rec) * static_cast<size_t>(RecSize);
    p.Lat = LoadLeFloat(at + 4);
    p.Lon = LoadLeFloat(at + 8);
    if (Dated) p.Date = static_cast<int32_t>(LoadLe32(at + 12));
    return p;
}

// Objects are collected in one forward pass that expects the records in key order. A table
// written out of order is put in order here, records of one key keeping their file order
// (a track stays in its order), so that no object loses the points filed apart from it.
void VCoordTab::SortByKey() {
    // The scan stops at the first pair out of order, and a table already in order is not copied.
    bool sorted = true;
    for (int i = 1; i < NRec && sorted; ++i) sorted = KeyAt(i - 1) <= KeyAt(i);
    if (sorted) return;
    std::vector<int> order(static_cast<size_t>(NRec));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return KeyAt(a) < KeyAt(b); });
    const size_t size = static_cast<size_t>(RecSize);
    std::string sortedData(static_cast<size_t>(NRec) * size, '\0');
    for (size_t i = 0; i < order.size(); ++i)
        std::memcpy(&sortedData[i * size], data_.data() + static_cast<size_t>(order[i]) * size,
                    size);
    data_ = std::move(sortedData);
}

// Works on the absolute value, because floor would take a negative number to the next lower
// degree, and puts the sign back at the end. 56.305 is 56 degrees 30.5 minutes: 305 / 600 = 0.508,
// giving 56.508.
float VCoordTab::ConvAT(float x) {
    const float a = std::fabs(x);
    const float d = std::floor(a);
    const float m = static_cast<float>((a - d) * 1000.0f);
    const float r = static_cast<float>(d + m / 600.0f);
    return x < 0 ? -r : r;
}

// Compacts the list in place: out never runs ahead of e, so an entry is read before its place can
// be overwritten. ObjSpan is filled at the same index, which keeps spans and list entries paired.
int VCoordTab::Create(std::vector<std::string>& list, float shift, float south, float north,
                      float west, float east) {
    ObjSpan.assign(list.size(), {-1, 0});
    Points.assign(static_cast<size_t>(NRec), SPoint{});
    YearMax = 0;
    YearMin = 3000;
    NPnt = 0;
    Dropped = 0;
    int p = 0;
    size_t out = 0;
    for (size_t e = 0; e < list.size(); ++e) {
        const std::string& entry = list[e];
        // The key is the number in the first KeyWidth characters; the lower bound of 0 keeps a
        // negative width from turning into a huge unsigned length.
        const auto key = StrToInt(
            Trim(std::string_view(entry).substr(0, static_cast<size_t>(std::max(KeyWidth, 0)))));
        // A missing key above all the table's keys would carry p to the end; going back to start
        // keeps the records there for later entries.
        const int start = p;
        if (key) {
            while (p < NRec && KeyAt(p) < *key) ++p;
        }
        if (!key || p >= NRec || KeyAt(p) != *key) {
            // Not in the table: an empty span, and the next search starts where this one did.
            p = start;
            ObjSpan[out] = {-1, 0};
            list[out++] = entry;
            continue;
        }
        const int first = p;
        int count = 0;
        for (; p < NRec && KeyAt(p) == *key; ++p) {
            SPoint pt = PointAt(p);
            if (Dated) {
                // 19870521 gives 1987. The year 9999 stays out of the range, while points that
                // fail the edge test below still count in it.
                const int year = pt.Date / 10000;
                if (year != 9999) {
                    YearMax = std::max(YearMax, year);
                    YearMin = std::min(YearMin, year);
                }
            }
            if (DegMin) {
                pt.Lat = ConvAT(pt.Lat);
                pt.Lon = ConvAT(pt.Lon);
            }
            // With table edges -180 and 180, a point at -170 moves to 190 and so falls inside a
            // window from 170 to 200.
            if (shift != 0 && pt.Lon < west) pt.Lon += East - West;
            // NaN fails every comparison, so it is never stored.
            if (south <= pt.Lat && pt.Lat <= north && west <= pt.Lon && pt.Lon <= east) {
                // Kept points are packed at the front of the object's own record slots: records 4
                // to 6 with 5 outside fill slots 4 and 5, and the span is {4, 2}.
                Points[static_cast<size_t>(first + count)] = pt;
                ++count;
            }
        }
        if (count == 0) {
            ++Dropped;  // every position outside the edges: the object leaves the list
            continue;
        }
        ObjSpan[out] = {first, count};
        list[out++] = entry;
        NPnt += count;
    }
    list.resize(out);
    ObjSpan.resize(out);
    NObj = static_cast<int>(out);
    return Dropped;
}

bool VCoordTab::IsObjInMap(int object, float west, float south, float east, float north, int date0,
                           int date1) const {
    if (object < 0 || object >= static_cast<int>(ObjSpan.size())) return false;
    const auto [first, count] = ObjSpan[static_cast<size_t>(object)];
    for (int i = 0; i < count && first >= 0; ++i) {
        const SPoint& pt = Points[static_cast<size_t>(first + i)];
        // Edges and dates are inclusive, one matching point is enough, and an undated table
        // ignores date0 and date1.
        if (west <= pt.Lon && pt.Lon <= east && south <= pt.Lat && pt.Lat <= north &&
            (!Dated || (date0 <= pt.Date && pt.Date <= date1))) {
            return true;
        }
    }
    return false;
}

}  // namespace korvat
