// The texts a window shows of its own, to check them in either language: its titles, labels,
// buttons, group titles, menus, combo and list items, status messages, actions' texts and tips
// and accessible names, of every control except those the caller leaves out. Left out are
// controls that show data (a section's captions, a table's title, a font list: they stay as
// the section has them in both languages) and windows of other folders checked with their
// own; `data` lists words of the section or the map (an object noun, a layer name) that stay
// as written inside a window's own text.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSet>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace korvat::test {

inline bool HasCyrillic(const QString& s) {
    for (const QChar c : s)
        if (c.script() == QChar::Script_Cyrillic) return true;
    return false;
}

// Whether a control is left out, with everything inside it.
using SkipControl = std::function<bool(const QObject&)>;

inline SkipControl Named(const QSet<QString>& names) {
    return [names](const QObject& o) { return names.contains(o.objectName()); };
}

// "objectName: text" of every own text of w (hidden controls too: another kind of section
// shows them).
inline QStringList OwnTexts(const QWidget& w, const SkipControl& skip = {}) {
    QStringList out;
    QSet<const QObject*> seen;
    const auto add = [&out](const QObject& o, const QString& text) {
        if (!text.isEmpty()) out << o.objectName() + ": " + text;
    };
    const auto addAction = [&](const QAction& a) {
        if (a.isSeparator() || seen.contains(&a) || (skip && skip(a))) return;
        seen.insert(&a);
        add(a, a.text());
        add(a, a.toolTip());
        add(a, a.statusTip());
    };
    std::function<void(const QObject&)> walk = [&](const QObject& o) {
        if (skip && skip(o)) return;
        if (const auto* a = qobject_cast<const QAction*>(&o)) {
            addAction(*a);
        } else if (const auto* c = qobject_cast<const QWidget*>(&o)) {
            // A window's title; a child's (an MDI child's) is its caller's caption.
            if (c->isWindow()) add(o, c->windowTitle());
            add(o, c->toolTip());
            add(o, c->accessibleName());
            if (const auto* l = qobject_cast<const QLabel*>(c)) add(o, l->text());
            if (const auto* b = qobject_cast<const QAbstractButton*>(c)) add(o, b->text());
            if (const auto* g = qobject_cast<const QGroupBox*>(c)) add(o, g->title());
            if (const auto* m = qobject_cast<const QMenu*>(c)) add(o, m->title());
            if (const auto* s = qobject_cast<const QStatusBar*>(c)) add(o, s->currentMessage());
            if (const auto* cb = qobject_cast<const QComboBox*>(c))
                for (int i = 0; i < cb->count(); ++i) add(o, cb->itemText(i));
            if (const auto* lw = qobject_cast<const QListWidget*>(c))
                for (int i = 0; i < lw->count(); ++i) add(o, lw->item(i)->text());
            // The actions a control shows need not be its children (menu items belong to
            // the main window).
            for (const QAction* a : c->actions()) addAction(*a);
        }
        for (const QObject* child : o.children()) walk(*child);
    };
    walk(w);
    return out;
}

inline QStringList OwnTexts(const QWidget& w, const QSet<QString>& skipNames) {
    return OwnTexts(w, Named(skipNames));
}

// The own texts of w that still hold a Cyrillic letter once each of `data` is taken out.
inline QStringList CyrillicOwnTexts(const QWidget& w, const SkipControl& skip = {},
                                    const QStringList& data = {}) {
    QStringList found;
    for (const QString& t : OwnTexts(w, skip)) {
        QString rest = t;
        for (const QString& d : data)
            if (!d.isEmpty()) rest.remove(d);
        if (HasCyrillic(rest)) found << t;
    }
    return found;
}

inline QStringList CyrillicOwnTexts(const QWidget& w, const QSet<QString>& skipNames) {
    return CyrillicOwnTexts(w, Named(skipNames));
}

inline QStringList CyrillicOwnTexts(const QWidget* w, const QStringList& data = {}) {
    return CyrillicOwnTexts(*w, SkipControl(), data);
}

}  // namespace korvat::test
