// Sorting and joining of a table in memory. The sorts order an index of the lines (never
// the text itself) and are stable, so lines that compare equal keep their file order.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <numeric>
#include <thread>
#include <unordered_map>

#include "platform/Cp1251.h"
#include "platform/Parallel.h"
#include "platform/Text.h"
#include "table/VTabMemFile.h"
#include "table/VTabScan.h"

namespace korvat {

namespace {

// A column value prepared once per line for the comparisons.
struct SortKey {
    bool empty = true;
    double num = 0;
    std::string_view text;
};

bool ParseNumber(std::string_view s, bool integer, double& out) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (integer) {
        long long v = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
        out = static_cast<double>(v);
        return true;
    }
    std::string t(s);
    for (auto& c : t) {
        if (c == ',') c = '.';
    }
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

std::string_view At(std::string_view line, size_t at, size_t w) {
    if (at >= line.size()) return {};
    return line.substr(at, w);
}

// A stable sort of a large index on every core: runs sorted apart, then merged pairwise
// (a merge keeps the left run's elements before equal ones of the right run, so the order
// is the one a single stable sort gives). less must be safe to call from several threads.
template <class Less>
void StableSortIndex(std::vector<uint32_t>& order, unsigned threads, Less less) {
    const size_t n = order.size();
    const size_t cores = threads;
    if (n < (size_t{1} << 16) || cores < 2) {
        std::stable_sort(order.begin(), order.end(), less);
        return;
    }
    const size_t runs = std::min<size_t>(cores, 16);
    std::vector<size_t> edge(runs + 1);
    for (size_t r = 0; r <= runs; ++r) edge[r] = n * r / runs;
    auto parallel = [](size_t count, auto&& job) {
        std::vector<std::thread> threads;
        threads.reserve(count);
        for (size_t k = 0; k < count; ++k) threads.emplace_back(job, k);
        for (auto& t : threads) t.join();
    };
    parallel(runs, [&](size_t r) {
        std::stable_sort(order.begin() + edge[r], order.begin() + edge[r + 1], less);
    });
    for (size_t width = 1; width < runs; width *= 2) {
        std::vector<std::array<size_t, 3>> merges;
        for (size_t r = 0; r + width < runs; r += 2 * width) {
            merges.push_back({edge[r], edge[r + width], edge[std::min(r + 2 * width, runs)]});
        }
        parallel(merges.size(), [&](size_t k) {
            const auto [lo, mid, hi] = merges[k];
            std::inplace_merge(order.begin() + lo, order.begin() + mid, order.begin() + hi, less);
        });
    }
}

}  // namespace

void VTabMemFile::SortDataForFld(int column, int sepOfs) { SortByColumn(column, sepOfs, false); }
void VTabMemFile::SortDataForFldD(int column, int sepOfs) { SortByColumn(column, sepOfs, true); }

void VTabMemFile::SortByColumn(int column, int sepOfs, bool descending) {
    if (column < 0 || column >= NFld()) return;
    const STabFld& f = Flds[static_cast<size_t>(column)];
    const size_t n = Lines.Count();
    std::vector<SortKey> keys(n);
    for (size_t i = 0; i < n; ++i) {
        const std::string_view v =
            Trim(At(Lines[i], static_cast<size_t>(f.O) + static_cast<size_t>(std::max(sepOfs, 0)),
                    static_cast<size_t>(f.W)));
        SortKey& k = keys[i];
        if (v.empty() || v == "-") continue;
        k.text = v;
        // A text that is not a number compares as an empty value.
        k.empty = f.T != 3 && !ParseNumber(v, f.T == 0, k.num);
    }
    auto cmp = [&](uint32_t a, uint32_t b) -> int {
        const SortKey &x = keys[a], &y = keys[b];
        if (x.empty || y.empty) {
            if (x.empty != y.empty) return x.empty ? -1 : 1;
        } else if (f.T == 3) {
            const int c = CompareStr(x.text, y.text);
            if (c != 0) return c;
        } else if (x.num != y.num) {
            return x.num < y.num ? -1 : 1;
        }
        return CompareStr(Lines[a], Lines[b]);
    };
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    StableSortIndex(order, ThreadsToUse(), [&](uint32_t a, uint32_t b) {
        const int c = cmp(a, b);
        return descending ? c > 0 : c < 0;
    });
    ReorderLines(order);
}

void VTabMemFile::SortDataForLst(int keyColumn, std::string_view keyText, int keyCount,
                                 int keyColumns, int sepFlag) {
    if (keyColumn < 0 || keyColumn >= NFld()) return;
    const STabFld& kf = Flds[static_cast<size_t>(keyColumn)];
    const size_t w = static_cast<size_t>(std::max(kf.W, 0));
    // Each key gets its list position once (the first place it stands in the list).
    std::unordered_map<std::string_view, uint32_t> pos;
    pos.reserve(static_cast<size_t>(std::max(keyCount, 0)) * 2);
    for (int i = 0; i < keyCount && (static_cast<size_t>(i) + 1) * w <= keyText.size(); ++i) {
        pos.emplace(keyText.substr(static_cast<size_t>(i) * w, w), static_cast<uint32_t>(i));
    }
    const size_t n = Lines.Count();
    const unsigned threads = ThreadsToUse();
    std::vector<uint32_t> rank(n);
    const std::vector<size_t> edge = PartEdges(n, threads, size_t{1} << 15);
    ParallelFor(edge.size() - 1, threads, [&](size_t p) {
        for (size_t i = edge[p]; i < edge[p + 1]; ++i) {
            auto it = pos.find(At(Lines[i], static_cast<size_t>(kf.O), w));
            // A key that the list lacks sorts after the listed ones.
            rank[i] = it == pos.end() ? static_cast<uint32_t>(keyCount) : it->second;
        }
    });
    std::vector<uint32_t> order(n);
    const int further = std::min(keyColumns, NFld());
    if (further <= 1 && keyCount >= 0) {
        // Ordered by the list position alone: a counting sort, stable like the one below.
        std::vector<size_t> start(static_cast<size_t>(std::max(keyCount, 0)) + 2, 0);
        for (uint32_t r : rank) ++start[r + 1];
        for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
        for (size_t i = 0; i < n; ++i) order[start[rank[i]]++] = static_cast<uint32_t>(i);
        std::vector<uint32_t>().swap(rank);  // given back before the lines move
        ReorderLines(order);
        return;
    }
    std::iota(order.begin(), order.end(), 0u);
    StableSortIndex(order, threads, [&](uint32_t a, uint32_t b) {
        if (rank[a] != rank[b]) return rank[a] < rank[b];
        for (int c = 1; c < further; ++c) {
            const STabFld& f = Flds[static_cast<size_t>(c)];
            const size_t at =
                static_cast<size_t>(f.O) + static_cast<size_t>(c) * static_cast<size_t>(sepFlag);
            const int r = CompareBytes(At(Lines[a], at, static_cast<size_t>(f.W)),
                                       At(Lines[b], at, static_cast<size_t>(f.W)));
            if (r != 0) return r < 0;
        }
        return false;
    });
    std::vector<uint32_t>().swap(rank);
    ReorderLines(order);
}

void VTabMemFile::DelHideKey() {
    const int h = HideCol;
    if (h < 0 || h >= NFld()) return;
    const STabFld hf = Flds[static_cast<size_t>(h)];
    const size_t at = static_cast<size_t>(hf.O) + (Separated ? static_cast<size_t>(h) : 0);
    const size_t cut = static_cast<size_t>(hf.W) + (Separated ? 1 : 0);
    // The column is cut out of every line where it stands, chunk by chunk.
    auto kept = [&](size_t len) {
        return std::min(at, len) + (at + cut < len ? len - at - cut : 0);
    };
    Lines.Rewrite([&](uint32_t i) { return kept(Lines[i].size()); },
                  [&](uint32_t, std::string_view l, char* dst) {
                      const size_t head = std::min(at, l.size());
                      std::memcpy(dst, l.data(), head);
                      if (at + cut < l.size())
                          std::memcpy(dst + head, l.data() + at + cut, l.size() - at - cut);
                  });
    VLines out = std::move(Lines);
    std::vector<int> keep;
    for (int i = 0; i < NFld(); ++i) {
        if (i != h) keep.push_back(i);
    }
    CorrDscs(keep);  // lowers NKey when the hidden column was a key
    HideCol = -1;
    SetLines(std::move(out));
}

void VTabMemFile::JoinLayout(const VTabMemFile& K) {
    std::vector<STabFld> nf(K.Flds.begin(), K.Flds.end());
    nf.insert(nf.end(), Flds.begin() + std::min<size_t>(1, Flds.size()), Flds.end());
    int o = 0;
    for (auto& f : nf) {
        f.O = o;
        o += f.W;
    }
    std::vector<SHeadScl> nh(K.Heads.begin(),
                             K.Heads.begin() + std::min(K.Heads.size(), K.Flds.size() + 1));
    nh.insert(nh.end(), Heads.begin() + std::min<size_t>(2, Heads.size()), Heads.end());
    int k = 0;
    for (auto& e : nh) {
        if (e.Fl != -1) e.Fl = k++;
    }
    NKey += K.NFld() - 1;
    if (HideCol > 0) HideCol += K.NFld() - 1;
    Flds = std::move(nf);
    Heads = std::move(nh);
}

int VTabMemFile::JoinLeft(const VTabMemFile& K, bool textWhenRead) {
    if (K.NFld() <= 1 || NFld() < 1) return 0;
    const std::string s = Separated ? " " : "";
    const size_t kw = static_cast<size_t>(K.Flds[0].W);
    const size_t r = static_cast<size_t>(std::max(LineLen - Flds[0].W, 0));
    const size_t from = static_cast<size_t>(NFld() > 1 ? Flds[1].O + (Separated ? 1 : 0)
                                                       : Flds[0].W + (Separated ? 1 : 0));

    // The catalogue columns of one catalogue line, each followed by the separator; blank
    // columns for a key that the catalogue lacks.
    auto prefixOf = [&](std::string_view kline) {
        std::string p;
        for (int j = 0; j < K.NFld(); ++j) {
            const STabFld& f = K.Flds[static_cast<size_t>(j)];
            std::string v(kline.empty() ? std::string_view() : K.Field(kline, j));
            v.resize(static_cast<size_t>(f.W), ' ');
            p += v;
            p += s;
        }
        return p;
    };

    const size_t n = Lines.Count();
    const unsigned threads = ThreadsToUse();
    const std::vector<size_t> edge = PartEdges(n, threads, size_t{1} << 15);
    // Where a line's key differs from the line before (read on every thread: after the
    // ordering the lines' texts lie all over memory). A line with the key of the line
    // before joins what that one joined: the catalogue cursor found it there (or did not,
    // and stays), so the search below runs only where the key changes.
    std::vector<uint8_t> changes(n, 0);
    ParallelFor(edge.size() - 1, threads, [&](size_t p) {
        for (size_t i = edge[p]; i < edge[p + 1]; ++i)
            changes[i] = i == 0 || At(Lines[i], 0, kw) != At(Lines[i - 1], 0, kw);
    });
    // Which catalogue line each line joins, found in the table's order: the catalogue
    // cursor moves forward only, and a key the catalogue lacks gets blank columns. Kept
    // as runs of lines that join the same one (an object's lines follow each other).
    constexpr uint32_t kNone = UINT32_MAX;
    struct SRun {
        uint32_t first, cat;
    };
    std::vector<SRun> runs;
    size_t kc = 0;
    uint32_t cur = kNone;
    size_t changed = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!changes[i]) continue;
        ++changed;
        const std::string_view key = At(Lines[i], 0, kw);
        size_t c = kc;
        while (c < K.Lines.Count() && At(K.Lines[c], 0, kw) != key) ++c;
        if (c < K.Lines.Count()) {
            cur = static_cast<uint32_t>(c);
            kc = c;
        } else {
            cur = kNone;  // the cursor stays
        }
        if (runs.empty() || runs.back().cat != cur) runs.push_back({static_cast<uint32_t>(i), cur});
    }
    std::vector<uint8_t>().swap(changes);
    // One group per object when the table has further key columns, else one per line.
    const int groups = static_cast<int>(NKey > 1 ? changed : n);

    // The prefix of a catalogue line is made once for all its lines; every prefix has the
    // catalogue's width (the last one is the blank one), and each line keeps at most r
    // characters after its key.
    std::vector<std::string> prefixes;
    std::vector<uint32_t> prefixOfCat(K.Lines.Count(), kNone);
    std::vector<VLines::SPrefixRun> prefixRuns;
    prefixRuns.reserve(runs.size());
    for (const SRun& x : runs) {
        if (x.cat != kNone && prefixOfCat[x.cat] == kNone) {
            prefixOfCat[x.cat] = static_cast<uint32_t>(prefixes.size());
            prefixes.push_back(prefixOf(K.Lines[x.cat]));
        }
        prefixRuns.push_back({x.first, x.cat});
    }
    const auto blank = static_cast<uint32_t>(prefixes.size());
    prefixes.push_back(prefixOf({}));
    for (auto& x : prefixRuns) x.Prefix = x.Prefix != kNone ? prefixOfCat[x.Prefix] : blank;
    std::vector<SRun>().swap(runs);
    // The joined text replaces the kept text chunk by chunk, the two never held whole; a
    // result that only goes to a file is written from the pieces and never gets that text.
    Lines.Prefix(std::move(prefixes), std::move(prefixRuns), from, r, threads);
    if (!textWhenRead) Lines.WriteText();
    VLines joined = std::move(Lines);
    JoinLayout(K);
    SetLines(std::move(joined));
    return groups;
}

int VTabMemFile::JoinSort(const VTabMemFile& K) {
    if (K.NFld() < 1 || NFld() < 1) return 0;
    const std::string s = Separated ? " " : "";
    const size_t kw = static_cast<size_t>(K.Flds[0].W);
    const size_t r = static_cast<size_t>(std::max(LineLen - Flds[0].W, 0));
    const size_t from = static_cast<size_t>(NFld() > 1 ? Flds[1].O + (Separated ? 1 : 0)
                                                       : Flds[0].W + (Separated ? 1 : 0));
    const std::string nines(kw, '9');
    auto kcols = [&](std::string_view kline) {
        std::string p;
        for (int j = 0; j < K.NFld(); ++j) {
            std::string v(K.Field(kline, j));
            v.resize(static_cast<size_t>(K.Flds[static_cast<size_t>(j)].W), ' ');
            p += v + s;
        }
        return p;
    };
    VLines out;
    size_t a = 0, b = 0;
    while (a < K.Lines.Count() || b < Lines.Count()) {
        const std::string ka = a < K.Lines.Count() ? std::string(At(K.Lines[a], 0, kw)) : nines;
        const std::string kb = b < Lines.Count() ? std::string(At(Lines[b], 0, kw)) : nines;
        std::string line;
        const int c = CompareBytes(ka, kb);
        if (c == 0 && a < K.Lines.Count() && b < Lines.Count()) {
            line = kcols(K.Lines[a]);
            if (from < Lines[b].size()) line.append(Lines[b].substr(from, r));
            ++a, ++b;
        } else if ((c < 0 && a < K.Lines.Count()) || b >= Lines.Count()) {
            line = kcols(K.Lines[a]) + std::string(r > 0 ? r - 1 : 0, ' ');
            ++a;
        } else {
            line = kb;
            for (int j = 1; j < K.NFld(); ++j)
                line += std::string(static_cast<size_t>(K.Flds[static_cast<size_t>(j)].W), ' ') + s;
            line += ' ';
            if (from < Lines[b].size()) line.append(Lines[b].substr(from));
            ++b;
        }
        out.Add(line);
    }
    const int keys = K.NFld();
    JoinLayout(K);
    NKey = keys;
    SetLines(std::move(out));
    return 0;
}

}  // namespace korvat
