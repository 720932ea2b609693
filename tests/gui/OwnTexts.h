// The texts a window shows of its own, for the checks of its English interface.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QStringList>
#include <QWidget>

namespace korvat::test {

inline bool HasCyrillic(const QString& s) {
    for (const QChar c : s)
        if (c.script() == QChar::Script_Cyrillic) return true;
    return false;
}

// Every caption, label, button text, group title, action text, tool tip, accessible name and
// status message of w and its children (hidden ones too: another kind of section shows
// them) that still holds a Cyrillic letter once each of `data` is taken out of it, as
// "objectName: text". `data` lists what comes from the section or the map (an object noun, a
// layer name) and stays as written there. Edits and lists show data and are not read.
inline QStringList CyrillicOwnTexts(QWidget* w, const QStringList& data = {}) {
    QStringList found;
    const auto look = [&](const QObject* o, const QString& text) {
        QString rest = text;
        for (const QString& d : data)
            if (!d.isEmpty()) rest.remove(d);
        if (HasCyrillic(rest)) found << o->objectName() + ": " + text;
    };
    QList<QWidget*> widgets = w->findChildren<QWidget*>();
    widgets.prepend(w);
    for (QWidget* c : widgets) {
        if (c->isWindow()) look(c, c->windowTitle());
        look(c, c->toolTip());
        look(c, c->accessibleName());
        if (auto* l = qobject_cast<QLabel*>(c)) look(l, l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(c)) look(b, b->text());
        if (auto* g = qobject_cast<QGroupBox*>(c)) look(g, g->title());
        if (auto* s = qobject_cast<QStatusBar*>(c)) look(s, s->currentMessage());
    }
    for (QAction* a : w->findChildren<QAction*>()) {
        look(a, a->text());
        look(a, a->toolTip());
    }
    return found;
}

}  // namespace korvat::test
