// Writes the CSV file of a series over the built-in field map and, beside it, the exact values and
// the decimals of its cells as JSON, for check_csv.py to compare with what a spreadsheet reads.
// Usage: series-csv-sample OUT.csv OUT.json
#include "ImageFieldMap.h"
#include "SeriesFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace sim;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: series-csv-sample OUT.csv OUT.json\n");
        return 2;
    }
    const PixelFieldMap map = fieldMapFromImage(builtInFieldMapImage());
    const FieldMask mask(map);
    SeriesMeter meter(mask, LowestFieldRow(map));
    Series series;
    // A focus; a fan with hits left of the middle path; 1/B above 10 000 with every path missing the
    // screen; no field; the strongest field with the screen near the top; the same setting again.
    for (const SeriesSetting& s : {SeriesSetting{{2013, 0, 100}, 540}, SeriesSetting{{2013, 300, 0}, 540},
                                   SeriesSetting{{1, 0, 0}, 540}, SeriesSetting{{0, 0, 0}, 540},
                                   SeriesSetting{{9000, 300, 100}, 100}, SeriesSetting{{2013, 0, 100}, 540}})
        series.add(meter.measure(s));

    QJsonArray headings, decimals, rows;
    for (SeriesColumn column : SeriesColumns()) {
        headings.append(QString::fromStdString(ColumnInfo(column).heading));
        decimals.append(ColumnInfo(column).decimals);
    }
    for (const SeriesRow& row : series.rows()) {
        QJsonArray values;
        for (SeriesColumn column : SeriesColumns()) {
            const std::optional<double> value = ColumnValue(row, column);
            values.append(value ? QJsonValue(*value) : QJsonValue());
        }
        rows.append(values);
    }

    QFile csv(QString::fromLocal8Bit(argv[1]));
    QFile json(QString::fromLocal8Bit(argv[2]));
    const std::string text = SeriesCsv(series);
    if (!csv.open(QIODevice::WriteOnly) || csv.write(text.data(), qint64(text.size())) != qint64(text.size())
        || !json.open(QIODevice::WriteOnly)
        || json.write(QJsonDocument(QJsonObject{{"headings", headings}, {"decimals", decimals}, {"rows", rows}}).toJson())
               < 0) {
        std::fprintf(stderr, "series-csv-sample: cannot write the files\n");
        return 1;
    }
    return 0;
}
