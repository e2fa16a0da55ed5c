/*
 * Loads a picture through QImage and repacks its pixels row by row with red in the lowest byte; on
 * failure the caller's picture is left untouched.
 */
#include "platform/PictureDecode.h"

#include <QImage>
#include <QString>

namespace ovram::platform {

bool DecodePictureFile(const std::string& path, bool bmpOnly, DecodedPicture* out)
{
    if (out == nullptr)
        return false;
    QImage img;
    if (!img.load(QString::fromStdString(path), bmpOnly ? "BMP" : nullptr) || img.isNull())
        return false;
    // One fixed 32-bit format lets the loop below read each row as QRgb, whatever the file held.
    img = img.convertToFormat(QImage::Format_RGB32);
    out->width = img.width();
    out->height = img.height();
    out->colors.resize(static_cast<size_t>(out->width) * static_cast<size_t>(out->height));
    for (int y = 0; y < out->height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < out->width; ++x) {
            const QRgb c = row[x];
            // QRgb keeps red above blue, so the two trade places: red 0x12, green 0x34, blue 0x56
            // become 0x00563412.
            out->colors[static_cast<size_t>(y) * out->width + x] =
                static_cast<uint32_t>(qRed(c)) | (static_cast<uint32_t>(qGreen(c)) << 8) |
                (static_cast<uint32_t>(qBlue(c)) << 16);
        }
    }
    return true;
}

} // namespace ovram::platform
