// The raster map: a pyramid of JPEG tiles in four levels. For a window and a target
// rectangle it takes the level that suits the rectangle, joins the needed parts of the
// tiles into one mosaic (repeating the tile columns east of the mosaic's east edge),
// narrows it for the latitude, recolours it if asked and stretches it into the bitmap.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/Rect.h"

class QImage;

namespace korvat {

class VError;
class MemIniFile;

class VQMap {
  public:
    VQMap(const MemIniFile* ini, VError* err);

    bool Ok() const { return ok_; }
    int SetLvl(TRect r, float west, float south, float east, float north) const;
    // 0 when drawn, -1 when the drawing could not start.
    int GetMap(QImage* bmp, TRect r, float west, float south, float east, float north);
    static void ConvRGB(QImage* bmp, TRect r);
    void Telescop(QImage* bmp, TRect r) const;
    int Level() const { return level_; }
    // The file of one tile (level 1–4, column and row from 0).
    std::string TileName(int level, int column, int row) const;

    std::string Prefix;
    int NLvl = 0;
    std::vector<int> NVert, NHorz, HCell, WCell;
    std::vector<float> DVert, DHorz;
    bool ColorCnv = true, HalfTone = true;
    float LvlThreshold = 1.9f, Enlarge = 1.2f;
    std::string TileFolder;
    float TileW = 0, TileS = 0, TileE = 0, TileN = 0;  // the tile mosaic
    float MapW = 0, MapS = 0, MapE = 0, MapN = 0;      // the whole map

  private:
    VError* err_;
    bool ok_ = false;
    int level_ = 4;
    std::set<std::string> reported_;  // damaged tiles already reported
};

}  // namespace korvat
