// The model of the data completeness diagram of a selection result: one row per
// observation period of an object, one column per year of twelve months; a grey bar over
// each period and, over it, the cells of months or years with missing or surplus
// observations in colours that tell their share. The rules live here; the window only shows the
// pictures and the hint.
//
// The cells are held as one colour code per row and month, so a picture of any part of the
// diagram is drawn on demand (a diagram of thousands of stations over centuries is taller
// and wider than one image may be) and the hint reads back exactly the colour it shows.
#pragma once

#include <QFont>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tdl/VTabTdl.h"

namespace korvat {

class VError;
class VProgress;
class VTabMemFile;
struct SFgCompleteness;

// The display parameters "n,t": the gap table's slot offset n and the gap type t. False
// (n and t untouched) without a comma, with a part that is not an integer, with n < 1 or
// with t < -1.
bool ParseFulGapParm(std::string_view parm, int& n, int& t);

// What the diagram takes of a result table: a copy of its lines and its layout.
struct SFulGapTable {
    std::vector<std::string> Lines;
    std::vector<STabFld> Flds;
    bool Separated = true;
    bool Used = false;  // took part in the last run
    static SFulGapTable Of(const VTabMemFile& t, bool used);
    // The index of a column by name (case ignored), -1 when there is none.
    int Column(std::string_view name) const;
    // The position of a column in a line, counted from 1.
    int Position(int column) const;
};

struct SFulGapOpts {
    int DMes = 3;  // pixels per month, 2..10
    bool Limit = false;
    int First = 0, Last = 0;  // year limits while Limit is set
};

// Text metrics of the main window's table font.
struct SFulGapMetrics {
    int H = 15;      // row height: the text height of "0"
    int W = 8;       // character width: the width of "0"
    int HeadH = 21;  // the header's height: the text height of "0000" + 6
    QFont Tab;       // keys and key captions
    QFont Small;     // year labels
    static SFulGapMetrics Of(const QFont& tabFont);
};

class VFulGap {
  public:
    // keyLen: the object key's length (OBJKEYLNG). err: where the messages go (may be null).
    VFulGap(SFulGapTable periods, SFulGapTable gaps, std::string dispParm, int keyLen,
            SFulGapMetrics metrics, VError* err);

    // Builds the diagram for the options; the codes of the messages issued (none: empty).
    // progress: told the rows and gap lines gone through; when it asks to stop, the
    // diagram is left empty (no rows) and Cancelled says so until the next build.
    std::vector<int> Build(const SFulGapOpts& opts, VProgress* progress = nullptr);
    bool Cancelled() const { return cancelled_; }

    // Geometry of the four pictures (VFulGapPicture draws them).
    int KeyWidth() const { return keyW_; }  // key captions and row keys
    int HeadHeight() const { return m_.HeadH; }
    int DiagWidth() const { return diagW_; }  // year header and diagram
    int DiagHeight() const { return diagH_; }
    int YearWidth() const { return 12 * d_ + 1; }

    // The words the hint is made of (CP1251). The defaults are the Russian ones that
    // korvat-cli prints; they are marked for the windows' translation, and a window shows the
    // hint with each of them in its own language. %1 stands for a unit word or a number.
    struct SHintWords {
        std::string Year, Month, Present, Absent, NoneMissing, Surplus, Missing;
        // By the diagram's step: years, months, days, observation times.
        std::string Plural[4], Genitive[4];
    };
    static const SHintWords& RussianHintWords();
    // The hint at a pixel of the diagram (CP1251); empty: no hint.
    std::string Hint(int x, int y) const { return Hint(x, y, RussianHintWords()); }
    std::string Hint(int x, int y, const SHintWords& words) const;
    // Whether the row's object was marked complete (see MarkComplete).
    bool RowMarked(int row) const;

    // State after Build.
    int T() const { return t_; }
    int N() const { return n_; }
    bool ParmOk() const { return parmOk_; }
    int Y0() const { return y0_; }
    int Y1() const { return y1_; }
    int Years() const { return years_; }
    int Rows() const { return rows_; }
    int D() const { return d_; }
    bool GapsShown() const { return gapsShown_; }
    bool HasTypGap() const { return T_ > 0; }
    const std::vector<std::string>& RowLines() const { return pLines_; }
    // The colour code of a cell: 0..99 share index, kPresentCode, kSurplusCode, kListedCode,
    // kBlankCode.
    uint8_t Cell(int row, int year, int month) const;
    static constexpr uint8_t kPresentCode = 100, kSurplusCode = 101, kListedCode = 102,
                             kBlankCode = 255;
    static constexpr int64_t kMaxCells = 256LL * 1024 * 1024;

  private:
    // The pictures and the statistics are drawn and counted from the cells and periods.
    friend class VFulGapPicture;
    friend std::vector<SFgCompleteness> FulGapCompleteness(const VFulGap& g);
    friend int MarkComplete(VFulGap& g, double minPercent);

    struct SPeriod {
        bool Ok = false;  // a period that can be drawn
        int YB = 0, MB = 1, YE = 0, ME = 12;
    };
    struct SRange {
        int First = -1, Last = -1;
    };
    // One cell painting, as the walk over the gap lines gives it. month -1: the whole year.
    struct SPaint {
        int Row, Year, Month;
        uint8_t Code;
        double Missing;  // observations missing in the cell (0 for surplus)
    };
    // False when progress asked to stop (every 4096 lines it is told how far the walk is).
    template <class F>
    bool WalkGaps(F&& paint, VProgress* progress = nullptr, int64_t before = 0) const;
    int Issue(int code, const std::string& parm);
    SRange ObjectRows(std::string_view key) const;
    int RowFor(const SRange& r, int year) const;
    SRange ObjectGaps(std::string_view key) const;
    std::string_view Fld(std::string_view line, int pos, int len) const;
    int GapYear(std::string_view line) const;
    bool CountMonths(std::string_view line, int& m0, int& m1) const;
    // Spreads the group of count lines starting at line i over its months; the index after
    // the group.
    size_t Spread(size_t i, int year, int m0, int m1, double a[12], bool* counted = nullptr) const;
    std::string HintText(int row, int year, int f, int32_t colour, const SHintWords& w) const;
    // What is missing in each cell and whether it has surplus, as the picture paints them.
    void CellShares(std::vector<float>& miss, std::vector<uint8_t>& dup) const;
    bool InBar(int row, int yearIdx, int month) const;
    void SetCell(int row, int yearIdx, int month, uint8_t code);
    int32_t CodeColour(uint8_t code) const;

    SFulGapTable per_, gap_;
    std::string parm_;
    int keyLen_;
    SFulGapMetrics m_;
    VError* err_;

    // Build state.
    int n_ = 0, t_ = 0;
    bool parmOk_ = false;
    int d_ = 3;
    int P_ = 0, G_ = 0, T_ = 0, M_ = 0, L_ = 0, sP_ = 1, sG_ = 1;
    int y0_ = 0, y1_ = -1, years_ = 0, rows_ = 0;
    int keyW_ = 0, diagW_ = 0, diagH_ = 0;
    bool gapsShown_ = false;
    bool cancelled_ = false;
    std::vector<int> keyCols_;
    std::vector<std::string> pLines_, gLines_;
    std::vector<SPeriod> periods_;
    std::vector<uint8_t> cells_;  // rows × years × 12
    std::vector<uint8_t> marked_;
};

}  // namespace korvat
