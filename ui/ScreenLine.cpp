/*
 * Turns keys and mouse drags into moves of the lesson's screen row. The row lives in the lesson,
 * not here: setRow passes a wish on and signals only if the row read back differs. Mouse events
 * arrive from another widget through the event filter, where a left press near the line starts a
 * drag, moves set the row and a release ends it. The same filter keeps this widget as large as its
 * parent.
 */
#include "ScreenLine.h"

#include "FieldMap.h"
#include "Lesson.h"
#include "SharedData.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>
#include <utility>

ScreenLine::ScreenLine(QWidget* parent)
    : QWidget(parent)
{
    // By Tab only; a mouse press reaches the source instead, and the event filter then sets the
    // focus itself.
    setFocusPolicy(Qt::TabFocus);
    hide();
    if (parent)
        parent->installEventFilter(this);
}

void ScreenLine::setLesson(sim::Lesson* lesson)
{
    lesson_ = lesson;
}

int ScreenLine::row() const
{
    return lesson_ ? lesson_->screenRow() : sim::kDefaultScreenRow;
}

void ScreenLine::setRow(int row)
{
    const int before = this->row();
    if (lesson_)
        lesson_->setScreenRow(row);
    // Read back rather than compared with the argument, since the lesson may hold the row within
    // its limits. Without a lesson the row stays at the default and nothing is emitted.
    if (this->row() != before)
        emit rowChanged(this->row());
}

void ScreenLine::setMouseSource(QWidget* source)
{
    if (mouseSource_)
        mouseSource_->removeEventFilter(this);
    mouseSource_ = source;
    if (mouseSource_)
        mouseSource_->installEventFilter(this);
}

int ScreenLine::areaRowAt(const QPoint& sourcePoint) const
{
    const QPoint here = mapFromGlobal(mouseSource_->mapToGlobal(sourcePoint));
    // In a widget twice as high as the area, y = 301 gives row 150. Rounding down gives -1 for y =
    // -1, where a plain cast would give 0.
    return int(std::floor(here.y() * qreal(sim::kAreaHeight) / height()));
}

bool ScreenLine::nearLine(const QPoint& sourcePoint) const
{
    return std::abs(areaRowAt(sourcePoint) - row()) <= look::screen::grabDistance;
}

void ScreenLine::keyPressEvent(QKeyEvent* event)
{
    const int row = this->row();
    const int page = look::screen::pageRows;
    // Targets may lie beyond the ends, as with Page Up near the top; setRow deals with them.
    const std::pair<int, int> moves[] = {{Qt::Key_Up, row - 1},        {Qt::Key_Down, row + 1},
                                         {Qt::Key_PageUp, row - page},  {Qt::Key_PageDown, row + page},
                                         {Qt::Key_Home, sim::kFirstScreenRow}, {Qt::Key_End, sim::kLastScreenRow}};
    for (const auto& [key, to] : moves) {
        if (event->key() == key) {
            setRow(to);
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void ScreenLine::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    emit focusChanged();
}

void ScreenLine::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    emit focusChanged();
}

// The picture reports plain mouse moves only while the line is shown, for the cursor over it.
void ScreenLine::showEvent(QShowEvent* event)
{
    if (mouseSource_)
        mouseSource_->setMouseTracking(true);
    QWidget::showEvent(event);
}

void ScreenLine::hideEvent(QHideEvent* event)
{
    // Once hidden, the filter passes over the button's release, so a drag still open would go on
    // when the line is shown again.
    dragging_ = false;
    if (mouseSource_) {
        mouseSource_->unsetCursor();
        mouseSource_->setMouseTracking(false);
    }
    QWidget::hideEvent(event);
}

bool ScreenLine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // Done before the visibility test, so that a hidden line has the right size when it
        // appears.
        setGeometry(parentWidget()->rect());
        return false;
    }
    if (watched != mouseSource_ || !isVisible())
        return false;

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !nearLine(mouse->position().toPoint()))
            return false;
        dragging_ = true;
        setFocus(Qt::MouseFocusReason);
        // Taken from the source, which therefore does not act on a press that grabs the line.
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint point = mouse->position().toPoint();
        if (dragging_) {
            setRow(areaRowAt(point));
            return true;
        }
        if (nearLine(point))
            mouseSource_->setCursor(Qt::SizeVerCursor);
        else
            mouseSource_->unsetCursor();
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (!dragging_)
            return false;
        dragging_ = false;
        return true;
    default:
        return false;
    }
}
