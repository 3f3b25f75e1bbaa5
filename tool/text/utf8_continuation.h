#ifndef LUMTRA_TEXT_UTF8_CONTINUATION_H
#define LUMTRA_TEXT_UTF8_CONTINUATION_H

// A byte 80 to BF, which in UTF-8 only continues a character that an earlier
// byte started: readers of a UTF-8 text count characters and cut it at the
// other bytes.
inline bool IsUtf8Continuation(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0xBF;
}

#endif
