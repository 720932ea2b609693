/*
 * Keeps a fixed-width raw string and redraws the line edit's text from it. A key press turns the
 * cursor into a raw position, changes one character or just the position, and ends in Show, which
 * puts the point back in and sets the cursor. Losing the focus normalises the raw text before
 * OnExit runs. raw_ must stay width_ characters long, since the point and the typing position are
 * counted in it.
 */
#include "gui/selection/MaskEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace korvat {

TMaskEdit::TMaskEdit(EditorKind kind, const QString& name, QWidget* parent, int decimals)
    : QLineEdit(parent), kind_(kind), width_(EditorWidth(kind)), decimals_(decimals) {
    setObjectName(name);
    setAccessibleName(name);
    if (kind == EditorKind::Minutes) point_ = 2;
    // The point stands before the last three raw characters: a width of 6 would give raw position
    // 3 and seven characters on display.
    if (kind == EditorKind::DecLat || kind == EditorKind::DecLon) point_ = width_ - 3;
    raw_.assign(static_cast<size_t>(width_), ' ');
    const int chars = width_ + (point_ >= 0 ? 1 : 0);
    setFixedWidth(fontMetrics().horizontalAdvance(QString(chars + 2, QChar('_'))) + 16);
    Show();
}

void TMaskEdit::SetRaw(std::string raw) {
    raw.resize(static_cast<size_t>(width_), ' ');
    raw_ = std::move(raw);
    Show();
}

bool TMaskEdit::Allowed(size_t i, char c) const {
    const bool digit = c >= '0' && c <= '9';
    const bool sign = c == '+' || c == '-';
    switch (kind_) {
        case EditorKind::LatDeg:
        case EditorKind::LonDeg:
        case EditorKind::DecLat:
        case EditorKind::DecLon:
            return digit || (i == 0 && sign);  // "#": a digit or a sign first
        default:
            return digit;
    }
}

int TMaskEdit::DisplayPos(size_t i) const {
    // With point_ at 2, raw 1 stays at display 1 and raw 2 moves to 3. Going back, RawPos takes
    // displays 2 and 3, both sides of the point, to raw 2.
    return static_cast<int>(i) + (point_ >= 0 && static_cast<int>(i) >= point_ ? 1 : 0);
}

size_t TMaskEdit::RawPos(int display) const {
    int r = display;
    if (point_ >= 0 && display > point_) --r;
    return static_cast<size_t>(std::clamp(r, 0, width_));
}

void TMaskEdit::Show() {
    QString t;
    for (size_t i = 0; i < raw_.size(); ++i) {
        if (point_ >= 0 && static_cast<int>(i) == point_) t += QChar('.');
        t += raw_[i] == ' ' ? QChar('_') : QChar(raw_[i]);
    }
    const bool blocked = blockSignals(true);
    setText(t);
    // setText leaves the cursor at the end, so it is placed again from at_. Signals are blocked
    // over both calls, so a redraw does not reach listeners of textChanged.
    setCursorPosition(DisplayPos(std::min(at_, raw_.size())));
    blockSignals(blocked);
}

void TMaskEdit::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
        key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_F1) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // The mouse may have moved the cursor since the last key, so the position is read back from it
    // first.
    at_ = std::min(RawPos(cursorPosition()), raw_.size());
    switch (key) {
        case Qt::Key_Left:
            if (at_ > 0) --at_;
            break;
        case Qt::Key_Right:
            if (at_ < raw_.size()) ++at_;
            break;
        case Qt::Key_Home:
            at_ = 0;
            break;
        case Qt::Key_End:
            at_ = raw_.size();
            break;
        case Qt::Key_Backspace:
            // Erasing leaves a blank instead of pulling the rest left: each digit keeps its place
            // in the field.
            if (at_ > 0) raw_[--at_] = ' ';
            break;
        case Qt::Key_Delete:
            if (at_ < raw_.size()) raw_[at_] = ' ';
            break;
        default: {
            const QString s = e->text();
            if (s.size() == 1 && s[0].unicode() < 128) {
                const char c = static_cast<char>(s[0].unicode());
                if (c == ' ' && at_ < raw_.size()) {
                    raw_[at_++] = ' ';
                } else if (c == '.' && point_ >= 0) {
                    at_ = static_cast<size_t>(point_);
                } else if (at_ < raw_.size() && Allowed(at_, c)) {
                    raw_[at_++] = c;
                }
            }
            break;
        }
    }
    Show();
    e->accept();
}

void TMaskEdit::Normalise() {
    switch (kind_) {
        case EditorKind::Minutes:
            raw_ = ME_MinExitPckg(raw_);
            break;
        case EditorKind::DecLat:
        case EditorKind::DecLon:
            raw_ = ME_DgDecExitPckg(raw_, kind_, decimals_);
            break;
        default:
            raw_ = ME_IntExitPckg(raw_, kind_);
            break;
    }
    // Whatever length the routine returned, the text is padded or cut to the width again.
    raw_.resize(static_cast<size_t>(width_), ' ');
    Show();
}

void TMaskEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    Normalise();
    if (OnExit) OnExit();
}

void TMaskEdit::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    at_ = std::min(RawPos(cursorPosition()), raw_.size());
    if (OnClick) OnClick();
}

}  // namespace korvat
