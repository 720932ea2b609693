// korvat-cli map render: the picture of a map description.
#include <QImage>

#include <memory>

#include "cli/CliCommon.h"
#include "map/MapGeo.h"
#include "map/MapImage.h"
#include "platform/BmpFile.h"
#include "platform/MemIniFile.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"
#include "shell/VAppContext.h"

namespace korvat::cli {

namespace {

struct MapArgs {
    std::string file, window, size, out;
};

int RunRender(const MapArgs& a, Env& env) {
    int width = 1000, height = 800;
    if (!a.size.empty()) {
        const size_t x = a.size.find_first_of("xX");
        const auto w =
            x == std::string::npos ? std::nullopt : StrToInt(std::string_view(a.size).substr(0, x));
        const auto h = x == std::string::npos ? std::nullopt
                                              : StrToInt(std::string_view(a.size).substr(x + 1));
        if (!w || !h || *w < 1 || *h < 1 || *w > 20000 || *h > 20000) {
            return Usage(env, "map render", "the size is WIDTHxHEIGHT, each from 1 to 20000");
        }
        width = *w, height = *h;
    }
    std::vector<double> win;
    if (!a.window.empty()) {
        win = ParseReals(a.window);
        if (win.size() != 4 || !(win[0] < win[2]) || !(win[1] < win[3])) {
            return Usage(env, "map render",
                         "the window is W,S,E,N in degrees, west below east, south below north");
        }
    }
    auto ctx = MakeContext(env);
    VError& rep = ctx->Err();
    const std::string path = ArgPath(a.file);
    MemIniFile ini(path);
    if (!ini.Loaded()) {
        rep.PutErr(2, path);
        return kFailed;
    }
    SMapPair maps = OpenMaps(ini, &rep);
    if (rep.GetErr()) return kFailed;
    float w = 0, s = 0, e = 0, n = 0;
    if (!maps.Edges(w, s, e, n)) {
        rep.PutErr(150, path + std::string(1, kParmSep) + "QMap / SMap");
        return kFailed;
    }
    if (!win.empty()) {
        w = static_cast<float>(win[0]), s = static_cast<float>(win[1]);
        e = static_cast<float>(win[2]), n = static_cast<float>(win[3]);
    }
    QImage img;
    if (GetMapImg(maps, &img, {0, 0, width, height}, w, s, e, n, &rep) != 0) return kFailed;
    if (!SaveBmp24(ArgPath(a.out), img.constBits(), img.width(), img.height(),
                   static_cast<int>(img.bytesPerLine()))) {
        rep.PutErr(2380, ArgPath(a.out));
        return kFailed;
    }
    env.out << img.width() << "x" << img.height() << "\n";
    return 0;
}

}  // namespace

void AddMap(CLI::App& app, Env& env) {
    CLI::App* map = app.add_subcommand("map", "Maps: render");
    map->require_subcommand(1, 1);
    auto a = std::make_shared<MapArgs>();
    CLI::App* sub = map->add_subcommand(
        "render",
        "Draw the map of a map description (its raster map, then its vector map with the labels)\n"
        "for the window (default: the whole map) into a picture of at most WIDTH x HEIGHT pixels\n"
        "(default 1000x800), written as a 24-bit BMP. The picture's size is printed.");
    sub->add_option("MAP.ini", a->file, "map description")->required();
    sub->add_option("--window", a->window, "W,S,E,N in degrees");
    sub->add_option("--size", a->size, "WIDTHxHEIGHT in pixels");
    sub->add_option("--out", a->out, "picture file (.bmp)")->required();
    sub->callback([a, &env] { Guarded(env, "map render", [&] { return RunRender(*a, env); }); });
}

}  // namespace korvat::cli
