/*
 * Tests the program's text file encoding. Text that fits a single-byte code page is written one
 * byte per character. Any other text turns the whole output into UTF-8 behind a byte order mark.
 * The tests check a byte round trip, the choice of form for single strings, whole files written at
 * once, appended lines, and values that themselves begin with the mark character. Each result is
 * read back through readLines or fromFileBytes.
 */
#include "platform/files.h"
#include "platform/text_encoding.h"
#include "test_support.h"

namespace {

// This path holds characters that have no byte in the code page, so any file containing it must
// take the UTF-8 form.
const QString kOmegaFolder = QStringLiteral("C:\\Daten\\") + QChar(0x3A9) + QStringLiteral("\\") +
                             QChar(0x6587) + QChar(0x4EF6) + QStringLiteral("\\");

TEST(TextEncoding, EveryByteReadsAndWritesBackUnchanged) {
    // Every byte value from 0 to 255 appears once, in order, so index b of the decoded text is the
    // character for byte b.
    QByteArray all(256, 0);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    const QString text = platform::decodeSingleByte(all.constData(), all.size());
    QByteArray back;
    // Every decoded character came from a byte, so each one has a byte to go back to.
    ASSERT_TRUE(platform::encodeSingleByte(text, back));
    EXPECT_EQ(back, all);
    // The code page's own letters where Latin-1 has control characters.
    EXPECT_EQ(text[0x80], QChar(0x20AC)); // euro sign
    EXPECT_EQ(text[0x8A], QChar(0x0160));
    EXPECT_EQ(text[0x99], QChar(0x2122));
    // The five undefined bytes stand for themselves.
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text[b], QChar(b)) << b;
    // Latin-1 letters above 0x9F are the same bytes as before.
    EXPECT_EQ(platform::encodeFileText(QString::fromLatin1("K\xe4se \xa0\xff")),
              QByteArray("K\xe4se \xa0\xff"));
}

TEST(TextEncoding, TextThatDoesNotFitIsWrittenAsUtf8BehindAMark) {
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // Each case gives a text and the exact bytes toFileBytes must make from it; fromFileBytes must
    // then give the text back.
    const Case cases[] = {
        {QStringLiteral("AAPL"), "AAPL"},
        {QString(QChar(0x20AC)) + QStringLiteral("5"), "\x80"
                                                       "5"},
        {QString(QChar(0x3A9)), "\xEF\xBB\xBF\xCE\xA9"},
        // a control character of 0x80 to 0x9F that the code page gives a letter to has no byte
        {QString(QChar(0x80)), "\xEF\xBB\xBF\xC2\x80"},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = platform::toFileBytes(c.text);
        EXPECT_EQ(bytes, c.bytes) << c.text.toStdString();
        EXPECT_EQ(platform::fromFileBytes(bytes), c.text);
        // No case may lose a character to a question mark.
        EXPECT_FALSE(bytes.contains('?'));
    }
}

class TextFiles : public ProgramFolderTest {};

TEST_F(TextFiles, LinesComeBackInEitherForm) {
    const QString p = file("list.csv");
    const QStringList fitting = {QStringLiteral("C:\\Kurse\\"), QString(QChar(0x20AC)) + "1"};
    // Both lines fit the code page, so the file is single-byte, with CRLF after every line, the
    // last one included.
    ASSERT_TRUE(platform::writeLinesAtomic(p, fitting));
    EXPECT_EQ(readAll(p), QByteArray("C:\\Kurse\\\r\n\x80"
                                     "1\r\n"));
    QStringList lines;
    ASSERT_TRUE(platform::readLines(p, lines, platform::kSettingsFileLimit));
    EXPECT_EQ(lines, fitting);

    const QStringList wide = {QStringLiteral("K\u00e4se"), kOmegaFolder};
    // The second line does not fit, so the whole file, including the first line, is written as
    // UTF-8 behind the mark.
    ASSERT_TRUE(platform::writeLinesAtomic(p, wide));
    EXPECT_TRUE(readAll(p).startsWith("\xEF\xBB\xBF"
                                      "K\xC3\xA4se\r\n"));
    ASSERT_TRUE(platform::readLines(p, lines, platform::kSettingsFileLimit));
    EXPECT_EQ(lines, wide);
}

TEST_F(TextFiles, AnAppendedLineThatDoesNotFitTurnsTheWholeFileIntoUtf8) {
    const QString p = file("log.txt");
    ASSERT_TRUE(platform::appendLine(p, QStringLiteral("K\u00e4se")));
    // The first line fits, so the new file starts in the single-byte form.
    EXPECT_EQ(readAll(p), QByteArray("K\xe4se\r\n"));
    // This line does not fit: the earlier line is rewritten as UTF-8 behind the mark, and the line
    // appended after it keeps that form.
    ASSERT_TRUE(platform::appendLine(p, kOmegaFolder));
    ASSERT_TRUE(platform::appendLine(p, QStringLiteral("\u00fc")));
    const QByteArray bytes = readAll(p);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "K\xC3\xA4se\r\n"));
    EXPECT_TRUE(bytes.endsWith("\xC3\xBC\r\n"));
    QStringList lines;
    ASSERT_TRUE(platform::readLines(p, lines, platform::kSettingsFileLimit));
    EXPECT_EQ(lines, QStringList({QStringLiteral("K\u00e4se"), kOmegaFolder, QStringLiteral("\u00fc")}));
    // A new file whose first line does not fit starts in the UTF-8 form.
    const QString q = file("new.txt");
    ASSERT_TRUE(platform::appendLine(q, kOmegaFolder));
    ASSERT_TRUE(platform::readLines(q, lines, platform::kSettingsFileLimit));
    EXPECT_EQ(lines, QStringList({kOmegaFolder}));
}

TEST_F(TextFiles, AValueStartingWithAByteOrderMarkCharacterReadsBackWithIt) {
    // The character is no part of the file's own mark: only the mark before the first line is.
    const QString bom(QChar(0xFEFF));
    const QStringList cases[] = {
        {bom + "first", "key", bom + "value"},
        {"key", bom + bom + "two marks"},
        {bom},
        {"key", bom + QStringLiteral("K\u00e4se")},
    };
    for (const QStringList& lines : cases) {
        SCOPED_TRACE(lines.join('|').toStdString());
        const QString p = file("values.csv");
        ASSERT_TRUE(platform::writeLinesAtomic(p, lines));
        QStringList back;
        ASSERT_TRUE(platform::readLines(p, back, platform::kSettingsFileLimit));
        EXPECT_EQ(back, lines);
        EXPECT_EQ(platform::fromFileBytes(platform::toFileBytes(lines.join("\r\n"))), lines.join("\r\n"));
    }
}

} // namespace
