/*
 * Serves one list of the catalogue model to a table view, reading each cell from the model when
 * the view asks for it. Only the row count and the version are kept here, and Refresh renews both
 * inside a reset, so it has to be called after the list changed.
 */
#include "gui/selection/SelListModel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>

#include <algorithm>

#include "platform/QtText.h"
#include "selection/VSelObjCat.h"

namespace korvat {

namespace {
// Column widths are measured in these digits.
const char kRuler[] = "123456789012345678901234567890123456789012345678901234567";
constexpr int kRulerLen = 57;

int RulerWidth(const QFontMetrics& fm, int chars) {
    // The clamp keeps the read inside the literal and stops a negative length, which Qt would take
    // as the whole string. A width above 57 characters is therefore measured as 57.
    return fm.horizontalAdvance(QString::fromLatin1(kRuler, std::clamp(chars, 0, kRulerLen)));
}
}  // namespace

TSelListModel::TSelListModel(VSelObjCat& m, int list, QObject* parent)
    : QAbstractTableModel(parent), m_(m), list_(list) {
    seen_ = m_.Version(list_);
    rows_ = m_.Rows(list_);
}

int TSelListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int TSelListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_.NFld();
}

QVariant TSelListModel::data(const QModelIndex& index, int role) const {
    // Both counts are tested: until Refresh runs, rows_ may still hold more rows than the changed
    // list has.
    if (!index.isValid() || index.row() < 0 || index.row() >= rows_ ||
        index.row() >= m_.Rows(list_) || index.column() < 0 || index.column() >= m_.NFld())
        return {};
    switch (role) {
        case Qt::DisplayRole:
            return ToQString(m_.Cell(list_, index.row(), index.column()));
        case Qt::BackgroundRole:
            if (m_.Marked(list_, index.row())) return QPalette().color(QPalette::Highlight);
            return {};
        case Qt::ForegroundRole:
            if (m_.Marked(list_, index.row())) return QPalette().color(QPalette::HighlightedText);
            return {};
        default:
            return {};
    }
}

QVariant TSelListModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Vertical) return section + 1;
    if (section < 0 || section >= m_.NFld()) return {};
    return ToQString(m_.Table().Flds[static_cast<size_t>(section)].FullName);
}

void TSelListModel::Refresh() {
    if (seen_ == m_.Version(list_)) return;
    // rows_ may change only between these two calls, or the view would keep indexes into the old
    // list.
    beginResetModel();
    seen_ = m_.Version(list_);
    rows_ = m_.Rows(list_);
    endResetModel();
}

int SetPropLV(QTableView* view, const VSelObjCat& m) {
    const QFontMetrics fm(view->font());
    int sum = 0;
    for (int i = 0; i < m.NFld(); ++i) {
        const STabFld& f = m.Table().Flds[static_cast<size_t>(i)];
        const int caption = static_cast<int>(ToQString(f.FullName).size());
        // A caption of 4 characters over a column of 10 gives ten digits plus 20 pixels. The
        // column is set one pixel narrower, while the sum takes the full width.
        const int w = std::max(RulerWidth(fm, caption), RulerWidth(fm, f.W)) + 20;
        view->setColumnWidth(i, w - 1);
        sum += w;
    }
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    return sum + 25;
}

}  // namespace korvat
