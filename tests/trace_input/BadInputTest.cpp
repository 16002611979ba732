// Runs the real bahnwender-trace executable on bad input of every kind: each must end with its own
// message and exit status, write nothing, and not crash. Pictures are made in a temporary folder.
// And where the output cannot be written whole (a full disk, /dev/full, a closed standard output),
// the command fails with a message instead of leaving a cut file behind.

#include "ImageFieldMap.h"
#include "SmallDisk.h"
#include "TraceCommand.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <ostream>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One minute in milliseconds, used for a whole run of the command and for each wait of the pipe
// reader further down. A run that takes longer is killed and reported as crashed, so a hang fails
// its test instead of blocking the suite.
constexpr int kRunTimeoutMs = 60000;
const QRgb kGrey = qRgb(128, 128, 128);

// What one run of the command left behind. Look at crashed first: the exit code says something
// about the command only after a normal exit.
struct Result
{
    // Also set when the run hit the time limit or the executable could not be started, not only
    // when a signal ended it.
    bool crashed = false;
    int exitCode = -1;
    // Holds text only for Output::Captured; with the other targets nothing reaches the pipe that
    // QProcess reads.
    QString out;
    QString err;
};

/// Where the command's standard output goes.
enum class Output { Captured, DevFull, Closed, File };

// Runs the executable to its end and collects status and output. No shell is involved, so each
// argument arrives as written, empty strings included. outputFile is used only with Output::File
// and ignored otherwise.
Result runTrace(const QStringList& arguments, Output output = Output::Captured, const QString& outputFile = {})
{
    QProcess process;
    // The target has to be set before start(), because it takes effect when the child is launched.
    // The modifier for Closed runs in the child process ahead of the executable, so the test's own
    // standard output stays open.
    if (output == Output::DevFull)
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    else if (output == Output::File)
        process.setStandardOutputFile(outputFile);
    else if (output == Output::Closed)
        process.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    process.start(QStringLiteral(BAHNWENDER_TRACE_EXECUTABLE), arguments);
    Result result;
    // False on a timeout, but also when the process never started; both count as a crash.
    if (!process.waitForFinished(kRunTimeoutMs)) {
        process.kill();
        // Waits for the killed child to be gone, so that the status read below is final and the
        // QProcess is not destroyed while its child runs.
        process.waitForFinished();
        result.crashed = true;
    }
    result.crashed = result.crashed || process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    // Messages can hold characters outside ASCII, such as the × in "640 × 480", so the bytes must
    // be decoded as UTF-8 to match the expected texts.
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Encodes in memory rather than straight into a file, so that the caller can measure the bytes or
// cut them short before they are written.
QByteArray pngBytes(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QImage filledPicture(int width, int height, QRgb colour)
{
    // A new QImage has undefined pixels until fill() sets them. Format_RGB32 carries no alpha, so
    // the picture is opaque.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// The CRC-32 that guards every PNG chunk.
quint32 pngCrc(const QByteArray& bytes)
{
    // The register starts with all bits set and is inverted again at the end, as PNG prescribes.
    // For no bytes at all the two cancel out and the result is 0.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // char may be signed: without the cast, the byte 0x89 would widen to 0xFFFFFF89 and
        // disturb the upper 24 bits as well.
        crc ^= quint8(byte);
        // Handles one bit per turn, lowest first. 0u - (crc & 1u) is 0xFFFFFFFF when the low bit
        // is set and 0 when it is not, so the polynomial is applied or masked out without a
        // branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Builds length, type, data and CRC in that order, with both numbers big-endian. type must have at
// least four characters, since exactly four are read.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray typeAndData = QByteArray(type, 4) + data;
    QByteArray chunk(4, '\0');
    // The length counts the data alone, while the CRC covers type and data. IEND with no data
    // therefore has length 0 and takes 12 bytes; IHDR with its 13 bytes of data takes 25.
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    chunk += typeAndData;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(pngCrc(typeAndData), crc.data());
    return chunk + crc;
}

// A PNG whose header is valid but whose pixel data is not: the declared size is all it has.
QByteArray pngWithoutPixels(quint32 width, quint32 height)
{
    // Width and height take four bytes each and the two fields set below one each. The last three,
    // for compression, filter and interlace, stay 0, which are valid values.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // truecolour
    // Eight zero bytes are not a valid zlib stream, but their chunk has a correct CRC, so reading
    // fails on the pixel data and not on a damaged chunk. The file is 8 + 25 + 20 + 12 = 65 bytes
    // long whatever size it declares.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
        + pngChunk("IDAT", QByteArray(8, '\0')) + pngChunk("IEND", {});
}

// Returns void because the ASSERT macros leave the function they stand in with a plain return. A
// failure is recorded and ends this helper, but the caller goes on with its next line.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// One row of the table of refused inputs: the arguments to pass, and the status and message they
// must lead to.
struct BadInput
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // characters GoogleTest accepts there, such as letters and digits.
    const char* name;
    QStringList arguments; ///< "{dir}" stands for the folder with the pictures
    // TraceBadUsage also makes the test look for the usage line on standard error; TraceBadFile
    // does not.
    int exitCode;
    const char* message;   ///< part of what must be said on standard error
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadInput. Without it, a failing row would be shown as a dump of raw bytes.
void PrintTo(const BadInput& row, std::ostream* os)
{
    *os << row.name;
}

// Makes the pictures once per test suite and shares them between its tests, which must leave them
// unchanged. RefusedInput is a suite of its own, so the folder is built and removed separately for
// it. The one file that tests write here is out.png.
class TraceCommandInput : public testing::Test
{
protected:
    // The folder has to exist before the first call of path(), which dereferences folder_.
    static void SetUpTestSuite()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder_->isValid());
        const QByteArray map = pngBytes(builtInFieldMapImage());
        // Makes sure the cut below leaves something useful: a third of more than 1000 bytes is at
        // least 333, well past the 33 bytes of signature and IHDR. truncated.png thus has a whole
        // header and breaks off later.
        ASSERT_GT(map.size(), 1000);
        writeFile(path("white.png"), pngBytes(filledPicture(sim::kAreaWidth, sim::kAreaHeight, qRgb(255, 255, 255))));
        writeFile(path("grey.png"), pngBytes(filledPicture(sim::kAreaWidth, sim::kAreaHeight, kGrey)));
        writeFile(path("small.png"), pngBytes(filledPicture(640, 480, qRgb(255, 255, 255))));
        writeFile(path("truncated.png"), map.left(map.size() / 3));
        // Decoded at 4 bytes per pixel, this size would take 40 GB. Its row expects the message
        // about the size, not the one about an unreadable picture, so the command has to judge by
        // the header before it reads pixels. no-pixels.png declares the right size and gets past
        // that check, so it has to fail on the pixel data.
        writeFile(path("huge.png"), pngWithoutPixels(100000, 100000));
        writeFile(path("no-pixels.png"), pngWithoutPixels(sim::kAreaWidth, sim::kAreaHeight));
        writeFile(path("text.png"), "not a picture\n");
        writeFile(path("empty.png"), {});
        ASSERT_TRUE(QDir(folder_->path()).mkdir(QStringLiteral("folder.png")));
        // Opening a named pipe for reading waits for a writer, which never comes.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.png")).constData(), 0600), 0);
        ASSERT_TRUE(builtInFieldMapImage().save(path("map.jpg"), "JPEG", 90));
    }
    // Destroying the QTemporaryDir deletes the folder with all its contents.
    static void TearDownTestSuite() { folder_.reset(); }

    // Usable only between SetUpTestSuite and TearDownTestSuite, while folder_ is set.
    static QString path(const char* name) { return folder_->filePath(QString::fromLatin1(name)); }

    // Works on its own copy of the list, so the row keeps its placeholder. Arguments without
    // "{dir}", such as /dev/zero, pass through unchanged.
    static QStringList withFolder(QStringList arguments)
    {
        arguments.replaceInStrings(QStringLiteral("{dir}"), folder_->path());
        return arguments;
    }

    // Tests of a suite share the folder, so a picture left by an earlier one could make the checks
    // on out.png pass or fail wrongly. If there is none, remove() just returns false.
    void SetUp() override { QFile::remove(path("out.png")); }

private:
    static std::unique_ptr<QTemporaryDir> folder_;
};

std::unique_ptr<QTemporaryDir> TraceCommandInput::folder_;

// Takes the parameter through WithParamInterface because TraceCommandInput already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class RefusedInput : public TraceCommandInput, public testing::WithParamInterface<BadInput>
{
};

// Each row runs with a usable --png target in front, so a command that carried on despite the bad
// input would give itself away by leaving out.png.
TEST_P(RefusedInput, EndsWithItsMessageAndStatusAndWritesNothing)
{
    const BadInput& row = GetParam();
    // --png comes first, so a later --png in the row takes its place.
    const Result result = runTrace(QStringList{QStringLiteral("--png"), path("out.png")} + withFolder(row.arguments));

    ASSERT_FALSE(result.crashed) << result.err.toStdString();
    EXPECT_EQ(result.exitCode, row.exitCode) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(row.message))) << result.err.toStdString();
    if (row.exitCode == TraceBadUsage) {
        EXPECT_TRUE(result.err.contains(QStringLiteral("usage: bahnwender-trace"))) << result.err.toStdString();
    }
    // In a build with sanitizers their reports go to standard error, and some of them do not
    // change the exit status. The text has to be searched to notice them.
    EXPECT_FALSE(result.err.contains(QStringLiteral("Sanitizer"))) << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("runtime error"))) << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty()) << result.out.left(200).toStdString();
    EXPECT_FALSE(QFile::exists(path("out.png")));
}

const QString kField = QStringLiteral("2013");
const QString kZero = QStringLiteral("0");

// Several rows sit right beside a limit: 9001 above 9000, 570 above 569, 4294967296 above
// 4294967295. 99999999999 does not fit in 32 bits and must be quoted as typed, not wrapped into
// range. "--" ends the options, so the -100 after it is a position, while the -5 after
// --screen-row must be taken as that option's value. NoValues adds nothing to the --png put in
// front by the test.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedInput,
    testing::Values(
        BadInput{"FieldAboveRange", {"9001", "0", "0"}, TraceBadUsage, "FIELD must be a whole number from 0 to 9000, not '9001'"},
        BadInput{"SpreadAboveRange", {"0", "301", "0"}, TraceBadUsage, "SPREAD must be a whole number from 0 to 300, not '301'"},
        BadInput{"DivergenceAboveRange", {"0", "0", "101"}, TraceBadUsage, "DIVERGENCE must be a whole number from 0 to 100, not '101'"},
        BadInput{"HugeNumber", {"99999999999", "0", "0"}, TraceBadUsage, "FIELD must be a whole number from 0 to 9000, not '99999999999'"},
        BadInput{"NegativeNumber", {"0", "-1", "0"}, TraceBadUsage, "positions are whole numbers from 0 up, not '-1'"},
        BadInput{"NegativeNumberAfterDoubleDash", {"--", "0", "0", "-100"}, TraceBadUsage, "positions are whole numbers from 0 up, not '-100'"},
        BadInput{"NotANumber", {"abc", "0", "0"}, TraceBadUsage, "FIELD must be a whole number from 0 to 9000, not 'abc'"},
        BadInput{"Fraction", {"0", "0", "12.5"}, TraceBadUsage, "DIVERGENCE must be a whole number from 0 to 100, not '12.5'"},
        BadInput{"PlusSign", {"+1", "0", "0"}, TraceBadUsage, "FIELD must be a whole number from 0 to 9000, not '+1'"},
        BadInput{"EmptyValue", {"", "0", "0"}, TraceBadUsage, "FIELD must be a whole number from 0 to 9000, not ''"},
        BadInput{"NoValues", {}, TraceBadUsage, "expected FIELD SPREAD DIVERGENCE, got 0 value(s)"},
        BadInput{"TooFewValues", {"1", "2"}, TraceBadUsage, "expected FIELD SPREAD DIVERGENCE, got 2 value(s)"},
        BadInput{"TooManyValues", {"1", "2", "3", "4"}, TraceBadUsage, "expected FIELD SPREAD DIVERGENCE, got 4 value(s)"},
        BadInput{"UnknownOption", {"--colour", "red", "0", "0", "0"}, TraceBadUsage, "Unknown option 'colour'"},
        BadInput{"UnknownFormat", {"--format", "xml", "0", "0", "0"}, TraceBadUsage, "unknown format 'xml'"},
        BadInput{"OptionWithoutValue", {"0", "0", "0", "--field-map"}, TraceBadUsage, "Missing value after '--field-map'"},
        BadInput{"EmptyPngName", {"--png", "", "0", "0", "0"}, TraceBadUsage, "--png needs a file name"},
        BadInput{"MissingFile", {"--field-map", "{dir}/missing.png", "0", "0", "0"}, TraceBadFile, "missing.png: no such file"},
        BadInput{"Directory", {"--field-map", "{dir}/folder.png", "0", "0", "0"}, TraceBadFile, "folder.png: is a directory, not a picture"},
        BadInput{"NamedPipe", {"--field-map", "{dir}/pipe.png", "0", "0", "0"}, TraceBadFile, "pipe.png: is not a regular file"},
        BadInput{"Device", {"--field-map", "/dev/zero", "0", "0", "0"}, TraceBadFile, "/dev/zero: is not a regular file"},
        BadInput{"NotAPicture", {"--field-map", "{dir}/text.png", "0", "0", "0"}, TraceBadFile, "text.png: not a picture that can be read"},
        BadInput{"EmptyFile", {"--field-map", "{dir}/empty.png", "0", "0", "0"}, TraceBadFile, "empty.png: not a picture that can be read"},
        BadInput{"TruncatedPng", {"--field-map", "{dir}/truncated.png", "0", "0", "0"}, TraceBadFile, "truncated.png: not a picture that can be read"},
        BadInput{"PngWithoutPixels", {"--field-map", "{dir}/no-pixels.png", "0", "0", "0"}, TraceBadFile, "no-pixels.png: not a picture that can be read"},
        BadInput{"WrongSize", {"--field-map", "{dir}/small.png", "0", "0", "0"}, TraceBadFile, "small.png: is 640 × 480 pixels; a field map must be 720 × 570"},
        BadInput{"HugeDeclaredSize", {"--field-map", "{dir}/huge.png", "0", "0", "0"}, TraceBadFile, "huge.png: is 100000 × 100000 pixels; a field map must be 720 × 570"},
        BadInput{"ScreenRowZero", {"--measure", "--screen-row", "0", "0", "0", "0"}, TraceBadUsage, "--screen-row must be a whole number from 1 to 569, not '0'"},
        BadInput{"ScreenRowBelowTheArea", {"--screen-row", "570", "0", "0", "0"}, TraceBadUsage, "--screen-row must be a whole number from 1 to 569, not '570'"},
        BadInput{"ScreenRowNegative", {"--screen-row", "-5", "0", "0", "0"}, TraceBadUsage, "--screen-row must be a whole number from 1 to 569, not '-5'"},
        BadInput{"ScreenRowFraction", {"--screen-row=12.5", "0", "0", "0"}, TraceBadUsage, "--screen-row must be a whole number from 1 to 569, not '12.5'"},
        BadInput{"ScreenRowNotANumber", {"--screen-row", "bottom", "0", "0", "0"}, TraceBadUsage, "--screen-row must be a whole number from 1 to 569, not 'bottom'"},
        BadInput{"ScreenRowEmpty", {"--screen-row", "", "0", "0", "0"}, TraceBadUsage, "--screen-row must be a whole number from 1 to 569, not ''"},
        BadInput{"ScreenRowWithoutValue", {"0", "0", "0", "--screen-row"}, TraceBadUsage, "Missing value after '--screen-row'"},
        BadInput{"TimeNegative", {"--measure", "--time", "-0.5", "0", "0", "0"}, TraceBadUsage, "--time must be a number of ns from 0 to 1000, not '-0.5'"},
        BadInput{"TimeNotANumber", {"--measure", "--time", "1,25", "0", "0", "0"}, TraceBadUsage, "--time must be a number of ns from 0 to 1000, not '1,25'"},
        BadInput{"TimeWithoutMeasure", {"--time", "1.25", "0", "0", "0"}, TraceBadUsage, "--time needs --measure"},
        BadInput{"VersionWithPositions", {"--version", "2013", "0", "0"}, TraceBadUsage, "--version takes no other arguments"},
        BadInput{"BeamTooSmall", {"--beam", "50", "2013", "0", "0"}, TraceBadUsage, "--beam must be a whole number from 100 to 10000, not '50'"},
        BadInput{"BeamTooLarge", {"--beam=10001", "2013", "0", "0"}, TraceBadUsage, "--beam must be a whole number from 100 to 10000, not '10001'"},
        BadInput{"SeedNotANumber", {"--beam", "100", "--seed", "x1", "2013", "0", "0"}, TraceBadUsage, "--seed must be a whole number from 0 to 4294967295, not 'x1'"},
        BadInput{"SeedTooLarge", {"--beam", "100", "--seed", "4294967296", "2013", "0", "0"}, TraceBadUsage, "--seed must be a whole number from 0 to 4294967295, not '4294967296'"},
        BadInput{"SeedWithoutBeam", {"--seed", "3", "2013", "0", "0"}, TraceBadUsage, "--seed, --slit-width and --slit-x need --beam"},
        BadInput{"SlitWidthNegative", {"--beam", "100", "--slit-width", "-2", "2013", "0", "0"}, TraceBadUsage, "--slit-width must be a number of mm from 0 to 720, not '-2'"},
        BadInput{"SlitWidthWithComma", {"--beam", "100", "--slit-width", "2,5", "2013", "0", "0"}, TraceBadUsage, "--slit-width must be a number of mm from 0 to 720, not '2,5'"},
        BadInput{"SlitPlaceWithoutWidth", {"--beam", "100", "--slit-x", "600", "2013", "0", "0"}, TraceBadUsage, "--slit-x needs --slit-width"},
        BadInput{"SlitPlaceBeyondTheArea", {"--beam", "100", "--slit-width", "2", "--slit-x", "721", "2013", "0", "0"}, TraceBadUsage, "--slit-x must be a number of mm from 0 to 720, not '721'"},
        BadInput{"SlitWithoutPlaceWhereNoElectronLands", {"--beam", "100", "--slit-width", "2", "0", "0", "0"}, TraceBadUsage, "no electron of p0 reaches the screen row: give the slit's place with --slit-x"},
        BadInput{"PngIntoMissingFolder", {"--png", "{dir}/no/such/folder/out.png", "0", "0", "0"}, TraceBadFile, "out.png: cannot write"}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// The control for the table: the same command with a good picture does write the PNG.
TEST_F(TraceCommandInput, GoodPictureWritesThePng)
{
    const Result result = runTrace({"--png", path("out.png"), "--field-map", path("white.png"), kField, kZero, kZero});

    ASSERT_FALSE(result.crashed) << result.err.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    // A missing or unreadable file gives a null QImage of size 0 × 0, so this one comparison
    // covers existence, readability and dimensions.
    EXPECT_EQ(QImage(path("out.png")).size(), QSize(sim::kAreaWidth, sim::kAreaHeight));
}

// JPEG compression changes pixels, and with them where the field acts: the picture is used, with a warning.
TEST_F(TraceCommandInput, JpegPictureIsUsedWithAWarning)
{
    const Result result = runTrace({"--png", path("out.png"), "--field-map", path("map.jpg"), kField, kZero, kZero});

    ASSERT_FALSE(result.crashed) << result.err.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("map.jpg: warning: a JPEG picture"))) << result.err.toStdString();
    // Output that is not valid JSON, or has no "rays", ends up as an empty array here, so the
    // count also checks the form of the output.
    EXPECT_EQ(QJsonDocument::fromJson(result.out.toUtf8()).object().value("rays").toArray().size(), 5);
    EXPECT_TRUE(QFile::exists(path("out.png")));
}

// One way of making the output fail. Whatever the target, the expected exit status is
// TraceBadFile.
struct OutputCase
{
    const char* name;
    QStringList arguments; ///< "{disk}" stands for the nearly full disk
    Output output;         ///< File: into "{disk}/out.txt"
    const char* message;
};

void PrintTo(const OutputCase& row, std::ostream* os)
{
    *os << row.name;
}

class FailedOutput : public testing::TestWithParam<OutputCase>
{
};

// Besides status and message, rows on the small disk check that its filler is the only entry left,
// apart from the file for standard output. A cut picture or a leftover temporary file would show
// up as an extra entry.
TEST_P(FailedOutput, FailsWithAMessageAndLeavesNoFile)
{
    const OutputCase& row = GetParam();
    // The disk is set up only for rows that use it, so the /dev/full and closed-output rows still
    // run where no such disk can be made.
    const bool onDisk = row.output == Output::File || row.arguments.join(u' ').contains(QStringLiteral("{disk}"));
    std::unique_ptr<SmallDisk> disk;
    if (onDisk) {
        disk = std::make_unique<SmallDisk>();
        // A machine that cannot provide the disk skips the row; that says nothing about the
        // command.
        if (!disk->problem().isEmpty())
            GTEST_SKIP() << disk->problem().toStdString();
    }
    QStringList arguments = row.arguments;
    if (disk)
        arguments.replaceInStrings(QStringLiteral("{disk}"), disk->filePath({}));
    // out.txt is handed over for every row with a disk, but runTrace uses it only for
    // Output::File.
    const Result result = runTrace(arguments, row.output, disk ? disk->filePath(QStringLiteral("out.txt")) : QString());

    ASSERT_FALSE(result.crashed) << result.err.toStdString();
    EXPECT_EQ(result.exitCode, TraceBadFile) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(row.message))) << result.err.toStdString();
    if (disk) {
        QStringList left = disk->entries();
        // Does nothing for PngToFullDisk, whose standard output is captured and creates no such
        // file.
        left.removeAll(QStringLiteral("out.txt")); // standard output's file is the caller's
        EXPECT_EQ(left, QStringList{QString::fromLatin1(SmallDisk::kFiller)});
    }
}

// /dev/full can be opened like any file but fails each write as if the disk were full, so those
// rows need no prepared disk.
INSTANTIATE_TEST_SUITE_P(
    Table, FailedOutput,
    testing::Values(
        OutputCase{"JsonToDevFull", {"2013", "300", "100"}, Output::DevFull, "standard output: cannot write"},
        OutputCase{"CsvToDevFull", {"--format", "csv", "2013", "300", "100"}, Output::DevFull, "standard output: cannot write"},
        OutputCase{"VersionToDevFull", {"--version"}, Output::DevFull, "standard output: cannot write"},
        OutputCase{"JsonToClosedOutput", {"2013", "300", "100"}, Output::Closed, "standard output: cannot write"},
        OutputCase{"CsvToFullDisk", {"--format", "csv", "2013", "300", "100"}, Output::File, "standard output: cannot write"},
        OutputCase{"JsonToFullDisk", {"2013", "0", "0"}, Output::File, "standard output: cannot write"},
        // The picture itself (about 9 KB) is larger than the space left, but smaller than the
        // buffer a file keeps before it writes.
        OutputCase{"PngToFullDisk", {"--png", "{disk}/pic.png", "2013", "300", "100"}, Output::Captured, "pic.png: cannot write"}),
    [](const testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

// --png into a named pipe, directly or through a link: written into it while someone reads it,
// refused at once with status 1 while nobody does; it stays a pipe and the link a link.
struct PipeCase
{
    const char* name;
    // The command is given a symbolic link to the pipe instead of the pipe itself.
    bool throughLink;
    // Whether the test holds the reading end open during the run. It decides the expected status:
    // TraceOk if so, TraceBadFile if not.
    bool read;
};

void PrintTo(const PipeCase& row, std::ostream* os)
{
    *os << row.name;
}

class PngIntoPipe : public testing::TestWithParam<PipeCase>
{
};

TEST_P(PngIntoPipe, WritesIntoItOrRefusesItAndNeverReplacesIt)
{
    const PipeCase& row = GetParam();
    // A fresh folder for each case, so that the entries can be counted exactly at the end.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pipe = folder.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString target = row.throughLink ? folder.filePath(QStringLiteral("link.png")) : pipe;
    if (row.throughLink) {
        // The link stores the bare name, which is resolved from the link's own folder.
        ASSERT_TRUE(QFile::link(QStringLiteral("pipe.png"), target));
    }
    // The reader, opened before the command runs: it takes what comes until the writer closes.
    int reader = -1;
    std::future<QByteArray> received;
    if (row.read) {
        // Opening a pipe for reading normally waits for a writer, and the command has not been
        // started yet; O_NONBLOCK makes the call return at once.
        reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        // Reads on a second thread because runTrace blocks until the command ends, and a pipe
        // holds only a limited amount: with nobody emptying it, a large picture would leave both
        // sides waiting.
        received = std::async(std::launch::async, [reader] {
            QByteArray bytes;
            // read() returns 0 both before a writer has come and after the last one has closed.
            // opened becomes true with the first data, and only from then on does 0 mean the end.
            for (bool opened = false;;) {
                pollfd ready{reader, POLLIN, 0};
                // On a timeout or an error the reader gives up and returns what it has. If that is
                // nothing, the check for the PNG signature fails.
                if (::poll(&ready, 1, kRunTimeoutMs) <= 0)
                    return bytes;
                char buffer[65536];
                const ssize_t n = ::read(reader, buffer, sizeof buffer);
                // A negative result, for example when no data is ready, matches none of the
                // branches and leads back to poll().
                if (n > 0) {
                    opened = true;
                    bytes.append(buffer, qsizetype(n));
                } else if (n == 0 && opened) {
                    return bytes;
                } else if (n == 0) {
                    ::usleep(10000); // no writer yet
                }
            }
        });
    }

    const Result result = runTrace({QStringLiteral("--png"), target, kField, kZero, kZero});

    ASSERT_FALSE(result.crashed) << result.err.toStdString();
    EXPECT_EQ(result.exitCode, row.read ? TraceOk : TraceBadFile) << result.err.toStdString();
    if (row.read) {
        // get() waits for the reader thread to finish, so the descriptor is closed only when
        // nothing reads from it any more.
        EXPECT_TRUE(received.get().startsWith("\x89PNG\r\n\x1a\n"));
        ::close(reader);
    } else {
        EXPECT_TRUE(result.err.contains(QStringLiteral("cannot write (a named pipe that nobody reads)")))
            << result.err.toStdString();
    }
    struct stat status{};
    // lstat does not follow links, so a link or a regular file put in the pipe's place would be
    // noticed.
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    if (row.throughLink) {
        // symLinkTarget() returns an absolute path although the link holds only "pipe.png", hence
        // the comparison with the full path.
        EXPECT_EQ(QFileInfo(target).symLinkTarget(), pipe);
    }
    // QDir::System is needed for named pipes to be listed at all. The pipe counts as one entry and
    // the link as a second; a temporary file left behind would raise the number.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
              row.throughLink ? 2 : 1);
}

// All four combinations of direct or linked target, with and without a reader.
INSTANTIATE_TEST_SUITE_P(Table, PngIntoPipe,
                         testing::Values(PipeCase{"Read", false, true}, PipeCase{"NobodyReads", false, false},
                                         PipeCase{"LinkRead", true, true}, PipeCase{"LinkNobodyReads", true, false}),
                         [](const testing::TestParamInfo<PipeCase>& info) { return std::string(info.param.name); });

// Field everywhere: each ray circles, gains a little speed every turn and so spirals out of the
// area. Thousands of steps per ray, but every ray leaves within the step limit.
TEST_F(TraceCommandInput, AllGreyPictureLetsEveryRaySpiralOut)
{
    const Result result = runTrace({"--field-map", path("grey.png"), QStringLiteral("4960"), kZero, kZero});

    ASSERT_FALSE(result.crashed) << result.err.toStdString();
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonArray rays = QJsonDocument::fromJson(result.out.toUtf8()).object().value("rays").toArray();
    // Checked before the loop, which would pass without testing anything if there were no rays.
    ASSERT_EQ(rays.size(), 5);
    for (const QJsonValue& ray : rays) {
        const QJsonArray points = ray.toObject().value("points").toArray();
        EXPECT_GT(ray.toObject().value("steps").toInt(), 5000);
        const QJsonArray end = points.last().toArray();
        const int x = end.at(0).toInt();
        const int y = end.at(1).toInt();
        // Pixels count from 1, so 720 is still the last column inside the area, while 0 and 721
        // are outside. A ray stopped by the step limit while still circling would end inside and
        // fail here.
        EXPECT_TRUE(x < 1 || x > sim::kAreaWidth || y < 1 || y > sim::kAreaHeight) << x << ", " << y;
    }
}

} // namespace
