// The completeness diagram window offscreen: its controls, frozen headers, hint, options
// and saving.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <optional>

#include <filesystem>

#include "TestUtil.h"
#include "WindowTestUtil.h"
#include "charts/FulGapPicture.h"
#include "charts/FulGapStats.h"
#include "gui/OwnTexts.h"
#include "gui/charts/ColLegend.h"
#include "gui/charts/FulGapForm.h"
#include "gui/charts/OptsFG.h"
#include "gui/messages/MsgYNC.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/JpegImage.h"
#include "session/VConfig.h"

namespace fs = std::filesystem;

namespace korvat {
namespace {

// The offsets add up the field widths alone, while the sample lines put a blank after each value.
// The second field GodB has offset 5 but its "1900" starts at character 6, and the third, MesB,
// has offset 9 but starts at character 11. Whoever changes a width must shift the offsets of the
// fields after it.
STabFld Fd(const char* name, int o, int w) {
    STabFld f;
    f.Name = name;
    f.O = o;
    f.W = w;
    f.FullName = name;
    return f;
}

// Many stations over a century: larger than the room, so both bars scroll.
std::unique_ptr<TFulGapForm> MakeForm(VConfig& cfg, VError* err = nullptr) {
    // p holds one line per station with the first and last month of its observations, g one line
    // per station and year with the days missing in each month.
    SFulGapTable p, g;
    p.Flds = {Fd("ST", 0, 5), Fd("GodB", 5, 4), Fd("MesB", 9, 2), Fd("GodE", 11, 4),
              Fd("MesE", 15, 2)};
    g.Flds = {Fd("ST", 0, 5), Fd("God", 5, 4)};
    // The twelve month columns share the name "N", so only their order tells them apart: January
    // has offset 9, December 9 + 3 * 11 = 42.
    for (int m = 0; m < 12; ++m) g.Flds.push_back(Fd("N", 9 + 3 * m, 3));
    p.Used = g.Used = true;
    for (int s = 0; s < 200; ++s) {
        // Keys run from 10000 to 10199, so each fills the five characters of ST and both tables
        // list the stations in the same ascending order.
        const std::string key = std::to_string(10000 + s);
        p.Lines.push_back(key + " 1900 01 2000 12 ");
        // In 1950 all 31 days of January are missing and no others. The hint test and the 99 %
        // test count on exactly this gap.
        g.Lines.push_back(key + " 1950  31   0   0   0   0   0   0   0   0   0   0   0 ");
    }
    auto w = std::make_unique<TFulGapForm>(p, g, "1,1", 5, QFont("Courier New", 9), cfg, err,
                                           QStringLiteral("Периоды наблюдений"));
    // The scrolling test takes these 1000 pixels as the upper bound of the window's width, and it
    // needs both bars to have a range, so a larger room or a shorter table may break it.
    w->SetRoom(QSize(1000, 700));
    w->Place();
    return w;
}

TEST(FulGapFormTest, ControlsAreNamedAndCaptioned) {
    VConfig cfg;
    auto w = MakeForm(cfg);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Периоды наблюдений"));
    EXPECT_EQ(w->GetColLeg->text(), QStringLiteral("Показать цветовую легенду"));
    EXPECT_EQ(w->Opts->text(), QStringLiteral("Настройка"));
    EXPECT_EQ(w->Save->text(), QStringLiteral("Сохранить"));
    EXPECT_EQ(w->SelStations->text(), QStringLiteral("Отобрать станции..."));
    // These widgets are looked up by object name, so renaming an object fails here even when the
    // member keeps its name.
    for (const char* n : {"IM_H_Stn", "IM_H_FulGap", "IM_Stn", "IM_FulGap", "SB_V", "SB_H"})
        EXPECT_NE(w->findChild<QWidget*>(n), nullptr) << n;
    // What the tool bar shows keeps the caption whole, its "..." too.
    for (QAction* a : {w->GetColLeg, w->Opts, w->Save, w->SelStations}) {
        // QAction drops a trailing "..." when it derives its icon text, and a tool button shows
        // the icon text. The button is therefore compared with the full text of the action, which
        // "Отобрать станции..." would fail if the icon text were left to Qt.
        auto* b = qobject_cast<QToolButton*>(w->TB_Main->widgetForAction(a));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), a->text());
    }
    // The legend and the options window exist as soon as the diagram window does; neither has been
    // opened at this point.
    EXPECT_EQ(w->Legend()->windowTitle(), QStringLiteral("Цветовая легенда"));
    EXPECT_EQ(w->OptsForm()->windowTitle(), QStringLiteral("Настройка"));
}

// The diagram window with its colour legend and options, the stations dialog and the save
// dialog's own captions, made under English and then in Russian again: no Cyrillic letter
// under English, the Russian captions without it.
TEST(FulGapFormTest, OwnTextsAreEnglishUnderEnglishAndRussianWithout) {
    // The texts are copied out as plain values because the windows are gone when look returns, and
    // the comparisons run after the English scope has ended.
    struct SSeen {
        QStringList cyrillic;
        QString colours, kept, stations, percent, saveAs, bmp;
    };
    const auto look = [] {
        SSeen seen;
        VConfig cfg;
        auto w = MakeForm(cfg);
        // MakeForm gives a Russian caption whatever the language, and the search for Cyrillic
        // would count it under English too.
        w->setWindowTitle(QString());  // the caller's caption, the result table's
        // The label with the number of stations kept is read below, so a selection has to be made
        // first.
        w->KeepStations(50);
        for (QWidget* window : {static_cast<QWidget*>(w.get()), static_cast<QWidget*>(w->Legend()),
                                static_cast<QWidget*>(w->OptsForm())})
            seen.cyrillic << test::CyrillicOwnTexts(*window);
        seen.colours = w->GetColLeg->text();
        seen.kept = w->LB_Kept->text();
        // The watcher is set before the call because SelStationsExecute does not return while its
        // modal dialog is open. It must also close the dialog, or the test would hang.
        test::WhenModal([&](QDialog* d) {
            seen.cyrillic << test::CyrillicOwnTexts(*d);
            seen.stations = d->windowTitle();
            // Without a label the text stays empty, and the comparison after look fails instead of
            // a null pointer being read here.
            if (auto* l = d->findChild<QLabel*>()) seen.percent = l->text();
            d->reject();
        });
        w->SelStationsExecute();
        test::WhenModal([&](QDialog* d) {
            if (auto* fd = qobject_cast<QFileDialog*>(d)) {
                // The labels of the file dialog are asked for one by one through labelText.
                for (auto label : {QFileDialog::LookIn, QFileDialog::FileName,
                                   QFileDialog::FileType, QFileDialog::Accept, QFileDialog::Reject})
                    if (test::HasCyrillic(fd->labelText(label)))
                        seen.cyrillic << fd->labelText(label);
                seen.saveAs = fd->windowTitle();
                seen.bmp = fd->nameFilters().value(0);
            }
            d->reject();
        });
        w->SaveExecute();
        // The watchers capture seen by reference. One whose dialog never came must not outlive
        // this call.
        test::DropModalWatchers();
        return seen;
    };
    SSeen en;
    {
        // The block ends the English scope before look runs the second time, so that run sees the
        // Russian captions.
        test::EnglishScope english;
        en = look();
    }
    EXPECT_TRUE(en.cyrillic.isEmpty()) << en.cyrillic.join("\n").toStdString();
    EXPECT_EQ(en.colours, "Show the colour legend");
    // Only the first 16 characters are compared, since the number of stations follows them.
    // "Stations chosen:" is 16 long with its colon, "Отобрано станций" 16 without one.
    EXPECT_EQ(en.kept.left(16), "Stations chosen:");
    EXPECT_EQ(en.stations, "Choose stations");
    EXPECT_EQ(en.percent, "Data completeness at least, %");
    EXPECT_EQ(en.saveAs, "Save");
    EXPECT_EQ(en.bmp, "24-bit bitmap (*.bmp)");

    const SSeen ru = look();
    // The counter-check: if the search found nothing in the Russian windows either, the empty list
    // under English would prove nothing.
    EXPECT_FALSE(ru.cyrillic.isEmpty());
    EXPECT_EQ(ru.colours, QString::fromUtf8("Показать цветовую легенду"));
    EXPECT_EQ(ru.kept.left(16), QString::fromUtf8("Отобрано станций"));
    EXPECT_EQ(ru.stations, QString::fromUtf8("Отобрать станции"));
    EXPECT_EQ(ru.percent, QString::fromUtf8("Полнота данных не менее, %"));
    EXPECT_EQ(ru.saveAs, QString::fromUtf8("Сохранить"));
    EXPECT_EQ(ru.bmp, QString::fromUtf8("24-разрядный рисунок (*.bmp)"));
}

TEST(FulGapFormTest, ScrollingMovesTheDiagramUnderFrozenHeaders) {
    VConfig cfg;
    auto w = MakeForm(cfg);
    w->show();
    // Both bars need a range, otherwise the values set below would be cut to 0 and the offsets
    // would prove nothing.
    ASSERT_GT(w->SB_V->maximum(), 0);
    ASSERT_GT(w->SB_H->maximum(), 0);
    EXPECT_EQ(w->SB_H->singleStep(), w->Diagram().YearWidth());
    EXPECT_LE(w->width(), 1000);
    w->SB_H->setValue(3 * w->Diagram().YearWidth());
    w->SB_V->setValue(50);
    // The diagram follows both bars, the year header only the horizontal one, the station column
    // only the vertical one, and the corner neither.
    EXPECT_EQ(w->IM_FulGap->Offset(), QPoint(3 * w->Diagram().YearWidth(), 50));
    EXPECT_EQ(w->IM_H_FulGap->Offset(), QPoint(3 * w->Diagram().YearWidth(), 0));
    EXPECT_EQ(w->IM_Stn->Offset(), QPoint(0, 50));
    EXPECT_EQ(w->IM_H_Stn->Offset(), QPoint(0, 0));
    // What is on the screen is the diagram's part at the offset.
    const QImage shown = w->IM_FulGap->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The expected image is drawn anew from the same diagram, at the same offset and in the size
    // grabbed. Both sides must be RGB32, because QImage also compares the format.
    const QImage want =
        VFulGapPicture(w->Diagram())
            .RenderDiagram(3 * w->Diagram().YearWidth(), 50, shown.width(), shown.height());
    EXPECT_EQ(shown, want);
}

TEST(FulGapFormTest, APartOfAPictureUncoveredIsPaintedWhereItBelongs) {
    VConfig cfg;
    auto w = MakeForm(cfg);
    w->show();
    // With both bars away from 0, widget and picture coordinates differ, so a mix-up of the two
    // shows in the comparison.
    w->SB_H->setValue(2 * w->Diagram().YearWidth());
    w->SB_V->setValue(30);
    // Another window or a tip going away repaints a small part only.
    for (TFgPicture* pic : {w->IM_H_Stn, w->IM_H_FulGap, w->IM_Stn, w->IM_FulGap}) {
        const QRect part(10, 6, 30, 8);
        const QImage whole = pic->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // grab(part) asks the widget to paint this rectangle alone. A paint handler that put the
        // picture's own corner at the corner of the exposed part would differ from the same cut of
        // the whole.
        const QImage some = pic->grab(part).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(some, whole.copy(part)) << pic->objectName().toStdString();
    }
}

TEST(FulGapFormTest, KeysAndTheWheelScrollTheDiagram) {
    VConfig cfg;
    auto w = MakeForm(cfg);
    w->show();
    const int row = w->SB_V->singleStep(), year = w->Diagram().YearWidth();
    // The keys go to the window itself and not to a scroll bar, so it is the window's key handling
    // that is tested.
    QTest::keyClick(w.get(), Qt::Key_Down);
    EXPECT_EQ(w->SB_V->value(), row);
    QTest::keyClick(w.get(), Qt::Key_PageDown);
    // A page is ten rows.
    EXPECT_EQ(w->SB_V->value(), row + 10 * row);
    QTest::keyClick(w.get(), Qt::Key_Right);
    QTest::keyClick(w.get(), Qt::Key_Right);
    EXPECT_EQ(w->SB_H->value(), 2 * year);
    // Home and End alone move along the years; with Ctrl they move along the stations.
    QTest::keyClick(w.get(), Qt::Key_End);
    EXPECT_EQ(w->SB_H->value(), w->SB_H->maximum());
    QTest::keyClick(w.get(), Qt::Key_Home);
    EXPECT_EQ(w->SB_H->value(), 0);
    QTest::keyClick(w.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w->SB_V->value(), w->SB_V->maximum());
    // Both bars are back at 0 after this, which the wheel checks below take as their starting
    // point.
    QTest::keyClick(w.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(w->SB_V->value(), 0);
    EXPECT_EQ(w->IM_FulGap->Offset(), QPoint(0, 0));
    // One notch down over the diagram: three rows; with Shift: one year.
    const QPointF at(10, 10);
    // Qt gives the wheel angle in eighths of a degree, so -120 is 15 degrees towards the user, one
    // notch of a common mouse. The pixel delta is left empty.
    QWheelEvent down(at, w->IM_FulGap->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->IM_FulGap, &down);
    EXPECT_EQ(w->SB_V->value(), 3 * row);
    // The same vertical delta is sent again, and only Shift turns it sideways: the final offset
    // still holds the three rows of the first notch.
    QWheelEvent side(at, w->IM_FulGap->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->IM_FulGap, &side);
    EXPECT_EQ(w->SB_H->value(), year);
    EXPECT_EQ(w->IM_FulGap->Offset(), QPoint(year, 3 * row));
}

TEST(FulGapFormTest, ChangedOptionsKeepTheYearAtTheLeft) {
    VConfig cfg;
    auto w = MakeForm(cfg);
    w->show();
    w->SB_H->setValue(30 * w->Diagram().YearWidth());  // 1930 at the left
    TOptsFGForm* o = w->OptsForm();
    o->UD_DMes->setValue(5);
    // OptsExecute blocks in the dialog's own event loop, so the click on OK is queued beforehand
    // and runs inside that loop.
    QTimer::singleShot(0, o, [o] { o->BT_OkClick(); });
    w->OptsExecute();
    ASSERT_EQ(w->Diagram().D(), 5);
    // YearWidth is asked for again after the build, so the expected pixel value is the new one.
    // The bar keeps the 30 years, not the old number of pixels.
    EXPECT_EQ(w->SB_H->value(), 30 * w->Diagram().YearWidth());
}

TEST(FulGapFormTest, EveryBuildPutsTheWindowFourPixelsFromTheLeft) {
    VConfig cfg;
    QMdiArea mdi;
    mdi.resize(1200, 900);
    mdi.show();
    auto w = MakeForm(cfg);
    QMdiSubWindow* sub = mdi.addSubWindow(w.get());
    // Place runs a second time because the first, in MakeForm, came before the window had a
    // subwindow to move.
    w->Place();
    sub->show();
    EXPECT_EQ(sub->pos(), QPoint(4, 4));
    sub->move(120, 60);
    TOptsFGForm* o = w->OptsForm();
    o->UD_DMes->setValue(3);
    QTimer::singleShot(0, o, [o] { o->BT_OkClick(); });
    w->OptsExecute();
    ASSERT_EQ(w->Diagram().D(), 3);
    // The build sets the horizontal position back to 4 but leaves the 60 pixels from the top where
    // the move put them.
    EXPECT_EQ(sub->pos(), QPoint(4, 60));
    // The unique_ptr owns the form, while a subwindow deletes the widget inside it. The form is
    // taken out first and the empty subwindow deleted by hand, otherwise the form would be deleted
    // twice.
    mdi.removeSubWindow(w.get());
    delete sub;
}

// The hint in the window's language; in Russian it reads as the engine's hint that korvat-cli
// prints.
TEST(FulGapFormTest, HintReadsTheCellUnderTheMouse) {
    for (const bool english : {false, true}) {
        // The optional makes an English scope in the second round only. It is declared before the
        // window, so it ends after the window is destroyed.
        std::optional<test::EnglishScope> scope;
        if (english) scope.emplace();
        VConfig cfg;
        auto w = MakeForm(cfg);
        w->show();
        const VFulGap& g = w->Diagram();
        // January 1950 of the first row: 31 days missing.
        const int x = 50 * g.YearWidth() + 2;
        w->SB_H->setValue(50 * g.YearWidth());
        const int rowH = (g.DiagHeight() - 6) / g.Rows();
        // HintAt takes a position in the visible part, hence the scroll value is taken off. If the
        // bar stands at 50 years, x is 2; if it stopped earlier, the point still lies in January
        // 1950.
        const QPoint at(x - w->SB_H->value(), 2 + rowH / 2);
        const QString h = w->HintAt(at);
        EXPECT_EQ(h, english ? QStringLiteral("Year 1950, Month 1\nMissing days: 31 (100%)")
                             : QStringLiteral("Год 1950, Месяц 1\nОтсутствующих дней: 31 (100%)"));
        EXPECT_TRUE(w->HintAt(QPoint(0, 2 + rowH / 2)).isEmpty());  // a year line
    }
}

TEST(FulGapFormTest, OptionsWriteDMesAndBuildAgain) {
    VConfig cfg;
    // The value is set before the window is made, since the options dialog takes its starting
    // number from the configuration.
    cfg.dMes = 3;
    auto w = MakeForm(cfg);
    TOptsFGForm* o = w->OptsForm();
    EXPECT_EQ(o->UD_DMes->value(), 3);
    EXPECT_EQ(o->UD_DMes->minimum(), 2);
    EXPECT_EQ(o->UD_DMes->maximum(), 10);
    // The year fields are closed until the limit is ticked.
    EXPECT_FALSE(o->ED_First->isEnabled());
    o->UD_DMes->setValue(2);
    o->CK_Limit->setChecked(true);
    EXPECT_TRUE(o->ED_First->isEnabled());
    o->ED_First->setText("1940");
    o->ED_Last->setText("1960");
    // OK is called directly on a dialog that was never shown, so this covers what it stores and
    // not the closing of a window.
    o->BT_OkClick();
    EXPECT_EQ(cfg.dMes, 2);
    // The number is kept in the field and in the ini data as well. The default 0 would show that
    // the key was never written.
    EXPECT_EQ(cfg.Ini().ReadInteger("Opt", "dMes", 0), 2);
    // OptsExecute is not run here, so the diagram is built again by hand to take up the new
    // options.
    w->Build(false);
    // Twelve months of 2 pixels and one for the year line make 25.
    EXPECT_EQ(w->Diagram().YearWidth(), 25);
    EXPECT_EQ(w->Diagram().Y0(), 1940);
    EXPECT_EQ(w->Diagram().Y1(), 1960);
    // A year that is no integer keeps the dialog and the options.
    o->ED_First->setText("19x0");
    o->BT_OkClick();
    // The 1940 is from the earlier OK: the refused one has not touched the stored options.
    EXPECT_EQ(o->Opts().First, 1940);
}

// What the options dialog says when OK is pressed with these two years.
std::vector<std::string> SaidForYears(const char* first, const char* last) {
    VConfig cfg;
    std::vector<std::string> said;
    // Each message is kept as its code, a blank and its text in UTF-8, so a single comparison
    // covers both the number and the wording.
    VError err("Pelnor.dll", kParmSep, [&](int code, const std::string& text, const MsgLibrary*) {
        said.push_back(std::to_string(code) + " " + ToUtf8(text));
    });
    auto w = MakeForm(cfg, &err);
    TOptsFGForm* o = w->OptsForm();
    // The dialog opens the year fields only with this box ticked.
    o->CK_Limit->setChecked(true);
    o->ED_First->setText(first);
    o->ED_Last->setText(last);
    o->BT_OkClick();
    return said;
}

TEST(FulGapFormTest, AYearThatIsNoIntegerIsReportedWithItsFieldAndText) {
    const auto said = SaidForYears("19x0", "1960");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "2440 Значение поля \"Начало\" не является целым числом: \"19x0\"");
}

// Under English the message names the field as its label reads there.
TEST(FulGapFormTest, UnderEnglishTheFieldIsNamedInEnglish) {
    test::EnglishScope english;
    // The first year is valid and the last is not, so the message has to name the second field,
    // unlike in the Russian test.
    const auto said = SaidForYears("1940", "19x0");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "2440 The value of the field \"End\" is not an integer: \"19x0\"");
}

TEST(FulGapFormTest, YearsTheWrongWayRoundAreRefusedAndAnEmptyDiagramKeepsItsToolBar) {
    VConfig cfg;
    std::vector<std::string> said;
    VError err("Pelnor.dll", kParmSep, [&](int code, const std::string& text, const MsgLibrary*) {
        said.push_back(std::to_string(code) + " " + ToUtf8(text));
    });
    auto w = MakeForm(cfg, &err);
    w->show();
    TOptsFGForm* o = w->OptsForm();
    o->CK_Limit->setChecked(true);
    // Both years are integers, so the number check passes and the order of the two is what gets
    // refused, with a code of its own.
    o->ED_First->setText("1970");
    o->ED_Last->setText("1960");
    o->BT_OkClick();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "2476 Начальный год интервала (1970) позже конечного (1960)");
    EXPECT_NE(o->result(), QDialog::Accepted);
    // An empty field is no limit on its side, as a limit of 0 is shown.
    o->ED_First->setText("");
    o->BT_OkClick();
    EXPECT_EQ(o->result(), QDialog::Accepted);
    EXPECT_EQ(o->Opts().First, 0);
    EXPECT_EQ(o->Opts().Last, 1960);
    // Still the one message from before: the empty field caused none.
    EXPECT_EQ(said.size(), 1u);
    // Years after the data: an empty diagram, its tools still in reach.
    o->ED_First->setText("3000");
    o->ED_Last->setText("3100");
    QTimer::singleShot(0, o, [o] { o->BT_OkClick(); });
    w->OptsExecute();
    // Pending events are handled before the widths are read, so that resizing still in the queue
    // is done.
    QApplication::processEvents();
    EXPECT_GE(w->TB_Main->width(), w->TB_Main->sizeHint().width());
    EXPECT_GE(w->width(), w->TB_Main->sizeHint().width());
}

TEST(FulGapFormTest, PixelsAMonthSetOutsideTheRangeAreKeptInIt) {
    VConfig cfg;
    cfg.dMes = 0;
    auto w = MakeForm(cfg);
    // 0 lies below the smallest value of the dialog and becomes 2. The diagram's year width of 25
    // shows that it is built with the corrected number too, not with the one in the configuration.
    EXPECT_EQ(w->OptsForm()->Opts().DMes, 2);
    EXPECT_EQ(w->Diagram().YearWidth(), 25);
}

TEST(FulGapFormTest, SavesBmpJpegAndPng) {
    VConfig cfg;
    auto w = MakeForm(cfg);
    test::TempDir dir;
    // The saved picture is the composite of the whole diagram, not the part that fits on the
    // screen.
    const QImage whole = VFulGapPicture(w->Diagram()).Composite();
    for (const char* name : {"d.bmp", "d.jpg", "d.png"}) {
        const auto path = dir.Path() / name;
        ASSERT_TRUE(w->SaveTo(QString::fromStdString(path.string()))) << name;
        const std::string bytes = test::ReadAll(path);
        ASSERT_GT(bytes.size(), 8u);
        if (std::string(name) == "d.bmp") {
            EXPECT_EQ(bytes.substr(0, 2), "BM");
            QImage back(QString::fromStdString(path.string()));
            // BMP loses nothing, so every pixel must agree. JPEG does, so only its width is
            // compared.
            EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), whole);
        } else if (std::string(name) == "d.jpg") {
            SJpegPicture pic;
            ASSERT_TRUE(DecodeJpeg(bytes, pic));
            EXPECT_EQ(pic.Width, whole.width());
        } else {
            // A PNG file starts with the byte 0x89, hence the letters are looked for from the
            // second byte on.
            EXPECT_EQ(bytes.substr(1, 3), "PNG");
        }
    }
}

TEST(FulGapFormTest, ATypedPictureSuffixDecidesTheFormatAndTheDialogOpensWhereTheLastWent) {
    test::EnsureGuiApp();
    // A watcher left over from an earlier test would otherwise catch this test's first dialog.
    test::DropModalWatchers();
    VConfig cfg;
    auto w = MakeForm(cfg);
    test::TempDir dir;
    const QString folder = QString::fromStdString(dir.Path().string());
    QString used;
    // LastDir tells the window where its file dialog opens, and DirUsed hands back the folder a
    // picture was saved in.
    w->LastDir = [&folder] { return folder; };
    w->DirUsed = [&used](const QString& d) { used = d; };
    // The name typed and the filter left as it was: a known suffix wins, else the filter's
    // is added.
    const struct {
        const char* typed;
        int filter;  // 0 BMP, 1 JPEG, 2 PNG
        // "name.jpg" under the BMP filter stays as typed and becomes a JPEG, but ".txt" is no
        // picture suffix, so "notes.txt" under the same filter becomes "notes.txt.bmp".
        const char* file;
        const char* magic;
    } cases[] = {{"name.jpg", 0, "name.jpg", "\xFF\xD8"},
                 {"name.JPEG", 0, "name.JPEG", "\xFF\xD8"},
                 {"pic.png", 1, "pic.png", "\x89P"},
                 {"plain", 1, "plain.jpg", "\xFF\xD8"},
                 {"notes.txt", 0, "notes.txt.bmp", "BM"}};
    for (const auto& c : cases) {
        QString opened;
        test::WhenModal([&](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            // An unexpected dialog is closed so that the test goes on; opened then stays empty.
            if (!fd) return d->reject();
            opened = fd->directory().absolutePath();
            const QString filter = fd->nameFilters()[c.filter];
            // selectNameFilter does not itself send filterSelected, so the signal is sent
            // separately on the next line.
            fd->selectNameFilter(filter);
            emit fd->filterSelected(filter);  // as the user's choice in the list says it
            fd->selectFile(QDir(folder).filePath(QString::fromUtf8(c.typed)));
            // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(fd)->accept();  // as its "Сохранить" does
        });
        w->SaveExecute();
        EXPECT_EQ(QDir(opened), QDir(folder)) << c.typed;
        EXPECT_EQ(test::ReadAll(dir.Path() / c.file).substr(0, 2), c.magic) << c.typed;
        EXPECT_EQ(QDir(used), QDir(folder));
    }
    // The first case would leave "name.bmp" if the filter replaced the typed suffix, and
    // "name.jpg.bmp" if it were added behind it.
    EXPECT_FALSE(fs::exists(dir.Path() / "name.bmp"));
    EXPECT_FALSE(fs::exists(dir.Path() / "name.jpg.bmp"));
}

TEST(FulGapFormTest, AFileNamedOnlyWithTheAddedSuffixIsReplacedOnlyWhenTheUserSaysSo) {
    test::EnsureGuiApp();
    test::DropModalWatchers();
    VConfig cfg;
    auto w = MakeForm(cfg);
    test::TempDir dir;
    w->LastDir = [&dir] { return QString::fromStdString(dir.Path().string()); };
    const auto kept = dir.Path() / "notes.txt.bmp";
    // The loop goes over two member pointers, one per answer button, so the same steps run once
    // with No and once with Yes.
    for (QPushButton* TMsgYNCForm::*answer : {&TMsgYNCForm::BT_No, &TMsgYNCForm::BT_Yes}) {
        // The file is written afresh in each round, so the second starts from the same contents.
        test::WriteAll(kept, "mine");
        bool asked = false;
        test::WhenModal([&](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            if (!fd) return d->reject();
            fd->selectFile(QString::fromStdString((dir.Path() / "notes.txt").string()));
            // The dialog knows nothing of "notes.txt.bmp": the window asks.
            test::WhenModal([&](QDialog* q) {
                auto* box = dynamic_cast<TMsgYNCForm*>(q);
                if (!box) return q->reject();
                asked = box->LB_Msg->text().contains("notes.txt.bmp");
                QTest::mouseClick(box->*answer, Qt::LeftButton);
            });
            // The watcher for the question is already set, since the question comes up while
            // SaveExecute is still running.
            static_cast<QDialog*>(fd)->accept();
        });
        w->SaveExecute();
        EXPECT_TRUE(asked);
        // The old contents must survive exactly when the answer was No, so one comparison serves
        // both rounds.
        EXPECT_EQ(test::ReadAll(kept) == "mine", answer == &TMsgYNCForm::BT_No);
    }
}

TEST(FulGapFormTest, StationsKeptAreMarked) {
    VConfig cfg;
    auto w = MakeForm(cfg);
    // Every station misses one of its 1,212 months: all above 99 %.
    EXPECT_EQ(MarkComplete(w->Diagram(), 99), 200);
    EXPECT_TRUE(w->Diagram().RowMarked(0));
    EXPECT_EQ(MarkComplete(w->Diagram(), 100), 0);
    // The window says how many it kept.
    EXPECT_EQ(w->KeepStations(99), 200);
    EXPECT_EQ(w->LB_Kept->text(), QStringLiteral("Отобрано станций: 200 (не менее 99%)"));
}

}  // namespace
}  // namespace korvat
