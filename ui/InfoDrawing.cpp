#include "InfoDrawing.h"

#include "TracedArea.h"

namespace {

constexpr QRgb kRayPixel = qRgb(0, 0, 255);

bool isRay(QRgb pixel) { return (pixel | 0xFF000000u) == kRayPixel; }

// Ground of the picture: white or the near-white of the field-free area.
bool isGround(QRgb pixel)
{
    return qRed(pixel) >= 254 && qGreen(pixel) >= 254 && qBlue(pixel) >= 254;
}

// The first row after the last one that shows any part of the magnet.
int firstRowBelowMagnet(const QImage& drawing)
{
    for (int y = drawing.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(drawing.constScanLine(y));
        for (int x = 0; x < drawing.width(); ++x)
            if (!isRay(line[x]) && !isGround(line[x]))
                return y + 1;
    }
    return 0;
}

} // namespace

QImage infoDrawing(const sim::SliderPositions& positions)
{
    return tracedArea(positions).copy(kInfoDrawingArea);
}

std::optional<std::pair<int, int>> rayExtent(const QImage& drawing, int y)
{
    if (y < 0 || y >= drawing.height())
        return std::nullopt;
    const QImage rgb = drawing.convertToFormat(QImage::Format_RGB32); // shares the data if already so
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    int left = -1;
    int right = -1;
    for (int x = 0; x < rgb.width(); ++x) {
        if (isRay(line[x])) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    if (left < 0)
        return std::nullopt;
    return std::make_pair(left, right);
}

int narrowestRayRow(const QImage& drawing)
{
    const QImage rgb = drawing.convertToFormat(QImage::Format_RGB32);
    int bestRow = -1;
    int bestWidth = 0;
    for (int y = firstRowBelowMagnet(rgb); y < rgb.height(); ++y) {
        const auto extent = rayExtent(rgb, y);
        if (!extent)
            continue;
        const int width = extent->second - extent->first;
        if (bestRow < 0 || width < bestWidth) {
            bestRow = y;
            bestWidth = width;
        }
    }
    return bestRow;
}
