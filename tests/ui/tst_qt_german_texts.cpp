// Qt's own texts in the window are German whatever the system language (the suite runs with an
// English one): a slider's context menu, for one. Without the translation file the program still
// runs, and Qt's few texts stay English.
#include "FormTestSupport.h"
#include "QtGermanTexts.h"
#include "Unit1.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

class TestQtGermanTexts : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void sliderMenu_data();
    void sliderMenu();
};

void TestQtGermanTexts::cleanup()
{
    // A translator leaves the application's list when deleted.
    qDeleteAll(qApp->findChildren<QTranslator*>());
}

void TestQtGermanTexts::sliderMenu_data()
{
    QTest::addColumn<bool>("translationsThere");
    QTest::addColumn<QStringList>("menuStart"); // the first entries of the field slider's menu

    QTest::newRow("Qt's translations installed") << true << QStringList{"Hierher scrollen", "", "Linker Rand"};
    QTest::newRow("translation file missing") << false << QStringList{"Scroll here", "", "Left edge"};
}

void TestQtGermanTexts::sliderMenu()
{
    QFETCH(bool, translationsThere);
    QFETCH(QStringList, menuStart);

    const QTemporaryDir emptyFolder;
    QCOMPARE(installQtGermanTexts(translationsThere ? QString() : emptyFolder.path()), translationsThere);

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* slider = control<QScrollBar>(form, "ScrollBar1");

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
    QVERIFY(form.isVisible());
}

QTEST_MAIN(TestQtGermanTexts)
#include "tst_qt_german_texts.moc"
