#include <QFile>
#include <QStringList>

#include "csv_line.h"
#include "form1.h"
#include "kml_text.h"
#include "platform/file_stamp.h"
#include "platform/quiet_files.h"
#include "platform/tool_run.h"
#include "platform/user_dialogs.h"
#include "texts.h"

namespace {

constexpr int ListedSkippedLines = 10;
// Enough to hold "</kml>" after any white space that an editor adds.
constexpr qint64 KmlTailBytes = 64;
const char Utf8ByteOrderMark[] = "\xEF\xBB\xBF";

// The first seven lines of a new file: the document, the outer folder the
// converter takes its groups from, and an empty folder of its own.
const char* const KmlHeader[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
    "<kml xmlns=\"http://earth.google.com/kml/2.0\">",
    "<Folder>",
    "<name>iGO POI</name>",
    "  <Folder>",
    "    <name>Unnamed</name>",
    "  </Folder>",
};

}  // namespace

bool TForm1::SplitCsvLine()
{
    CsvFields fields;
    const bool split = ::SplitCsvLine(InputLine, &fields);
    LongitudeText = fields.longitude;
    LatitudeText = fields.latitude;
    PointName = fields.name;
    return split;
}

//     <Placemark>
//       <name>Ponto A</name>
//       <description></description>
//       <Point>
//         <coordinates>-8.611,41.146,0</coordinates>
//       </Point>
//     </Placemark>
void TForm1::WritePlacemark()
{
    KmlFile.WriteLine("    <Placemark>");
    KmlFile.WriteJoinedLine({"      <name>", EscapeXmlText(PointName), "</name>"});
    KmlFile.WriteLine("      <description></description>");
    KmlFile.WriteLine("      <Point>");
    KmlFile.WriteJoinedLine({"        <coordinates>", EscapeXmlText(LongitudeText), ",",
                             EscapeXmlText(LatitudeText), ",0</coordinates>"});
    KmlFile.WriteLine("      </Point>");
    KmlFile.WriteLine("    </Placemark>");
}

bool TForm1::FolderUnchanged() const
{
    if (FilePresent("igo.db") != (UpdateMode != 0))
        return false;
    if (KmlFileNameForTool() != KmlFileName)
        return false;
    if (UpdateMode == 0)
        return true;
    // A second decode (by hand, or by another program) rewrites the file
    // whole and closes its document again: what is appended after "</kml>"
    // never reaches the database.
    return StampOf(KmlFileName) == cutKml &&
           !FileTail(KmlFileName, KmlTailBytes).trimmed().endsWith("</kml>");
}

bool TForm1::WriteCategories(QString* reason)
{
    // In update mode the file is the decoded database cut open at its end;
    // its groups stay first and the categories follow them.
    if (UpdateMode != 0) {
        KmlFile.OpenForAppending(KmlFileName);
    } else {
        KmlFile.Create(KmlFileName);
        for (const char* line : KmlHeader)
            KmlFile.WriteLine(line);
    }

    int skippedCount = 0;
    QStringList skippedEntries;
    for (qint32 i = 0; i < CategoryCount; ++i) {
        InputLine.clear();
        KmlFile.WriteLine("  <Folder>");
        KmlFile.WriteJoinedLine({"    <name>", EscapeXmlText(CategoryNames[i]), "</name>"});
        CsvFileName = CategoryNames[i] + ".csv";
        CsvFile.OpenSavedTextForReading(CsvFileName);
        int lineNumber = 0;
        while (!CsvFile.AtEnd()) {
            InputLine = CsvFile.ReadLine();
            ++lineNumber;
            if (lineNumber == 1 && InputLine.startsWith(Utf8ByteOrderMark))
                InputLine.remove(0, 3);
            if (InputLine.isEmpty())
                continue;
            if (!SplitCsvLine()) {
                ++skippedCount;
                if (skippedEntries.size() < ListedSkippedLines) {
                    skippedEntries.append(QString::fromUtf8(SkippedLineEntry)
                                              .arg(QString::fromLocal8Bit(CsvFileName))
                                              .arg(lineNumber));
                }
                continue;
            }
            WritePlacemark();
        }
        KmlFile.WriteLine("  </Folder>");
        CsvFile.Close();
    }
    KmlFile.WriteLine("</Folder>");
    KmlFile.WriteLine("</kml>");
    KmlFile.Close();
    if (KmlFile.Failed()) {
        *reason = KmlFile.FailureReason();
        return false;
    }

    if (skippedCount > 0) {
        QStringList lines{QString::fromUtf8(SkippedLinesMessage).arg(skippedCount)};
        lines += skippedEntries;
        dialogs.ShowMessage(lines.join(QLatin1Char('\n')));
    }
    return true;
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
        close();
        return;
    }

    QString reason;
    if (!ReplaceRepeatedCategories(&reason)) {
        dialogs.ShowMessage(QString::fromUtf8(KmlWriteFailedMessage).arg(reason));
        close();
        return;
    }
    if (!WriteCategories(&reason)) {
        UndoKmlWrite();
        dialogs.ShowMessage(QString::fromUtf8(KmlWriteFailedMessage).arg(reason));
        close();
        return;
    }
    dialogs.ShowMessage(QString::fromUtf8(KmlWrittenMessage));
    RunEncoder();
    close();
}

void TForm1::RunEncoder()
{
    ToolRun encoder(toolProgram, QStringLiteral("e"));
    encoder.Start();
    dialogs.WaitForTool(encoder, QString::fromUtf8(ConvertButtonHint), true);
    if (encoder.Succeeded()) {
        dialogs.ShowMessage(QString::fromUtf8(SuccessMessage));
        return;
    }
    QString message = QString::fromUtf8(ConversionFailedMessage);
    const QString lastLine = encoder.LastOutputLine();
    if (!lastLine.isEmpty())
        message += QLatin1Char('\n') + lastLine;
    dialogs.ShowMessage(message);
}
