#include "gui/selection/SelObjNav.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QStatusBar>
#include <QStringListModel>
#include <QTableView>
#include <QToolButton>

#include "gui/map/MapFrame.h"
#include "messages/VError.h"
#include "platform/QtText.h"
#include "platform/Ui.h"
#include "selection/SelObjMap.h"
#include "selection/SelObjParm.h"
#include "selection/VSelObjNav.h"

namespace korvat {

TSelObjNavForm::TSelObjNavForm(QWidget* owner, VError* err, SelObjParm& parm, VSelObjNav& model,
                               std::string dataFolder)
    : TSelObjCatForm(owner, err, parm, model, std::move(dataFolder)), nav_(model) {
    setObjectName("TSelObjNavForm");
    setWindowTitle(U("Отбор файлов (навигация)"));
    // The entries keep the model's order (described ones first); a row is an entry index.
    entries_ = new QStringListModel(this);
    LB_View = new QListView(GB_View);
    LB_View->setObjectName("LB_View");
    LB_View->setModel(entries_);
    LB_View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LB_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QPalette pal = LB_View->palette();
    pal.setColor(QPalette::Base, QColor(0xF4, 0xFF, 0xFF));
    LB_View->setPalette(pal);
    GB_View->layout()->addWidget(LB_View);

    SB_Up = new QToolButton(PN_Ctrl);
    SB_Up->setObjectName("SB_Up");
    SB_Up->setText(U("Вверх"));
    SB_Up->setToolTip(U("Включить в выбранные "));
    SB_Up->setArrowType(Qt::UpArrow);
    SB_Up->setAccessibleName(U("Вверх"));
    AddCtrlButton(SB_Up);
    STB_Main = new QStatusBar(this);
    STB_Main->setObjectName("STB_Main");
    STB_Main->setSizeGripEnabled(false);
    layout()->addWidget(STB_Main);
    GB_Res->setTitle(U("Отобранные %1").arg(ToQString(parm.TXT2)));
    const bool single = nav_.Levels() <= 1;
    SB_Up->setVisible(!single);
    STB_Main->setVisible(!single && parm.HasMap);

    // The entry list takes the catalogue list's place in the Tab order, SB_Up follows SB_OK.
    setTabOrder(LV_View, LB_View);
    setTabOrder(SB_OK, SB_Up);
    connect(LB_View, &QListView::clicked, this,
            [this](const QModelIndex& i) { EnterEntry(i.row()); });
    connect(SB_Up, &QToolButton::clicked, this, [this] { UpClick(); });
    ShowLevel();
}

QWidget* TSelObjNavForm::FirstControl() const {
    return LB_View->isVisibleTo(this) ? static_cast<QWidget*>(LB_View) : LV_View;
}

void TSelObjNavForm::ShowLevel() {
    const bool files = nav_.AtFileLevel();
    QStringList shown;
    for (const auto& v : nav_.EntryViews()) shown << ToQString(v);
    entries_->setStringList(files ? QStringList() : shown);
    // The list the user walks in gives its focus to the list shown in its place (hidden
    // with the focus, it would pass it on to the region editors).
    const bool listFocus = LB_View->hasFocus() || LV_View->hasFocus();
    LB_View->setVisible(!files);
    LV_View->setVisible(files);
    if (listFocus) (files ? static_cast<QWidget*>(LV_View) : LB_View)->setFocus();
    // The captions are put together here from the section's nouns, which stay as the
    // section writes them; a folder level's title is the section's own text.
    const QString noun = ToQString(parm_.TXT1);
    GB_View->setTitle(files ? U("Список %1").arg(noun) : ToQString(nav_.ViewCaption()));
    SB_Up->setEnabled(nav_.UpEnabled());
    SB_OK->setEnabled(nav_.IncludeEnabled());
    STB_Main->showMessage(U("Количество %1: %2 / %3")
                              .arg(noun, QString::number(files ? nav_.Rows(VSelObjCat::kUpper) : 0),
                                   QString::number(nav_.DataFileTotal())));
    Refresh();
}

void TSelObjNavForm::ListingFailed() {
    if (err_) err_->PutErr();
    if (EndProgram) {
        EndProgram();
    } else {
        RequestAppEnd();
    }
}

void TSelObjNavForm::EnterEntry(int row) {
    if (row < 0 || static_cast<size_t>(row) >= nav_.EntryNames().size()) return;
    const int rc = nav_.Enter(row);
    if (rc == VSelObjNav::kListingFailed) {
        ListingFailed();
        return;
    }
    FilesInMap();
    ShowLevel();
}

// At the file level only the files of objects on the map (region or window) show.
void TSelObjNavForm::FilesInMap() {
    if (!mapLink_ || !nav_.AtFileLevel()) return;
    mapLink_->KeepRowsInMap();
    MF_Map->Frame().ClearImg('S');
    MF_Map->ShowImages();
}

void TSelObjNavForm::MapIdle() {
    if (!mapLink_) return;
    VMapFrame& f = MF_Map->Frame();
    if (f.iAction != 0) {
        const int action = f.iAction;
        if (action == 2 || action == 3) {
            ClearRegionEditors();
            f.ClearRegion();
            f.fRegClr = false;
        }
        if (nav_.AtFileLevel()) {
            if (nav_.Relist() == VSelObjNav::kListingFailed) {
                ListingFailed();
                return;
            }
            FilesInMap();
        }
        if (action == 1 || action == 2) RedrawChosen();
        f.iAction = 0;
        ShowLevel();
    }
    if (mapLink_->TakeRegionCleared()) ClearRegionEditors();
    SRegionDec dec;
    SRegionDegMin dm;
    if (mapLink_->TakeRegionTexts(dec, dm)) RegionToEditors(dec, dm);
}

void TSelObjNavForm::UpClick() {
    if (nav_.Up() == VSelObjNav::kListingFailed) {
        ListingFailed();
        return;
    }
    ShowLevel();
}

}  // namespace korvat
