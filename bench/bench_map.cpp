// Drawing the map: a polygon layer of 10,000 polygons and a point layer of 5,000 labelled
// points into 1000 × 800 pixels, and a raster window of level 4 from the demo tiles.
// KORVAT_BENCH_SHAPES names a folder for the generated layers (default: a temporary one);
// map-vs-gdal.sh rasterises the same polygon layer with gdal_rasterize.
#include <benchmark/benchmark.h>
#include <QGuiApplication>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "map/MapFixtures.h"
#include "map/MapImage.h"
#include "map/VQMap.h"
#include "map/VShape.h"
#include "messages/VError.h"
#include "platform/GuiEnv.h"
#include "platform/MemIniFile.h"
#include "platform/NativeFile.h"

namespace {

using namespace korvat;

// The generated layers cover x from 20 to 68 and y from 42 to 66, and the same four limits are the
// drawn window, so the whole layer is in view.
constexpr float kW = 20, kS = 42, kE = 68, kN = 66;

// The variable is read and the folder created once, at the first call; later calls return the same
// string.
std::string Folder() {
    static const std::string dir = [] {
        const char* env = std::getenv("KORVAT_BENCH_SHAPES");
        const std::filesystem::path p =
            env ? std::filesystem::path(env)
                : std::filesystem::temp_directory_path() / "korvat-bench-shapes";
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return dir;
}

// The three files share one base name, and row i of the .dbf names shape i of the .shp. So recs
// and names must have the same length and order, and a name must fit the 12-character column.
void WriteLayer(const std::string& name, int type, const std::vector<test::ShapeRec>& recs,
                const std::vector<std::string>& names) {
    const test::ShapePair sp = test::MakeShapes(type, recs);
    WriteFileBytes(Folder() + "/" + name + ".shp", sp.shp);
    WriteFileBytes(Folder() + "/" + name + ".shx", sp.shx);
    std::vector<std::vector<std::string>> rows;
    for (const auto& n : names) rows.push_back({n});
    WriteFileBytes(Folder() + "/" + name + ".dbf", test::MakeDbf({{"NAME", 'C', 12}}, rows));
}

// 100 × 100 cells, each an irregular octagon; 5,000 random points.
void MakeData() {
    // Several benchmarks call this, but the files are written once per process. The seed is fixed,
    // so a later run writes the same shapes.
    static bool done = false;
    if (done) return;
    done = true;
    std::mt19937 rnd(7);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<test::ShapeRec> polys;
    std::vector<std::string> names;
    // A cell is 48 / 100 = 0.48 wide and 24 / 100 = 0.24 high.
    const double cw = (kE - kW) / 100, ch = (kN - kS) / 100;
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j) {
            const double cx = kW + (i + 0.5) * cw, cy = kS + (j + 0.5) * ch;
            std::vector<std::pair<double, double>> ring;
            for (int k = 0; k < 8; ++k) {
                // The corners stand 45 degrees apart at 0.45 to 0.55 of the cell size from its
                // centre. Above 0.5 a corner may reach over the cell's edge, so neighbours can
                // overlap a little.
                const double t = k * M_PI / 4, r = 0.45 + 0.1 * u(rnd);
                ring.push_back({cx + r * cw * std::cos(t), cy + r * ch * std::sin(t)});
            }
            // A shapefile ring must end at its first point, so the octagon is stored as nine
            // points.
            ring.push_back(ring.front());
            polys.push_back({{ring}});
            names.push_back("R" + std::to_string(i * 100 + j));
        }
    WriteLayer("polygons", 5, polys, names);
    std::vector<test::ShapeRec> pts;
    names.clear();
    for (int k = 0; k < 5000; ++k) {
        // The braces nest a record, its one part and that part's one point. Braced values are
        // evaluated from left to right, so x takes its random number before y and the points
        // repeat from run to run.
        pts.push_back({{{{kW + (kE - kW) * u(rnd), kS + (kN - kS) * u(rnd)}}}});
        names.push_back("P" + std::to_string(k));
    }
    WriteLayer("points", 1, pts, names);
}

// ObjName must match the column that WriteLayer puts into the .dbf, since the labels come from
// there.
SDscShape Dsc(const char* name) {
    SDscShape d;
    d.FileName = Folder() + "/" + name;
    d.ObjName = "NAME";
    d.PenColor = "N: 10+, 20+, 30#";
    d.BrushColor = "N: 100+, 150+, 40#";
    d.FontColor = "C: 90 0 0";
    d.Rad = 2;
    return d;
}

QImage Canvas() {
    QImage img(1000, 800, QImage::Format_BGR888);
    img.fill(Qt::white);
    return img;
}

// Draws one generated layer (and its labels) into a fresh 1000 × 800 picture per iteration.
void DrawGenerated(benchmark::State& state, const char* name, int objects, bool labels) {
    // The files must exist before the layer below is built from them.
    MakeData();
    VError err("Pelnor.dll", kParmSep);
    VShape l(Dsc(name), kW, kS, kE, kN, &err);
    // The layer is built outside the loop, so only drawing is timed. The count check stops a
    // missing or partly read layer from giving a fast but meaningless time: after SkipWithError
    // the loop is not entered.
    if (l.NObj() != objects) state.SkipWithError("layer not built");
    for (auto _ : state) {
        // A new white canvas keeps one pass from painting over the last; its allocation and fill
        // are within the measured time.
        QImage img = Canvas();
        l.DrawLayer(&img, {0, 0, 1000, 800}, kW, kS, kE, kN);
        if (labels) l.TextLayer(&img, {0, 0, 1000, 800}, kW, kS, kE, kN);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters[name] = l.NObj();
}

void BM_PolygonLayer(benchmark::State& state) { DrawGenerated(state, "polygons", 10000, false); }
BENCHMARK(BM_PolygonLayer)->Unit(benchmark::kMillisecond);

void BM_PointLayerWithLabels(benchmark::State& state) {
    DrawGenerated(state, "points", 5000, true);
}
BENCHMARK(BM_PointLayerWithLabels)->Unit(benchmark::kMillisecond);

void BM_BuildPolygonLayer(benchmark::State& state) {
    MakeData();
    VError err("Pelnor.dll", kParmSep);
    for (auto _ : state) {
        // Here building the layer, and destroying it at the end of each pass, is the measured
        // work.
        VShape l(Dsc("polygons"), kW, kS, kE, kN, &err);
        benchmark::DoNotOptimize(l.NObj());
    }
}
BENCHMARK(BM_BuildPolygonLayer)->Unit(benchmark::kMillisecond);

void BM_RasterLevel4(benchmark::State& state) {
    VError err("Pelnor.dll", kParmSep);
    // The path is relative to the build's KORVAT_BIN folder, so the demo maps must lie beside it.
    MemIniFile ini(std::string(KORVAT_BIN) + "/../demo/maps/map.ini");
    VQMap m(&ini, &err);
    if (!m.Ok()) state.SkipWithError("demo raster map not found");
    for (auto _ : state) {
        // The picture starts as a null image; unlike DrawLayer, GetMap is given no prepared
        // canvas.
        QImage img;
        m.GetMap(&img, {0, 0, 1000, 800}, 30, 54, 42, 60);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["level"] = m.Level();
}
BENCHMARK(BM_RasterLevel4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    PrepareGuiEnvironment();
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);  // the label fonts need it
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows, so whatever is left is a mistyped one and ends
    // the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
