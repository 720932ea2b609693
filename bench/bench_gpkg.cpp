// A result table written as a GeoPackage: the size of the 1 % selection of a 16,000,000-line
// monthly table (438,589 lines: key, the station name joined in front, year, twelve monthly
// values with some missing), 300 stations with catalogue positions. The table is generated
// here (fixed seed), so the figure does not depend on the selection run's own speed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "results/GpkgRes.h"
#include "table/VTabMemFile.h"

namespace fs = std::filesystem;
using namespace korvat;

namespace {

constexpr int kStations = 300;

struct SData {
    VTabMemFile Table{std::vector<STabFld>{}, std::vector<SHeadScl>{}};
    VStationPositions Positions;
    fs::path Dir;
};

SData Make(size_t lines) {
    SData d;
    std::vector<STabFld> f{{"ST", 3, 0, 5, 0, 0, "Индекс"},
                           {"NAME", 3, 5, 20, 0, 0, "Станция"},
                           {"GOD", 0, 25, 4, 0, 0, "Год"}};
    for (int m = 1; m <= 12; ++m)
        f.push_back({"R_" + std::to_string(m), 1, 29 + (m - 1) * 6, 6, 1, 0, "Значение"});
    std::vector<SHeadScl> h{{1, -1, ""}};
    for (int i = 0; i < static_cast<int>(f.size()); ++i) h.push_back({2, i, f[size_t(i)].Name});
    std::mt19937 gen(42);
    std::uniform_real_distribution<double> lat(-60, 75), lon(-180, 180), val(0, 300);
    std::vector<std::string> keys, names;
    for (int s = 0; s < kStations; ++s) {
        char key[8];
        std::snprintf(key, sizeof key, "%05d", 10000 + s * 7);
        keys.emplace_back(key);
        std::string name = FromUtf8("Станция ") + std::to_string(s);
        name.resize(20, ' ');
        names.push_back(name);
        d.Positions.Add(key, {lat(gen), lon(gen), VStationPositions::State::Given});
    }
    VLines l;
    std::string line;
    for (size_t i = 0; i < lines; ++i) {
        const size_t s = i * kStations / lines;  // stations in runs, as a run leaves them
        line = keys[s] + " " + names[s] + " " + std::to_string(1950 + i % 41) + " ";
        for (int m = 0; m < 12; ++m) {
            char v[16];
            if (gen() % 50 == 0)
                std::snprintf(v, sizeof v, "%6s ", "-");
            else
                std::snprintf(v, sizeof v, "%6.1f ", val(gen));
            line += v;
        }
        l.Add(line);
    }
    d.Table = VTabMemFile(std::move(l), std::move(f), std::move(h));
    d.Dir = fs::temp_directory_path() / ("korvat-bench-gpkg-" + std::to_string(::getpid()));
    return d;
}

void BM_Gpkg(benchmark::State& state) {
    static SData d = Make(static_cast<size_t>(state.range(0)));
    fs::create_directories(d.Dir);
    const std::string file = EnginePath(d.Dir / "monthly.gpkg");
    SGpkgReport rep;
    for (auto _ : state) {
        if (!SaveGpkg(d.Table, file, "monthly", d.Positions, rep))
            state.SkipWithError(("not written: " + rep.Why).c_str());
    }
    state.counters["lines"] = static_cast<double>(rep.Features);
    state.counters["file_MB"] = static_cast<double>(fs::file_size(d.Dir / "monthly.gpkg")) / 1e6;
    state.counters["lines_per_s"] = benchmark::Counter(
        static_cast<double>(rep.Features), benchmark::Counter::kIsIterationInvariantRate);
    std::error_code ec;
    fs::remove_all(d.Dir, ec);
}

}  // namespace

BENCHMARK(BM_Gpkg)->Arg(438589)->ArgName("lines")->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK_MAIN();
