#include <QLabel>

#include "form1.h"
#include "platform/quiet_files.h"
#include "platform/tool_run.h"
#include "platform/user_dialogs.h"
#include "texts.h"

void TForm1::FormActivate()
{
    KmlFileName = "iGO.kml";
    CategoryCount = 0;
    UpdateMode = 0;
    if (FilePresent("igo.db")) {
        UpdateMode = 1;
        ToolRun decoder(toolProgram, QStringLiteral("d"));
        decoder.Start();
        dialogs.ShowMessage(QString::fromUtf8(UpdatingMessage));
        dialogs.WaitForTool(decoder, QString::fromUtf8(UpdatingMessage), false);
        // Cutting a stale or empty igo.kml would have the encoder write it
        // over the database, and every point stored there would be lost.
        if (!decoder.Succeeded()) {
            dialogs.ShowMessage(QString::fromUtf8(DecodeFailedMessage));
            close();
            return;
        }
        TrimDecodedKml();
        dialogs.ShowMessage(QString::fromUtf8(UpdateModeMessage));
    }
    Panel1->setText(QString::fromUtf8(UpdateMode == 1 ? PanelUpdateCaption : PanelNewDatabaseCaption));
}

// The decoder starts every group's closing line with two spaces, so the first
// line that begins with "</Fold" closes the outer folder; it and the "</kml>"
// after it are dropped.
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
            ScratchFile.Flush();
        }
    }
    OldKmlFile.Close();
    ScratchFile.Close();
    EraseFileQuietly("igo.kml");
    RenameFileQuietly("lixo.kml", "igo.kml");
}
