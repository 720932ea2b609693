/*
 * Drives VMapFrame through real files in a temporary folder and checks both its state and the
 * pixels it paints. The fixture writes a one-lake map, opens it, attaches a coordinate table and
 * draws, so most tests begin with a finished picture. From there a test sends mouse or button
 * calls, reads back the window, region and mark grid, and samples the images: 'M' holds the map,
 * while 'S', 'C' and 'V' are overlays for selected, chosen and viewed objects. Marks need a
 * successful drawing first, because the grid belongs to a picture of a given size.
 */
#include "selection/VMapFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "TestUtil.h"
#include "map/MapFixtures.h"
#include "map/VCoordTab.h"
#include "map/VShape.h"
#include "messages/VError.h"
#include "platform/MemIniFile.h"

namespace korvat {
namespace {

using test::CoordRec;
using test::MakeCoordTable;
using test::MakeDbf;
using test::MakeShapes;

// Packs a pixel with its first byte highest. A brush of 0 0 255 therefore reads as 0xFF0000, and
// the colour constants below follow the same order, with red in the low byte. The factor 3
// requires an image of three bytes per pixel.
int32_t At(const QImage& img, int x, int y) {
    const uchar* p = img.constScanLine(y) + 3 * x;
    return p[2] | p[1] << 8 | p[0] << 16;
}

constexpr int32_t kRed = 0x0000FF, kNavy = 0x800000, kGreen = 0x008000, kAqua = 0xFFFF00;

// A vector map over the edges given, with one lake from 2 to 8 in both directions.
class MapFrameTest : public test::ProgramFolderTest {
  protected:
    // The base fixture runs first, then the layer folder is filled before any map is opened. The
    // three lake files share one base name, and the table holds one record for the one polygon, so
    // the record's NAME becomes the name that picking returns.
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        test::EnsureGuiApp();
        const auto lay = dir.Path() / "layers";
        std::filesystem::create_directories(lay);
        // Shape type 5 is a polygon, and its ring repeats the first point at the end to close
        // itself.
        const test::ShapePair sp = MakeShapes(5, {{{{{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}}}}});
        test::WriteAll(lay / "lakes.shp", sp.shp);
        test::WriteAll(lay / "lakes.shx", sp.shx);
        test::WriteAll(lay / "lakes.dbf", MakeDbf({{"NAME", 'C', 16}}, {{"Lake"}}));
    }
    // A frame over a vector map with the edges W,S,E,N and a coordinate table.
    void Frame(const std::string& edges, const std::vector<CoordRec>& recs, bool dated,
               std::vector<std::string> list, TRect room = {0, 0, 200, 200}) {
        test::WriteAll(dir.Path() / "map.ini",
                       "[Com]\nEdges=" + edges +
                           "\n[SMap]\nPathMap=layers\nnLayers=1\n"
                           "[Layer0]\nFileName=lakes\nName=Lakes\nObjName=NAME\nPenColor=C: 0 0 "
                           "128\nBrushColor=C: 0 0 255\n");
        ini = std::make_unique<MemIniFile>(dir.Engine("map.ini"));
        f = std::make_unique<VMapFrame>(&err);
        f->rMap = room;
        f->cSel = kRed, f->cChs = kNavy, f->cVie = kGreen, f->cBack = kAqua;
        // The maps go in before the coordinate table, because the next statement reads MapW and
        // MapE from the frame to build that table.
        f->SetMaps(OpenMaps(*ini, &err));
        f->SetCoordTab(std::make_unique<VCoordTab>(
            VCoordTab::FromBytes(MakeCoordTable(recs, dated), 5, dated, false, f->MapW, f->MapE)));
        objects = std::move(list);
        f->CreateObjects(objects);
        // Draws at once so that a test can use pixels and marks straight away. The collected
        // messages in buf are printed if the drawing fails.
        ASSERT_EQ(f->ShowMap(true), 0) << buf;
    }
    // Column of a longitude in the current window, spread over width - 1 so that the east edge
    // falls on the last column. With a width of 101 and a window from 0 to 10, longitude 5 gives 5
    // * 100 / 10 = 50. After a zoom or a turn the same longitude gives another column.
    int Col(float lon) const {
        return static_cast<int>(
            std::trunc((lon - f->WinW) * (f->Width() - 1) / (f->WinE - f->WinW)));
    }
    // Counts down from the north edge, since row 0 is the top of the picture.
    int Row(float lat) const {
        return static_cast<int>(
            std::trunc((f->WinN - lat) * (f->Height() - 1) / (f->WinN - f->WinS)));
    }
    test::TempDir dir;
    std::unique_ptr<MemIniFile> ini;
    std::string buf;
    // Writes its messages into buf and is handed to the frame by address, so both are declared
    // before the frame and outlive it.
    VError err{"Pelnor.dll", &buf, kParmSep};
    std::unique_ptr<VMapFrame> f;
    std::vector<std::string> objects;
};

TEST_F(MapFrameTest, PixelsToDegreesAndTheBoxesTexts) {
    Frame("0,0,10,10", {{1, 5, 5, 0}}, false, {"00001"});
    ASSERT_GT(f->Width(), 100);
    const int W = f->Width(), H = f->Height();
    f->Prec = 100, f->PrecStep = 10;
    SCoordText t = f->ShowCoord(0, H - 1);
    // A pixel stands for the degrees at its centre, not at its edge. With a height of 200 the
    // bottom row gives 10 - 199.5 * 0.05 = 0.025, half a pixel above the south edge.
    EXPECT_FLOAT_EQ(f->MouseLat, static_cast<float>(10 - (H - 0.5) * 10.0 / H));
    EXPECT_FLOAT_EQ(f->MouseLon, static_cast<float>(0.5 * 10.0 / W));
    const SCoordText mid = f->ShowCoord(W / 2, H / 2);
    EXPECT_NEAR(f->MouseLat, 5, 0.1);
    EXPECT_EQ(mid.Lat.size(), 6u);
    EXPECT_EQ(mid.Lon.size(), 7u);
    EXPECT_TRUE(mid.LatDg.empty());
    float lat = f->MouseLat;
    // The decimal box holds thousandths rounded to the precision of two decimals.
    EXPECT_EQ(std::stoi(mid.Lat) % 10, 0);
    // Rounding to hundredths moves a value by at most 0.005; the rest of the tolerance is for
    // float error.
    EXPECT_NEAR(std::stoi(mid.Lat) / 1000.0, lat, 0.0051);
    EXPECT_NEAR(std::stoi(mid.Lon) / 1000.0, f->MouseLon, 0.0051);
    // Switches the same pixel to degrees and minutes, which fills the other pair of boxes and
    // leaves the decimal ones empty.
    f->fDegMin = true;
    t = f->ShowCoord(W / 2, H / 2);
    EXPECT_EQ(t.LatDg.size(), 3u);
    EXPECT_EQ(t.LatMn.size(), 3u);
    EXPECT_TRUE(t.Lat.empty());
    const int deg = std::stoi(t.LatDg), tenths = std::stoi(t.LatMn);
    // The minutes box holds tenths of a minute, 600 to a degree. A latitude of 4.975 is 4 degrees
    // 58.5 minutes, so the boxes give 4 + 585 / 600. One tenth is about 0.0017 degrees, within the
    // tolerance.
    EXPECT_NEAR(deg + tenths / 600.0, lat, 0.002);
}

TEST_F(MapFrameTest, DragInEitherDirectionGivesTheSameRegion) {
    Frame("0,0,10,10", {{1, 5, 5, 0}}, false, {"00001"});
    f->MouseDown(20, 30, false);
    f->MouseMove(120, 140);
    f->MouseUp(120, 140);
    ASSERT_TRUE(f->fRegion);
    EXPECT_TRUE(f->fRegSet);
    // Copied now because the second drag overwrites the region.
    const float w = f->RegW, s = f->RegS, e = f->RegE, n = f->RegN;
    EXPECT_LT(w, e);
    EXPECT_LT(s, n);
    EXPECT_EQ(f->rReg.Left, 20);
    EXPECT_EQ(f->rReg.Top, 30);
    EXPECT_EQ(f->rReg.Right, 120);
    EXPECT_EQ(f->rReg.Bottom, 140);
    // Lowered by hand, so that finding it raised again proves the second drag set it.
    f->fRegSet = false;
    // Starts at the opposite corner and passes through a point in between. The frame must still
    // come out with left below right and top below bottom, whichever corner was pressed first.
    f->MouseDown(120, 140, false);
    f->MouseMove(70, 60);
    f->MouseMove(20, 30);
    f->MouseUp(20, 30);
    EXPECT_TRUE(f->fRegSet);
    EXPECT_FLOAT_EQ(f->RegW, w);
    EXPECT_FLOAT_EQ(f->RegS, s);
    EXPECT_FLOAT_EQ(f->RegE, e);
    EXPECT_FLOAT_EQ(f->RegN, n);
    EXPECT_EQ(f->rReg.Left, 20);
    EXPECT_EQ(f->rReg.Bottom, 140);
    // The degrees of the corners are the pixel centres.
    EXPECT_FLOAT_EQ(f->RegW, static_cast<float>(20.5 * 10 / f->Width()));
    EXPECT_FLOAT_EQ(f->RegN, static_cast<float>(10 - 30.5 * 10 / f->Height()));
}

TEST_F(MapFrameTest, ClickWithoutDragIsNoRegionAndZoomThenDoesNothing) {
    Frame("0,0,10,10", {{1, 5, 5, 0}}, false, {"00001"});
    f->MouseDown(50, 50, false);
    f->MouseUp(50, 50);
    EXPECT_FALSE(f->fRegion);
    // With no region there is nothing to zoom to, so the action code stays 0, the window keeps its
    // edges and no error is raised.
    f->ZoomClick();
    EXPECT_EQ(f->iAction, 0);
    EXPECT_FLOAT_EQ(f->WinW, 0);
    EXPECT_FLOAT_EQ(f->WinE, 10);
    EXPECT_EQ(err.GetErr(), 0) << buf;
    // A drag leaving the picture keeps the frame drawn so far.
    f->MouseDown(10, 10, false);
    f->MouseMove(60, 70);
    // Leaving ends the drag without a release, and the last move, to column 60, stays as the right
    // edge.
    f->MouseLeave();
    EXPECT_FALSE(f->fDrag);
    EXPECT_TRUE(f->fRegion);
    EXPECT_EQ(f->rReg.Right, 60);
    // Zoom: the window becomes the region and the frame is gone.
    const float w = f->RegW, s = f->RegS, e = f->RegE, n = f->RegN;
    f->ZoomClick();
    EXPECT_EQ(f->iAction, 1);
    EXPECT_FALSE(f->fRegion);
    EXPECT_FLOAT_EQ(f->WinW, w);
    EXPECT_FLOAT_EQ(f->WinS, s);
    EXPECT_FLOAT_EQ(f->WinE, e);
    EXPECT_FLOAT_EQ(f->WinN, n);
    EXPECT_TRUE(f->MarksReady());
    // Reset so that the code 2 can come only from WholeClick, not from an earlier action.
    f->iAction = 0;
    f->WholeClick();
    EXPECT_EQ(f->iAction, 2);
    EXPECT_FLOAT_EQ(f->WinE, 10);
    f->fRegClr = false;
    // The zoom has already removed the frame, yet clearing must still raise the flag.
    f->ClearRegion();
    EXPECT_TRUE(f->fRegClr);
}

TEST_F(MapFrameTest, MarksArePlainOrFramedSquaresInTheOverlayColour) {
    // Each record is an object number, latitude, longitude and date. The second point lies close
    // to the north-west corner, which is what the clipping check below needs.
    Frame("0,0,10,10", {{1, 5, 5, 0}, {2, 9.9f, 0.1f, 0}}, false, {"00001", "00002"});
    f->ClearMarks();
    EXPECT_EQ(f->MarkObj(0), 1);
    // Longitude 5 and latitude 5 are the middle of the window, so the squares painted there are
    // far from every edge.
    const int c = Col(5), r = Row(5);
    EXPECT_TRUE(f->Marked(c, r));
    f->DrawMarks('C', 3);
    const QImage& C = f->Image('C');
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) EXPECT_EQ(At(C, c + dx, r + dy), kNavy) << dx << dy;
    // A size of 3 reaches one pixel to each side of the centre, so the pixels two away must still
    // show the background.
    EXPECT_EQ(At(C, c + 2, r), kAqua);
    EXPECT_EQ(At(C, c, r - 2), kAqua);
    f->DrawMarks('S', 5);
    const QImage& S = f->Image('S');
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            // A size of 5 has its outermost pixels, two away from the centre, in white, and the
            // inner 3 by 3 in the overlay's colour.
            const bool ring = std::abs(dx) == 2 || std::abs(dy) == 2;
            EXPECT_EQ(At(S, c + dx, r + dy), ring ? 0xFFFFFF : kRed) << dx << dy;
        }
    EXPECT_EQ(At(S, c + 3, r), kAqua);
    // A mark at the corner is clipped to the picture.
    EXPECT_EQ(f->MarkObj(1), 1);
    f->DrawMarks('V', 5);
    const QImage& V = f->Image('V');
    // At a width of 200 longitude 0.1 falls in column 1, since 0.1 * 199 / 10 is 1.99. A square of
    // size 5 would begin at column -1, so part of it lies off the picture while its centre is
    // still painted.
    EXPECT_EQ(At(V, Col(0.1f), Row(9.9f)), kGreen);
    EXPECT_EQ(At(V, 0, f->Height() - 1), kAqua);  // the transparent colour's pixel
    f->ClearImg('C');
    EXPECT_EQ(At(f->Image('C'), c, r), kAqua);
    EXPECT_EQ(f->nPnt, "0");
}

TEST_F(MapFrameTest, RegionPastTheWindowMarksOnlyPointsOnThePicture) {
    Frame("0,0,10,10", {{1, 5, 5, 0}, {1, 5, 12, 0}, {1, 11, 5, 0}}, false, {"00001"});
    // The table keeps only the points on the map; put the far ones back as a dialog's
    // table of a larger map would hold them.
    auto* t = f->CoordTab();
    t->Points = {{5, 5, 0}, {5, 12, 0}, {11, 5, 0}};
    // Object 0 owns the three points just put back.
    t->ObjSpan = {{0, 3}};
    // The arguments run west, north, east, south. This region covers longitudes 4 to 13 and
    // latitudes 4 to 12, so all three points are inside it, but the window ends at 10. Only the
    // first point has a pixel, which is why the count is 1 and not 3.
    f->SetRegionDeg(4, 12, 13, 4);
    ASSERT_TRUE(f->fRegion);
    f->ClearMarks();
    EXPECT_EQ(f->MarkObj(0), 1);
    EXPECT_TRUE(f->Marked(Col(5), Row(5)));
}

TEST_F(MapFrameTest, NoMarksBeforeADrawingSucceeds) {
    VMapFrame fresh(&err);
    // This frame has no map to supply edges, so the limits 0 and 10 are given directly.
    fresh.SetCoordTab(std::make_unique<VCoordTab>(
        VCoordTab::FromBytes(MakeCoordTable({{1, 5, 5, 0}}, false), 5, false, false, 0, 10)));
    std::vector<std::string> l{"00001"};
    fresh.CreateObjects(l);
    EXPECT_EQ(fresh.MarkObj(0), 0);
    EXPECT_FALSE(fresh.MarksReady());
    // A failed drawing must leave marking switched off, so the count after it is still 0.
    EXPECT_NE(fresh.ShowMap(true), 0);  // no map at all
    EXPECT_EQ(fresh.MarkObj(0), 0);
    fresh.DrawMarks('C', 5);  // nothing to paint on, nothing happens
    // After a drawing the grid starts empty.
    Frame("0,0,10,10", {{1, 5, 5, 0}}, false, {"00001"});
    // Samples every seventh pixel in both directions, enough to notice a grid left with old
    // contents.
    for (int x = 0; x < f->Width(); x += 7)
        for (int y = 0; y < f->Height(); y += 7) ASSERT_FALSE(f->Marked(x, y));
}

TEST_F(MapFrameTest, UndatedPointsPassWithoutADateFilter) {
    // The date 99990101 stands for a point without a date. It passes while no filter is on and
    // fails once one is, whereas the second point carries a real date in 1995.
    Frame("0,0,10,10", {{1, 5, 5, 99990101}, {2, 6, 6, 19950615}}, true, {"00001", "00002"});
    EXPECT_TRUE(f->IsObjInMap(0));
    EXPECT_TRUE(f->IsObjInMap(1));
    // Dates are numbers in year, month, day order, so a plain comparison sorts them: 19950615 lies
    // between 19900101 and 19991231.
    f->fDate = true, f->iDate0 = 19900101, f->iDate1 = 19991231;
    EXPECT_FALSE(f->IsObjInMap(0));
    EXPECT_TRUE(f->IsObjInMap(1));
    f->ClearMarks();
    EXPECT_EQ(f->MarkObj(0), 0);
    EXPECT_EQ(f->MarkObj(1), 1);
    // The same point drops out when the range moves past its year, which shows that the limits are
    // read afresh on each call.
    f->iDate0 = 20000101, f->iDate1 = 20101231;
    EXPECT_FALSE(f->IsObjInMap(1));
    // Outside the region frame.
    f->fDate = false;
    // The frame ends at 5.5 both ways, so it holds the point at 5, 5 and leaves out the one at 6,
    // 6.
    f->SetRegionDeg(0, 5.5f, 5.5f, 0);
    EXPECT_TRUE(f->IsObjInMap(0));
    EXPECT_FALSE(f->IsObjInMap(1));
    EXPECT_FALSE(f->IsObjInMap(7));  // no such object
}

TEST_F(MapFrameTest, TurnedWorldDrawsWesternTracksEastAndKeepsThemWhenZoomed) {
    Frame("-180,-80,180,80", {{1, 10, -170, 0}, {1, 12, -168, 0}, {2, 20, 30, 0}}, false,
          {"00001", "00002"}, {0, 0, 720, 320});
    f->RotateClick();
    EXPECT_EQ(f->iAction, 3);
    EXPECT_FLOAT_EQ(f->WinW, 0);
    EXPECT_FLOAT_EQ(f->WinE, 360);
    const int W = f->Width(), H = f->Height();
    // Both points of the first object are drawn, although their longitudes, -170 and -168, lie
    // outside a window from 0 to 360. They are shifted by 360 to 190 and 192.
    EXPECT_EQ(f->DrawTrack(0, true), 2);
    // Tracks are placed over the full width and height, unlike Col and Row with their minus one.
    // At 720 by 320 the point at latitude 10 lands at column 380, row 140.
    const int x = static_cast<int>(std::trunc(190.0f * W / 360));
    const int y = static_cast<int>(std::trunc((80.0f - 10) * H / 160));
    EXPECT_EQ(At(f->Image('V'), x, y), kGreen);
    // Longitude -170 is 10 degrees from the left edge of the unturned map, so a track drawn
    // without the shift would appear here.
    EXPECT_EQ(At(f->Image('V'), static_cast<int>(std::trunc(10.0f * W / 360)), y), kAqua);
    // Passing false takes the track away again and leaves the background colour.
    f->DrawTrack(0, false);
    EXPECT_EQ(At(f->Image('V'), x, y), kAqua);
    // Zoomed into the turned map's east, the western station is still there.
    f->SetRegionDeg(185, 30, 200, 0);
    EXPECT_TRUE(f->IsObjInMap(0));
    EXPECT_FALSE(f->IsObjInMap(1));
    f->ZoomClick();
    EXPECT_EQ(f->iAction, 1);
    EXPECT_TRUE(f->IsObjInMap(0));
    f->ClearMarks();
    // Both stations count as marks in the zoomed window too, so the shift also applies when
    // marking.
    EXPECT_EQ(f->MarkObj(0), 2);
}

TEST_F(MapFrameTest, DoubleClickPicksTheVectorObjectAndClearsTheRegion) {
    Frame("0,0,10,10", {{1, 5, 5, 0}}, false, {"00001"});
    const int cx = f->Width() / 2, cy = f->Height() / 2;
    EXPECT_EQ(f->HintAt(cx, cy), "Lake");  // no object layer: the map names it
    // Pixel 2, 2 is near the corner of the map, outside the lake that starts at 2 degrees, so
    // there is no name to show.
    EXPECT_EQ(f->HintAt(2, 2), "");
    f->SetRegionDeg(1, 9, 9, 1);
    // Plays a whole double click in order: press, release, a second press flagged as double, then
    // the double click itself.
    f->MouseDown(cx, cy, false);
    f->MouseUp(cx, cy);
    f->MouseDown(cx, cy, false, true);
    f->DblClick(cx, cy);
    EXPECT_EQ(f->sPicked, "Lake");
    EXPECT_FALSE(f->fRegion);
    EXPECT_TRUE(f->fRegClr);
    // A right click asks for the layer list of a vector map.
    EXPECT_TRUE(f->MouseDown(cx, cy, true));
    // Without a vector map nothing is picked.
    VMapFrame bare(&err);
    bare.DblClick(1, 1);
    EXPECT_EQ(bare.sPicked, "");
    EXPECT_FALSE(bare.MouseDown(1, 1, true));
}

// Runs the fixture's map once per parameter. The parameter is the blue part written into the
// object layer's brush colour.
class MapFrameColourTest : public MapFrameTest,
                           public ::testing::WithParamInterface<const char*> {};

// A blue part of 128 or more: the chosen mode's addition runs past 24 bits, and a selected
// or viewed colour looks like a chosen one at first.
INSTANTIATE_TEST_SUITE_P(Blues, MapFrameColourTest, ::testing::Values("100", "250"));

TEST_P(MapFrameColourTest, ObjectLayerColoursDecodeToNames) {
    // No coordinate records and no object names are given, so the positions and names checked
    // below come from the object layer.
    Frame("0,0,10,10", {}, false, {});
    const auto lay = dir.Path() / "layers";
    // Shape type 1 is a point. The two objects sit at 3, 3 and 7, 7, far enough apart for their
    // symbols not to touch.
    const test::ShapePair sp = MakeShapes(1, {{{{{3, 3}}}}, {{{{7, 7}}}}});
    test::WriteAll(lay / "st.shp", sp.shp);
    test::WriteAll(lay / "st.shx", sp.shx);
    test::WriteAll(lay / "st.dbf", MakeDbf({{"ST", 'C', 5}, {"NAME", 'C', 10}},
                                           {{"00001", "North"}, {"00002", "South"}}));
    test::WriteAll(dir.Path() / "cat.ini",
                   "[ST]\nName=St\nFileName=st\nKeyName=ST\nKeyLen=5\nObjName=NAME\nRad=3\n"
                   "PenColor=C: 0 0 0\nBrushColor=N: 10+, 10+, " +
                       std::string(GetParam()) + "#\n");
    MemIniFile cat(dir.Engine("cat.ini"));
    // With black as background and overlay colours, a painted pixel carries just the layer's own
    // colour, from which the object's name is worked back.
    f->cSel = f->cChs = f->cVie = f->cBack = 0;
    f->PrepTracks();
    f->SetObjLayer(
        std::make_unique<VShape>(dir.Engine("layers"), &cat, "ST", 0.f, 0.f, 10.f, 10.f, &err));
    ASSERT_TRUE(f->fShape);
    EXPECT_TRUE(f->fKey);
    // A keyed layer names its objects by key and name.
    for (const char* name : {"00001North", "00002South"}) {
        // Cleared before each name, so a symbol from the previous pass cannot be read by mistake.
        f->ClearImg('C');
        f->ClearImg('S');
        EXPECT_GE(f->DrawObjName('C', name, 'B'), 1) << name;
        EXPECT_GE(f->DrawObjName('S', name, 'R'), 1) << name;
        const float lon = std::string(name) == "00001North" ? 3.f : 7.f;
        // Point symbols are placed over width - 1 and height - 1 pixels.
        const int x = Col(lon), y = Row(lon);
        // The round trip: an object drawn by name must give the same name back from the colour of
        // its pixel, in each of the three overlays.
        EXPECT_EQ(f->GetObjName(At(f->Image('C'), x, y)), name);
        EXPECT_EQ(f->GetObjName(At(f->Image('S'), x, y)), name);
        EXPECT_EQ(f->HintAt(x, y), name);
        f->ClearImg('V');
        EXPECT_GE(f->DrawObjName('V', name, 'G'), 1) << name;
        EXPECT_EQ(f->GetObjName(At(f->Image('V'), x, y)), name);
    }
    // A colour that belongs to no object decodes to an empty name.
    EXPECT_EQ(f->GetObjName(0x000010), "");
    EXPECT_TRUE(f->IsObjInMap(0));
    // The region from 5 to 9 leaves out the point at 3, 3 and keeps the one at 7, 7.
    f->SetRegionDeg(5, 9, 9, 5);
    EXPECT_FALSE(f->IsObjInMap(0));
    EXPECT_TRUE(f->IsObjInMap(1));
}

TEST_F(MapFrameTest, RedrawAfterEnlargingKeepsThePictureSizeWithFreshOverlays) {
    Frame("0,0,10,10", {{1, 5, 5, 0}}, false, {"00001"}, {0, 0, 100, 100});
    f->rMap = {0, 0, 300, 300};  // the panel grew; the picture has not been drawn again
    const QSize before = f->Image('M').size();
    f->ClearMarks();
    f->MarkObj(0);
    ASSERT_EQ(f->Redraw(), 0) << buf;
    // The overlays lie over the map pixel for pixel, so after a redraw the four images must agree
    // in size.
    EXPECT_EQ(f->Image('M').size(), f->Image('S').size());
    EXPECT_EQ(f->Image('M').size(), f->Image('C').size());
    EXPECT_EQ(f->Image('M').size(), f->Image('V').size());
    EXPECT_TRUE(f->MarksReady());
    EXPECT_FALSE(f->Marked(Col(5), Row(5)));  // marks of the old size are gone
    EXPECT_GE(f->Width(), before.width());
    f->ClearMarks();
    EXPECT_EQ(f->MarkObj(0), 1);
}

// The layer list changes only the map: the stations marked and chosen, the mark grid and the
// region frame stay as they were; a picture of another size (after the telescope) starts
// its overlays afresh.
TEST_F(MapFrameTest, LayerListRedrawKeepsOverlaysAndRegionOfTheSameSize) {
    Frame("0,0,10,10", {{1, 5, 5, 0}, {2, 7, 7, 0}}, false, {"00001", "00002"});
    f->SetRegionDeg(4, 8, 8, 4);
    ASSERT_TRUE(f->fRegion);
    f->ClearMarks();
    // The first object is painted into 'S' and the second into 'C', with the grid cleared between
    // them. The grid therefore ends up holding only the second object, at 7, 7, which is the one
    // looked for after the redraw.
    ASSERT_EQ(f->MarkObj(0), 1);
    f->DrawMarks('S', 3);
    f->ClearMarks();
    ASSERT_EQ(f->MarkObj(1), 1);
    f->DrawMarks('C', 3);
    const QImage sel = f->Image('S'), chs = f->Image('C'), map = f->Image('M');
    const TRect reg = f->rReg;
    // A '0' for each layer hides it, so the redraw changes the map image and nothing else.
    f->Maps().vector->VisLays.assign(f->Maps().vector->VisLays.size(), '0');
    bool kept = false;
    ASSERT_EQ(f->RedrawLayers(kept), 0) << buf;
    EXPECT_TRUE(kept);
    EXPECT_NE(f->Image('M'), map);  // the lake is gone from the map
    EXPECT_EQ(f->Image('S'), sel);
    EXPECT_EQ(f->Image('C'), chs);
    EXPECT_TRUE(f->fRegion);
    EXPECT_EQ(f->rReg.Left, reg.Left);
    EXPECT_EQ(f->rReg.Bottom, reg.Bottom);
    EXPECT_TRUE(f->Marked(Col(7), Row(7)));

    f->TelesClick();
    // A larger panel gives a picture of another size. Old overlays would not fit it, so kept comes
    // back false and the region frame goes with them.
    f->rMap = {0, 0, 400, 400};
    ASSERT_EQ(f->RedrawLayers(kept), 0) << buf;
    EXPECT_FALSE(kept);
    EXPECT_EQ(f->Image('M').size(), f->Image('S').size());
    EXPECT_FALSE(f->fRegion);
}

// A layer whose files are missing is reported once, when the map is built; the frame draws
// the layers that could be read, however often it draws again, and marking, regions and
// picking keep working over them.
TEST_F(MapFrameTest, MissingLayerIsReportedOnceAndTheRestIsDrawnAndUsable) {
    const std::string lakes =
        "[Layer0]\nFileName=lakes\nName=Lakes\nObjName=NAME\nBrushColor=C: 0 0 255\n";
    const struct {
        const char* what;
        std::string layers;
        int n;
        // Tells whether the middle of the map should show the lake, which depends on its layer
        // being readable.
        bool lakeDrawn;
    } cases[] = {
        {"one of two layers missing", lakes + "[Layer1]\nFileName=rivers\nName=Rivers\n", 2, true},
        {"the only layer missing", "[Layer0]\nFileName=rivers\nName=Rivers\n", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteAll(dir.Path() / "map.ini",
                       "[Com]\nEdges=0,0,10,10\n[SMap]\nPathMap=layers\nnLayers=" +
                           std::to_string(c.n) + "\n" + c.layers);
        ini = std::make_unique<MemIniFile>(dir.Engine("map.ini"));
        std::ostringstream all;
        VError log{"Pelnor.dll", kParmSep};
        // Collects the messages in a stream that is never emptied, so later text can be compared
        // with what was there after building.
        log.SetMsgFile(&all);
        VMapFrame g(&log);
        g.rMap = {0, 0, 100, 100};
        g.cSel = kRed, g.cBack = kAqua;
        g.SetMaps(OpenMaps(*ini, &log));
        g.SetCoordTab(std::make_unique<VCoordTab>(
            VCoordTab::FromBytes(MakeCoordTable({{1, 5, 5, 0}}, false), 5, false, false, 0, 10)));
        std::vector<std::string> l{"00001"};
        g.CreateObjects(l);
        const std::string built = all.str();
        EXPECT_NE(built.find("rivers.shp"), std::string::npos) << built;
        EXPECT_EQ(log.GetErr(), 2102);
        ASSERT_EQ(g.ShowMap(true), 0) << all.str();
        EXPECT_TRUE(g.MarksReady());
        // The middle of the map, 5, 5, lies in the lake, so it is blue exactly when that layer was
        // read, and the hint there follows the same rule.
        EXPECT_EQ(At(g.Image('M'), g.Width() / 2, g.Height() / 2) == 0xFF0000, c.lakeDrawn);
        EXPECT_EQ(g.HintAt(g.Width() / 2, g.Height() / 2), c.lakeDrawn ? "Lake" : "");
        // Marks, a region and a zoom, a turn back to the whole map: nothing more reported.
        EXPECT_EQ(g.MarkObj(0), 1);
        g.DrawMarks('S', 3);
        const int x = static_cast<int>(5.f * (g.Width() - 1) / 10),
                  y = static_cast<int>(5.f * (g.Height() - 1) / 10);
        EXPECT_EQ(At(g.Image('S'), x, y), kRed);
        g.MouseDown(5, 5, false);
        g.MouseMove(g.Width() - 5, g.Height() - 5);
        g.MouseUp(g.Width() - 5, g.Height() - 5);
        ASSERT_TRUE(g.fRegion);
        g.ZoomClick();
        EXPECT_EQ(g.iAction, 1);
        EXPECT_TRUE(g.MarksReady());
        g.WholeClick();
        EXPECT_TRUE(g.MarksReady());
        EXPECT_EQ(g.Resize({0, 0, 120, 90}), 0);
        EXPECT_TRUE(g.MarksReady());
        // The text is unchanged after marking, zooming, returning to the whole map and resizing,
        // so none of these steps reported the missing layer again.
        EXPECT_EQ(all.str(), built) << "reported again while drawing";
    }
}

}  // namespace
}  // namespace korvat
