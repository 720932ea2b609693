// The layer dialogs of a vector map without their windows: the layer list (visibility
// check boxes, a settings button enabled while its box is ticked, layers rebuilt from
// the settings) and one layer's settings as the dialog's texts, read back into a
// display description.
#pragma once

#include <string>
#include <vector>

#include "map/VShape.h"

namespace korvat {

class VError;
class VSMap;

// The settings dialog's editable values as its controls show them.
struct SLayerEdit {
    std::string FileName, ObjName, Filter, DrawScale, PenColor, BrushColor;
    std::string TextScale, Rad, FontSize, FontColor, Prec;  // integers but Filter etc.
    bool Bold = false, Italic = false, Underline = false;
    bool operator==(const SLayerEdit&) const = default;
};

class VLayerSettings {
  public:
    VLayerSettings(const SDscShape& dsc, int shapeType, int scale);

    // "Точки", "Линии", "Контуры" or a blank (CP1251).
    static std::string TypeText(int shapeType);
    bool IsPoint() const { return shapeType_ == 1; }
    int ShapeType() const { return shapeType_; }
    const SLayerEdit& Initial() const { return initial_; }
    int Scale() const { return scale_; }
    const SDscShape& Current() const { return dsc_; }
    // The caption: "Настройка слоя " and the layer's name in double quotes (CP1251).
    std::string Caption() const;

    // OK: 0 with out filled when anything was modified (changed set), 0 with changed
    // false otherwise; kMsgNotInteger when an integer field holds no integer (field named in
    // badField, its text in badText; nothing filled).
    int Accept(const SLayerEdit& e, bool modified, SDscShape& out, bool& changed,
               std::string* badField = nullptr, std::string* badText = nullptr) const;

  private:
    SDscShape dsc_;
    int shapeType_;
    int scale_;
    SLayerEdit initial_;
};

class VLayerList {
  public:
    VLayerList(VSMap& map, int scale);

    int Count() const;
    std::string Name(int i) const;
    bool Checked(int i) const;
    void SetChecked(int i, bool on);
    bool ButtonEnabled(int i) const { return Checked(i); }
    int Scale() const { return scale_; }
    VLayerSettings Settings(int i) const;
    // The layer rebuilt from a settings dialog's description (reported through err).
    void Replace(int i, const SDscShape& dsc, VError* err);
    // OK: the map's flags from the boxes.
    void Apply();
    // A layer was rebuilt: the picture must be drawn again whatever the list's answer.
    bool Rebuilt() const { return rebuilt_; }

  private:
    VSMap& map_;
    int scale_;
    std::string flags_;
    bool rebuilt_ = false;
};

}  // namespace korvat
