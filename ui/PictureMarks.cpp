#include "PictureMarks.h"

#include "FieldMap.h"
#include "Texts.h"

#include <QPainter>
#include <QPaintEvent>

namespace {

constexpr int kGridStep = 10;  // 1 cm
constexpr int kLabelEvery = 5; // lines
// Translucent, so the lines are light on the white ground and still show on the grey magnet.
const QColor kGridLine(0, 90, 200, 38);
const QColor kGridLineLabelled(0, 90, 200, 80);
const QColor kGridLabel(0, 60, 150);
constexpr int kGridLabelPixelSize = 10;
constexpr int kGridLabelInset = 2;

const QColor kFieldSignInk(20, 20, 20);
constexpr int kFieldSignLabelPixelSize = 14;
constexpr int kFieldSignLabelGap = 4;

QFont pixelFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void drawGrid(QPainter& painter)
{
    painter.setFont(pixelFont(kGridLabelPixelSize, false));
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
    const QString format = Texts::text("measure.gridLabel");
    const int labelHeight = kGridLabelPixelSize + 2;
    const QFontMetrics metrics(painter.font());
    for (int x = kGridStep * kLabelEvery; x < sim::kAreaWidth; x += kGridStep * kLabelEvery) {
        const QString label = format.arg(x / kGridStep);
        if (x + kGridLabelInset + metrics.horizontalAdvance(label) < sim::kAreaWidth)
            painter.drawText(QRect(x + kGridLabelInset, kGridLabelInset, kGridStep * kLabelEvery, labelHeight),
                             Qt::AlignLeft | Qt::AlignTop, label);
    }
    for (int y = kGridStep * kLabelEvery; y < sim::kAreaHeight; y += kGridStep * kLabelEvery)
        painter.drawText(QRect(kGridLabelInset, y - labelHeight, kGridStep * kLabelEvery, labelHeight),
                         Qt::AlignLeft | Qt::AlignBottom, format.arg(y / kGridStep));
}

// ⊗: the field points into the screen, away from the viewer.
void drawFieldSign(QPainter& painter)
{
    const QPoint c = PictureMarks::kFieldSignCentre;
    const int r = PictureMarks::kFieldSignRadius;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kFieldSignInk, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(c) + QPointF(0.5, 0.5), r, r);
    const qreal arm = r * 0.7071;
    const QPointF centre = QPointF(c) + QPointF(0.5, 0.5);
    painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
    painter.setFont(pixelFont(kFieldSignLabelPixelSize, true));
    painter.drawText(QRect(c.x() + r + kFieldSignLabelGap, c.y() - r, 3 * r, 2 * r + 1), Qt::AlignLeft | Qt::AlignVCenter,
                     Texts::text("measure.fieldSign"));
}

} // namespace

PictureMarks::PictureMarks(QWidget* parent)
    : QWidget(parent)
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
    return QWidget::eventFilter(watched, event);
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

void PictureMarks::showIfNeeded()
{
    setVisible(gridShown_ || fieldSignShown_);
    update();
}

void PictureMarks::render(qreal pixelRatio)
{
    marks_ = QImage(QSize(sim::kAreaWidth, sim::kAreaHeight) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    marks_.setDevicePixelRatio(pixelRatio);
    marks_.fill(Qt::transparent);
    QPainter painter(&marks_);
    if (gridShown_)
        drawGrid(painter);
    if (fieldSignShown_)
        drawFieldSign(painter);
}

void PictureMarks::paintEvent(QPaintEvent* event)
{
    const qreal scale = qreal(width()) / sim::kAreaWidth;
    const qreal pixelRatio = devicePixelRatioF() * scale;
    if (marks_.isNull() || marks_.devicePixelRatio() != pixelRatio)
        render(pixelRatio);
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.scale(scale, qreal(height()) / sim::kAreaHeight);
    painter.drawImage(0, 0, marks_);
}
