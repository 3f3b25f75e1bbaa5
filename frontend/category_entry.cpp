/*
 * Asks how many categories there are, then for the name of each, and looks for the CSV file that
 * belongs to each name. Count and names go straight into the form's fields, which Button1Click
 * later reads to load the files and write the groups. Copies taken at the start undo an entry that
 * repeats a name, while a missing file ends the run.
 */
#include <QDir>
#include <QStringList>

#include <algorithm>
#include <iterator>

#include "category_name.h"
#include "form1.h"
#include "platform/number_text.h"
#include "platform/quiet_files.h"
#include "platform/user_dialogs.h"
#include "texts.h"

void TForm1::Button3Click()
{
    // A second entry would drop the first list without a word.
    if (CategoryCount > 0 && !dialogs.AskYesNo(QString::fromUtf8(ReplaceEntryQuestion)))
        return;
    const qint32 earlierCount = CategoryCount;
    QByteArray earlierNames[kMaxCategories];
    // All slots are copied, not just those in use, because the loop below overwrites CategoryNames
    // in place before a repeated name can show up.
    std::copy(std::begin(CategoryNames), std::end(CategoryNames), std::begin(earlierNames));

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
        // Keeps i - 1 inside the array: 0, -3 or kMaxCategories + 1 all become 0, the loops below
        // do nothing, and Button1Click returns at once.
        CategoryCount = count >= 1 && count <= kMaxCategories ? count : 0;
    }

    dialogs.ShowMessage(QString::fromUtf8(NamingRuleMessage));
    for (qint32 i = 1; i <= CategoryCount; ++i) {
        const QByteArray prompt = QByteArray(NamePrompt) + IntToStr(i);
        CategoryNames[i - 1] = dialogs.InputBox(QString::fromUtf8(NameCaption),
                                                QString::fromUtf8(prompt), QString()).toLocal8Bit();
        // One name twice would store its points twice (or ask twice about
        // one group): the entry ends, and the earlier list stays in force.
        const QString typed = QString::fromLocal8Bit(CategoryNames[i - 1]);
        // Only slots filled in this entry are compared: for i = 3, slots 0 and 1 against slot 2.
        for (qint32 earlier = 0; earlier < i - 1; ++earlier) {
            if (SameCategoryName(QString::fromLocal8Bit(CategoryNames[earlier]), typed)) {
                dialogs.ShowMessage(QString::fromUtf8(CategoryTwiceMessage).arg(typed));
                CategoryCount = earlierCount;
                std::copy(std::begin(earlierNames), std::end(earlierNames), std::begin(CategoryNames));
                return;
            }
        }
    }

    qint32 present = 0;
    QStringList missing;
    for (qint32 i = 0; i < CategoryCount; ++i) {
        const QByteArray fileName = CategoryFileName(CategoryNames[i]);
        if (FilePresent(fileName)) {
            ++present;
        } else {
            const QString shown = QLatin1Char('"') + QString::fromLocal8Bit(fileName) + QLatin1Char('"');
            if (!missing.contains(shown))
                missing.append(shown);
        }
    }
    // With no categories both sides are 0, so the run goes on.
    if (present != CategoryCount) {
        // One arg call fills both places, so a "%2" inside a file name stays plain text.
        const QString detail =
            QString::fromUtf8(MissingFilesDetail)
                .arg(missing.join(QStringLiteral(", ")), QDir::toNativeSeparators(QDir::currentPath()));
        dialogs.ShowMessage(QString::fromUtf8(MissingFilesMessage) + QStringLiteral("\n\n") + detail);
        EndRun();
    }
}
