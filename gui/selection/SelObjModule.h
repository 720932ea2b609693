// The selection data module of the window program: one per open database section, owned
// by the main window. It creates the selection dialog the section uses once (while the
// wait window shows), keeps it and its choice for the life of the section, and is the
// main window's only way to the dialog.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "selection/VMainSel.h"

class QWidget;

namespace korvat {

class TSelObjCatForm;
class VDbSection;
class VError;

class TDM_MainSel : public QObject {
  public:
    // section: the open section (it must outlive the module); owner: the main window
    // (the dialog's parent). dataFolder: empty, as the section opening passes it.
    TDM_MainSel(QWidget* owner, VDbSection& section, VError* err, std::string dataFolder = {});
    ~TDM_MainSel() override;

    // The selection dialog in use (the catalogue or the navigation dialog).
    TSelObjCatForm* Form() const { return form_; }
    VMainSel& Sel() { return *sel_; }
    // The keys for the run: fixed width, in the order of the chosen list.
    std::vector<std::string> ChosenKeys() const { return sel_->ChosenKeys(); }
    // "Число " + TXT1 + " в списке: " + the dialog's own list count.
    std::string StatusText() const { return sel_->StatusText(); }
    // The same status as the main window shows it, in the window's language (the section's
    // word for its objects stays as the section gives it).
    QString ShownStatusText() const;
    bool LastOk() const { return sel_->LastOk; }
    // The help of the dialog (the main window's help file at a topic).
    void SetHelp(std::function<void(int)> help);
    // What ends the program when a navigation listing fails (write the configuration
    // back, then quit).
    void SetEndProgram(std::function<void()> end);

  private:
    std::unique_ptr<VMainSel> sel_;
    QPointer<TSelObjCatForm> form_;
};

// Shows the dialog in use modally (the main window's "Data" action and, in automatic
// mode, ChsExe). Returns the dialog's result (QDialog::Accepted when confirmed); the
// module remembers it and keeps the chosen keys.
int ShowSelectionDialog(TDM_MainSel& module);

}  // namespace korvat
