// The measurement series in the window: rows taken by the command, its key and "Reihe aufnehmen",
// deleted and cleared (after a question), kept across a restart, plotted with the core's fit, and
// handed out as CSV, tab-separated text and PNG; a save that cannot be done leaves no file.
#include "FormTestSupport.h"
#include "SeriesBook.h"
#include "SeriesFile.h"
#include "SeriesPlotView.h"
#include "SeriesWindow.h"
#include "SmallDisk.h"

#include <QAbstractItemModel>
#include <QChart>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QValueAxis>

namespace {

QString cellShown(const QTableView& table, int row, sim::SeriesColumn column)
{
    return table.model()->index(row, int(column)).data().toString();
}

QString fromCore(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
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
    void leavesAnUnreadableStoreAlone();
    void plotsTheChoices_data();
    void plotsTheChoices();
    void exportsCsvClipboardAndPng();
    void failedSavesLeaveNoFile();
    void storageThatFailsKeepsTheSeriesInMemory();

private:
    SeriesWindow& window() { return form->seriesWindow(); }
    QTableView& table() { return window().table(); }
    /// Takes a row at each of these settings with "Messwert übernehmen".
    void takeRows(std::initializer_list<sim::SliderPositions> settings);
    /// Waits for the question before clearing and answers it with the button of this text.
    void answerQuestionWith(const QString& answer);

    QTemporaryDir folder;
};

void TestSeries::initTestCase()
{
    // The user's data folder of the tests, not the real one.
    QStandardPaths::setTestModeEnabled(true);
}

// Each test starts without a kept series, and leaves none.
void TestSeries::init()
{
    QFile::remove(SeriesBook::defaultStorePath());
    startForm();
}

void TestSeries::cleanup()
{
    form.reset();
    QFile::remove(SeriesBook::defaultStorePath());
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

void TestSeries::leavesAnUnreadableStoreAlone()
{
    form.reset();
    const QByteArray unreadable = "Bahnwender-Messreihe;1\nFeldposition;Dispersionsposition;Divergenzposition;Schirmzeile\n"
                                  "2013;0;x;540\nEnde;1\n";
    {
        QFile file(SeriesBook::defaultStorePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(unreadable);
    }
    startForm();
    QMessageBox* message = nullptr;
    QTRY_VERIFY((message = form->findChild<QMessageBox*>()) != nullptr);
    QCOMPARE(message->text(), QStringLiteral("Die gespeicherte Messreihe ist in Zeile 3 beschädigt und wurde nicht geladen."));
    QVERIFY(form->seriesBook().series().empty());
    const auto stored = [] {
        QFile file(SeriesBook::defaultStorePath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };
    QCOMPARE(stored(), unreadable);
    // Only a change of the series writes over it.
    takeRows({{2013, 0, 100}});
    QCOMPARE(sim::ReadStoredSeries(stored().toStdString()).settings.size(), std::size_t(1));
}

void TestSeries::plotsTheChoices_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("xTitle");
    QTest::addColumn<QString>("yTitle");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("fitStart");
    // Five settings of the field, the spread at 1 % so that the paths have momenta to plot over.
    QTest::newRow("r über 1/B") << 0 << QStringLiteral("1/B in 1/T") << QStringLiteral("r in cm") << 5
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
    const auto axes = plot.chart()->axes();
    QCOMPARE(static_cast<QValueAxis*>(plot.chart()->axes(Qt::Horizontal).front())->titleText(), xTitle);
    QCOMPARE(static_cast<QValueAxis*>(plot.chart()->axes(Qt::Vertical).front())->titleText(), yTitle);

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
        QVERIFY(plot.fitTexts().back().startsWith(QStringLiteral("p = e · Steigung = ")));

    // Axes of one's own: the choice says so.
    auto* y = window().findChild<QComboBox*>(QStringLiteral("plotY"));
    y->setCurrentIndex(int(sim::SeriesColumn::Width));
    emit y->activated(y->currentIndex());
    QCOMPARE(choices->currentText(), QStringLiteral("eigene Achsen"));
    QCOMPARE(static_cast<QValueAxis*>(plot.chart()->axes(Qt::Vertical).front())->titleText(),
             QStringLiteral("Strahlbreite in mm"));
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

QTEST_MAIN(TestSeries)
#include "tst_series.moc"
