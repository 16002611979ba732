#include "ScreenLine.h"

#include "CoreText.h"
#include "FieldMap.h"
#include "InstrumentTexts.h"
#include "Measurements.h"
#include "PicturePlaces.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

namespace screen = look::screen;

QColor rgba(const std::array<int, 4>& c)
{
    return QColor(c[0], c[1], c[2], c[3]);
}

const QColor kLineColour = rgba(screen::line);
const QColor kHitColour = rgba(screen::hit);
constexpr int kCaptionHeight = screen::captionPixelSize + screen::captionGap;
// Rows either side of the line that its drawing can reach: the caption, the rings, the thick line.
constexpr int kBandRows = kCaptionHeight + screen::focusedLineWidth;

} // namespace

ScreenLine::ScreenLine(QWidget* parent)
    : AreaLayer(parent)
    , row_(sim::kDefaultScreenRow)
    , labelPixelSize_(look::grid::labelPixelSize)
{
    setFocusPolicy(Qt::TabFocus);
    hide();
    if (parent)
        parent->installEventFilter(this);
    updateAccessibleDescription();
}

void ScreenLine::setRow(int row)
{
    row = std::clamp(row, sim::kFirstScreenRow, sim::kLastScreenRow);
    if (row == row_)
        return;
    updateBand();
    row_ = row;
    updateAccessibleDescription();
    updateBand();
    emit rowChanged(row_);
}

void ScreenLine::setLabelPixelSize(int pixelSize)
{
    if (pixelSize == labelPixelSize_)
        return;
    labelPixelSize_ = pixelSize;
    update();
    emit areaChanged(QRect(0, 0, sim::kAreaWidth, sim::kAreaHeight));
}

void ScreenLine::setHits(const std::array<std::optional<double>, 5>& hits)
{
    hits_ = hits;
    updateBand();
}

void ScreenLine::setCaption(const QString& caption)
{
    caption_ = caption;
    updateBand();
}

void ScreenLine::setMouseSource(QWidget* source)
{
    if (mouseSource_)
        mouseSource_->removeEventFilter(this);
    mouseSource_ = source;
    if (mouseSource_)
        mouseSource_->installEventFilter(this);
}

// Only the band around the line is repainted: the rays and the picture under the rest of the area
// stay as they are, which keeps a slider step as cheap as without the line.
void ScreenLine::updateBand()
{
    // Near the top the caption stands under the grid's top labels, which may be further away.
    const int rows = std::max(kBandRows, labelPixelSize_ + 2 + look::grid::labelInset + kCaptionHeight);
    const qreal scale = qreal(height()) / sim::kAreaHeight;
    const int top = int(std::floor((row_ - rows) * scale));
    const int bottom = int(std::ceil((row_ + rows + 1) * scale));
    update(QRect(0, top, width(), bottom - top));
    emit areaChanged(QRect(0, row_ - rows, sim::kAreaWidth, 2 * rows + 1));
}

void ScreenLine::updateAccessibleDescription()
{
    setAccessibleDescription(CoreText::qs(sim::ScreenRowText(row_)));
}

int ScreenLine::areaRowAt(const QPoint& sourcePoint) const
{
    const QPoint here = mapFromGlobal(mouseSource_->mapToGlobal(sourcePoint));
    return int(std::floor(here.y() * qreal(sim::kAreaHeight) / height()));
}

bool ScreenLine::nearLine(const QPoint& sourcePoint) const
{
    return std::abs(areaRowAt(sourcePoint) - row_) <= screen::grabDistance;
}

void ScreenLine::paintArea(QPainter& painter, qreal /*layoutScale*/) const
{
    // The thick line shows the keyboard's focus on the screen; a picture of the area has no focus.
    const bool onScreen = painter.device()->devType() == QInternal::Widget;
    const int lineWidth = hasFocus() && onScreen ? screen::focusedLineWidth : 1;
    painter.fillRect(0, row_ - lineWidth / 2, sim::kAreaWidth, lineWidth, kLineColour);

    painter.setFont(CoreText::layoutFont(screen::captionPixelSize, true));
    painter.setPen(kLineColour);
    // Beside the line, clear of the grid's labels.
    const int captionWidth = QFontMetrics(painter.font()).horizontalAdvance(caption_) + 1;
    const sim::AreaBox box = sim::ScreenCaptionBox(row_, lineWidth, captionWidth, kCaptionHeight, labelPixelSize_);
    painter.drawText(QRectF(box.x, box.y, box.w, box.h), Qt::AlignLeft | Qt::AlignVCenter, caption_);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kHitColour, screen::hitPenWidth));
    painter.setBrush(Qt::NoBrush);
    for (const auto& hit : hits_)
        if (hit)
            painter.drawEllipse(QPointF(*hit + 0.5, row_ + 0.5), screen::hitRadius + 0.5, screen::hitRadius + 0.5);
}

void ScreenLine::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        setRow(row_ - 1);
        break;
    case Qt::Key_Down:
        setRow(row_ + 1);
        break;
    case Qt::Key_PageUp:
        setRow(row_ - screen::pageRows);
        break;
    case Qt::Key_PageDown:
        setRow(row_ + screen::pageRows);
        break;
    case Qt::Key_Home:
        setRow(sim::kFirstScreenRow);
        break;
    case Qt::Key_End:
        setRow(sim::kLastScreenRow);
        break;
    default:
        AreaLayer::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ScreenLine::focusInEvent(QFocusEvent* event)
{
    updateBand();
    AreaLayer::focusInEvent(event);
}

void ScreenLine::focusOutEvent(QFocusEvent* event)
{
    updateBand();
    AreaLayer::focusOutEvent(event);
}

// The picture reports plain mouse moves only while the line is shown, for the cursor over it.
void ScreenLine::showEvent(QShowEvent* event)
{
    if (mouseSource_)
        mouseSource_->setMouseTracking(true);
    AreaLayer::showEvent(event);
}

void ScreenLine::hideEvent(QHideEvent* event)
{
    dragging_ = false;
    if (mouseSource_) {
        mouseSource_->unsetCursor();
        mouseSource_->setMouseTracking(false);
    }
    AreaLayer::hideEvent(event);
}

bool ScreenLine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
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
