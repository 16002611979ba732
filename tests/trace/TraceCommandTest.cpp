/*
 * Drives the trace command in-process: run() hands it an argument list and two string streams, and
 * the tests parse what comes back as JSON, CSV or PNG. Small helpers reduce a document to the
 * object under test and pin its top-level keys on the way. Expected values are partly fixed
 * figures and partly come from a second route to the same result, such as the scene of the moving
 * electrons or a circle fitted to the drawn pixels. The tests share no state, and the files they
 * write go to temporary directories.
 */
#include "../sim/FakeMeasure.h"
#include "ImageFieldMap.h"
#include "MotionScene.h"
#include "RayRecorder.h"
#include "SharedData.h"
#include "SliderUnits.h"
#include "TracedArea.h"
#include "TraceCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

struct Result
{
    int status;
    QString out;
    QString err;
};

// The streams buffer their text, so both are flushed before the strings are returned; without
// that, out and err could come back short or empty. The limit defaults to the command's own and is
// lowered only to catch circling rays.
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
    // On malformed text fromJson() gives a null document and object() an empty object, whose
    // values read as 0 or empty, so the parse error is asserted before anything is looked up.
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
        // The starting point is not a step, so a ray of n steps lists n + 1 points.
        EXPECT_EQ(points.size(), ray["steps"].toInt() + 1);
        EXPECT_EQ(points.first().toArray(), (QJsonArray{90, 92})) << "the MoveTo point comes first";
        // Row 571 is the first one past the area's last row, 570.
        EXPECT_EQ(points.last().toArray()[1].toInt(), 571) << "every ray leaves through the bottom";
    }
    // At spread 300 ray 1 has 80 % of the middle momentum and ray 5 has 120 %. Less momentum means
    // a tighter bend, so ray 1 leaves further left, at 504 against 705.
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
    // One header, the 5281 steps of the five rays and five starting points make 5287 lines. Steps
    // times momentum stays near 1035: 1293 · 0.8, 1035 · 1 and 862 · 1.2.
    EXPECT_EQ(lines.size(), 1 + (1293 + 1150 + 1035 + 941 + 862) + 5);
    // Column 721 is the first one past the right edge; without a field the row stays 92.
    EXPECT_EQ(lines.last(), "5,862,721,92");
}

TEST(TraceCommandTest, PngShowsTheRaysOverTheFieldMapAsTheWindowDoes)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("area.png");
    const Result result = run({"--png", png, "2013", "0", "100"});
    ASSERT_EQ(result.status, TraceOk) << result.err.toStdString();

    const QImage expected = tracedArea({2013, 0, 100});

    // QImage's comparison takes the format into account, and a PNG may load in a different one, so
    // the file is converted first. A file that cannot be read gives a null image, which the size
    // check catches.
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
    // Spread 0 gives ray 5 the middle momentum, so it needs the same 1035 steps as ray 3 of the
    // field-free CSV test and leaves in its starting row.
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
    // A trapped ray suppresses the result as a whole: neither a partial document nor the PNG is
    // left behind.
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_FALSE(QFile::exists(png));
}

namespace {

// keys() is sorted by name, so the comparison ignores the order in the text but fails on any added
// or dropped top-level key. The checks are EXPECT_ ones because ASSERT_ returns without a value
// and compiles only in void functions; after a failure the caller goes on with an object that may
// be empty.
QJsonObject measurementsOf(const QStringList& arguments)
{
    const Result result = run(arguments);
    EXPECT_EQ(result.status, TraceOk) << result.err.toStdString();
    QJsonParseError error;
    const QJsonObject doc = QJsonDocument::fromJson(result.out.toUtf8(), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(doc.keys(), (QStringList{"divergence", "field", "measurements", "rays", "spread"}));
    return doc["measurements"].toObject();
}

// One command line and what its measurements must say. The focus members are compared only while
// noFocus is null; a case with a reason leaves them at their defaults.
struct MeasureCase
{
    const char* name;
    QStringList arguments;
    double fieldMilliTesla;
    bool hasRadius;
    // In percent of p₀. At full divergence the outer rays carry 100 · √(1 + (0.2 / 3)²) ≈ 100.222,
    // as a sideways part is added to an unchanged forward one.
    double ray1Percent, ray5Percent; // momenta of the outer rays
    double ray5AngleDeg;
    bool allHit;                     // otherwise no ray's screen_mm is given
    const char* noFocus;             // the reason, or null when there is a focus
    double focusRow = 0;
    bool inPicture = true;
    bool insideMagnet = false;
};

// googletest finds this by argument-dependent lookup and prints the name of a failing case in
// place of the struct's bytes.
void PrintTo(const MeasureCase& c, std::ostream* os)
{
    *os << c.name;
}

class MeasureJsonTest : public testing::TestWithParam<MeasureCase>
{
};

} // namespace

// The "measurements" object: its keys, and null wherever nothing can be measured.
TEST_P(MeasureJsonTest, MeasurementsObject)
{
    const MeasureCase& c = GetParam();
    const QJsonObject m = measurementsOf(c.arguments);
    EXPECT_EQ(m.keys(), (QStringList{"field_mT", "focus", "focus_text", "measured_radius_mm", "no_focus", "p0_MeV",
                                     "radius_mm", "rays", "time_mark_ns", "width_mm"}));
    EXPECT_NEAR(m["field_mT"].toDouble(), c.fieldMilliTesla, 0.05);
    // The momentum of an electron of 6 MeV kinetic energy and 0.511 MeV rest energy: √(6.511² −
    // 0.511²) ≈ 6.491. It is the same in all cases, whatever the sliders say.
    EXPECT_NEAR(m["p0_MeV"].toDouble(), 6.491, 0.0005);
    EXPECT_EQ(m["radius_mm"].isDouble(), c.hasRadius);
    EXPECT_EQ(m["radius_mm"].isNull(), !c.hasRadius);
    EXPECT_EQ(m["measured_radius_mm"].isDouble(), c.hasRadius);
    EXPECT_EQ(m["measured_radius_mm"].isNull(), !c.hasRadius);

    const QJsonArray rays = m["rays"].toArray();
    ASSERT_EQ(rays.size(), 5);
    for (int r = 0; r < 5; ++r) {
        const QJsonObject ray = rays[r].toObject();
        EXPECT_EQ(ray.keys(), (QStringList{"angle_deg", "beta", "circle_centre", "kinetic_energy_MeV",
                                           "measured_radius_mm", "momentum_percent", "ray", "screen_mm",
                                           "time_mark_spacing_mm", "time_marks"}));
        EXPECT_EQ(ray["measured_radius_mm"].isDouble(), c.hasRadius) << "ray " << r + 1;
        // toArray() of a null value is an empty array, so size 0 stands for a missing centre and 2
        // for a pair of coordinates.
        EXPECT_EQ(ray["circle_centre"].toArray().size(), c.hasRadius ? 2 : 0) << "ray " << r + 1;
        EXPECT_EQ(ray["ray"].toInt(), r + 1);
        EXPECT_EQ(ray["screen_mm"].isDouble(), c.allHit) << "ray " << r + 1;
        EXPECT_EQ(ray["screen_mm"].isNull(), !c.allHit) << "ray " << r + 1;
    }
    EXPECT_NEAR(rays[0].toObject()["momentum_percent"].toDouble(), c.ray1Percent, 0.001);
    EXPECT_NEAR(rays[4].toObject()["momentum_percent"].toDouble(), c.ray5Percent, 0.001);
    EXPECT_NEAR(rays[4].toObject()["angle_deg"].toDouble(), c.ray5AngleDeg, 0.001);
    EXPECT_EQ(rays[2].toObject()["kinetic_energy_MeV"].toDouble(), 6);
    // Hits are measured from the middle ray, so its own is 0. A null reads as 0 too, which lets
    // this line hold when no ray reaches the screen; the isNull() checks in the loop tell the two
    // apart.
    EXPECT_EQ(rays[2].toObject()["screen_mm"].toDouble(), 0);
    EXPECT_EQ(m["width_mm"].isDouble(), c.allHit);
    if (c.allHit) {
        const double ray1 = rays[0].toObject()["screen_mm"].toDouble();
        const double ray5 = rays[4].toObject()["screen_mm"].toDouble();
        // Where the rays have crossed before the screen, ray 5 lands on the other side of ray 1
        // and the difference changes sign, hence the absolute value.
        EXPECT_NEAR(m["width_mm"].toDouble(), std::abs(ray5 - ray1), 0.0011);
    }

    // Exactly one of the focus and the reason why there is none; the sentence says the same.
    const QString text = m["focus_text"].toString();
    if (c.noFocus) {
        EXPECT_TRUE(m["focus"].isNull());
        EXPECT_EQ(m["no_focus"].toString(), QLatin1String(c.noFocus));
        EXPECT_TRUE(text.startsWith(u"kein Fokus: ")) << text.toStdString();
        return;
    }
    EXPECT_TRUE(m["no_focus"].isNull());
    const QJsonObject focus = m["focus"].toObject();
    EXPECT_EQ(focus.keys(), (QStringList{"below_magnet_mm", "in_picture", "inside_magnet", "row", "width_mm", "x"}));
    EXPECT_NEAR(focus["row"].toDouble(), c.focusRow, 2);
    // 241 is the magnet's lowest row and a row is one millimetre: a focus in row 300 lies 59 mm
    // below the magnet, one in row 221 at −20 mm, still inside it.
    EXPECT_NEAR(focus["below_magnet_mm"].toDouble(), focus["row"].toDouble() - 241, 0.0011);
    EXPECT_LE(focus["width_mm"].toDouble(), 15);
    EXPECT_EQ(focus["in_picture"].toBool(), c.inPicture);
    EXPECT_EQ(focus["inside_magnet"].toBool(), c.insideMagnet);
    EXPECT_EQ(text.contains(u"außerhalb des Bildes"), !c.inPicture) << text.toStdString();
    EXPECT_EQ(text.startsWith(u"Fokus im Magneten"), c.insideMagnet) << text.toStdString();
}

// The field grows linearly with its slider: 2013 gives 145.3 mT, so 3000 gives 145.3 · 3000 / 2013
// ≈ 216.5 mT. A stronger field draws the focus up, from row 400 at 1420 over 300 at 2013 to 221 at
// 3000. Screen row 200 lies above the magnet's lower edge yet leaves the focus at 300, since the
// focus does not depend on the screen. Without a field the rays stay in row 92 and never come down
// to the screen. The option stands before or after the positions to show that both orders are
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Settings, MeasureJsonTest,
    testing::Values(
        MeasureCase{"NothingSet", {"--measure", "0", "0", "0"}, 0, false, 100, 100, 0, false, "rays_coincide"},
        // atan(0.2 / 3) = 3.814°; the focus about 59 mm below the magnet
        MeasureCase{"Focusing", {"--measure", "2013", "0", "100"}, 145.3, true, 100.222, 100.222, 3.814, true, nullptr, 300},
        MeasureCase{"FanningOut", {"2013", "300", "0", "--measure"}, 145.3, true, 80, 120, 0, true, "rays_diverge"},
        MeasureCase{"ScreenAboveTheMagnetsExit", {"--measure", "--screen-row", "200", "2013", "0", "100"}, 145.3, true,
                    100.222, 100.222, 3.814, true, nullptr, 300},
        MeasureCase{"FocusBeyondTheRightEdge", {"--measure", "1420", "0", "100"}, 102.5, true, 100.222, 100.222, 3.814,
                    false, nullptr, 400, false},
        MeasureCase{"FocusInsideTheMagnet", {"--measure", "3000", "0", "100"}, 216.5, true, 100.222, 100.222, 3.814,
                    true, nullptr, 221, true, true},
        MeasureCase{"TurnedBackNoRayReachesTheScreen", {"--measure", "9000", "0", "0"}, 649.5, true, 100, 100, 0, false,
                    "rays_turn_back"}),
    [](const testing::TestParamInfo<MeasureCase>& info) { return std::string(info.param.name); });

// Time marks every 0.1 ns: βc · 0.1 ns apart on each ray, from the model origin on.
TEST(TraceCommandTest, TimeMarksEveryTenthOfANanosecondAtEachRaysSpeed)
{
    const QJsonObject m = measurementsOf({"--measure", "2013", "300", "0"});
    EXPECT_EQ(m["time_mark_ns"].toDouble(), 0.1);
    const QJsonArray rays = m["rays"].toArray();
    ASSERT_EQ(rays.size(), 5);
    double previousBeta = 0;
    for (int r = 0; r < 5; ++r) {
        const QJsonObject ray = rays[r].toObject();
        const double beta = ray["beta"].toDouble();
        EXPECT_GT(beta, previousBeta) << "ray " << r + 1 << " has more momentum than the one before";
        // Ray 1 is the slowest, with 80 % of 6.491 MeV, that is 5.193 MeV: β = 5.193 / √(5.193² +
        // 0.511²) ≈ 0.9952, just above the limit.
        EXPECT_GT(beta, 0.995);
        previousBeta = beta;
        const double spacing = ray["time_mark_spacing_mm"].toDouble();
        EXPECT_NEAR(spacing, beta * 29.9792458, 0.001);
        const QJsonArray marks = ray["time_marks"].toArray();
        // The first mark belongs to 0.1 ns, not to the start: with β ≈ 0.9952 the spacing is about
        // 29.84 mm, which puts it near x = 129.84. The assertion also keeps the indexing below
        // within the array.
        ASSERT_GT(marks.size(), 20) << "ray " << r + 1;
        // Before the magnet all five fly along row 92 from the origin.
        EXPECT_NEAR(marks[0].toArray()[0].toDouble(), 100 + spacing, 0.001);
        EXPECT_NEAR(marks[0].toArray()[1].toDouble(), 92, 0.001);
    }
    EXPECT_TRUE(run({"--help"}).out.contains(u"time marks every 0.1 ns")) << "--help names them";
}

TEST(TraceCommandTest, ScreenRowMovesTheHitsAndOnlyJsonGainsMeasurements)
{
    // Both calls set the same beam and differ only in the row of the screen, so the field must
    // agree while the width must not.
    const QJsonObject at540 = measurementsOf({"--measure", "2013", "300", "0"});
    const QJsonObject at300 = measurementsOf({"--measure", "--screen-row", "300", "2013", "300", "0"});
    EXPECT_GT(at540["width_mm"].toDouble(), at300["width_mm"].toDouble() + 50) << "the fan widens downward";
    EXPECT_EQ(at300["field_mT"], at540["field_mT"]);

    EXPECT_FALSE(run({"2013", "300", "0"}).out.contains("measurements"));
    // With CSV the option is accepted but changes nothing: the two texts are equal to the last
    // character.
    EXPECT_EQ(run({"--measure", "--format", "csv", "2013", "300", "0"}).out,
              run({"--format", "csv", "2013", "300", "0"}).out);
}

// --time gives the electrons where the motion's scene draws them: both editions replay that scene.
TEST(TraceCommandTest, TimeGivesTheElectronsWhereTheMotionsSceneDrawsThem)
{
    const sim::SliderPositions positions{2013, 300, 100};
    sim::RayRecorder recorder;
    sim::TraceQuantities quantities;
    sim::TracedPaths paths;
    // The reference is traced with the same positions and the step limit that run() defaults to,
    // so its paths can stand for those of the command.
    sim::TraceRays(positions, recorder, fieldMapFromImage(builtInFieldMapImage()), quantities, kTraceStepLimit, &paths);
    const sim::Motion motion(paths, positions.field);
    sim::AreaContent content;
    // The content only points to the motion, which therefore has to outlive every ComposeMotion()
    // call below.
    content.motion = &motion;
    content.arrows = true;
    int inField = 0;
    for (const QString time : {"0", "0.5", "1.25", "2.05", "9.5"}) {
        // measurementsOf() would fail here, because --time adds a motion object beside the keys it
        // pins; the document is parsed directly instead.
        const Result result = run({"--measure", "--time", time, "2013", "300", "100"});
        ASSERT_EQ(result.status, TraceOk) << result.err.toStdString();
        const QJsonObject m = QJsonDocument::fromJson(result.out.toUtf8()).object()["motion"].toObject();
        EXPECT_EQ(m["time_ns"].toDouble(), time.toDouble());
        EXPECT_NEAR(m["end_ns"].toDouble(), motion.endNs(), 0.0005);

        content.motionTime = time.toDouble();
        std::vector<sim::AreaPoint> dots;
        // Halos are dots as well and are told apart by colour alone; without the filter there
        // would be more dots than electrons. The scene's centres lie half a pixel further than the
        // coordinates in the JSON, so a dot at (100.5, 92.5) stands for an electron at (100, 92).
        for (const sim::Primitive& p : sim::ComposeMotion(content, {}, FakeMeasure()).primitives)
            if (p.kind == sim::PrimitiveKind::Dot && !(p.colour == sim::ColourOf(look::motion::halo)))
                dots.push_back({p.centre.x - 0.5, p.centre.y - 0.5});
        const QJsonArray electrons = m["electrons"].toArray();
        ASSERT_EQ(electrons.size(), 5);
        // Counts only the electrons still in the area. One that has left has a null position and
        // no dot, so with ray 1 gone dot 0 belongs to ray 2. The pairing relies on the scene
        // adding its dots in the order of the rays.
        std::size_t dot = 0;
        for (int r = 0; r < 5; ++r) {
            const QJsonObject e = electrons[r].toObject();
            if (e["position"].isNull())
                continue;
            ASSERT_LT(dot, dots.size()) << "ray " << r + 1 << " at " << time.toStdString();
            const QJsonArray at = e["position"].toArray();
            EXPECT_NEAR(at[0].toDouble(), dots[dot].x, 0.0005) << "ray " << r + 1 << " at " << time.toStdString();
            EXPECT_NEAR(at[1].toDouble(), dots[dot].y, 0.0005) << "ray " << r + 1 << " at " << time.toStdString();
            ++dot;
            const QJsonArray v = e["velocity_mm_per_ns"].toArray();
            const QJsonArray f = e["force_pN"].toArray();
            const double speed = std::hypot(v[0].toDouble(), v[1].toDouble());
            const double force = std::hypot(f[0].toDouble(), f[1].toDouble());
            // Light covers 299.79 mm in a nanosecond, so a β above 0.995 means at least 298.3
            // mm/ns, and one tolerance serves all five rays.
            EXPECT_NEAR(speed, 299, 1) << "nearly c";
            if (!e["in_field"].toBool()) {
                EXPECT_EQ(force, 0);
                continue;
            }
            ++inField;
            // 1.602e-19 C · 2.99e8 m/s · 0.1453 T ≈ 6.96e-12 N, which is 6.96 pN.
            EXPECT_NEAR(force, 6.96, 0.02) << "e·v·B at 145,3 mT";
            // The scalar product divided by both lengths is the cosine of the angle between them,
            // so the limit does not depend on the units.
            const double across = v[0].toDouble() * f[0].toDouble() + v[1].toDouble() * f[1].toDouble();
            EXPECT_NEAR(across / (speed * force), 0, 1e-4) << "at right angles to the velocity";
        }
        // The assertion in the loop finds a missing dot, this line a surplus one.
        EXPECT_EQ(dot, dots.size()) << "a dot for every electron in the area, at " << time.toStdString();
        if (time == u"0") {
            EXPECT_EQ(electrons[0].toObject()["position"].toArray(), (QJsonArray{100, 92})) << "all at the origin";
        }
        if (time == u"9.5") {
            EXPECT_TRUE(dots.empty()) << "all have left";
        }
    }
    // If no sampled moment had an electron in the field, the force checks above would all have
    // been skipped and the test would prove nothing about them.
    EXPECT_GT(inField, 0);
}

TEST(TraceCommandTest, VersionNamesTheProgramAndItsVersion)
{
    const Result result = run({"--version"});
    EXPECT_EQ(result.status, TraceOk);
    // The version macro has to be a string literal, as it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(result.out, QStringLiteral("bahnwender-trace " BAHNWENDER_VERSION "\n"));
    EXPECT_TRUE(result.err.isEmpty());
}

namespace {

// With --beam the document carries the beam in place of the rays; the exact key list also shows
// that neither rays nor measurements are written beside it.
QJsonObject beamOf(const QStringList& arguments)
{
    const Result result = run(arguments);
    EXPECT_EQ(result.status, TraceOk) << result.err.toStdString();
    QJsonParseError error;
    const QJsonObject doc = QJsonDocument::fromJson(result.out.toUtf8(), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(doc.keys(), (QStringList{"beam", "divergence", "field", "spread"}));
    return doc["beam"].toObject();
}

// toInt() gives 0 for anything that is not a whole number, so a malformed count shows up as a sum
// that is too small.
int sumOf(const QJsonArray& counts)
{
    int sum = 0;
    for (const QJsonValue& count : counts)
        sum += count.toInt();
    return sum;
}

// The settings of the worksheets: A (a thin beam, and B from 100 to 600 mT), B (a divergent beam,
// 130 to 180 mT), C (a fan, and spreads of 0 to 2 %).
std::vector<sim::SliderPositions> worksheetSettings()
{
    // 24 settings in all: three fixed ones, 11 fields from 100 to 600 mT, 6 from 130 to 180 mT and
    // 4 spreads. Steps of 50 and 10 are exact in a double, so the loops include their upper ends.
    std::vector<sim::SliderPositions> settings = {{2013, 0, 0}, {2013, 0, 100}, {2013, 300, 0}};
    const auto field = [](double milliTesla, int spread, int divergence) {
        const sim::SliderPositions around{0, spread, divergence};
        return sim::SliderPositions{sim::NearestPosition(sim::Slider::Field, milliTesla, around), spread, divergence};
    };
    for (double b = 100; b <= 600; b += 50)
        settings.push_back(field(b, 0, 0));
    for (double b = 130; b <= 180; b += 10)
        settings.push_back(field(b, 0, 100));
    for (double percent : {0.5, 1.0, 1.5, 2.0})
        settings.push_back({2013, sim::NearestPosition(sim::Slider::Spread, percent, {2013, 0, 0}), 0});
    return settings;
}

// The radius a ruler and compasses give the drawn path: of its pixels on the magnet, the
// perpendicular bisectors of the chords from each pixel to the one half the arc further on; the
// centre is the point nearest to all of them (least squares), the radius the pixels' mean distance
// from it.
double drawnRadius(const QJsonArray& points, const QImage& map)
{
    std::vector<QPointF> onMagnet;
    for (const QJsonValue& value : points) {
        const QPoint p(value.toArray()[0].toInt(), value.toArray()[1].toInt());
        // The mask drops the alpha byte. A point outside the picture, such as the last one of a
        // ray, is taken as white, and white and 0xFEFEFE both count as no magnet, so only the
        // pixels of the arc remain.
        const QRgb colour = map.valid(p) ? map.pixel(p) & 0xFFFFFF : 0xFFFFFF;
        if (colour != 0xFFFFFF && colour != 0xFEFEFE)
            onMagnet.emplace_back(p);
    }
    // Σ d dᵀ · centre = Σ d dᵀ · midpoint over the chords' unit directions d.
    double a = 0, b = 0, c = 0, u = 0, v = 0;
    // With 200 pixels, half is 100 and there are 100 chords, from pixel n to pixel n + 100. Such
    // long chords hardly turn when their ends are rounded to whole pixels, whereas adjacent pixels
    // would allow only eight directions.
    const std::size_t half = onMagnet.size() / 2;
    for (std::size_t n = 0; n + half < onMagnet.size(); ++n) {
        const QPointF chord = onMagnet[n + half] - onMagnet[n];
        const double length = std::hypot(chord.x(), chord.y());
        const double dx = chord.x() / length, dy = chord.y() / length;
        const QPointF middle = (onMagnet[n] + onMagnet[n + half]) / 2;
        // A point lies on a chord's bisector when its projection on d equals the midpoint's, here
        // called along. Take d = (1, 0) with midpoint (3, 7) and d = (0, 1) with midpoint (2, 4):
        // a = c = 1, b = 0, u = 3, v = 4, so the centre is (3, 4), where x = 3 and y = 4 cross.
        a += dx * dx, b += dx * dy, c += dy * dy;
        const double along = dx * middle.x() + dy * middle.y();
        u += dx * along, v += dy * along;
    }
    // Cramer's rule for the symmetric 2 × 2 system. It needs chords in at least two directions: on
    // a straight path they are all parallel and det is zero, so the path must be curved, as it is
    // in the field of every worksheet setting.
    const double det = a * c - b * b;
    const QPointF centre((u * c - v * b) / det, (v * a - u * b) / det);
    double sum = 0;
    for (const QPointF& p : onMagnet)
        sum += std::hypot(p.x() - centre.x(), p.y() - centre.y());
    return sum / double(onMagnet.size());
}

} // namespace

// --beam: the spectrum on the screen row instead of the rays, the same for the same seed.
TEST(TraceCommandTest, BeamGivesItsSpectrumAndSlitAsJsonAndCsv)
{
    const QStringList arguments{"--beam", "500", "--seed", "3", "--slit-width", "6", "2013", "30", "20"};
    const QJsonObject beam = beamOf(arguments);
    EXPECT_EQ(beam.keys(), (QStringList{"dispersion_mm_per_percent", "electrons", "histogram", "mean_x", "p0_x",
                                        "reached", "scale", "screen_row", "seed", "sigma_angle_deg", "sigma_mm",
                                        "sigma_p_percent", "slit", "texts", "trapped"}));
    EXPECT_EQ(beam["electrons"].toInt(), 500);
    EXPECT_EQ(beam["seed"].toInt(), 3);
    EXPECT_EQ(beam["reached"].toInt(), 500);
    // All 500 electrons reach the screen row at this setting, so the bins must add up to the
    // number launched, with none lost at the ends of the histogram.
    EXPECT_EQ(sumOf(beam["histogram"].toObject()["counts"].toArray()), 500);
    EXPECT_NEAR(beam["sigma_p_percent"].toDouble(), 1, 1e-9);
    // Without --slit-x the slit stands where p₀ lands.
    const QJsonObject slit = beam["slit"].toObject();
    EXPECT_EQ(slit["x"], beam["p0_x"]);
    // The slit is narrower than the spectrum, so some electrons pass and some do not; with all or
    // none passing, the comparison of the passed counts further down would say little.
    EXPECT_GT(slit["passed"].toInt(), 0);
    EXPECT_LT(slit["passed"].toInt(), 500);
    // Of 500 electrons the share in percent is passed · 100 / 500, that is passed / 5: 200
    // electrons would be 40 %.
    EXPECT_NEAR(slit["passed_percent"].toDouble(), slit["passed"].toInt() / 5.0, 1e-9);
    EXPECT_TRUE(beam["texts"].toArray().first().toString().startsWith(u"500 Elektronen"));

    // Two separate runs must give the same text, which rules out any dependence on time or on
    // state left from an earlier run.
    EXPECT_EQ(run(arguments).out, run(arguments).out);
    const QJsonObject reseeded = beamOf({"--beam", "500", "--seed", "4", "--slit-width", "6", "2013", "30", "20"});
    EXPECT_NE(reseeded["histogram"], beam["histogram"]);

    // CSV: the figures, a blank line, then the counts per mm and how many of them passed the slit.
    const QString csv = run(QStringList{"--format", "csv"} + arguments).out;
    const QStringList tables = csv.split(QStringLiteral("\n\n"));
    // Exactly one blank line may occur in the output, as it is what separates the figures from the
    // counts.
    ASSERT_EQ(tables.size(), 2);
    EXPECT_TRUE(tables[0].startsWith(u"quantity,value\nelectrons,500\nseed,3\n"));
    EXPECT_TRUE(tables[0].contains(QStringLiteral("\npassed,%1\n").arg(slit["passed"].toInt())));
    const QStringList rows = tables[1].split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(rows.size(), 2);
    EXPECT_EQ(rows.first(), "x_mm,count,passed");
    int counted = 0, passed = 0;
    // Row 0 is the header, and the empty part after the final newline is already dropped, so each
    // remaining row must have three cells.
    for (qsizetype n = 1; n < rows.size(); ++n) {
        const QStringList cells = rows[n].split(u',');
        ASSERT_EQ(cells.size(), 3) << rows[n].toStdString();
        counted += cells[1].toInt();
        passed += cells[2].toInt();
    }
    EXPECT_EQ(counted, 500);
    // Ties the CSV column to the figure in the JSON, which came from another run with the same
    // seed.
    EXPECT_EQ(passed, slit["passed"].toInt());
}

// With --png the cloud lies on the picture under the rays: every pixel of the rays stays as it was.
TEST(TraceCommandTest, BeamCloudInThePngLeavesTheRaysPixelsAsTheyWere)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.png");
    const QString withBeam = dir.filePath("beam.png");
    ASSERT_EQ(run({"--png", plain, "2013", "100", "50"}).status, TraceOk);
    // Only --beam is added to the settings of the plain picture, so any pixel that differs comes
    // from the cloud.
    ASSERT_EQ(run({"--png", withBeam, "--beam", "1000", "2013", "100", "50"}).status, TraceOk);
    const QImage a = QImage(plain).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(withBeam).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(a.size(), b.size());
    int rayPixels = 0, clouded = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // Pure blue in the plain picture marks a ray; the second picture is not asked which
            // pixels are rays, so a cloud painted over one is noticed.
            if (a.pixel(x, y) == qRgb(0, 0, 255)) {
                ++rayPixels;
                EXPECT_EQ(b.pixel(x, y), a.pixel(x, y)) << x << ", " << y;
            } else {
                clouded += b.pixel(x, y) != a.pixel(x, y);
            }
        }
    // Without rays or without a cloud the loop would find nothing to object to, as it would with
    // two unreadable files of equal null size, so both counts need a floor.
    EXPECT_GT(rayPixels, 2000);
    EXPECT_GT(clouded, 5000);
}

// r measured from the path: within 0.5 mm of circles drawn through the pixels of each ray on the
// magnet, at every setting of the worksheets, and on the whole not larger or smaller (the model's
// r = p/(eB) is about 0.3 mm smaller).
TEST(TraceCommandTest, MeasuredRadiusIsTheDrawnPathsCircle)
{
    // The command uses the built-in map when no other is named, so the same picture decides here
    // which pixels lie on the magnet.
    const QImage map = builtInFieldMapImage();
    double sum = 0;
    int count = 0;
    for (const sim::SliderPositions& p : worksheetSettings()) {
        const QString where = QStringLiteral("%1 %2 %3").arg(p.field).arg(p.spread).arg(p.divergence);
        const Result result = run({"--measure", QString::number(p.field), QString::number(p.spread), QString::number(p.divergence)});
        ASSERT_EQ(result.status, TraceOk) << result.err.toStdString();
        const QJsonObject doc = QJsonDocument::fromJson(result.out.toUtf8()).object();
        const QJsonArray drawn = doc["rays"].toArray();
        const QJsonArray measured = doc["measurements"].toObject()["rays"].toArray();
        for (int r = 0; r < 5; ++r) {
            const double radius = measured[r].toObject()["measured_radius_mm"].toDouble();
            const double ruler = drawnRadius(drawn[r].toObject()["points"].toArray(), map);
            EXPECT_NEAR(radius, ruler, 0.5) << where.toStdString() << ", ray " << r + 1;
            // The sign is kept so that errors to either side cancel in the mean.
            sum += radius - ruler;
            ++count;
        }
        EXPECT_EQ(doc["measurements"].toObject()["measured_radius_mm"], measured[2].toObject()["measured_radius_mm"])
            << "the middle ray's";
    }
    // Over 24 · 5 = 120 radii a constant bias of 0.3 mm would pass each single check of 0.5 mm but
    // fails here.
    EXPECT_NEAR(sum / count, 0, 0.1);
}
