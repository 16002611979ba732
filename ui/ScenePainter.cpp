/*
 * Replays a scene's primitives in list order with one QPainter, whose transform maps scene
 * coordinates onto the device. Small converters turn the core's boxes, points, colours and pens
 * into Qt's. Pictures, whether named by a scene or covering the whole device, go through
 * drawInRegion, which works in device coordinates without the transform and reads the count of
 * open clips to know whether it may set clips of its own. QtTextMeasure takes its fonts from
 * ScenePainter::font, so that it measures the font that is drawn, and keeps both metrics and
 * widths.
 */
#include "ScenePainter.h"

#include "CoreText.h"

#include <QFontMetricsF>
#include <QTextDocument>

#include <utility>

using CoreText::qs;

namespace {

QColor colourOf(const sim::Rgba& c)
{
    return QColor(c.r, c.g, c.b, c.a);
}

QRectF rectOf(const sim::Box& box)
{
    return QRectF(box.x, box.y, box.w, box.h);
}

QPointF pointOf(const sim::AreaPoint& p)
{
    return QPointF(p.x, p.y);
}

QPen penOf(const sim::Pen& pen)
{
    // Indexed by the enum's value, so the order must match the core's cap and join enums, and a
    // value added there needs an entry here.
    const Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
    const Qt::PenJoinStyle joins[] = {Qt::MiterJoin, Qt::RoundJoin, Qt::BevelJoin};
    return QPen(colourOf(pen.colour), pen.width, Qt::SolidLine, caps[int(pen.cap)], joins[int(pen.join)]);
}

int alignmentOf(const sim::Primitive& text)
{
    // Indexed by the enum's value, like the pen's tables; drawText takes one horizontal and one
    // vertical flag combined.
    const int h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const int v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return h[int(text.hAlign)] | v[int(text.vAlign)];
}

} // namespace

ScenePainter::ScenePainter(QPaintDevice* device, const QTransform& transform, Pictures pictures, const QRegion& region)
    : painter_(device)
    , pictures_(std::move(pictures))
    , region_(region)
{
    painter_.setTransform(transform);
}

QFont ScenePainter::font(const sim::Font& font)
{
    // Rounded to whole pixels: 12.4 and 12.0 give the same font, though QtTextMeasure keeps them
    // under separate keys.
    const int pixels = qRound(font.pixelSize);
    return font.family == sim::FontFamily::Page ? CoreText::font(look::fonts::page, pixels, font.bold)
                                                : CoreText::layoutFont(pixels, font.bold);
}

void ScenePainter::paint(const sim::Scene& scene)
{
    for (const sim::Primitive& p : scene.primitives) {
        const bool smoothed = p.kind == sim::PrimitiveKind::Polyline || p.kind == sim::PrimitiveKind::Dot
            || p.kind == sim::PrimitiveKind::Ring;
        // Set anew for each primitive, since the hint otherwise stays on from the one before.
        painter_.setRenderHint(QPainter::Antialiasing, smoothed);
        switch (p.kind) {
        case sim::PrimitiveKind::Fill:
            painter_.fillRect(rectOf(p.box), colourOf(p.colour));
            break;
        case sim::PrimitiveKind::Frame: {
            // Four strips inside the box, so that the line lies exactly within it at any scale.
            const QRectF b = rectOf(p.box);
            const qreal w = p.pen.width;
            const QColor ink = colourOf(p.pen.colour);
            painter_.fillRect(QRectF(b.left(), b.top(), b.width(), w), ink);
            painter_.fillRect(QRectF(b.left(), b.bottom() - w, b.width(), w), ink);
            painter_.fillRect(QRectF(b.left(), b.top() + w, w, b.height() - 2 * w), ink);
            painter_.fillRect(QRectF(b.right() - w, b.top() + w, w, b.height() - 2 * w), ink);
            break;
        }
        case sim::PrimitiveKind::Polyline: {
            QPolygonF line;
            line.reserve(qsizetype(p.points.size()));
            for (const sim::AreaPoint& point : p.points)
                line << pointOf(point);
            painter_.setPen(penOf(p.pen));
            painter_.setBrush(Qt::NoBrush);
            painter_.drawPolyline(line);
            break;
        }
        case sim::PrimitiveKind::Dot:
            // Without a pen the disc ends at its radius; a pen left from an earlier primitive
            // would add an outline.
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(colourOf(p.colour));
            painter_.drawEllipse(pointOf(p.centre), p.radius, p.radius);
            break;
        case sim::PrimitiveKind::Ring:
            painter_.setPen(penOf(p.pen));
            // A brush left from an earlier dot would fill the ring.
            painter_.setBrush(Qt::NoBrush);
            painter_.drawEllipse(pointOf(p.centre), p.radius, p.radius);
            break;
        case sim::PrimitiveKind::Text:
            painter_.setFont(font(p.font));
            painter_.setPen(colourOf(p.colour));
            painter_.drawText(rectOf(p.box), alignmentOf(p), qs(p.text));
            break;
        case sim::PrimitiveKind::Image:
            paintPicture(p);
            break;
        case sim::PrimitiveKind::Clip:
            // The saved state holds the clip that was in force before, which Unclip brings back;
            // intersecting keeps a nested clip inside the outer one.
            painter_.save();
            painter_.setClipRect(rectOf(p.box), Qt::IntersectClip);
            ++clips_;
            break;
        case sim::PrimitiveKind::Unclip:
            // An Unclip with no open Clip is passed over, so that restore never outruns save.
            if (clips_ > 0) {
                painter_.restore();
                --clips_;
            }
            break;
        }
    }
}

// The picture's box is mapped onto the device by hand and drawn with the painter untransformed:
// a transformed painter would leave the fast copy (at scale 1) and the fast enlargement for a
// general path that takes several times as long.
void ScenePainter::paintPicture(const sim::Primitive& p)
{
    const QImage* picture = pictures_ ? pictures_(p.picture) : nullptr;
    if (!picture)
        return;
    drawInRegion(painter_.transform().mapRect(rectOf(p.box)), *picture);
}

void ScenePainter::paint(const QImage& device)
{
    // In device-independent units: an image 200 pixels wide at a ratio of 2 fills a target 100
    // wide, which is 200 pixels again on a device of that ratio.
    drawInRegion(QRectF(QPointF(0, 0), device.deviceIndependentSize()), device);
}

void ScenePainter::drawInRegion(const QRectF& target, const QImage& image)
{
    const QRectF source(image.rect());
    painter_.save();
    // The target is already in device coordinates; with the scene's transform still set it would
    // be mapped twice.
    painter_.resetTransform();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // setClipRect replaces the clip in force, so drawing by rectangles would lose a scene's open
    // Clip. While one is open, the image is drawn in one call under it.
    if (clips_ == 0 && region_.rectCount() > 1) {
        // Each rectangle on its own: with a simple clip the painter copies just that part, where one
        // complex clip over the whole picture would cost many times more.
        for (const QRect& rect : region_) {
            painter_.setClipRect(rect);
            painter_.drawImage(target, image, source);
        }
    } else {
        painter_.drawImage(target, image, source);
    }
    painter_.restore();
}

void ScenePainter::paint(QTextDocument& document, const QPointF& topLeft, const QColor& ink)
{
    // A document paints its text in the painter's pen colour.
    painter_.save();
    painter_.setPen(ink);
    painter_.translate(topLeft);
    document.drawContents(&painter_);
    painter_.restore();
}

QImage ScenePainter::image(const sim::Scene& scene, const QSize& size, const Pictures& pictures)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ScenePainter painter(&picture, QTransform(), pictures);
    painter.paint(scene);
    // The return value is made before the local painter is destroyed, so painting must be ended
    // here first.
    painter.end();
    return picture;
}

namespace {

// Enough for every text a lesson shows many times; the readings' texts are many, so the store is
// emptied when it grows beyond this.
constexpr std::size_t kMostWidthsKept = 2000;

} // namespace

// The reference stays valid while more fonts are added: a std::map does not move its entries, and
// none are removed.
const QFontMetricsF& QtTextMeasure::metrics(const sim::Font& font) const
{
    // The key holds the fields that ScenePainter::font reads; another field that changes the font
    // must join it here and in width().
    const FontKey key{int(font.family), font.pixelSize, font.bold};
    auto found = metrics_.find(key);
    if (found == metrics_.end())
        found = metrics_.emplace(key, QFontMetricsF(ScenePainter::font(font))).first;
    return found->second;
}

double QtTextMeasure::width(const std::string& text, const sim::Font& font) const
{
    auto key = std::make_pair(FontKey{int(font.family), font.pixelSize, font.bold}, text);
    if (const auto found = widths_.find(key); found != widths_.end())
        return found->second;
    // Emptied whole, without tracking which texts are in use: with 2000 widths kept, the next new
    // text clears them, and those still shown are measured again when next asked for.
    if (widths_.size() >= kMostWidthsKept)
        widths_.clear();
    const double width = metrics(font).horizontalAdvance(qs(text));
    widths_.emplace(std::move(key), width);
    return width;
}

double QtTextMeasure::lineHeight(const sim::Font& font) const
{
    return metrics(font).height();
}
