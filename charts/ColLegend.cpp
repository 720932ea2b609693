/*
 * Shows the colour scale of the completeness diagram in a small modeless dialog whose picture is
 * drawn once, at construction.
 */
#include "charts/ColLegend.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "charts/VFulGap.h"

namespace korvat {

TColLegendForm::TColLegendForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TColLegendForm");
    setWindowTitle(QStringLiteral("Цветовая легенда"));
    setModal(false);
    auto* v = new QVBoxLayout(this);
    LB_Caption = new QLabel(QStringLiteral("Процент отсутствующих данных"), this);
    LB_Caption->setObjectName("LB_Caption");
    LB_Caption->setAlignment(Qt::AlignHCenter);
    v->addWidget(LB_Caption);
    IM_Legend = new QLabel(this);
    IM_Legend->setObjectName("IM_Legend");
    const QImage img = VFulGap::Legend();
    IM_Legend->setPixmap(QPixmap::fromImage(img));
    IM_Legend->setFixedSize(img.size());
    v->addWidget(IM_Legend);
    setFixedSize(sizeHint());
}

// The dialog goes 4 pixels below the owner's bottom left corner, in screen coordinates; a null
// owner leaves its position alone. raise() brings an already open legend to the front.
void TColLegendForm::ShowNear(QWidget* owner) {
    if (owner) {
        const QPoint at = owner->mapToGlobal(QPoint(0, owner->height()));
        move(at.x(), at.y() + 4);
    }
    show();
    raise();
}

}  // namespace korvat
