// Projector mode: the whole layout enlarged by one factor to fill the screen, the rays drawn
// sharp at the larger size through the traced points, and Esc bringing back the normal window
// exactly as it was. In a scaled layout the readout lies under the rays as at scale 1.
#include "FormTestSupport.h"
#include "LayoutScaler.h"
#include "Measurements.h"
#include "PictureView.h"
#include "ProjectorStrip.h"
#include "SharedData.h"
#include "ScreenLine.h"

#include <QScreen>
#include <QStyle>

#include <cmath>

namespace {

// The layout's extent: the controls reach from (8, 8) to (1001, 677), with the same margin beyond.
constexpr int kLayoutWidth = 1009;
constexpr int kLayoutHeight = 685;
// Every how many steps a traced point is looked at.
constexpr int kSampleSteps = 20;

} // namespace

class TestProjectorMode : public FormTest
{
    Q_OBJECT

private slots:
    void fillsTheScreenAndComesBackExactly_data();
    void fillsTheScreenAndComesBackExactly();
    void f11TogglesAndTooltipsNameTheKeys();
    void instrumentsScaleWithTheArea();
    void raysCrossTheReadoutAsThePicture_data();
    void raysCrossTheReadoutAsThePicture();
};

void TestProjectorMode::fillsTheScreenAndComesBackExactly_data()
{
    QTest::addColumn<sim::SliderPositions>("positions");
    QTest::newRow("fanned out and divergent") << sim::SliderPositions{2013, 300, 100};
    QTest::newRow("turned back in the magnet") << sim::SliderPositions{9000, 150, 50};
}

void TestProjectorMode::fillsTheScreenAndComesBackExactly()
{
    QFETCH(sim::SliderPositions, positions);
    setPositions(*form, positions);
    const QRect normalGeometry = form->geometry();
    const QImage normal = form->grab().toImage();
    auto* overlay = this->overlay();
    auto* label = find<QLabel>("Label2");
    const int labelFontSize = label->fontInfo().pixelSize();

    // The screen's size comes from the platform; CTest runs this on screens of several sizes.
    button("Button8")->click();
    QCoreApplication::processEvents();
    const QSize screen = form->screen()->geometry().size();
    QCOMPARE(form->size(), screen);

    // The strip of key values along the bottom; above it one factor for everything, as large as fits.
    auto& strip = *find<ProjectorStrip>("ProjectorStrip");
    QVERIFY(strip.isVisible());
    QCOMPARE(strip.geometry(), QRect(0, screen.height() - strip.height(), screen.width(), strip.height()));
    QVERIFY(std::abs(strip.height() - look::projector::stripShare * screen.height()) <= 1);
    const int room = screen.height() - strip.height();
    const qreal factor = std::min(qreal(screen.width()) / kLayoutWidth, qreal(room) / kLayoutHeight);
    const QRect area = overlay->geometry();
    QCOMPARE(find("Image1")->geometry(), area);
    QVERIFY(std::abs(area.width() - 720 * factor) <= 1 && std::abs(area.height() - 570 * factor) <= 1);
    const QRect panel = find("Panel1")->geometry();
    QVERIFY(std::abs(panel.width() - 265 * factor) <= 1);
    QVERIFY(std::abs(panel.left() - area.left() - 728 * factor) <= 1);
    QVERIFY(QRect(0, 0, screen.width(), room).contains(find("Panel3")->geometry()));

    // Legible from the back: the strip's values at least 4 % of the screen's height (the ink of
    // their capitals about 0.7 of that), the grid's labels and the legend at least 2 %.
    QCOMPARE(strip.texts().size(), 3);
    QVERIFY(strip.texts()[0].startsWith(QStringLiteral("B = ")));
    const QImage stripShot = strip.grab().toImage();
    int inkTop = stripShot.height();
    int inkBottom = -1;
    for (int y = 0; y < stripShot.height(); ++y)
        for (int x = 0; x < stripShot.width(); ++x)
            if (qGray(stripShot.pixel(x, y)) > 200) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
    QVERIFY2(inkBottom - inkTop + 1 >= 0.7 * 0.04 * screen.height(), qPrintable(QString::number(inkBottom - inkTop)));
    const qreal areaScale = overlay->sceneScale();
    checkBox("CheckBox3")->click();
    checkBox("CheckBox4")->click();
    const auto leastText = [&](const sim::Scene& scene) {
        double least = 1e9;
        for (const sim::Primitive& p : scene.primitives)
            if (p.kind == sim::PrimitiveKind::Text)
                least = std::min(least, p.font.pixelSize);
        return least * areaScale;
    };
    QVERIFY(leastText(find<PictureView>("Image1")->scene()) >= 0.02 * screen.height());
    QVERIFY(leastText(overlay->scene()) >= 0.02 * screen.height());
    checkBox("CheckBox4")->click();
    checkBox("CheckBox3")->click();
    QCOMPARE(label->fontInfo().pixelSize(), int(std::floor(13 * factor)));
    auto* slider = this->slider("ScrollBar1");
    QCOMPARE(slider->style()->pixelMetric(QStyle::PM_ScrollBarSliderMin, nullptr, slider),
             int(std::lround(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarSliderMin) * factor)));

    // The rays run along their unrounded paths, in their own blue; far from them the field map
    // shows, enlarged without smoothing.
    const QImage shot = form->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), area.size() * form->devicePixelRatio());
    const qreal sx = qreal(shot.width()) / 720;
    const qreal sy = qreal(shot.height()) / 570;
    const QImage rays = tracedRays(positions);
    QVERIFY(form->lesson().shown());
    int sampled = 0;
    for (const sim::TracedPath& path : form->lesson().shown()->paths) {
        for (std::size_t step = 1; step < path.points.size(); step += kSampleSteps) {
            const sim::AreaPoint point = path.points[step];
            if (point.x < 0 || point.x >= 720 || point.y < 0 || point.y >= 570 || find<QLabel>("Label4")
                    ->geometry().translated(-area.topLeft()).adjusted(-4, -4, 4, 4)
                    .contains(QPoint(int(point.x * area.width() / 720.0), int(point.y * area.height() / 570.0))))
                continue;
            const QPoint onScreen(int((point.x + 0.5) * sx), int((point.y + 0.5) * sy));
            QCOMPARE(shot.pixel(onScreen), qRgb(0, 0, 255));
            ++sampled;
        }
    }
    QVERIFY(sampled > 100);
    const QImage fieldMap = builtInFieldMapImage();
    for (const QPoint far : {QPoint(3, 560), QPoint(700, 20), QPoint(560, 150)}) {
        QCOMPARE(rays.pixel(far), 0u);
        QCOMPARE(shot.pixel(int((far.x() + 0.5) * sx), int((far.y() + 0.5) * sy)), fieldMap.pixel(far));
    }

    // Esc: the normal window, picture and all, exactly as before.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!button("Button8")->isChecked());
    QVERIFY(!strip.isVisible());
    // Under a window manager the window comes back when it has carried out the request.
    QTRY_COMPARE(form->geometry(), normalGeometry);
    QCOMPARE(label->fontInfo().pixelSize(), labelFontSize);
    QCOMPARE(form->grab().toImage(), normal);
}

void TestProjectorMode::f11TogglesAndTooltipsNameTheKeys()
{
    auto* projector = button("Button8");
    QTest::keyClick(form.get(), Qt::Key_F11);
    QTRY_VERIFY(projector->isChecked());
    QVERIFY(form->isFullScreen());
    QTest::keyClick(form.get(), Qt::Key_F11);
    QTRY_VERIFY(!projector->isChecked());
    QVERIFY(!form->isFullScreen());

    const auto keyOf = [](const char* key) { return QKeySequence(QString::fromLatin1(key)).toString(QKeySequence::NativeText); };
    const std::pair<const char*, const char*> commands[] = {
        {"Button8", "F11"}, {"Button9", "Ctrl+S"}, {"Button2", "F1"}, {"CheckBox4", "Ctrl+I"}, {"CheckBox5", "Ctrl+T"}};
    for (const auto& [name, key] : commands)
        QVERIFY2(find<QAbstractButton>(name)->toolTip().contains(keyOf(key)), name);
    QVERIFY(find<QAbstractButton>("Button9")->toolTip().contains(keyOf("Ctrl+C")));
    QVERIFY(find<QAbstractButton>("Button9")->toolTip().contains(keyOf("Ctrl+P")));
}

// Grid and screen lie over the enlarged area, the screen line follows the mouse there, and values
// switched on in projector mode take their enlarged places; Esc gives the normal window of before.
void TestProjectorMode::instrumentsScaleWithTheArea()
{
    setPositions(*form, {2013, 0, 100});
    for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3"})
        checkBox(name)->click();
    QCoreApplication::processEvents();
    QWidget* const focused = QApplication::focusWidget();
    const QImage normal = form->grab().toImage();
    checkBox("CheckBox1")->click();

    button("Button8")->click();
    QCoreApplication::processEvents();
    const QRect area = find("PaintBox1")->geometry();
    const qreal factor = area.width() / 720.0;
    QVERIFY(std::abs(factor - 1.0) > 0.1);
    auto* screenLine = find<ScreenLine>("Shape1");
    QCOMPARE(screenLine->size(), area.size());

    auto* picture = find("Image1");
    // The first screen pixel of an area row.
    const auto atRow = [&](int row) { return QPoint(area.width() / 3, int(std::ceil(row * area.height() / 570.0))); };
    QTest::mousePress(picture, Qt::LeftButton, {}, atRow(screenLine->row()));
    QTest::mouseMove(picture, atRow(400));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, atRow(400));
    // Shrunk below scale 1, a screen pixel spans more than one row.
    QVERIFY2(std::abs(screenLine->row() - 400) <= (factor < 1 ? 1 : 0), qPrintable(QString::number(screenLine->row())));
    const int dragged = screenLine->row();
    QTest::keyClick(screenLine, Qt::Key_Down);
    QCOMPARE(screenLine->row(), dragged + 1);
    screenLine->setRow(sim::kDefaultScreenRow);

    checkBox("CheckBox1")->click();
    QCoreApplication::processEvents();
    auto* label = find<QLabel>("Label1");
    const QRect values = label->property("valuesGeometry").toRect();
    QVERIFY2(std::abs(label->y() - values.y() * factor) <= 1 && std::abs(label->height() - values.height() * factor) <= 1,
             qPrintable(QStringLiteral("%1 %2").arg(label->y()).arg(label->height())));
    QVERIFY(find("SpinEdit1")->isVisible());

    QTest::keyClick(form.get(), Qt::Key_Escape);
    // The drag gave the line the focus, which draws it thick.
    screenLine->clearFocus();
    if (focused)
        focused->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(form->grab().toImage(), normal);
}

// Where a ray crosses the readout, the ray (and its time marks) show over the text as over the
// picture; elsewhere the label shows its text alone, with no stray ray of another scale.
void TestProjectorMode::raysCrossTheReadoutAsThePicture_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<sim::SliderPositions>("positions");
    QTest::addColumn<bool>("marks");
    QTest::addColumn<bool>("crossed"); // a ray passes over the readout
    for (const qreal scale : {1.0, 1.45, 2.0}) {
        QTest::addRow("%.2f, 9000, 0, 100", scale) << scale << sim::SliderPositions{9000, 0, 100} << false << true;
        QTest::addRow("%.2f, 9000, 0, 100, marks", scale) << scale << sim::SliderPositions{9000, 0, 100} << true << true;
        QTest::addRow("%.2f, 9000, 300, 100", scale) << scale << sim::SliderPositions{9000, 300, 100} << false << false;
    }
}

void TestProjectorMode::raysCrossTheReadoutAsThePicture()
{
    QFETCH(qreal, scale);
    QFETCH(sim::SliderPositions, positions);
    QFETCH(bool, marks);
    QFETCH(bool, crossed);
    form->resize(2100, 1500);
    QCoreApplication::processEvents();
    LayoutScaler scaler(form.get());
    scaler.apply(scale);
    setPositions(*form, positions);
    if (marks)
        checkBox("CheckBox5")->click();
    QCoreApplication::processEvents();

    auto* label = readout();
    auto* overlay = this->overlay();
    const QRect box = label->geometry();
    const auto shot = [&] { return form->grab(box).toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage shown = shot();
    label->hide();
    const QImage rays = shot(); // the picture with the rays over it
    overlay->hide();
    const QImage bare = shot();
    label->show();
    const QImage text = shot(); // the readout without rays
    overlay->show();

    // Where nothing of the overlay lies, the readout alone; where its full ink lies, that ink.
    int inked = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb overlayInk = rays.pixel(x, y);
            if (overlayInk == bare.pixel(x, y)) {
                QVERIFY2(shown.pixel(x, y) == text.pixel(x, y), qPrintable(QStringLiteral("stray ink at %1, %2").arg(x).arg(y)));
            } else if (qBlue(overlayInk) == 255 && qRed(overlayInk) == 0 && qGreen(overlayInk) == 0) {
                QVERIFY2(shown.pixel(x, y) == overlayInk, qPrintable(QStringLiteral("ray missing at %1, %2").arg(x).arg(y)));
                ++inked;
            }
        }
    }
    QCOMPARE(inked > 0, crossed);
}

QTEST_MAIN(TestProjectorMode)
#include "tst_projector_mode.moc"
