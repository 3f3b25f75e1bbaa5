#ifndef FAROVI_CSV_COLUMNS_H
#define FAROVI_CSV_COLUMNS_H

#include <QString>
#include <QStringList>

// Which column of a category file holds what, as its header line names them;
// -1 for none. Either longitude and latitude are both set, or position
// (one field holding "latitude, longitude", as "Geo Point" columns do), or
// the line is no header.
struct CsvColumns {
    int longitude = -1;
    int latitude = -1;
    int position = -1;
    int name = -1;

    bool IsHeader() const { return (longitude >= 0 && latitude >= 0) || position >= 0; }
};

// Reads a header from the names of a first record's fields. Names are
// compared without letter case, accents and the white space around them, in
// the languages that POI lists come in: "Longitud (WGS84)", "lat1",
// "Geo Point", "Nome", "station_name". The first column of each kind counts;
// a pair named longitude and latitude (in any of the languages) wins over x
// and y, which are also the names of projected metres.
CsvColumns FindCsvColumns(const QStringList& names);

#endif
