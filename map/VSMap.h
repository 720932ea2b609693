// The vector map: an ordered stack of shapefile layers, each shown or hidden. It sizes the
// picture with the raster map's latitude-corrected proportions, draws the visible layers in
// order and then their labels, and names the object drawn in a colour.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "map/VShape.h"
#include "platform/Rect.h"

class QImage;

namespace korvat {

class VError;
class MemIniFile;

class VSMap {
  public:
    static constexpr int kMaxLayers = 21;

    VSMap(const MemIniFile* ini, VError* err);
    ~VSMap();

    int GetMap(QImage* bmp, TRect r, float west, float south, float east, float north);
    std::string GetName(int32_t colour) const;
    void Telescop(QImage* bmp, TRect r) const;
    // Replaces layer i by one built from an edited description (the layer settings dialog).
    void ReplaceLayer(int i, const SDscShape& dsc, VError* err);

    // The folder and the edges were found (a map without them has no layers).
    bool Ok() const { return ok_; }
    // Layers whose files were missing when they were built.
    int MissingLayers() const;
    int NLayers() const { return static_cast<int>(layers_.size()); }
    VShape* Layer(int i) const { return layers_[static_cast<size_t>(i)].get(); }

    int Prec = 1;
    int TelFactor = 1;
    std::string VisLays;  // one character per layer: '1' visible
    float MapW = 0, MapS = 0, MapE = 0, MapN = 0;
    std::string LayerFolder;

  private:
    VError* err_;
    bool ok_ = false;
    std::vector<std::unique_ptr<VShape>> layers_;
};

}  // namespace korvat
