#ifndef FAROVI_TOOL_RUN_H
#define FAROVI_TOOL_RUN_H

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

// The converter's program: "lumtra" ("lumtra.exe" on Windows) in
// programDirectory, else the first on PATH; empty when neither is found.
QString FindToolProgram(const QString& programDirectory);
// The converter next to this program's own executable, else on PATH.
QString FindToolProgram();

// One run of the converter with a single command letter ("d" or "e"). The
// child inherits the front end's working directory, where the tool works on
// its fixed file names; it is not handed the directory's name, which need
// not be valid text (a folder unpacked from another system). Its standard
// output and error are read as one stream of lines.
// Signals come from the event loop, so whoever waits for the run must keep
// events flowing (a modal dialog or a local event loop).
class ToolRun : public QObject {
    Q_OBJECT

public:
    // A line longer than this is cut (and ends in "…"); older lines than the
    // last kMaxKeptLines are dropped. A tool that prints one endless line or
    // lines without end cannot fill the memory or stall the window.
    static constexpr int kMaxLineLength = 1000;
    static constexpr int kMaxKeptLines = 2000;
    // After Stop, how long the tool has to end before it is killed.
    static constexpr int kStopGraceMs = 5000;

    ToolRun(const QString& program, const QString& command, QObject* parent = nullptr);
    // A run still going is killed: callers wait for the end first.
    ~ToolRun() override;

    // Starts the program; false when it could not be started (no program
    // found, not executable, ...), which counts as an ended, failed run.
    bool Start();
    // Asks a running tool to end (terminate), and kills it when it is still
    // running kStopGraceMs later. The end is reported by finished() as usual.
    void Stop();

    bool IsRunning() const { return state == State::Running; }
    // The run could not be started at all.
    bool FailedToStart() const { return state == State::FailedToStart; }
    // Ended by itself with exit code 0. A tool that finished its work before
    // a Stop reached it has succeeded all the same.
    bool Succeeded() const;
    // Stop was called and the run did not succeed.
    bool WasStopped() const { return stopRequested && state == State::Ended && !succeeded; }
    bool StopRequested() const { return stopRequested; }
    // The last kMaxKeptLines lines read, without their line ends.
    const QStringList& OutputLines() const { return lines; }
    // The last line that is not empty, or an empty text when there is none.
    QString LastOutputLine() const;

signals:
    void lineRead(const QString& line);
    // From the encoder's "SerializePoi(<written>/<total>)" lines.
    void pointsWritten(int written, int total);
    // Emitted once, when a started run has ended and all its output is read.
    void finished();

private:
    enum class State { NotStarted, Running, Ended, FailedToStart };

    void ReadOutput();
    void TakeLine(const QByteArray& line, bool cut);
    void End(int exitCode, QProcess::ExitStatus exitStatus);

    QProcess process;
    QTimer killTimer;
    QString program;
    QString command;
    // The start of the line being read, at most the bytes of kMaxLineLength
    // characters; the rest of an overlong line is skipped up to its end.
    QByteArray pending;
    bool pendingCut = false;
    QStringList lines;
    State state = State::NotStarted;
    bool succeeded = false;
    bool stopRequested = false;
};

// The counts of an encoder progress line "SerializePoi(<written>/<total>)";
// false for any other line.
bool ParsePointsWritten(const QString& line, int* written, int* total);

#endif
