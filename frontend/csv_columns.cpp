#include "csv_columns.h"

#include <initializer_list>

namespace {

using Words = std::initializer_list<const char*>;

// Written without accents: names are compared so.
const Words kLongitudeWords = {"longitude", "longitud", "longitudine", "langengrad", "lengtegraad",
                              "long", "lon", "lng"};
const Words kLatitudeWords = {"latitude", "latitud", "latitudine", "breitengrad", "breedtegraad", "lat"};
// Also the names of projected metres: a pair named by the words above wins
// over them ("X;Y;Longitude;Latitude" exports of portals).
const Words kXWords = {"x"};
const Words kYWords = {"y"};
const Words kPositionWords = {"geo point", "geopoint", "position", "posicao", "coordenadas", "coordinates"};
const Words kNameWords = {"name", "nome", "nom", "nombre", "naam", "bezeichnung", "denominazione",
                         "designacao", "denominacao", "title", "titulo", "titre", "site"};

// Lower case, without the marks of accented letters and the white space around.
QString Key(const QString& name)
{
    const QString decomposed = name.trimmed().toLower().normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            key.append(c);
    }
    // "ß" has no decomposition; it stays and matches none of the words.
    return key;
}

// "Longitud (WGS84)", "lat1", "lon punto": the word, then a space, "_", "(" or a digit.
bool IsOrBeginsWithWord(const QString& key, const Words& words)
{
    for (const char* word : words) {
        const QLatin1String w(word);
        if (!key.startsWith(w))
            continue;
        if (key.size() == w.size())
            return true;
        const QChar next = key.at(w.size());
        if (next == QLatin1Char(' ') || next == QLatin1Char('_') || next == QLatin1Char('(') || next.isDigit())
            return true;
    }
    return false;
}

// "nome", "station_name", "Name_of_Building", "nome do local".
bool IsNameColumn(const QString& key)
{
    for (const char* word : kNameWords) {
        const QLatin1String w(word);
        if (key == w)
            return true;
        const auto joins = [](QChar c) { return c == QLatin1Char('_') || c == QLatin1Char(' '); };
        if (key.size() > w.size() && key.startsWith(w) && joins(key.at(w.size())))
            return true;
        if (key.size() > w.size() && key.endsWith(w) && joins(key.at(key.size() - w.size() - 1)))
            return true;
    }
    return false;
}

}  // namespace

CsvColumns FindCsvColumns(const QStringList& names)
{
    CsvColumns columns;
    QList<QString> keys;
    for (const QString& name : names)
        keys.append(Key(name));
    const auto first = [&keys](const Words& words) {
        for (int i = 0; i < keys.size(); ++i) {
            if (IsOrBeginsWithWord(keys[i], words))
                return i;
        }
        return -1;
    };
    columns.longitude = first(kLongitudeWords);
    columns.latitude = first(kLatitudeWords);
    if (columns.longitude < 0 || columns.latitude < 0) {
        columns.longitude = first(kXWords);
        columns.latitude = first(kYWords);
    }
    columns.position = first(kPositionWords);
    // A pair of columns wins over a position column; one of the pair alone is
    // no header.
    if (columns.longitude >= 0 && columns.latitude >= 0) {
        columns.position = -1;
    } else if (columns.position < 0) {
        return CsvColumns();
    } else {
        columns.longitude = columns.latitude = -1;
    }
    for (int i = 0; i < keys.size(); ++i) {
        if (i != columns.longitude && i != columns.latitude && i != columns.position && IsNameColumn(keys[i])) {
            columns.name = i;
            break;
        }
    }
    return columns;
}
