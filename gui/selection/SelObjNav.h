// "Отбор файлов (навигация)": the navigation selection dialog. Folder levels show their
// entries in LB_View (in the order of the level's descriptions); the file level shows the
// catalogue rows in LV_View and works as the catalogue dialog. The walk is the navigation
// model's (VSelObjNav).
#pragma once

#include <functional>

#include "gui/selection/SelObjCat.h"

class QListView;
class QStatusBar;
class QStringListModel;

namespace korvat {

class VSelObjNav;

class TSelObjNavForm : public TSelObjCatForm {
  public:
    TSelObjNavForm(QWidget* owner, VError* err, SelObjParm& parm, VSelObjNav& model,
                   std::string dataFolder);

    // LB_ViewClick on an entry (by its row in the list shown).
    void EnterEntry(int row);
    void UpClick();
    // Shows the level the model stands at.
    void ShowLevel();
    // The navigation dialog's idle pass over the map frame's requests.
    void MapIdle() override;

    // Ends the program after a listing failure (the main window writes its configuration
    // back first); without it the application's end hook is asked.
    std::function<void()> EndProgram;

    QListView* LB_View;
    QToolButton* SB_Up;
    QStatusBar* STB_Main;

  protected:
    QWidget* FirstControl() const override;

  private:
    // A listing failed: the pending error is reported and the program ends.
    void ListingFailed();
    void FilesInMap();

    VSelObjNav& nav_;
    QStringListModel* entries_;
};

}  // namespace korvat
