#pragma once

#include "ImageFieldMap.h"
#include "RayImage.h"
#include "RayTracer.h"
#include "TracedArea.h"

#include <QImage>
#include <QTest>
#include <QWidget>

/// The control of the form with the given object name; fails the test when there is none.
template <typename Control>
Control* control(const QWidget& form, const char* name)
{
    auto* found = form.findChild<Control*>(QString::fromLatin1(name));
    if (!found)
        qFatal("the form has no %s named %s", Control::staticMetaObject.className(), name);
    return found;
}

/// The rays that the tracer draws for these positions on the built-in field map, transparent elsewhere.
inline QImage tracedRays(const sim::SliderPositions& positions)
{
    RayImage rays;
    sim::TraceQuantities quantities;
    sim::TraceRays(positions, rays.target(), fieldMapFromImage(builtInFieldMapImage()), quantities);
    return rays.image().copy();
}

