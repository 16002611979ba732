#include "RayOverlay.h"

#include <QPainter>
#include <QPaintEvent>

RayOverlay::RayOverlay(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RayOverlay::Refresh()
{
    rays_.target().Refresh();
    scheduleRepaint();
}

void RayOverlay::SetPen(int width, sim::TColor colour)
{
    rays_.target().SetPen(width, colour);
}

void RayOverlay::MoveTo(int x, int y)
{
    rays_.target().MoveTo(x, y);
}

void RayOverlay::LineTo(int x, int y)
{
    rays_.target().LineTo(x, y);
    scheduleRepaint();
}

// A run draws some ten thousand segments without returning to the event loop. The whole overlay
// is marked for repainting once; the segments drawn until that paint happens all show in it.
void RayOverlay::scheduleRepaint()
{
    if (repaintPending_)
        return;
    repaintPending_ = true;
    update();
}

void RayOverlay::paintEvent(QPaintEvent* /*event*/)
{
    repaintPending_ = false;
    QPainter painter(this);
    painter.drawImage(0, 0, rays_.image());
}
