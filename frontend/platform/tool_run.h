#ifndef FAROVI_TOOL_RUN_H
#define FAROVI_TOOL_RUN_H

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// The converter's program: "lumtra" ("lumtra.exe" on Windows) in
// programDirectory, else the first on PATH; empty when neither is found.
QString FindToolProgram(const QString& programDirectory);
// The converter next to this program's own executable, else on PATH.
QString FindToolProgram();

// One run of the converter with a single command letter ("d" or "e"), in the
// front end's working directory, where the tool works on its fixed file
// names. Its standard output and error are read as one stream of lines.
// Signals come from the event loop, so whoever waits for the run must keep
// events flowing (a modal dialog or a local event loop).
class ToolRun : public QObject {
    Q_OBJECT

public:
    ToolRun(const QString& program, const QString& command, QObject* parent = nullptr);
    // A run still going is killed: callers wait for the end first.
    ~ToolRun() override;

    // Starts the program; false when it could not be started (no program
    // found, not executable, ...), which counts as an ended, failed run.
    bool Start();

    bool IsRunning() const { return state == State::Running; }
    // Ended by itself with exit code 0.
    bool Succeeded() const;
    // The lines read so far, without their line ends.
    const QStringList& OutputLines() const { return lines; }
    // The last line that is not empty, or an empty text when there is none.
    QString LastOutputLine() const;

signals:
    void lineRead(const QString& line);
    // Emitted once, when a started run has ended and all its output is read.
    void finished();

private:
    enum class State { NotStarted, Running, Ended, FailedToStart };

    void ReadOutput();
    void TakeLine(QByteArray line);
    void End(int exitCode, QProcess::ExitStatus exitStatus);

    QProcess process;
    QString program;
    QString command;
    QByteArray pending;
    QStringList lines;
    State state = State::NotStarted;
    bool succeeded = false;
};

#endif
