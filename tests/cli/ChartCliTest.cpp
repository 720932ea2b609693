// korvat-cli chart on the demo's precipitation and wind tables: the model as text, the
// pictures in the three formats, a bar chart, added tables, and bad command lines.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>

#include <filesystem>

#include "TestUtil.h"
#include "charts/VChartModel.h"
#include "platform/Cp1251.h"

namespace fs = std::filesystem;

namespace korvat {
namespace {

// Each test runs the chart command and checks its exit status, text or files. GoogleTest makes a
// new fixture object for each test, so the temporary folder and whatever a test writes there are
// its own.
class ChartCli : public test::ProgramFolderTest {
  protected:
    // A Qt GUI application object has to exist before fonts are used; the picture test below reads
    // QGuiApplication::font() itself.
    void SetUp() override { test::EnsureGuiApp(); }
    // The part and three station keys come first, then the caller's options. The row numbers given
    // to --rows count through the rows of these stations, so changing a key here moves rows such
    // as 5 and 48 that the tests name.
    test::CliRun Chart(const std::string& dbPart, std::vector<std::string> more) {
        std::vector<std::string> a = {"chart", "--db-part", dbPart,  "--key", "20011",
                                      "--key", "20019",     "--key", "20059"};
        a.insert(a.end(), more.begin(), more.end());
        return test::RunCliCaptured(a);
    }
    // A copy of the demo's meteorological section with its DB_Part.ini edited.
    std::string EditedCopy(const std::string& from, const std::string& to,
                           const std::string& append = "") {
        // The whole demo is copied, so relative paths in the edited ini, such as data\osadki.txt,
        // still lead to files. The copy has no overwrite option and would fail on files already
        // there, so a test can call this once.
        fs::copy(fs::path(demo), dir.Path() / "demo", fs::copy_options::recursive);
        const fs::path ini = dir.Path() / "demo" / "meteo" / "DB_Part.ini";
        std::string text = test::ReadAll(ini);
        const size_t at = text.find(W(from));
        // An ASSERT cannot be used in a function that returns a value, hence the EXPECT and the
        // separate check before the replacement. Just the first occurrence is replaced.
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos) text.replace(at, W(from).size(), W(to));
        test::WriteAll(ini, text + W(append));
        return (dir.Path() / "demo" / "meteo" / "DB_Part.ini").string();
    }
    // Counts pixels that equal the colour exactly. Pixels blended at an edge do not count, so the
    // tests set lower limits well under the drawn area instead of exact numbers.
    static int CountColour(const QImage& img, QColor c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == c;
        return n;
    }
    // Members are initialised in the order they are declared, and meteo is built from demo, so
    // demo has to stay first.
    const std::string demo = std::string(KORVAT_BIN) + "/../demo";
    const std::string meteo = demo + "/meteo/DB_Part.ini";
    test::TempDir dir;
};

TEST_F(ChartCli, TheModelOfThePrecipitationChartAsText) {
    // Row 5 is 20011 in 1978, whose March is "-".
    const test::CliRun r = Chart(meteo, {"--slot", "2", "--rows", "5,48", "--data"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("slot 2 kind line style 0 rows "), std::string::npos) << r.out;
    // Twelve months at 1 to 12 with half a step free at each end give the axis 0.5 to 12.5.
    EXPECT_NE(r.out.find("bottom \"Месяц\" 0.5 12.5\n"), std::string::npos);
    EXPECT_NE(r.out.find("labels \"I\" \"II\" \"III\" \"IV\""), std::string::npos);
    EXPECT_NE(r.out.find("left \"Осадки, мм\" 0 "), std::string::npos);
    // The command line counts rows from 1 and the model from 0, so --rows 5 is row 4 here. The
    // points keep a measured zero (2=0) apart from a missing value (3=null).
    EXPECT_NE(r.out.find("series 0 table 0 row 4 line style 0 width 2 colour 008000 left key (0) "
                         "20011 Зодано 1978\n  points 1=8.4 2=0 3=null 4=107.1 "),
              std::string::npos)
        << r.out;
    // Row 48 is printed as row 47. Its 0000FF matches the red that the picture tests count for a
    // second row, so the text puts the blue part first.
    EXPECT_NE(r.out.find("series 1 table 0 row 47 line style 0 width 2 colour 0000FF"),
              std::string::npos);
    // Two rows were asked for, so series 0 and 1 are all there may be.
    EXPECT_EQ(r.out.find("series 2"), std::string::npos);
}

TEST_F(ChartCli, TheWindRoseAsBmpPngAndSvg) {
    const fs::path bmp = dir.Path() / "rose.bmp";
    test::CliRun r = Chart(meteo, {"--slot", "4", "--size", "400x300", "--out", bmp.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bytes = test::ReadAll(bmp);
    // A BMP begins with a 14-byte file header and a 40-byte info header, 54 bytes together. The
    // check has to stop the test here because byte 28, the bits per pixel, is read next.
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 24);
    QImage img(QString::fromStdString(bmp.string()));
    // An image that failed to load has the size 0 x 0, so this also proves that Qt could read the
    // file.
    ASSERT_EQ(img.size(), QSize(400, 300));
    EXPECT_EQ(img.pixelColor(1, 1), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_GT(CountColour(img, QColor(0, 0x80, 0)), 20);  // the first row's outline
    EXPECT_GT(CountColour(img, QColor(0xFF, 0, 0)), 20);  // the second's

    const fs::path png = dir.Path() / "rose.png";
    r = Chart(meteo, {"--slot", "4", "--size", "400x300", "--out", png.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    QImage p(QString::fromStdString(png.string()));
    ASSERT_FALSE(p.isNull());
    // The loaded images may differ in pixel format, so both are brought to RGB32 before the pixels
    // are compared. The PNG has to show the same picture as the BMP.
    EXPECT_EQ(p.convertToFormat(QImage::Format_RGB32), img.convertToFormat(QImage::Format_RGB32));

    const fs::path svg = dir.Path() / "rose.svg";
    r = Chart(meteo, {"--slot", "4", "--out", svg.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = test::ReadAll(svg);
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("#008000"), std::string::npos);
}

TEST_F(ChartCli, ALineAndABarChartAsPictures) {
    const fs::path line = dir.Path() / "line.png";
    test::CliRun r = Chart(meteo, {"--slot", "2", "--rows", "1", "--out", line.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    QImage l(QString::fromStdString(line.string()));
    // No --size was given, so this fixes the default of 800 x 600.
    ASSERT_EQ(l.size(), QSize(800, 600));
    EXPECT_GT(CountColour(l, QColor(0, 0x80, 0)), 200);
    EXPECT_EQ(CountColour(l, QColor(0xFF, 0, 0)), 0);  // one row only

    // The SVG's text has the size the picture gives it (the default font, in pixels at 96
    // dpi), not the smaller size of points read at 72.
    const fs::path svg = dir.Path() / "line.svg";
    r = Chart(meteo, {"--slot", "2", "--rows", "1", "--out", svg.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = test::ReadAll(svg);
    QImage probe(10, 10, QImage::Format_RGB32);
    // A QFont made for a paint device takes that device's resolution. The expected pixel size
    // therefore comes from the font of the machine running the test, not from a fixed number.
    const int px = QFontInfo(QFont(QGuiApplication::font(), &probe)).pixelSize();
    EXPECT_NE(text.find("font-size=\"" + std::to_string(px) + "\""), std::string::npos)
        << px << "\n"
        << text.substr(0, 2000);

    const std::string bars = EditedCopy("Chart(L ", "Chart(B ");
    // The same edited part is run twice, first as text to prove that slot 2 has become a bar
    // chart, then as a picture.
    r = Chart(bars, {"--slot", "2", "--rows", "1,48", "--data"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("kind bar style 1"), std::string::npos) << r.out;
    const fs::path bar = dir.Path() / "bar.bmp";
    r = Chart(bars, {"--slot", "2", "--rows", "1,48", "--out", bar.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    QImage b(QString::fromStdString(bar.string()));
    EXPECT_GT(CountColour(b, QColor(0, 0x80, 0)), 500);  // filled bars
    EXPECT_GT(CountColour(b, QColor(0xFF, 0, 0)), 500);
}

TEST_F(ChartCli, AddedTablesOnTheAxesOrRefused) {
    // The new section goes in before an existing one and pushes the later slots up by one: it
    // becomes slot 3 itself, and the wind rose moves from slot 4 to slot 5.
    const std::string ini =
        EditedCopy("[Температура]",
                   "[Осадки в см]\r\nFAMILY=OSADKI\r\nPATHDAT=data\\osadki.txt\r\n"
                   "TITLE=Осадки, см\r\nTSHORT=Осадки в см\r\n"
                   "DISPLAY=Chart(B \"Месяц\" 1:12 \"Осадки, см\")\r\n[Температура]");
    test::CliRun r = Chart(ini, {"--slot", "2", "--add", "3", "--rows", "1", "--data"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The added table is in centimetres under its own title, so it gets the right axis while slot
    // 2 keeps the left.
    EXPECT_NE(r.out.find("right \"Осадки, см\" 0 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("added slot 3 kind bar axis right style 0"), std::string::npos);
    // Series numbers run on over the tables, but the row and the colour start again: row 0 of
    // table 1 is 008000, like the first row of table 0.
    EXPECT_NE(r.out.find("series 1 table 1 row 0 bar style 0 width 1 colour 008000 right"),
              std::string::npos);
    // The wind rose does not go with a line chart.
    r = Chart(ini, {"--slot", "2", "--add", "5", "--data"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not drawn like slot 2"), std::string::npos) << r.err;
}

TEST_F(ChartCli, NoRowsIsReported) {
    // No row has a year from 3000 to 3001, so the selection is empty. That has to end as a failure
    // with message 2359, not as an empty model.
    const test::CliRun r = Chart(meteo, {"--slot", "2", "--cond", "2:GOD:=[3000,3001]", "--data"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("[2359]"), std::string::npos) << r.err;
}

TEST_F(ChartCli, BadCommandLines) {
    // Status 2 is for arguments that are refused, 1 for a row that the data lacks or a file that
    // cannot be written. The size 10x10 is well formed yet refused with the same text as 800, so
    // the option also has a lower limit. Adding slot 2 to itself is refused too.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* errPart;
    } cases[] = {
        {{"--data"}, 2, "--slot"},
        {{"--slot", "2"}, 2, "--out FILE or --data"},
        {{"--slot", "3", "--data"}, 2, "not a table with a chart"},
        {{"--slot", "99", "--data"}, 2, "not a table with a chart"},
        {{"--slot", "2", "--out", "x.jpg"}, 2, ".bmp, .png or .svg"},
        {{"--slot", "2", "--data", "--size", "10x10"}, 2, "WIDTHxHEIGHT"},
        {{"--slot", "2", "--data", "--size", "800"}, 2, "WIDTHxHEIGHT"},
        {{"--slot", "2", "--data", "--rows", "0"}, 2, "--rows"},
        {{"--slot", "2", "--data", "--rows", "1,x"}, 2, "--rows"},
        {{"--slot", "2", "--data", "--add", "2"}, 2, "--add"},
        {{"--slot", "2", "--data", "--rows", "100000"}, 1, "no row 100000"},
        {{"--slot", "2", "--out", "/nonexistent/dir/x.png"}, 1, "[2460]"},
    };
    for (const auto& c : cases) {
        const test::CliRun r = Chart(meteo, c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << r.err;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace korvat
