/*
 * Runs the tracer's command line: checks the arguments, traces the rays through a field map and
 * writes JSON or CSV, with a PNG on request. The number parsers return an empty optional and leave
 * the message to runTraceCommand, which finishes checking the form of the arguments before it
 * reads a picture. The rays are recorded and drawn in one run; a beam is traced afterwards through
 * the same field and condensed to a summary. The writers append to the stream they are given, and
 * writeJson opens and closes the object that the other JSON writers fill.
 */
#include "TraceCommand.h"

#include "Beam.h"
#include "BeamScene.h"
#include "FieldMapPicture.h"
#include "ImageFieldMap.h"
#include "Measurements.h"
#include "Motion.h"
#include "PhysicsTexts.h"
#include "RayImage.h"
#include "RayRecorder.h"
#include "RayTracer.h"
#include "TimeMarks.h"
#include "TraceOutput.h"
#include "WholeFile.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>
#include <algorithm>
#include <optional>

namespace {

constexpr char kProgram[] = "bahnwender-trace";
constexpr char kUsage[] = "usage: bahnwender-trace [--field-map FILE] [--format json|csv] [--png OUT] "
                          "[--measure [--time T]] [--screen-row N]\n"
                          "                        [--beam N [--seed S] [--slit-width W [--slit-x X]]] FIELD SPREAD DIVERGENCE\n"
                          "       bahnwender-trace --version\n"
                          "  FIELD 0-9000, SPREAD 0-300, DIVERGENCE 0-100: the three slider positions\n"
                          "  --measure: add the measurements to the JSON: B, the radius r = p/(eB) and the one measured\n"
                          "    from the path, each ray's momentum, kinetic energy, speed and fitted circle, the screen's hits,\n"
                          "    the focus (or why there is none) and the time marks every 0.1 ns on each ray\n"
                          "  --time T: with --measure, the electrons T ns after they left the origin together: where\n"
                          "    they are, their velocities in mm/ns and the Lorentz forces on them in pN\n"
                          "  --screen-row N: the screen's row, 1-569 (540)\n"
                          "  --beam N: a beam of N electrons, 100-10000, drawn from seed S (0-4294967295, 1): its spectrum\n"
                          "    on the screen row instead of the rays (CSV: its figures, then the counts per mm); --png shows its cloud\n"
                          "  --slit-width W, --slit-x X: a slit W mm wide on the screen row, its middle at X mm from the\n"
                          "    left edge (where p0 lands); the electrons that miss it stop there\n"
                          "exit status: 0 done, 1 a file cannot be read or written whole (nothing is left of it),\n"
                          "  2 bad arguments, 3 a ray did not leave the area\n";

// Measured values in the JSON: three decimals are far finer than a pixel, and the same on every
// platform even where the last digits of a sine or an arctangent differ. β, which differs from ray
// to ray only in the third decimal, gets six.
constexpr int kMeasurementDecimals = 3;
constexpr int kBetaDecimals = 6;

// One positional argument: the name used in messages and the largest value allowed. The smallest
// is 0 for all three, which parsePosition ensures by taking digits only.
struct Range
{
    const char* name;
    int max;
};
// In the order of the command line: runTraceCommand checks argument n against entry n, so the
// order here and there must stay the same.
constexpr Range kPositionRanges[] = {{"FIELD", 9000}, {"SPREAD", 300}, {"DIVERGENCE", 100}};
// Far beyond the last electron's leaving the area, a few ns after the start.
constexpr double kLongestTimeNs = 1000;
// Options whose value may look like a negative number, written with one dash so that endsWith
// finds both -time and --time. An option that is not in this list gets the message about positions
// when its value starts with a minus and a digit.
constexpr const char* kNumberOptions[] = {"-screen-row", "-beam", "-seed", "-slit-width", "-slit-x", "-time"};

// Puts the problem first and the whole usage after it, and returns the status, so that a check can
// report and leave in a single return statement.
int usageError(QTextStream& err, const QString& problem)
{
    err << kProgram << ": " << problem << "\n" << kUsage;
    return TraceBadUsage;
}

// A whole number of decimal digits within 0..max; signs, spaces and fractions are refused.
std::optional<int> parsePosition(const QString& text, int max)
{
    // Five digits are enough for the largest limit, 10000 electrons, and keep toInt far from
    // overflow. Leading zeros count towards the length: 00042 is 42, but 000042 is refused.
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    // toInt alone would take +5 and skip spaces around a number, so each character is tested
    // first.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int value = text.toInt();
    if (value > max)
        return std::nullopt;
    return value;
}

// Loads the field-map picture named on the command line; the path itself is checked first so that
// a missing file or a directory gets a message of its own.
std::optional<QImage> loadFieldMapPicture(const QString& path, QTextStream& err)
{
    const QFileInfo info(path);
    // Writes one message with the path in it and yields the empty optional, so that each check
    // below can end in one return.
    auto fail = [&](const QString& problem) {
        err << kProgram << ": " << path << ": " << problem << "\n";
        return std::nullopt;
    };
    // This has to come first: isDir and isFile are false for a missing path too, which would then
    // be reported as a pipe or a device.
    if (!info.exists())
        return fail(QStringLiteral("no such file"));
    if (info.isDir())
        return fail(QStringLiteral("is a directory, not a picture"));
    // Opening a named pipe or a device would wait for a writer or read for ever.
    if (!info.isFile())
        return fail(QStringLiteral("is not a regular file (a pipe or a device?), not a picture"));

    QImageReader reader(path);
    const QByteArray format = reader.format(); // read from the file's head, before the picture
    QString problem;
    auto picture = readFieldMapPicture(reader, problem);
    if (!picture)
        return fail(problem);
    // Only a warning: the picture is still used and the exit status does not change. It comes
    // after the read, so a JPEG of the wrong size gets the error alone.
    if (format == "jpeg")
        err << kProgram << ": " << path << ": warning: a JPEG picture; its compression changes pixels, and the "
            << "field acts on every pixel that is not exactly white: save field maps as PNG\n";
    return picture;
}

// Fixed notation cut to its shortest form: 12.500 becomes 12.5, 3.000 loses its zeros and then its
// point and becomes 3, and -0.0004 rounds to -0.000 and ends as 0 rather than -0. decimals has to
// be at least 1: without a point, the loop would strip the zeros of 100 itself.
QString jsonNumber(double value, int decimals = kMeasurementDecimals)
{
    QString text = QString::number(value, 'f', decimals);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

// An absent value is written as null, so its key stays in the object whether or not there is a
// value to give.
QString jsonNumber(const std::optional<double>& value)
{
    return value ? jsonNumber(*value) : QStringLiteral("null");
}

QString jsonBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString jsonString(std::string_view text)
{
    QString escaped = QString::fromUtf8(text.data(), qsizetype(text.size()));
    // The backslashes are doubled before the quotes are escaped. The other way round, the
    // backslash put before a quote would itself be doubled, and the JSON string would end at that
    // quote.
    escaped.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return u'"' + escaped + u'"';
}

// These keys are part of the output, so renaming one changes what a reader of the JSON has to look
// for. The switch has no default, which lets a compiler warn of a reason without a case;
// RaysDiverge breaks out to the last return, so the function ends with a value on every path.
QString noFocusKey(sim::NoFocusReason reason)
{
    switch (reason) {
    case sim::NoFocusReason::NoMagnet:
        return QStringLiteral("no_magnet");
    case sim::NoFocusReason::RayTrapped:
        return QStringLiteral("ray_trapped");
    case sim::NoFocusReason::RaysCoincide:
        return QStringLiteral("rays_coincide");
    case sim::NoFocusReason::RaysTurnBack:
        return QStringLiteral("rays_turn_back");
    case sim::NoFocusReason::RaysHardlyConverge:
        return QStringLiteral("rays_hardly_converge");
    case sim::NoFocusReason::RaysDiverge:
        break;
    }
    return QStringLiteral("rays_diverge");
}

// Appends a member to an object that is already open, hence the comma in front. Entry r of m.rays,
// paths and marks has to be the same ray, since one index runs through all three; the JSON numbers
// that ray r + 1.
void writeMeasurements(QTextStream& out, const sim::Measurements& m, const sim::TracedPaths& paths)
{
    const auto marks = sim::TimeMarkPoints(paths);
    out << ",\"measurements\":{\"field_mT\":" << jsonNumber(m.fieldMilliTesla) << ",\"radius_mm\":"
        << jsonNumber(m.radiusMm) << ",\"measured_radius_mm\":" << jsonNumber(m.measuredRadiusMm)
        << ",\"p0_MeV\":" << jsonNumber(m.p0MeV) << ",\"rays\":[";
    for (std::size_t r = 0; r < m.rays.size(); ++r) {
        const sim::RayMeasurement& ray = m.rays[r];
        out << (r ? "," : "") << "{\"ray\":" << r + 1 << ",\"momentum_percent\":" << jsonNumber(ray.momentumPercent)
            << ",\"kinetic_energy_MeV\":" << jsonNumber(ray.kineticEnergyMeV)
            << ",\"angle_deg\":" << jsonNumber(ray.angleDeg) << ",\"screen_mm\":" << jsonNumber(ray.screenMm)
            << ",\"measured_radius_mm\":"
            << (ray.circle ? jsonNumber(ray.circle->radius) : QStringLiteral("null")) << ",\"circle_centre\":"
            << (ray.circle ? u'[' + jsonNumber(ray.circle->centre.x) + u',' + jsonNumber(ray.circle->centre.y) + u']'
                           : QStringLiteral("null"))
            << ",\"beta\":" << jsonNumber(sim::RayBeta(paths[r]), kBetaDecimals)
            << ",\"time_mark_spacing_mm\":" << jsonNumber(sim::TimeMarkSpacingMm(paths[r])) << ",\"time_marks\":[";
        for (std::size_t n = 0; n < marks[r].size(); ++n)
            out << (n ? "," : "") << '[' << jsonNumber(marks[r][n].x) << ',' << jsonNumber(marks[r][n].y) << ']';
        out << "]}";
    }
    out << "],\"width_mm\":" << jsonNumber(m.widthMm) << ",\"focus\":";
    if (m.focus)
        out << "{\"row\":" << jsonNumber(m.focus->row) << ",\"below_magnet_mm\":" << jsonNumber(m.focus->belowMagnetMm)
            << ",\"width_mm\":" << jsonNumber(m.focus->widthMm) << ",\"x\":" << jsonNumber(m.focus->x)
            << ",\"in_picture\":" << jsonBool(m.focus->inPicture)
            << ",\"inside_magnet\":" << jsonBool(m.focus->insideMagnet) << '}';
    else
        out << "null";
    // The key suits a program and the text a person. FocusText gets the focus and the reason
    // together, so one call serves both cases.
    out << ",\"no_focus\":" << (m.noFocus ? u'"' + noFocusKey(*m.noFocus) + u'"' : QStringLiteral("null"))
        << ",\"focus_text\":" << jsonString(sim::FocusText({m.focus, m.noFocus}))
        << ",\"time_mark_ns\":" << jsonNumber(sim::kTimeMarkIntervalNs) << '}';
}

QString jsonPair(const sim::AreaPoint& p)
{
    return u'[' + jsonNumber(p.x) + u',' + jsonNumber(p.y) + u']';
}

// The electrons at time t: where each is, its velocity and the force on it; null once it has left.
void writeMotion(QTextStream& out, const sim::Motion& motion, double t)
{
    out << ",\"motion\":{\"time_ns\":" << jsonNumber(t) << ",\"end_ns\":" << jsonNumber(motion.endNs())
        << ",\"electrons\":[";
    for (int r = 0; r < sim::kRayCount; ++r) {
        // Nothing comes back for a ray whose electron has left by time t. Its entry is still
        // written, with nulls, so the entry at index r stays that of ray r + 1.
        const auto e = motion.electron(r, t);
        out << (r ? "," : "") << "{\"ray\":" << r + 1;
        if (e)
            out << ",\"position\":" << jsonPair(e->position) << ",\"velocity_mm_per_ns\":"
                << jsonPair(e->velocityMmPerNs()) << ",\"in_field\":" << jsonBool(e->inField)
                << ",\"force_pN\":" << jsonPair(e->forceComponents()) << '}';
        else
            out << ",\"position\":null,\"velocity_mm_per_ns\":null,\"in_field\":false,\"force_pN\":null}";
    }
    out << "]}";
}

// Declared ahead for writeJson, which calls it before its definition.
void writeBeamJson(QTextStream& out, const sim::BeamSummary& b);

// With a beam, its spectrum stands in place of the rays' points.
void writeJson(QTextStream& out, const sim::SliderPositions& p, const std::vector<sim::RecordedRay>& rays,
               const std::optional<sim::Measurements>& measurements, const sim::TracedPaths& paths,
               const std::optional<double>& motionTime, const std::optional<sim::BeamSummary>& beam)
{
    // The object stays open until the last line of this method, so each part that follows begins
    // with its own comma.
    out << "{\"field\":" << p.field << ",\"spread\":" << p.spread << ",\"divergence\":" << p.divergence;
    if (beam) {
        writeBeamJson(out, *beam);
    } else {
        out << ",\"rays\":[";
        for (std::size_t r = 0; r < rays.size(); ++r) {
            out << (r ? "," : "") << "{\"ray\":" << r + 1 << ",\"steps\":" << rays[r].steps() << ",\"points\":[";
            for (std::size_t n = 0; n < rays[r].points.size(); ++n)
                out << (n ? "," : "") << '[' << rays[r].points[n].x << ',' << rays[r].points[n].y << ']';
            out << "]}";
        }
        out << ']';
    }
    if (measurements)
        writeMeasurements(out, *measurements, paths);
    // runTraceCommand lets --time through only together with --measure, so a time given here comes
    // with filled paths for Motion to work on.
    if (motionTime)
        writeMotion(out, sim::Motion(paths, p.field), *motionTime);
    out << "}\n";
}

// Rays count from 1 and steps from 0: the row that begins with 1,0 holds the first recorded point
// of the first ray.
void writeCsv(QTextStream& out, const std::vector<sim::RecordedRay>& rays)
{
    out << "ray,step,x,y\n";
    for (std::size_t r = 0; r < rays.size(); ++r)
        for (std::size_t n = 0; n < rays[r].points.size(); ++n)
            out << r + 1 << ',' << n << ',' << rays[r].points[n].x << ',' << rays[r].points[n].y << '\n';
}

// A number of mm on the screen row: digits with at most one decimal point, from 0 to the area's width.
std::optional<double> parseMillimetres(const QString& text)
{
    // Up to three digits, then if need be a point with one to three more: 12.5 and 720 match,
    // while .5, 1e2 and -3 do not. The pattern would let 999 through, so the width is checked on
    // the number afterwards.
    static const QRegularExpression kNumber(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3})?$"));
    if (!kNumber.match(text).hasMatch())
        return std::nullopt;
    const double value = text.toDouble();
    if (value > sim::kAreaWidth)
        return std::nullopt;
    return value;
}

// Appends the beam as one member of the open object. The scale's ticks and the finished texts are
// written here and not in the CSV, while the counts per mm of the electrons that passed the slit
// are in the CSV alone.
void writeBeamJson(QTextStream& out, const sim::BeamSummary& b)
{
    const sim::BeamSpectrum& s = b.spectrum;
    const sim::BeamTexts texts = sim::BeamTextsOf(b, {});
    out << ",\"beam\":{\"electrons\":" << b.setting.electrons << ",\"seed\":" << b.setting.seed
        << ",\"screen_row\":" << b.setting.screenRow << ",\"sigma_p_percent\":" << jsonNumber(b.momentumSigmaPercent)
        << ",\"sigma_angle_deg\":" << jsonNumber(b.angleSigmaDeg) << ",\"trapped\":" << b.trapped
        << ",\"reached\":" << s.reached << ",\"p0_x\":" << jsonNumber(s.referenceX)
        << ",\"dispersion_mm_per_percent\":" << jsonNumber(s.dispersionMmPerPercent)
        << ",\"mean_x\":" << jsonNumber(s.meanX) << ",\"sigma_mm\":" << jsonNumber(s.sigmaMm) << ",\"histogram\":";
    // Only the stretch from the first to the last column is written: with first_x 300, the third
    // count belongs to x = 302. lastColumn is read without a check of its own, so it has to be set
    // whenever firstColumn is.
    if (s.firstColumn) {
        out << "{\"first_x\":" << *s.firstColumn << ",\"counts\":[";
        for (int c = *s.firstColumn; c <= *s.lastColumn; ++c)
            out << (c > *s.firstColumn ? "," : "") << s.histogram[std::size_t(c)];
        out << "]}";
    } else {
        out << "null";
    }
    out << ",\"scale\":[";
    for (std::size_t n = 0; n < s.ticks.size(); ++n)
        out << (n ? "," : "") << "{\"percent\":" << jsonNumber(s.ticks[n].percent) << ",\"x\":" << jsonNumber(s.ticks[n].x)
            << '}';
    out << "],\"slit\":";
    if (b.slit)
        out << "{\"x\":" << jsonNumber(b.slit->slit.centre) << ",\"width_mm\":" << jsonNumber(b.slit->slit.width)
            << ",\"passed\":" << b.slit->passed << ",\"passed_percent\":" << jsonNumber(b.slit->passedPercent)
            << ",\"band_sigma_percent\":" << jsonNumber(b.slit->bandSigmaPercent)
            << ",\"band_full_percent\":" << jsonNumber(b.slit->bandFullPercent) << '}';
    else
        out << "null";
    out << ",\"texts\":[";
    // A flag and not an index decides on the comma, because empty texts are skipped: with an empty
    // legend, the spectrum's text becomes the first item and must not have a comma before it.
    bool first = true;
    for (const std::string* text : {&texts.legend, &texts.spectrum, &texts.dispersion, &texts.slit, &texts.slitBand})
        if (!text->empty()) {
            out << (first ? "" : ",") << jsonString(*text);
            first = false;
        }
    out << "]}";
}

// The beam's figures as rows of quantity and value, then its counts per mm of the screen row (and
// how many of them passed the slit): two tables, one blank line between them.
void writeBeamCsv(QTextStream& out, const sim::BeamSummary& b)
{
    const sim::BeamSpectrum& s = b.spectrum;
    // An empty optional leaves an empty cell, where jsonNumber would write the word null.
    const auto value = [](const std::optional<double>& v) { return v ? jsonNumber(*v) : QString(); };
    out << "quantity,value\n"
        << "electrons," << b.setting.electrons << "\nseed," << b.setting.seed << "\nscreen_row," << b.setting.screenRow
        << "\nsigma_p_percent," << jsonNumber(b.momentumSigmaPercent) << "\nsigma_angle_deg,"
        << jsonNumber(b.angleSigmaDeg) << "\ntrapped," << b.trapped << "\nreached," << s.reached << "\np0_x,"
        << value(s.referenceX) << "\ndispersion_mm_per_percent," << value(s.dispersionMmPerPercent) << "\nmean_x,"
        << value(s.meanX) << "\nsigma_mm," << value(s.sigmaMm) << '\n';
    // These rows appear only with a slit, so the first table varies in length. The blank line
    // written after it marks where the counts begin, not a fixed number of rows.
    if (b.slit)
        out << "slit_x," << jsonNumber(b.slit->slit.centre) << "\nslit_width_mm," << jsonNumber(b.slit->slit.width)
            << "\npassed," << b.slit->passed << "\npassed_percent," << jsonNumber(b.slit->passedPercent)
            << "\nband_sigma_percent," << value(b.slit->bandSigmaPercent) << "\nband_full_percent,"
            << value(b.slit->bandFullPercent) << '\n';
    out << "\nx_mm,count,passed\n";
    // Without a first column, the second table consists of its heading alone.
    if (s.firstColumn)
        for (int c = *s.firstColumn; c <= *s.lastColumn; ++c)
            out << c << ',' << s.histogram[std::size_t(c)] << ',' << s.passedHistogram[std::size_t(c)] << '\n';
}

} // namespace

// Returns the exit status instead of ending the process. Data go to out and messages to err; each
// failing check returns before anything is written to out, so out stays empty unless the status is
// TraceOk. stepLimit is handed to the tracing of the rays, to the fit that places the slit and to
// the beam.
int runTraceCommand(const QStringList& arguments, QTextStream& out, QTextStream& err, long stepLimit)
{
    QCommandLineParser parser;
    // Makes -beam mean the same as --beam; by default the parser would read it as the single
    // letters b, e, a and m.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption fieldMapOption(QStringLiteral("field-map"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption formatOption(QStringLiteral("format"), QString(), QStringLiteral("json|csv"),
                                          QStringLiteral("json"));
    const QCommandLineOption pngOption(QStringLiteral("png"), QString(), QStringLiteral("OUT"));
    const QCommandLineOption measureOption(QStringLiteral("measure"));
    const QCommandLineOption screenRowOption(QStringLiteral("screen-row"), QString(), QStringLiteral("N"));
    const QCommandLineOption beamOption(QStringLiteral("beam"), QString(), QStringLiteral("N"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QString(), QStringLiteral("S"));
    const QCommandLineOption slitWidthOption(QStringLiteral("slit-width"), QString(), QStringLiteral("W"));
    const QCommandLineOption slitXOption(QStringLiteral("slit-x"), QString(), QStringLiteral("X"));
    const QCommandLineOption timeOption(QStringLiteral("time"), QString(), QStringLiteral("T"));
    const QCommandLineOption versionOption(QStringLiteral("version"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({fieldMapOption, formatOption, pngOption, measureOption, screenRowOption, timeOption, beamOption, seedOption,
                       slitWidthOption, slitXOption, versionOption, helpOption});

    // The parser would take "-5" for an unknown option; name it as the bad position it is.
    // The values of the options that take numbers are left to the checks of those options.
    for (qsizetype n = 0; n < arguments.size(); ++n) {
        const QString& argument = arguments[n];
        // Leaves out a value that follows a number option: in --time -5 the -5 reaches the check
        // of --time and is refused with that option's own message.
        const bool optionValue = n > 0
            && std::any_of(std::begin(kNumberOptions), std::end(kNumberOptions),
                           [&](const char* name) { return arguments[n - 1].endsWith(QLatin1String(name)); });
        if (!optionValue && argument.size() > 1 && argument.startsWith(u'-') && argument.at(1).isDigit())
            return usageError(err, QStringLiteral("positions are whole numbers from 0 up, not '%1'").arg(argument));
    }

    // parse takes the first entry for the program's name, so one is put in front. Unlike process,
    // it returns false on an error and does not end the program, which leaves the message and the
    // status to this function.
    if (!parser.parse(QStringList{QString::fromLatin1(kProgram)} + arguments))
        return usageError(err, parser.errorText());
    // Answered before the values are looked at, so --help still prints the usage beside a position
    // that is too large, such as 9001.
    if (parser.isSet(helpOption)) {
        out << kUsage;
        return TraceOk;
    }
    if (parser.isSet(versionOption)) {
        // Counts the raw arguments, so an option and a position beside --version are refused
        // alike.
        if (arguments.size() != 1)
            return usageError(err, QStringLiteral("--version takes no other arguments"));
        out << kProgram << ' ' << BAHNWENDER_VERSION << '\n';
        return TraceOk;
    }
    const QString format = parser.value(formatOption);
    if (format != u"json" && format != u"csv")
        return usageError(err, QStringLiteral("unknown format '%1'").arg(format));
    if (parser.isSet(pngOption) && parser.value(pngOption).isEmpty())
        return usageError(err, QStringLiteral("--png needs a file name"));

    int screenRow = sim::kDefaultScreenRow;
    if (parser.isSet(screenRowOption)) {
        const QString text = parser.value(screenRowOption);
        // parsePosition knows only an upper limit: 0 passes it and is stopped by the second test,
        // against the first row.
        const auto row = parsePosition(text, sim::kLastScreenRow);
        if (!row || *row < sim::kFirstScreenRow)
            return usageError(err, QStringLiteral("--screen-row must be a whole number from %1 to %2, not '%3'")
                                       .arg(sim::kFirstScreenRow)
                                       .arg(sim::kLastScreenRow)
                                       .arg(text));
        screenRow = *row;
    }

    std::optional<double> motionTime;
    if (parser.isSet(timeOption)) {
        const QString text = parser.value(timeOption);
        bool number = false;
        const double t = text.toDouble(&number);
        if (!number || !std::isfinite(t) || t < 0 || t > kLongestTimeNs)
            return usageError(err, QStringLiteral("--time must be a number of ns from 0 to %1, not '%2'")
                                       .arg(kLongestTimeNs)
                                       .arg(text));
        // The motion is worked out from the unrounded paths, which are kept only for --measure.
        if (!parser.isSet(measureOption))
            return usageError(err, QStringLiteral("--time needs --measure"));
        motionTime = t;
    }

    // The beam: its size and seed, and the slit on the screen row (its middle found once the map is read).
    std::optional<sim::BeamSetting> beam;
    std::optional<double> slitX;
    if (parser.isSet(beamOption)) {
        // Starts from the setting's defaults, so a seed that is not given keeps its default. The
        // positions and the slit's middle are filled in further down, before the beam is traced.
        beam.emplace();
        const QString text = parser.value(beamOption);
        const auto electrons = parsePosition(text, sim::kBeamElectronsMax);
        if (!electrons || *electrons < sim::kBeamElectronsMin)
            return usageError(err, QStringLiteral("--beam must be a whole number from %1 to %2, not '%3'")
                                       .arg(sim::kBeamElectronsMin)
                                       .arg(sim::kBeamElectronsMax)
                                       .arg(text));
        beam->electrons = *electrons;
        beam->screenRow = screenRow;
        if (parser.isSet(seedOption)) {
            const QString seedText = parser.value(seedOption);
            bool ok = seedText.size() <= 10 && !seedText.isEmpty()
                && std::all_of(seedText.begin(), seedText.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
            const qulonglong seed = seedText.toULongLong(&ok, 10);
            if (!ok || seed > 0xFFFFFFFFull)
                return usageError(err, QStringLiteral("--seed must be a whole number from 0 to 4294967295, not '%1'")
                                           .arg(seedText));
            beam->seed = std::uint32_t(seed);
        }
        if (parser.isSet(slitWidthOption)) {
            const auto width = parseMillimetres(parser.value(slitWidthOption));
            if (!width)
                return usageError(err, QStringLiteral("--slit-width must be a number of mm from 0 to 720, not '%1'")
                                           .arg(parser.value(slitWidthOption)));
            // The 0 only holds the place of the middle, which is set after the rays are traced. A
            // width of 0 is accepted.
            beam->slit = sim::Slit{0, *width};
        }
        if (parser.isSet(slitXOption)) {
            slitX = parseMillimetres(parser.value(slitXOption));
            // Two mistakes meet in this test, and the message tells them apart: if the slit is
            // set, the value of --slit-x was bad; if not, --slit-width is missing.
            if (!slitX || !beam->slit)
                return usageError(err, beam->slit ? QStringLiteral("--slit-x must be a number of mm from 0 to 720, not '%1'")
                                                        .arg(parser.value(slitXOption))
                                                  : QStringLiteral("--slit-x needs --slit-width"));
        }
    } else if (parser.isSet(seedOption) || parser.isSet(slitWidthOption) || parser.isSet(slitXOption)) {
        // Without a beam these three have nothing to act on, so they are refused and not silently
        // dropped.
        return usageError(err, QStringLiteral("--seed, --slit-width and --slit-x need --beam"));
    }

    const QStringList values = parser.positionalArguments();
    if (values.size() != 3)
        return usageError(err, QStringLiteral("expected FIELD SPREAD DIVERGENCE, got %1 value(s)").arg(values.size()));
    int position[3];
    for (int n = 0; n < 3; ++n) {
        const auto value = parsePosition(values[n], kPositionRanges[n].max);
        if (!value)
            return usageError(err, QStringLiteral("%1 must be a whole number from 0 to %2, not '%3'")
                                       .arg(QLatin1String(kPositionRanges[n].name))
                                       .arg(kPositionRanges[n].max)
                                       .arg(values[n]));
        position[n] = *value;
    }
    const sim::SliderPositions positions{position[0], position[1], position[2]};

    QImage picture;
    if (parser.isSet(fieldMapOption)) {
        auto loaded = loadFieldMapPicture(parser.value(fieldMapOption), err);
        // The loader has already written its message, so only the status is left to return.
        if (!loaded)
            return TraceBadFile;
        picture = *loaded;
    } else {
        picture = builtInFieldMapImage();
    }
    const sim::PixelFieldMap fieldMap = fieldMapFromImage(picture);

    RayImage rayImage;
    // The recorder gets the image's target, so one tracing run yields both the points for the JSON
    // or CSV and the rays for the PNG. It holds a pointer to it, so rayImage has to be declared
    // first and outlive it.
    sim::RayRecorder recorder(&rayImage.target());
    sim::TraceQuantities quantities;
    // The unrounded paths only for the measurements, so a plain run is what it always was.
    sim::TracedPaths paths;
    // With CSV, --measure is accepted but has no effect: TraceRays gets a null pointer, paths
    // stays empty, and the function returns before the measurements.
    const bool measure = parser.isSet(measureOption) && format == u"json";
    sim::TraceRays(positions, recorder, fieldMap, quantities, stepLimit, measure ? &paths : nullptr);

    bool trapped = false;
    for (std::size_t r = 0; r < recorder.rays().size(); ++r) {
        // Where RayGoesOn still holds at the last recorded point, the step limit and not the
        // area's edge ended the ray. back() needs at least one recorded point for each ray.
        const sim::RecordedRay::Point end = recorder.rays()[r].points.back();
        if (sim::RayGoesOn(end.x, end.y)) {
            err << kProgram << ": ray " << r + 1 << " did not leave the area after " << stepLimit
                << " steps\n";
            // The loop goes on, so each trapped ray is named before the return. Neither the PNG
            // nor any data are written then, even if a beam was asked for.
            trapped = true;
        }
    }
    if (trapped)
        return TraceRayTrapped;

    std::optional<sim::BeamSummary> beamSummary;
    if (beam) {
        beam->positions = positions;
        const sim::FieldMask mask(fieldMap);
        if (beam->slit) {
            // Without --slit-x the slit stands where electrons of p₀ land.
            const auto line = sim::FitDispersionLine(mask, positions, screenRow, stepLimit);
            // A missing line matters only without --slit-x. Once this check is passed, the next
            // statement may read line, which it does only if slitX is empty.
            if (!slitX && !line)
                return usageError(err, QStringLiteral("no electron of p0 reaches the screen row: give the slit's place with --slit-x"));
            beam->slit->centre = slitX ? *slitX : line->referenceX;
        }
        // Built only now, when the positions, the row and the slit's middle all stand in the
        // setting. The summary is taken after advance has been asked for all electrons. Its
        // trapped count is merely written out and does not change the exit status, as a trapped
        // ray does.
        sim::BeamTrace traced(*beam, mask, stepLimit, false);
        traced.advance(beam->electrons);
        beamSummary = traced.summary();
        if (parser.isSet(pngOption)) {
            // The cloud lies on the picture, under the rays.
            std::vector<std::uint8_t> cloud(std::size_t(sim::BeamRaster::kPixels) * 4);
            sim::FillBeamCloud(traced.raster(), beam->electrons, false, true, cloud.data());
            // A picture with a palette loads as an indexed image, on which QPainter cannot paint,
            // so it is converted first. All tracing is done by now, so the pixels painted here
            // cannot act as field.
            picture = picture.convertToFormat(QImage::Format_RGB32);
            // The painter ends with this block, before composedOver reads the picture for the PNG.
            QPainter painter(&picture);
            // The QImage made here uses the vector's bytes without copying them, so cloud has to
            // live until the drawing is done. Its four bytes a pixel match RGBA8888.
            painter.drawImage(0, 0, QImage(cloud.data(), sim::kAreaWidth, sim::kAreaHeight, QImage::Format_RGBA8888));
        }
    }

    // The PNG is written before any text: if that fails, the command ends with status 1 and out
    // has received nothing.
    if (parser.isSet(pngOption)
        && !writeTraceFile(parser.value(pngOption), encodePng(rayImage.composedOver(picture)), err))
        return TraceBadFile;
    if (format == u"csv") {
        if (beamSummary)
            writeBeamCsv(out, *beamSummary);
        else
            writeCsv(out, recorder.rays());
        return TraceOk;
    }
    std::optional<sim::Measurements> measurements;
    // The screen row is the same one the beam uses, so the hits of the rays and the spectrum refer
    // to one line.
    if (measure)
        measurements = sim::Measure(recorder.rays(), paths, positions, sim::LowestFieldRow(fieldMap), screenRow);
    // Without --measure, measurements is empty and writeJson leaves the whole member out; it does
    // not write null for it.
    writeJson(out, positions, recorder.rays(), measurements, paths, motionTime, beamSummary);
    return TraceOk;
}
