/*
 * Lists a map's layers with a tick box and a settings button each, working through a VLayerList
 * built over the map. Ticks are recorded in that list as they change and are applied on OK.
 * Settings accepted for a layer are passed on at once by SettingsClick, so they do not wait for
 * OK. RunLayersDialog runs the whole exchange and tells the caller whether to redraw.
 */
#include "gui/map/LaysForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/map/SetLayer.h"
#include "gui/widgets/Controls.h"
#include "map/VSMap.h"
#include "platform/QtText.h"

namespace korvat {

TLaysForm::TLaysForm(QWidget* owner, VError* err, int scale, VSMap& map)
    : QDialog(owner), err_(err), list_(map, scale) {
    setObjectName("TLaysForm");
    setWindowTitle(U(" Настройка слоев карты "));
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(3);
    for (int i = 0; i < list_.Count(); ++i) {
        auto* cb = new QCheckBox(ToQString(list_.Name(i)), this);
        cb->setObjectName(QString("CB_Layer%1").arg(i));
        cb->setChecked(list_.Checked(i));
        auto* b = new QPushButton(U("..."), this);
        b->setObjectName(QString("SB_Layer%1").arg(i));
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(U("....")) + 16);
        b->setEnabled(list_.ButtonEnabled(i));
        // The row number and button are captured by value, since the loop variables are gone when
        // the box is toggled. The tick must be recorded first, because the button's state is then
        // asked from the list.
        connect(cb, &QCheckBox::toggled, this, [this, i, b](bool on) {
            list_.SetChecked(i, on);
            b->setEnabled(list_.ButtonEnabled(i));
        });
        connect(b, &QPushButton::clicked, this, [this, i] { SettingsClick(i); });
        grid->addWidget(cb, i, 0);
        grid->addWidget(b, i, 1);
        CB_Layer.push_back(cb);
        SB_Layer.push_back(b);
    }
    // The row has no default button, and its buttons take the width of the dialog.
    const SDialogButtons buttons = AddDialogButtons(this, nullptr,
                                                    {.ok = "BB_OK",
                                                     .cancel = "BB_Cancel",
                                                     .help = "BB_Help",
                                                     .okDefault = false,
                                                     .at = ButtonsAt::Spread});
    BB_OK = buttons.ok;
    BB_Cancel = buttons.cancel;
    BB_Help = buttons.help;
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addStretch(1);
    v->addLayout(buttons.row);
    connect(BB_OK, &QPushButton::clicked, this, [this] {
        list_.Apply();
        accept();
    });
    connect(BB_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The default opener can be replaced after construction, but must not be left empty: calling
    // an empty std::function throws.
    OpenSettings = [](TSetLayerForm& f) { return f.exec(); };
}

// Checks the row again because the method is public and can be called without the button; a bad
// index or a disabled row does nothing.
void TLaysForm::SettingsClick(int i) {
    if (i < 0 || i >= list_.Count() || !list_.ButtonEnabled(i)) return;
    TSetLayerForm form(this, err_, list_.Settings(i));
    // The form lives on the stack, so the opener must return only when the dialog is finished. An
    // OK without changes skips the rebuild.
    if (OpenSettings(form) == QDialog::Accepted && form.Changed())
        list_.Replace(i, form.Dsc(), err_);
}

bool RunLayersDialog(QWidget* owner, VError* err, int scale, VSMap& map) {
    TLaysForm form(owner, err, scale, map);
    const bool ok = form.exec() == QDialog::Accepted;
    // If a layer's settings are accepted and the list is then cancelled, ok is false but the layer
    // has already been replaced, so Rebuilt still asks for a redraw.
    return ok || form.List().Rebuilt();
}

}  // namespace korvat
