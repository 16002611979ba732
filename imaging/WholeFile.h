#pragma once

#include <QByteArray>
#include <QString>

class QImage;
class QIODevice;

/// How writing a whole file went.
struct WholeFileResult
{
    bool written = false;
    /// The disk had no room for the bytes.
    bool diskFull = false;
    /// A folder stands where the file should go.
    bool folder = false;
    /// A named pipe stands there that nobody reads: writing would wait for a reader.
    bool noReader = false;
    /// The system's words for what went wrong, empty when written.
    QString reason;

    explicit operator bool() const { return written; }
};

/// Writes bytes into a file that appears whole or not at all: they go into a temporary file beside
/// it, every write is checked up to the last byte, and only then is it renamed into place. On
/// failure neither the file nor the temporary one is left, and an older file of that name stays.
///
/// Only a regular file (or none yet) is replaced so. A symbolic link keeps pointing where it
/// pointed: what it points to is written. Where something else stands there, a named pipe or a
/// device, the bytes are written into it directly (a pipe that nobody reads is refused at once,
/// without waiting for a reader); a folder is refused. Nothing but a regular file is ever renamed
/// over.
///
/// (QSaveFile alone is not enough: bytes still in its buffer are written by commit(), which renames
/// the file even when that last write fails, e.g. on a full disk; and it renames over a device.)
WholeFileResult writeWholeFile(const QString& path, const QByteArray& bytes);

/// Where a path leads when its symbolic links are followed, also to a file that does not exist
/// yet; the path itself when it is no link.
QString linkTarget(const QString& path);

/// Writes all the bytes to an open device, going on after a short write until the device takes no
/// more: a disk that fills up takes part of a write and then says why it takes no more.
bool writeAll(QIODevice& device, const QByteArray& bytes);

/// A picture encoded as PNG, in memory; empty if it cannot be encoded.
QByteArray encodePng(const QImage& picture);
