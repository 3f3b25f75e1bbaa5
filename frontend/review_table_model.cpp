/*
 * Answers a table view's questions about the points of one category, straight from the point list
 * and its check. Nothing is prepared or cached: each call finds the point by its row, and the
 * reasons for a flag are put together when a cell asks for them. Row numbers therefore have to
 * stay the indexes of both the points and the flags.
 */
#include "review_table_model.h"

#include <QApplication>
#include <QColor>
#include <QStyle>

#include "texts.h"

ReviewTableModel::ReviewTableModel(const QList<CsvPoint>& categoryPoints, const PointCheck& pointCheck,
                                   QObject* parent)
    : QAbstractTableModel(parent), points(categoryPoints), check(pointCheck)
{
}

int ReviewTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(points.size());
}

int ReviewTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReviewTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= points.size())
        return QVariant();
    const CsvPoint& point = points[index.row()];
    // value() gives 0 for a row beyond the end of the flags, so such a point counts as not
    // flagged.
    const bool flagged = check.flags.value(index.row()) != 0;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return point.name;
        case LatitudeColumn:
            return QString::fromLatin1(point.latitudeText);
        case LongitudeColumn:
            return QString::fromLatin1(point.longitudeText);
        case LineColumn:
            return point.line;
        case FlagColumn:
            return FlagReasons(check, points, index.row());
        }
        break;
    case Qt::ToolTipRole:
        // The name shows the reasons too, so they can be read without reaching the last column.
        if (index.column() == FlagColumn || index.column() == NameColumn)
            return FlagReasons(check, points, index.row());
        break;
    case Qt::DecorationRole:
        if (index.column() == FlagColumn && flagged)
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        break;
    case Qt::BackgroundRole:
        if (flagged)
            return QColor(0xff, 0xf1, 0xc8);
        break;
    case Qt::ForegroundRole:
        // The pale background stays the same on a dark desktop theme.
        if (flagged)
            return QColor(Qt::black);
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == LatitudeColumn || index.column() == LongitudeColumn ||
            index.column() == LineColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return QVariant();
}

QVariant ReviewTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and the other roles keep Qt's default answers.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles follow the order of the Column enum; a column added there needs its title at the
    // same place here.
    static const char* const kTitles[ColumnCount] = {ReviewColumnName, ReviewColumnLatitude,
                                                    ReviewColumnLongitude, ReviewColumnLine, ReviewColumnFlag};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(kTitles[section]) : QVariant();
}
