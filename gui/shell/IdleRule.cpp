#include "gui/shell/IdleRule.h"

#include <initializer_list>

namespace korvat {

namespace {

// Without [COM] Auto the program stays in automatic mode, whatever the check mark says.
bool AutoMode(const SIdleState& s) { return s.AutoChecked || !s.AutoAllowed; }

bool Manual(const SIdleState& s) { return !AutoMode(s) && s.SectionOpen; }

}  // namespace

SIdleActions IdleRule(const SIdleState& s) {
    SIdleActions a;
    const bool oneSection = s.DbParts == 1;
    a.MenuSectionVisible = a.TB_Skip2Visible = a.OpenDB.Visible = !oneSection;
    a.MI_Auto.Visible = a.Data.Visible = a.Nabl.Visible = s.AutoAllowed;
    a.MI_Auto.Enabled = s.AutoAllowed;

    a.Exit.Enabled = a.AC_Help.Enabled = true;
    a.OpenDB.Enabled = s.DbParts > 1;
    a.Data.Enabled = a.Nabl.Enabled = Manual(s);
    // The data check is no step of the run: automatic mode leaves it usable.
    a.TB_Check.Enabled = s.SectionOpen;
    a.ChsExe.Enabled =
        s.TabSetExists && s.SelDlgExists && (AutoMode(s) || (s.SelDlgOk && s.QueryOk));
    a.Cascade.Enabled = a.TileV.Enabled = a.TileH.Enabled = s.Children > 1;
    a.DelAll.Enabled = s.Children > 0;
    a.PrintAct.Enabled = a.PrintAll.Enabled = s.Children > 0 && s.PrinterAvailable;
    const bool results = s.TabSetExists && s.NumUsed > 0;
    a.VieRes.Enabled = results && s.Children < s.NumUsed;
    a.SaveRes.Enabled = results;
    // Slot 1 is the catalogue offered as a table; it has no picture.
    a.Visual.Enabled = s.Active == ChildKind::Result && s.ActiveSlot >= 2 && s.ActiveDispKind >= 0;
    if (s.Suspended) ApplySuspend(a);
    return a;
}

void ApplySuspend(SIdleActions& a) {
    for (SActionState* x :
         {&a.Data, &a.Nabl, &a.ChsExe, &a.VieRes, &a.Cascade, &a.TileV, &a.TileH, &a.DelAll,
          &a.PrintAct, &a.PrintAll, &a.SaveRes, &a.Exit, &a.AC_Help, &a.TB_Check})
        x->Enabled = false;
}

void ApplyResume(SIdleActions& a, const SIdleState& s) {
    for (SActionState* x : {&a.ChsExe, &a.VieRes, &a.Cascade, &a.TileV, &a.TileH, &a.DelAll,
                            &a.SaveRes, &a.Exit, &a.AC_Help})
        x->Enabled = true;
    a.Data.Enabled = a.Nabl.Enabled = Manual(s);
    a.TB_Check.Enabled = s.SectionOpen;
    a.PrintAct.Enabled = a.PrintAll.Enabled = s.PrinterAvailable;
}

}  // namespace korvat
