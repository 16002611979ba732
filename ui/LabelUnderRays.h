#pragma once

#include <QLabel>

class SceneWidget;

/// A label over the simulation area that the rays pass over, as they pass over the picture:
/// Label4, the readout. It lies above the ray overlay, so it paints the overlay's scene (the rays
/// and what lies over them) over its own text, at the size the overlay has on the screen, and
/// repaints wherever the overlay repaints.
class LabelUnderRays : public QLabel
{
    Q_OBJECT

public:
    explicit LabelUnderRays(QWidget* parent = nullptr);

    /// The overlay whose scene lies over this label: a sibling below it.
    void setRays(const SceneWidget* overlay);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Repaints the label where it lies in the overlay's repainted region.
    void repaintUnder(const QRegion& overlayRegion);
    QPoint overlayOrigin() const;

    const SceneWidget* overlay_ = nullptr;
};
