// One layer of a vector map: a shapefile trio (.shp geometry, .shx index, .dbf attributes)
// with its display description. Records are grouped into named objects; every distinct name
// gets colours of its own, so a drawn pixel names its object again (GetName). Geometry is
// read from the .shp on every draw and checked record by record; a record that fails its
// checks is skipped, never drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Rect.h"

class QImage;
class QPainter;

namespace korvat {

class VError;
class MemIniFile;

struct SDscShape {
    std::string Name, FileName, Filter, KeyName, ObjName, FontStyle, PenColor, BrushColor,
        FontColor;
    int32_t KeyLen = 0, DrawScale = 0, TextScale = 0, FontSize = 8, PrcColOver = 50, Prec = 1,
            Rad = 1;
};

struct SObject {
    std::string Name;
    int32_t First = 0, Count = 1;
    int32_t Pen = 0, Brush = 0;  // 0x00BBGGRR
};

// Random access to the bytes of a .shp: a file, or bytes in memory.
class VShapeSource {
  public:
    virtual ~VShapeSource() = default;
    virtual int64_t Size() const = 0;
    // Reads exactly n bytes at the offset; false when they are not all there.
    virtual bool ReadAt(int64_t offset, void* buf, size_t n) = 0;
    static std::unique_ptr<VShapeSource> OpenFile(std::string_view path);
    static std::unique_ptr<VShapeSource> FromBytes(std::string bytes);
};

class VShape {
  public:
    VShape(const SDscShape& dsc, float x1, float y1, float x2, float y2, VError* err);
    VShape(std::string_view dir, const MemIniFile* ini, std::string_view section, float x1,
           float y1, float x2, float y2, VError* err);
    // A bare layer over one .shp for drawing single records (no index, no objects).
    VShape(std::string_view unused, std::string_view shpPath, float x1, float y1, float x2,
           float y2, VError* err);
    // A layer over the bytes of the three files (the description's FileName names them in
    // messages).
    VShape(const SDscShape& dsc, std::string shp, std::string shx, std::string dbf, float x1,
           float y1, float x2, float y2, VError* err);
    ~VShape();
    VShape(const VShape&) = delete;
    VShape& operator=(const VShape&) = delete;

    static int32_t RevInt(int32_t v);
    // Bounds of the description's pixel numbers: a point symbol wider than any picture, or
    // a thinning distance beyond the far-pixel clamp, draws nothing more.
    static constexpr int kMaxRad = 100000;
    static constexpr int kMaxPixels = 10000000;

    void DrawLayer(QImage* bmp, TRect r, float x1, float y1, float x2, float y2);
    void TextLayer(QImage* bmp, TRect r, float x1, float y1, float x2, float y2);
    int DrawObjectName(QImage* bmp, std::string_view name, char mode, TRect r, float x1, float y1,
                       float x2, float y2);
    int DrawObject(QImage* bmp, const SObject* obj, char mode, TRect r, float x1, float y1,
                   float x2, float y2);
    int DrawPointRec(QImage* bmp, int offset, TRect r, float x1, float y1, float x2, float y2);
    int DrawPolyRec(QImage* bmp, int offset, TRect r, float x1, float y1, float x2, float y2);
    int TextPointRec(QImage* bmp, int offset, TRect r, const char* text, float x1, float y1,
                     float x2, float y2);
    bool GetXY(QImage* bmp, const char* text, int px, int py, int& x, int& y);
    int NumberCol(QImage* bmp, int x, int y, int w, int h) const;
    bool IsPointCont(int offset, float x1, float y1, float x2, float y2);
    bool IsPolyCont(int offset, float x1, float y1, float x2, float y2);
    bool IsObjInMap(int index, float x1, float y1, float x2, float y2);
    std::string GetName(int32_t colour) const;

    // Record utilities: a polygon as its mean point; a polygon cut to a window; a colour table.
    int CnvRec5To1(std::string& buf, int offset);
    int CutPolyRec(std::string& buf, int offset, float x1, float y1, float x2, float y2);
    int DrawTabObj(QImage* bmp, TRect r);

    const SDscShape& Dsc() const { return dsc_; }
    const std::vector<SObject>& Objects() const { return objects_; }
    const std::vector<int32_t>& Records() const { return records_; }
    int NObj() const { return static_cast<int>(objects_.size()); }
    int ShapeType() const { return shapeType_; }
    void SetShapeType(int type) { shapeType_ = type; }
    int NRec() const { return nrec_; }
    // The outline and fill colours of the record-drawing operations called on their own
    // (the shape viewer); the layer's objects bring their own.
    void SetCanvasColours(int32_t pen, int32_t brush) { canvasPen_ = pen, canvasBrush_ = brush; }
    int Scale() const { return scale_; }
    int32_t FontColour() const { return fontColour_; }
    int Rejected() const { return rejected_; }  // records skipped by the checks while building
    // The three files were there when the layer was built (a layer without them draws nothing).
    bool FilesFound() const { return filesFound_; }

    // Filled by the last successful record read.
    int32_t RecNum = 0, RecLen = 0;
    int32_t PntType = 0;
    double PntX = 0, PntY = 0;
    int32_t PolyType = 0;
    double Box[4] = {0, 0, 0, 0};
    int32_t NParts = 0, NPoints = 0;

  private:
    struct Canvas;
    void Init();
    void BuildDS(std::string_view dir, const MemIniFile* ini, std::string_view section);
    void BuildOffsets();
    void Prepare();
    bool ReadRecHead(int64_t o, int32_t minContent);
    bool ReadPoint(int64_t o);
    bool ReadPolyHead(int64_t o);
    bool ReadPolyBody(int64_t o);
    void Fault(int64_t o, const char* what);
    int PointRec(Canvas& c, int offset, TRect r, float x1, float y1, float x2, float y2);
    int PolyRec(Canvas& c, int offset, TRect r, float x1, float y1, float x2, float y2);
    int Object(Canvas& c, const SObject& obj, char mode, TRect r, float x1, float y1, float x2,
               float y2);
    int TextRec(Canvas& c, int offset, const char* text, float x1, float y1, float x2, float y2);
    bool PlaceLabel(Canvas& c, const char* text, int px, int py, int& x, int& y);
    bool IsPoly() const { return shapeType_ != 1; }
    static int ScaleOf(TRect r, float y1, float y2);

    std::string shpPath_, shxPath_, dbfPath_;
    float wx1_, wy1_, wx2_, wy2_;
    std::vector<int64_t> offsets_;
    std::unique_ptr<VShapeSource> shp_;
    std::string shxBytes_, dbfBytes_;
    bool fromBytes_ = false;
    std::vector<SObject> objects_;
    std::vector<int32_t> records_;
    int scale_ = 0;
    VError* err_;
    int shapeType_ = 0;
    int32_t fontColour_ = 0;
    int fontSum_ = 0;
    int nrec_ = 0;
    int prec_ = 1, rad_ = 1, prcColOver_ = 50;
    SDscShape dsc_;
    int rejected_ = 0;
    int32_t canvasPen_ = 0, canvasBrush_ = 0xFFFFFF;
    bool reported_ = false;
    bool filesFound_ = false;
    bool dscFault_ = false;  // the description was reported incomplete (kMsgMapSectionMissing,
                             // kMsgNoFileName, kMsgFileNotFound)
    std::vector<int32_t> partBuf_;
    std::vector<double> pointBuf_;
    std::vector<unsigned char> rawBuf_;
};

}  // namespace korvat
