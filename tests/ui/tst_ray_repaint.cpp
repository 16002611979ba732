// What the screen holds after each run. A run repaints only the parts of the simulation area its
// old and new rays pass through; the picture the window has painted and flushed must still be
// exactly the field map and the readout with the new rays over both, on any screen scale factor,
// also after the info page has covered the area meanwhile.
#include "FormTestSupport.h"
#include "RayOverlay.h"
#include "Unit1.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

#include <cmath>
#include <utility>
#include <memory>

class TestRayRepaint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void screenShowsEachRun_data();
    void screenShowsEachRun();
    void refreshLeavesTheBarePictureOnScreen();

private:
    void runAt(const sim::SliderPositions& positions);
    /// The simulation area as painted and flushed to the screen.
    QImage screenArea();
    /// The given area as the screen shows it with the readout under its rays, cut to the size of
    /// what the screen gives back.
    QImage expectedOnScreen(const QImage& area);

    std::unique_ptr<TForm1> form;
    /// The screen before any run: the bare picture and the readout, which the runs here never change.
    QImage screenWithoutRays;
};

void TestRayRepaint::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::processEvents();
    screenWithoutRays = screenArea();
}

void TestRayRepaint::cleanup()
{
    form.reset();
}

// Exactly one run from what the screen showed before: the sliders are set without their change
// handlers, then "Start" draws.
void TestRayRepaint::runAt(const sim::SliderPositions& positions)
{
    const std::pair<const char*, int> settings[] = {
        {"ScrollBar1", positions.field}, {"ScrollBar2", positions.spread}, {"ScrollBar3", positions.divergence}};
    for (const auto& [name, value] : settings) {
        auto* slider = control<QScrollBar>(*form, name);
        const QSignalBlocker quiet(slider);
        slider->setValue(value);
    }
    control<QPushButton>(*form, "Button1")->click();
    QCoreApplication::processEvents();
}

QImage TestRayRepaint::screenArea()
{
    return form->screen()
        ->grabWindow(form->winId(), kArea.x(), kArea.y(), kArea.width(), kArea.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The offscreen screen gives back at most as many device pixels as the window has layout pixels,
// so on a scaled screen the right and bottom of the area are missing from the shot. At factor 2
// three quarters of the width and two thirds of the height are left, still crossed by all rays.
QImage TestRayRepaint::expectedOnScreen(const QImage& area)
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

void TestRayRepaint::screenShowsEachRun_data()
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

void TestRayRepaint::screenShowsEachRun()
{
    QFETCH(QList<sim::SliderPositions>, runs);
    QFETCH(bool, infoPageBetween);

    for (int i = 0; i < runs.size(); ++i) {
        const bool underInfoPage = infoPageBetween && i == runs.size() - 1;
        if (underInfoPage) {
            control<QPushButton>(*form, "Button2")->click();
            QCoreApplication::processEvents();
        }
        runAt(runs[i]);
        if (underInfoPage) {
            control<QPushButton>(*form, "Button4")->click();
            QCoreApplication::processEvents();
        }
        QVERIFY2(screenArea() == expectedOnScreen(tracedArea(runs[i])), qPrintable(QStringLiteral("run %1").arg(i)));
    }
}

void TestRayRepaint::refreshLeavesTheBarePictureOnScreen()
{
    runAt({2013, 300, 100});
    control<RayOverlay>(*form, "PaintBox1")->Refresh();
    QCoreApplication::processEvents();
    QCOMPARE(screenArea(), expectedOnScreen(builtInFieldMapImage()));
}

QTEST_MAIN(TestRayRepaint)
#include "tst_ray_repaint.moc"
