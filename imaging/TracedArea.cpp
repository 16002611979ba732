/*
 * Traces the rays through the built-in picture's colours, then lays them over that same picture.
 */
#include "TracedArea.h"

#include "ImageFieldMap.h"
#include "RayImage.h"

QImage tracedArea(const sim::SliderPositions& positions)
{
    const QImage picture = builtInFieldMapImage();
    RayImage rays;
    sim::TraceQuantities quantities;
    sim::TraceRays(positions, rays.target(), fieldMapFromImage(picture), quantities);
    return rays.composedOver(picture);
}
