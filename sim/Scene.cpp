#include "Scene.h"

#include <utility>

namespace sim {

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
    for (Primitive p : other.primitives) {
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
