#pragma once

#include "FieldMap.h"

/// The built-in field map, decoded from the data made at build time. A map whose data do not add
/// up to its size comes out empty, so every lookup reads as field and the fault shows at once.
sim::PixelFieldMap builtInFieldMap();
