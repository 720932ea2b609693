#include "gui/selection/SelObjModule.h"

#include <QApplication>
#include <QDialog>

#include "gui/messages/WaitMsg.h"
#include "gui/selection/SelObjCat.h"
#include "gui/selection/SelObjNav.h"
#include "platform/QtText.h"
#include "platform/Ui.h"
#include "selection/SelObjParm.h"
#include "selection/VDbSection.h"

namespace korvat {

TDM_MainSel::TDM_MainSel(QWidget* owner, VDbSection& section, VError* err, std::string dataFolder)
    : QObject(owner) {
    // The catalogue loads while the wait window shows.
    auto wait = std::make_unique<TWaitMsgForm>(owner);
    wait->show();
    QApplication::processEvents();
    sel_ = std::make_unique<VMainSel>(section, dataFolder, err);
    if (section.Parm) {
        if (VSelObjNav* nav = sel_->Nav()) {
            form_ = new TSelObjNavForm(owner, err, *section.Parm, *nav, dataFolder);
        } else {
            form_ = new TSelObjCatForm(owner, err, *section.Parm, sel_->Model(), dataFolder);
        }
    }
    wait.reset();
    if (!form_) RequestAppEnd();  // the section cannot be used without its dialog
}

TDM_MainSel::~TDM_MainSel() { delete form_.data(); }

QString TDM_MainSel::ShownStatusText() const {
    // Built here as one text with its numbers, not from the engine's glued Russian pieces, so
    // that it can be translated; in Russian it reads exactly as StatusText().
    return U("Число %1 в списке: %2").arg(ToQString(sel_->ObjectsWord())).arg(sel_->ListCount());
}

void TDM_MainSel::SetHelp(std::function<void(int)> help) {
    if (form_) form_->Help = std::move(help);
}

void TDM_MainSel::SetEndProgram(std::function<void()> end) {
    if (auto* nav = dynamic_cast<TSelObjNavForm*>(form_.data())) nav->EndProgram = std::move(end);
}

int ShowSelectionDialog(TDM_MainSel& module) {
    TSelObjCatForm* f = module.Form();
    if (!f) return QDialog::Rejected;
    f->Refresh();
    const int r = f->exec();
    module.Sel().LastOk = r == QDialog::Accepted;
    return r;
}

}  // namespace korvat
