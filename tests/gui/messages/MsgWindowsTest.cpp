#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>

#include "WindowTestUtil.h"
#include "gui/messages/MsgErrForm.h"
#include "gui/messages/MsgYNC.h"
#include "gui/messages/ProgressForm.h"
#include "gui/messages/WaitMsg.h"
#include "platform/Cp1251.h"
#include "platform/MsgLibrary.h"
#include "platform/QtText.h"
#include "table/QtMetrics.h"
#include "table/VTabMemFile.h"

namespace korvat {
namespace {

TEST(MsgWindows, LayoutRules) {
    // 2 line breaks: three lines as given; width from the longest line.
    SMsgLayout l = LayoutMsg(QStringLiteral("a\n") + QString(60, 'x') + QStringLiteral("\nb"), 15,
                             75, 25, false, 40);
    EXPECT_EQ(l.lines, 3);
    EXPECT_EQ(l.width, 60 * 15 * 2 / 3);
    EXPECT_EQ(l.labelWidth, l.width + 8);
    EXPECT_EQ(l.windowWidth, l.width + 8 + 16);
    EXPECT_EQ(l.panelTop, 8 + 20 + 3 * 17);
    EXPECT_EQ(l.windowHeight, l.panelTop + 25 + 40);
    EXPECT_EQ(l.panelLeft, (l.windowWidth - 75) / 2);
    // A one-line text gets an empty first line and at least 300 pixels.
    l = LayoutMsg(QStringLiteral("short"), 15, 75, 25, false, 40);
    EXPECT_EQ(l.text, QStringLiteral("\nshort"));
    EXPECT_EQ(l.lines, 3);
    EXPECT_EQ(l.width, 300);
    // The question window measures a multi-line text after its first line.
    l = LayoutMsg(QString(100, 'q') + QStringLiteral("\nab\ncd\nef"), 15, 75, 25, true, 34);
    EXPECT_EQ(l.lines, 4);
    EXPECT_EQ(l.width, 300);
    EXPECT_EQ(l.windowHeight, l.panelTop + 25 + 34);
}

TEST(MsgWindows, MessageWindowTakesCaptionsFromTheLibrary) {
    MsgLibrary lib({{2000, W("Тровик")}, {2001, W("Ясно")}});
    TMsgErrForm form(nullptr, &lib);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Тровик"));
    EXPECT_EQ(form.BT_Yes->text(), QStringLiteral("Ясно"));
    const SMsgLayout l = form.Prepare(W("Одна строка"));
    EXPECT_EQ(form.LB_Msg->text(), QStringLiteral("\nОдна строка"));
    EXPECT_EQ(form.width(), l.windowWidth);
    EXPECT_EQ(form.height(), l.windowHeight);
    TMsgErrForm plain(nullptr, nullptr);
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Trovik"));
    EXPECT_EQ(plain.BT_Yes->text(), QStringLiteral("OK"));
}

TEST(MsgWindows, QuestionShowsTheChosenButtonsInOrder) {
    TMsgYNCForm form(nullptr, false);
    form.Prepare(W("Заменить список?"), "CY");
    EXPECT_FALSE(form.BT_Yes->isHidden());
    EXPECT_FALSE(form.BT_Cancel->isHidden());
    EXPECT_TRUE(form.BT_All->isHidden());
    EXPECT_TRUE(form.BT_No->isHidden());
    EXPECT_EQ(form.BT_Yes->text(), QStringLiteral("&Да"));
    EXPECT_EQ(form.BT_Cancel->text(), QStringLiteral("&Отказ"));
    EXPECT_EQ(form.BT_Cancel->x() - (form.BT_Yes->x() + form.BT_Yes->width()), 8);
    form.Prepare("?", "YANC");
    EXPECT_LT(form.BT_Yes->x(), form.BT_All->x());
    EXPECT_LT(form.BT_All->x(), form.BT_No->x());
    EXPECT_LT(form.BT_No->x(), form.BT_Cancel->x());
    // The buttons end the dialog with their results.
    form.BT_No->click();
    EXPECT_EQ(form.result(), TMsgYNCForm::mrNo);
    form.BT_All->click();
    EXPECT_EQ(form.result(), TMsgYNCForm::mrAll);
}

TEST(MsgWindows, WaitNoticeBlinks) {
    TWaitMsgForm form(nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Подождите, пожалуйста"));
    EXPECT_EQ(form.LB_Msg->text(), QStringLiteral("Выполняется инициализация каталога"));
    EXPECT_TRUE(form.LB_Msg->font().bold());
    EXPECT_EQ(form.Timer->interval(), 300);
    form.show();
    EXPECT_TRUE(form.LB_Msg->isVisible());
    EXPECT_NE(form.LB_Msg->styleSheet().indexOf(QStringLiteral("red")), -1);
    form.Tick();
    EXPECT_FALSE(form.LB_Msg->isVisible());
    EXPECT_NE(form.LB_Msg->styleSheet().indexOf(QStringLiteral("green")), -1);
    form.Tick();
    EXPECT_TRUE(form.LB_Msg->isVisible());
    EXPECT_NE(form.LB_Msg->styleSheet().indexOf(QStringLiteral("red")), -1);
}

TEST(QtMetrics, HeaderGeometryWithARealFont) {
    // Header cells laid out with Qt's metrics are as wide as their widest caption line.
    VTabMemFile t({{"A", 3, 0, 2, 0, 0, ""}}, {{1, -1, ""}, {2, 0, W("Температура\\воздуха")}});
    t.HeadFont = SFontDesc{"Liberation Sans", 10, 204, 0};
    VQtMetrics m;
    t.FormHeadDsc(m);
    ASSERT_EQ(t.HeadCells.size(), 2u);
    EXPECT_GE(t.HeadCells[1].W, m.Width(t.HeadFont, W("Температура")));
    EXPECT_GT(m.Width(t.HeadFont, "WWWW"), m.Width(t.HeadFont, "W"));
    EXPECT_GT(t.HeadCells[1].H, m.Height(t.HeadFont, "A"));  // two lines
}

TEST(ProgressWindow, ShowsItselfAfterAMomentAndStopsTheJobOnCancelOrEsc) {
    QWidget owner;
    // A job over before the moment has passed never shows a window.
    {
        TProgressForm quick(&owner, QStringLiteral("Job"), 60'000);
        quick.Begin(W("Печать страниц"), 10);
        for (int i = 1; i <= 10; ++i) quick.Step(i);
        EXPECT_FALSE(quick.Dialog()->isVisible());
        EXPECT_FALSE(quick.Cancelled());
    }
    // A long one: the window with what it does and how far it is, modal to everything.
    for (const char* how : {"button", "esc", "close"}) {
        TProgressForm p(&owner, QStringLiteral("Job"), 0);
        p.Begin(W("Печать страниц"), 200);
        ASSERT_TRUE(p.Dialog()->isVisible());
        EXPECT_EQ(p.Dialog()->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(p.LB_What->text(), QString::fromUtf8("Печать страниц"));
        EXPECT_EQ(p.BT_Cancel->text(), QString::fromUtf8("Отмена"));
        QTest::qWait(120);  // the window is looked at a few times a second
        p.Step(50);
        EXPECT_EQ(p.PB_Progress->value(), p.PB_Progress->maximum() / 4);
        EXPECT_FALSE(p.Cancelled());
        if (std::string(how) == "button")
            QTest::mouseClick(p.BT_Cancel, Qt::LeftButton);
        else if (std::string(how) == "esc")
            QTest::keyClick(p.Dialog(), Qt::Key_Escape);
        else
            p.Dialog()->close();
        EXPECT_TRUE(p.Cancelled()) << how;
        EXPECT_TRUE(p.Dialog()->isVisible()) << how;  // the job closes it when it stops
    }
    TProgressForm dlg(&owner, QStringLiteral("Job"), 0);
    // A stage that must not stop half way: no cancel then.
    dlg.Begin("", 0);
    EXPECT_EQ(dlg.PB_Progress->maximum(), 0);  // unknown length: a moving bar
    dlg.SetCancellable(false);
    EXPECT_FALSE(dlg.BT_Cancel->isEnabled());
    QTest::keyClick(dlg.Dialog(), Qt::Key_Escape);
    EXPECT_FALSE(dlg.Cancelled());
    dlg.SetCancellable(true);
    dlg.Cancel();
    EXPECT_TRUE(dlg.Cancelled());
}

// The engine's stages are shown in the window's language; a name in them (a file's) as it is,
// even when it looks like a placeholder itself.
TEST(ProgressWindow, TheEnginesStagesAreShownInTheWindowsLanguage) {
    struct Case {
        const char *what, *name, *russian, *english;
    };
    const Case cases[] = {
        {"Печать страниц", "", "Печать страниц", "Printing pages"},
        {"Чтение таблиц", "", "Чтение таблиц", "Reading the tables"},
        {"Подготовка результатов", "", "Подготовка результатов", "Preparing the results"},
        {"Построение диаграммы", "", "Построение диаграммы", "Building the diagram"},
        {"Запись %1", "осадки.txt", "Запись осадки.txt", "Writing осадки.txt"},
        {"Запись %1", "a%1b %2.htm", "Запись a%1b %2.htm", "Writing a%1b %2.htm"},
        // A stage that is not marked for translation is shown as the engine wrote it.
        {"Своя стадия", "", "Своя стадия", "Своя стадия"},
    };
    QWidget owner;
    for (const bool english : {false, true}) {
        std::optional<test::EnglishScope> scope;
        if (english) scope.emplace();
        for (const Case& c : cases) {
            TProgressForm p(&owner, QStringLiteral("Job"), 0);
            p.Begin(W(c.what), 10, W(c.name));
            EXPECT_EQ(p.LB_What->text().toStdString(), english ? c.english : c.russian) << c.what;
        }
    }
}

}  // namespace
}  // namespace korvat

namespace {
// Every window test ends with no modal-dialog watcher of its own left running.
class DropWatchersAtTestEnd : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { korvat::test::DropModalWatchers(); }
};
}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DropWatchersAtTestEnd);
    return RUN_ALL_TESTS();
}
