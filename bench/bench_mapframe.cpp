// The selection dialogs' map frame on the demo map at 1000 × 800: marking 50,000 stations of
// a coordinate table and painting their squares, and redrawing them as the chosen stations
// (the overlays cleared, the marks made again and painted).
#include <benchmark/benchmark.h>
#include <QGuiApplication>

#include <QImage>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

#include "map/MapImage.h"
#include "map/VCoordTab.h"
#include "messages/VError.h"
#include "platform/GuiEnv.h"
#include "platform/MemIniFile.h"
#include "platform/NativeFile.h"
#include "selection/VMapFrame.h"

namespace {

using namespace korvat;

// The keys are written with six digits, so this must not go above 999,999.
constexpr int kStations = 50000;

// The order of the members matters: err is given the address of buf, and frame that of err, so
// each must be declared after the one it points to.
struct Fixture {
    std::string buf;
    VError err{"Pelnor.dll", &buf, '/'};
    std::unique_ptr<MemIniFile> ini;
    VMapFrame frame{&err};
    Fixture() {
        ini = std::make_unique<MemIniFile>(
            EnginePath(std::filesystem::path(KORVAT_BIN) / ".." / "demo" / "maps" / "map.ini"));
        frame.rMap = {0, 0, 1000, 800};
        frame.cSel = 0x0000FF, frame.cChs = 0x800000, frame.cVie = 0x008000;
        frame.cBack = 0xFFFF00;
        frame.SetMaps(OpenMaps(*ini, &err));
        // One point per station, spread over the map, keys ascending.
        std::mt19937 rnd(11);
        // The bounds are read once the frame has its maps; each distribution needs a lower bound
        // that is not above the upper one.
        std::uniform_real_distribution<float> lat(frame.MapS, frame.MapN),
            lon(frame.MapW, frame.MapE);
        std::string bytes;
        std::vector<std::string> list;
        for (int32_t k = 1; k <= kStations; ++k) {
            char rec[12];
            const float a = lat(rnd), o = lon(rnd);
            // A record is 12 bytes in the machine's own byte order: the key as a 32-bit integer,
            // then latitude and longitude as floats. All the stations together make 600,000 bytes.
            std::memcpy(rec, &k, 4);
            std::memcpy(rec + 4, &a, 4);
            std::memcpy(rec + 8, &o, 4);
            bytes.append(rec, 12);
            char key[8];
            // The same key as text, as wide as the 6 passed to FromBytes: 42 becomes 000042.
            std::snprintf(key, sizeof key, "%06d", k);
            list.emplace_back(key);
        }
        frame.SetCoordTab(std::make_unique<VCoordTab>(
            VCoordTab::FromBytes(bytes, 6, false, false, frame.MapW, frame.MapE)));
        frame.CreateObjects(list);
        frame.ShowMap(true);
    }
};

// Built on the first call, which must come after main has made the application. Both benchmarks
// share this one frame and its state, and the setup stays outside their timed loops.
Fixture& Get() {
    static Fixture f;
    return f;
}

void BM_MarkAndDraw(benchmark::State& state) {
    Fixture& f = Get();
    if (!f.frame.MarksReady()) {
        state.SkipWithError(("the demo map was not drawn: " + f.buf).c_str());
        return;
    }
    for (auto _ : state) {
        // What the previous pass or the other benchmark left is cleared first, so that each pass
        // marks the stations from an empty start.
        f.frame.ClearImg('S');
        f.frame.ClearMarks();
        int n = 0;
        for (int o = 0; o < kStations; ++o) n += f.frame.MarkObj(o);
        f.frame.DrawMarks('S', 5);
        benchmark::DoNotOptimize(n);
    }
    state.counters["stations"] = kStations;
}
BENCHMARK(BM_MarkAndDraw)->Unit(benchmark::kMillisecond);

// Clears and marks for itself, so it does not depend on BM_MarkAndDraw having run before.
void BM_RedrawChosen(benchmark::State& state) {
    Fixture& f = Get();
    if (!f.frame.MarksReady()) {
        state.SkipWithError("the demo map was not drawn");
        return;
    }
    for (auto _ : state) {
        f.frame.ClearImg('V');
        f.frame.ClearImg('S');
        f.frame.ClearImg('C');
        f.frame.ClearMarks();
        int n = 0;
        for (int o = 0; o < kStations; ++o) n += f.frame.MarkObj(o);
        f.frame.DrawMarks('C', 5);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_RedrawChosen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    korvat::PrepareGuiEnvironment();
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);  // the label fonts need it
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; one left over, such as a misspelt name, ends the
    // program with status 1 before the map is opened.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
