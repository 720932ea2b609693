// The rule by which the main window enables its actions, as a pure function of what the
// window knows at an idle pass. The window gathers the state, calls IdleRule and sets
// each action's enabled and visible flags; nothing here touches a window.
//
// Beyond the rule as first designed: in manual mode Data and Nabl need an open section
// (before one is open there is nothing to select from), TB_Check needs one in either mode
// (it has nothing to check before), and the print actions need a printer.
#pragma once

namespace korvat {

// The kind of the active child window.
enum class ChildKind { None, Result, Picture };

struct SIdleState {
    int DbParts = 0;            // names in DbPartList
    bool SectionOpen = false;   // a database section is open
    bool AutoChecked = true;    // MI_Auto is checked
    bool SelDlgOk = false;      // the selection dialog's last modal result was OK
    bool QueryOk = false;       // the query window's last modal result was OK
    bool TabSetExists = false;  // the table set of the open section exists
    bool SelDlgExists = false;  // the selection dialog in use exists
    int Children = 0;           // child windows (result and picture windows)
    int NumUsed = 0;            // used tables of the table set
    ChildKind Active = ChildKind::None;
    int ActiveSlot = 0;       // slot of the active child window
    int ActiveDispKind = -1;  // display kind of that slot's section entry (slot - 1)
    bool AutoAllowed = true;  // [COM] Auto
    bool PrinterAvailable = true;
    bool Suspended = false;  // around a modal dialog or while a section opens
};

struct SActionState {
    bool Enabled = false;
    bool Visible = true;
};

struct SIdleActions {
    SActionState OpenDB, Data, Nabl, ChsExe, VieRes, SaveRes, Exit;
    SActionState PrintAct, PrintAll;
    SActionState Cascade, TileH, TileV, DelAll;
    SActionState AC_Help, Visual, TB_Check;
    SActionState MI_Auto;
    bool MenuSectionVisible = true;  // the menu "Раздел"
    bool TB_Skip2Visible = true;     // the divider after OpenDB
};

// Every action's state for one idle pass. With Suspended set, the actions a suspend
// disables are disabled (see ApplySuspend) and the others are as the rule gives them.
SIdleActions IdleRule(const SIdleState& s);

// Suspend: Data, Nabl, ChsExe, VieRes, Cascade, TileV, TileH, DelAll, PrintAct, PrintAll,
// SaveRes, Exit, AC_Help (and TB_Check, so that no check runs over a modal dialog) are
// disabled.
void ApplySuspend(SIdleActions& a);
// Resume: the same actions enabled again, but Data and Nabl only in manual mode with a
// section open, TB_Check only with a section open, PrintAct and PrintAll only with a
// printer; the next idle pass then corrects every action.
void ApplyResume(SIdleActions& a, const SIdleState& s);

}  // namespace korvat
