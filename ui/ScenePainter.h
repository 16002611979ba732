#pragma once

#include "Scene.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <QFontMetricsF>

#include <functional>
#include <map>
#include <string>
#include <tuple>

class QTextDocument;

/// The window's one place that draws: it replays a scene of the core (sim::Scene) with QPainter.
/// Fills and frames are drawn without smoothing, lines, dots and rings smoothed, texts in the
/// layout's or the info page's font through the painter's transform, so that they are drawn at the
/// device's resolution and stay sharp at any scale; pictures are drawn into their boxes without
/// smoothing, so that each pixel becomes a sharp block.
class ScenePainter
{
public:
    /// The picture the front end holds for each sim::Picture; none where it holds none.
    using Pictures = std::function<const QImage*(sim::Picture)>;

    /// Paints on the device, the scene's coordinates mapped by `transform` (a scale and a move).
    /// `region`, in the device's coordinates, is the part a paint event asks for: pictures are drawn
    /// rectangle by rectangle inside it, which keeps the painter on its fast copy.
    ScenePainter(QPaintDevice* device, const QTransform& transform, Pictures pictures = {}, const QRegion& region = {});

    /// False when the device cannot be painted on (a printer that fails).
    bool isActive() const { return painter_.isActive(); }
    void paint(const sim::Scene& scene);
    /// A laid-out text in ink, its top-left corner at a point of the scene.
    void paint(QTextDocument& document, const QPointF& topLeft, const QColor& ink);
    /// A picture of the whole device at its pixel density, one pixel on each of the device's.
    void paint(const QImage& device);
    bool end() { return painter_.end(); }

    /// The scene as a picture of this size, one scene pixel a pixel, on white.
    static QImage image(const sim::Scene& scene, const QSize& size, const Pictures& pictures);
    static QFont font(const sim::Font& font);

private:
    void paintPicture(const sim::Primitive& primitive);
    /// Draws an image into a rectangle of the device, rectangle by rectangle of the region.
    void drawInRegion(const QRectF& target, const QImage& image);

    QPainter painter_;
    Pictures pictures_;
    QRegion region_;
    int clips_ = 0; // Clip primitives not yet undone
};

/// How the window measures a line of text in a font of a scene, as ScenePainter draws it. It keeps
/// what it measured: a scene is composed anew at every slider step, mostly of the same texts.
class QtTextMeasure final : public sim::TextMeasure
{
public:
    double width(const std::string& text, const sim::Font& font) const override;
    double lineHeight(const sim::Font& font) const override;

private:
    using FontKey = std::tuple<int, double, bool>;
    const QFontMetricsF& metrics(const sim::Font& font) const;

    mutable std::map<FontKey, QFontMetricsF> metrics_;
    mutable std::map<std::pair<FontKey, std::string>, double> widths_;
};
