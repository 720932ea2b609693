#include "map/MapImage.h"

#include <QGuiApplication>
#include <QImage>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "map/MapGeo.h"
#include "messages/VError.h"
#include "platform/Colour.h"
#include "platform/MemIniFile.h"

namespace korvat {

void EnsureTextRendering() {
    if (QGuiApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // The folder Qt would fall back to (with a warning on every run): private to the user.
        const std::string dir = "/tmp/runtime-" + std::to_string(::getuid());
        ::mkdir(dir.c_str(), 0700);
        struct stat st {};
        if (::stat(dir.c_str(), &st) == 0 && st.st_uid == ::getuid() && (st.st_mode & 0777) == 0700)
            qputenv("XDG_RUNTIME_DIR", QByteArray(dir.c_str()));
    }
    static int argc = 1;
    static char name[] = "korvat";
    static char* argv[] = {name, nullptr};
    // Lives to the end of the process: fonts are used until then.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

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
    if (!m.raster && !m.vector && err) err->PutErr(151, "QMap, SMap");  // a description of no map
    return m;
}

int GetMapImg(SMapPair& maps, QImage* bmp, TRect r, float west, float south, float east, float north, VError* err) {
    if (!bmp) return -1;
    if (bmp->size() != QSize(r.Width(), r.Height()) || bmp->format() != QImage::Format_BGR888)
        *bmp = QImage(std::max(r.Width(), 1), std::max(r.Height(), 1), QImage::Format_BGR888);
    bmp->fill(ToQColor(kMapBackground));
    if (maps.raster) {
        const int rc = maps.raster->GetMap(bmp, r, west, south, east, north);
        if (rc != 0) {
            if (err) err->PutErr(2331, nullptr);
            return rc;
        }
    }
    if (maps.vector) {
        const int rc = maps.vector->GetMap(bmp, r, west, south, east, north);
        if (rc != 0) {
            if (err) err->PutErr(2331, nullptr);
            return rc;
        }
        // A vector map without its folder, or with layers whose files are missing (each
        // reported as it was built), draws what it has, but the picture is not the map.
        if (!maps.vector->Ok() || maps.vector->MissingLayers() > 0) {
            if (err) err->PutErr(2331, nullptr);
            return -1;
        }
    }
    if (!maps.raster && !maps.vector) {
        if (err) err->PutErr(2331, nullptr);
        return -1;
    }
    return 0;
}

}  // namespace korvat
