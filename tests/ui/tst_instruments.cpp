// The measuring instruments of Form1: presets, typed settings, the values under the sliders, the
// screen line, the grid and the field's sign; and with all of them off, the window of before.
#include "FormTestSupport.h"
#include "ImageFieldMap.h"
#include "Measurements.h"
#include "SharedData.h"
#include "RayOverlay.h"
#include "RayRecorder.h"
#include "ScreenLine.h"
#include "Unit1.h"
#include "TypedValues.h"
#include "ValueBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocument>

#include <memory>

Q_DECLARE_METATYPE(sim::SliderPositions)

namespace {

const QString kNarrow = QStringLiteral("\u202f"); // narrow no-break space

std::vector<sim::RecordedRay> recordedRays(const sim::SliderPositions& positions)
{
    sim::RayRecorder recorder;
    sim::TraceQuantities quantities;
    sim::TraceRays(positions, recorder, fieldMapFromImage(builtInFieldMapImage()), quantities);
    return recorder.rays();
}

} // namespace

class TestInstruments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void presetsSetTheSlidersAndRunOnce_data();
    void presetsSetTheSlidersAndRunOnce();
    void typedValuesInUnits_data();
    void typedValuesInUnits();
    void boxesStepTheirSliders();
    void valuesShowTheReadings_data();
    void valuesShowTheReadings();
    void screenLineMarksTheHitsAndMoves();
    void screenLineFollowsTheMouse();
    void gridAndFieldSignLieUnderTheRays();
    void allOffLeavesTheWindowAsBefore();
    void controlsFitThePanelUnderTheSliders();
    void keyboardReachesTheInstrumentsAfterTheButtons();

private:
    QScrollBar* slider(const char* name) { return control<QScrollBar>(*form, name); }
    QCheckBox* checkBox(const char* name) { return control<QCheckBox>(*form, name); }
    sim::SliderPositions positions()
    {
        return {slider("ScrollBar1")->value(), slider("ScrollBar2")->value(), slider("ScrollBar3")->value()};
    }
    /// The values under the sliders as the label shows them.
    QString values()
    {
        QTextDocument shown;
        shown.setHtml(control<QLabel>(*form, "Label6")->text());
        return shown.toPlainText();
    }
    QImage area()
    {
        QImage shot = form->grab(kArea).toImage().convertToFormat(QImage::Format_RGB32);
        maskReadout(*form, shot);
        return shot;
    }

    std::unique_ptr<TForm1> form;
};

void TestInstruments::initTestCase()
{
    // Numbers as a German classroom computer shows them.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestInstruments::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestInstruments::cleanup()
{
    form.reset();
}

void TestInstruments::presetsSetTheSlidersAndRunOnce_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("valuesOn");
    QTest::addColumn<sim::SliderPositions>("preset");
    QTest::addColumn<QString>("readout");
    const sim::SliderPositions focusing{2013, 0, 100}, fan{2013, 300, 0}, home{0, 0, 0};
    for (const bool on : {false, true}) {
        const char* const state = on ? "values on" : "values off";
        QTest::addRow("Fokussierung, %s", state) << "Button5" << on << focusing << "monoenergetisch";
        QTest::addRow("Auffächerung, %s", state) << "Button6" << on << fan << "Geschwindigkeitsdispersion: 10,0 %";
        QTest::addRow("Grundstellung, %s", state) << "Button7" << on << home << "monoenergetisch";
    }
}

// Each preset sets all three sliders and draws them with exactly one run; the readout follows the
// spread slider as if it had been moved, and the typing boxes show the new setting.
void TestInstruments::presetsSetTheSlidersAndRunOnce()
{
    QFETCH(QString, button);
    QFETCH(bool, valuesOn);
    QFETCH(sim::SliderPositions, preset);
    QFETCH(QString, readout);

    checkBox("CheckBox1")->setChecked(valuesOn);
    setPositions(*form, {500, 150, 50});
    QSignalSpy runs(control<QPushButton>(*form, "Button1"), &QPushButton::clicked);
    QSignalSpy changes(slider("ScrollBar2"), &QScrollBar::valueChanged);

    control<QPushButton>(*form, qPrintable(button))->click();
    QCoreApplication::processEvents();

    QCOMPARE(runs.count(), 1);
    QCOMPARE(changes.count(), 0);
    QVERIFY(positions() == preset);
    QCOMPARE(control<RayOverlay>(*form, "PaintBox1")->rayImage(), tracedRays(preset));
    QCOMPARE(control<QLabel>(*form, "Label4")->text(), readout);
    if (valuesOn) {
        const char* const boxes[] = {"SpinEdit1", "SpinEdit2", "SpinEdit3"};
        for (int n = 0; n < 3; ++n)
            QCOMPARE(control<ValueBox>(*form, boxes[n])->text(),
                     QString::fromStdString(sim::SliderValueNumber(sim::Slider(n), preset, {","})));
    }

    // Pressed again: one more run, the same picture.
    control<QPushButton>(*form, qPrintable(button))->click();
    QCOMPARE(runs.count(), 2);
    QCOMPARE(control<RayOverlay>(*form, "PaintBox1")->rayImage(), tracedRays(preset));
}

void TestInstruments::typedValuesInUnits_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected"); // the slider's position; 1000, 30 or 7 where it stays
    QTest::addColumn<QString>("shown"); // in the box afterwards
    QTest::addColumn<QString>("hint");
    const QString fieldRange = "B zwischen 0 und 649,5" + kNarrow + "mT";
    QTest::newRow("decimal comma") << "SpinEdit1" << "145,3" << 2013 << "145,3" << "";
    QTest::newRow("decimal point") << "SpinEdit1" << "145.3" << 2013 << "145,3" << "";
    QTest::newRow("lowest") << "SpinEdit1" << "0" << 0 << "0,0" << "";
    // The top position is 649,55 mT: 649,5 lies nearer to the one below it.
    QTest::newRow("highest") << "SpinEdit1" << "649,5" << 8999 << "649,5" << "";
    QTest::newRow("above the range") << "SpinEdit1" << "650" << 1000 << "650" << fieldRange;
    QTest::newRow("below the range") << "SpinEdit1" << "-1" << 1000 << "-1" << fieldRange;
    QTest::newRow("letters") << "SpinEdit1" << "abc" << 1000 << "abc" << "Keine Zahl. " + fieldRange;
    QTest::newRow("nothing") << "SpinEdit1" << "" << 1000 << "" << "Keine Zahl. " + fieldRange;
    QTest::newRow("spread, percent") << "SpinEdit2" << "10" << 300 << "10,0" << "";
    QTest::newRow("divergence, degrees") << "SpinEdit3" << "0" << 0 << "0,0" << "";
}

// A value typed in the slider's unit and confirmed with Enter moves the slider to the nearest
// position and draws it, and the box shows the value reached; text that is no number or a value
// out of range leaves the slider, and a hint beside the box says why, also to a screen reader.
void TestInstruments::typedValuesInUnits()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, expected);
    QFETCH(QString, shown);
    QFETCH(QString, hint);

    checkBox("CheckBox1")->setChecked(true);
    setPositions(*form, {1000, 30, 7});
    const int n = box.back().digitValue() - 1;
    auto* input = control<ValueBox>(*form, qPrintable(box));
    auto* hintLabel = control<QLabel>(*form, qPrintable(QStringLiteral("SpinHint%1").arg(n + 1)));
    QScrollBar* moved = slider(qPrintable(QStringLiteral("ScrollBar%1").arg(n + 1)));
    QVERIFY(input->isVisible());
    QVERIFY(!hintLabel->isVisible());

    input->setFocus();
    input->selectAll();
    QTest::keyClicks(input, typed);
    if (typed.isEmpty())
        QTest::keyClick(input, Qt::Key_Delete);
    QTest::keyClick(input, Qt::Key_Return);

    QCOMPARE(moved->value(), expected);
    QCOMPARE(input->text(), shown);
    QCOMPARE(hintLabel->isVisible(), !hint.isEmpty());
    if (!hint.isEmpty())
        QCOMPARE(hintLabel->text(), hint);
    QCOMPARE(input->accessibleDescription(), hint);
    QCOMPARE(control<RayOverlay>(*form, "PaintBox1")->rayImage(), tracedRays(positions()));

    // The next run's values replace a refused text and its hint.
    control<QPushButton>(*form, "Button1")->click();
    QCOMPARE(input->text(), QString::fromStdString(sim::SliderValueNumber(sim::Slider(n), positions(), {","})));
    QVERIFY(!hintLabel->isVisible());
}

// As in a spin box, the arrow and page keys in a box step its slider, and the box shows the value.
void TestInstruments::boxesStepTheirSliders()
{
    checkBox("CheckBox1")->setChecked(true);
    setPositions(*form, {1000, 30, 7});
    auto* input = control<ValueBox>(*form, "SpinEdit1");
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Up);
    QCOMPARE(slider("ScrollBar1")->value(), 1000 + slider("ScrollBar1")->singleStep());
    QTest::keyClick(input, Qt::Key_PageDown);
    QCOMPARE(slider("ScrollBar1")->value(), 1000 + slider("ScrollBar1")->singleStep() - slider("ScrollBar1")->pageStep());
    QCOMPARE(input->text(), QString::fromStdString(sim::SliderValueNumber(sim::Slider::Field, positions(), {","})));
}

void TestInstruments::valuesShowTheReadings_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QStringList>("shown");  // in the values under the sliders
    QTest::addColumn<QStringList>("labels"); // the slider labels' values
    QTest::addColumn<QStringList>("spoken"); // the sliders' values told to assistive technology
    QTest::newRow("Fokussierung") << "Button5"
                                  << QStringList{"B = 145,3" + kNarrow + "mT", "r = 14,90" + kNarrow + "cm",
                                                 "p₀ = 6,491" + kNarrow + "MeV/c (Ekin = 6" + kNarrow + "MeV)", "halber Öffnungswinkel: 3,8°",
                                                 "100,2" + kNarrow + "%", "\u22123,8°", "39,0" + kNarrow + "mm",
                                                 "Strahlbreite am Schirm: 81,0" + kNarrow + "mm",
                                                 "Fokus 5,9" + kNarrow + "cm unter dem Magneten, 1,7" + kNarrow + "mm breit"}
                                  << QStringList{"145,3" + kNarrow + "mT", "0,0" + kNarrow + "%", "±3,8°"}
                                  << QStringList{"145,3 Millitesla", "0,0 Prozent", "plus minus 3,8 Grad"};
    QTest::newRow("Auffächerung") << "Button6"
                                  << QStringList{"80,0" + kNarrow + "%", "120,0" + kNarrow + "%", "halber Öffnungswinkel: 0,0°",
                                                 "kein Fokus: die Bahnen laufen auseinander"}
                                  << QStringList{"145,3" + kNarrow + "mT", "10,0" + kNarrow + "%", "±0,0°"}
                                  << QStringList{"145,3 Millitesla", "10,0 Prozent", "plus minus 0,0 Grad"};
    QTest::newRow("Grundstellung") << "Button7"
                                   << QStringList{"B = 0,0" + kNarrow + "mT", "r: ohne Feld keine Kreisbahn",
                                                  "Strahlbreite am Schirm: –", "kein Fokus: alle Bahnen fallen zusammen"}
                                   << QStringList{"0,0" + kNarrow + "mT", "0,0" + kNarrow + "%", "±0,0°"}
                                   << QStringList{"0,0 Millitesla", "0,0 Prozent", "plus minus 0,0 Grad"};
}

// The values under the sliders and in their labels, in German with decimal commas and narrow spaces
// before the units; they follow every run.
void TestInstruments::valuesShowTheReadings()
{
    QFETCH(QString, preset);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, spoken);

    auto* values = control<QLabel>(*form, "Label6");
    QVERIFY(!values->isVisible());
    checkBox("CheckBox1")->setChecked(true);
    QVERIFY(values->isVisible());
    control<QPushButton>(*form, qPrintable(preset))->click();

    for (const QString& phrase : shown)
        QVERIFY2(this->values().contains(phrase), qPrintable(phrase + u'\n' + this->values()));
    const char* const names[] = {"Label1", "Label2", "Label3"};
    const QString captions[] = {"Magnetfeld B", "Dispersion der Geschwindigkeit", "Divergenz des Strahlenbündels"};
    for (int n = 0; n < 3; ++n) {
        auto* label = control<QLabel>(*form, names[n]);
        QCOMPARE(label->text(), captions[n] + u'\n' + labels[n]);
        QVERIFY(label->fontMetrics().horizontalAdvance(captions[n]) <= label->width());
        QVERIFY(label->sizeHint().height() <= label->height());
        QCOMPARE(slider(qPrintable(QStringLiteral("ScrollBar%1").arg(n + 1)))->accessibleDescription(), spoken[n]);
    }

    // A slider moved afterwards: the values follow.
    slider("ScrollBar1")->setValue(1000);
    QVERIFY(this->values().contains("B = 72,2" + kNarrow + "mT"));
    QCOMPARE(control<QLabel>(*form, "Label1")->text(), "Magnetfeld B\n72,2" + kNarrow + "mT");
}

// The screen line marks where each ray crosses its row; the arrow keys move it and the readings
// follow.
void TestInstruments::screenLineMarksTheHitsAndMoves()
{
    auto* screen = control<ScreenLine>(*form, "Shape1");
    QVERIFY(!screen->isVisible());
    checkBox("CheckBox1")->setChecked(true);
    checkBox("CheckBox2")->setChecked(true);
    QVERIFY(screen->isVisible());
    control<QPushButton>(*form, "Button6")->click();
    QCOMPARE(screen->row(), sim::kDefaultScreenRow);

    // The rings the picture shows where the rays cross the screen.
    const auto shownHits = [&] {
        QList<QPointF> rings;
        for (const sim::Primitive& p : control<RayOverlay>(*form, "PaintBox1")->scene().primitives)
            if (p.kind == sim::PrimitiveKind::Ring)
                rings << QPointF(p.centre.x - 0.5, p.centre.y - 0.5);
        return rings;
    };
    auto expectHitsAt = [&](int row) {
        QList<QPointF> expected;
        for (const sim::RecordedRay& ray : recordedRays({2013, 300, 0}))
            if (const auto hit = sim::RowCrossing(ray, row))
                expected << QPointF(*hit, row);
        QCOMPARE(shownHits(), expected);
        QVERIFY(values().contains(QStringLiteral("Schirm in Zeile %1").arg(row)));
    };
    expectHitsAt(540);

    screen->setFocus(Qt::TabFocusReason);
    QVERIFY(screen->hasFocus());
    for (int n = 0; n < 40; ++n)
        QTest::keyClick(screen, Qt::Key_Up);
    QCOMPARE(screen->row(), 500);
    expectHitsAt(500);
    QTest::keyClick(screen, Qt::Key_PageDown);
    QCOMPARE(screen->row(), 510);
    QTest::keyClick(screen, Qt::Key_End);
    QCOMPARE(screen->row(), sim::kLastScreenRow);
    QTest::keyClick(screen, Qt::Key_Down);
    QCOMPARE(screen->row(), sim::kLastScreenRow);
    QTest::keyClick(screen, Qt::Key_Home);
    QCOMPARE(screen->row(), sim::kFirstScreenRow);
    // Above the beam's start no ray reaches the screen.
    QVERIFY(shownHits().isEmpty());
    QVERIFY(values().contains("Strahlbreite am Schirm: –"));

    // The line is drawn in red over the rays at its row, and the hits are marked there.
    QTest::keyClick(screen, Qt::Key_PageDown);
    QTest::keyClick(screen, Qt::Key_PageDown); // row 21
    form->setFocus();
    screen->setRow(540);
    QCoreApplication::processEvents();
    const QImage shot = area();
    QCOMPARE(shot.pixelColor(300, 540), QColor(200, 30, 30));
    const int middle = int(*sim::RowCrossing(recordedRays({2013, 300, 0})[2], 540));
    const QColor ring = shot.pixelColor(middle, 540 - 3); // the ring around the middle ray's hit
    QVERIFY(ring.red() - ring.green() > 60);
}

// Dragging the line with the mouse moves it; presses away from the line do nothing.
void TestInstruments::screenLineFollowsTheMouse()
{
    checkBox("CheckBox2")->setChecked(true);
    auto* screen = control<ScreenLine>(*form, "Shape1");
    QWidget* picture = control<QWidget>(*form, "Image1");
    QSignalSpy moves(screen, &ScreenLine::rowChanged);

    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(300, 300));
    QCOMPARE(moves.count(), 0);

    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(300, 542));
    QVERIFY(screen->hasFocus());
    QTest::mouseMove(picture, QPoint(310, 450));
    QTest::mouseMove(picture, QPoint(320, 400));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(320, 400));
    QCOMPARE(screen->row(), 400);
    QCOMPARE(moves.count(), 2);

    QTest::mouseMove(picture, QPoint(320, 300));
    QCOMPARE(screen->row(), 400); // released: plain moves leave it
}

// The grid and the field's sign are drawn over the picture and under the rays; the tracer does not
// see them.
void TestInstruments::gridAndFieldSignLieUnderTheRays()
{
    setPositions(*form, {2013, 0, 100});
    const QImage before = area();
    checkBox("CheckBox3")->setChecked(true);
    QCoreApplication::processEvents();
    const QImage withGrid = area();

    // A grid column over the white ground is light, a labelled one darker, and it stops at rays.
    const QColor line = withGrid.pixelColor(220, 505);
    QVERIFY(line != QColor(Qt::white));
    QVERIFY(line.lightness() > 200);
    QVERIFY(withGrid.pixelColor(200, 505).lightness() < line.lightness());
    QCOMPARE(withGrid.pixelColor(15, 505), QColor(Qt::white)); // between the lines
    int rayPixels = 0;
    const QImage& rays = control<RayOverlay>(*form, "PaintBox1")->rayImage();
    for (int y = 0; y < rays.height(); ++y)
        for (int x = 0; x < rays.width(); ++x)
            if (qAlpha(rays.pixel(x, y)) && withGrid.pixelColor(x, y) != before.pixelColor(x, y))
                ++rayPixels;
    QCOMPARE(rayPixels, 0);

    // Drawing only: a run with the grid on draws what the field map alone gives.
    control<QPushButton>(*form, "Button1")->click();
    QCOMPARE(rays, tracedRays({2013, 0, 100}));

    // The field's sign shows with the values, on the magnet.
    const QPoint sign(look::fieldSign::centre[0], look::fieldSign::centre[1]);
    QVERIFY(!sim::IsFieldFree(fieldMapFromImage(builtInFieldMapImage()).Pixels(sign.x(), sign.y())));
    checkBox("CheckBox3")->setChecked(false);
    QCOMPARE(area(), before);
    checkBox("CheckBox1")->setChecked(true);
    QCoreApplication::processEvents();
    const QImage withSign = area();
    const int radius = look::fieldSign::radius;
    const QRect signBox(sign - QPoint(radius, radius), QSize(2, 2) * radius + QSize(1, 1));
    int dark = 0;
    for (int y = signBox.top(); y <= signBox.bottom(); ++y)
        for (int x = signBox.left(); x <= signBox.right(); ++x)
            dark += withSign.pixelColor(x, y).lightness() < 80;
    QVERIFY2(dark > 30, qPrintable(QString::number(dark)));
}

// Switched on, used and switched off again, the instruments leave the window exactly as a window
// that never had them on.
void TestInstruments::allOffLeavesTheWindowAsBefore()
{
    const TForm1 untouched;
    setPositions(*form, {2013, 300, 100});
    const QImage expected = form->grab().toImage();

    for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3"})
        checkBox(name)->setChecked(true);
    control<ScreenLine>(*form, "Shape1")->setRow(300);
    QCoreApplication::processEvents();
    QVERIFY(form->grab().toImage() != expected);
    for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3"})
        checkBox(name)->setChecked(false);
    QCoreApplication::processEvents();

    QCOMPARE(form->grab().toImage(), expected);
    for (const char* name : {"Label1", "Label2", "Label3"}) {
        QCOMPARE(control<QLabel>(*form, name)->text(), control<QLabel>(untouched, name)->text());
        QCOMPARE(control<QLabel>(*form, name)->geometry(), control<QLabel>(untouched, name)->geometry());
    }
    QCOMPARE(area().size(), kArea.size());
}

// Every new control lies in the slider panel, under the sliders or beside a slider's label, none
// covers another, and each has a name for screen readers.
void TestInstruments::controlsFitThePanelUnderTheSliders()
{
    checkBox("CheckBox1")->setChecked(true);
    QWidget* panel = control<QWidget>(*form, "Panel1");
    const char* const names[] = {"Button5",   "Button6",   "Button7",   "CheckBox1", "CheckBox2", "CheckBox3",
                                 "SpinEdit1", "SpinEdit2", "SpinEdit3", "Label6"};
    QList<QRect> taken;
    for (const char* name : {"Label1", "Label2", "Label3", "ScrollBar1", "ScrollBar2", "ScrollBar3"})
        taken << control<QWidget>(*form, name)->geometry();
    for (const char* name : names) {
        QWidget* widget = control<QWidget>(*form, name);
        QCOMPARE(widget->parentWidget(), panel);
        QVERIFY2(panel->rect().adjusted(1, 1, -1, -1).contains(widget->geometry()), name);
        QVERIFY2(!widget->accessibleName().isEmpty(), name);
        if (auto* button = qobject_cast<QPushButton*>(widget))
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 6 <= button->width(), name);
        if (auto* box = qobject_cast<QCheckBox*>(widget))
            QVERIFY2(box->sizeHint().width() <= box->width(), name);
        const bool besideLabel = QString::fromLatin1(name).startsWith("SpinEdit");
        QVERIFY2(besideLabel || widget->y() > 220, name);
        for (const QRect& other : taken)
            if (!(besideLabel && other.height() == 32)) // a box stands on its label's value line
                QVERIFY2(!other.intersects(widget->geometry()), name);
        taken << widget->geometry();
    }
    QVERIFY(control<QLabel>(*form, "Label6")->sizeHint().height() <= control<QLabel>(*form, "Label6")->height());
    QCOMPARE(control<QWidget>(*form, "Shape1")->accessibleName(), QStringLiteral("Schirm"));
}

void TestInstruments::keyboardReachesTheInstrumentsAfterTheButtons()
{
    form.reset();
    form = std::make_unique<TForm1>();
    form->show();
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    checkBox("CheckBox1")->setChecked(true);
    checkBox("CheckBox2")->setChecked(true);

    control<QWidget>(*form, "Button2")->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int n = 0; n < 19; ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        visited << focused->objectName();
    }
    QCOMPARE(visited, (QStringList{"Button5", "Button6", "Button7", "CheckBox1", "SpinEdit1", "SpinEdit2", "SpinEdit3",
                                   "CheckBox2", "Shape1", "CheckBox3", "Button10", "Button11", "CheckBox4", "CheckBox5",
                                   "Button8", "LinkButton", "Button9", "CheckBox6", "ScrollBar1"}));
}

QTEST_MAIN(TestInstruments)
#include "tst_instruments.moc"
