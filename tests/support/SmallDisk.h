#pragma once

// A disk that is nearly full: a tmpfs of a few kilobytes, mounted in a temporary folder and filled
// but for a few kilobytes, so that writing a picture or a table runs out of space half way. Only
// root may mount one (CI runs as root); elsewhere `problem()` says why, and the tests skip.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class SmallDisk
{
public:
    /// The file that takes up the space, the one entry of a disk that nothing else was left on.
    static constexpr const char* kFiller = "filler";

    explicit SmallDisk(qint64 freeBytes = 4096, qint64 sizeBytes = 20 * 1024)
    {
        if (!folder_.isValid()) {
            problem_ = QStringLiteral("no temporary folder for the mount point");
            return;
        }
        const QString output = run(QStringLiteral("mount"),
                                   {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                    QStringLiteral("size=%1").arg(sizeBytes), QStringLiteral("tmpfs"), folder_.path()});
        if (!output.isNull()) {
            problem_ = QStringLiteral("cannot mount a small tmpfs here (root only): ") + output;
            return;
        }
        mounted_ = true;
        QFile filler(filePath(QString::fromLatin1(kFiller)));
        if (!filler.open(QIODevice::WriteOnly) || filler.write(QByteArray(sizeBytes - freeBytes, 'x')) != sizeBytes - freeBytes
            || !filler.flush()) {
            problem_ = QStringLiteral("cannot fill the small disk: ") + filler.errorString();
            return;
        }
        filler.close();
        const qint64 available = QStorageInfo(folder_.path()).bytesAvailable();
        if (available != freeBytes)
            problem_ = QStringLiteral("the small disk has %1 bytes free, not %2").arg(available).arg(freeBytes);
    }

    ~SmallDisk()
    {
        if (mounted_)
            run(QStringLiteral("umount"), {folder_.path()});
    }

    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    /// Empty when the disk is ready, else why it is not.
    QString problem() const { return problem_; }
    QString filePath(const QString& name) const { return folder_.filePath(name); }
    /// Everything on the disk, hidden files too.
    QStringList entries() const
    {
        return QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

private:
    // Null when the command succeeded, else what it said.
    static QString run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(10000))
            return program + QStringLiteral(" did not finish: ") + process.errorString();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return QString::fromLocal8Bit(process.readAll()).trimmed() + QStringLiteral(" (exit %1)").arg(process.exitCode());
        return {};
    }

    QTemporaryDir folder_;
    bool mounted_ = false;
    QString problem_;
};
