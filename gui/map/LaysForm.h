// " Настройка слоев карты ": the layers of a vector map with a visibility box each and a
// "..." button (enabled while its box is ticked) that opens the layer's settings; a layer
// whose settings changed is rebuilt at once (VLayerList).
#pragma once

#include <QDialog>

#include <functional>
#include <vector>

#include "map/VLayerSet.h"

class QCheckBox;
class QPushButton;

namespace korvat {

class TSetLayerForm;
class VError;
class VSMap;

class TLaysForm : public QDialog {
  public:
    TLaysForm(QWidget* owner, VError* err, int scale, VSMap& map);

    VLayerList& List() { return list_; }
    // "..." of a row: the settings dialog, opened through OpenSettings (modal by
    // default); after its OK with changes the layer is rebuilt.
    void SettingsClick(int i);
    std::function<int(TSetLayerForm&)> OpenSettings;

    std::vector<QCheckBox*> CB_Layer;
    std::vector<QPushButton*> SB_Layer;
    QPushButton *BB_OK, *BB_Cancel, *BB_Help;

  private:
    VError* err_;
    VLayerList list_;
};

// The layer list over the frame's vector map: true when the picture must be drawn again
// (OK, or a layer rebuilt even if the list was then cancelled).
bool RunLayersDialog(QWidget* owner, VError* err, int scale, VSMap& map);

}  // namespace korvat
