/*
 * Checks the message, question and wait windows and the heading metrics with real Qt widgets and
 * fonts, but without a user. LayoutMsg is tested as plain arithmetic on numbers handed to it. The
 * forms are built directly and never run modally; Prepare lays a text out on a form, and its
 * labels, buttons and size are read back afterwards. The main function prepares the Qt platform
 * and the application object before the first test, since no widget can be created without them,
 * and adds a listener that cleans up after each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "WindowTestUtil.h"
#include "messages/MsgYNC.h"
#include "messages/VMsgErr.h"
#include "messages/WaitMsg.h"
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
    // Each character counts 15 * 2 / 3 = 10 pixels, so 60 of them give 600, the label 608 and the
    // window 624. The division must come last: 2 / 3 by itself is 0 in integers.
    EXPECT_EQ(l.width, 60 * 15 * 2 / 3);
    EXPECT_EQ(l.labelWidth, l.width + 8);
    EXPECT_EQ(l.windowWidth, l.width + 8 + 16);
    // Three lines of 17 below 8 + 20 put the panel at 79, and the height is 79 + 25 + 40 = 144.
    // panelLeft is (624 - 75) / 2 = 274, with the half pixel cut off.
    EXPECT_EQ(l.panelTop, 8 + 20 + 3 * 17);
    EXPECT_EQ(l.windowHeight, l.panelTop + 25 + 40);
    EXPECT_EQ(l.panelLeft, (l.windowWidth - 75) / 2);
    // A one-line text gets an empty first line and at least 300 pixels.
    l = LayoutMsg(QStringLiteral("short"), 15, 75, 25, false, 40);
    EXPECT_EQ(l.text, QStringLiteral("\nshort"));
    // The text holds one break but counts as three lines. Its five characters need only 50 pixels,
    // so the minimum of 300 decides.
    EXPECT_EQ(l.lines, 3);
    EXPECT_EQ(l.width, 300);
    // The question window measures a multi-line text after its first line.
    l = LayoutMsg(QString(100, 'q') + QStringLiteral("\nab\ncd\nef"), 15, 75, 25, true, 34);
    EXPECT_EQ(l.lines, 4);
    // The first line would need 1000 pixels. The longest line after it needs 20 and is raised to
    // 300, so a width that included the first line would fail here.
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
    // The size is compared with the layout Prepare returned, so the test holds whatever font the
    // machine supplies.
    EXPECT_EQ(form.width(), l.windowWidth);
    EXPECT_EQ(form.height(), l.windowHeight);
    TMsgErrForm plain(nullptr, nullptr);
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Trovik"));
    EXPECT_EQ(plain.BT_Yes->text(), QStringLiteral("OK"));
}

TEST(MsgWindows, QuestionShowsTheChosenButtonsInOrder) {
    TMsgYNCForm form(nullptr, false);
    // The letters choose the buttons but not their places: "CY" still puts Yes to the left of
    // Cancel.
    form.Prepare(W("Заменить список?"), "CY");
    // isHidden reads the button's own flag; isVisible would be false for every button here,
    // because the form itself was not shown.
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
    // Tick is called by hand. No event loop runs between these calls, so the timer cannot slip in
    // a tick of its own, and two ticks lead back to the first state.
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
    // Metrics that gave one constant width would pass the check above but not this one.
    EXPECT_GT(m.Width(t.HeadFont, "WWWW"), m.Width(t.HeadFont, "W"));
    EXPECT_GT(t.HeadCells[1].H, m.Height(t.HeadFont, "A"));  // two lines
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
    // QApplication picks its platform while it is constructed, so the variable must be set before;
    // a value the caller has set is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DropWatchersAtTestEnd);
    return RUN_ALL_TESTS();
}
