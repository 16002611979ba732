// The layout of Form1 as the form file stores it: positions, colours, fonts, stacking, sliders,
// keyboard order, and what the window shows right after start. Qt's own texts in the window are
// German whatever the system language (the suite runs with an English one): a slider's context
// menu, for one; without the translation file the program still runs, and they stay English.
#include "FormTestSupport.h"
#include "InfoPage.h"
#include "PictureView.h"
#include "QtGermanTexts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

namespace {
const QColor kFormColour(0x41, 0x41, 0x41);
const QColor kPanelColour(0x3C, 0x3C, 0x3C);
}

class TestForm1Layout : public FormTest
{
    Q_OBJECT

private slots:
    void cleanup();

    void controlGeometry_data();
    void controlGeometry();
    void stackingOrder();
    void versionLabel();
    void window();
    void extraSpaceShowsFormColour();
    void panelsAreRaisedOnePixelBevels_data();
    void panelsAreRaisedOnePixelBevels();
    void textColours_data();
    void textColours();
    void fonts_data();
    void fonts();
    void sliders_data();
    void sliders();
    void keyboardOrder();
    void accessibleNames_data();
    void accessibleNames();
    void startState();
    void qtTextsInGerman_data();
    void qtTextsInGerman();

private:
    /// Shows the form maximized, as the program opens it.
    void showMaximized()
    {
        form->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();
    }
};

void TestForm1Layout::cleanup()
{
    form.reset();
    // A translator leaves the application's list when deleted.
    qDeleteAll(qApp->findChildren<QTranslator*>());
}

void TestForm1Layout::controlGeometry_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");

    QTest::newRow("Image1") << "Form1" << QRect(8, 8, 720, 570);
    QTest::newRow("PaintBox1") << "Form1" << QRect(8, 8, 720, 570);
    QTest::newRow("Panel1") << "Form1" << QRect(736, 8, 265, 569);
    QTest::newRow("Panel2") << "Form1" << QRect(8, 584, 993, 73);
    QTest::newRow("Panel3") << "Form1" << QRect(8, 8, 993, 669);
    QTest::newRow("Label1") << "Panel1" << QRect(16, 40, 92, 16);
    QTest::newRow("ScrollBar1") << "Panel1" << QRect(16, 64, 233, 12);
    QTest::newRow("Label2") << "Panel1" << QRect(16, 112, 220, 16);
    QTest::newRow("ScrollBar2") << "Panel1" << QRect(16, 136, 233, 12);
    QTest::newRow("Label3") << "Panel1" << QRect(16, 184, 217, 16);
    QTest::newRow("ScrollBar3") << "Panel1" << QRect(16, 208, 233, 12);
    QTest::newRow("Button1") << "Panel2" << QRect(680, 24, 83, 25);
    QTest::newRow("Button3") << "Panel2" << QRect(776, 24, 83, 25);
    QTest::newRow("Button2") << "Panel2" << QRect(872, 24, 83, 25);
    QTest::newRow("Image2") << "Panel3" << QRect(8, 8, 976, 613);
    QTest::newRow("Button4") << "Panel3" << QRect(488, 632, 83, 25);
}

void TestForm1Layout::controlGeometry()
{
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);

    showMaximized();
    const auto* widget = find(QTest::currentDataTag());
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);
}

void TestForm1Layout::stackingOrder()
{
    // Later children lie above earlier ones.
    QStringList order;
    for (const QObject* child : form->children())
        if (child->isWidgetType())
            order << child->objectName();
    // The projector's strip, hidden but in projector mode, lies above everything.
    QCOMPARE(order, (QStringList{"Image1", "PaintBox1", "Label4", "Panel1", "Panel2", "Panel3", "ProjectorStrip"}));
    QVERIFY(qobject_cast<PictureView*>(find("Image1")));
    QVERIFY(qobject_cast<RayOverlay*>(find("PaintBox1")));

    QStringList infoPageOrder;
    for (const QObject* child : find("Panel3")->children())
        if (child->isWidgetType())
            infoPageOrder << child->objectName();
    QCOMPARE(infoPageOrder, (QStringList{"Image2", "Label5", "Button4"}));
    QVERIFY(qobject_cast<InfoPage*>(find("Image2")));
}

void TestForm1Layout::versionLabel()
{
    // One line in the info page's bottom right corner that names the version of this build.
    button("Button2")->click();
    const auto* label = find<QLabel>("Label5");
    QCOMPARE(label->text(), QStringLiteral("Version " BAHNWENDER_VERSION));
    QCOMPARE(label->pos(), QPoint(864, 648));
    QCOMPARE(label->size(), label->sizeHint()); // sized to its text
    QVERIFY(label->isVisible());
    QVERIFY(label->parentWidget()->rect().contains(label->geometry()));
}

void TestForm1Layout::window()
{
    // Opened maximized at once, as the program opens it.
    form = std::make_unique<TForm1>();
    QCOMPARE(form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form->windowTitle(), QStringLiteral("90°- Bahnwender"));
    showMaximized();
    QVERIFY(form->isMaximized());
    QCOMPARE(form->normalGeometry(), QRect(149, 175, 1097, 797));
}

void TestForm1Layout::extraSpaceShowsFormColour()
{
    // Nothing is anchored or scaled: a larger window keeps the layout at its top-left.
    form->resize(1600, 1200);
    QCoreApplication::processEvents();
    // (A drop-down list is a window of its own, laid out by its box.)
    for (const QLayout* layout : form->findChildren<QLayout*>())
        QVERIFY2(layout->parentWidget()->window() != form.get(), qPrintable(layout->parentWidget()->objectName()));
    QCOMPARE(find("Panel1")->geometry(), QRect(736, 8, 265, 569));
    QCOMPARE(find("Panel2")->geometry(), QRect(8, 584, 993, 73));

    const QImage shot = form->grab().toImage();
    for (const QPoint point : {QPoint(4, 4), QPoint(1004, 300), QPoint(1500, 1100), QPoint(500, 660)})
        QCOMPARE(shot.pixelColor(point * shot.devicePixelRatio()), kFormColour);
}

void TestForm1Layout::panelsAreRaisedOnePixelBevels_data()
{
    QTest::addColumn<bool>("showInfoPage");
    QTest::addColumn<QPoint>("bare"); // a point of the panel that no control covers
    QTest::newRow("Panel1") << false << QPoint(132, 287);
    QTest::newRow("Panel2") << false << QPoint(544, 39);
    QTest::newRow("Panel3") << true << QPoint(496, 626); // between the page and "Zurück"
}

void TestForm1Layout::panelsAreRaisedOnePixelBevels()
{
    QFETCH(bool, showInfoPage);
    QFETCH(QPoint, bare);

    if (showInfoPage)
        button("Button2")->click();
    auto* panel = find<QFrame>(QTest::currentDataTag());
    const QImage shot = panel->grab().toImage();
    const int right = shot.width() - 1;
    const int bottom = shot.height() - 1;
    const QColor top = shot.pixelColor(right / 2, 0);
    const QColor left = shot.pixelColor(0, bottom / 2);
    const QColor rightEdge = shot.pixelColor(right, bottom / 2);
    const QColor bottomEdge = shot.pixelColor(right / 2, bottom);
    // Light at the top and left, dark at the right and bottom, one pixel wide around the panel colour.
    QCOMPARE(top, left);
    QCOMPARE(rightEdge, bottomEdge);
    QVERIFY(top.lightness() > rightEdge.lightness());
    QVERIFY(rightEdge.lightness() > kPanelColour.lightness());
    QCOMPARE(shot.pixelColor(1, 1), kPanelColour);
    QCOMPARE(shot.pixelColor(right - 1, bottom - 1), kPanelColour);
    QCOMPARE(shot.pixelColor(bare), kPanelColour);
}

void TestForm1Layout::textColours_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background"); // invalid: drawn on its parent
    QTest::newRow("Label1") << QColor(Qt::white) << QColor();
    QTest::newRow("Label2") << QColor(Qt::white) << QColor();
    QTest::newRow("Label3") << QColor(Qt::white) << QColor();
    QTest::newRow("Label4") << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("Label5") << QColor(Qt::white) << QColor();
    QTest::newRow("Button4") << QColor(Qt::black) << QColor(); // clWindowText
}

void TestForm1Layout::textColours()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);

    auto* widget = find(QTest::currentDataTag());
    const auto textRole = qobject_cast<QPushButton*>(widget) ? QPalette::ButtonText : QPalette::WindowText;
    QCOMPARE(widget->palette().color(textRole), text);
    QCOMPARE(widget->autoFillBackground(), background.isValid());
    if (background.isValid())
        QCOMPARE(widget->palette().color(QPalette::Window), background);

    // The text really is drawn in that colour.
    const QImage shot = widget->grab().toImage();
    bool textColourFound = false;
    for (int y = 0; y < shot.height() && !textColourFound; ++y)
        for (int x = 0; x < shot.width() && !textColourFound; ++x)
            textColourFound = shot.pixelColor(x, y) == text;
    QVERIFY(textColourFound);
}

void TestForm1Layout::fonts_data()
{
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<bool>("bold");
    QTest::newRow("Form1") << 11 << false;
    QTest::newRow("Panel1") << 11 << false;
    QTest::newRow("Label1") << 13 << true;
    QTest::newRow("Label2") << 13 << true;
    QTest::newRow("Label3") << 13 << true;
    QTest::newRow("Label4") << 13 << false;
    QTest::newRow("Label5") << 11 << false;
    QTest::newRow("Button1") << 13 << true;
    QTest::newRow("Button2") << 13 << true;
    QTest::newRow("Button3") << 13 << true;
    QTest::newRow("Button4") << 13 << true;
}

void TestForm1Layout::fonts()
{
    QFETCH(int, pixelHeight);
    QFETCH(bool, bold);

    QWidget* widget = form->objectName() == QLatin1String(QTest::currentDataTag()) ? form.get()
                                                                                   : find(QTest::currentDataTag());
    widget->ensurePolished();
    const QFontInfo actual(widget->font());
    QCOMPARE(widget->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(actual.pixelSize(), pixelHeight);
    QCOMPARE(actual.bold(), bold);

    // A substitute font must not be so wide that a label's text is cut off.
    if (auto* label = qobject_cast<QLabel*>(widget))
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(actual.family()));
    if (auto* button = qobject_cast<QPushButton*>(widget))
        QVERIFY(button->sizeHint().width() <= button->width());
}

void TestForm1Layout::sliders_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("smallChange");
    QTest::addColumn<int>("largeChange");
    QTest::newRow("ScrollBar1") << 9000 << 1 << 10;
    QTest::newRow("ScrollBar2") << 300 << 3 << 3;
    QTest::newRow("ScrollBar3") << 100 << 1 << 1;
}

void TestForm1Layout::sliders()
{
    QFETCH(int, maximum);
    QFETCH(int, smallChange);
    QFETCH(int, largeChange);

    const auto* slider = this->slider(QTest::currentDataTag());
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), maximum);
    QCOMPARE(slider->singleStep(), smallChange);
    QCOMPARE(slider->pageStep(), largeChange);
    QCOMPARE(slider->value(), 0);
    QVERIFY(slider->focusPolicy() & Qt::TabFocus);
    QVERIFY(slider->focusPolicy() & Qt::ClickFocus);
}

void TestForm1Layout::keyboardOrder()
{
    auto tabRound = [&](int presses) {
        QStringList visited;
        slider("ScrollBar1")->setFocus(Qt::TabFocusReason);
        for (int n = 0; n < presses; ++n) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return visited;
    };
    // The presets and the instruments' switches come after the controls of the button bar, then the
    // series' commands, the display options and picture commands, and "Bewegung" (its other
    // controls are off with it).
    const QStringList before{"ScrollBar1", "ScrollBar2", "ScrollBar3", "Button1", "Button3", "Button2"};
    const QStringList instruments{"Button5", "Button6", "Button7", "CheckBox1", "CheckBox2", "CheckBox3"};
    const QStringList series{"Button10", "Button11"};
    const QStringList pictureCommands{"CheckBox4", "CheckBox5", "CheckBox7", "CheckBox8", "Button8", "LinkButton", "Button9",
                                      "CheckBox6", "CheckBox9"};
    QCOMPARE(tabRound(24), before + instruments + series + pictureCommands + QStringList{"ScrollBar1"});

    // On the info page only its button takes the focus: Tab and Shift+Tab stay on it.
    button("Button2")->click();
    QStringList visited;
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{"Button4", "Button4", "Button4", "Button4"}));
}

void TestForm1Layout::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("ScrollBar1") << "Magnetfeld B";
    QTest::newRow("ScrollBar2") << "Dispersion der Geschwindigkeit";
    QTest::newRow("ScrollBar3") << "Divergenz des Strahlenbündels";
    QTest::newRow("Button1") << "Start";
    QTest::newRow("Button2") << "Info";
    QTest::newRow("Button3") << "Ende";
    QTest::newRow("Button4") << "Zurück";
    QTest::newRow("Label4") << "Geschwindigkeitsdispersion";
    QTest::newRow("CheckBox4") << "Farben nach Impuls";
    QTest::newRow("CheckBox5") << "Zeitmarken";
    QTest::newRow("Button8") << "Projektor";
    QTest::newRow("Button9") << "Bild speichern";
}

void TestForm1Layout::accessibleNames()
{
    QFETCH(QString, name);
    QCOMPARE(find(QTest::currentDataTag())->accessibleName(), name);
}

void TestForm1Layout::startState()
{
    showMaximized();
    auto* readout = this->readout();
    QCOMPARE(readout->text(), QStringLiteral("monoenergetisch"));
    QCOMPARE(readout->pos(), QPoint(28, 120));
    QCOMPARE(readout->size(), readout->sizeHint()); // sized to its text
    QVERIFY(!find("Panel3")->isVisible());
    QCOMPARE(find<PictureView>("Image1")->picture(), builtInFieldMapImage());

    // Nothing has been computed: the overlay is empty and the area shows the bare field map.
    QVERIFY(!form->lesson().shown());
    const QImage& rays = overlay()->rayImage();
    QCOMPARE(rays.size(), QSize(720, 570));
    QImage empty(rays.size(), rays.format());
    empty.fill(Qt::transparent);
    QCOMPARE(rays, empty);
    QImage area = form->grab(kArea).toImage().convertToFormat(QImage::Format_RGB32);
    const QRect readoutBox = readout->geometry().translated(-8, -8);
    QImage expected = builtInFieldMapImage();
    for (QImage* image : {&area, &expected}) {
        QPainter painter(image);
        painter.fillRect(readoutBox, Qt::magenta);
    }
    QCOMPARE(area, expected);
}

void TestForm1Layout::qtTextsInGerman_data()
{
    QTest::addColumn<bool>("translationsThere");
    QTest::addColumn<QStringList>("menuStart"); // the first entries of the field slider's menu

    QTest::newRow("Qt's translations installed") << true << QStringList{"Hierher scrollen", "", "Linker Rand"};
    QTest::newRow("translation file missing") << false << QStringList{"Scroll here", "", "Left edge"};
}

void TestForm1Layout::qtTextsInGerman()
{
    QFETCH(bool, translationsThere);
    QFETCH(QStringList, menuStart);

    const QTemporaryDir emptyFolder;
    QCOMPARE(installQtGermanTexts(translationsThere ? QString() : emptyFolder.path()), translationsThere);

    auto* slider = this->slider("ScrollBar1");

    // The menu runs its own event loop: read it from there, then close it.
    QStringList entries;
    QTimer::singleShot(0, slider, [&entries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction* action : menu->actions())
            entries << action->text();
        menu->close();
    });
    const QPoint point(slider->width() / 2, slider->height() / 2);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, point, slider->mapToGlobal(point));
    QCoreApplication::sendEvent(slider, &rightClick);

    QVERIFY(entries.size() >= menuStart.size());
    QCOMPARE(entries.mid(0, menuStart.size()), menuStart);
    QVERIFY(form->isVisible());
}

QTEST_MAIN(TestForm1Layout)
#include "tst_form1_layout.moc"
