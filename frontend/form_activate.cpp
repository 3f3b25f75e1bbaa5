#include <QLabel>

#include "form1.h"
#include "platform/busy_cursor.h"
#include "platform/quiet_files.h"
#include "platform/tool_run.h"
#include "platform/user_dialogs.h"
#include "texts.h"

namespace {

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

void TForm1::FormActivate()
{
    KmlFileName = "iGO.kml";
    CategoryCount = 0;
    UpdateMode = 0;
    if (FilePresent("igo.db")) {
        UpdateMode = 1;
        ToolRun decoder(toolProgram, QStringLiteral("d"));
        if (!decoder.Start()) {
            dialogs.ShowMessage(QString::fromUtf8(ToolNotFoundMessage));
            close();
            return;
        }
        dialogs.ShowMessage(QString::fromUtf8(UpdatingMessage));
        dialogs.WaitForTool(decoder, QString::fromUtf8(UpdatingMessage), false);
        // Cutting a stale or empty igo.kml would have the encoder write it
        // over the database, and every point stored there would be lost.
        if (!decoder.Succeeded()) {
            dialogs.ShowMessage(DecodeFailure(decoder));
            close();
            return;
        }
        BusyCursor cutting;
        TrimDecodedKml();
        cutting.End();
        dialogs.ShowMessage(QString::fromUtf8(UpdateModeMessage));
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
void TForm1::TrimDecodedKml()
{
    OldKmlFile.OpenForReading("igo.kml");
    ScratchFile.Create("lixo.kml");
    bool cut = false;
    while (!OldKmlFile.AtEnd()) {
        const QByteArray line = OldKmlFile.ReadLine();
        if (line.startsWith("</Fold")) {
            ScratchFile.Close();
            cut = true;
        } else if (!cut) {
            ScratchFile.WriteLine(line);
        }
    }
    OldKmlFile.Close();
    ScratchFile.Close();
    EraseFileQuietly("igo.kml");
    RenameFileQuietly("lixo.kml", "igo.kml");
}
