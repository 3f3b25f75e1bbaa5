#ifndef FAROVI_KML_TEXT_H
#define FAROVI_KML_TEXT_H

#include <QByteArray>

// text with "&", "<" and ">" written as "&amp;", "&lt;" and "&gt;", every
// other byte unchanged. Names and CSV fields go into the KML this way, so
// that no typed text can open or close an element.
QByteArray EscapeXmlText(const QByteArray& text);

// text with every character reference ("&#32;", "&#xE9;") written as the
// UTF-8 of its character, every other byte unchanged (also "&amp;" and a
// reference to no character, such as "&#0;"). The converter writes the
// white space that begins a name this way, so that its reader keeps it.
QByteArray DecodeCharacterReferences(const QByteArray& text);

#endif
