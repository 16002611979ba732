#include "SeriesBook.h"

#include "CoreText.h"
#include "FileSaving.h"
#include "SeriesFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using CoreText::qs;

namespace {

constexpr auto kStoreFileName = "messreihe.txt";

} // namespace

SeriesBook::SeriesBook(sim::Lesson& lesson, QString storePath, QObject* parent)
    : QObject(parent)
    , lesson_(lesson)
    , meter_(lesson.meter())
    , series_(lesson.series())
    , storePath_(std::move(storePath))
{
}

QString SeriesBook::defaultStorePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QLatin1String(kStoreFileName));
}

std::optional<QString> SeriesBook::takeRow(const sim::SeriesSetting& setting)
{
    if (series_.room() == 0)
        return qs(sim::SeriesFullHint(CoreText::numberStyle()));
    series_.add(meter_.measure(setting));
    changedBy(true);
    return std::nullopt;
}

sim::SeriesTaken SeriesBook::takeSeries(const sim::SeriesRequest& request, const sim::SeriesSetting& current)
{
    sim::SeriesTaken taken = sim::TakeSeries(request, current, meter_, series_, CoreText::numberStyle());
    if (taken.rowsAdded > 0)
        changedBy(true);
    return taken;
}

void SeriesBook::removeRow(std::size_t index)
{
    if (series_.remove(index))
        changedBy(true);
}

void SeriesBook::clear()
{
    if (series_.empty())
        return;
    series_.clear();
    changedBy(true);
}

std::optional<QString> SeriesBook::restore()
{
    QFile file(storePath_);
    if (!file.exists())
        return std::nullopt;
    // One byte more than the reader looks at, so that a longer file is refused as too large.
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray text = file.read(qint64(sim::kMostStoredSeriesBytes) + 1);
    const sim::StoredSeries stored = sim::ReadStoredSeries(std::string_view(text.constData(), std::size_t(text.size())));
    if (stored.problem != sim::StoredSeriesProblem::None)
        return qs(stored.message);
    series_ = sim::RestoreSeries(stored.settings, meter_);
    changedBy(false);
    return std::nullopt;
}

void SeriesBook::changedBy(bool stored)
{
    if (stored)
        store();
    lesson_.seriesChanged();
    emit changed();
}

void SeriesBook::store()
{
    QDir().mkpath(QFileInfo(storePath_).absolutePath());
    const std::string text = sim::WriteStoredSeries(series_);
    const auto problem = saveWholeFile(storePath_, QByteArray(text.data(), qsizetype(text.size())));
    if (problem && !storeFailing_)
        emit storeFailed(qs(texts::series::window::storeFailed).arg(*problem));
    storeFailing_ = problem.has_value();
}
