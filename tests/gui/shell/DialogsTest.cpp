// The fonts-and-intervals dialog, the print parameters dialog, the start picture window and
// the About box, driven offscreen.
#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <tuple>

#include "TestUtil.h"
#include "WindowTestUtil.h"
#include "gui/OwnTexts.h"
#include "gui/shell/About.h"
#include "gui/shell/CommandLine.h"
#include "gui/shell/FontDialog.h"
#include "gui/shell/FontsForm.h"
#include "gui/shell/Pict.h"
#include "gui/shell/PrintParmForm.h"
#include "gui/shell/SelPartForm.h"
#include "gui/widgets/Controls.h"
#include "platform/BmpFile.h"
#include "platform/Cp1251.h"
#include "platform/JpegImage.h"
#include "platform/QtText.h"

namespace korvat {
namespace {

// Tests that build the shell's dialogs as real widgets, drive them with simulated clicks and keys,
// and check both what the controls show and what reaches the caller's record. The usual path is a
// settings record, a form built on it, input through Click and Type, then OK or Cancel and a
// comparison of the record through Fields or SameFont. Click needs a visible button, so a test
// shows its form first. The picture tests make their own image files in a temporary folder, and
// the last tests compare the Russian and English texts.
auto Key(const SFontDesc& f) { return std::tie(f.Name, f.Size, f.Charset, f.Style); }

::testing::AssertionResult SameFont(const SFontDesc& got, const SFontDesc& want) {
    if (Key(got) == Key(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got {" << ToUtf8(got.Name) << ", " << got.Size << ", " << got.Charset << ", "
           << got.Style << "}, want {" << ToUtf8(want.Name) << ", " << want.Size << ", "
           << want.Charset << ", " << want.Style << "}";
}

// make_tuple copies the values, so the result may outlive the record. Tests rely on that when they
// pass a temporary SPrintParm. A field added to the record must be added here too, or the
// round-trip and Cancel tests will not notice it.
auto Fields(const SPrintParm& p) {
    return std::make_tuple(p.fNewPage, p.fCenter, p.fTabNum, p.iPrtHead, p.iPrtNumPg, p.dFrame,
                           p.dHead, p.mLeft, p.mTop, p.mRight, p.mBottom, p.Orient);
}

// Unlike the SPrintParm overload, the four font parts come from Key, which ties references: the
// record must stay alive and unchanged while the tuple is in use. Only the two intervals are
// copied.
auto Fields(const SVieParm& v) {
    return std::make_tuple(Key(v.TitFont), Key(v.HeadFont), Key(v.TabFont), Key(v.DefFont), v.IntTL,
                           v.IntTT);
}

template <class W>
W* Child(QWidget& w, const char* name) {
    W* c = w.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The ASSERT macros need a void function and leave only this helper, so after a failed click the
// calling test still runs on. A button on a form that was never shown fails the visibility check.
void Click(QAbstractButton* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
    // Near the left edge: a check box or radio button takes clicks on its indicator and
    // caption only, not on the blank rest of its row.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(std::min(8, b->width() / 2), b->height() / 2));
}

// Types a number into a spin box as a user would.
void Type(QSpinBox* s, int value) {
    s->setFocus();
    // Selecting the old text makes the typed digits replace it; without this they would be added
    // to the number already shown.
    s->selectAll();
    QTest::keyClicks(s, QString::number(value));
}

// --- "Шрифты и интервалы" ---

// The dialog buttons' row: names as each window had them (tests and the accessibility
// bus find the buttons so), the captions, the order OK, Отмена, Справка, OK the default
// button only where asked, the spare room where the window had it (so the buttons sit at
// the right, the left or top, centred, or share the width), a row or a column, and the
// row placed in the layout or left to the caller.
TEST(DialogButtons, NamesCaptionsOrderDefaultAndPlace) {
    // The row is checked twice: first by its items in the layout, then by the geometry after the
    // dialog is shown.
    struct Case {
        // names is the input. The two stretch flags are the expected result, not something passed
        // to AddDialogButtons.
        SDialogButtonNames names;
        bool placed;
        bool stretchBefore, stretchAfter;
    };
    // Members left out of a designated initializer keep the defaults of SDialogButtonNames, so
    // each case states only what differs. The empty first case tests those defaults themselves.
    const Case cases[] = {
        {{}, true, true, false},
        {{.ok = "BB_OK"}, false, true, false},
        {{.ok = "BT_Ok", .okDefault = false}, false, true, false},
        {{.ok = "BB_OK", .cancel = "BB_Cancel", .help = "BB_Help", .okDefault = false},
         true,
         true,
         false},
        {{.ok = "BB_OK", .okDefault = false, .at = ButtonsAt::Spread}, false, false, false},
        {{.ok = "BT_Save", .okCaption = "Сохранить", .at = ButtonsAt::Centre}, true, true, true},
        {{.ok = "BB_OK", .at = ButtonsAt::Start, .column = true}, false, false, true},
        {{.ok = "BB_OK", .at = ButtonsAt::Start}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.names.ok) + " " + std::to_string(int(c.names.at)) +
                     (c.names.column ? " column" : ""));
        QDialog d;
        auto* lay = new QVBoxLayout(&d);
        const SDialogButtons b = AddDialogButtons(&d, c.placed ? lay : nullptr, c.names);
        ASSERT_NE(b.row, nullptr);
        // When no layout was given the caller has to place the row. After this line both kinds of
        // case have it as the first item of the layout, so the checks below are shared.
        if (!c.placed) lay->addLayout(b.row);
        EXPECT_EQ(lay->indexOf(b.row), 0);
        EXPECT_EQ(b.row->direction(),
                  c.names.column ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        const QPushButton* want[] = {b.ok, b.cancel, b.help};
        const char* names[] = {c.names.ok, c.names.cancel, c.names.help};
        const char* captions[] = {c.names.okCaption, "Отмена", "Справка"};
        // A leading spacer takes index 0 and moves the buttons up by one. The centred case has
        // spacer, three buttons, spacer: first is 1, the count is 5 and the trailing spacer is at
        // index 4. The Spread case has just the three buttons.
        const int first = c.stretchBefore ? 1 : 0;
        ASSERT_EQ(b.row->count(), first + 3 + (c.stretchAfter ? 1 : 0));
        if (c.stretchBefore) EXPECT_NE(b.row->itemAt(0)->spacerItem(), nullptr);
        if (c.stretchAfter) EXPECT_NE(b.row->itemAt(first + 3)->spacerItem(), nullptr);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(b.row->itemAt(first + i)->widget(), want[i]);
            EXPECT_EQ(want[i]->objectName(), QString::fromLatin1(names[i]));
            EXPECT_EQ(want[i]->text(), U(captions[i]));
            EXPECT_EQ(want[i]->accessibleName(), U(captions[i]));
            // Looking the button up from the dialog shows that it really is a descendant of it
            // under this name, not merely an item of the row.
            EXPECT_EQ(d.findChild<QPushButton*>(QString::fromLatin1(names[i])), want[i]);
        }
        EXPECT_EQ(b.ok->isDefault(), c.names.okDefault);
        EXPECT_FALSE(b.cancel->isDefault());
        // Shown, the buttons lie where the spare room leaves them.
        d.resize(c.names.column ? 300 : 600, c.names.column ? 300 : 120);
        d.show();
        // The geometry is read only after the pending events have run, so that the layout has been
        // applied to the new size.
        QApplication::processEvents();
        // The row's rectangle and the buttons' geometry are both in the dialog's coordinates, so
        // they can be compared directly.
        const QRect r = b.row->geometry();
        const QRect okAt = b.ok->geometry(), helpAt = b.help->geometry();
        if (c.names.column) {
            EXPECT_LT(okAt.top(), helpAt.top());
            EXPECT_LT(helpAt.bottom(), r.bottom() - 20);  // the room below them
        } else {
            EXPECT_LT(okAt.left(), helpAt.left());
            // Comparing two booleans tests both directions: a gap of more than 20 pixels must be
            // there when a spacer is expected and must be absent when it is not. In the Spread
            // case both are false, so the buttons have to reach both ends of the row.
            EXPECT_EQ(okAt.left() > r.left() + 20, c.stretchBefore);
            EXPECT_EQ(helpAt.right() < r.right() - 20, c.stretchAfter);
        }
    }
}

TEST(FontsForm, ControlsAndCaptions) {
    SVieParm v;
    TFontsForm form(v);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Шрифты и интервалы"));
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"CK_FntDefault", "Установить шрифты по умолчанию"},
                   {"CK_IntDefault", "Установить интервалы по умолчанию"},
                   {"BT_OK", "OK"},
                   {"BT_Cancel", "Отмена"},
                   {"BT_Help", "Справка"},
                   {"BT_TitFont", "Изменить"},
                   {"BT_HeadFont", "Изменить"},
                   {"BT_TabFont", "Изменить"}};
    for (const auto& b : buttons) {
        auto* w = Child<QAbstractButton>(form, b.name);
        // Child has already recorded the failure; skipping the null lets the remaining buttons
        // still be checked.
        if (!w) continue;
        EXPECT_EQ(w->text(), QString::fromUtf8(b.caption)) << b.name;
        EXPECT_FALSE(w->accessibleName().isEmpty()) << b.name;
    }
    const struct {
        const char* name;
        const char* title;
    } groups[] = {{"GB_TitFont", "Шрифт заголовка таблицы"},
                  {"GB_HeadFont", "Шрифт шапки таблицы"},
                  {"GB_TabFont", "Шрифт тела таблицы"}};
    for (const auto& g : groups) {
        if (auto* w = Child<QGroupBox>(form, g.name)) {
            EXPECT_EQ(w->title(), QString::fromUtf8(g.title));
        }
    }
    auto* l1 = Child<QLabel>(form, "LB_1");
    auto* l2 = Child<QLabel>(form, "LB_2");
    ASSERT_TRUE(l1 && l2);
    EXPECT_EQ(l1->text(), QStringLiteral("Между горизонтальными\nлиниями и текстом"));
    EXPECT_EQ(l2->text(), QStringLiteral("Между строками текста\n(только для принтера)"));
    // The buddy ties each caption to its spin box, so it matters that LB_1 goes with UD_1 and LB_2
    // with UD_2 and not the other way round.
    EXPECT_EQ(l1->buddy(), form.UD_1);
    EXPECT_EQ(l2->buddy(), form.UD_2);
    // The accessible name is the caption on one line, without the line break that the visible
    // label has.
    EXPECT_EQ(form.UD_1->accessibleName(),
              QStringLiteral("Между горизонтальными линиями и текстом"));
}

// The label's text gives the real size while the label itself is drawn at 8 points: a header font
// of size 14 reads "Шрифт, 14" but is drawn at 8. The last number of each font is its style: here
// 2 comes out bold, 1 italic and 0 plain.
TEST(FontsForm, SamplesShowTheCopiesAtSizeEight) {
    SVieParm v;
    v.TitFont = {"MS Sans Serif", 10, 204, 2};
    v.HeadFont = {W("Шрифт"), 14, 204, 1};
    v.TabFont = {"Courier New", 9, 204, 0};
    TFontsForm form(v);
    const struct {
        const char* name;
        const char* text;
        const char* family;
        bool bold, italic;
    } cases[] = {{"LB_TitFont", "MS Sans Serif, 10", "MS Sans Serif", true, false},
                 {"LB_HeadFont", "Шрифт, 14", "Шрифт", false, true},
                 {"LB_TabFont", "Courier New, 9", "Courier New", false, false}};
    for (const auto& c : cases) {
        auto* l = Child<QLabel>(form, c.name);
        if (!l) continue;
        EXPECT_EQ(l->text(), QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(l->font().family(), QString::fromUtf8(c.family)) << c.name;
        EXPECT_EQ(l->font().pointSize(), 8) << c.name;
        EXPECT_EQ(l->font().bold(), c.bold) << c.name;
        EXPECT_EQ(l->font().italic(), c.italic) << c.name;
    }
    // The test sets no intervals, so these are the defaults of a fresh SVieParm, passed through to
    // the spin boxes.
    EXPECT_EQ(form.UD_1->value(), 40);
    EXPECT_EQ(form.UD_2->value(), 5);
}

// The default fonts depend on the record's DefFont: the body font becomes DefFont itself, the
// title is bold and one point larger, the header bold and one point smaller. With DefFont at 11
// that gives 12 and 10.
TEST(FontsForm, DefaultFontsWhenChecked) {
    SVieParm v;
    v.TitFont = {"Arial", 16, 204, 1};
    v.HeadFont = {"Arial", 15, 204, 3};
    v.TabFont = {"Liberation Mono", 12, 204, 2};
    v.DefFont = {"Courier New", 11, 204, 0};
    TFontsForm form(v);
    form.show();
    Click(form.CK_FntDefault);
    EXPECT_TRUE(form.CK_FntDefault->isChecked());
    // Edit gives the form's working copy. The starting fonts differ from the defaults in family,
    // size or style, so a group that was not reset would show up here.
    EXPECT_TRUE(SameFont(form.Edit().TitFont, {"Microsoft Sans Serif", 12, 204, 2}));
    EXPECT_TRUE(SameFont(form.Edit().HeadFont, {"Microsoft Sans Serif", 10, 204, 2}));
    EXPECT_TRUE(SameFont(form.Edit().TabFont, v.DefFont));
    EXPECT_EQ(form.LB_Font[0]->text(), QStringLiteral("Microsoft Sans Serif, 12"));
    EXPECT_EQ(form.LB_Font[1]->text(), QStringLiteral("Microsoft Sans Serif, 10"));
    EXPECT_EQ(form.LB_Font[2]->text(), QStringLiteral("Courier New, 11"));
    EXPECT_TRUE(form.LB_Font[1]->font().bold());
    EXPECT_FALSE(form.LB_Font[2]->font().bold());
    // Unchecking changes nothing; the caller's record only changes with OK.
    form.SetChosenFont(TFontsForm::TabSlot, QFont(QStringLiteral("Liberation Mono"), 14));
    Click(form.CK_FntDefault);
    EXPECT_FALSE(form.CK_FntDefault->isChecked());
    EXPECT_TRUE(SameFont(form.Edit().TabFont, {"Liberation Mono", 14, 204, 0}));
    // The form works on its own copies, so the title font in the caller's record is still the
    // original although the form's copy was replaced.
    EXPECT_TRUE(SameFont(v.TitFont, {"Arial", 16, 204, 1}));
}

TEST(FontsForm, DefaultIntervalsWhenChecked) {
    SVieParm v;
    v.IntTL = 80;
    v.IntTT = 30;
    TFontsForm form(v);
    form.show();
    EXPECT_EQ(form.UD_1->value(), 80);
    EXPECT_EQ(form.UD_2->value(), 30);
    // New values are typed first, so the check box has to override the user's input and not just
    // the record's numbers: the first interval goes 80, 60, 40 and the second 30, 15, 5.
    Type(form.UD_1, 60);
    Type(form.UD_2, 15);
    EXPECT_EQ(form.UD_1->value(), 60);
    EXPECT_EQ(form.UD_2->value(), 15);
    Click(form.CK_IntDefault);
    EXPECT_EQ(form.UD_1->value(), 40);
    EXPECT_EQ(form.UD_2->value(), 5);
    EXPECT_EQ(v.IntTL, 80);  // until OK
}

// What the font dialog offers: sizes 6 to 16 for every group; for the body font only the
// fixed-pitch families (the installed Liberation families give both kinds).
TEST(FontsForm, FontDialogOffersFixedPitchBodyFontsAndSizesSixToSixteen) {
    SVieParm v;
    TFontsForm form(v);
    form.show();
    const auto families = [](TFontDialog* d) {
        QStringList l;
        for (int i = 0; i < d->LB_Family->count(); ++i) l << d->LB_Family->item(i)->text();
        return l;
    };
    // The slot number indexes BT_Font, so the loop covers title, header and body; only TabSlot is
    // expected to restrict the families.
    for (int slot = 0; slot < 3; ++slot) {
        const bool body = slot == TFontsForm::TabSlot;
        Click(form.BT_Font[slot]);
        // The dialog is fetched again after each click, since each press of a button is expected
        // to bring up a dialog set up for that group.
        TFontDialog* dlg = form.FontDialog();
        ASSERT_NE(dlg, nullptr) << slot;
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->FixedPitchOnly(), body);
        QStringList sizes;
        for (int i = 0; i < dlg->LB_Size->count(); ++i) sizes << dlg->LB_Size->item(i)->text();
        EXPECT_EQ(sizes, QString("6 7 8 9 10 11 12 13 14 15 16").split(' ')) << slot;
        const QStringList offered = families(dlg);
        EXPECT_TRUE(offered.contains(QStringLiteral("Liberation Mono"))) << slot;
        // The proportional families must be present for title and header and absent for the body.
        // Checking both directions catches a filter that is missing as well as one applied to the
        // wrong group.
        for (const char* p : {"Liberation Sans", "Liberation Serif"})
            EXPECT_EQ(offered.contains(QString::fromLatin1(p)), !body) << slot << " " << p;
        if (body) {
            for (const QString& f : offered) EXPECT_TRUE(FixedPitchFamily(f)) << f.toStdString();
            // The present body font (a Windows name drawn by a substitute) is offered and
            // chosen, so that OK alone keeps it.
            EXPECT_EQ(dlg->currentFont().family(), QStringLiteral("Courier New"));
        }
        // The dialog is dismissed before the next slot's button is clicked; only one is open at a
        // time in this test.
        dlg->reject();
    }
}

TEST(FontsForm, FontDialogPerGroup) {
    SVieParm v;
    TFontsForm form(v);
    form.show();
    // The sizes, families and weights differ from case to case, so a font stored in the wrong slot
    // does not match by accident.
    const struct {
        const char* button;
        bool monospaced;
        const char* family;
        int size;
        bool bold;
        TFontsForm::FontSlot slot;
    } cases[] = {
        {"BT_TitFont", false, "Liberation Serif", 12, true, TFontsForm::TitSlot},
        {"BT_HeadFont", false, "Liberation Sans", 9, false, TFontsForm::HeadSlot},
        {"BT_TabFont", true, "Liberation Mono", 11, true, TFontsForm::TabSlot},
    };
    for (const auto& c : cases) {
        Click(Child<QPushButton>(form, c.button));
        TFontDialog* dlg = form.FontDialog();
        ASSERT_NE(dlg, nullptr) << c.button;
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->FixedPitchOnly(), c.monospaced) << c.button;
        QFont f(QString::fromLatin1(c.family), c.size);
        f.setBold(c.bold);
        dlg->setCurrentFont(f);
        // Chosen with the mouse: OK.
        Click(dlg->BT_OK);
        // The slot picks which of the form's three copies the accepted font must have reached.
        const SFontDesc& got = c.slot == TFontsForm::TitSlot    ? form.Edit().TitFont
                               : c.slot == TFontsForm::HeadSlot ? form.Edit().HeadFont
                                                                : form.Edit().TabFont;
        // A QFont has no counterpart to the charset number, yet the stored font is expected to
        // carry 204. Bold is stored as style 2 and a plain font as 0.
        EXPECT_TRUE(SameFont(got, {c.family, c.size, 204, c.bold ? 2 : 0})) << c.button;
        EXPECT_EQ(form.LB_Font[c.slot]->text(),
                  QString::fromLatin1(c.family) + QStringLiteral(", ") + QString::number(c.size));
        EXPECT_EQ(form.LB_Font[c.slot]->font().pointSize(), 8);
    }
    // A cancelled font dialog keeps the copy.
    const SFontDesc before = form.Edit().TitFont;
    Click(form.BT_Font[0]);
    ASSERT_NE(form.FontDialog(), nullptr);
    // The font set before rejecting differs from the stored one in family, size and weight, so any
    // leak through Cancel would be seen.
    form.FontDialog()->setCurrentFont(QFont(QStringLiteral("Liberation Sans"), 15));
    form.FontDialog()->reject();
    EXPECT_TRUE(SameFont(form.Edit().TitFont, before));
}

// Both runs make the same edits and differ only in the button pressed at the end, so the outcome
// depends on OK or Cancel alone.
TEST(FontsForm, OkStoresCancelKeeps) {
    for (const bool ok : {true, false}) {
        SVieParm v;
        v.DefFont = {"Liberation Mono", 10, 204, 0};
        const SVieParm before = v;
        TFontsForm form(v);
        form.show();
        Click(form.CK_FntDefault);
        // The order matters: ticking the box sets all three fonts, and the body font chosen
        // afterwards must win. DefFont at 10 gives 11 for the title and 9 for the header, while
        // the body ends at 13.
        form.SetChosenFont(TFontsForm::TabSlot, QFont(QStringLiteral("Liberation Mono"), 13));
        Type(form.UD_1, 70);
        Type(form.UD_2, 25);
        Click(ok ? form.BT_OK : form.BT_Cancel);
        EXPECT_FALSE(form.isVisible());
        if (ok) {
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_TRUE(SameFont(v.TitFont, {"Microsoft Sans Serif", 11, 204, 2}));
            EXPECT_TRUE(SameFont(v.HeadFont, {"Microsoft Sans Serif", 9, 204, 2}));
            EXPECT_TRUE(SameFont(v.TabFont, {"Liberation Mono", 13, 204, 0}));
            // DefFont is only the source of the defaults; accepting the dialog must not overwrite
            // it with the body font just chosen.
            EXPECT_TRUE(SameFont(v.DefFont, before.DefFont));
            EXPECT_EQ(v.IntTL, 70);
            EXPECT_EQ(v.IntTT, 25);
        } else {
            EXPECT_EQ(form.result(), QDialog::Rejected);
            // The whole record is compared, so Cancel must leave every font and both intervals
            // untouched.
            EXPECT_EQ(Fields(v), Fields(before));
        }
    }
}

TEST(FontsForm, HelpContext) {
    SVieParm v;
    std::vector<int> asked;
    TFontsForm form(v, nullptr, [&](int context) { asked.push_back(context); });
    form.show();
    Click(form.BT_Help);
    // The key goes to a child control, not to the form, so this also tests that F1 pressed inside
    // a spin box reaches the form's help. The button and the key must ask for the same context.
    QTest::keyClick(form.UD_1, Qt::Key_F1);
    EXPECT_EQ(asked, (std::vector<int>{100, 100}));
    EXPECT_TRUE(form.isVisible());
}

// --- Ranges of both dialogs ---

TEST(Dialogs, SpinRangesAndSteps) {
    SVieParm v;
    SPrintParm p;
    TFontsForm fonts(v);
    TPrintParmForm print(p);
    const struct {
        QWidget* form;
        const char* name;
        int min, max, step;
    } cases[] = {
        {&fonts, "UD_1", 10, 100, 10},   {&fonts, "UD_2", 0, 100, 5},
        {&print, "UD_dFrame", 1, 30, 1}, {&print, "UD_dHead", 1, 20, 1},
        {&print, "UD_Left", 5, 30, 5},   {&print, "UD_Top", 5, 30, 5},
        {&print, "UD_Right", 5, 30, 5},  {&print, "UD_Bottom", 5, 30, 5},
    };
    for (const auto& c : cases) {
        auto* s = Child<QSpinBox>(*c.form, c.name);
        if (!s) continue;
        EXPECT_EQ(s->minimum(), c.min) << c.name;
        EXPECT_EQ(s->maximum(), c.max) << c.name;
        EXPECT_EQ(s->singleStep(), c.step) << c.name;
        // One step up from the minimum, as the arrow key does.
        s->setValue(c.min);
        QTest::keyClick(s, Qt::Key_Up);
        EXPECT_EQ(s->value(), c.min + c.step) << c.name;
        // A value beyond the end is clamped, not refused: for UD_Left, setting 80 leaves 30.
        s->setValue(c.max + 50);
        EXPECT_EQ(s->value(), c.max) << c.name;
    }
}

// --- "Параметры печати" ---

TEST(PrintParmForm, ControlsAndCaptions) {
    SPrintParm p;
    TPrintParmForm form(p);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Параметры печати"));
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"CK_NewPage", "Начинать таблицу с новой страницы"},
                   {"CK_Center", "Выравнивать таблицы по центру "},
                   {"CK_NumTab", "Печатать номер таблицы"},
                   {"RB_FullHead", "Печатать полную шапку"},
                   {"RB_ShortHead", "Печатать сокращенную шапку"},
                   {"RB_NoHead", "Не печатать шапку"},
                   {"RB_Portrait", "Книжная"},
                   {"RB_Landscape", "Альбомная"},
                   {"BT_OK", "OK"},
                   {"BT_Cancel", "Отмена"},
                   {"BT_Help", "Справка"}};
    for (const auto& b : buttons) {
        auto* w = Child<QAbstractButton>(form, b.name);
        if (!w) continue;
        EXPECT_EQ(w->text(), QString::fromUtf8(b.caption)) << b.name;
        EXPECT_EQ(w->accessibleName(), w->text()) << b.name;
    }
    auto* rg = Child<QGroupBox>(form, "RG_Head");
    auto* gb = Child<QGroupBox>(form, "GB_Orient");
    ASSERT_TRUE(rg && gb);
    // Radio buttons exclude one another among the children of the same parent. Header mode and
    // orientation therefore need separate group boxes; in a shared one, choosing an orientation
    // would clear the header choice.
    EXPECT_EQ(form.RB_Head[0]->parentWidget(), rg);
    EXPECT_EQ(form.RB_Portrait->parentWidget(), gb);
    auto* cb = Child<QComboBox>(form, "CB_NumPage");
    ASSERT_NE(cb, nullptr);
    const QStringList want = {QStringLiteral("Не выводить"), QStringLiteral("Слева вверху"),
                              QStringLiteral("Слева внизу"), QStringLiteral("Справа вверху"),
                              QStringLiteral("Справа внизу")};
    // The position in this list is the number stored in iPrtNumPg, so the order of the items is
    // part of the record's meaning and not just of the display.
    ASSERT_EQ(cb->count(), want.size());
    for (int i = 0; i < cb->count(); ++i) EXPECT_EQ(cb->itemText(i), want[i]);
}

TEST(PrintParmForm, EveryFieldRoundTrips) {
    // Values are listed in the order of Fields. They stay within the ranges of the controls, some
    // at the very ends (dFrame 30 and 1, dHead 20 and 1), because a value outside would be clamped
    // and could not come back unchanged.
    const SPrintParm records[] = {
        {},
        {true, false, true, 0, 4, 30, 20, 30, 5, 25, 20, 1},
        {false, true, false, 2, 3, 1, 1, 5, 30, 5, 30, 0},
        {true, true, true, 1, 2, 17, 9, 10, 20, 15, 5, 1},
        {false, false, false, 0, 1, 2, 3, 20, 10, 30, 25, 0},
    };
    for (const SPrintParm& r : records) {
        SPrintParm p = r;
        TPrintParmForm form(p);
        form.show();
        EXPECT_EQ(form.CK_NewPage->isChecked(), r.fNewPage);
        EXPECT_EQ(form.CK_Center->isChecked(), r.fCenter);
        EXPECT_EQ(form.CK_NumTab->isChecked(), r.fTabNum);
        // Exactly one of the three header buttons may be checked, the one whose index equals
        // iPrtHead.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(form.RB_Head[i]->isChecked(), i == r.iPrtHead);
        EXPECT_EQ(form.CB_NumPage->currentIndex(), r.iPrtNumPg);
        EXPECT_EQ(form.UD_dFrame->value(), r.dFrame);
        EXPECT_EQ(form.UD_dHead->value(), r.dHead);
        EXPECT_EQ(form.UD_Left->value(), r.mLeft);
        EXPECT_EQ(form.UD_Top->value(), r.mTop);
        EXPECT_EQ(form.UD_Right->value(), r.mRight);
        EXPECT_EQ(form.UD_Bottom->value(), r.mBottom);
        EXPECT_EQ(form.RB_Landscape->isChecked(), r.Orient == 1);
        EXPECT_EQ(form.RB_Portrait->isChecked(), r.Orient == 0);
        // Scramble the record: OK must write every field from the controls.
        p = {!r.fNewPage, !r.fCenter, !r.fTabNum, 9, 9, 99, 99, 99, 99, 99, 99, 9};
        Click(form.BT_OK);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(Fields(p), Fields(r));
    }
}

TEST(PrintParmForm, OkStoresWhatTheUserChangedCancelKeeps) {
    for (const bool ok : {true, false}) {
        SPrintParm p;  // the configuration defaults
        const SPrintParm before = p;
        TPrintParmForm form(p);
        form.show();
        Click(form.CK_NewPage);
        Click(form.CK_Center);
        Click(form.CK_NumTab);
        Click(form.RB_Head[2]);
        form.CB_NumPage->setFocus();
        // Two steps down from the default first entry lead to index 2, the value expected in
        // iPrtNumPg below.
        QTest::keyClick(form.CB_NumPage, Qt::Key_Down);
        QTest::keyClick(form.CB_NumPage, Qt::Key_Down);
        Type(form.UD_dFrame, 12);
        Type(form.UD_dHead, 7);
        QTest::keyClick(form.UD_Left, Qt::Key_Up);      // 15 → 20
        QTest::keyClick(form.UD_Top, Qt::Key_Down);     // 15 → 10
        QTest::keyClick(form.UD_Right, Qt::Key_Up);     // 10 → 15
        QTest::keyClick(form.UD_Bottom, Qt::Key_Down);  // 10 → 5
        Click(form.RB_Landscape);
        Click(ok ? form.BT_OK : form.BT_Cancel);
        EXPECT_FALSE(form.isVisible());
        if (ok)
            EXPECT_EQ(Fields(p),
                      Fields(SPrintParm{true, false, true, 2, 2, 12, 7, 20, 10, 15, 5, 1}));
        else
            EXPECT_EQ(Fields(p), Fields(before));
    }
}

TEST(PrintParmForm, OutOfRangeValuesShownAtTheNearestEnd) {
    // Each bad number goes to the nearest end of its range: header 5 to 2, page number place 8 to
    // 4, frame 40 to 30, head 0 to 1, left margin 2 to 5, top margin 35 to 30, orientation -1 to
    // 0. The other fields are valid and must stay as they are.
    SPrintParm p{false, true, false, 5, 8, 40, 0, 2, 35, 15, 15, -1};
    TPrintParmForm form(p);
    EXPECT_TRUE(form.RB_Head[2]->isChecked());
    EXPECT_EQ(form.CB_NumPage->currentIndex(), 4);
    EXPECT_EQ(form.UD_dFrame->value(), 30);
    EXPECT_EQ(form.UD_dHead->value(), 1);
    EXPECT_EQ(form.UD_Left->value(), 5);
    EXPECT_EQ(form.UD_Top->value(), 30);
    EXPECT_TRUE(form.RB_Portrait->isChecked());
    // Called directly because the form is not shown here and Click insists on a visible button. OK
    // then writes the corrected values back, so the bad ones do not survive in the record.
    form.BT_OKClick();
    EXPECT_EQ(Fields(p), Fields(SPrintParm{false, true, false, 2, 4, 30, 1, 5, 30, 15, 15, 0}));
}

TEST(PrintParmForm, HelpContext) {
    SPrintParm p;
    std::vector<int> asked;
    TPrintParmForm form(p, nullptr, [&](int context) { asked.push_back(context); });
    form.show();
    Click(form.BT_Help);
    QTest::keyClick(form.CK_Center, Qt::Key_F1);
    EXPECT_EQ(asked, (std::vector<int>{110, 110}));
}

// --- The start picture ---

// A picture whose every pixel tells its position, as blue, green, red rows.
std::vector<uint8_t> Pattern(int w, int h) {
    // Rows are packed without padding, so the stride is w * 3, which is what the encoders are
    // given. The cast makes the size be computed in size_t rather than int.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 3];
            // The values are cut to a byte, so they wrap from coordinate 32 on; the small pictures
            // stay below that. Pixel (15, 10) holds blue 120, green 80, red 200.
            p[0] = static_cast<uint8_t>(x * 8);
            p[1] = static_cast<uint8_t>(y * 8);
            p[2] = 200;
        }
    return px;
}

TEST(PictForm, ShowsJpegAndBmpSizedToThePicture) {
    test::TempDir dir;
    const auto px = Pattern(30, 20);
    test::WriteAll(dir.Path() / "start.jpg", EncodeJpeg(px.data(), 30, 20, 30 * 3));
    // The upper-case extensions here and in B.JPG check that the file type is recognised whatever
    // the case of its letters.
    test::WriteAll(dir.Path() / "Start.BMP", EncodeBmp24(px.data(), 30, 20, 30 * 3));
    const auto py = Pattern(17, 9);
    test::WriteAll(dir.Path() / "B.JPG", EncodeJpeg(py.data(), 17, 9, 17 * 3));
    const struct {
        const char* name;
        int w, h;
        bool exact;  // BMP pixels arrive unchanged
    } cases[] = {
        {"start.jpg", 30, 20, false}, {"Start.BMP", 30, 20, true}, {"B.JPG", 17, 9, false}};
    for (const auto& c : cases) {
        SStartPicture why;
        // Preset to a fault so that the check for None below proves that a successful Open resets
        // it.
        why.Fault = PictFault::Damaged;
        TPictForm* form = TPictForm::Open(dir.Engine(c.name), &why);
        ASSERT_NE(form, nullptr) << c.name << ": " << ToUtf8(why.Why);
        EXPECT_EQ(why.Fault, PictFault::None);
        EXPECT_TRUE(form->testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_TRUE(form->isWindow());
        EXPECT_EQ(form->parentWidget(), nullptr);
        form->show();
        // The window is the picture plus 4 pixels on each side: 30 by 20 gives 38 by 28.
        EXPECT_EQ(form->size(), QSize(c.w + 8, c.h + 8)) << c.name;
        const QImage shot = form->grab().toImage();
        // The picture in the middle, a 4-pixel border round it.
        const QColor mid = shot.pixelColor(4 + c.w / 2, 4 + c.h / 2);
        const int x = c.w / 2, y = c.h / 2;
        if (c.exact) {
            EXPECT_EQ(mid, QColor(200, y * 8, x * 8)) << c.name;
        } else {
            // JPEG is lossy, so the colour may be off by up to 24 per channel. That is still close
            // enough to notice swapped red and blue, which are 200 and 120 in the larger picture.
            EXPECT_NEAR(mid.red(), 200, 24) << c.name;
            EXPECT_NEAR(mid.green(), y * 8, 24) << c.name;
            EXPECT_NEAR(mid.blue(), x * 8, 24) << c.name;
        }
        // QPointer turns null when its object is destroyed, which makes the deletion on close
        // visible without touching a dead pointer.
        QPointer<TPictForm> alive(form);
        form->close();
        // Closing only schedules the deletion, and no event loop is running here, so the deferred
        // delete has to be delivered by hand before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull()) << c.name;
    }
}

TEST(PictForm, RefusesWhatItCannotShow) {
    test::TempDir dir;
    const auto px = Pattern(160, 96);
    const std::string jpeg = EncodeJpeg(px.data(), 160, 96, 160 * 3);
    // Cut in its scan data: the library still gives a picture, but reports it corrupt.
    const std::string cut = jpeg.substr(0, jpeg.size() * 2 / 3);
    SJpegPicture partial;
    // Makes sure the sample is of the intended kind: decoding succeeds and only the Damaged flag
    // tells of the loss. Open must therefore look at that flag and not just at the decoder's
    // return value.
    ASSERT_TRUE(DecodeJpeg(cut, partial));
    ASSERT_TRUE(partial.Damaged);
    test::WriteAll(dir.Path() / "cut.jpg", cut);
    test::WriteAll(dir.Path() / "head.jpg", jpeg.substr(0, 40));
    test::WriteAll(dir.Path() / "noise.jpg", std::string(200, '\x5a'));
    test::WriteAll(dir.Path() / "noise.bmp", "BM" + std::string(60, '\x01'));
    test::WriteAll(dir.Path() / "pic.png", jpeg);  // a good picture, under a name not shown
    // Same good data again, so the refusal of .jpeg can only come from the name.
    test::WriteAll(dir.Path() / "pic.jpeg", jpeg);
    const struct {
        std::string path;
        PictFault fault;
    } cases[] = {
        {"", PictFault::NoName},
        {dir.Engine("pic.png"), PictFault::NotShown},
        {dir.Engine("pic.jpeg"), PictFault::NotShown},
        {dir.Engine("missing.jpg"), PictFault::Missing},
        {dir.Engine(""), PictFault::NotShown},  // the folder itself
        {dir.Engine("cut.jpg"), PictFault::Damaged},
        {dir.Engine("head.jpg"), PictFault::Damaged},
        {dir.Engine("noise.jpg"), PictFault::Damaged},
        {dir.Engine("noise.bmp"), PictFault::Damaged},
    };
    for (const auto& c : cases) {
        SStartPicture why;
        EXPECT_EQ(TPictForm::Open(c.path, &why), nullptr) << c.path;
        EXPECT_EQ(why.Fault, c.fault) << c.path;
        EXPECT_FALSE(why.Why.empty()) << c.path;
        // The message must name the file concerned, so that the user can tell which one was
        // refused.
        EXPECT_NE(why.Why.find(c.path), std::string::npos) << c.path;
        EXPECT_TRUE(why.Image.isNull());
    }
    // The reason goes to the message window only: under English it is English.
    {
        test::EnglishScope english;
        // This cut is a result record that hides the string of the same name outside the block;
        // the string has already been written to cut.jpg.
        SStartPicture png, cut;
        TPictForm::Open(dir.Engine("pic.png"), &png);
        TPictForm::Open(dir.Engine("cut.jpg"), &cut);
        EXPECT_EQ(ToUtf8(png.Why),
                  "Only .jpg and .bmp pictures are shown: " + dir.Engine("pic.png"));
        EXPECT_EQ(ToUtf8(cut.Why), "The picture file is damaged: " + dir.Engine("cut.jpg"));
    }
    // A folder named like a picture is not a picture file.
    std::filesystem::create_directory(dir.Path() / "folder.bmp");
    SStartPicture why;
    // The extension passes here, unlike for the temporary folder itself, so the refusal comes from
    // the file check and the fault is Missing instead of NotShown.
    EXPECT_EQ(TPictForm::Open(dir.Engine("folder.bmp"), &why), nullptr);
    EXPECT_EQ(why.Fault, PictFault::Missing);
}

// --- The About box ---

TEST(AboutForm, ShowsNameVersionSystemAndOpensThePage) {
    TAboutForm form(nullptr, QStringLiteral("0.1"), QStringLiteral("https://maker.example/x"));
    EXPECT_TRUE(form.isModal());
    EXPECT_EQ(form.LB_Name->text(), QStringLiteral("Korvat"));
    EXPECT_NE(form.LB_Version->text().indexOf(QStringLiteral("0.1")), -1);
    EXPECT_EQ(form.LB_System->text(), QStringLiteral("Trovik - Просмотр табличных данных"));
    EXPECT_NE(form.LB_Web->text().indexOf(QStringLiteral("href=\"https://maker.example/x\"")), -1);
    std::vector<QUrl> opened;
    // Replaces the real opening of a page by a recorder, so the test starts no browser and can see
    // exactly which address was asked for.
    form.UrlOpener = [&](const QUrl& u) {
        opened.push_back(u);
        return true;
    };
    form.open();
    // The signal is emitted directly, which tests the connection from the label to the opener
    // without having to hit the link's text with the mouse.
    emit form.LB_Web->linkActivated(QStringLiteral("https://maker.example/x"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://maker.example/x")));
    EXPECT_TRUE(form.isVisible());
    Click(form.BT_OK);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Without a desktop to open it the page reports failure, never a crash.
    form.UrlOpener = nullptr;
    EXPECT_FALSE(form.OpenWebPage());
    // Built without arguments, the box falls back to its own built-in page instead of the one
    // passed in above.
    EXPECT_EQ(TAboutForm().WebPage(), QStringLiteral("https://trovik.example/korvat"));
}

// --- the English interface ---

// The shell's dialogs built afresh: each one, with the controls that show data (the font
// names offered, the sample of both alphabets) left out of the language check.
struct SShellDialogs {
    // The two records come before the forms built on them: members are constructed in this order
    // and destroyed in reverse, so the records exist for the whole life of their forms.
    SVieParm vie;
    SPrintParm print;
    TFontsForm fonts{vie};
    TFontDialog font{QFont(QStringLiteral("Courier New"), 9), false};
    TPrintParmForm printParm{print};
    TAboutForm about{nullptr, QStringLiteral("0.1"), QStringLiteral("https://maker.example/x")};
    TSelPartForm parts{nullptr};
    // Pairs each dialog with the object names to skip. The pointers lead into this object, so the
    // list must not outlive it.
    std::vector<std::pair<const QWidget*, QSet<QString>>> All() const {
        return {{&fonts, {}},
                {&font, {QStringLiteral("LB_Family"), QStringLiteral("LB_Sample")}},
                {&printParm, {}},
                {&about, {}},
                {&parts, {}}};
    }
};

// Under English no caption, title, tip or list item of the shell's dialogs is left in
// Russian; without English they are the Russian texts they always were.
TEST(ShellDialogs, EnglishUnderEnglishRussianWithout) {
    {
        // Built and checked in its own block, so the Russian dialogs are gone before English is
        // switched on.
        SShellDialogs ru;
        EXPECT_EQ(ru.printParm.windowTitle(), QString::fromUtf8("Параметры печати"));
        EXPECT_EQ(ru.printParm.CB_NumPage->itemText(4), QString::fromUtf8("Справа внизу"));
        EXPECT_EQ(ru.fonts.findChild<QLabel*>("LB_1")->text(),
                  QString::fromUtf8("Между горизонтальными\nлиниями и текстом"));
        EXPECT_EQ(ru.font.LB_Style->item(3)->text(), QString::fromUtf8("Полужирный курсив"));
        EXPECT_EQ(ru.about.LB_Version->text(), QString::fromUtf8("Версия 0.1"));
        EXPECT_EQ(ru.parts.windowTitle(), QString::fromUtf8("Открыть раздел"));
        EXPECT_EQ(ru.parts.BT_Cancel->text(), QString::fromUtf8("Отмена"));
    }
    test::EnglishScope english;
    // Built after the switch to English, because the dialogs must be created under the language in
    // which their texts are checked.
    SShellDialogs en;
    for (const auto& [w, skip] : en.All()) {
        const QStringList texts = test::OwnTexts(*w, skip);
        // Guards the next check: if the collector found no texts at all, an empty list of Russian
        // leftovers would prove nothing.
        EXPECT_GE(texts.size(), 4) << w->objectName().toStdString();
        // The leftovers are joined into one string and compared with an empty one, so a failure
        // prints the very texts that are still Russian.
        EXPECT_EQ(test::CyrillicOwnTexts(*w, skip).join('\n').toStdString(), "")
            << w->objectName().toStdString();
    }
    EXPECT_EQ(en.printParm.windowTitle(), "Print parameters");
    EXPECT_EQ(en.printParm.CB_NumPage->itemText(4), "Bottom right");
    EXPECT_EQ(en.printParm.CK_Center->text(), "Centre the tables on the page ");
    EXPECT_EQ(en.fonts.findChild<QLabel*>("LB_1")->text(), "Between horizontal\nlines and text");
    EXPECT_EQ(en.fonts.UD_1->accessibleName(), "Between horizontal lines and text");
    // The three font buttons share one caption, so the accessible name adds the group's title to
    // tell them apart.
    EXPECT_EQ(en.fonts.BT_Font[0]->accessibleName(), "Change: Table title font");
    EXPECT_EQ(en.font.LB_Style->item(3)->text(), "Bold italic");
    EXPECT_EQ(en.about.LB_Version->text(), "Version 0.1");
    EXPECT_EQ(en.parts.BT_Cancel->text(), "Cancel");
}

// Korvat's --help and its start-up texts: Russian as before without English, English with it.
TEST(ShellDialogs, CommandLineHelpSpeaksTheProgramsLanguage) {
    // A fresh parser is filled on each call, so the option descriptions are made in the language
    // in force at that moment. One parser kept for both calls would hold on to the Russian texts.
    const auto help = [] {
        QCommandLineParser args;
        AddProgramOptions(args);
        return args.helpText();
    };
    const QString ru = help();
    for (const char* text :
         {"Korvat: выборка из таблиц", "Язык интерфейса: ru (по умолчанию) или en", "--home <DIR>"})
        EXPECT_NE(ru.indexOf(QString::fromUtf8(text)), -1) << text;
    EXPECT_EQ(NoProgramFolderText("x"), QString::fromUtf8("Папка программы не найдена:\nx"));
    test::EnglishScope english;
    const QString en = help();
    // Checks the whole help text, so an option whose description has no English version is caught
    // even though the lines below look for just two passages.
    EXPECT_FALSE(test::HasCyrillic(en)) << en.toStdString();
    EXPECT_NE(en.indexOf("Interface language: ru (the default) or en"), -1) << en.toStdString();
    EXPECT_NE(en.indexOf("--lang <LANG>"), -1);
    EXPECT_EQ(NoProgramFolderText("x"), "Program folder not found:\nx");
    EXPECT_EQ(UnexpectedErrorText(), "Unexpected error");
}

}  // namespace
}  // namespace korvat
