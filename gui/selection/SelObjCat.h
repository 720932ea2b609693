// "Отбор по каталогу": the catalogue selection dialog. The upper list shows the catalogue
// rows, the lower one the chosen rows; the window forwards every click to the catalogue
// model (VSelObjCat) and shows its lists and counters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/selection/SelObj.h"

class QGroupBox;
class QLabel;
class QMenu;
class QAction;
class QTableView;
class QToolButton;

namespace korvat {

class TMF_MapFrame;
class TSelListModel;
class VSelObjCat;
class VSelObjMap;

class TSelObjCatForm : public TSelObjForm {
  public:
    TSelObjCatForm(QWidget* owner, VError* err, SelObjParm& parm, VSelObjCat& model,
                   std::string dataFolder);
    ~TSelObjCatForm() override;

    VSelObjCat& Model() { return model_; }
    // Shows what the model holds now (after a change made outside the window).
    void Refresh();

    // The pop-up menu's actions on the list and column of the latest right click, callable
    // without the menu.
    void SetClicked(int list, int row, int col);
    void SelValClick();
    void SelClipbClick();
    // MI_SelList after the open dialog: the file's lines as values.
    void SelListFile(const std::string& enginePath);
    void SelCondClick();
    // MI_Near: 0, or kMsgStationCoordNotNumber reported when the row's coordinate is not a number.
    int NearClick();
    void SelInvertClick();
    void SortClick(bool descending);
    // The map frame in PN_Map (null without a map) and the lists' link to it.
    TMF_MapFrame* MapFrame() const { return MF_Map; }
    VSelObjMap* MapLink() const { return mapLink_.get(); }
    // The idle pass over the map frame's requests (run after every action on the map).
    virtual void MapIdle();
    // Alt-click on a row: its object shown on the map.
    void ShowViewed(int list, int row);

    QGroupBox *GB_View, *GB_Res;
    QTableView *LV_View, *LV_Res;
    // The counters and the speed buttons. The buttons stand in three columns, in fewer
    // when the list side is too narrow for three (large fonts), so every caption shows
    // whole; AddCtrlButton puts one more after them.
    QWidget* PN_Ctrl;
    void AddCtrlButton(QToolButton* b);
    QToolButton *SB_SelAll, *SB_UnSelAll, *SB_OK, *SB_Del, *SB_Clear;
    QLabel *LB_Sel, *LB_Chs;
    QMenu* PM_View;
    QAction *MI_SelVal, *MI_SelClipb, *MI_SelList, *MI_Near, *MI_SelCond, *MI_SelInvert, *MI_SortA,
        *MI_SortD, *N5;

  protected:
    std::vector<std::string> ChosenForConfirm() override;
    void RegionToMap(const SRegion& r) override;
    void PeriodToMap(int code, const SPeriod& p) override;
    float MapLonShift() const override;
    void ArrangeSides() override;
    QWidget* FirstControl() const override;
    // With a map: the marked rows drawn (rows with nothing visible are unmarked), the
    // chosen rows drawn again.
    void DrawMarked();
    void RedrawChosen();
    // After a marking command on a list: the map shows the marks, the list scrolls to the
    // first marked row, the counters follow.
    void MarkingDone(int list);
    TMF_MapFrame* MF_Map = nullptr;
    std::unique_ptr<VSelObjMap> mapLink_;
    void Cancelled() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    int ClickedList() const { return clickedList_; }
    // Hands the catalogue dialog's list place to the navigation dialog's entry list.
    QWidget* ViewHost() const { return viewHost_; }

  private:
    QTableView* ViewOf(int list) const;
    int ListOf(QObject* viewport) const;
    void SelAllClick();
    void UnSelAllClick();
    void OkClick();
    void DelClick();
    void ClearClick();
    void ScrollToFirstMarked(int list);

    VSelObjCat& model_;
    TSelListModel *upper_, *lower_;
    QWidget* viewHost_;
    int clickedList_ = 0, clickedRow_ = -1, clickedCol_ = 0;
    bool dragging_ = false;
    int dragList_ = 0, anchorRow_ = -1;
};

}  // namespace korvat
