// Small map files written in memory: dBASE tables and shapefile pairs.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace korvat::test {

// A coordinate table as the map frame reads it: per point its key, latitude and longitude
// (and, dated, its date), each four bytes in machine order.
struct CoordRec {
    int32_t key;
    float lat, lon;
    // Always present here, but it reaches the file only when the table is made dated.
    int32_t date;
};

inline std::string MakeCoordTable(const std::vector<CoordRec>& recs, bool dated) {
    std::string b;
    for (const auto& r : recs) {
        char buf[16];
        std::memcpy(buf, &r.key, 4);
        std::memcpy(buf + 4, &r.lat, 4);
        std::memcpy(buf + 8, &r.lon, 4);
        std::memcpy(buf + 12, &r.date, 4);
        // The date comes last, so an undated record is simply the first 12 of the 16 bytes.
        b.append(buf, dated ? 16 : 12);
    }
    return b;
}

struct FieldDef {
    std::string name;
    char type;
    // Width in bytes, written to the file as a single byte, so it must stay within 255.
    int len;
};

// A dBASE III file: header, descriptors, terminator, records (flag + fields), EOF mark.
inline std::string MakeDbf(const std::vector<FieldDef>& fields,
                           const std::vector<std::vector<std::string>>& recs,
                           const std::vector<bool>& deleted = {}) {
    std::string b(32, '\0');
    b[0] = 0x03;
    // Two fields give 32 + 64 + 1 = 97, the offset at which the first record starts.
    const int hlen = 32 + 32 * static_cast<int>(fields.size()) + 1;
    // Starts at 1 for the deletion flag that precedes the fields of a record.
    int rlen = 1;
    for (const auto& f : fields) rlen += f.len;
    const auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) b[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    put32(4, static_cast<uint32_t>(recs.size()));
    b[8] = static_cast<char>(hlen & 0xFF);
    b[9] = static_cast<char>(hlen >> 8);
    b[10] = static_cast<char>(rlen & 0xFF);
    b[11] = static_cast<char>(rlen >> 8);
    for (const auto& f : fields) {
        std::string d(32, '\0');
        // Equal lengths are swapped, so the descriptor stays 32 bytes and a short name keeps its
        // zero padding; a longer name is cut to 11 bytes.
        d.replace(0, std::min<size_t>(f.name.size(), 11), f.name.substr(0, 11));
        d[11] = f.type;
        d[16] = static_cast<char>(f.len);
        b += d;
    }
    b += '\x0D';
    for (size_t r = 0; r < recs.size(); ++r) {
        // `deleted` may be shorter than `recs`: records beyond its end are live.
        b += r < deleted.size() && deleted[r] ? '*' : ' ';
        for (size_t k = 0; k < fields.size(); ++k) {
            // Each record must supply a value for every field; extra values are ignored.
            std::string v = recs[r][k];
            // Numbers are aligned right: "42" in a field of 5 gets three spaces in front. The max
            // keeps the count from going negative when the value is too long.
            if (fields[k].type == 'N')
                v.insert(0, std::max(0, fields[k].len - static_cast<int>(v.size())), ' ');
            // Pads text on the right and cuts what is too long, so that each record keeps the
            // length given in the header.
            v.resize(static_cast<size_t>(fields[k].len), ' ');
            b += v;
        }
    }
    b += '\x1A';
    return b;
}

// One shape record: a point (one part of one point) or parts of a polyline/polygon.
struct ShapeRec {
    std::vector<std::vector<std::pair<double, double>>> parts;
};

// Overwrites four bytes in place: `b` must already reach at + 4.
inline void PutBe(std::string& b, size_t at, int32_t v) {
    for (int k = 0; k < 4; ++k)
        b[at + k] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * (3 - k))) & 0xFF);
}
inline void PutLe(std::string& b, size_t at, int32_t v) {
    for (int k = 0; k < 4; ++k)
        b[at + k] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
}
inline void PutD(std::string& b, size_t at, double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int k = 0; k < 8; ++k) b[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

// A .shp and its .shx for records of one type (1 point, 3 polyline, 5 polygon).
struct ShapePair {
    std::string shp, shx;
    std::vector<size_t> at;  // byte offset of every record in the .shp
};

inline ShapePair MakeShapes(int type, const std::vector<ShapeRec>& recs) {
    ShapePair out;
    // Room for the headers, filled in last because they need the final sizes and the common box.
    out.shp.assign(100, '\0');
    out.shx.assign(100, '\0');
    // Inside out, so the first vertex replaces both the minimum and the maximum.
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    for (size_t i = 0; i < recs.size(); ++i) {
        const auto& r = recs[i];
        std::string rec;
        double b[4] = {1e300, 1e300, -1e300, -1e300};
        size_t nv = 0;
        for (const auto& p : r.parts)
            for (const auto& [x, y] : p) {
                b[0] = std::min(b[0], x), b[1] = std::min(b[1], y), b[2] = std::max(b[2], x),
                b[3] = std::max(b[3], y);
                ++nv;
            }
        // A record without vertices still has its inside-out box here and leaves the common one
        // unchanged.
        for (int k = 0; k < 2; ++k)
            box[k] = std::min(box[k], b[k]), box[k + 2] = std::max(box[k + 2], b[k + 2]);
        if (type == 1) {
            // 8 bytes of record header, 4 of type and two doubles. Only the first vertex of the
            // first part is used, and it must exist.
            rec.assign(28, '\0');
            PutLe(rec, 8, 1);
            PutD(rec, 12, r.parts[0][0].first);
            PutD(rec, 20, r.parts[0][0].second);
        } else {
            // The fixed 52 bytes are the record header (8), type (4), box (32) and two counts (8);
            // then come 4 per part and 16 per vertex.
            rec.assign(52 + 4 * r.parts.size() + 16 * nv, '\0');
            PutLe(rec, 8, type);
            for (int k = 0; k < 4; ++k) PutD(rec, 12 + 8 * k, b[k]);
            PutLe(rec, 44, static_cast<int32_t>(r.parts.size()));
            PutLe(rec, 48, static_cast<int32_t>(nv));
            // `first` is the index of a part's first vertex: parts of 4 and 3 vertices give 0 and
            // 4.
            size_t at = 52, first = 0;
            for (const auto& p : r.parts) {
                PutLe(rec, at, static_cast<int32_t>(first));
                at += 4;
                first += p.size();
            }
            for (const auto& p : r.parts)
                for (const auto& [x, y] : p) {
                    PutD(rec, at, x);
                    PutD(rec, at + 8, y);
                    at += 16;
                }
        }
        PutBe(rec, 0, static_cast<int32_t>(i + 1));
        // Lengths count 16-bit words without the record header: a point gives (28 - 8) / 2 = 10.
        PutBe(rec, 4, static_cast<int32_t>((rec.size() - 8) / 2));
        // Taken before the record is appended, so the first offset is 100; the index holds it in
        // words, as 50.
        out.at.push_back(out.shp.size());
        std::string idx(8, '\0');
        PutBe(idx, 0, static_cast<int32_t>(out.shp.size() / 2));
        PutBe(idx, 4, static_cast<int32_t>((rec.size() - 8) / 2));
        out.shx += idx;
        out.shp += rec;
    }
    for (std::string* f : {&out.shp, &out.shx}) {
        PutBe(*f, 0, 9994);
        // Unlike a record's length, this one includes the header: a .shp with one point has 128
        // bytes, so 64 words.
        PutBe(*f, 24, static_cast<int32_t>(f->size() / 2));
        PutLe(*f, 28, 1000);
        PutLe(*f, 32, type);
        // Without records the box was never narrowed, so zeros are written instead.
        for (int k = 0; k < 4; ++k) PutD(*f, 36 + 8 * k, recs.empty() ? 0 : box[k]);
    }
    return out;
}

}  // namespace korvat::test
