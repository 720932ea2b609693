/*
 * Joins the map engine frame to the screen. Mouse events on the picture and clicks on the tool
 * buttons are passed to the shared VMapFrame, which holds the images, the region and the
 * coordinate texts. AfterAction then redraws from that state, runs the Pending callback and
 * redraws again. The picture blends the engine's map with its overlays into one cached image, and
 * painting adds just the region frame on top. InitMap has to run before the map can follow a
 * resize, since a null map image makes PictureResized return at once.
 */
#include "gui/map/MapFrame.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "gui/map/LaysForm.h"
#include "gui/map/ViewShp.h"
#include "platform/QtText.h"
#include "selection/SelObjParm.h"

namespace korvat {

namespace {

QToolButton* ToolButton(const char* name, const char* caption, const char* hint, QWidget* p) {
    auto* b = new QToolButton(p);
    b->setObjectName(name);
    b->setText(U(caption));
    b->setToolTip(U(hint));
    b->setAccessibleName(U(hint));
    return b;
}

QLineEdit* Box(const char* name, int chars, QWidget* p) {
    auto* e = new QLineEdit(p);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    // Room for one digit more than asked, plus 12 pixels for the frame and inner margins: a box
    // for 3 characters is four digit widths and 12 pixels wide.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (chars + 1) + 12);
    return e;
}

QLabel* Label(const char* name, const char* text, QWidget* p) {
    auto* l = new QLabel(U(text), p);
    l->setObjectName(name);
    return l;
}

// The bar under the map: the tool buttons, then the coordinate boxes and the count. Where
// the width does not hold them in one row (large fonts), the boxes and the count go to a
// second row under the buttons rather than being cut at the right edge.
class TMapBar : public QWidget {
  public:
    explicit TMapBar(QWidget* parent) : QWidget(parent) {
        tools_ = new QWidget(this);
        place_ = new QWidget(this);
        for (QWidget* w : {tools_, place_}) {
            auto* h = new QHBoxLayout(w);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(3);
        }
        grid_ = new QGridLayout(this);
        grid_->setContentsMargins(2, 0, 2, 0);
        grid_->setHorizontalSpacing(8);
        grid_->setVerticalSpacing(2);
        // The empty third column takes the spare width, so both groups stay packed at the left.
        grid_->setColumnStretch(2, 1);
        // Place also sets two_, which brings the flag in line with the one-row start before Fit
        // first compares against it.
        Place(false);
    }
    QWidget* Tools() const { return tools_; }
    QWidget* Place() const { return place_; }
    // Picks one row or two for the width the bar has now.
    void Fit() {
        const QMargins m = grid_->contentsMargins();
        // The width one row needs, from the size hints. With tools of 180 and boxes of 420 it is 2
        // + 180 + 8 + 420 + 2 = 612, so a bar 612 wide keeps one row and one of 611 takes two.
        const int row = m.left() + tools_->sizeHint().width() + grid_->horizontalSpacing() +
                        place_->sizeHint().width() + m.right();
        const bool two = row > width();
        // The grid is rebuilt just when the answer changes, so a series of resize events does not
        // keep moving the widgets.
        if (two != two_) Place(two);
    }
    // Narrower than one row: the two-row arrangement's width is what the bar needs.
    QSize minimumSizeHint() const override {
        const QMargins m = grid_->contentsMargins();
        const int w =
            std::max(tools_->minimumSizeHint().width(), place_->minimumSizeHint().width());
        // Without this override the layout's own minimum in the one-row state would stop the
        // parent from making the bar narrower than that row, and Fit would have no occasion to
        // choose two.
        return {m.left() + w + m.right(), QWidget::minimumSizeHint().height()};
    }

  protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        Fit();
    }

  private:
    // Both groups leave the grid first, because a widget must not sit in two cells. In two rows
    // the boxes span all three columns, so their width is not forced on the first column, which
    // holds the buttons.
    void Place(bool two) {
        two_ = two;
        grid_->removeWidget(tools_);
        grid_->removeWidget(place_);
        grid_->addWidget(tools_, 0, 0, Qt::AlignLeft);
        grid_->addWidget(place_, two ? 1 : 0, two ? 0 : 1, 1, two ? 3 : 1, Qt::AlignLeft);
    }

    QGridLayout* grid_;
    QWidget *tools_, *place_;
    bool two_ = true;
};

// An editor text in thousandths with its point put back ("049750" -> "49.750").
QString Thousandths(const std::string& raw) {
    // With fewer than four characters there is no whole part to split off, and the text, empty
    // included, is shown unchanged.
    if (raw.size() < 4) return ToQString(raw);
    std::string t = raw.substr(0, raw.size() - 3) + "." + raw.substr(raw.size() - 3);
    // Leading zeros go while another digit stands before the point: "-005250" becomes "-005.250"
    // and then "-5.250", the scan starting after the sign. "000500" ends as "0.500", keeping the
    // zero next to the point.
    size_t k = 0;
    const bool neg = !t.empty() && t[0] == '-';
    if (neg) k = 1;
    while (k + 1 < t.size() && t[k] == '0' && t[k + 1] != '.') t.erase(k, 1);
    return ToQString(t);
}

}  // namespace

TMF_MapFrame::TMF_MapFrame(QWidget* parent, VError* err) : QWidget(parent), frame_(err) {
    setObjectName("TMF_MapFrame");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    // The picture keeps a reference to this same frame_, so what the engine changes here is what
    // the picture composes and paints.
    IM_Map = new TMF_MapPicture(this, frame_);
    IM_Map->setObjectName("IM_Map");
    v->addWidget(IM_Map, 1);
    auto* panel = new TMapBar(this);
    PN_Tools = panel;
    PN_Tools->setObjectName("PN_Tools");
    QWidget* bar = panel->Tools();
    // The cast relies on TMapBar giving each of its two groups a QHBoxLayout. PN_Tools likewise
    // has to remain a TMapBar, because InitMap and ShowImages cast it back to call Fit.
    auto* h = static_cast<QHBoxLayout*>(bar->layout());
    SB_1_1 = ToolButton("SB_1_1", "1:1", QT_TRID_NOOP("Исходная карта"), bar);
    SB_Zoom = ToolButton("SB_Zoom", QT_TRID_NOOP("Район"), QT_TRID_NOOP("Показать район"), bar);
    SB_Rotate = ToolButton("SB_Rotate", "180°", QT_TRID_NOOP("Повернуть карту на 180"), bar);
    SB_Teles = ToolButton("SB_Teles", "+", QT_TRID_NOOP("Увеличить"), bar);
    SB_ClearRM = ToolButton("SB_ClearRM", "×", QT_TRID_NOOP("Снять выделение района"), bar);
    SB_Tools = ToolButton("SB_Tools", "…", QT_TRID_NOOP("Инструменты"), bar);
    for (QToolButton* b : {SB_1_1, SB_Zoom, SB_Rotate, SB_Teles, SB_ClearRM, SB_Tools})
        h->addWidget(b);
    bar = panel->Place();
    h = static_cast<QHBoxLayout*>(bar->layout());
    LB_Lat = Label("LB_Lat", QT_TRID_NOOP("Широта"), bar);
    ME_LatDgC = Box("ME_LatDgC", 3, bar);
    ME_LatMnC = Box("ME_LatMnC", 4, bar);
    LB_LatMn = Label("LB_LatMn", "'", bar);
    ME_LatC = Box("ME_LatC", 7, bar);
    LB_Lon = Label("LB_Lon", QT_TRID_NOOP("Долгота"), bar);
    ME_LonDgC = Box("ME_LonDgC", 4, bar);
    ME_LonMnC = Box("ME_LonMnC", 4, bar);
    LB_LonMn = Label("LB_LonMn", "'", bar);
    ME_LonC = Box("ME_LonC", 8, bar);
    for (QWidget* w :
         std::initializer_list<QWidget*>{LB_Lat, ME_LatDgC, ME_LatMnC, LB_LatMn, ME_LatC, LB_Lon,
                                         ME_LonDgC, ME_LonMnC, LB_LonMn, ME_LonC})
        h->addWidget(w);
    h->addSpacing(8);
    LB_Points = Label("LB_Points", QT_TRID_NOOP("Станций"), bar);
    LB_nPnt = Label("LB_nPnt", "0", bar);
    h->addWidget(LB_Points);
    h->addWidget(LB_nPnt);
    v->addWidget(PN_Tools);
    PM_Tools = new QMenu(this);
    PM_Tools->setObjectName("PM_Tools");
    MI_ViewShp = PM_Tools->addAction(U("Просмотр шейпа..."));
    MI_ViewShp->setObjectName("MI_ViewShp");
    connect(MI_ViewShp, &QAction::triggered, this, [this] {
        // Looked up at click time, so the owner may set ViewShape after construction. Once set it
        // replaces the built-in modal form.
        if (ViewShape) {
            ViewShape();
            return;
        }
        TViewShpForm form(this);
        form.exec();
    });
    connect(SB_Tools, &QToolButton::clicked, this,
            [this] { PM_Tools->popup(SB_Tools->mapToGlobal(QPoint(0, SB_Tools->height()))); });
    connect(SB_1_1, &QToolButton::clicked, this, [this] { Tool(&VMapFrame::WholeClick); });
    connect(SB_Zoom, &QToolButton::clicked, this, [this] { Tool(&VMapFrame::ZoomClick); });
    connect(SB_Rotate, &QToolButton::clicked, this, [this] { Tool(&VMapFrame::RotateClick); });
    connect(SB_Teles, &QToolButton::clicked, this, [this] { Tool(&VMapFrame::TelesClick); });
    connect(SB_ClearRM, &QToolButton::clicked, this, [this] { Tool(&VMapFrame::ClearRegion); });
    ShowCoordBoxes();
}

TMF_MapFrame::~TMF_MapFrame() = default;

// At least 1 by 1, so a picture collapsed to nothing does not hand the engine an empty rectangle.
QSize TMF_MapFrame::PictureRoom() const {
    const QSize s = IM_Map->size();
    return {std::max(s.width(), 1), std::max(s.height(), 1)};
}

int TMF_MapFrame::InitMap(const SelObjParm& parm) {
    const QSize room = PictureRoom();
    // The room must be set before the engine's InitMap, which takes its picture size from it.
    frame_.rMap = {0, 0, room.width(), room.height()};
    const int rc = frame_.InitMap(parm);
    // The telescope and the turn work on the raster map only.
    SB_Teles->setVisible(frame_.fQMap);
    // Hidden buttons drop out of the bar's size hint, which is why Fit is called below even though
    // the bar itself was not resized. The display is refreshed whatever rc is, and the caller gets
    // the engine's code unchanged.
    SB_Rotate->setVisible(frame_.fQMap);
    LB_Points->setText(frame_.PointsLabel.empty() ? U("Станций") : ToQString(frame_.PointsLabel));
    ShowCoordBoxes();
    ShowImages();
    static_cast<TMapBar*>(PN_Tools)->Fit();
    return rc;
}

// Both sets of boxes are filled each time, but just one is visible: degrees with minutes when
// fDegMin is set, otherwise the single decimal box for each coordinate.
void TMF_MapFrame::ShowCoordBoxes() {
    const bool dm = frame_.fDegMin;
    for (QWidget* w : std::initializer_list<QWidget*>{ME_LatDgC, ME_LatMnC, ME_LonDgC, ME_LonMnC,
                                                      LB_LatMn, LB_LonMn})
        w->setVisible(dm);
    ME_LatC->setVisible(!dm);
    ME_LonC->setVisible(!dm);
    const SCoordText& t = frame_.Coord;
    ME_LatDgC->setText(ToQString(t.LatDg));
    ME_LonDgC->setText(ToQString(t.LonDg));
    // Minutes come as three digits in tenths: "125" is shown as "12.5". Text of another length,
    // such as the empty one, leaves the box blank.
    ME_LatMnC->setText(t.LatMn.size() == 3
                           ? ToQString(t.LatMn.substr(0, 2) + "." + t.LatMn.substr(2))
                           : QString());
    ME_LonMnC->setText(t.LonMn.size() == 3
                           ? ToQString(t.LonMn.substr(0, 2) + "." + t.LonMn.substr(2))
                           : QString());
    ME_LatC->setText(Thousandths(t.Lat));
    ME_LonC->setText(Thousandths(t.Lon));
}

void TMF_MapFrame::ShowImages() {
    IM_Map->Recompose();
    // The old length is taken before the new count is written. Going from "99" to "100" triggers a
    // new fit, while a shorter count leaves the rows alone until the next resize or InitMap.
    const int digits = LB_nPnt->text().size();
    LB_nPnt->setText(ToQString(frame_.nPnt));
    ShowCoordBoxes();
    // A longer count may no longer fit the bar's one row.
    if (LB_nPnt->text().size() > digits) static_cast<TMapBar*>(PN_Tools)->Fit();
}

// Runs one engine operation picked by member pointer and then the common refresh. Clearing the
// region gets no wait cursor, and the telescope keeps the rMap already set.
void TMF_MapFrame::Tool(void (VMapFrame::*op)()) {
    const bool busy = op == &VMapFrame::WholeClick || op == &VMapFrame::ZoomClick ||
                      op == &VMapFrame::RotateClick || op == &VMapFrame::TelesClick;
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (op == &VMapFrame::ZoomClick || op == &VMapFrame::WholeClick ||
        op == &VMapFrame::RotateClick) {
        // The picture takes the room the panel has now.
        const QSize room = PictureRoom();
        frame_.rMap = {0, 0, room.width(), room.height()};
    }
    (frame_.*op)();
    // Override cursors stack in Qt, so each set needs its restore. It comes before AfterAction so
    // that a window opened by Pending does not appear under the wait cursor.
    if (busy) QApplication::restoreOverrideCursor();
    AfterAction();
}

// The first ShowImages lets the user see the result while Pending runs; the second picks up
// whatever Pending changed in the frame.
void TMF_MapFrame::AfterAction() {
    ShowImages();
    if (Pending) Pending();
    ShowImages();
}

void TMF_MapFrame::PictureResized() {
    // Only a drawn map follows its panel (InitMap takes the first room itself).
    if (frame_.Image('M').isNull()) return;
    const QSize room = PictureRoom();
    frame_.Resize({0, 0, room.width(), room.height()});
    // A zero iAction means the resize left no request, so neither the refresh nor Pending runs.
    if (frame_.iAction == 0) return;
    AfterAction();
}

// The single entry for the picture's mouse events: kind 0 is a press, 1 a move, 2 a release, 3 a
// double click and 4 the pointer leaving. Other kinds just cause a repaint.
void TMF_MapFrame::PictureMouse(int kind, int x, int y, bool right) {
    switch (kind) {
        case 0:
            if (frame_.MouseDown(x, y, right)) {
                // The scale the layer dialogs show: pixels per degree of latitude.
                const float dy = frame_.WinN - frame_.WinS;
                // A picture 600 pixels high over 2 degrees of latitude gives 300. A window without
                // positive height gives 0 instead of a division by zero.
                const int scale = dy > 0 ? static_cast<int>(frame_.rMap.Height() / dy) : 0;
                const bool redraw = LayersDialog ? LayersDialog(frame_)
                                                 : RunLayersDialog(this, frame_.Err(), scale,
                                                                   *frame_.Maps().vector);
                // Only the map changes: the marks and the region frame stay where they
                // are. Should the picture change its size, the overlays start afresh and
                // the dialog draws its stations again (as after any redraw).
                bool kept = false;
                // AfterAction comes next, so the 4 set here is already in iAction when Pending
                // reads the frame.
                if (redraw && frame_.RedrawLayers(kept) == 0 && !kept) frame_.iAction = 4;
                AfterAction();
            }
            break;
        case 1:
            frame_.MouseMove(x, y);
            ShowCoordBoxes();
            break;
        case 2: {
            // Read before MouseUp, which may end the drag. A release that ends no drag needs no
            // refresh or Pending call.
            const bool drag = frame_.fDrag;
            frame_.MouseUp(x, y);
            if (drag) AfterAction();
            break;
        }
        case 3:
            frame_.DblClick(x, y);
            AfterAction();
            break;
        case 4:
            if (frame_.fDrag) {
                frame_.MouseLeave();
                AfterAction();
            }
            break;
        default:
            break;
    }
    // The region frame is painted straight from rReg and is not part of the composed image, so
    // this repaint is enough for it to follow a drag.
    IM_Map->update();
}

// --- the picture

TMF_MapPicture::TMF_MapPicture(TMF_MapFrame* owner, VMapFrame& frame)
    : QWidget(owner), owner_(owner), frame_(frame) {
    setCursor(Qt::CrossCursor);
    // Qt otherwise sends moves only while a button is held, and the coordinate boxes and hints
    // need them all the time.
    setMouseTracking(true);
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize TMF_MapPicture::sizeHint() const { return {600, 450}; }

QImage TMF_MapPicture::Composed() const { return composed_; }

// The overlays are keyed on their background colour: a pixel holding it shows the map.
void TMF_MapPicture::Recompose() {
    const QImage& m = frame_.Image('M');
    if (m.isNull()) {
        composed_ = QImage();
        update();
        return;
    }
    // A deep copy, so laying the overlays on it leaves the engine's own map image untouched.
    composed_ = m.copy();
    const int32_t back = frame_.cBack;
    // Splits cBack into bytes in the order the pixels store them: 0x102030 gives 0x10, 0x20 and
    // 0x30 to compare with s[0], s[1] and s[2].
    const uchar b0 = static_cast<uchar>((back >> 16) & 0xFF),
                b1 = static_cast<uchar>((back >> 8) & 0xFF), b2 = static_cast<uchar>(back & 0xFF);
    // Later overlays win where several have a mark on the same pixel: V covers C, and C covers S.
    for (char o : {'S', 'C', 'V'}) {
        const QImage& ov = frame_.Image(o);
        // An overlay that is null or differs from the map in size or format is left out, since the
        // loops below walk both images in step.
        if (ov.size() != composed_.size() || ov.format() != composed_.format()) continue;
        for (int y = 0; y < ov.height(); ++y) {
            // Rows are fetched one by one because QImage pads each to a multiple of four bytes: 5
            // pixels of 3 bytes take 16, not 15. The step of three requires a 24-bit format.
            const uchar* s = ov.constScanLine(y);
            uchar* d = composed_.scanLine(y);
            for (int x = 0; x < ov.width(); ++x, s += 3, d += 3) {
                if (s[0] == b0 && s[1] == b1 && s[2] == b2) continue;
                d[0] = s[0], d[1] = s[1], d[2] = s[2];
            }
        }
    }
    update();
}

void TMF_MapPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (composed_.isNull()) return;
    // 1:1, no scaling or smoothing.
    p.drawImage(QPoint(0, 0), composed_);
    if (frame_.fRegion || frame_.fDrag) {
        const TRect& r = frame_.rReg;
        // With Left 10 and Width 20 the outline runs from pixel column 10 to 30 inclusive. A
        // negative width or height counts as 0, so a region dragged backwards still gives a valid
        // rectangle.
        const QRect q(r.Left, r.Top, std::max(r.Width(), 0) + 1, std::max(r.Height(), 0) + 1);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 1, Qt::SolidLine));
        p.drawRect(q.adjusted(0, 0, -1, -1));
        // Black dashes over a solid white line stay visible on both dark and light parts of the
        // map.
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(q.adjusted(0, 0, -1, -1));
    }
}

void TMF_MapPicture::mousePressEvent(QMouseEvent* e) {
    const QPoint q = e->position().toPoint();
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
        owner_->PictureMouse(0, q.x(), q.y(), e->button() == Qt::RightButton);
}

void TMF_MapPicture::mouseMoveEvent(QMouseEvent* e) {
    const QPoint q = e->position().toPoint();
    owner_->PictureMouse(1, q.x(), q.y(), false);
    // During a drag the hint is neither looked up nor changed. The check follows PictureMouse, so
    // it sees the state after this move.
    if (frame_.fDrag) return;
    const std::string name = frame_.HintAt(q.x(), q.y());
    if (name.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(e->globalPosition().toPoint(), ToQString(name), this);
}

void TMF_MapPicture::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint q = e->position().toPoint();
    if (e->button() == Qt::LeftButton) owner_->PictureMouse(2, q.x(), q.y(), false);
}

// Qt sends this in place of the second press, so a double click reaches the frame as press,
// release, double click and release.
void TMF_MapPicture::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint q = e->position().toPoint();
    if (e->button() == Qt::LeftButton) owner_->PictureMouse(3, q.x(), q.y(), false);
}

void TMF_MapPicture::leaveEvent(QEvent*) { owner_->PictureMouse(4, -1, -1, false); }

// The widget already has its new size when this event arrives, so PictureRoom reads the new room.
void TMF_MapPicture::resizeEvent(QResizeEvent*) { owner_->PictureResized(); }

}  // namespace korvat
