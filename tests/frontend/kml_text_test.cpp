/*
 * Checks that EscapeXmlText replaces &, < and > with entities and passes other bytes through, so
 * that names can stand as element text in KML.
 */
#include <QtTest>

#include "kml_text.h"

class KmlTextTest : public QObject {
    Q_OBJECT

private slots:
    void escapesOnlyTheMarkupCharacters_data();
    void escapesOnlyTheMarkupCharacters();
};

void KmlTextTest::escapesOnlyTheMarkupCharacters_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("escaped");
    QTest::newRow("plain") << QByteArray("Praia da Rocha") << QByteArray("Praia da Rocha");
    QTest::newRow("ampersand") << QByteArray("Bar & Grill") << QByteArray("Bar &amp; Grill");
    // The escape does not look for existing entities: the & of &amp; becomes &amp; again, so a
    // reader gets back the exact original text.
    QTest::newRow("an entity is escaped again") << QByteArray("&amp;") << QByteArray("&amp;amp;");
    QTest::newRow("element") << QByteArray("</name><x>") << QByteArray("&lt;/name&gt;&lt;x&gt;");
    // Quotes need no escape outside attributes, and UTF-8 bytes must survive untouched.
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

QTEST_APPLESS_MAIN(KmlTextTest)
#include "kml_text_test.moc"
