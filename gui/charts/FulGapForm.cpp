/*
 * Shows a completeness diagram as four panes (corner header, year header, row keys, diagram) that
 * paint just the part asked for, straight from one shared VFulGap engine. Build recalculates the
 * engine and Layout then sizes the panes and scroll bars to the result. The two scroll bars hold
 * the scroll position: keys and wheel change only their values, and Scrolled passes these on to
 * the panes as offsets. Saving renders the whole diagram anew, whatever part is visible. Choosing
 * stations by percentage marks them in the engine without recalculating it.
 */
#include "gui/charts/FulGapForm.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "charts/FulGapPicture.h"
#include "charts/FulGapStats.h"
#include "charts/VChartPaint.h"
#include "gui/charts/ColLegend.h"
#include "gui/charts/OptsFG.h"
#include "gui/messages/MsgYNC.h"
#include "gui/messages/ProgressForm.h"
#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/PathNormal.h"
#include "platform/QtText.h"
#include "session/VConfig.h"

namespace korvat {

TFgPicture::TFgPicture(std::function<QImage(QRect)> render, QWidget* parent)
    : QWidget(parent), render_(std::move(render)) {
    // Qt does not clear the background under this attribute, so the image from render_ has to
    // cover the whole rectangle asked for, or stale pixels remain.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFgPicture::SetOffset(QPoint o) {
    // An unchanged offset causes no repaint, so a caller that changed the picture itself must call
    // update().
    if (o == off_) return;
    off_ = o;
    update();
}

void TFgPicture::paintEvent(QPaintEvent* e) {
    const QRect r = e->rect();
    QPainter p(this);
    // The exposed rectangle is in widget coordinates and the renderer wants picture coordinates.
    // With offset (100, 0), an exposed (10, 0, 50, 20) asks for (110, 0, 50, 20) and is drawn at
    // (10, 0).
    p.drawImage(r.topLeft(), render_(r.translated(off_)));
}

void TFgPicture::mouseMoveEvent(QMouseEvent* e) {
    if (OnMove) OnMove(e->position().toPoint());
    QWidget::mouseMoveEvent(e);
}

void TFgPicture::leaveEvent(QEvent* e) {
    // The point (-1, -1) tells the listener that the mouse has left; the form's handler recognises
    // it by the negative x.
    if (OnMove) OnMove(QPoint(-1, -1));
    QWidget::leaveEvent(e);
}

void TFgPicture::wheelEvent(QWheelEvent* e) {
    // A handler takes the event over completely; without one the base class ignores it, and Qt
    // offers it to the parent.
    if (OnWheel) {
        OnWheel(e);
    } else {
        QWidget::wheelEvent(e);
    }
}

// The order matters here: the engine comes before the panes that draw from it, and the options
// dialog and all the widgets before the closing Build(true), which reads the options and sizes the
// widgets.
TFulGapForm::TFulGapForm(SFulGapTable periods, SFulGapTable gaps, std::string dispParm, int keyLen,
                         const QFont& tabFont, VConfig& cfg, VError* err, const QString& caption,
                         QWidget* parent, int progressDelayMs)
    : QWidget(parent), err_(err), cfg_(cfg), progressDelay_(progressDelayMs) {
    setObjectName("TFulGapForm");
    // Arrows, pages and Home/End scroll the diagram.
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    fg_ = std::make_unique<VFulGap>(std::move(periods), std::move(gaps), std::move(dispParm),
                                    keyLen, SFulGapMetrics::Of(tabFont), err);
    legend_ = new TColLegendForm(this);
    opts_ = new TOptsFGForm(cfg, err, this);

    TB_Main = new QToolBar(this);
    TB_Main->setObjectName("TB_Main");
    TB_Main->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto act = [&](const char* name, const QString& text, void (TFulGapForm::*slot)()) {
        QAction* a = TB_Main->addAction(text);
        a->setObjectName(name);
        a->setIconText(text);  // a tool button would drop the "..." of the caption
        a->setToolTip(text);
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    GetColLeg = act("GetColLeg", U("Показать цветовую легенду"), &TFulGapForm::GetColLegExecute);
    Opts = act("Opts", U("Настройка"), &TFulGapForm::OptsExecute);
    Save = act("Save", U("Сохранить"), &TFulGapForm::SaveExecute);
    TB_Main->addSeparator();
    SelStations = act("SelStations", U("Отобрать станции..."), &TFulGapForm::SelStationsExecute);
    LB_Kept = new QLabel(this);
    LB_Kept->setObjectName("LB_Kept");
    LB_Kept->setContentsMargins(8, 0, 8, 0);
    TB_Main->addWidget(LB_Kept);

    // The renderers below keep this raw pointer, so later builds have to recalculate the same
    // VFulGap object; replacing fg_ would leave the panes with a dangling pointer.
    VFulGap* fg = fg_.get();
    // Each picture gives exactly the part asked for: a part of a header uncovered by
    // another window is painted where it belongs.
    IM_H_Stn = new TFgPicture(
        [fg](QRect r) { return VFulGapPicture(*fg).RenderKeyHeader().copy(r); }, this);
    IM_H_Stn->setObjectName("IM_H_Stn");
    IM_H_FulGap = new TFgPicture(
        [fg](QRect r) {
            // RenderYears is already given the horizontal part, so the copy starts at x 0 and cuts
            // only vertically.
            return VFulGapPicture(*fg)
                .RenderYears(r.x(), r.width())
                .copy(0, r.y(), r.width(), r.height());
        },
        this);
    IM_H_FulGap->setObjectName("IM_H_FulGap");
    IM_Stn = new TFgPicture(
        [fg](QRect r) {
            // RenderRowKeys is limited to the rows asked for but not in width, so a cut is needed
            // only when the exposed part does not start at the left edge.
            QImage row = VFulGapPicture(*fg).RenderRowKeys(r.y(), r.height());
            return r.x() == 0 ? row : row.copy(r.x(), 0, r.width(), r.height());
        },
        this);
    IM_Stn->setObjectName("IM_Stn");
    IM_FulGap = new TFgPicture(
        [fg](QRect r) {
            return VFulGapPicture(*fg).RenderDiagram(r.x(), r.y(), r.width(), r.height());
        },
        this);
    IM_FulGap->setObjectName("IM_FulGap");
    // Without tracking, moves would arrive only while a button is pressed and no hint would appear
    // on hovering.
    IM_FulGap->setMouseTracking(true);
    SB_V = new QScrollBar(Qt::Vertical, this);
    SB_V->setObjectName("SB_V");
    SB_H = new QScrollBar(Qt::Horizontal, this);
    SB_H->setObjectName("SB_H");
    SB_H->setSingleStep(8);
    SB_H->setPageStep(40);
    connect(SB_V, &QScrollBar::valueChanged, this, [this] { Scrolled(); });
    connect(SB_H, &QScrollBar::valueChanged, this, [this] { Scrolled(); });

    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(IM_H_Stn, 0, 0);
    grid->addWidget(IM_H_FulGap, 0, 1);
    grid->addWidget(IM_Stn, 1, 0);
    grid->addWidget(IM_FulGap, 1, 1);
    grid->addWidget(SB_V, 1, 2);
    grid->addWidget(SB_H, 2, 1);
    auto* v = new QVBoxLayout(this);
    v->setSpacing(0);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(TB_Main);
    v->addLayout(grid);
    // The form always takes its layout's size hint, so fixing the sizes of the panes in Layout is
    // what sizes the window.
    v->setSizeConstraint(QLayout::SetFixedSize);

    hintTimer_ = new QTimer(this);
    hintTimer_->setSingleShot(true);
    hintTimer_->setInterval(500);
    connect(hintTimer_, &QTimer::timeout, this, [this] {
        // The text is looked up when the timer fires, not when the mouse moved, so it uses the
        // scroll offset of that moment.
        const QString text = HintAt(hintPos_);
        if (text.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(IM_FulGap->mapToGlobal(hintPos_), text, IM_FulGap);
        }
    });
    // The wheel over any pane is handled by the form, so the panes scroll together.
    for (TFgPicture* pic : {IM_H_Stn, IM_H_FulGap, IM_Stn, IM_FulGap})
        pic->OnWheel = [this](QWheelEvent* e) { wheelEvent(e); };
    IM_FulGap->OnMove = [this](QPoint p) {
        hintPos_ = p;
        if (p.x() < 0) {
            hintTimer_->stop();
            QToolTip::hideText();
            return;
        }
        // Starting a running timer restarts it, so the hint comes only after the mouse has rested
        // for 500 ms.
        hintTimer_->start();
    };
    Build(true);
}

TFulGapForm::~TFulGapForm() = default;

void TFulGapForm::Build(bool first) {
    {
        // The inner block destroys the progress window before the layout is done and before the
        // form may be closed.
        TProgressForm progress(window(), U("Диаграмма полноты данных"), progressDelay_);
        fg_->Build(opts_->Opts(), &progress);
    }
    Layout(first);
    // Cancelling a rebuild closes the window, through its MDI frame if it has one. The first build
    // runs inside the constructor, whose caller does not have the form yet, so nothing is closed
    // then.
    if (fg_->Cancelled() && !first) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    }
}

void TFulGapForm::Layout(bool first) {
    const VFulGap& g = *fg_;
    const int sbW = SB_V->sizeHint().width(), sbH = SB_H->sizeHint().height();
    const int frame = 12;  // the child window's frame, both sides
    // Room 1000 wide, keys 120 and a scroll bar of 17 leave 1000 - 8 - 12 - 120 - 17 = 843 pixels.
    // A diagram of 600 is then shown whole; one of 2000 shows 843 and scrolls over 0 to 1157. The
    // floor of 40 keeps the pane usable in a tiny room.
    const int availW = std::max(room_.width() - 8 - frame - g.KeyWidth() - sbW, 40);
    const int visW = std::min(g.DiagWidth(), availW);
    int visH = IM_FulGap->height();
    // Only the first build, or one after a pane of no real height, takes the height from the room
    // available. Later builds keep the present height and at most shrink it to a shorter diagram.
    if (first || visH <= 1) {
        const int availH = std::max(
            room_.height() - 80 - TB_Main->sizeHint().height() - g.HeadHeight() - sbH - 30, 40);
        visH = std::min(g.DiagHeight(), availH);
    }
    visH = std::min(visH, g.DiagHeight());
    IM_H_Stn->setFixedSize(g.KeyWidth(), g.HeadHeight());
    IM_H_FulGap->setFixedSize(visW, g.HeadHeight());
    IM_Stn->setFixedSize(g.KeyWidth(), visH);
    IM_FulGap->setFixedSize(visW, visH);
    SB_V->setFixedHeight(visH);
    SB_H->setFixedWidth(visW);
    const int maxH = g.DiagWidth() - visW;
    SB_H->setRange(0, std::max(maxH, 0));
    SB_H->setSingleStep(g.YearWidth());
    // A page is half of the smaller of the hidden and the visible width: with 1157 hidden and 843
    // visible it is 421. The floor of 1 covers a diagram that fits.
    SB_H->setPageStep(std::max(std::min(maxH, visW) / 2, 1));
    SB_H->setVisible(maxH > 0);
    const int maxV = g.DiagHeight() - visH;
    SB_V->setRange(0, std::max(maxV, 0));
    // One step is one row's height: a diagram 306 high with 20 rows gives (306 - 6) / 20 = 15.
    // Without rows the step is 1. The wheel handler relies on this value too.
    SB_V->setSingleStep(g.Rows() > 0 ? (g.DiagHeight() - 6) / std::max(g.Rows(), 1) : 1);
    SB_V->setPageStep(10 * SB_V->singleStep());
    // The vertical bar is disabled but keeps its place, while the horizontal one is hidden when
    // there is nothing to scroll.
    SB_V->setEnabled(maxV > 0);
    // Called directly because setRange signals a new value only if it had to move the old one into
    // the range.
    Scrolled();
    // The engine's contents may have changed under an unchanged offset, for which SetOffset
    // repaints nothing.
    IM_H_Stn->update();
    IM_H_FulGap->update();
    IM_Stn->update();
    IM_FulGap->update();
    // However narrow the diagram (an empty one is its key part only), the tool bar shows.
    TB_Main->setMinimumWidth(TB_Main->sizeHint().width());
    // The new fixed sizes must reach the layout first, otherwise the size hint read for the MDI
    // frame below could be the old one.
    layout()->activate();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->setFixedSize(sub->sizeHint());
        // Every build puts the window 4 pixels from the left; the first also from the top.
        sub->move(4, first ? 4 : sub->y());
    }
}

void TFulGapForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The constructor's Layout can run before the form sits in an MDI frame, so the frame's size
    // is fixed here once more.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setFixedSize(sub->sizeHint());
}

void TFulGapForm::Scrolled() {
    const int x = SB_H->value(), y = SB_V->value();
    // The year header follows only the horizontal bar and the row keys only the vertical one,
    // which keeps both aligned with the diagram.
    IM_H_FulGap->SetOffset(QPoint(x, 0));
    IM_Stn->SetOffset(QPoint(0, y));
    IM_FulGap->SetOffset(QPoint(x, y));
}

QString TFulGapForm::HintAt(QPoint local) {
    // The engine's hint words in the window's language (the gap file's descriptions in the
    // hint stay as the file has them).
    const VFulGap::SHintWords& ru = VFulGap::RussianHintWords();
    const auto tr = [](const std::string& word) { return FromQString(UE(word)); };
    VFulGap::SHintWords shown;
    shown.Year = tr(ru.Year);
    shown.Month = tr(ru.Month);
    shown.Present = tr(ru.Present);
    shown.Absent = tr(ru.Absent);
    shown.NoneMissing = tr(ru.NoneMissing);
    shown.Surplus = tr(ru.Surplus);
    shown.Missing = tr(ru.Missing);
    for (int i = 0; i < 4; ++i) {
        shown.Plural[i] = tr(ru.Plural[i]);
        shown.Genitive[i] = tr(ru.Genitive[i]);
    }
    // The mouse position is relative to the pane; adding the offset gives the point in the whole
    // diagram that the engine expects.
    const QPoint at = local + IM_FulGap->Offset();
    hint_ = ToQString(fg_->Hint(at.x(), at.y(), shown));
    return hint_;
}

void TFulGapForm::GetColLegExecute() { legend_->ShowNear(this); }

void TFulGapForm::OptsExecute() {
    if (opts_->exec() != QDialog::Accepted) return;
    // The year at the left edge stays there when the scale or the limits change.
    const int year = fg_->Y0() + SB_H->value() / std::max(fg_->YearWidth(), 1);
    Build(false);
    // If the rebuilt diagram starts in 1940 with 20 pixels a year, 1960 lands at 400. A year
    // before the new start gives 0, and the scroll bar itself limits a value beyond its end.
    SB_H->setValue(std::max(year - fg_->Y0(), 0) * fg_->YearWidth());
}

void TFulGapForm::SaveExecute() {
    const QString bmp = U("24-разрядный рисунок (*.bmp)");
    const QString jpg = QStringLiteral("JPEG (*.jpg)");
    const QString png = QStringLiteral("PNG (*.png)");
    QFileDialog sd(this, U("Сохранить"));
    sd.setObjectName("SD");
    sd.setAcceptMode(QFileDialog::AcceptSave);
    sd.setNameFilters({bmp, jpg, png});
    sd.setDefaultSuffix("bmp");
    sd.setLabelText(QFileDialog::LookIn, U("Папка:"));
    sd.setLabelText(QFileDialog::FileName, U("Имя файла:"));
    sd.setLabelText(QFileDialog::FileType, U("Тип файла:"));
    sd.setLabelText(QFileDialog::Accept, U("Сохранить"));
    sd.setLabelText(QFileDialog::Reject, U("Отмена"));
    // The folder of the last diagram picture, else the result folder, else the user's home;
    // never the process's current folder (the section's data).
    QString dir = LastDir ? LastDir() : QString();
    for (const QString& d : {dir, saveDir_, ToQString(cfg_.SaveDir)}) {
        dir = d;
        // The empty string needs its own test: QDir reads it as the current folder, which exists.
        // A rejected candidate is cleared, so dir is empty after the loop if none would do.
        if (!dir.isEmpty() && QDir(dir).exists()) break;
        dir.clear();
    }
    sd.setDirectory(dir.isEmpty() ? QDir::homePath() : dir);
    connect(&sd, &QFileDialog::filterSelected, &sd, [&sd, jpg, png](const QString& f) {
        // The extension follows the chosen filter.
        sd.setDefaultSuffix(f == jpg ? "jpg" : f == png ? "png" : "bmp");
    });
    if (sd.exec() != QDialog::Accepted || sd.selectedFiles().isEmpty()) return;
    const QString f = sd.selectedNameFilter();
    // A suffix typed of a format offered decides the format ("name.jpg" under the BMP filter
    // is a JPEG file of that name); otherwise the filter's suffix is added.
    const std::string typed = FromQString(sd.selectedFiles().first());
    const SPictureFile target = PictureFileFor(typed, {"bmp", "jpg", "png"},
                                               f == jpg   ? "jpg"
                                               : f == png ? "png"
                                                          : "bmp");
    // The dialog asked about the name it gave, not about one with a suffix added.
    if (target.File != typed && !MayReplaceFile(this, err_, target.File)) return;
    const QString path = ToQString(target.File);
    if (SaveTo(path)) {
        // The folder is remembered, and DirUsed told, only after a successful save, so a failed
        // one does not change where the next dialog opens.
        saveDir_ = QFileInfo(path).absolutePath();
        if (DirUsed) DirUsed(saveDir_);
    }
}

bool TFulGapForm::SaveTo(const QString& path) {
    const std::string p = FromQString(path);
    bool cut = false;
    // Composite sets the flag when the picture had to be cut. Such a picture is still saved and
    // counts as success; the user just gets a message, whereas a failed write returns false.
    const QImage img = VFulGapPicture(*fg_).Composite(&cut);
    // The format is taken from the file name, so the path passed in must already carry its final
    // suffix.
    if (!SaveFulGapPicture(img, p, FulGapFormatOf(p))) {
        if (err_) err_->PutErr(kMsgPictureNotWritten, DisplayPath(p));
        return false;
    }
    if (cut && err_) err_->PutErr(kMsgPictureCut, DisplayPath(p));
    return true;
}

void TFulGapForm::SelStationsExecute() {
    QDialog d(this);
    d.setObjectName("TSelStations");
    d.setWindowTitle(U("Отобрать станции"));
    auto* grid = new QGridLayout(&d);
    auto* label = new QLabel(U("Полнота данных не менее, %"), &d);
    grid->addWidget(label, 0, 0);
    auto* ed = new QSpinBox(&d);
    ed->setObjectName("ED_Percent");
    ed->setRange(0, 100);
    ed->setValue(lastPercent_);
    label->setBuddy(ed);
    grid->addWidget(ed, 0, 1);
    const VFulGap& g = *fg_;
    // With no years in the diagram there is no range to name, and the label stays empty.
    auto* years =
        new QLabel(g.Years() > 0 ? U("в %1–%2 годах").arg(g.Y0()).arg(g.Y1()) : QString(), &d);
    grid->addWidget(years, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), &d);
    ok->setObjectName("BT_Ok");
    ok->setDefault(true);
    auto* cancel = new QPushButton(U("Отмена"), &d);
    cancel->setObjectName("BT_Cancel");
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    // Wide enough for its caption in the frame's title.
    d.setMinimumWidth(std::max(d.sizeHint().width(), 280));
    ed->selectAll();
    if (d.exec() != QDialog::Accepted) return;
    // The percentage is kept only when the dialog is accepted, and is offered again the next time.
    lastPercent_ = ed->value();
    KeepStations(lastPercent_);
}

int TFulGapForm::KeepStations(int pc) {
    // MarkComplete records the choice in the engine and returns how many stations qualify. The
    // diagram keeps its rows and size, so repainting the key pane is enough and no Layout is
    // needed.
    const int n = MarkComplete(*fg_, pc);
    LB_Kept->setText(U("Отобрано станций: %1 (не менее %2%)").arg(n).arg(pc));
    IM_Stn->update();
    return n;
}

void TFulGapForm::keyPressEvent(QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    QScrollBar* const v = SB_V;
    QScrollBar* const h = SB_H;
    switch (e->key()) {
        case Qt::Key_Up:
            // Going through the slider actions applies the steps set in Layout and keeps the value
            // within the bar's range.
            v->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Down:
            v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_PageUp:
            v->triggerAction(QAbstractSlider::SliderPageStepSub);
            break;
        case Qt::Key_PageDown:
            v->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        case Qt::Key_Left:
            h->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Right:
            h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_Home:
            (ctrl ? v : h)->setValue(0);
            break;
        case Qt::Key_End:
            (ctrl ? v : h)->setValue((ctrl ? v : h)->maximum());
            break;
        default:
            QWidget::keyPressEvent(e);
            // Returning here skips the accept below, so keys not used for scrolling can still
            // reach the parent widget.
            return;
    }
    e->accept();
}

void TFulGapForm::wheelEvent(QWheelEvent* e) {
    // The wheel scrolls the rows, with Shift (or a sideways wheel) the years.
    QPoint d = e->angleDelta();
    if (e->modifiers() & Qt::ShiftModifier) d = QPoint(d.y(), d.x());
    const int rows = SB_V->singleStep() * 3;
    // A usual wheel notch is 120 units and moves three rows: with rows of 15 pixels, 45 pixels.
    // Multiplying before dividing lets finer wheels count, so 60 units give 22. Turning the wheel
    // away from the user is positive and scrolls up, hence the minus.
    if (d.y() != 0) SB_V->setValue(SB_V->value() - d.y() * rows / 120);
    // The horizontal step is the width of a year, so one notch moves by one year.
    if (d.x() != 0) SB_H->setValue(SB_H->value() - d.x() * SB_H->singleStep() / 120);
    e->accept();
}

}  // namespace korvat
