// The common base of the two station selection dialogs: the window around an optional
// map, the region group ("Район"), the period group ("Период" or "Время"), the OK, cancel
// and help buttons and the confirmation. Never shown by itself.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "selection/Selobjregdat.h"

class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QSplitter;
class QToolButton;
class QVBoxLayout;

namespace korvat {

// A speed button of the selection dialogs: its caption is also its hint.
QToolButton* SelSpeedButton(const char* name, const char* caption, QWidget* parent);

class SelObjParm;
class TMaskEdit;
class VError;

inline constexpr int kSelHelpTopic = 40;

class TSelObjForm : public QDialog {
  public:
    TSelObjForm(QWidget* owner, VError* err, SelObjParm& parm, std::string dataFolder);
    ~TSelObjForm() override;

    // Opens the help file at a topic (the main window's help).
    std::function<void(int)> Help;

    // The raw texts of the groups, as the checks read them.
    SRegionDec RegionDecTexts() const;
    SRegionDegMin RegionDegMinTexts() const;
    SPeriodTexts PeriodTexts() const;
    // The confirmation (BB_OKClick): 0 when the dialog closed with OK, else the code
    // reported (the dialog stays open).
    int Confirm();
    // The chosen keys the last confirmation took.
    const std::vector<std::string>& Chosen() const { return chosen_; }
    bool RegionError() const { return regionError_; }
    bool PeriodError() const { return periodError_; }
    // Runs the region or the period check alone (SB_SelAll): failures are reported.
    bool CheckRegion();
    bool CheckPeriod();
    // Leaving the region or the period group for another control of the dialog runs its
    // check (a typed region is framed on the map at once).
    void GB_RaionExit();
    void GB_DatesExit();

    QSplitter *SP_Vert, *SP_Hor;
    QWidget *PN_2L, *PN_3L, *PN_4C, *PN_5B, *PN_1B, *PN_Buttons;
    QGroupBox *GB_Map, *GB_Raion, *GB_Dates;
    QFrame* PN_Map;  // where the map frame goes
    TMaskEdit *ME_LaDgMin, *ME_LaDgMax, *ME_LaMnMin, *ME_LaMnMax;
    TMaskEdit *ME_LoDgMin, *ME_LoDgMax, *ME_LoMnMin, *ME_LoMnMax;
    TMaskEdit *ME_LaMin, *ME_LaMax, *ME_LoMin, *ME_LoMax;
    TMaskEdit *ME_BegY, *ME_BegM, *ME_BegD, *ME_EndY, *ME_EndM, *ME_EndD;
    QLabel *LB_Beg, *LB_End;
    QSlider* TB_Year;
    QToolButton *SB_ClearR, *SB_ClearD;
    QPushButton *BB_OK, *BB_Cancel, *BB_Help;

  protected:
    // Fills the chosen keys before the base confirmation (the catalogue dialog's list).
    virtual std::vector<std::string> ChosenForConfirm() { return {}; }
    // What the map frame would take: the region frame and the date filter (code: the
    // period check's result; any error switches the filter off).
    virtual void RegionToMap(const SRegion&) {}
    virtual void PeriodToMap(int /*code*/, const SPeriod&) {}
    // The map's longitude shift (180 once it is turned): the region check's longitudes
    // lie within 180 degrees of it.
    virtual float MapLonShift() const { return 0; }
    // The list side against the map or the side panel, once the window has its size.
    virtual void ArrangeSides();
    // Tab goes from control to control: first the given ones (the lists and their
    // buttons), then the map, the groups' editors and the dialog's buttons.
    void ChainTabOrder(const std::vector<QWidget*>& first);
    // Where the focus goes when the dialog first shows (the list of the user's choice).
    virtual QWidget* FirstControl() const { return nullptr; }
    void showEvent(QShowEvent* e) override;
    // Cancel: the concrete dialogs clear their choice.
    virtual void Cancelled() {}
    void done(int r) override;
    void ReportCode(int code);
    // The region editors of the form in use (decimal or degrees and minutes) set, or all
    // emptied, without touching the map.
    void RegionToEditors(const SRegionDec& dec, const SRegionDegMin& dm);
    void ClearRegionEditors();

    VError* err_;
    SelObjParm& parm_;
    std::string dataFolder_;
    int coordScale_ = 10, coordStep_ = 100;

  private:
    void BuildRegion();
    void BuildPeriod();
    void ClearRegion();
    void ClearDates();
    void YearChanged(int v);
    void FocusChanged(QWidget* old, QWidget* now);
    // The width of the side panel without a map: the widest of its groups and buttons.
    int SidePanelWidth() const;

    std::vector<std::string> chosen_;
    bool arranged_ = false;
    QMetaObject::Connection focusLink_;
    // A group was left; its check runs once the focus has settled, unless a check of the
    // same group (select all, OK) ran first.
    bool raionExitPending_ = false, datesExitPending_ = false;
    bool yearTarget_ = true;  // the slider writes the start year
    bool regionError_ = false, periodError_ = false;
};

}  // namespace korvat
