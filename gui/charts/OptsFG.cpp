/*
 * Edits the diagram options in a dialog that keeps the last accepted set in opts_. Show copies
 * opts_ into the controls, and BT_OkClick goes the other way through a local copy that replaces
 * opts_ only after the checks have passed. Rejecting the dialog runs Show again, so an instance
 * that is reopened starts from the accepted values. The pixel count is also written to the
 * configuration on OK, while the year limits stay in the form.
 */
#include "gui/charts/OptsFG.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/QtText.h"
#include "platform/Text.h"
#include "session/VConfig.h"

namespace korvat {

TOptsFGForm::TOptsFGForm(VConfig& cfg, VError* err, QWidget* parent)
    : QDialog(parent), cfg_(cfg), err_(err) {
    setObjectName("TOptsFGForm");
    setWindowTitle(U("Настройка"));
    // Clamped here because Opts can be read before any OK, and the spin box would otherwise show a
    // different number from the one held.
    opts_.DMes = kRangeDMes.Clamp(cfg_.dMes);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(U("Число пикселей на месяц"), this), 0, 0, 1, 2);
    UD_DMes = new QSpinBox(this);
    UD_DMes->setObjectName("UD_DMes");
    UD_DMes->setRange(kRangeDMes.Min, kRangeDMes.Max);
    // Chosen with the arrows only.
    if (auto* e = UD_DMes->findChild<QLineEdit*>()) e->setReadOnly(true);
    grid->addWidget(UD_DMes, 0, 2);
    CK_Limit = new QCheckBox(U("Ограничить интервал лет"), this);
    CK_Limit->setObjectName("CK_Limit");
    grid->addWidget(CK_Limit, 1, 0, 1, 3);
    ED_First = new QLineEdit(this);
    ED_First->setObjectName("ED_First");
    ED_Last = new QLineEdit(this);
    ED_Last->setObjectName("ED_Last");
    grid->addWidget(new QLabel(U("Начало "), this), 2, 0);
    grid->addWidget(ED_First, 2, 1, 1, 2);
    grid->addWidget(new QLabel(U("Конец"), this), 3, 0);
    grid->addWidget(ED_Last, 3, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    BT_Ok = new QPushButton(QStringLiteral("OK"), this);
    BT_Ok->setObjectName("BT_Ok");
    BT_Ok->setDefault(true);
    BT_Cancel = new QPushButton(U("Отмена"), this);
    BT_Cancel->setObjectName("BT_Cancel");
    buttons->addStretch();
    buttons->addWidget(BT_Ok);
    buttons->addWidget(BT_Cancel);
    grid->addLayout(buttons, 4, 0, 1, 3);
    connect(CK_Limit, &QCheckBox::toggled, this, [this](bool on) {
        ED_First->setEnabled(on);
        ED_Last->setEnabled(on);
    });
    connect(BT_Ok, &QPushButton::clicked, this, [this] { BT_OkClick(); });
    connect(BT_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Covers Escape as well as the button: both end in rejected, and the unsaved edits are
    // overwritten.
    connect(this, &QDialog::rejected, this, [this] { Show(); });
    Show();
}

// Fills the controls from opts_; it does not open the window. A year of 0 means no limit and is
// shown as an empty field.
void TOptsFGForm::Show() {
    UD_DMes->setValue(opts_.DMes);
    CK_Limit->setChecked(opts_.Limit);
    ED_First->setText(opts_.First ? QString::number(opts_.First) : QString());
    ED_Last->setText(opts_.Last ? QString::number(opts_.Last) : QString());
    // Set directly because toggled fires only when the tick changes: the box starts unticked, so
    // setting it to false in the constructor would leave the fields enabled.
    ED_First->setEnabled(opts_.Limit);
    ED_Last->setEnabled(opts_.Limit);
}

void TOptsFGForm::BT_OkClick() {
    // Works on a copy, so an early return leaves both opts_ and the configuration as they were.
    // With the box unticked the fields are not read, and the years of the earlier options are
    // kept.
    SFulGapOpts o = opts_;
    o.Limit = CK_Limit->isChecked();
    if (o.Limit) {
        QLineEdit* eds[2] = {ED_First, ED_Last};
        // The fields' names as their labels read: this message goes to the window only.
        const char* names[2] = {QT_TRID_NOOP("Начало"), QT_TRID_NOOP("Конец")};
        int v[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const std::string text = FromQString(eds[i]->text());
            // An empty field is no limit on that side, as a limit of 0 is shown.
            const auto n = Trim(text).empty() ? std::optional<int>(0) : StrToInt(Trim(text));
            // Stops at the first bad field, shows the text as typed and puts the cursor there; the
            // dialog stays open.
            if (!n) {
                if (err_)
                    err_->PutErr(kMsgNotInteger,
                                 FromQString(U(names[i])) + err_->Separator() + text);
                eds[i]->setFocus();
                return;
            }
            v[i] = *n;
        }
        // 0 leaves a side open; two limits the wrong way round make no diagram at all.
        if (v[0] > 0 && v[1] > 0 && v[0] > v[1]) {
            if (err_)
                err_->PutErr(kMsgFirstYearAfterLast,
                             std::to_string(v[0]) + err_->Separator() + std::to_string(v[1]));
            ED_Last->setFocus();
            return;
        }
        // For example, 1990 with an empty end is stored as 1990 and 0, while 2005 with 1990 was
        // turned back by the check above.
        o.First = v[0];
        o.Last = v[1];
    }
    o.DMes = UD_DMes->value();
    cfg_.SetDMes(o.DMes);
    opts_ = o;
    accept();
}

}  // namespace korvat
