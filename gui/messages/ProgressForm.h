// The window of a long job: what it does, a bar of how far it has come and "Отмена". It
// stays hidden for the first moment (most jobs are over before), then shows itself modal,
// so that while the job runs on the window's thread nothing but its cancel button can be
// reached.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include "platform/VProgress.h"

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace korvat {

class TProgressForm : public VProgress {
  public:
    // owner: the window the job belongs to; caption: the dialog's title (UTF-16).
    TProgressForm(QWidget* owner, const QString& caption, int showAfterMs = 800);
    ~TProgressForm() override;
    TProgressForm(const TProgressForm&) = delete;
    TProgressForm& operator=(const TProgressForm&) = delete;

    void Begin(const std::string& what, int64_t total, const std::string& name = {}) override;
    void Step(int64_t done) override;
    void SetCancellable(bool can) override;

    // The dialog (its controls: LB_What, PB_Progress, BT_Cancel); null once closed.
    QDialog* Dialog() const { return dlg_; }
    QLabel* LB_What = nullptr;
    QProgressBar* PB_Progress = nullptr;
    QPushButton* BT_Cancel = nullptr;

  private:
    void Show();
    void Update();
    QPointer<QDialog> dlg_;
    QElapsedTimer started_, updated_;
    int showAfter_;
    bool shown_ = false;
};

}  // namespace korvat
