#pragma once

#include "Lesson.h"
#include "Series.h"
#include "SeriesTaking.h"

#include <QObject>
#include <QString>

#include <optional>

/// The window's measurement series and where it is kept: every change is saved at once, whole or
/// not at all, so the series is on disk whenever the program ends, "Ende" included. The series is
/// the lesson's; its rows are measured by the core, unseen, over the lesson's field map.
class SeriesBook : public QObject
{
    Q_OBJECT

public:
    /// `storePath` is the file the series is kept in. Keeps a reference to the lesson.
    SeriesBook(sim::Lesson& lesson, QString storePath, QObject* parent = nullptr);

    /// The file in the user's data folder where the window keeps its series.
    static QString defaultStorePath();

    const sim::Series& series() const { return series_; }
    QString storePath() const { return storePath_; }

    /// Adds a row measured at the setting; nothing, and the hint why, when the series is full.
    std::optional<QString> takeRow(const sim::SeriesSetting& setting);
    /// "Reihe aufnehmen": the rows of the request, or nothing and the hint why.
    sim::SeriesTaken takeSeries(const sim::SeriesRequest& request, const sim::SeriesSetting& current);
    void removeRow(std::size_t index);
    void clear();

    /// Reads the kept series and measures its rows again, replacing the rows in memory. Nothing
    /// when there is none or it was read; else the reason in German, and the file stays as it is
    /// until the series changes.
    std::optional<QString> restore();

signals:
    /// The rows changed.
    void changed();
    /// The series could not be kept on disk; it stays in memory. The message is German, and said
    /// once until the series is kept again.
    void storeFailed(const QString& message);

private:
    void changedBy(bool stored);
    void store();

    sim::Lesson& lesson_;
    sim::SeriesMeter& meter_;
    sim::Series& series_;
    QString storePath_;
    bool storeFailing_ = false;
};
