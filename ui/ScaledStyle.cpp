#include "ScaledStyle.h"

#include <QApplication>

#include <cmath>

// A style of its own kind rather than the application's object: a proxy takes ownership of the
// style it wraps, and the application's must stay with the application.
ScaledStyle::ScaledStyle(qreal factor)
    : QProxyStyle(QApplication::style()->name())
    , factor_(factor)
{
}

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    return int(std::lround(QProxyStyle::pixelMetric(metric, option, widget) * factor_));
}
