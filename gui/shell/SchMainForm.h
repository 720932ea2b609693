// The main window: the MDI frame with the menus, the tool bar and the status bar, the
// actions and the rule that enables them, opening database sections, and the session's
// application context, which it owns.
#pragma once

#include <QFont>
#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QUrl;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QToolBar;
class QToolButton;

namespace korvat {

class VAppContext;
class MsgLibrary;
class TDM_MainSel;
class TViewResForm;
class TSaveForm;
class TPictForm;
struct SIdleActions;
struct SIdleState;
struct SQueryHooks;
struct SPrintItem;

// What help opens: the help file, and for a context number (above 0) its place on the page,
// the anchor "context" + the number (the help action, context 0, opens the file at its start).
QUrl HelpUrl(const std::string& file, int context);

class TSchMainForm : public QMainWindow {
  public:
    // programFolder: the folder of the configuration file, the message library, the log,
    // the help files and the start picture (an engine path). messages: where the
    // session's messages go (by default the message windows).
    explicit TSchMainForm(const std::string& programFolder, QWidget* parent = nullptr,
                          std::function<void(int, const std::string&)> messages = nullptr);
    ~TSchMainForm() override;

    VAppContext& Context() { return *ctx_; }
    QMdiArea* MdiArea() const { return mdi_; }

    // The idle rule: every action's state from the session's state. Runs when the event
    // loop is about to wait, and whenever a caller wants the actions right at once.
    void UpdateActions();
    // Around every modal dialog: suspend stops the idle rule and disables the actions that
    // must not run meanwhile; resume restores them.
    void Suspend();
    void Resume();
    bool Suspended() const { return suspended_; }

    // Opens the database section of that name as the configuration lists it; 0, or the
    // code of a failure (a fatal one ends the program after the configuration is written).
    int OpenSection(const std::string& name);
    // "Открыть раздел": the chooser, or the only section at once.
    void OpenDBExecute();
    // "Подготовка запроса": the tables reloaded, the query window of the section, modally.
    int NablExecute();
    // "Отбор станций": the selection dialog of the section, modally.
    int DataExecute();
    // The selection data module of the open section (null without one).
    TDM_MainSel* Selection() const { return sel_.get(); }
    // The arrangements of the child windows.
    void TileHExecute();
    void TileVExecute();
    void DelAllExecute();
    // "Выборка из таблиц": in automatic mode the selection dialog and the query window
    // first, then the run and its result windows. 0, or the code of what stopped it (1 when
    // a dialog was cancelled).
    int ChsExeExecute();
    // "Просмотр результатов": the result window of every used slot, made or brought forward.
    void VieResExecute();
    // "Сохранение результатов": the save window refreshed from the results, modally.
    int SaveResExecute();
    // The save window of the open section (null before the first save).
    TSaveForm* SaveWindow() const;
    // The results of the last run still point at the tables they were made from.
    bool ResultsValid() const { return resultsValid_; }
    // The result window of a slot (null when it has none).
    TViewResForm* ResultWindow(int slot) const;
    // "Визуализировать": the picture of the active result window's table (by the
    // table's display kind), made or brought forward.
    void VisualExecute();
    // The picture window of a slot (null when it has none).
    QWidget* PictureWindow(int slot) const;
    // Help: a context number (F1, "Справка") opens the context help file (HelpFile) at that
    // context, 0 (the help action) the help file of HelpSys at its start; with the desktop's
    // viewer unless another one is set (the tests look at what would be opened).
    void HelpExecute(int context);
    void SetHelpViewer(std::function<bool(const QUrl&)> viewer) { helpViewer_ = std::move(viewer); }
    // The data check of the open section; the number of faulty files.
    int CheckExecute();

    // "Печать активной таблицы", "Печать всех таблиц": the print dialog, then the trial
    // passes of the tables and, when all passed, their pages.
    void PrintActExecute();
    void PrintAllExecute();
    // The print preview of the active table or of all tables, on the same pages.
    void PreviewExecute(bool all);
    // "Печать в PDF...": all tables into a PDF file (".pdf" added when missing); 0 or the
    // code of the failure (reported).
    void PrintPdfExecute();
    int PrintPdfTo(const QString& file);
    // The session's printer (its orientation from the print parameters at first use and
    // after every OK of the print parameters).
    QPrinter& Printer();

    // The first show's work (caption, settings, the section opened at start); called once.
    void FirstShow();

    // Actions and controls by the names the windows' tests look for.
    QAction *OpenDB, *Data, *Nabl, *ChsExe, *VieRes, *SaveRes, *Exit, *PrintAct, *PrintAll,
        *Cascade, *TileH, *TileV, *DelAll, *AC_Help, *Visual, *MI_Auto, *MI_NoHideKey, *MI_BlankKey,
        *MI_Font, *MI_SetPrint, *MI_About, *TB_Check;
    QAction* TB_Skip2;  // the divider after OpenDB
    QMenu* ME_Part;     // "Раздел"
    QToolBar* TB_Main;
    QLabel* STB_Panels[3];

    // The print preview and the PDF, beside the print actions.
    QAction *MI_PreviewAct, *MI_PreviewAll, *MI_PrintPdf;

    // "Окно": the next and the previous child window (Ctrl+Tab, Ctrl+Shift+Tab), and below
    // them the list of the open children, made anew whenever the menu opens.
    QMenu* ME_Window;
    QAction *MI_NextWin, *MI_PrevWin;
    void UpdateWindowMenu();
    // The folders last used this session: results saved, chart pictures, diagram pictures.
    enum class DirKind { Results, Chart, Diagram };
    QString LastDir(DirKind kind) const;
    // How long a job runs before its progress window shows itself.
    int ProgressDelayMs = 800;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    SIdleState IdleState() const;
    SQueryHooks QueryHooks();
    void ApplyActions(const SIdleActions& a);
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void ApplyTypeFont();
    void ShowStartPicture();
    void FontExecute();
    void SetPrintExecute();
    void AboutExecute();
    void CloseChildren();
    void EndSession();
    int ChildCount() const;
    // The tables are about to be reloaded or freed: their result windows go and the
    // results are no longer offered.
    void InvalidateResults();
    int RunAndOpen();
    // The slot of the active result window, or 0.
    int ActiveResultSlot() const;
    // Makes the picture window of a result slot for its display kind, as a child of the
    // MDI area; null when the kind has no picture or it could not be made (reported).
    QWidget* MakePicture(int slot, int dispKind);
    // Picture windows copy what they draw, but they go with their result windows: with
    // one slot's (slot > 0) or with all of them.
    void ClosePictures(int slot = 0);
    // What the print actions print: the active result window's table, or the table of
    // every open result window in slot order.
    std::vector<SPrintItem> PrintItems(bool all) const;
    void PrintWithDialog(bool all);
    // A new child window goes where the user can see all of it: on from the last child,
    // never outside the MDI area; fit makes a window of fixed size smaller (else it is
    // resized). It gets the program's icon.
    void PlaceNewChild(QMdiSubWindow* sub, const std::function<void(QSize)>& fit = nullptr);
    // Runs a modal dialog with the actions suspended.
    template <class F>
    auto Modal(F&& run) {
        Suspend();
        auto r = run();
        Resume();
        return r;
    }

    std::unique_ptr<VAppContext> ctx_;
    std::unique_ptr<TDM_MainSel> sel_;  // declared after the context: it goes first
    QMdiArea* mdi_;
    QMetaObject::Connection idle_;
    QPointer<TPictForm> picture_;
    std::vector<QPointer<TViewResForm>> resWins_;  // per slot; a closed window clears itself
    std::vector<QPointer<QWidget>> pictWins_;      // per slot, the same way
    bool resultsValid_ = false;
    QPointer<TSaveForm> save_;  // one per open section
    std::unique_ptr<QPrinter> printer_;
    std::function<void(int, const std::string&, const MsgLibrary*)> tableMessages_;
    bool firstIdle_ = true;
    bool firstShown_ = false;
    bool suspended_ = false;
    bool ended_ = false;
    bool typeFontSet_ = false;
    bool queryOk_ = false;  // the query window's last result was OK
    QFont designFont_;
    std::function<bool(const QUrl&)> helpViewer_;
    // F1 in the main window and in the windows inside it that do not answer it themselves.
    std::function<void(int)> help_ = [this](int context) { HelpExecute(context); };
    QString lastDirs_[3];                // by DirKind
    std::vector<QAction*> windowItems_;  // the list part of "Окно"
};

}  // namespace korvat
