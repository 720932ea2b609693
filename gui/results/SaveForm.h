// The save window "Сохранение результатов": one row per used result slot (a label, a box
// and a file name), the folder, the format (text, HTML, CSV for spreadsheets, or GeoPackage
// for a GIS), saving
// through the engine with the questions before a file is replaced.
#pragma once

#include <QCheckBox>
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "results/SaveModel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QWidget;

namespace korvat {

class VError;

// What the window needs of the session.
struct SSaveEnv {
    VError* Err = nullptr;
    // Saves what the window asks, through the session's one save path (SaveResultFiles):
    // 0, or the code issued; written gets the files written.
    std::function<int(const SSaveRequest& request, std::vector<std::string>& written)> Save;
    std::function<bool()> MergeKeys;             // MI_BlankKey
    std::function<void(int)> Help;               // help at a context
    std::function<void(const QString&)> DirSet;  // the folder typed (SaveDir)
    // Picks a folder (the system's browser) starting in the one given; an empty text when
    // cancelled.
    std::function<QString(QWidget* parent, const QString& start)> BrowseDir;
    // The folder results were last saved into this session (empty: none yet).
    std::function<QString()> LastDir;
    // After saving: the folder and the number of files written.
    std::function<void(const QString& folder, int files)> Saved;
    // How long saving runs before its progress window shows itself.
    int ProgressDelayMs = 800;
};

// "Все таблицы": a click on a grayed box checks it (Qt's cycle would go to unchecked);
// the window sets the shown state.
class TSaveAllBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    void nextCheckState() override {}
};

class TSaveForm : public QDialog {
  public:
    TSaveForm(int numTabs, SSaveEnv env, QWidget* parent = nullptr);

    // Rebuilds the rows: every row checked, its name for the chosen format.
    void Refresh(std::vector<SSaveRow> rows);
    VSaveModel Model;
    // The files the last save wrote.
    const std::vector<std::string>& Written() const { return written_; }

    QLineEdit* ED_Dir;
    QPushButton *BT_Dir, *BT_Save, *BT_Cancel, *BT_Help;
    QRadioButton *RB_Text, *RB_Html, *RB_Csv, *RB_Gpkg;
    QCheckBox* CK_Comma;
    QWidget* TFM_Save;
    TSaveAllBox* CK_All;
    QScrollArea* SC_Rows;
    // Per slot (entry 0 and unused slots null).
    std::vector<QLabel*> LB_Tab;
    std::vector<QCheckBox*> CK_Tab;
    std::vector<QLineEdit*> ED_File;

  protected:
    // An empty folder field gets the folder last used, else the user's home; the field's
    // folder then.
    QString ProposeDir();

  private:
    void SyncRows();
    void ShowAll();
    void FormatClicked();
    void SaveClicked();
    int Ask(int code, const std::string& param, const std::string& letters);
    size_t RowOf(int slot) const;

    int numTabs_;
    SSaveEnv env_;
    QWidget* rowsBox_;
    std::vector<std::string> written_;
    bool syncing_ = false;
};

}  // namespace korvat
