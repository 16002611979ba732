// "Kreisbahn" and "Konstruktion" as the area's scene composes them from a lesson over the built-in
// field map: nothing of the picture changes while they are off, and what they draw is PathGeometry's.
#include "AreaScene.h"
#include "ImageFieldMap.h"
#include "InstrumentTexts.h"
#include "Lesson.h"
#include "RayStyle.h"
#include "SharedData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace sim;

namespace {

// Every character 0.6 of the pixel size wide: enough to place texts without a font.
class EvenMeasure final : public TextMeasure
{
public:
    double width(const std::string& text, const Font& font) const override
    {
        return 0.6 * font.pixelSize * double(text.size());
    }
    double lineHeight(const Font& font) const override { return 1.2 * font.pixelSize; }
};

const EvenMeasure kMeasure;

// The lesson keeps its rays itself; the picture they are drawn on plays no part here.
class NoPicture final : public DrawingTarget
{
public:
    void Refresh() override {}
    void SetPen(int, TColor) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
};

const PixelFieldMap& builtInMap()
{
    static const PixelFieldMap map = fieldMapFromImage(builtInFieldMapImage());
    return map;
}

struct ShownLesson
{
    Lesson lesson{builtInMap()};
    NoPicture target;

    explicit ShownLesson(const SliderPositions& positions, LessonOptions options = {})
    {
        lesson.setOptions(options);
        lesson.setPositions(positions);
        lesson.trace(target);
    }
    Scene area(const AreaDisplay& display = {})
    {
        AreaContent form;
        form.numberStyle = NumberStyle{","};
        return ComposeArea(lesson.areaContent(form), display, kMeasure);
    }
    Measurements measured() { return lesson.measurements(); }
};

LessonOptions with(bool LessonOptions::*option, bool coloured = false)
{
    LessonOptions options;
    options.*option = true;
    options.coloursByMomentum = coloured;
    return options;
}

std::vector<const Primitive*> ofKind(const Scene& scene, PrimitiveKind kind)
{
    std::vector<const Primitive*> found;
    for (const Primitive& p : scene.primitives)
        if (p.kind == kind)
            found.push_back(&p);
    return found;
}

struct OffCase
{
    const char* name;
    bool LessonOptions::*option;
    SliderPositions positions;
    bool coloured;
};

class DrawingSwitchedOff : public testing::TestWithParam<OffCase>
{
};

// Switched on and off again, the area is exactly what it was: the drawings add and leave nothing else.
TEST_P(DrawingSwitchedOff, LeavesTheAreaAsItWas)
{
    const OffCase& c = GetParam();
    LessonOptions off;
    off.coloursByMomentum = c.coloured;
    ShownLesson run(c.positions, off);
    const Scene before = run.area();
    run.lesson.setOptions(with(c.option, c.coloured));
    const Scene on = run.area();
    EXPECT_GT(on.primitives.size(), before.primitives.size());
    run.lesson.setOptions(off);
    EXPECT_TRUE(run.area().primitives == before.primitives);
}

INSTANTIATE_TEST_SUITE_P(Drawings, DrawingSwitchedOff,
                         testing::Values(OffCase{"Circle", &LessonOptions::circle, {2013, 0, 100}, false},
                                         OffCase{"CircleOfEveryRay", &LessonOptions::circle, {2013, 300, 0}, true},
                                         OffCase{"Construction", &LessonOptions::construction, {2013, 0, 100}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each circle is PathGeometry's, in its ray's colour, its length written in that colour beside its
// radius, below the lengths before where it would cover them.
TEST(DrawingsScene, CirclesArePathGeometrysInTheirRaysPens)
{
    for (const bool coloured : {false, true}) {
        ShownLesson run({2013, 300, 0}, with(&LessonOptions::circle, coloured));
        const Measurements m = run.measured();
        const std::vector<CircleDrawing> circles = CircleDrawings(m, run.lesson.shown()->paths, coloured);
        ASSERT_EQ(circles.size(), coloured ? std::size_t(kRayCount) : 1u);
        const Scene scene = run.area();
        const auto rings = ofKind(scene, PrimitiveKind::Ring);
        ASSERT_EQ(rings.size(), circles.size());
        std::vector<Box> labels;
        for (std::size_t n = 0; n < circles.size(); ++n) {
            const CircleDrawing& d = circles[n];
            EXPECT_EQ(rings[n]->radius, d.circle.radius);
            EXPECT_EQ(rings[n]->centre.x, d.circle.centre.x + 0.5);
            EXPECT_EQ(rings[n]->centre.y, d.circle.centre.y + 0.5);
            const TColor pen = RayColour(d.ray - 1, coloured, clBlue, true);
            EXPECT_EQ(rings[n]->pen.colour.r, redOf(pen));
            EXPECT_EQ(rings[n]->pen.colour.b, blueOf(pen));
            const std::string length = CircleRadiusText(d.circle.radius, NumberStyle{","});
            const auto text = std::find_if(scene.primitives.begin(), scene.primitives.end(),
                                           [&](const Primitive& p) { return p.text == length; });
            ASSERT_NE(text, scene.primitives.end()) << length;
            EXPECT_TRUE(text->colour == (Rgba{redOf(pen), greenOf(pen), blueOf(pen), 255})) << "in the ray's colour";
            if (n == 0)
                EXPECT_LT(std::abs(text->box.y + text->box.h / 2 - (d.label.y + 0.5)), 1.0) << "beside the radius";
            for (const Box& other : labels)
                EXPECT_FALSE(text->box.overlaps(other)) << length << " covers another length";
            labels.push_back(text->box);
        }
    }
}

// At the focusing setting the image point is where the focus finder puts it, under the magnet near
// row 300, and it lies on the line from the source through the centre.
TEST(DrawingsScene, ConstructionEndsAtTheFocusUnderTheMagnet)
{
    ShownLesson run({2013, 0, 100}, with(&LessonOptions::construction));
    const Measurements m = run.measured();
    ASSERT_TRUE(m.focus);
    const Scene drawings = ComposeDrawings(run.lesson.areaContent({}), {}, kMeasure);
    const auto dots = ofKind(drawings, PrimitiveKind::Dot);
    ASSERT_EQ(dots.size(), 3u) << "source, centre, image";
    const AreaPoint image = dots[2]->centre;
    EXPECT_NEAR(image.y - 0.5, m.focus->row, 0.5);
    EXPECT_NEAR(image.y, 300, 15);
    EXPECT_NEAR(dots[0]->centre.x - 0.5, 100, 0.5) << "the source is the model origin";
    const auto lines = ofKind(drawings, PrimitiveKind::Polyline);
    ASSERT_EQ(lines.size(), std::size_t(kRayCount) + 1);
    for (std::size_t r = 0; r < std::size_t(kRayCount); ++r) {
        const AreaPoint end = lines[r]->points.back();
        EXPECT_LT(std::hypot(end.x - image.x, end.y - image.y), m.focus->widthMm + 1) << "exit ray " << r + 1;
    }
}

// A beam that is not imaged (a spread of momenta) has no construction: the area stays as without it.
TEST(DrawingsScene, NoConstructionWithoutAnImage)
{
    ShownLesson run({2013, 300, 100}, with(&LessonOptions::construction));
    EXPECT_FALSE(run.lesson.areaContent({}).construction);
    EXPECT_TRUE(ComposeDrawings(run.lesson.areaContent({}), {}, kMeasure).empty());
}

} // namespace
