// The window on a real X server under a window manager, opened maximized as the program opens it:
// on a screen smaller than the form (1024 × 600, 800 × 600) the layout is scaled down to fit, so that
// every button, slider and box lies on the screen and works when the mouse clicks it there; on a
// screen that holds the form, the layout keeps its size.
//
// CTest runs it under xvfb-run at several screen sizes. The clicks are real ones, through the X
// server (xdotool), at the controls' places on the screen.
#include "FormTestSupport.h"
#include "Unit1.h"
#include "ValueBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionSlider>

// Where on a control to click; on a slider an arrow moves it by a step, the trough beside the thumb
// by a page.
enum class Spot { Centre, RightArrow, TroughRight };
Q_DECLARE_METATYPE(Spot)

namespace {

// The layout's extent at scale 1: the controls reach from (8, 8) to (1001, 677), with the same
// margin beyond.
const QSize kLayout(1009, 685);

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QPoint spotOf(QWidget* widget, Spot spot)
{
    auto* slider = qobject_cast<QScrollBar*>(widget);
    if (spot == Spot::Centre || !slider)
        return widget->rect().center();
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.upsideDown = slider->invertedAppearance();
    const QStyle::SubControl part = spot == Spot::RightArrow ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarAddPage;
    return slider->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, slider).center();
}

} // namespace

class TestSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void layoutFitsTheScreen();
    void everyControlLiesOnTheScreen();
    void controlsWorkWhenClicked_data();
    void controlsWorkWhenClicked();
    void restoredWindowLiesOnTheScreen();
    void endClosesTheWindow();

private:
    /// Clicks with the real mouse at a point of a control, through the X server.
    void clickOnScreen(QWidget* widget, Spot spot = Spot::Centre);
    /// The buttons, sliders and typing boxes of the form that show now.
    QList<QWidget*> shownControls() const;

    QProcess windowManager_;
    std::unique_ptr<TForm1> form_;
    bool screenHoldsForm_ = false;
};

void TestSmallScreen::initTestCase()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)");
    for (const char* tool : {"openbox", "wmctrl", "xdotool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool))));
    // A window manager, as on a desktop: it maximizes the window and gives it a title bar.
    windowManager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    QVERIFY(windowManager_.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(run(QStringLiteral("wmctrl"), {QStringLiteral("-m")}), 20000);

    form_ = std::make_unique<TForm1>();
    form_->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QTRY_VERIFY(form_->isMaximized());
    const QRect available = form_->screen()->availableGeometry();
    // Maximized: the window with its title bar takes the screen's free area.
    QTRY_VERIFY(form_->frameGeometry().height() >= available.height() - 2);
    QTest::qWait(200); // the window manager's last configure events
    QCoreApplication::processEvents();
    // The window of the form file, 1097 × 797 with its frame.
    screenHoldsForm_ = available.width() >= 1097 && available.height() >= 797;
    qInfo("screen %dx%d, window %dx%d", available.width(), available.height(), form_->width(), form_->height());
}

void TestSmallScreen::cleanupTestCase()
{
    form_.reset();
    if (windowManager_.state() != QProcess::NotRunning) {
        windowManager_.terminate();
        windowManager_.waitForFinished(5000);
    }
}

QList<QWidget*> TestSmallScreen::shownControls() const
{
    QList<QWidget*> controls;
    for (QWidget* widget : form_->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QScrollBar*>(widget)
                             || qobject_cast<ValueBox*>(widget);
        if (control && widget->isVisible() && widget->window() == form_.get())
            controls << widget;
    }
    return controls;
}

void TestSmallScreen::clickOnScreen(QWidget* widget, Spot spot)
{
    const QPoint at = widget->mapToGlobal(spotOf(widget, spot));
    QVERIFY2(run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                             QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")}),
             "xdotool could not click");
}

void TestSmallScreen::layoutFitsTheScreen()
{
    const auto* area = control<QWidget>(*form_, "PaintBox1");
    const auto* buttonBar = control<QWidget>(*form_, "Panel2");
    if (screenHoldsForm_) {
        // Nothing changes where the form fits: the layout at scale 1, at the window's corner.
        QCOMPARE(area->geometry(), kArea);
        QCOMPARE(buttonBar->geometry(), QRect(8, 584, 993, 73));
        return;
    }
    // Scaled down by one factor, the largest that fits, from the window's corner.
    const qreal factor = std::min(qreal(form_->width()) / kLayout.width(), qreal(form_->height()) / kLayout.height());
    QVERIFY2(factor < 1.0, qPrintable(QStringLiteral("factor %1").arg(factor)));
    QCOMPARE(area->geometry().topLeft(), QPoint(qRound(8 * factor), qRound(8 * factor)));
    QVERIFY(qAbs(area->width() - 720 * factor) <= 1);
    QVERIFY(qAbs(area->height() - 570 * factor) <= 1);
    QVERIFY(buttonBar->geometry().bottom() < form_->height());
}

void TestSmallScreen::everyControlLiesOnTheScreen()
{
    // With the values on, the typing boxes show too.
    control<QCheckBox>(*form_, "CheckBox1")->click();
    QCoreApplication::processEvents();
    const QRect screen = form_->screen()->geometry();
    const QList<QWidget*> controls = shownControls();
    QVERIFY(controls.size() >= 18);
    for (QWidget* widget : controls) {
        const QRect onScreen(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        QVERIFY2(screen.contains(onScreen), qPrintable(widget->objectName()));
        // Nothing lies over its middle: a click there reaches it.
        QWidget* hit = QApplication::widgetAt(onScreen.center());
        QVERIFY2(hit && (hit == widget || widget->isAncestorOf(hit)), qPrintable(widget->objectName()));
    }
    control<QCheckBox>(*form_, "CheckBox1")->click();
    QCoreApplication::processEvents();
}

void TestSmallScreen::controlsWorkWhenClicked_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Spot>("spot");
    // In this order: each row starts where the one before left the window.
    QTest::newRow("field slider, arrow") << "ScrollBar1" << Spot::RightArrow;
    QTest::newRow("spread slider, trough") << "ScrollBar2" << Spot::TroughRight;
    QTest::newRow("divergence slider, arrow") << "ScrollBar3" << Spot::RightArrow;
    QTest::newRow("Start") << "Button1" << Spot::Centre;
    QTest::newRow("Fokussierung") << "Button5" << Spot::Centre;
    QTest::newRow("Auffächerung") << "Button6" << Spot::Centre;
    QTest::newRow("Grundstellung") << "Button7" << Spot::Centre;
    QTest::newRow("Messwerte") << "CheckBox1" << Spot::Centre;
    QTest::newRow("typing box") << "SpinEdit2" << Spot::Centre;
    QTest::newRow("Messwerte off") << "CheckBox1" << Spot::Centre;
    QTest::newRow("Schirm") << "CheckBox2" << Spot::Centre;
    QTest::newRow("Raster") << "CheckBox3" << Spot::Centre;
    QTest::newRow("Farben nach Impuls") << "CheckBox4" << Spot::Centre;
    QTest::newRow("Zeitmarken") << "CheckBox5" << Spot::Centre;
    QTest::newRow("Projektor on") << "Button8" << Spot::Centre;
    QTest::newRow("Projektor off") << "Button8" << Spot::Centre;
    QTest::newRow("Bild speichern") << "Button9" << Spot::Centre;
    QTest::newRow("Info") << "Button2" << Spot::Centre;
    QTest::newRow("Zurück") << "Button4" << Spot::Centre;
}

void TestSmallScreen::controlsWorkWhenClicked()
{
    QFETCH(QString, name);
    QFETCH(Spot, spot);
    auto* widget = form_->findChild<QWidget*>(name);
    QVERIFY(widget && widget->isVisible());
    const QRect screen = form_->screen()->geometry();
    QVERIFY2(screen.contains(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size())), "off the screen");

    if (auto* slider = qobject_cast<QScrollBar*>(widget)) {
        const int before = slider->value();
        const int step = spot == Spot::RightArrow ? slider->singleStep() : slider->pageStep();
        clickOnScreen(slider, spot);
        QTRY_COMPARE(slider->value(), std::min(slider->maximum(), before + step));
    } else if (auto* box = qobject_cast<ValueBox*>(widget)) {
        clickOnScreen(box);
        QTRY_VERIFY(box->hasFocus());
    } else {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        QVERIFY(button);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        const bool wasChecked = button->isChecked();
        clickOnScreen(button);
        QTRY_COMPARE(clicked.count(), 1);
        if (button->isCheckable())
            QCOMPARE(button->isChecked(), !wasChecked);
    }

    // What the click opened, and what must hold after it.
    if (name == u"Button8") {
        // The projector fills the screen; back, the window is maximized as before.
        if (control<QAbstractButton>(*form_, "Button8")->isChecked()) {
            QTRY_VERIFY(form_->isFullScreen());
        } else {
            QTRY_VERIFY(form_->isMaximized());
            QTRY_VERIFY(screen.contains(QRect(control<QWidget>(*form_, "Button3")->mapToGlobal(QPoint(0, 0)),
                                              control<QWidget>(*form_, "Button3")->size())));
        }
        QTest::qWait(300); // the window manager's configure events
    } else if (name == u"Button9") {
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = form_->findChild<QFileDialog*>()) != nullptr);
        dialog->reject();
    } else if (name == u"Button2") {
        QTRY_VERIFY(control<QWidget>(*form_, "Panel3")->isVisible());
    } else if (name == u"Button4") {
        QTRY_VERIFY(!control<QWidget>(*form_, "Panel3")->isVisible());
    } else if (name == u"Button6") {
        QCOMPARE(control<QScrollBar>(*form_, "ScrollBar2")->value(), 300);
    }
}

void TestSmallScreen::restoredWindowLiesOnTheScreen()
{
    form_->showNormal();
    QTRY_VERIFY(!form_->isMaximized());
    QTest::qWait(500); // the window manager's configure events, and the frame fitted to them
    QCoreApplication::processEvents();
    const QRect available = form_->screen()->availableGeometry();
    if (screenHoldsForm_) {
        // The form file's bounds, frame included.
        QTRY_COMPARE(form_->frameGeometry(), QRect(149, 175, 1097, 797));
        return;
    }
    QTRY_VERIFY2(available.contains(form_->frameGeometry()), "the restored window lies off the screen");
    for (QWidget* widget : shownControls())
        QVERIFY2(available.contains(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size())), qPrintable(widget->objectName()));
}

void TestSmallScreen::endClosesTheWindow()
{
    clickOnScreen(control<QWidget>(*form_, "Button3"));
    QTRY_VERIFY(!form_->isVisible());
}

QTEST_MAIN(TestSmallScreen)
#include "tst_small_screen.moc"
