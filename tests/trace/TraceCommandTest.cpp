#include "TracedArea.h"
#include "TraceCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Result
{
    int status;
    QString out;
    QString err;
};

Result run(const QStringList& arguments, long stepLimit = kTraceStepLimit)
{
    Result result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.status = runTraceCommand(arguments, out, err, stepLimit);
    out.flush();
    err.flush();
    return result;
}

} // namespace

TEST(TraceCommandTest, JsonListsTheFiveRaysWithEveryPoint)
{
    const Result result = run({"2013", "300", "0"});
    ASSERT_EQ(result.status, TraceOk) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty());

    QJsonParseError error;
    const QJsonObject doc = QJsonDocument::fromJson(result.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(doc["field"].toInt(), 2013);
    EXPECT_EQ(doc["spread"].toInt(), 300);
    EXPECT_EQ(doc["divergence"].toInt(), 0);

    const QJsonArray rays = doc["rays"].toArray();
    ASSERT_EQ(rays.size(), 5);
    for (int r = 0; r < 5; ++r) {
        const QJsonObject ray = rays[r].toObject();
        const QJsonArray points = ray["points"].toArray();
        EXPECT_EQ(ray["ray"].toInt(), r + 1);
        EXPECT_EQ(points.size(), ray["steps"].toInt() + 1);
        EXPECT_EQ(points.first().toArray(), (QJsonArray{90, 92})) << "the MoveTo point comes first";
        EXPECT_EQ(points.last().toArray()[1].toInt(), 571) << "every ray leaves through the bottom";
    }
    EXPECT_EQ(rays[0].toObject()["points"].toArray().last().toArray()[0].toInt(), 504);
    EXPECT_EQ(rays[4].toObject()["points"].toArray().last().toArray()[0].toInt(), 705);
}

TEST(TraceCommandTest, CsvHasOneRowPerPointWithStepZeroAtTheStart)
{
    const Result result = run({"--format", "csv", "0", "300", "0"});
    ASSERT_EQ(result.status, TraceOk) << result.err.toStdString();
    const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "ray,step,x,y");
    EXPECT_EQ(lines[1], "1,0,90,92");
    EXPECT_EQ(lines.size(), 1 + (1293 + 1150 + 1035 + 941 + 862) + 5);
    EXPECT_EQ(lines.last(), "5,862,721,92");
}

TEST(TraceCommandTest, PngShowsTheRaysOverTheFieldMapAsTheWindowDoes)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("area.png");
    const Result result = run({"--png", png, "2013", "0", "100"});
    ASSERT_EQ(result.status, TraceOk) << result.err.toStdString();

    const QImage expected = tracedArea({2013, 0, 100});

    const QImage written = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(written.size(), QSize(720, 570));
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written.pixel(90, 92), qRgb(0, 0, 255));
}

TEST(TraceCommandTest, TracesOverATeachersOwnPicture)
{
    QTemporaryDir dir;
    QImage blank(720, 570, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const QString path = dir.filePath("blank.bmp");
    ASSERT_TRUE(blank.save(path));

    // No magnet anywhere, so even the strongest field leaves the rays straight.
    const Result result = run({"--field-map", path, "--format", "csv", "9000", "0", "0"});
    ASSERT_EQ(result.status, TraceOk) << result.err.toStdString();
    EXPECT_TRUE(result.out.endsWith("5,1035,721,92\n"));
}

// A field everywhere holds the rays in tight circles; each turn makes them a little faster, so they
// spiral out after some thousand steps. A lower limit catches them while they still circle.
TEST(TraceCommandTest, ARayHeldInTheFieldIsCutOffAndReported)
{
    QTemporaryDir dir;
    QImage magnetEverywhere(720, 570, QImage::Format_RGB32);
    magnetEverywhere.fill(qRgb(184, 184, 184));
    const QString path = dir.filePath("grey.png");
    ASSERT_TRUE(magnetEverywhere.save(path));
    const QString png = dir.filePath("out.png");

    const Result result = run({"--field-map", path, "--png", png, "9000", "0", "0"}, 500);
    EXPECT_EQ(result.status, TraceRayTrapped);
    for (int ray = 1; ray <= 5; ++ray)
        EXPECT_TRUE(result.err.contains(QString("ray %1 did not leave the area after 500 steps").arg(ray)))
            << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_FALSE(QFile::exists(png));
}
