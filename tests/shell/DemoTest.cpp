#include <gtest/gtest.h>

#include <QImage>

#include "TestUtil.h"
#include "map/MapImage.h"
#include "map/VCoordTab.h"
#include "map/VShape.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/MemIniFile.h"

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
    EXPECT_EQ(meteo.second.find("SNOW"), std::string::npos);  // its data file is missing
    auto hydro = Cli({"section", "--config", demo + "/Korvat.ini", "--section", "Гидрологические посты"});
    ASSERT_EQ(hydro.first, 0);
    EXPECT_NE(hydro.second.find("form\ttree"), std::string::npos);

    auto run = Cli({"select", "--config", demo + "/Korvat.ini", "--section", "Метеостанции", "--keys",
                    demo + "/stations.txt", "--format", "html", "--out", out.Path().string()});
    ASSERT_EQ(run.first, 0);
    for (const char* f : {"stations.htm", "osadki.htm", "temp.htm", "wind.htm", "periods.htm"}) {
        EXPECT_TRUE(std::filesystem::exists(out.Path() / f)) << f;
    }
    EXPECT_FALSE(std::filesystem::exists(out.Path() / "gaps.htm"));  // cannot be chosen
    const std::string temp = test::ReadAll(out.Path() / "temp.htm");
    EXPECT_NE(temp.find(W("<TH colspan=2>Экстремумы")), std::string::npos);
    EXPECT_EQ(temp.find(W("ГМС")), std::string::npos);  // the hidden key column is gone
    auto again = Cli({"select", "--config", demo + "/Korvat.ini", "--section", "Метеостанции", "--keys",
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

}  // namespace
}  // namespace korvat
