/*
 * Keeps a map picture, three overlays of the same size (selected, chosen, viewed) and a grid of
 * marks, and converts between degrees and pixels for all of them. InitMap loads the maps and then
 * the objects, from a shape layer or a coordinate table; ShowMap sets the window WinW to WinN and
 * draws it. A new picture empties the overlays and the grid, so objects must be marked again:
 * MarkObj fills the grid and DrawMarks paints it. The mouse methods build a region, RegW to RegN,
 * which ZoomClick makes the next window and which narrows the object tests meanwhile.
 */
#include "selection/VMapFrame.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

#include "map/VCoordTab.h"
#include "map/VShape.h"
#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Colour.h"
#include "platform/Cp1251.h"
#include "platform/MemIniFile.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "selection/Me_exits.h"
#include "selection/SelObjParm.h"

namespace korvat {

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kPaper = 0xFFFFE2;  // the map picture before anything is drawn

// Bytes lie blue, green, red, while the number has red lowest: the bytes FF FF E2 give 0xFFFFE2. A
// point outside the picture gives 0, which HintAt takes as no colour.
int32_t PixelAt(const QImage& img, int x, int y) {
    if (img.isNull() || x < 0 || y < 0 || x >= img.width() || y >= img.height()) return 0;
    const uchar* p = img.constScanLine(y) + 3 * x;
    return p[2] | p[1] << 8 | p[0] << 16;
}

// Does no range check: the point must lie inside an image of three bytes per pixel.
void PutPixel(QImage& img, int x, int y, int32_t c) {
    uchar* p = img.scanLine(y) + 3 * x;
    p[0] = static_cast<uchar>((c >> 16) & 0xFF);
    p[1] = static_cast<uchar>((c >> 8) & 0xFF);
    p[2] = static_cast<uchar>(c & 0xFF);
}

std::string FolderOf(const std::string& path) {
    const size_t k = path.find_last_of("\\/");
    return k == std::string::npos ? std::string() : path.substr(0, k);
}

// FolderOf cuts the separator off, so one is put back here unless the folder is empty or already
// ends with one.
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder + name;
    return folder + '\\' + name;
}

}  // namespace

VMapFrame::VMapFrame(VError* err) : err_(err) {}
VMapFrame::~VMapFrame() = default;

int VMapFrame::InitMap(const SelObjParm& parm) {
    mapIni_ = std::make_unique<MemIniFile>(parm.PATHMAPINI);
    if (!mapIni_->Loaded()) {
        if (err_) err_->PutErr(kMsgDataFileNotFound, DisplayPath(parm.PATHMAPINI));
        return 2;
    }
    fQMap = mapIni_->SectionExists("QMap");
    fSMap = mapIni_->SectionExists("SMap");
    maps_ = OpenMaps(*mapIni_, err_);
    // The edges must be known before the objects are loaded, because the shape layer and the
    // coordinate table are both given them.
    SetEdges();
    Prec = 1;
    // With COORDDEC 2, Prec becomes 100 and PrecStep 10, that is, ten thousandths to each step
    // shown.
    for (int k = 0; k < parm.COORDDEC; ++k) Prec *= 10;
    PrecStep = 1000 / std::max(Prec, 1);
    fShape = parm.CoordFromShape;
    if (fShape) {
        catIni_ = std::make_unique<MemIniFile>(parm.PATHSHCATINI);
        if (catIni_->Loaded()) {
            // The layer's files beside the description, or else among the map's layers.
            std::string folder = FolderOf(parm.PATHSHCATINI);
            const std::string file = catIni_->ReadString(parm.SHAPECAT, "FileName", "");
            if (!FileExists(Join(folder, file + ".shp")) && maps_.vector &&
                FileExists(Join(maps_.vector->LayerFolder, file + ".shp")))
                folder = maps_.vector->LayerFolder;
            objLayer_ = std::make_unique<VShape>(folder, catIni_.get(), parm.SHAPECAT, MapW, MapS,
                                                 MapE, MapN, err_);
            fKey = !objLayer_->Dsc().KeyName.empty();
        } else if (err_) {
            err_->PutErr(kMsgDataFileNotFound, DisplayPath(parm.PATHSHCATINI));
        }
    } else {
        fDegMin = parm.COORDMIN;
        if (!parm.COORDTAB.empty()) {
            auto t = std::make_unique<VCoordTab>(parm.COORDTAB, parm.OBJKEYLNG, parm.COORDDATE,
                                                 parm.COORDMIN, MapW, MapE, err_);
            // A table that did not load is not kept. The object methods test coords_ and then find
            // no points.
            if (t->Ok()) coords_ = std::move(t);
        }
        cSel = parm.ColMarked, cChs = parm.ColChosen, cVie = parm.ColViewed, cBack = parm.ColBack;
    }
    PointsLabel = parm.TXT3;
    // The cast keeps letters above 127 from turning into negative numbers.
    if (!PointsLabel.empty())
        PointsLabel[0] = static_cast<char>(UpperCp1251(static_cast<unsigned char>(PointsLabel[0])));
    if (PointsLabel.size() > 41) PointsLabel.resize(41);
    dLon = 0;
    return ShowMap(true);
}

// Replaces the maps without drawing. The old picture and window stay until ShowMap is called.
void VMapFrame::SetMaps(SMapPair maps) {
    maps_ = std::move(maps);
    fQMap = maps_.raster != nullptr;
    fSMap = maps_.vector != nullptr;
    SetEdges();
}

void VMapFrame::SetCoordTab(std::unique_ptr<VCoordTab> tab) {
    coords_ = std::move(tab);
    fShape = false;
}

// A null layer switches the frame back to the coordinate table, if it has one.
void VMapFrame::SetObjLayer(std::unique_ptr<VShape> layer) {
    objLayer_ = std::move(layer);
    fShape = objLayer_ != nullptr;
    fKey = fShape && !objLayer_->Dsc().KeyName.empty();
}

// The longitude limits move with the turn: a map from -180 to 180 is passed as 0 to 360 when dLon
// is 180. Gives -1 without a coordinate table.
int VMapFrame::CreateObjects(std::vector<std::string>& list) {
    if (!coords_) return -1;
    return coords_->Create(list, dLon, MapS, MapN, MapW + dLon, MapE + dLon);
}

void VMapFrame::SetEdges() {
    maps_.Edges(MapW, MapS, MapE, MapN);
    nPnt = "0";
    ClearRegion();
}

int VMapFrame::ShowMap(bool whole) {
    marks_.clear();
    marksReady_ = false;
    float w = RegW, s = RegS, e = RegE, n = RegN;
    if (whole) w = MapW + dLon, s = MapS, e = MapE + dLon, n = MapN;
    // Written as negations so that a bound that is not a number fails too. The window is changed
    // only after this test, so a refused request leaves the old one in force.
    if (!(e > w) || !(n > s)) {
        if (err_) err_->PutErr(kMsgMapPictureFailed, nullptr);
        return kMsgMapPictureFailed;
    }
    WinW = w, WinS = s, WinE = e, WinN = n;
    try {
        ClearImg('M');
        // A layer whose files are missing was reported when the map was built; the others
        // are drawn and the dialogs go on marking and choosing over them.
        const int rc =
            GetMapImg(maps_, &map_, rMap, WinW, WinS, WinE, WinN, err_, MissingLayers::Draw);
        if (rc != 0) return kMsgMapPictureFailed;
    } catch (const std::exception& ex) {
        if (err_) err_->PutErr(kMsgMapPictureFailed, ex.what());
        return kMsgMapPictureFailed;
    }
    // The region has either become the window or lost its meaning, so it is dropped; otherwise
    // TestWindow would go on using it.
    fRegion = false;
    PrepTracks();
    return 0;
}

void VMapFrame::PrepTracks() {
    const QColor back = ToQColor(cBack);
    for (QImage* o : {&sel_, &chs_, &vie_}) {
        *o = QImage(std::max(map_.width(), 1), std::max(map_.height(), 1), QImage::Format_BGR888);
        o->fill(back);
    }
    // One character for each pixel of the map, stored column by column. DrawMarks refuses an
    // overlay whose size differs from the map's, since the grid positions would no longer fit.
    marks_.assign(static_cast<size_t>(map_.width()) * static_cast<size_t>(map_.height()), '0');
    marksReady_ = !map_.isNull();
    fRegion = false;
}

// Marks and overlays are made anew afterwards, because the layers may have changed the size of the
// picture.
void VMapFrame::TelesMap() {
    if (map_.isNull()) return;
    marks_.clear();
    marksReady_ = false;
    if (maps_.raster) maps_.raster->Telescop(&map_, rMap);
    if (maps_.vector) maps_.vector->Telescop(&map_, rMap);
    PrepTracks();
}

QImage* VMapFrame::Overlay(char image) {
    switch (image) {
        case 'M':
            return &map_;
        case 'S':
            return &sel_;
        case 'C':
            return &chs_;
        case 'V':
            return &vie_;
        default:
            return nullptr;
    }
}

// The letter must be M, S, C or V, since another one has no image to refer to.
const QImage& VMapFrame::Image(char image) const {
    return *const_cast<VMapFrame*>(this)->Overlay(image);
}

int32_t VMapFrame::Colour(char image) const {
    return image == 'C' ? cChs : image == 'S' ? cSel : image == 'V' ? cVie : cBack;
}

// Clearing the map creates a missing picture in the size of rMap and drops the region. Clearing an
// overlay does not touch the marks, so DrawMarks can paint them again.
void VMapFrame::ClearImg(char image) {
    QImage* img = Overlay(image);
    if (!img) return;
    if (image == 'M') {
        if (img->isNull())
            *img = QImage(std::max(rMap.Width(), 1), std::max(rMap.Height(), 1),
                          QImage::Format_BGR888);
        img->fill(ToQColor(kPaper));
        fRegion = false;
        return;
    }
    if (!img->isNull()) img->fill(ToQColor(cBack));
    if (image == 'C') nPnt = "0";
}

void VMapFrame::ClearMarks() { std::fill(marks_.begin(), marks_.end(), '0'); }

bool VMapFrame::Marked(int col, int row) const {
    if (!marksReady_ || col < 0 || row < 0 || col >= Width() || row >= Height()) return false;
    // In a picture 300 pixels high, column 2 and row 5 give position 605.
    return marks_[static_cast<size_t>(col) * static_cast<size_t>(Height()) +
                  static_cast<size_t>(row)] == '1';
}

// Uses the region while there is one and the window otherwise. The small margin keeps points that
// lie right on an edge from being lost to rounding.
void VMapFrame::TestWindow(float& w, float& s, float& e, float& n) const {
    if (fRegion)
        w = RegW, s = RegS, e = RegE, n = RegN;
    else
        w = WinW, s = WinS, e = WinE, n = WinN;
    w -= 0.0001f, s -= 0.0001f, e += 0.0001f, n += 0.0001f;
}

// A point west of a turned window lies one map width further east.
float VMapFrame::Unturn(float lon) const {
    // With a map from -180 to 180 and a turned window starting at 0, longitude -170 becomes 190
    // while 20 stays as it is.
    return dLon != 0 && lon < WinW ? lon + (MapE - MapW) : lon;
}

// Sets marks in the grid but paints nothing. The result counts points, so two that fall on one
// pixel count twice; 0 also means that the object or the picture is not there.
int VMapFrame::MarkObj(int object) {
    if (!coords_ || !marksReady_ || object < 0 ||
        object >= static_cast<int>(coords_->ObjSpan.size()))
        return 0;
    const int W = Width(), H = Height();
    if (W < 1 || H < 1 || !(WinE > WinW) || !(WinN > WinS)) return 0;
    float w, s, e, n;
    TestWindow(w, s, e, n);
    const auto [first, count] = coords_->ObjSpan[static_cast<size_t>(object)];
    int marked = 0;
    for (int k = 0; k < count; ++k) {
        const size_t at = static_cast<size_t>(first + k);
        if (first < 0 || at >= coords_->Points.size()) break;
        const VCoordTab::SPoint& p = coords_->Points[at];
        const float lon = Unturn(p.Lon);
        if (lon < w || lon > e || p.Lat < s || p.Lat > n) continue;
        if (fDate && (p.Date < iDate0 || p.Date > iDate1)) continue;
        // The scale is W - 1 so that both edges get a column: with 361 pixels for 0 to 360
        // degrees, longitude 90 gives column 90 and 360 gives the last one. Truncating towards
        // zero puts a point let in by the margin just west of the window into column 0.
        const double col = std::trunc((lon - WinW) * (W - 1) / (WinE - WinW));
        const double row = std::trunc((WinN - p.Lat) * (H - 1) / (WinN - WinS));
        // A region typed past the window would land outside the grid.
        if (col < 0 || row < 0 || col > W - 1 || row > H - 1) continue;
        marks_[static_cast<size_t>(col) * static_cast<size_t>(H) + static_cast<size_t>(row)] = '1';
        ++marked;
    }
    return marked;
}

void VMapFrame::DrawMarks(char image, int size) {
    QImage* img = Overlay(image);
    if (!img || image == 'M' || !marksReady_ || img->size() != map_.size()) return;
    const int W = img->width(), H = img->height();
    // The mark reaches h pixels to each side: size 5 gives h 2 and a square of 5, while sizes 3
    // and 4 both give h 1 and a square of 3.
    const int h = std::max(size - 1, 0) / 2;
    const int32_t c = Colour(image);
    for (int x = 0; x < W; ++x) {
        const char* column = marks_.data() + static_cast<size_t>(x) * static_cast<size_t>(H);
        for (int y = 0; y < H; ++y) {
            if (column[y] != '1') continue;
            for (int dy = -h; dy <= h; ++dy) {
                const int py = y + dy;
                if (py < 0 || py >= H) continue;
                uchar* line = img->scanLine(py);
                for (int dx = -h; dx <= h; ++dx) {
                    const int px = x + dx;
                    if (px < 0 || px >= W) continue;
                    // From h 2 up the outermost pixels are white: a mark of size 5 is a coloured
                    // square of 3 inside a white frame.
                    const bool ring = h >= 2 && (dx == -h || dx == h || dy == -h || dy == h);
                    const int32_t v = ring ? kWhite : c;
                    uchar* p = line + 3 * px;
                    p[0] = static_cast<uchar>((v >> 16) & 0xFF);
                    p[1] = static_cast<uchar>((v >> 8) & 0xFF);
                    p[2] = static_cast<uchar>(v & 0xFF);
                }
            }
        }
    }
    // The bottom left pixel gets the background colour back even when a mark covered it. DrawTrack
    // ends in the same way.
    PutPixel(*img, 0, H - 1, cBack);
}

int VMapFrame::DrawObjName(char image, const std::string& name, char mode) {
    QImage* img = Overlay(image);
    if (!img || image == 'M' || !objLayer_ || img->isNull()) return 0;
    // The pixel rectangle and the degrees must describe the same area, so both come from the
    // region or both from the window. A region without width or height is passed over.
    if (fRegion && rReg.Width() > 0 && rReg.Height() > 0)
        return objLayer_->DrawObjectName(img, name, mode, rReg, RegW, RegS, RegE, RegN);
    return objLayer_->DrawObjectName(img, name, mode, {0, 0, img->width(), img->height()}, WinW,
                                     WinS, WinE, WinN);
}

// Hiding draws the same lines and dots once more in the background colour, so it must be called
// with the window unchanged. Returns the number of points inside the picture.
int VMapFrame::DrawTrack(int object, bool show) {
    if (!coords_ || vie_.isNull() || object < 0 ||
        object >= static_cast<int>(coords_->ObjSpan.size()))
        return 0;
    const int W = vie_.width(), H = vie_.height();
    if (!(WinE > WinW) || !(WinN > WinS)) return 0;
    const QColor c = ToQColor(show ? cVie : cBack);
    QPainter pt(&vie_);
    pt.setPen(QPen(c, 1));
    pt.setBrush(c);
    const auto [first, count] = coords_->ObjSpan[static_cast<size_t>(object)];
    bool started = false;
    int shown = 0;
    QPoint last;
    for (int k = 0; k < count; ++k) {
        const size_t at = static_cast<size_t>(first + k);
        if (first < 0 || at >= coords_->Points.size()) break;
        const VCoordTab::SPoint& p = coords_->Points[at];
        const float lon = Unturn(p.Lon);
        const double x = std::trunc((lon - WinW) * W / (WinE - WinW));
        const double y = std::trunc((WinN - p.Lat) * H / (WinN - WinS));
        // A point outside is skipped but last is kept, so the line joins the visible points on
        // either side of the gap.
        if (x < 0 || y < 0 || x > W - 1 || y > H - 1) continue;
        const QPoint q(static_cast<int>(x), static_cast<int>(y));
        if (started) pt.drawLine(last, q);
        started = true;
        ++shown;
        last = q;
        pt.drawEllipse(QRect(q.x() - 2, q.y() - 2, 5, 5));
    }
    // The painter has to be finished before the bytes of the image are written directly.
    pt.end();
    PutPixel(vie_, 0, H - 1, cBack);
    return shown;
}

// One point inside is enough, so the search stops at the first. A shape layer makes its own test
// with the same window, without the dates.
bool VMapFrame::IsObjInMap(int object) const {
    float w, s, e, n;
    TestWindow(w, s, e, n);
    if (fShape) return objLayer_ && objLayer_->IsObjInMap(object, w, s, e, n);
    if (!coords_ || object < 0 || object >= static_cast<int>(coords_->ObjSpan.size())) return false;
    const auto [first, count] = coords_->ObjSpan[static_cast<size_t>(object)];
    for (int k = 0; k < count; ++k) {
        const size_t at = static_cast<size_t>(first + k);
        if (first < 0 || at >= coords_->Points.size()) break;
        const VCoordTab::SPoint& p = coords_->Points[at];
        const float lon = Unturn(p.Lon);
        if (lon < w || lon > e || p.Lat < s || p.Lat > n) continue;
        // Undated points (year 9999) pass when no date filter is set.
        if (fDate && coords_->Dated && (p.Date < iDate0 || p.Date > iDate1)) continue;
        return true;
    }
    return false;
}

// Bounds in the wrong order, or a frame without a picture, remove the region. Otherwise the pixel
// rectangle is worked out from the degrees: 720 pixels for 0 to 360 put longitude 90 at 180. It
// may reach past the picture.
void VMapFrame::SetRegionDeg(float west, float north, float east, float south) {
    const int W = Width(), H = Height();
    if (W < 1 || H < 1 || !(WinE > WinW) || !(WinN > WinS) || !(east > west) || !(north > south)) {
        fRegion = false;
        return;
    }
    RegW = west, RegN = north, RegE = east, RegS = south;
    const auto px = [&](float lon) {
        return static_cast<int>(std::trunc((lon - WinW) * W / (WinE - WinW)));
    };
    const auto py = [&](float lat) {
        return static_cast<int>(std::trunc((WinN - lat) * H / (WinN - WinS)));
    };
    rReg = {px(west), py(north), px(east), py(south)};
    fRegion = true;
}

void VMapFrame::Point(float& lat, float& lon, int x, int y) const {
    const int W = std::max(Width(), 1), H = std::max(Height(), 1);
    // The half pixel gives the middle of the pixel: with 360 pixels for 0 to 360 degrees, x 0 is
    // longitude 0.5. Rows count downwards, so latitude is taken from the north edge.
    lat = static_cast<float>(WinN - (y + 0.5) * (WinN - WinS) / H);
    lon = static_cast<float>(WinW + (x + 0.5) * (WinE - WinW) / W);
}

SCoordText VMapFrame::ShowCoord(int x, int y) {
    Point(MouseLat, MouseLon, x, y);
    SCoordText t;
    if (fDegMin) {
        ConvDegMin(MouseLat, t.LatDg, t.LatMn);
        ConvDegMin(MouseLon, t.LonDg, t.LonMn);
        t.LatDg = ME_IntExitPckg(t.LatDg, EditorKind::LatDeg);
        t.LonDg = ME_IntExitPckg(t.LonDg, EditorKind::LonDeg);
    } else {
        float la = MouseLat, lo = MouseLon;
        t.Lat = ConvDeg(la, true, Prec, PrecStep);
        t.Lon = ConvDeg(lo, false, Prec, PrecStep);
    }
    Coord = t;
    return t;
}

void VMapFrame::SetRegion(int x, int y) {
    float lat, lon;
    Point(lat, lon, x, y);
    // The drag may go in either direction, so the corners are sorted. North is the larger latitude
    // but the smaller row.
    RegN = std::max(lat, DragLat), RegS = std::min(lat, DragLat);
    RegW = std::min(lon, DragLon), RegE = std::max(lon, DragLon);
    rReg = {std::min(x, DragX), std::min(y, DragY), std::max(x, DragX), std::max(y, DragY)};
    fRegSet = true;
}

bool VMapFrame::InMap(int x, int y) const {
    return x >= 0 && y >= 0 && x < Width() && y < Height();
}

bool VMapFrame::HasVectorLayers() const { return maps_.vector && maps_.vector->NLayers() > 0; }

// Gives true only for a right press over a map with vector layers. The second press of a double
// click is ignored, so it starts no new drag and leaves the first press's point for DblClick.
bool VMapFrame::MouseDown(int x, int y, bool right, bool secondOfDouble) {
    if (secondOfDouble) return false;
    if (right) return HasVectorLayers();
    if (!InMap(x, y)) return false;
    fRegSet = true;
    DragX = x, DragY = y;
    Point(DragLat, DragLon, x, y);
    MouseLat = DragLat, MouseLon = DragLon;
    fDrag = true;
    // The region starts as a single point and counts as set while dragging; MouseUp decides
    // whether it stays.
    RegN = RegS = DragLat, RegW = RegE = DragLon;
    rReg = {x, y, x, y};
    fRegion = true;
    return false;
}

void VMapFrame::MouseMove(int x, int y) {
    if (!InMap(x, y)) return;
    ShowCoord(x, y);
    if (fDrag) SetRegion(x, y);
}

void VMapFrame::MouseUp(int x, int y) {
    // A release outside the picture keeps the last rectangle that was inside.
    if (fDrag && InMap(x, y)) SetRegion(x, y);
    if (fDrag) {
        // A click without a drag gives no region (zooming to it would divide by zero).
        fRegion = rReg.Width() > 0 && rReg.Height() > 0 && RegE > RegW && RegN > RegS;
    }
    fDrag = false;
}

// Leaving the picture while dragging keeps the frame as it was last drawn.
void VMapFrame::MouseLeave() { MouseUp(-1, -1); }

void VMapFrame::DblClick(int x, int y) {
    ClearRegion();
    // Ends the drag, so that the release after the double click cannot bring the region back.
    fDrag = false;
    sPicked.clear();
    if (maps_.vector) {
        // Where the click began: the double click's own point (its first press may not
        // have reached the frame).
        if (!InMap(x, y)) x = DragX, y = DragY;
        const int32_t c = PixelAt(map_, x, y);
        // The name is found by the colour of the map picture at that point.
        sPicked = maps_.vector->GetName(c);
    }
}

void VMapFrame::ZoomClick() {
    if (!fRegion || !(RegE > RegW) || !(RegN > RegS)) return;
    nPnt = "0";
    // iAction changes only when the new window was drawn.
    if (ShowMap(false) == 0) iAction = 1;
}

void VMapFrame::WholeClick() {
    // The turn must be undone first, because ShowMap adds dLon to the map's edges.
    dLon = 0;
    nPnt = "0";
    ShowMap(true);
    iAction = 2;
}

void VMapFrame::RotateClick() {
    // The turn is set, not added: a second click shows the same map again, for example 0 to 360
    // for edges of -180 and 180.
    dLon = 180;
    ShowMap(true);
    iAction = 3;
}

void VMapFrame::TelesClick() { TelesMap(); }

// The numbers of the old region stay in place; fRegion alone tells whether they count.
void VMapFrame::ClearRegion() {
    Coord = SCoordText{};
    fRegion = false;
    fRegClr = true;
}

int VMapFrame::Redraw() {
    // After the telescope the picture is larger than the room: keep its size.
    return DrawWindow({0, 0, std::max(Width(), rMap.Width()), std::max(Height(), rMap.Height())});
}

int VMapFrame::RedrawLayers(bool& kept) {
    kept = false;
    if (map_.isNull() || !marksReady_) return Redraw();
    // Drawing goes into a copy, so a failure leaves the picture, the marks and the overlays as
    // they were.
    QImage img = map_;
    int rc = 0;
    try {
        rc = GetMapImg(maps_, &img,
                       {0, 0, std::max(Width(), rMap.Width()), std::max(Height(), rMap.Height())},
                       WinW, WinS, WinE, WinN, err_, MissingLayers::Draw);
    } catch (const std::exception& ex) {
        if (err_) err_->PutErr(kMsgMapPictureFailed, ex.what());
        rc = kMsgMapPictureFailed;
    }
    if (rc != 0) return kMsgMapPictureFailed;
    if (img.size() == map_.size()) {
        map_ = std::move(img);
        // The size is unchanged, so marks and overlays still fit and the caller need not make them
        // again. When kept stays false after success, they have been emptied.
        kept = true;
        return 0;
    }
    map_ = std::move(img);
    PrepTracks();
    return 0;
}

int VMapFrame::Resize(TRect room) {
    if (room.Width() < 1 || room.Height() < 1) return 0;
    if (room.Width() == rMap.Width() && room.Height() == rMap.Height()) return 0;
    // Remembered even when there is no picture yet, so that the first ShowMap uses the right size.
    rMap = room;
    if (map_.isNull() || !(WinE > WinW) || !(WinN > WinS)) return 0;
    const int rc = DrawWindow(rMap);
    iAction = 4;
    return rc;
}

int VMapFrame::DrawWindow(TRect room) {
    marks_.clear();
    // After a failed drawing this stays false, and MarkObj and DrawMarks do nothing until a
    // drawing succeeds.
    marksReady_ = false;
    int rc = 0;
    try {
        rc = GetMapImg(maps_, &map_, room, WinW, WinS, WinE, WinN, err_, MissingLayers::Draw);
    } catch (const std::exception& ex) {
        if (err_) err_->PutErr(kMsgMapPictureFailed, ex.what());
        rc = kMsgMapPictureFailed;
    }
    if (rc != 0) return kMsgMapPictureFailed;
    PrepTracks();
    return 0;
}

std::string VMapFrame::GetObjName(int32_t colour) const {
    if (!objLayer_) return {};
    const int32_t c = colour & 0xFFFFFF;
    const int32_t v = 0xFFFFFF - c;
    // A very light pixel is read as the complement of a very dark object colour: 0xFFFEFD gives
    // 0x000102. This holds when all three parts of the complement are below 0x40.
    if ((v & 0xFF0000) < 0x400000 && (v & 0xFF00) < 0x4000 && (v & 0xFF) < 0x40)
        return objLayer_->GetName(v);
    // The drawing modes add 0x800000 (chosen), 0x8000 (viewed) or 200 (selected) to the
    // object's colour. A colour whose blue is 128 or more takes the chosen mode's rule
    // first although it was drawn selected or viewed, so each rule that applies is tried
    // in turn; the chosen mode's addition that ran past 24 bits is tried last.
    std::string name;
    // For an object coloured 0x10, chosen is 0x800010, viewed 0x8010 and selected 0xD8, and each
    // subtraction leads back to 0x10. An empty name sends the search on to the next rule.
    if (c >= 0x800000 && !(name = objLayer_->GetName(c - 0x800000)).empty()) return name;
    if ((c & 0xFFFF) >= 0x8000 && !(name = objLayer_->GetName(c - 0x8000)).empty()) return name;
    if ((c & 0xFF) >= 200 && !(name = objLayer_->GetName(c - 200)).empty()) return name;
    // A colour of 0x900010 plus 0x800000 is cut to 0x100010 in 24 bits; adding 0x800000 again
    // restores it.
    if (c < 0x800000) return objLayer_->GetName(c + 0x800000);
    return {};
}

std::string VMapFrame::HintAt(int x, int y) const {
    if (!InMap(x, y)) return {};
    std::string name;
    if (objLayer_) {
        // Viewed comes before chosen and chosen before selected. White, background and 0 name no
        // object, and a colour without a name lets the next overlay try, then the map itself.
        for (const QImage* o : {&vie_, &chs_, &sel_}) {
            const int32_t c = PixelAt(*o, x, y);
            if (c != kWhite && c != 0 && c != cBack) name = GetObjName(c);
            if (!name.empty()) return name;
        }
    }
    if (maps_.vector) {
        const int32_t c = PixelAt(map_, x, y);
        if (c != kWhite && c != 0 && c != kPaper) name = maps_.vector->GetName(c);
    }
    return name;
}

}  // namespace korvat
