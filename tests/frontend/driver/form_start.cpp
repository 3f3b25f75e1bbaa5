/*
 * Shows the main window for a test and waits on it, and builds the expected success text with its
 * counts and database path.
 */
#include "form_start.h"

#include <QDir>
#include <QLabel>
#include <QTest>

#include "form1.h"

bool ShowAndActivate(TForm1& form)
{
    form.show();
    const QString initial = QString::fromUtf8(Expected::PanelInitial);
    // qWaitFor keeps handling events meanwhile, so the activation can run; after 20 seconds
    // without either change the result is false.
    return QTest::qWaitFor([&] { return form.Panel1->text() != initial || !form.isVisible(); },
                           20000);
}

QString Expected::SuccessWithContent(int groups, int points, const QString& databaseName)
{
    const QString groupText = groups == 1 ? QStringLiteral("1 grupo") : QStringLiteral("%1 grupos").arg(groups);
    const QString pointText = points == 1 ? QStringLiteral("1 ponto") : QStringLiteral("%1 pontos").arg(points);
    return QString::fromUtf8(Expected::SuccessMessage) +
           QStringLiteral("\nA base de dados tem agora %1 e %2: \"%3\"")
               .arg(groupText, pointText, QDir::toNativeSeparators(QDir::current().absoluteFilePath(databaseName)));
}
