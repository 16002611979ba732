#include "RayOverlay.h"

#include "FieldMap.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace {

// Side of the square tiles in which the overlay tracks its rays. The rays of a run cross at most
// about a hundred of the 414 tiles, a quarter of the area. Smaller tiles leave fewer pixels to
// paint but more rectangles to schedule, paint and flush, which costs more: 16 and 8 were slower.
constexpr int kTileSize = 32;

} // namespace

RayOverlay::RayOverlay(QWidget* parent)
    : QWidget(parent)
    , columns_((sim::kAreaWidth + kTileSize - 1) / kTileSize)
    , rows_((sim::kAreaHeight + kTileSize - 1) / kTileSize)
    , tileHoldsRays_(std::size_t(columns_) * std::size_t(rows_), false)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect RayOverlay::tileRect(int column, int row) const
{
    return QRect(column * kTileSize, row * kTileSize, kTileSize, kTileSize);
}

void RayOverlay::Refresh()
{
    rays_.target().Refresh();

    // The tiles of the erased rays show the bare picture again. Neighbouring tiles in a row make
    // one rectangle, and row by row the rectangles come in the order a region keeps them.
    std::vector<QRect> erased;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            if (!tileHoldsRays_[std::size_t(row * columns_ + column)])
                continue;
            const QRect tile = tileRect(column, row);
            if (!erased.empty() && erased.back().top() == tile.top() && erased.back().right() + 1 == tile.left())
                erased.back().setRight(tile.right());
            else
                erased.push_back(tile);
        }
    }
    std::fill(tileHoldsRays_.begin(), tileHoldsRays_.end(), false);
    penTile_ = -1;
    QRegion region;
    region.setRects(erased.data(), int(erased.size()));
    update(region);
    for (const QRect& rect : erased)
        emit raysChanged(rect);
}


void RayOverlay::SetPen(int width, sim::TColor colour)
{
    rays_.target().SetPen(width, colour);
}

void RayOverlay::MoveTo(int x, int y)
{
    rays_.target().MoveTo(x, y);
    penX_ = x;
    penY_ = y;
    penTile_ = -1;
}

// A run draws some ten thousand segments without returning to the event loop, each under a pixel
// long, so nearly every segment starts and ends in the tile the pen is already in. Only a segment
// that leaves that tile needs the tiles worked out.
void RayOverlay::LineTo(int x, int y)
{
    rays_.target().LineTo(x, y);
    const bool inside = unsigned(x) < unsigned(sim::kAreaWidth) && unsigned(y) < unsigned(sim::kAreaHeight);
    const int tile = inside ? (y / kTileSize) * columns_ + x / kTileSize : -1;
    if (tile < 0 || tile != penTile_)
        markTilesOfLine(x, y);
    penX_ = x;
    penY_ = y;
    penTile_ = tile;
}

// Every pixel of the line lies in the rectangle spanned by its two ends, so marking the tiles of
// that rectangle, clipped to the area, covers it. A newly marked tile is scheduled for repainting;
// whatever is drawn into it before that paint happens shows in it.
void RayOverlay::markTilesOfLine(int x, int y)
{
    const int left = std::max(std::min(penX_, x), 0);
    const int right = std::min(std::max(penX_, x), sim::kAreaWidth - 1);
    const int top = std::max(std::min(penY_, y), 0);
    const int bottom = std::min(std::max(penY_, y), sim::kAreaHeight - 1);
    for (int row = top / kTileSize; row <= bottom / kTileSize; ++row) {
        for (int column = left / kTileSize; column <= right / kTileSize; ++column) {
            const std::size_t tile = std::size_t(row * columns_ + column);
            if (!tileHoldsRays_[tile]) {
                tileHoldsRays_[tile] = true;
                const QRect rect = tileRect(column, row);
                update(rect);
                emit raysChanged(rect);
            }
        }
    }
}

void RayOverlay::paintEvent(QPaintEvent* event)
{
    // Each dirty rectangle on its own: with a simple clip the painter blends just that part, on
    // its fast path, where one complex clip over the whole image would cost many times more.
    QPainter painter(this);
    for (const QRect& rect : event->region()) {
        painter.setClipRect(rect);
        painter.drawImage(0, 0, rays_.image());
    }
}
