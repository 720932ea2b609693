// Helpers of the window tests.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "gui/shell/SchMainForm.h"
#include "gui/widgets/Translations.h"
#include "messages/VError.h"
#include "platform/NativeFile.h"

namespace korvat::test {

inline constexpr char kModalWatcher[] = "test_modal_watcher";

// Runs look on the next visible modal dialog other than `not_` once it runs its own loop
// (the wait windows before it may run the event loop first). A dialog that never comes
// (the test expects none) leaves its watcher until the test ends (DropModalWatchers): look
// mostly holds references to the test's locals.
inline QTimer* WhenModal(std::function<void(QDialog*)> look, QDialog* not_ = nullptr) {
    auto* t = new QTimer(qApp);
    t->setObjectName(kModalWatcher);
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, look, not_] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d == not_ || !d->isVisible()) return;
        t->stop();
        t->deleteLater();
        look(d);
    });
    t->start();
    return t;  // deleted when it has looked; a caller expecting no dialog deletes it
}

// Presses "Отмена" in the first progress window that shows itself; seen tells that it did.
// A watcher like those of WhenModal, dropped at the end of the test when none came.
inline void CancelWhenInProgress(bool& seen) {
    auto* t = new QTimer(qApp);
    t->setObjectName(kModalWatcher);
    t->setInterval(0);  // looked at whenever the job lets events through
    QObject::connect(t, &QTimer::timeout, [t, &seen] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != "TProgressForm" || !d->isVisible()) return;
        t->stop();
        t->deleteLater();
        seen = true;
        if (auto* b = d->findChild<QPushButton*>("BT_Cancel")) b->click();
    });
    t->start();
}

// The watchers of WhenModal still waiting; run when a test ends, so that none of them acts
// on a later test's dialog with the locals of a test that is gone.
inline void DropModalWatchers() {
    for (QTimer* t : qApp->findChildren<QTimer*>(kModalWatcher, Qt::FindDirectChildrenOnly))
        delete t;
}

// A test before may have ended "the program" with QApplication::exit outside any loop;
// until the application's own loop has run once, every modal loop would return at once.
inline void ResetAppLoop() {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    QApplication::exec();
}

// A copy of the build's demo as a program folder at home; the configuration carries the
// program's own name, the test program's here.
inline void CopyDemoHome(const std::filesystem::path& home, const std::string& bin) {
    std::filesystem::copy(std::filesystem::path(bin) / ".." / "demo", home,
                          std::filesystem::copy_options::recursive);
    std::filesystem::rename(home / "Korvat.ini", home / (ProgramFileName() + ".ini"));
}

// The main window over a program folder (an engine path ending in '/'), shown at
// 1200 x 900 with its first show done; messages go to `messages`.
inline std::unique_ptr<TSchMainForm> OpenMainWindow(
    const std::string& home, std::function<void(int, const std::string&)> messages) {
    auto w = std::make_unique<TSchMainForm>(home, nullptr, std::move(messages));
    w->resize(1200, 900);
    w->show();
    QApplication::processEvents();
    return w;
}

// The window texts and the shown messages in English for the life of the object, as
// Korvat --lang en has them; Russian again after.
class EnglishScope {
  public:
    EnglishScope() {
        installed = InstallTranslations("en");
        VError::SetShownLanguage("en");
    }
    ~EnglishScope() {
        VError::SetShownLanguage("");
        for (auto* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
    EnglishScope(const EnglishScope&) = delete;
    EnglishScope& operator=(const EnglishScope&) = delete;
    int installed = 0;
};

}  // namespace korvat::test
