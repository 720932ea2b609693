// The selection dialogs and the query windows on every kind of section the generator
// writes (tests/SectionKinds), opened from the main window as a user opens them: every
// button and group can be seen and reached, Tab gets to OK, Esc cancels as "Отмена" does,
// and on the kinds with a map every marking command shows its marks on the map.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <functional>

#include "SectionKinds.h"
#include "TestUtil.h"
#include "WindowTestUtil.h"
#include "gui/map/MapFrame.h"
#include "gui/query/NablForm.h"
#include "gui/query/TreeTablesForm.h"
#include "gui/selection/MaskEdit.h"
#include "gui/selection/SelObjCat.h"
#include "gui/selection/SelObjModule.h"
#include "gui/selection/SelObjNav.h"
#include "gui/shell/SchMainForm.h"
#include "gui/table/CondForm.h"
#include "map/MapImage.h"
#include "map/VSMap.h"
#include "platform/Cp1251.h"
#include "platform/QtText.h"
#include "query/VTabSet.h"
#include "selection/SelObjMap.h"
#include "selection/SelObjParm.h"
#include "selection/VDbSection.h"
#include "selection/VSelObjCat.h"
#include "session/VAppContext.h"

namespace fs = std::filesystem;

namespace korvat {
namespace {

using test::SKindInfo;

std::string Name(const QWidget* w) { return w->objectName().toStdString(); }

// Seen by the user: shown, of some size, inside the dialog and not hidden by a parent
// that leaves it no room.
void ExpectSeen(QDialog* d, QWidget* w, const std::string& what) {
    ASSERT_NE(w, nullptr) << what;
    const QRect r(w->mapTo(d, QPoint(0, 0)), w->size());
    EXPECT_TRUE(w->isVisible() && w->width() > 0 && w->height() > 0 && d->rect().contains(r) &&
                !w->visibleRegion().isEmpty())
        << what << (w->isVisible() ? "" : " hidden") << " at " << r.x() << "," << r.y() << " "
        << r.width() << "x" << r.height() << " in " << d->width() << "x" << d->height()
        << (w->visibleRegion().isEmpty() ? ", no part of it can be seen" : "");
}

// The named controls must be seen; so must every other button and group that is shown.
void ExpectAllSeen(QDialog* d, const std::vector<std::string>& names) {
    for (const auto& n : names) ExpectSeen(d, d->findChild<QWidget*>(QString::fromStdString(n)), n);
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
        // A grid's own corner button is part of the grid, not one of the dialog's buttons.
        if (!b->isVisible() || qobject_cast<QAbstractItemView*>(b->parentWidget())) continue;
        const std::string what = "button " + Name(b) + " " + b->text().toStdString();
        ExpectSeen(d, b, what);
        // Its caption fits (a button that shows only an icon or an arrow has none to cut).
        auto* tool = qobject_cast<QToolButton*>(b);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly &&
            (!tool->icon().isNull() || tool->arrowType() != Qt::NoArrow))
            continue;
        const int text = b->fontMetrics().horizontalAdvance(b->text().remove('&'));
        EXPECT_GE(b->width(), text + 4) << what << " cut to " << b->width() << " of " << text;
    }
    for (QGroupBox* g : d->findChildren<QGroupBox*>())
        if (g->isVisible()) ExpectSeen(d, g, "group " + Name(g) + " " + g->title().toStdString());
}

// Tab from a control (a list the user was working in) gets to the dialog's OK within a few
// presses: Tab moves between controls, not between the cells of a list.
void ExpectTabReaches(QDialog* d, QWidget* from, QWidget* ok) {
    ASSERT_NE(from, nullptr);
    ASSERT_NE(ok, nullptr);
    d->activateWindow();
    from->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), from) << Name(from) << " takes no focus";
    std::string path;
    for (int k = 0; k < 40 && QApplication::focusWidget() != ok; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        path += " " + Name(QApplication::focusWidget());
    }
    EXPECT_EQ(QApplication::focusWidget(), ok) << "Tab went" << path.substr(0, 400);
}

// The ways a user leaves a dialog without OK: Esc, "Отмена", the title bar's × (a close
// event, as the window manager sends it).
enum class Close { Esc, Cancel, Cross };
const Close kCloses[] = {Close::Esc, Close::Cancel, Close::Cross};
const char* CloseName(Close c) {
    return c == Close::Esc ? "Esc" : c == Close::Cancel ? "Отмена" : "title bar";
}
void CloseBy(Close how, QDialog* d, QAbstractButton* cancel) {
    switch (how) {
        case Close::Esc:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d,
                            Qt::Key_Escape);
            break;
        case Close::Cancel:
            QTest::mouseClick(cancel, Qt::LeftButton);
            break;
        case Close::Cross:
            d->close();
            break;
    }
}

class KindTest : public ::testing::TestWithParam<SKindInfo> {
  public:
    void SetUp() override {
        test::ResetAppLoop();
        test::WriteSectionKind(GetParam().kind, dir.Path() / "home", KORVAT_BIN);
        w = test::OpenMainWindow(dir.Engine("home") + "/",
                                 [this](int code, const std::string& text) {
                                     codes.push_back(code);
                                     texts.push_back(ToUtf8(text));
                                 });
        ASSERT_NE(w->Selection(), nullptr)
            << "the section was not opened at start: " << ::testing::PrintToString(texts);
        form = w->Selection()->Form();
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override {
        if (w) w->close();
        w.reset();
    }
    const SKindInfo& K() const { return GetParam(); }
    TSelObjNavForm* Nav() const { return dynamic_cast<TSelObjNavForm*>(form); }
    VSelObjCat& Cat() { return form->Model(); }
    int Column(const char* name) {
        const auto& f = Cat().Table().Flds;
        for (size_t i = 0; i < f.size(); ++i)
            if (f[i].Name == name) return static_cast<int>(i);
        return -1;
    }
    // Shows the selection dialog modally from the main window and runs look in it.
    // A look that stops at a failed assertion leaves the dialog open: it is closed then.
    int InSelection(std::function<void(QDialog*)> look) {
        test::WhenModal([look](QDialog* d) {
            look(d);
            if (d->isVisible()) d->reject();
        });
        return w->DataExecute();
    }
    int InQuery(std::function<void(QDialog*)> look) {
        test::WhenModal([look](QDialog* d) {
            look(d);
            if (d->isVisible()) d->reject();
        });
        return w->NablExecute();
    }
    std::vector<std::string> SelectionNames() const {
        std::vector<std::string> n = {
            "GB_View",  "GB_Res", "LV_Res", "SB_SelAll", "SB_UnSelAll", "SB_OK",  "SB_Del",
            "SB_Clear", "LB_Sel", "LB_Chs", "BB_OK",     "BB_Cancel",   "BB_Help"};
        n.push_back(K().nav ? "LB_View" : "LV_View");
        if (K().region) {
            for (const char* c : {"GB_Raion", "SB_ClearR"}) n.emplace_back(c);
            for (const char* c : K().degMin ? std::vector<const char*>{"ME_LaDgMin", "ME_LaMnMin",
                                                                       "ME_LoDgMax", "ME_LoMnMax"}
                                            : std::vector<const char*>{"ME_LaMin", "ME_LaMax",
                                                                       "ME_LoMin", "ME_LoMax"})
                n.emplace_back(c);
        }
        if (K().period)
            for (const char* c : {"GB_Dates", "SB_ClearD", "ME_BegY", "ME_EndY", "TB_Year"})
                n.emplace_back(c);
        if (K().map)
            for (const char* c : {"GB_Map", "IM_Map", "SB_1_1", "SB_Zoom", "SB_ClearRM"})
                n.emplace_back(c);
        if (K().nav)
            for (const char* c : {"SB_Up", "STB_Main"}) n.emplace_back(c);
        return n;
    }

    test::TempDir dir;
    std::unique_ptr<TSchMainForm> w;
    TSelObjCatForm* form = nullptr;
    std::vector<int> codes;
    std::vector<std::string> texts;
};

TEST_P(KindTest, TheKindIsWhatItSays) {
    const SelObjParm& p = *w->Context().Section().Parm;
    EXPECT_EQ(p.HasMap, K().map);
    EXPECT_EQ(p.CoordFromShape, K().shapeCat);
    EXPECT_EQ(p.FWNDCOORD, K().region);
    EXPECT_EQ(p.FWNDTIME, K().period);
    EXPECT_EQ(p.COORDMIN, K().degMin);
    EXPECT_EQ(p.SingleLevel, !K().nav);
    EXPECT_EQ(form->MapFrame() != nullptr, K().map);
    if (K().map) {
        EXPECT_EQ(form->MapFrame()->Frame().fQMap, K().raster);
    }
    EXPECT_EQ(static_cast<int>(Cat().CatalogLines()), K().stations);
    EXPECT_EQ(w->Context().TabSet().NumTabs - 1,
              K().tables + (K().kind == test::SectionKind::ListForm));
    EXPECT_EQ(w->Context().Cfg().DbPartList().size(),
              K().kind == test::SectionKind::OneSection ? 1u : 2u);
    // The status bar counts the catalogue the dialog holds (above a navigation file level too).
    EXPECT_EQ(w->STB_Panels[0]->text(),
              QString::fromUtf8("Число станций в списке: %1").arg(K().stations));
    // A clean start: nothing reported while the section opened.
    EXPECT_TRUE(codes.empty()) << codes.front();
}

TEST_P(KindTest, SelectionDialogShowsEveryButtonAndGroup) {
    InSelection([&](QDialog* d) {
        EXPECT_EQ(d, form);
        ExpectAllSeen(d, SelectionNames());
        if (K().nav) {
            // At the file level the catalogue list takes the entry list's place.
            Nav()->EnterEntry(0);
            ExpectSeen(d, form->LV_View, "LV_View at the file level");
            ExpectAllSeen(d, {"SB_Up", "SB_OK", "BB_OK"});
        }
        form->BB_Cancel->click();
    });
}

TEST_P(KindTest, TabReachesOkInTheSelectionDialog) {
    InSelection([&](QDialog* d) {
        QWidget* list = K().nav ? static_cast<QWidget*>(Nav()->LB_View) : form->LV_View;
        ExpectTabReaches(d, list, form->BB_OK);
        if (K().nav) {
            // And from the catalogue rows of the file level.
            Nav()->EnterEntry(0);
            ExpectTabReaches(d, form->LV_View, form->BB_OK);
        }
        form->BB_Cancel->click();
    });
}

TEST_P(KindTest, EscAndTitleBarCloseTheSelectionDialogAsCancelDoes) {
    for (Close how : kCloses) {
        SCOPED_TRACE(CloseName(how));
        if (K().nav) Nav()->EnterEntry(0);
        const int r = InSelection([&](QDialog* d) {
            QTest::mouseClick(form->SB_SelAll, Qt::LeftButton);
            QTest::mouseClick(form->SB_OK, Qt::LeftButton);
            ASSERT_GT(Cat().ChosenCount(), 0);
            Cat().SetMarked(0, 0, true);
            CloseBy(how, d, form->BB_Cancel);
        });
        EXPECT_EQ(r, QDialog::Rejected);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(Cat().ChosenCount(), 0);
        EXPECT_EQ(Cat().MarkedCount(0), 0);
        EXPECT_EQ(form->LB_Chs->text(), "0");
        EXPECT_TRUE(w->Selection()->ChosenKeys().empty());
        EXPECT_FALSE(w->Selection()->LastOk());
        // The status bar counts what the dialog's list holds.
        EXPECT_EQ(w->STB_Panels[0]->text(),
                  QString::fromUtf8("Число станций в списке: %1").arg(Cat().Rows(0)));
    }
}

TEST_P(KindTest, QueryWindowShowsEveryButtonAndTabReachesOk) {
    InQuery([&](QDialog* d) {
        std::vector<std::string> names = {"BB_OK", "BT_Cancel", "BT_Help", "BT_Keys"};
        if (K().tree) {
            for (const char* c :
                 {"TV_Tree", "LB_SelTabs", "SB_OK", "SB_Del", "SB_Clear", "SB_ColSel", "SB_StrSel"})
                names.emplace_back(c);
        } else {
            names.emplace_back("CK_AllTab");
            for (int s = 1; s < w->Context().TabSet().NumTabs; ++s)
                names.push_back("CK_Tab" + std::to_string(s));
        }
        ExpectAllSeen(d, names);
        QWidget* first =
            K().tree ? d->findChild<QWidget*>("TV_Tree") : d->findChild<QWidget*>("CK_Tab1");
        ExpectTabReaches(d, first, d->findChild<QWidget*>("BB_OK"));
        d->findChild<QPushButton*>("BT_Cancel")->click();
    });
}

// The element dialog and (in the tree form) the condition dialog the query window opens for
// a chosen table: all their controls seen, Tab from the column list reaches OK, Esc closes.
TEST_P(KindTest, QueryWindowsElementAndConditionDialogs) {
    InQuery([&](QDialog* d) {
        std::vector<std::function<void()>> opens;  // each opens one dialog of the table
        if (auto* tree = dynamic_cast<TTreeTablesForm*>(d)) {
            QTreeWidgetItem* group = tree->TV_Tree->topLevelItem(0);
            ASSERT_NE(group, nullptr);
            tree->TV_Tree->scrollToItem(group);
            QTest::mouseClick(tree->TV_Tree->viewport(), Qt::LeftButton, {},
                              tree->TV_Tree->visualItemRect(group).center());
            QTest::mouseClick(tree->SB_OK, Qt::LeftButton);
            ASSERT_GT(tree->LB_SelTabs->model()->rowCount(), 0);
            const auto highlight = [tree] {
                tree->LB_SelTabs->clearSelection();
                tree->LB_SelTabs->selectionModel()->select(tree->LB_SelTabs->model()->index(0, 0),
                                                           QItemSelectionModel::Select);
            };
            opens.push_back([tree, highlight] {
                highlight();
                QTest::mouseClick(tree->SB_ColSel, Qt::LeftButton);
            });
            opens.push_back([tree, highlight] {
                highlight();
                QTest::mouseClick(tree->SB_StrSel, Qt::LeftButton);
            });
        } else {
            auto* box = d->findChild<QCheckBox*>("CK_Tab1");
            ASSERT_NE(box, nullptr);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            auto* dots = d->findChild<QPushButton*>("BT_Tab1");
            ASSERT_NE(dots, nullptr);
            ASSERT_TRUE(dots->isEnabled());
            opens.push_back([dots] { QTest::mouseClick(dots, Qt::LeftButton); });
        }
        for (const auto& open : opens) {
            bool looked = false;
            test::WhenModal(
                [&](QDialog* inner) {
                    looked = true;
                    SCOPED_TRACE(inner->objectName().toStdString());
                    ExpectAllSeen(inner, {"LB_Items", "BT_OK", "BT_Cancel", "BT_Help", "SB_SelAll",
                                          "SB_OK", "SB_Del", "SB_Clear"});
                    ExpectTabReaches(inner, inner->findChild<QWidget*>("LB_Items"),
                                     inner->findChild<QWidget*>("BT_OK"));
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    EXPECT_FALSE(inner->isVisible()) << "Esc left it open";
                    if (inner->isVisible()) inner->reject();
                },
                d);
            open();
            EXPECT_TRUE(looked);
        }
        d->findChild<QPushButton*>("BT_Cancel")->click();
    });
}

TEST_P(KindTest, EscAndTitleBarCloseTheQueryWindowAsCancelDoes) {
    for (Close how : kCloses) {
        SCOPED_TRACE(CloseName(how));
        const int r = InQuery([&](QDialog* d) {
            if (auto* tree = dynamic_cast<TTreeTablesForm*>(d)) {
                // The first group holds the catalogue: checking it checks the table.
                QTreeWidgetItem* group = tree->TV_Tree->topLevelItem(0);
                ASSERT_NE(group, nullptr);
                tree->TV_Tree->scrollToItem(group);
                const QRect at = tree->TV_Tree->visualItemRect(group);
                ASSERT_TRUE(at.isValid());
                QTest::mouseClick(tree->TV_Tree->viewport(), Qt::LeftButton, {}, at.center());
                QTest::mouseClick(tree->SB_OK, Qt::LeftButton);
                EXPECT_GT(tree->LB_SelTabs->model()->rowCount(), 0);
            } else {
                auto* box = d->findChild<QCheckBox*>("CK_Tab1");
                ASSERT_NE(box, nullptr);
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                EXPECT_TRUE(box->isChecked());
            }
            ASSERT_GT(w->Context().TabSet().NumChosen, 0);
            CloseBy(how, d, d->findChild<QPushButton*>("BT_Cancel"));
        });
        EXPECT_EQ(r, QDialog::Rejected);
        const VTabSet& set = w->Context().TabSet();
        EXPECT_EQ(set.NumChosen, 0);
        for (size_t s = 1; s < set.UseTab.size(); ++s) EXPECT_FALSE(set.UseTab[s]) << s;
        // The tool bar and the menu agree on what can be done next.
        w->UpdateActions();
        for (QAction* a : {w->Nabl, w->ChsExe, w->VieRes}) {
            QWidget* tool = w->TB_Main->widgetForAction(a);
            ASSERT_NE(tool, nullptr) << a->objectName().toStdString();
            EXPECT_EQ(tool->isEnabled(), a->isEnabled()) << a->objectName().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindTest, ::testing::ValuesIn(test::SectionKinds()),
                         [](const auto& i) { return std::string(i.param.id); });

// The marking commands on the kinds with a map: what each marks is drawn on the map's
// selected overlay, exactly as drawing the same marks afresh draws them.
class KindMapTest : public KindTest {
  public:
    void SetUp() override {
        KindTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(form->MapFrame(), nullptr);
        form->show();
        QApplication::processEvents();
        if (K().nav) Nav()->EnterEntry(0);  // the file level of the year with every station
        ASSERT_GT(Cat().Rows(0), 10);
    }
    VMapFrame& Frame() { return form->MapFrame()->Frame(); }
    // The pixel of a point of the window shown.
    QPoint Pixel(float lat, float lon) {
        VMapFrame& f = Frame();
        return {static_cast<int>((lon - f.WinW) * f.Width() / (f.WinE - f.WinW)),
                static_cast<int>((f.WinN - lat) * f.Height() / (f.WinN - f.WinS))};
    }
    QPoint CellCentre(int row, int col) {
        QTableView* v = form->LV_View;
        v->scrollTo(v->model()->index(row, col));
        return v->visualRect(v->model()->index(row, col)).center();
    }
    static int Painted(const QImage& img) {
        if (img.isNull()) return 0;
        const QRgb back = img.pixel(0, img.height() - 1);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != back;
        return n;
    }
};

struct SMarking {
    const char* name;
    std::function<void(KindMapTest&, TSelObjCatForm&)> run;
    // The navigation dialog's idle pass takes no picked area name: a double click there
    // marks nothing.
    bool navToo = true;
};

TEST_P(KindMapTest, EveryMarkingCommandShowsItsMarksOnTheMap) {
    const int obl = Column("OBL"), lat = Column("LAT");
    ASSERT_GE(obl, 0);
    ASSERT_GE(lat, 0);
    const std::string listFile = dir.Engine("keys.txt");
    test::WriteAll(dir.Path() / "keys.txt",
                   Cat().Cell(0, 1, 0) + "\r\n" + Cat().Cell(0, 4, 0) + "\r\n");
    const SMarking commands[] = {
        {"click",
         [](KindMapTest& t, TSelObjCatForm& f) {
             QTest::mouseClick(f.LV_View->viewport(), Qt::LeftButton, {}, t.CellCentre(2, 1));
         }},
        {"drag",
         [](KindMapTest& t, TSelObjCatForm& f) {
             QWidget* vp = f.LV_View->viewport();
             QTest::mousePress(vp, Qt::LeftButton, {}, t.CellCentre(1, 1));
             QMouseEvent move(QEvent::MouseMove, t.CellCentre(3, 1),
                              vp->mapToGlobal(t.CellCentre(3, 1)), Qt::NoButton, Qt::LeftButton,
                              Qt::NoModifier);
             QApplication::sendEvent(vp, &move);
             QTest::mouseRelease(vp, Qt::LeftButton, {}, t.CellCentre(3, 1));
         }},
        {"SB_SelAll", [](KindMapTest&, TSelObjCatForm& f) { f.SB_SelAll->click(); }},
        {"MI_SelVal",
         [obl](KindMapTest&, TSelObjCatForm& f) {
             f.SetClicked(0, 0, obl);
             f.MI_SelVal->trigger();
         }},
        {"MI_SelClipb",
         [](KindMapTest& t, TSelObjCatForm& f) {
             QApplication::clipboard()->setText(
                 ToQString(t.Cat().Cell(0, 0, 0) + "\n" + t.Cat().Cell(0, 5, 0) + "\n"));
             f.SetClicked(0, 0, 0);
             f.MI_SelClipb->trigger();
         }},
        {"MI_SelList",
         [listFile](KindMapTest&, TSelObjCatForm& f) {
             f.SetClicked(0, 0, 0);
             f.SelListFile(listFile);
         }},
        {"MI_SelCond",
         [lat](KindMapTest& t, TSelObjCatForm& f) {
             f.SetClicked(0, 0, lat);
             f.MI_SelCond->trigger();
             auto* cond = f.findChild<TCondForm*>("TCondForm");
             ASSERT_NE(cond, nullptr);
             ASSERT_EQ(cond->Grid.AddColumns(t.Cat().Table(), {lat}, &t.w->Context().Err()), 1);
             cond->Grid.Rows[0].Text = ">=55";
             QTest::mouseClick(cond->BT_OK, Qt::LeftButton);
         }},
        {"MI_SelInvert",
         [](KindMapTest& t, TSelObjCatForm& f) {
             QTest::mouseClick(f.LV_View->viewport(), Qt::LeftButton, {}, t.CellCentre(0, 1));
             f.SetClicked(0, 0, 0);
             f.MI_SelInvert->trigger();
         }},
        {"MI_Near",
         [lat](KindMapTest&, TSelObjCatForm& f) {
             f.SetClicked(0, 3, lat);
             f.MI_Near->trigger();
         }},
        {"double click on an area of the map",
         [](KindMapTest& t, TSelObjCatForm& f) {
             // The middle band of longitude is the second region.
             const QPoint p = t.Pixel(55.2f, 35.0f);
             QTest::mouseDClick(f.MapFrame()->IM_Map, Qt::LeftButton, {}, p);
         },
         false},
    };
    for (const auto& c : commands) {
        if (K().nav && !c.navToo) continue;
        SCOPED_TRACE(c.name);
        QTest::mouseClick(form->SB_UnSelAll, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(Cat().MarkedCount(0), 0);
        c.run(*this, *form);
        QApplication::processEvents();
        const int marked = Cat().MarkedCount(0);
        EXPECT_GT(marked, 0);
        const QImage overlay = Frame().Image('S');
        const QImage shown = form->MapFrame()->IM_Map->Composed();
        EXPECT_GT(Painted(overlay), 0) << "nothing drawn for " << marked << " marked rows";
        // The same marks drawn afresh give the same overlay and the same picture.
        form->MapLink()->ClearMarked();
        form->MapLink()->DrawMarked();
        form->MapFrame()->ShowImages();
        QApplication::processEvents();
        EXPECT_EQ(Cat().MarkedCount(0), marked);
        EXPECT_TRUE(Frame().Image('S') == overlay) << "the overlay is not the marks' drawing";
        EXPECT_TRUE(form->MapFrame()->IM_Map->Composed() == shown)
            << "the picture shown is not the marks' drawing";
    }
}

// Switching a layer off in the layer list (right click on the map) redraws the map under
// the marks: the marked and chosen stations and the region frame stay shown.
TEST_P(KindMapTest, LayerListKeepsTheMarksAndTheRegionShown) {
    TMF_MapFrame* mf = form->MapFrame();
    QTest::mouseClick(form->SB_SelAll, Qt::LeftButton);
    Cat().SetMarked(0, 0, false);
    QTest::mouseClick(form->SB_OK, Qt::LeftButton);  // the rest chosen
    QTest::mouseClick(form->LV_View->viewport(), Qt::LeftButton, {}, CellCentre(0, 1));
    Frame().SetRegionDeg(31, 59, 39, 51);
    mf->ShowImages();
    QApplication::processEvents();
    ASSERT_EQ(Cat().MarkedCount(0), 1);
    const QImage sel = Frame().Image('S'), chs = Frame().Image('C'), map = Frame().Image('M');
    ASSERT_GT(Painted(sel), 0);
    ASSERT_GT(Painted(chs), 0);
    mf->LayersDialog = [](VMapFrame& f) {
        f.Maps().vector->VisLays.assign(f.Maps().vector->VisLays.size(), '0');
        return true;
    };
    QTest::mouseClick(mf->IM_Map, Qt::RightButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_NE(Frame().Image('M'), map) << "the layer was not switched off";
    EXPECT_EQ(Cat().MarkedCount(0), 1);
    EXPECT_TRUE(Frame().Image('S') == sel) << "the marked station is no longer drawn";
    EXPECT_TRUE(Frame().Image('C') == chs) << "the chosen stations are no longer drawn";
    EXPECT_TRUE(Frame().fRegion) << "the region frame is gone";
}

// A calendar period over a dated coordinate table: "Выделить все" keeps only the stations
// with a point in the period, and the map shows exactly those; clearing the dates lets all in.
class KindDatedTest : public KindMapTest {};

TEST_P(KindDatedTest, PeriodKeepsTheMarksOfPointsInItsDates) {
    form->ME_BegY->SetRaw("1970");
    form->ME_EndY->SetRaw("1990");
    QTest::mouseClick(form->SB_SelAll, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(codes.empty()) << codes.front();
    EXPECT_TRUE(Frame().fDate);
    EXPECT_EQ(Cat().MarkedCount(0), Cat().Rows(0) / 2);  // the odd stations, seen in 1980
    for (int r = 0; r < Cat().Rows(0); ++r)
        EXPECT_EQ(Cat().Marked(0, r), std::stoi(Cat().Cell(0, r, 0)) % 2 == 1) << r;
    const QImage inPeriod = Frame().Image('S');
    EXPECT_GT(Painted(inPeriod), 0);
    QTest::mouseClick(form->SB_ClearD, Qt::LeftButton);
    EXPECT_FALSE(Frame().fDate);
    QTest::mouseClick(form->SB_SelAll, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Cat().MarkedCount(0), Cat().Rows(0));
    EXPECT_GT(Painted(Frame().Image('S')), Painted(inPeriod));
}

std::vector<SKindInfo> DatedKinds() {
    std::vector<SKindInfo> r;
    for (const auto& k : test::SectionKinds())
        if (k.map && !k.shapeCat && k.period && k.calendar) r.push_back(k);
    return r;
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindDatedTest, ::testing::ValuesIn(DatedKinds()),
                         [](const auto& i) { return std::string(i.param.id); });

std::vector<SKindInfo> MapKinds() {
    std::vector<SKindInfo> r;
    for (const auto& k : test::SectionKinds())
        if (k.map) r.push_back(k);
    return r;
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindMapTest, ::testing::ValuesIn(MapKinds()),
                         [](const auto& i) { return std::string(i.param.id); });

}  // namespace
}  // namespace korvat
