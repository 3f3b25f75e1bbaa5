// Farovi's whole conversion, timed: the main window on the offscreen platform
// with the real dialogs, answered as a user would (count 10, the ten names,
// OK to every message, "Gravar" in the review), first in new-database mode
// and then in update mode over the database the first run made.
//
// Usage: lumtra_bench_frontend LUMTRA DATA WORK [keep]
// Copies DATA/Categoria01.csv to Categoria10.csv into WORK (emptied first),
// runs both modes there with LUMTRA as the converter and prints one line per
// mode (see bench/README.md). With "keep", the KML the front end wrote in
// each mode stays as WORK/kept-new.kml and WORK/kept-update.kml, to compare
// the bytes of two builds.
//   mode=new total=... activate=... decode=... cut=... write=... encode=...
//        stall=... tool_stall=... frames=... frame_gap=... lines=... check=ok
// Times in seconds, stalls and gaps in milliseconds. Exits 1 when a run did
// not end as it should (a dialog missing or unexpected, a wrong row count).

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>

#include "form1.h"
#include "form_start.h"
#include "modal_answerer.h"
#include "platform/qt_dialogs.h"

namespace {

constexpr int CategoryCount = 10;
// The event loop's heartbeat: a gap between two ticks much longer than this
// is time in which the window could not repaint or take input.
constexpr int TickMilliseconds = 5;
const char* const ProgressDialogName = "toolProgressDialog";

QString CategoryName(int i)
{
    return QStringLiteral("Categoria%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

QWidget* ProgressDialogOf(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return nullptr;
    QWidget* window = widget->window();
    return window->objectName() == QLatin1String(ProgressDialogName) ? window : nullptr;
}

// Watches the event loop and the converter's progress dialog for one run of
// the program: how long the loop went without a turn, when each progress
// dialog was open, and how often its busy indicator was painted.
class Watch : public QObject {
public:
    explicit Watch(ModalAnswerer& dialogAnswerer) : answerer(dialogAnswerer)
    {
        clock.start();
        qApp->installEventFilter(this);
        connect(&ticker, &QTimer::timeout, this, &Watch::Tick);
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.start(TickMilliseconds);
        lastTick = clock.nsecsElapsed();
    }
    ~Watch() override { qApp->removeEventFilter(this); }

    double Seconds() const { return double(clock.nsecsElapsed()) / 1e9; }

    struct Interval {
        double opened = 0;
        double closed = 0;
    };
    QList<Interval> dialogs;  // progress dialogs, in order
    double longestStall = 0;  // ms, anywhere in the run
    double longestToolStall = 0;  // ms, while a progress dialog was open
    int frames = 0;  // paints of the busy indicator
    double longestFrameGap = 0;  // ms between two of them, while the tool ran
    int linesShown = 0;  // lines in the output of the last progress dialog

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Paint)
            return false;
        QWidget* dialog = ProgressDialogOf(watched);
        if (dialog == nullptr)
            return false;
        const double now = Seconds();
        if (watched == dialog && type == QEvent::Show) {
            dialogs.append({now, 0});
            lastFrame = -1;
        } else if (watched == dialog && type == QEvent::Hide) {
            if (!dialogs.isEmpty() && dialogs.last().closed == 0)
                dialogs.last().closed = now;
            if (auto* output = dialog->findChild<QPlainTextEdit*>())
                linesShown = output->document()->blockCount();
        } else if (type == QEvent::Paint && qobject_cast<QProgressBar*>(watched) != nullptr) {
            ++frames;
            if (lastFrame >= 0)
                longestFrameGap = qMax(longestFrameGap, (now - lastFrame) * 1000);
            lastFrame = now;
        }
        return false;
    }

private:
    bool DialogOpen() const { return !dialogs.isEmpty() && dialogs.last().closed == 0; }

    void Tick()
    {
        const qint64 now = clock.nsecsElapsed();
        const double gap = double(now - lastTick) / 1e6;
        lastTick = now;
        longestStall = qMax(longestStall, gap);
        if (DialogOpen())
            longestToolStall = qMax(longestToolStall, gap);
        // The answerer keeps a copy of the output at every look; only the
        // latest matters here.
        if (answerer.progressTexts.size() > 1)
            answerer.progressTexts.remove(0, answerer.progressTexts.size() - 1);
    }

    ModalAnswerer& answerer;
    QElapsedTimer clock;
    QTimer ticker;
    qint64 lastTick = 0;
    double lastFrame = -1;
};

struct RunResult {
    double total = 0;
    double activate = 0;
    double decode = 0;
    double cut = 0;
    double write = 0;
    double encode = 0;
    double stall = 0;
    double toolStall = 0;
    int frames = 0;
    double frameGap = 0;
    int lines = 0;
    QString problem;
};

// "OK" on a message box, noting when it was seen and what it said.
ModalAnswerer::Handler NoteAndPressOk(Watch& watch, double* seen, QStringList* texts)
{
    return [&watch, seen, texts](QWidget* dialog) {
        if (seen != nullptr)
            *seen = watch.Seconds();
        QString text;
        PressOk(&text)(dialog);
        texts->append(text);
    };
}

// "Gravar" in the review of the points, noting when it was seen and its heading.
ModalAnswerer::Handler NoteAndStore(Watch& watch, double* seen, QStringList* texts)
{
    return [&watch, seen, texts](QWidget* dialog) {
        *seen = watch.Seconds();
        QString heading;
        PressReviewButton(true, &heading)(dialog);
        texts->append(heading.isEmpty() ? QStringLiteral("(no review)") : heading);
    };
}

// The question whether a category that is already a group of the database
// replaces that group: "Não" keeps both, so the update mode adds every point
// again and the database doubles, as a run with new categories would grow it.
ModalAnswerer::Handler PressNo(QStringList* texts)
{
    return [texts](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (box == nullptr) {
            texts->append(QStringLiteral("(no question)"));
            return;
        }
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::NoRole) {
                button->click();
                return;
            }
        texts->append(QStringLiteral("(no \"Não\" button)"));
    };
}

// One run of the program in the working directory, from its start to the
// end of the conversion.
RunResult RunFarovi(const QString& tool, bool updateMode)
{
    RunResult result;
    QtDialogs dialogs;
    TForm1 form(dialogs);
    form.SetToolProgram(tool);
    ModalAnswerer answerer;
    Watch watch(answerer);
    QStringList texts;
    QStringList expected;

    double updatingSeen = 0, existingSeen = 0, writtenSeen = 0, resultSeen = 0;
    if (updateMode) {
        answerer.Then(NoteAndPressOk(watch, &updatingSeen, &texts));
        answerer.Then(NoteAndPressOk(watch, &existingSeen, &texts));
        expected << QString::fromUtf8(Expected::UpdatingMessage)
                 << QString::fromUtf8(Expected::UpdateModeMessage);
    }
    const double started = watch.Seconds();
    if (!ShowAndActivate(form) || !form.isVisible()) {
        result.problem = QStringLiteral("the window did not come up");
        return result;
    }
    const double activated = watch.Seconds();

    answerer.Then(TypeAndEnter(QString::number(CategoryCount)));
    answerer.Then(NoteAndPressOk(watch, nullptr, &texts));
    for (int i = 0; i < CategoryCount; ++i)
        answerer.Then(TypeAndEnter(CategoryName(i)));
    expected << QString::fromUtf8(Expected::NamingRuleMessage);
    form.Button3->click();

    if (updateMode)
        for (int i = 0; i < CategoryCount; ++i)
            answerer.Then(PressNo(&texts));
    answerer.Then(NoteAndStore(watch, &writtenSeen, &texts));
    answerer.Then(NoteAndPressOk(watch, &resultSeen, &texts));
    expected << QString::fromUtf8(Expected::ReviewHeading)
             << QString::fromUtf8(Expected::SuccessMessage);
    const double convertPressed = watch.Seconds();
    form.Button1->click();

    result.total = resultSeen - started;
    result.activate = activated - started;
    result.write = writtenSeen - convertPressed;
    // The decoder starts before "Actualização POIs:" is shown; a small
    // database is decoded before that message is answered, and then no
    // progress dialog comes up for it.
    const qsizetype toolRuns = watch.dialogs.size();
    if (toolRuns == 1 || (updateMode && toolRuns == 2)) {
        if (updateMode) {
            const double decoded = toolRuns == 2 ? watch.dialogs.first().closed : updatingSeen;
            result.decode = decoded - updatingSeen;
            result.cut = existingSeen - decoded;
        }
        result.encode = watch.dialogs.last().closed - watch.dialogs.last().opened;
    } else {
        result.problem = QStringLiteral("%1 progress dialogs").arg(toolRuns);
    }
    result.stall = watch.longestStall;
    result.toolStall = watch.longestToolStall;
    result.frames = watch.frames;
    result.frameGap = watch.longestFrameGap;
    result.lines = watch.linesShown;
    // The result's second line (what the database holds) is checked by the
    // tests; here only the message itself.
    if (!texts.isEmpty())
        texts.last() = texts.last().section(QLatin1Char('\n'), 0, 0);
    if (texts != expected)
        result.problem = QStringLiteral("messages: ") + texts.join(QStringLiteral(" | "));
    else if (answerer.Pending() != 0)
        result.problem = QStringLiteral("%1 dialogs never came").arg(answerer.Pending());
    else if (form.isVisible())
        result.problem = QStringLiteral("the window stayed open");
    return result;
}

// Groups and labels in igo.db, or -1 each when it cannot be read.
QPair<qint64, qint64> DatabaseCounts()
{
    QPair<qint64, qint64> counts{-1, -1};
    sqlite3* db = nullptr;
    if (sqlite3_open_v2("igo.db", &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        qint64* targets[] = {&counts.first, &counts.second};
        const char* const queries[] = {"select count(*) from WPOIGLOUP_V1",
                                       "select count(*) from WPOILABEL_V1"};
        for (int i = 0; i < 2; ++i) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, queries[i], -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                *targets[i] = sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
        }
    }
    sqlite3_close(db);
    return counts;
}

qint64 LineCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 lines = 0;
    while (!file.atEnd()) {
        const QByteArray block = file.read(1 << 20);
        lines += block.count('\n');
    }
    return lines;
}

void Print(const char* mode, const RunResult& r)
{
    std::printf("mode=%s total=%.3f activate=%.3f decode=%.3f cut=%.3f write=%.3f encode=%.3f "
                "stall=%.1f tool_stall=%.1f frames=%d frame_gap=%.1f lines=%d check=%s\n",
                mode, r.total, r.activate, r.decode, r.cut, r.write, r.encode, r.stall, r.toolStall,
                r.frames, r.frameGap, r.lines, r.problem.isEmpty() ? "ok" : "FAILED");
    if (!r.problem.isEmpty())
        std::fprintf(stderr, "%s: %s\n", mode, qPrintable(r.problem));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Farovi"));
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList arguments = QApplication::arguments();
    const bool keep = arguments.size() == 5 && arguments[4] == QLatin1String("keep");
    if (arguments.size() != 4 && !keep) {
        std::fprintf(stderr, "usage: %s LUMTRA DATA WORK [keep]\n", qPrintable(arguments.value(0)));
        return 2;
    }
    const QString tool = QFileInfo(arguments[1]).absoluteFilePath();
    const QDir data(arguments[2]);
    const QString work = QFileInfo(arguments[3]).absoluteFilePath();

    QDir(work).removeRecursively();
    if (!QDir().mkpath(work)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(work));
        return 2;
    }
    qint64 csvLines = 0;
    for (int i = 0; i < CategoryCount; ++i) {
        const QString name = CategoryName(i) + QStringLiteral(".csv");
        if (!QFile::copy(data.filePath(name), QDir(work).filePath(name))) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(data.filePath(name)));
            return 2;
        }
        csvLines += LineCount(data.filePath(name));
    }
    QDir::setCurrent(work);

    bool ok = true;
    for (const bool updateMode : {false, true}) {
        RunResult result = RunFarovi(tool, updateMode);
        const qint64 runs = updateMode ? 2 : 1;
        const QPair<qint64, qint64> counts = DatabaseCounts();
        if (result.problem.isEmpty() && counts != qMakePair(runs * CategoryCount, runs * csvLines)) {
            result.problem = QStringLiteral("igo.db holds %1 groups and %2 labels, expected %3 and %4")
                                 .arg(counts.first)
                                 .arg(counts.second)
                                 .arg(runs * CategoryCount)
                                 .arg(runs * csvLines);
        }
        Print(updateMode ? "update" : "new", result);
        if (keep) {
            // In update mode the cut leaves the file as "igo.kml".
            const QString written = QDir::current().entryList({QStringLiteral("igo.kml")}, QDir::Files).value(0);
            QFile::copy(written, updateMode ? QStringLiteral("kept-update.kml") : QStringLiteral("kept-new.kml"));
        }
        ok = ok && result.problem.isEmpty();
    }
    return ok ? 0 : 1;
}
