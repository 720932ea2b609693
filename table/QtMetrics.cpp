/*
 * Measures text by turning the font description into a QFont and asking QFontMetrics, against the
 * device when one is set, so that a printer's own resolution counts.
 */
#include "table/QtMetrics.h"

#include <QFont>
#include <QFontMetrics>

#include "platform/QtText.h"

namespace korvat {

namespace {

QFont ToQFont(const SFontDesc& f) {
    QFont q(ToQString(f.Name), f.Size);
    // Style is a bit set: 1 is italic, 2 is bold and 3 is both.
    q.setBold(f.Style & 2);
    q.setItalic(f.Style & 1);
    return q;
}

}  // namespace

int VQtMetrics::Height(const SFontDesc& font, std::string_view text) const {
    const QFontMetrics m =
        device_ ? QFontMetrics(ToQFont(font), device_) : QFontMetrics(ToQFont(font));
    return m.boundingRect(ToQString(text)).height();
}

int VQtMetrics::Width(const SFontDesc& font, std::string_view text) const {
    const QFontMetrics m =
        device_ ? QFontMetrics(ToQFont(font), device_) : QFontMetrics(ToQFont(font));
    return m.horizontalAdvance(ToQString(text));
}

}  // namespace korvat
