#ifndef LUMTRA_TESTS_HEX_TEXT_H
#define LUMTRA_TESTS_HEX_TEXT_H

#include <string>

// Texts shown as hex for test expectations and failure messages, where the
// units themselves are the point: "0041 D83D " for UTF-16, "41 C3 " for bytes.
std::string Hex(const std::u16string& text);
std::string Hex(const std::string& text);

#endif
