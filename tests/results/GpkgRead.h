// A GeoPackage read back through GDAL/OGR, as a GIS would open it: its layers, the spatial
// reference and fields of the first one, and every feature's values and point.
#pragma once

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace korvat::test {

// Copies a vector dataset into plain values, so a caller can compare them after GDAL has closed
// the file. One call opens the dataset, lists the layer names, then reads the first layer's
// description and its features in reading order. Nothing in the result points into GDAL memory.
struct SGpkgFeature {
    std::map<std::string, std::optional<std::string>> Values;  // UTF-8 text; nullopt: NULL
    bool HasPoint = false;                                     // a point that is not empty
    double X = 0, Y = 0;
};

// If opening fails, Opened stays false; a dataset without layers gives Opened true with Count
// still -1.
struct SGpkgDump {
    bool Opened = false;
    std::string Driver;
    std::vector<std::string> Layers;
    std::string Epsg;  // the layer's authority code
    OGRwkbGeometryType GeomType = wkbUnknown;
    std::vector<std::pair<std::string, OGRFieldType>> Fields;
    std::vector<SGpkgFeature> Features;
    GIntBig Count = -1;  // the layer's own feature count
};

inline SGpkgDump ReadGpkg(const std::filesystem::path& file) {
    static std::once_flag once;
    // Drivers must be registered before Open can find one; call_once keeps repeated or concurrent
    // calls from registering again.
    std::call_once(once, [] { GDALAllRegister(); });
    SGpkgDump d;
    // The null-terminated list lets only the GPKG driver try the file, so another format gives
    // Opened false.
    const char* drivers[] = {"GPKG", nullptr};
    GDALDataset* ds = GDALDataset::Open(file.string().c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY,
                                        drivers, nullptr, nullptr);
    if (!ds) return d;
    d.Opened = true;
    d.Driver = ds->GetDriverName();
    for (int i = 0; i < ds->GetLayerCount(); ++i) d.Layers.push_back(ds->GetLayer(i)->GetName());
    if (OGRLayer* l = ds->GetLayerCount() > 0 ? ds->GetLayer(0) : nullptr) {
        if (const OGRSpatialReference* srs = l->GetSpatialRef()) {
            const char* code = srs->GetAuthorityCode(nullptr);
            d.Epsg = code ? code : "";
        }
        d.GeomType = l->GetGeomType();
        d.Count = l->GetFeatureCount();
        OGRFeatureDefn* def = l->GetLayerDefn();
        for (int f = 0; f < def->GetFieldCount(); ++f)
            d.Fields.emplace_back(def->GetFieldDefn(f)->GetNameRef(),
                                  def->GetFieldDefn(f)->GetType());
        l->ResetReading();
        while (OGRFeature* feat = l->GetNextFeature()) {
            SGpkgFeature x;
            for (int f = 0; f < def->GetFieldCount(); ++f) {
                std::optional<std::string> v;
                // An unset field and a NULL one both end as nullopt, while an empty text stays an
                // empty string.
                if (feat->IsFieldSetAndNotNull(f)) v = feat->GetFieldAsString(f);
                x.Values[def->GetFieldDefn(f)->GetNameRef()] = v;
            }
            if (const OGRGeometry* g = feat->GetGeometryRef();
                g && !g->IsEmpty() && wkbFlatten(g->getGeometryType()) == wkbPoint) {
                x.HasPoint = true;
                x.X = g->toPoint()->getX();
                x.Y = g->toPoint()->getY();
            }
            d.Features.push_back(std::move(x));
            // The caller owns each feature from GetNextFeature, and its geometry goes with it, so
            // X and Y are copied first.
            OGRFeature::DestroyFeature(feat);
        }
    }
    // Closing also frees the layers, their definitions and the spatial reference, so it comes
    // last.
    GDALClose(ds);
    return d;
}

}  // namespace korvat::test
