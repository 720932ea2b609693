/*
 * Turns a picture path into a decoded image or into a fault with a text for the user.
 * LoadStartPicture tests in turn for an empty path, the extension, the reading of the file and the
 * decoding; the first step that fails returns through Fail, so a result carries either an image or
 * a reason.
 */
#include "gui/shell/StartPicture.h"

#include "platform/Cp1251.h"
#include "platform/JpegImage.h"
#include "platform/NativeFile.h"
#include "platform/QtText.h"

namespace korvat {

namespace {

// The length is compared first because the subtraction would wrap round for a name shorter than
// ext.
bool EndsWith(std::string_view lowerName, std::string_view ext) {
    return lowerName.size() >= ext.size() && lowerName.substr(lowerName.size() - ext.size()) == ext;
}

// The reason is shown in the message window only, so it is in the window's language.
SStartPicture Fail(PictFault fault, const char* utf8Text, std::string_view path) {
    SStartPicture p;
    p.Fault = fault;
    p.Why = FromQString(U(utf8Text));
    p.Why += path;
    return p;
}

}  // namespace

SStartPicture LoadStartPicture(std::string_view path) {
    if (path.empty()) return Fail(PictFault::NoName, QT_TRID_NOOP("Рисунок не задан"), "");
    const std::string lower = LowerCase(path);
    const bool jpeg = EndsWith(lower, ".jpg");
    if (!jpeg && !EndsWith(lower, ".bmp"))
        return Fail(PictFault::NotShown, QT_TRID_NOOP("Показываются только рисунки .jpg и .bmp: "),
                    path);
    ReadFault why = ReadFault::None;
    const auto bytes = ReadRegularFile(path, kMaxSmallFile, &why);
    if (!bytes)
        return Fail(PictFault::Missing, QT_TRID_NOOP("Не удается прочитать файл рисунка: "), path);
    SStartPicture p;
    if (jpeg) {
        SJpegPicture pic;
        if (!DecodeJpeg(*bytes, pic) || pic.Damaged || pic.Width <= 0 || pic.Height <= 0)
            return Fail(PictFault::Damaged, QT_TRID_NOOP("Файл рисунка поврежден: "), path);
        // This QImage borrows the pixels of pic, which dies at the end of the block, so copy()
        // gives the result its own. The row length is passed because the rows are packed: a width
        // of 101 gives 303 bytes, not padded to a multiple of four.
        p.Image =
            QImage(pic.Bgr.data(), pic.Width, pic.Height, pic.Width * 3, QImage::Format_BGR888)
                .copy();
    } else {
        p.Image = QImage::fromData(reinterpret_cast<const uchar*>(bytes->data()),
                                   static_cast<int>(bytes->size()), "BMP");
        if (p.Image.isNull())
            return Fail(PictFault::Damaged, QT_TRID_NOOP("Файл рисунка поврежден: "), path);
    }
    return p;
}

}  // namespace korvat
