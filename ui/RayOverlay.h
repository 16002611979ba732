#pragma once

#include "AreaLayer.h"
#include "DrawingTarget.h"
#include "RayImage.h"
#include "RayRecorder.h"
#include "RayStyle.h"
#include "SharedData.h"
#include "TimeMarks.h"

#include <QColor>
#include <QPolygonF>

#include <array>
#include <optional>
#include <vector>

namespace sim {
class FieldMask;
}

/// PaintBox1: the transparent layer over the field-map picture that shows the rays.
///
/// It is the tracer's drawing target. The rays are drawn into an image of the simulation area
/// that the widget owns, so they survive any repaint until the next Refresh; the widget paints
/// that image over the picture below it. A run traced through trace() also leaves the rays'
/// unrounded paths here: in an enlarged layout the rays are drawn along them as lines of the
/// larger size instead of enlarging the image, and the time marks sit on them. Mouse clicks pass
/// through to the controls underneath.
///
/// Two display options: each ray in its own colour, from the smallest momentum to the largest, with
/// a legend; and time marks on every ray at equal times, with a legend of their interval. The core
/// decides the pens, the lines and where the marks go.
///
/// A run repaints only the parts of the area it changes. The overlay divides the area into square
/// tiles and keeps track of the tiles its rays pass through: drawing into a tile schedules that
/// tile for repainting, and Refresh schedules every tile that held rays. Controls that lie over the
/// area under the rays repaint along with it (raysChanged).
class RayOverlay : public AreaLayer, public sim::DrawingTarget
{
    Q_OBJECT

public:
    explicit RayOverlay(QWidget* parent = nullptr);

    /// How far ink may reach beyond the pixels a ray passes through, in area pixels: the time
    /// marks and the wider, smoothed lines of an enlarged layout.
    static constexpr qreal kInkMargin = look::timeMarks::radius + 1.5;

    /// The rays drawn so far as the normal window shows them, transparent elsewhere.
    const QImage& rayImage() const { return rayImage_.image(); }
    /// The points of every ray of the latest run.
    const std::vector<sim::RecordedRay>& rays() const { return recorder_.rays(); }

    /// Traces the rays of these positions into the overlay, keeping their unrounded paths.
    void trace(const sim::SliderPositions& positions, const sim::FieldMask& fieldMask,
               sim::TraceQuantities& quantities);
    /// The unrounded paths of the rays shown; none when the rays shown were not traced by trace()
    /// (or were erased).
    const sim::TracedPaths* paths() const { return pathsShown_ ? &paths_ : nullptr; }

    /// Each ray in its own colour, smallest momentum first (one colour for all without a spread of
    /// speeds), with a legend; otherwise all in the tracer's pen.
    void setColoursByMomentum(bool on);
    bool coloursByMomentum() const { return pens_.byMomentum(); }
    /// A dot on every ray at equal times.
    void setTimeMarks(bool on);
    bool timeMarks() const { return timeMarks_; }

    /// The colour of ray 0 (the smallest momentum) to kRayCount − 1 (the largest) as now drawn.
    QColor rayColour(int ray) const;
    /// Where the legend of the colours lies, in area coordinates.
    QRect legendRect() const;
    /// Where the legend of the time marks lies, in area coordinates.
    QRect timeMarkLegendRect() const;
    /// The centres of the time marks of the rays shown, as the core places them.
    const std::array<sim::RayTimeMarks, sim::kRayCount>& timeMarkPoints() const;
    /// The legends' text size, and the size of the grid's labels they keep clear of, in area
    /// pixels: larger in projector mode.
    void setLegendSizes(int legendPixelSize, int labelPixelSize);

    void paintArea(QPainter& painter, qreal layoutScale) const override;

    void Refresh() override;
    void SetPen(int width, sim::TColor colour) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;

signals:
    /// Rays, marks or the legend were drawn or erased in this part of the area (area pixels, 720 ×
    /// 570), which is scheduled for repainting; ink may reach a few pixels beyond it.
    void raysChanged(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Marks every tile that the line from the pen to (x, y) may cross.
    void markTilesOfLine(int x, int y);
    QRect tileRect(int column, int row) const;
    /// Schedules a repaint of a rectangle of the area, with the ink that may spill over its edges.
    void updateArea(const QRect& area);
    /// Draws the recorded rays into the image again, in the colours now chosen.
    void redrawRays();

    void paintLines(QPainter& painter, qreal layoutScale) const;
    void paintTimeMarks(QPainter& painter) const;
    void paintLegend(QPainter& painter) const;
    void paintTimeMarkLegend(QPainter& painter) const;
    QFont legendFont() const;

    RayImage rayImage_;
    sim::RayPens pens_;         // draws into rayImage_ with each ray's pen
    sim::RayRecorder recorder_; // keeps the points and passes them on to pens_
    sim::TracedPaths paths_;    // of the latest run through trace()
    bool pathsShown_ = false;   // whether paths_ are those of the rays shown
    mutable std::vector<QPolygonF> lines_; // the rays along their paths, for an enlarged layout
    mutable bool linesStale_ = true;
    mutable std::optional<std::array<sim::RayTimeMarks, sim::kRayCount>> marks_;
    bool timeMarks_ = false;
    int legendPixelSize_;
    int labelPixelSize_;

    const int columns_;
    const int rows_;
    std::vector<bool> tileHoldsRays_; // row by row, since the last Refresh
    int penX_ = 0;
    int penY_ = 0;
    int penTile_ = -1; // the marked tile the pen stands in, -1 when outside the area or unknown
};
