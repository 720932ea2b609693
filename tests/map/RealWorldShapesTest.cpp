// Shapefiles and dBASE tables written by GDAL (ogr2ogr) and by pyshp read the same as those
// tools' own readers report them (fixtures/make_shapes.sh writes both).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

#include "TestUtil.h"
#include "map/VDbfFile.h"
#include "map/VShape.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/Text.h"

namespace korvat {
namespace {

// One line of the expected file. The attribute numbers stay as text until the test compares them;
// mx and my hold the point itself or the mean of the record's points.
struct Expected {
    std::string layer, name, pop, hgt;
    int index = 0, points = 0;
    double mx = 0, my = 0, box[4] = {0, 0, 0, 0};
};

// Splits each line at "|" and skips a line that does not give exactly nine fields, so the caller
// has to check the size of the result to notice lost lines.
std::vector<Expected> ReadExpected(const std::string& file) {
    std::vector<Expected> v;
    std::istringstream in(test::ReadAll(test::Fixture("map/fixtures/" + file)));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        // The test is a <= size, so an empty field after a final "|" still counts: "a|" gives "a"
        // and "". After the last field a becomes size + 1, which ends the loop.
        for (size_t a = 0, b; a <= line.size(); a = b + 1) {
            b = line.find('|', a);
            if (b == std::string::npos) b = line.size();
            f.push_back(line.substr(a, b - a));
        }
        if (f.size() != 9) continue;
        Expected e;
        e.layer = f[0], e.index = std::stoi(f[1]), e.name = W(f[2]), e.pop = f[3], e.hgt = f[4];
        e.points = std::stoi(f[5]), e.mx = std::stod(f[6]), e.my = std::stod(f[7]);
        std::sscanf(f[8].c_str(), "%lf,%lf,%lf,%lf", &e.box[0], &e.box[1], &e.box[2], &e.box[3]);
        v.push_back(e);
    }
    return v;
}

class RealWorldShapes : public test::ProgramFolderTest,
                        public ::testing::WithParamInterface<const char*> {
  protected:
    // Declared before err, which is given its address: buf is constructed first and destroyed
    // last.
    std::string buf;
    VError err{"Pelnor.dll", &buf, kParmSep};
};

TEST_P(RealWorldShapes, ReadAsTheWritersReadThem) {
    const std::string set = GetParam();
    const auto expected = ReadExpected(set + ".expected.txt");
    // Without this check an empty or partly skipped list would let the loop below pass with little
    // or nothing compared.
    ASSERT_EQ(expected.size(), set == "gdal" ? 7u : 6u);
    // Each layer is opened once, at its first expected line, and kept. A table moves on with every
    // GetRec, so reopening it per line would start again at record 0.
    std::map<std::string, std::unique_ptr<VShape>> layers;
    std::map<std::string, std::unique_ptr<VDbfFile>> tables;
    for (const auto& e : expected) {
        const std::string base = test::Fixture("map/fixtures/" + set + "/" + e.layer);
        if (!layers.count(e.layer)) {
            SDscShape d;
            d.FileName = base;
            d.ObjName = "NAME";
            // The window is the whole globe in degrees, so no record should fall outside it.
            layers[e.layer] = std::make_unique<VShape>(d, -180.f, -90.f, 180.f, 90.f, &err);
            tables[e.layer] = std::make_unique<VDbfFile>(base + ".dbf", &err);
            tables[e.layer]->SetFields("NAME;POP;HGT;");
        }
        VShape& l = *layers[e.layer];
        const std::string what = set + " " + e.layer + " " + std::to_string(e.index);
        EXPECT_EQ(err.GetErr(), 0) << what << ": " << buf;
        ASSERT_LT(static_cast<size_t>(e.index), l.Records().size()) << what;

        // Attributes: the record's fields, as raw slots of their own widths.
        VDbfFile& t = *tables[e.layer];
        std::string raw;
        // The table is read in sequence, so the expected lines of a layer must run 0, 1, 2 and so
        // on without gaps, though lines of different layers may be mixed.
        ASSERT_EQ(t.GetRec(raw), e.index) << what;
        std::vector<std::string> values;
        size_t at = 0;
        // No widths are passed to GetRec, so each slot is as wide as its field: with lengths 10
        // and 8 the second value starts at 10 and the third at 18.
        for (int k : t.FieldList()) {
            const size_t len = t.Fields()[static_cast<size_t>(k)].Len;
            values.emplace_back(Trim(std::string_view(raw).substr(at, len)));
            at += len;
        }
        ASSERT_EQ(values.size(), 3u);
        EXPECT_EQ(values[0], e.name) << what;
        // Compared as numbers, because the same value may be written differently, such as "12.5"
        // and "12.500".
        EXPECT_DOUBLE_EQ(std::stod(values[1]), std::stod(e.pop)) << what;
        EXPECT_DOUBLE_EQ(std::stod(values[2]), std::stod(e.hgt)) << what;

        // The object holding this record carries the name.
        std::string name;
        // An object covers the records from First up to but not including First + Count: First 2
        // and Count 3 hold 2, 3 and 4. If none matches, name stays empty and the comparison shows
        // it.
        for (const auto& o : l.Objects())
            if (o.First <= e.index && e.index < o.First + o.Count) name = o.Name;
        EXPECT_EQ(name, e.name) << what;

        // Geometry: the point itself, or the box, the number of points and their mean.
        const int off = l.Records()[static_cast<size_t>(e.index)];
        if (l.ShapeType() == 1) {
            ASSERT_TRUE(l.IsPointCont(off, -180, -90, 180, 90)) << what;
            EXPECT_DOUBLE_EQ(l.PntX, e.mx) << what;
            EXPECT_DOUBLE_EQ(l.PntY, e.my) << what;
        } else {
            // This call comes first because it is the one given the record's offset; Box and
            // NPoints are then read for that record.
            ASSERT_TRUE(l.IsPolyCont(off, -180, -90, 180, 90)) << what;
            for (int k = 0; k < 4; ++k)
                EXPECT_DOUBLE_EQ(l.Box[k], e.box[k]) << what << " box " << k;
            EXPECT_EQ(l.NPoints, e.points) << what;
            std::string rec;
            // 28 bytes are a point record of a shapefile: 8 of record header, 4 of shape type and
            // two 8-byte doubles, so x is at 12 and y at 20.
            ASSERT_EQ(l.CnvRec5To1(rec, off), 28) << what;
            double x, y;
            // Copied rather than read through a pointer, since offset 12 is not a multiple of 8
            // and may not be aligned for a double.
            std::memcpy(&x, rec.data() + 12, 8);
            std::memcpy(&y, rec.data() + 20, 8);
            // A mean depends on the order of summing and on rounding, hence a tolerance where the
            // box is compared as equal doubles.
            EXPECT_NEAR(x, e.mx, 1e-8) << what;
            EXPECT_NEAR(y, e.my, 1e-8) << what;
        }
    }
    // Both sets must have layers of these names, as operator[] would add a null pointer for an
    // absent one. In shapefiles 5 is a polygon and 3 a polyline.
    EXPECT_EQ(layers["lakes"]->ShapeType(), 5);
    EXPECT_EQ(layers["rivers"]->ShapeType(), 3);
}

// The value names both the fixture folder and the prefix of its expected file, as in "gdal/" and
// "gdal.expected.txt".
INSTANTIATE_TEST_SUITE_P(Writers, RealWorldShapes, ::testing::Values("gdal", "pyshp"));

}  // namespace
}  // namespace korvat
