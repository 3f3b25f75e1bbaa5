#ifndef FAROVI_KML_TEXT_H
#define FAROVI_KML_TEXT_H

#include <QByteArray>

// text with "&", "<" and ">" written as "&amp;", "&lt;" and "&gt;", every
// other byte unchanged. Names and CSV fields go into the KML this way, so
// that no typed text can open or close an element.
QByteArray EscapeXmlText(const QByteArray& text);

#endif
