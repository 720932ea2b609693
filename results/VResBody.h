// The chart description of a result table (what the chart window draws) and the text
// lines of a result window's body, both over the table of a result slot.
#pragma once

#include <QAbstractListModel>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvat {

class VTabMemFile;
class VTextMetrics;

struct STabDisp {
    int32_t NCol = 0;
    int32_t ColLast = 0;
    int32_t ColFirst = 0;
    std::vector<int32_t> Cols;  // indices into the table's layout
    int32_t CapWidth = 0;
    int32_t Style = 0;  // 0..3 for 'L', 'B', 'R', 'H'
    std::string XTitle, HeadLine, YTitle;
    double VMin = 0, VMax = 0;
};

// Reads the section entry's chart parameters: [style letter] "x title" first:last "y title".
// The columns drawn are the ones after the key columns, as many as the range holds, but
// never past the table's last column; a range that runs backwards draws none.
STabDisp BuildDisp(const VTabMemFile& table, std::string_view dispParm);
// A cell as a number: blanks around it are skipped, the decimal separator is a point (a
// comma is taken as one), never the locale's; blank, "-" or any other text is none.
std::optional<double> DispNumber(std::string_view cell);
// VMin and VMax over every line and drawn column. Returns the number of cells that are not
// numbers (skipped; blank cells are not counted).
int DispRange(const VTabMemFile& table, STabDisp& d);

// The line groups of a result table: one per object when it has more than one key column,
// one per line otherwise.
int ResultGroups(const VTabMemFile& table);

// The body lines of a result window, built on demand (a result of millions of lines opens
// at once): each column centred in the width of its header cell, and the leading key
// columns blanked where they repeat those of the line before. The table's header cells
// (FormHeadDsc) must be made first; Reset after they or the lines change.
class VResBody {
  public:
    VResBody(const VTabMemFile& table, int unit);
    size_t Count() const;
    std::string Line(size_t i) const;
    size_t Width() const { return width_; }  // characters of every line

  private:
    struct Col {
        size_t at, len, field;
    };
    std::string Raw(size_t i) const;
    const VTabMemFile* t_;
    std::vector<Col> cols_;
    size_t keyPrefix_ = 0;
    size_t width_ = 0;
};

// The body as a list model (one row per line, the text in DisplayRole).
class VResBodyModel : public QAbstractListModel {
  public:
    VResBodyModel(const VTabMemFile& table, int unit, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // After a sort or a new header geometry: one reset.
    void Rebuild(int unit);
    const VResBody& Body() const { return body_; }

  private:
    const VTabMemFile& t_;
    VResBody body_;
};

}  // namespace korvat
