/*
 * Shows a waiting notice that blinks by a timer: the constructor starts it at 300 ms, and each
 * timeout calls Tick, which flips the two flags and applies them to the label. Timeouts come
 * through the event loop, so the notice changes only while that loop runs.
 */
#include "gui/messages/WaitMsg.h"

#include <QFont>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/QtText.h"

namespace korvat {

TWaitMsgForm::TWaitMsgForm(QWidget* owner) : QDialog(owner) {
    setWindowTitle(U("Подождите, пожалуйста"));
    LB_Msg = new QLabel(U("Выполняется инициализация каталога"), this);
    QFont f = LB_Msg->font();
    f.setBold(true);
    LB_Msg->setFont(f);
    LB_Msg->setStyleSheet(QStringLiteral("color: red"));
    LB_Msg->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LB_Msg);
    Timer = new QTimer(this);
    Timer->setInterval(300);
    connect(Timer, &QTimer::timeout, this, [this] { Tick(); });
    Timer->start();
}

void TWaitMsgForm::Tick() {
    red_ = !red_;
    LB_Msg->setStyleSheet(red_ ? QStringLiteral("color: red") : QStringLiteral("color: green"));
    // The label keeps its place in the layout while hidden, so the window does not jump.
    QSizePolicy sp = LB_Msg->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    // Set before the hiding below, so that the first hiding already keeps the space.
    LB_Msg->setSizePolicy(sp);
    shown_ = !shown_;
    LB_Msg->setVisible(shown_);
}

}  // namespace korvat
