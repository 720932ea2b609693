/*
 * Opens the maps a description names and draws them into one picture. OpenMaps creates a raster
 * map, a vector map, both or neither, depending on the sections present; GetMapImg then paints the
 * background, the raster and the vector in that order, so later layers cover earlier ones.
 * Throughout, err may be null, and results are then told by the return value alone.
 */
#include "map/MapImage.h"

#include <QImage>

#include <string>

#include "map/MapGeo.h"
#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Colour.h"
#include "platform/MemIniFile.h"

namespace korvat {

// The raster's edges win when both maps exist. With neither, the four outputs are left untouched,
// so the result must be tested before they are used.
bool SMapPair::Edges(float& west, float& south, float& east, float& north) const {
    if (raster) {
        west = raster->MapW, south = raster->MapS, east = raster->MapE, north = raster->MapN;
        return true;
    }
    if (vector) {
        west = vector->MapW, south = vector->MapS, east = vector->MapE, north = vector->MapN;
        return true;
    }
    return false;
}

SMapPair OpenMaps(const MemIniFile& ini, VError* err) {
    SMapPair m;
    if (ini.SectionExists("QMap")) m.raster = std::make_unique<VQMap>(&ini, err);
    if (ini.SectionExists("SMap")) m.vector = std::make_unique<VSMap>(&ini, err);
    if (!m.raster && !m.vector && err)
        err->PutErr(kMsgMapSectionMissing, "QMap, SMap");  // a description of no map
    return m;
}

int GetMapImg(SMapPair& maps, QImage* bmp, TRect r, float west, float south, float east,
              float north, VError* err, MissingLayers missing) {
    if (!bmp) return -1;
    // A picture that already fits is reused. An empty rectangle still gets a picture of 1 by 1.
    if (bmp->size() != QSize(r.Width(), r.Height()) || bmp->format() != QImage::Format_BGR888)
        *bmp = QImage(std::max(r.Width(), 1), std::max(r.Height(), 1), QImage::Format_BGR888);
    bmp->fill(ToQColor(kMapBackground));
    if (maps.raster) {
        const int rc = maps.raster->GetMap(bmp, r, west, south, east, north);
        // A failed raster ends the call, so the vector map is not drawn over it.
        if (rc != 0) {
            if (err) err->PutErr(kMsgMapPictureFailed, nullptr);
            return rc;
        }
    }
    if (maps.vector) {
        const int rc = maps.vector->GetMap(bmp, r, west, south, east, north);
        if (rc != 0) {
            if (err) err->PutErr(kMsgMapPictureFailed, nullptr);
            return rc;
        }
        // A vector map without its folder, or with layers whose files are missing (each
        // reported as it was built), draws what it has, but the picture is not the map.
        if (missing == MissingLayers::Fail &&
            (!maps.vector->Ok() || maps.vector->MissingLayers() > 0)) {
            if (err) err->PutErr(kMsgMapPictureFailed, nullptr);
            return -1;
        }
    }
    // Reached after the fill, so the caller is left with a plain background picture.
    if (!maps.raster && !maps.vector) {
        if (err) err->PutErr(kMsgMapPictureFailed, nullptr);
        return -1;
    }
    return 0;
}

}  // namespace korvat
