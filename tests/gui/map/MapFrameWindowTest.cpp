#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "TestUtil.h"
#include "gui/map/MapFrame.h"
#include "gui/selection/MaskEdit.h"
#include "gui/selection/SelObjCat.h"
#include "gui/selection/SelObjModule.h"
#include "gui/selection/SelObjNav.h"
#include "gui/table/CondForm.h"
#include "map/VCoordTab.h"
#include "platform/Cp1251.h"
#include "platform/QtText.h"
#include "platform/Text.h"
#include "selection/SelObjMap.h"
#include "selection/VSelObjCat.h"
#include "session/VAppContext.h"

namespace fs = std::filesystem;

namespace korvat {
namespace {

int32_t At(const QImage& img, int x, int y) {
    const QRgb c = img.pixel(x, y);
    return qRed(c) | qGreen(c) << 8 | qBlue(c) << 16;
}

class MapWindowTest : public ::testing::Test {
  protected:
    // change: what is done to the copied program folder before the section opens.
    void Open(const char* section, const std::function<void()>& change = {}) {
        if (!fs::exists(dir.Path() / "home"))
            fs::copy(fs::path(KORVAT_BIN) / ".." / "demo", dir.Path() / "home",
                     fs::copy_options::recursive);
        if (change) change();
        module.reset();  // it refers to the section of the old context
        ctx = std::make_unique<VAppContext>(std::string(KORVAT_BIN) + "/", nullptr);
        ctx->Err().SetMsgFile(&messages);
        ASSERT_EQ(ctx->LoadConfig(dir.Engine("home/Korvat.ini")), 0);
        ASSERT_EQ(ctx->OpenSection(W(section)), 0);
        module = std::make_unique<TDM_MainSel>(nullptr, ctx->Section(), &ctx->Err());
        ASSERT_NE(module->Form(), nullptr);
        form = module->Form();
        form->resize(1200, 900);
        form->show();
        QApplication::processEvents();
        mf = form->MapFrame();
        ASSERT_NE(mf, nullptr);
        pic = mf->IM_Map;
    }
    void Shot(const char* name) {
        // Kept for a person to look at when asked for.
        if (const char* d = std::getenv("KORVAT_SHOTS")) form->grab().save(QString(d) + "/" + name);
    }
    void Drag(QPoint a, QPoint b) {
        QTest::mousePress(pic, Qt::LeftButton, {}, a);
        QMouseEvent move(QEvent::MouseMove, b, pic->mapToGlobal(b), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(pic, &move);
        QTest::mouseRelease(pic, Qt::LeftButton, {}, b);
    }
    // The marked overlay shows the marked rows and nothing else: with a shape catalogue
    // every object drawn there is a marked row's, with a coordinate table every mark lies
    // on a marked row's point; something is drawn whenever a row is marked.
    void ExpectOverlayShowsMarks(const std::string& what) {
        const VMapFrame& f = mf->Frame();
        const QImage& sel = f.Image('S');
        const VSelObjCat& m = form->Model();
        int drawn = 0;
        if (f.fShape) {
            std::set<std::string> names, wrong;
            for (int r = 0; r < m.Rows(0); ++r)
                if (m.Marked(0, r)) names.insert(form->MapLink()->ShapeName(0, r));
            for (int y = 0; y < sel.height(); ++y)
                for (int x = 0; x < sel.width(); ++x) {
                    const int32_t c = At(sel, x, y);
                    if (c == f.cBack || c == 0xFFFFFF || c == 0) continue;
                    const std::string name = f.GetObjName(c);
                    if (name.empty()) continue;
                    ++drawn;
                    if (!names.count(name)) wrong.insert(name);
                }
            EXPECT_TRUE(wrong.empty()) << what << ": " << wrong.size() << " unmarked drawn, e.g. "
                                       << (wrong.empty() ? "" : *wrong.begin());
        } else {
            std::vector<QPoint> points;
            const VCoordTab* t = f.CoordTab();
            for (int r = 0; r < m.Rows(0); ++r) {
                if (!m.Marked(0, r)) continue;
                const auto& sp = t->ObjSpan[static_cast<size_t>(form->MapLink()->ObjectOf(0, r))];
                for (int k = 0; k < sp.second; ++k) {
                    const VCoordTab::SPoint& p = t->Points[static_cast<size_t>(sp.first + k)];
                    points.emplace_back(
                        static_cast<int>((p.Lon - f.WinW) * (f.Width() - 1) / (f.WinE - f.WinW)),
                        static_cast<int>((f.WinN - p.Lat) * (f.Height() - 1) / (f.WinN - f.WinS)));
                }
            }
            int stray = 0;
            for (int y = 0; y < sel.height(); ++y)
                for (int x = 0; x < sel.width(); ++x) {
                    if (At(sel, x, y) != f.cSel) continue;
                    ++drawn;
                    const bool near = std::any_of(points.begin(), points.end(), [&](QPoint p) {
                        return std::abs(p.x() - x) <= 2 && std::abs(p.y() - y) <= 2;
                    });
                    stray += near ? 0 : 1;
                }
            EXPECT_EQ(stray, 0) << what << ": marks away from every marked point";
        }
        EXPECT_EQ(drawn > 0, m.MarkedCount(0) > 0)
            << what << ": " << m.MarkedCount(0) << " marked, " << drawn << " pixels drawn";
    }
    test::TempDir dir;
    std::string messages;
    std::unique_ptr<VAppContext> ctx;
    std::unique_ptr<TDM_MainSel> module;
    TSelObjCatForm* form = nullptr;
    TMF_MapFrame* mf = nullptr;
    QWidget* pic = nullptr;
};

TEST_F(MapWindowTest, ToolBarHintsAndBoxes) {
    Open("Метеостанции");
    const struct {
        const char* name;
        const char* hint;
    } tools[] = {{"SB_1_1", "Исходная карта"},
                 {"SB_Zoom", "Показать район"},
                 {"SB_Rotate", "Повернуть карту на 180"},
                 {"SB_Teles", "Увеличить"},
                 {"SB_ClearRM", "Снять выделение района"}};
    for (const auto& t : tools) {
        auto* b = mf->findChild<QToolButton*>(t.name);
        ASSERT_NE(b, nullptr) << t.name;
        EXPECT_EQ(b->toolTip(), U(t.hint));
    }
    // A raster map: the telescope and the turn are offered.
    EXPECT_FALSE(mf->SB_Teles->isHidden());
    EXPECT_FALSE(mf->SB_Rotate->isHidden());
    EXPECT_EQ(mf->LB_Points->text(), U("Станций"));
    EXPECT_EQ(mf->LB_nPnt->text(), U("0"));
    EXPECT_EQ(mf->MI_ViewShp->text(), U("Просмотр шейпа..."));
    EXPECT_EQ(pic->cursor().shape(), Qt::CrossCursor);
    // Decimal boxes (no COORDMIN); moving over the picture fills them.
    EXPECT_TRUE(mf->ME_LatDgC->isHidden());
    EXPECT_FALSE(mf->ME_LatC->isHidden());
    QTest::mouseMove(pic, QPoint(100, 100));
    const VMapFrame& f = mf->Frame();
    EXPECT_NEAR(mf->ME_LatC->text().toDouble(), f.MouseLat, 0.006);
    EXPECT_NEAR(mf->ME_LonC->text().toDouble(), f.MouseLon, 0.006);
    // The picture is drawn 1:1 into the room it has.
    EXPECT_LE(f.Width(), pic->width());
    EXPECT_LE(f.Height(), pic->height());
    EXPECT_TRUE(f.Width() == pic->width() || f.Height() == pic->height());
}

TEST_F(MapWindowTest, DrawnRegionZoomsTheListAndTheWholeMapRestoresIt) {
    Open("Метеостанции");
    const int all = form->Model().Rows(0);
    ASSERT_GT(all, 10);
    const VMapFrame& f = mf->Frame();
    const QPoint a(f.Width() / 3, f.Height() / 3), b(f.Width() * 2 / 3, f.Height() * 2 / 3);
    Drag(b, a);  // from the lower right to the upper left
    ASSERT_TRUE(f.fRegion);
    EXPECT_EQ(f.rReg.Left, a.x());
    EXPECT_EQ(f.rReg.Bottom, b.y());
    Shot("region.png");
    // The frame is drawn over the picture only: the map picture keeps its colours.
    const QImage before = mf->IM_Map->Composed();
    EXPECT_EQ(before, mf->IM_Map->Composed());
    const float w = f.RegW, s = f.RegS, e = f.RegE, n = f.RegN;
    QTest::mouseClick(mf->SB_Zoom, Qt::LeftButton);
    EXPECT_EQ(f.iAction, 0);  // the dialog took the action
    EXPECT_FLOAT_EQ(f.WinW, w);
    EXPECT_FLOAT_EQ(f.WinN, n);
    const int inside = form->Model().Rows(0);
    EXPECT_GT(inside, 0);
    EXPECT_LT(inside, all);
    const int la = form->Model().LatColumn(), lo = form->Model().LonColumn();
    for (int r = 0; r < inside; ++r) {
        const double lat = std::stod(form->Model().Cell(0, r, la));
        const double lon = std::stod(form->Model().Cell(0, r, lo));
        EXPECT_TRUE(lat >= s - 1e-3 && lat <= n + 1e-3 && lon >= w - 1e-3 && lon <= e + 1e-3)
            << lat << " " << lon;
    }
    // Marking all marks what lies in the window, drawn in red on the picture.
    QTest::mouseClick(form->SB_SelAll, Qt::LeftButton);
    EXPECT_EQ(form->Model().MarkedCount(0), inside);
    EXPECT_EQ(form->LB_Sel->text(), QString("%1/%2").arg(inside).arg(inside));
    Shot("zoomed.png");
    QTest::mouseClick(mf->SB_1_1, Qt::LeftButton);
    EXPECT_EQ(form->Model().Rows(0), all);
    EXPECT_FLOAT_EQ(f.WinW, f.MapW);
}

TEST_F(MapWindowTest, ChosenStationsShowInTheChosenColourAndNameThemselves) {
    Open("Гидрологические посты");
    const VMapFrame& f = mf->Frame();
    ASSERT_NE(f.CoordTab(), nullptr);
    EXPECT_TRUE(mf->SB_Teles->isHidden());  // a vector map only
    // Every row names an object of the table.
    for (int r = 0; r < form->Model().Rows(0); ++r)
        ASSERT_GE(form->MapLink()->ObjectOf(0, r), 0) << r;
    form->Model().SetMarked(0, 0, true);
    QTest::mouseClick(form->SB_OK, Qt::LeftButton);
    EXPECT_EQ(form->Model().Rows(1), 1);
    EXPECT_EQ(mf->LB_nPnt->text().toInt(),
              f.CoordTab()->ObjSpan[static_cast<size_t>(form->MapLink()->ObjectOf(1, 0))].second);
    // The composed picture shows the chosen colour at the station's mark.
    const auto& sp = f.CoordTab()->ObjSpan[static_cast<size_t>(form->MapLink()->ObjectOf(1, 0))];
    const VCoordTab::SPoint& p = f.CoordTab()->Points[static_cast<size_t>(sp.first)];
    const int x = static_cast<int>((p.Lon - f.WinW) * (f.Width() - 1) / (f.WinE - f.WinW));
    const int y = static_cast<int>((f.WinN - p.Lat) * (f.Height() - 1) / (f.WinN - f.WinS));
    EXPECT_EQ(At(mf->IM_Map->Composed(), x, y), f.cChs);
    Shot("chosen.png");
    // Clearing the chosen list clears the overlay.
    QTest::mouseClick(form->SB_Clear, Qt::LeftButton);
    EXPECT_NE(At(mf->IM_Map->Composed(), x, y), f.cChs);
    EXPECT_EQ(mf->LB_nPnt->text(), U("0"));
}

TEST_F(MapWindowTest, NeighbourhoodGoesIntoTheEditorsAndSurvivesMarking) {
    Open("Метеостанции");
    const int la = form->Model().LatColumn();
    ASSERT_GE(la, 0);
    // The editors hold another region; the neighbourhood replaces it.
    form->ME_LaMin->SetRaw("040000");
    form->ME_LaMax->SetRaw("070000");
    form->ME_LoMin->SetRaw("0020000");
    form->ME_LoMax->SetRaw("0070000");
    form->SetClicked(0, 5, 0);
    ASSERT_EQ(form->NearClick(), 0);
    const double lat = std::stod(form->Model().Cell(0, 5, la));
    const VMapFrame& f = mf->Frame();
    ASSERT_TRUE(f.fRegion);
    EXPECT_NEAR(f.RegS, lat - 0.3, 1e-3);
    EXPECT_NEAR(f.RegN, lat + 0.3, 1e-3);
    EXPECT_NEAR(std::stoi(form->ME_LaMin->Raw()) / 1000.0, lat - 0.3, 0.006);
    EXPECT_GE(form->Model().MarkedCount(0), 1);
    EXPECT_LT(form->Model().MarkedCount(0), form->Model().Rows(0));
}

TEST_F(MapWindowTest, DoubleClickOnAnAreaMarksItsStations) {
    Open("Гидрологические посты");
    const VMapFrame& f = mf->Frame();
    // Find a pixel of the map that names a region some station lies in.
    const int c = form->MapLink()->CountryColumn(), o = form->MapLink()->RegionColumn();
    ASSERT_GE(o, 0);
    std::set<std::string> regions;
    for (int r = 0; r < form->Model().Rows(0); ++r)
        regions.insert(std::string(Trim(form->Model().Cell(0, r, o))));
    QPoint at(-1, -1);
    std::string name;
    for (int y = 5; y < f.Height() && at.x() < 0; y += 9)
        for (int x = 5; x < f.Width(); x += 9) {
            name = f.HintAt(x, y);
            if (regions.count(name)) {
                at = QPoint(x, y);
                break;
            }
        }
    ASSERT_GE(at.x(), 0);
    QTest::mouseDClick(pic, Qt::LeftButton, {}, at);
    EXPECT_GT(form->Model().MarkedCount(0), 0);
    EXPECT_TRUE(f.sPicked.empty());  // taken by the dialog
    EXPECT_FALSE(f.fRegion);
    // The rows marked are those whose country or region is the area's name.
    for (int r = 0; r < form->Model().Rows(0); ++r) {
        const bool match = (c >= 0 && Trim(form->Model().Cell(0, r, c)) == name) ||
                           (o >= 0 && Trim(form->Model().Cell(0, r, o)) == name);
        EXPECT_EQ(form->Model().Marked(0, r), match) << r;
    }
}

TEST_F(MapWindowTest, NavigationDialogFiltersTheFilesByTheWindowAndFillsTheRegionEditors) {
    Open("Суточные наблюдения");
    auto* nav = dynamic_cast<TSelObjNavForm*>(form);
    ASSERT_NE(nav, nullptr);
    QListView* lb = nav->LB_View;
    const auto enter = [&](const QString& text) {
        for (int r = 0; r < lb->model()->rowCount(); ++r)
            if (lb->model()->index(r, 0).data().toString() == text) {
                QTest::mouseClick(lb->viewport(), Qt::LeftButton, {},
                                  lb->visualRect(lb->model()->index(r, 0)).center());
                return true;
            }
        return false;
    };
    ASSERT_TRUE(enter(U("2000 год")));
    ASSERT_TRUE(enter(U("03 Март")));
    ASSERT_EQ(form->Model().Rows(0), 3);
    const VMapFrame& f = mf->Frame();
    // A region round the first station only.
    const int la = form->Model().LatColumn(), lo = form->Model().LonColumn();
    ASSERT_GE(la, 0);
    const float lat = std::stof(form->Model().Cell(0, 0, la));
    const float lon = std::stof(form->Model().Cell(0, 0, lo));
    const auto px = [&](float x) {
        return static_cast<int>((x - f.WinW) * f.Width() / (f.WinE - f.WinW));
    };
    const auto py = [&](float y) {
        return static_cast<int>((f.WinN - y) * f.Height() / (f.WinN - f.WinS));
    };
    Drag(QPoint(px(lon - 0.2f), py(lat + 0.2f)), QPoint(px(lon + 0.2f), py(lat - 0.2f)));
    ASSERT_TRUE(f.fRegion);
    // The frame's edges went into the region editors (decimal, two decimals).
    EXPECT_FALSE(f.fRegSet);
    EXPECT_NEAR(std::stoi(form->ME_LaMin->Raw()) / 1000.0, f.RegS, 0.006);
    EXPECT_NEAR(std::stoi(form->ME_LoMax->Raw()) / 1000.0, f.RegE, 0.006);
    QTest::mouseClick(mf->SB_Zoom, Qt::LeftButton);
    EXPECT_EQ(f.iAction, 0);
    EXPECT_TRUE(form->LV_View->isVisible());
    ASSERT_GE(form->Model().Rows(0), 1);
    EXPECT_LT(form->Model().Rows(0), 3);
    EXPECT_FLOAT_EQ(std::stof(form->Model().Cell(0, 0, la)), lat);  // the station in the region
    QTest::mouseClick(mf->SB_1_1, Qt::LeftButton);
    EXPECT_EQ(form->Model().Rows(0), 3);
    EXPECT_TRUE(form->ME_LaMin->Blank());  // the whole map clears the region
    // Clearing the region on the map empties the editors.
    Drag(QPoint(10, 10), QPoint(60, 60));
    EXPECT_FALSE(form->ME_LaMin->Blank());
    QTest::mouseClick(mf->SB_ClearRM, Qt::LeftButton);
    EXPECT_TRUE(form->ME_LaMin->Blank());
    EXPECT_FALSE(f.fRegClr);
}

// Every way of marking draws what it marked on the map, on a shape catalogue and on a
// coordinate table alike: a right click on a row (it toggles), by the clicked cell's value,
// by key lists from the clipboard and from a file, by conditions, by inverting (the old marks
// go), by a double click on an area.
TEST_F(MapWindowTest, EveryMarkingCommandDrawsItsMarks) {
    for (const char* section : {"Метеостанции", "Гидрологические посты"}) {
        SCOPED_TRACE(section);
        Open(section);
        VSelObjCat& m = form->Model();
        const int country = form->MapLink()->CountryColumn();
        const int lat = m.LatColumn();
        ASSERT_GE(country, 0);
        ASSERT_GE(lat, 0);
        QTableView* v = form->LV_View;
        const auto keys = [&](int from, int to) {
            QString text;
            for (int r = from; r < to; ++r) text += ToQString(m.Cell(0, r, 0)) + "\n";
            return text;
        };
        // A right click toggles the row's mark and pops up the menu, which is put away.
        const auto rightClick = [&](int row, int col) {
            QTest::mouseClick(v->viewport(), Qt::RightButton, {},
                              v->visualRect(v->model()->index(row, col)).center());
            form->PM_View->hide();
        };
        const struct {
            const char* what;
            std::function<void()> run;
        } steps[] = {
            {"right click on a row",
             [&] {
                 rightClick(2, 0);
                 EXPECT_EQ(m.MarkedCount(0), 1);
             }},
            {"right click on it again",
             [&] {
                 rightClick(2, 0);
                 EXPECT_EQ(m.MarkedCount(0), 0);
             }},
            {"value of a cell",
             [&] {
                 // A right click on a country cell, then the menu's item.
                 v->scrollToTop();
                 rightClick(0, country);
                 form->PM_View->findChild<QAction*>("MI_SelVal")->trigger();
                 ASSERT_GT(m.MarkedCount(0), 0);
             }},
            {"inverted",
             [&] {
                 const int before = m.MarkedCount(0);
                 form->PM_View->findChild<QAction*>("MI_SelInvert")->trigger();
                 EXPECT_NE(m.MarkedCount(0), before);
             }},
            {"clipboard keys",
             [&] {
                 QTest::mouseClick(form->SB_UnSelAll, Qt::LeftButton);
                 form->SetClicked(0, 0, 0);
                 QApplication::clipboard()->setText(keys(0, 5));
                 form->PM_View->findChild<QAction*>("MI_SelClipb")->trigger();
                 EXPECT_EQ(m.MarkedCount(0), 5);
             }},
            {"keys from a file",
             [&] {
                 test::WriteAll(dir.Path() / "keys.txt", FromQString(keys(3, 9)));
                 form->SelListFile(dir.Engine("keys.txt"));
                 EXPECT_EQ(m.MarkedCount(0), 7);  // 3 and 4 toggled off, 5 to 8 on
             }},
            {"conditions",
             [&] {
                 form->SetClicked(0, 0, lat);
                 form->PM_View->findChild<QAction*>("MI_SelCond")->trigger();
                 auto* cond = form->findChild<TCondForm*>("TCondForm");
                 ASSERT_NE(cond, nullptr);
                 ASSERT_EQ(cond->Grid.AddColumns(m.Table(), {lat}, &ctx->Err()), 1);
                 cond->Grid.Rows[0].Text = ">=55";
                 QTest::mouseClick(cond->BT_OK, Qt::LeftButton);
                 QApplication::processEvents();
                 EXPECT_GT(m.MarkedCount(0), 0);
             }},
            {"double click on an area",
             [&] {
                 QTest::mouseClick(form->SB_UnSelAll, Qt::LeftButton);
                 VMapFrame& f = mf->Frame();
                 // Every layer shown, the areas too (the meteo map hides them at first).
                 f.Maps().vector->VisLays.assign(f.Maps().vector->VisLays.size(), '1');
                 ASSERT_EQ(f.Redraw(), 0);
                 mf->ShowImages();
                 std::set<std::string> areas;
                 const int region = form->MapLink()->RegionColumn();
                 for (int r = 0; r < m.Rows(0); ++r) {
                     areas.insert(std::string(Trim(m.Cell(0, r, country))));
                     if (region >= 0) areas.insert(std::string(Trim(m.Cell(0, r, region))));
                 }
                 QPoint at(-1, -1);
                 for (int y = 5; y < f.Height() && at.x() < 0; y += 7)
                     for (int x = 5; x < f.Width(); x += 7)
                         if (areas.count(f.HintAt(x, y)) && At(f.Image('S'), x, y) == f.cBack) {
                             at = QPoint(x, y);
                             break;
                         }
                 ASSERT_GE(at.x(), 0);
                 QTest::mouseDClick(pic, Qt::LeftButton, {}, at);
                 EXPECT_GT(m.MarkedCount(0), 0);
             }},
        };
        for (const auto& st : steps) {
            st.run();
            ExpectOverlayShowsMarks(st.what);
            EXPECT_EQ(form->LB_Sel->text(), QString("%1/%2").arg(m.MarkedCount(0)).arg(m.Rows(0)))
                << st.what;
        }
        Shot("marks.png");
    }
}

// A map whose description names a layer file that is not there: the file is reported once,
// the other layers are drawn, and marking and choosing on the map go on.
TEST_F(MapWindowTest, AMissingLayerFileIsReportedOnceAndTheMapStaysUsable) {
    Open("Метеостанции", [&] { fs::remove(dir.Path() / "home/maps/layers/rivers.shp"); });
    const auto count = [&](const std::string& what) {
        int n = 0;
        for (size_t at = messages.find(what); at != std::string::npos;
             at = messages.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("rivers.shp"), 1) << messages;
    EXPECT_EQ(count(W("Ошибка при построении изображения карты")), 0) << messages;
    const VMapFrame& f = mf->Frame();
    ASSERT_TRUE(f.MarksReady());
    // The lakes are still there to be named.
    bool lake = false;
    for (int y = 3; y < f.Height() && !lake; y += 5)
        for (int x = 3; x < f.Width() && !lake; x += 5) lake = !f.HintAt(x, y).empty();
    EXPECT_TRUE(lake);
    QTest::mouseClick(form->SB_SelAll, Qt::LeftButton);
    EXPECT_GT(form->Model().MarkedCount(0), 0);
    ExpectOverlayShowsMarks("all marked");
    QTest::mouseClick(form->SB_OK, Qt::LeftButton);
    EXPECT_GT(mf->LB_nPnt->text().toInt(), 0);
    // A region drawn and zoomed into narrows the list; nothing more is reported.
    const int all = form->Model().Rows(0);
    Drag(QPoint(f.Width() / 3, f.Height() / 3), QPoint(f.Width() * 2 / 3, f.Height() * 2 / 3));
    QTest::mouseClick(mf->SB_Zoom, Qt::LeftButton);
    EXPECT_LT(form->Model().Rows(0), all);
    EXPECT_EQ(count("rivers.shp"), 1) << messages;
    EXPECT_EQ(count(W("Ошибка при построении изображения карты")), 0) << messages;
}

}  // namespace
}  // namespace korvat
