// The shapefile layer over hostile files. Input: the lengths of the .shx and .dbf parts
// (two little-endian uint32), the .shx bytes, the .dbf bytes, and the rest is the .shp.
// The layer is built, drawn in every mode, labelled and asked for names.
#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "map/VShape.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);  // for the label fonts
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    uint32_t nx, nd;
    std::memcpy(&nx, data, 4);
    std::memcpy(&nd, data + 4, 4);
    size_t at = 8;
    const size_t lx = std::min<size_t>(nx, size - at);
    std::string shx(reinterpret_cast<const char*>(data + at), lx);
    at += lx;
    const size_t ld = std::min<size_t>(nd, size - at);
    std::string dbf(reinterpret_cast<const char*>(data + at), ld);
    at += ld;
    std::string shp(reinterpret_cast<const char*>(data + at), size - at);

    korvat::SDscShape d;
    d.FileName = "fuzz";
    d.ObjName = "NAME";
    d.PenColor = "N: 10+, 20+, 30#";
    d.BrushColor = "S: 0 0 255";
    d.FontColor = "C: 200 0 0";
    d.Rad = static_cast<int>(size % 4);
    d.Prec = static_cast<int>(size % 3);
    korvat::VShape l(d, std::move(shp), std::move(shx), std::move(dbf), -180, -90, 180, 90,
                     nullptr);
    QImage img(64, 48, QImage::Format_BGR888);
    img.fill(Qt::white);
    const korvat::TRect r{0, 0, 64, 48};
    l.DrawLayer(&img, r, -180, -90, 180, 90);
    l.DrawLayer(&img, r, 0, 0, 1e-3f, 1e-3f);
    l.TextLayer(&img, r, -180, -90, 180, 90);
    for (const auto& o : l.Objects()) {
        l.DrawObjectName(&img, o.Name, 'B', r, -10, -10, 10, 10);
        (void)l.GetName(o.Brush);
    }
    std::string buf;
    for (size_t k = 0; k < l.Records().size() && k < 50; ++k) {
        l.CnvRec5To1(buf, l.Records()[k]);
        l.CutPolyRec(buf, l.Records()[k], -1, -1, 1, 1);
        l.IsObjInMap(static_cast<int>(k), -1, -1, 1, 1);
    }
    return 0;
}
