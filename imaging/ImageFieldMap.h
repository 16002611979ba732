#pragma once

#include "FieldMap.h"

#include <QImage>

/// The built-in field map picture, 720 × 570, as embedded in the program.
QImage builtInFieldMapImage();

/// The pixels of a picture as a field map, colour values laid out as $00BBGGRR.
/// Any alpha channel is ignored; a null picture gives an empty map.
sim::PixelFieldMap fieldMapFromImage(const QImage& picture);
