// "Открыть раздел": the chooser of the database section to open.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QFont;
class QListView;
class QPushButton;
class QStringListModel;

namespace korvat {

class TSelPartForm : public QDialog {
  public:
    explicit TSelPartForm(QWidget* parent);

    // The names (CP1251) the list offers; the first is highlighted.
    void SetParts(const std::vector<std::string>& names);
    // The list's font (the main window's when its font class is not 0).
    void SetListFont(const QFont& font);
    // The highlighted name, empty when none is.
    std::string Chosen() const;

    QListView* LB_DB_Parts;
    QPushButton* BT_OK;
    QPushButton* BT_Cancel;

  private:
    void OkClick();

    QStringListModel* model_;
    std::vector<std::string> names_;
};

}  // namespace korvat
