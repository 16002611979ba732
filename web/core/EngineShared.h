#pragma once

#include "FieldMap.h"
#include "NumberFormat.h"

/// What the engine's parts share: the built-in field map, decoded once, and how numbers are written
/// for the page's reader (set by bw_set_decimal_separator).
const sim::PixelFieldMap& engineFieldMap();
const sim::NumberStyle& engineNumberStyle();
