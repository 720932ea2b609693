/*
 * Shows the completeness diagram in four panes under a toolbar: key captions, year header, row
 * keys and cells. The panes store no picture: each paint asks fg_ for the exposed rectangle,
 * shifted by the pane's offset. New options go through Build, which rebuilds the diagram, then
 * Layout, which sizes the panes and scroll ranges, then Scrolled, which hands the bar positions to
 * the panes. The toolbar also opens the legend, saves the whole picture and marks stations by
 * their completeness.
 */
#include "charts/FulGapForm.h"

#include <QAction>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include "charts/ColLegend.h"
#include "charts/OptsFG.h"
#include "messages/VError.h"
#include "platform/QtText.h"
#include "shell/VConfig.h"

namespace korvat {

TFgPicture::TFgPicture(std::function<QImage(QRect)> render, QWidget* parent)
    : QWidget(parent), render_(std::move(render)) {
    // Qt no longer erases the background, so the exposed pixels have to come from the image that
    // render_ returns.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFgPicture::SetOffset(QPoint o) {
    // An equal offset causes no repaint, so a caller that changed the content and not the position
    // must call update() itself, as Layout does.
    if (o == off_) return;
    off_ = o;
    update();
}

void TFgPicture::paintEvent(QPaintEvent* e) {
    const QRect r = e->rect();
    QPainter p(this);
    // The image is asked for in diagram coordinates and drawn in pane coordinates: with offset
    // (100, 0), an exposed rectangle at (10, 20) is rendered from (110, 20) and placed at (10,
    // 20).
    p.drawImage(r.topLeft(), render_(r.translated(off_)));
}

void TFgPicture::mouseMoveEvent(QMouseEvent* e) {
    if (OnMove) OnMove(e->position().toPoint());
    QWidget::mouseMoveEvent(e);
}

void TFgPicture::leaveEvent(QEvent* e) {
    // A negative x tells the OnMove handler that the mouse has left, so that it stops the hint
    // timer.
    if (OnMove) OnMove(QPoint(-1, -1));
    QWidget::leaveEvent(e);
}

TFulGapForm::TFulGapForm(SFulGapTable periods, SFulGapTable gaps, std::string dispParm, int keyLen,
                         const QFont& tabFont, VConfig& cfg, VError* err, const QString& caption,
                         QWidget* parent)
    : QWidget(parent), err_(err) {
    setObjectName("TFulGapForm");
    setWindowTitle(caption);
    // Closing deletes the form, so it must live on the heap and nobody may use a pointer to it
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    fg_ = std::make_unique<VFulGap>(std::move(periods), std::move(gaps), std::move(dispParm),
                                    keyLen, SFulGapMetrics::Of(tabFont), err);
    legend_ = new TColLegendForm(this);
    // Build reads its options from this dialog, so it has to exist before the Build(true) that
    // ends the constructor.
    opts_ = new TOptsFGForm(cfg, err, this);

    TB_Main = new QToolBar(this);
    TB_Main->setObjectName("TB_Main");
    TB_Main->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto act = [&](const char* name, const QString& text, void (TFulGapForm::*slot)()) {
        QAction* a = TB_Main->addAction(text);
        a->setObjectName(name);
        a->setToolTip(text);
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    GetColLeg = act("GetColLeg", QStringLiteral("Показать цветовую легенду"),
                    &TFulGapForm::GetColLegExecute);
    Opts = act("Opts", QStringLiteral("Настройка"), &TFulGapForm::OptsExecute);
    Save = act("Save", QStringLiteral("Сохранить"), &TFulGapForm::SaveExecute);
    TB_Main->addSeparator();
    SelStations =
        act("SelStations", QStringLiteral("Отобрать станции..."), &TFulGapForm::SelStationsExecute);

    // The panes capture this raw pointer, so fg_ must keep the same object as long as they can
    // paint; Build changes that object in place.
    VFulGap* fg = fg_.get();
    IM_H_Stn = new TFgPicture([fg](QRect) { return fg->RenderKeyHeader(); }, this);
    IM_H_Stn->setObjectName("IM_H_Stn");
    IM_H_FulGap = new TFgPicture([fg](QRect r) { return fg->RenderYears(r.x(), r.width()); }, this);
    IM_H_FulGap->setObjectName("IM_H_FulGap");
    IM_Stn = new TFgPicture(
        [fg](QRect r) {
            QImage row = fg->RenderRowKeys(r.y(), r.height());
            // RenderRowKeys returns the full key width, so a paint that starts right of column 0
            // needs its part cut out, or the keys would be drawn shifted.
            return r.x() == 0 ? row : row.copy(r.x(), 0, r.width(), r.height());
        },
        this);
    IM_Stn->setObjectName("IM_Stn");
    IM_FulGap = new TFgPicture(
        [fg](QRect r) { return fg->RenderDiagram(r.x(), r.y(), r.width(), r.height()); }, this);
    IM_FulGap->setObjectName("IM_FulGap");
    // Without tracking, moves arrive only while a button is held and no hint would appear on
    // hovering.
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
    // The form is held at its layout's size hint, so its size follows the fixed pane sizes set in
    // Layout.
    v->setSizeConstraint(QLayout::SetFixedSize);

    hintTimer_ = new QTimer(this);
    hintTimer_->setSingleShot(true);
    hintTimer_->setInterval(500);
    connect(hintTimer_, &QTimer::timeout, this, [this] {
        const QString text = HintAt(hintPos_);
        if (text.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(IM_FulGap->mapToGlobal(hintPos_), text, IM_FulGap);
        }
    });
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
    fg_->Build(opts_->Opts());
    Layout(first);
}

// The width is fitted to room_ on every call. The height is fitted on the first call only; later
// it keeps the pane's current height, cut down if the rebuilt diagram is shorter.
void TFulGapForm::Layout(bool first) {
    const VFulGap& g = *fg_;
    const int sbW = SB_V->sizeHint().width(), sbH = SB_H->sizeHint().height();
    const int frame = 12;  // the child window's frame, both sides
    // With a room 1000 wide, keys 200 and a bar 16, 764 pixels remain. A diagram of 1500 then
    // shows 764, scrolls over 736 and pages by 368. The 40 keeps a usable pane in a narrow room.
    const int availW = std::max(room_.width() - 8 - frame - g.KeyWidth() - sbW, 40);
    const int visW = std::min(g.DiagWidth(), availW);
    int visH = IM_FulGap->height();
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
    SB_H->setPageStep(std::max(std::min(maxH, visW) / 2, 1));
    SB_H->setVisible(maxH > 0);
    const int maxV = g.DiagHeight() - visH;
    SB_V->setRange(0, std::max(maxV, 0));
    // One step is a row: a diagram 1206 pixels high with 60 rows gives (1206 - 6) / 60 = 20, and a
    // page is ten rows.
    SB_V->setSingleStep(g.Rows() > 0 ? (g.DiagHeight() - 6) / std::max(g.Rows(), 1) : 1);
    SB_V->setPageStep(10 * SB_V->singleStep());
    SB_V->setEnabled(maxV > 0);
    // setRange signals only when it changes the value, so the offsets are passed on explicitly.
    // The updates below cover new content at an unchanged offset.
    Scrolled();
    IM_H_Stn->update();
    IM_H_FulGap->update();
    IM_Stn->update();
    IM_FulGap->update();
    // Activated first, so that the subwindow's size hint already counts the new pane sizes.
    layout()->activate();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->setFixedSize(sub->sizeHint());
        if (first) sub->move(4, 4);
    }
}

// The constructor's Layout finds no subwindow if the form is put into one afterwards, so the size
// is fixed again here.
void TFulGapForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setFixedSize(sub->sizeHint());
}

// The year header follows only the horizontal bar and the row keys only the vertical one, which
// keeps both aligned with the cells; the key captions stay put.
void TFulGapForm::Scrolled() {
    const int x = SB_H->value(), y = SB_V->value();
    IM_H_FulGap->SetOffset(QPoint(x, 0));
    IM_Stn->SetOffset(QPoint(0, y));
    IM_FulGap->SetOffset(QPoint(x, y));
}

QString TFulGapForm::HintAt(QPoint local) {
    // The hint is looked up in diagram coordinates, so the scroll offset is added to the pane
    // position.
    const QPoint at = local + IM_FulGap->Offset();
    hint_ = ToQString(fg_->Hint(at.x(), at.y()));
    return hint_;
}

void TFulGapForm::GetColLegExecute() { legend_->ShowNear(this); }

void TFulGapForm::OptsExecute() {
    if (opts_->exec() == QDialog::Accepted) Build(false);
}

void TFulGapForm::SaveExecute() {
    const QString bmp = QStringLiteral("24-разрядный рисунок (*.bmp)");
    const QString jpg = QStringLiteral("JPEG (*.jpg)");
    const QString png = QStringLiteral("PNG (*.png)");
    QFileDialog sd(this, QStringLiteral("Сохранить"));
    sd.setObjectName("SD");
    sd.setAcceptMode(QFileDialog::AcceptSave);
    sd.setNameFilters({bmp, jpg, png});
    sd.setDefaultSuffix("bmp");
    connect(&sd, &QFileDialog::filterSelected, &sd, [&sd, jpg, png](const QString& f) {
        // The extension follows the chosen filter.
        sd.setDefaultSuffix(f == jpg ? "jpg" : f == png ? "png" : "bmp");
    });
    if (sd.exec() != QDialog::Accepted || sd.selectedFiles().isEmpty()) return;
    QString path = sd.selectedFiles().first();
    const QString f = sd.selectedNameFilter();
    const QString want = f == jpg ? ".jpg" : f == png ? ".png" : ".bmp";
    const QString lower = path.toLower();
    // The chosen filter wins over a typed extension: a.bmp saved as PNG becomes a.png, while an
    // unfamiliar ending is kept, so a.v2 becomes a.v2.png. For JPEG, .jpeg is accepted as it
    // stands.
    if (!lower.endsWith(want) && !(want == ".jpg" && lower.endsWith(".jpeg"))) {
        if (lower.endsWith(".bmp") || lower.endsWith(".jpg") || lower.endsWith(".png"))
            path.chop(4);
        path += want;
    }
    SaveTo(path);
}

// The format is read from the path, which must therefore carry its extension already. A picture
// cut to the size limits is still written and returns true, with message 2475; a failed write
// gives 2476 and false.
bool TFulGapForm::SaveTo(const QString& path) {
    const std::string p = FromQString(path);
    bool cut = false;
    const QImage img = fg_->Composite(&cut);
    if (!SaveFulGapPicture(img, p, FulGapFormatOf(p))) {
        if (err_) err_->PutErr(2476, p);
        return false;
    }
    if (cut && err_) err_->PutErr(2475, p);
    return true;
}

void TFulGapForm::SelStationsExecute() {
    bool ok = false;
    const int pc =
        QInputDialog::getInt(this, QStringLiteral("Отобрать станции"),
                             QStringLiteral("Полнота данных не менее, %"), 90, 0, 100, 1, &ok);
    if (!ok) return;
    fg_->MarkComplete(pc);
    // Marks are drawn behind the row keys only, so the other panes need no repaint.
    IM_Stn->update();
}

}  // namespace korvat
