/*
 * Turns the database of the working directory into short texts: the real converter decodes a
 * scratch copy, and the KML it writes is read line by line. The reader goes by the exact
 * indentation, not by XML structure, so it fits only the converter's own layout.
 */
#include "database_groups.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "work_dir.h"

namespace {

QString Unescaped(QString text)
{
    // &amp; comes last: undone first, "&amp;lt;" would become "&lt;" and then "<".
    return text.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
}

}  // namespace

QString TextBetween(const QByteArray& line, const char* open, const char* close)
{
    const qsizetype start = line.indexOf(open) + qsizetype(qstrlen(open));
    return Unescaped(QString::fromUtf8(line.mid(start, line.indexOf(close) - start)));
}

namespace {

QString PointText(const QString& name, double longitude, double latitude)
{
    return QString("%1@%2,%3").arg(name).arg(longitude, 0, 'f', 3).arg(latitude, 0, 'f', 3);
}

bool RunToolIn(const QString& directory, const char* command)
{
    QProcess tool;
    tool.setWorkingDirectory(directory);
    tool.start(ToolPath(), {QString::fromLatin1(command)});
    return tool.waitForFinished(120000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

}  // namespace

bool RunTool(const char* command)
{
    return RunToolIn(QDir::currentPath(), command);
}

QStringList DatabaseGroups()
{
    QTemporaryDir scratch;
    if (!QFile::copy("igo.db", scratch.filePath("igo.db")) || !RunToolIn(scratch.path(), "d"))
        return {"(no database that decodes)"};
    QFile kml(scratch.filePath("igo.kml"));
    if (!kml.open(QIODevice::ReadOnly))
        return {"(no igo.kml decoded)"};
    QStringList groups;
    QStringList points;
    QString pointName;
    const auto endGroup = [&] {
        // Points belong to the group named last, so they are added when the next group name or the
        // end of the file comes.
        if (!groups.isEmpty())
            groups.last() += points.join("; ");
        points.clear();
    };
    for (const QByteArray& line : CrLfLines(kml.readAll())) {
        // Four spaces mark a group and six a point; the prefixes cannot be confused, since "<"
        // must follow the spaces.
        if (line.startsWith("    <name>")) {
            endGroup();
            groups.append(TextBetween(line, "<name>", "</name>") + ": ");
        } else if (line.startsWith("      <name>")) {
            pointName = TextBetween(line, "<name>", "</name>");
        } else if (line.startsWith("        <coordinates>")) {
            // "-8.611,41.146,0</coordinates>" splits in three; the third part is not used.
            const QList<QByteArray> numbers = line.mid(line.indexOf('>') + 1).split(',');
            points.append(PointText(pointName, numbers.value(0).toDouble(), numbers.value(1).toDouble()));
        }
    }
    endGroup();
    return groups;
}
