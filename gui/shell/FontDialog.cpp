#include "gui/shell/FontDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/shell/FontsRules.h"
#include "platform/QtText.h"

namespace korvat {

namespace {

// Style rows in the order of the style codes: 0 normal, 1 italic, 2 bold, 3 bold italic.
const char* const kStyles[] = {QT_TRID_NOOP("Обычный"), QT_TRID_NOOP("Курсив"),
                               QT_TRID_NOOP("Полужирный"), QT_TRID_NOOP("Полужирный курсив")};

QListWidget* List(const char* name, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

void SelectRow(QListWidget* l, int row) {
    if (row < 0 || row >= l->count()) return;
    l->setCurrentRow(row);
    l->scrollToItem(l->item(row));
}

}  // namespace

TFontDialog::TFontDialog(const QFont& initial, bool fixedPitchOnly, QWidget* parent)
    : QDialog(parent), fixedPitchOnly_(fixedPitchOnly) {
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(U("Шрифт"));
    LB_Family = List("LB_Family", this);
    LB_Family->addItems(FamiliesOffered(fixedPitchOnly));
    LB_Style = List("LB_Style", this);
    for (const char* s : kStyles) LB_Style->addItem(U(s));
    LB_Size = List("LB_Size", this);
    for (int s : SizesOffered()) LB_Size->addItem(QString::number(s));
    LB_Size->setMaximumWidth(72);
    LB_Style->setMaximumWidth(180);
    // The sample shows both alphabets in either language: the tables are in Russian.
    LB_Sample = new QLabel(QStringLiteral("АаБбЯя AaBbYy 0123"), this);
    LB_Sample->setObjectName(QStringLiteral("LB_Sample"));
    LB_Sample->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LB_Sample->setAlignment(Qt::AlignCenter);
    LB_Sample->setMinimumHeight(48);
    BT_OK = new QPushButton(QStringLiteral("OK"), this);
    BT_OK->setObjectName(QStringLiteral("BT_OK"));
    BT_OK->setDefault(true);
    BT_Cancel = new QPushButton(U("Отмена"), this);
    BT_Cancel->setObjectName(QStringLiteral("BT_Cancel"));

    auto* grid = new QGridLayout;
    const QString heads[] = {U("Шрифт:"), U("Начертание:"), U("Размер:")};
    QListWidget* lists[] = {LB_Family, LB_Style, LB_Size};
    for (int i = 0; i < 3; ++i) {
        auto* head = new QLabel(heads[i], this);
        head->setBuddy(lists[i]);
        grid->addWidget(head, 0, i);
        grid->addWidget(lists[i], 1, i);
        lists[i]->setAccessibleName(heads[i].chopped(1));
    }
    grid->setColumnStretch(0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BT_OK);
    buttons->addWidget(BT_Cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid, 1);
    top->addWidget(LB_Sample);
    top->addLayout(buttons);
    resize(520, 360);

    for (QListWidget* l : lists)
        connect(l, &QListWidget::currentRowChanged, this, [this] { ShowSample(); });
    connect(BT_OK, &QPushButton::clicked, this, &TFontDialog::accept);
    connect(BT_Cancel, &QPushButton::clicked, this, &TFontDialog::reject);
    // The present font is offered even when the font database lists it under no name of
    // its own (a Windows name drawn by a substitute), as long as it is allowed here.
    const QString present = initial.family();
    if (!present.isEmpty() && LB_Family->findItems(present, Qt::MatchFixedString).isEmpty() &&
        (!fixedPitchOnly || FixedPitchFamily(present)))
        LB_Family->insertItem(0, present);
    // Nothing chosen yet: the first family, the normal style, the smallest size.
    SelectRow(LB_Family, 0);
    SelectRow(LB_Style, 0);
    SelectRow(LB_Size, 0);
    setCurrentFont(initial);
}

QFont TFontDialog::currentFont() const {
    QFont f;
    if (const QListWidgetItem* i = LB_Family->currentItem()) f.setFamily(i->text());
    const int style = std::max(LB_Style->currentRow(), 0);
    f.setItalic(style == 1 || style == 3);
    f.setBold(style >= 2);
    const QListWidgetItem* size = LB_Size->currentItem();
    f.setPointSize(size ? size->text().toInt() : kRangeFontSize.Min);
    return f;
}

void TFontDialog::setCurrentFont(const QFont& f) {
    const auto found = LB_Family->findItems(f.family(), Qt::MatchFixedString);
    if (!found.isEmpty()) SelectRow(LB_Family, LB_Family->row(found.first()));
    SelectRow(LB_Style, (f.bold() ? 2 : 0) + (f.italic() ? 1 : 0));
    const int size = kRangeFontSize.Clamp(f.pointSize() > 0 ? f.pointSize() : kRangeFontSize.Min);
    SelectRow(LB_Size, (size - kRangeFontSize.Min) / kRangeFontSize.Step);
}

void TFontDialog::accept() {
    if (FontSelected) FontSelected(currentFont());
    QDialog::accept();
}

void TFontDialog::ShowSample() {
    QFont f = currentFont();
    LB_Sample->setFont(f);
}

}  // namespace korvat
