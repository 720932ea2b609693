// GeoPackage results read back through GDAL: the layer, its spatial reference, the field
// types, the points at the catalogue positions, the values, NULLs and Cyrillic text; the
// catalogue coordinates (decimal degrees, degrees and minutes); the bad inputs (stations
// without or with impossible coordinates, folders that cannot take the file, a file
// replaced whole, an empty table); korvat-cli select --format gpkg.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "TestUtil.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "results/GpkgRead.h"
#include "results/GpkgRes.h"
#include "results/SaveModel.h"
#include "table/VTabMemFile.h"

namespace fs = std::filesystem;

namespace korvat {
namespace {

// The type code is 0 for a whole number, 1 for a real and 3 for text, as the GeoPackage types
// expected below show; the width counts characters, the last number the digits after the point.
struct SCol {
    const char* name;
    int t, w, d;
};

// A separated table of the columns; cells given in UTF-8, padded to their widths.
VTabMemFile Table(const std::vector<SCol>& cols, const std::vector<std::vector<std::string>>& rows,
                  const char* title = "") {
    std::vector<STabFld> f;
    std::vector<SHeadScl> h{{1, -1, ""}};
    // Offsets add up the widths without the blank that follows each cell in a line. With widths 5
    // and 10 the second field gets offset 5, although its text starts at index 6.
    int o = 0;
    for (const auto& c : cols) {
        f.push_back({c.name, c.t, o, c.w, c.d, 0, c.name});
        h.push_back({2, static_cast<int>(f.size()) - 1, c.name});
        o += c.w;
    }
    VLines lines;
    for (const auto& r : rows) {
        std::string line;
        for (size_t i = 0; i < cols.size(); ++i) {
            // The conversion comes before the padding, because widths count single-byte
            // characters: "Зодано" is 12 bytes in UTF-8 but 6 here, and gets 4 blanks in a column
            // of 10. A row shorter than the column list gives blank cells, and a longer text is
            // cut to the width.
            std::string v = FromUtf8(i < r.size() ? r[i] : "");
            v.resize(static_cast<size_t>(cols[i].w), ' ');
            line += v + " ";
        }
        lines.Add(line);
    }
    VTabMemFile t(std::move(lines), std::move(f), std::move(h));
    t.Title = FromUtf8(title);
    return t;
}

// The widths just hold the longest values used: "-52.15" fills the 6 of LAT and "-180.01" the 7 of
// LON. Table would cut a longer coordinate, which would then read as another number.
const std::vector<SCol> kCatCols{{"ST", 3, 5, 0}, {"LAT", 1, 6, 2}, {"LON", 1, 7, 2}};

VStationPositions Positions(const std::vector<std::vector<std::string>>& catRows,
                            bool degMin = false) {
    return VStationPositions::FromCatalog(Table(kCatCols, catRows), "LAT", "LON", degMin);
}

TEST(Gpkg, ALayerOfPointsWithTypedFieldsValuesNullsAndCyrillicText) {
    test::TempDir d;
    // The last two names cannot be kept as they stand: "name" equals "NAME" when case is ignored,
    // as SQLite does with column names, and "FID" equals GDAL's default name for the feature id
    // column. Both come back with _2 added.
    const VTabMemFile t = Table({{"ST", 3, 5, 0},
                                 {"NAME", 3, 10, 0},
                                 {"GOD", 0, 4, 0},
                                 {"T", 1, 5, 1},
                                 {"N", 0, 10, 0},
                                 {"name", 3, 3, 0},
                                 {"FID", 0, 2, 0}},
                                {{"20011", "Зодано", "1965", "13.2", "1234567890", "аб", "7"},
                                 {"20011", "Зодано", "1966", "", "", "", ""},
                                 {"20019", "Васеец", "1967", "-", "-12", "x", "1"},
                                 {"99999", "Нет", "1968", "abc", "1", "y", "2"}},
                                "Осадки, мм");
    const VStationPositions pos =
        Positions({{"20011", "60.40", "45.98"}, {"20019", "-52.15", "-56.44"}});
    SGpkgReport rep;
    ASSERT_TRUE(SaveGpkg(t, d.Engine("obs.gpkg"), "obs", pos, rep)) << rep.Why;
    EXPECT_EQ(rep.Features, 4u);
    EXPECT_EQ(rep.NoPosition, 1u);  // 99999 is not in the catalogue
    EXPECT_EQ(rep.OutOfRange, 0u);
    EXPECT_EQ(rep.BadNumbers, 1u);  // "abc"; a lone "-" is a missing number
    EXPECT_EQ(test::FolderNames(d.Path()), std::vector<std::string>{"obs.gpkg"});

    const test::SGpkgDump g = test::ReadGpkg(d.Path() / "obs.gpkg");
    ASSERT_TRUE(g.Opened);
    EXPECT_EQ(g.Driver, "GPKG");
    EXPECT_EQ(g.Layers, std::vector<std::string>{"obs"});
    EXPECT_EQ(g.Epsg, "4326");
    EXPECT_EQ(g.GeomType, wkbPoint);
    // The type of a whole-number column follows its width, not its values: 1234567890 would fit 32
    // bits, but 10 characters can hold 9999999999, so N is a 64-bit field. GOD with its 4
    // characters stays a 32-bit one.
    const std::vector<std::pair<std::string, OGRFieldType>> fields{
        {"ST", OFTString},   {"NAME", OFTString},   {"GOD", OFTInteger},  {"T", OFTReal},
        {"N", OFTInteger64}, {"name_2", OFTString}, {"FID_2", OFTInteger}};
    EXPECT_EQ(g.Fields, fields);
    ASSERT_EQ(g.Features.size(), 4u);
    EXPECT_EQ(g.Count, 4);

    const auto& a = g.Features[0];
    ASSERT_TRUE(a.HasPoint);
    EXPECT_DOUBLE_EQ(a.X, 45.98);  // x is the longitude
    EXPECT_DOUBLE_EQ(a.Y, 60.40);
    EXPECT_EQ(a.Values.at("ST"), "20011");
    EXPECT_EQ(a.Values.at("NAME"), "Зодано");
    EXPECT_EQ(a.Values.at("GOD"), "1965");
    EXPECT_EQ(a.Values.at("T"), "13.2");
    EXPECT_EQ(a.Values.at("N"), "1234567890");
    EXPECT_EQ(a.Values.at("name_2"), "аб");
    EXPECT_EQ(a.Values.at("FID_2"), "7");

    const auto& b = g.Features[1];
    EXPECT_TRUE(b.HasPoint);
    EXPECT_EQ(b.Values.at("GOD"), "1966");
    // Blank cells become NULL in the text column as well as in the number columns; an empty string
    // in name_2 would fail here.
    for (const char* blank : {"T", "N", "name_2", "FID_2"})
        EXPECT_EQ(b.Values.at(blank), std::nullopt) << blank;

    const auto& c = g.Features[2];
    ASSERT_TRUE(c.HasPoint);
    EXPECT_DOUBLE_EQ(c.X, -56.44);
    EXPECT_DOUBLE_EQ(c.Y, -52.15);
    // The dash is NULL like a blank and is not counted in BadNumbers; "-12" in the next column
    // shows that a sign followed by digits is still a number.
    EXPECT_EQ(c.Values.at("T"), std::nullopt);
    EXPECT_EQ(c.Values.at("N"), "-12");

    const auto& e = g.Features[3];
    EXPECT_FALSE(e.HasPoint);
    // Text that cannot be read as a number loses just its own cell: the other values of the row
    // are written, even though the row has no point either.
    EXPECT_EQ(e.Values.at("T"), std::nullopt);
    EXPECT_EQ(e.Values.at("NAME"), "Нет");
}

// First the parser alone, then the catalogue positions. In degrees and minutes the two digits
// after the point are whole minutes and further digits are decimals of a minute: "55.305" gives
// 30.5 minutes, so 55 + 30.5 / 60 = 55.508333. The sign covers both parts, so "-37.450" is -37.75.
TEST(Gpkg, CatalogueCoordinatesInDegreesOrDegreesAndMinutes) {
    const struct {
        const char* text;
        bool degMin;
        // The first is the parser's return value, the second its flag on exit. "45.98" read as
        // minutes gives true and false: the text is a number, but 98 minutes are too many. The
        // degrees are compared just when both are true.
        bool read, minutesValid;
        double degrees;
    } cases[] = {
        {"60.40", false, true, true, 60.40},
        {"  -45.98 ", false, true, true, -45.98},
        {"55.305", true, true, true, 55.0 + 30.5 / 60.0},  // 55 degrees 30.5 minutes
        {"-37.450", true, true, true, -(37.0 + 45.0 / 60.0)},
        {"52.15", true, true, true, 52.25},
        {"45.98", true, true, false, 0},  // 98 minutes
        {"", false, false, true, 0},
        {"abc", false, false, true, 0},
        {"1e999", false, false, true, 0},
        {"12,5", false, false, true, 0},
    };
    for (const auto& c : cases) {
        double v = 0;
        bool minutes = true;
        EXPECT_EQ(ParseCoordinate(c.text, c.degMin, v, minutes), c.read) << c.text;
        EXPECT_EQ(minutes, c.minutesValid) << c.text;
        if (c.read && c.minutesValid) {
            EXPECT_NEAR(v, c.degrees, 1e-9) << c.text;
        }
    }
    // The catalogue's positions: blank, unreadable and impossible values give none.
    const VStationPositions p = Positions({{"1", "60.40", "45.98"},
                                           {"2", "", "45.98"},
                                           {"3", "95.00", "10.00"},
                                           {"4", "10.00", "-180.01"},
                                           {"5", "52.15", "56.44"}},
                                          false);
    using St = VStationPositions::State;
    // A blank latitude is Missing; 95.00 is beyond 90 degrees and -180.01 beyond 180, so both are
    // OutOfRange although they read as numbers.
    const struct {
        const char* key;
        St state;
    } states[] = {{"1", St::Given},
                  {"2", St::Missing},
                  {"3", St::OutOfRange},
                  {"4", St::OutOfRange},
                  {"5", St::Given}};
    for (const auto& s : states) {
        std::string line = s.key;
        // Find is given a whole table line here, so the key is padded to the 5 characters of ST
        // before other text follows. Without the blanks the first 5 characters would be "1 res"
        // and no station would match.
        line.resize(5, ' ');
        const auto* at = p.Find(line + " rest of the line");
        ASSERT_NE(at, nullptr) << s.key;
        EXPECT_EQ(at->St, s.state) << s.key;
    }
    // A station absent from the catalogue gives a null pointer, unlike a listed station without
    // coordinates, which gives an entry in the state Missing.
    EXPECT_EQ(p.Find("6     "), nullptr);
    const VStationPositions dm = Positions({{"5", "52.15", "56.44"}}, true);
    const auto* five = dm.Find("5    ");
    ASSERT_NE(five, nullptr);
    EXPECT_NEAR(five->Lat, 52.25, 1e-9);
    EXPECT_NEAR(five->Lon, 56.0 + 44.0 / 60.0, 1e-9);
}

class GpkgSaveTest : public test::ProgramFolderTest {
  protected:
    // Declared before err, which is given the address of this string: members are built in this
    // order and destroyed in reverse.
    std::string out;
    VError err{"Pelnor.dll", &out, '|'};
};

TEST_F(GpkgSaveTest, BadInputsAsATableOfCases) {
    const std::vector<SCol> cols{{"ST", 3, 5, 0}, {"T", 1, 5, 1}};
    const struct {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        std::vector<std::string> cat;  // the catalogue line of station 20011
        const char* target;
        const char* before;  // a file of the target's name already there
        int rc;
        // Also chooses the path of the checks: -1 stops after the folder comparison, 0 and above
        // opens the file. A table without rows still gives a file with an empty layer, so 0
        // differs from -1.
        int features;  // -1: no file
        bool point;
        const char* message;  // a piece of the message issued (UTF-8), or ""
    } cases[] = {
        {"station without coordinates",
         {{"20011", "1.5"}},
         {"20011", "", ""},
         "obs.gpkg",
         nullptr,
         0,
         1,
         false,
         "строк без координат станции: 1 (из них с координатами вне "
         "допустимых пределов: 0)"},
        {"coordinates out of range",
         {{"20011", "1.5"}},
         {"20011", "95.00", "45.98"},
         "obs.gpkg",
         nullptr,
         0,
         1,
         false,
         "вне допустимых пределов: 1"},
        {"a folder that does not exist",
         {{"20011", "1.5"}},
         {"20011", "60.40", "45.98"},
         "missing/obs.gpkg",
         nullptr,
         2436,
         -1,
         false,
         "нет такого файла или папки"},
        {"a folder that is a file",
         {{"20011", "1.5"}},
         {"20011", "60.40", "45.98"},
         "plain/obs.gpkg",
         nullptr,
         2436,
         -1,
         false,
         "часть пути не является папкой"},
        {"the target is a folder",
         {{"20011", "1.5"}},
         {"20011", "60.40", "45.98"},
         "taken",
         nullptr,
         2436,
         -1,
         false,
         "это папка"},
        {"an existing file replaced whole",
         {{"20011", "1.5"}, {"20011", "2.5"}},
         {"20011", "60.40", "45.98"},
         "obs.gpkg",
         "old bytes",
         0,
         2,
         true,
         ""},
        {"a table with no lines",
         {},
         {"20011", "60.40", "45.98"},
         "obs.gpkg",
         nullptr,
         0,
         0,
         false,
         ""},
        {"a number that does not read",
         {{"20011", "1,5"}, {"20011", "-"}},
         {"20011", "60.40", "45.98"},
         "obs.gpkg",
         nullptr,
         0,
         2,
         true,
         "значений, которые не читаются как числа, записано пустыми: 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir d;
        // These two are made in each case, since the targets "plain/obs.gpkg" and "taken" need
        // them: a file in the place of a folder, and a folder in the place of the file.
        test::WriteAll(d.Path() / "plain", "a file");
        fs::create_directory(d.Path() / "taken");
        if (c.before) test::WriteAll(d.Path() / c.target, c.before);
        const std::vector<std::string> was = test::FolderNames(d.Path());
        VTabMemFile t = Table(cols, c.rows);
        SSaveHooks hooks;
        hooks.positions = [&] { return Positions({c.cat}); };
        std::vector<std::string> written;
        // The fixture lives through the whole loop, so the text and the code left by the case
        // before have to be cleared here.
        out.clear();
        err.SetErr(0, nullptr);
        const int rc = SaveTargets(
            {{2, d.Engine(c.target)}}, [&](int) { return &t; }, ResFormat::Gpkg, true, false, hooks,
            err, written);
        EXPECT_EQ(rc, c.rc) << out;
        EXPECT_EQ(err.GetErr(), c.rc);  // an informing message leaves no code behind
        if (*c.message) {
            EXPECT_NE(out.find(FromUtf8(c.message)), std::string::npos) << out;
        }
        if (!*c.message) {
            EXPECT_EQ(out, "");
        }
        if (c.features < 0) {
            EXPECT_TRUE(written.empty());
            // Nothing was left beside the files that were there.
            EXPECT_EQ(test::FolderNames(d.Path()), was);
            continue;
        }
        EXPECT_EQ(written, std::vector<std::string>{d.Engine(c.target)});
        // The file alone, no temporary folder, journal or write-ahead log beside it.
        std::vector<std::string> now = was;
        // A replaced file is already in the first list and would be there twice. The sort puts the
        // new name in its place, "obs.gpkg" before "plain" and "taken".
        if (!c.before) now.push_back(c.target);
        std::sort(now.begin(), now.end());
        EXPECT_EQ(test::FolderNames(d.Path()), now);
        const test::SGpkgDump g = test::ReadGpkg(d.Path() / c.target);
        ASSERT_TRUE(g.Opened);
        EXPECT_EQ(g.Layers, std::vector<std::string>{"obs"});
        EXPECT_EQ(g.Epsg, "4326");
        EXPECT_EQ(g.Count, c.features);
        ASSERT_EQ(g.Features.size(), static_cast<size_t>(c.features));
        for (const auto& f : g.Features) EXPECT_EQ(f.HasPoint, c.point);
        // In the last case "1,5" is counted as unreadable and "-" is not, which is why the message
        // says 1 for two rows. In the other cases with rows the text of the last one comes back as
        // it was given, such as "2.5".
        if (!c.rows.empty() && c.rows.back()[1] == "-") {
            EXPECT_EQ(g.Features.back().Values.at("T"), std::nullopt);  // a missing number
        } else if (!c.rows.empty()) {
            EXPECT_EQ(g.Features.back().Values.at("T"), c.rows.back()[1]);
        }
    }
}

// Several GeoPackages are placed together with the rest of a save: one that cannot be
// written leaves the folder as it was, an earlier one of the same save included.
TEST_F(GpkgSaveTest, ASaveOfSeveralFilesPlacesAllOrNone) {
    const std::vector<SCol> cols{{"ST", 3, 5, 0}, {"T", 1, 5, 1}};
    VTabMemFile t = Table(cols, {{"20011", "1.5"}});
    t.Title = "Obs";
    SSaveHooks hooks;
    hooks.positions = [] { return Positions({{"20011", "60.40", "45.98"}}); };
    test::TempDir d;
    // The old bytes show whether the first target was touched. Slot 2 could be written, but the
    // folder of slot 3 does not exist, so nothing may be put in place until both files are ready.
    test::WriteAll(d.Path() / "one.gpkg", "old one");
    std::vector<std::string> written;
    const int rc = SaveTargets(
        {{2, d.Engine("one.gpkg")}, {3, d.Engine("missing/two.gpkg")}}, [&](int) { return &t; },
        ResFormat::Gpkg, true, false, hooks, err, written);
    EXPECT_EQ(rc, 2436) << out;
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(test::ReadAll(d.Path() / "one.gpkg"), "old one");
    EXPECT_EQ(test::FolderNames(d.Path()), std::vector<std::string>{"one.gpkg"});
    // Both written: both in place, whole.
    fs::create_directory(d.Path() / "missing");
    out.clear();
    ASSERT_EQ(SaveTargets(
                  {{2, d.Engine("one.gpkg")}, {3, d.Engine("missing/two.gpkg")}},
                  [&](int) { return &t; }, ResFormat::Gpkg, true, false, hooks, err, written),
              0)
        << out;
    EXPECT_EQ(written.size(), 2u);
    for (const char* f : {"one.gpkg", "missing/two.gpkg"}) {
        const test::SGpkgDump g = test::ReadGpkg(d.Path() / f);
        ASSERT_TRUE(g.Opened) << f;
        EXPECT_EQ(g.Count, 1) << f;
    }
    // The list is of the top level: two.gpkg inside "missing" is not in it, but a temporary folder
    // left here would be.
    EXPECT_EQ(test::FolderNames(d.Path()), (std::vector<std::string>{"missing", "one.gpkg"}));
}

// The demo's station catalogue: the latitude and longitude of a station.
std::pair<double, double> DemoPosition(const fs::path& catalogue, const std::string& key) {
    std::istringstream in(test::ReadAll(catalogue));
    for (std::string line; std::getline(in, line);) {
        // The blank after the key keeps a shorter key from matching the start of a longer one:
        // "2001 " does not match "20011 ". The cuts are fixed columns of the demo file, 6
        // characters from index 27 and 7 from index 34, so they must change with its layout.
        if (line.rfind(key + " ", 0) == 0)
            return {std::stod(line.substr(27, 6)), std::stod(line.substr(34, 7))};
    }
    // Outside both ranges, so an unknown station fails the comparison with a real position instead
    // of matching by chance.
    return {1000, 1000};
}

TEST(GpkgCli, SelectWritesAGeoPackagePerTableAtTheCataloguePositions) {
    test::TempDir d;
    // Works on a copy, because DB_Part.ini is changed further down.
    fs::copy(fs::path(KORVAT_BIN) / ".." / "demo", d.Path() / "demo", fs::copy_options::recursive);
    fs::create_directory(d.Path() / "out");
    fs::create_directory(d.Path() / "txt");
    const std::string dbPart = (d.Path() / "demo/meteo/DB_Part.ini").string();
    const std::string keys = (d.Path() / "demo/stations.txt").string();
    const auto r = test::RunCliCaptured({"select", "--db-part", dbPart, "--keys", keys, "--table",
                                         "1", "--table", "2", "--items", "0:NAME", "--format",
                                         "gpkg", "--out", (d.Path() / "out").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("osadki.gpkg"), std::string::npos) << r.out;
    // The same selection as plain text gives the number to compare with: one line for each row, so
    // its line breaks must equal the features of the layer.
    const auto t =
        test::RunCliCaptured({"select", "--db-part", dbPart, "--keys", keys, "--table", "2",
                              "--items", "0:NAME", "--out", (d.Path() / "txt").string()});
    ASSERT_EQ(t.status, 0) << t.err;
    const std::string plain = test::ReadAll(d.Path() / "txt" / "osadki.txt");
    const auto lines = std::count(plain.begin(), plain.end(), '\n');

    const test::SGpkgDump g = test::ReadGpkg(d.Path() / "out" / "osadki.gpkg");
    ASSERT_TRUE(g.Opened);
    EXPECT_EQ(g.Layers, std::vector<std::string>{"osadki"});
    EXPECT_EQ(g.Epsg, "4326");
    ASSERT_GE(g.Fields.size(), 4u);
    // The joined catalogue items in front, then the table's own columns.
    EXPECT_EQ(g.Fields[0], std::make_pair(std::string("ST"), OFTString));
    EXPECT_EQ(g.Fields[1], std::make_pair(std::string("NAME"), OFTString));
    EXPECT_EQ(g.Fields[2], std::make_pair(std::string("GOD"), OFTInteger));
    EXPECT_EQ(g.Fields[3], std::make_pair(std::string("R_1"), OFTReal));
    ASSERT_EQ(static_cast<long>(g.Features.size()), lines);
    const fs::path cat = d.Path() / "demo/meteo/data/stations.txt";
    for (const auto& f : g.Features) {
        ASSERT_TRUE(f.HasPoint);
        const auto [lat, lon] = DemoPosition(cat, *f.Values.at("ST"));
        EXPECT_NEAR(f.Y, lat, 1e-9) << *f.Values.at("ST");
        EXPECT_NEAR(f.X, lon, 1e-9) << *f.Values.at("ST");
    }
    // The catalogue itself: a point per station.
    const test::SGpkgDump s = test::ReadGpkg(d.Path() / "out" / "stations.gpkg");
    ASSERT_TRUE(s.Opened);
    EXPECT_EQ(s.Count, 10);
    for (const auto& f : s.Features) EXPECT_TRUE(f.HasPoint);

    // Degrees and minutes where the section says so: 52.15 is 52 degrees 15 minutes; the
    // 98 minutes of 45.98 are no coordinate, and the message counts that line.
    std::string ini = test::ReadAll(dbPart);
    // Puts the key on the line after [COM], that is, inside that section. If the heading were not
    // found, npos + 1 would wrap to 0 and the text would land at the start of the file.
    ini.insert(ini.find('\n', ini.find("[COM]")) + 1, "COORDMIN=1\r\n");
    test::WriteAll(dbPart, ini);
    fs::create_directory(d.Path() / "dm");
    // The keys are given as 20019, 20011 and the features are expected in that order, so index 0
    // is the station with the valid minutes.
    const auto m = test::RunCliCaptured({"select", "--db-part", dbPart, "--key", "20019", "--key",
                                         "20011", "--table", "1", "--format", "gpkg", "--out",
                                         (d.Path() / "dm").string()});
    ASSERT_EQ(m.status, 0) << m.err;
    EXPECT_NE(m.err.find("[2438]"), std::string::npos) << m.err;
    EXPECT_NE(m.err.find("вне допустимых пределов: 1"), std::string::npos) << m.err;
    const test::SGpkgDump dm = test::ReadGpkg(d.Path() / "dm" / "stations.gpkg");
    ASSERT_EQ(dm.Features.size(), 2u);
    ASSERT_TRUE(dm.Features[0].HasPoint);
    EXPECT_EQ(dm.Features[0].Values.at("ST"), "20019");
    EXPECT_NEAR(dm.Features[0].Y, 52.25, 1e-9);
    EXPECT_NEAR(dm.Features[0].X, 56.0 + 44.0 / 60.0, 1e-9);
    EXPECT_FALSE(dm.Features[1].HasPoint);

    // An unknown format ends with status 2; "GPKG" shows that the case of the format's name
    // matters.
    for (const char* bad : {"shp", "GPKG"}) {
        const auto b = test::RunCliCaptured({"select", "--db-part", dbPart, "--all", "--format",
                                             bad, "--out", (d.Path() / "out").string()});
        EXPECT_EQ(b.status, 2) << bad;
    }
    // The option is refused together with gpkg, with the same status, rather than ignored.
    const auto comma =
        test::RunCliCaptured({"select", "--db-part", dbPart, "--all", "--format", "gpkg",
                              "--decimal-comma", "--out", (d.Path() / "out").string()});
    EXPECT_EQ(comma.status, 2);
}

}  // namespace
}  // namespace korvat
