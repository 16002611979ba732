/*
 * Turns a picture file or its bytes into an image of the field map's exact size, or into a text
 * saying why it cannot. The overload for bytes wraps them in a buffer and calls the one for a
 * reader, so both apply the same checks.
 */
#include "FieldMapPicture.h"

#include "FieldMap.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace {

QString unreadable(const QImageReader& reader)
{
    return QStringLiteral("not a picture that can be read (%1)").arg(reader.errorString());
}

QString wrongSize(QSize size)
{
    return QStringLiteral("is %1 × %2 pixels; a field map must be %3 × %4")
        .arg(size.width()).arg(size.height())
        .arg(sim::kAreaWidth).arg(sim::kAreaHeight);
}

} // namespace

std::optional<QImage> readFieldMapPicture(QImageReader& reader, QString& problem)
{
    const QSize areaSize(sim::kAreaWidth, sim::kAreaHeight);
    // An orientation noted in the file must not turn the picture: a pixel's place is the field's
    // place.
    reader.setAutoTransform(false);
    const QSize declared = reader.size();
    if (!reader.canRead()) {
        problem = unreadable(reader);
        return std::nullopt;
    }
    if (declared.isValid() && declared != areaSize) {
        problem = wrongSize(declared);
        return std::nullopt;
    }
    // canRead looks only at the head, so a file cut short may fail here.
    const QImage picture = reader.read();
    if (picture.isNull()) {
        problem = unreadable(reader);
        return std::nullopt;
    }
    // A format that declares no size in its header is checked once decoded.
    if (picture.size() != areaSize) {
        problem = wrongSize(picture.size());
        return std::nullopt;
    }
    return picture;
}

std::optional<QImage> readFieldMapPicture(const QByteArray& data, QString& problem)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // The reader keeps only a pointer to the buffer, which has to outlive it.
    QImageReader reader(&buffer);
    return readFieldMapPicture(reader, problem);
}
