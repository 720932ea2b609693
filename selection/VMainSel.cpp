/*
 * Chooses one of two selection models from the section's parameters and passes the main window's
 * questions on to it. The navigation model is taken when the section has levels, the catalogue
 * model otherwise or when there are no parameters. Both sit in model_, and nav_ is a second,
 * non-owning pointer to the same object.
 */
#include "selection/VMainSel.h"

#include "platform/Cp1251.h"
#include "selection/SelObjParm.h"
#include "selection/VDbSection.h"

namespace korvat {

VMainSel::VMainSel(VDbSection& section, std::string dataFolder, VError* err)
    : parm_(section.Parm.get()) {
    // Static, so that the reference handed to a model stays valid after the constructor when the
    // section has no catalogue.
    static const VTabMemFile kNoCatalog(std::vector<STabFld>{}, std::vector<SHeadScl>{});
    const VTabMemFile& cat = section.Catalog ? *section.Catalog : kNoCatalog;
    if (parm_ && !parm_->SingleLevel && parm_->LEVELS > 0) {
        if (!parm_->Picture && !parm_->FileKeyList) parm_->CheckParm(true);
        auto nav = std::make_unique<VSelObjNav>(cat, parm_, std::move(dataFolder), err);
        nav_ = nav.get();
        model_ = std::move(nav);
    } else {
        // Keeping only stations with a data file needs the file-name picture.
        if (parm_ && !parm_->Picture && parm_->FAMTYPE == 0 && !parm_->OBJKEYFRM.empty() &&
            !parm_->FNAMEFRM.empty())
            parm_->CheckParm(true);
        model_ = std::make_unique<VSelObjCat>(cat, parm_, std::move(dataFolder), true, err);
    }
}

VMainSel::~VMainSel() = default;

int VMainSel::ListCount() const { return model_->UpperTotal(); }

std::string VMainSel::ObjectsWord() const { return parm_ ? parm_->TXT1 : std::string(); }

std::string VMainSel::StatusText() const {
    return W("Число ") + ObjectsWord() + W(" в списке: ") + std::to_string(ListCount());
}

}  // namespace korvat
