#include "csv_reader.h"

#include <QFile>

#include <cmath>

#include "csv_columns.h"
#include "csv_degrees.h"
#include "csv_scanner.h"
#include "csv_text.h"
#include "platform/file_names.h"
#include "texts.h"

namespace {

constexpr double LongitudeLimit = 180;
constexpr double LatitudeLimit = 90;

bool IsNumber(const CsvField& field, bool decimalComma)
{
    return ParseCsvDegrees(field.text, decimalComma || field.quoted).kind == CsvNumber::Number;
}

bool IsBlankRecord(const CsvRecord& record)
{
    for (const CsvField& field : record.fields) {
        if (field.quoted || !field.text.isEmpty())
            return false;
    }
    return true;
}

// The separator that the first record names: a tab outside quotes, else a
// semicolon, else a comma.
QChar SeparatorCandidate(QStringView text, qsizetype start, bool* tab, bool* semicolon)
{
    bool quoted = false;
    *tab = *semicolon = false;
    // The first line only: a header's names hold no line breaks.
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r')
            break;
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\t')
            *tab = true;
        else if (c == u';')
            *semicolon = true;
    }
    return *tab ? QChar(u'\t') : *semicolon ? QChar(u';') : QChar(u',');
}

QString Quoted(QStringView name)
{
    return QLatin1Char('"') + name.toString() + QLatin1Char('"');
}

// One category file's records turned into points, as its layout says.
class CategoryFileReader {
public:
    CategoryFileReader(QStringView fileText, const QString& shownName, const QString& categoryName,
                       CategoryPoints* points)
        : text(fileText), scanner(fileText), fileName(shownName), category(categoryName), read(*points)
    {
    }

    void Read();

private:
    enum class Layout {
        // longitude, latitude, name, split by line as the files before
        // header lines were.
        Lines,
        // The same columns as fields of a tab or semicolon file.
        Fields,
        Header,
    };

    enum class Start { Layout, Refused, Title };

    void SkipBlankLines();
    // Decides the layout from the first record after any title lines; false
    // when the file is refused.
    bool FindLayout();
    Start LayoutAt(const CsvScanner::Mark& first);
    void ReadRecords();
    void ReadLineRecord();
    void ReadFieldRecord();
    // Adds the point, or the reason why there is none.
    void TakePoint(int line, const CsvDegrees& longitude, const CsvDegrees& latitude, const QString& name);
    void Skip(int line, const char* reason) { read.skipped.append({line, QString::fromUtf8(reason)}); }
    QString DefaultName() const
    {
        // One arg call: a category's name may hold "%2".
        return QString::fromUtf8(UnnamedPointName).arg(category, QString::number(recordNumber));
    }
    bool DecimalComma() const { return separator != u','; }
    void RefuseNotDegrees();

    QStringView text;
    CsvScanner scanner;
    const QString& fileName;
    const QString& category;
    CategoryPoints& read;

    Layout layout = Layout::Lines;
    QChar separator = u',';
    CsvColumns columns;
    QStringList columnNames;
    CsvRecord record;
    int recordNumber = 0;
    int numericRecords = 0;
    int outOfRange = 0;
};

void CategoryFileReader::SkipBlankLines()
{
    while (!scanner.AtEnd() && scanner.AtBlankLine())
        scanner.SkipLine();
}

bool CategoryFileReader::FindLayout()
{
    for (;;) {
        SkipBlankLines();
        if (scanner.AtEnd())
            return true;
        const CsvScanner::Mark first = scanner.Here();
        switch (LayoutAt(first)) {
        case Start::Layout:
            return true;
        case Start::Refused:
            return false;
        case Start::Title:
            // Skipped as a record that is no point; the header or the data
            // may follow.
            ++recordNumber;
            Skip(first.line, NoCoordinatesReason);
            break;
        }
    }
}

CategoryFileReader::Start CategoryFileReader::LayoutAt(const CsvScanner::Mark& first)
{
    bool tab = false;
    bool semicolon = false;
    const QChar candidate = SeparatorCandidate(text, first.position, &tab, &semicolon);
    if (!scanner.ReadRecord(candidate, &record)) {
        // Its quote is open: read as data, so that the record is reported.
        scanner.Back(first);
        return Start::Layout;
    }
    QStringList names;
    for (const CsvField& field : record.fields)
        names.append(field.text.trimmed().toString());
    // -8.6, 41.1, "Position 1": two numbers first make a record data, whatever its name.
    const bool numbersFirst = record.fields.size() >= 2 && IsNumber(record.fields[0], candidate != u',') &&
                              IsNumber(record.fields[1], candidate != u',');
    if (!numbersFirst)
        columns = FindCsvColumns(names);
    if (columns.IsHeader()) {
        separator = candidate;
        columnNames = names;
        // "longitude,latitude,name" over lines of the old layout: read on
        // by its rules, so that such files keep their points exactly.
        layout = candidate == u',' && names.size() == 3 && columns.longitude == 0 && columns.latitude == 1 &&
                         columns.name == 2
                     ? Layout::Lines
                     : Layout::Header;
        return Start::Layout;
    }

    // No header: the separator is the one between the first two numbers.
    const qsizetype firstFields = record.fields.size();
    bool data = false;
    for (const QChar trial : {QChar(u'\t'), QChar(u';'), QChar(u',')}) {
        if ((trial == u'\t' && !tab) || (trial == u';' && !semicolon))
            continue;
        scanner.Back(first);
        if (!scanner.ReadRecord(trial, &record))
            continue;
        const bool decimalComma = trial != u',';
        if (record.fields.size() >= 2 && IsNumber(record.fields[0], decimalComma) &&
            IsNumber(record.fields[1], decimalComma)) {
            separator = trial;
            data = true;
            break;
        }
    }
    layout = separator == u',' ? Layout::Lines : Layout::Fields;
    if (data) {
        scanner.Back(first);
        return Start::Layout;
    }
    // An id or code column must never be read as a position.
    if (firstFields >= 3) {
        QStringList quoted;
        for (const QString& name : names)
            quoted.append(Quoted(name));
        read.refusal = QString::fromUtf8(CsvUnknownColumnsMessage).arg(fileName, quoted.join(QLatin1String(", ")));
        return Start::Refused;
    }
    // A title line: the scanner is past it.
    return Start::Title;
}

void CategoryFileReader::TakePoint(int line, const CsvDegrees& longitude, const CsvDegrees& latitude,
                                   const QString& name)
{
    if (longitude.kind == CsvNumber::Missing || latitude.kind == CsvNumber::Missing) {
        Skip(line, NoCoordinatesReason);
        return;
    }
    if (longitude.kind == CsvNumber::NotNumber || latitude.kind == CsvNumber::NotNumber) {
        Skip(line, NotANumberReason);
        return;
    }
    ++numericRecords;
    if (std::abs(longitude.value) > LongitudeLimit || std::abs(latitude.value) > LatitudeLimit) {
        ++outOfRange;
        Skip(line, OutOfRangeReason);
        return;
    }
    CsvPoint point;
    point.longitudeText = longitude.kmlText;
    point.latitudeText = latitude.kmlText;
    point.longitude = longitude.value;
    point.latitude = latitude.value;
    point.name = name;
    point.line = line;
    read.points.append(std::move(point));
}

//   -8.611, 41.146, "Ponto A"
// The name runs to the end of the line, commas included, unless it is
// quoted; after its closing quote the rest of the line is ignored.
void CategoryFileReader::ReadLineRecord()
{
    // ",,": a row that a spreadsheet left empty.
    if (scanner.AtEmptyRow(separator)) {
        scanner.SkipLine();
        return;
    }
    record.Clear();
    const int line = scanner.Line();
    ++recordNumber;
    if (!scanner.ReadFieldOnLine(separator, &record)) {
        scanner.SkipLine();
        Skip(line, UnclosedQuoteReason);
        return;
    }
    if (!scanner.SkipSeparator(separator)) {
        scanner.SkipLine();
        Skip(line, NoCoordinatesReason);
        return;
    }
    if (!scanner.ReadFieldOnLine(separator, &record)) {
        scanner.SkipLine();
        Skip(line, UnclosedQuoteReason);
        return;
    }
    const CsvField first = record.fields[0];
    const CsvField second = record.fields[1];
    const CsvDegrees longitude = ParseCsvDegrees(first.text, first.quoted);
    const CsvDegrees latitude = ParseCsvDegrees(second.text, second.quoted);
    const bool whole = longitude.whole && latitude.whole && !first.quoted && !second.quoted;

    QString name;
    bool ambiguous = false;
    if (!scanner.SkipSeparator(separator)) {
        // -8,6 is as likely a longitude of -8.6 without its latitude.
        ambiguous = whole;
        name = DefaultName();
        scanner.SkipLine();
    } else if (scanner.AtQuoteAfterBlanks(separator)) {
        if (!scanner.ReadQuotedOnLine(&record)) {
            scanner.SkipLine();
            Skip(line, UnclosedQuoteReason);
            return;
        }
        name = record.fields.last().text.toString();
        scanner.SkipLine();
    } else {
        // -8,6, 41.15, "Praia": a decimal comma, or a point at (-8, 6) named "41.15, "Praia""?
        const CsvScanner::Mark nameStart = scanner.Here();
        if (whole && scanner.ReadFieldOnLine(separator, &record))
            ambiguous = IsNumber(record.fields.last(), false);
        scanner.Back(nameStart);
        name = scanner.ReadRestOfLine().toString();
    }
    if (ambiguous && longitude.kind == CsvNumber::Number && latitude.kind == CsvNumber::Number) {
        Skip(line, AmbiguousDecimalCommaReason);
        return;
    }
    TakePoint(line, longitude, latitude, name);
}

void CategoryFileReader::ReadFieldRecord()
{
    const int line = scanner.Line();
    if (!scanner.ReadRecord(separator, &record)) {
        ++recordNumber;
        Skip(line, UnclosedQuoteReason);
        return;
    }
    // ";;;": a row that a spreadsheet left empty.
    if (IsBlankRecord(record))
        return;
    ++recordNumber;
    const auto field = [this](int column) {
        return column >= 0 && column < record.fields.size() ? record.fields[column] : CsvField();
    };
    const auto degrees = [this](const CsvField& f) { return ParseCsvDegrees(f.text, DecimalComma() || f.quoted); };

    if (layout == Layout::Fields) {
        TakePoint(line, degrees(field(0)), degrees(field(1)),
                  record.fields.size() > 2 ? field(2).text.toString() : DefaultName());
        return;
    }
    const QString name = columns.name >= 0 ? field(columns.name).text.toString() : DefaultName();
    if (columns.position < 0) {
        const CsvField longitudeField = field(columns.longitude);
        const CsvField latitudeField = field(columns.latitude);
        const CsvDegrees longitude = degrees(longitudeField);
        const CsvDegrees latitude = degrees(latitudeField);
        // More fields than names, whole numbers where the positions are:
        // decimal commas between commas (-8,6,41,15,Praia) that would put the
        // point at (-8, 6).
        if (separator == u',' && record.fields.size() > columnNames.size() && longitude.whole &&
            latitude.whole && !longitudeField.quoted && !latitudeField.quoted &&
            longitude.kind == CsvNumber::Number && latitude.kind == CsvNumber::Number) {
            Skip(line, AmbiguousDecimalCommaReason);
            return;
        }
        TakePoint(line, longitude, latitude, name);
        return;
    }
    //   "41.15, -8.61": latitude first, as a Geo Point holds them.
    const QStringView position = field(columns.position).text;
    CsvDegrees longitude;
    CsvDegrees latitude;
    if (!position.isEmpty()) {
        const qsizetype comma = position.indexOf(u',');
        if (comma < 0 || position.indexOf(u',', comma + 1) >= 0) {
            latitude.kind = longitude.kind = CsvNumber::NotNumber;
        } else {
            latitude = ParseCsvDegrees(position.first(comma).trimmed(), false);
            longitude = ParseCsvDegrees(position.sliced(comma + 1).trimmed(), false);
        }
    }
    TakePoint(line, longitude, latitude, name);
}

void CategoryFileReader::ReadRecords()
{
    for (;;) {
        SkipBlankLines();
        if (scanner.AtEnd())
            return;
        if (layout == Layout::Lines)
            ReadLineRecord();
        else
            ReadFieldRecord();
    }
}

void CategoryFileReader::RefuseNotDegrees()
{
    if (layout != Layout::Header)
        read.refusal = QString::fromUtf8(CsvNotDegreesWithoutHeaderMessage).arg(fileName);
    else if (columns.position >= 0)
        read.refusal = QString::fromUtf8(CsvNotDegreesInColumnMessage).arg(fileName, columnNames[columns.position]);
    else
        read.refusal = QString::fromUtf8(CsvNotDegreesMessage)
                           .arg(fileName, columnNames[columns.longitude], columnNames[columns.latitude]);
}

void CategoryFileReader::Read()
{
    if (FindLayout())
        ReadRecords();
    // Projected metres or pixels that happen to fall within the limits on a
    // few records would be points in the wrong place: none is taken.
    if (!read.Refused() && outOfRange > 0 && 2 * outOfRange > numericRecords)
        RefuseNotDegrees();
    if (!read.Refused() && read.points.isEmpty())
        read.refusal = QString::fromUtf8(CsvNoPointMessage).arg(fileName);
    if (read.Refused())
        read.points.clear();
}

}  // namespace

CategoryPoints ReadCategoryFile(const QByteArray& fileName, const QString& category)
{
    CategoryPoints read;
    const QString shownName = QFile::decodeName(fileName);
    QFile file(QFile::decodeName(ResolveFileName(fileName)));
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        read.refusal = QString::fromUtf8(CsvUnreadableMessage).arg(shownName, file.errorString());
        return read;
    }
    file.close();
    const QString text = DecodeCsvText(bytes);
    bytes.clear();
    CategoryFileReader(text, shownName, category, &read).Read();
    return read;
}
