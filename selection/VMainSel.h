// The selection data module without its window: one per open database section. It picks
// the selection model the section uses (the catalogue one without navigation levels, the
// navigation one with them), keeps it for the life of the section so the user's choice
// survives between showings of the dialog, and gives the main window what it needs: the
// chosen keys, the last result of the dialog and the status text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "selection/VSelObjCat.h"
#include "selection/VSelObjNav.h"

namespace korvat {

class VDbSection;
class VError;

class VMainSel {
  public:
    // dataFolder: put in front of data file names (catalogue) or the root of the tree
    // (navigation); empty: the catalogue's folder. The section must stay open while this
    // lives. In navigation mode the full parameter check builds the file-name picture or
    // the file-to-key lists when the quick check of the opening left them out.
    VMainSel(VDbSection& section, std::string dataFolder, VError* err);
    ~VMainSel();

    bool Navigation() const { return nav_ != nullptr; }
    VSelObjCat& Model() { return *model_; }
    const VSelObjCat& Model() const { return *model_; }
    VSelObjNav* Nav() { return nav_; }
    const SelObjParm& Parm() const { return *parm_; }
    SelObjParm& Parm() { return *parm_; }

    // The keys for the run: fixed width, in the order of the chosen list.
    std::vector<std::string> ChosenKeys() const { return model_->ChosenKeys(); }
    // Objects in the dialog's own list (after the keep-only-with-data filter). The
    // navigation dialog lists the rows of the file level it shows; above that level its
    // list is the whole catalogue that the walk chooses from.
    int ListCount() const;
    // The section's word for its objects in the list's status (TXT1; empty without one).
    std::string ObjectsWord() const;
    // "Число " + TXT1 + " в списке: " + ListCount().
    std::string StatusText() const;

    // The result of the last showing of the dialog (OK or not); the idle rule reads it.
    bool LastOk = false;

  private:
    SelObjParm* parm_;
    std::unique_ptr<VSelObjCat> model_;
    VSelObjNav* nav_ = nullptr;
};

}  // namespace korvat
