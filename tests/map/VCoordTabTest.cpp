/*
 * Feeds small coordinate tables to VCoordTab and checks which points it keeps for a list of
 * objects and whether an object lies in a window. The table is read first, from a file or from
 * bytes; Create then matches the list against it, drops objects whose points lie outside, and sets
 * up ObjSpan and Points. IsObjInMap is asked last, by position in the shortened list. The
 * fixture's err and buf collect the faults of reading.
 */
#include "map/VCoordTab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "TestUtil.h"
#include "map/MapFixtures.h"
#include "messages/VError.h"

namespace korvat {
namespace {

using test::CoordRec;
using test::MakeCoordTable;

class CoordTest : public test::ProgramFolderTest {
  protected:
    std::string Write(const std::string& bytes) {
        test::WriteAll(dir.Path() / "coord.bin", bytes);
        return dir.Engine("coord.bin");
    }
    test::TempDir dir;
    // Receives the message text of err, which is given its address, so it is declared before err
    // and outlives it.
    std::string buf;
    VError err{"Pelnor.dll", &buf, kParmSep};
};

TEST_F(CoordTest, UndatedPointsInsideTheEdges) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string path = Write(MakeCoordTable({{10001, 55.0f, 37.0f, 0},
                                                   {10001, 80.0f, 37.0f, 0},
                                                   {10002, 10.0f, 10.0f, 0},
                                                   {10004, 56.0f, 38.0f, 0},
                                                   {10004, nan, 38.0f, 0}},
                                                  false));
    VCoordTab t(path, 5, false, false, 20.0f, 60.0f, &err);
    ASSERT_TRUE(t.Ok());
    EXPECT_EQ(t.NRec, 5);
    std::vector<std::string> list = {"10001 Moscow", "10002 Far", "10003 None", "10004 Tver"};
    // The return value counts the dropped objects: 10002 has its one point at 10, 10, outside
    // latitudes 40…70 and longitudes 20…60. An object the table does not know stays in the list.
    EXPECT_EQ(t.Create(list, 0, 40.0f, 70.0f, 20.0f, 60.0f), 1);
    EXPECT_EQ(list, (std::vector<std::string>{"10001 Moscow", "10003 None", "10004 Tver"}));
    // A span is the first point's index and the number of points. 10001 keeps one of its two, as
    // latitude 80 is above 70.
    EXPECT_EQ(t.ObjSpan[0], (std::pair<int, int>{0, 1}));
    EXPECT_EQ(t.ObjSpan[1], (std::pair<int, int>{-1, 0}));  // not in the table
    EXPECT_EQ(t.ObjSpan[2], (std::pair<int, int>{3, 1}));   // the NaN point is not kept
    EXPECT_EQ(t.NPnt, 2);
    // The window is given as west, south, east, north: longitude 37 lies in 30…40 and latitude 55
    // in 50…60. Moving the west edge to 38 leaves the point out.
    EXPECT_TRUE(t.IsObjInMap(0, 30, 50, 40, 60, 0, 0));
    EXPECT_FALSE(t.IsObjInMap(0, 38, 50, 40, 60, 0, 0));
    EXPECT_FALSE(t.IsObjInMap(1, -180, -90, 180, 90, 0, 0));
    EXPECT_FALSE(t.IsObjInMap(7, -180, -90, 180, 90, 0, 0));
}

// A table written out of key order is put in order as it is read (records of one key keep
// their file order, so a track stays a track): every object finds all its points.
TEST_F(CoordTest, UnsortedTableIsSortedByKeyOnReading) {
    std::vector<CoordRec> recs;
    for (int k = 123; k >= 1; --k)
        recs.push_back({k, 50.0f, 30.0f + 0.1f * static_cast<float>(k), 19990101});
    // Key k stands at index 123 - k, so key 7 is at 116 and this insertion falls after it, between
    // keys 4 and 3.
    recs.insert(recs.begin() + 120,
                CoordRec{7, 51.0f, 31.0f, 20000101});  // later points of a track
    recs.push_back({7, 52.0f, 32.0f, 20010101});
    std::vector<std::string> list;
    for (int k = 1; k <= 123; ++k) list.push_back(std::to_string(k));
    const std::string bytes = MakeCoordTable(recs, true);
    VCoordTab fromFile(Write(bytes), 3, true, false, 0.0f, 90.0f, &err);
    VCoordTab fromBytes = VCoordTab::FromBytes(bytes, 3, true, false, 0.0f, 90.0f);
    for (VCoordTab* t : {&fromFile, &fromBytes}) {
        // Create may shorten the list it gets, so each table works on a copy.
        std::vector<std::string> l = list;
        ASSERT_TRUE(t->Ok());
        EXPECT_EQ(t->Create(l, 0, 0.0f, 90.0f, 0.0f, 90.0f), 0);
        ASSERT_EQ(l.size(), 123u);
        EXPECT_EQ(t->NPnt, 125);
        const auto [first, count] = t->ObjSpan[6];  // key 7
        ASSERT_EQ(count, 3);
        EXPECT_EQ(t->Points[static_cast<size_t>(first)].Date, 19990101);
        EXPECT_EQ(t->Points[static_cast<size_t>(first) + 1].Date, 20000101);
        EXPECT_EQ(t->Points[static_cast<size_t>(first) + 2].Date, 20010101);
        EXPECT_TRUE(t->IsObjInMap(122, 0, 0, 90, 90, 0, 99999999));
    }
    EXPECT_EQ(err.GetErr(), 0) << buf;
}

TEST_F(CoordTest, DatedTrackAndDegreesMinutes) {
    // A moving station: three positions, one of them undated (year 9999).
    const std::string path = Write(MakeCoordTable({{20001, 55.305f, 37.150f, 19500101},
                                                   {20001, 55.450f, 37.300f, 19700615},
                                                   {20001, 56.000f, 38.000f, 99990000}},
                                                  true));
    VCoordTab t(path, 5, true, true, 20.0f, 60.0f, &err);
    std::vector<std::string> list = {"20001"};
    EXPECT_EQ(t.Create(list, 0, 40, 70, 20, 60), 0);
    // Year 9999 stays out of the range, else YearMax would be 9999.
    EXPECT_EQ(t.YearMin, 1950);
    EXPECT_EQ(t.YearMax, 1970);
    // The digits after the point are minutes: 55.305 is 55° 30.5', or 55.5083 in degrees.
    EXPECT_NEAR(t.Points[0].Lat, 55.0f + 30.5f / 60.0f, 1e-4);
    EXPECT_NEAR(t.Points[0].Lon, 37.0f + 15.0f / 60.0f, 1e-4);
    EXPECT_TRUE(t.IsObjInMap(0, 37.0f, 55.0f, 37.3f, 55.6f, 19000101, 19601231));
    EXPECT_FALSE(t.IsObjInMap(0, 37.0f, 55.0f, 37.3f, 55.6f, 19800101, 19901231));
    EXPECT_NEAR(VCoordTab::ConvAT(-12.150f), -12.25f, 1e-4);
}

TEST_F(CoordTest, ShiftAcrossTheMapEdgeAndDamagedSizes) {
    const std::string path = Write(MakeCoordTable({{1, 60.0f, -170.0f, 0}}, false) + "xyz");
    // A map whose edges span the whole circle; the window looks across 180 degrees.
    VCoordTab t(path, 5, false, false, 0.0f, 360.0f, &err);
    EXPECT_EQ(err.GetErr(), 2362);  // the partial record is reported and not read
    EXPECT_EQ(t.NRec, 1);
    std::vector<std::string> list = {"    1"};
    // -170 lies west of 160, so the width 360 (constructor edges 0…360) is added: -170 + 360 =
    // 190, within 160…200.
    EXPECT_EQ(t.Create(list, 1, 40, 70, 160, 200), 0);
    EXPECT_FLOAT_EQ(t.Points[0].Lon, 190.0f);  // west of the window: moved by the map's width
    VCoordTab missing(dir.Engine("none.bin"), 5, false, false, 0, 1, &err);
    EXPECT_FALSE(missing.Ok());
    std::vector<std::string> none = {"1"};
    EXPECT_EQ(missing.Create(none, 0, 0, 1, 0, 1), 0);
}

}  // namespace
}  // namespace korvat
