#pragma once

#include <QLabel>

#include <vector>

class SceneWidget;

/// A label over the simulation area that the rays pass over, as they pass over the picture:
/// Label4, the readout. It lies above the ray overlay, so it paints the overlay's scene (the rays
/// and what lies over them) over its own text, at the size the overlay has on the screen, and
/// repaints wherever the overlay repaints; and so for every layer on the overlay that shows (the
/// electrons in motion).
class LabelUnderRays : public QLabel
{
    Q_OBJECT

public:
    explicit LabelUnderRays(QWidget* parent = nullptr);

    /// The overlay whose scene lies over this label: a sibling below it.
    void setRays(const SceneWidget* overlay);
    /// A layer over the overlay, on it, whose scene lies over the overlay's here too.
    void addLayer(const SceneWidget* layer);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Repaints the label where it lies in a layer's repainted region.
    void repaintUnder(const SceneWidget* layer, const QRegion& layerRegion);
    /// Where a layer's corner lies in the label's coordinates.
    QPoint layerOrigin(const SceneWidget* layer) const;
    void follow(const SceneWidget* layer);

    /// The overlay first, then the layers on it, bottom to top.
    std::vector<const SceneWidget*> layers_;
};
