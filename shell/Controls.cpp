/*
 * Builds captioned buttons with matching object and accessible names, and the closing row of a
 * dialog. AddDialogButtons makes its three through MakeButton and hands them back unconnected: the
 * caller links each click signal to its own slot.
 */
#include "shell/Controls.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace korvat {

QToolButton* MakeSpeedButton(QWidget* parent, const char* name, const char* utf8Caption,
                             bool wide) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(utf8Caption));
    b->setAccessibleName(b->text());
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Without wide the button keeps Qt's default size policy, so a layout does not stretch it past
    // its caption.
    if (wide) b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* utf8Caption) {
    auto* b = new QPushButton(QString::fromUtf8(utf8Caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(b->text());
    return b;
}

SDialogButtons AddDialogButtons(QWidget* dialog, QBoxLayout* layout) {
    SDialogButtons b{MakeButton(dialog, "BT_OK", "OK"), MakeButton(dialog, "BT_Cancel", "Отмена"),
                     MakeButton(dialog, "BT_Help", "Справка")};
    // Enter presses the default button, so it acts as a click on OK.
    b.ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* p : {b.ok, b.cancel, b.help}) row->addWidget(p);
    layout->addLayout(row);
    return b;
}

}  // namespace korvat
