#ifndef FAROVI_NUMBER_TEXT_H
#define FAROVI_NUMBER_TEXT_H

#include <QByteArray>
#include <QtGlobal>

// Reads a signed 32-bit integer written as: any number of leading spaces
// (byte 32 only), at most one sign, then decimal digits, or hexadecimal
// digits of either case after "$", "x", "X", "0x" or "0X"; nothing may
// follow the digits. Decimal values must lie within the 32-bit range;
// hexadecimal ones may reach FFFFFFFF, and from 80000000 on they stand for
// negative numbers. Returns false, leaving value alone, for any other text.
bool StrToInt(const QByteArray& text, qint32* value);

// value in decimal, with a leading "-" when negative.
QByteArray IntToStr(qint32 value);

#endif
