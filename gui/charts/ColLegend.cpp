/*
 * Builds a small fixed-size window with a caption over the legend image from VFulGapPicture, and
 * places it just under an owner widget, inside the owner's screen. Without an owner it is shown
 * and raised where it stands.
 */
#include "gui/charts/ColLegend.h"

#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include <QVBoxLayout>
#include <algorithm>

#include "charts/FulGapPicture.h"
#include "platform/QtText.h"

namespace korvat {

TColLegendForm::TColLegendForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TColLegendForm");
    setWindowTitle(U("Цветовая легенда"));
    setModal(false);
    auto* v = new QVBoxLayout(this);
    LB_Caption = new QLabel(U("Процент отсутствующих данных"), this);
    LB_Caption->setObjectName("LB_Caption");
    LB_Caption->setAlignment(Qt::AlignHCenter);
    v->addWidget(LB_Caption);
    IM_Legend = new QLabel(this);
    IM_Legend->setObjectName("IM_Legend");
    const QImage img = VFulGapPicture::Legend();
    IM_Legend->setPixmap(QPixmap::fromImage(img));
    IM_Legend->setFixedSize(img.size());
    v->addWidget(IM_Legend);
    setFixedSize(sizeHint());
}

void TColLegendForm::ShowNear(QWidget* owner) {
    if (owner) {
        QPoint at = owner->mapToGlobal(QPoint(0, owner->height() + 4));
        // Below its owner when there is room, else at the screen's bottom edge.
        if (const QScreen* s = owner->screen()) {
            const QRect room = s->availableGeometry();
            // Before the first show the frame geometry has no title bar or borders yet, so the
            // size hint plus 8 by 30 pixels is the least size assumed.
            const QSize size = frameGeometry().size().expandedTo(sizeHint() + QSize(8, 30));
            // std::clamp needs its lower bound not above its upper one; std::max keeps that true
            // for a window wider than the screen, which then starts at the left edge.
            at.setX(std::clamp(at.x(), room.left(),
                               std::max(room.right() - size.width(), room.left())));
            at.setY(std::clamp(at.y(), room.top(),
                               std::max(room.bottom() - size.height(), room.top())));
        }
        move(at);
    }
    show();
    raise();
}

}  // namespace korvat
