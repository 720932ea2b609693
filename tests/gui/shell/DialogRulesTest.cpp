// The rules behind the fonts-and-intervals and print-parameters dialogs, and the Qt form
// of engine fonts.
#include "gui/shell/FontsRules.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QStringList>
#include <algorithm>
#include <ostream>
#include <tuple>

#include "platform/Cp1251.h"
#include "platform/QtFonts.h"
#include "platform/QtText.h"

namespace korvat {

// Stands outside the unnamed namespace, beside SFontDesc, so that argument-dependent lookup finds
// it for both the failure text in SameFont and the `<< c.def` notes. The name goes through ToUtf8
// because it is not held as UTF-8, and a Cyrillic one would be unreadable in the log.
std::ostream& operator<<(std::ostream& os, const SFontDesc& f) {
    return os << '{' << ToUtf8(f.Name) << ", " << f.Size << ", " << f.Charset << ", " << f.Style
              << '}';
}

namespace {

// Ties references to all the fields compared, so the result may not outlive the font passed in. A
// field left out here would differ without any test noticing; one added here belongs in operator<<
// too, or a failure could print two fonts that look alike.
auto Key(const SFontDesc& f) { return std::tie(f.Name, f.Size, f.Charset, f.Style); }

::testing::AssertionResult SameFont(const SFontDesc& got, const SFontDesc& want) {
    if (Key(got) == Key(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// The table font becomes the default font unchanged. Title and heading take its character set, a
// fixed family and style 2, with sizes one above and one below: 9 gives 10 and 8. The last row
// shows that the heading is not held to the dialog's minimum of 6, since 6 gives 5.
TEST(DialogRules, DefaultFontsComeFromTheDefaultFont) {
    const struct {
        SFontDesc def, tit, head;
    } cases[] = {
        // The configuration's own default font gives the configured defaults in the newer
        // sans serif.
        {{"Courier New", 9, 204, 0},
         {"Microsoft Sans Serif", 10, 204, 2},
         {"Microsoft Sans Serif", 8, 204, 2}},
        // The character set stays; the style of the default font does not reach the title.
        {{W("Моноширинный"), 12, 0, 3},
         {"Microsoft Sans Serif", 13, 0, 2},
         {"Microsoft Sans Serif", 11, 0, 2}},
        {{"Liberation Mono", 6, 204, 1},
         {"Microsoft Sans Serif", 7, 204, 2},
         {"Microsoft Sans Serif", 5, 204, 2}},
    };
    for (const auto& c : cases) {
        SFontsEdit e;
        // Every starting font differs from the expected results, so a font that SetDefaultFonts
        // failed to set would show up.
        e.TitFont = {"Arial", 20, 1, 1};
        e.HeadFont = {"Times", 18, 2, 3};
        e.TabFont = {"Fixed", 15, 3, 2};
        e.IntTL = 70;
        e.IntTT = 15;
        SetDefaultFonts(e, c.def);
        EXPECT_TRUE(SameFont(e.TitFont, c.tit)) << c.def;
        EXPECT_TRUE(SameFont(e.HeadFont, c.head)) << c.def;
        EXPECT_TRUE(SameFont(e.TabFont, c.def)) << c.def;
        // Fonts only: the intervals have their own box.
        EXPECT_EQ(e.IntTL, 70);
        EXPECT_EQ(e.IntTT, 15);
    }
}

// The counterpart of the fonts test: the intervals start at 100 and 0, away from the expected 40
// and 5, and the title font must come through untouched.
TEST(DialogRules, DefaultIntervals) {
    SFontsEdit e;
    e.TitFont = {"Arial", 20, 1, 1};
    e.IntTL = 100;
    e.IntTT = 0;
    SetDefaultIntervals(e);
    EXPECT_EQ(e.IntTL, 40);
    EXPECT_EQ(e.IntTT, 5);
    EXPECT_TRUE(SameFont(e.TitFont, {"Arial", 20, 1, 1}));
}

// The first interval is held to 10..100 and the second to 0..100. So 5 and -3 become 10 and 0,
// while 250 and 101 both become 100.
TEST(DialogRules, CopiesStartFromTheRecordWithIntervalsInRange) {
    const struct {
        int tl, tt, shownTL, shownTT;
    } cases[] = {
        {40, 5, 40, 5}, {10, 0, 10, 0},       {100, 100, 100, 100},
        {35, 7, 35, 7},  // no rounding to the step: the control holds any number in range
        {5, -3, 10, 0}, {250, 101, 100, 100},
    };
    for (const auto& c : cases) {
        SVieParm v;
        // Three different fonts, so that a copy into the wrong field cannot pass.
        v.TitFont = {"A", 11, 204, 1};
        v.HeadFont = {"B", 12, 204, 2};
        v.TabFont = {"C", 13, 204, 3};
        v.IntTL = c.tl;
        v.IntTT = c.tt;
        const SFontsEdit e = FontsEditFrom(v);
        EXPECT_EQ(e.IntTL, c.shownTL) << c.tl;
        EXPECT_EQ(e.IntTT, c.shownTT) << c.tt;
        EXPECT_TRUE(SameFont(e.TitFont, v.TitFont));
        EXPECT_TRUE(SameFont(e.HeadFont, v.HeadFont));
        EXPECT_TRUE(SameFont(e.TabFont, v.TabFont));
    }
}

TEST(DialogRules, OkStoresFontsAndIntervalsButNotTheDefaultFont) {
    SVieParm v;
    // A copy taken before the store; a reference would follow any change to v and the check below
    // would prove nothing.
    const SFontDesc def = v.DefFont;
    SFontsEdit e;
    e.TitFont = {"T", 14, 204, 3};
    e.HeadFont = {"H", 7, 0, 1};
    e.TabFont = {"B", 11, 204, 2};
    e.IntTL = 90;
    e.IntTT = 25;
    StoreFontsEdit(e, v);
    EXPECT_TRUE(SameFont(v.TitFont, e.TitFont));
    EXPECT_TRUE(SameFont(v.HeadFont, e.HeadFont));
    EXPECT_TRUE(SameFont(v.TabFont, e.TabFont));
    EXPECT_TRUE(SameFont(v.DefFont, def));
    EXPECT_EQ(v.IntTL, 90);
    EXPECT_EQ(v.IntTT, 25);
}

TEST(DialogRules, FontCaptionAndChosenFont) {
    // The caption is the name, a comma and the size; character set and style do not appear, as the
    // style 2 font in the next check shows.
    EXPECT_EQ(FontCaption({"Courier New", 9, 204, 0}), "Courier New, 9");
    EXPECT_EQ(FontCaption({W("Шрифт"), 12, 204, 2}), W("Шрифт, 12"));
    const struct {
        int size;
        bool bold, italic;
        int wantSize, wantStyle;
    } cases[] = {
        {10, false, false, 10, 0}, {10, false, true, 10, 1}, {6, true, false, 6, 2},
        {16, true, true, 16, 3},   {4, false, false, 6, 0},  {72, true, false, 16, 2},
    };
    // Only the character set, 161, should survive from the old font. Name, size and style come
    // from the choice: italic adds 1, bold adds 2, and the size is held to 6..16, so 4 becomes 6
    // and 72 becomes 16.
    const SFontDesc old{"Old", 9, 161, 3};
    for (const auto& c : cases) {
        const SFontDesc f = ChosenFont(old, "New", c.size, c.bold, c.italic);
        EXPECT_TRUE(SameFont(f, {"New", c.wantSize, 161, c.wantStyle})) << c.size;
    }
}

// The font dialog's offer: fixed-pitch families found by their letters' widths (the
// Liberation families installed with the build give both kinds), sizes 6 to 16.
TEST(DialogRules, FontDialogOffersFixedPitchFamiliesAndSizesSixToSixteen) {
    // Needed before any family is measured, since some names in the table are judged by the
    // letters of their substitutes.
    RegisterFontSubstitutions();
    const struct {
        const char* family;
        bool fixed;
    } cases[] = {{"Liberation Mono", true},
                 {"Courier New", true},  // drawn by Liberation Mono
                 {"Liberation Sans", false},
                 {"Liberation Serif", false},
                 {"MS Sans Serif", false}};
    for (const auto& c : cases)
        EXPECT_EQ(FixedPitchFamily(QString::fromLatin1(c.family)), c.fixed) << c.family;
    // The argument true asks for fixed-pitch families only. The checks below require that list to
    // be a strictly smaller part of the full one.
    const QStringList all = FamiliesOffered(false), body = FamiliesOffered(true);
    EXPECT_TRUE(all.contains(QStringLiteral("Liberation Sans")));
    EXPECT_TRUE(all.contains(QStringLiteral("Liberation Mono")));
    EXPECT_TRUE(body.contains(QStringLiteral("Liberation Mono")));
    EXPECT_FALSE(body.contains(QStringLiteral("Liberation Sans")));
    EXPECT_LT(body.size(), all.size());
    for (const QString& f : body) {
        EXPECT_TRUE(all.contains(f)) << f.toStdString();
        EXPECT_TRUE(FixedPitchFamily(f)) << f.toStdString();
    }
    // The parentheses keep the preprocessor from splitting the braced list at its commas into
    // extra macro arguments.
    EXPECT_EQ(SizesOffered(), (QList<int>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST(DialogRules, PrintParametersShownInTheirControlsRanges) {
    SPrintParm in;
    in.fNewPage = true;
    in.fCenter = false;
    in.fTabNum = true;
    SPrintParm s = PrintParmShown(in);  // the defaults are all in range
    EXPECT_TRUE(s.fNewPage);
    EXPECT_FALSE(s.fCenter);
    EXPECT_TRUE(s.fTabNum);
    EXPECT_EQ(std::tie(s.iPrtHead, s.iPrtNumPg, s.dFrame, s.dHead, s.mLeft, s.mTop, s.mRight,
                       s.mBottom, s.Orient),
              std::make_tuple(1, 0, 4, 2, 15, 15, 10, 10, 0));

    in = {};
    // All values but mRight lie just or far outside one end of their range and must move to that
    // end: iPrtHead 7 becomes 2, dFrame 0 becomes 1, mBottom -20 becomes 5. The other end of each
    // range is not tried here.
    in.iPrtHead = 7;
    in.iPrtNumPg = -1;
    in.dFrame = 0;
    in.dHead = 21;
    in.mLeft = 4;
    in.mTop = 31;
    in.mRight = 12;  // in range, off the step: kept
    in.mBottom = -20;
    in.Orient = 2;
    s = PrintParmShown(in);
    EXPECT_EQ(std::tie(s.iPrtHead, s.iPrtNumPg, s.dFrame, s.dHead, s.mLeft, s.mTop, s.mRight,
                       s.mBottom, s.Orient),
              std::make_tuple(2, 0, 1, 20, 5, 30, 12, 5, 1));
}

// Style 1 is italic, 2 bold and 3 both. The code is not read as a bit mask: 5 has the lowest bit
// set, yet gives a plain font and reads back as 0.
TEST(QtFonts, EngineFontsAsQtFonts) {
    const struct {
        int style;
        bool bold, italic, back;  // back: the style code read back from the Qt font
    } cases[] = {
        {0, false, false, true}, {1, false, true, true},   {2, true, false, true},
        {3, true, true, true},   {5, false, false, false},
    };
    for (const auto& c : cases) {
        const QFont q = ToQFont({"MS Sans Serif", 11, 204, c.style});
        EXPECT_EQ(q.bold(), c.bold) << c.style;
        EXPECT_EQ(q.italic(), c.italic) << c.style;
        EXPECT_EQ(q.pointSize(), 11);
        // The character set is handed in by the caller rather than read from the Qt font.
        const SFontDesc back = FromQFont(q, 204);
        EXPECT_TRUE(SameFont(back, {"MS Sans Serif", 11, 204, c.back ? c.style : 0}));
    }
    // The name as written, never the substitute drawn; a Cyrillic name through CP1251.
    RegisterFontSubstitutions();
    EXPECT_EQ(FromQFont(ToQFont({"Courier New", 9, 204, 0}), 0).Name, "Courier New");
    EXPECT_EQ(FromQFont(ToQFont({W("Шрифт"), 9, 204, 0})).Name, W("Шрифт"));
    // Underline is not kept.
    QFont u(QStringLiteral("Liberation Sans"), 10);
    u.setUnderline(true);
    EXPECT_EQ(FromQFont(u).Style, 0);
}

// Qt keeps substitutions for the whole process, and the other tests register them too, so repeated
// calls must not add to the list.
TEST(QtFonts, SubstitutesRegisteredOnce) {
    RegisterFontSubstitutions();
    RegisterFontSubstitutions();
    const struct {
        const char* name;
        const char* substitute;
    } cases[] = {{"MS Sans Serif", "Liberation Sans"},
                 {"Microsoft Sans Serif", "Liberation Sans"},
                 {"Courier New", "Liberation Mono"}};
    for (const auto& c : cases) {
        const QStringList subs = QFont::substitutes(QString::fromLatin1(c.name));
        const auto same = std::count_if(subs.begin(), subs.end(), [&](const QString& s) {
            return s.compare(QString::fromLatin1(c.substitute), Qt::CaseInsensitive) == 0;
        });
        // A count of 0 means the substitute was never registered, 2 that a repeated call added it
        // again. Case is ignored, so a second spelling would count as a duplicate.
        EXPECT_EQ(same, 1) << c.name;
        // What is drawn for the name.
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(c.name), 10)).family(),
                  QString::fromLatin1(c.substitute))
            << c.name;
    }
}

}  // namespace
}  // namespace korvat
