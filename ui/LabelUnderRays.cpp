#include "LabelUnderRays.h"

#include "SceneWidget.h"

#include <QPaintEvent>

#include <algorithm>

LabelUnderRays::LabelUnderRays(QWidget* parent)
    : QLabel(parent)
{
}

void LabelUnderRays::setRays(const SceneWidget* overlay)
{
    for (const SceneWidget* layer : layers_)
        disconnect(layer, nullptr, this, nullptr);
    layers_.clear();
    if (overlay)
        follow(overlay);
    update();
}

void LabelUnderRays::addLayer(const SceneWidget* layer)
{
    follow(layer);
    update();
}

void LabelUnderRays::follow(const SceneWidget* layer)
{
    layers_.push_back(layer);
    connect(layer, &SceneWidget::repainting, this,
            [this, layer](const QRegion& region) { repaintUnder(layer, region); });
    connect(layer, &QObject::destroyed, this, [this, layer] {
        layers_.erase(std::remove(layers_.begin(), layers_.end(), layer), layers_.end());
    });
}

QPoint LabelUnderRays::layerOrigin(const SceneWidget* layer) const
{
    return layer->mapTo(window(), QPoint()) - mapTo(window(), QPoint());
}

// Being opaque, the label is left out when a layer below it repaints, so it has to be told.
void LabelUnderRays::repaintUnder(const SceneWidget* layer, const QRegion& layerRegion)
{
    const QRegion changed = layerRegion.translated(layerOrigin(layer)) & rect();
    if (!changed.isEmpty())
        update(changed);
}

void LabelUnderRays::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // Drawn exactly as each layer draws itself, so that the rays and marks meet at the label's edges.
    for (const SceneWidget* layer : layers_) {
        if (layer->isHidden())
            continue;
        const QPoint origin = layerOrigin(layer);
        const QTransform transform = layer->sceneTransform() * QTransform::fromTranslate(origin.x(), origin.y());
        ScenePainter painter(this, transform, layer->pictures(), event->region());
        painter.paint(layer->scene());
    }
}
