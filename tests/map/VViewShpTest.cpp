/*
 * Draws named points of a layer into a picture and checks the outcome in three ways: the count
 * returned, the state of the error reporter, and the pixels. Each test first writes a small shp,
 * shx and dbf set into the fixture's folder with Layer, then calls ViewShpPoints on a white 100 by
 * 100 image over the map window 0 to 10. All calls of one test share that image and reporter, so
 * drawing and errors carry over from call to call unless the test resets them.
 */
#include "map/VViewShp.h"

#include <gtest/gtest.h>

#include <QImage>

#include "TestUtil.h"
#include "map/MapFixtures.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"

namespace korvat {
namespace {

class ViewShpTest : public test::ProgramFolderTest {
  protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        test::EnsureGuiApp();
        img = QImage(100, 100, QImage::Format_BGR888);
        img.fill(Qt::white);
    }
    // A layer of the given type with one record per name, at (2 + 3k, 2 + 3k).
    std::string Layer(const char* base, int type, const char* field,
                      const std::vector<std::string>& names) {
        std::vector<test::ShapeRec> recs;
        std::vector<std::vector<std::string>> rows;
        for (size_t k = 0; k < names.size(); ++k) {
            const double c = 2 + 3.0 * static_cast<double>(k);
            // Type 1 gets a bare point. Any other type gets a closed triangle, whose last vertex
            // repeats the first, which is enough for a layer that is to be refused.
            if (type == 1)
                recs.push_back({{{{c, c}}}});
            else
                recs.push_back({{{{c, c}, {c + 1, c}, {c + 1, c + 1}, {c, c}}}});
            rows.push_back({names[k]});
        }
        const test::ShapePair sp = test::MakeShapes(type, recs);
        test::WriteAll(dir.Path() / (std::string(base) + ".shp"), sp.shp);
        test::WriteAll(dir.Path() / (std::string(base) + ".shx"), sp.shx);
        test::WriteAll(dir.Path() / (std::string(base) + ".dbf"),
                       test::MakeDbf({{field, 'C', 12}}, rows));
        return dir.Engine(std::string(base) + ".shp");
    }
    int Yellow() const {
        int n = 0;
        // Only exact yellow counts, so a pixel blended with the background would be missed.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == qRgb(255, 255, 0);
        return n;
    }
    test::TempDir dir;
    QImage img;
    std::string buf;
    // The reporter keeps the address of buf, so buf has to be declared before it.
    VError err{"Pelnor.dll", &buf, kParmSep};
};

TEST_F(ViewShpTest, OnlyTheNamedPointsAreDrawnWhateverTheFieldsCase) {
    // The records lie at (2,2), (5,5) and (8,8), all inside the window, so the count of 2 comes
    // from the names alone.
    const std::string f = Layer("pts", 1, "NAME", {"Other", W("Жуково"), W("Жуково")});
    EXPECT_EQ(ViewShpPoints(f, W("Жуково"), &img, 0, 0, 10, 10, &err), 2) << buf;
    EXPECT_EQ(err.GetErr(), 0) << buf;
    EXPECT_GT(Yellow(), 0);
    // The first record (Other, at 2,2) stays undrawn: its pixel is still white.
    EXPECT_EQ(img.pixel(static_cast<int>(99 * 0.2), static_cast<int>(99 * 0.8)),
              qRgb(255, 255, 255));
    img.fill(Qt::white);
    const std::string g = Layer("low", 1, "name", {W("Жуково")});
    EXPECT_EQ(ViewShpPoints(g, W("Жуково"), &img, 0, 0, 10, 10, &err), 1);
}

TEST_F(ViewShpTest, NoMatchLeavesThePictureAsItWas) {
    const std::string f = Layer("pts", 1, "NAME", {"Other"});
    // Qt shares the pixels of the copy until one side is changed, so drawing into img leaves this
    // one as it was.
    const QImage before = img;
    EXPECT_EQ(ViewShpPoints(f, W("Жуково"), &img, 0, 0, 10, 10, &err), 0);
    EXPECT_EQ(img, before);
}

TEST_F(ViewShpTest, UnusableFilesAreReportedAndDrawNothing) {
    const QImage before = img;
    const std::string area = Layer("area", 5, "NAME", {W("Жуково")});
    // The return value is the negated code, while the reporter holds the positive one.
    EXPECT_EQ(ViewShpPoints(area, W("Жуково"), &img, 0, 0, 10, 10, &err), -2441);
    EXPECT_EQ(err.GetErr(), 2441);
    const std::string nofield = Layer("nf", 1, "TITLE", {W("Жуково")});
    EXPECT_EQ(ViewShpPoints(nofield, W("Жуково"), &img, 0, 0, 10, 10, &err), -2441);
    EXPECT_EQ(ViewShpPoints(dir.Engine("none.shp"), W("Жуково"), &img, 0, 0, 10, 10, &err), -2441);
    EXPECT_EQ(img, before);
    // An index shorter than the table: the records it does not reach are not drawn.
    const std::string f = Layer("cut", 1, "NAME", {W("Жуково"), W("Жуково"), W("Жуково")});
    std::string shx = test::ReadAll(dir.Path() / "cut.shx");
    // A shx file has a 100-byte header and 8 bytes per record, so this keeps the first of three
    // entries and one point is drawn.
    shx.resize(100 + 8);
    test::WriteAll(dir.Path() / "cut.shx", shx);
    EXPECT_EQ(ViewShpPoints(f, W("Жуково"), &img, 0, 0, 10, 10, &err), 1);
}

}  // namespace
}  // namespace korvat
