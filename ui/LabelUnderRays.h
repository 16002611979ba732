#pragma once

#include <QLabel>

class RayOverlay;

/// A label over the simulation area that the rays pass over, as they pass over the picture:
/// Label4, the readout. It lies above the ray overlay, so it paints the part of the overlay's rays
/// that crosses it over its own text, and repaints whenever the rays under it change.
class LabelUnderRays : public QLabel
{
    Q_OBJECT

public:
    explicit LabelUnderRays(QWidget* parent = nullptr);

    /// The overlay whose rays lie over this label: a sibling below it.
    void setRays(const RayOverlay* overlay);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Repaints the part of this label that lies in the changed part of the overlay.
    void repaintUnderRays(const QRect& overlayRect);
    QPoint overlayOrigin() const;

    const RayOverlay* overlay_ = nullptr;
};
