#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <filesystem>

#include "TestUtil.h"
#include "WindowTestUtil.h"
#include "gui/OwnTexts.h"
#include "gui/map/MapFrame.h"
#include "gui/selection/SelObjCat.h"
#include "gui/selection/SelObjModule.h"
#include "gui/shell/SchMainForm.h"
#include "platform/Cp1251.h"
#include "platform/MemIniFile.h"
#include "platform/NativeFile.h"
#include "platform/QtText.h"
#include "query/VTabSet.h"
#include "selection/SelObjParm.h"
#include "selection/VDbSection.h"
#include "session/VAppContext.h"

namespace fs = std::filesystem;

namespace korvat {
namespace {

// The demo program folder of the build, copied so that the exit's write-back stays here.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { test::CopyDemoHome(dir.Path() / "home", KORVAT_BIN); }
    std::string Home() const { return dir.Engine("home") + "/"; }
    fs::path ConfigPath() const { return dir.Path() / "home" / (ProgramFileName() + ".ini"); }
    void WriteConfig(const std::string& utf8) { test::WriteAll(ConfigPath(), W(utf8)); }
    std::unique_ptr<TSchMainForm> Make() {
        auto w = std::make_unique<TSchMainForm>(
            Home(), nullptr, [this](int code, const std::string& text) {
                messages.push_back(std::to_string(code) + " " + ToUtf8(text));
            });
        w->show();  // the first show opens the start section, once the window is shown
        QApplication::processEvents();
        w->UpdateActions();
        return w;
    }
    test::TempDir dir;
    std::vector<std::string> messages;
};

TEST_F(MainWindowTest, MenusToolBarAndCaptions) {
    auto w = Make();
    const struct {
        const char* menu;
        std::vector<const char*> items;
    } menus[] = {
        {"Раздел", {"Открыть раздел БД"}},
        {"Выборка",
         {"Отбор станций ...", "Подготовка запроса ...", "Выборка из таблиц ...",
          "Просмотр результатов", "Сохранение результатов ...", "В&ыход"}},
        {"Печать",
         {"Печать активной таблицы", "Печать всех таблиц", "",
          "Предварительный просмотр активной таблицы", "Предварительный просмотр всех таблиц", "",
          "Печать в PDF..."}},
        {"Настройка",
         {"Автоматическое управление", "Показывать скрытые ключи",
          "Не повторять идентичные ключи в HTML-формате", "", "Шрифты и интервалы",
          "Настройка печати"}},
        {"Окно",
         {"Каскад", "Мозаика по горизонтали", "Мозаика по вертикали", "", "Удалить все окна"}},
        {"Справка", {"Справка  ", "", "О программе"}},
    };
    const auto bar = w->menuBar()->actions();
    ASSERT_EQ(bar.size(), 6);
    for (int m = 0; m < 6; ++m) {
        EXPECT_EQ(bar[m]->text(), QString::fromUtf8(menus[m].menu));
        const auto items = bar[m]->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<int>(menus[m].items.size())) << menus[m].menu;
        for (int i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->isSeparator() ? QString() : items[i]->text(),
                      QString::fromUtf8(menus[m].items[i]));
        }
    }
    std::vector<std::string> tools;
    for (QAction* a : w->TB_Main->actions())
        tools.push_back(a->isSeparator() ? "|" : a->objectName().toStdString());
    EXPECT_EQ(tools,
              (std::vector<std::string>{
                  "OpenDB", "|", "Data",     "Nabl",     "ChsExe", "VieRes",  "|",     "SaveRes",
                  "Exit",   "|", "PrintAct", "PrintAll", "|",      "Cascade", "TileH", "TileV",
                  "DelAll", "|", "AC_Help",  "|",        "Visual", "TB_Check"}));
    EXPECT_EQ(w->Exit->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
    EXPECT_TRUE(w->MI_Auto->isChecked());
    EXPECT_FALSE(w->MI_NoHideKey->isChecked());
    EXPECT_TRUE(w->MI_BlankKey->isChecked());
    w->MI_Auto->setChecked(false);
    EXPECT_EQ(w->ChsExe->text(), QString::fromUtf8("Выборка из таблиц"));
    w->MI_Auto->setChecked(true);
    EXPECT_EQ(w->ChsExe->text(), QString::fromUtf8("Выборка из таблиц ..."));
    EXPECT_EQ(w->windowTitle(),
              QString::fromUtf8("Trovik - Просмотр табличных данных (демонстрация)"));
    // The count of the list reads as the engine's Russian status, byte for byte.
    EXPECT_EQ(w->STB_Panels[0]->text(), QString::fromUtf8("Число станций в списке: 300"));
    EXPECT_EQ(w->STB_Panels[0]->text(), ToQString(w->Selection()->StatusText()));
}

// Under English the menus, their items, the tool bar's tips and the status tips are
// English, the accelerator and the Alt+X of the exit kept; the title is the configuration's
// own (the demo names itself in Russian) and stays as written.
TEST_F(MainWindowTest, MenusAndToolTipsAreEnglishUnderEnglish) {
    test::EnglishScope english;
    auto w = Make();
    // The shell's own parts: the menus and the tool bar (the status panels and the section's
    // dialogs are drawn by the selection windows).
    const QStringList texts = test::OwnTexts(*w->menuBar()) + test::OwnTexts(*w->TB_Main);
    EXPECT_GE(texts.size(), 60);
    const QStringList russian =
        test::CyrillicOwnTexts(*w->menuBar()) + test::CyrillicOwnTexts(*w->TB_Main);
    EXPECT_EQ(russian.join('\n').toStdString(), "");
    QStringList menus;
    for (QAction* a : w->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"Section", "Selection", "Print", "Settings", "Window", "Help"}));
    EXPECT_EQ(w->Exit->text(), "E&xit");
    EXPECT_EQ(w->Exit->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
    EXPECT_EQ(w->Data->text(), "Station selection ...");
    EXPECT_EQ(w->Data->toolTip(), "Station selection");
    EXPECT_EQ(w->ChsExe->text(), "Run selection ...");
    w->MI_Auto->setChecked(false);
    EXPECT_EQ(w->ChsExe->text(), "Run selection");
    EXPECT_EQ(w->TB_Main->windowTitle(), "Toolbar");
    EXPECT_EQ(w->windowTitle(),
              QString::fromUtf8("Trovik - Просмотр табличных данных (демонстрация)"));
    // The count of the list: the window's words in English, the section's noun as it gives it.
    EXPECT_EQ(w->STB_Panels[0]->text(), QString::fromUtf8("Number of станций in the list: 300"));
    ASSERT_EQ(w->OpenSection(W("Суточные наблюдения")), 0);
    EXPECT_TRUE(w->STB_Panels[0]->text().startsWith("Number of "))
        << w->STB_Panels[0]->text().toStdString();
}

// Every tool bar button shows its own picture from the program's resources: one that
// failed to load would leave an empty button, a name given twice two alike.
TEST_F(MainWindowTest, EveryToolBarButtonHasAPictureOfItsOwn) {
    auto w = Make();
    std::vector<std::pair<std::string, QImage>> seen;
    for (QAction* a : w->TB_Main->actions()) {
        if (a->isSeparator()) continue;
        const std::string name = a->objectName().toStdString();
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            const QImage img = a->icon()
                                   .pixmap(QSize(24, 24), mode)
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(img.size(), QSize(24, 24)) << name;
            int opaque = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) opaque += qAlpha(img.pixel(x, y)) > 0;
            EXPECT_GT(opaque, 20) << name << " mode " << mode;
            if (mode != QIcon::Normal) continue;
            for (const auto& [other, pic] : seen)
                EXPECT_NE(pic, img) << name << " looks like " << other;
            seen.emplace_back(name, img);
        }
    }
    EXPECT_EQ(seen.size(), 16u);
}

TEST_F(MainWindowTest, StartSectionOpensAndTheRuleFollowsTheSession) {
    auto w = Make();
    ASSERT_TRUE(w->Context().SectionOpen()) << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(w->STB_Panels[0]->text(), ToQString(w->Context().Section().StatusText()));
    EXPECT_TRUE(w->STB_Panels[0]->text().startsWith(QString::fromUtf8("Число станций в списке: ")));
    EXPECT_TRUE(w->OpenDB->isEnabled());  // four sections listed
    EXPECT_TRUE(w->OpenDB->isVisible());
    // Automatic mode: the run leads through the dialogs; Data and Nabl wait for manual mode.
    EXPECT_FALSE(w->Data->isEnabled());
    w->MI_Auto->setChecked(false);
    w->UpdateActions();
    EXPECT_TRUE(w->Data->isEnabled());
    EXPECT_TRUE(w->TB_Check->isEnabled());
    // Child windows: one enables printing and closing, two the arrangements too.
    auto* a = w->MdiArea()->addSubWindow(new QWidget);
    a->show();
    w->UpdateActions();
    EXPECT_TRUE(w->DelAll->isEnabled());
    EXPECT_FALSE(w->Cascade->isEnabled());
    auto* b = w->MdiArea()->addSubWindow(new QWidget);
    b->show();
    w->UpdateActions();
    EXPECT_TRUE(w->Cascade->isEnabled());
    w->TileHExecute();
    EXPECT_EQ(a->geometry().width(), w->MdiArea()->viewport()->width());
    EXPECT_EQ(a->geometry().top(), 0);
    EXPECT_EQ(b->geometry().top(), a->geometry().bottom() + 1);
    w->TileVExecute();
    EXPECT_EQ(a->geometry().height(), w->MdiArea()->viewport()->height());
    EXPECT_EQ(b->geometry().left(), a->geometry().right() + 1);
    // Opening another section closes the old section's windows first.
    ASSERT_EQ(w->OpenSection(W("Гидрологические посты")), 0);
    EXPECT_TRUE(w->MdiArea()->subWindowList().isEmpty());
    w->UpdateActions();
    EXPECT_FALSE(w->DelAll->isEnabled());
    // The data check of a demo section finds nothing faulty and says so.
    messages.clear();
    EXPECT_EQ(w->CheckExecute(), 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().substr(0, 5), "2356 ");
}

// Closes the modal window that an action opens, once the event loop is running in it.
void CloseModalLater(bool accept, std::function<void(QDialog*)> look = nullptr) {
    QTimer::singleShot(0, [accept, look] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        if (look) look(d);
        if (accept) {
            d->accept();
        } else {
            d->reject();
        }
    });
}

TEST_F(MainWindowTest, NablShowsTheQueryFormOfTheSectionWithTheActionsSuspended) {
    auto w = Make();
    w->MI_Auto->setChecked(false);
    w->UpdateActions();
    ASSERT_TRUE(w->Nabl->isEnabled());
    QString shown;
    bool exitDuring = true;
    CloseModalLater(false, [&](QDialog* d) {
        shown = d->objectName();
        exitDuring = w->Exit->isEnabled();
    });
    w->Nabl->trigger();
    EXPECT_EQ(shown, "TNablForm");  // the meteorological section uses the list form
    EXPECT_FALSE(exitDuring);       // suspended around the modal window
    EXPECT_TRUE(w->Exit->isEnabled());
    // The hydrological section's headings make the tree form.
    ASSERT_EQ(w->OpenSection(W("Гидрологические посты")), 0);
    w->UpdateActions();
    CloseModalLater(false, [&](QDialog* d) { shown = d->objectName(); });
    w->Nabl->trigger();
    EXPECT_EQ(shown, "TTreeTablesForm");
}

// The tool bar and the menus show one state: after the query window is left with Esc (which
// drops its choice as "Отмена" does) and in either mode, a tool button is usable exactly
// when its menu item is, and a switched-off button looks it: faded, with no ink left.
TEST_F(MainWindowTest, ToolBarAndMenusAgreeAfterTheQueryWindowIsLeftWithEsc) {
    auto w = Make();
    w->MI_Auto->setChecked(false);
    w->UpdateActions();
    ASSERT_TRUE(w->Nabl->isEnabled());
    int chosen = -1;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        auto* box = d->findChild<QAbstractButton*>("CK_Tab2");
        if (box) box->click();
        chosen = w->Context().TabSet().NumChosen;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    w->Nabl->trigger();
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(w->Context().TabSet().NumChosen, 0);
    QApplication::processEvents();
    w->UpdateActions();
    EXPECT_FALSE(w->ChsExe->isEnabled());  // nothing confirmed
    const auto darkest = [](QWidget* b) {
        const QImage img = b->grab().toImage();
        int d = 255;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) d = std::min(d, qGray(img.pixel(x, y)));
        return d;
    };
    for (const bool automatic : {false, true}) {
        w->MI_Auto->setChecked(automatic);
        w->UpdateActions();
        QApplication::processEvents();
        int on = 0, off = 0;
        for (QAction* a : w->TB_Main->actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            QWidget* b = w->TB_Main->widgetForAction(a);
            ASSERT_NE(b, nullptr);
            const std::string name = a->objectName().toStdString();
            EXPECT_EQ(b->isEnabled(), a->isEnabled()) << name;
            // A menu item of the same name is this very action, so it has this state.
            for (QAction* bar : w->menuBar()->actions()) {
                for (QAction* item : bar->menu()->actions()) {
                    if (item->objectName() == a->objectName()) {
                        EXPECT_EQ(item, a) << name;
                    }
                }
            }
            if (a->isEnabled()) {
                ++on;
                EXPECT_LT(darkest(b), 128) << name << " looks switched off";
            } else {
                ++off;
                EXPECT_GT(darkest(b), 150) << name << " looks usable";
            }
        }
        EXPECT_GT(on, 0);
        EXPECT_GT(off, 0);
        EXPECT_EQ(w->Nabl->isEnabled(), !automatic);
        EXPECT_EQ(w->Data->isEnabled(), !automatic);
        EXPECT_TRUE(w->TB_Check->isEnabled());
    }
}

TEST_F(MainWindowTest, DataShowsTheSelectionDialogTheSectionUses) {
    auto w = Make();
    w->MI_Auto->setChecked(false);
    w->UpdateActions();
    ASSERT_TRUE(w->Data->isEnabled());
    QString shown;
    CloseModalLater(false, [&](QDialog* d) { shown = d->objectName(); });
    w->Data->trigger();
    EXPECT_EQ(shown, "TSelObjCatForm");
    EXPECT_FALSE(w->Selection()->LastOk());
    // The daily section is walked by folders.
    ASSERT_EQ(w->OpenSection(W("Суточные наблюдения")), 0);
    EXPECT_EQ(w->STB_Panels[0]->text(), ToQString(w->Selection()->StatusText()));
    w->UpdateActions();
    CloseModalLater(false, [&](QDialog* d) { shown = d->objectName(); });
    w->Data->trigger();
    EXPECT_EQ(shown, "TSelObjNavForm");
}

// Large fonts reach the selection dialog and its lists; font class 0 leaves them at the
// section's list font of 8 points, a class outside the table leaves the designed fonts.
TEST_F(MainWindowTest, TheSelectionDialogTakesTheMainWindowFontOfLargeFonts) {
    const struct {
        int typeFont;
        int size;
        bool bold;
    } cases[] = {{0, 8, false}, {1, 10, false}, {3, 16, true}, {4, 18, true}, {7, 8, false}};
    for (const auto& c : cases) {
        WriteConfig("[Метеостанции]\r\nDBPARTDIR=meteo\r\n[COM]\r\n[Fonts]\r\nTypeFont=" +
                    std::to_string(c.typeFont) + "\r\n");
        auto w = Make();
        ASSERT_TRUE(w->Context().SectionOpen()) << c.typeFont;
        const SFontDesc& list = w->Context().Section().Parm->ListFont;
        EXPECT_EQ(list.Size, c.size) << c.typeFont;
        EXPECT_EQ(list.Style, c.bold ? 2 : 0) << c.typeFont;
        if (c.typeFont != 0 && c.typeFont != 7) {
            EXPECT_EQ(w->font().pointSize(), c.size) << c.typeFont;
            EXPECT_EQ(ToQString(list.Name), w->font().family()) << c.typeFont;
        }
        TSelObjCatForm* f = w->Selection()->Form();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->objectName(), "TSelObjCatForm");
        const QWidget* controls[] = {f, f->GB_View, f->SB_OK, f->BB_OK};
        for (const QWidget* shown : controls) {
            EXPECT_EQ(shown->font().pointSize(), c.size)
                << c.typeFont << " " << shown->objectName().toStdString();
            EXPECT_EQ(shown->font().bold(), c.bold) << c.typeFont;
        }
        // The catalogue lists: their own typeface at the list font's size.
        for (const QTableView* view : {f->LV_View, f->LV_Res})
            EXPECT_EQ(view->font().pointSize(), c.size) << c.typeFont;
        // Shown, every speed button's caption fits whole inside its panel, however the
        // buttons had to be arranged for the width.
        f->show();
        QApplication::processEvents();
        for (const QToolButton* b :
             {f->SB_SelAll, f->SB_UnSelAll, f->SB_OK, f->SB_Del, f->SB_Clear}) {
            EXPECT_GE(b->width(), b->sizeHint().width())
                << c.typeFont << " " << b->objectName().toStdString();
            EXPECT_TRUE(f->PN_Ctrl->rect().contains(b->geometry()))
                << c.typeFont << " " << b->objectName().toStdString();
        }
        // So does the bar under the map, to its last caption and count, on a screen 1280
        // pixels wide: where one row does not hold it, it takes two.
        f->hide();
        f->resize(1280, 880);
        f->show();
        QApplication::processEvents();
        EXPECT_LE(f->minimumSizeHint().width(), 1280) << c.typeFont;
        TMF_MapFrame* map = f->MapFrame();
        ASSERT_NE(map, nullptr);
        for (const QWidget* shown :
             std::initializer_list<const QWidget*>{map->SB_1_1, map->SB_Tools, map->LB_Lat,
                                                   map->LB_Lon, map->LB_Points, map->LB_nPnt}) {
            const QRect at(shown->mapTo(map, QPoint(0, 0)), shown->size());
            EXPECT_GE(shown->width(), shown->sizeHint().width())
                << c.typeFont << " " << shown->objectName().toStdString();
            EXPECT_TRUE(map->rect().contains(at))
                << c.typeFont << " " << shown->objectName().toStdString();
        }
        f->hide();
        w->close();
    }
}

// Help: F1 and "Справка" open the context help page at the place of their context number,
// the help action the help system's page at its start; every context the windows use has
// its place on the page the program folder carries.
TEST_F(MainWindowTest, HelpOpensThePageAtTheContextAsked) {
    WriteConfig(
        "[A]\r\nDBPARTDIR=meteo\r\n[B]\r\nDBPARTDIR=hydro\r\n[COM]\r\n"
        "HelpFile=Korvat.htm\r\nHelpSys=sys.htm\r\n");
    test::WriteAll(dir.Path() / "home" / "sys.htm", "<html></html>");
    auto w = Make();
    std::vector<QUrl> opened;
    w->SetHelpViewer([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    const QUrl page =
        QUrl::fromLocalFile(QString::fromStdString((dir.Path() / "home" / "Korvat.htm").string()));
    const QUrl sys =
        QUrl::fromLocalFile(QString::fromStdString((dir.Path() / "home" / "sys.htm").string()));

    w->activateWindow();
    QTest::keyClick(w.get(), Qt::Key_F1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].adjusted(QUrl::RemoveFragment), page);
    EXPECT_EQ(opened[0].fragment(), "context30");
    w->AC_Help->trigger();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], sys);  // no fragment: the page's start
    // A dialog's "Справка" goes through the same way with its own number.
    CloseModalLater(false, [](QDialog* d) {
        if (auto* help = d->findChild<QPushButton*>("BT_Help")) help->click();
    });
    w->MI_Font->trigger();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2].fragment(), "context100");

    const std::string text = test::ReadAll(dir.Path() / "home" / "Korvat.htm");
    for (int context : {30, 40, 50, 60, 65, 70, 80, 100, 110}) {
        const QUrl u = HelpUrl(FromUtf8((dir.Path() / "home" / "Korvat.htm").string()), context);
        EXPECT_EQ(u.adjusted(QUrl::RemoveFragment), page);
        EXPECT_NE(text.find("id=\"" + u.fragment().toStdString() + "\""), std::string::npos)
            << context;
    }
    // A help file that is not there is reported and nothing is opened.
    std::filesystem::remove(dir.Path() / "home" / "Korvat.htm");
    messages.clear();
    w->HelpExecute(70);
    EXPECT_EQ(opened.size(), 3u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].substr(0, 5), "2002 ");
}

TEST_F(MainWindowTest, OneSectionOrNoAutoHidesWhatCannotBeUsed) {
    WriteConfig("[Один]\r\nDBPARTDIR=meteo\r\n[COM]\r\nAuto=0\r\n");
    auto w = Make();
    EXPECT_TRUE(w->Context().SectionOpen());
    EXPECT_FALSE(w->OpenDB->isVisible());
    EXPECT_FALSE(w->TB_Skip2->isVisible());
    EXPECT_FALSE(w->ME_Part->menuAction()->isVisible());
    EXPECT_FALSE(w->MI_Auto->isVisible());
    EXPECT_FALSE(w->Data->isVisible());
    EXPECT_FALSE(w->Nabl->isVisible());
    EXPECT_TRUE(w->ChsExe->isVisible());
}

TEST_F(MainWindowTest, ExitWritesTheSettingsBackAndKeepsTheRest) {
    WriteConfig(
        "; demo\r\n[Метеостанции]\r\nDBPARTDIR=meteo\r\n[COM]\r\nTitle=T\r\nSaveDir=out\r\n"
        "[Fonts]\r\nTitName=MS Sans "
        "Serif\r\nTitSize=12\r\n[Printer]\r\nmLeft=25\r\n[Mine]\r\nk=v\r\n");
    {
        auto w = Make();
        EXPECT_EQ(w->windowTitle(), "T");
        w->Context().PrintParm.mTop = 20;
        w->close();
    }
    const MemIniFile ini(FromUtf8(ConfigPath().string()));
    EXPECT_EQ(ini.ReadString("Fonts", "TitName", ""), "MS Sans Serif");
    EXPECT_EQ(ini.ReadInteger("Fonts", "TitSize", 0), 12);
    EXPECT_EQ(ini.ReadInteger("Fonts", "TabSize", 0), 9);  // written with its default
    EXPECT_EQ(ini.ReadInteger("Printer", "mLeft", 0), 25);
    EXPECT_EQ(ini.ReadInteger("Printer", "mTop", 0), 20);
    EXPECT_EQ(ini.ReadString("COM", "SaveDir", ""), "out");
    EXPECT_EQ(ini.ReadString("Mine", "k", ""), "v");
    EXPECT_NE(ini.Text().find("; demo"), std::string::npos);
}

TEST_F(MainWindowTest, AStartSectionTheConfigurationDoesNotListLeavesTheProgramUsable) {
    WriteConfig(
        "[A]\r\nDBPARTDIR=meteo\r\n[B]\r\nDBPARTDIR=hydro\r\n[COM]\r\nDBPART=Нет такого\r\n");
    auto w = Make();
    EXPECT_FALSE(w->Context().SectionOpen());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].substr(0, 5), "2376 ");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->OpenDB->isEnabled());
    ASSERT_EQ(w->OpenSection("B"), 0);
    EXPECT_TRUE(w->Context().SectionOpen());
}

TEST_F(MainWindowTest, ADamagedStartPictureIsReportedAndTheProgramGoesOn) {
    WriteConfig("[A]\r\nDBPARTDIR=meteo\r\n[B]\r\nDBPARTDIR=hydro\r\n[COM]\r\nImage=bad.jpg\r\n");
    test::WriteAll(dir.Path() / "home" / "bad.jpg", "not a picture");
    auto w = Make();  // the first idle pass shows the picture
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].substr(0, 5), "2375 ");
    EXPECT_NE(messages[0].find("bad.jpg"), std::string::npos);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->OpenDB->isEnabled());
}

TEST_F(MainWindowTest, ASectionThatCannotOpenIsReported) {
    WriteConfig("[A]\r\nDBPARTDIR=none\r\n[B]\r\nDBPARTDIR=meteo\r\n[COM]\r\nDBPART=A\r\n");
    auto w = Make();
    EXPECT_FALSE(w->Context().SectionOpen());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].substr(0, 5), "2102 ");
    // The program ends, its configuration written back on the way.
    EXPECT_FALSE(w->isVisible());
    EXPECT_NE(test::ReadAll(ConfigPath()).find("[Printer]"), std::string::npos);
}

}  // namespace
}  // namespace korvat
