// A masked editor that keeps the fixed-width raw text of a coordinate or date field
// (blanks where nothing was typed, no literal point), as the normalisation routines and
// the checks read it. The mask letters differ from Qt's input masks, so typing is handled
// here: each position takes only what its mask letter allows, typing overwrites, and the
// literal point of the minute and decimal masks is shown but not stored. Leaving the
// editor normalises its text.
#pragma once

#include <QLineEdit>

#include <functional>
#include <string>

#include "selection/Me_exits.h"

namespace korvat {

class TMaskEdit : public QLineEdit {
  public:
    // decimals: COORDDEC, for the decimal-degree editors.
    TMaskEdit(EditorKind kind, const QString& name, QWidget* parent, int decimals = 1);

    EditorKind Kind() const { return kind_; }
    const std::string& Raw() const { return raw_; }
    void SetRaw(std::string raw);
    void Clear() { SetRaw(std::string()); }
    bool Blank() const { return raw_.find_first_not_of(' ') == std::string::npos; }
    // The normalisation of leaving the editor (ME_IntExit, ME_MinExit, ME_DgDecExit).
    void Normalise();
    void SetDecimals(int d) { decimals_ = d; }
    // Called after the editor was left and normalised.
    std::function<void()> OnExit;
    // Called when the editor is clicked (the year editors choose the slider's target).
    std::function<void()> OnClick;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    // Whether a character fits raw position i.
    bool Allowed(size_t i, char c) const;
    // Display position of raw position i (after the literal point).
    int DisplayPos(size_t i) const;
    size_t RawPos(int display) const;
    void Show();

    EditorKind kind_;
    int width_;
    int point_ = -1;  // raw position before which the point is shown, or -1
    int decimals_;
    std::string raw_;
    size_t at_ = 0;  // the raw position typing goes to
};

}  // namespace korvat
