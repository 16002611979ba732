#pragma once

#include "DrawingTarget.h"
#include "RayImage.h"

#include <QWidget>

/// PaintBox1: the transparent layer over the field-map picture that shows the rays.
///
/// It is the tracer's drawing target. The rays are drawn into an image of the simulation area
/// that the widget owns, so they survive any repaint until the next Refresh; the widget paints
/// that image over the picture below it. Mouse clicks pass through to the controls underneath.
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void scheduleRepaint();

    RayImage rays_;
    bool repaintPending_ = false;
};
