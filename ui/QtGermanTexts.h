#pragma once

#include <QString>

/// Loads Qt's own German translations (qtbase_de.qm) from the given folder, by default the one
/// Qt's translations are installed in, so that every text Qt itself shows (a slider's context
/// menu, for one) is German whatever the system language. False, and nothing changed, when the
/// file is missing or unreadable.
bool installQtGermanTexts(const QString& folder = QString());
