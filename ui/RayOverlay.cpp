#include "RayOverlay.h"

#include "FieldMap.h"

#include <algorithm>

namespace {

// Side of the square tiles in which the overlay tracks its rays. The rays of a run cross at most
// about a hundred of the 414 tiles, a quarter of the area. Smaller tiles leave fewer pixels to
// paint but more rectangles to schedule, paint and flush, which costs more: 16 and 8 were slower.
constexpr int kTileSize = 32;

} // namespace

RayOverlay::RayOverlay(QWidget* parent)
    : SceneWidget(parent, QSizeF(sim::kAreaWidth, sim::kAreaHeight))
    , columns_((sim::kAreaWidth + kTileSize - 1) / kTileSize)
    , rows_((sim::kAreaHeight + kTileSize - 1) / kTileSize)
    , tileHoldsRays_(std::size_t(columns_) * std::size_t(rows_), false)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

const QImage* RayOverlay::picture(sim::Picture picture) const
{
    return picture == sim::Picture::Rays ? &rayImage_.image() : nullptr;
}

QRect RayOverlay::tileRect(int column, int row) const
{
    return QRect(column * kTileSize, row * kTileSize, kTileSize, kTileSize);
}

void RayOverlay::Refresh()
{
    rayImage_.target().Refresh();
    // The tiles of the erased rays show the bare picture again.
    const QRegion erased = tilesRegion(tileHoldsRays_, columns_, kTileSize);
    std::fill(tileHoldsRays_.begin(), tileHoldsRays_.end(), false);
    penTile_ = -1;
    updateRegion(erased);
}

void RayOverlay::SetPen(int width, sim::TColor colour)
{
    rayImage_.target().SetPen(width, colour);
}

void RayOverlay::MoveTo(int x, int y)
{
    rayImage_.target().MoveTo(x, y);
    penX_ = x;
    penY_ = y;
    penTile_ = -1;
}

// A run draws some ten thousand segments without returning to the event loop, each under a pixel
// long, so nearly every segment starts and ends in the tile the pen is already in. Only a segment
// that leaves that tile needs the tiles worked out.
void RayOverlay::LineTo(int x, int y)
{
    rayImage_.target().LineTo(x, y);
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
                updateScene(tileRect(column, row));
            }
        }
    }
}
