// The pictures of the data completeness diagram: the cells in their colours, the year
// header, the key captions, the row keys, the colour legend and the whole picture for
// saving, drawn from the diagram's cells on demand.
#include "charts/FulGapPicture.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <vector>

#include "platform/BmpFile.h"
#include "platform/Cp1251.h"
#include "platform/FileIo.h"
#include "platform/JpegImage.h"
#include "platform/QtText.h"

namespace korvat {

namespace {

// These colours hold red in the low byte, then green, then blue, the reverse of QRgb: 65535 gives
// red 255, green 255, blue 0. The top byte is ignored.
QRgb Rgb(int32_t bgr) {
    const auto u = static_cast<uint32_t>(bgr);
    return qRgb(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF),
                static_cast<int>((u >> 16) & 0xFF));
}

QImage Blank(int w, int h, int32_t bgr) {
    // Negative sizes become 0, which gives a null image; the renderers test for that before they
    // paint.
    QImage img(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
    if (!img.isNull()) img.fill(Rgb(bgr));
    return img;
}

QFont NoAntialias(QFont f) {
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

}  // namespace

// JPEG and PNG are encoded in memory first, so a failed encoding never reaches the file. Any
// format other than "jpg" and "png" is written as BMP. The row stride is passed along because
// QImage pads rows to 4 bytes: 5 pixels take 15 bytes in a row of 16.
bool SaveFulGapPicture(const QImage& img, std::string_view path, std::string_view format) {
    if (img.isNull()) return false;
    const QImage bgr = img.convertToFormat(QImage::Format_BGR888);
    if (format == "jpg") {
        const std::string data = EncodeJpeg(bgr.constBits(), bgr.width(), bgr.height(),
                                            static_cast<int>(bgr.bytesPerLine()));
        return !data.empty() && WriteFileAtomic(path, data);
    }
    if (format == "png") {
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        if (!img.save(&buf, "PNG")) return false;
        return WriteFileAtomic(
            path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    }
    return SaveBmp24(path, bgr.constBits(), bgr.width(), bgr.height(),
                     static_cast<int>(bgr.bytesPerLine()));
}

// Only the text after the last dot counts, in any letter case: a.JPEG gives "jpg", while a.tif or
// a name without a dot gives "bmp".
std::string FulGapFormatOf(std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return "bmp";
    const std::string ext = LowerCase(path.substr(dot + 1));
    if (ext == "jpg" || ext == "jpeg") return "jpg";
    if (ext == "png") return "png";
    return "bmp";
}

int32_t GetPrcColor(int index) {
    const int i = std::clamp(index, 0, 99);
    static constexpr int kBase[5][3] = {
        {0, 255, 255}, {0, 255, 0}, {0, 128, 255}, {255, 0, 255}, {255, 0, 0}};
    int c[3] = {kBase[i / 20][0], kBase[i / 20][1], kBase[i / 20][2]};
    for (int& v : c) {
        switch ((i % 20) / 5) {
            case 0:
                // The lightest shade raises the empty channels and leaves the full ones alone:
                // index 0 gives {100, 255, 255}.
                if (v == 0) v = 100;
                break;
            case 1:
                break;
            case 2:
                if (v == 255) {
                    v = 220;
                } else if (v == 128) {
                    v = 110;
                }
                break;
            default:
                // Only full channels are dimmed here, so 128 stays: index 55 gives {0, 128, 180}.
                if (v == 255) v = 180;
                break;
        }
    }
    return c[0] + 256 * c[1] + 65536 * c[2];
}

SFulGapMetrics SFulGapMetrics::Of(const QFont& tabFont) {
    SFulGapMetrics m;
    m.Tab = NoAntialias(tabFont);
    m.Small = NoAntialias(QFont("MS Sans Serif"));
    // In pixels: a small point size left labels of five-pixel digits on screens of 96 dpi.
    m.Small.setPixelSize(10);
    const QFontMetrics fm(m.Tab);
    // H is a divisor in the row arithmetic, and one pixel of each row is the blank line between
    // rows, so 2 is the least height that still shows a cell.
    m.H = std::max(fm.height(), 2);
    m.W = std::max(fm.horizontalAdvance(QStringLiteral("0")), 1);
    m.HeadH = fm.height() + 6;
    return m;
}

int32_t VFulGapPicture::CodeColour(uint8_t code) const {
    // Codes up to 99 index the percentage colours directly, so a special code has to lie above 99
    // to reach the switch. Codes it does not know come out white.
    if (code <= 99) return GetPrcColor(code);
    switch (code) {
        case VFulGap::kPresentCode:
            return kFgPresent;
        case VFulGap::kSurplusCode:
            return kFgSurplus;
        case VFulGap::kListedCode:
            return kFgListed;
        default:
            return kFgWhite;
    }
}

// Finds the colour of one pixel by the same geometry as RenderDiagram; a change to the margins,
// row pitch or year width must be made in both. Points outside the diagram are white.
int32_t VFulGapPicture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= g_.diagW_ || y >= g_.diagH_) return kFgWhite;
    // A year is one line pixel and 12 months of d_ pixels. With d_ = 2 it takes 25, so x = 53
    // falls in year 2 at offset 3, which is month (3 - 1) / 2 = 1, both counted from 0.
    const int yw = 12 * g_.d_ + 1;
    const int yi = x / yw, within = x % yw;
    // Tested before the rows, so the lines run the full height; yi equal to years_ is the line
    // that closes the last year.
    if (within == 0 && yi <= g_.years_) return 0;  // the year lines
    // Integer division rounds towards zero, so without the test on y the pixels above the first
    // row would count as row 0.
    if (yi >= g_.years_ || y < 3) return kFgWhite;
    const int r = (y - 2) / g_.m_.H;
    if ((y - 2) % g_.m_.H == 0 || r >= g_.rows_) return kFgWhite;
    const int m = (within - 1) / g_.d_;
    return CodeColour(g_.cells_[(static_cast<size_t>(r) * static_cast<size_t>(g_.years_) +
                                 static_cast<size_t>(yi)) *
                                    12 +
                                static_cast<size_t>(m)]);
}

// Columns are sorted out once for the whole image and codes become colours through a table, so the
// inner loop only looks things up. Parts of the rectangle outside the diagram stay white.
QImage VFulGapPicture::RenderDiagram(int x, int y, int w, int h) const {
    QImage img = Blank(w, h, kFgWhite);
    if (img.isNull()) return img;
    const int yw = 12 * g_.d_ + 1;
    // The cell (or the year line, -1; nothing, -2) of each column.
    std::vector<int> col(static_cast<size_t>(w));
    for (int i = 0; i < w; ++i) {
        const int px = x + i;
        if (px < 0 || px >= g_.diagW_) {
            col[static_cast<size_t>(i)] = -2;
            continue;
        }
        const int yi = px / yw, within = px % yw;
        if (within == 0 && yi <= g_.years_) {
            col[static_cast<size_t>(i)] = -1;
        } else if (yi >= g_.years_) {
            col[static_cast<size_t>(i)] = -2;
        } else {
            col[static_cast<size_t>(i)] = yi * 12 + (within - 1) / g_.d_;
        }
    }
    // One entry for each value of a byte, so no cell code can index past the table.
    QRgb lut[256];
    for (int c = 0; c < 256; ++c) lut[c] = Rgb(CodeColour(static_cast<uint8_t>(c)));
    const QRgb black = qRgb(0, 0, 0);
    for (int j = 0; j < h; ++j) {
        const int py = y + j;
        if (py < 0 || py >= g_.diagH_) continue;
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(j));
        // The -1 keeps the top three pixel lines out of row 0; only the year lines are drawn
        // there.
        const int r = py >= 3 ? (py - 2) / g_.m_.H : -1;
        const bool inRow = r >= 0 && r < g_.rows_ && (py - 2) % g_.m_.H != 0;
        const uint8_t* rowCells =
            inRow ? g_.cells_.data() + static_cast<size_t>(r) * static_cast<size_t>(g_.years_) * 12
                  : nullptr;
        for (int i = 0; i < w; ++i) {
            const int c = col[static_cast<size_t>(i)];
            if (c == -1) {
                line[i] = black;
            } else if (c >= 0 && rowCells) {
                // On the blank line between rows rowCells is null, and the white of the fresh
                // image remains.
                line[i] = lut[rowCells[c]];
            }
        }
    }
    return img;
}

QImage VFulGapPicture::RenderYears(int x, int w) const {
    QImage img = Blank(w, g_.m_.HeadH, kFgBtnFace);
    if (img.isNull() || g_.years_ == 0) return img;
    const int yw = 12 * g_.d_ + 1;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    // The largest labels that fit a year: narrow years (2 pixels a month) get smaller ones.
    QFont small = g_.m_.Small;
    const int most = std::max(small.pixelSize(), 6);
    // If no size fits, the loop leaves 6 pixels set and the labels are drawn at that size. With d_
    // = 2 the four digits have to fit 22 pixels.
    for (int px = most; px >= 6; --px) {
        small.setPixelSize(px);
        if (QFontMetrics(small).horizontalAdvance(QStringLiteral("0000")) <= 12 * g_.d_ - 2) break;
    }
    p.setFont(small);
    p.setPen(Qt::black);
    const QFontMetrics fm(small);
    const int labelW = fm.horizontalAdvance(QStringLiteral("0000"));
    // One more year on each side lets labels that are partly in view be drawn. With years 25 wide,
    // x = 100 and w = 50 give j from 3 to 7. When j reaches years_, only the closing line is
    // drawn.
    const int j0 = std::max(0, x / yw - 1), j1 = std::min(g_.years_, (x + w) / yw + 1);
    for (int j = j0; j <= j1; ++j) {
        if (j < g_.years_) {
            const int lx = j * yw + (12 * g_.d_ - labelW) / 2 - x;
            p.drawText(QRect(lx, 2, labelW + 8, g_.m_.HeadH - 2), Qt::AlignLeft | Qt::AlignTop,
                       QString::number(g_.y0_ + j));
        }
        p.drawLine(j * yw - x, 0, j * yw - x, g_.m_.HeadH - 1);
    }
    return img;
}

QImage VFulGapPicture::RenderKeyHeader() const {
    QImage img = Blank(g_.keyW_, g_.m_.HeadH, kFgBtnFace);
    if (img.isNull()) return img;
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(g_.m_.Tab);
    p.setPen(Qt::black);
    int x = 4;
    for (int c : g_.keyCols_) {
        const STabFld& f = g_.per_.Flds[static_cast<size_t>(c)];
        // The caption is cut to the field's width so that it cannot run into the next column; a
        // negative width counts as 0.
        const std::string cap = f.FullName.substr(0, static_cast<size_t>(std::max(f.W, 0)));
        p.drawText(QRect(x, 2, (f.W + 1) * g_.m_.W, g_.m_.HeadH - 2), Qt::AlignLeft | Qt::AlignTop,
                   ToQString(cap));
        // The extra character is the gap between columns: a field 5 wide with 7-pixel characters
        // advances x by 42. The start at 4 matches the left margin of the row keys.
        x += (f.W + 1) * g_.m_.W;
    }
    return img;
}

QImage VFulGapPicture::RenderRowKeys(int y, int h) const {
    QImage img = Blank(g_.keyW_, h, kFgInfoBk);
    if (img.isNull()) return img;
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(g_.m_.Tab);
    p.setPen(Qt::black);
    // A spare row at each end covers rows partly in view: y = 100, h = 28 and H = 14 give rows 6
    // to 10, and the image clips what falls outside.
    const int r0 = std::max(0, (y - 2) / g_.m_.H - 1);
    const int r1 = std::min(g_.rows_ - 1, (y + h) / g_.m_.H + 1);
    for (int r = r0; r <= r1; ++r) {
        const int top = 2 + r * g_.m_.H - y;
        if (g_.RowMarked(r))
            p.fillRect(QRect(0, top + 1, g_.keyW_, g_.m_.H - 1), QColor(Rgb(kFgMarked)));
        const std::string_view l = g_.pLines_[static_cast<size_t>(r)];
        // The key is the first P_ - 1 bytes of the row's line. Without the max, a negative length
        // would turn into a huge size_t and take the whole line.
        const std::string key(l.substr(0, static_cast<size_t>(std::max(g_.P_ - 1, 0))));
        p.drawText(QRect(4, top, g_.keyW_ - 4, g_.m_.H), Qt::AlignLeft | Qt::AlignTop,
                   ToQString(key));
    }
    return img;
}

// Needs no diagram, so it is static. The 22 boxes stand 24 pixels apart with 8 at each end: 8 + 22
// * 24 + 8 = 544.
QImage VFulGapPicture::Legend() {
    QFont f = NoAntialias(QFont("MS Sans Serif"));
    f.setPixelSize(10);
    const QFontMetrics fm(f);
    const int th = fm.height();
    const int height = 2 * th + 8;
    QImage img = Blank(544, height, kFgBtnFace);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(f);
    for (int c = 0; c < 22; ++c) {
        const int left = 8 + 24 * c;
        // The label is the upper end of a band and the colour comes from its lower end: box 4
        // reads 20 and shows index 15, box 20 reads 100 and shows index 95. The first and last
        // boxes are the two special colours.
        const int32_t colour = c == 0 ? kFgPresent : c == 21 ? kFgSurplus : GetPrcColor(5 * c - 5);
        const QString label = c == 0    ? QStringLiteral("0")
                              : c == 21 ? QStringLiteral("Ош")
                                        : QString::number(5 * c);
        p.setPen(Qt::black);
        p.drawText(QRect(left, 2, 23, th), Qt::AlignRight | Qt::AlignTop, label);
        p.fillRect(QRect(left, th + 4, 23, th), QColor(Rgb(colour)));
    }
    return img;
}

// Puts the legend, centred, above the headers and the rows. Too large a picture loses its right
// and bottom parts and is not scaled; *cut reports that, and cut may be null.
QImage VFulGapPicture::Composite(bool* cut) const {
    const QImage legend = Legend();
    // The sizes are 64-bit so that neither the sums nor w * h below can overflow an int.
    int64_t w = std::max<int64_t>(legend.width(), static_cast<int64_t>(g_.keyW_) + g_.diagW_);
    int64_t h = static_cast<int64_t>(legend.height()) + g_.m_.HeadH + g_.diagH_;
    bool c = false;
    if (w > kMaxSide) {
        w = kMaxSide;
        c = true;
    }
    if (h > kMaxSide) {
        h = kMaxSide;
        c = true;
    }
    if (w * h > kMaxPixels) {
        // The pixel limit is met by dropping rows, but the legend, the header and one pixel line
        // of the body are kept even if that exceeds the limit.
        h = std::max<int64_t>(kMaxPixels / w, legend.height() + g_.m_.HeadH + 1);
        c = true;
    }
    if (cut) *cut = c;
    QImage img = Blank(static_cast<int>(w), static_cast<int>(h), kFgBtnFace);
    if (img.isNull()) return img;
    QPainter p(&img);
    p.drawImage(static_cast<int>((w - legend.width()) / 2), 0, legend);
    const int top = legend.height();
    // When the keys alone fill the allowed width this is zero or less, and the year header and the
    // cells are left out.
    const int dw = static_cast<int>(std::min<int64_t>(g_.diagW_, w - g_.keyW_));
    p.drawImage(0, top, RenderKeyHeader());
    if (dw > 0) p.drawImage(g_.keyW_, top, RenderYears(0, dw));
    // The rows in strips, so that no painter coordinate grows large.
    const int body = static_cast<int>(h) - top - g_.m_.HeadH;
    constexpr int kStrip = 4096;
    // A body of 10000 pixels is drawn in strips of 4096, 4096 and 1808.
    for (int y = 0; y < body; y += kStrip) {
        const int sh = std::min(kStrip, body - y);
        p.drawImage(0, top + g_.m_.HeadH + y, RenderRowKeys(y, sh));
        if (dw > 0) p.drawImage(g_.keyW_, top + g_.m_.HeadH + y, RenderDiagram(0, y, dw, sh));
    }
    return img;
}

}  // namespace korvat
