// The selection chain on a large monthly table: load, key list and year range, order by
// the user's station list, join with the catalogue. Run through bench/run.sh, which makes
// the data; KORVAT_BENCH_DATA names a folder made by tools/gen-monthly.py.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"
#include "table/VTabMemFile.h"
#include "table/VTabMemQuery.h"
#include "tdl/VTdl.h"

namespace fs = std::filesystem;
using namespace korvat;

namespace {

struct Data {
    std::string dir, dataPath, catPath, tdl, catTdl;
    std::string userKeys;      // in the user's order
    std::string selectedKeys;  // ascending
    int nkeys = 0;
    size_t bytes = 0;
};

const Data& D() {
    static const Data d = [] {
        Data d;
        const char* env = std::getenv("KORVAT_BENCH_DATA");
        d.dir = env ? env : "";
        if (d.dir.empty() || !fs::exists(fs::path(d.dir) / "data.txt")) {
            std::cerr << "KORVAT_BENCH_DATA must name a folder made by tools/gen-monthly.py "
                         "(bench/run.sh does this)\n";
            std::exit(2);
        }
        d.dataPath = d.dir + "/data.txt";
        d.catPath = d.dir + "/catalog.txt";
        d.bytes = fs::file_size(d.dataPath);
        // The descriptions, compiled beside the data.
        const std::string src = std::string(KORVAT_SOURCE) + "/bench/data/";
        for (const char* name : {"monthly", "catalog"}) {
            auto text = ReadFileBytes(src + name + ".utf8.ddl");
            const std::string ddl = d.dir + "/" + name + ".ddl";
            WriteFileBytes(ddl, FromUtf8(*text));
            VTdl t(ddl, d.dir, nullptr);
            t.SaveTdl();
        }
        d.tdl = d.dir + "/monthly.tdl";
        d.catTdl = d.dir + "/catalog.tdl";
        const std::string users = ReadFileBytes(d.dir + "/userlist.txt").value_or("");
        for (auto line : SplitLines(users)) {
            d.userKeys += std::string(Trim(line));
            ++d.nkeys;
        }
        const std::string selected = ReadFileBytes(d.dir + "/selected.txt").value_or("");
        for (auto line : SplitLines(selected)) d.selectedKeys += std::string(Trim(line));
        return d;
    }();
    return d;
}

// The query of the selection run: the key list and the year range 1950..1990.
std::unique_ptr<VTabMemQuery> Query(VTabMemFile& t) {
    SCond key;
    key.Col = 0;
    key.IsCmp = 0;
    key.List = D().selectedKeys;
    key.Val2 = D().nkeys;
    key.Link = ';';
    auto q = std::make_unique<VTabMemQuery>(&t, true, std::vector<int>{}, std::vector<SCond>{key});
    q->SetConds({STxtCond{1, "=[1950,1990]?", ';'}}, true);
    return q;
}

void PeakMemory(benchmark::State& state) {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_MB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
    state.counters["table_MB"] = static_cast<double>(D().bytes) / 1e6;
}

void BM_Load(benchmark::State& state) {
    for (auto _ : state) {
        VTabMemFile t(D().dataPath, D().tdl, D().dir);
        benchmark::DoNotOptimize(t.NLines());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * D().bytes));
    PeakMemory(state);
}

void BM_ChsRun(benchmark::State& state) {
    VTabMemFile t(D().dataPath, D().tdl, D().dir);
    auto q = Query(t);
    int found = 0;
    for (auto _ : state) {
        t.Cursor = -1;
        VLines out;
        found = q->ChsRun(out);
        benchmark::DoNotOptimize(out.Count());
    }
    state.counters["found"] = found;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * D().bytes));
    PeakMemory(state);
}

// The selected lines, as the run leaves them in the table.
VTabMemFile Selected() {
    VTabMemFile t(D().dataPath, D().tdl, D().dir);
    auto q = Query(t);
    VLines out;
    q->ChsRun(out);
    t.SetLines(std::move(out));
    return t;
}

void BM_SortDataForLst(benchmark::State& state) {
    VTabMemFile t = Selected();
    const VLines saved = t.Lines;
    size_t bytes = 0;
    for (size_t i = 0; i < saved.Count(); ++i) bytes += saved[i].size() + 1;
    for (auto _ : state) {
        state.PauseTiming();
        t.Lines = saved;
        state.ResumeTiming();
        t.SortDataForLst(0, D().userKeys, D().nkeys, t.NKey, 1);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_JoinLeft(benchmark::State& state) {
    VTabMemFile t = Selected();
    t.SortDataForLst(0, D().userKeys, D().nkeys, t.NKey, 1);
    VTabMemFile cat(D().catPath, D().catTdl, D().dir);
    cat.SortDataForLst(0, D().userKeys, D().nkeys, cat.NKey, 1);
    const VLines saved = t.Lines;
    const auto flds = t.Flds;
    const auto heads = t.Heads;
    const int nkey = t.NKey;
    size_t bytes = 0;
    for (size_t i = 0; i < saved.Count(); ++i) bytes += saved[i].size() + 1;
    for (auto _ : state) {
        state.PauseTiming();
        t.Lines = saved;
        t.Flds = flds;
        t.Heads = heads;
        t.NKey = nkey;
        state.ResumeTiming();
        benchmark::DoNotOptimize(t.JoinLeft(cat));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Everything the selection run does to one table, from the file to the joined lines.
void BM_WholeChain(benchmark::State& state) {
    VTabMemFile cat(D().catPath, D().catTdl, D().dir);
    cat.SortDataForLst(0, D().userKeys, D().nkeys, cat.NKey, 1);
    size_t lines = 0;
    for (auto _ : state) {
        VTabMemFile t(D().dataPath, D().tdl, D().dir);
        auto q = Query(t);
        VLines out;
        q->ChsRun(out);
        t.SetLines(std::move(out));
        t.SortDataForLst(0, D().userKeys, D().nkeys, t.NKey, 1);
        t.JoinLeft(cat);
        lines = t.Lines.Count();
    }
    state.counters["lines_out"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * D().bytes));
    PeakMemory(state);
}

}  // namespace

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ChsRun)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SortDataForLst)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_JoinLeft)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_WholeChain)->Unit(benchmark::kMillisecond)->MinTime(3);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    D();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
