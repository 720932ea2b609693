// Helpers of the window tests.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace korvat::test {

// Runs look on the next visible modal dialog other than `not_` once it runs its own loop
// (the wait windows before it may run the event loop first). A dialog that never comes
// (the test expects none) leaves a timer that the application takes with it.
inline void WhenModal(std::function<void(QDialog*)> look, QDialog* not_ = nullptr) {
    auto* t = new QTimer(qApp);
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, look, not_] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d == not_ || !d->isVisible()) return;
        t->stop();
        t->deleteLater();
        look(d);
    });
    t->start();
}

}  // namespace korvat::test
