#include "WholeFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QStorageInfo>

#if __has_include(<unistd.h>)
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define BAHNWENDER_POSIX 1
#endif

namespace {

// Links of links end somewhere; a loop of links does not.
constexpr int kMostLinks = 40;

// A disk without room for the bytes, however the system words the failed write.
bool noRoomFor(const QString& path, qint64 size)
{
    QStorageInfo disk(QFileInfo(path).absolutePath());
    return disk.isValid() && disk.bytesAvailable() < size;
}

#ifdef BAHNWENDER_POSIX

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes into what stands at the path and is neither a regular file nor a folder: a pipe, a device.
// Opened without waiting, so that a pipe nobody reads is refused at once; then written to the end.
WholeFileResult writeInto(const QString& path, const QByteArray& bytes)
{
    WholeFileResult result;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.noReader = errno == ENXIO;
        result.reason = systemWords(errno);
        return result;
    }
    // Once open, a pipe's reader may take its time: the writes wait for it.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A reader that goes away must not end the program: its write fails with EPIPE instead. The
    // signal is held for this thread, and one raised here is taken back before it is let go.
    sigset_t pipeSignal, before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    qint64 done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            error = written < 0 ? errno : EIO;
            break;
        }
        done += written;
    }
    if (error == EPIPE) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    result.written = error == 0;
    if (error != 0)
        result.reason = systemWords(error);
    return result;
}

#endif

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

QString linkTarget(const QString& path)
{
    QFileInfo file(path);
    for (int n = 0; n < kMostLinks && file.isSymLink(); ++n)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

WholeFileResult writeWholeFile(const QString& path, const QByteArray& bytes)
{
    WholeFileResult result;
    // The file the link points to is replaced, never the link itself.
    const QString target = linkTarget(path);
#ifdef BAHNWENDER_POSIX
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(target).constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        if (!S_ISDIR(status.st_mode))
            return writeInto(target, bytes);
        result.folder = true;
        result.reason = systemWords(EISDIR);
        return result;
    }
#endif
    QSaveFile file(target);
    // Unbuffered, every write goes to the disk at once and a failed one is seen by the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.reason = file.errorString();
        result.folder = QFileInfo(target).isDir();
        return result;
    }
    const bool allWritten = writeAll(file, bytes) && file.flush();
    if (!allWritten) {
        result.reason = file.errorString();
        file.cancelWriting();
        result.diskFull = noRoomFor(target, bytes.size());
        return result;
    }
    if (!file.commit()) {
        result.reason = file.errorString();
        result.diskFull = noRoomFor(target, bytes.size());
        return result;
    }
    // commit() renames even when closing the file reports an error (a network disk may report a
    // failed write only then); such a file cannot be trusted.
    if (file.error() != QFileDevice::NoError) {
        result.reason = file.errorString();
        QFile::remove(target);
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
