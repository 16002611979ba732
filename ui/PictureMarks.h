#pragma once

#include "AreaLayer.h"

#include <QImage>

/// PaintBox2: drawings that lie on the field-map picture, under the rays. It is a child of the
/// picture Image1 and covers it, so the ray overlay above paints over it. It shows
///  - the centimetre grid: a light line every 1 cm (10 pixels), labelled every 5 cm;
///  - the sign of the field's direction on the magnet: ⊗, into the screen.
/// Both are switched on separately; with both off it is hidden and costs nothing. They are
/// drawings only: the tracer reads the field map, never these.
///
/// It paints in the simulation area's coordinates (720 × 570), scaled to its own size, and is part of
/// the copied, saved and printed picture.
class PictureMarks : public AreaLayer
{
    Q_OBJECT

public:
    explicit PictureMarks(QWidget* parent = nullptr);

    bool gridShown() const { return gridShown_; }
    bool fieldSignShown() const { return fieldSignShown_; }
    void setGridShown(bool shown);
    void setFieldSignShown(bool shown);
    /// The pixel size of the grid's labels, in area pixels: larger in projector mode.
    void setLabelPixelSize(int pixelSize);
    int labelPixelSize() const { return labelPixelSize_; }

    void paintArea(QPainter& painter, qreal layoutScale) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    /// Keeps it over the whole of the picture, whatever size that has.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showIfNeeded();
    /// The marks drawn in a transparent image at the pixel density, kept until that changes.
    const QImage& marks(qreal pixelRatio) const;
    void draw(QPainter& painter) const;

    bool gridShown_ = false;
    bool fieldSignShown_ = false;
    int labelPixelSize_;
    mutable QImage marks_;
};
