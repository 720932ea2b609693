// The map picture of a map description: the raster map, then the vector map over it.
#pragma once

#include <memory>

#include "map/VQMap.h"
#include "map/VSMap.h"
#include "platform/Rect.h"

class QImage;

namespace korvat {

class MemIniFile;
class VError;

struct SMapPair {
    std::unique_ptr<VQMap> raster;  // when the description has a section QMap
    std::unique_ptr<VSMap> vector;  // when it has a section SMap
    // The edges of the whole map: the raster map's, or else the vector map's.
    bool Edges(float& west, float& south, float& east, float& north) const;
};

// The maps of a description; one with neither section is reported (kMsgMapSectionMissing).
SMapPair OpenMaps(const MemIniFile& ini, VError* err);

// Labels need fonts, and fonts need the program's Qt GUI application object (its main()
// creates one; see platform/GuiEnv.h for programs without a display).

// What becomes of a vector map that lacks its folder or some layers' files (each reported
// once as it was built): a failure, for a caller that must tell (the command line), or the
// picture of what could be read, for one that goes on working over it (the map frame).
enum class MissingLayers { Fail, Draw };

// Clears the picture to the map background and draws the raster, then the vector map.
// 0 when drawn; a map that fails is reported as kMsgMapPictureFailed and its result returned, and
// so is (with -1) no map at all, and with MissingLayers::Fail a vector map without its folder or
// with missing layers.
int GetMapImg(SMapPair& maps, QImage* bmp, TRect r, float west, float south, float east,
              float north, VError* err, MissingLayers missing = MissingLayers::Fail);

}  // namespace korvat
