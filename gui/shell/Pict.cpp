/*
 * Loads a picture and builds a fixed-size window around it. Both Open overloads create the window
 * only after loading succeeds and leave showing it to the caller; the text overload delegates to
 * the one with the fault record.
 */
#include "gui/shell/Pict.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

namespace korvat {

namespace {
constexpr int kPictBorder = 8;  // the window is this much larger than the picture each way
}

TPictForm* TPictForm::Open(std::string_view path, SStartPicture* fault) {
    SStartPicture pic = LoadStartPicture(path);
    if (pic.Fault != PictFault::None) {
        if (fault) *fault = std::move(pic);
        return nullptr;
    }
    // Clears what a reused record may still hold from an earlier failure.
    if (fault) *fault = SStartPicture{};
    auto* w = new TPictForm(pic.Image);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

TPictForm* TPictForm::Open(std::string_view path, std::string& why) {
    SStartPicture fault;
    TPictForm* w = Open(path, &fault);
    why = fault.Why;
    return w;
}

TPictForm::TPictForm(const QImage& image, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("PictForm"));
    setWindowTitle(QStringLiteral("Trovik"));
    IM_Pict = new QLabel(this);
    IM_Pict->setObjectName(QStringLiteral("IM_Pict"));
    IM_Pict->setAlignment(Qt::AlignCenter);
    IM_Pict->setPixmap(QPixmap::fromImage(image));
    const QSize size(image.width() + kPictBorder, image.height() + kPictBorder);
    IM_Pict->setGeometry(0, 0, size.width(), size.height());
    setFixedSize(size);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size);
        // The rectangle serves only to find the top left corner that centres the window in the
        // screen area free of taskbars.
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

}  // namespace korvat
