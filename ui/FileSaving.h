#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// Saves a file of the window (a picture, a table) whole or not at all: a failed write, also of the
/// last byte, leaves neither the file nor a temporary one, and an older file of that name stays.
/// Returns nothing when saved, else why not in words for the user: German where the program knows
/// the cause (a full disk), otherwise the system's own.
std::optional<QString> saveWholeFile(const QString& path, const QByteArray& bytes);
