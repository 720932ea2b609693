#include <gtest/gtest.h>

#include "TestUtil.h"
#include "platform/Cp1251.h"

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

}  // namespace
}  // namespace korvat
