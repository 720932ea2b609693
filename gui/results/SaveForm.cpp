/*
 * Lists the used result slots as rows that can be ticked and renamed, and hands the ticked ones to
 * a save callback with the chosen folder and format. The model holds ticks, names and format:
 * handlers write to it, SyncRows copies it back to the widgets, and ShowAll brings the box for all
 * tables in line. Refresh creates the rows and may run again, since it removes the old row widgets
 * first. SaveClicked checks folder, names and coinciding files in that order and saves only when
 * all of them pass. Session services come in through env_, whose callbacks may be missing.
 */
#include "gui/results/SaveForm.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/messages/MsgYNC.h"
#include "gui/messages/ProgressForm.h"
#include "gui/widgets/Controls.h"
#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/NativeFile.h"
#include "platform/QtText.h"

namespace korvat {

namespace {

constexpr int kSaveHelpContext = 80;

// A label that shows its whole text as a hint when the text is cut.
class TRowLabel : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    // The hint is chosen just before QLabel handles the ToolTip event, so it fits the label's
    // present width. An empty string clears a hint left from when the label was narrower.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip) {
            setToolTip(fontMetrics().horizontalAdvance(text()) > contentsRect().width()
                           ? text()
                           : QString());
        }
        return QLabel::event(e);
    }
};

}  // namespace

// At least one entry is kept even for numTabs 0 or less. Slots index the three vectors directly
// and entry 0 stays null, so numTabs 4 gives room for slots 1 to 3.
TSaveForm::TSaveForm(int numTabs, SSaveEnv env, QWidget* parent)
    : QDialog(parent), numTabs_(std::max(numTabs, 1)), env_(std::move(env)) {
    setObjectName("TSaveForm");
    setWindowTitle(U("Сохранение результатов"));
    LB_Tab.assign(static_cast<size_t>(numTabs_), nullptr);
    CK_Tab.assign(static_cast<size_t>(numTabs_), nullptr);
    ED_File.assign(static_cast<size_t>(numTabs_), nullptr);

    auto* lay = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    auto* lbDir = new QLabel(U("Сохранить в папке"), this);
    lbDir->setObjectName("LB_Dir");
    ED_Dir = new QLineEdit(this);
    ED_Dir->setObjectName("ED_Dir");
    ED_Dir->setMinimumWidth(320);
    BT_Dir = new QPushButton(U("Обзор"), this);
    BT_Dir->setObjectName("BT_Dir");
    top->addWidget(lbDir, 0, 0);
    top->addWidget(ED_Dir, 0, 1);
    top->addWidget(BT_Dir, 0, 2);
    RB_Text = new QRadioButton(U("В текстовом формате"), this);
    RB_Text->setObjectName("RB_Text");
    RB_Html = new QRadioButton(U("В формате HTML"), this);
    RB_Html->setObjectName("RB_Html");
    RB_Csv = new QRadioButton(U("CSV (для Excel)"), this);
    RB_Csv->setObjectName("RB_Csv");
    RB_Gpkg = new QRadioButton(U("GeoPackage (ГИС)"), this);
    RB_Gpkg->setObjectName("RB_Gpkg");
    CK_Comma = new QCheckBox(U("Десятичная запятая"), this);
    CK_Comma->setObjectName("CK_Comma");
    CK_Comma->setEnabled(false);
    RB_Text->setChecked(true);
    auto* formats = new QHBoxLayout;
    formats->addWidget(RB_Text);
    formats->addWidget(RB_Html);
    formats->addWidget(RB_Csv);
    formats->addWidget(CK_Comma);
    formats->addWidget(RB_Gpkg);
    formats->addStretch(1);
    top->addLayout(formats, 1, 0, 1, 3);
    lay->addLayout(top);

    TFM_Save = new QWidget(this);
    TFM_Save->setObjectName("TFM_Save");
    auto* frame = new QVBoxLayout(TFM_Save);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* heads = new QHBoxLayout;
    auto* h1 = new QLabel(U("Выборка из таблицы"), TFM_Save);
    h1->setObjectName("LB_From");
    auto* h2 = new QLabel(U("Сохранить в файле"), TFM_Save);
    h2->setObjectName("LB_To");
    heads->addWidget(h1, 3);
    heads->addWidget(h2, 2);
    frame->addLayout(heads);
    CK_All = new TSaveAllBox(U("  Все таблицы"), TFM_Save);
    CK_All->setObjectName("CK_All");
    CK_All->setTristate(true);
    frame->addWidget(CK_All);
    SC_Rows = new QScrollArea(TFM_Save);
    SC_Rows->setObjectName("SC_Rows");
    SC_Rows->setWidgetResizable(true);
    rowsBox_ = new QWidget;
    // Refresh takes this layout back with a static_cast to QGridLayout, so the two places must
    // keep the same layout type.
    new QGridLayout(rowsBox_);
    SC_Rows->setWidget(rowsBox_);
    frame->addWidget(SC_Rows, 1);
    lay->addWidget(TFM_Save, 1);

    const SDialogButtons buttons = AddDialogButtons(
        this, lay,
        {.ok = "BT_Save", .okCaption = QT_TRID_NOOP("Сохранить"), .at = ButtonsAt::Centre});
    BT_Save = buttons.ok;
    BT_Cancel = buttons.cancel;
    BT_Help = buttons.help;

    connect(RB_Text, &QRadioButton::clicked, this, [this] { FormatClicked(); });
    connect(RB_Html, &QRadioButton::clicked, this, [this] { FormatClicked(); });
    connect(RB_Csv, &QRadioButton::clicked, this, [this] { FormatClicked(); });
    connect(RB_Gpkg, &QRadioButton::clicked, this, [this] { FormatClicked(); });
    // TSaveAllBox does not change its own state on a click. The model decides what the click means
    // for the rows, and SyncRows then shows both the rows and the box.
    connect(CK_All, &QCheckBox::clicked, this, [this] {
        Model.AllClicked();
        SyncRows();
    });
    // Fires for typing and for a folder picked in the browser, but not for the text ProposeDir
    // puts in, as that is set with signals blocked.
    connect(ED_Dir, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (env_.DirSet) env_.DirSet(t);
    });
    connect(BT_Dir, &QPushButton::clicked, this, [this] {
        // The browser opens in the folder of the field when there is one, else in the one
        // last used (never in the process's current folder, the section's data).
        const QString typed = ED_Dir->text().trimmed();
        // The emptiness test has to come first: QDir of an empty string means the current folder,
        // which exists, so an empty field would open the browser there.
        const QString start =
            !typed.isEmpty() && QDir(typed).exists() ? QDir(typed).absolutePath() : ProposeDir();
        const QString dir = env_.BrowseDir ? env_.BrowseDir(this, start)
                                           : QFileDialog::getExistingDirectory(
                                                 this, U("Выберите папку для сохранения"), start,
                                                 QFileDialog::ShowDirsOnly);
        // An empty result means the browser was cancelled, and the field keeps its text.
        if (!dir.isEmpty()) ED_Dir->setText(dir);
    });
    connect(BT_Save, &QPushButton::clicked, this, [this] { SaveClicked(); });
    connect(BT_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BT_Help, &QPushButton::clicked, this, [this] {
        if (env_.Help) env_.Help(kSaveHelpContext);
    });
    InstallHelpKey(this, kSaveHelpContext, env_.Help);
}

// Finds the model row by slot number, since the two differ when slots are unused: with slots 2 and
// 5 in use, slot 5 is row 1. An unknown slot gives the row count, one past the last row.
size_t TSaveForm::RowOf(int slot) const {
    const auto& rows = Model.Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Slot == slot) return i;
    return rows.size();
}

// Trimmed text in the field wins and is returned without checking that the folder exists;
// SaveClicked does that check. Otherwise the field is filled and the same text returned, so what
// is used is also what the user sees.
QString TSaveForm::ProposeDir() {
    const QString typed = ED_Dir->text().trimmed();
    if (!typed.isEmpty()) return typed;
    QString dir = env_.LastDir ? env_.LastDir() : QString();
    // A last folder deleted or unplugged since then is passed over for the home folder.
    if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::homePath();
    dir = QDir::toNativeSeparators(dir);
    // Only proposed: the result folder of the configuration changes when the user types
    // or saves, not by this.
    const QSignalBlocker quiet(ED_Dir);
    ED_Dir->setText(dir);
    return dir;
}

void TSaveForm::Refresh(std::vector<SSaveRow> rows) {
    // Deleting a widget also takes it out of the grid and drops its connections. The pointers are
    // cleared because a slot used before may have no row this time.
    for (size_t s = 0; s < LB_Tab.size(); ++s) {
        delete LB_Tab[s];
        delete CK_Tab[s];
        delete ED_File[s];
        LB_Tab[s] = nullptr;
        CK_Tab[s] = nullptr;
        ED_File[s] = nullptr;
    }
    // Slots outside 1 to numTabs_ - 1 would index past the widget vectors or land on the reserved
    // entry 0, so their rows are dropped before the model sees them.
    rows.erase(
        std::remove_if(rows.begin(), rows.end(),
                       [this](const SSaveRow& r) { return r.Slot < 1 || r.Slot >= numTabs_; }),
        rows.end());
    // Grid lines follow the model's order, so sorting here is what puts the rows on screen in slot
    // order.
    std::sort(rows.begin(), rows.end(),
              [](const SSaveRow& a, const SSaveRow& b) { return a.Slot < b.Slot; });
    Model.Refresh(std::move(rows));
    auto* grid = static_cast<QGridLayout*>(rowsBox_->layout());
    int line = 0;
    for (const SSaveRow& r : Model.Rows()) {
        const auto s = static_cast<size_t>(r.Slot);
        auto* lb = new TRowLabel(ToQString(r.Label), rowsBox_);
        lb->setObjectName(QString("LB_Tab%1").arg(r.Slot));
        lb->setMinimumWidth(120);
        lb->setMaximumWidth(320);
        auto* ck = new QCheckBox(rowsBox_);
        ck->setObjectName(QString("CK_Tab%1").arg(r.Slot));
        auto* ed = new QLineEdit(rowsBox_);
        ed->setObjectName(QString("ED_File%1").arg(r.Slot));
        ed->setMinimumWidth(160);
        grid->addWidget(lb, line, 0);
        grid->addWidget(ck, line, 1);
        grid->addWidget(ed, line, 2);
        ++line;
        // The handlers keep the slot number by value, not the row reference, which belongs to the
        // model's present list. RowOf looks the position up again at each event.
        const int slot = r.Slot;
        connect(ck, &QCheckBox::clicked, this, [this, slot](bool on) {
            if (syncing_) return;
            Model.SetChecked(RowOf(slot), on);
            ShowAll();
        });
        // textEdited comes from the user's typing only, so SyncRows filling the field is not taken
        // for a name the user chose.
        connect(ed, &QLineEdit::textEdited, this,
                [this, slot](const QString& t) { Model.SetName(RowOf(slot), FromQString(t)); });
        LB_Tab[s] = lb;
        CK_Tab[s] = ck;
        ED_File[s] = ed;
    }
    grid->setRowStretch(line, 1);
    SyncRows();
    // Fills an empty folder field as soon as the rows are shown, not just when saving.
    ProposeDir();
    // The list area is at most the screen height less 200 pixels; it scrolls beyond that.
    const int rowH = ED_Dir->sizeHint().height() + grid->verticalSpacing();
    int maxH = 600;
    if (QScreen* sc = screen()) maxH = std::max(sc->availableGeometry().height() - 200, 100);
    // The minimum height makes room for all the rows when they fit. With a row height of 30, ten
    // rows need 312 pixels; on a screen with 1080 available pixels the limit is 880, so forty rows
    // (1212) are held to 880 and scroll.
    SC_Rows->setMinimumHeight(std::min(line * rowH + 12, maxH));
    SC_Rows->setMaximumHeight(maxH);
    adjustSize();
}

// Needs a widget for every row of the model, so Refresh calls it only after creating them. ShowAll
// comes last, because the box for all tables sums up the rows just shown.
void TSaveForm::SyncRows() {
    syncing_ = true;
    for (const SSaveRow& r : Model.Rows()) {
        const auto s = static_cast<size_t>(r.Slot);
        CK_Tab[s]->setChecked(r.Checked);
        ED_File[s]->setText(ToQString(r.Name));
    }
    syncing_ = false;
    ShowAll();
}

// Any summary other than all or none is shown as partially checked. Signals stay blocked so that
// showing the state is not reported as a change.
void TSaveForm::ShowAll() {
    const QSignalBlocker block(CK_All);
    switch (Model.All()) {
        case VSaveModel::kUnchecked:
            CK_All->setCheckState(Qt::Unchecked);
            break;
        case VSaveModel::kChecked:
            CK_All->setCheckState(Qt::Checked);
            break;
        default:
            CK_All->setCheckState(Qt::PartiallyChecked);
    }
}

// The buttons are tested in turn and text is what remains when none of the other three is checked.
// The rows are shown again because the model may hold other file names after a change of format.
void TSaveForm::FormatClicked() {
    const ResFormat f = RB_Html->isChecked()   ? ResFormat::Html
                        : RB_Csv->isChecked()  ? ResFormat::Csv
                        : RB_Gpkg->isChecked() ? ResFormat::Gpkg
                                               : ResFormat::Text;
    // Disabling keeps the check mark, so the choice is still there when the user returns to CSV.
    CK_Comma->setEnabled(f == ResFormat::Csv);
    Model.SetFormat(f);
    SyncRows();
}

// Without an error object the bare parameter serves as the question. The letters select the
// buttons offered, and the result is the modal code of the one pressed.
int TSaveForm::Ask(int code, const std::string& param, const std::string& letters) {
    VError* err = env_.Err;
    const std::string text = err ? err->VarMsg(err->GetStrZ(code), param.c_str()) : param;
    auto* box = new TMsgYNCForm(this);
    return box->ShowMsg(text, letters);
}

void TSaveForm::SaveClicked() {
    if (!env_.Err) return;
    VError& err = *env_.Err;
    // Cleared before any check, so Written() is empty after an attempt refused early instead of
    // listing the files of an earlier save.
    written_.clear();
    // An empty field would leave the files in the process's current folder: the folder
    // proposed is shown and used instead.
    const QString typed = ProposeDir();
    const std::string folder = FromQString(typed);
    // The folder goes on as a byte string, which cannot hold every character. If converting it
    // back does not give the same text, characters were lost and the files would go to another
    // path or none.
    if (ToQString(folder) != typed) {
        err.PutErr(kMsgFolderNotCp1251, FromQString(typed));
        return;
    }
    if (!folder.empty() && !DirectoryExists(folder)) {
        err.PutErr(kMsgSaveFolderMissing, folder);
        return;
    }
    std::vector<SSaveTarget> targets;
    std::string label;
    // A nonzero code is the message to issue, with label as its parameter; the window stays open
    // so the names can be corrected.
    if (const int rc = Model.Targets(folder, targets, &label)) {
        err.PutErr(rc, label);
        return;
    }
    // Files that coincide get their slot suffix in the save path, once the user agrees.
    const auto same = VSaveModel::SameFiles(targets);
    if (!same.empty()) {
        std::string files;
        // same holds indexes into targets, so the names must be read before targets is moved into
        // the request below.
        for (size_t i : same) files += (files.empty() ? "" : "\n") + targets[i].File;
        if (Ask(kMsgTablesInOneFile, files, "YN") != TMsgYNCForm::mrYes) return;
    }
    if (!env_.Save) return;
    SSaveRequest request;
    request.Targets = std::move(targets);
    request.Format = Model.Format();
    request.MergeKeys = env_.MergeKeys ? env_.MergeKeys() : true;
    request.DecimalComma = CK_Comma->isChecked();
    // The lambda refers to this local flag, so Replace may be called only while SaveClicked is
    // running.
    bool cancelled = false;
    request.Replace = [this, &cancelled](const std::string& file) {
        switch (Ask(kMsgFileExistsReplace, file, "YANC")) {
            case TMsgYNCForm::mrYes:
                return ReplaceAnswer::Yes;
            case TMsgYNCForm::mrAll:
                return ReplaceAnswer::YesAll;
            case TMsgYNCForm::mrNo:
                return ReplaceAnswer::No;
            default:
                cancelled = true;
                return ReplaceAnswer::Cancel;
        }
    };
    TProgressForm progress(this, U("Сохранение результатов"), env_.ProgressDelayMs);
    request.Progress = &progress;
    const int rc = env_.Save(request, written_);
    // The folder is reported here because ProposeDir may have filled the field with signals
    // blocked, in which case nothing has announced it yet.
    if (env_.DirSet) env_.DirSet(typed);
    // Where the files went, also when the saving failed (then none were). Stopped by its
    // cancel button, the window stays for another try.
    if (env_.Saved && rc != kJobCancelled) {
        env_.Saved(QDir::toNativeSeparators(QDir(typed).absolutePath()),
                   static_cast<int>(written_.size()));
    }
    // The return code alone does not close the window: after a Cancel answer to the replace
    // question it stays open even when rc is 0.
    if (rc == 0 && !cancelled) accept();
}

}  // namespace korvat
