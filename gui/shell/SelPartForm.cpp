/*
 * Lets the user pick one name from a list. SetParts fills the visible model with converted text
 * and keeps the original strings in names_, so the row number is the link between the two, and
 * Chosen uses it to return the original bytes, not the displayed text. The OK button and a double
 * click both go through OkClick, which accepts the dialog when Chosen gives a non-empty name.
 */
#include "gui/shell/SelPartForm.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include "platform/QtText.h"

namespace korvat {

TSelPartForm::TSelPartForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TSelPartForm");
    setWindowTitle(U("Открыть раздел"));
    model_ = new QStringListModel(this);
    LB_DB_Parts = new QListView(this);
    LB_DB_Parts->setObjectName("LB_DB_Parts");
    LB_DB_Parts->setAccessibleName(U("Разделы базы данных"));
    LB_DB_Parts->setModel(model_);
    LB_DB_Parts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LB_DB_Parts->setSelectionMode(QAbstractItemView::SingleSelection);
    BT_OK = new QPushButton(QString::fromUtf8("OK"), this);
    BT_OK->setObjectName("BT_OK");
    BT_OK->setDefault(true);
    BT_Cancel = new QPushButton(U("Отмена"), this);
    BT_Cancel->setObjectName("BT_Cancel");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BT_OK);
    buttons->addWidget(BT_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LB_DB_Parts);
    layout->addLayout(buttons);
    resize(360, 280);

    connect(BT_OK, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(BT_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(LB_DB_Parts, &QListView::doubleClicked, this, [this] { OkClick(); });
}

void TSelPartForm::SetParts(const std::vector<std::string>& names) {
    names_ = names;
    QStringList list;
    for (const auto& n : names) list << ToQString(n);
    model_->setStringList(list);
    // Replacing the string list resets the view and drops its current row, so the first row is
    // made current after it. With no names nothing is current and Chosen returns an empty string.
    if (!names.empty()) LB_DB_Parts->setCurrentIndex(model_->index(0));
}

void TSelPartForm::SetListFont(const QFont& font) { LB_DB_Parts->setFont(font); }

std::string TSelPartForm::Chosen() const {
    const QModelIndex i = LB_DB_Parts->currentIndex();
    // The index is invalid while no row is current; the bounds test keeps the lookup inside
    // names_.
    if (!i.isValid() || i.row() < 0 || i.row() >= static_cast<int>(names_.size())) return {};
    return names_[static_cast<size_t>(i.row())];
}

void TSelPartForm::OkClick() {
    // Without a highlighted name there is nothing to open: the chooser stays.
    if (Chosen().empty()) return;
    accept();
}

}  // namespace korvat
