#pragma once

#include <QImage>
#include <QString>

#include <optional>

class QByteArray;
class QImageReader;

/// Reads a field-map picture, which must be exactly 720 × 570 pixels. The declared size is checked
/// before decoding, so a file that claims to be huge is never decoded. On failure returns nothing
/// and sets problem to what is wrong, e.g. "is 640 × 480 pixels; a field map must be 720 × 570".
std::optional<QImage> readFieldMapPicture(QImageReader& reader, QString& problem);

/// The same for a picture held in memory, such as the contents of a file.
std::optional<QImage> readFieldMapPicture(const QByteArray& data, QString& problem);
