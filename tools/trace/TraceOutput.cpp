#include "TraceOutput.h"

#include "WholeFile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#define BAHNWENDER_POSIX 1
#endif

namespace {

constexpr char kProgram[] = "bahnwender-trace";

} // namespace

bool writeTraceFile(const QString& path, const QByteArray& bytes, QTextStream& err)
{
    const WholeFileResult result = writeWholeFile(path, bytes);
    if (!result) {
        // The system's words for these two say nothing about the file.
        const QString reason = result.noReader ? QStringLiteral("a named pipe that nobody reads")
            : result.folder                    ? QStringLiteral("a folder is in its place")
                                               : result.reason;
        err << kProgram << ": " << path << ": cannot write (" << reason << "); nothing was written\n";
    }
    return bool(result);
}

bool writeStandardOutput(const QByteArray& bytes, QTextStream& err)
{
    if (bytes.isEmpty())
        return true;
    std::fflush(stdout); // nothing else writes there, but keep the order if something did
    QFile output;
    bool written = output.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)
                   && writeAll(output, bytes);
    QString reason = output.errorString();
#ifdef BAHNWENDER_POSIX
    // A file on a network disk may report a failed write only when it is closed.
    if (written && ::close(STDOUT_FILENO) != 0 && errno != EINTR) {
        written = false;
        reason = QString::fromLocal8Bit(std::strerror(errno));
    }
#endif
    if (!written)
        err << kProgram << ": standard output: cannot write (" << reason << ")\n";
    return written;
}

void holdClosedStandardOutput()
{
#ifdef BAHNWENDER_POSIX
    if (::fcntl(STDOUT_FILENO, F_GETFD) != -1 || errno != EBADF)
        return;
    const int held = ::open("/dev/null", O_RDONLY);
    if (held >= 0 && held != STDOUT_FILENO) {
        ::dup2(held, STDOUT_FILENO);
        ::close(held);
    }
#endif
}
