// The picture leaves the window: Ctrl+C copies the simulation area, Ctrl+S saves it as PNG with a
// caption strip, Ctrl+P prints it on one page. A save that cannot be done leaves no file and says why.
#include "FormTestSupport.h"
#include "Measurements.h"
#include "SmallDisk.h"
#include "Unit1.h"
#include "WholeFile.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPrinter>
#include <QTemporaryDir>

class TestPictureExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ctrlSSavesAreaWithCaption_data();
    void ctrlSSavesAreaWithCaption();
    void failedSaveLeavesNoFile_data();
    void failedSaveLeavesNoFile();
    void saveOnFullDiskLeavesNoFile_data();
    void saveOnFullDiskLeavesNoFile();
    void ctrlCCopiesTheArea();
    void printsOnePage_data();
    void printsOnePage();

private:
    /// The simulation area as the screen shows it.
    QImage shownArea();

    std::unique_ptr<TForm1> form;
    QTemporaryDir folder;
};

void TestPictureExport::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestPictureExport::cleanup()
{
    form.reset();
}

QImage TestPictureExport::shownArea()
{
    return form->grab(kArea).toImage().convertToFormat(QImage::Format_RGB32);
}

void TestPictureExport::ctrlSSavesAreaWithCaption_data()
{
    QTest::addColumn<sim::SliderPositions>("positions");
    QTest::addColumn<bool>("options");     // colours and time marks
    QTest::addColumn<bool>("instruments"); // values, screen and grid, drawn in the picture too
    QTest::addColumn<bool>("withValues");  // "mit Messwerten": the values in a table beside it
    QTest::newRow("focused") << sim::SliderPositions{2013, 0, 100} << false << false << false;
    QTest::newRow("fanned out, coloured, time marks") << sim::SliderPositions{2013, 300, 100} << true << false << false;
    QTest::newRow("focused, values, screen, grid") << sim::SliderPositions{2013, 0, 100} << false << true << false;
    // Every layer: field map, grid, sign, readout, coloured rays with marks, screen with hits, legend.
    QTest::newRow("every layer, with values") << sim::SliderPositions{2013, 150, 100} << true << true << true;
}

void TestPictureExport::ctrlSSavesAreaWithCaption()
{
    QFETCH(sim::SliderPositions, positions);
    QFETCH(bool, options);
    QFETCH(bool, instruments);
    QFETCH(bool, withValues);
    setPositions(*form, positions);
    if (options) {
        control<QCheckBox>(*form, "CheckBox4")->click();
        control<QCheckBox>(*form, "CheckBox5")->click();
        QCoreApplication::processEvents();
    }
    if (instruments) {
        for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3"})
            control<QCheckBox>(*form, name)->click();
        QCoreApplication::processEvents();
    }
    if (withValues)
        control<QCheckBox>(*form, "CheckBox6")->click();
    const QString fileName = folder.filePath(QStringLiteral("bild-%1.png").arg(positions.spread));

    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    QFileDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = form->findChild<QFileDialog*>()) != nullptr);
    // The dialog proposes a name after the positions; the user picks a file of their own.
    QVERIFY(dialog->selectedFiles().value(0).endsWith(
        QStringLiteral("bahnwender-%1-%2-%3.png").arg(positions.field).arg(positions.spread).arg(positions.divergence)));
    emit dialog->fileSelected(fileName);
    QMetaObject::invokeMethod(dialog, "reject");
    QImage saved(fileName, "PNG");
    QVERIFY(!saved.isNull());
    // The table takes a column of its own beside the picture.
    QCOMPARE(saved.width() > 720, withValues);
    QVERIFY(saved.height() > 570 + 12);
    // The area is the screen's, pixel for pixel, readout and all.
    const QImage top = saved.copy(kArea.translated(-kArea.topLeft())).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(top, shownArea());

    const auto inkIn = [&](const QRect& rect) {
        int ink = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                ink += qGray(saved.pixel(x, y)) < 128;
        return ink;
    };
    // The caption: dark text on white under the picture.
    const int tableBottom = withValues ? saved.height() - 40 : 570;
    QVERIFY(inkIn(QRect(0, 570, 720, saved.height() - 570)) > 200);
    QCOMPARE(saved.pixel(0, 570), qRgb(255, 255, 255));
    if (withValues)
        QVERIFY(inkIn(QRect(720, 0, saved.width() - 720, tableBottom)) > 1000);

    // The caption gives the setting in units and the day with its four-digit year.
    const QString caption = form->captionText(QDate::currentDate());
    const QString setting = caption.section(u'\n', 0, 0);
    const QLocale locale;
    for (const QString& part : {locale.toString(sim::FieldMilliTesla(positions.field), 'f', 1) + QChar(0x202F) + QStringLiteral("mT"),
                                locale.toString(sim::DispersionPercent(positions.spread / 1000.0), 'f', 1) + QChar(0x202F) + u'%',
                                QStringLiteral("\u00b1%1\u00b0").arg(locale.toString(sim::HalfOpeningDeg(positions), 'f', 1))})
        QVERIFY2(setting.contains(part), qPrintable(caption + u'|' + part));
    QVERIFY2(caption.section(u'\n', 1).endsWith(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))),
             qPrintable(caption));
}

void TestPictureExport::failedSaveLeavesNoFile_data()
{
    QTest::addColumn<QString>("fileName"); // under the temporary folder, which holds a file "blocker"
    // Both fail for the superuser too.
    QTest::newRow("folder is a file") << "blocker/bild.png";
    QTest::newRow("folder missing") << "missing/bild.png";
}

void TestPictureExport::failedSaveLeavesNoFile()
{
    QFETCH(QString, fileName);
    QTemporaryDir here;
    QFile blocker(here.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = here.filePath(fileName);

    QVERIFY(!form->savePicture(path));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(here.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("blocker")});
    QMessageBox* message = nullptr;
    QTRY_VERIFY((message = form->findChild<QMessageBox*>()) != nullptr);
    QVERIFY(message->isVisible());
    QVERIFY(message->text().startsWith(QStringLiteral("Das Bild konnte nicht gespeichert werden")));
    QVERIFY(message->text().contains(QDir::toNativeSeparators(path)));
}

void TestPictureExport::saveOnFullDiskLeavesNoFile_data()
{
    QTest::addColumn<sim::SliderPositions>("positions");
    QTest::addColumn<bool>("instruments");
    // A small picture used to be cut off at the disk's end with no message; a larger one failed
    // with an unknown error.
    QTest::newRow("small picture") << sim::SliderPositions{0, 0, 0} << false;
    QTest::newRow("large picture") << sim::SliderPositions{2013, 300, 100} << true;
}

void TestPictureExport::saveOnFullDiskLeavesNoFile()
{
    QFETCH(sim::SliderPositions, positions);
    QFETCH(bool, instruments);
    const SmallDisk disk;
    if (!disk.problem().isEmpty())
        QSKIP(qPrintable(disk.problem()));
    setPositions(*form, positions);
    if (instruments) {
        for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3"})
            control<QCheckBox>(*form, name)->click();
        QCoreApplication::processEvents();
    }
    const qint64 size = encodePng(form->pictureWithCaption()).size();
    QVERIFY2(size > 4096, "the picture must not fit on the disk");
    const QString path = disk.filePath(QStringLiteral("bild.png"));

    QVERIFY(!form->savePicture(path));
    QCOMPARE(disk.entries(), QStringList{QString::fromLatin1(SmallDisk::kFiller)});
    QMessageBox* message = nullptr;
    QTRY_VERIFY((message = form->findChild<QMessageBox*>()) != nullptr);
    QVERIFY(message->text().startsWith(QStringLiteral("Das Bild konnte nicht gespeichert werden")));
    QVERIFY2(message->text().contains(QStringLiteral("nicht genug Platz")), qPrintable(message->text()));
}

void TestPictureExport::ctrlCCopiesTheArea()
{
    setPositions(*form, {2013, 300, 0});
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
    QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(copied.size(), QSize(720, 570));
    QCOMPARE(copied, shownArea());
}

void TestPictureExport::printsOnePage_data()
{
    QTest::addColumn<bool>("withValues");
    QTest::newRow("picture") << false;
    QTest::newRow("worksheet with values") << true;
}

void TestPictureExport::printsOnePage()
{
    QFETCH(bool, withValues);
    setPositions(*form, {2013, 0, 100});
    if (withValues)
        control<QCheckBox>(*form, "CheckBox6")->click();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString fileName = folder.filePath(QStringLiteral("bild.pdf"));
    printer.setOutputFileName(fileName);
    QVERIFY(form->printPicture(printer));
    QFile pdf(fileName);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray contents = pdf.readAll();
    QVERIFY(contents.contains("/Count 1"));
    // Picture and table fit a page across.
    QCOMPARE(printer.pageLayout().orientation(), withValues ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QTEST_MAIN(TestPictureExport)
#include "tst_picture_export.moc"
