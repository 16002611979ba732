/*
 * Draws the grid and the field sign in area coordinates and keeps the result as one transparent
 * image. A setter that changes what is drawn empties that image and requests a repaint; the next
 * paint finds it null and draws it anew. Screen painting and picture export share the image, while
 * a printer gets the drawing commands directly.
 */
#include "PictureMarks.h"

#include "CoreText.h"
#include "FieldMap.h"
#include "InstrumentTexts.h"

#include <QPainter>
#include <QPaintEvent>

namespace {

namespace grid = look::grid;
namespace sign = look::fieldSign;

QColor rgba(const std::array<int, 4>& c)
{
    return QColor(c[0], c[1], c[2], c[3]);
}

constexpr int kGridStep = grid::step;
constexpr int kLabelEvery = grid::labelEvery;
const QColor kGridLine = rgba(grid::line);
const QColor kGridLineLabelled = rgba(grid::lineLabelled);
const QColor kGridLabel = rgba(grid::label);

void drawGrid(QPainter& painter, int labelPixelSize)
{
    painter.setFont(CoreText::layoutFont(labelPixelSize));
    // The first line lies one step in, so none falls on the left edge. With a step of 10 and a
    // label at every 5th line, x = 50 is labelled and x = 60 is plain.
    for (int x = kGridStep; x < sim::kAreaWidth; x += kGridStep) {
        const bool labelled = x % (kGridStep * kLabelEvery) == 0;
        painter.fillRect(x, 0, 1, sim::kAreaHeight, labelled ? kGridLineLabelled : kGridLine);
    }
    for (int y = kGridStep; y < sim::kAreaHeight; y += kGridStep) {
        const bool labelled = y % (kGridStep * kLabelEvery) == 0;
        painter.fillRect(0, y, sim::kAreaWidth, 1, labelled ? kGridLineLabelled : kGridLine);
    }
    // Labels along the top and the left edge, next to their lines.
    painter.setPen(kGridLabel);
    // The label counts grid steps, not pixels: with a step of 10, pixel 50 passes 5 to the core's
    // text.
    const auto label = [](int pixels) { return CoreText::qs(sim::GridLabelText(pixels / kGridStep)); };
    const int labelHeight = labelPixelSize + 2;
    const int inset = grid::labelInset;
    const QFontMetrics metrics(painter.font());
    for (int x = kGridStep * kLabelEvery; x < sim::kAreaWidth; x += kGridStep * kLabelEvery) {
        const QString text = label(x);
        // A label that would reach the right edge is left out rather than cut off.
        if (x + inset + metrics.horizontalAdvance(text) < sim::kAreaWidth)
            painter.drawText(QRect(x + inset, inset, kGridStep * kLabelEvery, labelHeight), Qt::AlignLeft | Qt::AlignTop,
                             text);
    }
    // The rectangle ends at y, so the text stands on top of its line: for y = 50 and a label
    // height of 12 it spans 38 to 50.
    for (int y = kGridStep * kLabelEvery; y < sim::kAreaHeight; y += kGridStep * kLabelEvery)
        painter.drawText(QRect(inset, y - labelHeight, kGridStep * kLabelEvery, labelHeight),
                         Qt::AlignLeft | Qt::AlignBottom, label(y));
}

// ⊗: the field points into the screen, away from the viewer.
void drawFieldSign(QPainter& painter)
{
    const QPoint c(sign::centre[0], sign::centre[1]);
    const int r = sign::radius;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(rgba(sign::ink), sign::lineWidth));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel is added because whole coordinates name a pixel's corner; the circle is centred
    // on the middle of the pixel.
    painter.drawEllipse(QPointF(c) + QPointF(0.5, 0.5), r, r);
    // 0.7071 is about 1/√2, so the diagonal arms end on the circle: radius 10 gives 7.07 both
    // ways.
    const qreal arm = r * 0.7071;
    const QPointF centre = QPointF(c) + QPointF(0.5, 0.5);
    painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
    painter.setFont(CoreText::layoutFont(sign::labelPixelSize, true));
    painter.drawText(QRect(c.x() + r + sign::labelGap, c.y() - r, 3 * r, 2 * r + 1), Qt::AlignLeft | Qt::AlignVCenter,
                     CoreText::qs(texts::measure::fieldSign));
}

} // namespace

PictureMarks::PictureMarks(QWidget* parent)
    : AreaLayer(parent)
    , labelPixelSize_(grid::labelPixelSize)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    if (parent)
        parent->installEventFilter(this);
}

bool PictureMarks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return AreaLayer::eventFilter(watched, event);
}

void PictureMarks::setGridShown(bool shown)
{
    gridShown_ = shown;
    marks_ = QImage();
    showIfNeeded();
}

void PictureMarks::setFieldSignShown(bool shown)
{
    fieldSignShown_ = shown;
    marks_ = QImage();
    showIfNeeded();
}

void PictureMarks::setLabelPixelSize(int pixelSize)
{
    // An unchanged size keeps the finished image, so repeated calls cost no redraw.
    if (pixelSize == labelPixelSize_)
        return;
    labelPixelSize_ = pixelSize;
    marks_ = QImage();
    update();
}

void PictureMarks::showIfNeeded()
{
    setVisible(gridShown_ || fieldSignShown_);
    update();
}

const QImage& PictureMarks::marks(qreal pixelRatio) const
{
    // One image is held at a time, so a request at another ratio replaces it and the next screen
    // paint draws it again.
    if (!marks_.isNull() && marks_.devicePixelRatio() == pixelRatio)
        return marks_;
    marks_ = QImage(QSize(sim::kAreaWidth, sim::kAreaHeight) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    // Must be set before the painter opens: drawing then stays in area pixels while the image
    // holds more. An area of 720 × 570 at ratio 2 gives 1440 × 1140 pixels.
    marks_.setDevicePixelRatio(pixelRatio);
    marks_.fill(Qt::transparent);
    QPainter painter(&marks_);
    draw(painter);
    return marks_;
}

void PictureMarks::draw(QPainter& painter) const
{
    // The grid goes first because the sign switches antialiasing on and leaves it on.
    if (gridShown_)
        drawGrid(painter, labelPixelSize_);
    if (fieldSignShown_)
        drawFieldSign(painter);
}

// A copied or saved picture goes through the same image as the screen, so it matches the screen
// to the pixel; paper gets the lines and letters at the printer's own resolution.
void PictureMarks::paintArea(QPainter& painter, qreal layoutScale) const
{
    if (painter.device()->devType() == QInternal::Printer)
        draw(painter);
    else
        painter.drawImage(0, 0, marks(layoutScale));
}

void PictureMarks::paintEvent(QPaintEvent* event)
{
    const qreal scale = qreal(width()) / sim::kAreaWidth;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.scale(scale, qreal(height()) / sim::kAreaHeight);
    // The ratio includes the layout's scale, so one image pixel meets one screen pixel: a
    // 720-pixel area shown 1440 wide at device ratio 1 asks for ratio 2.
    painter.drawImage(0, 0, marks(devicePixelRatioF() * scale));
}
