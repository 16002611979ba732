// Form1 under a burst of use: ten thousand slider changes by key and by position, from a seeded
// random sequence, mixed with "Start", "Info" and "Zurück", with the event loop let in at random
// moments. The window must keep handling events, run the tracer once per real change or click,
// and end up showing exactly the rays and the readout of the final positions.
#include "FormTestSupport.h"

#include <QScreen>

#include <array>
#include <cstdint>
#include <random>

namespace {

constexpr int kSliderChanges = 10000;
constexpr std::uint32_t kSeed = 90;
// About one operation in fifty is a button click instead of a slider change.
constexpr std::uint32_t kButtonOneIn = 50;
// The event loop is let in after 0 to this many operations, so that paints sometimes pile up.
constexpr std::uint32_t kMostOperationsWithoutEvents = 8;
// Every this many slider changes the overlay and the readout are compared with a fresh run.
constexpr int kCheckEvery = 1000;


const std::array<Qt::Key, 8> kSliderKeys{Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                                         Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};

QString expectedReadout(int spreadPosition)
{
    if (spreadPosition == 0)
        return QStringLiteral("monoenergetisch");
    return QStringLiteral("Geschwindigkeitsdispersion: %1 %").arg(QLocale().toString(spreadPosition / 30.0, 'f', 1));
}

} // namespace

class TestForm1Stress : public FormTest
{
    Q_OBJECT

private slots:
    void burstOfChangesEndsOnTheFinalPositions();

private:
    QScrollBar* slider(int index)
    {
        static const char* const names[] = {"ScrollBar1", "ScrollBar2", "ScrollBar3"};
        return FormTest::slider(names[index]);
    }
    QWidget* infoPage() { return find("Panel3"); }
    QLabel* readoutLabel() { return readout(); }

    /// One slider change from the sequence: a key or a new position. True when the position moved.
    bool changeSlider(std::mt19937& random);
    /// "Info" or "Start" while the page is hidden, "Zurück" while it is shown, as a user can reach them.
    void clickButton(std::mt19937& random);
    /// Lets the event loop run once. True when a call posted to the window just before was
    /// delivered in that one turn, as it is while the window keeps up with its events.
    bool processEventsOnce();
    /// Fails unless the overlay, the simulation area (when not covered by the info page) and the
    /// readout show a single fresh run at the current positions.
    void verifyShowsRunOfCurrentPositions();

    int runsExpected = 0;
};

bool TestForm1Stress::changeSlider(std::mt19937& random)
{
    QScrollBar* bar = slider(int(random() % 3));
    const int before = bar->value();
    const std::uint32_t kind = random() % 4;
    if (kind < 2) {
        bar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bar, kSliderKeys[random() % kSliderKeys.size()]);
    } else if (kind == 2) {
        // Anywhere in the range and a little beyond both ends, which the slider clamps.
        const int span = bar->maximum() - bar->minimum();
        const int margin = span / 10;
        bar->setValue(bar->minimum() - margin + int(random() % std::uint32_t(span + 2 * margin + 1)));
    } else {
        // A short way from where it stands, as a drag passes, sometimes not moving at all.
        bar->setValue(before + int(random() % 7) - 3);
    }
    return bar->value() != before;
}

void TestForm1Stress::clickButton(std::mt19937& random)
{
    if (infoPage()->isVisible()) {
        QTest::mouseClick(button("Button4"), Qt::LeftButton);
        ++runsExpected;
    } else if (random() % 2 == 0) {
        QTest::mouseClick(button("Button2"), Qt::LeftButton);
    } else {
        button("Button1")->click();
        ++runsExpected;
    }
}

bool TestForm1Stress::processEventsOnce()
{
    bool delivered = false;
    QMetaObject::invokeMethod(form.get(), [&delivered] { delivered = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    return delivered;
}

void TestForm1Stress::verifyShowsRunOfCurrentPositions()
{
    const sim::SliderPositions now = positions();
    QCOMPARE(overlay()->rayImage(), tracedRays(now));
    QCOMPARE(readoutLabel()->text(), expectedReadout(now.spread));
    QCOMPARE(readoutLabel()->size(), readoutLabel()->sizeHint());
    if (infoPage()->isVisible())
        return;
    QCoreApplication::processEvents(); // the paint that is due
    // What the window has painted and flushed so far, not a fresh rendering of the widgets.
    QImage shown = form->screen()->grabWindow(form->winId(), kArea.x(), kArea.y(), kArea.width(), kArea.height())
                       .toImage()
                       .convertToFormat(QImage::Format_RGB32);
    maskReadout(*form, shown);
    QImage expected = tracedArea(now);
    maskReadout(*form, expected);
    QCOMPARE(shown, expected);
}

void TestForm1Stress::burstOfChangesEndsOnTheFinalPositions()
{
    QCOMPARE(form->devicePixelRatioF(), 1.0); // the picture is compared pixel for pixel

    int runs = 0;
    connect(button("Button1"), &QPushButton::clicked, form.get(), [&runs] { ++runs; });

    std::mt19937 random(kSeed);
    int sliderChanges = 0;
    std::uint32_t untilEvents = 0;
    while (sliderChanges < kSliderChanges) {
        if (random() % kButtonOneIn == 0) {
            clickButton(random);
        } else {
            if (changeSlider(random))
                ++runsExpected;
            ++sliderChanges;
            // Every change runs the tracer, so after the first run the window always shows the
            // run of the current positions, whatever came before.
            if (sliderChanges % kCheckEvery == 0 && runs > 0) {
                QCOMPARE(runs, runsExpected);
                verifyShowsRunOfCurrentPositions();
                if (QTest::currentTestFailed())
                    return;
            }
        }
        if (untilEvents-- == 0) {
            QVERIFY2(processEventsOnce(), qPrintable(QStringLiteral("stalled after %1 changes").arg(sliderChanges)));
            untilEvents = random() % (kMostOperationsWithoutEvents + 1);
        }
    }
    if (infoPage()->isVisible()) {
        QTest::mouseClick(button("Button4"), Qt::LeftButton);
        ++runsExpected;
    }
    // Still responsive after the burst.
    QVERIFY(processEventsOnce());

    const sim::SliderPositions last = positions();
    qInfo("final positions %d, %d, %d after %d runs", last.field, last.spread, last.divergence, runs);
    QCOMPARE(runs, runsExpected);
    QVERIFY(!infoPage()->isVisible());
    verifyShowsRunOfCurrentPositions();
}

QTEST_MAIN(TestForm1Stress)
#include "tst_form1_stress.moc"
