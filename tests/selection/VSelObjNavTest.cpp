/*
 * Drives the station selection model over a temporary copy of the demo folder and checks its
 * lists, counters, status texts and error codes. The fixture opens the daily section, and the last
 * two tests switch the same context to another one. Where the open section has a folder tree,
 * Nav() walks it: Enter goes down by position in the listing, Up goes back, Include fills the
 * chosen list. Order matters around the disk, since a listing shows the folders as they were when
 * it was made.
 */
#include "selection/VSelObjNav.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestUtil.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "selection/SelObjParm.h"
#include "selection/VDbSection.h"
#include "selection/VMainSel.h"
#include "session/VAppContext.h"

namespace korvat {
namespace {

namespace fs = std::filesystem;

// The daily demo section: stations in year and month folders below the catalogue's folder.
class SelObjNavTest : public test::ProgramFolderTest {
  protected:
    void SetUp() override {
        fs::copy(fs::path(KORVAT_BIN) / ".." / "demo", dir.Path() / "home",
                 fs::copy_options::recursive);
        ctx = std::make_unique<VAppContext>(std::string(KORVAT_BIN) + "/", nullptr);
        // Set before the first load, so that the assertion on OpenSection can print what was
        // reported.
        ctx->Err().SetMsgFile(&messages);
        ASSERT_EQ(ctx->LoadConfig(dir.Engine("home/Korvat.ini")), 0);
        ASSERT_EQ(ctx->OpenSection(W("Суточные наблюдения")), 0) << messages;
    }
    fs::path Data() const { return dir.Path() / "home" / "daily" / "data"; }
    // Position of a name in a listing, which is what Enter takes; -1 when absent, so check it
    // before using it as an index.
    int Find(const std::vector<std::string>& v, const std::string& s) {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == s) return static_cast<int>(i);
        return -1;
    }

    test::TempDir dir;
    std::string messages;
    // Declared last and so destroyed first: its reporter was given the address of messages.
    std::unique_ptr<VAppContext> ctx;
};

TEST_F(SelObjNavTest, WalksDownAndUpAndChoosesWithFolders) {
    VMainSel sel(ctx->Section(), "", &ctx->Err());
    ASSERT_TRUE(sel.Navigation());
    VSelObjNav& nav = *sel.Nav();
    EXPECT_EQ(nav.Levels(), 3);
    EXPECT_EQ(nav.Level(), 1);
    EXPECT_EQ(nav.ViewCaption(), W("Год"));
    EXPECT_EQ(nav.EntryViews(), (std::vector<std::string>{W("2000 год"), W("2001 год")}));
    EXPECT_FALSE(nav.UpEnabled());
    EXPECT_FALSE(nav.IncludeEnabled());
    // Every data file at the third level of the tree.
    int total = 0;
    for (const auto& e : fs::recursive_directory_iterator(Data()))
        if (e.is_regular_file() && e.path().extension() == ".DAT") ++total;
    EXPECT_EQ(nav.DataFileTotal(), total);
    EXPECT_EQ(nav.StatusText(), W("Количество станций: 0 / ") + std::to_string(total));
    // Above the file level the dialog's list is the catalogue the walk chooses from.
    const int stations = static_cast<int>(ctx->Section().Catalog->NLines());
    // The March folder below holds three stations; a larger catalogue is needed to tell the two
    // list counts apart.
    ASSERT_GT(stations, 3);
    EXPECT_EQ(sel.ListCount(), stations);
    EXPECT_EQ(sel.StatusText(), W("Число станций в списке: ") + std::to_string(stations));
    // The red counter counts against the same catalogue; the hidden list holds nothing.
    const std::string none = "0/" + std::to_string(stations);
    EXPECT_EQ(nav.SelText(), none);
    EXPECT_EQ(nav.Rows(0), 0);
    nav.SelectAll();
    EXPECT_EQ(nav.SelText(), none);

    ASSERT_EQ(nav.Enter(0), 0);  // 2000
    EXPECT_EQ(sel.ListCount(), stations);
    EXPECT_EQ(nav.SelText(), none);
    EXPECT_EQ(nav.Level(), 2);
    EXPECT_EQ(nav.ViewCaption(), W("Месяц"));
    EXPECT_TRUE(nav.UpEnabled());
    // Looked up by folder name, since the view adds a title: "03" is shown as "03 Март". The
    // position is used again after Up, which lists the same folder anew.
    const int march = Find(nav.EntryNames(), "03");
    ASSERT_GE(march, 0);
    EXPECT_EQ(nav.EntryViews()[static_cast<size_t>(march)], W("03 Март"));
    ASSERT_EQ(nav.Enter(march), 0);
    ASSERT_TRUE(nav.AtFileLevel());
    EXPECT_EQ(nav.ViewCaption(), W("Список станций"));
    EXPECT_TRUE(nav.IncludeEnabled());
    // D28692, D20707 and D26929 lie in 2000/03: their catalogue rows, in line order.
    ASSERT_EQ(nav.Rows(0), 3);
    EXPECT_EQ(nav.Cell(0, 0, 0), "20707");
    EXPECT_EQ(nav.Cell(0, 1, 0), "26929");
    EXPECT_EQ(nav.Cell(0, 2, 0), "28692");
    EXPECT_EQ(sel.ListCount(), 3);
    EXPECT_EQ(sel.StatusText(), W("Число станций в списке: 3"));
    EXPECT_EQ(nav.SelText(), "0/3");
    EXPECT_EQ(nav.StatusText(), W("Количество станций: 3 / ") + std::to_string(total));

    nav.SelectAll();
    EXPECT_EQ(nav.SelText(), "3/3");
    nav.UnSelectAll();
    // List 0 holds the candidates, list 1 the chosen. Row 2 is 28692, as the cells above show;
    // without UnSelectAll, Include would take all three.
    nav.SetMarked(0, 2, true);
    nav.Include();
    ASSERT_EQ(nav.ChosenFolders().Count(), 1u);
    // A folder record starts with the key and a space, six characters here, and also holds the
    // folders walked through, 2000 and 03.
    const std::string rel = nav.ChosenFolders()[0];
    EXPECT_EQ(rel.substr(0, 6), "28692 ");
    EXPECT_NE(rel.find("2000"), std::string::npos);
    EXPECT_NE(rel.find("03"), std::string::npos);

    // Up and into the same folder again: rows rebuilt, the choice kept.
    ASSERT_EQ(nav.Up(), 0);
    EXPECT_EQ(nav.Level(), 2);
    EXPECT_EQ(nav.Rows(0), 0);
    EXPECT_EQ(sel.ListCount(), stations);
    EXPECT_EQ(nav.SelText(), none);
    EXPECT_EQ(nav.StatusText(), W("Количество станций: 0 / ") + std::to_string(total));
    ASSERT_EQ(nav.Enter(march), 0);
    // The chosen station is still among the candidates: 3 rows again, none of them marked, hence
    // 0/3 and not 0/2.
    EXPECT_EQ(nav.Rows(0), 3);
    EXPECT_EQ(nav.SelText(), "0/3");
    EXPECT_EQ(nav.ChosenKeys(), (std::vector<std::string>{"28692"}));

    // Removing the object from the chosen list drops its folder record.
    nav.SetMarked(1, 0, true);
    nav.Delete();
    EXPECT_EQ(nav.ChosenFolders().Count(), 0u);
    nav.SelectAll();
    nav.Include();
    EXPECT_EQ(nav.ChosenFolders().Count(), 3u);
    nav.Clear();
    EXPECT_EQ(nav.ChosenFolders().Count(), 0u);
}

TEST_F(SelObjNavTest, UndescribedFolderComesLastUnderItsName) {
    // Made before VMainSel so that the first listing sees it. By name it would sort ahead of 2000,
    // yet it must come last.
    fs::create_directories(Data() / "1999x");
    VMainSel sel(ctx->Section(), "", &ctx->Err());
    EXPECT_EQ(sel.Nav()->EntryViews(),
              (std::vector<std::string>{W("2000 год"), W("2001 год"), "1999x"}));
    // Clicks go by position in this order: the last entry is the undescribed folder.
    ASSERT_EQ(sel.Nav()->Enter(2), 0);
    EXPECT_NE(sel.Nav()->CurrentFolder().find("1999x"), std::string::npos);
    EXPECT_TRUE(sel.Nav()->EntryNames().empty());
}

TEST_F(SelObjNavTest, VanishedFolderIsReportedAndTheListingFails) {
    VMainSel sel(ctx->Section(), "", &ctx->Err());
    // Removed after the listing was made: position 1 still stands for 2001, so Enter meets a
    // folder that is gone.
    fs::remove_all(Data() / "2001");
    messages.clear();
    EXPECT_EQ(sel.Nav()->Enter(1), VSelObjNav::kListingFailed);
    EXPECT_EQ(sel.Nav()->Level(), 1);  // nothing moved
    EXPECT_EQ(ctx->Err().GetErr(), 13);
}

TEST_F(SelObjNavTest, MissingListFileStopsTheDescent) {
    // The first level still opens without this file; the step down into the months needs it. The
    // return value and the reporter carry the same code here.
    fs::remove(dir.Path() / "home" / "daily" / "months.txt");
    VMainSel sel(ctx->Section(), "", &ctx->Err());
    messages.clear();
    EXPECT_EQ(sel.Nav()->Enter(0), 2002);
    EXPECT_EQ(sel.Nav()->Level(), 1);
    EXPECT_EQ(ctx->Err().GetErr(), 2002);
}

TEST_F(SelObjNavTest, CatalogueSectionGetsTheCatalogueModel) {
    ASSERT_EQ(ctx->OpenSection(W("Метеостанции")), 0);
    VMainSel sel(ctx->Section(), "", &ctx->Err());
    EXPECT_FALSE(sel.Navigation());
    EXPECT_EQ(sel.ListCount(), 300);
    EXPECT_EQ(sel.StatusText(), W("Число станций в списке: 300"));
}

TEST_F(SelObjNavTest, KeepOnlyStationsWithDataAndCountTheDialogsList) {
    // The map-less section with a file-name picture: two of its stations have data files.
    const fs::path ini = dir.Path() / "home" / "actino" / "DB_Part.ini";
    std::string text = test::ReadAll(ini);
    // 7 is the length of the header with its CR LF, so the new key becomes the first line of that
    // section. It must be on disk before OpenSection.
    text.insert(text.find("[COM]\r\n") + 7, "FNAMEFRM=A$t.DAT\r\n");
    test::WriteAll(ini, text);
    ASSERT_EQ(ctx->OpenSection(W("Актинометрические станции")), 0);
    const fs::path data = dir.Path() / "home" / "actino" / "data";
    VMainSel all(ctx->Section(), "", &ctx->Err());
    ASSERT_NE(ctx->Section().Parm->Picture, nullptr);
    EXPECT_EQ(all.ListCount(), 0);  // no data file yet
    const std::string k1(ctx->Section().Catalog->Lines[1].substr(0, 5));
    const std::string k2(ctx->Section().Catalog->Lines[4].substr(0, 5));
    test::WriteAll(data / ("A" + k1 + ".DAT"), "x");
    test::WriteAll(data / ("A" + k2 + ".DAT"), "x");
    VMainSel sel(ctx->Section(), "", &ctx->Err());
    EXPECT_FALSE(sel.Navigation());
    ASSERT_EQ(sel.ListCount(), 2);
    EXPECT_EQ(sel.Model().Cell(0, 0, 0), k1);
    EXPECT_EQ(sel.Model().Cell(0, 1, 0), k2);
    EXPECT_EQ(sel.StatusText(), W("Число станций в списке: 2"));
    EXPECT_EQ(sel.Model().SelText(), "0/2");
    EXPECT_NE(ctx->Section().StatusText(), sel.StatusText());  // the catalogue has more lines
}

}  // namespace
}  // namespace korvat
