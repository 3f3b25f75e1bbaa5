/*
 * Pins two byte-level helpers for KML text, each through a table of inputs and expected outputs.
 * EscapeXmlText replaces &, < and >, while DecodeCharacterReferences turns numeric references into
 * UTF-8 and leaves named ones alone, so the two are not inverses of each other.
 */
#include <QtTest>

#include "kml_text.h"

class KmlTextTest : public QObject {
    Q_OBJECT

private slots:
    void escapesOnlyTheMarkupCharacters_data();
    void escapesOnlyTheMarkupCharacters();
    void decodesCharacterReferencesOnly_data();
    void decodesCharacterReferencesOnly();
};

void KmlTextTest::escapesOnlyTheMarkupCharacters_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("escaped");
    QTest::newRow("plain") << QByteArray("Praia da Rocha") << QByteArray("Praia da Rocha");
    QTest::newRow("ampersand") << QByteArray("Bar & Grill") << QByteArray("Bar &amp; Grill");
    // Escaping does not spot text that is already escaped, so it must be applied once only: the &
    // of "&amp;" becomes "&amp;" and "amp;" follows it.
    QTest::newRow("an entity is escaped again") << QByteArray("&amp;") << QByteArray("&amp;amp;");
    QTest::newRow("each alone: <") << QByteArray("a < b") << QByteArray("a &lt; b");
    QTest::newRow("each alone: >") << QByteArray("a > b") << QByteArray("a &gt; b");
    QTest::newRow("element") << QByteArray("</name><x>") << QByteArray("&lt;/name&gt;&lt;x&gt;");
    QTest::newRow("quotes and accents unchanged")
        << QByteArray("'S\xc3\xa3o' \"x\"") << QByteArray("'S\xc3\xa3o' \"x\"");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void KmlTextTest::escapesOnlyTheMarkupCharacters()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, escaped);
    QCOMPARE(EscapeXmlText(text), escaped);
}

void KmlTextTest::decodesCharacterReferencesOnly_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("decoded");
    QTest::newRow("plain") << QByteArray("Praias") << QByteArray("Praias");
    QTest::newRow("leading white space as the converter writes it")
        << QByteArray("&#32;&#9;&#10;Praias&#13;") << QByteArray(" \t\nPraias\r");
    // Hexadecimal E9, in either letter case, and decimal 233 are the same character, two bytes in
    // UTF-8; U+1F600 takes four.
    QTest::newRow("hexadecimal, beyond ASCII, beyond U+FFFF")
        << QByteArray("&#xE9;&#xe9;&#233;&#x1F600;") << QByteArray("\xc3\xa9\xc3\xa9\xc3\xa9\xf0\x9f\x98\x80");
    // "&amp;#32;" stands for the literal text "&#32;", so it must not turn into a space.
    QTest::newRow("named references and escaped ones stay")
        << QByteArray("&amp; &lt; &amp;#32;") << QByteArray("&amp; &lt; &amp;#32;");
    // In order: zero, a surrogate, a value above U+10FFFF, a capital X, no digits, a letter among
    // decimal digits, and no semicolon.
    QTest::newRow("no character stays as written")
        << QByteArray("&#0; &#xD800; &#x110000; &#X41; &#; &#12a; &#32") << QByteArray("&#0; &#xD800; &#x110000; &#X41; &#; &#12a; &#32");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void KmlTextTest::decodesCharacterReferencesOnly()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, decoded);
    QCOMPARE(DecodeCharacterReferences(text), decoded);
}

QTEST_APPLESS_MAIN(KmlTextTest)
#include "kml_text_test.moc"
