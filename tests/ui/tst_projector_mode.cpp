// Projector mode: the whole layout enlarged by one factor to fill the screen, the rays drawn
// sharp at the larger size through the traced points, and Esc bringing back the normal window
// exactly as it was.
#include "FormTestSupport.h"
#include "Measurements.h"
#include "PictureView.h"
#include "ProjectorStrip.h"
#include "RayOverlay.h"
#include "SharedData.h"
#include "ScreenLine.h"
#include "Unit1.h"

#include <QCheckBox>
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

class TestProjectorMode : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fillsTheScreenAndComesBackExactly_data();
    void fillsTheScreenAndComesBackExactly();
    void f11TogglesAndTooltipsNameTheKeys();
    void instrumentsScaleWithTheArea();

private:
    std::unique_ptr<TForm1> form;
};

void TestProjectorMode::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestProjectorMode::cleanup()
{
    form.reset();
}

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
    auto* overlay = control<RayOverlay>(*form, "PaintBox1");
    auto* label = control<QLabel>(*form, "Label2");
    const int labelFontSize = label->fontInfo().pixelSize();

    // The screen's size comes from the platform; CTest runs this on screens of several sizes.
    control<QPushButton>(*form, "Button8")->click();
    QCoreApplication::processEvents();
    const QSize screen = form->screen()->geometry().size();
    QCOMPARE(form->size(), screen);

    // The strip of key values along the bottom; above it one factor for everything, as large as fits.
    auto& strip = *control<ProjectorStrip>(*form, "ProjectorStrip");
    QVERIFY(strip.isVisible());
    QCOMPARE(strip.geometry(), QRect(0, screen.height() - strip.height(), screen.width(), strip.height()));
    QVERIFY(std::abs(strip.height() - look::projector::stripShare * screen.height()) <= 1);
    const int room = screen.height() - strip.height();
    const qreal factor = std::min(qreal(screen.width()) / kLayoutWidth, qreal(room) / kLayoutHeight);
    const QRect area = overlay->geometry();
    QCOMPARE(control<QWidget>(*form, "Image1")->geometry(), area);
    QVERIFY(std::abs(area.width() - 720 * factor) <= 1 && std::abs(area.height() - 570 * factor) <= 1);
    const QRect panel = control<QWidget>(*form, "Panel1")->geometry();
    QVERIFY(std::abs(panel.width() - 265 * factor) <= 1);
    QVERIFY(std::abs(panel.left() - area.left() - 728 * factor) <= 1);
    QVERIFY(QRect(0, 0, screen.width(), room).contains(control<QWidget>(*form, "Panel3")->geometry()));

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
    control<QCheckBox>(*form, "CheckBox3")->click();
    control<QCheckBox>(*form, "CheckBox4")->click();
    const auto leastText = [&](const sim::Scene& scene) {
        double least = 1e9;
        for (const sim::Primitive& p : scene.primitives)
            if (p.kind == sim::PrimitiveKind::Text)
                least = std::min(least, p.font.pixelSize);
        return least * areaScale;
    };
    QVERIFY(leastText(control<PictureView>(*form, "Image1")->scene()) >= 0.02 * screen.height());
    QVERIFY(leastText(overlay->scene()) >= 0.02 * screen.height());
    control<QCheckBox>(*form, "CheckBox4")->click();
    control<QCheckBox>(*form, "CheckBox3")->click();
    QCOMPARE(label->fontInfo().pixelSize(), int(std::floor(13 * factor)));
    auto* slider = control<QScrollBar>(*form, "ScrollBar1");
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
            if (point.x < 0 || point.x >= 720 || point.y < 0 || point.y >= 570 || control<QLabel>(*form, "Label4")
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
    QVERIFY(!control<QPushButton>(*form, "Button8")->isChecked());
    QVERIFY(!strip.isVisible());
    // Under a window manager the window comes back when it has carried out the request.
    QTRY_COMPARE(form->geometry(), normalGeometry);
    QCOMPARE(label->fontInfo().pixelSize(), labelFontSize);
    QCOMPARE(form->grab().toImage(), normal);
}

void TestProjectorMode::f11TogglesAndTooltipsNameTheKeys()
{
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto* projector = control<QPushButton>(*form, "Button8");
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
        QVERIFY2(control<QAbstractButton>(*form, name)->toolTip().contains(keyOf(key)), name);
    QVERIFY(control<QAbstractButton>(*form, "Button9")->toolTip().contains(keyOf("Ctrl+C")));
    QVERIFY(control<QAbstractButton>(*form, "Button9")->toolTip().contains(keyOf("Ctrl+P")));
}

// Grid and screen lie over the enlarged area, the screen line follows the mouse there, and values
// switched on in projector mode take their enlarged places; Esc gives the normal window of before.
void TestProjectorMode::instrumentsScaleWithTheArea()
{
    setPositions(*form, {2013, 0, 100});
    for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3"})
        control<QCheckBox>(*form, name)->click();
    QCoreApplication::processEvents();
    QWidget* const focused = QApplication::focusWidget();
    const QImage normal = form->grab().toImage();
    control<QCheckBox>(*form, "CheckBox1")->click();

    control<QPushButton>(*form, "Button8")->click();
    QCoreApplication::processEvents();
    const QRect area = control<QWidget>(*form, "PaintBox1")->geometry();
    const qreal factor = area.width() / 720.0;
    QVERIFY(std::abs(factor - 1.0) > 0.1);
    auto* screenLine = control<ScreenLine>(*form, "Shape1");
    QCOMPARE(screenLine->size(), area.size());

    auto* picture = control<QWidget>(*form, "Image1");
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

    control<QCheckBox>(*form, "CheckBox1")->click();
    QCoreApplication::processEvents();
    auto* label = control<QLabel>(*form, "Label1");
    const QRect values = label->property("valuesGeometry").toRect();
    QVERIFY2(std::abs(label->y() - values.y() * factor) <= 1 && std::abs(label->height() - values.height() * factor) <= 1,
             qPrintable(QStringLiteral("%1 %2").arg(label->y()).arg(label->height())));
    QVERIFY(control<QWidget>(*form, "SpinEdit1")->isVisible());

    QTest::keyClick(form.get(), Qt::Key_Escape);
    // The drag gave the line the focus, which draws it thick.
    screenLine->clearFocus();
    if (focused)
        focused->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(form->grab().toImage(), normal);
}

QTEST_MAIN(TestProjectorMode)
#include "tst_projector_mode.moc"
