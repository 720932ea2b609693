// The map frame of the selection dialogs without its window: the map picture and the three
// overlays (selected, chosen, viewed objects) as images, the window and the region frame
// in degrees, the mark grid, the mouse protocol as plain calls and the pending flags the
// dialogs' idle routines read. The window (map/MapFrame) only shows the images 1:1 and
// forwards the mouse, so that colours decode to object names exactly.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "map/MapImage.h"
#include "platform/Rect.h"

namespace korvat {

class SelObjParm;
class VCoordTab;
class VError;
class VShape;
class MemIniFile;

// The texts of the coordinate boxes (raw masked-editor texts).
struct SCoordText {
    std::string LatDg, LatMn, LonDg, LonMn;  // degrees and minutes
    std::string Lat, Lon;                    // decimal degrees
};

class VMapFrame {
  public:
    explicit VMapFrame(VError* err);
    ~VMapFrame();
    VMapFrame(const VMapFrame&) = delete;
    VMapFrame& operator=(const VMapFrame&) = delete;

    // Sets the frame up from the selection parameters (the maps, the object source, the
    // colours) and draws the whole map. 0, or the code of the first failure.
    int InitMap(const SelObjParm& parm);
    // The same from parts already built (tests and the command line).
    void SetMaps(SMapPair maps);
    void SetCoordTab(std::unique_ptr<VCoordTab> tab);
    void SetObjLayer(std::unique_ptr<VShape> layer);
    // Collects the coordinate table's points for the object list (the dialog's list, which
    // loses the objects with no point on the map). Returns the number dropped, -1 without
    // a table.
    int CreateObjects(std::vector<std::string>& list);

    void SetEdges();
    int ShowMap(bool whole);
    void PrepTracks();
    void TelesMap();
    void ClearImg(char image);
    void ClearMarks();
    int MarkObj(int object);
    void DrawMarks(char image, int size);
    int DrawObjName(char image, const std::string& name, char mode);
    // Returns the points of the track on the picture.
    int DrawTrack(int object, bool show);
    bool IsObjInMap(int object) const;
    void SetRegionDeg(float west, float north, float east, float south);
    // Pixel to degrees; stores the mouse coordinates and gives the boxes' texts.
    SCoordText ShowCoord(int x, int y);
    std::string GetObjName(int32_t colour) const;
    // The name under the mouse for the hint (empty: no hint).
    std::string HintAt(int x, int y) const;
    bool InMap(int x, int y) const;

    // The mouse protocol. MouseDown returns true when a right click asks for the layer list.
    bool MouseDown(int x, int y, bool right, bool secondOfDouble = false);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);
    void MouseLeave();
    void DblClick(int x, int y);

    // The tool bar.
    void ZoomClick();    // SB_Zoom
    void WholeClick();   // SB_1_1
    void RotateClick();  // SB_Rotate
    void TelesClick();   // SB_Teles
    void ClearRegion();  // SB_ClearRM
    // After the layer list (or a layer rebuilt): the same window drawn again at the
    // picture's present size, the overlays prepared for it.
    int Redraw();
    // After the layer list's OK: the map picture drawn again for the same window. The
    // overlays, the mark grid and the region frame stay when the picture keeps its size
    // (kept true); otherwise they are prepared afresh as after Redraw.
    int RedrawLayers(bool& kept);
    // The panel's room changed: the same window drawn into it, the overlays prepared
    // (iAction 4: the dialogs draw their objects again). 0 when nothing had to change.
    int Resize(TRect room);

    // The images (all the same size once a drawing succeeded).
    const QImage& Image(char image) const;
    // The viewed overlay for drawings of the frame's tools (the shape viewer).
    QImage& ViewedImage() { return vie_; }
    int Width() const { return map_.width(); }
    int Height() const { return map_.height(); }
    bool MarksReady() const { return marksReady_; }
    bool Marked(int col, int row) const;
    SMapPair& Maps() { return maps_; }
    VError* Err() const { return err_; }
    VCoordTab* CoordTab() const { return coords_.get(); }
    VShape* ObjLayer() const { return objLayer_.get(); }
    bool HasVectorLayers() const;
    int32_t Colour(char image) const;  // 0x00BBGGRR

    TRect rMap{0, 0, 1000, 800};
    bool fQMap = false, fSMap = false, fShape = false, fKey = false, fDegMin = false;
    int Prec = 1, PrecStep = 1000;
    float MapW = 0, MapS = 0, MapE = 0, MapN = 0;
    float dLon = 0;
    float WinW = 0, WinS = 0, WinE = 0, WinN = 0;
    bool fRegion = false;
    TRect rReg;
    float RegW = 0, RegS = 0, RegE = 0, RegN = 0;
    bool fDrag = false;
    int DragX = 0, DragY = 0;
    float DragLat = 0, DragLon = 0;
    float MouseLat = 0, MouseLon = 0;
    bool fRegSet = false, fRegClr = false;
    int iAction = 0;
    std::string sPicked;
    bool fDate = false;
    int iDate0 = 0, iDate1 = 0;
    int32_t cSel = 0, cChs = 0, cVie = 0, cBack = 0;
    std::string nPnt = "0";   // LB_nPnt
    std::string PointsLabel;  // LB_Points
    SCoordText Coord;         // the boxes as last shown (emptied by ClearRegion)

  private:
    QImage* Overlay(char image);
    void SetRegion(int x, int y);
    void Point(float& lat, float& lon, int x, int y) const;
    void TestWindow(float& w, float& s, float& e, float& n) const;
    float Unturn(float lon) const;
    int DrawWindow(TRect room);

    VError* err_;
    SMapPair maps_;
    std::unique_ptr<VCoordTab> coords_;
    std::unique_ptr<VShape> objLayer_;
    std::unique_ptr<MemIniFile> mapIni_, catIni_;
    QImage map_, sel_, chs_, vie_;
    std::vector<char> marks_;  // column-major, width columns of height cells
    bool marksReady_ = false;
};

}  // namespace korvat
