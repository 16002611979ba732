// What the simulation area shows: the field-map picture with the rays of the latest run over it,
// exactly as bahnwender-trace --png renders it, on any screen scale factor. A run repaints only the
// parts of the area its old and new rays pass through; what the window has painted and flushed
// must still be exactly the field map and the readout with the new rays over both, also after the
// info page has covered the area meanwhile.
#include "FormTestSupport.h"

#include <QScreen>
#include <QSignalBlocker>

#include <utility>

class TestRayDisplay : public FormTest
{
    Q_OBJECT

private slots:
    void areaShowsTracedPicture_data();
    void areaShowsTracedPicture();
    void aRunStartsFromTheBarePicture();
    void raysSurviveRepaintsTheProgramDidNotCause();
    void raysLieOverTheReadout_data();
    void raysLieOverTheReadout();
    void clicksPassThroughTheOverlay();
    void screenShowsEachRun_data();
    void screenShowsEachRun();
    void refreshLeavesTheBarePicture();

private:
    /// Exactly one run from what the screen showed before: the sliders are set without their
    /// change handlers, then "Start" draws.
    void runAt(const sim::SliderPositions& positions);
    /// The simulation area as the form paints it, and as painted and flushed to the screen.
    QImage grabbedArea() { return form->grab(kArea).toImage().convertToFormat(QImage::Format_RGB32); }
    QImage screenArea();
    /// The given area as the screen shows it with the readout under its rays, over what the
    /// screen showed before any run, cut to the size of what the screen gives back.
    QImage expectedOnScreen(const QImage& area, const QImage& screenWithoutRays);
};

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
    find("Image1")->repaint();
    form->repaint();
    QCOMPARE(shownArea(), expected);

    auto* cover = new QWidget(form.get());
    cover->setAutoFillBackground(true);
    cover->setGeometry(100, 50, 400, 300);
    cover->show();
    QCoreApplication::processEvents();
    delete cover;
    QCOMPARE(shownArea(), expected);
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

    const QRect readoutBox = readout()->geometry().translated(-kArea.topLeft());
    setPositions(*form, positions); // the readout's text for these positions
    const QImage rays = tracedRays(positions);
    bool crossing = false;
    for (int y = readoutBox.top(); y <= readoutBox.bottom(); ++y)
        for (int x = readoutBox.left(); x <= readoutBox.right(); ++x)
            crossing = crossing || qAlpha(rays.pixel(x, y)) != 0;
    QCOMPARE(crossing, raysCrossReadout);

    overlay()->Refresh();
    QCoreApplication::processEvents();
    const QImage withoutRays = grabbedArea();
    button("Button1")->click();
    QCoreApplication::processEvents();

    const qreal scale = form->devicePixelRatioF();
    QCOMPARE(grabbedArea(),
             raysOver(withoutRays, asOnScreen(tracedArea(positions), scale), asOnScreen(builtInFieldMapImage(), scale)));
}

void TestRayDisplay::clicksPassThroughTheOverlay()
{
    // The overlay lies above the picture but never receives the mouse.
    QCOMPARE(form->childAt(300, 400), find("Image1"));
    QCOMPARE(form->childAt(30, 125), find("Label4"));
}

void TestRayDisplay::runAt(const sim::SliderPositions& positions)
{
    const std::pair<const char*, int> settings[] = {
        {"ScrollBar1", positions.field}, {"ScrollBar2", positions.spread}, {"ScrollBar3", positions.divergence}};
    for (const auto& [name, value] : settings) {
        const QSignalBlocker quiet(slider(name));
        slider(name)->setValue(value);
    }
    button("Button1")->click();
    QCoreApplication::processEvents();
}

QImage TestRayDisplay::screenArea()
{
    return form->screen()
        ->grabWindow(form->winId(), kArea.x(), kArea.y(), kArea.width(), kArea.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The offscreen screen gives back at most as many device pixels as the window has layout pixels,
// so on a scaled screen the right and bottom of the area are missing from the shot. At factor 2
// three quarters of the width and two thirds of the height are left, still crossed by all rays.
QImage TestRayDisplay::expectedOnScreen(const QImage& area, const QImage& screenWithoutRays)
{
    QImage traced = asOnScreen(area, form->devicePixelRatioF());
    QImage bare = asOnScreen(builtInFieldMapImage(), form->devicePixelRatioF());
    const QImage shot = screenArea();
    const bool cut = shot.width() <= traced.width() && shot.height() <= traced.height();
    if (cut && shot.width() >= traced.width() / 2 && shot.height() >= traced.height() / 2) {
        traced = traced.copy(0, 0, shot.width(), shot.height());
        bare = bare.copy(0, 0, shot.width(), shot.height());
    }
    if (traced.size() != screenWithoutRays.size())
        return traced; // a screen of another size: the comparison fails and shows both
    return raysOver(screenWithoutRays, traced, bare);
}

void TestRayDisplay::screenShowsEachRun_data()
{
    QTest::addColumn<QList<sim::SliderPositions>>("runs");
    QTest::addColumn<bool>("infoPageBetween"); // "Info", the last run under the page, then "Zurück"

    using Runs = QList<sim::SliderPositions>;
    const Runs farApart{{9000, 300, 100}, {0, 0, 0}, {2013, 300, 0}, {4500, 0, 100}};
    QTest::newRow("rays far apart") << farApart << false;
    QTest::newRow("a drag of the field slider") << Runs{{2000, 150, 50}, {2001, 150, 50}, {2002, 150, 50}} << false;
    QTest::newRow("the same rays again") << Runs{{2013, 0, 100}, {2013, 0, 100}} << false;
    QTest::newRow("rays leaving by the left, right and bottom edges")
        << Runs{{9000, 300, 100}, {0, 300, 100}, {4500, 0, 100}, {9000, 300, 100}} << false;
    QTest::newRow("rays over the readout, away from it and back")
        << Runs{{9000, 0, 100}, {0, 0, 0}, {7100, 0, 100}, {9000, 0, 100}, {2013, 0, 100}} << false;
    QTest::newRow("changed under the info page") << farApart << true;
    QTest::newRow("over the readout, changed under the info page") << Runs{{2013, 0, 100}, {9000, 0, 100}} << true;
}

void TestRayDisplay::screenShowsEachRun()
{
    QFETCH(QList<sim::SliderPositions>, runs);
    QFETCH(bool, infoPageBetween);

    QCoreApplication::processEvents();
    // The bare picture and the readout, which the runs here never change.
    const QImage screenWithoutRays = screenArea();
    for (int i = 0; i < runs.size(); ++i) {
        const bool underInfoPage = infoPageBetween && i == runs.size() - 1;
        if (underInfoPage) {
            button("Button2")->click();
            QCoreApplication::processEvents();
        }
        runAt(runs[i]);
        if (underInfoPage) {
            button("Button4")->click();
            QCoreApplication::processEvents();
        }
        QVERIFY2(screenArea() == expectedOnScreen(tracedArea(runs[i]), screenWithoutRays),
                 qPrintable(QStringLiteral("run %1").arg(i)));
    }
}

// Refresh erases the rays: the screen and a fresh painting show the bare picture.
void TestRayDisplay::refreshLeavesTheBarePicture()
{
    QCoreApplication::processEvents();
    const QImage screenWithoutRays = screenArea();
    runAt({2013, 300, 100});
    overlay()->Refresh();
    QCoreApplication::processEvents();
    QCOMPARE(screenArea(), expectedOnScreen(builtInFieldMapImage(), screenWithoutRays));
    QCOMPARE(shownArea(), expectedArea(builtInFieldMapImage()));
}

QTEST_MAIN(TestRayDisplay)
#include "tst_ray_display.moc"
