// The info page in the window: "Info" lays Panel3 over the simulation area and both panels and
// changes nothing underneath; "Zurück" takes it away, lets the uncovered controls repaint, and only
// then draws the rays of the current positions again.
#include "FormTestSupport.h"
#include "InfoPage.h"

#include <QSignalSpy>

#include <map>

namespace {


/// Counts the paint events that a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }

    int count = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class TestInfoPageInWindow : public FormTest
{
    Q_OBJECT

private slots:
    void visitRedrawsTheRays_data();
    void visitRedrawsTheRays();
    void pageCoversAreaAndPanels();
    void infoWhileShownChangesNothing();
    void keyboardGoesInfoAndBack();
    void keysOnThePageReachOnlyZurueck_data();
    void keysOnThePageReachOnlyZurueck();
    void focusReturnsWhereItWas_data();
    void focusReturnsWhereItWas();
    void uncoveredControlsRepaintBeforeTheRun();

private:
    QWidget* page() { return find("Panel3"); }
    const QImage& rays() { return overlay()->rayImage(); }
    QList<int> sliderValues()
    {
        return {slider("ScrollBar1")->value(), slider("ScrollBar2")->value(), slider("ScrollBar3")->value()};
    }
};

void TestInfoPageInWindow::visitRedrawsTheRays_data()
{
    QTest::addColumn<bool>("raysOnScreen");
    QTest::addColumn<sim::SliderPositions>("positions");
    QTest::newRow("right after start: five straight rays") << false << sim::SliderPositions{0, 0, 0};
    QTest::newRow("focused beam") << true << sim::SliderPositions{2013, 0, 100};
    QTest::newRow("fanned out, readout in percent") << true << sim::SliderPositions{2013, 150, 100};
}

void TestInfoPageInWindow::visitRedrawsTheRays()
{
    QFETCH(bool, raysOnScreen);
    QFETCH(sim::SliderPositions, positions);

    if (raysOnScreen)
        setPositions(*form, positions);
    const QList<int> values{positions.field, positions.spread, positions.divergence};
    const QImage areaBefore = shownArea();
    const QImage raysBefore = rays().copy();
    const QString readoutBefore = readout()->text();
    QSignalSpy runs(button("Button1"), &QPushButton::clicked);

    // Showing the page runs nothing and leaves the sliders, the readout and the rays as they were.
    QTest::mouseClick(button("Button2"), Qt::LeftButton);
    QVERIFY(page()->isVisible());
    QCOMPARE(runs.count(), 0);
    QCOMPARE(sliderValues(), values);
    QCOMPARE(readout()->text(), readoutBefore);
    QCOMPARE(rays(), raysBefore);

    // "Zurück" runs the tracer once with the current positions.
    QTest::mouseClick(button("Button4"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!page()->isVisible());
    QCOMPARE(runs.count(), 1);
    QCOMPARE(sliderValues(), values);
    QCOMPARE(readout()->text(), readoutBefore);
    QCOMPARE(shownArea(), expectedArea(tracedArea(positions)));
    if (raysOnScreen)
        QCOMPARE(shownArea(), areaBefore);
}

void TestInfoPageInWindow::pageCoversAreaAndPanels()
{
    QTest::mouseClick(button("Button2"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(page()->isVisible());

    for (const char* covered : {"Image1", "PaintBox1", "Label4", "Panel1", "Panel2"})
        QVERIFY2(page()->geometry().contains(find(covered)->geometry()), covered);

    // The page is what the mouse reaches at the corners and the controls of the area and the panels.
    const std::map<const char*, QPoint> points = {
        {"area, top left", {8, 8}},          {"area, middle", {300, 300}},
        {"area, bottom right", {727, 577}},  {"readout", {30, 125}},
        {"Panel1, top left", {736, 8}},      {"field slider", {780, 70}},
        {"Panel1, bottom right", {1000, 576}}, {"Panel2, top left", {8, 584}},
        {"Start", {720, 620}},               {"Info", {913, 620}},
        {"Panel2, bottom right", {1000, 656}},
    };
    for (const auto& [where, point] : points) {
        const QWidget* top = form->childAt(point);
        QVERIFY2(top && (top == page() || page()->isAncestorOf(top)), where);
    }

    // And it is what the window shows there: nothing of the form lies above it.
    QCOMPARE(form->grab(page()->geometry()).toImage(), page()->grab().toImage());

    // Image2 is the info page, painted as it looks on its own, untouched by the form's fonts.
    auto* infoPage = qobject_cast<InfoPage*>(find("Image2"));
    QVERIFY(infoPage);
    InfoPage alone;
    QCOMPARE(infoPage->grab().toImage(), alone.grab().toImage());
}

void TestInfoPageInWindow::infoWhileShownChangesNothing()
{
    setPositions(*form, {2013, 150, 100});
    QTest::mouseClick(button("Button2"), Qt::LeftButton);
    QCoreApplication::processEvents();
    const QImage shown = form->grab().toImage();
    const QImage raysShown = rays().copy();
    QSignalSpy runs(button("Button1"), &QPushButton::clicked);

    // The page covers the button; only the keyboard still reaches it.
    button("Button2")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button("Button2"), Qt::Key_Space);
    QCoreApplication::processEvents();
    QVERIFY(page()->isVisible());
    QCOMPARE(runs.count(), 0);
    QCOMPARE(rays(), raysShown);
    QCOMPARE(form->grab().toImage(), shown);
}

// A keyboard user presses "Info" with Space and comes back with Space: the focus moves to
// "Zurück" rather than staying on the covered button.
void TestInfoPageInWindow::keyboardGoesInfoAndBack()
{
    setPositions(*form, {2013, 0, 100});
    button("Button2")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button("Button2"), Qt::Key_Space);
    QVERIFY(page()->isVisible());
    QCOMPARE(QApplication::focusWidget(), button("Button4"));

    QSignalSpy runs(button("Button1"), &QPushButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!page()->isVisible());
    QCOMPARE(runs.count(), 1);
    QCOMPARE(rays(), tracedRays({2013, 0, 100}));
}

// A key press on the info page, with its modifiers (Shift+Tab, keypad Enter).
struct PageKey
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using PageKeys = QList<PageKey>;
Q_DECLARE_METATYPE(PageKeys)

void TestInfoPageInWindow::keysOnThePageReachOnlyZurueck_data()
{
    QTest::addColumn<PageKeys>("keys");
    QTest::addColumn<bool>("zurueckPressed");

    const PageKey tab{Qt::Key_Tab};
    const PageKey backTab{Qt::Key_Backtab, Qt::ShiftModifier};
    QTest::newRow("Tab round the window") << PageKeys(7, tab) << false;
    QTest::newRow("Shift+Tab round the window") << PageKeys(7, backTab) << false;
    QTest::newRow("Tab, then slider keys")
        << PageKeys{tab, {Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_End}, {Qt::Key_PageDown}, {Qt::Key_Home}} << false;
    QTest::newRow("Shift+Tab, then slider keys")
        << PageKeys{backTab, backTab, {Qt::Key_Left}, {Qt::Key_Down}, {Qt::Key_End}} << false;
    // Where Start and Ende would be in the keyboard order of the window.
    QTest::newRow("Tab four times, then Space") << PageKeys{tab, tab, tab, tab, {Qt::Key_Space}} << true;
    QTest::newRow("Shift+Tab twice, then Space") << PageKeys{backTab, backTab, {Qt::Key_Space}} << true;
    QTest::newRow("Shift+Tab twice, then Enter") << PageKeys{backTab, backTab, {Qt::Key_Return}} << true;
}

// While the page shows, the keyboard reaches nothing it covers: the focus stays on "Zurück" and
// no key moves a slider or presses Start, Ende or Info.
void TestInfoPageInWindow::keysOnThePageReachOnlyZurueck()
{
    QFETCH(PageKeys, keys);
    QFETCH(bool, zurueckPressed);

    setPositions(*form, {2013, 150, 50});
    QTest::mouseClick(button("Button2"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), button("Button4"));
    QSignalSpy infoPresses(button("Button2"), &QPushButton::pressed);
    QSignalSpy endePresses(button("Button3"), &QPushButton::pressed);
    QSignalSpy zurueckClicks(button("Button4"), &QPushButton::clicked);
    QSignalSpy runs(button("Button1"), &QPushButton::clicked); // "Zurück" runs the tracer too

    for (const PageKey& key : keys) {
        QVERIFY(page()->isVisible());
        QCOMPARE(QApplication::focusWidget(), button("Button4"));
        QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
    }

    QCOMPARE(sliderValues(), (QList<int>{2013, 150, 50}));
    QVERIFY(form->isVisible());
    QCOMPARE(infoPresses.count(), 0);
    QCOMPARE(endePresses.count(), 0);
    QCOMPARE(zurueckClicks.count(), zurueckPressed ? 1 : 0);
    QCOMPARE(runs.count(), zurueckPressed ? 1 : 0);
    QCOMPARE(page()->isVisible(), !zurueckPressed);
}

void TestInfoPageInWindow::focusReturnsWhereItWas_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("with the mouse") << false;
    QTest::newRow("with the keyboard") << true;
}

// After "Zurück" a keyboard user goes on from the control that had the focus before the page.
void TestInfoPageInWindow::focusReturnsWhereItWas()
{
    QFETCH(bool, byKeyboard);

    // The control that Tab leads to from "Info" before any visit to the page.
    button("Button2")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button("Button2"), Qt::Key_Tab);
    QWidget* const afterInfo = QApplication::focusWidget();
    QVERIFY(afterInfo && afterInfo != button("Button2"));

    QWidget* start = find("ScrollBar1");
    start->setFocus(Qt::TabFocusReason);
    if (byKeyboard) {
        for (int n = 0; n < 5; ++n) // to "Info"
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button("Button2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(page()->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    } else {
        QTest::mouseClick(button("Button2"), Qt::LeftButton);
        QVERIFY(page()->isVisible());
        QTest::mouseClick(button("Button4"), Qt::LeftButton);
    }
    QVERIFY(!page()->isVisible());
    QCOMPARE(QApplication::focusWidget(), button("Button2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), afterInfo);
}

void TestInfoPageInWindow::uncoveredControlsRepaintBeforeTheRun()
{
    setPositions(*form, {2013, 0, 100});
    QTest::mouseClick(button("Button2"), Qt::LeftButton);
    QCoreApplication::processEvents();

    const char* const uncovered[] = {"Image1", "Label4", "Panel1", "ScrollBar2", "Panel2", "Button1"};
    std::map<const char*, PaintCounter*> counters;
    for (const char* name : uncovered)
        counters[name] = new PaintCounter(find(name));

    // What has been painted by the time "Zurück" starts the run.
    bool pageHiddenAtRun = false;
    std::map<const char*, int> paintsAtRun;
    connect(button("Button1"), &QPushButton::pressed, form.get(), [&] {
        pageHiddenAtRun = !page()->isVisible();
        for (const auto& [name, counter] : counters)
            paintsAtRun[name] = counter->count;
    });
    QTest::mouseClick(button("Button4"), Qt::LeftButton);

    QVERIFY(pageHiddenAtRun);
    for (const char* name : uncovered)
        QVERIFY2(paintsAtRun[name] > 0, name);
}

QTEST_MAIN(TestInfoPageInWindow)
#include "tst_info_page_in_window.moc"
