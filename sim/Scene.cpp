/*
 * Builds a picture as an ordered list of primitives and works out which areas differ between two
 * such pictures. The drawing methods paint nothing; they append a Primitive with the fields its
 * kind needs. ChangedBoxes compares two lists and passes the stretch that differs to InkBoxes,
 * which splits lines into short boxes so that a long slanted ray does not claim its whole bounding
 * rectangle.
 */
#include "Scene.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sim {

namespace {

// The longest side of one of a line's ink boxes: a few tiles of a repaint.
constexpr double kLineBoxSide = 32;

bool samePoint(const AreaPoint& a, const AreaPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

Box around(AreaPoint centre, double reach)
{
    return {centre.x - reach, centre.y - reach, 2 * reach, 2 * reach};
}

// A line's points in boxes no larger than kLineBoxSide, each widened by the pen's reach; the
// boxes of neighbouring stretches share the point where one ends and the next begins.
std::vector<Box> lineBoxes(const std::vector<AreaPoint>& points, double reach)
{
    std::vector<Box> boxes;
    std::size_t start = 0;
    while (start < points.size()) {
        double left = points[start].x, right = left, top = points[start].y, bottom = top;
        std::size_t end = start + 1;
        for (; end < points.size(); ++end) {
            const AreaPoint& p = points[end];
            // The widened bounds are tested before they are kept, so a point beyond the limit
            // leaves the stretch as it was. With points at x = 0, 20 and 40 in one row the stretch
            // holds 0 and 20; the segment to 40 then widens its box to 40 before the reach is
            // added, and the next stretch starts at 40.
            const double l = std::min(left, p.x), r = std::max(right, p.x);
            const double t = std::min(top, p.y), b = std::max(bottom, p.y);
            if (r - l > kLineBoxSide || b - t > kLineBoxSide)
                break;
            left = l, right = r, top = t, bottom = b;
        }
        if (end < points.size()) {
            // The segment to the next stretch belongs to this box too.
            const AreaPoint& p = points[end];
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
        boxes.push_back({left - reach, top - reach, right - left + 2 * reach, bottom - top + 2 * reach});
        start = end;
    }
    return boxes;
}

} // namespace

bool Primitive::operator==(const Primitive& o) const
{
    // Fields are compared whatever the kind, even those it does not use. The four-iterator
    // std::equal also tells lists of different length apart.
    return kind == o.kind && box == o.box && colour == o.colour && pen == o.pen
        && std::equal(points.begin(), points.end(), o.points.begin(), o.points.end(), samePoint)
        && samePoint(centre, o.centre) && radius == o.radius && text == o.text && font == o.font && hAlign == o.hAlign
        && vAlign == o.vAlign && picture == o.picture;
}

std::vector<Box> InkBoxes(const Primitive& p)
{
    // Smoothed edges reach a pixel further.
    constexpr double smoothing = 1;
    switch (p.kind) {
    case PrimitiveKind::Polyline:
        // A miter join reaches up to twice half the pen's width beyond its point.
        return lineBoxes(p.points, p.pen.width + smoothing);
    case PrimitiveKind::Dot:
        return {around(p.centre, p.radius + smoothing)};
    case PrimitiveKind::Ring:
        // The pen lies half inside and half outside the radius: radius 10 with a pen 4 wide
        // reaches 10 + 2 + 1 = 13.
        return {around(p.centre, p.radius + p.pen.width / 2 + smoothing)};
    case PrimitiveKind::Unclip:
        return {};
    default:
        // A kind without a case above is taken to ink no more than its box, so a new kind that
        // reaches beyond it needs its own case.
        return {p.box};
    }
}

std::vector<Box> ChangedBoxes(const Scene& before, const Scene& after)
{
    const auto& a = before.primitives;
    const auto& b = after.primitives;
    std::size_t first = 0;
    while (first < a.size() && first < b.size() && a[first] == b[first])
        ++first;
    std::size_t endA = a.size(), endB = b.size();
    // Stopping at first keeps the two matches from overlapping: with A A before and A after, the
    // front match uses up one A and only the other is reported.
    while (endA > first && endB > first && a[endA - 1] == b[endB - 1])
        --endA, --endB;
    std::vector<Box> boxes;
    // Both sides count: the old ink has to go and the new ink has to appear. For a pure insertion
    // the range in before is empty.
    for (const auto* range : {&a, &b}) {
        const std::size_t end = range == &a ? endA : endB;
        for (std::size_t n = first; n < end; ++n)
            for (const Box& box : InkBoxes((*range)[n]))
                boxes.push_back(box);
    }
    return boxes;
}

void Scene::fill(const Box& box, Rgba colour)
{
    Primitive p;
    p.kind = PrimitiveKind::Fill;
    p.box = box;
    p.colour = colour;
    primitives.push_back(std::move(p));
}

void Scene::frame(const Box& box, const Pen& pen)
{
    Primitive p;
    p.kind = PrimitiveKind::Frame;
    p.box = box;
    p.pen = pen;
    primitives.push_back(std::move(p));
}

void Scene::polyline(std::vector<AreaPoint> points, const Pen& pen)
{
    Primitive p;
    p.kind = PrimitiveKind::Polyline;
    p.points = std::move(points);
    p.pen = pen;
    primitives.push_back(std::move(p));
}

void Scene::line(AreaPoint from, AreaPoint to, const Pen& pen)
{
    polyline({from, to}, pen);
}

void Scene::dot(AreaPoint centre, double radius, Rgba colour)
{
    Primitive p;
    p.kind = PrimitiveKind::Dot;
    p.centre = centre;
    p.radius = radius;
    p.colour = colour;
    primitives.push_back(std::move(p));
}

void Scene::ring(AreaPoint centre, double radius, const Pen& pen)
{
    Primitive p;
    p.kind = PrimitiveKind::Ring;
    p.centre = centre;
    p.radius = radius;
    p.pen = pen;
    primitives.push_back(std::move(p));
}

void Scene::text(std::string text, const Font& font, Rgba colour, const Box& box, HAlign h, VAlign v)
{
    Primitive p;
    p.kind = PrimitiveKind::Text;
    p.text = std::move(text);
    p.font = font;
    p.colour = colour;
    p.box = box;
    p.hAlign = h;
    p.vAlign = v;
    primitives.push_back(std::move(p));
}

void Scene::image(Picture picture, const Box& box)
{
    Primitive p;
    p.kind = PrimitiveKind::Image;
    p.picture = picture;
    p.box = box;
    primitives.push_back(std::move(p));
}

void Scene::clip(const Box& box)
{
    Primitive p;
    p.kind = PrimitiveKind::Clip;
    p.box = box;
    primitives.push_back(std::move(p));
}

void Scene::unclip()
{
    Primitive p;
    p.kind = PrimitiveKind::Unclip;
    primitives.push_back(std::move(p));
}

void Scene::append(const Scene& other, double dx, double dy)
{
    // Each primitive is copied, so other stays as it is; it must not be this scene, because
    // push_back may move the list being walked.
    for (Primitive p : other.primitives) {
        // Box and centre move whatever the kind, so a Clip travels with the contents it cuts.
        p.box.x += dx;
        p.box.y += dy;
        p.centre.x += dx;
        p.centre.y += dy;
        for (AreaPoint& point : p.points) {
            point.x += dx;
            point.y += dy;
        }
        primitives.push_back(std::move(p));
    }
}

} // namespace sim
