#pragma once

#include "RasterTarget.h"

#include <QImage>

/// A transparent image of the simulation area that the tracer draws its rays into.
/// It owns the image; target() draws into it, and Refresh on the target makes it transparent again.
class RayImage
{
public:
    RayImage();
    RayImage(const RayImage&) = delete;
    RayImage& operator=(const RayImage&) = delete;

    sim::DrawingTarget& target() { return target_; }
    const QImage& image() const { return image_; }

    /// The simulation area as the window shows it: the picture with these rays over it.
    QImage composedOver(const QImage& fieldMap) const;

private:
    QImage image_;
    sim::RasterTarget target_;
};
