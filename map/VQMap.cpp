/*
 * Draws a raster map of a geographic window from a folder of JPEG tiles. The constructor reads the
 * map's settings and then the index QMap.ini, and sets ok_ only once the level lists have passed
 * their range checks, which lets SetLvl and GetMap divide by those values. GetMap chooses a level,
 * crops the tiles that meet the window, joins them into a mosaic, recolours it through ConvRGB if
 * asked, and scales it to the target rectangle. Telescop enlarges a finished picture. Names of
 * damaged tiles are remembered between calls, so that a tile already reported is not reported
 * again.
 */
#include "map/VQMap.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "map/MapGeo.h"
#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/JpegImage.h"
#include "platform/MemIniFile.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "platform/Text.h"

namespace korvat {

namespace {

constexpr long long kMaxMosaicPixels = kJpegMaxPixels;
constexpr int kMaxTiles = 4096;
// A tile of a whole number of pixels and at most the globe; at most this many pixels per
// degree, so that no step vanishes in the float sums of the walk.
constexpr double kMaxCells = 1e6;
constexpr double kMaxTileDegrees = 360;
constexpr double kMaxPixelsPerDegree = 1e7;

// A pixel position inside a tile of `size` pixels; what lies outside (or is no number) is
// held to the tile before it becomes an int.
int InTile(float v, int size) {
    // The negated comparison also catches NaN, which a plain v <= 0 would let through to the cast.
    if (!(v > 0)) return 0;
    if (v >= static_cast<float>(size)) return size;
    return static_cast<int>(v);
}

// File and key are joined by the error sink's own separator, with '|' standing in when there is no
// sink.
std::string Param(const VError* err, const std::string& file, const std::string& key) {
    return file + std::string(1, err ? err->Separator() : '|') + key;
}

}  // namespace

VQMap::VQMap(const MemIniFile* ini, VError* err) : err_(err) {
    if (!ini) return;
    const std::string descFolder = ExtractFilePath(ini->FileName());
    // A relative PathMap is resolved against the folder of the settings file.
    TileFolder = PathNormal(ini->ReadString("QMap", "PathMap", ""), descFolder, true);
    if (!DirectoryExists(TileFolder)) {
        if (err_) err_->PutErr(kMsgFolderMissing, DisplayPath(TileFolder));
        return;
    }
    // File names are appended directly to TileFolder here and in TileName, so it must end in a
    // separator.
    if (TileFolder.back() != '\\' && TileFolder.back() != '/') TileFolder += '\\';
    const std::string edges = ini->ReadString("Com", "Edges", "");
    std::vector<double> e = ParseReals(edges);
    if (edges.empty() || !SaneEdges(e)) {
        if (err_)
            err_->PutErr(edges.empty() ? kMsgParamMissing : kMsgParamInvalid,
                         Param(err_, ini->FileName(), "Edges"));
        return;
    }
    // Edges are listed in the order west, south, east, north.
    MapW = static_cast<float>(e[0]), MapS = static_cast<float>(e[1]),
    MapE = static_cast<float>(e[2]), MapN = static_cast<float>(e[3]);
    ColorCnv = ini->ReadBool("QMap", "ColorCnv", true);
    HalfTone = ini->ReadBool("QMap", "HalfTone", true);

    const std::string indexName = TileFolder + "QMap.ini";
    MemIniFile idx(indexName);
    const auto missing = [&](const char* key, bool empty) {
        if (err_)
            err_->PutErr(empty ? kMsgParamMissing : kMsgParamInvalid, Param(err_, indexName, key));
    };
    const std::string te = idx.ReadString("Com", "Edges", "");
    e = ParseReals(te);
    // Unlike the map's own edges above, the mosaic's must also run strictly from west to east and
    // from south to north.
    if (te.empty() || !SaneEdges(e) || !(e[0] < e[2]) || !(e[1] < e[3])) {
        missing("Edges", te.empty());
        return;
    }
    TileW = static_cast<float>(e[0]), TileS = static_cast<float>(e[1]),
    TileE = static_cast<float>(e[2]), TileN = static_cast<float>(e[3]);
    Prefix = std::string(Trim(idx.ReadString("Com", "Prefix", "")));
    if (Prefix.empty()) {
        missing("Prefix", true);
        return;
    }
    NLvl = idx.ReadInteger("Com", "nLvl", 0);
    // An absent nLvl reads as 0 and is reported as missing; 1 to 3 is reported as invalid, since
    // four levels are used below.
    if (NLvl == 0) {
        missing("nLvl", true);
        return;
    }
    if (NLvl < 4) {
        missing("nLvl", false);
        return;
    }
    // Each list gives one value per level; the first four are used. Counts and pixel sizes
    // are whole numbers from 1; steps in degrees lie within a tile's pixels and the globe.
    const auto list = [&](const char* key, auto& out, const std::vector<int>* cells) {
        const std::string t = idx.ReadString("Com", key, "");
        const std::vector<double> v = ParseReals(t);
        if (t.empty() || v.size() < 4) {
            missing(key, t.empty());
            return false;
        }
        for (size_t k = 0; k < 4; ++k) {
            // With cells given the list holds degrees and each value is checked against the pixel
            // size of its level: 256 pixels over 0.00001 degrees make 2.56e7 per degree, above the
            // limit. Without cells the values must be whole numbers.
            const bool ok = cells ? v[k] > 0 && v[k] <= kMaxTileDegrees &&
                                        (*cells)[k] / v[k] <= kMaxPixelsPerDegree
                                  : v[k] >= 1 && v[k] <= kMaxCells && v[k] == std::floor(v[k]);
            if (!ok) {
                missing(key, false);
                return false;
            }
            out.push_back(static_cast<typename std::decay_t<decltype(out)>::value_type>(v[k]));
        }
        return true;
    };
    // The pixel sizes must be read before the degree lists, which are checked against them. The
    // chain stops at the first bad list, so one message is given.
    if (!list("nVert", NVert, nullptr) || !list("nHorz", NHorz, nullptr) ||
        !list("hCell", HCell, nullptr) || !list("wCell", WCell, nullptr) ||
        !list("dVert", DVert, &HCell) || !list("dHorz", DHorz, &WCell))
        return;
    LvlThreshold = 1.9f;
    Enlarge = 1.2f;
    ok_ = true;
}

// The level counts from 1, column and row from 0: prefix "m", level 2, column 5, row 0 give
// m2_5_0.jpg.
std::string VQMap::TileName(int level, int column, int row) const {
    return TileFolder + Prefix + std::to_string(level) + "_" + std::to_string(column) + "_" +
           std::to_string(row) + ".jpg";
}

// Returns a level from 1 to 4. Each axis tries the fourth level first and steps down while the
// tiles would supply more than LvlThreshold pixels per target pixel; the lower of the two answers
// wins. A 256-pixel tile of 5 degrees, a 40-degree window and 600 target pixels give 3.41, too
// many; a 10-degree tile gives 1.71 and is taken.
int VQMap::SetLvl(TRect r, float west, float south, float east, float north) const {
    if (!ok_) return 1;
    // Whole degrees only: a window narrower than one degree counts as 0, which makes the ratio 0
    // and picks the fourth level on that axis.
    const float dy = std::trunc(north - south), dx = std::trunc(east - west);
    const auto pick = [&](const std::vector<int>& cell, const std::vector<float>& deg, float d,
                          int size) {
        int p = 3;
        for (; p >= 1; --p) {
            // A target without size rejects the levels one after another and ends at level 1,
            // avoiding a division by zero.
            if (size <= 0) continue;
            const float ratio = static_cast<float>(cell[static_cast<size_t>(p)]) * d /
                                deg[static_cast<size_t>(p)] / static_cast<float>(size);
            if (!(ratio > LvlThreshold)) break;
        }
        return std::max(p, 0);
    };
    return std::min(pick(HCell, DVert, dy, r.Height()), pick(WCell, DHorz, dx, r.Width())) + 1;
}

int VQMap::GetMap(QImage* bmp, TRect r, float west, float south, float east, float north) {
    if (!ok_ || !bmp) return -1;
    level_ = SetLvl(r, west, south, east, north);
    // level_ counts from 1, the level lists from 0.
    const size_t l = static_cast<size_t>(level_ - 1);
    if (NHorz[l] <= 0 || NVert[l] <= 0) return -1;
    // Pixels per degree at this level, vertically and horizontally.
    const float kv = static_cast<float>(HCell[l]) / DVert[l],
                kh = static_cast<float>(WCell[l]) / DHorz[l];
    const float dH = DHorz[l], dV = DVert[l];

    struct Piece {
        SJpegPicture pic;
        bool blank = false;
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    std::vector<std::vector<Piece>> columns;
    std::vector<std::string> damaged;
    int tiles = 0;
    // The walk starts just west of the window's first column and first row, so that a window
    // far east of the mosaic (a turned map, or a wild one) costs no empty steps.
    const double skipC = std::floor((static_cast<double>(west) - TileW) / dH);
    const double skipR = std::floor((static_cast<double>(TileN) - north) / dV);
    // Written as negations so that NaN is refused as well, and placed before the casts, which need
    // a value that fits an int.
    if (!(skipC < 1e7) || !(skipR < 1e7)) {
        if (err_) err_->PutErr(kMsgMapMosaicFailed, nullptr);
        return -1;
    }
    // Starting one column early leaves room for rounding; the walk itself drops a column that ends
    // before the window. Anything west of the mosaic starts at column 0.
    const int c0 = skipC > 1 ? static_cast<int>(skipC) - 1 : 0;
    // Held to NVert, so that a window south of the mosaic makes the row loop empty.
    const int r0 = std::min(skipR > 1 ? static_cast<int>(skipR) - 1 : 0, NVert[l]);
    for (int c = c0;; ++c) {
        // Every step counts, the columns passed too: a step lost in the float sums would
        // otherwise never reach the window.
        if (c - c0 > kMaxTiles) {
            if (err_) err_->PutErr(kMsgMapMosaicFailed, nullptr);
            return -1;
        }
        // Edges are computed from the column number rather than by repeated addition, so rounding
        // errors do not pile up along the walk.
        const float wc = TileW + static_cast<float>(c) * dH, ec = wc + dH;
        if (wc >= east) break;
        // A tile that merely touches the window's edge is not taken.
        if (ec <= west) continue;
        std::vector<Piece> col;
        for (int row = r0; row < NVert[l]; ++row) {
            if (row - r0 > kMaxTiles) {
                if (err_) err_->PutErr(kMsgMapMosaicFailed, nullptr);
                return -1;
            }
            const float tr = TileN - static_cast<float>(row) * dV, br = tr - dV;
            if (br >= north) continue;
            if (tr <= south) break;
            // This limit covers the tiles of all columns together, while the two above bound the
            // steps of a single walk.
            if (++tiles > kMaxTiles) {
                if (err_) err_->PutErr(kMsgMapMosaicFailed, nullptr);
                return -1;
            }
            Piece p;
            // Columns wrap round: with 36 columns, column 37 reads the file of column 1, so a
            // window may run past the mosaic's east edge. Rows do not wrap.
            const std::string name = TileName(level_, c % NHorz[l], row);
            const auto bytes =
                ReadRegularFile(name, kMaxSmallFile);  // a tile is a small regular file
            if (!bytes || !DecodeJpeg(*bytes, p.pic) || p.pic.Damaged) {
                // A damaged tile leaves a blank of its nominal size; the rest is drawn.
                if (!reported_.count(name)) damaged.push_back(name);
                // A new picture discards whatever was partly decoded, and the nominal size keeps
                // the neighbouring tiles in their places.
                p.pic = SJpegPicture{};
                p.pic.Width = WCell[l];
                p.pic.Height = HCell[l];
                p.blank = true;
            }
            const int tw = p.pic.Width, th = p.pic.Height;
            // Distances in degrees become pixel offsets within the tile: a tile starting at 30, a
            // window starting at 32 and 25.6 pixels per degree give 51.2, so the crop starts at
            // pixel 51.
            p.left = west > wc ? InTile((west - wc) * kh, tw) : 0;
            p.right = east < ec ? InTile((east - wc) * kh, tw) : tw;
            p.top = north < tr ? InTile((tr - north) * kv, th) : 0;
            p.bottom = south > br ? InTile((tr - south) * kv, th) : th;
            // The clamps keep right >= left and bottom >= top, so the widths and heights summed
            // below are never negative.
            p.left = std::clamp(p.left, 0, tw);
            p.right = std::clamp(p.right, p.left, tw);
            p.top = std::clamp(p.top, 0, th);
            p.bottom = std::clamp(p.bottom, p.top, th);
            col.push_back(std::move(p));
        }
        columns.push_back(std::move(col));
    }
    if (!damaged.empty() && err_) {
        std::string text = damaged.front();
        if (damaged.size() > 1) text += " (+" + std::to_string(damaged.size() - 1) + ")";
        err_->PutErr(kMsgTileNotShown, text);
        // Done only after a message was sent, so tiles found damaged without an error sink do not
        // count as reported.
        reported_.insert(damaged.begin(), damaged.end());
    }

    long long mw = 0, mh = 0, lastH = 0;
    for (const auto& col : columns) {
        long long h = 0;
        for (const auto& p : col) h += p.bottom - p.top;
        // The last tile of a column stands for the column's width; the mosaic is as high as the
        // highest column.
        if (!col.empty()) mw += col.back().right - col.back().left;
        mh = std::max(mh, h);
        lastH = h;
    }
    // The result is 0 here too, yet bmp is left as it was.
    if (mw <= 0 || lastH <= 0) return 0;  // the window misses the mosaic: nothing to draw
    // Both factors are long long, so the product does not overflow an int, and the limit is
    // applied before the image is allocated.
    if (mw * mh > kMaxMosaicPixels) {
        if (err_) err_->PutErr(kMsgMapMosaicFailed, nullptr);
        return -1;
    }
    QImage mosaic(static_cast<int>(mw), static_cast<int>(mh), QImage::Format_BGR888);
    if (mosaic.isNull()) {
        if (err_) err_->PutErr(kMsgMapMosaicFailed, nullptr);
        return -1;
    }
    mosaic.fill(Qt::white);
    int x = 0;
    for (const auto& col : columns) {
        int y = 0;
        for (const auto& p : col) {
            const int w = p.right - p.left;
            // A blank piece leaves the white fill showing. A tile wider than the last one of its
            // column could run past the end of a scan line, which the width test prevents; the
            // loop condition does the same for the height.
            if (!p.blank && x + w <= mosaic.width()) {
                for (int sy = p.top; sy < p.bottom && y + sy - p.top < mosaic.height(); ++sy)
                    std::memcpy(
                        mosaic.scanLine(y + sy - p.top) + 3 * x,
                        p.pic.Bgr.data() + (static_cast<size_t>(sy) * p.pic.Width + p.left) * 3,
                        static_cast<size_t>(w) * 3);
            }
            y += p.bottom - p.top;
        }
        if (!col.empty()) x += col.back().right - col.back().left;
    }
    // The picture is cut to the height of the last column when another column is higher.
    if (lastH < mh) mosaic = mosaic.copy(0, 0, static_cast<int>(mw), static_cast<int>(lastH));

    // A degree of longitude shortens towards the poles, so the width is reduced by the cosine for
    // the window's latitude: a factor of 0.5 turns 1000 pixels into 500.
    int width =
        static_cast<int>(static_cast<float>(mosaic.width()) * MapCos(WidthLatitude(south, north)));
    int height = mosaic.height();
    width = std::max(width, 1);
    FitInto(width, height, r.Width(), r.Height(), false);
    // Recolouring comes before scaling, because smoothing blends neighbouring pixels and would
    // change which colour rule they match.
    if (ColorCnv) ConvRGB(&mosaic, {0, 0, mosaic.width(), mosaic.height()});
    *bmp = mosaic
               .scaled(std::max(width, 1), std::max(height, 1), Qt::IgnoreAspectRatio,
                       HalfTone ? Qt::SmoothTransformation : Qt::FastTransformation)
               .convertToFormat(QImage::Format_BGR888);
    return 0;
}

// Recolours the part of r that lies inside the picture, with Right and Bottom exclusive. The first
// matching rule wins and a pixel matching none keeps its colour, as grey 100, 100, 100 does. The
// results need no clamping: the largest are 255 / 2 + 115 = 242 and 255 / 8 + 198 = 229.
void VQMap::ConvRGB(QImage* bmp, TRect r) {
    if (!bmp || bmp->isNull()) return;
    if (bmp->format() != QImage::Format_BGR888) *bmp = bmp->convertToFormat(QImage::Format_BGR888);
    const int x0 = std::max(r.Left, 0), x1 = std::min(r.Right, bmp->width());
    const int y0 = std::max(r.Top, 0), y1 = std::min(r.Bottom, bmp->height());
    for (int y = y0; y < y1; ++y) {
        uchar* row = bmp->scanLine(y);
        for (int x = x0; x < x1; ++x) {
            uchar* p = row + 3 * x;
            // The bytes of a BGR888 pixel are stored blue first.
            int B = p[0], G = p[1], R = p[2];
            const int m = (R + G + B) / 3;
            if (G > R && G > B) {
                // Halving and lifting narrows the range to 115 to 242: 40 becomes 135, 250 becomes
                // 240.
                G = G / 2 + 115;
            } else if (R > G && R > B) {
                R = R / 2 + 115;
            } else if (m < 80 && R < G && B > 100) {
                // Reached by dark blues such as R 20, G 40, B 150, whose mean is 70. It must stand
                // before the next rule, which would also accept them and make them light.
                R = 16, G = 16, B = 64;
            } else if (B > 100 || R + G < B) {
                // Red is kept while green and blue turn light: grey 200, 200, 200 becomes R 200, G
                // 223, B 227.
                G = G / 8 + 198, B = 227;
            }
            p[0] = static_cast<uchar>(B), p[1] = static_cast<uchar>(G),
            p[2] = static_cast<uchar>(R);
        }
    }
}

void VQMap::Telescop(QImage* bmp, TRect r) const {
    if (!bmp || bmp->isNull()) return;
    // With Enlarge at 1.2 a width of 500 asks for 600; FitInto then adjusts the pair to the target
    // rectangle. The lower bound of 1 in the scaling below matters because Qt returns a null image
    // for a zero size.
    int w = static_cast<int>(static_cast<float>(bmp->width()) * Enlarge);
    int h = static_cast<int>(static_cast<float>(bmp->height()) * Enlarge);
    FitInto(w, h, r.Width(), r.Height(), true);
    *bmp = bmp->scaled(std::max(w, 1), std::max(h, 1), Qt::IgnoreAspectRatio,
                       HalfTone ? Qt::SmoothTransformation : Qt::FastTransformation)
               .convertToFormat(QImage::Format_BGR888);
}

}  // namespace korvat
