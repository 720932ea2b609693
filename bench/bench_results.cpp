// The result window on a generated result of 1,000,000 lines: opening it (header panels and
// the body over the lines, drawn once) and a header click that sorts it by a value column.
// The window is made offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QPixmap>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "WidgetBench.h"
#include "gui/results/ViewRes.h"
#include "results/VResBody.h"
#include "table/VTabMemFile.h"

using namespace korvat;

namespace {

constexpr int kLines = 1000000;

// ST(5) GOD(4) M1..M12(6.1): a monthly table, 1000 stations of 1000 years each.
std::unique_ptr<VTabMemFile> Result() {
    std::mt19937 rng(11);
    VLines lines;
    char buf[128];
    for (int i = 0; i < kLines; ++i) {
        int n = std::snprintf(buf, sizeof buf, "%05d %4d ", 20000 + i / 1000, 1000 + i % 1000);
        for (int m = 0; m < 12; ++m)
            n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "%6.1f ",
                               (rng() % 20000) / 10.0);
        lines.Add(std::string_view(buf, static_cast<size_t>(n)));
    }
    std::vector<STabFld> f = {{"ST", 3, 0, 5, 0, 0, "Index"}, {"GOD", 0, 5, 4, 0, 0, "Year"}};
    std::vector<SHeadScl> h = {{1, -1, ""}, {2, 0, "Index"}, {2, 1, "Year"}, {2, -1, "Rain, mm"}};
    for (int m = 0; m < 12; ++m) {
        f.push_back({"M" + std::to_string(m + 1), 1, 9 + 6 * m, 6, 1, 0, "M"});
        h.push_back({3, 2 + m, std::to_string(m + 1)});
    }
    auto t = std::make_unique<VTabMemFile>(std::move(lines), std::move(f), std::move(h));
    t->NKey = 2;
    t->Title = "Generated monthly sums";
    return t;
}

VTabMemFile& Table() {
    static std::unique_ptr<VTabMemFile> t = Result();
    return *t;
}

SResView Info() {
    SResView v;
    v.Slot = 2;
    v.Objects = "stations";
    v.Requested = 1000;
    v.Found = 1000;
    return v;
}

void BM_OpenResultWindow(benchmark::State& st) {
    VTabMemFile& t = Table();
    const SVieParm view;
    for (auto _ : st) {
        TViewResForm f(t, view, Info());
        f.resize(1000, 700);
        QPixmap shot = f.grab();  // laid out and drawn once, as on the screen
        benchmark::DoNotOptimize(shot.width());
    }
    st.counters["lines"] = t.NLines();
}

// The same through the main window's MDI area, sized by the width rule, as a run opens it.
void BM_OpenInMdi(benchmark::State& st) {
    VTabMemFile& t = Table();
    const SVieParm view;
    QMdiArea mdi;
    mdi.resize(1200, 900);
    mdi.show();
    for (auto _ : st) {
        TViewResForm* f = OpenResultWindow(&mdi, t, view, Info());
        QApplication::processEvents();
        QPixmap shot = mdi.grab();
        benchmark::DoNotOptimize(shot.width());
        st.PauseTiming();
        delete f->parentWidget();
        QApplication::processEvents();
        st.ResumeTiming();
    }
    st.counters["lines"] = t.NLines();
}

void BM_HeaderClickSort(benchmark::State& st) {
    VTabMemFile& t = Table();
    const SVieParm view;
    TViewResForm f(t, view, Info());
    f.resize(1000, 700);
    const int col = t.NFld() - 1;
    for (auto _ : st) {
        f.HeadClick(col);  // ascending, then descending on the next pass
        QPixmap shot = f.grab();
        benchmark::DoNotOptimize(shot.width());
    }
}

// The table's own sort of the same click, without the window.
void BM_SortOnly(benchmark::State& st) {
    VTabMemFile& t = Table();
    const int col = t.NFld() - 1;
    bool down = false;
    for (auto _ : st) {
        if (down) {
            t.SortDataForFldD(col, col);
        } else {
            t.SortDataForFld(col, col);
        }
        down = !down;
    }
}

}  // namespace

BENCHMARK(BM_SortOnly)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_OpenResultWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenInMdi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeaderClickSort)->Unit(benchmark::kMillisecond)->Iterations(6);

int main(int argc, char** argv) { return bench::RunWidgetBenchmarks(argc, argv); }
