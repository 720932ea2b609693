/*
 * Selects rows of a shapefile's attribute table by the value of their name field and draws the
 * matching points. The row number that the table reader returns picks an entry in the .shx, the
 * entry gives a byte offset in the .shp, and the layer draws the record found there. The files,
 * the shape type and the filter are checked first, so a refusal comes before anything is drawn.
 */
#include "map/VViewShp.h"

#include <QImage>

#include <cctype>
#include <climits>
#include <cstdint>

#include "map/VDbfFile.h"
#include "map/VShape.h"
#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"

namespace korvat {

namespace {

// Gives the message code negated, -2441, so that callers can tell a refusal from a count; a null
// err only drops the message.
int Refuse(VError* err, const std::string& what) {
    if (err) err->PutErr(kMsgShapeNotShown, what);
    return -kMsgShapeNotShown;
}

// The caller must make sure that four bytes exist at the position, as nothing is checked here.
int32_t Be32(const std::string& b, size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 |
                                static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
                                static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8 |
                                static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])));
}

// The casts to unsigned char matter: tolower is undefined for negative values, which Cyrillic
// bytes may be.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

int ViewShpPoints(const std::string& fileName, const std::string& value, QImage* img, float west,
                  float south, float east, float north, VError* err) {
    // Without a picture the result is 0 and no message, even if the files are missing.
    if (!img || img->isNull()) return 0;
    const std::string shp = WithExtension(fileName, ".shp");
    const std::string shx = WithExtension(fileName, ".shx");
    const std::string dbfName = WithExtension(fileName, ".dbf");
    for (const std::string& f : {shp, shx, dbfName})
        if (!FileExists(f)) return Refuse(err, f + W(": файл не найден"));
    // The index and the header's shape type: only a point layer is drawn as points.
    const auto index = ReadRegularFile(shx, 64u << 20);
    if (!index || index->size() < 100) return Refuse(err, shx + W(": повреждён заголовок"));
    // The type is stored low byte first, unlike the index entries: 01 00 00 00 is 1.
    const int32_t type = static_cast<int32_t>(
        static_cast<uint8_t>((*index)[32]) | static_cast<uint8_t>((*index)[33]) << 8 |
        static_cast<uint8_t>((*index)[34]) << 16 |
        static_cast<uint32_t>(static_cast<uint8_t>((*index)[35])) << 24);
    if (type != 1)
        return Refuse(err, shp + W(": слой не точечный (тип ") + std::to_string(type) + ")");
    VDbfFile dbf(dbfName, err);
    if (!dbf.Ok()) return Refuse(err, dbfName);
    std::string field;
    // Keeps the table's own spelling, such as NAME, for the field list and the filter.
    for (const auto& f : dbf.Fields())
        if (SameName(f.Name, "name")) field = f.Name;
    if (field.empty()) return Refuse(err, dbfName + W(": нет поля name"));
    dbf.SetFields(field + ";");
    dbf.SetFilter("(" + field + " == " + value + ");");
    if (dbf.FieldList().empty() || dbf.Conds().empty())
        return Refuse(err, dbfName + W(": условие не принято"));
    VShape layer("", shp, west, south, east, north, err);
    layer.SetShapeType(1);
    layer.SetCanvasColours(0x0000FF, 0x00FFFF);
    const TRect r{0, 0, img->width(), img->height()};
    int drawn = 0;
    std::string rec;
    for (int i; (i = dbf.GetRec(rec)) >= 0;) {
        // Entries of 8 bytes follow the 100-byte header, so row 2 is at 116.
        const size_t at = 100 + 8 * static_cast<size_t>(i);
        if (at + 8 > index->size()) break;  // records past the index are not drawn
        // Offsets count 16-bit words: a stored 50 means byte 100, the first record.
        const int64_t offset = 2 * static_cast<int64_t>(Be32(*index, at));
        // Skips offsets that fall inside the header or would not fit the int passed below.
        if (offset < 100 || offset > INT32_MAX) continue;
        drawn += layer.DrawPointRec(img, static_cast<int>(offset), r, west, south, east, north);
    }
    return drawn;
}

}  // namespace korvat
