// "Просмотр шейпа": draws on the map frame's viewed overlay the points of a chosen
// shapefile whose name is "Жуково" (VViewShp).
#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

namespace korvat {

class TMF_MapFrame;

class TViewShpForm : public QDialog {
  public:
    explicit TViewShpForm(TMF_MapFrame* frame);

    // BT_Ok: the points drawn (negative after a message).
    int OkClick();
    // "..." (BT_fnShape): the file chosen through ChooseFile (an open-file dialog by
    // default); an empty answer leaves the box as it is.
    void ChooseClick();
    std::function<QString()> ChooseFile;

    QLineEdit* ED_fnShape;
    QPushButton *BT_fnShape, *BT_Ok, *BT_Cancel, *BT_Help;

  private:
    TMF_MapFrame* frame_;
};

}  // namespace korvat
