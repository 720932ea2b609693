/*
 * Checks how the session state decides which of the main window's actions are enabled and which
 * are hidden. Each table case starts from the state Open() builds, changes some fields, passes it
 * to IdleRule and compares the names of the resulting actions as a whole set, so an action too
 * many fails as well as one missing. The last test keeps one set of actions instead and changes it
 * in place with ApplySuspend and ApplyResume.
 */
#include "gui/shell/IdleRule.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace korvat {
namespace {

using Names = std::set<std::string>;

// Pairs names with pointers into the argument, so the actions must outlive the returned list; a
// temporary from IdleRule lasts until the end of the calling expression. An action left out here
// would escape both Enabled and Hidden.
std::vector<std::pair<std::string, const SActionState*>> All(const SIdleActions& a) {
    return {{"OpenDB", &a.OpenDB},     {"Data", &a.Data},         {"Nabl", &a.Nabl},
            {"ChsExe", &a.ChsExe},     {"VieRes", &a.VieRes},     {"SaveRes", &a.SaveRes},
            {"Exit", &a.Exit},         {"PrintAct", &a.PrintAct}, {"PrintAll", &a.PrintAll},
            {"Cascade", &a.Cascade},   {"TileH", &a.TileH},       {"TileV", &a.TileV},
            {"DelAll", &a.DelAll},     {"AC_Help", &a.AC_Help},   {"Visual", &a.Visual},
            {"TB_Check", &a.TB_Check}, {"MI_Auto", &a.MI_Auto}};
}

// Looks at the enabled flag alone: an action that is hidden but still enabled would be in the set.
Names Enabled(const SIdleActions& a) {
    Names n;
    for (const auto& [name, s] : All(a))
        if (s->Enabled) n.insert(name);
    return n;
}

Names Hidden(const SIdleActions& a) {
    Names n;
    for (const auto& [name, s] : All(a))
        if (!s->Visible) n.insert(name);
    // These two are plain flags without an enabled state, so they are missing from All and get
    // their names here.
    if (!a.MenuSectionVisible) n.insert("menu");
    if (!a.TB_Skip2Visible) n.insert("TB_Skip2");
    return n;
}

// Several sections listed, one open in automatic mode, no results yet.
SIdleState Open() {
    // The fields not set here keep their defaults. The cases count on automatic mode being allowed
    // and checked and on a printer being there, and switch these off where needed.
    SIdleState s;
    s.DbParts = 3;
    s.SectionOpen = s.TabSetExists = s.SelDlgExists = true;
    return s;
}

// Holds for the table except in its last two cases, Auto=0 and suspended, which lose some of these
// names and so spell out their sets in full.
const Names kAlways{"Exit", "AC_Help", "MI_Auto"};

// Takes the set by value, so kAlways stays unchanged for the next case.
Names With(Names n, std::initializer_list<const char*> more) {
    for (const char* m : more) n.insert(m);
    return n;
}

TEST(IdleRule, StatesGiveTheirActions) {
    const struct {
        const char* what;
        std::function<void(SIdleState&)> set;
        Names enabled;
    } cases[] = {
        {"nothing listed, nothing open", [](SIdleState& s) { s = SIdleState{}; }, kAlways},
        {"one section listed, not open",
         [](SIdleState& s) {
             // Drops what Open() prepared, so that no section is open.
             s = SIdleState{};
             s.DbParts = 1;
         },
         kAlways},
        {"two listed, not open",
         [](SIdleState& s) {
             s = SIdleState{};
             s.DbParts = 2;
         },
         With(kAlways, {"OpenDB"})},
        {"manual mode before a section is open",
         [](SIdleState& s) {
             s = SIdleState{};
             s.DbParts = 2;
             // Without an open section manual mode changes nothing: the set is the same as in the
             // case before, with Data and Nabl still off.
             s.AutoChecked = false;
         },
         With(kAlways, {"OpenDB"})},
        {"automatic mode, section open", [](SIdleState&) {},
         With(kAlways, {"OpenDB", "ChsExe", "TB_Check"})},
        {"automatic mode without a selection dialog", [](SIdleState& s) { s.SelDlgExists = false; },
         With(kAlways, {"OpenDB", "TB_Check"})},
        {"automatic mode without a table set", [](SIdleState& s) { s.TabSetExists = false; },
         With(kAlways, {"OpenDB", "TB_Check"})},
        {"manual mode, nothing confirmed yet", [](SIdleState& s) { s.AutoChecked = false; },
         With(kAlways, {"OpenDB", "Data", "Nabl", "TB_Check"})},
        {"manual mode, objects chosen only",
         [](SIdleState& s) {
             // In manual mode ChsExe needs both confirmations. This case and the next give one
             // each and leave it off, the third gives both. Automatic mode has it on with neither.
             s.AutoChecked = false;
             s.SelDlgOk = true;
         },
         With(kAlways, {"OpenDB", "Data", "Nabl", "TB_Check"})},
        {"manual mode, query confirmed only",
         [](SIdleState& s) {
             s.AutoChecked = false;
             s.QueryOk = true;
         },
         With(kAlways, {"OpenDB", "Data", "Nabl", "TB_Check"})},
        {"manual mode, both confirmed",
         [](SIdleState& s) {
             s.AutoChecked = false;
             s.SelDlgOk = s.QueryOk = true;
         },
         With(kAlways, {"OpenDB", "Data", "Nabl", "TB_Check", "ChsExe"})},
        {"results of two tables, no window", [](SIdleState& s) { s.NumUsed = 2; },
         With(kAlways, {"OpenDB", "TB_Check", "ChsExe", "VieRes", "SaveRes"})},
        {"one child window of two results",
         [](SIdleState& s) {
             // VieRes is on while there are fewer child windows than results: 1 of 2 here keeps
             // it, 2 of 2 and 3 of 2 below switch it off. The arranging actions need two windows,
             // printing and DelAll one.
             s.NumUsed = 2;
             s.Children = 1;
         },
         With(kAlways, {"OpenDB", "TB_Check", "ChsExe", "VieRes", "SaveRes", "PrintAct", "PrintAll",
                        "DelAll"})},
        {"two child windows of two results: every result shown",
         [](SIdleState& s) {
             s.NumUsed = 2;
             s.Children = 2;
         },
         With(kAlways, {"OpenDB", "TB_Check", "ChsExe", "SaveRes", "PrintAct", "PrintAll", "DelAll",
                        "Cascade", "TileH", "TileV"})},
        {"three child windows (a picture too) of two results",
         [](SIdleState& s) {
             s.NumUsed = 2;
             s.Children = 3;
         },
         With(kAlways, {"OpenDB", "TB_Check", "ChsExe", "SaveRes", "PrintAct", "PrintAll", "DelAll",
                        "Cascade", "TileH", "TileV"})},
        {"child windows without a printer",
         [](SIdleState& s) {
             // Two windows of three results bring VieRes back, so against the cases above only the
             // two print actions are lost to the missing printer.
             s.NumUsed = 3;
             s.Children = 2;
             s.PrinterAvailable = false;
         },
         With(kAlways, {"OpenDB", "TB_Check", "ChsExe", "VieRes", "SaveRes", "DelAll", "Cascade",
                        "TileH", "TileV"})},
        {"results without a table set",
         [](SIdleState& s) {
             // The two results count for nothing without a table set: ChsExe, VieRes and SaveRes
             // all stay off.
             s.TabSetExists = false;
             s.NumUsed = 2;
         },
         With(kAlways, {"OpenDB", "TB_Check"})},
        {"result window of slot 2 with a chart",
         [](SIdleState& s) {
             s.NumUsed = 2;
             s.Children = 1;
             s.Active = ChildKind::Result;
             s.ActiveSlot = 2;
             // Visual needs an active result window, a slot past the first and a display kind that
             // is not negative. Slot 2 with kind 1 and slot 3 with kind 0 have it; slot 1 with
             // kind 0 and slot 2 with kind -1 do not.
             s.ActiveDispKind = 1;
         },
         With(kAlways, {"OpenDB", "TB_Check", "ChsExe", "VieRes", "SaveRes", "PrintAct", "PrintAll",
                        "DelAll", "Visual"})},
        {"result window of slot 3 with a completeness diagram",
         [](SIdleState& s) {
             s.NumUsed = 1;
             s.Children = 1;
             s.Active = ChildKind::Result;
             s.ActiveSlot = 3;
             s.ActiveDispKind = 0;
         },
         With(kAlways, {"OpenDB", "TB_Check", "ChsExe", "SaveRes", "PrintAct", "PrintAll", "DelAll",
                        "Visual"})},
        {"result window of slot 1, whatever its kind",
         [](SIdleState& s) {
             s.NumUsed = 1;
             s.Children = 1;
             s.Active = ChildKind::Result;
             s.ActiveSlot = 1;
             s.ActiveDispKind = 0;
         },
         With(kAlways,
              {"OpenDB", "TB_Check", "ChsExe", "SaveRes", "PrintAct", "PrintAll", "DelAll"})},
        {"result window of a table without a picture",
         [](SIdleState& s) {
             s.NumUsed = 1;
             s.Children = 1;
             s.Active = ChildKind::Result;
             s.ActiveSlot = 2;
             s.ActiveDispKind = -1;
         },
         With(kAlways,
              {"OpenDB", "TB_Check", "ChsExe", "SaveRes", "PrintAct", "PrintAll", "DelAll"})},
        {"the active child is a picture window",
         [](SIdleState& s) {
             s.NumUsed = 1;
             s.Children = 2;
             // Slot and kind are those that gave Visual to a result window above, so the kind of
             // window alone keeps it off here.
             s.Active = ChildKind::Picture;
             s.ActiveSlot = 2;
             s.ActiveDispKind = 1;
         },
         With(kAlways, {"OpenDB", "TB_Check", "ChsExe", "SaveRes", "PrintAct", "PrintAll", "DelAll",
                        "Cascade", "TileH", "TileV"})},
        {"Auto=0: automatic mode whatever the check mark",
         [](SIdleState& s) {
             // An unchecked mark would normally enable Data and Nabl and hold ChsExe back until
             // both confirmations; here it has no effect, and MI_Auto itself is off.
             s.AutoAllowed = false;
             s.AutoChecked = false;
         },
         Names{"Exit", "AC_Help", "OpenDB", "ChsExe", "TB_Check"}},
        {"suspended with everything there",
         [](SIdleState& s) {
             s.AutoChecked = false;
             s.SelDlgOk = s.QueryOk = true;
             s.NumUsed = 3;
             s.Children = 2;
             s.Active = ChildKind::Result;
             s.ActiveSlot = 2;
             s.ActiveDispKind = 0;
             // Visual survives the suspend because its own conditions hold, with slot 2 and kind
             // 0.
             s.Suspended = true;
         },
         Names{"OpenDB", "MI_Auto", "Visual"}},
    };
    for (const auto& c : cases) {
        SIdleState s = Open();
        c.set(s);
        EXPECT_EQ(Enabled(IdleRule(s)), c.enabled) << c.what;
    }
}

TEST(IdleRule, WhatIsHidden) {
    // Exactly one listed section hides the means of choosing one, while zero hides nothing.
    // Disallowed automatic mode hides its switch and the two manual actions. The last row is the
    // union of both effects.
    const struct {
        int dbParts;
        bool autoAllowed;
        Names hidden;
    } cases[] = {
        {0, true, {}},
        {1, true, {"OpenDB", "menu", "TB_Skip2"}},
        {2, true, {}},
        {2, false, {"MI_Auto", "Data", "Nabl"}},
        {1, false, {"OpenDB", "menu", "TB_Skip2", "MI_Auto", "Data", "Nabl"}},
    };
    for (const auto& c : cases) {
        SIdleState s = Open();
        s.DbParts = c.dbParts;
        s.AutoAllowed = c.autoAllowed;
        EXPECT_EQ(Hidden(IdleRule(s)), c.hidden) << c.dbParts << " " << c.autoAllowed;
        s.Suspended = true;  // a suspend hides nothing
        EXPECT_EQ(Hidden(IdleRule(s)), c.hidden) << c.dbParts << " " << c.autoAllowed;
    }
}

TEST(IdleRule, SuspendAndResume) {
    SIdleState s = Open();
    s.AutoChecked = false;
    s.NumUsed = 1;
    SIdleActions a = IdleRule(s);
    // Nothing is confirmed and no child window is open, yet the resume below enables ChsExe,
    // printing and the window arrangements. Visual is not brought back.
    ApplySuspend(a);
    EXPECT_EQ(Enabled(a), (Names{"OpenDB", "MI_Auto"}));
    ApplyResume(a, s);
    // Resume enables what the suspend took, before the next idle pass corrects it.
    EXPECT_EQ(Enabled(a),
              With(kAlways, {"OpenDB", "Data", "Nabl", "TB_Check", "ChsExe", "VieRes", "SaveRes",
                             "PrintAct", "PrintAll", "Cascade", "TileH", "TileV", "DelAll"}));

    // Automatic mode keeps Data and Nabl off, not the data check; without a printer the
    // print actions stay off.
    s.AutoChecked = true;
    s.PrinterAvailable = false;
    // The actions still carry the flags of the first resume, Data and the print actions among
    // them, so the checks below show that the suspend cleared these and the resume left them off.
    ApplySuspend(a);
    ApplyResume(a, s);
    const Names e = Enabled(a);
    for (const char* off : {"Data", "Nabl", "PrintAct", "PrintAll"})
        EXPECT_EQ(e.count(off), 0u) << off;
    EXPECT_EQ(e.count("ChsExe"), 1u);
    EXPECT_EQ(e.count("TB_Check"), 1u);
    // Without a section there is nothing to check.
    s.SectionOpen = false;
    // The table set and the selection dialog are still marked as existing, so the closed section
    // alone decides about TB_Check.
    ApplySuspend(a);
    ApplyResume(a, s);
    EXPECT_EQ(Enabled(a).count("TB_Check"), 0u);
}

}  // namespace
}  // namespace korvat
