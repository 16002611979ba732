// The display options of the rays: "Farben nach Impuls" and "Zeitmarken" change the rays' pixels
// and nothing else, and switched off leave the picture exactly as it was.
#include "FormTestSupport.h"
#include "RayOverlay.h"
#include "RayStyle.h"
#include "Unit1.h"

#include <QCheckBox>

namespace {

// How far a time mark or its smoothed edge reaches from the ray's pixel.
constexpr int kMarkReach = 4;

bool nearRay(const QImage& rays, QPoint p)
{
    for (int dy = -kMarkReach; dy <= kMarkReach; ++dy)
        for (int dx = -kMarkReach; dx <= kMarkReach; ++dx)
            if (rays.rect().contains(p + QPoint(dx, dy)) && qAlpha(rays.pixel(p + QPoint(dx, dy))) != 0)
                return true;
    return false;
}

} // namespace

class TestRayOptions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void optionsChangeOnlyRayPixels_data();
    void optionsChangeOnlyRayPixels();

private:
    QImage shownArea();

    std::unique_ptr<TForm1> form;
};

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
    QCOMPARE(overlay->coloursByMomentum(), colours);
    QCOMPARE(overlay->timeMarks(), timeMarks);
    const QImage shown = shownArea();
    const QRect legend = colours ? overlay->legendRect() : QRect();
    const QRect readout = control<QLabel>(*form, "Label4")->geometry().translated(-kArea.topLeft()).adjusted(-1, -1, 1, 1);
    QSet<QRgb> palette;
    for (int ray = 0; ray < sim::kRayCount; ++ray)
        palette << (overlay->rayColour(ray).rgb() & 0xFFFFFF);

    int changed = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QPoint p(x, y);
            if (legend.contains(p) || readout.contains(p))
                continue;
            const bool rayPixel = qAlpha(rays.pixel(p)) != 0;
            if (shown.pixel(p) != plain.pixel(p)) {
                ++changed;
                QVERIFY2(timeMarks ? nearRay(rays, p) : rayPixel,
                         qPrintable(QStringLiteral("pixel (%1, %2) changed away from the rays").arg(x).arg(y)));
            }
            // Each ray pixel in one of the five colours, from the first ray to the last.
            if (colours && !timeMarks && rayPixel)
                QVERIFY2(palette.contains(shown.pixel(p) & 0xFFFFFF),
                         qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
        }
    }
    QVERIFY(changed > 0);

    // A time mark is a dot around each of the core's mark points, wider than the ray.
    if (timeMarks) {
        int marks = 0;
        for (const sim::RecordedRay& ray : overlay->rays()) {
            for (const sim::AreaPoint& point : sim::TimeMarkPoints(ray)) {
                const QPoint mark(qRound(point.x), qRound(point.y));
                if (!QRect(8, 8, 704, 554).contains(mark) || readout.adjusted(-4, -4, 4, 4).contains(mark)
                    || legend.adjusted(-4, -4, 4, 4).contains(mark))
                    continue;
                for (const QPoint side : {QPoint(2, 0), QPoint(-2, 0), QPoint(0, 2), QPoint(0, -2)})
                    QVERIFY(shown.pixel(mark + side) != builtInFieldMapImage().pixel(mark + side));
                ++marks;
            }
        }
        QVERIFY(marks >= 5);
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
