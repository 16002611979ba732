#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// Saves a file of the window (a picture, a table) whole or not at all: a failed write, also of the
/// last byte, leaves neither the file nor a temporary one, and an older file of that name stays.
/// Returns nothing when saved, else why not in words for the user, as a sentence with its full stop:
/// German where the program knows the cause (a full disk, a folder or a pipe nobody reads in the
/// file's place), otherwise the system's own. A pipe or a device in the file's place is written
/// into, never replaced.
std::optional<QString> saveWholeFile(const QString& path, const QByteArray& bytes);
