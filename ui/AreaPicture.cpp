#include "AreaPicture.h"

#include "AreaLayer.h"
#include "CoreText.h"
#include "FieldMap.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace AreaPicture {

namespace {

using look::caption::padding;
constexpr int kCaptionFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QFont captionFont()
{
    return CoreText::layoutFont(look::caption::pixelSize);
}

QRect captionTextRect(int width)
{
    return QRect(padding, padding, width - 2 * padding, sim::kAreaHeight);
}

} // namespace

namespace {

void addLayers(const QWidget& form, const QObject& parent, std::vector<const AreaLayer*>& layers)
{
    for (const QObject* child : parent.children())
        if (const auto* layer = qobject_cast<const AreaLayer*>(child); layer && layer->isVisibleTo(&form)) {
            layers.push_back(layer);
            addLayers(form, *layer, layers);
        }
}

} // namespace

std::vector<const AreaLayer*> layersOf(const QWidget& form)
{
    std::vector<const AreaLayer*> layers;
    addLayers(form, form, layers);
    return layers;
}

void paint(QPainter& painter, const std::vector<const AreaLayer*>& layers, qreal scale)
{
    painter.save();
    painter.setClipRect(QRectF(0, 0, sim::kAreaWidth * scale, sim::kAreaHeight * scale));
    painter.scale(scale, scale);
    for (const AreaLayer* layer : layers) {
        painter.save();
        layer->paintArea(painter, scale);
        painter.restore();
    }
    painter.restore();
}

QImage area(const std::vector<const AreaLayer*>& layers)
{
    QImage picture(sim::kAreaWidth, sim::kAreaHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    paint(painter, layers, 1.0);
    return picture;
}

int captionHeight(const QString& caption)
{
    const QFontMetrics metrics(captionFont());
    return metrics.boundingRect(captionTextRect(sim::kAreaWidth), kCaptionFlags, caption).height()
        + 2 * padding;
}

void paintCaption(QPainter& painter, const QString& caption, int width)
{
    painter.save();
    painter.fillRect(QRect(0, 0, width, captionHeight(caption)), Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(captionFont());
    painter.drawText(captionTextRect(width), kCaptionFlags, caption);
    painter.restore();
}

QImage withCaption(const std::vector<const AreaLayer*>& layers, const QString& caption)
{
    QImage picture(sim::kAreaWidth, sim::kAreaHeight + captionHeight(caption), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, area(layers));
    painter.translate(0, sim::kAreaHeight);
    paintCaption(painter, caption, sim::kAreaWidth);
    return picture;
}

void paintOnPage(QPainter& painter, const QRect& page, const std::vector<const AreaLayer*>& layers,
                 const QString& caption)
{
    const int height = sim::kAreaHeight + captionHeight(caption);
    const qreal scale = std::min(qreal(page.width()) / sim::kAreaWidth, qreal(page.height()) / height);
    painter.save();
    painter.translate(page.left() + (page.width() - sim::kAreaWidth * scale) / 2, page.top());
    paint(painter, layers, scale);
    painter.scale(scale, scale);
    painter.translate(0, sim::kAreaHeight);
    paintCaption(painter, caption, sim::kAreaWidth);
    painter.restore();
}

} // namespace AreaPicture
