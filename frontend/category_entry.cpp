/*
 * Asks for the number of categories and a name for each, then checks that every name has its .csv
 * file in the current directory. If one is missing, it lists the absent files and closes the form.
 * The count and names stay in the form, where Button1Click and WriteCategories take them up; a
 * count of 0 makes Button1Click do nothing.
 */
#include <QDir>
#include <QStringList>

#include "form1.h"
#include "platform/number_text.h"
#include "platform/quiet_files.h"
#include "platform/user_dialogs.h"
#include "texts.h"

void TForm1::Button3Click()
{
    InputLine = dialogs.InputBox(QString::fromUtf8(CountCaption), QString::fromUtf8(CountPrompt),
                                 QString()).toLocal8Bit();
    if (InputLine.isEmpty()) {
        CategoryCount = 0;
    } else {
        qint32 count = 0;
        // A count that is no integer ends the entry here: the earlier count
        // and names stay in force.
        if (!StrToInt(InputLine, &count)) {
            dialogs.ShowError(
                QString::fromUtf8(InvalidIntegerMessage).arg(QString::fromLocal8Bit(InputLine)));
            return;
        }
        // A number outside 1 to MaxCategories becomes 0 without a message, which keeps the index
        // into CategoryNames in range.
        CategoryCount = count >= 1 && count <= MaxCategories ? count : 0;
    }

    dialogs.ShowMessage(QString::fromUtf8(NamingRuleMessage));
    for (qint32 i = 1; i <= CategoryCount; ++i) {
        const QByteArray prompt = QByteArray(NamePrompt) + IntToStr(i);
        CategoryNames[i - 1] = dialogs.InputBox(QString::fromUtf8(NameCaption),
                                                QString::fromUtf8(prompt), QString()).toLocal8Bit();
    }

    qint32 present = 0;
    QStringList missing;
    for (qint32 i = 0; i < CategoryCount; ++i) {
        const QByteArray fileName = CategoryNames[i] + ".csv";
        if (FilePresent(fileName)) {
            ++present;
        } else {
            const QString shown = QLatin1Char('"') + QString::fromLocal8Bit(fileName) + QLatin1Char('"');
            // A name entered twice is listed once, though each entry counts toward present.
            if (!missing.contains(shown))
                missing.append(shown);
        }
    }
    if (present != CategoryCount) {
        const QString detail =
            QString::fromUtf8(MissingFilesDetail)
                .arg(missing.join(QStringLiteral(", ")), QDir::toNativeSeparators(QDir::currentPath()));
        dialogs.ShowMessage(QString::fromUtf8(MissingFilesMessage) + QStringLiteral("\n\n") + detail);
        close();
    }
}
