/*
 * Builds a stack of shapefile layers from an ini file and draws it over one window of degrees. The
 * constructor must find the folder and the four edges before it makes a layer, since the edges are
 * handed to each layer; a failure leaves the stack empty and ok_ false. GetMap sizes the bitmap,
 * then goes through the visible layers twice, shapes first and labels second, so that no shape
 * covers a label.
 */
#include "map/VSMap.h"

#include <QImage>

#include <algorithm>
#include <cmath>

#include "map/MapGeo.h"
#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/MemIniFile.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"

namespace korvat {

VSMap::VSMap(const MemIniFile* ini, VError* err) : err_(err) {
    if (!ini) return;
    LayerFolder =
        PathNormal(ini->ReadString("SMap", "PathMap", ""), ExtractFilePath(ini->FileName()), true);
    if (!DirectoryExists(LayerFolder)) {
        if (err_) err_->PutErr(kMsgFolderMissing, DisplayPath(LayerFolder));
        return;
    }
    const std::string edges = ini->ReadString("Com", "Edges", "");
    const std::vector<double> e = ParseReals(edges);
    if (edges.empty() || !SaneEdges(e)) {
        if (err_)
            err_->PutErr(edges.empty() ? kMsgParamMissing : kMsgParamInvalid,
                         ini->FileName() + std::string(1, err_->Separator()) + "Edges");
        return;
    }
    MapW = static_cast<float>(e[0]), MapS = static_cast<float>(e[1]),
    MapE = static_cast<float>(e[2]), MapN = static_cast<float>(e[3]);
    const int n = std::clamp(ini->ReadInteger("SMap", "nLayers", 0), 0, kMaxLayers);
    // With 4 layers and a setting of "01" the string grows to "011111" and is cut to "0111". It
    // thus has one character per layer, and GetMap can index it with the layer number.
    VisLays = ini->ReadString("SMap", "VisLays", std::string(static_cast<size_t>(n), '1'));
    // Flags missing at the end mean visible.
    VisLays += std::string(static_cast<size_t>(n), '1');
    VisLays.resize(static_cast<size_t>(n));
    Prec = ini->ReadInteger("SMap", "Prec", 1);
    for (int i = 0; i < n; ++i)
        layers_.push_back(std::make_unique<VShape>(LayerFolder, ini, "Layer" + std::to_string(i),
                                                   MapW, MapS, MapE, MapN, err_));
    TelFactor = 1;
    ok_ = true;
}

int VSMap::MissingLayers() const {
    int n = 0;
    for (const auto& l : layers_) n += l->FilesFound() ? 0 : 1;
    return n;
}

VSMap::~VSMap() = default;

int VSMap::GetMap(QImage* bmp, TRect r, float west, float south, float east, float north) {
    if (!bmp) return 0;
    const float dy = north - south, dx = east - west;
    if (dy == 0 || dx == 0) return 0;
    const float H = static_cast<float>(r.Height()), W = static_cast<float>(r.Width());
    const float s = std::min(H / dy, W / dx);
    float h = std::trunc(dy * s), w = std::trunc(dx * s);
    w = std::trunc(w * MapCos(WidthLatitude(south, north)));
    // The negated test also ends the drawing when the divisions gave a NaN.
    if (!(h >= 1) || !(w >= 1)) return 0;
    // Narrowing frees width, so both sides grow until one touches the rectangle. For 40 by 10
    // degrees in 800 by 400 pixels, s is 20 and the picture 800 by 200; a cosine of 0.5 makes it
    // 400 by 200, and g = 2 gives 800 by 400.
    const float g = std::min(H / h, W / w);
    h = std::trunc(h * g);
    w = std::trunc(w * g);
    if (!(h >= 1) || !(w >= 1) || h > 1e5f || w > 1e5f) return 0;
    const int iw = static_cast<int>(w), ih = static_cast<int>(h);
    ResizeKeep(*bmp, iw, ih, kMapBackground);  // a larger picture than the raster map left
    const TRect dr{0, 0, iw, ih};
    for (size_t i = 0; i < layers_.size(); ++i)
        if (VisLays[i] == '1') layers_[i]->DrawLayer(bmp, dr, west, south, east, north);
    for (size_t i = 0; i < layers_.size(); ++i)
        if (VisLays[i] == '1') layers_[i]->TextLayer(bmp, dr, west, south, east, north);
    return 0;
}

std::string VSMap::GetName(int32_t colour) const {
    for (const auto& l : layers_) {
        std::string n = l->GetName(colour);
        if (!n.empty()) return n;
    }
    return {};
}

void VSMap::Telescop(QImage* bmp, TRect r) const {
    if (!bmp || bmp->isNull()) return;
    int w = bmp->width() * TelFactor, h = bmp->height() * TelFactor;
    FitInto(w, h, r.Width(), r.Height(), true);
    *bmp = bmp->scaled(std::max(w, 1), std::max(h, 1)).convertToFormat(QImage::Format_BGR888);
}

// The new layer is built before the old one is destroyed; after that, a pointer got earlier from
// Layer(i) dangles.
void VSMap::ReplaceLayer(int i, const SDscShape& dsc, VError* err) {
    if (i < 0 || i >= NLayers()) return;
    layers_[static_cast<size_t>(i)] = std::make_unique<VShape>(dsc, MapW, MapS, MapE, MapN, err);
}

}  // namespace korvat
