/*
 * Shows one result table as a window with clickable column headings, a list of text lines and a
 * status bar with the caret position and counts. The constructor builds the header and then loads
 * the body; a heading click sorts the table and loads the body again. The list keeps a caret
 * column beside Qt's current row and reports both through CaretMoved when a key or mouse button is
 * released. Accessibility clients are offered just the lines on screen, numbered from the first
 * one shown. OpenResultWindow puts the form into a sub-window and sizes it from the header, the
 * line width and the row count.
 */
#include "gui/results/ViewRes.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

#include "gui/widgets/Controls.h"
#include "platform/Colour.h"
#include "platform/QtFonts.h"
#include "platform/QtText.h"
#include "results/VResBody.h"
#include "table/QtMetrics.h"
#include "table/VTabMemFile.h"

namespace korvat {

namespace {

constexpr int kResultHelpContext = 70;
// The header panels' colour, 0x00BBGGRR as colours are kept: a cream (red FF, green F8,
// blue DD).
constexpr int32_t kHeadPanelColour = 0xDDF8FF;

// One header panel; a column's panel and its caption sort by that column when clicked.
class THeadCellPanel : public QLabel {
  public:
    THeadCellPanel(const QString& text, int column, std::function<void(int)> click, QWidget* parent)
        : QLabel(text, parent), column_(column), click_(std::move(click)) {}

  protected:
    // The click counts on release and only with the pointer still over the panel, so dragging off
    // cancels it. With an empty click_ the panel is plain text.
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLabel::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && click_ && rect().contains(e->pos())) click_(column_);
    }

  private:
    int column_;
    std::function<void(int)> click_;
};

// A backslash in a caption marks a line break, so a caption of the form A\B is drawn as two lines.
QString CaptionLines(const std::string& caption) {
    QString s = ToQString(caption);
    s.replace('\\', '\n');
    return s;
}

}  // namespace

// One line of the body on the screen, for the accessibility bus: its text and place.
class TBodyLineAccessible : public QAccessibleInterface {
  public:
    // The row is the line's place in the whole model, not on the screen, so the object keeps
    // meaning the same line while the view scrolls.
    TBodyLineAccessible(TResBodyView* view, int row) : view_(view), row_(row) {}
    // A client may hold this object after the view is gone or the model has become shorter. The
    // QPointer turns null in the first case and the row test catches the second; text, rect and
    // state ask here before touching the model.
    bool isValid() const override {
        return view_ && view_->model() && row_ < view_->model()->rowCount();
    }
    // A line has no QObject behind it, so Qt cannot find its interface through one; the list
    // registers it under an id instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value)) return {};
        return view_->model()->index(row_, 0).data().toString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // visualRect is relative to the viewport, while accessibility clients expect screen
    // coordinates, hence the mapping of the corner.
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = view_->visualRect(view_->model()->index(row_, 0));
        return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const QModelIndex i = view_->model()->index(row_, 0);
        s.selectable = true;
        s.focusable = true;
        s.selected = view_->selectionModel() && view_->selectionModel()->isSelected(i);
        // The current line counts as focused only while the list itself has the keyboard focus.
        s.focused = view_->hasFocus() && view_->currentIndex() == i;
        s.readOnly = true;
        return s;
    }
    int Row() const { return row_; }

  private:
    QPointer<TResBodyView> view_;
    int row_;
};

// The body as a list of the lines on the screen. Line interfaces are made when asked for
// and kept while they are near the screen.
class TResBodyAccessible : public QAccessibleWidget {
  public:
    explicit TResBodyAccessible(TResBodyView* v) : QAccessibleWidget(v, QAccessible::List) {}
    ~TResBodyAccessible() override { Drop(); }
    TResBodyView* View() const { return static_cast<TResBodyView*>(widget()); }
    int childCount() const override { return View()->ShownCount(); }
    QAccessibleInterface* child(int i) const override {
        if (i < 0 || i >= childCount()) return nullptr;
        const int row = View()->FirstShown() + i;
        auto it = lines_.find(row);
        if (it != lines_.end()) return QAccessible::accessibleInterface(it->second);
        // Lines scrolled far away are let go: only a screen's worth or so is kept.
        if (lines_.size() > 512) Drop();
        auto* line = new TBodyLineAccessible(View(), row);
        // Registration hands ownership to Qt's accessibility cache, so just the id is kept here
        // and Drop deletes through it.
        lines_[row] = QAccessible::registerAccessibleInterface(line);
        return line;
    }
    // Turns the stored model row back into a screen position. A line kept in the cache but
    // scrolled out of view gives -1, as it is no longer a child.
    int indexOfChild(const QAccessibleInterface* c) const override {
        for (const auto& [row, id] : lines_)
            if (QAccessible::accessibleInterface(id) == c) {
                const int i = row - View()->FirstShown();
                return i >= 0 && i < childCount() ? i : -1;
            }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = View()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex i = View()->indexAt(p);
        if (!i.isValid()) return nullptr;
        return child(i.row() - View()->FirstShown());
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex cur = View()->currentIndex();
        if (!cur.isValid()) return nullptr;
        return child(cur.row() - View()->FirstShown());
    }

  private:
    // Deletes every line interface made so far, so pointers handed out earlier must not be used
    // afterwards. It is const, and lines_ mutable, because child() has to call it.
    void Drop() const {
        for (const auto& [row, id] : lines_) QAccessible::deleteAccessibleInterface(id);
        lines_.clear();
    }
    mutable std::map<int, QAccessible::Id> lines_;
};

// Qt asks installed factories about objects of every kind; null for anything but this view leaves
// the others to Qt.
QAccessibleInterface* BodyAccessible(const QString&, QObject* o) {
    if (auto* v = dynamic_cast<TResBodyView*>(o)) return new TResBodyAccessible(v);
    return nullptr;
}

TResBodyView::TResBodyView(QWidget* parent) : QListView(parent) {
    // The static makes the first view install the factory and later ones skip it, so it is
    // registered once for the whole process.
    static const bool factory = [] {
        QAccessible::installFactory(BodyAccessible);
        return true;
    }();
    (void)factory;
    // Qt then measures one line and uses its height for all, which keeps large results fast. It
    // holds only while every line has the same height.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by pixels lets the form pass the scroll bar's value straight to the header.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setSpacing(0);
}

// Probes a point just inside the top left corner of the viewport. An empty model, or no line at
// that point, gives 0.
int TResBodyView::FirstShown() const {
    if (!model() || model()->rowCount() == 0) return 0;
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

// Counts lines cut at the bottom edge too. When the list ends above that edge the probe finds
// nothing and the model's last row is taken: 40 rows with row 30 at the top give 39 - 30 + 1 = 10.
int TResBodyView::ShownCount() const {
    if (!model() || model()->rowCount() == 0) return 0;
    const int first = FirstShown();
    const QModelIndex last = indexAt(QPoint(1, std::max(viewport()->height() - 1, 1)));
    const int end = last.isValid() ? last.row() : model()->rowCount() - 1;
    return std::max(end - first + 1, 0);
}

void TResBodyView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The list's own notice names the line by its place among all lines; this one names
    // it among the lines on the screen, which is what the body offers (after scrolling to
    // it).
    QAbstractItemView::currentChanged(current, previous);
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        // The same numbering as in TResBodyAccessible::child, so the event names the interface a
        // client would get for that number. A line outside the screen is not announced.
        const int i = current.row() - FirstShown();
        if (i >= 0 && i < ShownCount()) {
            QAccessibleEvent event(this, QAccessible::Focus);
            event.setChild(i);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void TResBodyView::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
    // Without the list's notices per selected line: they too count all lines.
    QAbstractItemView::selectionChanged(selected, deselected);
}

// Called after each load, since the old position may not exist in the new lines. An empty model
// has no line to select, and then just the column and the horizontal scrolling are reset.
void TResBodyView::ResetCaret() {
    caretCol_ = 0;
    if (model() && model()->rowCount() > 0) {
        setCurrentIndex(model()->index(0, 0));
        scrollToTop();
    }
    horizontalScrollBar()->setValue(0);
}

// Both numbers count from 0; the receiver turns them into the ones shown. Nothing is sent without
// a current line.
void TResBodyView::Report() {
    const QModelIndex cur = currentIndex();
    if (!cur.isValid() || !CaretMoved) return;
    CaretMoved(cur.row(), caretCol_);
}

void TResBodyView::mouseReleaseEvent(QMouseEvent* e) {
    QListView::mouseReleaseEvent(e);
    const QModelIndex at = indexAt(e->pos());
    if (!at.isValid()) return;
    setCurrentIndex(at);
    const QRect r = visualRect(at);
    // Dividing by one digit's width relies on a font of fixed pitch. The lower limit of 1 keeps
    // the division below from being by zero.
    const int u = std::max(QFontMetrics(font()).horizontalAdvance('9'), 1);
    // The text starts at the item's left edge plus the style's text margin.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int len = at.data().toString().size();
    // Adding half a character rounds to the nearest gap between characters. With u = 8 and margin
    // 3, a click 40 pixels from the item's left gives (40 - 3 + 4) / 8 = 5, and one at 38 gives 4.
    // A click past the text lands at its end.
    caretCol_ = std::clamp((e->pos().x() - r.left() - margin + u / 2) / u, 0, len);
    Report();
}

void TResBodyView::keyPressEvent(QKeyEvent* e) {
    const int len = currentIndex().isValid() ? currentIndex().data().toString().size() : 0;
    if (e->matches(QKeySequence::Copy)) {
        QStringList lines;
        auto rows = selectionModel()->selectedIndexes();
        // The selection model gives the indexes in no promised order, so they are sorted to copy
        // the lines as they stand in the table.
        std::sort(rows.begin(), rows.end(),
                  [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        for (const QModelIndex& i : rows) lines << i.data().toString();
        QApplication::clipboard()->setText(lines.join('\n'));
        return;
    }
    switch (e->key()) {
        // Left, Right and plain Home and End move only the caret column within the line. They
        // return before the list sees them, so neither the row nor the scrolling changes.
        case Qt::Key_Left:
            caretCol_ = std::max(caretCol_ - 1, 0);
            return;
        case Qt::Key_Right:
            caretCol_ = std::min(caretCol_ + 1, len);
            return;
        case Qt::Key_Home:
            if (!(e->modifiers() & Qt::ControlModifier)) {
                caretCol_ = 0;
                return;
            }
            caretCol_ = 0;  // the start of the text
            break;
        case Qt::Key_End:
            if (!(e->modifiers() & Qt::ControlModifier)) {
                caretCol_ = len;
                return;
            }
            break;
        default:
            break;
    }
    // Plain End has returned above, so this is true for Ctrl+End alone.
    const bool toEnd = e->key() == Qt::Key_End;
    if ((e->modifiers() & Qt::ControlModifier) &&
        (e->key() == Qt::Key_Home || e->key() == Qt::Key_End || e->key() == Qt::Key_Up ||
         e->key() == Qt::Key_Down || e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown)) {
        // The view would move its current line under Ctrl and leave the highlight where it
        // was; here the caret is the highlight, as in a text, so it moves without Ctrl
        // (Shift still extends the selection).
        QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ControlModifier, e->text(),
                        e->isAutoRepeat(), static_cast<quint16>(e->count()));
        QListView::keyPressEvent(&plain);
        // The view judged the copy, so its verdict is carried to the real event; otherwise Qt
        // would not know whether to offer the key to the parent.
        e->setAccepted(plain.isAccepted());
    } else {
        QListView::keyPressEvent(e);
    }
    // Read again because the row may have changed. The column is kept unless the new line is
    // shorter: column 70 on a line of 50 characters becomes 50.
    const int now = currentIndex().isValid() ? int(currentIndex().data().toString().size()) : 0;
    // Ctrl+End goes to the end of the last line.
    caretCol_ = toEnd ? now : std::min(caretCol_, now);
}

// Arrow keys that only move the column never reach the view's own notices, so reporting on release
// covers those moves and row changes alike.
void TResBodyView::keyReleaseEvent(QKeyEvent* e) {
    QListView::keyReleaseEvent(e);
    Report();
}

TViewResForm::TViewResForm(VTabMemFile& table, const SVieParm& view, SResView info, QWidget* parent)
    : QWidget(parent), table_(table), info_(std::move(info)) {
    setObjectName("TViewResForm");
    char num[16];
    // The number shown is one less than the slot, so slot 1 gives 00 and slot 12 gives 11. The
    // clamp keeps it to two characters, which makes the text 7 characters long and well within the
    // buffer.
    std::snprintf(num, sizeof num, "  %02i - ", std::clamp(info_.Slot - 1, -9, 99));
    setWindowTitle(QString::fromLatin1(num) + ToQString(table_.Title));
    table_.SetFont(view);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    SC_Head = new QScrollArea(this);
    SC_Head->setObjectName("SC_Head");
    SC_Head->setFrameShape(QFrame::NoFrame);
    SC_Head->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SC_Head->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PN_Head = new QWidget;
    PN_Head->setObjectName("PN_Head");
    SC_Head->setWidget(PN_Head);
    lay->addWidget(SC_Head);
    RE_Body = new TResBodyView(this);
    RE_Body->setObjectName("RE_Body");
    lay->addWidget(RE_Body, 1);
    auto* sb = new QStatusBar(this);
    sb->setObjectName("SB");
    sb->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        SB_Panels[i] = new QLabel(this);
        SB_Panels[i]->setObjectName(QString("SB_Panel%1").arg(i));
        SB_Panels[i]->setAlignment(Qt::AlignCenter);
        SB_Panels[i]->setFrameShape(QFrame::StyledPanel);
        sb->addWidget(SB_Panels[i], i == 3 ? 1 : 0);
    }
    SB_Panels[0]->setText("- : -");
    SB_Panels[1]->setText(U("Запрошено %1: %2").arg(ToQString(info_.Objects)).arg(info_.Requested));
    SB_Panels[2]->setText(U("Найдено: %1").arg(info_.Found));
    // The widths are fixed from the texts just set, with some room to spare, so these panels do
    // not shrink below them; the last panel takes the remaining width.
    for (int i = 0; i < 3; ++i)
        SB_Panels[i]->setMinimumWidth(SB_Panels[i]->sizeHint().width() + 16);
    lay->addWidget(sb);

    // Rows and columns count from 0 inside and from 1 on screen, so the first character of the
    // first line shows as 1 : 1.
    RE_Body->CaretMoved = [this](int line, int column) {
        SB_Panels[0]->setText(QString::number(line + 1) + " : " + QString::number(column + 1));
    };
    // The header follows the body's horizontal scrolling.
    connect(RE_Body->horizontalScrollBar(), &QScrollBar::valueChanged,
            SC_Head->horizontalScrollBar(), &QScrollBar::setValue);

    InstallHelpKey(this, kResultHelpContext, info_.Help);
    BuildHead();
    LoadToRE();
}

TViewResForm::~TViewResForm() = default;

// The width of one digit in the body's font, measured on the header widget and never below 1. The
// body model is given it on creation and on each rebuild.
int TViewResForm::Unit() const {
    return std::max(QFontMetrics(ToQFont(table_.TabFont), PN_Head).horizontalAdvance('9'), 1);
}

void TViewResForm::BuildHead() {
    // Computes the cell rectangles with the metrics of the widget that will show them, so it has
    // to run before HeadCells is read below.
    table_.FormHeadDsc(VQtMetrics(PN_Head));
    for (QObject* c : PN_Head->children()) delete c;
    // Entry 0 gives the size of the whole header rather than a column heading, which is why the
    // loop below starts at 1. An empty list makes a header of zero height.
    const int headW = table_.HeadCells.empty() ? 0 : table_.HeadCells[0].W;
    const int headH = table_.HeadCells.empty() ? 0 : table_.HeadCells[0].H;
    const QString look = "QLabel { background: " + ToQColor(kHeadPanelColour).name() +
                         "; border: 1px solid; border-color: #808080 #FFFFFF #FFFFFF #808080; }";
    const QFont headFont = ToQFont(table_.HeadFont);
    for (size_t i = 1; i < table_.HeadCells.size(); ++i) {
        const SHeadCell& c = table_.HeadCells[i];
        // A negative value means the cell stands for no single column; its panel then gets no
        // click function.
        const int column = c.Fl;
        auto* p = new THeadCellPanel(
            CaptionLines(c.ColName), column,
            column >= 0 ? std::function<void(int)>([this](int col) { HeadClick(col); }) : nullptr,
            PN_Head);
        p->setObjectName(QString("PN_Cell%1").arg(i));
        p->setFont(headFont);
        p->setAlignment(Qt::AlignCenter);
        p->setStyleSheet(look);
        p->setGeometry(c.L, c.T, c.W, c.H);
    }
    auto* rest = new QLabel(PN_Head);
    rest->setObjectName("PN_Rest");
    rest->setStyleSheet(look);
    // Continues the header's look to the right of the last cell, for a window wider than the
    // columns. With headW 600 it starts at 600 and is 624 wide, so the whole header is 1224 while
    // the wanted width is 624.
    rest->setGeometry(headW, 0, headW + 24, headH);
    PN_Head->setFixedSize(2 * headW + 24, headH);
    SC_Head->setFixedHeight(headH);
    wantedWidth_ = headW + 24;
}

void TViewResForm::LoadToRE() {
    RE_Body->setFont(ToQFont(table_.TabFont));
    // The model is created on the first load and rebuilt in place after a sort, so the view keeps
    // the same model object and its connections.
    if (!model_) {
        model_ = new VResBodyModel(table_, Unit(), this);
        RE_Body->setModel(model_);
    } else {
        model_->Rebuild(Unit());
    }
    RE_Body->ResetCaret();
}

int TViewResForm::LineWidth() const {
    // Every body line has the same number of characters in a font of fixed pitch: the
    // widest line is the first one's margins around that many characters. (The view's own
    // column hint lays out every line, seconds for a large result.)
    if (!model_ || model_->rowCount() == 0) return 0;
    const QModelIndex first = model_->index(0, 0);
    const QString text = first.data().toString();
    const QFontMetrics fm(RE_Body->font());
    // The hint for one line includes the style's margins, so taking off the text's own width
    // leaves just those. A hint of 815 for a text of 800 gives 15; with 120 characters of 8 pixels
    // the result is 975.
    const int margins = RE_Body->sizeHintForIndex(first).width() - fm.horizontalAdvance(text);
    // The character count is capped at 1048576 before the narrowing to int and the building of a
    // test string of that length.
    const int chars = static_cast<int>(std::min<size_t>(model_->Body().Width(), 1 << 20));
    return margins + std::max(fm.horizontalAdvance(text),
                              fm.horizontalAdvance(QString(std::max(chars, 0), QChar('0'))));
}

int TViewResForm::WantedHeight() const {
    const int rows = std::max(model_ ? model_->rowCount() : 0, 1);
    // With no lines sizeHintForRow gives -1, and the font height takes its place, so an empty
    // result still gets room for one line.
    const int line = std::max(RE_Body->sizeHintForRow(0), QFontMetrics(RE_Body->font()).height());
    // Multiplied in 64 bits, as a large result can pass the range of int: 200 million rows of 18
    // pixels make 3.6 billion. The sum is capped at 1048576 pixels before it is returned as int.
    const qint64 body = qint64(rows) * line + 2 * RE_Body->frameWidth() +
                        RE_Body->horizontalScrollBar()->sizeHint().height();
    const qint64 all =
        body + SC_Head->height() + SB_Panels[0]->parentWidget()->sizeHint().height() + 46;
    return static_cast<int>(std::min<qint64>(all, 1 << 20));
}

void TViewResForm::HeadClick(int column) {
    // Sorting is refused for a number outside the table's fields and whenever HideCol is set to a
    // column.
    if (column < 0 || column >= table_.NFld() || table_.HideCol != -1) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int sepOfs = table_.Separated ? column : 0;
    // MarkedCol remembers the column of the last SortDataForFld. A second click on it runs
    // SortDataForFldD and clears the mark, so a third click starts over; a click on another column
    // always begins with SortDataForFld.
    if (table_.MarkedCol == column) {
        table_.SortDataForFldD(column, sepOfs);
        table_.MarkedCol = -1;
    } else {
        table_.SortDataForFld(column, sepOfs);
        table_.MarkedCol = column;
    }
    QApplication::restoreOverrideCursor();
    LoadToRE();
}

STabDisp& TViewResForm::BuildDisp(const std::string& dispParm) {
    // The qualified name is needed because the member of the same name hides the free function.
    // The form owns the result, and the reference returned is good until the next call or the
    // form's end.
    disp_ = std::make_unique<STabDisp>(korvat::BuildDisp(table_, dispParm));
    return *disp_;
}

TViewResForm* OpenResultWindow(QMdiArea* mdi, VTabMemFile& table, const SVieParm& view,
                               SResView info) {
    auto* form = new TViewResForm(table, view, std::move(info));
    QMdiSubWindow* sub = mdi->addSubWindow(form);
    // Closing the sub-window deletes it and the form inside it, so the pointer returned below is
    // good only until then.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    // The header's 24 spare pixels hold the body's scroll bar; the body's frame and the
    // sub-window's frame come on top.
    const int frameW = std::max(sub->width() - form->width(), 0);
    const int frameH = std::max(sub->height() - form->height(), 0);
    const int bar = form->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, form);
    const int frame = 2 * form->RE_Body->frameWidth();
    const int lines = form->LineWidth();  // a whole line with its margins
    // The wider of header and body wins. With a wanted width of 824, a scroll bar of 16, lines of
    // 800 and a body frame of 2 in all: max(824 + 0, 800 + 16) + 2 + 2 = 828. A bar of 30 would
    // add 6 to the header's side.
    const int body = std::max(form->WantedWidth() + std::max(bar - 24, 0), lines + bar) + frame + 2;
    const QSize area = mdi->viewport()->size();
    int screenW = area.width();
    if (QScreen* s = mdi->screen()) screenW = std::min(screenW, s->availableGeometry().width());
    int w = body + frameW;
    const bool cut = w >= screenW;
    // A window that would fill or pass the usable width is cut to leave 4 pixels on each side:
    // with 800 available it becomes 792 wide and is moved to x = 4 below.
    if (cut) w = std::max(screenW - 8, 100);
    const int h = std::min(form->WantedHeight() + frameH, std::max(area.height(), 100));
    sub->resize(w, h);
    // The width suits the columns and is fixed, while the height stays free for the user. The
    // minimum is taken from h when that is below 120, so a short result is not forced taller.
    sub->setFixedWidth(w);
    sub->setMinimumHeight(std::min(h, 120));
    sub->setMaximumHeight(QWIDGETSIZE_MAX);
    if (cut) sub->move(4, sub->y());
    return form;
}

}  // namespace korvat
