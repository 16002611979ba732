// The display options of the rays: "Farben nach Impuls" and "Zeitmarken" change the rays' pixels,
// draw the time marks where the core places them, add their legends with their words, and
// switched off leave the picture exactly as it was.
#include "CoreText.h"
#include "FormTestSupport.h"
#include "RayOverlay.h"
#include "RayStyle.h"
#include "TimeMarks.h"
#include "Unit1.h"

#include <QCheckBox>
#include <QLocale>

#include <cmath>

namespace {

// How far a time mark's dot, smoothed, reaches from its centre.
constexpr double kMarkReach = look::timeMarks::radius + 1.5;

// The centres of marks as drawn, pixel (x, y) spanning [x, x + 1).
using Marks = std::vector<sim::AreaPoint>;

bool nearMark(const Marks& marks, QPoint p)
{
    for (const sim::AreaPoint& mark : marks)
        if (std::hypot(p.x() + 0.5 - mark.x, p.y() + 0.5 - mark.y) <= kMarkReach + 0.75)
            return true;
    return false;
}

// The time marks of a run traced on its own, as the core places them, ray by ray.
Marks coreMarks(const sim::SliderPositions& positions)
{
    sim::RayRecorder recorder;
    sim::TraceQuantities quantities;
    sim::TracedPaths paths;
    sim::TraceRays(positions, recorder, fieldMapFromImage(builtInFieldMapImage()), quantities, sim::kNoStepLimit, &paths);
    Marks marks;
    for (const sim::RayTimeMarks& ray : sim::TimeMarkPoints(paths))
        for (const sim::AreaPoint& mark : ray)
            marks.push_back({mark.x + 0.5, mark.y + 0.5});
    return marks;
}

// The dots the overlay shows, ray by ray.
Marks shownMarks(const sim::Scene& scene)
{
    Marks marks;
    for (const sim::Primitive& p : scene.primitives)
        if (p.kind == sim::PrimitiveKind::Dot)
            marks.push_back(p.centre);
    return marks;
}

// The frame of the legend that holds this word.
QRect legendOf(const sim::Scene& scene, const QString& word)
{
    for (const sim::Primitive& text : scene.primitives) {
        if (text.kind != sim::PrimitiveKind::Text || QString::fromStdString(text.text) != word)
            continue;
        for (const sim::Primitive& frame : scene.primitives) {
            const QRectF box(frame.box.x, frame.box.y, frame.box.w, frame.box.h);
            if (frame.kind == sim::PrimitiveKind::Frame && box.contains(QRectF(text.box.x, text.box.y, text.box.w, text.box.h)))
                return box.toRect();
        }
    }
    return QRect();
}

// Whether the legend box in the shown area holds this word at this side of its inside, as the
// legend's font writes it, black on white.
bool showsWord(const QImage& shown, const QRect& box, const QString& word, Qt::Alignment side)
{
    const int padding = look::legend::padding;
    const QRect inside = box.adjusted(padding, padding, -padding, -padding);
    const QFont font = CoreText::layoutFont(look::legend::pixelSize);
    QImage expected(inside.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(expected.rect()), side | Qt::AlignVCenter, word);
    painter.end();
    const int width = QFontMetrics(font).horizontalAdvance(word);
    const QRect part = side == Qt::AlignLeft ? QRect(0, 0, width, inside.height())
                                             : QRect(inside.width() - width, 0, width, inside.height());
    return shown.copy(part.translated(inside.topLeft())) == expected.copy(part);
}

} // namespace

class TestRayOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void optionsChangeOnlyRayPixels_data();
    void optionsChangeOnlyRayPixels();

private:
    QImage shownArea();

    std::unique_ptr<TForm1> form;
};

void TestRayOptions::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestRayOptions::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestRayOptions::cleanup()
{
    form.reset();
}

QImage TestRayOptions::shownArea()
{
    QCoreApplication::processEvents();
    QImage shot = form->grab(kArea).toImage().convertToFormat(QImage::Format_RGB32);
    maskReadout(*form, shot);
    return shot;
}

void TestRayOptions::optionsChangeOnlyRayPixels_data()
{
    QTest::addColumn<sim::SliderPositions>("positions");
    QTest::addColumn<bool>("colours");
    QTest::addColumn<bool>("timeMarks");
    QTest::newRow("colours, fanned out") << sim::SliderPositions{2013, 300, 0} << true << false;
    QTest::newRow("colours, focused") << sim::SliderPositions{2013, 0, 100} << true << false;
    // Momenta 20 % apart: the marks stay level, as the core places them.
    QTest::newRow("time marks, fanned out") << sim::SliderPositions{2013, 300, 0} << false << true;
    QTest::newRow("time marks, fanned out and divergent") << sim::SliderPositions{2013, 300, 100} << false << true;
    QTest::newRow("both, turned back") << sim::SliderPositions{9000, 150, 50} << true << true;
}

void TestRayOptions::optionsChangeOnlyRayPixels()
{
    QFETCH(sim::SliderPositions, positions);
    QFETCH(bool, colours);
    QFETCH(bool, timeMarks);
    setPositions(*form, positions);
    const QImage plain = shownArea();
    const QImage rays = tracedRays(positions);
    auto* overlay = control<RayOverlay>(*form, "PaintBox1");
    auto* coloursBox = control<QCheckBox>(*form, "CheckBox4");
    auto* marksBox = control<QCheckBox>(*form, "CheckBox5");

    if (colours)
        QTest::mouseClick(coloursBox, Qt::LeftButton);
    if (timeMarks)
        QTest::mouseClick(marksBox, Qt::LeftButton);
    QCOMPARE(form->lesson().options().coloursByMomentum, colours);
    QCOMPARE(form->lesson().options().timeMarks, timeMarks);
    const QImage shown = shownArea();
    const QRect legend = legendOf(overlay->scene(), QStringLiteral("kleiner Impuls"));
    const QRect marksLegend = legendOf(overlay->scene(), QStringLiteral("Zeitmarken alle 0,1\u202fns"));
    QCOMPARE(legend.isNull(), !colours);
    QCOMPARE(marksLegend.isNull(), !timeMarks);
    const QRect readout = control<QLabel>(*form, "Label4")->geometry().translated(-kArea.topLeft()).adjusted(-1, -1, 1, 1);
    QSet<QRgb> palette;
    for (int ray = 0; ray < sim::kRayCount; ++ray) {
        const sim::TColor c = sim::RayColour(ray, colours, sim::clBlue, sim::MomentaDiffer(positions));
        palette << (qRgb(sim::redOf(c), sim::greenOf(c), sim::blueOf(c)) & 0xFFFFFF);
    }
    // The marks drawn are the core's, on the run's unrounded paths.
    const Marks marks = shownMarks(overlay->scene());
    if (timeMarks) {
        const Marks expected = coreMarks(positions);
        QCOMPARE(marks.size(), expected.size());
        for (std::size_t n = 0; n < marks.size(); ++n)
            QVERIFY(marks[n].x == expected[n].x && marks[n].y == expected[n].y);
    }
    QSet<QRgb> rayColoursShown;

    int changed = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QPoint p(x, y);
            if (legend.contains(p) || marksLegend.contains(p) || readout.contains(p))
                continue;
            const bool rayPixel = qAlpha(rays.pixel(p)) != 0;
            if (shown.pixel(p) != plain.pixel(p)) {
                ++changed;
                QVERIFY2(rayPixel || (timeMarks && nearMark(marks, p)),
                         qPrintable(QStringLiteral("pixel (%1, %2) changed away from the rays and their marks").arg(x).arg(y)));
            }
            // Each ray pixel in one of the five colours, from the first ray to the last.
            if (colours && !timeMarks && rayPixel) {
                QVERIFY2(palette.contains(shown.pixel(p) & 0xFFFFFF),
                         qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
                rayColoursShown << (shown.pixel(p) & 0xFFFFFF);
            }
        }
    }
    QVERIFY(changed > 0);
    // Five colours where the speeds are spread; without a spread the momenta differ by the divergence
    // alone (at most 0.22 %), and one colour shows them.
    if (colours && !timeMarks)
        QCOMPARE(rayColoursShown.size(), sim::MomentaDiffer(positions) ? sim::kRayCount : 1);

    // A time mark is a dot around each of the core's mark points, wider than the ray.
    if (timeMarks) {
        int dots = 0;
        for (const sim::AreaPoint& point : marks) {
            const QPoint mark(int(point.x), int(point.y));
            if (!QRect(8, 8, 704, 554).contains(mark) || readout.adjusted(-4, -4, 4, 4).contains(mark)
                || legend.adjusted(-4, -4, 4, 4).contains(mark) || marksLegend.adjusted(-4, -4, 4, 4).contains(mark))
                continue;
            for (const QPoint side : {QPoint(2, 0), QPoint(-2, 0), QPoint(0, 2), QPoint(0, -2)})
                QVERIFY(shown.pixel(mark + side) != builtInFieldMapImage().pixel(mark + side));
            ++dots;
        }
        QVERIFY(dots >= 20);
    }

    // The legends' words: the momenta from small to large, and the marks' interval.
    if (colours) {
        QVERIFY(showsWord(shown, legend, QStringLiteral("kleiner Impuls"), Qt::AlignLeft));
        QVERIFY(showsWord(shown, legend, QStringLiteral("großer Impuls"), Qt::AlignRight));
    }
    if (timeMarks) {
        QVERIFY(!marksLegend.intersects(legend));
        QVERIFY(QRect(0, 0, 720, 570).contains(marksLegend));
        QVERIFY(showsWord(shown, marksLegend, QStringLiteral("Zeitmarken alle 0,1\u202fns"), Qt::AlignLeft));
    }

    // Switched off, the picture is exactly the one before.
    if (colours)
        QTest::mouseClick(coloursBox, Qt::LeftButton);
    if (timeMarks)
        QTest::mouseClick(marksBox, Qt::LeftButton);
    QCOMPARE(shownArea(), plain);
    QCOMPARE(overlay->rayImage(), rays);
}

QTEST_MAIN(TestRayOptions)
#include "tst_ray_options.moc"
