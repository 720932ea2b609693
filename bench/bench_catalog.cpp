// The catalogue selection model on a generated catalogue of 50,000 stations: loading it,
// marking by a value, marking by a list of 5,000 keys, sorting by a column and including
// every station in the chosen list.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "messages/VError.h"
#include "selection/VSelObjCat.h"
#include "table/VTabMemFile.h"

using namespace korvat;

namespace {

constexpr int kStations = 50000;

// ST(5) NAME(20) LAT(6) LON(7) ALT(5) CNTR(12) OBL(16), one separator after each.
const VTabMemFile& Catalog() {
    static const VTabMemFile cat = [] {
        std::mt19937 rng(7);
        VLines lines;
        char buf[160];
        const char* regions[] = {"North", "South", "East", "West", "Centre", "Coast", "Hills"};
        for (int i = 0; i < kStations; ++i) {
            std::snprintf(buf, sizeof buf, "%05d %-20s %6.2f %7.2f %5d %-12s %-16s ", 10000 + i,
                          ("Station" + std::to_string(rng() % 100000)).c_str(),
                          40.0 + (rng() % 3000) / 100.0, 20.0 + (rng() % 5000) / 100.0,
                          static_cast<int>(rng() % 3000), "Country", regions[rng() % 7]);
            lines.Add(buf);
        }
        std::vector<STabFld> f = {{"ST", 3, 0, 5, 0, 0, "ST"},    {"NAME", 3, 5, 20, 0, 0, "NAME"},
                                  {"LAT", 1, 25, 6, 2, 0, "LAT"}, {"LON", 1, 31, 7, 2, 0, "LON"},
                                  {"ALT", 0, 38, 5, 0, 0, "ALT"}, {"CNTR", 3, 43, 12, 0, 0, "CNTR"},
                                  {"OBL", 3, 55, 16, 0, 0, "OBL"}};
        return VTabMemFile(std::move(lines), std::move(f), {});
    }();
    return cat;
}

VError& Err() {
    static std::string text;
    static VError err("", &text, '/');
    return err;
}

void BM_Load(benchmark::State& st) {
    const VTabMemFile& cat = Catalog();
    for (auto _ : st) {
        VSelObjCat m(cat, nullptr, "", true, &Err());
        benchmark::DoNotOptimize(m.Rows(0));
    }
}

void BM_SelectByValue(benchmark::State& st) {
    VSelObjCat m(Catalog(), nullptr, "", true, &Err());
    for (auto _ : st) m.SelectByValue(VSelObjCat::kUpper, 6, "North");
}

void BM_SelectByKeyList(benchmark::State& st) {
    VSelObjCat m(Catalog(), nullptr, "", true, &Err());
    m.Sort(VSelObjCat::kUpper, 1, true);  // the keys no longer in order
    std::vector<std::string> keys;
    std::mt19937 rng(11);
    for (int i = 0; i < 5000; ++i) keys.push_back(std::to_string(10000 + rng() % kStations));
    for (auto _ : st) m.SelectByValues(VSelObjCat::kUpper, 0, keys);
}

// The same with the cell index built anew each time (the first marking after a change).
void BM_SelectByKeyListFresh(benchmark::State& st) {
    VSelObjCat m(Catalog(), nullptr, "", true, &Err());
    std::vector<std::string> keys;
    std::mt19937 rng(11);
    for (int i = 0; i < 5000; ++i) keys.push_back(std::to_string(10000 + rng() % kStations));
    for (auto _ : st) {
        st.PauseTiming();
        m.LoadUpperAll();
        st.ResumeTiming();
        m.SelectByValues(VSelObjCat::kUpper, 0, keys);
    }
}

void BM_SortByColumn(benchmark::State& st) {
    VSelObjCat m(Catalog(), nullptr, "", true, &Err());
    bool desc = false;
    for (auto _ : st) {
        m.Sort(VSelObjCat::kUpper, 2, desc);  // latitude, a number
        desc = !desc;
    }
}

void BM_IncludeAll(benchmark::State& st) {
    VSelObjCat m(Catalog(), nullptr, "", true, &Err());
    for (auto _ : st) {
        m.SelectAll();
        m.Include();
        st.PauseTiming();
        m.Clear();
        st.ResumeTiming();
    }
}

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectByValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectByKeyList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectByKeyListFresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncludeAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
