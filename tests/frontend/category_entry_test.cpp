/*
 * Clicks the category button of the main form with every dialog answered from a script, then
 * checks the stored count and names and what was shown. Each test first puts its CSV files in the
 * current folder and queues its answers, because the click runs through the whole entry at once.
 * After that it reads the form's own fields and the record of dialogs in dialogs->shown. Whether
 * the form is still visible is part of the result: a missing file closes it, while a rejected
 * count, a repeated name or a declined question leaves it open.
 */
#include <QtTest>

#include <QPushButton>

#include <QFile>

#include "form1.h"
#include "form_start.h"
#include "scripted_dialogs.h"
#include "window_test.h"
#include "work_dir.h"

using Kind = ScriptedDialogs::Kind;

class CategoryEntryTest : public WindowTest {
    Q_OBJECT

private slots:
    // Qt Test runs a slot once for each row that the slot of the same name plus _data adds, so the
    // two names must change together.
    void countIsReadWithTheIntegerGrammar_data();
    void countIsReadWithTheIntegerGrammar();
    void namesAreTakenAsTypedAndLookedUpAsCsvFiles_data();
    void namesAreTakenAsTypedAndLookedUpAsCsvFiles();
    void aReadOnlyCsvFileCountsAsMissing();
    void reEntryReplacesTheNames();
    void aRejectedCountKeepsTheEarlierEntry();
    void aSecondEntryAsksBeforeItDropsTheFirst();
    void aNameTwiceIsRefusedAtEntry_data();
    void aNameTwiceIsRefusedAtEntry();
};

namespace {

// The click is delivered before mouseClick returns, so callers can check the outcome on the next
// line without waiting.
void PressCategories(TForm1& form)
{
    QTest::mouseClick(form.Button3, Qt::LeftButton);
}

// Prompts count from 1 although CategoryNames is indexed from 0. A count of 0 gives an empty list,
// which states that no name was asked for.
QStringList NamePrompts(int count)
{
    QStringList prompts;
    for (int i = 1; i <= count; ++i)
        prompts.append(QString("Nome da Categoria %1").arg(i));
    return prompts;
}

}  // namespace

// The count column is what CategoryCount must hold afterwards, not the number typed. Text that is
// no integer is rejected with an error; an integer outside 1 to 10 is accepted silently and gives
// 0 categories.
void CategoryEntryTest::countIsReadWithTheIntegerGrammar_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("rejected");
    QTest::addColumn<int>("count");

    QTest::newRow("3") << false << "3" << false << 3;
    QTest::newRow("leading spaces") << false << " 4" << false << 4;
    // The $ prefix marks hexadecimal, so $A is 10, the highest count allowed.
    QTest::newRow("hexadecimal") << false << "$A" << false << 10;
    QTest::newRow("10") << false << "10" << false << 10;
    // Spaces are skipped only in front of the number: " 4" is read as 4, but "4 " is an error.
    QTest::newRow("trailing space") << false << "4 " << true << 0;
    QTest::newRow("x") << false << "x" << true << 0;
    QTest::newRow("in words") << false << "quatro" << true << 0;
    QTest::newRow("0") << false << "0" << false << 0;
    QTest::newRow("-1") << false << "-1" << false << 0;
    QTest::newRow("11") << false << "11" << false << 0;
    // As a signed 32-bit integer, $FFFFFFFF has every bit set and is -1, so it ends at 0 like the
    // row above for -1.
    QTest::newRow("negative hexadecimal") << false << "$FFFFFFFF" << false << 0;
    // An empty answer is no error, unlike other text without digits: it counts as 0, and so does
    // Cancel in the next row.
    QTest::newRow("empty") << false << "" << false << 0;
    QTest::newRow("Cancel") << true << "" << false << 0;
}

void CategoryEntryTest::countIsReadWithTheIntegerGrammar()
{
    QFETCH(bool, cancel);
    QFETCH(QString, typed);
    QFETCH(bool, rejected);
    QFETCH(int, count);
    if (cancel)
        dialogs->Cancel();
    else
        dialogs->Type(typed);
    // Files and names for the largest valid count are prepared in every row. A form that asked for
    // too many names would find answers waiting, and the extra prompts would then fail the
    // comparison below.
    for (int i = 1; i <= 10; ++i) {
        WriteFileBytes(QString("Cat%1.csv").arg(i), "");
        dialogs->Type(QString("Cat%1").arg(i));
    }
    QVERIFY(ShowAndActivate(*form));
    PressCategories(*form);

    QCOMPARE(dialogs->shown.first().kind, Kind::Input);
    QCOMPARE(dialogs->shown.first().caption, QString("Categorias de POIs"));
    QCOMPARE(dialogs->shown.first().text, QString("Quantas Categorias a criar? (1 a 10)"));
    QCOMPARE(form->CategoryCount, count);
    // The raw text is kept even when it is rejected, and after Cancel it is empty.
    QCOMPARE(form->InputLine, typed.toLocal8Bit());
    if (rejected) {
        QCOMPARE(dialogs->Errors(), QStringList{QString("'%1' is not a valid integer value.").arg(typed)});
        // The count question and the error are the only two dialogs: neither the naming rule nor a
        // name prompt may follow a rejected count.
        QCOMPARE(dialogs->shown.size(), 2);
    } else {
        QVERIFY(dialogs->Errors().isEmpty());
        // The naming rule is shown even when the count comes out as 0 and no name is asked for.
        QCOMPARE(dialogs->Messages(), QStringList{QString::fromUtf8(Expected::NamingRuleMessage)});
        QCOMPARE(dialogs->shown[1].kind, Kind::Message);
        // The first prompt is the count question, so the name prompts start at index 1 here, but
        // at index 2 in shown, where the naming rule stands between them.
        QCOMPARE(dialogs->Prompts().mid(1), NamePrompts(count));
        for (int i = 2; i < dialogs->shown.size(); ++i)
            QCOMPARE(dialogs->shown[i].caption, QString("Entrada de Categorias:"));
        for (int i = 0; i < count; ++i)
            QCOMPARE(form->CategoryNames[i], QString("Cat%1").arg(i + 1).toLocal8Bit());
    }
    QVERIFY(form->isVisible());
}

void CategoryEntryTest::namesAreTakenAsTypedAndLookedUpAsCsvFiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("names");  // "<cancel>" presses Cancel
    QTest::addColumn<QString>("missing");  // as listed; empty: all present

    QTest::newRow("all present") << QStringList{"Praias.csv", "Museus.csv"}
                                 << QStringList{"Praias", "Museus"} << QString();
    QTest::newRow("one missing") << QStringList{"Praias.csv"} << QStringList{"Praias", "Museus"}
                                 << QString("\"Museus.csv\"");
    QTest::newRow("several missing, listed in order")
        << QStringList{"B.csv"} << QStringList{"A", "B", "C"} << QString("\"A.csv\", \"C.csv\"");
    // The lookup ignores letter case, yet the name is stored as typed: "praias", not "PRAIAS".
    QTest::newRow("other letter case") << QStringList{"PRAIAS.CSV"} << QStringList{"praias"}
                                       << QString();
    QTest::newRow("accented name") << QStringList{QString::fromUtf8("Igrejas e Sés.csv")}
                                   << QStringList{QString::fromUtf8("Igrejas e Sés")} << QString();
    // The extension is added even when the name already ends in it, so "Praias.csv" is looked up
    // as "Praias.csv.csv".
    QTest::newRow("typed with its extension") << QStringList{"Praias.csv"}
                                              << QStringList{"Praias.csv"}
                                              << QString("\"Praias.csv.csv\"");
    QTest::newRow("spaces are part of the name") << QStringList{"Praias.csv"}
                                                 << QStringList{"Praias "}
                                                 << QString("\"Praias .csv\"");
    QTest::newRow("empty name looks for .csv") << QStringList{".csv"} << QStringList{""}
                                               << QString();
    // Cancel at a name prompt does not end the entry: the category still counts, with an empty
    // name, and ".csv" is then looked for.
    QTest::newRow("Cancel gives an empty name") << QStringList{} << QStringList{"<cancel>"}
                                                << QString("\".csv\"");
    // Stored decomposed, as an archive from another system unpacks it.
    QTest::newRow("decomposed file name") << QStringList{QString::fromUtf8("Nazare\xcc\x81.csv")}
                                          << QStringList{QString::fromUtf8("Nazar\xc3\xa9")} << QString();
    QTest::newRow("a directory is no file") << QStringList{"Praias.csv/"}
                                            << QStringList{"Praias"} << QString("\"Praias.csv\"");
}

void CategoryEntryTest::namesAreTakenAsTypedAndLookedUpAsCsvFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, names);
    QFETCH(QString, missing);
    const bool allPresent = missing.isEmpty();
    for (const QString& file : files) {
        // A trailing slash in the files column asks for a directory of that name instead of a
        // file.
        if (file.endsWith('/'))
            QDir().mkdir(file);
        else
            WriteFileBytes(file, "-8.611, 41.146, \"Ponto A\"\r\n");
    }
    // Taken once the row's files exist, and compared at the end: the entry may neither add nor
    // remove anything in the folder, whether or not a file is missing.
    const QStringList before = DirectoryEntries();
    dialogs->Type(QString::number(names.size()));
    for (const QString& name : names) {
        if (name == "<cancel>")
            dialogs->Cancel();
        else
            dialogs->Type(name);
    }
    QVERIFY(ShowAndActivate(*form));
    PressCategories(*form);

    QCOMPARE(form->CategoryCount, int(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        const QString expected = names[i] == "<cancel>" ? QString() : names[i];
        QCOMPARE(form->CategoryNames[i], expected.toLocal8Bit());
    }
    const QStringList messages = dialogs->Messages();
    if (allPresent) {
        QCOMPARE(messages, QStringList{QString::fromUtf8(Expected::NamingRuleMessage)});
        QVERIFY(form->isVisible());
    } else {
        // The message's own text, then a paragraph that names the files and
        // the folder where they were looked for.
        const QString detail = QString::fromUtf8("\n\nEm falta na pasta \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(QDir::currentPath()), missing);
        // The naming rule comes before the names are asked for, so it is shown in this case too;
        // the missing files are reported in one message after it.
        QCOMPARE(messages, (QStringList{QString::fromUtf8(Expected::NamingRuleMessage),
                                        QString::fromUtf8(Expected::MissingFilesMessage) + detail}));
        QVERIFY(!form->isVisible());
    }
    QCOMPARE(DirectoryEntries(), before);
}

void CategoryEntryTest::aReadOnlyCsvFileCountsAsMissing()
{
    if (RunningAsRoot())
        QSKIP("root may write to a read-only file");
    WriteFileBytes("Praias.csv", "");
    // The file exists and can be read, so only a lookup that also wants write access reports it as
    // missing.
    QFile::setPermissions("Praias.csv", QFile::ReadOwner);
    dialogs->Type("1");
    dialogs->Type("Praias");
    QVERIFY(ShowAndActivate(*form));
    PressCategories(*form);
    const QString folder = QDir::toNativeSeparators(QDir::currentPath());
    QCOMPARE(dialogs->Messages().last(), QString::fromUtf8(Expected::MissingFilesMessage) +
                                            "\n\nEm falta na pasta \"" + folder + "\": \"Praias.csv\"");
    QVERIFY(!form->isVisible());
}

void CategoryEntryTest::reEntryReplacesTheNames()
{
    for (const char* name : {"A.csv", "B.csv", "C.csv", "D.csv", "E.csv"})
        WriteFileBytes(name, "");
    // The first click uses "3" and its three names, the second click "2" and its two.
    for (const char* answer : {"3", "A", "B", "C", "2", "D", "E"})
        dialogs->Type(answer);
    // Answers the question that the second click asks before its count prompt; the first click
    // finds no earlier list and asks nothing.
    dialogs->AnswerYesNo(true);
    QVERIFY(ShowAndActivate(*form));
    PressCategories(*form);
    QCOMPARE(form->CategoryCount, 3);
    PressCategories(*form);
    QCOMPARE(dialogs->Questions(), QStringList{QString::fromUtf8("Substituir as categorias já indicadas?")});
    QCOMPARE(form->CategoryCount, 2);
    QCOMPARE(form->CategoryNames[0], QByteArray("D"));
    QCOMPARE(form->CategoryNames[1], QByteArray("E"));
    // The first entry made four prompts, one count and three names, and the second count is the
    // fifth. From index 5 on come the new names, numbered from 1 again.
    QCOMPARE(dialogs->Prompts().mid(5), NamePrompts(2));
    QCOMPARE(dialogs->answersLeft(), 0);
    QVERIFY(form->isVisible());
}

void CategoryEntryTest::aRejectedCountKeepsTheEarlierEntry()
{
    WriteFileBytes("Praias.csv", "");
    WriteFileBytes("Museus.csv", "");
    for (const char* answer : {"2", "Praias", "Museus", "x"})
        dialogs->Type(answer);
    // Agreeing to replace the list is not enough to drop it: the "x" typed next is rejected, and
    // the earlier list must survive that.
    dialogs->AnswerYesNo(true);
    QVERIFY(ShowAndActivate(*form));
    PressCategories(*form);
    PressCategories(*form);
    QCOMPARE(dialogs->Errors(), QStringList{"'x' is not a valid integer value."});
    QCOMPARE(dialogs->shown.last().kind, Kind::Error);
    QCOMPARE(form->CategoryCount, 2);
    QCOMPARE(form->CategoryNames[0], QByteArray("Praias"));
    QCOMPARE(form->CategoryNames[1], QByteArray("Museus"));
    // Only the typed line changes; the count and the names still belong to the first entry.
    QCOMPARE(form->InputLine, QByteArray("x"));
    QVERIFY(form->isVisible());
}

// "Não" to the second entry's question keeps the first list whole: nothing
// more is asked.
void CategoryEntryTest::aSecondEntryAsksBeforeItDropsTheFirst()
{
    WriteFileBytes("Praias.csv", "");
    WriteFileBytes("Museus.csv", "");
    for (const char* answer : {"2", "Praias", "Museus"})
        dialogs->Type(answer);
    dialogs->AnswerYesNo(false);
    QVERIFY(ShowAndActivate(*form));
    PressCategories(*form);
    const int shownBefore = int(dialogs->shown.size());
    PressCategories(*form);
    // Exactly one dialog more, the question itself: after the refusal there is no count prompt and
    // no naming rule.
    QCOMPARE(int(dialogs->shown.size()), shownBefore + 1);
    QCOMPARE(dialogs->Questions(), QStringList{QString::fromUtf8("Substituir as categorias já indicadas?")});
    QCOMPARE(form->CategoryCount, 2);
    QCOMPARE(form->CategoryNames[0], QByteArray("Praias"));
    QCOMPARE(form->CategoryNames[1], QByteArray("Museus"));
    QCOMPARE(dialogs->unansweredQuestions, 0);
    QVERIFY(form->isVisible());
}

// One category named twice in a list, letter case and the storing of accents
// ignored, ends the entry at the second name; the list entered before stays.
void CategoryEntryTest::aNameTwiceIsRefusedAtEntry_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("refused");
    // The same visible name in two encodings: one code point for the accented letter (U+00E9), or
    // a plain e followed by the combining accent U+0301. Compared byte by byte, they would pass as
    // two categories.
    const QString composed = QString::fromUtf8("Nazar\xc3\xa9");
    const QString decomposed = QString::fromUtf8("Nazare\xcc\x81");
    QTest::newRow("the same") << "Praias" << "Praias" << true;
    QTest::newRow("lower case") << "Praias" << "praias" << true;
    QTest::newRow("upper case") << "Praias" << "PRAIAS" << true;
    QTest::newRow("composed, then decomposed") << composed << decomposed << true;
    QTest::newRow("decomposed, then upper case composed") << decomposed << QString::fromUtf8("NAZAR\xc3\x89") << true;
    // The literal is split because a hex escape takes in every hex digit that follows, and the e
    // would become part of it. Lower-casing alone would keep the sharp s; only full case folding
    // makes both names "strasse".
    QTest::newRow("sharp s folds to ss") << QString::fromUtf8("Stra\xc3\x9f" "e") << "STRASSE" << true;
    // Accents are evened out in how they are stored, not removed, so these two names stay apart.
    QTest::newRow("an accent makes another name") << QString::fromUtf8("S\xc3\xa9") << "Se" << false;
    QTest::newRow("one letter more") << "Praias" << "Praia" << false;
}

void CategoryEntryTest::aNameTwiceIsRefusedAtEntry()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, refused);
    // Every name gets its file, so a missing file cannot be what ends the entry.
    WriteFileBytes("Museus.csv", "");
    WriteFileBytes(first + ".csv", "");
    WriteFileBytes(second + ".csv", "");
    WriteFileBytes("Outra.csv", "");
    // A first list, then a second entry that names one category twice.
    for (const QString& answer : {QString("1"), QString("Museus"), QString("3"), first, second, QString("Outra")})
        dialogs->Type(answer);
    dialogs->AnswerYesNo(true);
    QVERIFY(ShowAndActivate(*form));
    PressCategories(*form);
    PressCategories(*form);
    if (refused) {
        // The message quotes the second name as it was typed, not the spelling given first.
        QCOMPARE(dialogs->Messages().last(), QString::fromUtf8("A categoria \"%1\" já foi indicada.").arg(second));
        // Five of the six answers are used up to the repeated name; "Outra" is left because the
        // third prompt never comes.
        QCOMPARE(dialogs->answersLeft(), 1);
        // The new list had already received a name when it was refused, so names must not reach
        // these fields until the whole list is accepted.
        QCOMPARE(form->CategoryCount, 1);
        QCOMPARE(form->CategoryNames[0], QByteArray("Museus"));
    } else {
        QCOMPARE(dialogs->answersLeft(), 0);
        QCOMPARE(form->CategoryCount, 3);
        QCOMPARE(form->CategoryNames[1], second.toLocal8Bit());
    }
    QVERIFY(form->isVisible());
}

// The class with Q_OBJECT is defined in this source file, so moc's output has to be included here,
// after the class, or its meta-object code would be undefined at link time.
QTEST_MAIN(CategoryEntryTest)
#include "category_entry_test.moc"
