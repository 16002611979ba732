// What the screen holds after each run. A run repaints only the parts of the simulation area its
// old and new rays pass through; the picture the window has painted and flushed must still be
// exactly the field map with the new rays, on any screen scale factor, also after the info page
// has covered the area meanwhile.
#include "FormTestSupport.h"
#include "RayOverlay.h"
#include "Unit1.h"

#include <QLabel>
#include <QPainter>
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
    /// The simulation area as painted and flushed to the screen, the readout's box painted over.
    QImage screenArea();
    /// The given area as the screen shows it, the readout's box painted over, cut to the size of
    /// what the screen gives back.
    QImage expectedOnScreen(const QImage& area);

    std::unique_ptr<TForm1> form;
};

void TestRayRepaint::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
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
    QImage shot = form->screen()
                      ->grabWindow(form->winId(), kArea.x(), kArea.y(), kArea.width(), kArea.height())
                      .toImage()
                      .convertToFormat(QImage::Format_RGB32);
    maskReadout(*form, shot);
    return shot;
}

// The offscreen screen gives back at most as many device pixels as the window has layout pixels,
// so on a scaled screen the right and bottom of the area are missing from the shot. At factor 2
// three quarters of the width and two thirds of the height are left, still crossed by all rays.
QImage TestRayRepaint::expectedOnScreen(const QImage& area)
{
    QImage expected = asOnScreen(area, form->devicePixelRatioF());
    maskReadout(*form, expected);
    const QImage shot = screenArea();
    const bool cut = shot.width() <= expected.width() && shot.height() <= expected.height();
    if (cut && shot.width() >= expected.width() / 2 && shot.height() >= expected.height() / 2)
        expected = expected.copy(0, 0, shot.width(), shot.height());
    return expected;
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
    QTest::newRow("changed under the info page") << farApart << true;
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
