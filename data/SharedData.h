#pragma once

// What both editions show, as compile-time constants: texts:: from de.json (SharedTexts.h) and
// look:: from look.json (SharedLook.h), both made by generate.py in the build folder. A key renamed
// or removed in a JSON file fails the compile of the code that uses it, with the key's name.
#include "SharedLook.h"
#include "SharedTexts.h"
