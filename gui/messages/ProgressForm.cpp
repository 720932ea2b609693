#include "gui/messages/ProgressForm.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/QtText.h"

namespace korvat {

namespace {

// Esc and the window's close button ask the job to stop, as the cancel button does; the
// dialog itself never closes while its job runs.
class TProgressDialog : public QDialog {
  public:
    TProgressDialog(QWidget* owner, VProgress& job) : QDialog(owner), job_(job) {}

  protected:
    void reject() override { job_.Cancel(); }

  private:
    VProgress& job_;
};

constexpr int kBarSteps = 1000;
constexpr int kUpdateMs = 100;

}  // namespace

TProgressForm::TProgressForm(QWidget* owner, const QString& caption, int showAfterMs)
    : showAfter_(showAfterMs) {
    auto* dlg = new TProgressDialog(owner, *this);
    dlg_ = dlg;
    dlg->setObjectName(QStringLiteral("TProgressForm"));
    dlg->setWindowTitle(caption);
    dlg->setWindowModality(Qt::ApplicationModal);
    LB_What = new QLabel(dlg);
    LB_What->setObjectName(QStringLiteral("LB_What"));
    LB_What->setMinimumWidth(360);
    PB_Progress = new QProgressBar(dlg);
    PB_Progress->setObjectName(QStringLiteral("PB_Progress"));
    PB_Progress->setRange(0, kBarSteps);
    PB_Progress->setValue(0);
    BT_Cancel = new QPushButton(U("Отмена"), dlg);
    BT_Cancel->setObjectName(QStringLiteral("BT_Cancel"));
    BT_Cancel->setAccessibleName(BT_Cancel->text());
    QObject::connect(BT_Cancel, &QPushButton::clicked, dlg, [this] { Cancel(); });
    auto* lay = new QVBoxLayout(dlg);
    lay->addWidget(LB_What);
    lay->addWidget(PB_Progress);
    lay->addWidget(BT_Cancel, 0, Qt::AlignHCenter);
    started_.start();
    updated_.start();
}

TProgressForm::~TProgressForm() { delete dlg_.data(); }

void TProgressForm::Begin(const std::string& what, int64_t total, const std::string& name) {
    VProgress::Begin(what, total, name);
    if (!dlg_) return;
    LB_What->setText(name.empty() ? UE(what) : UE(what).arg(ToQString(name)));
    // A stage of unknown length shows a moving bar.
    PB_Progress->setRange(0, total > 0 ? kBarSteps : 0);
    PB_Progress->setValue(0);
    Update();
}

void TProgressForm::SetCancellable(bool can) {
    VProgress::SetCancellable(can);
    if (dlg_) BT_Cancel->setEnabled(can);
}

void TProgressForm::Step(int64_t done) {
    VProgress::Step(done);
    // Cheap for a job that calls it often: the window is looked at a few times a second.
    if (updated_.elapsed() < kUpdateMs) return;
    Update();
}

void TProgressForm::Show() {
    if (shown_ || !dlg_) return;
    shown_ = true;
    dlg_->adjustSize();
    dlg_->show();
    dlg_->raise();
}

void TProgressForm::Update() {
    updated_.restart();
    if (!dlg_) return;
    if (Total() > 0)
        PB_Progress->setValue(static_cast<int>(
            std::clamp<int64_t>(Done() * kBarSteps / std::max<int64_t>(Total(), 1), 0, kBarSteps)));
    if (!shown_ && started_.elapsed() >= showAfter_) Show();
    // Only while the dialog is up (and modal) are events let through: its bar is drawn and
    // its cancel button answers, and nothing else can be reached meanwhile.
    if (shown_) QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

}  // namespace korvat
