#pragma once

#include "Lesson.h"
#include "Series.h"
#include "SeriesTaking.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <vector>

/// The window's measurement series and where it is kept: every change is saved at once, whole or
/// not at all, so the series is on disk whenever the program ends, "Ende" included. The series is
/// the lesson's; its rows are measured by the core, unseen, over the lesson's field map.
///
/// Two windows may keep their series in one file. Before each write, under a lock, the book looks
/// at the file: rows another window wrote since this one last read or wrote it are merged into
/// this one's, not written over. What cannot be read is never written over either: it is kept
/// aside, in a file named with the date beside the store, and the message says where.
class SeriesBook : public QObject
{
    Q_OBJECT

public:
    /// `storePath` is the file the series is kept in. Keeps a reference to the lesson.
    SeriesBook(sim::Lesson& lesson, QString storePath, QObject* parent = nullptr);

    /// The file in the user's data folder where the window keeps its series.
    static QString defaultStorePath();

    const sim::Series& series() const { return series_; }
    /// The lesson the series belongs to, with its fit choices.
    const sim::Lesson& lesson() const { return lesson_; }
    QString storePath() const { return storePath_; }

    /// Adds a row measured at the setting; nothing, and the hint why, when the series is full.
    std::optional<QString> takeRow(const sim::SeriesSetting& setting);
    /// "Reihe aufnehmen": the rows of the request, or nothing and the hint why.
    sim::SeriesTaken takeSeries(const sim::SeriesRequest& request, const sim::SeriesSetting& current);
    void removeRow(std::size_t index);
    void clear();
    /// Leaves a row out of the fitted line, or takes it in again; kept with the rows.
    void setLeftOut(std::size_t index, bool leftOut);
    /// "Gerade durch den Ursprung": a choice of the plot, not of the rows, so nothing is stored.
    void setFitShape(sim::FitShape shape);

    /// Reads the kept series and measures its rows again, replacing the rows in memory. Nothing
    /// when there is none or it was read; else the reason in German and what became of the file:
    /// kept aside (a series over the row cap is read up to the cap all the same), or, where no
    /// regular file stands, left alone and the series not kept on disk. Never waits: a named pipe
    /// in the store's place is not opened for reading.
    std::optional<QString> restore();

signals:
    /// The rows changed.
    void changed();
    /// The series could not be kept on disk; it stays in memory. The message is German, and said
    /// once until the series is kept again.
    void storeFailed(const QString& message);
    /// Another window changed the kept series too, and this one's rows now hold its changes.
    void mergedFromElsewhere(const QString& message);
    /// What stood in the store could not be merged and was kept aside: the message says where.
    void keptAside(const QString& message);

private:
    /// `told`: the lesson has told its listeners already.
    void changedBy(bool stored, bool told = false);
    void store();
    /// Moves the store's file aside, beside it under a name with today's date; the message for
    /// the user naming where it went, or why it stays.
    QString moveAside();

    sim::Lesson& lesson_;
    sim::SeriesMeter& meter_;
    sim::Series& series_;
    QString storePath_;
    /// The file's text when this book last read or wrote it (the lesson keeps its rows, which both
    /// windows share).
    std::string sharedText_;
    QString mergedNotice_;
    bool storeFailing_ = false;
    /// No regular file stands at the store's path, or an unreadable one could not be kept aside:
    /// nothing is written there.
    bool storeRefused_ = false;
};
