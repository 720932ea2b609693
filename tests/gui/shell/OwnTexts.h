// The texts a window shows of its own, for the checks that English leaves no Russian word.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace korvat::test {

inline bool HasCyrillic(const QString& s) {
    for (const QChar c : s)
        if (c.script() == QChar::Script_Cyrillic) return true;
    return false;
}

// Every caption, title, tip, accessible name and list item of `w` and its children, and of
// its menus' actions; the controls named in `skip` show data, not the window's own texts,
// and are left out. Each text is given as "objectName: text".
inline QStringList OwnTexts(const QWidget& w, const QSet<QString>& skip = {}) {
    QStringList out;
    auto add = [&out](const QObject* o, const QString& text) {
        if (!text.isEmpty()) out << o->objectName() + ": " + text;
    };
    auto addAction = [&](const QAction* a) {
        add(a, a->text());
        add(a, a->toolTip());
        add(a, a->statusTip());
    };
    QList<const QWidget*> all{&w};
    for (const QWidget* c : w.findChildren<QWidget*>()) all << c;
    for (const QWidget* c : all) {
        if (skip.contains(c->objectName())) continue;
        add(c, c->windowTitle());
        add(c, c->toolTip());
        add(c, c->accessibleName());
        if (auto* l = qobject_cast<const QLabel*>(c)) add(c, l->text());
        if (auto* b = qobject_cast<const QAbstractButton*>(c)) add(c, b->text());
        if (auto* g = qobject_cast<const QGroupBox*>(c)) add(c, g->title());
        if (auto* m = qobject_cast<const QMenu*>(c)) add(c, m->title());
        if (auto* cb = qobject_cast<const QComboBox*>(c))
            for (int i = 0; i < cb->count(); ++i) add(c, cb->itemText(i));
        if (auto* lw = qobject_cast<const QListWidget*>(c))
            for (int i = 0; i < lw->count(); ++i) add(c, lw->item(i)->text());
        for (const QAction* a : c->actions()) addAction(a);
    }
    return out;
}

// The texts of OwnTexts that still hold a Russian letter.
inline QStringList RussianTexts(const QWidget& w, const QSet<QString>& skip = {}) {
    QStringList left;
    for (const QString& t : OwnTexts(w, skip))
        if (HasCyrillic(t)) left << t;
    return left;
}

}  // namespace korvat::test
