/*
 * Reads a shapefile layer, groups its records into named objects and draws or labels them. Init
 * takes offsets from the .shx, names from the .dbf and geometry from the .shp; afterwards records_
 * holds file offsets and objects_ holds runs of them, sorted by name. Drawing reads the geometry
 * again each time: a head check fills Box, NParts and NPoints, or PntX and PntY, and the steps
 * after it use those members before the next read overwrites them. Labels come after shapes,
 * because a label's place is judged by the pixels already painted.
 */
#include "map/VShape.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "map/VColorGen.h"
#include "map/VDbfFile.h"
#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/ByteOrder.h"
#include "platform/Colour.h"
#include "platform/Cp1251.h"
#include "platform/FileIo.h"
#include "platform/MemIniFile.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "platform/QtText.h"
#include "platform/Text.h"

namespace korvat {

namespace {

class FileSource : public VShapeSource {
  public:
    explicit FileSource(ReadAtFile file) : file_(std::move(file)), size_(file_.Size()) {}
    int64_t Size() const override { return size_; }
    bool ReadAt(int64_t offset, void* buf, size_t n) override {
        // Subtracting from size_ keeps the test from overflowing, which offset + n could do for a
        // huge n.
        if (offset < 0 || offset > size_ || static_cast<int64_t>(n) > size_ - offset) return false;
        // A record's head, parts and points come in three reads close together: one block
        // read serves them all.
        if (offset >= blockAt_ &&
            offset + static_cast<int64_t>(n) <= blockAt_ + static_cast<int64_t>(blockLen_)) {
            std::memcpy(buf, block_ + (offset - blockAt_), n);
            return true;
        }
        // Reads over 2048 bytes go straight to the file and leave the block alone. In a long file
        // a 12-byte read at offset 100 loads bytes 100 to 4195, so the 20-byte read at 108 that
        // follows is a mere copy.
        if (n <= kBlock / 2) {
            const size_t want = static_cast<size_t>(std::min<int64_t>(kBlock, size_ - offset));
            const int64_t k = file_.ReadUpTo(offset, block_, want);
            if (k < static_cast<int64_t>(n)) {
                // The failed read may have overwritten part of block_, so its old range must not
                // match again.
                blockLen_ = 0;
                return false;
            }
            blockAt_ = offset;
            blockLen_ = static_cast<size_t>(k);
            std::memcpy(buf, block_, n);
            return true;
        }
        return file_.ReadAt(offset, buf, n);
    }

  private:
    static constexpr size_t kBlock = 4096;
    ReadAtFile file_;
    int64_t size_ = 0;
    int64_t blockAt_ = -1;
    size_t blockLen_ = 0;
    char block_[kBlock];
};

class MemorySource : public VShapeSource {
  public:
    explicit MemorySource(std::string b) : b_(std::move(b)) {}
    int64_t Size() const override { return static_cast<int64_t>(b_.size()); }
    bool ReadAt(int64_t offset, void* buf, size_t n) override {
        if (offset < 0 || offset > Size() || static_cast<int64_t>(n) > Size() - offset)
            return false;
        std::memcpy(buf, b_.data() + offset, n);
        return true;
    }

  private:
    std::string b_;
};

// Degrees to a pixel coordinate; far-away vertices are held where the rasteriser still
// works exactly (a few million pixels off the picture).
int ToPixel(float v) {
    constexpr float kFar = 4.0e6f;
    // The negated test sends NaN here too, so the cast below never sees a value that int cannot
    // hold.
    if (!(v > -kFar)) return static_cast<int>(-kFar);
    if (!(v < kFar)) return static_cast<int>(kFar);
    return static_cast<int>(v);
}

std::string Sep(const VError* err) { return std::string(1, err ? err->Separator() : '|'); }

// Takes the bottom-left pixel as the background and packs it with red in the low byte: red 1,
// green 2, blue 3 give 0x030201. Without a picture the answer is white.
int32_t TransparentOf(const QImage* bmp) {
    if (!bmp || bmp->isNull()) return 0xFFFFFF;
    const QRgb p = bmp->pixel(0, bmp->height() - 1);
    return static_cast<int32_t>(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16);
}

// The label font: the platform's default sans serif, drawn without smoothing so that every
// label pixel carries the label colour exactly (labels avoid each other by that colour).
QFont LabelFont(int points, std::string_view style) {
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                                  QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)substituted;
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleStrategy(QFont::NoAntialias);
    // Points become pixels at 96 to the inch, and the 36 rounds to nearest: 8 points give (768 +
    // 36) / 72 = 11.
    f.setPixelSize(std::max(1, (std::clamp(points, 1, 400) * 96 + 36) / 72));
    f.setBold(style.find('B') != std::string_view::npos);
    f.setItalic(style.find('I') != std::string_view::npos);
    f.setUnderline(style.find('U') != std::string_view::npos);
    return f;
}

}  // namespace

std::unique_ptr<VShapeSource> VShapeSource::OpenFile(std::string_view path) {
    ReadAtFile file;
    if (!file.Open(path)) return nullptr;
    return std::make_unique<FileSource>(std::move(file));
}

std::unique_ptr<VShapeSource> VShapeSource::FromBytes(std::string bytes) {
    return std::make_unique<MemorySource>(std::move(bytes));
}

// The painter of one drawing operation, begun on first use.
struct VShape::Canvas {
    explicit Canvas(QImage* b) : bmp(b) {}
    ~Canvas() {
        if (painter.isActive()) painter.end();
    }
    // After painter.end() the next call starts the painter again on the same bitmap with Qt's
    // default pen, brush and font, so these must be set after each restart. Null means there is
    // nothing to draw on.
    QPainter* P() {
        if (!painter.isActive() && bmp && !bmp->isNull()) {
            painter.begin(bmp);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
        }
        return painter.isActive() ? &painter : nullptr;
    }
    void SetColours(int32_t pen, int32_t brush) {
        if (QPainter* p = P()) {
            QPen qp(ToQColor(pen));
            qp.setWidth(1);
            qp.setCosmetic(true);
            p->setPen(qp);
            p->setBrush(QBrush(ToQColor(brush)));
        }
    }
    QImage* bmp;
    QPainter painter;
    QFont font;
};

// Reverses the byte order: 0x01020304 becomes 0x04030201. Unsigned shifts keep the sign bit from
// spreading.
int32_t VShape::RevInt(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return static_cast<int32_t>((u >> 24) | ((u >> 8) & 0xFF00) | ((u << 8) & 0xFF0000) |
                                (u << 24));
}

VShape::VShape(const SDscShape& dsc, float x1, float y1, float x2, float y2, VError* err)
    : wx1_(x1), wy1_(y1), wx2_(x2), wy2_(y2), err_(err), dsc_(dsc) {
    Init();
}

VShape::VShape(std::string_view dir, const MemIniFile* ini, std::string_view section, float x1,
               float y1, float x2, float y2, VError* err)
    : wx1_(x1), wy1_(y1), wx2_(x2), wy2_(y2), err_(err) {
    BuildDS(dir, ini, section);
    Init();
}

// Opens the .shp alone. Init does not run, so no objects are built and drawing goes by record
// offsets that the caller supplies.
VShape::VShape(std::string_view, std::string_view shpPath, float x1, float y1, float x2, float y2,
               VError* err)
    : shpPath_(shpPath), wx1_(x1), wy1_(y1), wx2_(x2), wy2_(y2), err_(err) {
    rad_ = 2;
    shp_ = VShapeSource::OpenFile(shpPath);
}

VShape::VShape(const SDscShape& dsc, std::string shp, std::string shx, std::string dbf, float x1,
               float y1, float x2, float y2, VError* err)
    : wx1_(x1),
      wy1_(y1),
      wx2_(x2),
      wy2_(y2),
      shxBytes_(std::move(shx)),
      dbfBytes_(std::move(dbf)),
      fromBytes_(true),
      err_(err),
      dsc_(dsc) {
    // The source must exist before Init, which opens a file only when fromBytes_ is false. Init
    // also moves shxBytes_ and dbfBytes_ away, so it can run only once.
    shp_ = VShapeSource::FromBytes(std::move(shp));
    Init();
}

VShape::~VShape() = default;

// Fills dsc_ from one ini section. Each early return reports its own fault and sets dscFault_,
// which keeps Init from reporting the same layer again.
void VShape::BuildDS(std::string_view dir, const MemIniFile* ini, std::string_view section) {
    if (!ini || !ini->SectionExists(section)) {
        if (err_) err_->PutErr(kMsgMapSectionMissing, std::string(section));
        dscFault_ = true;
        return;
    }
    const std::string file = ini->ReadString(section, "FileName", "");
    if (file.empty()) {
        if (err_) err_->PutErr(kMsgNoFileName, W("для шейпа"));
        dscFault_ = true;
        return;
    }
    dsc_.Name = ini->ReadString(section, "Name", "");
    std::string base(dir);
    if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
    dsc_.FileName = base + file;
    if (!FileExists(dsc_.FileName + ".shp")) {
        if (err_) err_->PutErr(kMsgFileNotFound, DisplayPath(dsc_.FileName + ".shp"));
        dscFault_ = true;
        return;
    }
    dsc_.Filter = ini->ReadString(section, "Filter", "");
    dsc_.DrawScale = ini->ReadInteger(section, "DrawScale", 0);
    dsc_.TextScale = ini->ReadInteger(section, "TextScale", dsc_.DrawScale);
    dsc_.KeyName = ini->ReadString(section, "KeyName", "");
    dsc_.KeyLen = ini->ReadInteger(section, "KeyLen", 0);
    dsc_.ObjName = ini->ReadString(section, "ObjName", "");
    dsc_.FontStyle = ini->ReadString(section, "FontStyle", "");
    dsc_.FontSize = ini->ReadInteger(section, "FontSize", 8);
    dsc_.PenColor = ini->ReadString(section, "PenColor", "");
    dsc_.BrushColor = ini->ReadString(section, "BrushColor", "");
    dsc_.FontColor = ini->ReadString(section, "FontColor", "");
    dsc_.Prec = ini->ReadInteger(section, "Prec", 1);
    dsc_.Rad = ini->ReadInteger(section, "Rad", 1);
    dsc_.PrcColOver = ini->ReadInteger(section, "PrcColOver", 50);
}

// The order matters: BuildOffsets yields the shape type and record count, then the .shp is opened,
// then Prepare walks the .dbf against both. offsets_ can go afterwards, as records_ keeps the
// offsets of the records on the map.
void VShape::Init() {
    shpPath_ = WithExtension(dsc_.FileName, ".shp");
    shxPath_ = WithExtension(dsc_.FileName, ".shx");
    dbfPath_ = WithExtension(dsc_.FileName, ".dbf");
    // Working copies held to what a picture can use, so that pixel sums cannot overflow.
    prec_ = std::clamp(dsc_.Prec, 0, kMaxPixels);
    rad_ = std::clamp(dsc_.Rad, 0, kMaxRad);
    // PlaceLabel compares this with the percentage of free pixels: 0 accepts even a fully covered
    // place, while 100 and 101 accept only a wholly free one.
    prcColOver_ = std::clamp(dsc_.PrcColOver, 0, 101);
    if (!fromBytes_ && (!FileExists(shpPath_) || !FileExists(shxPath_) || !FileExists(dbfPath_))) {
        // A description that named no file, or a missing one, was reported already: one
        // message for one fault.
        if (err_ && !dscFault_) err_->PutErr(kMsgDataFileNotFound, DisplayPath(shpPath_));
        return;
    }
    BuildOffsets();
    if (!fromBytes_) shp_ = VShapeSource::OpenFile(shpPath_);
    if (!shp_) {
        if (err_) err_->PutErr(kMsgDataFileNotFound, DisplayPath(shpPath_));
        offsets_.clear();
        return;
    }
    filesFound_ = true;
    Prepare();
    offsets_.clear();
    offsets_.shrink_to_fit();
}

void VShape::Fault(int64_t o, const char* what) {
    ++rejected_;
    if (reported_ || !err_) return;
    reported_ = true;  // one message per layer: a damaged file would otherwise flood the user
    err_->PutErr(kMsgLayerReadFailed,
                 shpPath_ + Sep(err_) + what + W(" пропущена, смещение ") + std::to_string(o));
}

// Fills shapeType_, nrec_ and offsets_ from the .shx, a 100-byte header followed by 8 bytes per
// record. On an early return offsets_ stays empty, and Prepare then does nothing.
void VShape::BuildOffsets() {
    std::string shx;
    if (fromBytes_) {
        shx = std::move(shxBytes_);
    } else if (auto b = ReadRegularFile(shxPath_, size_t{2} << 30)) {  // the format's own bound
        shx = std::move(*b);
    }
    if (shx.size() < 100) {
        if (err_)
            err_->PutErr(kMsgLayerReadFailed,
                         DisplayPath(shxPath_) + Sep(err_) + W("короткий заголовок"));
        return;
    }
    const auto* h = reinterpret_cast<const unsigned char*>(shx.data());
    shapeType_ = static_cast<int32_t>(LoadLe32(h + 32));
    // The length counts 16-bit words, header included: 90 words are 180 bytes, so (180 - 100) / 8
    // = 10 records.
    const int64_t words = static_cast<int32_t>(LoadBe32(h + 24));
    int64_t n = (2 * words - 100) / 8;
    const int64_t held = static_cast<int64_t>((shx.size() - 100) / 8);
    const bool known = shapeType_ == 1 || shapeType_ == 3 || shapeType_ == 5 || shapeType_ == 13 ||
                       shapeType_ == 15 || shapeType_ == 23 || shapeType_ == 25 || shapeType_ == 31;
    if (!known) {
        if (err_)
            err_->PutErr(kMsgLayerDescriptionInvalid,
                         shxPath_ + Sep(err_) + W("тип объектов ") + std::to_string(shapeType_));
        return;
    }
    // A count that the bytes present cannot back is cut to what they hold, and a negative one to
    // 0, so the loop below stays inside shx.
    if (n < 0 || n > held) {
        if (err_)
            err_->PutErr(kMsgLayerReadFailed, DisplayPath(shxPath_) + Sep(err_) +
                                                  W("число записей ") + std::to_string(n) +
                                                  W(", в файле ") + std::to_string(held));
        n = n < 0 ? 0 : held;
    }
    nrec_ = static_cast<int>(n);
    offsets_.resize(static_cast<size_t>(n));
    // Offsets are stored in words too. Widening before doubling avoids an overflow, and a negative
    // offset stays negative for ReadRecHead to refuse.
    for (int64_t i = 0; i < n; ++i)
        offsets_[static_cast<size_t>(i)] =
            2 * static_cast<int64_t>(static_cast<int32_t>(LoadBe32(h + 100 + 8 * i)));
}

// Reads the 8-byte record header and the shape type behind it. minContent is the number of content
// bytes the caller goes on to read: 20 for a point, 44 for the head of an outline. A record whose
// type differs from the layer's, a null shape included, is refused.
bool VShape::ReadRecHead(int64_t o, int32_t minContent) {
    unsigned char b[12];
    // Offsets below 100 would lie in the file header, and those above INT32_MAX would not fit
    // records_.
    if (!shp_ || o < 100 || o > INT32_MAX || !shp_->ReadAt(o, b, 12)) return false;
    RecNum = static_cast<int32_t>(LoadBe32(b));
    RecLen = static_cast<int32_t>(LoadBe32(b + 4));
    // The content length bounds what the record may hold; the record must also end in the file.
    const int64_t bytes = 2 * static_cast<int64_t>(RecLen);
    if (bytes < minContent || bytes > shp_->Size() - o - 8) return false;
    return static_cast<int32_t>(LoadLe32(b + 8)) == shapeType_;
}

bool VShape::ReadPoint(int64_t o) {
    if (!ReadRecHead(o, 20)) return false;
    unsigned char b[20];
    if (!shp_->ReadAt(o + 8, b, 20)) return false;
    PntType = static_cast<int32_t>(LoadLe32(b));
    PntX = LoadLeDouble(b + 4);
    PntY = LoadLeDouble(b + 12);
    return std::isfinite(PntX) && std::isfinite(PntY);
}

bool VShape::ReadPolyHead(int64_t o) {
    if (!ReadRecHead(o, 44)) return false;
    unsigned char b[44];
    if (!shp_->ReadAt(o + 8, b, 44)) return false;
    PolyType = static_cast<int32_t>(LoadLe32(b));
    for (int k = 0; k < 4; ++k) Box[k] = LoadLeDouble(b + 4 + 8 * k);
    NParts = static_cast<int32_t>(LoadLe32(b + 36));
    NPoints = static_cast<int32_t>(LoadLe32(b + 40));
    if (NParts <= 0 || NPoints <= 0) return false;
    // One part and five points need 44 + 4 + 80 = 128 bytes, so RecLen must be at least 64 words;
    // a longer record is accepted. As the record lies within the file, this also bounds the
    // buffers that ReadPolyBody allocates.
    if (44 + 4 * static_cast<int64_t>(NParts) + 16 * static_cast<int64_t>(NPoints) >
        2 * static_cast<int64_t>(RecLen))
        return false;
    for (double v : Box)
        if (!std::isfinite(v)) return false;
    return Box[0] <= Box[2] && Box[1] <= Box[3];
}

// Needs a successful ReadPolyHead for the same offset just before it, because the counts and the
// box come from the members. The body starts at o + 52, after 8 bytes of record header and 44 of
// content head.
bool VShape::ReadPolyBody(int64_t o) {
    partBuf_.resize(static_cast<size_t>(NParts));
    pointBuf_.resize(2 * static_cast<size_t>(NPoints));
    rawBuf_.resize(4 * static_cast<size_t>(NParts) + 16 * static_cast<size_t>(NPoints));
    if (!shp_->ReadAt(o + 52, rawBuf_.data(), rawBuf_.size())) return false;
    const unsigned char* p = rawBuf_.data();
    for (int32_t k = 0; k < NParts; ++k) {
        partBuf_[static_cast<size_t>(k)] = static_cast<int32_t>(LoadLe32(p + 4 * k));
        const int32_t v = partBuf_[static_cast<size_t>(k)];
        if (v < 0 || v >= NPoints) return false;
        // Starts must begin at 0 and rise strictly, so each part has at least one point, which
        // PolyRec relies on for poly.front(). With 10 points, starts 0, 4, 7 give parts of 4, 3
        // and 3 points, while 0, 4, 4 is refused.
        if (k == 0 ? v != 0 : v <= partBuf_[static_cast<size_t>(k) - 1]) return false;
    }
    p += 4 * static_cast<size_t>(NParts);
    for (size_t k = 0; k < pointBuf_.size(); ++k) {
        const double v = LoadLeDouble(p + 8 * k);
        if (!std::isfinite(v)) return false;
        // The box must hold every point, or the window tests would lie about the record.
        if (k % 2 == 0 ? (v < Box[0] || v > Box[2]) : (v < Box[1] || v > Box[3])) return false;
        pointBuf_[k] = v;
    }
    return true;
}

// Turns the raw files into records_ and objects_. Row i of the .dbf belongs to entry i of
// offsets_; it is kept if its geometry reads correctly and, for an outline, its box or, for a
// point, its position meets the map's edges. Names are then sorted, joined into runs and given
// colours.
void VShape::Prepare() {
    if (offsets_.empty()) return;
    std::unique_ptr<VDbfFile> dbf =
        fromBytes_ ? std::make_unique<VDbfFile>(std::move(dbfBytes_), dbfPath_, err_)
                   : std::make_unique<VDbfFile>(dbfPath_, err_);
    if (!dbf->Ok()) return;
    // Differing counts are reported but do not stop the work: .dbf rows beyond nrec_ are skipped
    // in the loop below.
    if (dbf->NRec() != nrec_ && err_)
        err_->PutErr(kMsgLayerReadFailed, DisplayPath(dbfPath_) + Sep(err_) + W("записей в .dbf ") +
                                              std::to_string(dbf->NRec()) + W(", в .shx ") +
                                              std::to_string(nrec_));
    dbf->SetFilter(dsc_.Filter);
    std::vector<int> widths;
    if (dsc_.KeyName.empty()) {
        dbf->SetFields(dsc_.ObjName + ";");
        widths = {80};
    } else {
        dbf->SetFields(dsc_.KeyName + ";" + dsc_.ObjName + ";");
        widths = {dsc_.KeyLen, 80};
    }
    std::string text;
    for (int i; (i = dbf->GetRec(text, widths)) >= 0;) {
        if (i >= nrec_) continue;
        const int64_t o = offsets_[static_cast<size_t>(i)];
        bool in;
        if (!IsPoly()) {
            if (!ReadPoint(o)) {
                Fault(o, W("запись точки").c_str());
                continue;
            }
            in = wx1_ <= PntX && PntX <= wx2_ && wy1_ <= PntY && PntY <= wy2_;
        } else {
            // The body is read here only as a test, so that a damaged outline is dropped now and
            // not met again at each drawing.
            if (!ReadPolyHead(o) || !ReadPolyBody(o)) {
                Fault(o, W("запись контура").c_str());
                continue;
            }
            in = Box[0] <= wx2_ && Box[1] <= wy2_ && Box[2] >= wx1_ && Box[3] >= wy1_;
        }
        if (!in) continue;
        SObject ob;
        ob.Name = std::string(Trim(text));
        // First is a place in records_, not a .dbf row or a file offset; the merging below and the
        // loops in Object and TextLayer count from it.
        ob.First = static_cast<int32_t>(records_.size());
        records_.push_back(static_cast<int32_t>(o));
        objects_.push_back(std::move(ob));
    }
    // Equal names become neighbours in the order of their records, which the merging needs;
    // DrawObjectName's binary search needs the name order as well.
    std::stable_sort(objects_.begin(), objects_.end(), [](const SObject& a, const SObject& b) {
        const int c = a.Name.compare(b.Name);
        return c != 0 ? c < 0 : a.First < b.First;
    });
    std::vector<SObject> merged;
    for (auto& ob : objects_) {
        // Only records that are also neighbours in records_ are joined. Names A, A, B, A at places
        // 0 to 3 give one A for 0 and 1, another A for 3, and B for 2. The two A objects count as
        // one name and share their colours below.
        if (!merged.empty() && merged.back().Name == ob.Name &&
            merged.back().First + merged.back().Count == ob.First) {
            ++merged.back().Count;
        } else {
            merged.push_back(std::move(ob));
        }
    }
    objects_ = std::move(merged);
    int n = 0;
    for (size_t k = 0; k < objects_.size(); ++k)
        if (k == 0 || objects_[k].Name != objects_[k - 1].Name) ++n;
    // A layer without objects still checks its scales, but for one colour: a grid scale has
    // no step for none, and its fault would only follow the layer's real one.
    const int colours = std::max(n, 1);
    VColorGen pen(dsc_.PenColor, colours, err_), brush(dsc_.BrushColor, colours, err_),
        font(dsc_.FontColor, colours, err_);
    for (size_t k = 0; k < objects_.size(); ++k) {
        if (k == 0 || objects_[k].Name != objects_[k - 1].Name) {
            objects_[k].Brush = brush.GetColor();
            objects_[k].Pen = pen.GetColor();
        } else {
            objects_[k].Brush = objects_[k - 1].Brush;
            objects_[k].Pen = objects_[k - 1].Pen;
        }
    }
    // One text colour serves the whole layer. NumberCol compares pixels with fontSum_ to notice
    // earlier labels.
    fontColour_ = font.GetColor();
    fontSum_ = font.GetSum();
}

// The edges count as inside. When the answer is true, PointRec and TextRec go on with PntX and
// PntY without reading again.
bool VShape::IsPointCont(int offset, float x1, float y1, float x2, float y2) {
    if (!ReadPoint(offset)) return false;
    return x1 <= PntX && PntX <= x2 && y1 <= PntY && PntY <= y2;
}

// Compares boxes only, so the answer can be true for a shape that itself misses the window. It
// leaves the head loaded for the ReadPolyBody that follows in PolyRec and CutPolyRec.
bool VShape::IsPolyCont(int offset, float x1, float y1, float x2, float y2) {
    if (!ReadPolyHead(offset)) return false;
    return Box[0] <= x2 && Box[1] <= y2 && Box[2] >= x1 && Box[3] >= y1;
}

// The index is a place in records_, not in objects_.
bool VShape::IsObjInMap(int index, float x1, float y1, float x2, float y2) {
    if (index < 0 || index >= static_cast<int>(records_.size())) return false;
    const int o = records_[static_cast<size_t>(index)];
    return IsPoly() ? IsPolyCont(o, x1, y1, x2, y2) : IsPointCont(o, x1, y1, x2, y2);
}

int VShape::PointRec(Canvas& c, int offset, TRect r, float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 || dy == 0) return 0;
    if (!IsPointCont(offset, x1, y1, x2, y2)) return 0;
    const float X = static_cast<float>(PntX), Y = static_cast<float>(PntY);
    // x1 falls on the first pixel column and x2 on the last: with width 101 and a window from 10
    // to 20, X = 15 gives 100 * 5 / 10 = 50, plus r.Left. The row below is measured from y2
    // instead, since north is up and pixel rows count down.
    const int px =
        ToPixel(static_cast<float>(r.Width() - 1) * (X - x1) / dx + static_cast<float>(r.Left));
    const int py =
        ToPixel(static_cast<float>(r.Height() - 1) * (y2 - Y) / dy + static_cast<float>(r.Top));
    if (rad_ > 0) {
        if (QPainter* p = c.P()) {
            // The box runs from px - R to px + R, its right and bottom edges outside, as the
            // platform's ellipse: 2R pixels across.
            p->drawEllipse(QRect(px - rad_, py - rad_, 2 * rad_ - 1, 2 * rad_ - 1));
        }
    } else if (QPainter* p = c.P()) {
        p->drawPoint(px, py);  // one pixel in the pen colour
    }
    return 1;
}

// Draws each part as a figure of its own. It returns 0 whether or not anything was drawn, so the
// sum that Object returns counts points alone.
int VShape::PolyRec(Canvas& c, int offset, TRect r, float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 || dy == 0) return 0;
    if (!IsPolyCont(offset, x1, y1, x2, y2) || !ReadPolyBody(offset)) return 0;
    QPainter* p = c.P();
    if (!p) return 0;
    const float fw = static_cast<float>(r.Width() - 1), fh = static_cast<float>(r.Height() - 1);
    QPolygon poly;
    for (int32_t part = 0; part < NParts; ++part) {
        const int32_t a = partBuf_[static_cast<size_t>(part)];
        const int32_t b = part + 1 < NParts ? partBuf_[static_cast<size_t>(part) + 1] : NPoints;
        poly.clear();
        int lx = 0, ly = 0;
        bool lastTaken = false;
        for (int32_t k = a; k < b; ++k) {
            const float X = static_cast<float>(pointBuf_[2 * static_cast<size_t>(k)]);
            const float Y = static_cast<float>(pointBuf_[2 * static_cast<size_t>(k) + 1]);
            const int px = ToPixel(fw * (X - x1) / dx + static_cast<float>(r.Left));
            const int py = ToPixel(fh * (y2 - Y) / dy + static_cast<float>(r.Top));
            // Leaves out points nearer than prec_ to the last one taken, adding the two distances.
            // With prec_ 3 the pixels (10,10), (11,11), (12,11), (12,12) become (10,10), (12,11),
            // (12,12): the second is at 2 and dropped, the third at 3, and the last, at only 1, is
            // added below as the end of the part. A prec_ of 0 keeps every point.
            lastTaken = k == a || std::abs(px - lx) + std::abs(py - ly) >= prec_;
            if (lastTaken) {
                poly << QPoint(px, py);
                lx = px;
                ly = py;
            } else if (k == b - 1) {
                poly << QPoint(px, py);
            }
        }
        bool dot = true;  // every point on one pixel: show that pixel
        for (const QPoint& q : poly) dot = dot && q == poly.front();
        if (dot)
            p->drawPoint(poly.front());
        else if (shapeType_ == 3)
            p->drawPolyline(poly);
        else
            p->drawPolygon(poly);
    }
    return 0;
}

int VShape::DrawPointRec(QImage* bmp, int offset, TRect r, float x1, float y1, float x2, float y2) {
    Canvas c(bmp);
    c.SetColours(canvasPen_, canvasBrush_);
    return PointRec(c, offset, r, x1, y1, x2, y2);
}

int VShape::DrawPolyRec(QImage* bmp, int offset, TRect r, float x1, float y1, float x2, float y2) {
    Canvas c(bmp);
    c.SetColours(canvasPen_, canvasBrush_);
    return PolyRec(c, offset, r, x1, y1, x2, y2);
}

// T paints with the background colour, which wipes the object out; B, G and R add to the brush and
// invert the pen; any other letter, such as DrawLayer's N, keeps the object's own colours. With G
// a brush of 0x102030 becomes 0x10A030 and a pen of 0x0000FF becomes 0xFFFF00.
int VShape::Object(Canvas& c, const SObject& obj, char mode, TRect r, float x1, float y1, float x2,
                   float y2) {
    int32_t pen = obj.Pen, brush = obj.Brush;
    switch (mode) {
        case 'T':
            pen = brush = TransparentOf(c.bmp);
            break;
        case 'B':
            brush = obj.Brush + 0x800000;
            pen = 0xFFFFFF - obj.Pen;
            break;
        case 'G':
            brush = obj.Brush + 0x8000;
            pen = 0xFFFFFF - obj.Pen;
            break;
        case 'R':
            brush = obj.Brush + 200;
            pen = 0xFFFFFF - obj.Pen;
            break;
        default:
            break;
    }
    c.SetColours(pen, brush);
    int n = 0;
    for (int32_t k = obj.First;
         k < obj.First + obj.Count && k < static_cast<int32_t>(records_.size()); ++k) {
        const int o = records_[static_cast<size_t>(k)];
        n += IsPoly() ? PolyRec(c, o, r, x1, y1, x2, y2) : PointRec(c, o, r, x1, y1, x2, y2);
    }
    return n;
}

int VShape::DrawObject(QImage* bmp, const SObject* obj, char mode, TRect r, float x1, float y1,
                       float x2, float y2) {
    if (!obj) return 0;
    Canvas c(bmp);
    return Object(c, *obj, mode, r, x1, y1, x2, y2);
}

int VShape::DrawObjectName(QImage* bmp, std::string_view name, char mode, TRect r, float x1,
                           float y1, float x2, float y2) {
    // Prepare stored trimmed names in sorted order, so the key is trimmed alike before the binary
    // search.
    const std::string key = std::string(Trim(name));
    auto it = std::lower_bound(objects_.begin(), objects_.end(), key,
                               [](const SObject& o, const std::string& k) { return o.Name < k; });
    if (it == objects_.end() || it->Name != key) return 0;
    return DrawObject(bmp, &*it, mode, r, x1, y1, x2, y2);
}

// Pixels per degree of latitude, in the window's own floats (a double quotient would fall
// just short of a threshold the float one meets).
int VShape::ScaleOf(TRect r, float y1, float y2) {
    const float dy = y2 - y1;
    const float s = dy != 0 ? static_cast<float>(r.Height()) / dy : 0.0f;
    // 600 pixels over 7 degrees give 85, the fraction being cut. Infinity and NaN give 0, and the
    // limits lie within int's range.
    return std::isfinite(s) ? static_cast<int>(std::clamp(s, -2.0e9f, 2.0e9f)) : 0;
}

// The layer appears once the scale reaches DrawScale: with DrawScale 50, 600 pixels over 20
// degrees give 30 and nothing is drawn. Objects are painted in name order, later ones over earlier
// ones.
void VShape::DrawLayer(QImage* bmp, TRect r, float x1, float y1, float x2, float y2) {
    scale_ = ScaleOf(r, y1, y2);
    if (scale_ < dsc_.DrawScale || y2 - y1 == 0 || x2 - x1 == 0) return;
    Canvas c(bmp);
    for (const auto& ob : objects_) Object(c, ob, 'N', r, x1, y1, x2, y2);
}

// Only r's height matters here, for the scale. TextRec spreads the window over the whole bitmap,
// so labels meet their points when r covers it, as in VSMap::GetMap.
void VShape::TextLayer(QImage* bmp, TRect r, float x1, float y1, float x2, float y2) {
    scale_ = ScaleOf(r, y1, y2);
    if (IsPoly() || scale_ < dsc_.TextScale || y2 - y1 == 0 || x2 - x1 == 0) return;
    Canvas c(bmp);
    c.font = LabelFont(dsc_.FontSize, dsc_.FontStyle);
    for (const auto& ob : objects_)
        for (int32_t k = ob.First;
             k < ob.First + ob.Count && k < static_cast<int32_t>(records_.size()); ++k)
            TextRec(c, records_[static_cast<size_t>(k)], ob.Name.c_str(), x1, y1, x2, y2);
}

int VShape::TextRec(Canvas& c, int offset, const char* text, float x1, float y1, float x2,
                    float y2) {
    const float dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 || dy == 0 || !c.bmp || c.bmp->isNull()) return 0;
    if (!IsPointCont(offset, x1, y1, x2, y2)) return 0;
    const float W = static_cast<float>(c.bmp->width() - 1),
                H = static_cast<float>(c.bmp->height() - 1);
    const int px = ToPixel(W * (static_cast<float>(PntX) - x1) / dx);
    const int py = ToPixel(H * (y2 - static_cast<float>(PntY)) / dy);
    int x = 0, y = 0;
    // scale_ is what the last DrawLayer or TextLayer left, so a direct TextPointRec call depends
    // on it.
    if (!text || scale_ < dsc_.TextScale || !PlaceLabel(c, text, px, py, x, y)) return 0;
    if (QPainter* p = c.P()) {
        // PlaceLabel closed the painter and P() has just begun it anew, so font and pen are set
        // for each label.
        p->setFont(c.font);
        p->setPen(ToQColor(fontColour_));
        p->setBrush(Qt::NoBrush);
        // drawText wants the baseline while y is the label's top, hence the ascent.
        p->drawText(x, y + QFontMetrics(c.font).ascent(), ToQString(text));
        c.painter.end();  // the next label counts the pixels written now
    }
    return 0;
}

int VShape::TextPointRec(QImage* bmp, int offset, TRect, const char* text, float x1, float y1,
                         float x2, float y2) {
    Canvas c(bmp);
    c.font = LabelFont(dsc_.FontSize, dsc_.FontStyle);
    return TextRec(c, offset, text, x1, y1, x2, y2);
}

bool VShape::GetXY(QImage* bmp, const char* text, int px, int py, int& x, int& y) {
    Canvas c(bmp);
    c.font = LabelFont(dsc_.FontSize, dsc_.FontStyle);
    return PlaceLabel(c, text, px, py, x, y);
}

bool VShape::PlaceLabel(Canvas& c, const char* text, int px, int py, int& x, int& y) {
    if (!c.bmp || c.bmp->isNull() || !text) return false;
    if (c.painter.isActive()) c.painter.end();
    const QFontMetrics fm(c.font);
    const int w = fm.horizontalAdvance(ToQString(text)), h = fm.height();
    const int R = rad_, W = c.bmp->width(), H = c.bmp->height();
    if (w <= 0 || h <= 0) return false;
    // Places run from just right of the symbol to just left of it, held inside the picture. With
    // px 100, R 2, w 40 and W 800, x goes 103, 95, 87, 79, 71, 63 and then 57, the last step being
    // cut to xL. A label wider than the picture makes xR negative and is refused.
    const int xR = std::min(px + R + 1, W - w), xL = std::max(px - R - 1 - w, 0);
    if (xR < xL) return false;
    const int yL = std::min(py + R - 2, H - h), yU = std::max(py - R - 1 - h, 0);
    if (yL <= yU) return false;
    const int64_t full = static_cast<int64_t>(w) * h;
    int64_t best = 0;
    x = xR;
    y = yL;
    for (int cx = xR;; cx -= 8) {
        if (cx < xL) cx = xL;
        for (const int cy : {yL, yU}) {
            const int n = NumberCol(c.bmp, cx, cy, w, h);
            // The strict comparison keeps the earlier place on a tie, so right comes before left
            // and below before above.
            if (n > best) {
                best = n;
                x = cx;
                y = cy;
            }
            if (best == full) return true;
        }
        if (cx == xL) break;
    }
    // A label of 40 by 12 covers 480 pixels; 300 free ones make 62 percent, enough for a
    // prcColOver_ of 50.
    return best * 100 / full >= prcColOver_;
}

// Counts the light pixels of a rectangle, which are the free ones for a label. A single pixel with
// the label colour's sum makes the whole place worth 0, as an earlier label is taken to be there.
// The loop reads three bytes per pixel, so formats other than BGR888 give 0.
int VShape::NumberCol(QImage* bmp, int x, int y, int w, int h) const {
    if (!bmp || bmp->isNull() || bmp->format() != QImage::Format_BGR888) return 0;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, bmp->width()), y1 = std::min(y + h, bmp->height());
    const QImage& img = *bmp;
    int n = 0;
    for (int yy = y0; yy < y1; ++yy) {
        const uchar* row = img.constScanLine(yy);
        for (int xx = x0; xx < x1; ++xx) {
            const int s = row[3 * xx] + row[3 * xx + 1] + row[3 * xx + 2];
            if (s == fontSum_) return 0;
            // White sums to 765 and counts as free; pure yellow, at 510, does not.
            if (s > 512) ++n;
        }
    }
    return n;
}

// Objects are searched in name order, so when two share a colour the first name wins.
std::string VShape::GetName(int32_t colour) const {
    for (const auto& ob : objects_)
        if (ob.Pen == colour || ob.Brush == colour) return std::string(Trim(ob.Name));
    return {};
}

// Writes a point record at the mean of all stored vertices. The buffer gets 28 bytes: a header
// with record number 0 and a length of 10 words, then type 1 and two doubles. A return of 0 means
// the outline could not be read.
int VShape::CnvRec5To1(std::string& buf, int offset) {
    buf.clear();
    if (!ReadPolyHead(offset) || !ReadPolyBody(offset)) return 0;
    double sx = 0, sy = 0;
    for (int32_t k = 0; k < NPoints; ++k) {
        sx += pointBuf_[2 * static_cast<size_t>(k)];
        sy += pointBuf_[2 * static_cast<size_t>(k) + 1];
    }
    AppendBe32(buf, 0);
    AppendBe32(buf, 10);
    AppendLe32(buf, 1);
    AppendLeDouble(buf, sx / NPoints);
    AppendLeDouble(buf, sy / NPoints);
    return static_cast<int>(buf.size());
}

// Writes a shortened copy of an outline: points inside the window are all kept, while runs of
// points outside it are thinned. No point is moved to the window's edge, so the copy can reach
// beyond it.
int VShape::CutPolyRec(std::string& buf, int offset, float x1, float y1, float x2, float y2) {
    buf.clear();
    if (x2 - x1 == 0 || y2 - y1 == 0) return 0;
    if (!IsPolyCont(offset, x1, y1, x2, y2) || !ReadPolyBody(offset)) return 0;
    std::vector<int32_t> parts;
    std::vector<int32_t> taken;  // point indexes
    for (int32_t part = 0; part < NParts; ++part) {
        const int32_t a = partBuf_[static_cast<size_t>(part)];
        const int32_t b = part + 1 < NParts ? partBuf_[static_cast<size_t>(part) + 1] : NPoints;
        const size_t start = taken.size();
        int prevZone = -1, remembered = -1;
        for (int32_t k = a; k < b; ++k) {
            const double X = pointBuf_[2 * static_cast<size_t>(k)],
                         Y = pointBuf_[2 * static_cast<size_t>(k) + 1];
            // The zones form a 3 by 3 grid with the window as 0; left and above gives 1 + 6 = 7. A
            // straight line between two points of one outer zone cannot cross the window, so the
            // points between them can go.
            const int zone = (X < x1 ? 1 : X > x2 ? 2 : 0) + (Y < y1 ? 3 : Y > y2 ? 6 : 0);
            if (zone == prevZone) {
                if (zone == 0)
                    taken.push_back(k);
                else
                    remembered = k;
            } else {
                // For zones 0, 1, 1, 1, 0 at points 0 to 4, points 0 and 1 are taken at once, 3
                // replaces 2 as the remembered one, and point 4 brings in 3 and then itself,
                // leaving 0, 1, 3, 4.
                if (remembered >= 0) taken.push_back(remembered);
                taken.push_back(k);
                remembered = -1;
                prevZone = zone;
            }
        }
        if (taken.size() > start) parts.push_back(static_cast<int32_t>(start));
    }
    if (taken.empty()) return 0;
    const int32_t np = static_cast<int32_t>(parts.size()), nv = static_cast<int32_t>(taken.size());
    AppendBe32(buf, 0);
    // The length is in words and leaves out the 8-byte header: one part and five points make 128
    // bytes, so 64 is written and buf ends at 136 bytes.
    AppendBe32(buf, static_cast<uint32_t>((44 + 4 * np + 16 * nv) / 2));
    AppendLe32(buf, static_cast<uint32_t>(PolyType));
    for (float v : {x1, y1, x2, y2}) AppendLeDouble(buf, v);
    AppendLe32(buf, static_cast<uint32_t>(np));
    AppendLe32(buf, static_cast<uint32_t>(nv));
    for (int32_t v : parts) AppendLe32(buf, static_cast<uint32_t>(v));
    for (int32_t k : taken) {
        AppendLeDouble(buf, pointBuf_[2 * static_cast<size_t>(k)]);
        AppendLeDouble(buf, pointBuf_[2 * static_cast<size_t>(k) + 1]);
    }
    return static_cast<int>(buf.size());
}

// Paints a legend with one row per distinct name: the name, the three bytes of the brush in
// decimal and a sample box. The sort in Prepare made equal names neighbours, so a look at the
// previous object is enough to skip repeats.
int VShape::DrawTabObj(QImage* bmp, TRect) {
    Canvas c(bmp);
    QPainter* p = c.P();
    if (!p) return 0;
    const QFont f = LabelFont(8, "");
    p->setFont(f);
    const QFontMetrics fm(f);
    int k = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (i > 0 && objects_[i].Name == objects_[i - 1].Name) continue;
        const SObject& ob = objects_[i];
        // Rows fill columns of 30, and k counts the rows painted, not the objects: k = 31 gives x
        // = 400 * 1 + 4 = 404 and y = 20 * 1 = 20.
        const int x = 400 * (k / 30) + 4, y = 20 * (k % 30);
        p->fillRect(QRect(x, y, 260, 20), Qt::white);
        p->setPen(Qt::black);
        const std::string name = ob.Name.substr(0, 20);
        p->drawText(x, y + fm.ascent(), ToQString(name));
        char rgb[40];
        const uint32_t b = static_cast<uint32_t>(ob.Brush);
        std::snprintf(rgb, sizeof rgb, "%4i%4i%4i", static_cast<int>((b >> 16) & 0xFF),
                      static_cast<int>((b >> 8) & 0xFF), static_cast<int>(b & 0xFF));
        p->drawText(x + 160, y + fm.ascent(), QString::fromLatin1(rgb));
        QPen pen(ToQColor(ob.Pen));
        pen.setWidth(1);
        p->setPen(pen);
        p->setBrush(QBrush(ToQColor(ob.Brush)));
        p->drawRect(QRect(x + 260, y + 1, 99, 17));
        ++k;
    }
    return 0;
}

}  // namespace korvat
