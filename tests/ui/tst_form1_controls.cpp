// What the controls of Form1 do: every slider change and "Start" draw the rays of the current
// positions, only the speed-spread slider rewrites the readout, and the keyboard and mouse move the
// sliders by their steps.
#include "FormTestSupport.h"

#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace {

// Object names as control() looks them up; a name that the form lacks ends the whole run through
// qFatal, not just one test.
const char* const kSliderNames[] = {"ScrollBar1", "ScrollBar2", "ScrollBar3"};

// Rebuilds from the public getters what QScrollBar fills in for itself in a protected method, so
// that the style can be asked where the parts of this slider lie. Range and position must be
// copied too, because the thumb's place and with it both trough parts follow from them.
QStyleOptionSlider styleOption(const QScrollBar& slider)
{
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.subControls = QStyle::SC_All;
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    // initFrom() copies only general widget state, so the horizontal flag is added by hand; it
    // fits because the form's three sliders are horizontal.
    option.state |= QStyle::State_Horizontal;
    return option;
}

/// Centre of a part of a slider (thumb, arrow, trough), in the slider's coordinates.
QPoint partOf(const QScrollBar& slider, QStyle::SubControl part)
{
    // The option is a snapshot: after a change of value the thumb and trough lie elsewhere, so
    // callers set the value first and ask for the part afterwards.
    const QStyleOptionSlider option = styleOption(slider);
    return slider.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &slider).center();
}

} // namespace

// The inherited init() and cleanup() run around each data row, so every row starts with a new
// form, its sliders at 0 and an empty overlay. Runs are counted as clicks of "Start", since a
// slider change is expected to go through that button as well.
class TestForm1Controls : public FormTest
{
    Q_OBJECT

private slots:
    void eachControlRedrawsWithAllPositions_data();
    void eachControlRedrawsWithAllPositions();
    void startTwiceDrawsTheSameRays();
    void onlySpeedSpreadTouchesReadout();
    void readout_data();
    void readout();
    void keyboardSteps_data();
    void keyboardSteps();
    void mouseSteps_data();
    void mouseSteps();
    void draggingRunsOncePerPositionPassed();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void closingEndsProgram_data();
    void closingEndsProgram();

private:
    // The test function readout() hides the fixture's method of the same name in this class, so
    // the label needs an accessor under another name.
    QLabel* readoutLabel() { return find<QLabel>("Label4"); }
    QPushButton* startButton() { return button("Button1"); }
    /// Empties the overlay, so that any run afterwards shows.
    void clearOverlay() { overlay()->Refresh(); }
    // Compares with a blank image of the overlay's own size and format, as images that differ in
    // either would not count as equal.
    bool overlayEmpty()
    {
        QImage empty(overlay()->rayImage().size(), overlay()->rayImage().format());
        // A new QImage holds uninitialised pixels, so it must be filled before it can serve as the
        // blank one.
        empty.fill(Qt::transparent);
        return overlay()->rayImage() == empty;
    }
};

void TestForm1Controls::eachControlRedrawsWithAllPositions_data()
{
    QTest::addColumn<QString>("changed"); // the slider moved last, or empty for a click on "Start"
    QTest::newRow("Start") << QString();
    QTest::newRow("ScrollBar1") << "ScrollBar1";
    QTest::newRow("ScrollBar2") << "ScrollBar2";
    QTest::newRow("ScrollBar3") << "ScrollBar3";
}

void TestForm1Controls::eachControlRedrawsWithAllPositions()
{
    QFETCH(QString, changed);

    // The other sliders are set first, so a run that misses one of them shows.
    const QHash<QString, int> target{{"ScrollBar1", 2013}, {"ScrollBar2", 150}, {"ScrollBar3", 60}};
    // For "ScrollBar2" this sets the field to 2013 and the divergence to 60 and leaves 150 for the
    // step under test. For "Start" no name matches the empty string, so all three are set here.
    for (const char* name : kSliderNames)
        if (changed != QLatin1String(name))
            slider(name)->setValue(target[name]);
    // The preparation above has already caused runs. Emptying the overlay and creating the spy
    // only now keeps their rays and clicks out of the result.
    clearOverlay();
    QSignalSpy runs(startButton(), &QPushButton::clicked);

    if (changed.isEmpty())
        QTest::mouseClick(startButton(), Qt::LeftButton);
    else
        slider(qPrintable(changed))->setValue(target[changed]);

    // Exactly one: zero would mean that the control draws nothing, two that a single change traces
    // the rays twice.
    QCOMPARE(runs.count(), 1);
    QCOMPARE(overlay()->rayImage(), tracedRays({2013, 150, 60}));
    // The outer parentheses keep the commas of the braced list from being read as separators of
    // macro arguments.
    QVERIFY(form->lesson().shown()->positions == (sim::SliderPositions{2013, 150, 60}));
}

void TestForm1Controls::startTwiceDrawsTheSameRays()
{
    slider("ScrollBar1")->setValue(9000);
    slider("ScrollBar3")->setValue(100);
    startButton()->click();
    // A deep copy with pixels of its own, so the second run cannot alter the picture it is
    // compared with.
    const QImage first = overlay()->rayImage().copy();
    startButton()->click();
    QCOMPARE(overlay()->rayImage(), first);
    // Rules out two equal but wrong pictures. The spread is 0 because the new form's second slider
    // was not moved.
    QCOMPARE(first, tracedRays({9000, 0, 100}));
}

void TestForm1Controls::onlySpeedSpreadTouchesReadout()
{
    slider("ScrollBar2")->setValue(150);
    // The percentage is the position divided by 30 with one decimal: 150 / 30 = 5.0, written with
    // the German comma that startForm() selects.
    const QString percentage = QStringLiteral("Geschwindigkeitsdispersion: 5,0 %");
    QCOMPARE(readoutLabel()->text(), percentage);

    slider("ScrollBar1")->setValue(3000);
    slider("ScrollBar3")->setValue(40);
    startButton()->click();
    QCOMPARE(readoutLabel()->text(), percentage);

    // Back to 0: equal speeds again, in the rays and in the readout.
    slider("ScrollBar2")->setValue(0);
    // At position 0 the readout shows a word instead of "0,0 %", the same text as right after
    // start.
    QCOMPARE(readoutLabel()->text(), QStringLiteral("monoenergetisch"));
    QCOMPARE(overlay()->rayImage(), tracedRays({3000, 0, 40}));
}

void TestForm1Controls::readout_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("number");

    // The numbers themselves are the core's (InstrumentTexts); here the reader's separator.
    QTest::newRow("de 150") << QLocale(QLocale::German, QLocale::Germany) << 150 << "5,0";
    // 2 / 30 = 0.067 rounds to 0.1, so this row checks the rounding along with the decimal point.
    QTest::newRow("en 2") << QLocale(QLocale::English, QLocale::UnitedStates) << 2 << "0.1";
}

void TestForm1Controls::readout()
{
    QFETCH(QLocale, locale);
    QFETCH(int, position);
    QFETCH(QString, number);

    // The form already exists here, so the English row passes only if the readout takes the
    // default locale when it writes the text. The position must differ from 0, or the slider
    // reports no change and the text stays as it was. cleanup() resets the locale for the next
    // row.
    QLocale::setDefault(locale);
    slider("ScrollBar2")->setValue(position);

    QLabel* label = readoutLabel();
    QCOMPARE(label->text(), QStringLiteral("Geschwindigkeitsdispersion: ") + number + QStringLiteral(" %"));
    // Sized to the new text, left and top edges fixed.
    QCOMPARE(label->pos(), QPoint(28, 120));
    QCOMPARE(label->size(), label->sizeHint());
    // The new text is longer than the start text, so a label that had kept its first width would
    // fail here.
    QVERIFY(label->width() > label->fontMetrics().horizontalAdvance(QStringLiteral("monoenergetisch")));
}

void TestForm1Controls::keyboardSteps_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("expected");

    using K = QList<int>;
    QTest::newRow("field right") << "ScrollBar1" << 0 << K{Qt::Key_Right} << 1;
    QTest::newRow("field down") << "ScrollBar1" << 0 << K{Qt::Key_Down, Qt::Key_Down} << 2;
    QTest::newRow("field left") << "ScrollBar1" << 500 << K{Qt::Key_Left} << 499;
    QTest::newRow("field up") << "ScrollBar1" << 500 << K{Qt::Key_Up} << 499;
    QTest::newRow("field page down") << "ScrollBar1" << 0 << K{Qt::Key_PageDown} << 10;
    QTest::newRow("field page up") << "ScrollBar1" << 500 << K{Qt::Key_PageUp} << 490;
    // 4 - 10 would be -6; the slider stops at its minimum, which still counts as one change and
    // one run.
    QTest::newRow("field page up clamped") << "ScrollBar1" << 4 << K{Qt::Key_PageUp} << 0;
    QTest::newRow("field end") << "ScrollBar1" << 0 << K{Qt::Key_End} << 9000;
    QTest::newRow("field home") << "ScrollBar1" << 2013 << K{Qt::Key_Home} << 0;
    QTest::newRow("spread right") << "ScrollBar2" << 0 << K{Qt::Key_Right} << 3;
    QTest::newRow("spread page down") << "ScrollBar2" << 0 << K{Qt::Key_PageDown} << 3;
    // 299 + 3 would be 302, so the step is cut to the maximum of 300.
    QTest::newRow("spread page down clamped") << "ScrollBar2" << 299 << K{Qt::Key_PageDown} << 300;
    QTest::newRow("spread end") << "ScrollBar2" << 0 << K{Qt::Key_End} << 300;
    QTest::newRow("divergence right") << "ScrollBar3" << 0 << K{Qt::Key_Right} << 1;
    QTest::newRow("divergence page down") << "ScrollBar3" << 99 << K{Qt::Key_PageDown} << 100;
    // Two changes, 0 to 100 and back to 0: the value ends where it began, yet two runs are due and
    // the overlay is not empty. This is why keyboardSteps() goes by the number of changes and not
    // by comparing start and expected.
    QTest::newRow("divergence end home") << "ScrollBar3" << 0 << K{Qt::Key_End, Qt::Key_Home} << 0;
    // No change of position, no run.
    QTest::newRow("field right at max") << "ScrollBar1" << 9000 << K{Qt::Key_Right} << 9000;
    QTest::newRow("field end at max") << "ScrollBar1" << 9000 << K{Qt::Key_End} << 9000;
    QTest::newRow("spread left at min") << "ScrollBar2" << 0 << K{Qt::Key_Left} << 0;
    QTest::newRow("divergence home at min") << "ScrollBar3" << 0 << K{Qt::Key_Home, Qt::Key_PageUp} << 0;
}

void TestForm1Controls::keyboardSteps()
{
    QFETCH(QString, name);
    QFETCH(int, start);
    QFETCH(QList<int>, keys);
    QFETCH(int, expected);

    QScrollBar* bar = slider(qPrintable(name));
    // Must come before the spies and clearOverlay(): a start position other than 0 is itself a
    // change and draws rays.
    bar->setValue(start);
    bar->setFocus(Qt::TabFocusReason);
    // A widget has the focus only while its window is active, which startForm() has waited for.
    QVERIFY(bar->hasFocus());
    clearOverlay();
    QSignalSpy changes(bar, &QScrollBar::valueChanged);
    QSignalSpy runs(startButton(), &QPushButton::clicked);

    for (int key : keys)
        QTest::keyClick(bar, Qt::Key(key));

    QCOMPARE(bar->value(), expected);
    QCOMPARE(runs.count(), changes.count()); // one run per change of position
    if (changes.isEmpty())
        QVERIFY(overlayEmpty());
    else
        QCOMPARE(overlay()->rayImage(), tracedRays(positions()));
}

void TestForm1Controls::mouseSteps_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("part"); // QStyle::SubControl
    QTest::addColumn<int>("expected");

    QTest::newRow("field right arrow") << "ScrollBar1" << 0 << int(QStyle::SC_ScrollBarAddLine) << 1;
    QTest::newRow("field left arrow") << "ScrollBar1" << 100 << int(QStyle::SC_ScrollBarSubLine) << 99;
    QTest::newRow("field trough right") << "ScrollBar1" << 0 << int(QStyle::SC_ScrollBarAddPage) << 10;
    // The click lands midway between the left arrow and the thumb, which stands at the far right,
    // and moves one page: 9000 - 10 = 8990.
    QTest::newRow("field trough left") << "ScrollBar1" << 9000 << int(QStyle::SC_ScrollBarSubPage) << 8990;
    QTest::newRow("spread trough right") << "ScrollBar2" << 150 << int(QStyle::SC_ScrollBarAddPage) << 153;
    QTest::newRow("spread right arrow") << "ScrollBar2" << 0 << int(QStyle::SC_ScrollBarAddLine) << 3;
    QTest::newRow("divergence right arrow") << "ScrollBar3" << 0 << int(QStyle::SC_ScrollBarAddLine) << 1;
    QTest::newRow("field right arrow at max") << "ScrollBar1" << 9000 << int(QStyle::SC_ScrollBarAddLine) << 9000;
    QTest::newRow("spread left arrow at min") << "ScrollBar2" << 0 << int(QStyle::SC_ScrollBarSubLine) << 0;
}

void TestForm1Controls::mouseSteps()
{
    QFETCH(QString, name);
    QFETCH(int, start);
    QFETCH(int, part);
    QFETCH(int, expected);

    QScrollBar* bar = slider(qPrintable(name));
    bar->setValue(start);
    clearOverlay();
    QSignalSpy runs(startButton(), &QPushButton::clicked);

    // The part is located only now, with the thumb at its start position. Press and release follow
    // each other at once, so the slider's auto-repeat adds no second step.
    QTest::mouseClick(bar, Qt::LeftButton, {}, partOf(*bar, QStyle::SubControl(part)));

    QCOMPARE(bar->value(), expected);
    // Each row makes a single click, so an expected value equal to the start means that no change
    // and therefore no run took place.
    QCOMPARE(runs.count(), expected == start ? 0 : 1);
    if (expected == start)
        QVERIFY(overlayEmpty());
    else
        QCOMPARE(overlay()->rayImage(), tracedRays(positions()));
}

void TestForm1Controls::draggingRunsOncePerPositionPassed()
{
    QScrollBar* bar = slider("ScrollBar2");
    QSignalSpy changes(bar, &QScrollBar::valueChanged);
    QSignalSpy runs(startButton(), &QPushButton::clicked);

    // Gripping the thumb itself makes it follow the mouse; a press in the trough would page
    // instead.
    const QPoint grip = partOf(*bar, QStyle::SC_ScrollBarSlider);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    // One pixel per event, so that the slider reports intermediate positions; a single jump of 40
    // pixels would give only one change.
    for (int dx = 1; dx <= 40; ++dx)
        QTest::mouseMove(bar, grip + QPoint(dx, 0));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(40, 0));

    // The slider is 233 pixels wide for 300 positions, so one pixel is worth more than one
    // position: 40 pixels give at least 40 * 300 / 233, about 51.
    QVERIFY(bar->value() > 40);
    QVERIFY(changes.count() >= 20); // the thumb passed through many positions
    QCOMPARE(runs.count(), changes.count());
    // The last reported position is the final one, so the rays and the readout checked below
    // belong to where the thumb was released.
    QCOMPARE(changes.last().first().toInt(), bar->value());
    QCOMPARE(overlay()->rayImage(), tracedRays(positions()));
    // Dividing by 30.0 keeps the fraction: position 52 gives 1.73 and reads "1,7", whereas
    // whole-number division would give 1.
    QCOMPARE(readoutLabel()->text(),
             QStringLiteral("Geschwindigkeitsdispersion: %1 %").arg(QLocale().toString(bar->value() / 30.0, 'f', 1)));
}

void TestForm1Controls::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("name"); // the control with the focus
    QTest::addColumn<bool>("keypad");  // keypad Enter rather than the main Enter key

    QTest::newRow("Start, Enter") << "Button1" << false;
    QTest::newRow("Start, keypad Enter") << "Button1" << true;
    QTest::newRow("Ende, Enter") << "Button3" << false;
    QTest::newRow("Info, keypad Enter") << "Button2" << true;
    QTest::newRow("Info, Enter") << "Button2" << false;
    QTest::newRow("Zurück, Enter") << "Button4" << false;
    QTest::newRow("Zurück, keypad Enter") << "Button4" << true;
    // On a slider Enter does nothing, as before.
    QTest::newRow("field slider, Enter") << "ScrollBar1" << false;
    QTest::newRow("spread slider, keypad Enter") << "ScrollBar2" << true;
}

void TestForm1Controls::enterPressesTheFocusedButton()
{
    QFETCH(QString, name);
    QFETCH(bool, keypad);

    // Positions away from both ends, so that a key that wrongly moved either slider up or down
    // would show in the comparison at the end.
    slider("ScrollBar1")->setValue(2013);
    slider("ScrollBar2")->setValue(150);
    // The page and its button are hidden until "Info" is clicked, and a hidden widget cannot take
    // the focus.
    if (name == QLatin1String("Button4"))
        button("Button2")->click(); // "Zurück" is on the info page
    auto* focused = find(qPrintable(name));
    focused->setFocus(Qt::TabFocusReason);
    QVERIFY(focused->hasFocus());
    const sim::SliderPositions before = positions();
    auto* button = qobject_cast<QPushButton*>(focused);
    // On a slider the cast gives null and the spy watches "Start" instead, where no click may
    // arrive. It is created after the positions are set, because those changes click "Start" too.
    QSignalSpy clicks(button ? button : startButton(), &QPushButton::clicked);

    // Qt has two key codes: Key_Return for the main key and Key_Enter, with the keypad modifier,
    // for the one on the number pad.
    QTest::keyClick(focused, keypad ? Qt::Key_Enter : Qt::Key_Return, keypad ? Qt::KeypadModifier : Qt::NoModifier);

    QCOMPARE(clicks.count(), button ? 1 : 0);
    const sim::SliderPositions after = positions();
    // "Ende" closes the window, but the fixture still owns the form, so its sliders can be read
    // afterwards.
    QCOMPARE((QList<int>{after.field, after.spread, after.divergence}),
             (QList<int>{before.field, before.spread, before.divergence}));
}

void TestForm1Controls::closingEndsProgram_data()
{
    QTest::addColumn<bool>("fromTitleBar");
    QTest::newRow("Ende") << false;
    QTest::newRow("title bar") << true;
}

void TestForm1Controls::closingEndsProgram()
{
    QFETCH(bool, fromTitleBar);

    // Queued, so it fires once exec() below is running; closing the window earlier would leave no
    // event loop to end.
    QTimer::singleShot(0, form.get(), [&] {
        if (fromTitleBar)
            form->windowHandle()->close(); // what the window system asks for
        else
            QTest::mouseClick(button("Button3"), Qt::LeftButton);
    });
    bool timedOut = false;
    // Without this guard a window that closes without ending the program would leave exec()
    // waiting; after five seconds the loop ends with code 1 and the test fails.
    QTimer::singleShot(5000, qApp, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    // Closing the last window quits the application with code 0, which sets it apart from the
    // guard's 1.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!timedOut);
    QVERIFY(!form->isVisible());
}

// Supplies main() with a QApplication and runs the test slots. The moc output is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestForm1Controls)
#include "tst_form1_controls.moc"
