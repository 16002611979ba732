#include "SeriesTableModel.h"

#include "CoreText.h"
#include "SeriesBook.h"

#include <QColor>
#include <QFont>

using CoreText::qs;

namespace {

sim::SeriesColumn columnAt(int section)
{
    return sim::SeriesColumns()[std::size_t(section)];
}

} // namespace

SeriesTableModel::SeriesTableModel(const SeriesBook& book, QObject* parent)
    : QAbstractTableModel(parent)
    , book_(book)
{
    // The rows are few and change in whole steps (a row, a series, a restore): shown anew each time.
    connect(&book, &SeriesBook::changed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int SeriesTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(book_.series().size());
}

int SeriesTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(sim::SeriesColumns().size());
}

QVariant SeriesTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const sim::SeriesRow& row = book_.series().rows()[std::size_t(index.row())];
    const sim::SeriesColumn column = columnAt(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return qs(sim::CellText(row, column, CoreText::numberStyle()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::AccessibleTextRole: {
        // A screen reader says the quantity with the value, and that an empty cell is empty.
        const QString cell = qs(sim::CellText(row, column, CoreText::numberStyle()));
        return qs(sim::ColumnInfo(column).heading) + QStringLiteral(": ") + (cell.isEmpty() ? QStringLiteral("–") : cell)
            + (row.leftOut ? QStringLiteral(", ") + qs(texts::series::window::leftOutRow) : QString());
    }
    // A row left out of the fitted line stays in the table, greyed.
    case Qt::ForegroundRole:
        return row.leftOut ? QVariant(QColor(Qt::darkGray)) : QVariant();
    case Qt::FontRole: {
        if (!row.leftOut)
            return {};
        QFont font;
        font.setItalic(true);
        return font;
    }
    case Qt::ToolTipRole:
        return row.leftOut ? QVariant(qs(texts::series::window::leftOutRow)) : QVariant();
    default:
        return {};
    }
}

QVariant SeriesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return {};
    return qs(sim::ColumnInfo(columnAt(section)).heading);
}
