/*
 * Checks that AreaPixels, used as the tracer's target, shows blue rays over the colours of the
 * field map. The reference is the same run traced into a zeroed plain raster and compared pixel by
 * pixel. takeChanged is called before a step to discard earlier changes and after it to read the
 * rectangle of that step alone.
 */
#include "AreaPixels.h"

#include "RasterTarget.h"
#include "RayTracer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sim;

namespace {

constexpr std::uint32_t kBlueRgba = 0xFFFF0000u; // R, G, B, A bytes: 0, 0, 255, 255
constexpr std::uint32_t kWhiteRgba = 0xFFFFFFFFu;

PixelFieldMap magnet()
{
    PixelFieldMap map = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
    for (int y = 20; y < 240; ++y)
        for (int x = 400; x < 700; ++x)
            map.setPixel(x, y, RGB(184, 184, 184));
    return map;
}

// The pixels bahnwender-trace --png sets for a run: 0 where no ray is.
std::vector<std::uint32_t> tracedAlone(const FieldMap& map, const SliderPositions& positions)
{
    std::vector<std::uint32_t> rays(std::size_t(kAreaWidth) * kAreaHeight, 0u);
    RasterTarget raster(rays.data(), kAreaWidth, kAreaHeight, kAreaWidth);
    TraceQuantities q;
    TraceRays(positions, raster, map, q);
    return rays;
}

// Pixels are indexed row by row. The right and bottom edges are exclusive, so a rectangle at x = 0
// with w = 10 holds columns 0 to 9.
bool inside(const AreaPixels::Rect& r, int index)
{
    const int x = index % kAreaWidth, y = index / kAreaWidth;
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

} // namespace

TEST(AreaPixels, ShowsTheRaysExactlyAsTheTracerDrawsThemOverTheBackground)
{
    const PixelFieldMap map = magnet();
    AreaPixels area(map);
    area.takeChanged();
    TraceQuantities q;
    // Both runs go into the same area, so the second passes only if the first run's rays have
    // given way to the ground again.
    for (const SliderPositions positions : {SliderPositions{2013, 300, 100}, SliderPositions{1000, 0, 0}}) {
        TraceRays(positions, area, map, q);
        const AreaPixels::Rect changed = area.takeChanged();
        const std::vector<std::uint32_t> rays = tracedAlone(map, positions);
        for (std::size_t n = 0; n < rays.size(); ++n) {
            const std::uint32_t ground = map.Pixels(int(n % kAreaWidth), int(n / kAreaWidth)) == clWhite ? kWhiteRgba : 0xFFB8B8B8u;
            ASSERT_EQ(area.pixels()[n], rays[n] ? kBlueRgba : ground) << "pixel " << n;
            if (rays[n])
                ASSERT_TRUE(inside(changed, int(n)));
        }
    }
}

TEST(AreaPixels, ComposesAChangedBackgroundUnderTheRays)
{
    const PixelFieldMap map = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
    AreaPixels area(map);
    TraceQuantities q;
    TraceRays({0, 0, 0}, area, map, q);
    const std::size_t onRay = std::size_t(92) * kAreaWidth + 95;
    const std::size_t offRay = std::size_t(10) * kAreaWidth + 10;
    area.background()[onRay] = area.background()[offRay] = 0xFF000000u;
    // Discards the rectangle left by tracing, so the full width expected at the end can only come
    // from compose.
    area.takeChanged();
    area.compose({0, 0, kAreaWidth, kAreaHeight});
    EXPECT_EQ(area.pixels()[onRay], kBlueRgba);
    EXPECT_EQ(area.pixels()[offRay], 0xFF000000u);
    EXPECT_EQ(area.takeChanged().w, kAreaWidth);
}
