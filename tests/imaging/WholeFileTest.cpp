// A file is written whole or not at all: on a disk that fills up during the write, neither the file
// nor a temporary one is left, and an older file of that name keeps what it held. What is not a
// regular file is never replaced: a named pipe is written into or refused, a link keeps pointing
// where it pointed.
#include "SmallDisk.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <ostream>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(WholeFileTest, TooLargeForTheDiskLeavesTheOlderFileAsItWas)
{
    const SmallDisk disk(8192);
    if (!disk.problem().isEmpty())
        GTEST_SKIP() << disk.problem().toStdString();
    const QString path = disk.filePath(QStringLiteral("table.csv"));
    const QByteArray older = "ray,step,x,y\n";
    ASSERT_TRUE(writeWholeFile(path, older));

    // More than is free, less than a file's buffer: the last write is the one that fails.
    const WholeFileResult result = writeWholeFile(path, QByteArray(12000, 'x'));

    EXPECT_FALSE(result);
    EXPECT_TRUE(result.diskFull);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_EQ(contentsOf(path), older);
    EXPECT_EQ(disk.entries(), (QStringList{QString::fromLatin1(SmallDisk::kFiller), QStringLiteral("table.csv")}));
}

TEST(WholeFileTest, WrittenWholeWhereItFitsAndRefusedWhereTheFolderIsMissing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray bytes(100000, 'y');

    EXPECT_TRUE(writeWholeFile(folder.filePath(QStringLiteral("big.png")), bytes));
    EXPECT_EQ(contentsOf(folder.filePath(QStringLiteral("big.png"))), bytes);

    const WholeFileResult missing = writeWholeFile(folder.filePath(QStringLiteral("no/such/folder.png")), bytes);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.diskFull);
    EXPECT_FALSE(missing.reason.isEmpty());
}

struct PipeTarget
{
    const char* name;
    bool throughLink; ///< the path given is a symbolic link to the pipe
    bool read;        ///< someone reads the pipe
};

void PrintTo(const PipeTarget& c, std::ostream* os)
{
    *os << c.name;
}

class WholeFileIntoPipe : public testing::TestWithParam<PipeTarget>
{
};

// What the pipe's reader receives until the writer closes it, or until nothing came for a while.
QByteArray readAllOf(int fd)
{
    QByteArray received;
    bool opened = false;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, opened ? 5000 : 2000) <= 0)
            return received;
        char buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            opened = true;
            received.append(buffer, qsizetype(n));
        } else if (n == 0 && opened) {
            return received;
        } else if (n == 0) {
            ::usleep(10000); // no writer yet
        }
    }
}

// A pipe is written into, more than it holds at once, while its reader takes the bytes; nobody
// reading, it is refused at once. Either way it stays a pipe, the link a link, and nothing else
// is left in the folder.
TEST_P(WholeFileIntoPipe, WritesIntoItOrRefusesAndNeverReplacesIt)
{
    const PipeTarget& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pipe = folder.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QString path = pipe;
    if (c.throughLink) {
        path = folder.filePath(QStringLiteral("link.png"));
        ASSERT_TRUE(QFile::link(QStringLiteral("pipe.png"), path));
    }
    int reader = -1;
    std::future<QByteArray> received;
    if (c.read) {
        reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        received = std::async(std::launch::async, readAllOf, reader);
    }
    const QByteArray bytes(200000, 'p');

    const WholeFileResult result = writeWholeFile(path, bytes);

    EXPECT_EQ(bool(result), c.read) << result.reason.toStdString();
    EXPECT_EQ(result.noReader, !c.read);
    if (c.read) {
        EXPECT_EQ(received.get(), bytes);
        ::close(reader);
    }
    struct stat status{};
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    if (c.throughLink) {
        EXPECT_EQ(QFileInfo(path).symLinkTarget(), pipe);
    }
    QStringList expected{QStringLiteral("pipe.png")};
    if (c.throughLink)
        expected.prepend(QStringLiteral("link.png"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              expected);
}

INSTANTIATE_TEST_SUITE_P(Targets, WholeFileIntoPipe,
                         testing::Values(PipeTarget{"PipeWithReader", false, true},
                                         PipeTarget{"PipeWithoutReader", false, false},
                                         PipeTarget{"LinkToPipeWithReader", true, true},
                                         PipeTarget{"LinkToPipeWithoutReader", true, false}),
                         [](const testing::TestParamInfo<PipeTarget>& info) { return std::string(info.param.name); });

// A link to a regular file keeps pointing there, and that file takes the bytes; a folder in the
// file's place is refused and stays a folder.
TEST(WholeFileTest, LinkToAFileStaysALinkAndAFolderIsRefused)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("kept.txt"));
    const QString link = folder.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(writeWholeFile(target, "old\n"));
    ASSERT_TRUE(QFile::link(QStringLiteral("kept.txt"), link));

    ASSERT_TRUE(writeWholeFile(link, "new\n"));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_EQ(contentsOf(target), QByteArray("new\n"));

    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.txt")));
    const WholeFileResult refused = writeWholeFile(folder.filePath(QStringLiteral("folder.txt")), "x");
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.folder);
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("folder.txt"))).isDir());
}

} // namespace
