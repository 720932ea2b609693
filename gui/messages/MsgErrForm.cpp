/*
 * Shows program messages in a fixed-size window laid out by arithmetic instead of Qt layouts.
 * LayoutMsg computes the geometry from the text and font height, Prepare applies it to the
 * controls, and ShowMsg then runs the dialog. InstallMessageWindows connects this window and a
 * plain message box to the hooks through which other code reports.
 */
#include "gui/messages/MsgErrForm.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/MsgLibrary.h"
#include "platform/QtText.h"
#include "platform/Ui.h"

namespace korvat {

SMsgLayout LayoutMsg(const QString& text, int fontPixelHeight, int panelWidth, int panelHeight,
                     bool measureFromSecond, int heightExtra) {
    SMsgLayout l;
    l.text = text;
    int breaks = static_cast<int>(text.count(QLatin1Char('\n')));
    // Short messages are pushed down a line and given the height of three: "A" becomes a blank
    // line and "A" with one line to spare. From two breaks on, the text stays as it is.
    if (breaks < 2) {
        l.text = QLatin1Char('\n') + text;
        l.lines = 3;
    } else {
        l.lines = breaks + 1;
    }
    const QStringList parts = text.split(QLatin1Char('\n'));
    int longest = 0;
    // The first line can be left out of the measure, but a single-line text is always measured.
    for (qsizetype i = (measureFromSecond && parts.size() > 1) ? 1 : 0; i < parts.size(); ++i) {
        longest = std::max(longest, static_cast<int>(parts[i].size()));
    }
    // A character is taken as two thirds of the font height. At height 15, 60 characters give 600
    // pixels, while 20 give 200 and are raised to the minimum of 300. Multiplying first keeps the
    // integer division exact to the pixel.
    l.width = std::max({longest * fontPixelHeight * 2 / 3, 300, panelWidth});
    l.labelWidth = l.width + 8;
    l.windowWidth = l.width + 8 + 2 * l.labelLeft;
    l.panelWidth = panelWidth;
    l.panelHeight = panelHeight;
    l.panelLeft = (l.windowWidth - panelWidth) / 2;
    // Three lines at height 15 put the buttons 20 + 3 * 17 = 71 pixels below the label's top.
    l.panelTop = l.labelTop + 20 + l.lines * (fontPixelHeight + 2);
    l.windowHeight = l.panelTop + panelHeight + heightExtra;
    return l;
}

TMsgErrForm::TMsgErrForm(QWidget* owner, const MsgLibrary* lib) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Trovik"));
    LB_Msg = new QLabel(this);
    LB_Msg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Markup characters in a message are shown literally instead of being interpreted as rich
    // text.
    LB_Msg->setTextFormat(Qt::PlainText);
    PN_Buttons = new QWidget(this);
    BT_Yes = new QPushButton(QStringLiteral("OK"), PN_Buttons);
    BT_Yes->setGeometry(0, 0, 75, 25);
    BT_Yes->setDefault(true);
    // Prepare reads this size for the layout, so it must match the button's geometry.
    PN_Buttons->resize(75, 25);
    connect(BT_Yes, &QPushButton::clicked, this, &QDialog::accept);
    // The library is optional. Without it, or where it returns an empty text, the defaults set
    // above remain.
    if (lib) {
        const std::string cap = lib->Get(kMsgProgramTitle), btn = lib->Get(kMsgOk);
        if (!cap.empty()) setWindowTitle(ToQString(cap));
        if (!btn.empty()) BT_Yes->setText(ToQString(btn));
    }
}

SMsgLayout TMsgErrForm::Prepare(const std::string& text) {
    const int h = QFontMetrics(LB_Msg->font()).height();
    SMsgLayout l =
        LayoutMsg(ToQString(text), h, PN_Buttons->width(), PN_Buttons->height(), false, 40);
    LB_Msg->setText(l.text);
    // The label reaches down to the button panel, so the two cannot overlap.
    LB_Msg->setGeometry(l.labelLeft, l.labelTop, l.labelWidth, l.panelTop - l.labelTop);
    PN_Buttons->move(l.panelLeft, l.panelTop);
    setFixedSize(l.windowWidth, l.windowHeight);
    return l;
}

int TMsgErrForm::ShowMsg(const std::string& text) {
    // The geometry depends on the text, so it is set before the window appears.
    Prepare(text);
    return exec();
}

void InstallMessageWindows() {
    // The hooks capture nothing and build their window on each call, so they remain valid after
    // this function returns. Both windows are modal and hold the caller until closed.
    VError::SetDefaultWindowHook([](int, const std::string& text, const MsgLibrary* lib) {
        TMsgErrForm form(nullptr, lib);
        form.ShowMsg(text);
    });
    SetMessageBoxHook([](const std::string& caption, const std::string& text) {
        QMessageBox::information(nullptr, ToQString(caption), ToQString(text), QMessageBox::Ok);
    });
}

}  // namespace korvat
