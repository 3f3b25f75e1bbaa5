#include "platform/tool_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
const char* const kToolFileName = "lumtra.exe";
#else
const char* const kToolFileName = "lumtra";
#endif

// Enough bytes for kMaxLineLength characters in any encoding the tool may use
// (UTF-8 takes at most four bytes for one).
constexpr qsizetype kMaxPendingBytes = qsizetype(ToolRun::kMaxLineLength) * 4;

#ifdef _WIN32
// True when this process has a console (a test program started from one);
// Farovi itself, a GUI program, has none.
bool HasConsole()
{
    DWORD processes[1];
    return GetConsoleProcessList(processes, 1) != 0;
}

// Windows has no terminate signal for a console program: the converter ends
// cleanly, rolling back, on CTRL_BREAK, which reaches only the processes of
// a console, and of them only those of a process group. So the converter is
// started in a group of its own (its id is the converter's process id), on
// this process's console when there is one, else on a new, hidden console.
void StartInGroupOfItsOwn(QProcess::CreateProcessArguments* arguments)
{
    arguments->flags |= CREATE_NEW_PROCESS_GROUP;
    if (!HasConsole()) {
        arguments->flags &= ~DWORD(CREATE_NO_WINDOW);
        arguments->flags |= CREATE_NEW_CONSOLE;
        arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        arguments->startupInfo->wShowWindow = SW_HIDE;
    }
}

BOOL WINAPI IgnoreConsoleEvent(DWORD)
{
    return TRUE;
}

// Sends CTRL_BREAK to the group of the converter started by
// StartInGroupOfItsOwn. Without a console of its own this process attaches
// to the converter's for the call: only a process of the console may send.
void SendBreak(qint64 processId)
{
    const DWORD group = DWORD(processId);
    if (HasConsole()) {
        GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, group);
        return;
    }
    if (!AttachConsole(group))
        return;
    // This process is not of the group, but while attached it is of the
    // console: it must not be ended by an event of it either. The handler
    // stays, as the event is delivered after the call returns.
    SetConsoleCtrlHandler(IgnoreConsoleEvent, TRUE);
    GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, group);
    FreeConsole();
}
#endif

}  // namespace

QString FindToolProgram(const QString& programDirectory)
{
    const QFileInfo beside(QDir(programDirectory), QString::fromLatin1(kToolFileName));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(QStringLiteral("lumtra"));
}

QString FindToolProgram()
{
    return FindToolProgram(QCoreApplication::applicationDirPath());
}

// Accepts only a whole line of this form: "SerializePoi(3/10)" gives 3 and 10. "(0/0)", "(12/10)"
// and numbers too big for an int are refused, and then written and total keep their values.
bool ParsePointsWritten(const QString& line, int* written, int* total)
{
    static const QRegularExpression pattern(QStringLiteral("^SerializePoi\\((\\d+)/(\\d+)\\)$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return false;
    bool writtenOk = false;
    bool totalOk = false;
    const int writtenCount = match.captured(1).toInt(&writtenOk);
    const int totalCount = match.captured(2).toInt(&totalOk);
    if (!writtenOk || !totalOk || totalCount <= 0 || writtenCount > totalCount)
        return false;
    *written = writtenCount;
    *total = totalCount;
    return true;
}

ToolRun::ToolRun(const QString& toolProgram, const QString& toolCommand, QObject* parent)
    : QObject(parent), program(toolProgram), command(toolCommand)
{
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    connect(&process, &QProcess::readyReadStandardOutput, this, &ToolRun::ReadOutput);
    connect(&process, &QProcess::finished, this, &ToolRun::End);
#ifdef _WIN32
    process.setCreateProcessArgumentsModifier(StartInGroupOfItsOwn);
#endif
    killTimer.setSingleShot(true);
    connect(&killTimer, &QTimer::timeout, this, [this] {
        if (process.state() != QProcess::NotRunning)
            process.kill();
    });
}

ToolRun::~ToolRun()
{
    // Kills without the grace period of Stop, and waits so that the process is gone before its
    // QProcess is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
}

bool ToolRun::Start()
{
    // A repeated call starts nothing and repeats the outcome of the first.
    if (state != State::NotStarted)
        return state == State::Running || state == State::Ended;
    if (program.isEmpty()) {
        state = State::FailedToStart;
        return false;
    }
    process.setProgram(program);
    process.setArguments({command});
    // Set before the start, because End ignores a finish that arrives in any other state.
    state = State::Running;
    process.start();
    if (!process.waitForStarted(-1)) {
        state = State::FailedToStart;
        return false;
    }
    return true;
}

void ToolRun::Stop()
{
    if (state != State::Running || stopRequested)
        return;
    stopRequested = true;
#ifdef _WIN32
    // terminate() would post WM_CLOSE, which a console program never sees;
    // the kill (TerminateProcess) only follows after the grace time.
    SendBreak(process.processId());
#else
    process.terminate();
#endif
    killTimer.start(kStopGraceMs);
}

bool ToolRun::Succeeded() const
{
    return state == State::Ended && succeeded;
}

QString ToolRun::LastOutputLine() const
{
    // Searches backwards among the kept lines, past blank ones.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (!lines[i].trimmed().isEmpty())
            return lines[i];
    }
    return QString();
}

// Only the new bytes are looked at, and of a line no more than its first
// kMaxPendingBytes are kept: a tool printing megabytes without a line break
// costs one pass over them.
void ToolRun::ReadOutput()
{
    const QByteArray data = process.readAllStandardOutput();
    const char* next = data.constData();
    const char* const end = next + data.size();
    while (next < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(next, '\n', size_t(end - next)));
        const char* partEnd = lineEnd != nullptr ? lineEnd : end;
        const qsizetype room = kMaxPendingBytes - pending.size();
        const qsizetype partSize = partEnd - next;
        pending.append(next, qMin(room, partSize));
        if (partSize > room)
            pendingCut = true;
        if (lineEnd == nullptr)
            break;
        TakeLine(pending, pendingCut);
        pending.clear();
        pendingCut = false;
        next = lineEnd + 1;
    }
}

void ToolRun::TakeLine(const QByteArray& line, bool cut)
{
    QByteArrayView bytes(line);
    if (!cut && bytes.endsWith('\r'))
        bytes.chop(1);
#ifdef _WIN32
    // The converter writes UTF-8 to a pipe; the local 8-bit encoding of
    // Windows is the ANSI code page.
    QString text = QString::fromUtf8(bytes);
#else
    QString text = QString::fromLocal8Bit(bytes);
#endif
    if (cut || text.size() > kMaxLineLength) {
        qsizetype keep = kMaxLineLength - 1;
        if (text.at(keep - 1).isHighSurrogate())
            --keep;
        text.truncate(keep);
        text += QChar(0x2026);
    }
    lines.append(text);
    if (lines.size() > kMaxKeptLines)
        lines.removeFirst();
    emit lineRead(text);
    int written = 0;
    int total = 0;
    if (ParsePointsWritten(text, &written, &total))
        emit pointsWritten(written, total);
}

void ToolRun::End(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (state != State::Running)
        return;
    killTimer.stop();
    // Output may still be unread when the process ends; it has to be fetched before the unfinished
    // line is taken.
    ReadOutput();
    // The tool ends some messages without a line break.
    if (!pending.isEmpty() || pendingCut) {
        TakeLine(pending, pendingCut);
        pending.clear();
        pendingCut = false;
    }
    // A tool that was killed or crashed has no NormalExit, whatever its exit code.
    succeeded = exitStatus == QProcess::NormalExit && exitCode == 0;
    // Result and state are set before the signal, so that its slots see a run that has ended.
    state = State::Ended;
    emit finished();
}
