#ifndef FAROVI_FORM1_H
#define FAROVI_FORM1_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

#include "csv_reader.h"
#include "decoded_kml.h"
#include "database_state.h"
#include "kml_set_aside.h"
#include "platform/file_stamp.h"
#include "platform/text_file.h"

class FolderLock;
class QLabel;
class QPushButton;
class ToolRun;
class UserDialogs;

// The front end's one window. Its whole work is a fixed sequence run from
// its event handlers: at activation decide between new-database and update
// mode (and, in update mode, have the converter decode igo.db and cut the
// decoded igo.kml open at its end); on "C A T E G O R I A S" ask for up to 10
// categories, each with a CSV file of its name; on "CONVERTER" write them as
// KML folders into iGO.kml and have the converter encode it into igo.db.
// All files are in the working directory. Closing the window ends the program.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxCategories = 10;

    // dialogs must outlive the form.
    explicit TForm1(UserDialogs& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    // The converter that the handlers run; by default FindToolProgram().
    void SetToolProgram(const QString& program) { toolProgram = program; }
    // The folder's lock, which learns of the KML files set aside; it must
    // outlive the form.
    void SetFolderLock(FolderLock* folderLock) { lock = folderLock; }

    // The components, in the form's declared order.
    QLabel* Image1;
    QPushButton* Button1;
    QLabel* Image2;
    QPushButton* Button2;
    QLabel* Image3;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* Button3;
    QLabel* Panel1;

    // "CONVERTER": the conversion; does nothing while no category is entered,
    // else ends the program.
    void Button1Click();
    // "S A I R": closes the window at once.
    void Button2Click();
    // "C A T E G O R I A S": the category entry; may end the program.
    void Button3Click();
    // Runs once, on the window's first activation.
    void FormActivate();
    // Cuts igo.kml just before its first line that begins with "</Fold", so
    // that the KML document is left open for more folders. igo.kml is
    // replaced only by a complete cut; on failure it stays as it was and
    // *reason receives the cause.
    bool TrimDecodedKml(QString* reason);

    // State shared by the handlers for the whole run. Texts are bytes in the
    // local encoding (what typed names become in file names and the KML).
    QByteArray KmlFileName;
    qint32 CategoryCount = 0;
    qint32 UpdateMode = 0;
    QByteArray CategoryNames[kMaxCategories];
    QByteArray InputLine;
    QByteArray CsvFileName;
    QByteArray LongitudeText;
    QByteArray LatitudeText;
    QByteArray PointName;
    QList<CategoryPoints> CategoryFiles;
    // In update mode, the groups of the cut file as the decoder wrote them.
    DecodedKml DatabaseGroups;
    // For each "Sim", the indexes in DatabaseGroups of the groups it replaces.
    QList<QList<qsizetype>> ReplacedGroups;
    TextFile OldKmlFile;
    TextFile ScratchFile;
    TextFile KmlFile;

protected:
    bool event(QEvent* event) override;
    // Leaving with categories entered asks first, unless the program ends by
    // itself; whichever way it ends, the user's KML files are put back.
    void closeEvent(QCloseEvent* event) override;

private:
    // Ends the program after a refusal, a failure, a cancel or the end of
    // the work: no question asked.
    void EndRun();
    // The user's KML files set aside, before anything writes a KML file.
    bool SetAsideUserKml();
    // Once, at the end: the KML that this run decoded, cut or wrote is
    // removed, and unless the run stored its points the user's files get
    // their names back.
    void LeaveFiles();
    // Tells the folder's lock what this run has set aside and whether it has
    // a KML file of its own; after each change to that file.
    void RecordInLock();
    // The database is still the one decoded at start-up (in new-database
    // mode: still absent, or the same non-database it was).
    bool DatabaseUnchanged() const;
    // Every category's CSV file can be opened; otherwise its name and why
    // are shown and false returned.
    bool CategoryFilesReadable();
    // The success message's line about the user's KML files kept aside.
    QString CopiesKeptLines() const;
    void WritePlacemark(TextFile& file, const CsvPoint& point);
    void CreateComponents();
    void CentreOnDesktop();
    void RunEncoder();
    // The KML file that the converter will read: the one it finds for
    // "igo.kml", else a new "iGO.kml".
    static QByteArray KmlFileNameForTool();
    // Reads every category's CSV file into CategoryFiles, one entry per
    // category in the order entered. False, its message shown, when a file
    // is refused: nothing may be written then.
    bool ReadCategoryFiles();
    // Lists the records of the CSV files that gave no point; false when the
    // user chose to stop there.
    bool ShowSkippedRecords();
    // Writes the categories' points (CategoryFiles) into KmlFile; false, with *reason, when a write
    // failed.
    bool WriteCategories(QString* reason);
    // Puts the KML file back as it was before the categories were written.
    void UndoKmlWrite();
    // The files are still those that the mode was decided on: igo.db present
    // exactly when it was, and in update mode the KML file the one the cut
    // left, still open at its end.
    bool FolderUnchanged() const;
    // In update mode, asks for each category named as a group of the cut
    // file (letter case and composition ignored) whether its points replace
    // the group's; a category without points replaces nothing. The first
    // group so chosen gets the category's points in its own place and keeps
    // its name, further groups of the name go (ReplacedGroups names them for
    // each "Sim"); the category is then not
    // written again at the end. False, with *reason, when rewriting the file
    // failed; it then stays as the cut left it.
    bool ReplaceRepeatedCategories(QString* reason);
    // In update mode, reads the groups of the cut file into DatabaseGroups;
    // false, with *reason, when it cannot be read.
    bool ReadDatabaseGroups(QString* reason);
    // groupCategory: for each group (in the file's order) the category whose
    // points take its place, or -1 (kept) or -2 (removed).
    bool ReplaceGroups(const QList<int>& groupCategory, QString* reason);
    // The complete scratch file takes the KML file's name in one replacing
    // rename, so the KML file is always either the old one or the whole new
    // one; the new one is then the cut file. False, with *reason, when the
    // rename failed; the scratch file is then removed.
    bool PutScratchInPlaceOfKml(const QByteArray& scratchName, QString* reason);

    UserDialogs& dialogs;
    QString toolProgram;
    FolderLock* lock = nullptr;
    // The user's KML files moved aside at start-up.
    QList<KmlCopy> kmlCopies;
    // The database as it was at start-up, before the decode.
    DatabaseState decodedDatabase;
    // A KML file of this run's may be in the folder (decoded, cut, written).
    bool kmlOfThisRun = false;
    // The encoder stored the points.
    bool stored = false;
    bool endingByItself = false;
    bool filesLeft = false;
    // Per category entered: its points are written in a replaced group's
    // place, not at the end.
    QList<bool> writtenInPlace;
    // igo.kml as the cut left it.
    FileStamp cutKml;
    bool shownBefore = false;
    bool activationSeen = false;
};

#endif
