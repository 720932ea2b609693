/*
 * Turns the lines of a period table and a gap table into a grid with one colour code per row, year
 * and month, and turns a pixel of the diagram back into a text hint. The constructor sorts copies
 * of both tables; Build then finds the field positions and the shown years, fills the bars and
 * lets WalkGaps paint the gaps over them. WalkGaps hands its paintings to a callback, so the cells
 * and the figures of CellShares follow the same rules. HintText reads the gap lines again with the
 * same offsets, so a change of layout concerns both.
 */
#include "charts/VFulGap.h"

#include <QtGlobal>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <utility>

#include "charts/FulGapPicture.h"
#include "charts/FulGapStats.h"
#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/Text.h"
#include "platform/VProgress.h"
#include "table/VTabMemFile.h"

namespace korvat {

namespace {

// A plain range test: no locale takes part, and CP1251 letters, negative where char is signed, are
// simply not digits.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An integer field: blanks around, an optional sign, decimal digits only.
bool FieldInt(std::string_view s, int& v) {
    // v is written only on success, so callers can preset a default or leave it unset and test the
    // result. A lone sign fails, and "08" gives 8.
    s = Trim(s);
    if (s.empty()) return false;
    bool neg = false;
    size_t i = 0;
    if (s[0] == '-' || s[0] == '+') {
        neg = s[0] == '-';
        i = 1;
    }
    if (i >= s.size()) return false;
    long long x = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) return false;
        x = x * 10 + (s[i] - '0');
        // Checked after each digit, so x never nears the limit of long long and the final cast to
        // int always fits.
        if (x > 1000000000LL) return false;
    }
    v = static_cast<int>(neg ? -x : x);
    return true;
}

// A real number field (a decimal point or comma).
bool FieldReal(std::string_view s, double& v) {
    s = Trim(s);
    // The whole field must be one number: "12,5" gives 12.5, while "1.2.3" fails because
    // from_chars stops before the end. from_chars takes no leading plus, hence the erase below,
    // and it can read "inf" or "nan", which isfinite turns away.
    if (s.empty() || s.size() > 64) return false;
    std::string t(s);
    std::replace(t.begin(), t.end(), ',', '.');
    if (t[0] == '+') t.erase(0, 1);
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(v);
}

// Numbers and ranges a:b separated by any other characters; a colon without a number on
// both sides is a separator.
std::vector<std::pair<int, int>> ParseList(std::string_view s) {
    // "1961:1965,1970" gives (1961,1965) and (1970,1970); "1:2:3" gives (1,2) and (3,3). A minus
    // sign is only a separator here, so no negative number comes out.
    std::vector<std::pair<int, int>> out;
    size_t i = 0;
    auto number = [&](int& v) {
        long long x = 0;
        while (i < s.size() && IsDigit(s[i])) {
            // Digits past the ninth significant one are consumed but not added, which keeps the
            // value at 999999999 at most and so within int.
            if (x < 100000000LL) x = x * 10 + (s[i] - '0');
            ++i;
        }
        v = static_cast<int>(x);
    };
    while (i < s.size()) {
        if (!IsDigit(s[i])) {
            ++i;
            continue;
        }
        int a = 0, b = 0;
        number(a);
        b = a;
        if (i + 1 < s.size() && s[i] == ':' && IsDigit(s[i + 1])) {
            ++i;
            number(b);
        }
        // A reversed range such as 5:3 is dropped, so callers can loop from first to second
        // without a check.
        if (a <= b) out.emplace_back(a, b);
    }
    return out;
}

const std::string& W1251(const char* utf8) {
    // The few words of the hint, converted once per call site.
    // A deque: the references handed out stay valid as it grows.
    thread_local std::deque<std::pair<const char*, std::string>> cache;
    // The lookup compares pointers, not text. The argument must therefore be a string literal or
    // live as long as the thread, or a reused address would return another word. The cache belongs
    // to the thread, so it needs no lock.
    for (const auto& [k, v] : cache)
        if (k == utf8) return v;
    cache.emplace_back(utf8, FromUtf8(utf8));
    return cache.back().second;
}

}  // namespace

// The text is split at the last comma: "2,-1" gives n = 2 and t = -1, while "1,2,3" fails because
// "1,2" is not an integer. Both parts are read into locals first, which keeps n and t untouched on
// failure.
bool ParseFulGapParm(std::string_view parm, int& n, int& t) {
    const size_t comma = parm.rfind(',');
    if (comma == std::string_view::npos) return false;
    int a = 0, b = 0;
    if (!FieldInt(parm.substr(0, comma), a) || !FieldInt(parm.substr(comma + 1, 100), b))
        return false;
    if (a < 1 || b < -1) return false;
    n = a;
    t = b;
    return true;
}

SFulGapTable SFulGapTable::Of(const VTabMemFile& t, bool used) {
    SFulGapTable r;
    r.Flds = t.Flds;
    r.Separated = t.Separated;
    r.Used = used;
    const int n = t.NLines();
    r.Lines.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) r.Lines.emplace_back(t.Lines[static_cast<size_t>(i)]);
    return r;
}

// The first column of that name wins if a name occurs twice.
int SFulGapTable::Column(std::string_view name) const {
    for (size_t i = 0; i < Flds.size(); ++i)
        if (SameText(Flds[i].Name, name)) return static_cast<int>(i);
    return -1;
}

// The field's O counts characters without separators, so a separated table adds one for each
// column before it: O = 10 in column 2 gives 13, or 11 without separators. 0 stands for no such
// column, which Fld answers with an empty view.
int SFulGapTable::Position(int column) const {
    if (column < 0 || static_cast<size_t>(column) >= Flds.size()) return 0;
    return Flds[static_cast<size_t>(column)].O + 1 + (Separated ? column : 0);
}

VFulGap::VFulGap(SFulGapTable periods, SFulGapTable gaps, std::string dispParm, int keyLen,
                 SFulGapMetrics metrics, VError* err)
    : per_(std::move(periods)),
      gap_(std::move(gaps)),
      parm_(std::move(dispParm)),
      keyLen_(std::max(keyLen, 1)),
      m_(std::move(metrics)),
      err_(err) {
    // Lower bounds for sizes that come from a font; the row height is also a divisor in Hint.
    m_.H = std::max(m_.H, 2);
    m_.W = std::max(m_.W, 1);
    m_.HeadH = std::max(m_.HeadH, 1);
    // Rows and gap lines in the string list's order: case-insensitive, letters in the
    // alphabet's order; lines equal in that order keep the table's order.
    auto before = [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; };
    // ObjectRows and ObjectGaps search these lists by halving, so they must stay in CompareText
    // order, with the lines of one object side by side.
    pLines_ = per_.Lines;
    std::stable_sort(pLines_.begin(), pLines_.end(), before);
    gLines_ = gap_.Lines;
    std::stable_sort(gLines_.begin(), gLines_.end(), before);
}

// Hands the code back so that Build can report and collect it in one expression; without a VError
// the code is still collected.
int VFulGap::Issue(int code, const std::string& parm) {
    if (err_) err_->PutErr(code, parm);
    return code;
}

// Positions count from 1. A line that ends early gives a shorter or empty view instead of an
// error, and the view points into the line, so the line must outlive it.
std::string_view VFulGap::Fld(std::string_view line, int pos, int len) const {
    if (pos < 1 || len <= 0 || static_cast<size_t>(pos - 1) >= line.size()) return {};
    return line.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(len));
}

// Each call starts from a clean state, and the early returns below leave it consistent, if empty.
// Bad display parameters do not stop the build: the bars are still drawn with t = 0, and only the
// gaps are left out.
std::vector<int> VFulGap::Build(const SFulGapOpts& opts, VProgress* progress) {
    std::vector<int> codes;
    cancelled_ = false;
    // 1. Parameters and options.
    parmOk_ = ParseFulGapParm(parm_, n_, t_);
    if (!parmOk_) {
        n_ = 0;
        t_ = 0;
        codes.push_back(Issue(kMsgFulGapParamInvalid, parm_));
    }
    d_ = std::clamp(opts.DMes, 2, 10);
    gapsShown_ = false;
    years_ = 0;
    rows_ = 0;
    y0_ = 0;
    y1_ = -1;
    cells_.clear();
    periods_.clear();
    keyCols_.clear();
    marked_.clear();
    keyW_ = 7;
    diagW_ = 4;
    diagH_ = 6;

    // 2. The four period columns, adjacent.
    const int gb = per_.Column("GodB");
    // The four columns must follow one another because the fields are read below at fixed
    // distances from GodB.
    if (gb < 0 || per_.Column("MesB") != gb + 1 || per_.Column("GodE") != gb + 2 ||
        per_.Column("MesE") != gb + 3) {
        codes.push_back(Issue(kMsgFulGapNoPeriodColumns, ""));
        return codes;
    }
    // With separators the begin year, begin month, end year and end month start at P_, P_ + 5, P_
    // + 8 and P_ + 13; without them at P_, P_ + 4, P_ + 6 and P_ + 10. The columns before GodB
    // become the row's key columns.
    sP_ = per_.Separated ? 1 : 0;
    P_ = per_.Position(gb);
    for (int c = 0; c < gb; ++c) keyCols_.push_back(c);
    keyW_ = P_ * m_.W + 7;

    // 3. Rows and years.
    rows_ = static_cast<int>(pLines_.size());
    periods_.resize(pLines_.size());
    // Starting values the wrong way round: if no row has a usable period, hi stays below lo and
    // the test further down reports it.
    int lo = 1 << 30, hi = -(1 << 30);
    for (size_t i = 0; i < pLines_.size(); ++i) {
        const std::string_view l = pLines_[i];
        SPeriod& p = periods_[i];
        int yb, ye, mb = 1, me = 12;
        // A row whose years cannot be read keeps its place with Ok = false; it is shown without a
        // bar, so row numbers still match pLines_.
        if (!FieldInt(Fld(l, P_, 4), yb) || !FieldInt(Fld(l, P_ + 6 + 2 * sP_, 4), ye)) continue;
        // With t = -1 the step is a year, so the months are not read and the period covers whole
        // years. Otherwise an unreadable month falls back to the start or end of its year.
        if (t_ >= 0) {
            if (!FieldInt(Fld(l, P_ + 4 + sP_, 2), mb)) mb = 1;
            if (!FieldInt(Fld(l, P_ + 10 + 3 * sP_, 2), me)) me = 12;
            mb = std::clamp(mb, 1, 12);
            me = std::clamp(me, 1, 12);
        }
        // A period that ends before it starts has no bar.
        if (yb < 0 || ye > 9999 || ye < yb || (ye == yb && me < mb)) continue;
        p = SPeriod{true, yb, mb, ye, me};
        lo = std::min(lo, yb);
        hi = std::max(hi, ye);
    }
    // A limit of 0 or less counts as not set. Limits can only narrow the range, and if they leave
    // no year the next test ends the build.
    if (opts.Limit) {
        if (opts.First > 0) lo = std::max(lo, opts.First);
        if (opts.Last > 0) hi = std::min(hi, opts.Last);
    }
    diagH_ = rows_ * m_.H + 6;
    // rows_ and the height keep their values here while cells_ stays empty; Cell and SetCell are
    // stopped by years_ = 0.
    if (rows_ == 0 || hi < lo) {
        codes.push_back(Issue(kMsgFulGapNoPeriods, ""));
        years_ = 0;
        return codes;
    }
    y0_ = lo;
    y1_ = hi;
    years_ = hi - lo + 1;
    // The product is formed in 64 bits because rows times years times 12 can exceed int. For 100
    // years a row takes 1200 cells, so 223696 rows are kept. Years lie within 0..9999, so at least
    // 2236 rows always fit and keep is never 0.
    if (static_cast<int64_t>(rows_) * years_ * 12 > kMaxCells) {
        // Far beyond anything one could look at: the rows that fit are shown.
        const int keep = static_cast<int>(kMaxCells / (static_cast<int64_t>(years_) * 12));
        codes.push_back(Issue(
            kMsgFulGapTooLarge,
            std::to_string(rows_) + (err_ ? err_->Separator() : kParmSep) + std::to_string(keep)));
        rows_ = keep;
        diagH_ = rows_ * m_.H + 6;
    }
    // Each year takes twelve months of d_ pixels and one pixel more: ten years at 3 pixels per
    // month give 10 * 37 + 4 = 374. Hint divides by the same year width.
    diagW_ = years_ * (12 * d_ + 1) + 4;
    cells_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(years_) * 12, kBlankCode);
    marked_.assign(static_cast<size_t>(rows_), 0);

    // A stop leaves an empty diagram, never part of one.
    auto stopped = [&] {
        cancelled_ = true;
        rows_ = 0;
        years_ = 0;
        cells_.clear();
        marked_.clear();
        diagH_ = 6;
        diagW_ = 4;
        gapsShown_ = false;
        return codes;
    };
    if (progress)
        progress->Begin(W1251(QT_TRID_NOOP("Построение диаграммы")),
                        static_cast<int64_t>(rows_) + static_cast<int64_t>(gLines_.size()));
    // 7. The period bars, cut at the limits.
    for (int r = 0; r < rows_; ++r) {
        // Progress is told at row 0 and then every 4096 rows.
        if ((r & 4095) == 0 && !StepAndGoOn(progress, r)) return stopped();
        const SPeriod& p = periods_[static_cast<size_t>(r)];
        if (!p.Ok) continue;
        int yb = p.YB, mb = p.MB, ye = p.YE, me = p.ME;
        // Cutting at a limit also moves the month to the edge of the year: 1950.05 to 2000.03
        // within 1960..1970 becomes 1960.01 to 1970.12. A period that ended in 1955 gets a begin
        // after its end and is dropped by the test below.
        if (yb < y0_) {
            yb = y0_;
            mb = 1;
        }
        if (ye > y1_) {
            ye = y1_;
            me = 12;
        }
        if (ye < yb || (ye == yb && me < mb)) continue;  // wholly outside the limits
        const size_t base = static_cast<size_t>(r) * static_cast<size_t>(years_) * 12;
        // Offsets count months from January of y0_, both ends included. With y0_ = 1960, March
        // 1961 to February 1962 gives 14 and 25, so twelve cells are filled.
        const size_t from = static_cast<size_t>(yb - y0_) * 12 + static_cast<size_t>(mb - 1);
        const size_t to = static_cast<size_t>(ye - y0_) * 12 + static_cast<size_t>(me - 1);
        std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(base + from),
                  cells_.begin() + static_cast<std::ptrdiff_t>(base + to + 1), kPresentCode);
    }

    // 9. The gaps.
    if (!parmOk_) return codes;
    const int gc = gap_.Column("God");
    if (!gap_.Used || gc < 0) {
        codes.push_back(Issue(kMsgFulGapNoGapTable, std::to_string(n_)));
        return codes;
    }
    // T_ = 0 marks the monthly form, a positive T_ the gap-list form, and WalkGaps and HintText
    // branch on it. The month field M_ follows the four-character year, and the list L_ follows
    // the seven-character kind, each after a separator if there is one.
    sG_ = gap_.Separated ? 1 : 0;
    G_ = gap_.Position(gc);
    const int tc = gap_.Column("TypGap");
    T_ = tc >= 0 ? gap_.Position(tc) : 0;
    M_ = G_ + 4 + sG_;
    L_ = T_ > 0 ? T_ + 7 + sG_ : 0;
    gapsShown_ = true;
    // The gaps go over the finished bars, so this has to come after them. rows_ is passed as the
    // count already done, which lets the progress run on instead of starting again.
    if (!WalkGaps([&](const SPaint& p) { SetCell(p.Row, p.Year - y0_, p.Month, p.Code); }, progress,
                  rows_))
        return stopped();
    return codes;
}

// A negative month fills the whole year. Anything outside the grid is ignored, so the walk may
// paint without checking bounds.
void VFulGap::SetCell(int row, int yearIdx, int month, uint8_t code) {
    if (row < 0 || row >= rows_ || yearIdx < 0 || yearIdx >= years_) return;
    const size_t base =
        (static_cast<size_t>(row) * static_cast<size_t>(years_) + static_cast<size_t>(yearIdx)) *
        12;
    if (month < 0) {
        std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(base),
                  cells_.begin() + static_cast<std::ptrdiff_t>(base + 12), code);
    } else if (month < 12) {
        cells_[base + static_cast<size_t>(month)] = code;
    }
}

uint8_t VFulGap::Cell(int row, int year, int month) const {
    const int yi = year - y0_;
    if (row < 0 || row >= rows_ || yi < 0 || yi >= years_ || month < 0 || month > 11)
        return kBlankCode;
    return cells_[(static_cast<size_t>(row) * static_cast<size_t>(years_) +
                   static_cast<size_t>(yi)) *
                      12 +
                  static_cast<size_t>(month)];
}

// Finds the run of rows whose first keyLen_ characters match the key, case ignored; First stays -1
// if there is none. Only the first rows_ lines are searched, so rows dropped by the size limit are
// never returned and an index is always valid for the grid.
VFulGap::SRange VFulGap::ObjectRows(std::string_view key) const {
    auto less = [&](const std::string& l, std::string_view k) {
        return CompareText(std::string_view(l).substr(0, static_cast<size_t>(keyLen_)), k) < 0;
    };
    auto it = std::lower_bound(pLines_.begin(), pLines_.begin() + rows_, key, less);
    SRange r;
    for (auto j = it; j != pLines_.begin() + rows_; ++j) {
        if (!SameText(std::string_view(*j).substr(0, static_cast<size_t>(keyLen_)), key)) break;
        if (r.First < 0) r.First = static_cast<int>(j - pLines_.begin());
        r.Last = static_cast<int>(j - pLines_.begin());
    }
    return r;
}

VFulGap::SRange VFulGap::ObjectGaps(std::string_view key) const {
    auto less = [&](const std::string& l, std::string_view k) {
        return CompareText(std::string_view(l).substr(0, static_cast<size_t>(keyLen_)), k) < 0;
    };
    auto it = std::lower_bound(gLines_.begin(), gLines_.end(), key, less);
    SRange r;
    for (auto j = it; j != gLines_.end(); ++j) {
        if (!SameText(std::string_view(*j).substr(0, static_cast<size_t>(keyLen_)), key)) break;
        if (r.First < 0) r.First = static_cast<int>(j - gLines_.begin());
        r.Last = static_cast<int>(j - gLines_.begin());
    }
    return r;
}

// r must not be empty: First = -1 would index periods_ out of range, so callers test it first.
// With rows 5 (1950 to 1960) and 6 (1970 to 1980), the year 1975 gives 6, while 1965, held by
// neither, gives 5.
int VFulGap::RowFor(const SRange& r, int year) const {
    // An object with several periods: the row whose period holds the year.
    for (int i = r.First; i <= r.Last; ++i) {
        const SPeriod& p = periods_[static_cast<size_t>(i)];
        if (p.Ok && p.YB <= year && year <= p.YE) return i;
    }
    return r.First;
}

// -1 for an unreadable year lies below any y0_, so such lines drop out of the callers' year tests.
int VFulGap::GapYear(std::string_view line) const {
    int y;
    if (!FieldInt(Fld(line, G_, 4), y)) return -1;
    return y;
}

// Months come back counted from 0: "7" gives 6 and 6, "3:5" gives 2 and 4, and the word for all
// gives 0 and 11. For 0, 13 or a reversed range the result is false and m0 and m1 are not set.
bool VFulGap::CountMonths(std::string_view line, int& m0, int& m1) const {
    const std::string_view f = Fld(line, M_, 5);
    if (f.size() >= 4 && f.substr(1, 3) == W1251("Все")) {
        m0 = 0;
        m1 = 11;
        return true;
    }
    const size_t colon = f.find(':');
    int a, b;
    if (colon == std::string_view::npos) {
        if (!FieldInt(f, a)) return false;
        b = a;
    } else if (!FieldInt(f.substr(0, colon), a) || !FieldInt(f.substr(colon + 1), b)) {
        return false;
    }
    if (a < 1 || b > 12 || a > b) return false;
    m0 = a - 1;
    m1 = b - 1;
    return true;
}

// A group is the run of lines equal up to the month field. Each count is shared out in proportion
// to what the months expect: if two months expect 31 and 28, a count of 10 adds about 5.25 and
// 4.75. The shares are added to a, so the caller must zero it first.
size_t VFulGap::Spread(size_t i, int year, int m0, int m1, double a[12], bool* counted) const {
    const size_t prefix = static_cast<size_t>(M_ + 4);  // up to the end of the month field
    const std::string_view first = std::string_view(gLines_[i]).substr(0, prefix);
    int64_t e[12] = {};
    int64_t sum = 0;
    for (int j = m0; j <= m1; ++j) sum += e[j] = FgExpected(t_, year, j);
    size_t k = i;
    for (; k < gLines_.size(); ++k) {
        const std::string_view l = gLines_[k];
        if (l.substr(0, prefix) != first) break;
        const std::string_view kind = Fld(l, T_, 7);
        if (kind == W1251("Годы:  ") || kind == W1251("Месяцы:")) break;
        double count;
        // A line without a usable count adds nothing but still belongs to the group; counted stays
        // false if no line has one.
        if (!FieldReal(Fld(l, G_ + 14 + 3 * sG_, 5), count) || count < 0) continue;
        if (counted) *counted = true;
        for (int j = m0; j <= m1; ++j)
            a[j] += static_cast<double>(e[j]) * (count / static_cast<double>(sum));
    }
    // At least one line is always passed, so the callers' loops cannot stand still.
    return std::max(k, i + 1);
}

template <class F>
bool VFulGap::WalkGaps(F&& paint, VProgress* progress, int64_t before) const {
    std::string prev;
    bool havePrev = false;
    size_t told = 0;
    SRange rows;
    const std::string& yearsKind = W1251("Годы:  ");
    const std::string& monthsKind = W1251("Месяцы:");
    for (size_t i = 0; i < gLines_.size();) {
        // A threshold rather than a test of i for multiples of 4096, because i jumps over whole
        // groups and could miss every multiple.
        if (progress && i >= told) {
            if (!StepAndGoOn(progress, before + static_cast<int64_t>(i))) return false;
            told = i + 4096;
        }
        const std::string_view l = gLines_[i];
        const std::string_view key = l.substr(0, static_cast<size_t>(keyLen_));
        // Sorted lines keep an object together, so its rows are looked up once per key and not
        // once per line.
        if (!havePrev || key != prev) {
            prev = std::string(key);
            havePrev = true;
            rows = ObjectRows(key);
        }
        const int year = GapYear(l);
        if (rows.First < 0 || year < y0_ || year > y1_) {
            ++i;
            continue;
        }
        const int row = RowFor(rows, year);
        // With a yearly step the mere presence of a gap line means the whole year is missing; its
        // other fields are not read.
        if (t_ == -1) {
            paint(SPaint{row, year, -1, 99, 1.0});
            ++i;
            continue;
        }
        if (T_ == 0) {
            // Monthly form: twelve 3-character fields.
            for (int m = 0; m < 12; ++m) {
                // With separators the month fields start at G_ + 5, G_ + 9 and so on up to G_ +
                // 49. HintText uses the same formula.
                const std::string_view f = Fld(l, G_ + 4 + sG_ + (3 + sG_) * m, 3);
                if (Trim(f).empty()) continue;
                int v = 0;
                const bool dup = f == "\x7F\x7F\x7F";
                if (!dup && !FieldInt(f, v)) continue;
                if (dup || v < 0) {
                    paint(SPaint{row, year, m, kSurplusCode, 0.0});
                    continue;
                }
                if (v == 0) continue;
                const int64_t e = FgExpected(t_, year, m);
                // The code is the missing percentage less one, so 0..99 stand for 1..100%. 5
                // missing of 31 is 16% and gives code 15; a share under 1% still counts as 1, so
                // that a gap never disappears, and anything above 100% is held at 99.
                int64_t p = static_cast<int64_t>(v) * 100 / e;
                if (p == 0) p = 1;
                const double miss = static_cast<double>(std::min<int64_t>(v, e));
                paint(
                    SPaint{row, year, m, static_cast<uint8_t>(std::min<int64_t>(p - 1, 99)), miss});
            }
            ++i;
            continue;
        }
        const std::string_view kind = Fld(l, T_, 7);
        if (kind == yearsKind || kind == monthsKind) {
            // Two one-character fields right after the 30-character list pick the colour: a first
            // character above '2', or '1' followed by '0', gives kListedCode; '2' or a blank gives
            // 99.
            const std::string_view f1 = Fld(l, L_ + 30 + sG_, 1), f2 = Fld(l, L_ + 31 + 2 * sG_, 1);
            const char c1 = f1.empty() ? ' ' : f1[0], c2 = f2.empty() ? ' ' : f2[0];
            const uint8_t code = (c1 > '2' || (c1 == '1' && c2 == '0')) ? kListedCode : 99;
            const bool ofYears = kind == yearsKind;
            for (auto [a, b] : ParseList(Fld(l, L_, 30))) {
                if (ofYears) {
                    // Only the years shown, however wide the range.
                    for (int v = std::max(a, y0_); v <= std::min(b, y1_); ++v) {
                        double miss = 0;
                        for (int m = 0; m < 12; ++m)
                            miss += static_cast<double>(FgExpected(t_, v, m));
                        paint(SPaint{row, v, -1, code, miss});
                    }
                } else {
                    for (int v = std::max(a, 1); v <= std::min(b, 12); ++v)
                        paint(SPaint{row, year, v - 1, code,
                                     static_cast<double>(FgExpected(t_, year, v - 1))});
                }
            }
            ++i;
            continue;
        }
        // A count line and the lines of its group, spread over their months.
        int m0, m1;
        if (!CountMonths(l, m0, m1)) {
            ++i;
            continue;
        }
        double a[12] = {};
        bool counted = false;
        // The group is painted once from its summed shares. Going line by line would let the last
        // line's share replace the others.
        const size_t next = Spread(i, year, m0, m1, a, &counted);
        for (int j = m0; counted && j <= m1; ++j) {
            const int64_t e = FgExpected(t_, year, j);
            const double share = a[j] * 100.0 / static_cast<double>(e);
            // Capped before the cast, since a huge count could exceed int. A share of 5.25 from 31
            // is 16.9%, cut to 16, and gives code 15 as in the monthly form.
            const int p = share >= 100.0 ? 100 : static_cast<int>(share);
            const int idx = p == 0 ? 0 : std::min(p - 1, 99);
            paint(SPaint{row, year, j, static_cast<uint8_t>(idx),
                         std::min(a[j], static_cast<double>(e))});
        }
        i = next;
    }
    return true;
}

// Built at the first call and then shared. QT_TRID_NOOP only marks the literals for translation.
// The order of the unit words must match UnitIndex.
const VFulGap::SHintWords& VFulGap::RussianHintWords() {
    static const SHintWords words = [] {
        SHintWords w;
        w.Year = FromUtf8(QT_TRID_NOOP("Год %1"));
        w.Month = FromUtf8(QT_TRID_NOOP(", Месяц %1"));
        w.Present = FromUtf8(QT_TRID_NOOP("Данные имеются"));
        w.Absent = FromUtf8(QT_TRID_NOOP("Данные отсутствуют"));
        w.NoneMissing = FromUtf8(QT_TRID_NOOP("Нет отсутствующих %1"));
        w.Surplus = FromUtf8(QT_TRID_NOOP("Лишние %1 из-за дублей"));
        w.Missing = FromUtf8(QT_TRID_NOOP("Отсутствующих %1:"));
        const char* plural[4] = {QT_TRID_NOOP("годы"), QT_TRID_NOOP("месяцы"), QT_TRID_NOOP("дни"),
                                 QT_TRID_NOOP("сроки")};
        const char* genitive[4] = {QT_TRID_NOOP("годов"), QT_TRID_NOOP("месяцев"),
                                   QT_TRID_NOOP("дней"), QT_TRID_NOOP("сроков")};
        for (int i = 0; i < 4; ++i) {
            w.Plural[i] = FromUtf8(plural[i]);
            w.Genitive[i] = FromUtf8(genitive[i]);
        }
        return w;
    }();
    return words;
}

namespace {

// The word with its %1 replaced by arg (the first %1 only: arg is never looked into).
std::string Fill(const std::string& word, const std::string& arg) {
    const size_t at = word.find("%1");
    if (at == std::string::npos) return word;
    return word.substr(0, at) + arg + word.substr(at + 2);
}

// Index into Plural and Genitive: t = -1 gives years, 0 months, 1 days and anything above
// observation times.
int UnitIndex(int t) { return t < 0 ? 0 : t == 0 ? 1 : t == 1 ? 2 : 3; }

}  // namespace

// Starts from the colour at the pixel, so the hint agrees with what is seen; white or 0 gives
// none. At 3 pixels per month a year is 37 wide: x = 80 is the third year with 6 left over, and (6
// - 1) / 3 = 1 is February. Rows begin 2 pixels down.
std::string VFulGap::Hint(int x, int y, const SHintWords& words) const {
    const int32_t colour = VFulGapPicture(*this).Pixel(x, y);
    if (colour == kFgWhite || colour == 0) return {};
    const int row = (y - 2) / m_.H;
    const int yw = 12 * d_ + 1;
    const int year = y0_ + x / yw;
    const int f = std::clamp((x % yw - 1) / d_, 0, 11);
    return HintText(row, year, f, colour, words);
}

// Colours that explain themselves are answered at once; for the rest the object's gap lines are
// searched for the reason. f counts months from 0 and is printed from 1.
std::string VFulGap::HintText(int row, int year, int f, int32_t colour, const SHintWords& w) const {
    std::string s = Fill(w.Year, std::to_string(year));
    if (t_ >= 0) s += Fill(w.Month, std::to_string(f + 1));
    const std::string gen = w.Genitive[UnitIndex(t_)];
    const std::string noneMissing = "\n" + Fill(w.NoneMissing, gen);
    const std::string missing = "\n" + Fill(w.Missing, gen);
    const std::string present = t_ < 0 ? "\n" + w.Present : noneMissing;
    if (colour == kFgPresent) return s + present;
    const std::string surplus = "\n" + Fill(w.Surplus, w.Plural[UnitIndex(t_)]);
    if (colour == kFgSurplus) return s + surplus;
    if (!gapsShown_ || row < 0 || row >= rows_) return s + present;
    const std::string_view objKey =
        std::string_view(pLines_[static_cast<size_t>(row)]).substr(0, static_cast<size_t>(keyLen_));
    const SRange rows = ObjectRows(objKey);
    const SRange g = ObjectGaps(objKey);
    // The gap lines of this year belong to this row only when the row holds the year.
    if (g.First < 0 || rows.First < 0 || RowFor(rows, year) != row) return s + present;

    if (T_ == 0) {
        // Monthly form: the object's line of the year.
        int found = -1;
        for (int i = g.First; i <= g.Last; ++i) {
            if (GapYear(gLines_[static_cast<size_t>(i)]) == year) {
                found = i;
                break;
            }
        }
        if (found < 0) return s + present;
        if (t_ < 0) return s + "\n" + w.Absent;
        const std::string_view l = gLines_[static_cast<size_t>(found)];
        const std::string_view fld = Fld(l, G_ + 4 + sG_ + (3 + sG_) * f, 3);
        int v = 0;
        const bool dup = fld == "\x7F\x7F\x7F";
        if (!dup && !FieldInt(fld, v)) return s + present;
        if (dup || v < 0) return s + surplus;
        if (v == 0) return s + noneMissing;
        const int64_t e = FgExpected(t_, year, f);
        // Held within 1..100, so the figure agrees with the cell's code plus one.
        const int64_t pc = std::clamp<int64_t>(static_cast<int64_t>(v) * 100 / e, 1, 100);
        return s + missing + std::string(fld) + " (" + std::to_string(pc) + "%)";
    }

    // Gap-list form.
    const int64_t e = t_ < 1 ? 1 : FgExpected(t_, year, f);
    if (colour == kFgListed || colour == GetPrcColor(99)) {
        std::string desc;
        for (int i = g.First; i <= g.Last; ++i) {
            const std::string_view l = gLines_[static_cast<size_t>(i)];
            const int ly = GapYear(l);
            if (ly > year) break;
            const std::string_view kind = Fld(l, T_, 7);
            const bool ofYears = kind.substr(0, 5) == W1251("Годы:");
            // A line of an earlier year counts only if its list starts with a year range reaching
            // this one: in "1961:1965" the fifth character is the colon and 1965 follows, so the
            // line covers 1963.
            if (ly < year) {
                int until = 0;
                const std::string_view c = Fld(l, L_ + 4, 1);
                if (!(ofYears && c == ":" && FieldInt(Fld(l, L_ + 5, 4), until) && until >= year))
                    continue;
            }
            desc = std::string(Fld(l, M_, 100));
            const bool last = i == g.Last;
            const int nextYear = last ? 0 : GapYear(gLines_[static_cast<size_t>(i + 1)]);
            if (ofYears) {
                if (last || nextYear > year) break;
            } else if (kind == W1251("Месяцы:")) {
                int lm = 0;
                FieldInt(Fld(l, M_, 2), lm);
                if (f + 1 < lm) continue;
                int nm = 0;
                if (!last) FieldInt(Fld(gLines_[static_cast<size_t>(i + 1)], M_, 2), nm);
                if (last || nextYear > year || nm > f + 1) break;
            }
        }
        return s + missing + std::to_string(e) + " (100%)\n" + desc;
    }
    int64_t total = 0;
    std::string lines;
    for (int i = g.First; i <= g.Last;) {
        const std::string_view l = gLines_[static_cast<size_t>(i)];
        const std::string_view kind = Fld(l, T_, 7);
        int m0, m1;
        // The order matters: m0 and m1 are set only once CountMonths has succeeded, and f is
        // compared with them after that.
        if (GapYear(l) != year || kind == W1251("Годы:  ") || kind == W1251("Месяцы:") ||
            !CountMonths(l, m0, m1) || f < m0 || f > m1) {
            ++i;
            continue;
        }
        double a[12] = {};
        const int next = static_cast<int>(Spread(static_cast<size_t>(i), year, m0, m1, a));
        // The sum is cut to a whole number after each group: a share of 5.25 from 31 shows as 5
        // (16%).
        total = static_cast<int64_t>(static_cast<double>(total) + a[f]);
        for (int k = i; k < next; ++k)
            lines += "\n" + std::string(Fld(gLines_[static_cast<size_t>(k)], M_, 100));
        i = next;
    }
    return s + missing + std::to_string(total) + " (" + std::to_string(total * 100 / e) + "%)" +
           lines;
}

// Per cell of every row: what is missing and whether there is surplus; later paintings
// of a cell replace earlier ones, as on the picture.
void VFulGap::CellShares(std::vector<float>& miss, std::vector<uint8_t>& dup) const {
    // Both lists are indexed like cells_ and stay zero if no gaps are shown. No progress is
    // passed, so the walk runs to its end.
    miss.assign(cells_.size(), 0.0f);
    dup.assign(cells_.size(), 0);
    if (gapsShown_) {
        WalkGaps([&](const SPaint& p) {
            const int yi = p.Year - y0_;
            if (p.Row < 0 || p.Row >= rows_ || yi < 0 || yi >= years_) return;
            const size_t base = (static_cast<size_t>(p.Row) * static_cast<size_t>(years_) +
                                 static_cast<size_t>(yi)) *
                                12;
            if (p.Month < 0) {
                for (int m = 0; m < 12; ++m) {
                    // A painting of a whole year may carry the year's total as Missing, so each
                    // month's own expected number is worked out again here.
                    miss[base + static_cast<size_t>(m)] =
                        static_cast<float>(t_ < 0 ? 1.0 : double(FgExpected(t_, p.Year, m)));
                    dup[base + static_cast<size_t>(m)] = 0;
                }
            } else {
                miss[base + static_cast<size_t>(p.Month)] = static_cast<float>(p.Missing);
                dup[base + static_cast<size_t>(p.Month)] = p.Code == kSurplusCode;
            }
        });
    }
}

// Months are numbered through as year * 12 + month, so one comparison covers both. The period is
// the one read from the table, not cut at the year limits, and row must be a valid index.
bool VFulGap::InBar(int row, int yearIdx, int month) const {
    const SPeriod& p = periods_[static_cast<size_t>(row)];
    if (!p.Ok) return false;
    const int at = (y0_ + yearIdx) * 12 + month;
    const int mb = t_ < 0 ? 1 : p.MB, me = t_ < 0 ? 12 : p.ME;
    return at >= p.YB * 12 + mb - 1 && at <= p.YE * 12 + me - 1;
}

// marked_ is cleared by each build and may be shorter than the rows, so its own size is checked.
bool VFulGap::RowMarked(int row) const {
    return row >= 0 && static_cast<size_t>(row) < marked_.size() &&
           marked_[static_cast<size_t>(row)];
}

}  // namespace korvat
