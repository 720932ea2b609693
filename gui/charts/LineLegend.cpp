/*
 * Builds a legend window with two columns, a text label per row on the left and a painted line or
 * hatch sample on the right. The constructor takes the rows over, derives one row height from the
 * label font and places the labels by RowRect. The sample widget asks the same RowRect at paint
 * time, which keeps a label and its sample level. The height is fixed by the number of rows, while
 * the sample column follows the window's width.
 */
#include "gui/charts/LineLegend.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "charts/VChartPaint.h"
#include "platform/QtText.h"

namespace korvat {

namespace {

// The samples: a line through the middle, or an upright hatched bar 8 pixels wide.
class TSamples : public QWidget {
  public:
    TSamples(const TLineLegendForm& f, QWidget* parent) : QWidget(parent), f_(f) {}

  protected:
    // Rows and rectangles are read from the form at each paint, so line samples stretch with the
    // column without any stored geometry. A row whose kind is neither line nor bar gets no sample,
    // but its space stays.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        for (int i = 0; i < static_cast<int>(f_.Rows().size()); ++i) {
            const SLegendRow& r = f_.Rows()[static_cast<size_t>(i)];
            const QRect box = f_.RowRect(i);
            if (r.Kind == ChartKind::Line) {
                p.setPen(QPen(Qt::black, r.Width, ChartPen(r.Style)));
                p.drawLine(box.left(), box.center().y(), box.right(), box.center().y());
            } else if (r.Kind == ChartKind::Bar) {
                p.setPen(QPen(Qt::black, 1));
                // The hatch brush paints only its strokes, so white goes underneath first;
                // otherwise the button colour would show through the gaps.
                p.fillRect(QRect(box.left(), box.top() + 2, 8, box.height() - 4), Qt::white);
                p.setBrush(QBrush(Qt::black, ChartHatch(r.Style)));
                p.drawRect(QRect(box.left(), box.top() + 2, 8, box.height() - 4));
            }
        }
    }

  private:
    const TLineLegendForm& f_;
};

}  // namespace

TLineLegendForm::TLineLegendForm(std::vector<SLegendRow> rows, QWidget* parent)
    : QWidget(parent), rows_(std::move(rows)) {
    setObjectName(QStringLiteral("TLineLegendForm"));
    setWindowTitle(U("Легенда"));
    // Closing deletes the window, so it must be created with new, and a pointer kept elsewhere
    // dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    LB_Hide = new QLabel(this);
    LB_Hide->setObjectName(QStringLiteral("LB_Hide"));
    LB_Hide->hide();
    // Must be set before the first RowRect call below, which multiplies by it. A font 16 pixels
    // high gives rows of 32.
    rowH_ = 2 * QFontMetrics(LB_Hide->font()).height();

    auto* head = new QHBoxLayout;
    auto* h1 = new QLabel(U("  График, диаграмма"), this);
    h1->setObjectName(QStringLiteral("PN_Head1"));
    auto* h2 = new QLabel(U("Изображение"), this);
    h2->setObjectName(QStringLiteral("PN_Head2"));
    for (QLabel* h : {h1, h2}) {
        h->setFrameShape(QFrame::Panel);
        h->setFrameShadow(QFrame::Raised);
    }
    // The 3:1 stretch and zero spacing are repeated for the body below, to keep the headings over
    // their columns.
    head->addWidget(h1, 3);
    head->addWidget(h2, 1);
    head->setSpacing(0);

    auto* names = new QWidget(this);
    names->setObjectName(QStringLiteral("PN_Lab"));
    int labelW = 0;
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const SLegendRow& row = rows_[static_cast<size_t>(i)];
        // The name and unit are the section's; only "no unit" is the program's own text.
        const QString unit = row.Unitless ? UE(row.Unit) : ToQString(row.Unit);
        auto* l = new QLabel(QStringLiteral("%1 (%2)").arg(ToQString(row.Name), unit), names);
        l->setObjectName(QStringLiteral("LB_Row%1").arg(i));
        l->setFont(LB_Hide->font());
        l->adjustSize();
        // PN_Img does not exist yet, so this rectangle is 1 pixel wide; only its top and height
        // are used here.
        const QRect r = RowRect(i);
        l->setGeometry(8, r.top(), l->sizeHint().width(), r.height());
        labelW = std::max(labelW, l->sizeHint().width());
        Labels.push_back(l);
    }
    PN_Img = new TSamples(*this, this);
    PN_Img->setObjectName(QStringLiteral("PN_Img"));
    const int n = static_cast<int>(rows_.size());
    // 8 above, the rows with 4 between neighbours, 12 below. Three rows of 32 give 8 + 96 + 8 + 12
    // = 124, and the last one ends at 112. The max keeps an empty list from subtracting a gap.
    const int height = 8 + n * rowH_ + std::max(n - 1, 0) * 4 + 12;
    names->setFixedHeight(height);
    names->setMinimumWidth(labelW + 16);
    PN_Img->setFixedHeight(height);
    PN_Img->setMinimumWidth(80);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(names, 3);
    body->addWidget(PN_Img, 1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addLayout(head);
    v->addLayout(body);
    // The height just holds the rows; only the width can change.
    setFixedHeight(v->sizeHint().height());
}

QRect TLineLegendForm::RowRect(int i) const {
    // Leaves 8 pixels free on each side of the sample: a column of 80 gives 64. With rows of 32,
    // row 2 starts at 8 + 2 * 36 = 80.
    const int w = PN_Img ? std::max(PN_Img->width() - 16, 1) : 1;
    return QRect(8, 8 + i * (rowH_ + 4), w, rowH_);
}

}  // namespace korvat
