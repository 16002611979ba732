#pragma once

#include "AreaLayer.h"

#include <array>
#include <optional>

/// Shape1: the screen, a horizontal line across the simulation area at one pixel row, with the
/// places where the five rays cross it marked. It lies over the rays, as a child of the ray
/// overlay PaintBox1, and paints in the area's coordinates (720 × 570) scaled to its own size; the
/// copied, saved and printed picture show it too.
///
/// The row moves with the arrow keys while the line has the focus (Up and Down by one row, Page Up
/// and Page Down by 10, Home and End to the ends), and by dragging the line with the mouse. The
/// overlay lets the mouse through to the picture below it, so the line watches the picture's
/// mouse events (setMouseSource) instead of receiving its own.
class ScreenLine : public AreaLayer
{
    Q_OBJECT

public:
    explicit ScreenLine(QWidget* parent = nullptr);

    int row() const { return row_; }
    /// Moves the line to a row, kept within the rows a screen can stand in.
    void setRow(int row);

    /// Where each of the five rays crosses the line, in area pixels from the left; none for a
    /// ray that does not reach it.
    void setHits(const std::array<std::optional<double>, 5>& hits);
    const std::array<std::optional<double>, 5>& hits() const { return hits_; }

    /// The widget under the line that receives its mouse presses.
    void setMouseSource(QWidget* source);

    /// The word written at the line's left end.
    void setCaption(const QString& caption);
    /// The pixel size of the grid's labels, whose places the caption keeps clear of.
    void setLabelPixelSize(int pixelSize);

    void paintArea(QPainter& painter, qreal layoutScale) const override;

signals:
    /// The user or the program moved the line to another row.
    void rowChanged(int row);
    /// This part of the area (in area pixels) is drawn anew.
    void areaChanged(const QRect& area);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The area row under a point of the mouse source.
    int areaRowAt(const QPoint& sourcePoint) const;
    bool nearLine(const QPoint& sourcePoint) const;
    void updateBand();
    void updateAccessibleDescription();

    int row_;
    std::array<std::optional<double>, 5> hits_{};
    QWidget* mouseSource_ = nullptr; // not owned
    QString caption_;
    bool dragging_ = false;
    int labelPixelSize_;
};
