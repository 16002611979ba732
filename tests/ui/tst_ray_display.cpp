// What the simulation area shows: the field-map picture with the rays of the latest run over it,
// exactly as bahnwender-trace --png renders it, on any screen scale factor.
#include "FormTestSupport.h"
#include "RayOverlay.h"
#include "Unit1.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>

class TestRayDisplay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void areaShowsTracedPicture_data();
    void areaShowsTracedPicture();
    void aRunStartsFromTheBarePicture();
    void raysSurviveRepaintsTheProgramDidNotCause();
    void refreshShowsTheBarePicture();
    void raysLieOverTheReadout_data();
    void raysLieOverTheReadout();
    void clicksPassThroughTheOverlay();

private:
    /// The simulation area as the window paints it.
    QImage grabbedArea();
    /// The simulation area on screen, with the readout's box painted over.
    QImage shownArea();
    /// The expected area at the screen's scale factor, with the readout's box painted over.
    QImage expectedArea(const QImage& area);

    std::unique_ptr<TForm1> form;
};

void TestRayDisplay::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestRayDisplay::cleanup()
{
    form.reset();
}

QImage TestRayDisplay::grabbedArea()
{
    return form->grab(kArea).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage TestRayDisplay::shownArea()
{
    QImage shot = grabbedArea();
    maskReadout(*form, shot);
    return shot;
}

QImage TestRayDisplay::expectedArea(const QImage& area)
{
    QImage expected = asOnScreen(area, form->devicePixelRatioF());
    maskReadout(*form, expected);
    return expected;
}

void TestRayDisplay::areaShowsTracedPicture_data()
{
    QTest::addColumn<sim::SliderPositions>("positions");
    QTest::newRow("all at 0") << sim::SliderPositions{0, 0, 0};
    QTest::newRow("bent by 90 degrees, focused") << sim::SliderPositions{2013, 0, 100};
    QTest::newRow("bent by 90 degrees, fanned out") << sim::SliderPositions{2013, 300, 0};
    QTest::newRow("turned back in the magnet") << sim::SliderPositions{9000, 150, 50};
}

void TestRayDisplay::areaShowsTracedPicture()
{
    QFETCH(sim::SliderPositions, positions);
    setPositions(*form, positions);
    QCOMPARE(shownArea(), expectedArea(tracedArea(positions)));
}

void TestRayDisplay::aRunStartsFromTheBarePicture()
{
    setPositions(*form, {9000, 300, 100});
    setPositions(*form, {0, 0, 0});
    QCOMPARE(shownArea(), expectedArea(tracedArea({0, 0, 0})));
}

void TestRayDisplay::raysSurviveRepaintsTheProgramDidNotCause()
{
    setPositions(*form, {2013, 0, 100});
    const QImage expected = expectedArea(tracedArea({2013, 0, 100}));

    // As when another window has covered the area and moves away.
    control<QWidget>(*form, "Image1")->repaint();
    form->repaint();
    QCOMPARE(shownArea(), expected);

    auto* cover = new QWidget(form.get());
    cover->setAutoFillBackground(true);
    cover->setGeometry(100, 50, 400, 300);
    cover->show();
    QCoreApplication::processEvents();
    delete cover;
    QCoreApplication::processEvents();
    QCOMPARE(shownArea(), expected);
}

void TestRayDisplay::refreshShowsTheBarePicture()
{
    setPositions(*form, {2013, 300, 0});
    control<RayOverlay>(*form, "PaintBox1")->Refresh();
    QCoreApplication::processEvents();
    QCOMPARE(shownArea(), expectedArea(builtInFieldMapImage()));
}

void TestRayDisplay::raysLieOverTheReadout_data()
{
    QTest::addColumn<sim::SliderPositions>("positions");
    QTest::addColumn<bool>("raysCrossReadout");
    QTest::newRow("turned back through monoenergetisch") << sim::SliderPositions{9000, 0, 100} << true;
    QTest::newRow("turned back through the percentage") << sim::SliderPositions{9000, 30, 100} << true;
    QTest::newRow("first crossing at field 7100") << sim::SliderPositions{7100, 0, 100} << true;
    QTest::newRow("focused below the magnet") << sim::SliderPositions{2013, 150, 100} << false;
}

// The rays are drawn over the picture and over the readout alike: the window shows the readout
// as it looks without rays, and every pixel of the traced rays over it.
void TestRayDisplay::raysLieOverTheReadout()
{
    QFETCH(sim::SliderPositions, positions);
    QFETCH(bool, raysCrossReadout);

    const QRect readoutBox = control<QLabel>(*form, "Label4")->geometry().translated(-kArea.topLeft());
    setPositions(*form, positions); // the readout's text for these positions
    const QImage rays = tracedRays(positions);
    bool crossing = false;
    for (int y = readoutBox.top(); y <= readoutBox.bottom(); ++y)
        for (int x = readoutBox.left(); x <= readoutBox.right(); ++x)
            crossing = crossing || qAlpha(rays.pixel(x, y)) != 0;
    QCOMPARE(crossing, raysCrossReadout);

    control<RayOverlay>(*form, "PaintBox1")->Refresh();
    QCoreApplication::processEvents();
    const QImage withoutRays = grabbedArea();
    control<QPushButton>(*form, "Button1")->click();
    QCoreApplication::processEvents();

    const qreal scale = form->devicePixelRatioF();
    QCOMPARE(grabbedArea(),
             raysOver(withoutRays, asOnScreen(tracedArea(positions), scale), asOnScreen(builtInFieldMapImage(), scale)));
}

void TestRayDisplay::clicksPassThroughTheOverlay()
{
    // The overlay lies above the picture but never receives the mouse.
    QCOMPARE(form->childAt(300, 400), control<QWidget>(*form, "Image1"));
    QCOMPARE(form->childAt(30, 125), control<QWidget>(*form, "Label4"));
}

QTEST_MAIN(TestRayDisplay)
#include "tst_ray_display.moc"
