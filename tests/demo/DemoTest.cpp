#include <gtest/gtest.h>

#include <QImage>

#include <map>
#include <set>

#include "TestUtil.h"
#include "map/MapImage.h"
#include "map/VCoordTab.h"
#include "map/VShape.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/MemIniFile.h"
#include "platform/StringList.h"
#include "selection/SelObjParm.h"
#include "selection/VDbSection.h"
#include "selection/VDir.h"
#include "table/VTabMemFile.h"

namespace korvat {
namespace {

// The bundled demo sections (copied into the build with their compiled descriptions) go
// end to end through the command-line tool.
class DemoTest : public test::ProgramFolderTest {
  protected:
    std::pair<int, std::string> Cli(std::vector<std::string> args) {
        const test::CliRun r = test::RunCliCaptured(std::move(args));
        return {r.status, r.out};
    }
    const std::string demo = std::string(KORVAT_BIN) + "/../demo";
    test::TempDir out;
};

TEST_F(DemoTest, BothSectionsOpenAndSelect) {
    auto meteo = Cli({"section", "--config", demo + "/Korvat.ini", "--section", "Метеостанции"});
    ASSERT_EQ(meteo.first, 0);
    EXPECT_NE(meteo.second.find("objects\t300\n"), std::string::npos);
    EXPECT_NE(meteo.second.find("form\tlist"), std::string::npos);
    auto hydro =
        Cli({"section", "--config", demo + "/Korvat.ini", "--section", "Гидрологические посты"});
    ASSERT_EQ(hydro.first, 0);
    EXPECT_NE(hydro.second.find("form\ttree"), std::string::npos);

    auto run =
        Cli({"select", "--config", demo + "/Korvat.ini", "--section", "Метеостанции", "--keys",
             demo + "/stations.txt", "--format", "html", "--out", out.Path().string()});
    ASSERT_EQ(run.first, 0);
    for (const char* f :
         {"stations.htm", "osadki.htm", "temp.htm", "wind.htm", "periods.htm", "gaps.htm"}) {
        EXPECT_TRUE(std::filesystem::exists(out.Path() / f)) << f;
    }
    EXPECT_FALSE(std::filesystem::exists(out.Path() / "pribor.htm"));  // cannot be chosen
    const std::string temp = test::ReadAll(out.Path() / "temp.htm");
    EXPECT_NE(temp.find(W("<TH colspan=2>Экстремумы")), std::string::npos);
    EXPECT_EQ(temp.find(W("ГМС")), std::string::npos);  // the hidden key column is gone
    auto again =
        Cli({"select", "--config", demo + "/Korvat.ini", "--section", "Метеостанции", "--keys",
             demo + "/stations.txt", "--format", "html", "--out", out.Path().string()});
    EXPECT_EQ(again.second, run.second);
    EXPECT_EQ(test::ReadAll(out.Path() / "temp.htm"), temp);
}

// The demo maps render through the command-line tool; every vector pixel names its object.
TEST_F(DemoTest, MapsRenderAndNameTheirObjects) {
    test::EnsureGuiApp();
    for (const char* map : {"map.ini", "vector.ini"}) {
        const auto bmp = out.Path() / (std::string(map) + ".bmp");
        const test::CliRun r =
            test::RunCliCaptured({"map", "render", demo + "/maps/" + map, "--out", bmp.string()});
        ASSERT_EQ(r.status, 0) << map << r.err;
        EXPECT_EQ(r.out, "1000x777\n");
        const std::string b = test::ReadAll(bmp);
        ASSERT_GE(b.size(), 54u);
        EXPECT_EQ(b.substr(0, 2), "BM");
        EXPECT_EQ(b[28], 24);  // bits per pixel
        EXPECT_EQ(b.size(), 54u + 3000u * 777);
    }
    std::string buf;
    VError err{"Pelnor.dll", &buf, kParmSep};
    MemIniFile ini(demo + "/maps/vector.ini");
    SMapPair maps = OpenMaps(ini, &err);
    ASSERT_TRUE(maps.vector);
    ASSERT_FALSE(maps.raster);
    EXPECT_EQ(err.GetErr(), 0) << buf;
    QImage img;
    ASSERT_EQ(GetMapImg(maps, &img, {0, 0, 500, 400}, 20, 42, 68, 66, &err), 0);
    int named = 0, other = 0;
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7) {
            const QRgb p = img.pixel(x, y);
            const int32_t c = qRed(p) | qGreen(p) << 8 | qBlue(p) << 16;
            (maps.vector->GetName(c).empty() ? other : named) += 1;
        }
    EXPECT_GT(named, 20 * other);  // only labels and town marks (pen 0) name nothing

    // The meteo stations as an object layer with their keys; the posts as a dated table.
    MemIniFile cat(demo + "/maps/stations.ini");
    VShape st(demo + "/maps/layers", &cat, "STATIONS", 20, 42, 68, 66, &err);
    EXPECT_EQ(st.NObj(), 300);
    EXPECT_EQ(st.Objects()[0].Name.substr(0, 5), "20011");
    VCoordTab posts(demo + "/maps/posts.crd", 5, true, false, 20, 68, &err);
    ASSERT_TRUE(posts.Ok());
    EXPECT_EQ(posts.NRec, 123);
}

// The demo sections opened through the engine, as the window program opens them.
class DemoSectionTest : public test::ProgramFolderTest {
  protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        config = std::make_unique<MemIniFile>(demo + "/Korvat.ini");
    }
    // Opens a section listed in the main configuration; the demo folder is the program's.
    std::unique_ptr<VDbSection> Open(const std::string& utf8Name) {
        auto sec = std::make_unique<VDbSection>(&err);
        EXPECT_EQ(sec->Open(*config, demo + "/", W(utf8Name)), 0) << utf8Name << buf;
        return sec;
    }
    // A table of an entry, loaded as the table set loads it.
    std::unique_ptr<VTabMemFile> Load(const VDbSection& sec, const SDbTab& e) {
        return std::make_unique<VTabMemFile>(e.PATHDAT, sec.PathTdl + e.FAMILY + ".tdl",
                                             sec.PathDdl);
    }
    const std::string demo = std::string(KORVAT_BIN) + "/../demo";
    std::unique_ptr<MemIniFile> config;
    std::string buf;
    VError err{"Pelnor.dll", &buf, kParmSep};
};

// Every line as long as its description says (the columns and their separators).
void ExpectLinesFitLayout(const VTabMemFile& t, const std::string& what) {
    ASSERT_GT(t.NLines(), 0) << what;
    ASSERT_GT(t.NFld(), 0) << what;
    const STabFld& last = t.Flds.back();
    const size_t len = static_cast<size_t>(last.O + last.W + (t.Separated ? t.NFld() : 0));
    for (size_t i = 0; i < t.Lines.Count(); ++i)
        ASSERT_EQ(t.Lines[i].size(), len) << what << " line " << i;
}

TEST_F(DemoSectionTest, EverySectionOpensWithTheSlotsItWasMadeWith) {
    const struct {
        const char* name;
        bool tree, map;
        std::vector<std::pair<const char*, bool>> tables;  // section as written, can be chosen
    } cases[] = {
        {"Метеостанции",
         false,
         true,
         {{"Станции", true},
          {"$Осадки", true},
          {"Температура", true},
          {"Ветер", true},
          {"$Периоды наблюдений", true},
          {"Пропуски", true},
          {"-Приборы", false}}},
        {"Гидрологические посты",
         true,
         true,
         {{"Гидрологические посты", true}, {"Расходы воды", true}, {"Уровни воды", true}}},
        {"Суточные наблюдения", false, true, {{"Станции", true}, {"Месячные итоги", true}}},
        {"Актинометрические станции",
         false,
         false,
         {{"Актинометрические станции", true}, {"Солнечное сияние", true}}},
    };
    // The sections are the INI sections before [COM], the meteo stations first.
    std::vector<std::string> listed = config->ReadSections();
    listed.resize(
        static_cast<size_t>(std::find(listed.begin(), listed.end(), "COM") - listed.begin()));
    ASSERT_EQ(listed.size(), std::size(cases));
    EXPECT_EQ(config->ReadString("COM", "DBPART", ""), W("Метеостанции"));

    for (size_t c = 0; c < std::size(cases); ++c) {
        const auto& k = cases[c];
        SCOPED_TRACE(k.name);
        EXPECT_EQ(listed[c], W(k.name));
        buf.clear();
        auto sec = Open(k.name);
        ASSERT_TRUE(sec->Parm && sec->Catalog);
        // A newcomer's start is clean: every table has its data, nothing is reported.
        EXPECT_EQ(buf, "");
        EXPECT_EQ(err.GetErr(), 0);
        EXPECT_EQ(sec->Dropped, 0);
        EXPECT_EQ(sec->TreeForm, k.tree);
        EXPECT_EQ(sec->Parm->HasMap, k.map);
        ASSERT_EQ(sec->DbTabs.size(), k.tables.size());
        EXPECT_EQ(sec->NumTabs, static_cast<int>(k.tables.size()) + 1);
        for (size_t i = 0; i < k.tables.size(); ++i) {
            const SDbTab& e = sec->DbTabs[i];
            if (i > 0)
                EXPECT_EQ(e.Section, W(k.tables[i].first));
            else
                EXPECT_EQ(e.TITLE, W(k.tables[i].first));
            EXPECT_EQ(e.fUse, k.tables[i].second) << i;
            // Every table loads with its description, lines and layout agreeing.
            auto t = Load(*sec, e);
            ExpectLinesFitLayout(*t, e.PATHDAT);
        }
        EXPECT_GT(sec->Catalog->NLines(), 0);
        ExpectLinesFitLayout(*sec->Catalog, sec->Parm->PATHCAT);
    }
}

// A copy of the demo whose meteo section lists one more table, with no data file: that
// table is dropped as the section opens, the count is reported once (2352), and the other
// tables keep the slots they have in the demo; the command line lists it nowhere.
TEST_F(DemoSectionTest, ATableWithoutItsDataFileIsDroppedAndCountedOnce) {
    test::TempDir copy;
    std::filesystem::copy(demo, copy.Path() / "demo", std::filesystem::copy_options::recursive);
    const auto part = copy.Path() / "demo/meteo/DB_Part.ini";
    std::string text = test::ReadAll(part);
    const size_t at = text.find(W("[-Приборы]"));
    ASSERT_NE(at, std::string::npos);
    text.insert(at, W("[Снежный покров]\r\nFAMILY=OSADKI\r\nPATHDAT=data\\snow.txt\r\n"));
    test::WriteAll(part, text);
    ASSERT_FALSE(std::filesystem::exists(copy.Path() / "demo/meteo/data/snow.txt"));

    auto complete = Open("Метеостанции");
    buf.clear();
    MemIniFile cfg(copy.Engine("demo/Korvat.ini"));
    VDbSection sec(&err);
    ASSERT_EQ(sec.Open(cfg, copy.Engine("demo") + "/", W("Метеостанции")), 0) << buf;
    EXPECT_EQ(sec.Dropped, 1);
    std::string once;
    VError other{"Pelnor.dll", &once, kParmSep};
    other.PutErr(2352, "1");
    EXPECT_EQ(buf, once);
    EXPECT_EQ(err.GetErr(), 0);  // shown and cleared
    ASSERT_EQ(sec.DbTabs.size(), complete->DbTabs.size());
    for (size_t i = 0; i < sec.DbTabs.size(); ++i)
        EXPECT_EQ(sec.DbTabs[i].Section, complete->DbTabs[i].Section) << i;

    const test::CliRun r =
        test::RunCliCaptured({"section", "--config", (copy.Path() / "demo/Korvat.ini").string(),
                              "--section", "Метеостанции"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("snow"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("objects\t300\n"), std::string::npos) << r.out;
}

// The periods table and the gap table of the meteo stations hold what the completeness
// diagram reads: the four period columns, the year and twelve month counts in the slot its
// parameters name, counts no larger than the terms a month has, inside the periods.
TEST_F(DemoSectionTest, CompletenessDiagramFindsItsTables) {
    auto sec = Open("Метеостанции");
    int diagrams = 0;
    for (size_t e = 1; e < sec->DbTabs.size(); ++e) {
        if (sec->DbTabs[e].DispKind != 0) continue;
        ++diagrams;
        const std::string& parm = sec->DbTabs[e].DispParm;
        const size_t comma = parm.rfind(',');
        ASSERT_NE(comma, std::string::npos) << parm;
        const int n = std::stoi(parm.substr(0, comma)), t = std::stoi(parm.substr(comma + 1));
        EXPECT_EQ(t, 8);  // the gap table counts missed terms, eight a day
        ASSERT_GT(n, 0);
        ASSERT_LT(e + static_cast<size_t>(n), sec->DbTabs.size());
        const SDbTab& gapEntry = sec->DbTabs[e + static_cast<size_t>(n)];
        EXPECT_TRUE(gapEntry.fUse);  // it must be able to take part in the run
        EXPECT_EQ(gapEntry.FAMILY, "GAPS");

        auto periods = Load(*sec, sec->DbTabs[e]);
        auto gaps = Load(*sec, gapEntry);
        auto col = [](const VTabMemFile& tab, const char* name) {
            for (int i = 0; i < tab.NFld(); ++i)
                if (tab.Flds[static_cast<size_t>(i)].Name == name) return i;
            return -1;
        };
        const int p = col(*periods, "GodB");
        ASSERT_GE(p, 0);
        ASSERT_LT(p + 3, periods->NFld());
        const char* next[] = {"MesB", "GodE", "MesE"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(periods->Flds[static_cast<size_t>(p + 1 + i)].Name, next[i]);
        const int g = col(*gaps, "God");
        ASSERT_GE(g, 0);
        EXPECT_EQ(col(*gaps, "TypGap"), -1);  // the monthly form
        ASSERT_EQ(gaps->NFld(), g + 13);
        for (int m = 1; m <= 12; ++m) EXPECT_EQ(gaps->Flds[static_cast<size_t>(g + m)].W, 3);

        std::map<std::string, std::pair<int, int>> years;  // key: first and last year
        for (size_t i = 0; i < periods->Lines.Count(); ++i) {
            const std::string_view l = periods->Lines[i];
            years[std::string(l.substr(0, static_cast<size_t>(sec->ObjKeyLng)))] = {
                std::stoi(std::string(periods->Field(l, p))),
                std::stoi(std::string(periods->Field(l, p + 2)))};
        }
        const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int counted = 0;
        for (size_t i = 0; i < gaps->Lines.Count(); ++i) {
            const std::string_view l = gaps->Lines[i];
            const auto it =
                years.find(std::string(l.substr(0, static_cast<size_t>(sec->ObjKeyLng))));
            ASSERT_NE(it, years.end()) << l;
            const int y = std::stoi(std::string(gaps->Field(l, g)));
            EXPECT_TRUE(y >= it->second.first && y <= it->second.second) << l;
            for (int m = 0; m < 12; ++m) {
                const std::string f(gaps->Field(l, g + 1 + m));
                if (f.find_first_not_of(' ') == std::string::npos) continue;
                const int v = std::stoi(f);
                EXPECT_LE(v, t * days[m]) << l;
                counted += v > 0 ? 1 : 0;
            }
        }
        EXPECT_GT(counted, 0);  // some cells get a colour
    }
    EXPECT_EQ(diagrams, 1);
}

// The navigation section: the level lists describe every folder of the tree below the
// catalogue's folder, and every data file at the deepest level is named by the file-name
// picture from the key of a catalogue station.
TEST_F(DemoSectionTest, NavigationTreeFollowsLevelListsAndPicture) {
    auto sec = Open("Суточные наблюдения");
    ASSERT_TRUE(buf.empty()) << buf;
    ASSERT_FALSE(sec->Parm->SingleLevel);
    SelObjParm parm(&err);  // the full check builds the picture
    parm.SetParmFromIni(*sec->Ini, "COM");
    ASSERT_TRUE(parm.CheckParm(true)) << buf;
    ASSERT_EQ(parm.LEVELS, 3);
    ASSERT_TRUE(parm.Picture);
    const std::string root = parm.CatDir;

    std::set<std::string> keys;
    for (size_t i = 0; i < sec->Catalog->Lines.Count(); ++i)
        keys.insert(std::string(sec->Catalog->Lines[i].substr(0, 5)));
    VTabMemFile monthly(sec->DbTabs[1].PATHDAT, sec->PathTdl + "MONTHLY.tdl", sec->PathDdl);
    std::set<std::string> months;  // key, year and month of each monthly line
    for (size_t i = 0; i < monthly.Lines.Count(); ++i)
        months.insert(std::string(monthly.Lines[i].substr(0, 13)));
    ASSERT_EQ(months.size(), monthly.Lines.Count());

    // Each line of a level list names a folder of that level.
    auto listed = [](const std::string& file) {
        StringList l;
        EXPECT_TRUE(l.LoadFromFile(file)) << file;
        std::vector<std::string> names;
        for (const auto& line : l.Items()) names.push_back(line.substr(0, line.find(' ')));
        return names;
    };
    const std::vector<std::string> yearList = listed(parm.LevelList[0]),
                                   monthList = listed(parm.LevelList[1]);
    ASSERT_EQ(monthList.size(), 12u);

    VDir d(&err);
    ASSERT_EQ(d.GetViewNamesSort(root, VDir::kFolders, 1, parm.LevelList[0]), 0);
    EXPECT_EQ(d.Names.Items(), yearList);
    const std::vector<std::string> years = d.Names.Items();
    for (size_t i = 0; i < years.size(); ++i) EXPECT_EQ(d.ViewNames[i], years[i] + W(" год"));
    int files = 0;
    std::set<std::string> stationsSeen;
    for (const auto& y : years) {
        ASSERT_EQ(d.GetViewNamesSort(root + y + "\\", VDir::kFolders, 2, parm.LevelList[1]), 0);
        // Described months come in calendar order, each under its description.
        ASSERT_EQ(d.Names.Items(), monthList) << y;
        const std::vector<std::string> ms = d.Names.Items();
        for (size_t i = 0; i < ms.size(); ++i) EXPECT_NE(d.ViewNames[i], ms[i]);
        for (const auto& m : ms) {
            const std::string folder = root + y + "\\" + m + "\\";
            ASSERT_GT(d.GetContents(folder, VDir::kFiles), 0) << folder;
            for (const auto& f : d.Names.Items()) {
                const auto key = parm.Picture->GetKey(f);
                ASSERT_TRUE(key) << f;
                std::string back;
                ASSERT_EQ(parm.Picture->GetName(*key, back), 0);
                EXPECT_EQ(back, f);
                EXPECT_TRUE(keys.count(*key)) << f;
                EXPECT_TRUE(months.count(*key + " " + y + " " + m)) << folder << f;
                stationsSeen.insert(*key);
                // The file holds that station's days of that month.
                VTabMemFile day(folder + f, sec->PathTdl + "DAILY.tdl", sec->PathDdl);
                ExpectLinesFitLayout(day, f);
                const int mo = std::stoi(m), yr = std::stoi(y);
                const int ndays = mo == 2 ? (yr % 4 == 0 ? 29 : 28)
                                          : (mo == 4 || mo == 6 || mo == 9 || mo == 11 ? 30 : 31);
                EXPECT_EQ(day.NLines(), ndays) << f;
                for (size_t i = 0; i < day.Lines.Count(); ++i)
                    EXPECT_EQ(day.Lines[i].substr(0, 13), *key + " " + y + " " + m) << f;
                ++files;
            }
        }
    }
    EXPECT_EQ(files, static_cast<int>(months.size()));  // a monthly line for every file
    EXPECT_EQ(stationsSeen, keys);
    EXPECT_LT(files,
              static_cast<int>(keys.size() * years.size() * 12));  // not every station everywhere
    EXPECT_EQ(FilesInBranch(d, root, parm.LEVELS, 0), files);
    EXPECT_EQ(err.GetErr(), 0);
}

// The section without a map names none of the map keys; it is opened through DBPARTINI.
TEST_F(DemoSectionTest, SectionWithoutMap) {
    auto sec = Open("Актинометрические станции");
    EXPECT_TRUE(buf.empty()) << buf;
    EXPECT_FALSE(sec->DbPartIni.empty());
    for (const char* key :
         {"PATHMAPINI", "PATHSHCATINI", "SHAPECAT", "COORDTAB", "COORDDATE", "NOTRACK", "PNTSIZE"})
        EXPECT_FALSE(sec->Ini->ValueExists("COM", key)) << key;
    EXPECT_FALSE(sec->Parm->HasMap);
    EXPECT_FALSE(sec->Parm->CoordFromShape);
    EXPECT_TRUE(sec->Parm->SingleLevel);
    EXPECT_EQ(sec->Catalog->NLines(), 12);
}

}  // namespace
}  // namespace korvat
