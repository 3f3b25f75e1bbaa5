#ifndef LUMTRA_TEXT_SCAN_FLOAT_C_H
#define LUMTRA_TEXT_SCAN_FLOAT_C_H

// strtof as in the C locale, whatever the process locale: the same subject
// sequence (leading white space, a sign, decimal or "0x" hexadecimal digits
// with a point and an exponent, "inf", "infinity", "nan", "nan(...)"), the
// same correctly rounded float, infinity for an overflow and zero for an
// underflow, both with the number's sign. *end is set to the first byte after
// the number, or to text when there is none (and 0 is returned). For C
// runtimes without strtof_l, such as Windows'.
float ScanFloatC(const char* text, char** end);

#endif
