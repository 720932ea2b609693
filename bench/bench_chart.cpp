// The chart window on a generated monthly table of 11,630 rows (twelve values each, a few
// empty cells): "Нарисовать все" drawing every row and the chart painted once, as on the
// screen, as lines and as bars; and "Удалить все графики" after it. The window is made
// offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QPixmap>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "WidgetBench.h"
#include "charts/VChartModel.h"
#include "gui/charts/ChartForm.h"
#include "table/VTabMemFile.h"

using namespace korvat;

namespace {

constexpr int kRows = 11630;

// ST(5) GOD(4) M1..M12(6.1), separated; every 97th cell empty.
std::unique_ptr<VTabMemFile> Monthly() {
    std::mt19937 rng(5);
    VLines lines;
    char buf[128];
    for (int i = 0; i < kRows; ++i) {
        int n = std::snprintf(buf, sizeof buf, "%05d %4d ", 20000 + i / 100, 1900 + i % 100);
        for (int m = 0; m < 12; ++m) {
            if ((i * 12 + m) % 97 == 0)
                n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "%6s ", "");
            else
                n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "%6.1f ",
                                   (rng() % 3000) / 10.0);
        }
        lines.Add(std::string_view(buf, static_cast<size_t>(n)));
    }
    std::vector<STabFld> f = {{"ST", 3, 0, 5, 0, 0, "Index"}, {"GOD", 0, 6, 4, 0, 0, "Year"}};
    std::vector<SHeadScl> h = {{1, -1, ""}, {2, 0, "Index"}, {2, 1, "Year"}};
    for (int m = 0; m < 12; ++m) {
        f.push_back({"M" + std::to_string(m + 1), 1, 11 + 7 * m, 6, 1, 0, std::to_string(m + 1)});
        h.push_back({2, 2 + m, std::to_string(m + 1)});
    }
    // Offsets as the layout holds them: without the separators.
    for (size_t i = 0, o = 0; i < f.size(); o += static_cast<size_t>(f[i].W), ++i)
        f[i].O = static_cast<int>(o);
    auto t = std::make_unique<VTabMemFile>(std::move(lines), std::move(f), std::move(h));
    t->NKey = 2;
    t->Separated = true;
    return t;
}

// parm: the section entry's chart parameters (lines by default).
SChartSource Source(const char* parm = "L \"Month\" 1:12 \"mm\"") {
    static std::unique_ptr<VTabMemFile> t = Monthly();
    SChartSource s;
    s.Main = CopyChartTable(*t, 2, "Monthly", parm);
    s.Caption = QStringLiteral("  01 - Monthly");
    return s;
}

void BM_PaintAll(benchmark::State& st) {
    TChartForm f(Source(st.range(0) ? "B \"Month\" 1:12 \"mm\"" : "L \"Month\" 1:12 \"mm\""));
    f.resize(1100, 800);
    f.show();
    for (auto _ : st) {
        f.TB_PaintAllClick();
        QPixmap shot = f.Chart1->grab();  // drawn once, as on the screen
        benchmark::DoNotOptimize(shot.width());
    }
    st.counters["rows"] = f.Model().Rows();
    int drawn = 0;
    for (int r = 0; r < f.Model().Rows(); ++r) drawn += f.Model().RowColor(r) >= 0;
    st.counters["drawn"] = drawn;
}

void BM_ClearAfterPaintAll(benchmark::State& st) {
    TChartForm f(Source());
    f.resize(1100, 800);
    f.show();
    for (auto _ : st) {
        st.PauseTiming();
        f.TB_PaintAllClick();
        st.ResumeTiming();
        f.TB_ClearClick();
        QPixmap shot = f.Chart1->grab();
        benchmark::DoNotOptimize(shot.width());
    }
}

}  // namespace

// 0: lines, 1: bars.
BENCHMARK(BM_PaintAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ClearAfterPaintAll)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench::RunWidgetBenchmarks(argc, argv); }
