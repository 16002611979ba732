#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

/// PaintBox2: drawings that lie on the field-map picture, under the rays. It is a child of the
/// picture Image1 and covers it, so the ray overlay above paints over it. It shows
///  - the centimetre grid: a light line every 1 cm (10 pixels), labelled every 5 cm;
///  - the sign of the field's direction on the magnet: ⊗, into the screen.
/// Both are switched on separately; with both off it is hidden and costs nothing. They are
/// drawings only: the tracer reads the field map, never these.
///
/// It paints in the simulation area's coordinates (720 × 570), scaled to its own size.
class PictureMarks : public QWidget
{
    Q_OBJECT

public:
    explicit PictureMarks(QWidget* parent = nullptr);

    /// Where the field's sign stands: well inside the magnet, clear of its edges.
    static constexpr QPoint kFieldSignCentre{609, 107};
    static constexpr int kFieldSignRadius = 9;

    bool gridShown() const { return gridShown_; }
    bool fieldSignShown() const { return fieldSignShown_; }
    void setGridShown(bool shown);
    void setFieldSignShown(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    /// Keeps it over the whole of the picture, whatever size that has.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showIfNeeded();
    /// Draws the marks into marks_ at the screen's pixel density.
    void render(qreal pixelRatio);

    bool gridShown_ = false;
    bool fieldSignShown_ = false;
    QImage marks_;
};
