#pragma once

#include <QAbstractTableModel>

class SeriesBook;

/// The series as a table: one row per measurement, the core's columns with their headings (name and
/// unit) and its cell texts in the reader's number format, the row's number in the vertical header.
class SeriesTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SeriesTableModel(const SeriesBook& book, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const SeriesBook& book_;
};
