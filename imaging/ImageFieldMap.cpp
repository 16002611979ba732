#include "ImageFieldMap.h"

#include <QString>

QImage builtInFieldMapImage()
{
    return QImage(QStringLiteral(":/fieldmap.png")).convertToFormat(QImage::Format_RGB32);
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
