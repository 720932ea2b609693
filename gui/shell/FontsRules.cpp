/*
 * Holds the decisions behind the two dialogs as plain functions over records, with no window
 * involved. The fonts dialog fills its copies with FontsEditFrom, changes them through the default
 * setters and ChosenFont, and returns them with StoreFontsEdit. The families offered come from the
 * Qt font database, filtered by its flags and by measuring.
 */
#include "gui/shell/FontsRules.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <cmath>

namespace korvat {

SFontsEdit FontsEditFrom(const SVieParm& v) {
    SFontsEdit e;
    e.TitFont = v.TitFont;
    e.HeadFont = v.HeadFont;
    e.TabFont = v.TabFont;
    e.IntTL = kRangeIntTL.Clamp(v.IntTL);
    e.IntTT = kRangeIntTT.Clamp(v.IntTT);
    return e;
}

void SetDefaultFonts(SFontsEdit& e, const SFontDesc& defFont) {
    e.TitFont = e.HeadFont = e.TabFont = defFont;
    e.TitFont.Name = kDefTitleFontName;
    // With a default size of 10 the title becomes 11, the header 11 - 2 = 9, and the body stays
    // 10.
    e.TitFont.Size = defFont.Size + 1;
    e.TitFont.Style = 2;
    e.HeadFont = e.TitFont;
    e.HeadFont.Size = e.TitFont.Size - 2;
}

void SetDefaultIntervals(SFontsEdit& e) {
    e.IntTL = kDefIntTL;
    e.IntTT = kDefIntTT;
}

void StoreFontsEdit(const SFontsEdit& e, SVieParm& v) {
    v.TitFont = e.TitFont;
    v.HeadFont = e.HeadFont;
    v.TabFont = e.TabFont;
    v.IntTL = e.IntTL;
    v.IntTT = e.IntTT;
}

std::string FontCaption(const SFontDesc& f) { return f.Name + ", " + std::to_string(f.Size); }

SFontDesc ChosenFont(const SFontDesc& old, const std::string& name, int size, bool bold,
                     bool italic) {
    SFontDesc f = old;
    f.Name = name;
    f.Size = kRangeFontSize.Clamp(size);
    // Bold counts 2 and italic 1, so both together give 3.
    f.Style = (bold ? 2 : 0) + (italic ? 1 : 0);
    return f;
}

bool FixedPitchFamily(const QString& family) {
    QFont f(family);
    f.setPixelSize(40);  // large enough that rounding hides no difference
    f.setKerning(false);
    const QFontMetricsF m(f);
    // W is the reference: one sample character more than 0.01 pixel off rejects the family, as
    // does a reference with no width.
    const qreal w = m.horizontalAdvance(QLatin1Char('W'));
    if (w <= 0) return false;
    for (const QChar c : QStringLiteral("il.1 mMЖшщы|")) {
        if (std::abs(m.horizontalAdvance(c) - w) > 0.01) return false;
    }
    return true;
}

QStringList FamiliesOffered(bool fixedPitchOnly) {
    QStringList out;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family)) continue;
        if (!QFontDatabase::isSmoothlyScalable(family)) continue;
        // Measuring comes last, so families already rejected are not measured.
        if (fixedPitchOnly && !FixedPitchFamily(family)) continue;
        out << family;
    }
    return out;
}

QList<int> SizesOffered() {
    QList<int> sizes;
    for (int s = kRangeFontSize.Min; s <= kRangeFontSize.Max; s += kRangeFontSize.Step) sizes << s;
    return sizes;
}

SPrintParm PrintParmShown(const SPrintParm& p) {
    // Works on a copy, so fields without a clamp below pass through unchanged.
    SPrintParm s = p;
    s.iPrtHead = kRangePrtHead.Clamp(p.iPrtHead);
    s.iPrtNumPg = kRangePrtNumPg.Clamp(p.iPrtNumPg);
    s.dFrame = kRangeFrame.Clamp(p.dFrame);
    s.dHead = kRangeHeadRule.Clamp(p.dHead);
    s.mLeft = kRangeMargin.Clamp(p.mLeft);
    s.mTop = kRangeMargin.Clamp(p.mTop);
    s.mRight = kRangeMargin.Clamp(p.mRight);
    s.mBottom = kRangeMargin.Clamp(p.mBottom);
    s.Orient = kRangeOrient.Clamp(p.Orient);
    return s;
}

}  // namespace korvat
