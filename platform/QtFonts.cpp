#include "platform/QtFonts.h"

#include <QFontInfo>
#include <QStringList>
#include <cmath>

#include "platform/QtText.h"

namespace korvat {

void RegisterFontSubstitutions() {
    const QString sans = QStringLiteral("Liberation Sans"),
                  mono = QStringLiteral("Liberation Mono");
    for (const char* name : {"MS Sans Serif", "Microsoft Sans Serif"}) {
        // Looking first keeps repeated calls from listing the same substitute twice.
        if (!QFont::substitutes(QString::fromLatin1(name)).contains(sans))
            QFont::insertSubstitution(QString::fromLatin1(name), sans);
    }
    if (!QFont::substitutes(QStringLiteral("Courier New")).contains(mono))
        QFont::insertSubstitution(QStringLiteral("Courier New"), mono);
}

QFont ToQFont(const SFontDesc& f) {
    QFont q(ToQString(f.Name));
    // A size of zero or less leaves Qt's default size in place.
    if (f.Size > 0) q.setPointSize(f.Size);
    // 1 is italic, 2 bold and 3 both. Whole values are compared, not bits, so 6 gives neither.
    q.setBold(f.Style == 2 || f.Style == 3);
    q.setItalic(f.Style == 1 || f.Style == 3);
    return q;
}

SFontDesc FromQFont(const QFont& f, int charset) {
    SFontDesc d;
    d.Name = FromQString(f.family());
    // A font given in pixels has no point size; the screen's resolution tells it.
    const double pt = f.pointSizeF() > 0 ? f.pointSizeF() : QFontInfo(f).pointSizeF();
    // Rounded to whole points: 8.25 becomes 8.
    d.Size = static_cast<int>(std::lround(pt));
    d.Charset = charset;
    d.Style = (f.bold() ? 2 : 0) + (f.italic() ? 1 : 0);
    return d;
}

}  // namespace korvat
