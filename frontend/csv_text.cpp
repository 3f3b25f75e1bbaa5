#include "csv_text.h"

#include <QStringDecoder>

namespace {

constexpr char EndOfFileMark = 26;

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F. The five bytes that
// it leaves undefined map to the control characters of their value, as
// Windows itself converts them.
const char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString FromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = byte >= 0x80 && byte < 0xA0 ? Windows1252High[byte - 0x80] : char16_t(byte);
    }
    return text;
}

}  // namespace

QString DecodeCsvText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE);
        QString text = decoder.decode(bytes);
        const qsizetype end = text.indexOf(QChar(EndOfFileMark));
        if (end >= 0)
            text.truncate(end);
        return text;
    }
    QByteArrayView text(bytes);
    const qsizetype end = text.indexOf(EndOfFileMark);
    if (end >= 0)
        text = text.first(end);
    // The decoder drops a leading byte-order mark itself. A file that begins
    // with one says it is UTF-8, whatever bytes it holds further on.
    QStringDecoder utf8(QStringConverter::Utf8);
    QString decoded = utf8.decode(text);
    if (!utf8.hasError() || text.startsWith("\xEF\xBB\xBF"))
        return decoded;
    return FromWindows1252(text);
}
