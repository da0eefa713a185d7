#include "platform/text_encoding.h"
#include <QStringDecoder>
#include <array>
#include <cstring>

namespace platform {

namespace {

// Bytes 0x80 to 0x9F; the five the code page leaves undefined map to the control character of the
// same number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a character, or -1 when the code page has none.
int byteOf(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == u) return static_cast<int>(0x80 + i);
    return -1;
}

} // namespace

bool startsWithByteOrderMark(const char* data, qsizetype size) {
    return size >= 3 && std::memcmp(data, kUtf8ByteOrderMark, 3) == 0;
}

QString decodeSingleByte(const char* data, qsizetype size) {
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        out[i] = QChar(b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : char16_t(b));
    }
    return text;
}

bool encodeSingleByte(const QString& text, QByteArray& out) {
    out.resize(text.size());
    char* p = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = byteOf(text[i].unicode());
        if (b < 0) return false;
        p[i] = static_cast<char>(b);
    }
    return true;
}

QString decodeUtf8(const char* data, qsizetype size) {
    // Qt's plain conversion drops a mark at the start of whatever it is given, which here is a
    // value's first character, not the file's mark.
    if (!startsWithByteOrderMark(data, size)) return QString::fromUtf8(data, size);
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(data, size));
}

QString decodeText(const char* data, qsizetype size, bool utf8) {
    return utf8 ? decodeUtf8(data, size) : decodeSingleByte(data, size);
}

QByteArray encodeFileText(const QString& text) {
    QByteArray bytes;
    if (encodeSingleByte(text, bytes)) return bytes;
    return QByteArray(kUtf8ByteOrderMark) + text.toUtf8();
}

QString decodeFileText(const QByteArray& bytes) {
    const bool utf8 = startsWithByteOrderMark(bytes);
    const qsizetype skip = utf8 ? 3 : 0;
    return decodeText(bytes.constData() + skip, bytes.size() - skip, utf8);
}

QByteArray encodeFileLines(const QStringList& lines) {
    QByteArray out;
    QByteArray line;
    for (const QString& l : lines) {
        if (!encodeSingleByte(l, line)) return QByteArray(kUtf8ByteOrderMark) + encodeUtf8Lines(lines);
        out += line;
        out += "\r\n";
    }
    return out;
}

QByteArray encodeUtf8Lines(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines) {
        out += l.toUtf8();
        out += "\r\n";
    }
    return out;
}

QByteArray encodeForPeer(const QString& text) {
    QByteArray bytes;
    if (encodeSingleByte(text, bytes)) return bytes;
    return text.toUtf8();
}

} // namespace platform
