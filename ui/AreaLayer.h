#pragma once

#include <QWidget>

class QPainter;

/// A layer of the simulation area: a widget that lies exactly over the 720 × 570 area and paints in
/// the area's pixel coordinates, whatever size the layout gives it.
///
/// A layer implements paintArea. Its paintEvent hands it a painter that maps the area onto the
/// widget, so the layer is drawn afresh, sharp, at any scale of the window; the saved and printed
/// picture is painted through the same function. Layers lie in the form in the order they are
/// drawn, the field map at the bottom.
class AreaLayer : public QWidget
{
    Q_OBJECT

public:
    explicit AreaLayer(QWidget* parent = nullptr);

    /// How many of the widget's pixels one area pixel spans: 1 in the normal window.
    qreal areaScale() const;

    /// Paints the layer in area coordinates. layoutScale is how many of the painter's pixels one
    /// area pixel spans (the painter already maps the area onto them): 1 for the saved picture.
    virtual void paintArea(QPainter& painter, qreal layoutScale) const = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};
