// The catalogue selection dialog of a section of 50,000 stations, made offscreen: from
// building the selection data module (the catalogue read, the dialog and its lists made)
// to the dialog's first paint, as opening the section shows it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTableView>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "WidgetBench.h"
#include "gui/selection/SelObjCat.h"
#include "gui/selection/SelObjModule.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"
#include "session/VAppContext.h"

namespace fs = std::filesystem;
using namespace korvat;

namespace {

constexpr int kStations = 50000;

// The demo's program folder copied into a temporary folder, its weather section's
// catalogue grown to kStations stations (the demo's lines again under new keys, in key
// order).
std::string Home() {
    static const std::string home = [] {
        const fs::path dir =
            fs::temp_directory_path() / ("korvat-bench-cat-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(fs::path(KORVAT_BIN) / ".." / "demo", dir, fs::copy_options::recursive);
        const fs::path cat = dir / "meteo" / "data" / "stations.txt";
        const std::string text = ReadFileBytes(cat.string()).value_or("");
        const auto lines = SplitLines(text);
        std::string out;
        for (int i = 0; i < kStations; ++i) {
            const std::string_view l = lines[static_cast<size_t>(i) % lines.size()];
            out += std::to_string(10000 + i);
            out += l.substr(5);
            out += "\r\n";
        }
        WriteFileBytes(cat.string(), out);
        return dir.string();
    }();
    return home;
}

void BM_CatalogueDialogOpen(benchmark::State& st) {
    const std::string home = Home();
    VAppContext ctx(std::string(KORVAT_BIN) + "/", nullptr);
    if (ctx.LoadConfig(home + "/Korvat.ini") != 0 ||
        ctx.OpenSection(FromUtf8("Метеостанции")) != 0) {
        st.SkipWithError("the section does not open");
        return;
    }
    int rows = 0;
    for (auto _ : st) {
        auto module = std::make_unique<TDM_MainSel>(nullptr, ctx.Section(), &ctx.Err());
        TSelObjCatForm* form = module->Form();
        form->Refresh();  // as the selection action does before showing it
        form->show();
        QApplication::processEvents();
        QPixmap shot = form->grab();  // the first paint
        benchmark::DoNotOptimize(shot.width());
        rows = form->LV_View->model()->rowCount();
        st.PauseTiming();
        module.reset();
        QApplication::processEvents();
        st.ResumeTiming();
    }
    st.counters["stations"] = rows;
}

// Opening the section as well: its section list, the table set with the catalogue, the
// selection data module and the dialog, to the dialog's first paint.
void BM_SectionOpenToDialog(benchmark::State& st) {
    const std::string home = Home();
    for (auto _ : st) {
        VAppContext ctx(std::string(KORVAT_BIN) + "/", nullptr);
        if (ctx.LoadConfig(home + "/Korvat.ini") != 0 ||
            ctx.OpenSection(FromUtf8("Метеостанции")) != 0) {
            st.SkipWithError("the section does not open");
            return;
        }
        auto module = std::make_unique<TDM_MainSel>(nullptr, ctx.Section(), &ctx.Err());
        TSelObjCatForm* form = module->Form();
        form->Refresh();
        form->show();
        QApplication::processEvents();
        QPixmap shot = form->grab();
        benchmark::DoNotOptimize(shot.width());
        st.PauseTiming();
        module.reset();
        QApplication::processEvents();
        st.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_SectionOpenToDialog)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CatalogueDialogOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    const int rc = bench::RunWidgetBenchmarks(argc, argv);
    if (!std::getenv("KEEP")) {
        std::error_code ec;
        fs::remove_all(
            fs::temp_directory_path() / ("korvat-bench-cat-" + std::to_string(::getpid())), ec);
    }
    return rc;
}
