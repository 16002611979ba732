#include "WholeFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QStorageInfo>

namespace {

// A disk without room for the bytes, however the system words the failed write.
bool noRoomFor(const QString& path, qint64 size)
{
    QStorageInfo disk(QFileInfo(path).absolutePath());
    return disk.isValid() && disk.bytesAvailable() < size;
}

} // namespace

bool writeAll(QIODevice& device, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = device.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

WholeFileResult writeWholeFile(const QString& path, const QByteArray& bytes)
{
    WholeFileResult result;
    QSaveFile file(path);
    // Unbuffered, every write goes to the disk at once and a failed one is seen by the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.reason = file.errorString();
        return result;
    }
    const bool allWritten = writeAll(file, bytes) && file.flush();
    if (!allWritten) {
        result.reason = file.errorString();
        file.cancelWriting();
        result.diskFull = noRoomFor(path, bytes.size());
        return result;
    }
    if (!file.commit()) {
        result.reason = file.errorString();
        result.diskFull = noRoomFor(path, bytes.size());
        return result;
    }
    // commit() renames even when closing the file reports an error (a network disk may report a
    // failed write only then); such a file cannot be trusted.
    if (file.error() != QFileDevice::NoError) {
        result.reason = file.errorString();
        QFile::remove(path);
        return result;
    }
    result.written = true;
    return result;
}

QByteArray encodePng(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture))
        return {};
    return bytes;
}
