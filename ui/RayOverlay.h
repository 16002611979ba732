#pragma once

#include "DrawingTarget.h"
#include "RayImage.h"
#include "SceneWidget.h"

#include <vector>

/// PaintBox1: the transparent layer over the field-map picture that shows the rays and what lies
/// over them.
///
/// It is the tracer's drawing target: the rays are drawn into an image of the simulation area
/// that the widget owns, so they survive any repaint until the next Refresh. What it shows is the
/// core's scene of the rays and over them (sim::ComposeRays, sim::ComposeOverRays): that image,
/// or in an enlarged layout the rays as lines along their paths, the time marks, the legends and
/// the screen. Mouse clicks pass through to the controls underneath.
///
/// A run repaints only the parts of the area it changes. The overlay divides the area into square
/// tiles and keeps track of the tiles its rays pass through: drawing into a tile schedules that
/// tile for repainting, and Refresh schedules every tile that held rays.
class RayOverlay : public SceneWidget, public sim::DrawingTarget
{
    Q_OBJECT

public:
    explicit RayOverlay(QWidget* parent = nullptr);

    /// The rays drawn so far as the normal window shows them, transparent elsewhere.
    const QImage& rayImage() const { return rayImage_.image(); }
    const QImage* picture(sim::Picture picture) const override;

    void Refresh() override;
    void SetPen(int width, sim::TColor colour) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;

private:
    /// Marks every tile that the line from the pen to (x, y) may cross.
    void markTilesOfLine(int x, int y);
    QRect tileRect(int column, int row) const;

    RayImage rayImage_;
    const int columns_;
    const int rows_;
    std::vector<bool> tileHoldsRays_; // row by row, since the last Refresh
    int penX_ = 0;
    int penY_ = 0;
    int penTile_ = -1; // the marked tile the pen stands in, -1 when outside the area or unknown
};
