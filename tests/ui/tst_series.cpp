// The measurement series in the window: rows taken by the command, its key and "Reihe aufnehmen",
// deleted and cleared (after a question), kept across a restart, shared by two windows without a
// row lost, a store that cannot be read kept aside instead of written over, a pipe or a folder in
// the store's place said and left alone, plotted with the core's fit, and handed out as CSV,
// tab-separated text and PNG; a save that cannot be done leaves no file.
#include "FormTestSupport.h"
#include "SeriesBook.h"
#include "SeriesFile.h"
#include "SceneWidget.h"
#include "SeriesPlotView.h"
#include "SeriesWindow.h"
#include "SmallDisk.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


namespace {

QString cellShown(const QTableView& table, int row, sim::SeriesColumn column)
{
    return table.model()->index(row, int(column)).data().toString();
}

QString fromCore(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The texts the plot shows: its axes' numbers and titles.
QStringList plotTexts(const SeriesPlotView& plot)
{
    QStringList texts;
    for (const sim::Primitive& p : plot.plot().scene().primitives)
        if (p.kind == sim::PrimitiveKind::Text)
            texts << fromCore(p.text);
    return texts;
}

} // namespace

class TestSeries : public FormTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void takesRowsByCommandAndKey();
    void takesASeries_data();
    void takesASeries();
    void deletesRowsAndClearsAfterAsking();
    void keepsTheSeriesAcrossARestart();
    void keepsAnUnreadableStoreAside_data();
    void keepsAnUnreadableStoreAside();
    void twoWindowsLoseNoRow();
    void twoWindowsBeyondTheCapKeepBoth();
    void leavesAPipeOrAFolderAloneWithoutWaiting_data();
    void leavesAPipeOrAFolderAloneWithoutWaiting();
    void plotsTheChoices_data();
    void plotsTheChoices();
    void plotKeepsItsNumbersInside_data();
    void plotKeepsItsNumbersInside();
    void leavesRowsOutAndFitsThroughTheOrigin();
    void exportsCsvClipboardAndPng();
    void failedSavesLeaveNoFile();
    void storageThatFailsKeepsTheSeriesInMemory();
    void aFailedStoreIsSaidInWholeSentences();

private:
    SeriesWindow& window() { return form->seriesWindow(); }
    QTableView& table() { return window().table(); }
    /// Takes a row at each of these settings with "Messwert übernehmen".
    void takeRows(std::initializer_list<sim::SliderPositions> settings);
    /// Waits for the question before clearing and answers it with the button of this text.
    void answerQuestionWith(const QString& answer);
    /// The warning the window shows, once it shows one.
    QString warningShown();

    QTemporaryDir folder;
};

void TestSeries::initTestCase()
{
    // The user's data folder of the tests, not the real one.
    QStandardPaths::setTestModeEnabled(true);
}

namespace {

// The store, whatever a test left in its place: a file, a pipe, a folder.
void removeStore()
{
    const QString path = SeriesBook::defaultStorePath();
    if (!QFile::remove(path))
        QDir(path).removeRecursively();
}

} // namespace

// Each test starts without a kept series, and leaves none.
void TestSeries::init()
{
    removeStore();
    startForm();
}

void TestSeries::cleanup()
{
    form.reset();
    removeStore();
}

void TestSeries::takeRows(std::initializer_list<sim::SliderPositions> settings)
{
    for (const sim::SliderPositions& positions : settings) {
        setPositions(*form, positions);
        button("Button10")->click();
    }
}

void TestSeries::answerQuestionWith(const QString& answer)
{
    QTimer::singleShot(0, this, [answer] {
        QMessageBox* question = nullptr;
        QTRY_VERIFY((question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr);
        QVERIFY(question->text().contains(QStringLiteral("löschen")));
        for (QAbstractButton* button : question->buttons())
            if (button->text() == answer)
                button->click();
    });
}

QString TestSeries::warningShown()
{
    QMessageBox* message = nullptr;
    [&] { QTRY_VERIFY((message = form->findChild<QMessageBox*>()) != nullptr); }();
    return message ? message->text() : QString();
}

void TestSeries::takesRowsByCommandAndKey()
{
    auto* take = button("Button10");
    QVERIFY(take->toolTip().contains(QKeySequence(QStringLiteral("Ctrl+M")).toString(QKeySequence::NativeText)));
    setPositions(*form, {2013, 0, 100});
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier);
    QTRY_COMPARE(form->seriesBook().series().size(), std::size_t(1)); // the button shows itself pressed first
    QVERIFY(window().isVisible()); // the row is seen at once
    // The button takes the same setting again: a second row, as a student repeats a measurement.
    take->click();
    QCOMPARE(form->seriesBook().series().size(), std::size_t(2));
    QCOMPARE(table().model()->rowCount(), 2);

    // The cells are the core's, for the setting and the screen's row, in the reader's format.
    const sim::PixelFieldMap map = fieldMapFromImage(builtInFieldMapImage());
    const sim::FieldMask mask(map);
    sim::SeriesMeter meter(mask, sim::LowestFieldRow(map));
    const sim::SeriesRow expected = meter.measure({{2013, 0, 100}, sim::kDefaultScreenRow});
    for (int row = 0; row < 2; ++row)
        for (sim::SeriesColumn column : sim::SeriesColumns())
            QCOMPARE(cellShown(table(), row, column), fromCore(sim::CellText(expected, column, {","})));
    QCOMPARE(table().model()->headerData(int(sim::SeriesColumn::Field), Qt::Horizontal).toString(),
             QStringLiteral("B in mT"));
    QVERIFY(cellShown(table(), 0, sim::SeriesColumn::Radius).contains(u','));
}

void TestSeries::takesASeries_data()
{
    QTest::addColumn<int>("slider");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("added");
    QTest::addColumn<QString>("hint");
    QTest::newRow("field up") << 0 << QStringLiteral("100") << QStringLiteral("600") << 5 << 5 << QString();
    QTest::newRow("spread down, decimal comma") << 1 << QStringLiteral("2,5") << QStringLiteral("0.5") << 3 << 3
                                                << QString();
    QTest::newRow("not a number") << 0 << QStringLiteral("viel") << QStringLiteral("800") << 5 << 0
                                  << QStringLiteral("Start und Ende: B zwischen");
    QTest::newRow("beyond the slider") << 2 << QStringLiteral("0") << QStringLiteral("90") << 4 << 0
                                       << QStringLiteral("Start und Ende: halber Öffnungswinkel zwischen");
}

void TestSeries::takesASeries()
{
    QFETCH(int, slider);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, rows);
    QFETCH(int, added);
    QFETCH(QString, hint);
    setPositions(*form, {2013, 100, 50});
    button("Button11")->click();
    window().findChild<QComboBox*>(QStringLiteral("takeSlider"))->setCurrentIndex(slider);
    window().findChild<QLineEdit*>(QStringLiteral("takeStart"))->setText(start);
    window().findChild<QLineEdit*>(QStringLiteral("takeEnd"))->setText(end);
    window().findChild<QSpinBox*>(QStringLiteral("takeRows"))->setValue(rows);
    window().findChild<QPushButton*>(QStringLiteral("take"))->click();

    const sim::Series& series = form->seriesBook().series();
    QCOMPARE(int(series.size()), added);
    QVERIFY(window().findChild<QLabel*>(QStringLiteral("takeHint"))->text().startsWith(hint));
    const sim::SliderPositions shown = positions();
    if (added == 0) {
        QCOMPARE(shown, (sim::SliderPositions{2013, 100, 50}));
        return;
    }
    // The other sliders kept, the picture at the last setting, the values going the asked way.
    for (const sim::SeriesRow& row : series.rows())
        for (int other = 0; other < 3; ++other)
            if (other != slider)
                QCOMPARE(sim::PositionOf(sim::Slider(other), row.setting.positions),
                         sim::PositionOf(sim::Slider(other), sim::SliderPositions{2013, 100, 50}));
    QCOMPARE(shown, series.rows().back().setting.positions);
    const double first = sim::SliderValue(sim::Slider(slider), series.rows().front().setting.positions);
    const double last = sim::SliderValue(sim::Slider(slider), series.rows().back().setting.positions);
    QCOMPARE(first < last, slider == 0); // the field goes up, the spread down
    QCOMPARE(table().model()->rowCount(), added);
}

void TestSeries::deletesRowsAndClearsAfterAsking()
{
    takeRows({{1000, 0, 0}, {2000, 0, 0}, {3000, 0, 0}});
    table().selectRow(1);
    window().findChild<QPushButton*>(QStringLiteral("deleteRow"))->click();
    const auto fields = [this] {
        QList<int> shown;
        for (const sim::SeriesRow& row : form->seriesBook().series().rows())
            shown << row.setting.positions.field;
        return shown;
    };
    QCOMPARE(fields(), (QList<int>{1000, 3000}));
    // The Delete key in the table does the same.
    table().setFocus();
    table().selectRow(0);
    QTest::keyClick(&table(), Qt::Key_Delete);
    QCOMPARE(fields(), (QList<int>{3000}));
    takeRows({{4000, 0, 0}});

    auto* clear = window().findChild<QPushButton*>(QStringLiteral("clear"));
    answerQuestionWith(QStringLiteral("Abbrechen"));
    clear->click();
    QCOMPARE(fields(), (QList<int>{3000, 4000}));
    answerQuestionWith(QStringLiteral("Löschen"));
    clear->click();
    QVERIFY(form->seriesBook().series().empty());
    QCOMPARE(table().model()->rowCount(), 0);
    // Cleared is kept too: a new start finds nothing.
    const sim::StoredSeries stored = [] {
        QFile file(SeriesBook::defaultStorePath());
        file.open(QIODevice::ReadOnly);
        return sim::ReadStoredSeries(file.readAll().toStdString());
    }();
    QCOMPARE(stored.problem, sim::StoredSeriesProblem::None);
    QVERIFY(stored.settings.empty());
}

void TestSeries::keepsTheSeriesAcrossARestart()
{
    takeRows({{2013, 0, 100}, {2500, 0, 100}});
    slider("ScrollBar1")->setValue(700);
    const std::string before = sim::SeriesTabText(form->seriesBook().series());
    // "Ende" ends at once; the series was kept when it changed.
    button("Button3")->click();
    form.reset();

    startForm();
    QTRY_COMPARE(form->seriesBook().series().size(), std::size_t(2));
    QCOMPARE(sim::SeriesTabText(form->seriesBook().series()), before);
    QVERIFY(!form->findChild<QMessageBox*>());
}

namespace {

QByteArray storedRows(int count, int version = 1)
{
    QByteArray text = "Bahnwender-Messreihe;" + QByteArray::number(version)
        + "\nFeldposition;Dispersionsposition;Divergenzposition;Schirmzeile\n";
    for (int n = 0; n < count; ++n)
        text += QByteArray::number(n % 9000) + ";0;0;540\n";
    return text + "Ende;" + QByteArray::number(count) + "\n";
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<int> fieldsOf(const sim::Series& series)
{
    std::vector<int> fields;
    for (const sim::SeriesRow& row : series.rows())
        fields.push_back(row.setting.positions.field);
    return fields;
}

std::vector<int> fieldsStoredIn(const QString& path)
{
    std::vector<int> fields;
    for (const sim::SeriesSetting& s : sim::ReadStoredSeries(contentsOf(path).toStdString()).settings)
        fields.push_back(s.positions.field);
    return fields;
}

// The store's folder but for the store itself: where it was kept aside.
QStringList asideFiles()
{
    const QFileInfo store(SeriesBook::defaultStorePath());
    QStringList names = store.dir().entryList({QStringLiteral("messreihe-*")}, QDir::Files);
    return names;
}

void removeAsideFiles()
{
    const QFileInfo store(SeriesBook::defaultStorePath());
    for (const QString& name : asideFiles())
        QFile::remove(store.dir().filePath(name));
}

} // namespace

void TestSeries::keepsAnUnreadableStoreAside_data()
{
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<QString>("reason"); // how the message begins
    QTest::addColumn<int>("loaded");     // rows read all the same
    QTest::newRow("cut short") << storedRows(3).left(80) << "Die gespeicherte Messreihe ist in Zeile" << 0;
    QTest::newRow("newer version") << storedRows(2, 3) << "Die gespeicherte Messreihe stammt aus einer neueren Version"
                                   << 0;
    QTest::newRow("over the cap") << storedRows(int(sim::Series::kMostRows) + 1)
                                  << "Die gespeicherte Messreihe hat mehr als 1000 Zeilen; die ersten 1000 sind geladen."
                                  << int(sim::Series::kMostRows);
    QTest::newRow("over the reader's bytes") << storedRows(5000) << "Die gespeicherte Messreihe hat mehr als 1000 Zeilen"
                                             << int(sim::Series::kMostRows);
    QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\0garbage", 18)
                             << "Die gespeicherten Daten sind keine Messreihe dieses Programms" << 0;
    QTest::newRow("empty") << QByteArray() << "Die gespeicherten Daten sind keine Messreihe dieses Programms" << 0;
}

// A store that cannot be read is moved aside, under the store's name with the date, before anything
// is written in its place, and the message says where; a series over the cap is read up to the cap.
void TestSeries::keepsAnUnreadableStoreAside()
{
    QFETCH(QByteArray, kept);
    QFETCH(QString, reason);
    QFETCH(int, loaded);
    form.reset();
    removeAsideFiles();
    {
        QFile file(SeriesBook::defaultStorePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    startForm();
    const QString message = warningShown();
    QVERIFY2(message.startsWith(reason), qPrintable(message));
    QCOMPARE(asideFiles().size(), 1);
    const QString aside = QFileInfo(SeriesBook::defaultStorePath()).dir().filePath(asideFiles().front());
    QVERIFY(asideFiles().front().startsWith(QStringLiteral("messreihe-") + QDate::currentDate().toString(Qt::ISODate)));
    QVERIFY2(message.contains(QDir::toNativeSeparators(aside)), qPrintable(message));
    QCOMPARE(int(form->seriesBook().series().size()), loaded);

    takeRows({{2013, 0, 100}});
    // The old bytes are all there, and the store holds the series as it is now.
    QCOMPARE(contentsOf(aside), kept);
    QCOMPARE(fieldsStoredIn(SeriesBook::defaultStorePath()), fieldsOf(form->seriesBook().series()));
    QCOMPARE(int(form->seriesBook().series().size()), loaded == 0 ? 1 : loaded);
    removeAsideFiles();
}

// Window A takes two rows, window B, opened before, takes one: the file holds all three, and A's
// next row adds to them. Rows deleted in one window go in the other too.
void TestSeries::twoWindowsLoseNoRow()
{
    form.reset();
    const sim::PixelFieldMap map = fieldMapFromImage(builtInFieldMapImage());
    const QString path = folder.filePath(QStringLiteral("geteilt.txt"));
    sim::Lesson lessonA(map);
    SeriesBook a(lessonA, path);
    sim::Lesson lessonB(map);
    SeriesBook b(lessonB, path);
    QVERIFY(!a.restore());
    QVERIFY(!b.restore());
    QStringList toldB;
    connect(&b, &SeriesBook::mergedFromElsewhere, this, [&toldB](const QString& text) { toldB << text; });
    const auto at = [](int field) { return sim::SeriesSetting{{field, 0, 0}, sim::kDefaultScreenRow}; };

    a.takeRow(at(1000));
    a.takeRow(at(2000));
    b.takeRow(at(5000));
    QCOMPARE(fieldsStoredIn(path), (std::vector<int>{1000, 2000, 5000}));
    QCOMPARE(fieldsOf(b.series()), (std::vector<int>{1000, 2000, 5000}));
    QCOMPARE(toldB, QStringList{QStringLiteral("Die Messreihe wurde zugleich in einem anderen Fenster geändert; die "
                                               "Änderungen von dort sind übernommen.")});
    a.takeRow(at(3000));
    QCOMPARE(fieldsStoredIn(path), (std::vector<int>{1000, 2000, 5000, 3000}));
    QCOMPARE(fieldsOf(a.series()), (std::vector<int>{1000, 2000, 5000, 3000}));

    b.removeRow(0); // B still shows three rows: 1000 goes, 3000 of A stays
    QCOMPARE(fieldsStoredIn(path), (std::vector<int>{2000, 5000, 3000}));
    a.clear();      // A clears what it knew; B's next row survives it
    b.takeRow(at(7000));
    QCOMPARE(fieldsStoredIn(path), (std::vector<int>{7000}));
    QCOMPARE(fieldsOf(b.series()), (std::vector<int>{7000}));
}

// Where both together would hold more rows than a series keeps, each window keeps its own, and the
// other's file is kept aside, with a message saying where.
void TestSeries::twoWindowsBeyondTheCapKeepBoth()
{
    form.reset();
    const sim::PixelFieldMap map = fieldMapFromImage(builtInFieldMapImage());
    const QString path = folder.filePath(QStringLiteral("voll.txt"));
    sim::Lesson lessonA(map);
    SeriesBook a(lessonA, path);
    sim::Lesson lessonB(map);
    SeriesBook b(lessonB, path);
    QStringList toldB;
    connect(&b, &SeriesBook::keptAside, this, [&toldB](const QString& text) { toldB << text; });
    QVERIFY(!a.restore());
    QVERIFY(!b.restore());
    // A fills its series; B, opened before, takes 200 rows of its own.
    const sim::SeriesRequest many{sim::Slider::Field, 100, 600, sim::kMostSeriesRows};
    while (a.series().room() > 0)
        a.takeSeries(many, {{0, 0, 0}, sim::kDefaultScreenRow});
    b.takeSeries(many, {{0, 100, 0}, sim::kDefaultScreenRow});
    QCOMPARE(b.series().size(), std::size_t(sim::kMostSeriesRows));
    QCOMPARE(fieldsStoredIn(path), fieldsOf(b.series()));
    QCOMPARE(toldB.size(), 1);
    QVERIFY2(toldB.front().startsWith(QStringLiteral("Die Messreihe wurde zugleich anderswo geändert")),
             qPrintable(toldB.front()));
    const QStringList aside = QDir(folder.path()).entryList({QStringLiteral("voll-*.txt")});
    QCOMPARE(aside.size(), 1);
    QVERIFY(toldB.front().contains(QDir::toNativeSeparators(folder.filePath(aside.front()))));
    QCOMPARE(sim::ReadStoredSeries(contentsOf(folder.filePath(aside.front())).toStdString()).settings.size(),
             sim::Series::kMostRows);
}

void TestSeries::leavesAPipeOrAFolderAloneWithoutWaiting_data()
{
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<bool>("throughLink"); // the store is a symbolic link to it
    QTest::addColumn<QString>("said");
    QTest::newRow("named pipe") << true << false << "liegt keine gewöhnliche Datei";
    QTest::newRow("link to a named pipe") << true << true << "liegt keine gewöhnliche Datei";
    QTest::newRow("folder") << false << false << "liegt ein Ordner";
}

// A named pipe in the store's place is not opened to wait for a writer, and neither it nor a folder
// is written to: the window says so in German and goes on, the series kept while it is open.
void TestSeries::leavesAPipeOrAFolderAloneWithoutWaiting()
{
    QFETCH(bool, pipe);
    QFETCH(bool, throughLink);
    QFETCH(QString, said);
    form.reset();
    removeStore();
    const QString path = SeriesBook::defaultStorePath();
    const QByteArray name = QFile::encodeName(throughLink ? folder.filePath(QStringLiteral("pipe")) : path);
    QVERIFY(pipe ? ::mkfifo(name.constData(), 0600) == 0 : QDir().mkdir(path));
    if (throughLink)
        QVERIFY(QFile::link(QFile::decodeName(name), path));
    // Should the window wait for a writer after all, one comes after ten seconds, and the test fails.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int n = 0; n < 100 && !done; ++n)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done && pipe)
            ::close(::open(name.constData(), O_WRONLY));
    });
    const auto start = std::chrono::steady_clock::now();
    startForm();
    const QString message = warningShown();
    done = true;
    writer.join();
    QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(8));
    QVERIFY2(message.startsWith(QStringLiteral("An der Stelle der gespeicherten Messreihe, „%1“, ")
                                    .arg(QDir::toNativeSeparators(path))
                                + said),
             qPrintable(message));
    takeRows({{2013, 0, 100}});
    QCOMPARE(form->seriesBook().series().size(), std::size_t(1));
    struct stat status{};
    QCOMPARE(::lstat(name.constData(), &status), 0);
    QVERIFY(pipe ? S_ISFIFO(status.st_mode) : S_ISDIR(status.st_mode));
    QCOMPARE(QFileInfo(path).isSymLink(), throughLink);
    if (throughLink)
        QFile::remove(QFile::decodeName(name));
}

void TestSeries::plotsTheChoices_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("xTitle");
    QTest::addColumn<QString>("yTitle");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("fitStart");
    // Five settings of the field, the spread at 1 % so that the paths have momenta to plot over.
    QTest::newRow("r über 1/B") << 0 << QStringLiteral("1/B in 1/T") << QStringLiteral("r gemessen in cm") << 5
                                << QStringLiteral("Steigung: ");
    QTest::newRow("Fokusabstand über B") << 1 << QStringLiteral("B in mT") << QStringLiteral("Fokusabstand in cm") << -1
                                         << QString();
    QTest::newRow("Auftreffort über p/p₀") << 2 << QStringLiteral("p/p₀ in %") << QStringLiteral("x in mm") << -1
                                           << QString();
}

void TestSeries::plotsTheChoices()
{
    QFETCH(int, choice);
    QFETCH(QString, xTitle);
    QFETCH(QString, yTitle);
    QFETCH(int, points);
    QFETCH(QString, fitStart);
    takeRows({{1800, 100, 100}, {2013, 100, 100}, {2300, 100, 100}, {2600, 100, 100}, {3000, 100, 100}});
    auto* choices = window().findChild<QComboBox*>(QStringLiteral("plotChoice"));
    choices->setCurrentIndex(choice);
    emit choices->activated(choice);
    SeriesPlotView& plot = window().plot();
    QVERIFY(plotTexts(plot).contains(xTitle));
    QVERIFY(plotTexts(plot).contains(yTitle));

    // Beside the plot: the core's fit of exactly these axes.
    const sim::Series& series = form->seriesBook().series();
    const std::vector<sim::PlotPoint> corePoints = sim::PlotPoints(series, plot.xAxis(), plot.yAxis());
    if (points >= 0)
        QCOMPARE(int(corePoints.size()), points);
    QStringList expected;
    for (const std::string& line :
         sim::FitTexts(sim::FitSeries(series, plot.xAxis(), plot.yAxis()), plot.xAxis(), plot.yAxis(), {","}))
        expected << fromCore(line);
    QCOMPARE(plot.fitTexts(), expected);
    QVERIFY(plot.fitTexts().front().startsWith(fitStart));
    if (choice == 0) // r over 1/B: the momentum from the slope, beside p₀
        QVERIFY(plot.fitTexts().filter(QStringLiteral("p = e · Steigung = ")).size() == 1);

    // Axes of one's own: the choice says so.
    auto* y = window().findChild<QComboBox*>(QStringLiteral("plotY"));
    y->setCurrentIndex(int(sim::SeriesColumn::Width));
    emit y->activated(y->currentIndex());
    QCOMPARE(choices->currentText(), QStringLiteral("eigene Achsen"));
    QVERIFY(plotTexts(plot).contains(QStringLiteral("Strahlbreite in mm")));
}

void TestSeries::plotKeepsItsNumbersInside_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("first size") << QSize();
    QTest::newRow("800 × 600") << QSize(800, 600);
}

void TestSeries::plotKeepsItsNumbersInside()
{
    QFETCH(QSize, size);
    takeRows({{1800, 100, 100}, {2013, 100, 100}, {2300, 100, 100}, {3000, 100, 100}});
    window().show();
    if (size.isValid())
        window().resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    // r over 1/B, with the origin: the frame starts at 0 on both axes.
    const SceneWidget& shown = window().plot().plot();
    const sim::Scene& scene = shown.scene();
    QVERIFY2(!plotTexts(window().plot()).filter(QRegularExpression(QStringLiteral("^0(,0+)?$"))).isEmpty(),
             qPrintable(plotTexts(window().plot()).join(QLatin1Char('|'))));
    int numbers = 0;
    for (const sim::Primitive& p : scene.primitives) {
        if (p.kind != sim::PrimitiveKind::Text)
            continue;
        // The text's box as the window's font sets it inside the box the core gave it.
        const QFontMetricsF metrics(ScenePainter::font(p.font));
        const QString text = fromCore(p.text);
        const QSizeF size = metrics.size(0, text);
        const double x = p.hAlign == sim::HAlign::Left ? p.box.x
            : p.hAlign == sim::HAlign::Right           ? p.box.right() - size.width()
                                                       : p.box.x + (p.box.w - size.width()) / 2;
        const double y = p.vAlign == sim::VAlign::Top ? p.box.y
            : p.vAlign == sim::VAlign::Bottom         ? p.box.bottom() - size.height()
                                                      : p.box.y + (p.box.h - size.height()) / 2;
        const QRectF ink(QPointF(x, y), size);
        QVERIFY2(QRectF(shown.rect()).contains(ink), qPrintable(text));
        numbers += text.front().isDigit();
    }
    QVERIFY(numbers >= 6);
}

// A row left out stays in the table, greyed, and in the plot as a hollow point; it is kept with
// the rows and not fitted. The line through the origin is the core's, with its uncertainties.
void TestSeries::leavesRowsOutAndFitsThroughTheOrigin()
{
    takeRows({{1800, 100, 100}, {2013, 100, 100}, {2300, 100, 100}, {2600, 100, 100}, {3000, 100, 100}});
    SeriesPlotView& plot = window().plot();
    auto* leaveOut = window().findChild<QPushButton*>(QStringLiteral("leaveOut"));
    QVERIFY(!leaveOut->isEnabled());
    table().selectRow(1);
    QCOMPARE(leaveOut->text(), QStringLiteral("Nicht anpassen"));
    leaveOut->click();
    QVERIFY(form->seriesBook().series().rows()[1].leftOut);
    QCOMPARE(leaveOut->text(), QStringLiteral("Wieder anpassen"));
    const QAbstractItemModel& model = *table().model();
    QVERIFY(model.index(1, 0).data(Qt::ForegroundRole) != model.index(0, 0).data(Qt::ForegroundRole));
    QVERIFY(model.index(1, 0).data(Qt::AccessibleTextRole).toString().endsWith(QStringLiteral("nicht angepasst")));
    // The plot's hollow points: its rings.
    const auto hollow = [&] {
        const std::vector<sim::Primitive>& drawn = plot.plot().scene().primitives;
        return int(std::count_if(drawn.begin(), drawn.end(), [](const sim::Primitive& p) { return p.kind == sim::PrimitiveKind::Ring; }));
    };
    QCOMPARE(hollow(), 1);
    QVERIFY(plot.fitTexts().contains(QStringLiteral("1 Messpunkt ausgelassen")));
    const sim::StoredSeries stored = [] {
        QFile file(SeriesBook::defaultStorePath());
        file.open(QIODevice::ReadOnly);
        return sim::ReadStoredSeries(file.readAll().toStdString());
    }();
    QCOMPARE(stored.leftOut, (std::vector<bool>{false, true, false, false, false}));

    auto* origin = window().findChild<QCheckBox*>(QStringLiteral("throughOrigin"));
    QCOMPARE(origin->text(), QStringLiteral("Gerade durch den Ursprung"));
    origin->click();
    QCOMPARE(form->lesson().fitShape(), sim::FitShape::ThroughOrigin);
    QStringList expected;
    for (const std::string& line : sim::FitTexts(sim::FitSeries(form->seriesBook().series(), plot.xAxis(), plot.yAxis(),
                                                                sim::FitShape::ThroughOrigin),
                                                 plot.xAxis(), plot.yAxis(), {","}))
        expected << fromCore(line);
    QCOMPARE(plot.fitTexts(), expected);
    for (const QString& wanted : {QStringLiteral("Gerade durch den Ursprung"),
                                  QStringLiteral("Standardunsicherheit der Steigung: "),
                                  QStringLiteral("Standardunsicherheit von p: ")})
        QCOMPARE(plot.fitTexts().filter(wanted).size(), 1);

    // Taken in again, it is fitted again.
    table().selectRow(1);
    leaveOut->click();
    QVERIFY(!form->seriesBook().series().rows()[1].leftOut);
    QCOMPARE(hollow(), 0);
}

void TestSeries::exportsCsvClipboardAndPng()
{
    takeRows({{2013, 0, 100}, {2013, 300, 0}});
    const sim::Series& series = form->seriesBook().series();

    const QString csvPath = folder.filePath(QStringLiteral("reihe.csv"));
    QVERIFY(window().saveCsv(csvPath));
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray csvBytes = csv.readAll();
    QCOMPARE(csvBytes, QByteArray::fromStdString(sim::SeriesCsv(series)));
    QVERIFY(csvBytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(csvBytes.count("\r\n"), 3);

    window().findChild<QPushButton*>(QStringLiteral("copyTable"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), fromCore(sim::SeriesTabText(series)));
    QVERIFY(!window().findChild<QLabel*>(QStringLiteral("message"))->text().isEmpty());

    const QString pngPath = folder.filePath(QStringLiteral("diagramm.png"));
    QVERIFY(window().savePlot(pngPath));
    const QImage saved(pngPath, "PNG");
    QCOMPARE(saved.size(), window().plot().picture().size());
    QVERIFY(saved.width() > 300 && saved.height() > 200);
}

void TestSeries::failedSavesLeaveNoFile()
{
    const SmallDisk disk;
    if (!disk.problem().isEmpty())
        QSKIP(qPrintable(disk.problem()));
    setPositions(*form, {2013, 0, 100});
    button("Button11")->click();
    window().findChild<QLineEdit*>(QStringLiteral("takeStart"))->setText(QStringLiteral("100"));
    window().findChild<QLineEdit*>(QStringLiteral("takeEnd"))->setText(QStringLiteral("600"));
    window().findChild<QSpinBox*>(QStringLiteral("takeRows"))->setValue(100);
    window().findChild<QPushButton*>(QStringLiteral("take"))->click();
    QVERIFY2(sim::SeriesCsv(form->seriesBook().series()).size() > 4096, "the table must not fit on the disk");

    for (const QString& name : {QStringLiteral("reihe.csv"), QStringLiteral("diagramm.png")}) {
        const QString path = disk.filePath(name);
        QVERIFY(!(name.endsWith(QStringLiteral(".csv")) ? window().saveCsv(path) : window().savePlot(path)));
        QCOMPARE(disk.entries(), QStringList{QString::fromLatin1(SmallDisk::kFiller)});
        QMessageBox* message = nullptr;
        QTRY_VERIFY((message = window().findChild<QMessageBox*>()) != nullptr);
        QVERIFY2(message->text().contains(QStringLiteral("nicht genug Platz")), qPrintable(message->text()));
        delete message;
    }
}

void TestSeries::storageThatFailsKeepsTheSeriesInMemory()
{
    const SmallDisk disk;
    if (!disk.problem().isEmpty())
        QSKIP(qPrintable(disk.problem()));
    const sim::PixelFieldMap map = fieldMapFromImage(builtInFieldMapImage());
    sim::Lesson lesson(map);
    const QString path = disk.filePath(QStringLiteral("messreihe.txt"));
    SeriesBook book(lesson, path);
    QStringList messages;
    connect(&book, &SeriesBook::storeFailed, this, [&messages](const QString& message) { messages << message; });
    const sim::SeriesSetting current{{2013, 0, 0}, sim::kDefaultScreenRow};
    const sim::SeriesRequest request{sim::Slider::Field, 100, 600, sim::kMostSeriesRows};
    QCOMPARE(book.takeSeries(request, current).rowsAdded, std::size_t(sim::kMostSeriesRows)); // still fits
    QVERIFY(messages.isEmpty());
    QCOMPARE(book.takeSeries(request, current).rowsAdded, std::size_t(sim::kMostSeriesRows)); // no longer
    QVERIFY(!book.takeRow(current));
    QCOMPARE(book.series().size(), std::size_t(2 * sim::kMostSeriesRows + 1));
    // Said once, not at every change.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.front().startsWith(QStringLiteral("Die Messreihe konnte nicht dauerhaft gespeichert werden: "
                                                         "Auf dem Datenträger ist nicht genug Platz.")),
             qPrintable(messages.front()));
    // Whole or not at all: the series kept before is there as it was.
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(sim::ReadStoredSeries(kept.readAll().toStdString()).settings.size(), std::size_t(sim::kMostSeriesRows));
}

// The system's reason, which has no full stop of its own, stands in the message as a sentence.
void TestSeries::aFailedStoreIsSaidInWholeSentences()
{
    const sim::PixelFieldMap map = fieldMapFromImage(builtInFieldMapImage());
    // A file where the store's folder should be: no one, root neither, can write there.
    QFile plain(folder.filePath(QStringLiteral("kein-ordner")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    sim::Lesson lessonBook(map);
    SeriesBook book(lessonBook, folder.filePath(QStringLiteral("kein-ordner/messreihe.txt")));
    QStringList messages;
    connect(&book, &SeriesBook::storeFailed, this, [&messages](const QString& message) { messages << message; });
    QVERIFY(!book.takeRow({{2013, 0, 100}, sim::kDefaultScreenRow}));
    QCOMPARE(messages.size(), 1);
    const QString start = QStringLiteral("Die Messreihe konnte nicht dauerhaft gespeichert werden: ");
    const QString end = QStringLiteral(" Sie bleibt erhalten, solange das Programm offen ist;");
    QVERIFY2(messages.front().startsWith(start) && messages.front().contains(end), qPrintable(messages.front()));
    const QString reason = messages.front().mid(start.size(), messages.front().indexOf(end) - start.size());
    QVERIFY2(reason.size() > 1 && reason.endsWith(u'.'), qPrintable(reason));
}

QTEST_MAIN(TestSeries)
#include "tst_series.moc"
