#pragma once

#include <QWidget>

namespace sim {
class Lesson;
}

/// Shape1: the screen, a horizontal line across the simulation area at the lesson's screen row.
/// The core draws it with the overlay's scene; this widget lies over the overlay PaintBox1, as its
/// child, to take the keyboard's focus and the mouse, and moves the lesson's screen.
///
/// The row moves with the arrow keys while the line has the focus (Up and Down by one row, Page Up
/// and Page Down by 10, Home and End to the ends), and by dragging the line with the mouse. The
/// overlay lets the mouse through to the picture below it, so the line watches the picture's
/// mouse events (setMouseSource) instead of receiving its own.
class ScreenLine : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenLine(QWidget* parent = nullptr);

    /// The lesson whose screen this is; it must outlive the line.
    void setLesson(sim::Lesson* lesson);
    int row() const;
    /// Moves the screen to a row, kept within the rows a screen can stand in.
    void setRow(int row);

    /// The widget under the line that receives its mouse presses.
    void setMouseSource(QWidget* source);

signals:
    /// The user or the program moved the line to another row.
    void rowChanged(int row);
    /// The line gained or lost the keyboard's focus, which the picture shows.
    void focusChanged();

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

    sim::Lesson* lesson_ = nullptr; // not owned
    QWidget* mouseSource_ = nullptr; // not owned
    bool dragging_ = false;
};
