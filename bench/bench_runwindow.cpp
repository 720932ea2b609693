// The selection run from the desktop beside the same run from the command line, on the
// selection peers' generated monthly table (shared/bench/peers/gen.sh; KORVAT_BENCH_DATA
// names its folder, 4,000,000 lines or more): every station, the name joined, the years
// of a range chosen so that about 216,000 and about 1,000,000 lines are kept.
//   BM_Window: the main window (offscreen) in manual mode, "Выборка из таблиц" pressed:
//     the tables reloaded, the run, the result window opened and the window area drawn once.
//   BM_Cli: what `korvat-cli select ... --format text` does in its process: the section
//     opened, the query prepared, the run, the result file written.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QPixmap>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "gui/selection/SelObjCat.h"
#include "gui/selection/SelObjModule.h"
#include "gui/shell/SchMainForm.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/QtFonts.h"
#include "platform/Text.h"
#include "query/VTabSet.h"
#include "selection/VMainSel.h"
#include "selection/VSelObjCat.h"
#include "session/VAppContext.h"
#include "tdl/VTdl.h"

namespace fs = std::filesystem;
using namespace korvat;

namespace {

fs::path& Home() {
    static fs::path home;
    return home;
}

// A program folder with the message table and a configuration naming one section over
// the generated files (linked, not copied), whose descriptions are compiled there.
void Prepare(const fs::path& data) {
    Home() = fs::temp_directory_path() / ("korvat-bench-run-" + std::to_string(::getpid()));
    const fs::path sec = Home() / "sec";
    fs::create_directories(sec);
    fs::copy_file(fs::path(KORVAT_BIN) / ".." / "demo" / "Pelnor.msg", Home() / "Pelnor.msg");
    for (const char* f : {"data.txt", "catalog.txt"}) fs::create_symlink(data / f, sec / f);
    for (const char* name : {"monthly", "catalog"}) {
        const auto text =
            ReadFileBytes(std::string(KORVAT_SOURCE) + "/bench/data/" + name + ".utf8.ddl");
        const std::string ddl = (sec / (std::string(name) + ".ddl")).string();
        WriteFileBytes(ddl, FromUtf8(text.value_or("")));
        VTdl(ddl, sec.string(), nullptr).SaveTdl();
    }
    WriteFileBytes((sec / "DB_Part.ini").string(),
                   "[PATH]\r\nPATHTDL=.\r\nPATHDDL=.\r\n[COM]\r\nFAMCAT=catalog\r\nPATHCAT=catalog."
                   "txt\r\nOBJKEYFRM=aaaaa\r\n[Stations]\r\n[Monthly]\r\nFAMILY=monthly\r\nPATHDAT="
                   "data.txt\r\n");
    WriteFileBytes((Home() / (ProgramFileName() + ".ini")).string(),
                   "[Bench]\r\nDBPARTDIR=sec\r\n[COM]\r\nAuto=0\r\n");
}

// The years giving about 216,000 and 1,000,000 of 4,000,000 lines.
std::string Years(int64_t arg) { return arg == 0 ? "=[1950,1957]" : "=[1940,1977]"; }

// The query of both: slot 2 with the years, the catalogue's NAME joined.
bool PrepareQuery(VAppContext& ctx, int64_t arg) {
    return ctx.ChooseTable(2) == 0 && ctx.SetItems(0, {"NAME"}).empty() &&
           ctx.AddCondition(2, "GOD", Years(arg), ';') == 0;
}

void BM_Window(benchmark::State& st) {
    TSchMainForm w((Home().string() + "/"), nullptr, [](int, const std::string&) {});
    w.show();
    QApplication::processEvents();
    VAppContext& ctx = w.Context();
    if (!ctx.SectionOpen() || !w.Selection() || !PrepareQuery(ctx, st.range(0))) {
        st.SkipWithError("the section or the query cannot be prepared");
        return;
    }
    w.MI_Auto->setChecked(false);
    // Every station chosen in the selection dialog's model.
    VSelObjCat& m = w.Selection()->Sel().Model();
    m.SelectAll();
    m.Include();
    size_t lines = 0;
    for (auto _ : st) {
        if (w.ChsExeExecute() != 0) st.SkipWithError("the run failed");
        QApplication::processEvents();
        QPixmap shot = w.MdiArea()->grab();  // the result window drawn once
        benchmark::DoNotOptimize(shot.width());
        lines = ctx.ResTabs.size() > 2 && ctx.ResTabs[2].table ? ctx.ResTabs[2].table->Lines.Count()
                                                               : 0;
    }
    st.counters["lines"] = static_cast<double>(lines);
}

void BM_Cli(benchmark::State& st) {
    const std::string out = (Home() / "out").string();
    fs::create_directories(out);
    size_t lines = 0;
    for (auto _ : st) {
        VAppContext ctx(std::string(KORVAT_BIN) + "/", nullptr);
        if (ctx.OpenDbPart((Home() / "sec" / "DB_Part.ini").string()) != 0 ||
            !PrepareQuery(ctx, st.range(0))) {
            st.SkipWithError("the section or the query cannot be prepared");
            return;
        }
        std::vector<SSavedResult> saved;
        if (ctx.Run(ctx.AllKeys().Keys, false) != 0 ||
            ctx.SaveResults(out, ResFormat::Text, true, false, saved) != 0)
            st.SkipWithError("the run failed");
        lines = ctx.ResTabs[2].table->Lines.Count();
    }
    st.counters["lines"] = static_cast<double>(lines);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    const char* env = std::getenv("KORVAT_BENCH_DATA");
    if (!env || !fs::exists(fs::path(env) / "data.txt")) {
        std::cerr << "KORVAT_BENCH_DATA must name a folder made by shared/bench/peers/gen.sh\n";
        return 2;
    }
    Prepare(env);
    for (auto* b : {benchmark::RegisterBenchmark("BM_Window", BM_Window),
                    benchmark::RegisterBenchmark("BM_Cli", BM_Cli)}) {
        b->Arg(0)->Arg(1)->ArgName("years")->Unit(benchmark::kMillisecond)->Iterations(5);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(Home(), ec);
    return 0;
}
