#pragma once

#include "TracedPath.h"

#include <string>
#include <vector>

namespace sim {

/// A picture as a list of drawing primitives, composed by the core and replayed by each front end
/// (QPainter in the window, Canvas 2D in the page) in one place. The core decides what is drawn,
/// where, in which pen and font; a replayer only maps the primitives onto its painter.
///
/// Coordinates are those of the picture the scene belongs to (area pixels for the simulation area,
/// screen pixels for the projector's strip), with pixel (x, y) covering [x, x + 1) × [y, y + 1):
/// the core has already added the half pixel that puts a point at a pixel's centre.

/// A colour with its opacity, 0 to 255 each.
struct Rgba
{
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 255;

    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

/// A rectangle.
struct Box
{
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    double right() const { return x + w; }
    double bottom() const { return y + h; }
    bool overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    bool operator==(const Box& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

/// The font families of data/look.json: the layout's (fonts.layout) and the info page's (fonts.page).
enum class FontFamily
{
    Layout,
    Page,
};

struct Font
{
    FontFamily family = FontFamily::Layout;
    double pixelSize = 12;
    bool bold = false;

    bool operator==(const Font& o) const { return family == o.family && pixelSize == o.pixelSize && bold == o.bold; }
};

enum class LineCap
{
    Flat,
    Round,
    Square,
};

enum class LineJoin
{
    Miter,
    Round,
    Bevel,
};

struct Pen
{
    Rgba colour;
    double width = 1;
    LineCap cap = LineCap::Flat;
    LineJoin join = LineJoin::Miter;

    bool operator==(const Pen& o) const
    {
        return colour == o.colour && width == o.width && cap == o.cap && join == o.join;
    }
};

/// How a text lies in its box.
enum class HAlign
{
    Left,
    Centre,
    Right,
};

enum class VAlign
{
    Top,
    Middle,
    Bottom,
};

/// The pictures a front end holds and a scene shows by name: they are pixels, not drawings.
enum class Picture
{
    FieldMap, ///< the field map, 720 × 570
    Rays,     ///< the rays as the tracer drew them, transparent elsewhere, 720 × 570
    InfoFocus, ///< the info page's first drawing (its part of the area, info.drawingArea)
    InfoFan,   ///< the info page's second drawing
    BeamCloud, ///< the beam's cloud, 720 × 570, as FillBeamCloud fills it (Beam.h); transparent elsewhere
};

enum class PrimitiveKind
{
    Fill,     ///< box filled with colour, without smoothing
    Frame,    ///< the outline of box in pen, its line inside the box
    Polyline, ///< points joined by straight lines in pen
    Dot,      ///< a disc of radius around centre, filled with colour
    Ring,     ///< a circle of radius around centre in pen
    Text,     ///< text in font and colour, placed in box by hAlign and vAlign; one line
    Image,    ///< picture scaled into box, without smoothing
    Clip,     ///< what follows is drawn only inside box, until the matching Unclip
    Unclip,
};

/// One drawing primitive. Only the members its kind names are used.
struct Primitive
{
    PrimitiveKind kind = PrimitiveKind::Fill;
    Box box;
    Rgba colour;
    Pen pen;
    std::vector<AreaPoint> points;
    AreaPoint centre{0, 0};
    double radius = 0;
    std::string text;
    Font font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    Picture picture = Picture::FieldMap;

    bool operator==(const Primitive& o) const;
    bool operator!=(const Primitive& o) const { return !(*this == o); }
};

/// A picture to replay, in drawing order.
struct Scene
{
    std::vector<Primitive> primitives;

    void fill(const Box& box, Rgba colour);
    void frame(const Box& box, const Pen& pen);
    void polyline(std::vector<AreaPoint> points, const Pen& pen);
    void line(AreaPoint from, AreaPoint to, const Pen& pen);
    void dot(AreaPoint centre, double radius, Rgba colour);
    void ring(AreaPoint centre, double radius, const Pen& pen);
    void text(std::string text, const Font& font, Rgba colour, const Box& box, HAlign h = HAlign::Left,
              VAlign v = VAlign::Top);
    void image(Picture picture, const Box& box);
    void clip(const Box& box);
    void unclip();
    /// Appends another scene's primitives, moved by (dx, dy).
    void append(const Scene& other, double dx = 0, double dy = 0);

    bool empty() const { return primitives.empty(); }
};

/// Where a primitive may put ink, in the scene's coordinates: its box, what a dot or a ring covers,
/// and along a line boxes of a few pixels each, so that a repaint need not take the whole span of a
/// bent line. A line's boxes reach its pen's width beyond its points, for its caps, joins and
/// smoothing; a text's box is where the core placed it.
std::vector<Box> InkBoxes(const Primitive& primitive);

/// What a front end must paint anew when its scene changes from `before` to `after`: the ink boxes
/// of the primitives that are in one and not in the other, their common beginning and end left
/// out. None when the scenes are alike.
std::vector<Box> ChangedBoxes(const Scene& before, const Scene& after);

/// How a front end measures a line of text in a font, as it will draw it: the core places texts
/// by these measures, so that none covers another whatever fonts the machine has.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    /// The advance width of the text.
    virtual double width(const std::string& text, const Font& font) const = 0;
    /// The height of a line: the font's ascent and descent.
    virtual double lineHeight(const Font& font) const = 0;
};

/// A colour of data/look.json: [r, g, b] or [r, g, b, a].
template <typename List> Rgba ColourOf(const List& c)
{
    return {int(c[0]), int(c[1]), int(c[2]), c.size() > 3 ? int(c[3]) : 255};
}

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

} // namespace sim
