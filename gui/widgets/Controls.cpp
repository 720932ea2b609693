/*
 * Builds the buttons shared by the dialogs, routes F1 to a help hook and renders the program icon.
 * AddDialogButtons makes its three buttons through MakeButton, and all buttons made here take
 * their accessible name from the caption. Widgets and the key filter are parented to the widget
 * passed in, which deletes them with itself.
 */
#include "gui/widgets/Controls.h"

#include <QBoxLayout>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>
#include <QToolButton>

#include "platform/QtText.h"

namespace korvat {

QToolButton* MakeSpeedButton(QWidget* parent, const char* name, const char* utf8Caption,
                             bool wide) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(U(utf8Caption));
    b->setAccessibleName(b->text());
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (wide) b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* utf8Caption) {
    auto* b = new QPushButton(U(utf8Caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(b->text());
    return b;
}

SDialogButtons AddDialogButtons(QWidget* dialog, QBoxLayout* layout,
                                const SDialogButtonNames& names) {
    // A braced list is evaluated from left to right, so the buttons are created, and by default
    // tabbed through, as OK, Cancel, Help.
    SDialogButtons b{MakeButton(dialog, names.ok, names.okCaption),
                     MakeButton(dialog, names.cancel, QT_TRID_NOOP("Отмена")),
                     MakeButton(dialog, names.help, QT_TRID_NOOP("Справка"))};
    if (names.okDefault) b.ok->setDefault(true);
    b.row = new QBoxLayout(names.column ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The stretch takes the spare room: before the buttons it pushes them to the end, after them
    // to the start, on both sides it centres them. Spread adds none.
    if (names.at == ButtonsAt::End || names.at == ButtonsAt::Centre) b.row->addStretch(1);
    for (QPushButton* p : {b.ok, b.cancel, b.help}) b.row->addWidget(p);
    if (names.at == ButtonsAt::Start || names.at == ButtonsAt::Centre) b.row->addStretch(1);
    // Without a layout the row has no owner yet, and the caller must place it.
    if (layout) layout->addLayout(b.row);
    return b;
}

namespace {

class VHelpKey : public QObject {
  public:
    VHelpKey(QWidget* window, int context, const std::function<void(int)>& help)
        : QObject(window), context_(context), help_(help) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Key events a control does not take climb to its window, where this sees them.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1 &&
            help_) {
            help_(context_);
            // Returning true ends the key's handling here, so the window does not see it too.
            return true;
        }
        return QObject::eventFilter(watched, e);
    }

  private:
    int context_;
    // Refers to the caller's object, so a temporary must not be passed to InstallHelpKey.
    const std::function<void(int)>& help_;
};

}  // namespace

void InstallHelpKey(QWidget* window, int context, const std::function<void(int)>& help) {
    window->installEventFilter(new VHelpKey(window, context, help));
}

QIcon ProgramIcon() {
    // Drawn in the sizes title bars and task bars ask for, so that no icon plug-in is
    // needed wherever the program runs.
    QIcon icon;
    QSvgRenderer svg(QStringLiteral(":/korvat.svg"));
    // A missing or unreadable drawing gives a null icon, not a failure.
    if (!svg.isValid()) return icon;
    for (int size : {16, 20, 24, 32, 48, 64, 128}) {
        QPixmap pm(size, size);
        // A new pixmap has undefined content, so it is cleared before the drawing goes over it.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
        // Painting must be finished before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace korvat
