// The lesson leaves the window. The picture: Ctrl+C copies the simulation area, Ctrl+S saves it as
// PNG with a caption strip, Ctrl+P prints it on one page; a save that cannot be done leaves no file
// and says why. The view in a link: a link opens its view with one run over the view shown, bad
// parts and arguments that are no links change nothing, and every link of the table both editions
// run (tests/data/link-table.json) opens what the page opens; "Link teilen" copies the link of the
// view shown and shows its code, large and sharp.
#include "FormTestSupport.h"
#include "LinkDialog.h"
#include "Measurements.h"
#include "SharedData.h"
#include "SmallDisk.h"
#include "WholeFile.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMessageBox>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>

Q_DECLARE_METATYPE(sim::ViewSetting)

namespace {

sim::ViewSetting busyView()
{
    sim::ViewSetting view;
    view.positions = {4000, 150, 50};
    view.values = view.screen = view.grid = view.coloursByMomentum = view.timeMarks = true;
    view.circle = view.construction = true;
    view.screenRow = 300;
    return view;
}

// A view of the table, as the page writes it, over the view it changes.
sim::ViewSetting viewOf(const QJsonObject& parts, sim::ViewSetting view)
{
    view.positions = {parts.value("field").toInt(view.positions.field), parts.value("spread").toInt(view.positions.spread),
                      parts.value("divergence").toInt(view.positions.divergence)};
    view.values = parts.value("values").toBool(view.values);
    view.screen = parts.value("screen").toBool(view.screen);
    view.screenRow = parts.value("row").toInt(view.screenRow);
    view.grid = parts.value("grid").toBool(view.grid);
    view.coloursByMomentum = parts.value("colours").toBool(view.coloursByMomentum);
    view.timeMarks = parts.value("marks").toBool(view.timeMarks);
    view.circle = parts.value("circle").toBool(view.circle);
    view.construction = parts.value("construction").toBool(view.construction);
    return view;
}

QJsonObject linkTable()
{
    QFile file(QStringLiteral(BAHNWENDER_LINK_TABLE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no link table at %s", BAHNWENDER_LINK_TABLE);
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestSharing : public FormTest
{
    Q_OBJECT

private slots:
    void ctrlSSavesAreaWithCaption_data();
    void ctrlSSavesAreaWithCaption();
    void failedSaveLeavesNoFile_data();
    void failedSaveLeavesNoFile();
    void saveOnFullDiskLeavesNoFile_data();
    void saveOnFullDiskLeavesNoFile();
    void ctrlCCopiesTheArea();
    void printsOnePage_data();
    void printsOnePage();
    void valuesBesideThePictureAreWrittenNotMarkedUp();
    void opensTheLinksView_data();
    void opensTheLinksView();
    void linkOpensTheViewItNames();
    void shareShowsACopiedLinkAndItsCode();
    void codeHasItsFinderPatterns();

private:
    /// The simulation area as the screen shows it, readout and all.
    QImage screenArea() { return form->grab(kArea).toImage().convertToFormat(QImage::Format_RGB32); }

    QTemporaryDir folder;
};

void TestSharing::ctrlSSavesAreaWithCaption_data()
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

void TestSharing::ctrlSSavesAreaWithCaption()
{
    QFETCH(sim::SliderPositions, positions);
    QFETCH(bool, options);
    QFETCH(bool, instruments);
    QFETCH(bool, withValues);
    setPositions(*form, positions);
    if (options) {
        checkBox("CheckBox4")->click();
        checkBox("CheckBox5")->click();
        QCoreApplication::processEvents();
    }
    if (instruments) {
        for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3"})
            checkBox(name)->click();
        QCoreApplication::processEvents();
    }
    if (withValues)
        checkBox("CheckBox6")->click();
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
    QCOMPARE(top, screenArea());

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

void TestSharing::failedSaveLeavesNoFile_data()
{
    QTest::addColumn<QString>("fileName"); // under the temporary folder, which holds a file "blocker"
    // Both fail for the superuser too.
    QTest::newRow("folder is a file") << "blocker/bild.png";
    QTest::newRow("folder missing") << "missing/bild.png";
}

void TestSharing::failedSaveLeavesNoFile()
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

void TestSharing::saveOnFullDiskLeavesNoFile_data()
{
    QTest::addColumn<sim::SliderPositions>("positions");
    QTest::addColumn<bool>("instruments");
    // A small picture used to be cut off at the disk's end with no message; a larger one failed
    // with an unknown error.
    QTest::newRow("small picture") << sim::SliderPositions{0, 0, 0} << false;
    QTest::newRow("large picture") << sim::SliderPositions{2013, 300, 100} << true;
}

void TestSharing::saveOnFullDiskLeavesNoFile()
{
    QFETCH(sim::SliderPositions, positions);
    QFETCH(bool, instruments);
    const SmallDisk disk;
    if (!disk.problem().isEmpty())
        QSKIP(qPrintable(disk.problem()));
    setPositions(*form, positions);
    if (instruments) {
        for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3"})
            checkBox(name)->click();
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

void TestSharing::ctrlCCopiesTheArea()
{
    setPositions(*form, {2013, 300, 0});
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
    QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(copied.size(), QSize(720, 570));
    QCOMPARE(copied, screenArea());
}

void TestSharing::printsOnePage_data()
{
    QTest::addColumn<bool>("withValues");
    QTest::newRow("picture") << false;
    QTest::newRow("worksheet with values") << true;
}

void TestSharing::printsOnePage()
{
    QFETCH(bool, withValues);
    setPositions(*form, {2013, 0, 100});
    if (withValues)
        checkBox("CheckBox6")->click();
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

// With "mit Messwerten" the table beside the picture writes E<sub>kin</sub> as the letter and its
// lowered subscript, not as its markup.
void TestSharing::valuesBesideThePictureAreWrittenNotMarkedUp()
{
    setPositions(*form, {2013, 0, 100});
    checkBox("CheckBox6")->click();
    bool subscript = false;
    const sim::Scene sheet = form->pictureScene();
    for (const sim::Primitive* text : primitivesOf(sheet, sim::PrimitiveKind::Text)) {
        QVERIFY2(text->text.find('<') == std::string::npos, text->text.c_str());
        subscript = subscript || (text->text == "kin" && text->font.pixelSize < look::caption::pixelSize);
    }
    QVERIFY(subscript);
}

void TestSharing::opensTheLinksView_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<sim::ViewSetting>("shown");
    const QJsonObject table = linkTable();
    const sim::ViewSetting shownBefore = viewOf(table.value("shown").toObject(), {});
    QVERIFY(shownBefore == busyView());
    for (const QJsonValue& entry : table.value("cases").toArray()) {
        const QJsonObject c = entry.toObject();
        QString link;
        for (const QJsonValue& piece : c.value("link").toArray())
            link += piece.isString() ? piece.toString()
                                     : piece.toObject().value("repeat").toString().repeated(piece.toObject().value("times").toInt());
        const bool opened = c.value("read").isObject();
        QTest::newRow(qPrintable(c.value("name").toString()))
            << link << opened << (opened ? viewOf(c.value("read").toObject(), shownBefore) : shownBefore);
    }
}

void TestSharing::opensTheLinksView()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    QFETCH(sim::ViewSetting, shown);
    form->showView(busyView());
    QCOMPARE(form->openLink(link), opened);
    QVERIFY(form->currentView() == shown);
    // The rays are those of the sliders: the view was drawn, not only set.
    const QImage opening = form->areaPicture();
    button("Button1")->click();
    QCOMPARE(opening, form->areaPicture());
}

void TestSharing::linkOpensTheViewItNames()
{
    form->showView(busyView());
    const QString link = form->viewLink();
    QVERIFY2(link.startsWith(QStringLiteral("bahnwender.html#field=4000&")), qPrintable(link));
    form->showView(sim::ViewSetting{});
    QVERIFY(form->openLink(link));
    QVERIFY(form->currentView() == busyView());
}

void TestSharing::shareShowsACopiedLinkAndItsCode()
{
    form->showView(busyView());
    button("LinkButton")->click();
    auto* dialog = form->findChild<LinkDialog*>();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->link(), form->viewLink());
    QCOMPARE(QGuiApplication::clipboard()->text(), form->viewLink());
    const QImage code = qrCodeImage(form->viewLink());
    const QImage shown = dialog->shownCode();
    // Whole pixels a module, and large: from the back of the room a phone needs it so.
    QCOMPARE(shown.width() % code.width(), 0);
    QCOMPARE(shown.convertToFormat(QImage::Format_Grayscale8),
             code.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    QVERIFY2(shown.height() >= form->screen()->availableGeometry().height() / 3, qPrintable(QString::number(shown.height())));
    dialog->close();
}

void TestSharing::codeHasItsFinderPatterns()
{
    const QImage code = qrCodeImage(form->viewLink());
    QVERIFY(!code.isNull());
    const int quiet = 4;
    const int modules = code.width() - 2 * quiet;
    const auto dark = [&](int x, int y) { return qGray(code.pixel(x + quiet, y + quiet)) < 128; };
    // The quiet zone is light all round.
    for (int n = 0; n < code.width(); ++n) {
        QVERIFY(qGray(code.pixel(n, 0)) == 255 && qGray(code.pixel(0, n)) == 255);
        QVERIFY(qGray(code.pixel(n, code.height() - 1)) == 255 && qGray(code.pixel(code.width() - 1, n)) == 255);
    }
    // Three corners hold a finder: a dark ring, a light ring, a dark core of 3 × 3.
    for (const QPoint corner : {QPoint(0, 0), QPoint(modules - 7, 0), QPoint(0, modules - 7)}) {
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                const int ring = std::min({x, y, 6 - x, 6 - y});
                QCOMPARE(dark(corner.x() + x, corner.y() + y), ring != 1);
            }
        }
    }
    // The fourth corner holds none.
    QVERIFY(!(dark(modules - 1, modules - 1) && dark(modules - 7, modules - 1) && dark(modules - 1, modules - 7)
              && !dark(modules - 2, modules - 2)));
    // A text beyond what a code holds gives no code rather than a broken one.
    QVERIFY(qrCodeImage(QString(8000, QLatin1Char('x'))).isNull());
}

QTEST_MAIN(TestSharing)
#include "tst_sharing.moc"
