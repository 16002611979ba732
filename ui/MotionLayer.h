#pragma once

#include "SceneWidget.h"

#include <QPointF>

/// The electrons in motion over the rays: a transparent layer on PaintBox1, under the screen line,
/// that shows the core's scene of the motion (sim::ComposeMotion). It is the one layer that changes
/// while the motion plays, and a new frame repaints only where its dots and texts changed.
///
/// It covers the whole of its parent at every size of the layout, so the dots are drawn at the
/// screen's resolution like the rays. Clicks pass through to the picture below, as through the
/// overlay; the layer watches the picture's presses (setMouseSource) and tells a left click on the
/// area while it shows, in the area's coordinates.
class MotionLayer : public SceneWidget
{
    Q_OBJECT

public:
    explicit MotionLayer(QWidget* parent);

    /// The widget under the layer that receives its mouse presses.
    void setMouseSource(QWidget* source);

signals:
    /// A left click on the area, x and y in area pixels as the scene has them.
    void clicked(QPointF areaPoint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* mouseSource_ = nullptr; // not owned
};
