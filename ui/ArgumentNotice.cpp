#include "ArgumentNotice.h"

#include <QList>

#include <cstdio>

#if __has_include(<poll.h>)
#include <cerrno>
#include <poll.h>
#include <unistd.h>
#define BAHNWENDER_POSIX 1
#endif

namespace {

constexpr QChar kEllipsis(0x2026);

// Characters that act on a terminal or turn the direction of what follows them.
bool acts(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069) || c == 0x061C;
}

} // namespace

QString shownArgument(const QString& argument)
{
    QString shown;
    int characters = 0;
    for (const char32_t c : argument.toUcs4()) {
        if (characters == kMostShownArgumentCharacters) {
            shown += kEllipsis;
            break;
        }
        if (!acts(c))
            shown += QString::fromUcs4(&c, 1);
        else if (c <= 0xFF)
            shown += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        else
            shown += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        ++characters;
    }
    return shown;
}

bool tellWithoutWaiting(int fd, QByteArray bytes)
{
    if (bytes.size() > kMostNoticeBytes) {
        int cut = kMostNoticeBytes;
        while (cut > 0 && (uchar(bytes[cut]) & 0xC0) == 0x80) // not within a character
            --cut;
        bytes.truncate(cut);
    }
#ifdef BAHNWENDER_POSIX
    // A pipe that can take anything takes at least this much in one piece, so the write below
    // does not wait.
    static_assert(kMostNoticeBytes <= 512, "POSIX pipes take 512 bytes at once");
    pollfd ready{fd, POLLOUT, 0};
    if (::poll(&ready, 1, 0) != 1 || (ready.revents & POLLOUT) == 0)
        return false;
    ssize_t written;
    do
        written = ::write(fd, bytes.constData(), std::size_t(bytes.size()));
    while (written < 0 && errno == EINTR);
    return written == bytes.size();
#else
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), fd == 2 ? stderr : stdout) == std::size_t(bytes.size());
#endif
}
