#include "platform/tool_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

#ifdef _WIN32
const char* const ToolFileName = "lumtra.exe";
#else
const char* const ToolFileName = "lumtra";
#endif

}  // namespace

QString FindToolProgram(const QString& programDirectory)
{
    const QFileInfo beside(QDir(programDirectory), QString::fromLatin1(ToolFileName));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(QStringLiteral("lumtra"));
}

QString FindToolProgram()
{
    return FindToolProgram(QCoreApplication::applicationDirPath());
}

ToolRun::ToolRun(const QString& program, const QString& command, QObject* parent)
    : QObject(parent), program(program), command(command)
{
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    connect(&process, &QProcess::readyReadStandardOutput, this, &ToolRun::ReadOutput);
    connect(&process, &QProcess::finished, this, &ToolRun::End);
}

ToolRun::~ToolRun()
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
}

bool ToolRun::Start()
{
    if (state != State::NotStarted)
        return state == State::Running || state == State::Ended;
    if (program.isEmpty()) {
        state = State::FailedToStart;
        return false;
    }
    process.setProgram(program);
    process.setArguments({command});
    process.setWorkingDirectory(QDir::currentPath());
    state = State::Running;
    process.start();
    if (!process.waitForStarted(-1)) {
        state = State::FailedToStart;
        return false;
    }
    return true;
}

bool ToolRun::Succeeded() const
{
    return state == State::Ended && succeeded;
}

QString ToolRun::LastOutputLine() const
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (!lines[i].trimmed().isEmpty())
            return lines[i];
    }
    return QString();
}

void ToolRun::ReadOutput()
{
    pending += process.readAllStandardOutput();
    qsizetype start = 0;
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n', start)) {
        TakeLine(pending.mid(start, end - start));
        start = end + 1;
    }
    pending.remove(0, start);
}

void ToolRun::TakeLine(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    const QString text = QString::fromLocal8Bit(line);
    lines.append(text);
    emit lineRead(text);
}

void ToolRun::End(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (state != State::Running)
        return;
    ReadOutput();
    // The tool ends some messages without a line break.
    if (!pending.isEmpty()) {
        TakeLine(pending);
        pending.clear();
    }
    succeeded = exitStatus == QProcess::NormalExit && exitCode == 0;
    state = State::Ended;
    emit finished();
}
