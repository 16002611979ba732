#pragma once

#include "InstrumentTexts.h"

#include <QString>

/// The values under the sliders as the window's rich text: the core's texts (sim::MeasurementTexts)
/// laid out as lines, a table of the five rays, the screen's lines and the focus in bold.
QString measurementHtml(const sim::MeasurementTexts& texts);
