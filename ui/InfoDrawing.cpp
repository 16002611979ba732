/*
 * One trace gives both the picture and the points. Only the picture is cut, so the points stay in
 * the coordinates of the whole area.
 */
#include "InfoDrawing.h"

#include "ImageFieldMap.h"
#include "InfoFigures.h"
#include "RayImage.h"

InfoDrawing infoDrawing(const sim::SliderPositions& positions)
{
    const QImage picture = builtInFieldMapImage();
    RayImage rayImage;
    sim::RayRecorder recorder(&rayImage.target());
    sim::TraceQuantities quantities;
    sim::TraceRays(positions, recorder, fieldMapFromImage(picture), quantities);
    const sim::AreaRect area = sim::InfoDrawingArea();
    return {rayImage.composedOver(picture).copy(area.x, area.y, area.w, area.h), recorder.rays()};
}
