// The completeness diagram of 3,000 stations over 100 years at 3 pixels a month: the copy
// of both tables, the build of every cell and the picture of one screen of it.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "charts/FulGapPicture.h"
#include "charts/VFulGap.h"
#include "platform/GuiEnv.h"

namespace {

using korvat::SFulGapTable;
using korvat::STabFld;

STabFld Fd(const char* name, int o, int w) {
    STabFld f;
    f.Name = name;
    f.O = o;
    f.W = w;
    return f;
}

void Tables(SFulGapTable& p, SFulGapTable& g) {
    // Offsets count field widths only, leaving out the separators: GodB has O 5, though its digits
    // start at character 6 of "10000 1921 01 2020 12 ".
    p.Flds = {Fd("ST", 0, 5), Fd("GodB", 5, 4), Fd("MesB", 9, 2), Fd("GodE", 11, 4),
              Fd("MesE", 15, 2)};
    g.Flds = {Fd("ST", 0, 5), Fd("God", 5, 4)};
    for (int m = 0; m < 12; ++m) g.Flds.push_back(Fd("N", 9 + 3 * m, 3));
    p.Used = g.Used = true;
    std::mt19937 rnd(7);
    char buf[80];
    for (int s = 0; s < 3000; ++s) {
        std::snprintf(buf, sizeof buf, "%05d 1921 01 2020 12 ", 10000 + s);
        p.Lines.emplace_back(buf);
        for (int y = 1921; y <= 2020; ++y) {
            // The station key and its separator are still at the start of buf: the cells below are
            // formatted at buf + 40, past the 22 characters of the period line.
            std::string l(buf, 6);
            l += std::to_string(y) + " ";
            for (int m = 0; m < 12; ++m) {
                const unsigned r = rnd() % 100;
                // An r of 85 gives 25, 93 gives 3 and 98 gives -1.
                std::snprintf(buf + 40, 8, "%3d ", r < 80 ? 0 : (r < 97 ? int(r % 30) : -1));
                l += buf + 40;
            }
            g.Lines.push_back(std::move(l));
            std::snprintf(buf, sizeof buf, "%05d 1921 01 2020 12 ", 10000 + s);
        }
    }
}

void BM_FulGapBuild(benchmark::State& st) {
    SFulGapTable p, g;
    Tables(p, g);
    korvat::SFulGapOpts o;
    o.DMes = 3;
    for (auto _ : st) {
        // Made anew in each pass, so that copying the tables is timed too.
        korvat::VFulGap fg(p, g, "1,8", 5, korvat::SFulGapMetrics::Of(QFont("Courier New", 9)),
                           nullptr);
        fg.Build(o);
        const korvat::VFulGapPicture pic(fg);
        // At 3 pixels a month a year takes 36, so a width of 1000 shows about 27 of the 100 years.
        benchmark::DoNotOptimize(pic.RenderDiagram(0, 0, 1000, 800));
        benchmark::DoNotOptimize(pic.RenderRowKeys(0, 800));
        benchmark::DoNotOptimize(pic.RenderYears(0, 1000));
    }
    st.counters["gap_lines"] = static_cast<double>(g.Lines.size());
}
BENCHMARK(BM_FulGapBuild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    korvat::PrepareGuiEnvironment();
    // Qt is given the program name only, which leaves the benchmark flags to Initialize. It keeps
    // a reference to qtArgc, so the variable must outlive app.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
