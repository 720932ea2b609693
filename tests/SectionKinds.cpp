/*
 * Writes a complete sample installation to disk for a given section kind, from the catalogue and
 * value tables to maps and ini files. WriteSectionKind looks up the kind's row in SectionKinds,
 * and the flags of that row decide both which files are made and which ini keys point to them, so
 * the two have to change together. KindKey, KindLat and KindLon compute a station's key and place
 * from its index alone, which is what keeps the catalogue, the layers, the coordinate table and
 * the navigation files in agreement. Literals are held in UTF-8 and converted to CP1251 on the way
 * out.
 */
#include "SectionKinds.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "TestUtil.h"
#include "map/MapFixtures.h"
#include "platform/Cp1251.h"
#include "platform/JpegImage.h"
#include "platform/NativeFile.h"
#include "tdl/VTdl.h"

namespace fs = std::filesystem;

namespace korvat::test {

namespace {

// Lines joined with CRLF and written in CP1251, as the installations keep them.
void Text(const fs::path& p, const std::vector<std::string>& utf8Lines) {
    fs::create_directories(p.parent_path());
    std::string t;
    for (const auto& l : utf8Lines) t += l + "\r\n";
    WriteAll(p, FromUtf8(t));
}

// A description written beside its data and compiled into its .tdl.
void Ddl(const fs::path& folder, const std::string& family, const std::string& utf8) {
    fs::create_directories(folder);
    WriteAll(folder / (family + ".ddl"), FromUtf8(utf8));
    const std::string f = FromUtf8(folder.generic_string());
    // The constructor translates the .ddl and SaveTdl writes the .tdl into the same folder, given
    // as dir. There is no reporter, so the exception can name only the family, not the faulty
    // statement.
    if (VTdl(f + "/" + family + ".ddl", f, nullptr).SaveTdl() != 0)
        throw std::runtime_error("the description " + family + " does not compile");
}

// CatLine writes its fields in this order and with these widths: 5, 20, 6, 7, 5, 12 and 16
// characters. A change to one needs the same change in the other, and the field names are repeated
// in DB_Part.ini.
const char* kCatDdl =
    "FAMILY CAT F(72);\n"
    "RECORD CAT;                   // Станции|Каталог станций\n"
    "  KEY(I) ST FA(5) PA(5);      // Индекс\n"
    "  MIT NAME FA(20) PA(20);     // Станция\n"
    "  MIT LAT FA(6) PC(6,2);      // Широта\n"
    "  MIT LON FA(7) PC(7,2);      // Долгота\n"
    "  MIT H FA(5) PC(5);          // Высота, м\n"
    "  MIT CNTR FA(12) PA(12);     // Страна\n"
    "  MIT OBL FA(16) PA(16);      // Область\n"
    "END CAT;\n";

const char* kValDdl =
    "FAMILY VAL F(20);\n"
    "RECORD V;                     // Значения|Годовые значения\n"
    "  KEY(I) ST FA(5) PA(5);      // Индекс\n"
    "  KEY(I) GOD FA(4) PC(4);     // Год\n"
    "  MIT V FA(6) PC(6,1);        // Значение\n"
    "END V;\n";

// Ordered from west to east: RegionOf returns an index into this array, and RegionsLayer names its
// polygons by the same index.
const char* kRegions[] = {"Западная", "Центральная", "Восточная"};

// The text is converted before it is resized, because a Cyrillic letter takes two bytes in UTF-8
// but one in CP1251. "Станция 1" has 9 characters and gets 11 blanks for a width of 20; a longer
// text is cut.
std::string Pad(std::string utf8, size_t chars) {
    std::string w = FromUtf8(utf8);
    w.resize(chars, ' ');
    return w;
}

// The width is a minimum: 50.5 with width 6 and 2 decimals gives " 50.50", but a number too long
// for its column would push the following fields to the right.
std::string Num(double v, int width, int dec) {
    char b[32];
    std::snprintf(b, sizeof b, "%*.*f", width, dec, v);
    return b;
}

int RegionOf(float lon) {
    const float band = (kKindEast - kKindWest) / 3;
    // A longitude on the eastern edge divides to 3, and min brings it back into the last band.
    // There is no such bound on the western side, so lon must not lie west of kKindWest.
    return std::min(2, static_cast<int>((lon - kKindWest) / band));
}

// The catalogue line of station i (CP1251, without the line end).
std::string CatLine(int i) {
    const float lat = KindLat(i), lon = KindLon(i);
    // Station 0 gives key 10000, latitude 50.50, longitude 30.50 and height 100; heights run from
    // 100 to 499 and then repeat. Each field is followed by one blank.
    return KindKey(i) + " " + Pad("Станция " + std::to_string(i + 1), 20) + " " + Num(lat, 6, 2) +
           " " + Num(lon, 7, 2) + " " + Num(100 + i % 400, 5, 0) + " " +
           Pad(lat < 55 ? "Беларусь" : "Россия", 12) + " " + Pad(kRegions[RegionOf(lon)], 16) + " ";
}

void Catalogue(const fs::path& sec, int n) {
    Ddl(sec / "data", "CAT", kCatDdl);  // the selection dialogs read it beside the catalogue
    Ddl(sec / "tdl", "CAT", kCatDdl);   // the table set with the other descriptions
    std::string t;
    // A line takes 80 bytes: 71 of fields, 7 blanks and the CRLF.
    t.reserve(static_cast<size_t>(n) * 80);
    for (int i = 0; i < n; ++i) t += CatLine(i) + "\r\n";
    // CatLine already returns CP1251, so the text is written as it is; passing it through Text
    // would convert it a second time.
    WriteAll(sec / "data" / "cat.txt", t);
}

// A yearly table of the first stations (at most 60), two years each.
void Values(const fs::path& sec, const std::string& file, int n, double base) {
    std::string t;
    // With base 10 station 0 gets 10.0 and 11.0, station 1 gets 10.5 and 11.5. The big catalogue's
    // 50000 stations still give only 120 rows, so its later stations have no values.
    for (int i = 0; i < std::min(n, 60); ++i)
        for (int y : {1990, 1991})
            t += KindKey(i) + " " + std::to_string(y) + " " +
                 Num(base + i * 0.5 + (y - 1990), 6, 1) + " \r\n";
    WriteAll(sec / "data" / file, t);
}

// Three polygons splitting the map into bands of longitude, named by the regions.
void RegionsLayer(const fs::path& lay) {
    fs::create_directories(lay);
    const float band = (kKindEast - kKindWest) / 3;
    std::vector<ShapeRec> recs;
    std::vector<std::vector<std::string>> names;
    for (int k = 0; k < 3; ++k) {
        const double w = kKindWest + k * band, e = w + band;
        // The ring runs clockwise, as the shapefile format wants an outer ring, and repeats its
        // first point to close. The bands are the thirds used by RegionOf, so a station lies in
        // the polygon whose name its catalogue line carries.
        recs.push_back({{{{w, kKindSouth},
                          {w, kKindNorth},
                          {e, kKindNorth},
                          {e, kKindSouth},
                          {w, kKindSouth}}}});
        names.push_back({FromUtf8(kRegions[k])});
    }
    const ShapePair sp = MakeShapes(5, recs);
    WriteAll(lay / "regions.shp", sp.shp);
    WriteAll(lay / "regions.shx", sp.shx);
    WriteAll(lay / "regions.dbf", MakeDbf({{"NAME", 'C', 20}}, names));
}

void StationsLayer(const fs::path& lay, int n) {
    std::vector<ShapeRec> recs;
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < n; ++i) {
        // Longitude comes first, since shapefile points are x, y. Shape and attribute row are
        // added in the same pass because a shapefile ties them together only by their order.
        recs.push_back({{{{KindLon(i), KindLat(i)}}}});
        rows.push_back({KindKey(i), FromUtf8("Станция " + std::to_string(i + 1))});
    }
    const ShapePair sp = MakeShapes(1, recs);
    WriteAll(lay / "stations.shp", sp.shp);
    WriteAll(lay / "stations.shx", sp.shx);
    WriteAll(lay / "stations.dbf", MakeDbf({{"ST", 'C', 5}, {"NAME", 'C', 20}}, rows));
}

// One tile per level covering the whole map, a plain gradient.
void Tiles(const fs::path& folder) {
    fs::create_directories(folder);
    // These sizes are repeated as hCell and wCell in QMap.ini, and the number of levels as nLvl;
    // the file names km1_0_0.jpg to km4_0_0.jpg carry its Prefix.
    const int sizes[] = {32, 64, 128, 256};
    for (int l = 0; l < 4; ++l) {
        const int s = sizes[l];
        std::vector<uint8_t> bgr(static_cast<size_t>(s) * s * 3);
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) {
                uint8_t* p = &bgr[(static_cast<size_t>(y) * s + x) * 3];
                // The steps are chosen to stay within a byte: at size 256 the last column gives
                // 120 + 99 = 219 and the last row 160 + 79 = 239.
                p[0] = static_cast<uint8_t>(120 + 100 * x / s);
                p[1] = static_cast<uint8_t>(160 + 80 * y / s);
                p[2] = 140;
            }
        const std::string jpg = EncodeJpeg(bgr.data(), s, s, s * 3, 85);
        if (jpg.empty()) throw std::runtime_error("no tile");
        WriteAll(folder / ("km" + std::to_string(l + 1) + "_0_0.jpg"), jpg);
    }
    Text(folder / "QMap.ini",
         {"[Com]", "Edges=30,50,40,60", "Prefix=km", "nLvl=4", "nVert=1,1,1,1", "nHorz=1,1,1,1",
          "hCell=32,64,128,256", "wCell=32,64,128,256", "dVert=10,10,10,10", "dHorz=10,10,10,10"});
}

std::vector<std::string> VectorLines() {
    return {"[SMap]",
            "PathMap=layers",
            "nLayers=1",
            "Prec=1",
            "[Layer0]",
            "Name=Области",
            "FileName=regions",
            "ObjName=NAME",
            "PenColor=C: 90 90 90",
            "BrushColor=S: 3 160 250"};
}

void Maps(const fs::path& maps, const SKindInfo& k) {
    RegionsLayer(maps / "layers");
    std::vector<std::string> ini = {"[Com]", "Edges=30,50,40,60"};
    if (k.raster) {
        Tiles(maps / "tiles");
        for (const char* l : {"[QMap]", "PathMap=tiles", "ColorCnv=0", "HalfTone=1"})
            ini.emplace_back(l);
    }
    for (auto& l : VectorLines()) ini.push_back(l);
    Text(maps / "map.ini", ini);
    // The two sources of station places exclude each other: a kind with a shape catalogue returns
    // here and gets no coords.crd. WriteSectionKind makes the same choice for the ini keys.
    if (k.shapeCat) {
        StationsLayer(maps / "layers", k.stations);
        Text(maps / "stations.ini", {"[STATIONS]", "Name=Станции", "FileName=stations",
                                     "KeyName=ST", "KeyLen=5", "ObjName=NAME", "PenColor=C: 0 0 0",
                                     "BrushColor=N: 10+, 10+, 250#", "Rad=3", "TextScale=40"});
        return;
    }
    // The coordinate table: one point per station, dated for the kind with a period (the
    // even stations in 1950, the odd ones in 1980).
    std::string b;
    for (int i = 0; i < k.stations; ++i) {
        const int32_t key = std::stoi(KindKey(i));
        const float lat = KindLat(i), lon = KindLon(i);
        char rec[16];
        std::memcpy(rec, &key, 4);
        std::memcpy(rec + 4, &lat, 4);
        std::memcpy(rec + 8, &lon, 4);
        const int32_t date = i % 2 ? 19800101 : 19500101;
        std::memcpy(rec + 12, &date, 4);
        // The date is filled in for each record but written only for a kind with a period: 40
        // stations give 640 bytes with it and 480 without. COORDDATE=1 is set under the same flag,
        // which keeps the ini in step with the record length.
        b.append(rec, k.period ? 16 : 12);
    }
    WriteAll(maps / "coords.crd", b);
}

// The sections listed here have to agree with the table count that ends the kind's row in
// SectionKinds. The tree's 5 leaves out the three numbered headings, and the list form's 4 leaves
// out the entry titled as not selectable; the plain form has 3.
std::vector<std::string> Tables(const SKindInfo& k) {
    const auto table = [](const char* name, const char* file, const char* title) {
        return std::vector<std::string>{std::string("[") + name + "]", "FAMILY=VAL",
                                        std::string("PATHDAT=data\\") + file,
                                        std::string("TITLE=") + title};
    };
    std::vector<std::string> l;
    const auto add = [&](const std::vector<std::string>& more) {
        l.insert(l.end(), more.begin(), more.end());
    };
    if (k.tree) {
        l = {"[#1 Каталог]", "[Станции]", "[#1 Наблюдения]"};
        add(table("Значения", "val.txt", "Годовые значения"));
        add(table("Высоты", "val2.txt", "Высоты снега"));
        l.emplace_back("[#2 Прочие]");
        add(table("Третья", "val.txt", "Третья таблица"));
        add(table("#- Отдельная", "val2.txt", "Отдельная таблица"));
        return l;
    }
    l = {"[Станции]"};
    if (k.kind == SectionKind::ListForm) {
        add(table("$Значения", "val.txt", "Годовые значения"));
        add(table("Высоты", "val2.txt", "Высоты снега"));
        add(table("-Справка", "val.txt", "Справка (не выбирается)"));
        add(table("$Третья", "val2.txt", "Третья таблица"));
        return l;
    }
    add(table("Значения", "val.txt", "Годовые значения"));
    add(table("Высоты", "val2.txt", "Высоты снега"));
    return l;
}

void Navigation(const fs::path& sec, const SKindInfo& k) {
    Text(sec / "years.txt", {"2000 2000 год", "2001 2001 год"});
    // 2000 holds every station, 2001 the even ones.
    for (int i = 0; i < k.stations; ++i)
        for (const char* y : {"2000", "2001"}) {
            // Odd stations are left out of 2001, so 40 stations give 40 files for 2000 and 20 for
            // 2001. A name such as D10000.DAT follows the FNAMEFRM pattern Daaaaa.DAT.
            if (std::string(y) == "2001" && i % 2) continue;
            fs::create_directories(sec / "data" / y);
            WriteAll(sec / "data" / y / ("D" + KindKey(i) + ".DAT"), "x\r\n");
        }
}

}  // namespace

// The rows are filled by position, so the long runs of flags must keep the member order of
// SKindInfo; two swapped flags would still compile. The list is built once and lives to the end of
// the program, which lets KindInfo return references into it.
const std::vector<SKindInfo>& SectionKinds() {
    // kind, id, section, map, shapeCat, raster, region, period, calendar, degMin, tree,
    // nav, stations, tables
    static const std::vector<SKindInfo> kinds = {
        {SectionKind::RasterCoord, "RasterCoord", "Растр и таблица координат", true, false, true,
         true, true, true, false, false, false, 40, 3},
        {SectionKind::VectorShape, "VectorShape", "Вектор и каталог шейпов", true, true, false,
         true, true, false, true, false, false, 40, 3},
        {SectionKind::NoMap, "NoMap", "Без карты", false, false, false, true, true, false, false,
         false, false, 40, 3},
        {SectionKind::NoGroups, "NoGroups", "Без района и времени", false, false, false, false,
         false, false, false, false, false, 40, 3},
        {SectionKind::ListForm, "ListForm", "Список таблиц", true, false, false, false, false,
         false, false, false, false, 40, 4},
        {SectionKind::TreeForm, "TreeForm", "Дерево таблиц", false, false, false, true, false,
         false, false, true, false, 40, 5},
        {SectionKind::Navigation, "Navigation", "Навигация", true, true, false, true, false, false,
         false, false, true, 40, 3},
        {SectionKind::OneSection, "OneSection", "Единственный раздел", false, false, false, false,
         true, false, false, false, false, 40, 3},
        {SectionKind::BigCatalogue, "BigCatalogue", "Большой каталог", false, false, false, true,
         false, false, false, false, false, 50000, 3},
    };
    return kinds;
}

const SKindInfo& KindInfo(SectionKind k) {
    for (const auto& i : SectionKinds())
        if (i.kind == k) return i;
    throw std::logic_error("unknown section kind");
}

std::vector<std::string> KindRegionNames() {
    std::vector<std::string> r;
    for (const char* n : kRegions) r.push_back(FromUtf8(n));
    return r;
}

// Keys keep five digits up to index 89999, as OBJKEYLNG=5, KeyLen=5 and the ST field expect. The
// big catalogue ends at 59999.
std::string KindKey(int i) { return std::to_string(10000 + i); }
// Steps of 37 and 53 share no factor with 90, so 90 neighbouring stations get different places
// before the pattern repeats. Station 1 lies at 54.2, 35.8; latitudes stay within 50.5 to 59.4 and
// longitudes within 30.5 to 39.4.
float KindLat(int i) { return 50.5f + static_cast<float>((i * 37) % 90) / 10.0f; }
float KindLon(int i) { return 30.5f + static_cast<float>((i * 53) % 90) / 10.0f; }

void WriteSectionKind(SectionKind kind, const fs::path& home, const std::string& bin) {
    const SKindInfo& k = KindInfo(kind);
    fs::create_directories(home);
    // copy_file throws when the target exists, so home has to be a folder not yet filled by an
    // earlier call.
    fs::copy_file(fs::path(bin) / "Pelnor.msg", home / "Pelnor.msg");
    const fs::path sec = home / "sec";
    // Runs before Values, which writes into sec/data without creating it.
    Catalogue(sec, k.stations);
    Ddl(sec / "tdl", "VAL", kValDdl);
    Values(sec, "val.txt", k.stations, 10);
    Values(sec, "val2.txt", k.stations, 50);

    // FAMCAT, KEY, LAT, LON, COUNTRY and OBL name the family and fields of kCatDdl, so renaming a
    // field there means changing it here as well.
    std::vector<std::string> com = {
        "[PATH]",          "PATHTDL=tdl", "PATHDDL=tdl",           "[COM]",
        "OBJKEYLNG=5",     "FAMCAT=CAT",  "PATHCAT=data\\cat.txt", "KEY=ST",
        "LAT=LAT",         "LON=LON",     "COUNTRY=CNTR",          "OBL=OBL",
        "OBJKEYFRM=aaaaa", "COORDDEC=2"};
    if (k.nav) {
        Navigation(sec, k);
        for (const char* l : {"LEVELS=2", "TIT_1=Год", "LIST_1=years.txt", "TIT_2=Станции",
                              "FAMTYPE=0", "FNAMEFRM=Daaaaa.DAT"})
            com.emplace_back(l);
    }
    if (k.map) {
        Maps(home / "maps", k);
        com.emplace_back("PATHMAPINI=..\\maps\\map.ini");
        if (k.shapeCat) {
            com.emplace_back("PATHSHCATINI=..\\maps\\stations.ini");
            com.emplace_back("SHAPECAT=STATIONS");
        } else {
            com.emplace_back("COORDTAB=..\\maps\\coords.crd");
            if (k.period) com.emplace_back("COORDDATE=1");
        }
    }
    if (k.degMin) com.emplace_back("COORDMIN=1");
    if (k.region) com.emplace_back("FWNDCOORD=1");
    if (k.period) {
        com.emplace_back("FWNDTIME=1");
        com.emplace_back("Y0=1940");
        com.emplace_back("Y1=2010");
    }
    if (k.calendar) com.emplace_back("FCONDDATE=1");
    for (const char* l : {"TXT1=станций", "TXT2=станции", "TXT3=станций"}) com.emplace_back(l);
    // Tables opens new ini sections, so it comes after the last of the optional keys; a key added
    // below it would fall into the last table's section instead of [COM].
    for (auto& l : Tables(k)) com.push_back(l);
    Text(sec / "DB_Part.ini", com);

    std::vector<std::string> cfg = {std::string("[") + k.section + "]", "DBPARTDIR=sec"};
    // Two section names share the folder sec, giving the program more than one entry to choose
    // from. The single-section kind gets just one and, further down, no DBPART key.
    if (kind != SectionKind::OneSection)
        for (const char* l : {"[Второе имя того же раздела]", "DBPARTDIR=sec"}) cfg.emplace_back(l);
    cfg.emplace_back("[COM]");
    cfg.push_back(std::string("Title=Korvat - ") + k.section);
    if (kind != SectionKind::OneSection) cfg.push_back(std::string("DBPART=") + k.section);
    Text(home / (ProgramFileName() + ".ini"), cfg);
}

}  // namespace korvat::test
