#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <memory>

#include "category_name.h"
#include "csv_reader.h"
#include "decoded_layout.h"
#include "form1.h"
#include "kml_count.h"
#include "kml_text.h"
#include "platform/busy_cursor.h"
#include "platform/file_names.h"
#include "platform/file_stamp.h"
#include "platform/quiet_files.h"
#include "platform/tool_run.h"
#include "platform/user_dialogs.h"
#include "review_data.h"
#include "texts.h"
#include "tool_warnings.h"
#include "working_files.h"

namespace {

constexpr int kListedSkippedRecords = 10;
// Enough to hold "</kml>" after any white space that an editor adds.
constexpr qint64 kKmlTailBytes = 64;

// After the document's start in a new file: an empty folder of its own
// before the categories.
const char* const kEmptyGroup[] = {
    DecodedLayout::kGroupStart,
    "    <name>Unnamed</name>",
    DecodedLayout::kGroupEnd,
};

QString CountText(int count, const char* one, const char* many)
{
    return count == 1 ? QString::fromUtf8(one) : QString::fromUtf8(many).arg(count);
}

// The success message's second line: what the database holds now, and where.
QString DatabaseContent(const KmlCount& count)
{
    const QString database = QDir::current().absoluteFilePath(QFile::decodeName(ResolveFileName(kDatabaseFile)));
    return QString::fromUtf8(DatabaseContentLine)
        .arg(CountText(count.Groups(), OneGroup, GroupCount), CountText(count.Points(), OnePoint, PointCount),
             QDir::toNativeSeparators(database));
}

}  // namespace

//     <Placemark>
//       <name>Ponto A</name>
//       <description></description>
//       <Point>
//         <coordinates>-8.611,41.146,0</coordinates>
//       </Point>
//     </Placemark>
void TForm1::WritePlacemark(TextFile& file, const CsvPoint& point)
{
    LongitudeText = point.longitudeText;
    LatitudeText = point.latitudeText;
    PointName = point.name.toUtf8();
    using namespace DecodedLayout;
    file.WriteLine(kPlacemarkStart);
    file.WriteJoinedLine({kPointNameStart, EscapeXmlText(PointName), kNameEnd});
    file.WriteLine(kNoDescription);
    file.WriteLine(kPointStart);
    file.WriteJoinedLine({kCoordinatesStart, EscapeXmlText(LongitudeText), ",", EscapeXmlText(LatitudeText),
                          kCoordinatesTail});
    file.WriteLine(kPointEnd);
    file.WriteLine(kPlacemarkEnd);
}

bool TForm1::DatabaseUnchanged() const
{
    return DatabaseStateNow() == decodedDatabase;
}

bool TForm1::FolderUnchanged() const
{
    if (FilePresent(kDatabaseFile) != (UpdateMode != 0) || !DatabaseUnchanged())
        return false;
    if (KmlFileNameForTool() != KmlFileName)
        return false;
    if (UpdateMode == 0)
        return true;
    // A second decode (by hand, or by another program) rewrites the file
    // whole and closes its document again: what is appended after "</kml>"
    // never reaches the database.
    return StampOf(KmlFileName) == cutKml &&
           !FileTail(KmlFileName, kKmlTailBytes).trimmed().endsWith(DecodedLayout::kDocumentEnd);
}

bool TForm1::WriteCategories(QString* reason)
{
    BusyCursor writing;
    // In update mode the file is the decoded database cut open at its end;
    // its groups stay first and the categories follow them.
    if (UpdateMode != 0) {
        KmlFile.OpenForAppending(KmlFileName);
    } else {
        kmlOfThisRun = true;
        KmlFile.Create(KmlFileName);
        for (const char* line : DecodedLayout::kDocumentStart)
            KmlFile.WriteLine(line);
        for (const char* line : kEmptyGroup)
            KmlFile.WriteLine(line);
    }

    for (qint32 i = 0; i < CategoryCount; ++i) {
        if (writtenInPlace.value(i))
            continue;
        KmlFile.WriteLine(DecodedLayout::kGroupStart);
        KmlFile.WriteJoinedLine({DecodedLayout::kGroupNameStart, EscapeXmlText(CategoryNames[i]), DecodedLayout::kNameEnd});
        for (const CsvPoint& point : CategoryFiles[i].points)
            WritePlacemark(KmlFile, point);
        KmlFile.WriteLine(DecodedLayout::kGroupEnd);
    }
    KmlFile.WriteLine(DecodedLayout::kFolderEnd);
    KmlFile.WriteLine(DecodedLayout::kDocumentEnd);
    KmlFile.Close();
    RecordInLock();
    writing.End();
    if (KmlFile.Failed()) {
        *reason = KmlFile.FailureReason();
        return false;
    }
    return true;
}

bool TForm1::ReadCategoryFiles()
{
    BusyCursor reading;
    CategoryFiles.clear();
    for (qint32 i = 0; i < CategoryCount; ++i) {
        CsvFileName = CategoryFileName(CategoryNames[i]);
        CategoryFiles.append(ReadCategoryFile(CsvFileName, QString::fromLocal8Bit(CategoryNames[i])));
        if (CategoryFiles.last().Refused()) {
            reading.End();
            dialogs.ShowMessage(CategoryFiles.last().refusal);
            return false;
        }
    }
    return true;
}

// A file that went away or became unreadable since the entry would give no
// points, and a group replaced by it would lose its own.
bool TForm1::CategoryFilesReadable()
{
    // Looked at, not opened: a named pipe would block until its writer came.
    for (qint32 i = 0; i < CategoryCount; ++i) {
        const QByteArray name = CategoryFileName(CategoryNames[i]);
        const QFileInfo file(QFile::decodeName(ResolveFileName(name)));
        const char* why = !file.exists()   ? MissingFileReason
                          : file.isDir()    ? NotAFileReason
                          : !file.isReadable() ? NotReadableReason
                                               : nullptr;
        if (why != nullptr) {
            dialogs.ShowMessage(QString::fromUtf8(CsvUnreadableMessage)
                                    .arg(QFile::decodeName(name), QString::fromUtf8(why)));
            return false;
        }
    }
    return true;
}

bool TForm1::ShowSkippedRecords()
{
    int skippedCount = 0;
    QStringList lines;
    for (qint32 i = 0; i < CategoryFiles.size(); ++i) {
        const QString fileName = QString::fromLocal8Bit(CategoryNames[i] + ".csv");
        for (const CsvSkippedRecord& skipped : CategoryFiles[i].skipped) {
            // One arg call: a file name may hold "%2".
            if (++skippedCount <= kListedSkippedRecords)
                lines.append(QString::fromUtf8(SkippedRecordEntry)
                                 .arg(fileName, QString::number(skipped.line), skipped.reason));
        }
    }
    if (skippedCount == 0)
        return true;
    lines.prepend(CountText(skippedCount, OneSkippedRecordMessage, SkippedRecordsMessage));
    if (skippedCount > kListedSkippedRecords)
        lines.append(QString::fromUtf8(MoreSkippedRecords).arg(skippedCount - kListedSkippedRecords));
    return dialogs.AskContinue(lines.join(QLatin1Char('\n')));
}

// The cut file gets back its length, so that it ends with the last group as
// before; a new file written in part is of no use to anyone.
void TForm1::UndoKmlWrite()
{
    if (UpdateMode != 0)
        QFile::resize(QFile::decodeName(KmlFileName), cutKml.size);
    else
        EraseFileQuietly(KmlFileName);
}

void TForm1::Button1Click()
{
    if (CategoryCount == 0)
        return;

    if (!FolderUnchanged()) {
        dialogs.ShowMessage(QString::fromUtf8(FolderChangedMessage));
        EndRun();
        return;
    }
    if (!CategoryFilesReadable()) {
        EndRun();
        return;
    }

    if (!ReadCategoryFiles() || !ShowSkippedRecords()) {
        EndRun();
        return;
    }
    // The database's groups as decoded, read once before any is replaced:
    // what the replace questions count and the review shows.
    QString reason;
    if (!ReadDatabaseGroups(&reason)) {
        dialogs.ShowMessage(QString::fromUtf8(KmlWriteFailedMessage).arg(reason));
        EndRun();
        return;
    }
    if (!ReplaceRepeatedCategories(&reason)) {
        dialogs.ShowMessage(QString::fromUtf8(KmlWriteFailedMessage).arg(reason));
        EndRun();
        return;
    }
    if (!WriteCategories(&reason)) {
        UndoKmlWrite();
        dialogs.ShowMessage(QString::fromUtf8(KmlWriteFailedMessage).arg(reason));
        EndRun();
        return;
    }
    QList<ReviewCategory> categories;
    for (qint32 i = 0; i < CategoryCount; ++i) {
        categories.append({QString::fromLocal8Bit(CategoryNames[i]),
                           QString::fromLocal8Bit(CategoryNames[i] + ".csv"), CategoryFiles[i]});
    }
    // Voltar ends the run as Cancelar does: the files of this run go and the
    // user's are put back when the window closes.
    if (!dialogs.ReviewPoints(MakeReviewData(categories, DatabaseGroups.Groups(), ReplacedGroups))) {
        dialogs.ShowMessage(QString::fromUtf8(CancelledMessage));
        EndRun();
        return;
    }
    // The user may have taken long over the review: a database copied in
    // meanwhile would be overwritten with the groups decoded at start-up.
    if (!DatabaseUnchanged()) {
        dialogs.ShowMessage(QString::fromUtf8(FolderChangedMessage));
        EndRun();
        return;
    }
    RunEncoder();
    EndRun();
}

namespace {

// The converter's report of a database that another program holds: SQLite's
// "database is locked", or, on Windows, the file opened by another program.
bool DatabaseHeldByAnother(const ToolRun& encoder)
{
    const QString line = encoder.LastOutputLine();
    return line.contains(QLatin1String("(code 5)")) ||
           line.contains(QLatin1String("open in another program"));
}

}  // namespace

// The groups and points of the file are counted on a thread of their own
// while the tool runs: for a file of a million points that takes about as
// long as writing it, which the window would otherwise spend frozen.
// A database held by another program is offered again as often as the user
// asks, as long as it is still the one decoded.
void TForm1::RunEncoder()
{
    KmlCount count;
    const std::unique_ptr<QThread> counting(QThread::create([&count, name = KmlFileName] { count.CountFile(name); }));
    counting->start();
    for (;;) {
        QStringList skippedIn;
        int namesCut = 0;
        int descriptionsCut = 0;
        ToolRun encoder(toolProgram, QStringLiteral("e"));
        connect(&encoder, &ToolRun::lineRead, this, [&](const QString& line) {
            QString folder;
            if (SkippedPlacemarkFolder(line, &folder))
                skippedIn.append(folder);
            const CutText cut = CutTextOf(line);
            namesCut += cut == CutText::Name;
            descriptionsCut += cut == CutText::Description;
        });
        const bool started = encoder.Start();
        if (started)
            dialogs.WaitForTool(encoder, QString::fromUtf8(ConvertButtonHint), true);
        counting->wait();
        if (!started) {
            dialogs.ShowMessage(QString::fromUtf8(ToolNotFoundMessage));
            return;
        }
        if (encoder.Succeeded()) {
            stored = true;
            for (const QString& folder : skippedIn)
                count.TakeOffSkipped(folder);
            QStringList lines{QString::fromUtf8(SuccessMessage), DatabaseContent(count)};
            if (namesCut > 0)
                lines.append(CountText(namesCut, OneNameCut, NamesCut));
            if (descriptionsCut > 0)
                lines.append(CountText(descriptionsCut, OneDescriptionCut, DescriptionsCut));
            if (!kmlCopies.isEmpty())
                lines.append(CopiesKeptLines());
            if (encoder.StopRequested())
                lines.append(QString::fromUtf8(CancelTooLateLine));
            dialogs.ShowMessage(lines.join(QLatin1Char('\n')));
            return;
        }
        if (encoder.WasStopped()) {
            dialogs.ShowMessage(QString::fromUtf8(CancelledMessage));
            return;
        }
        if (DatabaseHeldByAnother(encoder)) {
            if (!dialogs.AskRetry(QString::fromUtf8(DatabaseBusyMessage))) {
                dialogs.ShowMessage(QString::fromUtf8(CancelledMessage));
                return;
            }
            if (DatabaseUnchanged())
                continue;
            dialogs.ShowMessage(QString::fromUtf8(FolderChangedMessage));
            return;
        }
        QString message = QString::fromUtf8(ConversionFailedMessage);
        const QString lastLine = encoder.LastOutputLine();
        if (!lastLine.isEmpty())
            message += QLatin1Char('\n') + lastLine;
        dialogs.ShowMessage(message);
        return;
    }
}
