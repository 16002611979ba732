#pragma once

#include <QLabel>

#include <vector>

class AreaLayer;
class QPainter;
class RayOverlay;

/// A label over the simulation area that the rays pass over, as they pass over the picture:
/// Label4, the readout. It lies above the ray overlay, so it paints what the overlay and the layers
/// on it (the screen) show over its own text, at the size they have on the screen, and repaints
/// whenever that changes under it.
class LabelUnderRays : public QLabel
{
    Q_OBJECT

public:
    explicit LabelUnderRays(QWidget* parent = nullptr);

    /// The overlay whose rays lie over this label: a sibling below it.
    void setRays(const RayOverlay* overlay);
    /// A layer on the overlay that lies over this label too.
    void addLayerOver(const AreaLayer* layer);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Repaints the label where it lies in the changed part of the area (area pixels).
    void repaintUnder(const QRect& areaRect);
    QPoint overlayOrigin() const;

    const RayOverlay* overlay_ = nullptr;
    std::vector<const AreaLayer*> layersOver_;
};
