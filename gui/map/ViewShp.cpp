/*
 * Lets the user pick a shapefile and draws its matching points on the map frame's viewed overlay.
 * ChooseClick fills the file box, and OkClick passes its text with the frame's current window to
 * ViewShpPoints and then refreshes the picture. The form holds no map state: it writes straight
 * into the engine frame's image.
 */
#include "gui/map/ViewShp.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/map/MapFrame.h"
#include "gui/widgets/Controls.h"
#include "map/VViewShp.h"
#include "platform/Cp1251.h"
#include "platform/QtText.h"

namespace korvat {

// The frame serves both as parent and as drawing target, and OkClick uses it unchecked, so it must
// not be null.
TViewShpForm::TViewShpForm(TMF_MapFrame* frame) : QDialog(frame), frame_(frame) {
    setObjectName("TViewShpForm");
    setWindowTitle(U("Просмотр шейпа"));
    auto* files = new QGroupBox(U(" Параметры шейп-файлов "), this);
    files->setObjectName("GB_Files");
    ED_fnShape = new QLineEdit(files);
    ED_fnShape->setObjectName("ED_fnShape");
    ED_fnShape->setMinimumWidth(320);
    BT_fnShape = new QPushButton(U("..."), files);
    BT_fnShape->setObjectName("BT_fnShape");
    auto* row = new QHBoxLayout;
    row->addWidget(ED_fnShape, 1);
    row->addWidget(BT_fnShape);
    auto* ff = new QFormLayout(files);
    ff->addRow(U("Имя файлов "), row);
    // The layer group holds what the layer settings show; only the file name is used.
    auto* layer = new QGroupBox(U(" Параметры слоя "), this);
    layer->setObjectName("GB_Layer");
    auto* lf = new QFormLayout(layer);
    lf->addRow(U("Радиус точки"), new QLineEdit(QStringLiteral("2"), layer));
    layer->setEnabled(false);
    const SDialogButtons dialogButtons =
        AddDialogButtons(this, nullptr, {.ok = "BT_Ok", .okDefault = false});
    BT_Ok = dialogButtons.ok;
    BT_Cancel = dialogButtons.cancel;
    BT_Help = dialogButtons.help;
    QBoxLayout* buttons = dialogButtons.row;
    auto* v = new QVBoxLayout(this);
    v->addWidget(files);
    v->addWidget(layer);
    v->addLayout(buttons);
    connect(BT_fnShape, &QPushButton::clicked, this, [this] { ChooseClick(); });
    // OkClick does not close the dialog, so the user can see the result and draw another file;
    // Cancel is what ends it.
    connect(BT_Ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(BT_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A replaceable callback, so the path can come from elsewhere without opening a file dialog.
    ChooseFile = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            U("Шейп-файлы (*.shp);;Все файлы (*)"));
    };
}

void TViewShpForm::ChooseClick() {
    // An unset ChooseFile acts like a cancelled dialog, and the box keeps its text.
    const QString f = ChooseFile ? ChooseFile() : QString();
    if (!f.isEmpty()) ED_fnShape->setText(f);
}

int TViewShpForm::OkClick() {
    VMapFrame& f = frame_->Frame();
    // A reference to the overlay itself, so the points go directly into the image that ShowImages
    // composes.
    QImage& img = f.ViewedImage();
    const int n = ViewShpPoints(FromQString(ED_fnShape->text()), W("Жуково"), &img, f.WinW, f.WinS,
                                f.WinE, f.WinN, f.Err());
    // Runs whatever n is, so the picture shows the overlay's present state even after a negative
    // result.
    frame_->ShowImages();
    return n;
}

}  // namespace korvat
