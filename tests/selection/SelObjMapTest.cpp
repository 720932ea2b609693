#include "selection/SelObjMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "TestUtil.h"
#include "map/MapFixtures.h"
#include "map/MapImage.h"
#include "map/VCoordTab.h"
#include "messages/VError.h"
#include "platform/MemIniFile.h"
#include "selection/SelObjParm.h"
#include "selection/VMapFrame.h"
#include "selection/VSelObjCat.h"

namespace korvat {
namespace {

// The order of the fields gives the column numbers: Names below reads column 1, which is NAME.
std::vector<STabFld> Layout() {
    return {{"ST", 3, 0, 5, 0, 0, "ST"},
            {"NAME", 3, 5, 8, 0, 0, "NAME"},
            {"LAT", 1, 13, 6, 2, 0, "LAT"},
            {"LON", 1, 19, 6, 2, 0, "LON"},
            {"OBL", 3, 25, 6, 0, 0, "OBL"}};
}

// Out of key order on purpose: the table is read by key, the list keeps file order.
const std::vector<std::string> kLines = {
    "20195 Echo      51.30  47.76 North ",  // its table point is at 45,45
    "20011 Alpha     60.40  45.98 North ",  // no point in the table
    "20059 Charlie   49.65  40.60 South ",  // its only point lies off the map
    "20019 Bravo     52.15  56.44 South ",  // a point at 55,55
};

// Packs each record into 12 bytes without gaps: a 4-byte key and two 4-byte floats, in the
// machine's own byte order. Keys rise from record to record, unlike those in kLines.
std::string Table() {
    std::string b;
    const auto rec = [&](int32_t k, float lat, float lon) {
        char buf[12];
        std::memcpy(buf, &k, 4);
        std::memcpy(buf + 4, &lat, 4);
        std::memcpy(buf + 8, &lon, 4);
        b.append(buf, 12);
    };
    rec(20019, 55, 55);
    rec(20059, 10, 10);
    rec(20195, 45, 45);
    return b;
}

class SelMapTest : public test::ProgramFolderTest {
  protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        test::EnsureGuiApp();
        const auto lay = dir.Path() / "layers";
        std::filesystem::create_directories(lay);
        const test::ShapePair sp =
            test::MakeShapes(5, {{{{{42, 42}, {48, 42}, {48, 48}, {42, 48}, {42, 42}}}}});
        test::WriteAll(lay / "reg.shp", sp.shp);
        test::WriteAll(lay / "reg.shx", sp.shx);
        test::WriteAll(lay / "reg.dbf", test::MakeDbf({{"NAME", 'C', 16}}, {{"North"}}));
        test::WriteAll(dir.Path() / "map.ini",
                       "[Com]\nEdges=40,40,60,60\n[SMap]\nPathMap=layers\nnLayers=1\n"
                       "[Layer0]\nFileName=reg\nName=Reg\nObjName=NAME\nPenColor=C: 0 0 "
                       "128\nBrushColor=C: 0 0 255\n");
        ini = std::make_unique<MemIniFile>(dir.Engine("map.ini"));
        frame.rMap = {0, 0, 200, 200};
        frame.cSel = 0x0000FF, frame.cChs = 0x800000, frame.cVie = 0x008000;
        frame.cBack = 0xFFFF00;
        frame.Prec = 100, frame.PrecStep = 10;
        frame.SetMaps(OpenMaps(*ini, &err));
        frame.SetCoordTab(std::make_unique<VCoordTab>(
            VCoordTab::FromBytes(Table(), 5, false, false, frame.MapW, frame.MapE)));
        link.Bind();
        ASSERT_EQ(frame.ShowMap(true), 0) << buf;
    }
    // The marked overlay's colour at a point's mark.
    int32_t Sel(float lat, float lon) const { return Pixel('S', lat, lon); }
    int32_t Pixel(char image, float lat, float lon) const {
        const int x =
            static_cast<int>((lon - frame.WinW) * (frame.Width() - 1) / (frame.WinE - frame.WinW));
        const int y =
            static_cast<int>((frame.WinN - lat) * (frame.Height() - 1) / (frame.WinN - frame.WinS));
        const uchar* p = frame.Image(image).constScanLine(y) + 3 * x;
        return p[2] | p[1] << 8 | p[0] << 16;
    }
    std::vector<std::string> Names(int list) {
        std::vector<std::string> r;
        for (int i = 0; i < cat.Rows(list); ++i) r.push_back(cat.Cell(list, i, 1));
        return r;
    }
    test::TempDir dir;
    std::unique_ptr<MemIniFile> ini;
    std::string buf;
    VError err{"Pelnor.dll", &buf, kParmSep};
    SelObjParm parm{&err};
    // The catalogue model looks its columns up when it is made.
    bool parmSet = [this] {
        parm.LAT = "LAT", parm.LON = "LON", parm.OBL = "OBL", parm.PNTSIZE = 3;
        parm.COORDDEC = 2;
        return true;
    }();
    VTabMemFile tab = [] {
        VLines l;
        for (const auto& s : kLines) l.Add(s);
        return VTabMemFile(std::move(l), Layout(), {});
    }();
    VSelObjCat cat{tab, &parm, "", false, &err};
    VMapFrame frame{&err};
    VSelObjMap link{cat, frame, parm};
};

// Charlie's point at 10,10 is outside the 40 to 60 degree map, so its row goes. Alpha has no point
// at all, which is no reason to drop it.
TEST_F(SelMapTest, RowsOffTheMapLeaveAndEveryRowNamesItsOwnObject) {
    EXPECT_EQ(Names(VSelObjCat::kUpper), (std::vector<std::string>{"Echo", "Alpha", "Bravo"}));
    // Each row's object holds the points of its own key.
    const VCoordTab* t = frame.CoordTab();
    const auto first = [&](int row) {
        const int o = link.ObjectOf(VSelObjCat::kUpper, row);
        EXPECT_GE(o, 0);
        // The span's first member is the index of the object's first point, or -1 if it has none.
        return t->ObjSpan[static_cast<size_t>(o)];
    };
    // 45 comes from the point table; Echo's own line says 51.30.
    EXPECT_FLOAT_EQ(t->Points[static_cast<size_t>(first(0).first)].Lat, 45);
    EXPECT_EQ(first(1).first, -1);  // Alpha: no point in the table
    EXPECT_FLOAT_EQ(t->Points[static_cast<size_t>(first(2).first)].Lat, 55);
    // A row past the end of the list has no object, and the call answers -1.
    EXPECT_EQ(link.ObjectOf(VSelObjCat::kUpper, 9), -1);
}

TEST_F(SelMapTest, MarkingKeepsOnlyRowsWithPointsInTheRegion) {
    cat.SelectAll();
    // Three rows were marked; drawing takes the mark off the one without points.
    EXPECT_EQ(link.DrawMarked(), 2);  // Alpha has nothing to show
    EXPECT_FALSE(cat.Marked(VSelObjCat::kUpper, 1));
    // The region is now 50 to 60 degrees both ways. Echo at 45,45 falls outside and Bravo at 55,55
    // stays.
    frame.SetRegionDeg(50, 60, 60, 50);
    cat.SelectAll();
    EXPECT_EQ(link.DrawMarked(), 1);
    EXPECT_TRUE(cat.Marked(VSelObjCat::kUpper, 2));
    // Bravo is 15 of 20 degrees from the west edge and 5 of 20 from the north edge, so its pixel
    // is at three quarters of the width and a quarter of the height.
    const int x = static_cast<int>((55.f - 40) * (frame.Width() - 1) / 20);
    const int y = static_cast<int>((60.f - 55) * (frame.Height() - 1) / 20);
    const uchar* p = frame.Image('S').constScanLine(y) + 3 * x;
    // The pixel has three bytes, the last of which is the low byte of the colour number. The value
    // is cSel from the fixture.
    EXPECT_EQ(p[2] | p[1] << 8 | p[0] << 16, 0x0000FF);
    // The chosen rows on the chosen overlay, their points counted.
    cat.Include();
    // The overlay is not redrawn by Include, so the link is told to do it before the count and the
    // pixel are read.
    link.RedrawChosen();
    EXPECT_EQ(frame.nPnt, "1");
    const uchar* c = frame.Image('C').constScanLine(y) + 3 * x;
    EXPECT_EQ(c[2] | c[1] << 8 | c[0] << 16, 0x800000);
}

// Every marking command ends with the marks drawn afresh: an inversion (or a second toggle
// by value) takes the old marks off the overlay, a command on the chosen list draws the
// chosen rows again.
TEST_F(SelMapTest, MarkingCommandsRedrawTheOverlays) {
    const struct {
        const char* what;
        std::function<void()> mark;
        std::vector<bool> marked;  // Echo, Alpha, Bravo
    } steps[] = {
        {"by value",
         [&] { cat.SelectByValue(VSelObjCat::kUpper, 4, "North"); },
         {true, false, false}},
        {"inverted", [&] { cat.Invert(VSelObjCat::kUpper); }, {false, false, true}},
        {"by a key list",
         [&] { cat.SelectByValues(VSelObjCat::kUpper, 0, {"20195"}); },
         {true, false, true}},
        {"by conditions",
         [&] {
             ASSERT_EQ(cat.SelectByConds({STxtCond{2, "<52?", ';'}}), 0) << buf;
         },
         {true, false, false}},
        {"by another value",
         [&] { cat.SelectByValue(VSelObjCat::kUpper, 4, "South"); },
         {true, false, true}},
    };
    for (const auto& st : steps) {
        st.mark();
        link.MarkingDone(VSelObjCat::kUpper);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(cat.Marked(VSelObjCat::kUpper, r), st.marked[static_cast<size_t>(r)])
                << st.what << " row " << r;
        EXPECT_EQ(Sel(45, 45) == frame.cSel, st.marked[0]) << st.what;  // Echo
        EXPECT_EQ(Sel(55, 55) == frame.cSel, st.marked[2]) << st.what;  // Bravo
    }
    // The chosen list: its rows drawn again on the chosen overlay.
    cat.UnSelectAll();
    cat.SetMarked(VSelObjCat::kUpper, 2, true);
    cat.Include();
    frame.ClearImg('C');
    cat.Invert(VSelObjCat::kLower);
    link.MarkingDone(VSelObjCat::kLower);
    EXPECT_EQ(Pixel('C', 55, 55), frame.cChs);
    EXPECT_EQ(cat.ChsText(), "1/1");
}

// A drawing of the same window afresh (a new size, or the layer list's OK) gives empty
// overlays: the marked and the chosen rows are drawn on them again.
TEST_F(SelMapTest, MarksAndChosenRowsShowAgainAfterARedraw) {
    cat.SetMarked(VSelObjCat::kUpper, 2, true);  // Bravo
    cat.Include();
    cat.SetMarked(VSelObjCat::kUpper, 0, true);  // Echo
    link.MarkingDone(VSelObjCat::kUpper);
    link.RedrawChosen();
    ASSERT_EQ(frame.Resize({0, 0, 160, 160}), 0);
    ASSERT_EQ(frame.iAction, 4);
    EXPECT_EQ(Sel(45, 45), frame.cBack);  // the new overlays are empty
    EXPECT_TRUE(link.Idle());
    EXPECT_EQ(frame.iAction, 0);
    EXPECT_TRUE(cat.Marked(VSelObjCat::kUpper, 0));
    EXPECT_EQ(Sel(45, 45), frame.cSel);
    EXPECT_EQ(Pixel('C', 55, 55), frame.cChs);
}

TEST_F(SelMapTest, ZoomNarrowsTheListAndTheWholeMapRestoresIt) {
    // The drag covers the upper right quarter, 5 pixels inside its edges.
    frame.MouseDown(frame.Width() / 2 + 5, 5, false);
    frame.MouseMove(frame.Width() - 5, frame.Height() / 2 - 5);
    frame.MouseUp(frame.Width() - 5, frame.Height() / 2 - 5);
    SRegionDec dec;
    SRegionDegMin dm;
    ASSERT_TRUE(link.TakeRegionTexts(dec, dm));
    EXPECT_FALSE(link.TakeRegionTexts(dec, dm));  // read once
    EXPECT_EQ(dec.LaMin.size(), 6u);
    // The texts are thousandths of a degree. Rounding to two decimals can move a value by 0.005,
    // which the tolerance just covers.
    EXPECT_NEAR(std::stoi(dec.LaMax) / 1000.0, frame.RegN, 0.006);
    EXPECT_NEAR(std::stoi(dec.LoMin) / 1000.0, frame.RegW, 0.006);
    frame.ZoomClick();
    // ZoomClick leaves an action waiting; Idle carries it out, resets iAction to 0 and returns
    // true. With nothing waiting it returns false, as checked below.
    EXPECT_TRUE(link.Idle());
    EXPECT_EQ(frame.iAction, 0);
    // Only Bravo (52.15, 56.44) lies in the north-east quarter.
    EXPECT_EQ(Names(VSelObjCat::kUpper), (std::vector<std::string>{"Bravo"}));
    EXPECT_FALSE(link.Idle());
    frame.WholeClick();
    EXPECT_TRUE(link.Idle());
    // Charlie does not come back, since the whole map does not reach its point either.
    EXPECT_EQ(Names(VSelObjCat::kUpper), (std::vector<std::string>{"Echo", "Alpha", "Bravo"}));
}

TEST_F(SelMapTest, PickedAreaMarksItsRowsOnce) {
    const int x = frame.Width() / 4, y = frame.Height() * 3 / 4;  // inside the North area
    frame.MouseDown(x, y, false);
    frame.MouseUp(x, y);
    frame.MouseDown(x, y, false, true);
    frame.DblClick(x, y);
    ASSERT_EQ(frame.sPicked, "North");
    EXPECT_TRUE(link.Idle());
    EXPECT_TRUE(frame.sPicked.empty());
    // Echo and Alpha lie in North; Alpha has no point to draw and loses its mark.
    EXPECT_TRUE(cat.Marked(VSelObjCat::kUpper, 0));
    EXPECT_FALSE(cat.Marked(VSelObjCat::kUpper, 1));
    EXPECT_FALSE(cat.Marked(VSelObjCat::kUpper, 2));
    EXPECT_EQ(Sel(45, 45), frame.cSel);  // Echo drawn
    EXPECT_NE(Sel(55, 55), frame.cSel);
    EXPECT_TRUE(link.TakeRegionCleared());
    EXPECT_FALSE(link.TakeRegionCleared());
}

TEST_F(SelMapTest, PeriodBecomesTheDateFilterOnlyForADatedTable) {
    SPeriod p;
    // Only the beginning is given, so the end is open and later turns into kOpenEndDate.
    p.HasBegin = true, p.Date0 = 19900101;
    link.PeriodToMap(p, false);
    EXPECT_FALSE(frame.fDate);  // the table is not dated
    parm.COORDDATE = true;
    link.PeriodToMap(p, false);
    EXPECT_TRUE(frame.fDate);
    EXPECT_EQ(frame.iDate0, 19900101);
    EXPECT_EQ(frame.iDate1, kOpenEndDate);
    // An empty period takes the filter off again, even though the table is still dated.
    link.PeriodToMap({}, true);
    EXPECT_FALSE(frame.fDate);
}

TEST_F(SelMapTest, FailedPeriodCheckSwitchesTheDateFilterOff) {
    parm.COORDDATE = true;
    SPeriod p;
    p.HasBegin = true, p.Date0 = 19900101;
    const struct {
        int code;
        bool filter;
    } cases[] = {{0, true}, {2305, false}, {0, true}, {2306, false}};
    for (const auto& c : cases) {
        link.PeriodChecked(c.code, p);
        EXPECT_EQ(frame.fDate, c.filter) << c.code;
    }
    link.PeriodChecked(0, SPeriod{});  // nothing entered: no filter either
    EXPECT_FALSE(frame.fDate);
}

}  // namespace
}  // namespace korvat
