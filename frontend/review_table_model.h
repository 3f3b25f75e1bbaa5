#ifndef FAROVI_REVIEW_TABLE_MODEL_H
#define FAROVI_REVIEW_TABLE_MODEL_H

#include <QAbstractTableModel>
#include <QList>

#include "csv_reader.h"
#include "point_flags.h"

// The points of one category as rows: name, latitude, longitude (the texts
// as the KML gets them), the file's line and the reasons of its flags. It
// reads the points where they are, so a million rows cost nothing until
// shown; points and check must outlive the model.
class ReviewTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn, LatitudeColumn, LongitudeColumn, LineColumn, FlagColumn, ColumnCount };

    ReviewTableModel(const QList<CsvPoint>& points, const PointCheck& check, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const QList<CsvPoint>& points;
    const PointCheck& check;
};

#endif
