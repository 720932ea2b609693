// The texts a window shows of its own, to check them in either language: its title, labels,
// buttons, group titles, actions and tool tips, of every control except those the caller
// skips: controls that show data (a section's captions, a table's title: they stay as the
// section has them in both languages) and windows of other folders checked with their own.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace korvat::test {

inline bool HasCyrillic(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
    return false;
}

// "objectName: text" of every own text of w; a control for which skip holds is left out
// with everything inside it.
inline QStringList OwnTexts(const QWidget& w,
                            const std::function<bool(const QObject&)>& skip = {}) {
    QStringList out;
    const auto add = [&out](const QObject& o, const QString& text) {
        if (!text.isEmpty()) out << o.objectName() + ": " + text;
    };
    std::function<void(const QObject&)> walk = [&](const QObject& o) {
        if (skip && skip(o)) return;
        if (const auto* a = qobject_cast<const QAction*>(&o)) {
            if (!a->isSeparator()) {
                add(o, a->text());
                add(o, a->toolTip());
            }
        } else if (const auto* c = qobject_cast<const QWidget*>(&o)) {
            if (c->isWindow()) add(o, c->windowTitle());
            add(o, c->toolTip());
            add(o, c->accessibleName());
            if (const auto* l = qobject_cast<const QLabel*>(c)) add(o, l->text());
            if (const auto* b = qobject_cast<const QAbstractButton*>(c)) add(o, b->text());
            if (const auto* g = qobject_cast<const QGroupBox*>(c)) add(o, g->title());
        }
        for (const QObject* child : o.children()) walk(*child);
    };
    walk(w);
    return out;
}

// The own texts of w that still hold a Cyrillic letter.
inline QStringList CyrillicOwnTexts(const QWidget& w,
                                    const std::function<bool(const QObject&)>& skip = {}) {
    QStringList out;
    for (const QString& t : OwnTexts(w, skip))
        if (HasCyrillic(t)) out << t;
    return out;
}

}  // namespace korvat::test
