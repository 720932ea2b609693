// The query windows driven offscreen: the list form with its "Все таблицы" box, the tree
// form with its engine-set check states and counters, the element and condition dialogs,
// and a query chosen in the windows against the same query given to korvat-cli select.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <filesystem>
#include <memory>

#include "TestUtil.h"
#include "WindowTestUtil.h"
#include "gui/OwnTexts.h"
#include "gui/query/Items.h"
#include "gui/query/NablForm.h"
#include "gui/query/TreeTablesForm.h"
#include "gui/table/CondForm.h"
#include "platform/Cp1251.h"
#include "platform/QtText.h"
#include "query/VTabSet.h"
#include "selection/VDbSection.h"
#include "session/VAppContext.h"
#include "table/VTabMemFile.h"
#include "table/VTabMemQuery.h"

namespace korvat {
namespace {

namespace fs = std::filesystem;

// Looks a descendant up by type and object name. A missing one is recorded as a failure naming it,
// but null still comes back because EXPECT does not stop the test, so callers that use the result
// at once need the name to exist.
template <class T>
T* Child(QWidget& w, const QString& name) {
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

// The point lies 6 pixels from the left edge, at half the height, so on a check box it falls on
// the indicator even when the widget is stretched far past its text. The ASSERTs return from this
// helper alone; the calling test goes on after a failed click.
void Click(QAbstractButton* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// The click goes to the viewport, because item views receive mouse events there and visualItemRect
// is given in its coordinates. The node is scrolled into view first, so that its centre is a point
// a user could hit.
void ClickNode(QTreeWidget* tree, QTreeWidgetItem* item) {
    tree->scrollToItem(item);
    const QRect r = tree->visualItemRect(item);
    ASSERT_TRUE(r.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
}

// Replaces the highlight rather than adding to it: the old selection is cleared, then each row is
// selected on its own. An empty list therefore leaves nothing highlighted, which the tests use to
// provoke the "no row" message.
void Highlight(QListView* v, std::initializer_list<int> rows) {
    v->clearSelection();
    for (int r : rows)
        v->selectionModel()->select(v->model()->index(r, 0), QItemSelectionModel::Select);
}

// Reads the rows from the model, not from what is painted, so rows scrolled out of sight are
// included and the order is the model's.
QStringList Texts(QListView* v) {
    QStringList out;
    for (int r = 0; r < v->model()->rowCount(); ++r)
        out << v->model()->index(r, 0).data().toString();
    return out;
}

// A test calls Open for a section, then Form for its window, and reads what happened from the
// recorders the hooks and the message callback fill: helps, shown, opened and status. Nothing
// empties the recorders between steps, so a test that compares shown exactly after earlier
// messages clears it first.
class QueryWindowTest : public test::ProgramFolderTest {
  protected:
    void SetUp() override {
        // Each test gets its own copy of the demo folder, because some write further ini files
        // beside the section's own.
        fs::copy(fs::path(KORVAT_BIN) / ".." / "demo", dir.Path() / "demo",
                 fs::copy_options::recursive);
        hooks.help = [this](int c) { helps.push_back(c); };
        hooks.status = [this](const QString& s) { status = s; };
        // The dialogs a form opens are shown, not run: the test goes on with them open.
        hooks.modal = [this](QDialog& d) {
            // The hook returns before anyone has answered the dialog, so its 0 carries no answer.
            // What the tests check afterwards comes from their later clicks on the dialog's own
            // buttons.
            opened.push_back(&d);
            d.show();
            return 0;
        };
    }
    // Opens a section given relative to the demo folder. The assignment frees the previous
    // context, so a window prepared on that one has to be dropped before a second call. Messages
    // are kept by code only; their text is ignored.
    VAppContext& Open(const std::string& rel) {
        ctx = std::make_unique<VAppContext>(
            dir.Engine("demo"),
            [this](int code, const std::string&, const MsgLibrary*) { shown.push_back(code); });
        EXPECT_EQ(ctx->OpenDbPart(dir.Engine("demo/" + rel)), 0);
        return *ctx;
    }
    // Needs Open first, since it uses ctx. The section decides the class that comes back: the
    // meteo one gives TNablForm, the hydro one TTreeTablesForm, and the tests cast accordingly.
    // Asked again for the same context, it returns the same window with its state.
    QDialog* Form() {
        QDialog* d = PrepareQueryWindow(&parent, *ctx, hooks);
        EXPECT_NE(d, nullptr);
        if (d) d->show();
        return d;
    }

    // Members are destroyed in reverse order, so parent, for which the windows are prepared, goes
    // before ctx and the table set inside it, and the copied folder goes last.
    test::TempDir dir;
    std::unique_ptr<VAppContext> ctx;
    QWidget parent;
    SQueryHooks hooks;
    std::vector<int> helps, shown;
    std::vector<QDialog*> opened;
    QString status;
};

// Follows the three states of the "all" box against the six selectable tables: none chosen is
// unchecked, one to five is partial, six is checked. It then takes the window through a refused
// OK, an accepted one, a second showing and a cancel.
TEST_F(QueryWindowTest, ListFormRowsAndAllTablesBox) {
    Open("meteo/DB_Part.ini");
    auto* f = dynamic_cast<TNablForm*>(Form());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), "TNablForm");
    EXPECT_EQ(f->windowTitle(), U("Подготовка запроса"));
    EXPECT_EQ(status, U("Число таблиц в базе данных: 6"));
    auto* all = Child<QCheckBox>(*f, "CK_AllTab");
    auto* ok = Child<QPushButton>(*f, "BB_OK");
    ASSERT_TRUE(all && ok);
    EXPECT_EQ(all->text(), U("Все таблицы"));
    EXPECT_EQ(ok->toolTip(), U("Ваполнить выборку"));
    EXPECT_EQ(Child<QPushButton>(*f, "BT_Keys")->toolTip(), U("Уточнить набор признаков"));
    EXPECT_EQ(Child<QLabel>(*f, "LB_Keys")->text(), U("Нестандартный набор признаков"));
    auto* temp = Child<QCheckBox>(*f, "CK_Tab3");
    auto* tempDots = Child<QPushButton>(*f, "BT_Tab3");
    auto* pribor = Child<QCheckBox>(*f, "CK_Tab7");
    ASSERT_TRUE(temp && tempDots && pribor);
    EXPECT_EQ(temp->text(), U("Температура"));
    // The section has a seventh row that cannot be chosen. It stays out of the total of 6 in the
    // status text and out of what the "all" box ticks, so "all" means six here.
    EXPECT_FALSE(pribor->isEnabled());
    // The dots button of a row is usable only while its table is chosen; the click on the box
    // below enables it.
    EXPECT_FALSE(tempDots->isEnabled());

    Click(temp);
    EXPECT_TRUE(ctx->TabSet().UseTab[3]);
    EXPECT_TRUE(tempDots->isEnabled());
    // The choice reaches the table set on the click itself, without waiting for OK, and one table
    // out of six leaves the box in its middle state.
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
    // Grayed → checked (Qt's own cycle would go on to unchecked).
    Click(all);
    EXPECT_EQ(all->checkState(), Qt::Checked);
    EXPECT_EQ(ctx->TabSet().NumChosen, 6);
    EXPECT_FALSE(pribor->isChecked());
    Click(temp);
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
    // Unticking a row frees the slot's table at once. Anything holding a pointer to it from before
    // the click must not use it again.
    EXPECT_EQ(ctx->TabSet().Tabs[3], nullptr);
    Click(all);
    EXPECT_EQ(all->checkState(), Qt::Checked);
    // From checked the next click clears all six, so the box alternates between everything and
    // nothing; the middle state is reached only through the single rows.
    Click(all);
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    EXPECT_EQ(ctx->TabSet().NumChosen, 0);
    // Slots are numbered from 1, and the loop stops at 6 because the seventh row could not have
    // been ticked.
    for (int s = 1; s <= 6; ++s)
        EXPECT_FALSE(Child<QCheckBox>(*f, QString("CK_Tab%1").arg(s))->isChecked()) << s;

    // OK with nothing chosen: 2351, the window stays.
    shown.clear();
    Click(ok);
    EXPECT_EQ(shown, std::vector<int>{2351});
    EXPECT_TRUE(f->isVisible());
    Click(Child<QCheckBox>(*f, "CK_Tab2"));
    Click(ok);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(ctx->TabSet().NumUsed, 1);

    // Shown again, the choice is kept; the same window comes back.
    EXPECT_EQ(Form(), f);
    EXPECT_TRUE(Child<QCheckBox>(*f, "CK_Tab2")->isChecked());
    Click(Child<QPushButton>(*f, "BT_Help"));
    EXPECT_EQ(helps, std::vector<int>{50});
    // Cancel drops the choice even though an earlier OK had accepted it: both counters return to
    // 0, not to what they were when the window was shown again.
    Click(Child<QPushButton>(*f, "BT_Cancel"));
    EXPECT_EQ(f->result(), QDialog::Rejected);
    EXPECT_EQ(ctx->TabSet().NumChosen, 0);
    EXPECT_EQ(ctx->TabSet().NumUsed, 0);
}

// The section's own seven rows plus 300 added ones make the 307 boxes expected below. The window
// must stay within the screen and leave the rest to scrolling.
TEST_F(QueryWindowTest, ListFormScrollsHundredsOfTables) {
    std::string ini = test::ReadAll(dir.Path() / "demo/meteo/DB_Part.ini");
    // All the added tables name the same existing data file, so only the ini has to be written.
    for (int i = 0; i < 300; ++i)
        ini += "[T" + std::to_string(i) + "]\r\nFAMILY=TEMP\r\nPATHDAT=data\\temp.txt\r\n";
    test::WriteAll(dir.Path() / "demo/meteo/Many.ini", ini);
    Open("meteo/Many.ini");
    auto* f = dynamic_cast<TNablForm*>(Form());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Boxes.size(), 307u);
    // The height is compared with the available area of the screen the window is on, so the check
    // holds for whatever screen size the offscreen platform reports.
    EXPECT_LE(f->height(), f->screen()->availableGeometry().height());
    EXPECT_GT(f->Rows->verticalScrollBar()->maximum(), 0);
    // This row may lie outside the visible part of the scroll area. The click still works, because
    // isVisible tells whether a widget is shown, not whether it is scrolled into view, and QTest
    // delivers the event to the widget directly.
    Click(Child<QCheckBox>(*f, "CK_Tab300"));
    EXPECT_TRUE(ctx->TabSet().UseTab[300]);
}

// LB_Items lists what the table offers and LB_SelItems what the query will take. The test moves
// elements between the two, checks the columns that OK puts into the query, then opens the dialog
// for the catalogue and cancels a third opening.
TEST_F(QueryWindowTest, ElementDialogFromTheListForm) {
    Open("meteo/DB_Part.ini");
    auto* f = dynamic_cast<TNablForm*>(Form());
    ASSERT_NE(f, nullptr);
    Click(Child<QCheckBox>(*f, "CK_Tab3"));
    Click(Child<QPushButton>(*f, "BT_Tab3"));
    ASSERT_EQ(opened.size(), 1u);
    auto* items = dynamic_cast<TItemsForm*>(opened[0]);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->windowTitle(), U("Включение элементов в запрос"));
    EXPECT_EQ(Texts(items->LB_SelItems).size(), 6);  // every element of a new choice
    Click(items->SB_Clear);
    EXPECT_TRUE(Texts(items->LB_SelItems).isEmpty());
    // The rows are given backwards on purpose: the chosen list below comes out as element 1, then
    // element 4, so it follows the table's order and not the order of highlighting.
    Highlight(items->LB_Items, {4, 1});
    Click(items->SB_OK);
    const QStringList all = Texts(items->LB_Items);
    EXPECT_EQ(Texts(items->LB_SelItems), (QStringList{all[1], all[4]}));
    // Including elements also clears the highlight they were taken from, so a second press would
    // not act on them again.
    EXPECT_TRUE(items->LB_Items->selectionModel()->selectedIndexes().isEmpty());
    Highlight(items->LB_SelItems, {0});
    Click(items->SB_Del);
    EXPECT_EQ(Texts(items->LB_SelItems), (QStringList{all[4]}));
    // These two buttons change only the highlight in the left list. The chosen list still holds
    // element 4 alone, as the columns after OK show.
    Click(items->SB_SelAll);
    EXPECT_EQ(items->LB_Items->selectionModel()->selectedIndexes().size(), 6);
    Click(items->SB_UnSelAll);
    EXPECT_TRUE(items->LB_Items->selectionModel()->selectedIndexes().isEmpty());
    Click(items->BT_Help);
    EXPECT_EQ(helps, std::vector<int>{60});
    Click(items->BT_OK);
    // Columns 0, 1 and 2 stay in the output whatever is chosen, and the elements start at column
    // 3, so the single element 4 becomes column 3 + 4 = 7.
    EXPECT_EQ(ctx->TabSet().Queries[3]->OutCols, (std::vector<int>{0, 1, 2, 7}));
    // The catalogue's dialog: its first element only.
    Click(Child<QPushButton>(*f, "BT_Keys"));
    // The hook is called again, but the form reuses one dialog, which is why items can still be
    // read here after being taken from the first opening.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(Texts(items->LB_SelItems), (QStringList{Texts(items->LB_Items)[0]}));
    // Cancel: the slot's query anew.
    Click(Child<QPushButton>(*f, "BT_Tab3"));
    Click(items->BT_Cancel);
    // After the cancel the narrowed column list from the earlier OK is gone too: the slot has a
    // fresh query that takes the whole line.
    EXPECT_TRUE(ctx->TabSet().Queries[3]->WholeLine);
}

// Takes tables through both stages of the tree form: ticking nodes, counted in LB_Sel, and moving
// the ticked ones into the chosen list, counted in LB_Chs. Removing a chosen row has to undo both.
TEST_F(QueryWindowTest, TreeFormChecksIncludesAndCounts) {
    Open("hydro/DB_Part.ini");
    auto* f = dynamic_cast<TTreeTablesForm*>(Form());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), U("Выбор таблиц"));
    EXPECT_EQ(f->height(), f->screen()->availableGeometry().height() - 120);
    QTreeWidget* tree = f->TV_Tree;
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), U("Сток"));
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), U("Расходы воды"));
    // The last level-1 group is expanded at the top.
    EXPECT_TRUE(tree->topLevelItem(2)->isExpanded());
    EXPECT_FALSE(tree->topLevelItem(1)->isExpanded());
    EXPECT_EQ(Child<QToolButton>(*f, "SB_OK")->text(), U("Включить в отобранные "));

    QTreeWidgetItem* stok = tree->topLevelItem(1);
    QTreeWidgetItem* rezhim = tree->topLevelItem(2);
    ClickNode(tree, rezhim);
    EXPECT_EQ(rezhim->checkState(0), Qt::Checked);
    EXPECT_EQ(rezhim->child(0)->checkState(0), Qt::Checked);
    // The counter counts tables, not nodes: the group and its one table are both checked, yet it
    // shows 1.
    EXPECT_EQ(f->LB_Sel->text(), "1");
    // Expanding a group: the next release is not a click.
    stok->setExpanded(true);
    ClickNode(tree, stok->child(0));
    EXPECT_EQ(stok->child(0)->checkState(0), Qt::Unchecked);
    // The click above came right after the expansion and left the node unticked. This second one
    // is taken as a click, and since the table is the group's only one, the group becomes checked
    // with it.
    ClickNode(tree, stok->child(0));
    EXPECT_EQ(stok->child(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(stok->checkState(0), Qt::Checked);
    ClickNode(tree, tree->topLevelItem(0));
    EXPECT_EQ(f->LB_Sel->text(), "3");

    Click(f->SB_OK);
    // The ticks were made in the order third, second, first top-level node, but the chosen list
    // follows the order of the tree.
    EXPECT_EQ(Texts(f->LB_SelTabs),
              (QStringList{U("Гидрологические посты"), U("Расходы воды"), U("Уровни воды")}));
    EXPECT_EQ(f->LB_Chs->text(), "3");
    // Pressing again with the same ticks adds nothing: a table already in the chosen list is not
    // listed twice.
    Click(f->SB_OK);
    EXPECT_EQ(f->LB_Chs->text(), "3");
    // Removing a row: its slot goes, its node and counters follow.
    Highlight(f->LB_SelTabs, {1});
    Click(f->SB_Del);
    EXPECT_EQ(Texts(f->LB_SelTabs), (QStringList{U("Гидрологические посты"), U("Уровни воды")}));
    // The removed row 1 is the table of slot 2. Its slot, its node, the node's group and both
    // counters must all follow, or a later press of SB_OK would work from ticks that no longer
    // match the list.
    EXPECT_FALSE(ctx->TabSet().UseTab[2]);
    EXPECT_EQ(stok->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(stok->checkState(0), Qt::Unchecked);
    EXPECT_EQ(f->LB_Sel->text(), "2");
    EXPECT_EQ(f->LB_Chs->text(), "2");

    // Column and condition buttons need rows, and a highlighted one.
    Highlight(f->LB_SelTabs, {});
    shown.clear();
    Click(f->SB_ColSel);
    // Two cases have their own codes: 2350 when the list has rows but none is highlighted, and
    // 2351, further down, when the list is empty.
    EXPECT_EQ(shown, std::vector<int>{2350});
    Click(f->SB_Clear);
    EXPECT_EQ(f->LB_Chs->text(), "0");
    EXPECT_EQ(f->LB_Sel->text(), "0");
    shown.clear();
    // With an empty list the condition button and OK each report 2351, hence the code twice. No
    // dialog has been opened in the whole test, since each press was refused before the hook was
    // called.
    Click(f->SB_StrSel);
    Click(f->BB_OK);
    EXPECT_EQ(shown, (std::vector<int>{2351, 2351}));
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(opened.empty());
}

// The list form with its elements dialog and the tree form, in English and then in Russian
// again: under English their own texts hold no Cyrillic letter (the tables' captions on the
// rows are the section's and stay), without it they are as before.
TEST_F(QueryWindowTest, OwnTextsAreEnglishUnderEnglishAndRussianWithout) {
    // The texts are copied out as strings because the windows they come from are dropped before
    // anything is compared.
    struct SSeen {
        QStringList cyrillic;
        QString list, all, run, status, items, itemsOk, tree, include;
    };
    // Matches the rows by the prefix of their object names. The box for all tables is named
    // CK_AllTab, so it does not match and its text is still examined.
    const auto tableRow = [](const QObject& o) { return o.objectName().startsWith("CK_Tab"); };
    // Builds both forms from scratch and returns their texts. It uses EXPECT with an early return,
    // because the ASSERT macros can only be used in functions that return nothing; on a failure
    // the texts gathered so far come back.
    const auto look = [&] {
        SSeen seen;
        Open("meteo/DB_Part.ini");
        auto* nabl = dynamic_cast<TNablForm*>(Form());
        EXPECT_NE(nabl, nullptr);
        if (!nabl) return seen;
        seen.cyrillic << test::CyrillicOwnTexts(*nabl, tableRow);
        seen.list = nabl->windowTitle();
        seen.all = nabl->CK_AllTab->text();
        seen.run = nabl->BB_OK->toolTip();
        // Has to be read before the second form is prepared, since the hook keeps only the last
        // status text.
        seen.status = status;
        seen.items = nabl->Items->windowTitle();
        seen.itemsOk = nabl->Items->SB_OK->text();
        DropQueryWindow(&parent);  // before its table set goes with the next section
        Open("hydro/DB_Part.ini");
        auto* tree = dynamic_cast<TTreeTablesForm*>(Form());
        EXPECT_NE(tree, nullptr);
        if (!tree) return seen;
        // The conditions dialog it holds is the tables folder's, checked there.
        seen.cyrillic << test::CyrillicOwnTexts(
            *tree, [](const QObject& o) { return o.objectName() == "TCondForm"; });
        seen.tree = tree->windowTitle();
        seen.include = tree->SB_OK->text();
        // Dropped here too, so that the next call builds new windows under its own language
        // instead of getting these back, and so that no window is left on the context its Open
        // will free.
        DropQueryWindow(&parent);
        return seen;
    };
    SSeen en;
    {
        // The scope object holds English only until the block ends. The result is declared
        // outside, so it outlives the scope and the second look runs without it.
        test::EnglishScope english;
        en = look();
    }
    EXPECT_TRUE(en.cyrillic.isEmpty()) << en.cyrillic.join("\n").toStdString();
    EXPECT_EQ(en.list, "Prepare query");
    EXPECT_EQ(en.all, "All tables");
    EXPECT_EQ(en.run, "Run selection");
    EXPECT_EQ(en.status, "Tables in the database: 6");
    EXPECT_EQ(en.items, "Elements in the query");
    EXPECT_EQ(en.itemsOk, "Include in the query");
    EXPECT_EQ(en.tree, "Table selection");
    EXPECT_EQ(en.include, "Add to the chosen ");

    const SSeen ru = look();
    // This is the counterpart of the English check: it shows that the search does find Cyrillic in
    // these windows, so the empty list above means something.
    EXPECT_FALSE(ru.cyrillic.isEmpty());
    EXPECT_EQ(ru.list, QString::fromUtf8("Подготовка запроса"));
    EXPECT_EQ(ru.all, QString::fromUtf8("Все таблицы"));
    EXPECT_EQ(ru.run, QString::fromUtf8("Ваполнить выборку"));
    EXPECT_EQ(ru.status, QString::fromUtf8("Число таблиц в базе данных: 6"));
    EXPECT_EQ(ru.items, QString::fromUtf8("Включение элементов в запрос"));
    EXPECT_EQ(ru.itemsOk, QString::fromUtf8("Включить в запрос"));
    EXPECT_EQ(ru.tree, QString::fromUtf8("Выбор таблиц"));
    EXPECT_EQ(ru.include, QString::fromUtf8("Включить в отобранные "));
}

// Esc and the title bar's close end either form as "Отмена" does: the tables ticked or
// taken into the chosen list are all dropped, and the window shows none when it comes back.
TEST_F(QueryWindowTest, EscAndCloseDiscardEveryChoiceAsCancelDoes) {
    enum How { kCancel, kEsc, kClose };
    // Each of the two forms is ended in each of the three ways. The rows differ in nothing else,
    // so all six must leave the same empty state.
    const struct {
        const char* section;
        How how;
    } cases[] = {{"meteo/DB_Part.ini", kCancel}, {"meteo/DB_Part.ini", kEsc},
                 {"meteo/DB_Part.ini", kClose},  {"hydro/DB_Part.ini", kCancel},
                 {"hydro/DB_Part.ini", kEsc},    {"hydro/DB_Part.ini", kClose}};
    for (const auto& c : cases) {
        // The way of closing is printed as its number: "hydro/DB_Part.ini 1" in a failure is the
        // tree form ended with Esc.
        SCOPED_TRACE(std::string(c.section) + " " + std::to_string(c.how));
        // The window of the previous case goes first, because Open replaces the context it works
        // on.
        DropQueryWindow(&parent);
        Open(c.section);
        QDialog* d = Form();
        ASSERT_NE(d, nullptr);
        auto* list = dynamic_cast<TNablForm*>(d);
        auto* tree = dynamic_cast<TTreeTablesForm*>(d);
        if (list) {
            Click(Child<QCheckBox>(*d, "CK_Tab2"));
            Click(Child<QCheckBox>(*d, "CK_Tab3"));
        } else {
            ASSERT_NE(tree, nullptr);
            // The tree form needs two steps, a tick and the move into the chosen list, so that
            // closing has both the ticks and the list to discard.
            ClickNode(tree->TV_Tree, tree->TV_Tree->topLevelItem(0));
            Click(tree->SB_OK);
            ASSERT_EQ(tree->LB_Chs->text(), "1");
        }
        // Without this check a case that chose nothing would pass all the "nothing is left" checks
        // below.
        ASSERT_GT(ctx->TabSet().NumChosen, 0);
        QApplication::setActiveWindow(d);
        // Esc and close() do not touch the cancel button: Qt turns both into QDialog::reject. The
        // choices must therefore be dropped on that path as well, not just in the button's click.
        switch (c.how) {
            case kCancel:
                Click(Child<QPushButton>(*d, "BT_Cancel"));
                break;
            case kEsc:
                QTest::keyClick(d, Qt::Key_Escape);
                break;
            case kClose:
                d->close();
                break;
        }
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_EQ(ctx->TabSet().NumChosen, 0);
        EXPECT_EQ(ctx->TabSet().NumUsed, 0);
        // Starts at 1 because slots are numbered from 1. The flags are checked one by one besides
        // the counters, so a counter reset without its flags would show up.
        for (size_t k = 1; k < ctx->TabSet().UseTab.size(); ++k)
            EXPECT_FALSE(ctx->TabSet().UseTab[k]) << k;
        // Shown again: nothing is ticked or listed.
        ASSERT_EQ(Form(), d);
        if (list) {
            for (QCheckBox* b : list->Boxes)
                EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
            EXPECT_EQ(list->CK_AllTab->checkState(), Qt::Unchecked);
        } else {
            EXPECT_TRUE(Texts(tree->LB_SelTabs).isEmpty());
            EXPECT_EQ(tree->LB_Chs->text(), "0");
            EXPECT_EQ(tree->TV_Tree->topLevelItem(0)->checkState(0), Qt::Unchecked);
        }
        d->hide();
    }
}

// Follows one condition dialog through a failed compile, an accepted row, a table that is freed
// and loaded anew, reopening, and the limit on rows. The grid pointer taken on the way stays in
// use throughout, as the dialog and its model are kept between openings.
TEST_F(QueryWindowTest, ConditionDialogKeepsItsRowsAndTakesFreshTables) {
    Open("hydro/DB_Part.ini");
    auto* f = dynamic_cast<TTreeTablesForm*>(Form());
    ASSERT_NE(f, nullptr);
    QTreeWidgetItem* rezhim = f->TV_Tree->topLevelItem(2);
    ClickNode(f->TV_Tree, rezhim);
    Click(f->SB_OK);
    Highlight(f->LB_SelTabs, {0});
    Click(f->SB_StrSel);
    ASSERT_EQ(opened.size(), 1u);
    auto* cond = dynamic_cast<TCondForm*>(opened[0]);
    ASSERT_NE(cond, nullptr);
    EXPECT_EQ(cond->windowTitle(), U("Установка условий отбора строк"));
    EXPECT_EQ(cond->SG_Cond->model()->headerData(0, Qt::Horizontal).toString(),
              U("     Имя колонки"));
    EXPECT_EQ(cond->SG_Cond->model()->headerData(2, Qt::Horizontal).toString(), U(" &/|"));
    const VTabMemFile* tab = ctx->TabSet().Tabs[3].get();
    ASSERT_NE(tab, nullptr);
    // The next step highlights row 1 expecting this field. If the demo table changed, the test
    // stops here rather than failing later on a condition over another column.
    ASSERT_EQ(tab->Flds[1].Name, "GOD");
    Highlight(cond->LB_Items, {1});
    Click(cond->SB_OK);
    QAbstractItemModel* grid = cond->SG_Cond->model();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->index(0, 2).data().toString(), "  ;");
    // A condition that does not compile: reported, the dialog stays on the row.
    grid->setData(grid->index(0, 1), "=>2000");
    shown.clear();
    Click(cond->BT_OK);
    EXPECT_EQ(shown, std::vector<int>{2410});
    EXPECT_TRUE(cond->isVisible());
    // The dialog makes the offending row current, so the user lands on the text to correct.
    EXPECT_EQ(cond->SG_Cond->currentIndex().row(), 0);
    // A query holds one condition before any row is accepted, so the refused row leaves the count
    // at 1 and the accepted one below makes it 2. This is also why the first row's condition is
    // found at Conds[1].
    EXPECT_EQ(ctx->TabSet().Queries[3]->NCond(), 1);
    grid->setData(grid->index(0, 1), "<=2000");
    Click(cond->BT_OK);
    EXPECT_FALSE(cond->isVisible());
    EXPECT_EQ(ctx->TabSet().Queries[3]->NCond(), 2);

    // The table is freed and chosen again, after another one: the dialog works on the new
    // table and query (the old ones are gone), and shows no rows for them.
    Click(f->SB_Clear);
    QTreeWidgetItem* stok = f->TV_Tree->topLevelItem(1);
    ClickNode(f->TV_Tree, stok);
    ClickNode(f->TV_Tree, rezhim);
    Click(f->SB_OK);
    // The list again follows the tree although the nodes were clicked in list order this time. The
    // table of slot 3, row 0 the first time, is now row 1, so the highlight moves with it.
    ASSERT_EQ(Texts(f->LB_SelTabs), (QStringList{U("Расходы воды"), U("Уровни воды")}));
    Highlight(f->LB_SelTabs, {1});
    Click(f->SB_StrSel);
    ASSERT_EQ(opened.size(), 2u);
    // The earlier "<=2000" row belonged to the freed table and must not reappear for the one now
    // in the same slot.
    EXPECT_EQ(grid->rowCount(), 0);
    Highlight(cond->LB_Items, {1});
    Click(cond->SB_OK);
    grid->setData(grid->index(0, 1), ">2000");
    Click(cond->BT_OK);
    ASSERT_EQ(ctx->TabSet().Queries[3]->NCond(), 2);
    // The operator proves that the condition comes from the new ">2000" row and not from the old
    // "<=2000". The other table's query keeps its initial single condition, so the dialog wrote to
    // the highlighted slot alone.
    EXPECT_EQ(ctx->TabSet().Queries[3]->Conds[1].Op1, '>');
    EXPECT_EQ(ctx->TabSet().Queries[2]->NCond(), 1);
    Highlight(f->LB_SelTabs, {1});

    // Reopened, the grid shows the rows that made the query; deleting one and OK drops its
    // condition instead of keeping it.
    Click(f->SB_StrSel);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->index(0, 1).data().toString(), ">2000");
    // SB_Del works on the grid's current row, so one is made current before the press.
    cond->SG_Cond->setCurrentIndex(grid->index(0, 1));
    Click(cond->SB_Del);
    Click(cond->BT_OK);
    EXPECT_EQ(ctx->TabSet().Queries[3]->NCond(), 1);

    // At most 100 rows.
    Click(f->SB_StrSel);
    // Each press adds a row for every highlighted field. With four fields, 30 presses would ask
    // for 120 rows, so the limit is reached well before the loop ends.
    for (int i = 0; i < 30; ++i) {
        cond->LB_Items->selectAll();
        Click(cond->SB_OK);
    }
    EXPECT_EQ(grid->rowCount(), 100);
    // Codes have been gathering since the last clear and the later presses of the loop may each
    // report, so the code is searched for instead of comparing the whole list.
    EXPECT_NE(std::find(shown.begin(), shown.end(), 2411), shown.end());
    Click(cond->BT_Help);
    EXPECT_EQ(helps, std::vector<int>{65});
    Click(cond->BT_Cancel);
    // Cancel empties the grid, and none of its 100 rows reaches the query, which stays at its
    // initial one condition.
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(ctx->TabSet().Queries[3]->NCond(), 1);
}

TEST_F(QueryWindowTest, TreeFormTakesTheMainFontAndF1OpensHelp) {
    Open("hydro/DB_Part.ini");
    QFont font(QStringLiteral("Liberation Mono"), 13);
    // Has to be set before Form, which passes the hooks on when the window is prepared.
    hooks.font = font;
    auto* f = dynamic_cast<TTreeTablesForm*>(Form());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->TV_Tree->font().pointSize(), 13);
    EXPECT_EQ(f->LB_SelTabs->font().pointSize(), 13);
    EXPECT_NE(f->SB_OK->font().pointSize(), 13);  // only the tree and the list
    QTest::keyClick(f, Qt::Key_F1);
    // Both dialogs are built directly and given the same help hook as the form, so their codes
    // land in helps behind the form's.
    TCondForm cond(&ctx->Err(), nullptr, hooks.help);
    cond.show();
    QTest::keyClick(&cond, Qt::Key_F1);
    TItemsForm items(ctx->TabSet(), nullptr, hooks.help);
    items.show();
    QTest::keyClick(&items, Qt::Key_F1);
    // F1 in the condition dialog gives 60, while its help button gives 65 in the test before; the
    // two are separate paths.
    EXPECT_EQ(helps, (std::vector<int>{50, 60, 60}));
}

// Hints: a node or chosen row wider than its view shows its text, a short one none.
TEST_F(QueryWindowTest, TreeFormHintsOnlyForCutTexts) {
    std::string ini = test::ReadAll(dir.Path() / "demo/hydro/DB_Part.ini");
    const std::string longName(400, 'x');
    // Keeps the head of the ini and replaces the groups by a single one with two tables: the short
    // "Cat" at child 0 and the 400-letter name at child 1, wider than the view.
    ini = ini.substr(0, ini.find("[#1")) + "[#1 A]\r\n[Cat]\r\n[" + longName +
          "]\r\nFAMILY=RASH\r\nPATHDAT=data\\rash.txt\r\n";
    test::WriteAll(dir.Path() / "demo/hydro/Long.ini", ini);
    Open("hydro/Long.ini");
    auto* f = dynamic_cast<TTreeTablesForm*>(Form());
    ASSERT_NE(f, nullptr);
    QTreeWidgetItem* group = f->TV_Tree->topLevelItem(0);
    // The only level-1 group is also the last one, so it opens expanded. The rectangles of its
    // children, used below, are valid only while they are shown.
    ASSERT_TRUE(group->isExpanded());
    QTreeWidgetItem* cut = group->child(1);
    // Asks the form directly for the hint at a point, in the coordinates of the given viewport, so
    // the rest of the test does not depend on tooltip timing.
    auto hintAt = [f](QWidget* viewport, QPoint at) {
        return viewport == f->TV_Tree->viewport() ? f->TreeHint(at) : f->RowHint(at);
    };
    // The hint event shows it.
    QHelpEvent e(QEvent::ToolTip, f->TV_Tree->visualItemRect(cut).center(),
                 f->TV_Tree->viewport()->mapToGlobal(f->TV_Tree->visualItemRect(cut).center()));
    // The event is sent by hand, as no real mouse rests on the node. sendEvent returns after it is
    // handled, so the tooltip's text can be read on the next line.
    QApplication::sendEvent(f->TV_Tree->viewport(), &e);
    EXPECT_EQ(QToolTip::text(), QString::fromLatin1(longName.c_str()));
    EXPECT_EQ(hintAt(f->TV_Tree->viewport(), f->TV_Tree->visualItemRect(cut).center()),
              QString::fromLatin1(longName.c_str()));
    EXPECT_EQ(hintAt(f->TV_Tree->viewport(), f->TV_Tree->visualItemRect(group->child(0)).center()),
              QString());
    // Ticking the group takes both of its tables, which puts the short text in row 0 and the long
    // one in row 1 of the chosen list.
    ClickNode(f->TV_Tree, group);
    Click(f->SB_OK);
    ASSERT_EQ(f->LB_SelTabs->model()->rowCount(), 2);
    const QModelIndex row1 = f->LB_SelTabs->model()->index(1, 0);
    EXPECT_EQ(hintAt(f->LB_SelTabs->viewport(), f->LB_SelTabs->visualRect(row1).center()),
              QString::fromLatin1(longName.c_str()));
    const QModelIndex row0 = f->LB_SelTabs->model()->index(0, 0);
    EXPECT_EQ(hintAt(f->LB_SelTabs->viewport(), f->LB_SelTabs->visualRect(row0).center()),
              QString());
}

// A query chosen in the windows gives the files korvat-cli select gives for it.
TEST_F(QueryWindowTest, WindowsQueryMatchesTheCommandLine) {
    Open("meteo/DB_Part.ini");
    auto* f = dynamic_cast<TNablForm*>(Form());
    ASSERT_NE(f, nullptr);
    Click(Child<QCheckBox>(*f, "CK_Tab2"));
    Click(Child<QCheckBox>(*f, "CK_Tab3"));
    Click(Child<QPushButton>(*f, "BT_Tab3"));
    auto* items = dynamic_cast<TItemsForm*>(opened.at(0));
    ASSERT_NE(items, nullptr);
    // A new choice starts with every element taken, so the list is emptied before the two wanted
    // ones are added.
    Click(items->SB_Clear);
    Highlight(items->LB_Items, {1, 3});  // TS and TN
    Click(items->SB_OK);
    Click(items->BT_OK);
    // The row conditions of the list form's tables come from the same dialog.
    TCondForm cond(&ctx->Err());
    VTabSet& set = ctx->TabSet();
    // Binds the dialog to slot 3 by hand: its number, its table, its query and the place in the
    // set where its rows are kept. This has to come after the table is chosen, since only then do
    // the table and the query exist.
    cond.Init(3, set.Tabs[3].get(), set.Queries[3].get(), &set.CondRows[3]);
    cond.show();
    Highlight(cond.LB_Items, {1});
    Click(cond.SB_OK);
    // The same text as in the third part of the --cond argument below; row 1 of the field list is
    // the GOD column named there.
    cond.SG_Cond->model()->setData(cond.SG_Cond->model()->index(0, 1), "=[2016,2017]");
    Click(cond.BT_OK);
    Click(Child<QPushButton>(*f, "BB_OK"));
    ASSERT_EQ(f->result(), QDialog::Accepted);

    std::vector<std::string> entries;
    ASSERT_EQ(ctx->ReadKeyFile(dir.Engine("demo/stations.txt"), entries), 0);
    const SKeyList keys = ctx->ResolveKeys(entries);
    ASSERT_FALSE(keys.Keys.empty());
    // The run reloads as the main window's run does.
    ASSERT_EQ(set.ReloadTabs(), 0);
    ASSERT_EQ(ctx->Run(keys.Keys, false), 0);
    test::TempDir a, b;
    std::vector<SSavedResult> saved;
    ASSERT_EQ(ctx->SaveResults(a.Engine(), true, true, saved), 0);
    // One result for each chosen table, slots 2 and 3.
    ASSERT_EQ(saved.size(), 2u);

    // States the same query in arguments: the tables 2 and 3, the elements TS and TN for rows 1
    // and 3 of the dialog, the same year range and the same station file.
    const auto cli = test::RunCliCaptured(
        {"select", "--db-part", (dir.Path() / "demo/meteo/DB_Part.ini").string(), "--keys",
         (dir.Path() / "demo/stations.txt").string(), "--table", "2", "--table", "3", "--items",
         "3:TS,TN", "--cond", "3:GOD:=[2016,2017]", "--format", "html", "--out",
         b.Path().string()});
    ASSERT_EQ(cli.status, 0) << cli.err;
    int files = 0;
    for (const auto& e : fs::directory_iterator(a.Path())) {
        ++files;
        const std::string mine = test::ReadAll(e.path());
        EXPECT_EQ(mine, test::ReadAll(b.Path() / e.path().filename())) << e.path().filename();
        // Two empty files would compare equal, so each must also have some real length.
        EXPECT_GT(mine.size(), 100u);
    }
    EXPECT_EQ(files, 2);
    // The loop goes through the windows' folder only. Counting the other one as well catches a
    // file that only the command line wrote.
    EXPECT_EQ(std::distance(fs::directory_iterator(b.Path()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace korvat
