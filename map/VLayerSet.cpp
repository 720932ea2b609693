/*
 * Keeps the state behind the layer dialogs, apart from any window. VLayerSettings turns a layer's
 * description into texts, and its Accept reads edited texts back into a new description.
 * VLayerList edits its own copy of the map's visibility flags, which reaches the map in Apply,
 * whereas Replace changes the map at once. The list holds a reference to the map, so the map must
 * outlive it.
 */
#include "map/VLayerSet.h"

#include "map/VSMap.h"
#include "messages/MsgCodes.h"
#include "platform/Cp1251.h"
#include "platform/Text.h"

namespace korvat {

namespace {

// Blanks around the number are accepted; on failure v keeps its old value.
bool ReadInt(const std::string& text, int32_t& v) {
    const auto n = StrToInt(Trim(text));
    if (!n) return false;
    v = *n;
    return true;
}

}  // namespace

VLayerSettings::VLayerSettings(const SDscShape& dsc, int shapeType, int scale)
    : dsc_(dsc), shapeType_(shapeType), scale_(scale) {
    // These texts are also the baseline that Accept compares the edited ones with.
    initial_.FileName = dsc.FileName;
    initial_.ObjName = dsc.ObjName;
    initial_.Filter = dsc.Filter;
    initial_.DrawScale = std::to_string(dsc.DrawScale);
    initial_.PenColor = dsc.PenColor;
    initial_.BrushColor = dsc.BrushColor;
    initial_.TextScale = std::to_string(dsc.TextScale);
    initial_.Rad = std::to_string(dsc.Rad);
    initial_.FontSize = std::to_string(dsc.FontSize);
    initial_.FontColor = dsc.FontColor;
    initial_.Prec = std::to_string(dsc.Prec);
    // The style letters may stand in any order; for a point layer Accept writes them back as B, I,
    // U, so "UB" returns as "BU".
    initial_.Bold = dsc.FontStyle.find('B') != std::string::npos;
    initial_.Italic = dsc.FontStyle.find('I') != std::string::npos;
    initial_.Underline = dsc.FontStyle.find('U') != std::string::npos;
}

std::string VLayerSettings::TypeText(int shapeType) {
    // The cases are the shapefile type codes for point, polyline and polygon.
    switch (shapeType) {
        case 1:
            return W("Точки");
        case 3:
            return W("Линии");
        case 5:
            return W("Контуры");
        default:
            return " ";
    }
}

std::string VLayerSettings::Caption() const {
    return W("Настройка слоя ") + "\"" + dsc_.Name + "\"";
}

int VLayerSettings::Accept(const SLayerEdit& e, bool modified, SDscShape& out, bool& changed,
                           std::string* badField, std::string* badText) const {
    changed = false;
    // The result is built in a local, so out is untouched when a field is bad or nothing changed.
    SDscShape d;
    d.Name = dsc_.Name;
    d.KeyName = dsc_.KeyName;
    d.KeyLen = dsc_.KeyLen;
    d.FileName = e.FileName;
    d.ObjName = e.ObjName;
    d.Filter = e.Filter;
    d.PenColor = e.PenColor;
    d.BrushColor = e.BrushColor;
    d.PrcColOver = dsc_.PrcColOver;
    struct Field {
        const char* name;
        const std::string* text;
        int32_t* value;
    };
    // Pairs each integer text with its destination and the label for the message; the order
    // decides which bad field is reported first.
    std::vector<Field> ints = {{"Объекты", &e.DrawScale, &d.DrawScale}};
    if (IsPoint()) {
        ints.push_back({"Подписи", &e.TextScale, &d.TextScale});
        ints.push_back({"Радиус точки", &e.Rad, &d.Rad});
        ints.push_back({"Размер шрифта", &e.FontSize, &d.FontSize});
        d.FontColor = e.FontColor;
        d.FontStyle =
            std::string(e.Bold ? "B" : "") + (e.Italic ? "I" : "") + (e.Underline ? "U" : "");
        d.Prec = 1;
    } else {
        ints.push_back({"Точность прорисовки контура", &e.Prec, &d.Prec});
        d.Rad = 1;
        // Controls a line or area layer does not offer keep the layer's values.
        d.TextScale = dsc_.TextScale;
        d.FontSize = dsc_.FontSize;
        d.FontColor = dsc_.FontColor;
        d.FontStyle = dsc_.FontStyle;
    }
    // The integers are checked before the test for changes, so a bad one is reported even if
    // nothing was modified.
    for (const Field& f : ints) {
        if (!ReadInt(*f.text, *f.value)) {
            if (badField) *badField = W(f.name);
            if (badText) *badText = *f.text;
            return kMsgNotInteger;
        }
    }
    // The comparison is between texts, so "05" in place of "5" counts as a change.
    if (!modified && e == initial_) return 0;
    changed = true;
    out = d;
    return 0;
}

VLayerList::VLayerList(VSMap& map, int scale) : map_(map), scale_(scale), flags_(map.VisLays) {
    // Layers without a flag start visible and surplus flags are cut, giving one flag per layer for
    // the index checks below.
    flags_.resize(static_cast<size_t>(map_.NLayers()), '1');
}

int VLayerList::Count() const { return map_.NLayers(); }

std::string VLayerList::Name(int i) const {
    return i >= 0 && i < Count() ? map_.Layer(i)->Dsc().Name : std::string();
}

bool VLayerList::Checked(int i) const {
    return i >= 0 && i < Count() && flags_[static_cast<size_t>(i)] == '1';
}

void VLayerList::SetChecked(int i, bool on) {
    if (i >= 0 && i < Count()) flags_[static_cast<size_t>(i)] = on ? '1' : '0';
}

// The index is not checked here, unlike in the neighbouring methods: i must name an existing
// layer.
VLayerSettings VLayerList::Settings(int i) const {
    const VShape* l = map_.Layer(i);
    return VLayerSettings(l->Dsc(), l->ShapeType(), scale_);
}

void VLayerList::Replace(int i, const SDscShape& dsc, VError* err) {
    if (i < 0 || i >= Count()) return;
    map_.ReplaceLayer(i, dsc, err);
    // Set whatever ReplaceLayer reports through err.
    rebuilt_ = true;
}

void VLayerList::Apply() { map_.VisLays = flags_; }

}  // namespace korvat
