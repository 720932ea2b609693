#include "gui/shell/SchMainForm.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QSvgRenderer>
#include <QTemporaryFile>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <filesystem>

#include "gui/charts/ChartForm.h"
#include "gui/charts/FulGapForm.h"
#include "gui/messages/ProgressForm.h"
#include "gui/query/NablForm.h"
#include "gui/results/SaveForm.h"
#include "gui/results/ViewRes.h"
#include "gui/selection/SelObjCat.h"
#include "gui/selection/SelObjModule.h"
#include "gui/shell/About.h"
#include "gui/shell/FontsForm.h"
#include "gui/shell/IdleRule.h"
#include "gui/shell/MdiTiling.h"
#include "gui/shell/Pict.h"
#include "gui/shell/PrintParmForm.h"
#include "gui/shell/SelPartForm.h"
#include "gui/widgets/Controls.h"
#include "messages/MsgCodes.h"
#include "platform/Allocator.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "platform/QtFonts.h"
#include "platform/QtText.h"
#include "query/VTabSet.h"
#include "results/VResBody.h"
#include "selection/SelObjParm.h"
#include "selection/VDbSection.h"
#include "session/DataCheck.h"
#include "session/SaveResults.h"
#include "session/VAppContext.h"
#include "session/VConfig.h"
#include "table/VPrint.h"

namespace korvat {

namespace {

// The tool bar's icons are pictures of the program's own (res/toolbar), so that it needs
// no icon theme; each is drawn at the tool bar's size.
QIcon ToolIcon(const char* name) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(name)));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p);
    p.end();
    // Switched off, an icon is faded as well as grey: the style's grey alone leaves the
    // drawings in ink looking usable beside their menu items, which are greyed out.
    QImage faded = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < faded.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(faded.scanLine(y));
        for (int x = 0; x < faded.width(); ++x) {
            const int g = 160 + qGray(row[x]) * 95 / 255;
            row[x] = qRgba(g, g, g, qAlpha(row[x]) * 2 / 5);
        }
    }
    QIcon icon(pm);
    icon.addPixmap(QPixmap::fromImage(faded), QIcon::Disabled);
    return icon;
}

// Ctrl+Tab and Ctrl+Shift+Tab in the main window step through its child windows. The MDI
// area has a Ctrl+Tab of its own that only swaps the two windows used last; the keys are
// taken before it sees them, as the focus widget's own keys, so that they reach every
// window in turn.
class TChildKeys : public QObject {
  public:
    TChildKeys(QWidget* main, QAction* next, QAction* prev)
        : QObject(main), main_(main), next_(next), prev_(prev) {}

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & Qt::ControlModifier) ||
            (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab))
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->window() != main_ || QApplication::activeModalWidget()) return false;
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();  // delivered as a key press, below
            return true;
        }
        const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
        QAction* a = back ? prev_ : next_;
        if (a->isEnabled()) a->trigger();
        return true;
    }

  private:
    QWidget* main_;
    QAction* next_;
    QAction* prev_;
};

}  // namespace

TSchMainForm::TSchMainForm(const std::string& programFolder, QWidget* parent,
                           std::function<void(int, const std::string&)> messages)
    : QMainWindow(parent) {
    setObjectName("TSchMainForm");
    designFont_ = font();
    VError::WindowHook hook;
    if (messages)
        hook = [messages](int code, const std::string& text, const MsgLibrary*) {
            messages(code, text);
        };
    tableMessages_ = hook;
    ctx_ = std::make_unique<VAppContext>(programFolder, std::move(hook));
    ctx_->LoadMainConfig();
    ctx_->StartLog();
    ApplyTypeFont();

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName("MdiArea");
    setCentralWidget(mdi_);
    setWindowIcon(ProgramIcon());
    BuildActions();
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    setWindowTitle(UE(ctx_->Cfg().Title));

    InstallHelpKey(this, 30, help_);

    // The idle rule runs whenever the event loop is about to wait.
    if (auto* d = QAbstractEventDispatcher::instance()) {
        idle_ = connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (!suspended_) UpdateActions();
        });
    }
}

TSchMainForm::~TSchMainForm() {
    EndSession();
    disconnect(idle_);
}

void TSchMainForm::EndSession() {
    if (ended_) return;
    ended_ = true;
    // The windows that show the session's objects go first, the reporter last.
    CloseChildren();
    DropQueryWindow(this);
    sel_.reset();
    if (picture_) picture_->close();
    ctx_->SaveMainConfig();
    ctx_->EndLog();
    ctx_->CloseSection();
}

void TSchMainForm::closeEvent(QCloseEvent* e) {
    EndSession();
    e->accept();
}

void TSchMainForm::ApplyTypeFont() {
    const auto f = MainFontOf(ctx_->Cfg().TypeFont);
    typeFontSet_ = ctx_->Cfg().TypeFont != 0 && f.has_value();
    if (!f) return;
    QFont font = designFont_;
    font.setPointSize(f->Size);
    font.setBold(f->Bold);
    setFont(font);
}

void TSchMainForm::BuildActions() {
    auto make = [this](const char* name, const char* caption, const char* hint, const char* icon) {
        // The captions and hints are marked below where they are written.
        auto* a = new QAction(U(caption), this);
        a->setObjectName(name);
        if (hint) {
            a->setToolTip(U(hint));
            a->setStatusTip(U(hint));
        }
        if (icon) a->setIcon(ToolIcon(icon));
        return a;
    };
    OpenDB = make("OpenDB", QT_TRID_NOOP("Открыть раздел БД"), QT_TRID_NOOP("Открыть раздел БД"),
                  "open-section");
    Data = make("Data", QT_TRID_NOOP("Отбор станций ..."), QT_TRID_NOOP("Отбор станций"),
                "choose-stations");
    Nabl = make("Nabl", QT_TRID_NOOP("Подготовка запроса ..."), QT_TRID_NOOP("Подготовка запроса"),
                "prepare-query");
    ChsExe = make("ChsExe", QT_TRID_NOOP("Выборка из таблиц ..."),
                  QT_TRID_NOOP("Выборка из таблиц"), "run");
    VieRes = make("VieRes", QT_TRID_NOOP("Просмотр результатов"),
                  QT_TRID_NOOP("Просмотр результатов"), "results");
    SaveRes = make("SaveRes", QT_TRID_NOOP("Сохранение результатов ..."),
                   QT_TRID_NOOP("Сохранение результатов"), "save");
    Exit = make("Exit", QT_TRID_NOOP("В&ыход"), QT_TRID_NOOP("Выход"), "exit");
    Exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    PrintAct = make("PrintAct", QT_TRID_NOOP("Печать активной таблицы"),
                    QT_TRID_NOOP("Печать активной таблицы"), "print");
    PrintAll = make("PrintAll", QT_TRID_NOOP("Печать всех таблиц"),
                    QT_TRID_NOOP("Печать всех таблиц"), "print-all");
    Cascade = make("Cascade", QT_TRID_NOOP("Каскад"), QT_TRID_NOOP("Каскад"), "cascade");
    TileH = make("TileH", QT_TRID_NOOP("Мозаика по горизонтали"),
                 QT_TRID_NOOP("Мозаика по горизонтали"), "tile-horizontal");
    TileV = make("TileV", QT_TRID_NOOP("Мозаика по вертикали"),
                 QT_TRID_NOOP("Мозаика по вертикали"), "tile-vertical");
    DelAll = make("DelAll", QT_TRID_NOOP("Удалить все окна"), QT_TRID_NOOP("Удалить все окна"),
                  "close-all");
    AC_Help = make("AC_Help", QT_TRID_NOOP("Программа выборки"), QT_TRID_NOOP("Программа выборки"),
                   "help");
    Visual = make("Visual", QT_TRID_NOOP("Визуализировать"), QT_TRID_NOOP("Визуализировать"),
                  "visualise");
    TB_Check = make("TB_Check", QT_TRID_NOOP("Проверка данных раздела"),
                    QT_TRID_NOOP("Проверка данных раздела"), "data-check");
    MI_Auto = make("MI_Auto", QT_TRID_NOOP("Автоматическое управление"), nullptr, nullptr);
    MI_Auto->setCheckable(true);
    MI_Auto->setChecked(true);
    MI_NoHideKey = make("MI_NoHideKey", QT_TRID_NOOP("Показывать скрытые ключи"), nullptr, nullptr);
    MI_NoHideKey->setCheckable(true);
    MI_BlankKey = make("MI_BlankKey", QT_TRID_NOOP("Не повторять идентичные ключи в HTML-формате"),
                       nullptr, nullptr);
    MI_BlankKey->setCheckable(true);
    MI_BlankKey->setChecked(true);
    MI_Font = make("MI_Font", QT_TRID_NOOP("Шрифты и интервалы"), nullptr, nullptr);
    MI_SetPrint = make("MI_SetPrint", QT_TRID_NOOP("Настройка печати"), nullptr, nullptr);
    MI_About = make("MI_About", QT_TRID_NOOP("О программе"), nullptr, nullptr);
    MI_PreviewAct = make("MI_PreviewAct", QT_TRID_NOOP("Предварительный просмотр активной таблицы"),
                         nullptr, nullptr);
    MI_PreviewAll = make("MI_PreviewAll", QT_TRID_NOOP("Предварительный просмотр всех таблиц"),
                         nullptr, nullptr);
    MI_PrintPdf = make("MI_PrintPdf", QT_TRID_NOOP("Печать в PDF..."), nullptr, nullptr);

    // Through the child windows, as MDI programs do; the shortcuts work wherever the focus
    // is in the main window.
    MI_NextWin = make("MI_NextWin", QT_TRID_NOOP("Следующее окно"), nullptr, nullptr);
    MI_NextWin->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_F6)});
    MI_PrevWin = make("MI_PrevWin", QT_TRID_NOOP("Предыдущее окно"), nullptr, nullptr);
    MI_PrevWin->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6)});
    for (QAction* a : {MI_NextWin, MI_PrevWin}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    qApp->installEventFilter(new TChildKeys(this, MI_NextWin, MI_PrevWin));
    connect(MI_NextWin, &QAction::triggered, mdi_, &QMdiArea::activateNextSubWindow);
    connect(MI_PrevWin, &QAction::triggered, mdi_, &QMdiArea::activatePreviousSubWindow);

    connect(OpenDB, &QAction::triggered, this, [this] { OpenDBExecute(); });
    connect(Nabl, &QAction::triggered, this, [this] { NablExecute(); });
    connect(Data, &QAction::triggered, this, [this] { DataExecute(); });
    connect(Exit, &QAction::triggered, this, [this] { close(); });
    connect(Cascade, &QAction::triggered, mdi_, &QMdiArea::cascadeSubWindows);
    connect(TileH, &QAction::triggered, this, [this] { TileHExecute(); });
    connect(TileV, &QAction::triggered, this, [this] { TileVExecute(); });
    connect(DelAll, &QAction::triggered, this, [this] { DelAllExecute(); });
    connect(ChsExe, &QAction::triggered, this, [this] { ChsExeExecute(); });
    connect(VieRes, &QAction::triggered, this, [this] { VieResExecute(); });
    connect(SaveRes, &QAction::triggered, this, [this] { SaveResExecute(); });
    connect(AC_Help, &QAction::triggered, this, [this] { HelpExecute(0); });
    connect(TB_Check, &QAction::triggered, this, [this] { CheckExecute(); });
    connect(Visual, &QAction::triggered, this, [this] { VisualExecute(); });
    connect(PrintAct, &QAction::triggered, this, [this] { PrintActExecute(); });
    connect(PrintAll, &QAction::triggered, this, [this] { PrintAllExecute(); });
    connect(MI_PreviewAct, &QAction::triggered, this, [this] { PreviewExecute(false); });
    connect(MI_PreviewAll, &QAction::triggered, this, [this] { PreviewExecute(true); });
    connect(MI_PrintPdf, &QAction::triggered, this, [this] { PrintPdfExecute(); });
    // The preview and the PDF follow the print actions' states.
    connect(PrintAct, &QAction::changed, MI_PreviewAct,
            [this] { MI_PreviewAct->setEnabled(PrintAct->isEnabled()); });
    connect(PrintAll, &QAction::changed, MI_PreviewAll, [this] {
        MI_PreviewAll->setEnabled(PrintAll->isEnabled());
        MI_PrintPdf->setEnabled(PrintAll->isEnabled());
    });
    connect(MI_Auto, &QAction::toggled, this, [this](bool on) {
        // In automatic mode the run leads through the dialogs first.
        ChsExe->setText(on ? U("Выборка из таблиц ...") : U("Выборка из таблиц"));
    });
    connect(MI_Font, &QAction::triggered, this, [this] { FontExecute(); });
    connect(MI_SetPrint, &QAction::triggered, this, [this] { SetPrintExecute(); });
    connect(MI_About, &QAction::triggered, this, [this] { AboutExecute(); });
}

void TSchMainForm::BuildMenus() {
    QMenuBar* bar = menuBar();
    ME_Part = bar->addMenu(U("Раздел"));
    ME_Part->setObjectName("ME_Part");
    ME_Part->addAction(OpenDB);
    QMenu* sel = bar->addMenu(U("Выборка"));
    sel->setObjectName("ME_Select");
    sel->addActions({Data, Nabl, ChsExe, VieRes, SaveRes, Exit});
    QMenu* print = bar->addMenu(U("Печать"));
    print->setObjectName("ME_Print");
    print->addActions({PrintAct, PrintAll});
    print->addSeparator();
    print->addActions({MI_PreviewAct, MI_PreviewAll});
    print->addSeparator();
    print->addAction(MI_PrintPdf);
    QMenu* set = bar->addMenu(U("Настройка"));
    set->setObjectName("ME_Settings");
    set->addActions({MI_Auto, MI_NoHideKey, MI_BlankKey});
    set->addSeparator();
    set->addActions({MI_Font, MI_SetPrint});
    QMenu* win = bar->addMenu(U("Окно"));
    win->setObjectName("ME_Window");
    win->addActions({Cascade, TileH, TileV});
    win->addSeparator();
    win->addAction(DelAll);
    ME_Window = win;
    connect(win, &QMenu::aboutToShow, this, [this] { UpdateWindowMenu(); });
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { UpdateWindowMenu(); });
    QMenu* help = bar->addMenu(U("Справка"));
    help->setObjectName("ME_Help");
    // The menu item reads "Справка", the tool button's hint names the program.
    auto* helpItem = new QAction(U("Справка  "), this);
    helpItem->setObjectName("MI_Help");
    connect(helpItem, &QAction::triggered, AC_Help, &QAction::trigger);
    connect(AC_Help, &QAction::changed, helpItem,
            [this, helpItem] { helpItem->setEnabled(AC_Help->isEnabled()); });
    help->addAction(helpItem);
    help->addSeparator();
    help->addAction(MI_About);
}

void TSchMainForm::BuildToolBar() {
    TB_Main = addToolBar(U("Панель инструментов"));
    TB_Main->setObjectName("TB_Main");
    TB_Main->setMovable(false);
    TB_Main->setIconSize(QSize(24, 24));
    TB_Main->addAction(OpenDB);
    TB_Skip2 = TB_Main->addSeparator();
    TB_Skip2->setObjectName("TB_Skip2");
    TB_Main->addActions({Data, Nabl, ChsExe, VieRes});
    TB_Main->addSeparator();
    TB_Main->addActions({SaveRes, Exit});
    TB_Main->addSeparator();
    TB_Main->addActions({PrintAct, PrintAll});
    TB_Main->addSeparator();
    TB_Main->addActions({Cascade, TileH, TileV, DelAll});
    TB_Main->addSeparator();
    TB_Main->addAction(AC_Help);
    TB_Main->addSeparator();
    TB_Main->addActions({Visual, TB_Check});
}

void TSchMainForm::BuildStatusBar() {
    QStatusBar* sb = statusBar();
    sb->setObjectName("STB_Main");
    for (int i = 0; i < 3; ++i) {
        STB_Panels[i] = new QLabel(this);
        STB_Panels[i]->setObjectName(QString("STB_Panel%1").arg(i));
        STB_Panels[i]->setFrameShape(QFrame::StyledPanel);
        sb->addWidget(STB_Panels[i], i == 2 ? 1 : 0);
    }
    STB_Panels[0]->setMinimumWidth(250);
    STB_Panels[1]->setMinimumWidth(250);
}

void TSchMainForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!firstShown_) {
        firstShown_ = true;
        // Once the window is on the screen, so that the messages of opening the start
        // section appear over it.
        QTimer::singleShot(0, this, [this] { FirstShow(); });
    }
}

void TSchMainForm::FirstShow() {
    VConfig& cfg = ctx_->Cfg();
    setWindowTitle(UE(cfg.Title));
    // What is hidden (MI_Auto, Data and Nabl without Auto; the section menu with one
    // section) follows from the idle rule.
    const auto parts = cfg.DbPartList();
    if (parts.size() == 1) {
        // One section: nothing to choose, it opens at once.
        OpenSection(parts[0]);
    } else if (!cfg.DBPART.empty()) {
        OpenSection(cfg.DBPART);
    }
    UpdateActions();
}

int TSchMainForm::ChildCount() const { return static_cast<int>(mdi_->subWindowList().size()); }

void TSchMainForm::UpdateActions() {
    if (firstIdle_) {
        firstIdle_ = false;
        ShowStartPicture();
    }
    const SIdleActions a = IdleRule(IdleState());
    ApplyActions(a);
}

SIdleState TSchMainForm::IdleState() const {
    SIdleState s;
    const VConfig& cfg = ctx_->Cfg();
    s.DbParts = static_cast<int>(cfg.DbPartList().size());
    s.SectionOpen = ctx_->SectionOpen();
    s.AutoChecked = MI_Auto->isChecked();
    s.AutoAllowed = cfg.Auto;
    s.TabSetExists = ctx_->SectionOpen();
    s.QueryOk = queryOk_;
    s.SelDlgExists = sel_ && sel_->Form();
    s.SelDlgOk = sel_ && sel_->LastOk();
    // Results are offered only while they still point at the tables they were made from.
    s.NumUsed = 0;
    if (ctx_->SectionOpen() && resultsValid_) {
        for (size_t k = 1; k < ctx_->ResTabs.size(); ++k) s.NumUsed += ctx_->ResTabs[k].used;
    }
    s.Children = ChildCount();
    if (const int k = ActiveResultSlot(); k > 0) {
        s.Active = ChildKind::Result;
        s.ActiveSlot = k;
        s.ActiveDispKind = ctx_->Section().DbTabs[static_cast<size_t>(k) - 1].DispKind;
    }
    s.Suspended = suspended_;
    return s;
}

int TSchMainForm::ActiveResultSlot() const {
    if (!resultsValid_) return 0;
    QMdiSubWindow* cur = mdi_->currentSubWindow();
    if (!cur || !cur->widget()) return 0;
    for (size_t k = 1; k < resWins_.size(); ++k) {
        if (resWins_[k] && resWins_[k] == cur->widget()) return static_cast<int>(k);
    }
    return 0;
}

void TSchMainForm::ApplyActions(const SIdleActions& a) {
    const std::pair<QAction*, SActionState> states[] = {
        {OpenDB, a.OpenDB},     {Data, a.Data},       {Nabl, a.Nabl},     {ChsExe, a.ChsExe},
        {VieRes, a.VieRes},     {SaveRes, a.SaveRes}, {Exit, a.Exit},     {PrintAct, a.PrintAct},
        {PrintAll, a.PrintAll}, {Cascade, a.Cascade}, {TileH, a.TileH},   {TileV, a.TileV},
        {DelAll, a.DelAll},     {AC_Help, a.AC_Help}, {Visual, a.Visual}, {TB_Check, a.TB_Check},
        {MI_Auto, a.MI_Auto},
    };
    for (const auto& [action, st] : states) {
        action->setEnabled(st.Enabled);
        action->setVisible(st.Visible);
    }
    ME_Part->menuAction()->setVisible(a.MenuSectionVisible);
    TB_Skip2->setVisible(a.TB_Skip2Visible);
}

void TSchMainForm::Suspend() {
    suspended_ = true;
    ApplyActions(IdleRule(IdleState()));
}

void TSchMainForm::Resume() {
    suspended_ = false;
    UpdateActions();
}

void TSchMainForm::CloseChildren() {
    // A closing window may take others with it (a result window its picture, a chart its
    // legend): each is looked at through a guard.
    std::vector<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow* w : mdi_->subWindowList()) windows.emplace_back(w);
    for (const QPointer<QMdiSubWindow>& w : windows) {
        if (!w) continue;
        w->close();
        delete w.data();
    }
}

int TSchMainForm::OpenSection(const std::string& name) {
    // The windows of the old section show objects that are about to go.
    InvalidateResults();
    CloseChildren();
    delete save_.data();  // the save window goes with its section
    DropQueryWindow(this);
    queryOk_ = false;
    sel_.reset();  // it refers to the section that is about to go
    STB_Panels[1]->clear();
    STB_Panels[2]->clear();  // what the last save wrote belongs to the section before
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int rc = ctx_->OpenSection(name);
    QApplication::restoreOverrideCursor();
    if (rc == kMsgSectionNotListed) {
        // A name the configuration does not list (a stale DBPART): reported, and the
        // user chooses another section.
        STB_Panels[0]->clear();
        return rc;
    }
    if (rc != 0) {
        STB_Panels[0]->clear();
        // A section that cannot be opened ends the program; the configuration is still
        // written and the log ended on the way out.
        close();
        QApplication::exit(1);
        return rc;
    }
    // Large fonts reach the lists a user reads most: the selection dialogs take the list
    // font of the section's selection parameters.
    if (typeFontSet_ && ctx_->Section().Parm) ctx_->Section().Parm->ListFont = FromQFont(font());
    // The selection data module of the section builds the dialog the section uses.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sel_ = std::make_unique<TDM_MainSel>(this, ctx_->Section(), &ctx_->Err());
    QApplication::restoreOverrideCursor();
    sel_->SetHelp([this](int context) { HelpExecute(context); });
    sel_->SetEndProgram([this] {
        // A folder listing that fails ends the program; the configuration is written first.
        close();
        QApplication::exit(1);
    });
    STB_Panels[0]->setText(sel_->ShownStatusText());
    Suspend();
    Resume();
    return 0;
}

SQueryHooks TSchMainForm::QueryHooks() {
    SQueryHooks h;
    h.help = [this](int context) { HelpExecute(context); };
    h.status = [this](const QString& text) { STB_Panels[1]->setText(text); };
    if (typeFontSet_) h.font = font();
    return h;
}

int TSchMainForm::DataExecute() {
    if (!sel_) return QDialog::Rejected;
    const int r = Modal([&] { return ShowSelectionDialog(*sel_); });
    STB_Panels[0]->setText(sel_->ShownStatusText());
    return r;
}

int TSchMainForm::NablExecute() {
    if (!ctx_->SectionOpen()) return QDialog::Rejected;
    const SQueryHooks hooks = QueryHooks();
    // The results stay: the table set keeps the tables they are in while it loads its
    // tables anew; only the run and DelAll close them.
    const int r = Modal([&] { return ShowQueryWindow(this, *ctx_, hooks); });
    queryOk_ = r == QDialog::Accepted;
    return r;
}

void TSchMainForm::OpenDBExecute() {
    const auto parts = ctx_->Cfg().DbPartList();
    if (parts.empty()) return;
    OpenDB->setEnabled(false);
    std::string name;
    if (parts.size() == 1) {
        name = parts[0];
    } else {
        TSelPartForm chooser(this);
        chooser.SetParts(parts);
        if (typeFontSet_) chooser.SetListFont(font());
        if (Modal([&] { return chooser.exec(); }) != QDialog::Accepted) return;
        name = chooser.Chosen();
    }
    if (!name.empty()) OpenSection(name);
}

void TSchMainForm::TileHExecute() {
    const auto windows = mdi_->subWindowList();
    std::vector<int> fixed(static_cast<size_t>(windows.size()), 0);
    const auto rects = TileRects(mdi_->viewport()->size(), fixed, true);
    for (int i = 0; i < windows.size(); ++i) {
        windows[i]->showNormal();
        windows[i]->setGeometry(rects[static_cast<size_t>(i)]);
    }
}

void TSchMainForm::TileVExecute() {
    const auto windows = mdi_->subWindowList();
    std::vector<int> fixed;
    for (QMdiSubWindow* w : windows)
        fixed.push_back(w->minimumWidth() == w->maximumWidth() ? w->minimumWidth() : 0);
    const auto rects = TileRects(mdi_->viewport()->size(), fixed, false);
    for (int i = 0; i < windows.size(); ++i) {
        windows[i]->showNormal();
        windows[i]->setGeometry(rects[static_cast<size_t>(i)]);
    }
}

void TSchMainForm::DelAllExecute() { CloseChildren(); }

void TSchMainForm::UpdateWindowMenu() {
    for (QAction* a : windowItems_) {
        ME_Window->removeAction(a);
        // Later: the menu may be rebuilt from the click of one of its own items.
        if (a != MI_NextWin && a != MI_PrevWin) {
            a->setObjectName(QString());
            a->deleteLater();
        }
    }
    windowItems_.clear();
    const auto windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty()) return;
    auto add = [this](QAction* a) {
        ME_Window->addAction(a);
        windowItems_.push_back(a);
    };
    add(ME_Window->addSeparator());
    add(MI_NextWin);
    add(MI_PrevWin);
    add(ME_Window->addSeparator());
    QMdiSubWindow* current = mdi_->currentSubWindow();
    int n = 0;
    for (QMdiSubWindow* sub : windows) {
        ++n;
        const QString title = sub->windowTitle().trimmed();
        auto* a = new QAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title)
                                     : QStringLiteral("%1 %2").arg(n).arg(title),
                              ME_Window);
        a->setObjectName(QStringLiteral("MI_Win%1").arg(n));
        a->setCheckable(true);
        a->setChecked(sub == current);
        QPointer<QMdiSubWindow> guard(sub);
        connect(a, &QAction::triggered, this, [this, guard] {
            if (!guard) return;
            // A window chosen from the list comes to the front, restored when minimised.
            if (guard->isMinimized()) guard->showNormal();
            mdi_->setActiveSubWindow(guard);
            if (QWidget* w = guard->widget()) w->setFocus();
        });
        add(a);
    }
}

void TSchMainForm::PlaceNewChild(QMdiSubWindow* sub, const std::function<void(QSize)>& fit) {
    if (!sub) return;
    sub->setWindowIcon(windowIcon());
    // In an area whose children are maximised the new one is too: it fills the area.
    if (sub->isMaximized()) return;
    std::optional<QPoint> last;
    const auto list = mdi_->subWindowList(QMdiArea::CreationOrder);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const QMdiSubWindow* o = *it;
        if (o == sub || !o->isVisible() || o->isMinimized() || o->isMaximized()) continue;
        last = o->pos();
        break;
    }
    const QSize area = mdi_->viewport()->size();
    const int step =
        std::max(sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub), 8);
    const int least = std::max(sub->minimumHeight(), area.height() / 2);
    const QRect r = NewChildRect(area, sub->size(), least, last, step);
    if (r.size() != sub->size()) {
        if (fit) {
            fit(r.size());
        } else {
            sub->resize(r.size());
        }
    }
    // What a window could not give up of its size still stays inside the area.
    QPoint at = r.topLeft();
    at.setX(std::clamp(at.x(), 0, std::max(area.width() - sub->width(), 0)));
    at.setY(std::clamp(at.y(), 0, std::max(area.height() - sub->height(), 0)));
    sub->move(at);
}

QString TSchMainForm::LastDir(DirKind kind) const {
    auto engine = [](const std::string& dir) {
        return dir.empty() ? QString() : QString::fromStdString(NativePath(dir).string());
    };
    const QString results = lastDirs_[static_cast<int>(DirKind::Results)];
    const QString saveDir = engine(ctx_->Cfg().SaveDir);
    // The folder last used for this kind of file, else the results' folder; never the
    // process's current folder (the section's data), else the user's home.
    const QString tries[] = {lastDirs_[static_cast<int>(kind)], results, saveDir};
    for (const QString& d : tries)
        if (!d.isEmpty() && QDir(d).exists()) return QDir(d).absolutePath();
    return QDir::homePath();
}

TViewResForm* TSchMainForm::ResultWindow(int slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= resWins_.size()) return nullptr;
    return resWins_[static_cast<size_t>(slot)].data();
}

QWidget* TSchMainForm::PictureWindow(int slot) const {
    if (slot <= 0 || static_cast<size_t>(slot) >= pictWins_.size()) return nullptr;
    return pictWins_[static_cast<size_t>(slot)].data();
}

void TSchMainForm::ClosePictures(int slot) {
    for (size_t k = 1; k < pictWins_.size(); ++k) {
        if (slot > 0 && k != static_cast<size_t>(slot)) continue;
        QPointer<QWidget> w = pictWins_[k];
        pictWins_[k] = nullptr;
        if (!w) continue;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            sub->close();
            delete sub;
        } else {
            delete w.data();
        }
    }
}

QWidget* TSchMainForm::MakePicture(int slot, int dispKind) {
    const size_t k = static_cast<size_t>(slot);
    if (k >= ctx_->ResTabs.size() || !ctx_->ResTabs[k].table) return nullptr;
    switch (dispKind) {
        case 0: {
            // The completeness diagram: the periods of the slot, the gaps n slots later.
            const auto& res = ctx_->ResTabs;
            const SDbTab& e = ctx_->Section().DbTabs[k - 1];
            int n = 0, t = 0;
            SFulGapTable gaps;
            if (ParseFulGapParm(e.DispParm, n, t) && k + static_cast<size_t>(n) < res.size() &&
                res[k + static_cast<size_t>(n)].table) {
                const SResTab& g = res[k + static_cast<size_t>(n)];
                gaps = SFulGapTable::Of(*g.table, g.used);
            }
            QString caption = windowTitle();
            if (TViewResForm* rw = ResultWindow(slot)) caption = rw->windowTitle();
            auto* w = new TFulGapForm(SFulGapTable::Of(*res[k].table, res[k].used), std::move(gaps),
                                      e.DispParm, ctx_->Section().ObjKeyLng,
                                      ToQFont(ctx_->VieParm.TabFont), ctx_->Cfg(), &ctx_->Err(),
                                      caption, nullptr, ProgressDelayMs);
            if (w->Cancelled()) {
                delete w;
                statusBar()->showMessage(U("Построение диаграммы отменено"), 5000);
                return nullptr;
            }
            w->LastDir = [this] { return LastDir(DirKind::Diagram); };
            w->DirUsed = [this](const QString& d) {
                lastDirs_[static_cast<int>(DirKind::Diagram)] = d;
            };
            // Room: the MDI area, which is what the user sees of it (the screen may be wider).
            const QSize area = mdi_->viewport()->size();
            w->SetRoom(area);
            // The diagram's window keeps the size of its pictures: no maximising.
            QMdiSubWindow* sub = mdi_->addSubWindow(
                w, (Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint));
            w->Place();
            sub->show();
            // Shorter where it cascades below others: fewer rows shown, the rest scrolled.
            PlaceNewChild(sub, [w, sub, area](QSize fits) {
                w->SetRoom(QSize(area.width(), area.height() - (sub->height() - fits.height())));
                w->Place();
            });
            return w;
        }
        case 1: {
            // The chart copies its tables: it never reads a result window or table later.
            const std::vector<SDbTab>& tabs = ctx_->Section().DbTabs;
            SChartSource src;
            src.Main = CopyChartTable(*ctx_->ResTabs[k].table, slot, tabs[k - 1].TSHORT,
                                      tabs[k - 1].DispParm);
            if (TViewResForm* r = ResultWindow(slot)) src.Caption = r->windowTitle();
            src.TabFont = ctx_->VieParm.TabFont;
            src.SaveDir = LastDir(DirKind::Chart);
            src.LastDir = [this] { return LastDir(DirKind::Chart); };
            src.DirUsed = [this](const QString& d) {
                lastDirs_[static_cast<int>(DirKind::Chart)] = d;
            };
            src.Err = &ctx_->Err();
            src.Help = [this](int context) { HelpExecute(context); };
            src.Modal = [this](const std::function<int()>& run) { return Modal(run); };
            src.Others = [this, slot] {
                std::vector<SChartTable> out;
                const auto& res = ctx_->ResTabs;
                for (size_t s = 1; s < res.size(); ++s) {
                    const SDbTab& e = ctx_->Section().DbTabs[s - 1];
                    if (static_cast<int>(s) == slot || !res[s].used || !res[s].table ||
                        !ResultWindow(static_cast<int>(s)) || e.DispKind != 1)
                        continue;
                    out.push_back(
                        CopyChartTable(*res[s].table, static_cast<int>(s), e.TSHORT, e.DispParm));
                }
                return out;
            };
            TChartForm* chart = OpenChartWindow(mdi_, std::move(src));
            if (chart) PlaceNewChild(qobject_cast<QMdiSubWindow*>(chart->parentWidget()));
            return chart;
        }
        default:
            return nullptr;
    }
}

void TSchMainForm::VisualExecute() {
    const int slot = ActiveResultSlot();
    if (slot < 2) return;
    const size_t k = static_cast<size_t>(slot);
    if (pictWins_.size() <= k) pictWins_.resize(k + 1);
    if (QWidget* w = pictWins_[k]) {
        // Pressed again: the window that is there comes forward.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            mdi_->setActiveSubWindow(sub);
        w->setFocus();
        return;
    }
    const int kind = ctx_->Section().DbTabs[k - 1].DispKind;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pictWins_[k] = MakePicture(slot, kind);
    QApplication::restoreOverrideCursor();
}

void TSchMainForm::InvalidateResults() {
    ClosePictures();
    for (auto& w : resWins_) {
        if (w) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
                sub->close();
                delete sub;
            } else {
                delete w.data();
            }
        }
    }
    resWins_.clear();
    resultsValid_ = false;
    ctx_->ResTabs.clear();
}

int TSchMainForm::RunAndOpen() {
    int rc = 0;
    {
        TProgressForm progress(this, U("Выборка из таблиц"), ProgressDelayMs);
        rc = ctx_->Run(sel_->ChosenKeys(), MI_NoHideKey->isChecked(), &progress);
    }
    resultsValid_ = rc == 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (resultsValid_) VieResExecute();
    QApplication::restoreOverrideCursor();
    if (rc == kJobCancelled) statusBar()->showMessage(U("Выборка отменена"), 5000);
    return rc;
}

int TSchMainForm::ChsExeExecute() {
    if (!ctx_->SectionOpen() || !sel_) return 1;
    Suspend();
    int rc = 1;
    if (MI_Auto->isChecked()) {
        DelAllExecute();
        OpenDB->setEnabled(false);
        const int r = ShowSelectionDialog(*sel_);
        STB_Panels[0]->setText(sel_->ShownStatusText());
        if (r == QDialog::Accepted) {
            // The query window reloads the tables first.
            InvalidateResults();
            const int q = ShowQueryWindow(this, *ctx_, QueryHooks());
            queryOk_ = q == QDialog::Accepted;
            if (queryOk_) rc = RunAndOpen();
        }
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DelAllExecute();
        InvalidateResults();
        ctx_->TabSet().ReloadTabs();
        QApplication::restoreOverrideCursor();
        rc = RunAndOpen();
    }
    // OpenDB follows the idle rule again.
    Resume();
    return rc;
}

TSaveForm* TSchMainForm::SaveWindow() const { return save_.data(); }

int TSchMainForm::SaveResExecute() {
    if (!resultsValid_ || !ctx_->SectionOpen()) return QDialog::Rejected;
    if (!save_) {
        SSaveEnv env;
        env.Err = &ctx_->Err();
        env.Save = [this](const SSaveRequest& request, std::vector<std::string>& written) {
            written.clear();
            if (!resultsValid_) return ctx_->Err().PutErr(kMsgNoTableChosen, nullptr);
            std::vector<SSavedResult> saved;
            const int rc = SaveResultFiles(*ctx_, request, saved);
            for (const auto& f : saved) written.push_back(f.File);
            return rc;
        };
        env.MergeKeys = [this] { return MI_BlankKey->isChecked(); };
        env.Help = [this](int context) { HelpExecute(context); };
        env.DirSet = [this](const QString& t) { ctx_->Cfg().SaveDir = FromQString(t); };
        env.LastDir = [this] {
            const QString d = lastDirs_[static_cast<int>(DirKind::Results)];
            return d.isEmpty() ? QString() : LastDir(DirKind::Results);
        };
        env.Saved = [this](const QString& folder, int files) {
            lastDirs_[static_cast<int>(DirKind::Results)] = folder;
            STB_Panels[2]->setText(U("Сохранено файлов: %1, папка: %2").arg(files).arg(folder));
        };
        save_ = new TSaveForm(ctx_->TabSet().NumTabs, std::move(env), this);
        save_->ED_Dir->setText(ToQString(ctx_->Cfg().SaveDir));
    }
    std::vector<SSaveRow> rows;
    const auto& tabs = ctx_->Section().DbTabs;
    for (size_t s = 1; s < ctx_->ResTabs.size() && s - 1 < tabs.size(); ++s) {
        if (!ctx_->ResTabs[s].used || !ctx_->ResTabs[s].table) continue;
        rows.push_back({static_cast<int>(s), tabs[s - 1].TSHORT, tabs[s - 1].PATHDAT, {}, true});
    }
    save_->Refresh(std::move(rows));
    return Modal([&] { return save_->exec(); });
}

void TSchMainForm::VieResExecute() {
    if (!resultsValid_ || !ctx_->SectionOpen()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto& res = ctx_->ResTabs;
    resWins_.resize(res.size());
    const std::string objects = ctx_->Section().Parm ? ctx_->Section().Parm->TXT1 : std::string();
    for (size_t s = 1; s < res.size(); ++s) {
        if (!res[s].used || !res[s].table) continue;
        if (TViewResForm* w = resWins_[s]) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                mdi_->setActiveSubWindow(sub);
            w->setFocus();
            continue;
        }
        SResView info;
        info.Slot = static_cast<int>(s);
        info.Objects = objects;
        info.Requested = res[0].found;
        info.Found = res[s].found;
        // A join with a catalogue of its key alone joins nothing and counts no groups.
        if (s >= 2 && info.Found == 0 && res[0].table && res[0].table->NFld() <= 1)
            info.Found = ResultGroups(*res[s].table);
        info.Help = [this](int context) { HelpExecute(context); };
        resWins_[s] = OpenResultWindow(mdi_, *res[s].table, ctx_->VieParm, std::move(info));
        // A result window that goes takes its picture with it.
        if (TViewResForm* w = resWins_[s])
            PlaceNewChild(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        if (TViewResForm* w = resWins_[s])
            connect(w, &QObject::destroyed, this,
                    [this, s] { ClosePictures(static_cast<int>(s)); });
    }
    QApplication::restoreOverrideCursor();
}

QUrl HelpUrl(const std::string& file, int context) {
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(NativePath(file).string()));
    if (context > 0) url.setFragment(QStringLiteral("context%1").arg(context));
    return url;
}

void TSchMainForm::HelpExecute(int context) {
    const std::string file = context > 0 ? ctx_->Cfg().HelpFilePath(ctx_->ProgramFolder())
                                         : ctx_->Cfg().HelpSysPath(ctx_->ProgramFolder());
    if (!FileExists(file)) {
        ctx_->Err().PutErr(kMsgFileOrFolderNotFound, DisplayPath(file));
        return;
    }
    const QUrl url = HelpUrl(file, context);
    if (helpViewer_) {
        helpViewer_(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

int TSchMainForm::CheckExecute() {
    if (!ctx_->SectionOpen()) return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int faulty = CheckSectionData(ctx_->Section(), ctx_->Err());
    QApplication::restoreOverrideCursor();
    return faulty;
}

void TSchMainForm::ShowStartPicture() {
    const std::string path = ctx_->Cfg().ImagePath(ctx_->ProgramFolder());
    if (path.empty()) return;
    std::string problem;
    picture_ = TPictForm::Open(path, problem);
    if (!picture_) {
        // The program goes on without it.
        ctx_->Err().PutErr(kMsgCannotRead,
                           DisplayPath(path) + std::string(1, ctx_->Err().Separator()) + problem);
        return;
    }
    picture_->show();
}

void TSchMainForm::FontExecute() {
    TFontsForm dlg(ctx_->VieParm, this, [this](int context) { HelpExecute(context); });
    if (Modal([&] { return dlg.exec(); }) != QDialog::Accepted) return;
    // The result windows are made again in the new fonts, without their pictures.
    ClosePictures();
    for (auto& w : resWins_) {
        if (!w) continue;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            sub->close();
            delete sub;
        }
    }
    VieResExecute();
}

void TSchMainForm::SetPrintExecute() {
    TPrintParmForm dlg(ctx_->PrintParm, this, [this](int context) { HelpExecute(context); });
    if (Modal([&] { return dlg.exec(); }) == QDialog::Accepted)
        Printer().setPageOrientation(ctx_->PrintParm.Orient == 1 ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
}

QPrinter& TSchMainForm::Printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setPageOrientation(ctx_->PrintParm.Orient == 1 ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
    }
    // The print parameters measure the page from its edges.
    printer_->setFullPage(true);
    return *printer_;
}

std::vector<SPrintItem> TSchMainForm::PrintItems(bool all) const {
    std::vector<SPrintItem> items;
    if (!resultsValid_ || !ctx_->SectionOpen()) return items;
    const auto& tabs = ctx_->Section().DbTabs;
    const int active = ActiveResultSlot();
    for (size_t s = 1; s < resWins_.size() && s < ctx_->ResTabs.size() && s - 1 < tabs.size();
         ++s) {
        if (!resWins_[s] || !ctx_->ResTabs[s].used || !ctx_->ResTabs[s].table) continue;
        if (!all && static_cast<int>(s) != active) continue;
        VTabMemFile* t = ctx_->ResTabs[s].table;
        // A table that does not fit reports where the session's messages go.
        if (tableMessages_ && t->Err) t->Err->SetWindowHook(tableMessages_);
        items.push_back({t, static_cast<int>(s) - 1, tabs[s - 1].TITLE});
    }
    return items;
}

void TSchMainForm::PrintActExecute() { PrintWithDialog(false); }

void TSchMainForm::PrintAllExecute() { PrintWithDialog(true); }

void TSchMainForm::PrintWithDialog(bool all) {
    const auto items = PrintItems(all);
    if (items.empty()) return;
    Suspend();
    QPrinter& printer = Printer();
    QPrintDialog dlg(&printer, this);
    dlg.setObjectName("PrintDialog");
    // Every page of the tables is printed: no page range to offer. Qt's own dialog on this
    // system leaves its range choices enabled all the same and then ignores them; they are
    // switched off here so that no control seems to do what it does not.
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // The dialog sets its choices up as it is shown: switched off just after that.
    QTimer::singleShot(0, &dlg, [&dlg] {
        for (const char* name :
             {"printRange", "pagesRadioButton", "printCurrentPage", "printSelection"})
            if (auto* b = dlg.findChild<QAbstractButton*>(QLatin1String(name)))
                b->setEnabled(false);
    });
    if (dlg.exec() == QDialog::Accepted) {
        printer.setFullPage(true);
        // Printed into a file: the pages go to a temporary file beside it, which replaces it
        // only when the job is done, so that a cancelled or failed job leaves no half file.
        const QString target = printer.outputFileName();
        std::unique_ptr<QTemporaryFile> temp;
        if (!target.isEmpty()) {
            // It keeps the file's suffix: the printer chooses its format by it.
            const QFileInfo fi(target);
            temp = std::make_unique<QTemporaryFile>(
                fi.suffix().isEmpty()
                    ? target + QStringLiteral(".XXXXXX")
                    : fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".XXXXXX.") +
                                        fi.suffix()));
            if (temp->open()) {
                temp->close();
                printer.setOutputFileName(temp->fileName());
            } else {
                temp.reset();
            }
        }
        TProgressForm progress(this, U("Печать"), ProgressDelayMs);
        // The trial passes come first: a table that does not fit prints nothing.
        const int rc = PrintTables(printer, ctx_->PrintParm, items, {}, false, &progress,
                                   [&printer] { printer.abort(); });
        if (temp) {
            printer.setOutputFileName(target);
            if (rc == 0) {
                std::error_code ec;
                std::filesystem::rename(NativePath(FromQString(temp->fileName())),
                                        NativePath(FromQString(target)), ec);
                if (ec)
                    ctx_->Err().PutErr(kMsgCannotWriteReason,
                                       FromQString(target) +
                                           std::string(1, ctx_->Err().Separator()) +
                                           SystemErrorText(ec.value()));
                else
                    temp->setAutoRemove(false);
            }
        }
        if (rc == kJobCancelled) statusBar()->showMessage(U("Печать отменена"), 5000);
    }
    Resume();
}

void TSchMainForm::PreviewExecute(bool all) {
    const auto items = PrintItems(all);
    if (items.empty()) return;
    QPrinter& printer = Printer();
    Suspend();
    // The trial passes alone: a table that does not fit is reported once, not on every
    // repaint of the preview.
    if (PrintTables(printer, ctx_->PrintParm, items, [] { return false; }) != 0) {
        Resume();
        return;
    }
    // The preview records its pages in the printer it is given, and they stay there until
    // that printer previews again or goes: for a long result many hundred megabytes. It is
    // given a printer of its own, set up as the session's, which goes when it closes; the
    // page set-up chosen in it is kept. The memory is then given back to the system.
    struct SGiveBack {
        ~SGiveBack() { ReturnFreeMemory(); }
    } giveBack;
    QPrinter shown(QPrinter::HighResolution);
    shown.setPrinterName(printer.printerName());
    shown.setOutputFormat(printer.outputFormat());
    shown.setResolution(printer.resolution());
    shown.setPageLayout(printer.pageLayout());
    shown.setColorMode(printer.colorMode());
    shown.setFullPage(true);
    struct SKeepLayout {
        QPrinter& from;
        QPrinter& to;
        ~SKeepLayout() { to.setPageLayout(from.pageLayout()); }
    } keep{shown, printer};
    QPrintPreviewDialog dlg(&shown, this);
    dlg.setObjectName("PreviewDialog");
    dlg.setWindowTitle(U("Предварительный просмотр"));
    // The pages are painted anew whenever the preview's page setup changes: a table that
    // no longer fits is reported once, not at every repaint.
    bool reported = false;
    connect(&dlg, &QPrintPreviewDialog::paintRequested, this,
            [this, &items, &reported, &dlg](QPrinter* p) {
                p->setFullPage(true);
                TProgressForm progress(&dlg, U("Предварительный просмотр"), ProgressDelayMs);
                const int rc = PrintTables(*p, ctx_->PrintParm, items, {}, reported, &progress);
                if (rc == kJobCancelled) {
                    // No preview of part of the pages: the preview closes.
                    QTimer::singleShot(0, &dlg, &QDialog::reject);
                    statusBar()->showMessage(U("Предварительный просмотр отменён"), 5000);
                } else if (rc != 0) {
                    reported = true;
                }
            });
    dlg.resize(std::min(width(), 1000), std::min(height(), 900));
    dlg.exec();
    Resume();
}

void TSchMainForm::PrintPdfExecute() {
    if (PrintItems(true).empty()) return;
    Suspend();
    const QString file = QFileDialog::getSaveFileName(
        this, U("Печать в PDF"), ToQString(ctx_->Cfg().SaveDir), U("Документы PDF (*.pdf)"));
    Resume();
    if (!file.isEmpty()) PrintPdfTo(file);
}

int TSchMainForm::PrintPdfTo(const QString& file) {
    const auto items = PrintItems(true);
    if (items.empty()) return 0;
    QString name = file;
    if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) name += QStringLiteral(".pdf");
    return Modal([&] {
        TProgressForm progress(this, U("Печать в PDF"), ProgressDelayMs);
        const int rc = PrintTablesToPdf(FromQString(name), 600, ctx_->PrintParm, items, ctx_->Err(),
                                        &progress);
        if (rc == kJobCancelled) statusBar()->showMessage(U("Печать в PDF отменена"), 5000);
        return rc;
    });
}

void TSchMainForm::AboutExecute() {
    TAboutForm box(this);
    Modal([&] { return box.exec(); });
}

}  // namespace korvat
