// The options of the picture and the measuring instruments of Form1: presets, typed settings, the
// values under the sliders (the shared table of texts, tests/data/texts-table.json, which the page
// runs too), the screen line, the grid and the field's sign, the rays' colours and time marks with
// their legends; and with all of them off, the window of before.
#include "CoreText.h"
#include "FormTestSupport.h"
#include "Measurements.h"
#include "PictureView.h"
#include "ProjectorStrip.h"
#include "RayRecorder.h"
#include "RayStyle.h"
#include "ScreenLine.h"
#include "SharedData.h"
#include "TimeMarks.h"
#include "TypedValues.h"
#include "ValueBox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocument>

#include <array>
#include <cmath>
#include <memory>
#include <utility>

Q_DECLARE_METATYPE(sim::PrimitiveKind)


namespace {

const QString kNarrow = QStringLiteral("\u202f"); // narrow no-break space
// How far a time mark's dot, smoothed, reaches from its centre.
constexpr double kMarkReach = look::timeMarks::radius + 1.5;

std::vector<sim::RecordedRay> recordedRays(const sim::SliderPositions& positions)
{
    sim::RayRecorder recorder;
    sim::TraceQuantities quantities;
    sim::TraceRays(positions, recorder, fieldMapFromImage(builtInFieldMapImage()), quantities);
    return recorder.rays();
}

// The centres of marks as drawn, pixel (x, y) spanning [x, x + 1).
using Marks = std::vector<sim::AreaPoint>;

bool nearMark(const Marks& marks, QPoint p)
{
    for (const sim::AreaPoint& mark : marks)
        if (std::hypot(p.x() + 0.5 - mark.x, p.y() + 0.5 - mark.y) <= kMarkReach + 0.75)
            return true;
    return false;
}

// The time marks of a run traced on its own, as the core places them, ray by ray.
Marks coreMarks(const sim::SliderPositions& positions)
{
    sim::RayRecorder recorder;
    sim::TraceQuantities quantities;
    sim::TracedPaths paths;
    sim::TraceRays(positions, recorder, fieldMapFromImage(builtInFieldMapImage()), quantities, sim::kNoStepLimit, &paths);
    Marks marks;
    for (const sim::RayTimeMarks& ray : sim::TimeMarkPoints(paths))
        for (const sim::AreaPoint& mark : ray)
            marks.push_back({mark.x + 0.5, mark.y + 0.5});
    return marks;
}

// The dots the overlay shows, ray by ray.
Marks shownMarks(const sim::Scene& scene)
{
    Marks marks;
    for (const sim::Primitive* dot : primitivesOf(scene, sim::PrimitiveKind::Dot))
        marks.push_back(dot->centre);
    return marks;
}

// The frame of the legend that holds this word.
QRect legendOf(const sim::Scene& scene, const QString& word)
{
    for (const sim::Primitive* text : primitivesOf(scene, sim::PrimitiveKind::Text))
        if (QString::fromStdString(text->text) == word)
            for (const sim::Primitive* frame : primitivesOf(scene, sim::PrimitiveKind::Frame))
                if (rectOf(frame->box).contains(rectOf(text->box)))
                    return rectOf(frame->box).toRect();
    return QRect();
}

// Whether the legend box in the shown area holds this word at this side of its inside, as the
// legend's font writes it, black on white.
bool showsWord(const QImage& shown, const QRect& box, const QString& word, Qt::Alignment side)
{
    const int padding = look::legend::padding;
    const QRect inside = box.adjusted(padding, padding, -padding, -padding);
    const QFont font = CoreText::layoutFont(look::legend::pixelSize);
    QImage expected(inside.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(expected.rect()), side | Qt::AlignVCenter, word);
    painter.end();
    const int width = QFontMetrics(font).horizontalAdvance(word);
    const QRect part = side == Qt::AlignLeft ? QRect(0, 0, width, inside.height())
                                             : QRect(inside.width() - width, 0, width, inside.height());
    return shown.copy(part.translated(inside.topLeft())) == expected.copy(part);
}

QJsonObject readTable(const char* path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", path);
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject table()
{
    return readTable(BAHNWENDER_TEXTS_TABLE);
}

QStringList textsOf(const QJsonValue& list)
{
    QStringList out;
    for (const QJsonValue& item : list.toArray())
        out << (item.isArray() ? textsOf(item).join(u'\t') : item.toString());
    return out;
}

} // namespace

class TestInstruments : public FormTest
{
    Q_OBJECT

private slots:
    void presetsSetTheSlidersAndRunOnce_data();
    void presetsSetTheSlidersAndRunOnce();
    void typedValuesInUnits_data();
    void typedValuesInUnits();
    void boxesStepTheirSliders();
    void valuesShowTheReadingsAndFollowTheSliders();
    void windowWritesTheTextsTable_data();
    void windowWritesTheTextsTable();
    void screenLineMarksTheHitsAndMoves();
    void screenLineFollowsTheMouse();
    void legendsKeepClearOfTheScreen();
    void gridAndFieldSignLieUnderTheRays();
    void rayOptionsChangeOnlyRayPixels_data();
    void rayOptionsChangeOnlyRayPixels();
    void allOffLeavesTheWindowAsBefore();
    void drawingsFollowTheirBoxes_data();
    void drawingsFollowTheirBoxes();
    void controlsFitThePanelUnderTheSliders();
    void keyboardReachesTheInstrumentsAfterTheButtons();

private:
    /// The values under the sliders as the label shows them.
    QString values()
    {
        QTextDocument shown;
        shown.setHtml(find<QLabel>("Label6")->text());
        return shown.toPlainText();
    }
};

void TestInstruments::presetsSetTheSlidersAndRunOnce_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("valuesOn");
    QTest::addColumn<sim::SliderPositions>("preset");
    QTest::addColumn<QString>("readout");
    QTest::newRow("Fokussierung") << "Button5" << false << sim::SliderPositions{2013, 0, 100} << "monoenergetisch";
    QTest::newRow("Auffächerung, values on") << "Button6" << true << sim::SliderPositions{2013, 300, 0}
                                             << "Geschwindigkeitsdispersion: 10,0 %";
    QTest::newRow("Grundstellung, values on") << "Button7" << true << sim::SliderPositions{0, 0, 0} << "monoenergetisch";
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
    QSignalSpy runs(this->button("Button1"), &QPushButton::clicked);
    QSignalSpy changes(slider("ScrollBar2"), &QScrollBar::valueChanged);

    this->button(qPrintable(button))->click();
    QCoreApplication::processEvents();

    QCOMPARE(runs.count(), 1);
    QCOMPARE(changes.count(), 0);
    QVERIFY(positions() == preset);
    QVERIFY(form->lesson().positions() == preset);
    QCOMPARE(overlay()->rayImage(), tracedRays(preset));
    QCOMPARE(this->readout()->text(), readout);
    if (valuesOn) {
        const char* const boxes[] = {"SpinEdit1", "SpinEdit2", "SpinEdit3"};
        for (int n = 0; n < 3; ++n)
            QCOMPARE(find<ValueBox>(boxes[n])->text(),
                     QString::fromStdString(sim::SliderValueNumber(sim::Slider(n), preset, {","})));
    }

    // Pressed again: one more run, the same picture.
    this->button(qPrintable(button))->click();
    QCOMPARE(runs.count(), 2);
    QCOMPARE(overlay()->rayImage(), tracedRays(preset));
}

// The boxes' paths, from the table both editions run (tests/data/typed-values.json); which texts
// give which position or hint is the core's table (TypedValuesTest).
void TestInstruments::typedValuesInUnits_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected"); // the slider's position; where it stays, its start
    QTest::addColumn<QString>("shown"); // in the box afterwards
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("key");       // that ends the input: Enter, or Tab to the next control
    const QJsonObject typedValues = readTable(BAHNWENDER_TYPED_VALUES_TABLE);
    const QJsonArray start = typedValues.value("start").toArray();
    for (int n : {0, 1, 2}) // the start typedValuesInUnits sets
        QCOMPARE(start.at(n).toInt(), (std::array{1000, 30, 7})[n]);
    for (const QJsonValue& entry : typedValues.value("cases").toArray()) {
        const QJsonObject c = entry.toObject();
        const int n = c.value("box").toInt();
        QString typed;
        for (const QJsonValue& piece : c.value("typed").toArray())
            typed += piece.isString() ? piece.toString()
                                      : piece.toObject().value("repeat").toString().repeated(piece.toObject().value("times").toInt());
        const bool taken = !c.value("position").isNull();
        const int expected = taken ? c.value("position").toInt() : start.at(n - 1).toInt();
        const QString shown = taken ? c.value("shown").toString() : typed;
        for (const auto& [key, name] : {std::pair{int(Qt::Key_Return), "Enter"}, std::pair{int(Qt::Key_Tab), "Tab"}})
            QTest::addRow("%s, %s", qPrintable(c.value("name").toString()), name)
                << QStringLiteral("SpinEdit%1").arg(n) << typed << expected << shown << c.value("hint").toString() << key;
    }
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
    QFETCH(int, key);

    checkBox("CheckBox1")->setChecked(true);
    setPositions(*form, {1000, 30, 7});
    const int n = box.back().digitValue() - 1;
    auto* input = find<ValueBox>(qPrintable(box));
    auto* hintLabel = find<QLabel>(qPrintable(QStringLiteral("SpinHint%1").arg(n + 1)));
    QScrollBar* moved = slider(qPrintable(QStringLiteral("ScrollBar%1").arg(n + 1)));
    QVERIFY(input->isVisible());
    QVERIFY(!hintLabel->isVisible());

    input->setFocus();
    input->selectAll();
    if (typed.size() > 100) { // pasted, as no one types that much
        QGuiApplication::clipboard()->setText(typed);
        QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(input, typed);
    }
    if (typed.isEmpty())
        QTest::keyClick(input, Qt::Key_Delete);
    QTest::keyClick(input, Qt::Key(key));
    // Enter, then leaving the box: nothing more is taken.
    if (key == Qt::Key_Return)
        input->clearFocus();

    QCOMPARE(moved->value(), expected);
    QCOMPARE(input->text(), shown);
    QCOMPARE(hintLabel->isVisible(), !hint.isEmpty());
    if (!hint.isEmpty())
        QCOMPARE(hintLabel->text(), hint);
    QCOMPARE(input->accessibleDescription(), hint);
    QCOMPARE(overlay()->rayImage(), tracedRays(positions()));

    // The next run's values replace a refused text and its hint.
    button("Button1")->click();
    QCOMPARE(input->text(), QString::fromStdString(sim::SliderValueNumber(sim::Slider(n), positions(), {","})));
    QVERIFY(!hintLabel->isVisible());
}

// As in a spin box, the arrow and page keys in a box step its slider, and the box shows the value.
void TestInstruments::boxesStepTheirSliders()
{
    checkBox("CheckBox1")->setChecked(true);
    setPositions(*form, {1000, 30, 7});
    auto* input = find<ValueBox>("SpinEdit1");
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Up);
    QCOMPARE(slider("ScrollBar1")->value(), 1000 + slider("ScrollBar1")->singleStep());
    QTest::keyClick(input, Qt::Key_PageDown);
    QCOMPARE(slider("ScrollBar1")->value(), 1000 + slider("ScrollBar1")->singleStep() - slider("ScrollBar1")->pageStep());
    QCOMPARE(input->text(), QString::fromStdString(sim::SliderValueNumber(sim::Slider::Field, positions(), {","})));
}

// The values under the sliders and in their labels, in German with decimal commas and narrow spaces
// before the units, told to assistive technology too; they follow every run.
void TestInstruments::valuesShowTheReadingsAndFollowTheSliders()
{
    auto* values = find<QLabel>("Label6");
    QVERIFY(!values->isVisible());
    checkBox("CheckBox1")->setChecked(true);
    QVERIFY(values->isVisible());
    button("Button5")->click();

    for (const QString& phrase : {"B = 145,3" + kNarrow + "mT", "Fokus 5,9" + kNarrow + "cm unter dem Magneten, 1,7" + kNarrow + "mm breit"})
        QVERIFY2(this->values().contains(phrase), qPrintable(phrase + u'\n' + this->values()));
    const char* const names[] = {"Label1", "Label2", "Label3"};
    const QString captions[] = {"Magnetfeld B", "Dispersion der Geschwindigkeit", "Divergenz des Strahlenbündels"};
    const QString labels[] = {"145,3" + kNarrow + "mT", "0,0" + kNarrow + "%", "±3,8°"};
    const QString spoken[] = {"145,3 Millitesla", "0,0 Prozent", "plus minus 3,8 Grad"};
    for (int n = 0; n < 3; ++n) {
        auto* label = find<QLabel>(names[n]);
        QCOMPARE(label->text(), captions[n] + u'\n' + labels[n]);
        QVERIFY(label->fontMetrics().horizontalAdvance(captions[n]) <= label->width());
        QVERIFY(label->sizeHint().height() <= label->height());
        QCOMPARE(slider(qPrintable(QStringLiteral("ScrollBar%1").arg(n + 1)))->accessibleDescription(), spoken[n]);
    }

    // A slider moved afterwards: the values follow.
    slider("ScrollBar1")->setValue(1000);
    QVERIFY(this->values().contains("B = 72,2" + kNarrow + "mT"));
    QCOMPARE(find<QLabel>("Label1")->text(), "Magnetfeld B\n72,2" + kNarrow + "mT");
}

// The shared table of texts as the window writes it: the values under the sliders, the slider
// labels, the readout, the projector's strip and the saved picture's caption, for every setting.
void TestInstruments::windowWritesTheTextsTable_data()
{
    QTest::addColumn<QJsonObject>("expected");
    const QJsonObject all = table();
    QCOMPARE(all.value("locale").toString(), QStringLiteral("de-DE"));
    for (const QJsonValue& value : all.value("cases").toArray()) {
        QJsonObject c = value.toObject();
        if (!c.contains("screenRow"))
            c.insert("screenRow", all.value("screenRow"));
        c.insert("table", all);
        const QJsonArray p = c.value("positions").toArray();
        QTest::addRow("%d, %d, %d", p[0].toInt(), p[1].toInt(), p[2].toInt()) << c;
    }
}

void TestInstruments::windowWritesTheTextsTable()
{
    QFETCH(QJsonObject, expected);
    const QJsonArray p = expected.value("positions").toArray();
    const sim::SliderPositions positions{p[0].toInt(), p[1].toInt(), p[2].toInt()};
    checkBox("CheckBox1")->setChecked(true);
    find<ScreenLine>("Shape1")->setRow(expected.value("screenRow").toInt());
    setPositions(*form, positions);

    // The values under the sliders are rich text: each expected text stands in it as written.
    const QString values = find<QLabel>("Label6")->text();
    // The beam's lines are rich text already (E<sub>kin</sub>); the others are plain.
    for (const QString& text : textsOf(expected.value("beam")))
        QVERIFY2(values.contains(text), qPrintable(text + u'\n' + values));
    QStringList shown = textsOf(expected.value("screen"));
    for (const QString& row : textsOf(expected.value("rays")) + textsOf(expected.value("table").toObject().value("columns")))
        shown += row.split(u'\t');
    if (expected.contains("focus"))
        shown << expected.value("focus").toString();
    for (const QString& text : shown)
        QVERIFY2(values.contains(text.toHtmlEscaped()), qPrintable(text + u'\n' + values));

    const QStringList sliderValues = textsOf(expected.value("sliderValues"));
    const char* const labels[] = {"Label1", "Label2", "Label3"};
    const QJsonObject caption = expected.value("table").toObject().value("caption").toObject();
    const QStringList captions = textsOf(caption.value("sliders"));
    for (int n = 0; n < sliderValues.size(); ++n)
        QCOMPARE(find<QLabel>(labels[n])->text(), captions[n] + u'\n' + sliderValues[n]);

    if (expected.contains("readout")) {
        const QJsonValue readout = expected.value("readout");
        // null: a beam of equal speeds, which the readout names with its caption in the form.
        QCOMPARE(this->readout()->text(),
                 readout.isNull() ? QStringLiteral("monoenergetisch") : readout.toString());
    }
    if (expected.contains("strip")) {
        // The projector's strip, shown in projector mode.
        auto* projector = button("Button8");
        projector->click();
        const QStringList strip = form->projectorStrip().texts();
        projector->click();
        QCOMPARE(strip, textsOf(expected.value("strip")));
    }
    if (expected.contains("caption")) {
        QCOMPARE(form->windowTitle(), caption.value("title").toString());
        const QJsonArray date = caption.value("date").toArray();
        QCOMPARE(form->captionText(QDate(date[0].toInt(), date[1].toInt(), date[2].toInt())),
                 expected.value("caption").toString());
    }
}

// The screen line marks where each ray crosses its row; the arrow keys move it and the readings
// follow.
void TestInstruments::screenLineMarksTheHitsAndMoves()
{
    auto* screen = find<ScreenLine>("Shape1");
    QVERIFY(!screen->isVisible());
    checkBox("CheckBox1")->setChecked(true);
    checkBox("CheckBox2")->setChecked(true);
    QVERIFY(screen->isVisible());
    button("Button6")->click();
    QCOMPARE(screen->row(), sim::kDefaultScreenRow);

    // The rings the picture shows where the rays cross the screen.
    const auto shownHits = [&] {
        QList<QPointF> rings;
        for (const sim::Primitive* ring : primitivesOf(overlay()->scene(), sim::PrimitiveKind::Ring))
            rings << QPointF(ring->centre.x - 0.5, ring->centre.y - 0.5);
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
    const QImage shot = shownArea();
    QCOMPARE(shot.pixelColor(300, 540), QColor(200, 30, 30));
    const int middle = int(*sim::RowCrossing(recordedRays({2013, 300, 0})[2], 540));
    const QColor ring = shot.pixelColor(middle, 540 - 3); // the ring around the middle ray's hit
    QVERIFY(ring.red() - ring.green() > 60);
}

// Dragging the line with the mouse moves it; presses away from the line do nothing.
void TestInstruments::screenLineFollowsTheMouse()
{
    checkBox("CheckBox2")->setChecked(true);
    auto* screen = find<ScreenLine>("Shape1");
    QWidget* picture = find("Image1");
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

// The legends stand at the foot of the area; the screen at its first row must not disappear
// under them, nor its caption and the rings of its crossings.
void TestInstruments::legendsKeepClearOfTheScreen()
{
    for (const char* name : {"CheckBox2", "CheckBox4", "CheckBox5"})
        checkBox(name)->click();
    button("Button6")->click();
    QCOMPARE(find<ScreenLine>("Shape1")->row(), 540);
    const sim::Scene& scene = overlay()->scene();
    QList<QRectF> screen;
    for (const sim::Primitive& p : scene.primitives)
        if ((p.kind == sim::PrimitiveKind::Fill && p.box.y <= 540 && p.box.bottom() > 540 && p.box.w == 720)
            || p.kind == sim::PrimitiveKind::Ring || (p.kind == sim::PrimitiveKind::Text && p.text == "Schirm"))
            for (const sim::Box& ink : sim::InkBoxes(p))
                screen << rectOf(ink);
    QCOMPARE(screen.size(), 1 + 1 + 5); // the line, its caption and five crossings
    const auto legends = primitivesOf(scene, sim::PrimitiveKind::Frame);
    QCOMPARE(legends.size(), std::size_t(2));
    for (const sim::Primitive* legend : legends)
        for (const QRectF& mark : screen)
            QVERIFY2(!rectOf(legend->box).intersects(mark),
                     qPrintable(QStringLiteral("legend at y %1 covers the screen at y %2").arg(legend->box.y).arg(mark.y())));
}

// The grid and the field's sign are drawn over the picture and under the rays; the tracer does not
// see them.
void TestInstruments::gridAndFieldSignLieUnderTheRays()
{
    setPositions(*form, {2013, 0, 100});
    const QImage before = shownArea();
    checkBox("CheckBox3")->setChecked(true);
    QCoreApplication::processEvents();
    const QImage withGrid = shownArea();

    // A grid column over the white ground is light, a labelled one darker, and it stops at rays.
    const QColor line = withGrid.pixelColor(220, 505);
    QVERIFY(line != QColor(Qt::white));
    QVERIFY(line.lightness() > 200);
    QVERIFY(withGrid.pixelColor(200, 505).lightness() < line.lightness());
    QCOMPARE(withGrid.pixelColor(15, 505), QColor(Qt::white)); // between the lines
    int rayPixels = 0;
    const QImage& rays = overlay()->rayImage();
    for (int y = 0; y < rays.height(); ++y)
        for (int x = 0; x < rays.width(); ++x)
            if (qAlpha(rays.pixel(x, y)) && withGrid.pixelColor(x, y) != before.pixelColor(x, y))
                ++rayPixels;
    QCOMPARE(rayPixels, 0);

    // Drawing only: a run with the grid on draws what the field map alone gives.
    button("Button1")->click();
    QCOMPARE(rays, tracedRays({2013, 0, 100}));

    // The field's sign shows with the values, on the magnet.
    const QPoint sign(look::fieldSign::centre[0], look::fieldSign::centre[1]);
    QVERIFY(!sim::IsFieldFree(fieldMapFromImage(builtInFieldMapImage()).Pixels(sign.x(), sign.y())));
    checkBox("CheckBox3")->setChecked(false);
    QCOMPARE(shownArea(), before);
    checkBox("CheckBox1")->setChecked(true);
    QCoreApplication::processEvents();
    const QImage withSign = shownArea();
    const int radius = look::fieldSign::radius;
    const QRect signBox(sign - QPoint(radius, radius), QSize(2, 2) * radius + QSize(1, 1));
    int dark = 0;
    for (int y = signBox.top(); y <= signBox.bottom(); ++y)
        for (int x = signBox.left(); x <= signBox.right(); ++x)
            dark += withSign.pixelColor(x, y).lightness() < 80;
    QVERIFY2(dark > 30, qPrintable(QString::number(dark)));
}

// "Farben nach Impuls" and "Zeitmarken" change the rays' pixels, draw the time marks where the
// core places them, add their legends with their words, and switched off leave the picture exactly
// as it was.
void TestInstruments::rayOptionsChangeOnlyRayPixels_data()
{
    QTest::addColumn<sim::SliderPositions>("positions");
    QTest::addColumn<bool>("colours");
    QTest::addColumn<bool>("timeMarks");
    QTest::newRow("colours, fanned out") << sim::SliderPositions{2013, 300, 0} << true << false;
    QTest::newRow("colours, focused") << sim::SliderPositions{2013, 0, 100} << true << false;
    // Momenta 20 % apart: the marks stay level, as the core places them.
    QTest::newRow("time marks, fanned out") << sim::SliderPositions{2013, 300, 0} << false << true;
    QTest::newRow("time marks, fanned out and divergent") << sim::SliderPositions{2013, 300, 100} << false << true;
    QTest::newRow("both, turned back") << sim::SliderPositions{9000, 150, 50} << true << true;
}

void TestInstruments::rayOptionsChangeOnlyRayPixels()
{
    QFETCH(sim::SliderPositions, positions);
    QFETCH(bool, colours);
    QFETCH(bool, timeMarks);
    setPositions(*form, positions);
    const QImage plain = shownArea();
    const QImage rays = tracedRays(positions);
    auto* coloursBox = checkBox("CheckBox4");
    auto* marksBox = checkBox("CheckBox5");

    if (colours)
        QTest::mouseClick(coloursBox, Qt::LeftButton);
    if (timeMarks)
        QTest::mouseClick(marksBox, Qt::LeftButton);
    QCOMPARE(form->lesson().options().coloursByMomentum, colours);
    QCOMPARE(form->lesson().options().timeMarks, timeMarks);
    const QImage shown = shownArea();
    const QRect legend = legendOf(overlay()->scene(), QStringLiteral("kleiner Impuls"));
    const QRect marksLegend = legendOf(overlay()->scene(), QStringLiteral("Zeitmarken alle 0,1\u202fns"));
    QCOMPARE(legend.isNull(), !colours);
    QCOMPARE(marksLegend.isNull(), !timeMarks);
    const QRect readout = this->readout()->geometry().translated(-kArea.topLeft()).adjusted(-1, -1, 1, 1);
    QSet<QRgb> palette;
    for (int ray = 0; ray < sim::kRayCount; ++ray) {
        const sim::TColor c = sim::RayColour(ray, colours, sim::clBlue, sim::MomentaDiffer(positions));
        palette << (qRgb(sim::redOf(c), sim::greenOf(c), sim::blueOf(c)) & 0xFFFFFF);
    }
    // The marks drawn are the core's, on the run's unrounded paths.
    const Marks marks = shownMarks(overlay()->scene());
    if (timeMarks) {
        const Marks expected = coreMarks(positions);
        QCOMPARE(marks.size(), expected.size());
        for (std::size_t n = 0; n < marks.size(); ++n)
            QVERIFY(marks[n].x == expected[n].x && marks[n].y == expected[n].y);
    }
    QSet<QRgb> rayColoursShown;

    int changed = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QPoint p(x, y);
            if (legend.contains(p) || marksLegend.contains(p) || readout.contains(p))
                continue;
            const bool rayPixel = qAlpha(rays.pixel(p)) != 0;
            if (shown.pixel(p) != plain.pixel(p)) {
                ++changed;
                QVERIFY2(rayPixel || (timeMarks && nearMark(marks, p)),
                         qPrintable(QStringLiteral("pixel (%1, %2) changed away from the rays and their marks").arg(x).arg(y)));
            }
            // Each ray pixel in one of the five colours, from the first ray to the last.
            if (colours && !timeMarks && rayPixel) {
                QVERIFY2(palette.contains(shown.pixel(p) & 0xFFFFFF),
                         qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
                rayColoursShown << (shown.pixel(p) & 0xFFFFFF);
            }
        }
    }
    QVERIFY(changed > 0);
    // Five colours where the speeds are spread; without a spread the momenta differ by the divergence
    // alone (at most 0.22 %), and one colour shows them.
    if (colours && !timeMarks)
        QCOMPARE(rayColoursShown.size(), sim::MomentaDiffer(positions) ? sim::kRayCount : 1);

    // A time mark is a dot around each of the core's mark points, wider than the ray.
    if (timeMarks) {
        int dots = 0;
        for (const sim::AreaPoint& point : marks) {
            const QPoint mark(int(point.x), int(point.y));
            if (!QRect(8, 8, 704, 554).contains(mark) || readout.adjusted(-4, -4, 4, 4).contains(mark)
                || legend.adjusted(-4, -4, 4, 4).contains(mark) || marksLegend.adjusted(-4, -4, 4, 4).contains(mark))
                continue;
            for (const QPoint side : {QPoint(2, 0), QPoint(-2, 0), QPoint(0, 2), QPoint(0, -2)})
                QVERIFY(shown.pixel(mark + side) != builtInFieldMapImage().pixel(mark + side));
            ++dots;
        }
        QVERIFY(dots >= 20);
    }

    // The legends' words: the momenta from small to large, and the marks' interval.
    if (colours) {
        QVERIFY(showsWord(shown, legend, QStringLiteral("kleiner Impuls"), Qt::AlignLeft));
        QVERIFY(showsWord(shown, legend, QStringLiteral("großer Impuls"), Qt::AlignRight));
    }
    if (timeMarks) {
        QVERIFY(!marksLegend.intersects(legend));
        QVERIFY(QRect(0, 0, 720, 570).contains(marksLegend));
        QVERIFY(showsWord(shown, marksLegend, QStringLiteral("Zeitmarken alle 0,1\u202fns"), Qt::AlignLeft));
    }

    // Switched off, the picture is exactly the one before.
    if (colours)
        QTest::mouseClick(coloursBox, Qt::LeftButton);
    if (timeMarks)
        QTest::mouseClick(marksBox, Qt::LeftButton);
    QCOMPARE(shownArea(), plain);
    QCOMPARE(overlay()->rayImage(), rays);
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
    find<ScreenLine>("Shape1")->setRow(300);
    QCoreApplication::processEvents();
    QVERIFY(form->grab().toImage() != expected);
    for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3"})
        checkBox(name)->setChecked(false);
    QCoreApplication::processEvents();

    QCOMPARE(form->grab().toImage(), expected);
    for (const char* name : {"Label1", "Label2", "Label3"}) {
        QCOMPARE(find<QLabel>(name)->text(), control<QLabel>(untouched, name)->text());
        QCOMPARE(find<QLabel>(name)->geometry(), control<QLabel>(untouched, name)->geometry());
    }
    QCOMPARE(shownArea().size(), kArea.size());
}

void TestInstruments::drawingsFollowTheirBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<sim::PrimitiveKind>("kind"); // what only the drawing adds to the rays' scene
    QTest::addColumn<int>("added");
    QTest::newRow("Kreisbahn") << "CheckBox7" << CoreText::qs(texts::drawings::circle) << sim::PrimitiveKind::Ring << 1;
    QTest::newRow("Konstruktion") << "CheckBox8" << CoreText::qs(texts::drawings::construction) << sim::PrimitiveKind::Dot
                                  << 3;
}

// Each drawing's box switches the lesson's option, which the picture draws and the link carries; off
// again, the window is as before.
void TestInstruments::drawingsFollowTheirBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(sim::PrimitiveKind, kind);
    QFETCH(int, added);
    setPositions(*form, {2013, 0, 100});
    const QImage before = form->grab().toImage();
    const auto shownOfKind = [&] { return int(primitivesOf(overlay()->scene(), kind).size()); };
    const int kindBefore = shownOfKind();
    QCheckBox* option = checkBox(qPrintable(box));
    QCOMPARE(option->text(), text);
    QCOMPARE(option->accessibleName(), text);
    QVERIFY(!option->isChecked());

    QTest::mouseClick(option, Qt::LeftButton);
    QCoreApplication::processEvents();
    const sim::ViewSetting view = form->currentView();
    QVERIFY(box == "CheckBox7" ? view.circle && !view.construction : view.construction && !view.circle);
    QCOMPARE(shownOfKind(), kindBefore + added);
    if (box == "CheckBox7") {
        const auto rings = primitivesOf(overlay()->scene(), sim::PrimitiveKind::Ring);
        QCOMPARE(rings.front()->radius, *form->lesson().measurements().measuredRadiusMm);
    } else {
        const double imageRow = primitivesOf(overlay()->scene(), sim::PrimitiveKind::Dot).back()->centre.y - 0.5;
        QCOMPARE(imageRow, double(form->lesson().measurements().focus->row));
    }
    QVERIFY(form->grab().toImage() != before);

    QTest::mouseClick(option, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(form->grab().toImage(), before);
}

// Every new control lies in the slider panel, under the sliders or beside a slider's label, none
// covers another, and each has a name for screen readers.
void TestInstruments::controlsFitThePanelUnderTheSliders()
{
    checkBox("CheckBox1")->setChecked(true);
    QWidget* panel = find("Panel1");
    const char* const names[] = {"Button5",   "Button6",   "Button7",   "CheckBox1", "CheckBox2", "CheckBox3",
                                 "SpinEdit1", "SpinEdit2", "SpinEdit3", "Label6"};
    QList<QRect> taken;
    for (const char* name : {"Label1", "Label2", "Label3", "ScrollBar1", "ScrollBar2", "ScrollBar3"})
        taken << find(name)->geometry();
    for (const char* name : names) {
        QWidget* widget = find(name);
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
    QVERIFY(find<QLabel>("Label6")->sizeHint().height() <= find<QLabel>("Label6")->height());
    QCOMPARE(find("Shape1")->accessibleName(), QStringLiteral("Schirm"));
}

void TestInstruments::keyboardReachesTheInstrumentsAfterTheButtons()
{
    checkBox("CheckBox1")->setChecked(true);
    checkBox("CheckBox2")->setChecked(true);

    button("Button2")->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int n = 0; n < 22; ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        visited << focused->objectName();
    }
    QCOMPARE(visited, (QStringList{"Button5", "Button6", "Button7", "CheckBox1", "SpinEdit1", "SpinEdit2", "SpinEdit3",
                                   "CheckBox2", "Shape1", "CheckBox3", "Button10", "Button11", "CheckBox4", "CheckBox5",
                                   "CheckBox7", "CheckBox8", "Button8", "LinkButton", "Button9", "CheckBox6", "CheckBox9",
                                   "ScrollBar1"}));
}

QTEST_MAIN(TestInstruments)
#include "tst_instruments.moc"
