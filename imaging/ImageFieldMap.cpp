#include "ImageFieldMap.h"

#include <QString>

QImage builtInFieldMapImage()
{
    // Decoded once: the window, its overlay and the info page all ask for it at start-up. Callers
    // get a shared handle that copies itself before any change.
    static const QImage picture = QImage(QStringLiteral(":/fieldmap.png")).convertToFormat(QImage::Format_RGB32);
    return picture;
}

sim::PixelFieldMap fieldMapFromImage(const QImage& picture)
{
    if (picture.isNull())
        return sim::PixelFieldMap(0, 0, {});
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<sim::TColor> colours;
    colours.reserve(std::size_t(rgb.width()) * std::size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            colours.push_back(sim::RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
    }
    return sim::PixelFieldMap(rgb.width(), rgb.height(), std::move(colours));
}
