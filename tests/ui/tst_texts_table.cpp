// The shared table of texts (tests/data/texts-table.json) in the window, in German: the values
// under the sliders, the slider labels, the readout and the saved picture's caption, for every
// setting of the table. The page runs the same table (web/tests/node/texts-table.test.js).
#include "FormTestSupport.h"
#include "ScreenLine.h"
#include "ProjectorStrip.h"
#include "Unit1.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <memory>

namespace {

QJsonObject table()
{
    QFile file(QStringLiteral(BAHNWENDER_TEXTS_TABLE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", BAHNWENDER_TEXTS_TABLE);
    return QJsonDocument::fromJson(file.readAll()).object();
}

QStringList texts(const QJsonValue& list)
{
    QStringList out;
    for (const QJsonValue& item : list.toArray())
        out << (item.isArray() ? texts(item).join(u'\t') : item.toString());
    return out;
}

} // namespace

class TestTextsTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowWritesTheTable_data();
    void windowWritesTheTable();

private:
    std::unique_ptr<TForm1> form;
};

void TestTextsTable::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    control<QCheckBox>(*form, "CheckBox1")->setChecked(true);
}

void TestTextsTable::cleanupTestCase()
{
    form.reset();
}

void TestTextsTable::windowWritesTheTable_data()
{
    QTest::addColumn<QJsonObject>("expected");
    const QJsonObject all = table();
    QCOMPARE(all.value("locale").toString(), QStringLiteral("de-DE"));
    for (const QJsonValue& value : all.value("cases").toArray()) {
        QJsonObject c = value.toObject();
        if (!c.contains("screenRow"))
            c.insert("screenRow", all.value("screenRow"));
        c.insert("table", all);
        const QJsonArray p = c.value("positions").toArray();
        QTest::addRow("%d, %d, %d", p[0].toInt(), p[1].toInt(), p[2].toInt()) << c;
    }
}

void TestTextsTable::windowWritesTheTable()
{
    QFETCH(QJsonObject, expected);
    const QJsonArray p = expected.value("positions").toArray();
    const sim::SliderPositions positions{p[0].toInt(), p[1].toInt(), p[2].toInt()};
    control<ScreenLine>(*form, "Shape1")->setRow(expected.value("screenRow").toInt());
    setPositions(*form, positions);

    // The values under the sliders are rich text: each expected text stands in it as written.
    const QString values = control<QLabel>(*form, "Label6")->text();
    // The beam's lines are rich text already (E<sub>kin</sub>); the others are plain.
    for (const QString& text : texts(expected.value("beam")))
        QVERIFY2(values.contains(text), qPrintable(text + u'\n' + values));
    QStringList shown = texts(expected.value("screen"));
    for (const QString& row : texts(expected.value("rays")) + texts(expected.value("table").toObject().value("columns")))
        shown += row.split(u'\t');
    if (expected.contains("focus"))
        shown << expected.value("focus").toString();
    for (const QString& text : shown)
        QVERIFY2(values.contains(text.toHtmlEscaped()), qPrintable(text + u'\n' + values));

    const QStringList sliderValues = texts(expected.value("sliderValues"));
    const char* const labels[] = {"Label1", "Label2", "Label3"};
    const QJsonObject caption = expected.value("table").toObject().value("caption").toObject();
    const QStringList captions = texts(caption.value("sliders"));
    for (int n = 0; n < sliderValues.size(); ++n)
        QCOMPARE(control<QLabel>(*form, labels[n])->text(), captions[n] + u'\n' + sliderValues[n]);

    if (expected.contains("readout")) {
        const QJsonValue readout = expected.value("readout");
        // null: a beam of equal speeds, which the readout names with its caption in the form.
        QCOMPARE(control<QLabel>(*form, "Label4")->text(),
                 readout.isNull() ? QStringLiteral("monoenergetisch") : readout.toString());
    }
    if (expected.contains("strip")) {
        // The projector's strip, shown in projector mode.
        auto* projector = control<QPushButton>(*form, "Button8");
        projector->click();
        const QStringList strip = form->projectorStrip().texts();
        projector->click();
        QCOMPARE(strip, texts(expected.value("strip")));
    }
    if (expected.contains("caption")) {
        QCOMPARE(form->windowTitle(), caption.value("title").toString());
        const QJsonArray date = caption.value("date").toArray();
        QCOMPARE(form->captionText(QDate(date[0].toInt(), date[1].toInt(), date[2].toInt())),
                 expected.value("caption").toString());
    }
}

QTEST_MAIN(TestTextsTable)
#include "tst_texts_table.moc"
