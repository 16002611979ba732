#pragma once

#include "DrawingTarget.h"
#include "RayImage.h"

#include <QWidget>

#include <vector>

/// PaintBox1: the transparent layer over the field-map picture that shows the rays.
///
/// It is the tracer's drawing target. The rays are drawn into an image of the simulation area
/// that the widget owns, so they survive any repaint until the next Refresh; the widget paints
/// that image over the picture below it. Mouse clicks pass through to the controls underneath.
///
/// A run repaints only the parts of the area it changes. The overlay divides the area into square
/// tiles and keeps track of the tiles its rays pass through: drawing into a tile schedules that
/// tile for repainting, and Refresh schedules every tile that held rays. Controls that lie over the
/// area under the rays repaint along with it (raysChanged).
class RayOverlay : public QWidget, public sim::DrawingTarget
{
    Q_OBJECT

public:
    explicit RayOverlay(QWidget* parent = nullptr);

    /// The rays drawn so far, transparent elsewhere.
    const QImage& rays() const { return rays_.image(); }

    void Refresh() override;
    void SetPen(int width, sim::TColor colour) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;

signals:
    /// Rays were drawn or erased in this part of the area (overlay coordinates), which is
    /// scheduled for repainting.
    void raysChanged(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Marks every tile that the line from the pen to (x, y) may cross.
    void markTilesOfLine(int x, int y);
    QRect tileRect(int column, int row) const;

    RayImage rays_;
    const int columns_;
    const int rows_;
    std::vector<bool> tileHoldsRays_; // row by row, since the last Refresh
    int penX_ = 0;
    int penY_ = 0;
    int penTile_ = -1; // the marked tile the pen stands in, -1 when outside the area or unknown
};
