// A list of the selection dialogs as a table model over the catalogue model's rows: one
// row per list row, the catalogue's columns, marked rows drawn highlighted. Reset once per
// bulk change (the model's version tells).
#pragma once

#include <QAbstractTableModel>
#include <QColor>

#include <cstdint>
#include <vector>

class QTableView;

namespace korvat {

class VSelObjCat;

class TSelListModel : public QAbstractTableModel {
  public:
    TSelListModel(VSelObjCat& m, int list, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Resets the view when the list changed since the last call.
    void Refresh();
    int List() const { return list_; }

  private:
    VSelObjCat& m_;
    int list_;
    uint64_t seen_ = ~uint64_t{0};
    int rows_ = 0;
};

// The list geometry of a table: one column per catalogue column, each as wide as the
// longer of its caption and its width in ruler digits, plus 20 pixels; the captions
// centred with blanks. The width the view needs is returned.
int SetPropLV(QTableView* view, const VSelObjCat& m);

}  // namespace korvat
