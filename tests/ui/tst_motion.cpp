// "Bewegung" in Form1: the electrons on their layer over the rays, its controls in the button bar
// and their keys, playing on the clock, picking an electron with the mouse, the saved picture; and
// off, the area of before.
#include "CoreText.h"
#include "FormTestSupport.h"
#include "MotionLayer.h"
#include "MotionScene.h"
#include "MotionTexts.h"
#include "RayStyle.h"
#include "SharedData.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Fanned out and divergent: in the magnet the five electrons part, each in its own colour by momentum.
const sim::SliderPositions kFanned{2013, 300, 100};
// Steps after which the five dots stand well apart, in the field (1,8 ns, some 540 mm of flight).
constexpr int kApartSteps = 36;
// How far from an electron's centre a pixel is checked: inside its dot, off its ray's one-pixel line.
constexpr double kBesideRay = 2.5;

const char* const kMotionControls[] = {"Button12", "Button13", "Button14", "Button15", "ComboBox1", "CheckBox10"};

QRgb rgbOf(sim::TColor colour)
{
    return qRgb(sim::redOf(colour), sim::greenOf(colour), sim::blueOf(colour));
}

} // namespace

class TestMotion : public FormTest
{
    Q_OBJECT

private slots:
    void controlsShareTheButtonBarsSecondRow();
    void onShowsTheElectronsAtTheOriginAndEnablesItsControls();
    void stepsMoveTheDotsAlongTheirRaysAndRepaintOnlyTheLayer();
    void playRunsOnTheClockAndStopsAtTheEnd();
    void keysOfTheFocusedControl_data();
    void keysOfTheFocusedControl();
    void clickPicksAnElectron_data();
    void clickPicksAnElectron();
    void offLeavesTheAreaAsBefore();
    void savedPictureShowsTheElectrons();

private:
    MotionLayer* layer() const { return find<MotionLayer>("MotionLayer"); }
    const sim::MotionState& motion() const { return form->lesson().motion(); }
    std::optional<sim::Electron> electron(int ray) const
    {
        return form->lesson().electrons().electron(ray, motion().t);
    }
    /// The area's pixel beside an electron's centre, across its path: inside its dot, off its ray.
    static QPoint besideElectron(const sim::Electron& e)
    {
        const double x = e.position.x + 0.5 - e.direction.y * kBesideRay;
        const double y = e.position.y + 0.5 + e.direction.x * kBesideRay;
        return QPoint(int(std::floor(x)), int(std::floor(y)));
    }
    /// The electrons no other dot drawn later lies over.
    std::vector<sim::Electron> uncoveredElectrons() const
    {
        std::vector<sim::Electron> uncovered;
        const double apart = 2 * (look::motion::dotRadius + look::motion::haloWidth) + 1;
        for (int r = 0; r < sim::kRayCount; ++r) {
            const auto e = electron(r);
            if (!e)
                continue;
            bool covered = false;
            for (int later = r + 1; later < sim::kRayCount; ++later)
                if (const auto other = electron(later))
                    covered = covered || std::hypot(other->position.x - e->position.x, other->position.y - e->position.y) < apart;
            if (!covered)
                uncovered.push_back(*e);
        }
        return uncovered;
    }
    QRgb inkOf(int ray) const
    {
        return rgbOf(sim::RayColour(ray, checkBox("CheckBox4")->isChecked(), sim::clBlue, true));
    }
    void switchOn()
    {
        checkBox("CheckBox9")->click();
        QVERIFY(motion().on);
    }
};

// The controls stand in the button bar's second row beside the other check boxes, none over
// another, each named for screen readers, its text and choices whole.
void TestMotion::controlsShareTheButtonBarsSecondRow()
{
    QWidget* panel = find("Panel2");
    QList<QWidget*> others;
    for (QWidget* child : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        others << child;
    for (const char* name : {"CheckBox9", "Button12", "Button13", "Button14", "Button15", "ComboBox1", "CheckBox10"}) {
        QWidget* widget = find(name);
        QCOMPARE(widget->parentWidget(), panel);
        QVERIFY2(panel->rect().adjusted(1, 1, -1, -1).contains(widget->geometry()), name);
        QVERIFY2(widget->y() >= 49, name);
        for (const QWidget* other : std::as_const(others))
            QVERIFY2(other == widget || !other->geometry().intersects(widget->geometry()),
                     qPrintable(QStringLiteral("%1 over %2").arg(name, other->objectName())));
        QVERIFY2(!widget->accessibleName().isEmpty(), name);
        QVERIFY2(!widget->toolTip().isEmpty(), name);
        if (auto* box = qobject_cast<QCheckBox*>(widget))
            QVERIFY2(box->sizeHint().width() <= box->width(), name);
        if (auto* button = qobject_cast<QPushButton*>(widget))
            QVERIFY2(!button->icon().isNull() && button->text().isEmpty(), name);
    }
    QCOMPARE(checkBox("CheckBox9")->text(), QStringLiteral("Bewegung"));
    QCOMPARE(checkBox("CheckBox10")->text(), QStringLiteral("Pfeile"));
    QCOMPARE(button("Button14")->accessibleName(), QStringLiteral("Abspielen"));
    auto* slowMotion = find<QComboBox>("ComboBox1");
    QCOMPARE(slowMotion->accessibleName(), QStringLiteral("Zeitlupe"));
    QCOMPARE(slowMotion->count(), int(sim::kSecondsPerNs.size()));
    QCOMPARE(slowMotion->currentText(), QStringLiteral("1\u202fns dauert 4\u202fs")); // narrow no-break spaces
    QVERIFY(slowMotion->sizeHint().width() <= slowMotion->width());
    // The tooltips name the keys as the desktop's keyboard does.
    const auto key = [](Qt::Key k) { return QKeySequence(k).toString(QKeySequence::NativeText); };
    QCOMPARE(button("Button15")->toolTip(), QStringLiteral("Schritt vor (%1)").arg(key(Qt::Key_Right)));
    QCOMPARE(button("Button12")->toolTip(), QStringLiteral("Zum Start (%1)").arg(key(Qt::Key_Home)));
    QVERIFY(checkBox("CheckBox9")->toolTip().contains(QStringLiteral("Abspielen / Anhalten (%1)").arg(key(Qt::Key_Space))));

    // With "Bewegung" on, Tab goes through all of them in their row's order.
    switchOn();
    checkBox("CheckBox9")->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int n = 0; n < 7; ++n) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, (QStringList{"CheckBox9", "Button12", "Button13", "Button14", "Button15", "ComboBox1", "CheckBox10"}));
}

void TestMotion::onShowsTheElectronsAtTheOriginAndEnablesItsControls()
{
    setPositions(*form, kFanned);
    for (const char* name : kMotionControls)
        QVERIFY2(!find(name)->isEnabled(), name);
    QVERIFY(layer()->isHidden());
    const QImage before = shownArea();

    switchOn();
    for (const char* name : kMotionControls)
        QVERIFY2(find(name)->isEnabled(), name);
    QVERIFY(layer()->isVisible());
    QCOMPARE(layer()->geometry(), overlay()->rect());
    QCOMPARE(motion().t, 0.0);
    QCOMPARE(checkBox("CheckBox9")->accessibleDescription(), CoreText::qs(sim::MotionTimeSpoken(0, CoreText::numberStyle())));

    // All five stand together at the beam's origin, a dot in the rays' blue over the rays; the
    // legend names the time.
    const QImage shown = shownArea();
    for (int r = 0; r < sim::kRayCount; ++r) {
        const auto e = electron(r);
        QVERIFY(e);
        QVERIFY(std::hypot(e->position.x - (sim::kRayStartX + 10), e->position.y - sim::kRayStartY) < 1);
    }
    const QPoint dot = besideElectron(*electron(0));
    QCOMPARE(shown.pixel(dot), inkOf(0));
    QVERIFY(before.pixel(dot) != inkOf(0));
    bool timeShown = false;
    for (const sim::Primitive* text : primitivesOf(layer()->scene(), sim::PrimitiveKind::Text))
        timeShown = timeShown || text->text == sim::MotionTimeText(0, CoreText::numberStyle());
    QVERIFY(timeShown);
}

void TestMotion::stepsMoveTheDotsAlongTheirRaysAndRepaintOnlyTheLayer()
{
    setPositions(*form, kFanned);
    checkBox("CheckBox4")->click(); // each ray in its own colour
    switchOn();
    QCoreApplication::processEvents();
    QSignalSpy overlayRepaints(overlay(), &SceneWidget::repainting);
    QSignalSpy layerRepaints(layer(), &SceneWidget::repainting);

    for (int n = 0; n < kApartSteps; ++n)
        button("Button15")->click();
    QCOMPARE(motion().t, kApartSteps * sim::kMotionStepNs);
    button("Button13")->click();
    QCOMPARE(motion().t, (kApartSteps - 1) * sim::kMotionStepNs);
    button("Button15")->click();
    QCOMPARE(checkBox("CheckBox9")->accessibleDescription(),
             CoreText::qs(sim::MotionTimeSpoken(motion().t, CoreText::numberStyle())));

    // Each dot where the core puts its electron at that time, in its ray's colour.
    const QImage shown = shownArea();
    const std::vector<sim::Electron> uncovered = uncoveredElectrons();
    QVERIFY(uncovered.size() >= 4);
    for (const sim::Electron& e : uncovered)
        QVERIFY2(shown.pixel(besideElectron(e)) == inkOf(e.ray), qPrintable(QString::number(e.ray)));
    // Only the motion's layer changed.
    QVERIFY(layerRepaints.count() > 0);
    QCOMPARE(overlayRepaints.count(), 0);

    // "Zum Start" goes back to where they left together.
    button("Button12")->click();
    QCOMPARE(motion().t, 0.0);
}

// Played, the time moves on by the wall clock at the slow motion chosen, never faster, and the
// motion stops at its end with the play button back to "Abspielen".
void TestMotion::playRunsOnTheClockAndStopsAtTheEnd()
{
    setPositions(*form, kFanned);
    switchOn();
    auto* slowMotion = find<QComboBox>("ComboBox1");
    slowMotion->setCurrentIndex(0);
    QCOMPARE(motion().secondsPerNs, sim::kSecondsPerNs[0]);
    auto* play = button("Button14");
    const qint64 playIcon = play->icon().cacheKey();
    // Near the end, so that it ends soon.
    const double end = form->lesson().electrons().endNs();
    form->lesson().stepMotion(int(end / sim::kMotionStepNs) - 6);
    const double from = motion().t;
    QVERIFY(end - from < 0.5);

    QElapsedTimer wall;
    wall.start();
    play->click();
    QVERIFY(motion().playing);
    QCOMPARE(play->accessibleName(), QStringLiteral("Anhalten"));
    QVERIFY(play->icon().cacheKey() != playIcon);
    QCOMPARE(checkBox("CheckBox9")->accessibleDescription(), QStringLiteral("läuft"));
    QTRY_VERIFY(motion().t > from);
    QVERIFY(motion().t - from <= wall.elapsed() / 1000.0 / sim::kSecondsPerNs[0] + 1e-9);

    QTRY_VERIFY(!motion().playing);
    QCOMPARE(motion().t, end);
    QCOMPARE(play->accessibleName(), QStringLiteral("Abspielen"));
    QCOMPARE(play->toolTip(), QStringLiteral("Abspielen (%1)").arg(QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)));
    // Stopped, the clock stands.
    QTest::qWait(50);
    QCOMPARE(motion().t, end);

    // Played again from the end, it starts over; paused, it stays.
    play->click();
    QCOMPARE(motion().t, 0.0);
    QTRY_VERIFY(motion().t > 0);
    play->click();
    const double paused = motion().t;
    QTest::qWait(50);
    QCOMPARE(motion().t, paused);
    QVERIFY(!motion().playing);
}

void TestMotion::keysOfTheFocusedControl_data()
{
    QTest::addColumn<bool>("spacePlays"); // else Space switches the check box, as on every one
    QTest::newRow("Button15") << true;
    QTest::newRow("Button12") << true;
    QTest::newRow("ComboBox1") << true;
    QTest::newRow("CheckBox10") << false;
    QTest::newRow("CheckBox9") << false;
}

// While a control of the motion has the focus, Right and Left step, Home goes to the start and
// Space plays and pauses; the control itself keeps its state.
void TestMotion::keysOfTheFocusedControl()
{
    QFETCH(bool, spacePlays);
    setPositions(*form, kFanned);
    switchOn();
    QWidget* control = find(QTest::currentDataTag());
    control->setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left})
        QTest::keyClick(control, key);
    QCOMPARE(motion().t, 2 * sim::kMotionStepNs);
    QTest::keyClick(control, Qt::Key_Home);
    QCOMPARE(motion().t, 0.0);
    QCOMPARE(find<QComboBox>("ComboBox1")->currentIndex(), 2);
    QVERIFY(control->hasFocus());

    QTest::keyClick(control, Qt::Key_Space);
    if (spacePlays) {
        QVERIFY(motion().playing);
        QTest::keyClick(control, Qt::Key_Space);
        QVERIFY(!motion().playing);
    } else {
        QVERIFY(!motion().playing);
        QVERIFY(qobject_cast<QCheckBox*>(control)->isChecked() == (control == checkBox("CheckBox10")));
        QCOMPARE(motion().arrows, control == checkBox("CheckBox10"));
        QCOMPARE(motion().on, control == checkBox("CheckBox10"));
    }
}

void TestMotion::clickPicksAnElectron_data()
{
    QTest::addColumn<bool>("projector");
    QTest::newRow("window") << false;
    QTest::newRow("projector") << true;
}

void TestMotion::clickPicksAnElectron()
{
    QFETCH(bool, projector);
    setPositions(*form, kFanned);
    switchOn();
    if (projector) {
        button("Button8")->click();
        QCoreApplication::processEvents();
        QVERIFY(layer()->sceneScale() != 1.0);
    }
    for (int n = 0; n < kApartSteps; ++n)
        button("Button15")->click();
    const std::vector<sim::Electron> uncovered = uncoveredElectrons();
    QVERIFY(!uncovered.empty());
    const sim::Electron picked = uncovered.front();
    // Pressed on its dot in the picture, where the layer shows it.
    auto* picture = find("Image1");
    const QPointF onLayer = layer()->sceneTransform().map(QPointF(picked.position.x + 0.5, picked.position.y + 0.5));
    const QPoint at = picture->mapFromGlobal(layer()->mapToGlobal(onLayer.toPoint()));
    QTest::mouseClick(picture, Qt::LeftButton, {}, at);
    QCOMPARE(motion().picked, std::optional<int>(picked.ray));
    const std::string name = sim::ElectronValueTexts(picked, CoreText::numberStyle())[0];
    bool valuesShown = false;
    for (const sim::Primitive* text : primitivesOf(layer()->scene(), sim::PrimitiveKind::Text))
        valuesShown = valuesShown || text->text == name;
    QVERIFY(valuesShown);

    // Beside every dot, the values go; while playing, a click picks nothing.
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().bottomRight() - QPoint(5, 5));
    QCOMPARE(motion().picked, std::nullopt);
    button("Button14")->click();
    QTest::mouseClick(picture, Qt::LeftButton, {}, at);
    QCOMPARE(motion().picked, std::nullopt);
}

// Off, nothing of the motion is left: the layer is empty and hidden, and every pixel of the area,
// the rays' included, is as before it was switched on.
void TestMotion::offLeavesTheAreaAsBefore()
{
    setPositions(*form, kFanned);
    const QImage before = shownArea();
    switchOn();
    checkBox("CheckBox10")->click();
    QVERIFY(motion().arrows);
    for (int n = 0; n < kApartSteps; ++n)
        button("Button15")->click();
    QVERIFY(shownArea() != before);

    checkBox("CheckBox9")->click();
    QVERIFY(!motion().on);
    QVERIFY(layer()->isHidden());
    QVERIFY(layer()->scene().primitives.empty());
    QCOMPARE(shownArea(), before);
    for (const char* name : kMotionControls)
        QVERIFY2(!find(name)->isEnabled(), name);
}

void TestMotion::savedPictureShowsTheElectrons()
{
    setPositions(*form, kFanned);
    const QImage without = form->pictureWithCaption();
    switchOn();
    for (int n = 0; n < kApartSteps; ++n)
        button("Button15")->click();
    const QImage with = form->pictureWithCaption();
    const std::vector<sim::Electron> uncovered = uncoveredElectrons();
    QVERIFY(!uncovered.empty());
    for (const sim::Electron& e : uncovered) {
        const QPoint dot = besideElectron(e);
        QCOMPARE(with.pixel(dot), inkOf(e.ray));
        QVERIFY(without.pixel(dot) != inkOf(e.ray));
    }
}

QTEST_MAIN(TestMotion)
#include "tst_motion.moc"
