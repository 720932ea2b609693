// The map picture of a hostile map description. Input: the description (its QMap and SMap
// sections, the edges and the Layer sections), a zero byte, and the tile index QMap.ini of
// the tile folder. Both are written into a scratch folder beside a small valid layer trio
// and one tile of each level, then the maps are opened and drawn for a few windows.
#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "map/MapFixtures.h"
#include "map/MapImage.h"
#include "messages/VError.h"
#include "platform/JpegImage.h"
#include "platform/MemIniFile.h"
#include "platform/NativeFile.h"

namespace {

std::filesystem::path g_dir;

void Put(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Labels need fonts and fonts need the application; it lives to the end of the process.
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;

    std::string tmpl = (std::filesystem::temp_directory_path() / "fuzz_mapdesc.XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    g_dir = tmpl;
    std::filesystem::create_directories(g_dir / "layers");
    std::filesystem::create_directories(g_dir / "tiles");
    using korvat::test::MakeDbf;
    using korvat::test::MakeShapes;
    const auto trio = [](const std::string& name, int type,
                         const std::vector<korvat::test::ShapeRec>& recs,
                         const std::vector<std::vector<std::string>>& rows) {
        const korvat::test::ShapePair sp = MakeShapes(type, recs);
        Put(g_dir / "layers" / (name + ".shp"), sp.shp);
        Put(g_dir / "layers" / (name + ".shx"), sp.shx);
        Put(g_dir / "layers" / (name + ".dbf"),
            MakeDbf({{"NAME", 'C', 16}, {"KEY", 'N', 5}}, rows));
    };
    trio(
        "lakes", 5,
        {{{{{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}}}}, {{{{{-5, -5}, {5, -5}, {5, 5}, {-5, -5}}}}}},
        {{"Lake", "1"}, {"Sea", "2"}});
    trio("towns", 1, {{{{{5, 5}}}}, {{{{-3, 4}}}}, {{{{0, 0}}}}},
         {{"Town", "10"}, {"Port", "11"}, {"Zero", "12"}});
    std::vector<uint8_t> px(16 * 16 * 3, 0x80);
    const std::string tile = korvat::EncodeJpeg(px.data(), 16, 16, 16 * 3, 80);
    for (int l = 1; l <= 4; ++l)
        for (int c = 0; c < 2; ++c)
            Put(g_dir / "tiles" / ("t" + std::to_string(l) + "_" + std::to_string(c) + "_0.jpg"),
                tile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    const size_t cut = in.find('\0');
    Put(g_dir / "map.ini", in.substr(0, cut));
    Put(g_dir / "tiles" / "QMap.ini",
        cut == std::string::npos ? std::string() : in.substr(cut + 1));

    std::string messages;
    korvat::VError err("Pelnor.dll", &messages, '/');
    korvat::MemIniFile ini(korvat::EnginePath(g_dir / "map.ini"));
    korvat::SMapPair maps = korvat::OpenMaps(ini, &err);
    float w = -180, s = -90, e = 180, n = 90;
    maps.Edges(w, s, e, n);
    const float windows[][4] = {
        {w, s, e, n}, {w + 180, s, e + 180, n}, {0, 0, 1e-3f, 1e-3f}, {-10, -10, 10, 10}};
    for (const auto& win : windows) {
        QImage img;
        korvat::GetMapImg(maps, &img, {0, 0, 64, 48}, win[0], win[1], win[2], win[3], &err);
        if (maps.raster) maps.raster->Telescop(&img, {0, 0, 64, 48});
        if (maps.vector) {
            maps.vector->Telescop(&img, {0, 0, 64, 48});
            if (!img.isNull())
                (void)maps.vector->GetName(
                    static_cast<int32_t>(img.pixel(img.width() / 2, img.height() / 2) & 0xFFFFFF));
        }
    }
    return 0;
}
