// The selection run on the selection peers' generated tables (shared/bench/peers/gen.sh):
// 300 stations in the user's order, the years 1950..1990, the station name joined in front.
// KORVAT_BENCH_DATA names one data folder or several separated by ':' (bench/run.sh makes
// them: 1, 4 and 16 million lines). Each benchmark runs on every folder, on one thread and
// on all of them; peak_MB is the process's largest resident size so far (getrusage), so run
// one folder per process (bench/run.sh does) when the peak of each size matters.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"
#include "query/VTabSet.h"
#include "selection/VDbSection.h"
#include "session/SelectionRun.h"
#include "table/VTabMemFile.h"
#include "table/VTabMemQuery.h"
#include "table/VTabScan.h"
#include "tdl/VTdl.h"

namespace fs = std::filesystem;
using namespace korvat;

namespace {

struct Data {
    std::string dir, dataPath;
    std::vector<std::string> userKeys;  // in the user's order
    std::vector<std::string> allKeys;   // every catalogue station, shuffled
    size_t bytes = 0;
};

std::vector<Data>& Sets() {
    static std::vector<Data> sets;
    return sets;
}

// The descriptions compiled beside the data, and a section list over the folder.
Data Prepare(const std::string& dir) {
    Data d;
    d.dir = dir;
    d.dataPath = dir + "/data.txt";
    if (!fs::exists(d.dataPath)) {
        std::cerr << dir << ": no data.txt (make it with shared/bench/peers/gen.sh N DIR)\n";
        std::exit(2);
    }
    d.bytes = fs::file_size(d.dataPath);
    const std::string src = std::string(KORVAT_SOURCE) + "/bench/data/";
    for (const char* name : {"monthly", "catalog"}) {
        auto text = ReadFileBytes(src + name + ".utf8.ddl");
        const std::string ddl = dir + "/" + name + ".ddl";
        WriteFileBytes(ddl, FromUtf8(*text));
        VTdl t(ddl, dir, nullptr);
        t.SaveTdl();
    }
    WriteFileBytes(dir + "/DB_Part.ini",
                   "[PATH]\r\nPATHTDL=.\r\nPATHDDL=.\r\n[COM]\r\nFAMCAT=catalog\r\nPATHCAT=catalog."
                   "txt\r\nOBJKEYFRM=aaaaa\r\n[Stations]\r\n[Monthly]\r\nFAMILY=monthly\r\nPATHDAT="
                   "data.txt\r\n");
    const std::string users = ReadFileBytes(dir + "/userlist.txt").value_or("");
    for (auto line : SplitLines(users)) d.userKeys.emplace_back(Trim(line));
    const std::string cat = ReadFileBytes(dir + "/catalog.txt").value_or("");
    for (auto line : SplitLines(cat))
        if (line.size() >= 5) d.allKeys.emplace_back(line.substr(0, 5));
    // A fixed shuffle: the run's grouping by the user's order then moves every line.
    std::mt19937 rng(42);
    std::shuffle(d.allKeys.begin(), d.allKeys.end(), rng);
    return d;
}

void Counters(benchmark::State& state, const Data& d, size_t linesOut) {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_MB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
    state.counters["table_MB"] = static_cast<double>(d.bytes) / 1e6;
    state.counters["lines_out"] = static_cast<double>(linesOut);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes));
}

// A section with the monthly table chosen, its name element joined, the year condition.
struct Session {
    std::string log;
    VError err{"Pelnor.dll", &log, kParmSep};
    VDbSection sec{&err};
    std::unique_ptr<VTabSet> set;

    Session(const Data& d, unsigned threads, bool allYears = false) {
        sec.DbPartDir = d.dir + "/";
        if (sec.Read() != 0) {
            std::cerr << d.dir << ": the section does not open: " << log << "\n";
            std::exit(2);
        }
        set = std::make_unique<VTabSet>(&sec, &err);
        set->ScanParm.Threads = threads;
        if (set->Choose(2) != 0) {
            std::cerr << d.dir << ": the table cannot be chosen: " << log << "\n";
            std::exit(2);
        }
        // The catalogue's element NAME joined in front, as `korvat-cli select --items 0:NAME`.
        set->CurIdx = 0;
        set->FillItems(false);
        set->CommitItems();
        if (!allYears) set->Queries[2]->SetConds({STxtCond{1, "=[1950,1990]?", ';'}}, true);
    }
};

// The whole run as `korvat-cli select` does it: reload (nothing changed: nothing read),
// scan, order by the user's list, join with the catalogue. allLines: every line kept, all
// stations in a shuffled order and no year condition.
void RunBench(benchmark::State& state, bool allLines) {
    const Data& d = Sets()[static_cast<size_t>(state.range(0))];
    Session s(d, static_cast<unsigned>(state.range(1)), allLines);
    const std::vector<std::string>& keys = allLines ? d.allKeys : d.userKeys;
    size_t out = 0;
    for (auto _ : state) {
        if (s.set->ReloadTabs() != 0) state.SkipWithError("reload failed");
        std::vector<SResTab> res;
        if (RunSelection(*s.set, keys, false, res) != 0) state.SkipWithError("run failed");
        out = static_cast<size_t>(res[2].table->NLines());
    }
    Counters(state, d, out);
}

void BM_Run(benchmark::State& state) { RunBench(state, false); }
void BM_RunAll(benchmark::State& state) { RunBench(state, true); }

// The scan alone: the table's file through the query into the kept lines.
void BM_Scan(benchmark::State& state) {
    const Data& d = Sets()[static_cast<size_t>(state.range(0))];
    Session s(d, static_cast<unsigned>(state.range(1)));
    VTabMemQuery& q = *s.set->Queries[2];
    std::string keys;
    std::vector<std::string> sorted(d.userKeys);
    std::sort(sorted.begin(), sorted.end());
    for (const auto& k : sorted) keys += k;
    q.Conds[0].List = keys;
    q.Conds[0].Val2 = static_cast<int32_t>(sorted.size());
    size_t out = 0;
    for (auto _ : state) {
        std::vector<SScanJob> jobs(1);
        jobs[0].Query = &q;
        ScanTables(jobs, s.set->ScanParm);
        if (jobs[0].Fault != 0) state.SkipWithError("scan failed");
        out = jobs[0].Found.Count();
    }
    Counters(state, d, out);
}

void Args(benchmark::internal::Benchmark* b) {
    const int all = static_cast<int>(UsableCores());
    for (int i = 0; i < static_cast<int>(Sets().size()); ++i) {
        b->Args({i, 1});
        if (all > 1) b->Args({i, all});
    }
    b->ArgNames({"set", "threads"});
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* env = std::getenv("KORVAT_BENCH_DATA");
    if (!env || !*env) {
        std::cerr << "KORVAT_BENCH_DATA must name data folders made by shared/bench/peers/gen.sh "
                     "(bench/run.sh does this)\n";
        return 2;
    }
    for (auto dir : Split(env, ':')) {
        if (dir.empty()) continue;
        Sets().push_back(Prepare(std::string(dir)));
        std::cerr << "set " << Sets().size() - 1 << ": " << dir << " (" << Sets().back().bytes
                  << " bytes)\n";
    }
    benchmark::RegisterBenchmark("BM_Run", BM_Run)
        ->Apply(Args)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1);
    benchmark::RegisterBenchmark("BM_RunAll", BM_RunAll)
        ->Apply(Args)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1);
    benchmark::RegisterBenchmark("BM_Scan", BM_Scan)
        ->Apply(Args)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
