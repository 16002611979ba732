#include "RayOverlay.h"

#include "CoreText.h"
#include "FieldMap.h"
#include "FieldMask.h"
#include "PhysicsTexts.h"
#include "RayStyle.h"
#include "PicturePlaces.h"
#include "RayTracer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace {

// Side of the square tiles in which the overlay tracks its rays. The rays of a run cross at most
// about a hundred of the 414 tiles, a quarter of the area. Smaller tiles leave fewer pixels to
// paint but more rectangles to schedule, paint and flush, which costs more: 16 and 8 were slower.
constexpr int kTileSize = 32;

namespace legend = look::legend;

// The core's points name a pixel's centre by its own coordinates; the painter's pixel (x, y)
// spans [x, x + 1), so its centre is half a pixel on.
const QPointF kPixelCentre(0.5, 0.5);

const QColor kLegendFrame(legend::frame[0], legend::frame[1], legend::frame[2]);


QString timeMarkLegendText()
{
    return CoreText::qs(sim::TimeMarkLegend(CoreText::numberStyle()));
}

// A legend's white box with its frame, in the colour legend's look.
void paintLegendBox(QPainter& painter, const QRect& box, const QFont& font)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(kLegendFrame);
    painter.setBrush(Qt::white);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setFont(font);
    painter.setPen(Qt::black);
}

QColor colourOf(sim::TColor colour)
{
    return QColor(sim::redOf(colour), sim::greenOf(colour), sim::blueOf(colour));
}

} // namespace

RayOverlay::RayOverlay(QWidget* parent)
    : AreaLayer(parent)
    , pens_(rayImage_.target())
    , recorder_(&pens_)
    , legendPixelSize_(legend::pixelSize)
    , labelPixelSize_(look::grid::labelPixelSize)
    , columns_((sim::kAreaWidth + kTileSize - 1) / kTileSize)
    , rows_((sim::kAreaHeight + kTileSize - 1) / kTileSize)
    , tileHoldsRays_(std::size_t(columns_) * std::size_t(rows_), false)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor RayOverlay::rayColour(int ray) const
{
    return colourOf(pens_.rayColour(ray));
}

void RayOverlay::setColoursByMomentum(bool on)
{
    if (on == pens_.byMomentum())
        return;
    pens_.setByMomentum(on);
    redrawRays();
    updateArea(legendRect());
    emit raysChanged(legendRect());
}

void RayOverlay::setTimeMarks(bool on)
{
    if (on == timeMarks_)
        return;
    timeMarks_ = on;
    update();
    emit raysChanged(QRect(0, 0, sim::kAreaWidth, sim::kAreaHeight));
}

void RayOverlay::trace(const sim::SliderPositions& positions, const sim::FieldMask& fieldMask,
                       sim::TraceQuantities& quantities)
{
    pens_.setMomentaDiffer(sim::MomentaDiffer(positions));
    sim::TraceRays(positions, *this, fieldMask, quantities, sim::kNoStepLimit, &paths_);
    pathsShown_ = true;
}

void RayOverlay::redrawRays()
{
    // A copy: replaying through this overlay records the rays anew. The same rays, on the same paths.
    const std::vector<sim::RecordedRay> rays = recorder_.rays();
    const bool pathsShown = pathsShown_;
    sim::ReplayRays(rays, pens_.penWidth(), pens_.penColour(), *this);
    pathsShown_ = pathsShown;
}

QRect RayOverlay::tileRect(int column, int row) const
{
    return QRect(column * kTileSize, row * kTileSize, kTileSize, kTileSize);
}

void RayOverlay::updateArea(const QRect& area)
{
    // The plain rays of the normal window set exactly the pixels of their tiles.
    if (areaScale() == 1.0 && !timeMarks_) {
        update(area);
        return;
    }
    const qreal sx = qreal(width()) / sim::kAreaWidth;
    const qreal sy = qreal(height()) / sim::kAreaHeight;
    const QRectF widened = QRectF(area).adjusted(-kInkMargin, -kInkMargin, kInkMargin, kInkMargin);
    update(QRectF(widened.x() * sx, widened.y() * sy, widened.width() * sx, widened.height() * sy).toAlignedRect());
}

void RayOverlay::Refresh()
{
    recorder_.Refresh();
    // The paths are those of the rays to come only when trace() drew them.
    pathsShown_ = false;
    linesStale_ = true;
    marks_.reset();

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
    if (areaScale() == 1.0 && !timeMarks_) {
        QRegion region;
        region.setRects(erased.data(), int(erased.size()));
        update(region);
    } else {
        for (const QRect& rect : erased)
            updateArea(rect);
    }
    for (const QRect& rect : erased)
        emit raysChanged(rect);
}


void RayOverlay::SetPen(int width, sim::TColor colour)
{
    recorder_.SetPen(width, colour);
}

void RayOverlay::MoveTo(int x, int y)
{
    recorder_.MoveTo(x, y);
    penX_ = x;
    penY_ = y;
    penTile_ = -1;
}

// A run draws some ten thousand segments without returning to the event loop, each under a pixel
// long, so nearly every segment starts and ends in the tile the pen is already in. Only a segment
// that leaves that tile needs the tiles worked out.
void RayOverlay::LineTo(int x, int y)
{
    recorder_.LineTo(x, y);
    linesStale_ = true;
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
                updateArea(rect);
                emit raysChanged(rect);
            }
        }
    }
}

QFont RayOverlay::legendFont() const
{
    return CoreText::layoutFont(legendPixelSize_);
}

void RayOverlay::setLegendSizes(int legendPixelSize, int labelPixelSize)
{
    if (legendPixelSize == legendPixelSize_ && labelPixelSize == labelPixelSize_)
        return;
    const auto updateLegends = [this] {
        if (pens_.byMomentum())
            updateArea(legendRect());
        if (timeMarks_)
            updateArea(timeMarkLegendRect());
    };
    updateLegends();
    legendPixelSize_ = legendPixelSize;
    labelPixelSize_ = labelPixelSize;
    updateLegends();
}

QRect RayOverlay::legendRect() const
{
    const QFontMetricsF metrics(legendFont());
    const qreal texts = metrics.horizontalAdvance(CoreText::qs(texts::legend::smallMomentum))
        + metrics.horizontalAdvance(CoreText::qs(texts::legend::largeMomentum));
    const int swatches = sim::kRayCount * (legend::swatchLength + legend::swatchGap) + legend::swatchGap;
    const int width = int(std::ceil(texts)) + swatches + 2 * legend::padding;
    const int height = int(std::ceil(metrics.height())) + 2 * legend::padding;
    // Right of the grid's labels, so that it covers none of them.
    const sim::AreaBox box = sim::LegendBox(width, height, labelPixelSize_);
    return QRect(int(box.x), int(box.y), width, height);
}

QRect RayOverlay::timeMarkLegendRect() const
{
    const QFontMetricsF metrics(legendFont());
    const int width = int(std::ceil(metrics.horizontalAdvance(timeMarkLegendText()))) + 2 * legend::padding;
    const int height = int(std::ceil(metrics.height())) + 2 * legend::padding;
    return QRect(sim::kAreaWidth - look::timeMarks::legendRight - width,
                 sim::kAreaHeight - look::timeMarks::legendBottom - height, width, height);
}

const std::array<sim::RayTimeMarks, sim::kRayCount>& RayOverlay::timeMarkPoints() const
{
    if (!marks_)
        marks_ = pathsShown_ ? sim::TimeMarkPoints(paths_) : std::array<sim::RayTimeMarks, sim::kRayCount>{};
    return *marks_;
}

void RayOverlay::paintEvent(QPaintEvent* event)
{
    if (areaScale() != 1.0) {
        AreaLayer::paintEvent(event);
        return;
    }
    // Each dirty rectangle on its own: with a simple clip the painter blends just that part, on
    // its fast path, where one complex clip over the whole image would cost many times more.
    QPainter painter(this);
    for (const QRect& rect : event->region()) {
        painter.setClipRect(rect);
        painter.drawImage(0, 0, rayImage_.image());
    }
    if (!timeMarks_ && !pens_.byMomentum())
        return;
    painter.setClipping(false);
    paintTimeMarks(painter);
    paintLegend(painter);
    paintTimeMarkLegend(painter);
}

void RayOverlay::paintArea(QPainter& painter, qreal layoutScale) const
{
    if (layoutScale == 1.0)
        painter.drawImage(0, 0, rayImage_.image());
    else
        paintLines(painter, layoutScale);
    paintTimeMarks(painter);
    paintLegend(painter);
    paintTimeMarkLegend(painter);
}

void RayOverlay::paintLines(QPainter& painter, qreal layoutScale) const
{
    if (!pathsShown_) {
        // Rays drawn past trace() have no paths to follow: their pixels, enlarged.
        painter.drawImage(QRect(0, 0, sim::kAreaWidth, sim::kAreaHeight), rayImage_.image());
        return;
    }
    if (linesStale_) {
        lines_.assign(paths_.size(), QPolygonF());
        for (std::size_t r = 0; r < paths_.size(); ++r) {
            const std::vector<sim::AreaPoint> line = sim::RayLine(paths_[r]);
            lines_[r].reserve(qsizetype(line.size()));
            for (const sim::AreaPoint& point : line)
                lines_[r] << QPointF(point.x, point.y) + kPixelCentre;
        }
        linesStale_ = false;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen;
    pen.setWidthF(std::max(1.0, look::rays::minScreenWidth / layoutScale));
    pen.setCapStyle(look::rays::lineCap == "round" ? Qt::RoundCap : look::rays::lineCap == "square" ? Qt::SquareCap : Qt::FlatCap);
    pen.setJoinStyle(look::rays::lineJoin == "round" ? Qt::RoundJoin : look::rays::lineJoin == "bevel" ? Qt::BevelJoin : Qt::MiterJoin);
    for (std::size_t r = 0; r < lines_.size(); ++r) {
        pen.setColor(rayColour(int(r)));
        painter.setPen(pen);
        painter.drawPolyline(lines_[r]);
    }
    painter.restore();
}

void RayOverlay::paintTimeMarks(QPainter& painter) const
{
    if (!timeMarks_)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const auto& marks = timeMarkPoints();
    for (std::size_t r = 0; r < marks.size(); ++r) {
        painter.setBrush(rayColour(int(r)));
        for (const sim::AreaPoint& mark : marks[r])
            painter.drawEllipse(QPointF(mark.x, mark.y) + kPixelCentre, look::timeMarks::radius, look::timeMarks::radius);
    }
    painter.restore();
}

void RayOverlay::paintLegend(QPainter& painter) const
{
    if (!pens_.byMomentum())
        return;
    const QRect box = legendRect();
    painter.save();
    paintLegendBox(painter, box, legendFont());
    const QFontMetricsF metrics(painter.font());
    const QRectF inside = QRectF(box).adjusted(legend::padding, legend::padding, -legend::padding, -legend::padding);
    const QString small = CoreText::qs(texts::legend::smallMomentum);
    painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter, small);
    painter.drawText(inside, Qt::AlignRight | Qt::AlignVCenter, CoreText::qs(texts::legend::largeMomentum));
    qreal x = inside.left() + metrics.horizontalAdvance(small) + legend::swatchGap;
    for (int ray = 0; ray < sim::kRayCount; ++ray) {
        painter.fillRect(QRectF(x, inside.center().y() - legend::swatchWidth / 2.0, legend::swatchLength, legend::swatchWidth),
                         colourOf(sim::RayColour(ray, true)));
        x += legend::swatchLength + legend::swatchGap;
    }
    painter.restore();
}

void RayOverlay::paintTimeMarkLegend(QPainter& painter) const
{
    if (!timeMarks_)
        return;
    const QRect box = timeMarkLegendRect();
    painter.save();
    paintLegendBox(painter, box, legendFont());
    painter.drawText(QRectF(box).adjusted(legend::padding, legend::padding, -legend::padding, -legend::padding),
                     Qt::AlignLeft | Qt::AlignVCenter, timeMarkLegendText());
    painter.restore();
}
