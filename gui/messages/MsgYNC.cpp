/*
 * Asks a question in a modal window and returns the result of the answer button pressed. ShowMsg
 * first runs Prepare, which shows the buttons named by the letters, packs them into a row and
 * sizes the window around that row and the text; then it enters the modal loop, which each button
 * ends with its own result. MayReplaceFile builds on this with a yes/no question when the name is
 * already taken.
 */
#include "gui/messages/MsgYNC.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/NativeFile.h"
#include "platform/QtText.h"

namespace korvat {

namespace {
constexpr int kButtonW = 90, kButtonH = 25, kGap = 8;
}

TMsgYNCForm::TMsgYNCForm(QWidget* owner, bool freeOnClose) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Trovik"));
    setAttribute(Qt::WA_DeleteOnClose, freeOnClose);
    LB_Msg = new QLabel(this);
    LB_Msg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LB_Msg->setTextFormat(Qt::PlainText);
    PN_Buttons = new QWidget(this);
    auto make = [&](const char* caption, int result) {
        auto* b = new QPushButton(U(caption), PN_Buttons);
        b->resize(kButtonW, kButtonH);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    BT_Yes = make(QT_TRID_NOOP("&Да"), mrYes);
    BT_All = make(QT_TRID_NOOP("Да для &всех"), mrAll);
    BT_No = make(QT_TRID_NOOP("&Нет"), mrNo);
    BT_Cancel = make(QT_TRID_NOOP("&Отказ"), mrCancel);
}

SMsgLayout TMsgYNCForm::Prepare(const std::string& text, const std::string& letters) {
    int x = 0;
    bool first = true;
    // The table fixes the order, so "NY" gives the same row as "YN": Yes at x 0, No at 98 (90 +
    // 8), row width 188. Hidden buttons leave no hole.
    const std::pair<char, QPushButton*> order[] = {
        {'Y', BT_Yes}, {'A', BT_All}, {'N', BT_No}, {'C', BT_Cancel}};
    for (const auto& [letter, button] : order) {
        const bool shown = letters.find(letter) != std::string::npos;
        button->setVisible(shown);
        if (!shown) continue;
        if (!first) x += kGap;
        button->move(x, 0);
        x += kButtonW;
        if (first) button->setDefault(true);
        first = false;
    }
    PN_Buttons->resize(x, kButtonH);
    const int h = QFontMetrics(LB_Msg->font()).height();
    SMsgLayout l = LayoutMsg(ToQString(text), h, x, kButtonH, true, 34);
    LB_Msg->setText(l.text);
    LB_Msg->setGeometry(l.labelLeft, l.labelTop, l.labelWidth, l.panelTop - l.labelTop);
    PN_Buttons->move(l.panelLeft, l.panelTop);
    setFixedSize(l.windowWidth, l.windowHeight);
    return l;
}

int TMsgYNCForm::ShowMsg(const std::string& text, const std::string& letters) {
    Prepare(text, letters);
    return exec();
}

bool MayReplaceFile(QWidget* owner, VError* err, const std::string& file) {
    if (!FileExists(file) && !DirectoryExists(file)) return true;
    const std::string text =
        err ? err->VarMsg(err->GetStrZ(kMsgFileExistsReplace), file.c_str()) : file;
    // No delete is needed: freeOnClose is true by default, so the box is gone once exec returns
    // and must not be used after ShowMsg.
    auto* box = new TMsgYNCForm(owner);
    // Esc ends the dialog with 0, not mrYes, so it counts as a refusal.
    return box->ShowMsg(text, "YN") == TMsgYNCForm::mrYes;
}

}  // namespace korvat
