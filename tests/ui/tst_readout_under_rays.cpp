// The readout Label4 lies under the rays at every scale of the layout: where a ray crosses it, the
// ray (and its time marks) show over the text as over the picture; elsewhere the label shows its
// text alone, with no stray ray of another scale.
#include "FormTestSupport.h"
#include "LayoutScaler.h"
#include "Unit1.h"

#include <QCheckBox>

class TestReadoutUnderRays : public QObject
{
    Q_OBJECT

private slots:
    void raysCrossTheReadoutAsThePicture_data();
    void raysCrossTheReadoutAsThePicture();
};

void TestReadoutUnderRays::raysCrossTheReadoutAsThePicture_data()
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

void TestReadoutUnderRays::raysCrossTheReadoutAsThePicture()
{
    QFETCH(qreal, scale);
    QFETCH(sim::SliderPositions, positions);
    QFETCH(bool, marks);
    QFETCH(bool, crossed);
    TForm1 form;
    form.resize(2100, 1500);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    LayoutScaler scaler(&form);
    scaler.apply(scale);
    setPositions(form, positions);
    if (marks)
        control<QCheckBox>(form, "CheckBox5")->click();
    QCoreApplication::processEvents();

    auto* label = control<QLabel>(form, "Label4");
    auto* overlay = control<QWidget>(form, "PaintBox1");
    const QRect box = label->geometry();
    const auto shot = [&] { return form.grab(box).toImage().convertToFormat(QImage::Format_RGB32); };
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

QTEST_MAIN(TestReadoutUnderRays)
#include "tst_readout_under_rays.moc"
