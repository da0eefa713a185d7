#pragma once
// The text form of the suite's files. Files come from and go to Windows machines that write one byte
// per character in the Windows-1252 code page, so text that fits is written that way, byte for byte
// as such a peer would (the five bytes the code page leaves undefined stand for the control
// characters of the same number and come back unchanged). Text holding a character outside the
// code page is written as UTF-8 behind a byte-order mark instead, so that nothing is lost or turned
// into "?"; every reader recognises the mark.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

inline constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// True when the bytes begin with the UTF-8 byte-order mark.
bool startsWithByteOrderMark(const char* data, qsizetype size);
inline bool startsWithByteOrderMark(const QByteArray& bytes) {
    return startsWithByteOrderMark(bytes.constData(), bytes.size());
}

// One character per byte by the code page.
QString decodeSingleByte(const char* data, qsizetype size);
// UTF-8 bytes as text; a byte-order mark at their start is the character U+FEFF of the text.
QString decodeUtf8(const char* data, qsizetype size);
inline QString decodeUtf8(const QByteArray& bytes) {
    return decodeUtf8(bytes.constData(), bytes.size());
}
// Bytes of a file in either form (UTF-8 when `utf8`, the mark already skipped).
QString decodeText(const char* data, qsizetype size, bool utf8);
// The code page's bytes of `text`; false (and `out` unspecified) when a character does not fit.
bool encodeSingleByte(const QString& text, QByteArray& out);

// A whole file's text: single-byte when it fits, otherwise the mark and UTF-8.
QByteArray encodeFileText(const QString& text);
// A whole file's bytes: UTF-8 after a mark, otherwise single-byte.
QString decodeFileText(const QByteArray& bytes);
// Lines of one file, each followed by CR LF, in one form for the whole file.
QByteArray encodeFileLines(const QStringList& lines);
// The lines in UTF-8, each followed by CR LF, without the mark: for a file already in that form.
QByteArray encodeUtf8Lines(const QStringList& lines);

// Text for a peer that reads bytes as they come (a mail server): single-byte when it fits,
// otherwise UTF-8 without a mark.
QByteArray encodeForPeer(const QString& text);

} // namespace platform
