#pragma once

#include <QString>
#include <QStringList>

/// The German texts that the window shares with the browser edition, read once from data/de.json
/// (built into the program's resources). Texts that belong to one control stay in Unit1.ui.
namespace Texts {

/// The text at a dotted path such as "info.title". A path that is not in the file is a fault of
/// the build: it is reported on the console and the path itself is returned, so it shows.
QString text(const char* path);

/// The texts of the list at a dotted path such as "info.paragraphs", empty for a missing path.
QStringList list(const char* path);

} // namespace Texts
