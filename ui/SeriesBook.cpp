#include "SeriesBook.h"

#include "CoreText.h"
#include "FileSaving.h"
#include "SeriesFile.h"
#include "WholeFile.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <utility>

#if __has_include(<unistd.h>)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define BAHNWENDER_POSIX 1
#endif

using CoreText::qs;

namespace {

namespace storeTexts = texts::series::store;

constexpr auto kStoreFileName = "messreihe.txt";
// Another window holds the lock only while it reads and writes the file: a moment.
constexpr int kLockWaitMs = 2000;

// What stands at the store's path.
struct StoreFile
{
    enum Kind { Missing, Regular, Folder, Special, Unreadable } kind = Missing;
    /// The file's bytes, one more than the reader looks at, so that a longer file shows as such.
    QByteArray text;
    QString error;
};

// Reads the store without ever waiting: a named pipe is opened without waiting for a writer and
// then left alone, as is anything else but a regular file.
StoreFile readStore(const QString& path)
{
    StoreFile store;
    const qint64 most = qint64(sim::kMostStoredSeriesBytes) + 1;
#ifdef BAHNWENDER_POSIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        store.kind = errno == ENOENT ? StoreFile::Missing : StoreFile::Unreadable;
        store.error = QString::fromLocal8Bit(std::strerror(errno));
        if (errno == EISDIR)
            store.kind = StoreFile::Folder;
        return store;
    }
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        store.kind = S_ISDIR(status.st_mode) ? StoreFile::Folder : StoreFile::Special;
        ::close(fd);
        return store;
    }
    store.kind = StoreFile::Regular;
    store.text.resize(most);
    qint64 done = 0;
    while (done < most) {
        const ssize_t n = ::read(fd, store.text.data() + done, std::size_t(most - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            store.kind = StoreFile::Unreadable;
            store.error = QString::fromLocal8Bit(std::strerror(errno));
            break;
        }
        if (n == 0)
            break;
        done += n;
    }
    store.text.resize(done);
    ::close(fd);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return store;
    if (info.isDir()) {
        store.kind = StoreFile::Folder;
        return store;
    }
    if (!info.isFile()) {
        store.kind = StoreFile::Special;
        return store;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        store.kind = StoreFile::Unreadable;
        store.error = file.errorString();
        return store;
    }
    store.kind = StoreFile::Regular;
    store.text = file.read(most);
#endif
    return store;
}

std::string_view viewOf(const QByteArray& bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

} // namespace

SeriesBook::SeriesBook(sim::Lesson& lesson, QString storePath, QObject* parent)
    : QObject(parent)
    , lesson_(lesson)
    , meter_(lesson.meter())
    , series_(lesson.series())
    , storePath_(std::move(storePath))
{
}

QString SeriesBook::defaultStorePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QLatin1String(kStoreFileName));
}

std::optional<QString> SeriesBook::takeRow(const sim::SeriesSetting& setting)
{
    if (series_.room() == 0)
        return qs(sim::SeriesFullHint(CoreText::numberStyle()));
    series_.add(meter_.measure(setting));
    changedBy(true);
    return std::nullopt;
}

sim::SeriesTaken SeriesBook::takeSeries(const sim::SeriesRequest& request, const sim::SeriesSetting& current)
{
    sim::SeriesTaken taken = sim::TakeSeries(request, current, meter_, series_, CoreText::numberStyle());
    if (taken.rowsAdded > 0)
        changedBy(true);
    return taken;
}

void SeriesBook::removeRow(std::size_t index)
{
    if (series_.remove(index))
        changedBy(true);
}

void SeriesBook::clear()
{
    if (series_.empty())
        return;
    series_.clear();
    changedBy(true);
}

std::optional<QString> SeriesBook::restore()
{
    const QString shownPath = QDir::toNativeSeparators(storePath_);
    const StoreFile file = readStore(linkTarget(storePath_));
    switch (file.kind) {
    case StoreFile::Missing:
        return std::nullopt;
    case StoreFile::Folder:
        storeRefused_ = true;
        return qs(storeTexts::folder).arg(shownPath);
    case StoreFile::Special:
        storeRefused_ = true;
        return qs(storeTexts::notAFile).arg(shownPath);
    case StoreFile::Unreadable:
        return qs(storeTexts::unreadable).arg(file.error) + u' ' + moveAside();
    case StoreFile::Regular:
        break;
    }
    const std::optional<std::string> problem = lesson_.restoreSeries(viewOf(file.text));
    if (!problem) {
        sharedText_ = std::string(viewOf(file.text));
        changedBy(false);
        return std::nullopt;
    }
    // Kept aside before anything is written in its place; of a series over the cap, the rows up to
    // the cap are taken and kept at once.
    const QString message = qs(*problem) + u' ' + moveAside();
    if (!series_.empty())
        changedBy(true);
    return message;
}

QString SeriesBook::moveAside()
{
    const QString target = linkTarget(storePath_);
    const QFileInfo info(target);
    const QString stamp = QDate::currentDate().toString(Qt::ISODate);
    QString aside;
    for (int n = 1; aside.isEmpty() || QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n) {
        const QString suffix = n == 1 ? QString() : QStringLiteral("-%1").arg(n);
        aside = info.dir().filePath(info.completeBaseName() + u'-' + stamp + suffix + u'.' + info.suffix());
    }
    if (!QFile::rename(target, aside)) {
        storeRefused_ = true;
        return qs(storeTexts::notKeptAside);
    }
    return qs(storeTexts::keptAsideFile).arg(QDir::toNativeSeparators(aside));
}

void SeriesBook::setLeftOut(std::size_t index, bool leftOut)
{
    if (lesson_.setRowLeftOut(index, leftOut))
        changedBy(true, true);
}

void SeriesBook::setFitShape(sim::FitShape shape)
{
    if (shape == lesson_.fitShape())
        return;
    lesson_.setFitShape(shape);
    emit changed();
}

void SeriesBook::changedBy(bool stored, bool told)
{
    if (stored)
        store();
    if (!told)
        lesson_.seriesChanged();
    emit changed();
    // After the rows are shown, which clears the series window's last message.
    if (!mergedNotice_.isEmpty())
        emit mergedFromElsewhere(std::exchange(mergedNotice_, QString()));
}

void SeriesBook::store()
{
    if (storeRefused_)
        return;
    QDir().mkpath(QFileInfo(storePath_).absolutePath());
    // Another window may be writing the same file: one at a time looks at it and writes it. The
    // lock lies in the temporary folder, not beside the store, where on a nearly full disk it
    // would take the room the series needs.
    const QByteArray storeName = QFileInfo(storePath_).absoluteFilePath().toUtf8();
    QLockFile lock(QDir::temp().filePath(QStringLiteral("bahnwender-messreihe-%1.lock")
                                             .arg(QString::fromLatin1(QCryptographicHash::hash(storeName, QCryptographicHash::Sha1).toHex()))));
    lock.tryLock(kLockWaitMs);

    const StoreFile there = readStore(linkTarget(storePath_));
    if (there.kind == StoreFile::Folder || there.kind == StoreFile::Special) {
        storeRefused_ = true;
        emit storeFailed(qs(there.kind == StoreFile::Folder ? storeTexts::folder : storeTexts::notAFile)
                             .arg(QDir::toNativeSeparators(storePath_)));
        return;
    }
    // Changed since this window last read or wrote it: by another window, or by a hand.
    if (there.kind != StoreFile::Missing && viewOf(there.text) != sharedText_) {
        // The core merges them as it does for two tabs of the page; only the words differ.
        const sim::Lesson::SeriesMerged merged = there.kind == StoreFile::Regular
            ? lesson_.mergeSeries(viewOf(there.text))
            : sim::Lesson::SeriesMerged{"aside", qs(storeTexts::unreadable).arg(there.error).toStdString()};
        if (merged.kind == "aside" || merged.kind == "both")
            emit keptAside(qs(merged.message) + u' ' + moveAside());
        else if (merged.kind == "merged")
            mergedNotice_ = qs(storeTexts::otherWindow);
        if (storeRefused_)
            return;
    }

    const std::string text = sim::WriteStoredSeries(series_);
    const auto problem = saveWholeFile(storePath_, QByteArray(text.data(), qsizetype(text.size())));
    if (problem && !storeFailing_)
        emit storeFailed(qs(texts::series::window::storeFailed).arg(*problem));
    storeFailing_ = problem.has_value();
    if (!problem) {
        lesson_.seriesKept();
        sharedText_ = text;
    }
}
