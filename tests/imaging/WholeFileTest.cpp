// A file is written whole or not at all: on a disk that fills up during the write, neither the file
// nor a temporary one is left, and an older file of that name keeps what it held.
#include "SmallDisk.h"
#include "WholeFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
