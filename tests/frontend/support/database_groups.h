#ifndef FAROVI_TESTS_DATABASE_GROUPS_H
#define FAROVI_TESTS_DATABASE_GROUPS_H

#include <QByteArray>
#include <QStringList>

// The POI groups of the database of the working directory as the real
// converter decodes them (in a scratch copy, so that no file here changes),
// one text per group: its name, then each point as name@longitude,latitude
// with three decimals ("Praias: Ponto A@-8.611,41.146; Ponto B@..."). A
// database that cannot be decoded gives one text that says so.
QStringList DatabaseGroups();

// The text between open and close on a line of the KML the converter
// writes, its markup unescaped ("<name>Bar &amp; Sol</name>" gives
// "Bar & Sol").
QString TextBetween(const QByteArray& line, const char* open, const char* close);

// Runs the real converter with the command letter in the working directory;
// true when it ended with exit code 0.
bool RunTool(const char* command);

#endif
