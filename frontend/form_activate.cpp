#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include "form1.h"
#include "decoded_layout.h"
#include "platform/busy_cursor.h"
#include "platform/file_names.h"
#include "platform/file_move_over.h"
#include "platform/quiet_files.h"
#include "platform/tool_run.h"
#include "platform/user_dialogs.h"
#include "texts.h"
#include "working_files.h"

namespace {

QString FailureOf(const QByteArray& name, const TextFile& file)
{
    return QFile::decodeName(name) + QStringLiteral(": ") + file.FailureReason();
}

// Why the decoder gave no file to cut: stopped by the user, or failed with
// the reason it printed last.
QString DecodeFailure(const ToolRun& decoder)
{
    if (decoder.WasStopped())
        return QString::fromUtf8(CancelledMessage);
    QString message = QString::fromUtf8(DecodeFailedMessage);
    const QString lastLine = decoder.LastOutputLine();
    if (!lastLine.isEmpty())
        message += QLatin1Char('\n') + lastLine;
    return message;
}

}  // namespace

QByteArray TForm1::KmlFileNameForTool()
{
    const QByteArray existing = ExistingFileNameAsTheToolFindsIt(kToolKmlFile);
    return existing.isEmpty() ? QByteArray(kNewKmlFile) : existing;
}

void TForm1::FormActivate()
{
    KmlFileName = kNewKmlFile;
    CategoryCount = 0;
    UpdateMode = 0;
    // Started from a menu the program may work in a folder the user did not
    // choose; the panel tells which.
    Panel1->setToolTip(QDir::toNativeSeparators(QDir::currentPath()));
    // A database that cannot be written is no absent one: a new one would be
    // made beside it, or the update would fail at its very end.
    // One that may be written but does not open is held by another program
    // (on Windows, one that has it open without sharing): it may be closed.
    const QFileInfo database(QFile::decodeName(ExistingFileNameAsTheToolFindsIt(kDatabaseFile)));
    while (database.isFile() && !FilePresent(kDatabaseFile)) {
        if (!database.isWritable()) {
            dialogs.ShowMessage(QString::fromUtf8(DatabaseReadOnlyMessage));
            EndRun();
            return;
        }
        if (!dialogs.AskRetry(QString::fromUtf8(DatabaseBusyMessage))) {
            EndRun();
            return;
        }
    }
    // Before the decoder writes igo.kml, and before a new iGO.kml is made
    // over a file the user left under that name.
    if (!SetAsideUserKml()) {
        EndRun();
        return;
    }
    // What the database is now (absent, in new-database mode) is what the
    // conversion will be made for.
    decodedDatabase = DatabaseStateNow();
    if (FilePresent(kDatabaseFile)) {
        UpdateMode = 1;
        ToolRun decoder(toolProgram, QStringLiteral("d"));
        if (!decoder.Start()) {
            dialogs.ShowMessage(QString::fromUtf8(ToolNotFoundMessage));
            EndRun();
            return;
        }
        kmlOfThisRun = true;
        dialogs.ShowMessage(QString::fromUtf8(UpdatingMessage));
        dialogs.WaitForTool(decoder, QString::fromUtf8(UpdatingMessage), false);
        RecordInLock();
        // Cutting a stale or empty igo.kml would have the encoder write it
        // over the database, and every point stored there would be lost.
        if (!decoder.Succeeded()) {
            dialogs.ShowMessage(DecodeFailure(decoder));
            EndRun();
            return;
        }
        KmlFileName = KmlFileNameForTool();
        QString reason;
        BusyCursor cutting;
        const bool trimmed = TrimDecodedKml(&reason);
        cutting.End();
        if (!trimmed) {
            dialogs.ShowMessage(QString::fromUtf8(UpdatePreparationFailedMessage).arg(reason));
            EndRun();
            return;
        }
        dialogs.ShowMessage(QString::fromUtf8(UpdateModeMessage));
    } else {
        // A KML file left in the folder under another spelling is the one
        // the converter will read: it is the one to write.
        KmlFileName = KmlFileNameForTool();
    }
    Panel1->setText(QString::fromUtf8(UpdateMode == 1 ? PanelUpdateCaption : PanelNewDatabaseCaption));
}

// The decoder starts every group's closing line with two spaces, so the first
// line that begins with "</Fold" closes the outer folder; it and the "</kml>"
// after it are dropped.
// The copied lines are not flushed one by one: a system call per line made
// the cut most of an update's time (seconds of a frozen window for a large
// database). Closing the scratch file, at the cut or at the end, writes it
// out before it takes the name igo.kml.
// A short copy must never take the decoded file's place: with a full disk it
// held only the first groups, and the encoder then stored those alone.
bool TForm1::TrimDecodedKml(QString* reason)
{
    if (!OldKmlFile.OpenForReading(KmlFileName)) {
        *reason = FailureOf(KmlFileName, OldKmlFile);
        return false;
    }
    // A leftover that cannot be written (read-only, a directory) is reported,
    // not worked around: nothing of it is touched.
    if (!ScratchFile.Create(kScratchFile)) {
        *reason = FailureOf(kScratchFile, ScratchFile);
        OldKmlFile.Close();
        return false;
    }
    bool cut = false;
    while (!OldKmlFile.AtEnd()) {
        const QByteArray line = OldKmlFile.ReadLine();
        if (line.startsWith(DecodedLayout::kOuterFolderEnd)) {
            ScratchFile.Close();
            cut = true;
        } else if (!cut) {
            ScratchFile.WriteLine(line);
        }
    }
    OldKmlFile.Close();
    ScratchFile.Close();
    if (OldKmlFile.Failed() || ScratchFile.Failed()) {
        *reason = OldKmlFile.Failed() ? FailureOf(KmlFileName, OldKmlFile)
                                      : FailureOf(kScratchFile, ScratchFile);
        EraseFileQuietly(kScratchFile);
        return false;
    }
    return PutScratchInPlaceOfKml(kScratchFile, reason);
}

bool TForm1::PutScratchInPlaceOfKml(const QByteArray& scratchName, QString* reason)
{
    QString replaceFailure;
    if (!MoveFileOver(scratchName, KmlFileName, &replaceFailure)) {
        *reason = QFile::decodeName(KmlFileName) + QStringLiteral(": ") + replaceFailure;
        EraseFileQuietly(scratchName);
        return false;
    }
    cutKml = StampOf(KmlFileName);
    RecordInLock();
    return true;
}
