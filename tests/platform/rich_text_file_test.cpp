/*
 * Tests RichTextFile's conversion between a QTextDocument and rich text bytes, and its loading and
 * saving of files. Documents are written out with toRtf and read back with fromRtf, then compared
 * character by character through Look and paragraph by paragraph through alignment. Other tests
 * feed it rich text from other writers, damaged rich text, plain files, missing paths, pipes and
 * devices. They check that whatever can be read comes in, and that a failure leaves the document
 * as it was.
 */
#include "platform/rich_text_file.h"
#include "test_support.h"
#include <QFile>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The look of one character as a reader sees it: the document's default font filled in where the
// format leaves a property open.
struct Look {
    // The family after the document's default font has filled in what the format leaves open, so
    // two documents with different default fonts do not compare equal.
    QString family;
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int vertical = 0;
    QString color; // empty: automatic
    // The defaulted comparison takes every field, so a single property that differs after a round
    // trip fails the comparison.
    bool operator==(const Look&) const = default;
};

// Lets gtest print both looks when ASSERT_EQ on two Looks fails; booleans print as 0 or 1.
std::ostream& operator<<(std::ostream& os, const Look& l) {
    return os << l.family.toStdString() << " " << l.points << "pt b" << l.bold << " i" << l.italic << " u"
              << l.underline << " s" << l.strike << " v" << l.vertical << " c" << l.color.toStdString();
}

// Position counts document characters from 0: position 0 puts the cursor at 1, after the first
// character, and reads that character's format.
Look lookAt(const QTextDocument& document, int position) {
    // QTextCursor takes a non-const document; the cursor here only reads.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position + 1); // the format of the character before the cursor
    const QTextCharFormat format = cursor.charFormat();
    // resolve fills every property the format leaves unset from the document default, so an
    // unstyled character equals one whose format names the default font outright.
    const QFont font = format.font().resolve(document.defaultFont());
    Look l;
    l.family = font.family();
    l.points = font.pointSizeF();
    l.bold = font.bold();
    l.italic = font.italic();
    l.underline = font.underline();
    l.strike = font.strikeOut();
    // Normal is 0, superscript 1 and subscript 2; any other vertical alignment also reads as 0.
    l.vertical = format.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
                 : format.verticalAlignment() == QTextCharFormat::AlignSubScript ? 2
                                                                                 : 0;
    // Only a foreground set in the format counts as a colour, so a reader that writes \cf0 must
    // leave the property unset to keep the colour automatic.
    if (format.hasProperty(QTextFormat::ForegroundBrush)) l.color = format.foreground().color().name();
    return l;
}

// Returns the written bytes so that failing assertions can print them; a failed read is recorded
// without stopping the test, and out is compared anyway.
QByteArray roundTrip(const QTextDocument& in, QTextDocument& out) {
    const QByteArray rtf = RichTextFile::toRtf(in);
    EXPECT_TRUE(RichTextFile::fromRtf(rtf, out));
    return rtf;
}

// A name for SCOPED_TRACE and a function that puts its styles on an empty format.
struct StyleCase {
    const char* name;
    std::function<void(QTextCharFormat&)> apply;
};

} // namespace

TEST(RichTextFile, EveryStyleOfTheSubsetSurvivesARoundTrip) {
    const std::vector<StyleCase> cases = {
        {"bold", [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); }},
        {"italic", [](QTextCharFormat& f) { f.setFontItalic(true); }},
        {"underline", [](QTextCharFormat& f) { f.setFontUnderline(true); }},
        {"strike", [](QTextCharFormat& f) { f.setFontStrikeOut(true); }},
        {"family", [](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("Courier New")}); }},
        {"size", [](QTextCharFormat& f) { f.setFontPointSize(17.5); }},
        {"colour", [](QTextCharFormat& f) { f.setForeground(QColor(200, 10, 30)); }},
        {"superscript",
         [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); }},
        {"subscript", [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); }},
        {"all at once",
         [](QTextCharFormat& f) {
             f.setFontWeight(QFont::Bold);
             f.setFontItalic(true);
             f.setFontUnderline(true);
             f.setFontFamilies({QStringLiteral("Times New Roman")});
             f.setFontPointSize(9);
             f.setForeground(QColor(0, 0, 255));
         }},
    };
    // Each case builds "plain ", the styled text and " tail", so a style that starts early or
    // spills into its neighbours also shows.
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument in;
        QTextCursor cursor(&in);
        cursor.insertText(QStringLiteral("plain "));
        // The format starts empty, so only what the case sets differs from the surrounding text.
        QTextCharFormat styled;
        c.apply(styled);
        // Text that needs escapes: braces, backslash, a tab, a line break, code-page and other letters.
        cursor.insertText(QString::fromUtf8("st{y}le\\d\tä€\u2028✓"), styled);
        // An empty format makes the tail unstyled: the writer has to close the style, not carry it
        // on.
        cursor.insertText(QStringLiteral(" tail"), QTextCharFormat());

        QTextDocument out;
        const QByteArray rtf = roundTrip(in, out);
        // ASSERT ends this case here, since comparing looks position by position means nothing
        // once the text differs.
        ASSERT_EQ(out.toPlainText(), in.toPlainText()) << rtf.constData();
        // characterCount includes the closing paragraph separator, hence the minus one.
        for (int i = 0; i < in.characterCount() - 1; ++i)
            ASSERT_EQ(lookAt(out, i), lookAt(in, i)) << "character " << i << "\n" << rtf.constData();
        // Under the code page ä is the byte e4 and € the byte 80; ✓ is U+2713, 10003 in decimal,
        // followed by one fallback character.
        EXPECT_TRUE(rtf.contains("\\'e4")) << "a code-page letter is written as a byte escape";
        EXPECT_TRUE(rtf.contains("\\'80")) << "the euro sign has a code-page byte";
        EXPECT_TRUE(rtf.contains("\\u10003?")) << "a letter outside the code page is a Unicode escape";
    }
}

// Five paragraphs, the last of them empty and left aligned.
TEST(RichTextFile, ParagraphsKeepTheirAlignmentAndCount) {
    QTextDocument in;
    QTextCursor cursor(&in);
    const std::vector<Qt::Alignment> alignments = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                                   Qt::AlignJustify, Qt::AlignLeft};
    for (size_t i = 0; i < alignments.size(); ++i) {
        QTextBlockFormat block;
        block.setAlignment(alignments[i]);
        // A new document already has one paragraph, so its format is set; inserting a block there
        // would leave an extra empty paragraph first, six in all.
        if (i == 0)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        // The last paragraph stays empty: it must not vanish or multiply.
        if (i + 1 < alignments.size()) cursor.insertText(QStringLiteral("paragraph %1").arg(i));
    }
    QTextDocument out;
    roundTrip(in, out);
    // Catches a trailing empty paragraph that is lost or one that is doubled.
    ASSERT_EQ(out.blockCount(), in.blockCount());
    QTextBlock b = out.begin();
    for (const Qt::Alignment a : alignments) {
        // Only the horizontal bits are compared, so a reader that also sets vertical or absolute
        // flags still matches.
        EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, a & Qt::AlignHorizontal_Mask)
            << b.text().toStdString();
        b = b.next();
    }
    EXPECT_EQ(out.toPlainText(), in.toPlainText());
}

// The header groups (font and colour tables, generator, info, stylesheet) and the picture give no
// text; only the body does.
TEST(RichTextFile, ReadsRichTextOfOtherWritersAndPassesOverWhatItDoesNotKeep) {
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New "
        "Roman;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "{\\*\\generator Some Writer 1.0;}{\\info{\\author Someone}}{\\stylesheet{\\s0 Normal;}}\r\n"
        "\\viewkind4\\uc1\\pard\\qc\\f0\\fs20 Gr\\'fc\\'dfe {\\b fett\\b0  nicht} \\cf1 rot\\cf0\\par\r\n"
        "\\pard\\f1\\fs30 Zeile\\line zwei\\tab Euro \\u8364\\'80 {\\pict\\wmetafile8 0102ab}Ende\\par\r\n"
        "}";
    QTextDocument doc;
    ASSERT_TRUE(RichTextFile::fromRtf(rtf, doc));
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks << b.text();
    ASSERT_EQ(blocks.size(), 3); // the closing \par leaves an empty last paragraph
    // With \ansicpg1252 the byte escapes in "Gr\'fc\'dfe" read as ü and ß.
    EXPECT_EQ(blocks[0], QString::fromUtf8("Grüße fett nicht rot"));
    EXPECT_EQ(blocks[1], QString::fromUtf8("Zeile\u2028zwei\tEuro € Ende"));
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // Raw text keeps U+2028 unconverted, so its indexes match document positions.
    const QString text = doc.toRawText();
    const Look fett = lookAt(doc, static_cast<int>(text.indexOf("fett")));
    EXPECT_TRUE(fett.bold);
    EXPECT_EQ(fett.family, "Arial");
    // \fs counts half points: \fs20 is 10 points, and \fs30 is 15.
    EXPECT_EQ(fett.points, 10);
    EXPECT_FALSE(lookAt(doc, static_cast<int>(text.indexOf("nicht"))).bold)
        << "the group's bold ends with it";
    // \cf1 is the first entry after the table's leading empty one, red 255.
    EXPECT_EQ(lookAt(doc, static_cast<int>(text.indexOf("rot"))).color, "#ff0000");
    const Look zeile = lookAt(doc, static_cast<int>(text.indexOf("Zeile")));
    EXPECT_EQ(zeile.family, "Times New Roman");
    EXPECT_EQ(zeile.points, 15);
    EXPECT_EQ(zeile.color, "") << "\\cf0 is the automatic colour";
}

// Positions 6 to 12 cover "second" alone; the fragment written holds only it, still bold.
TEST(RichTextFile, ASelectionIsWrittenOnItsOwn) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("first "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("second"), bold);
    cursor.setPosition(6);
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    QTextDocument out;
    ASSERT_TRUE(RichTextFile::fromRtf(RichTextFile::toRtf(cursor.selection()), out));
    EXPECT_EQ(out.toPlainText(), "second");
    EXPECT_TRUE(lookAt(out, 0).bold);
}

TEST_F(ProgramFolderTest, RichTextFilesLoadAndSaveWithoutLosingAnything) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("note"));
    const QString path = file("note.doc");
    // Old bytes at the path show that save replaces the file, and isRtf judges by content, not by
    // the .doc name.
    writeAll(path, "old content");
    ASSERT_TRUE(RichTextFile::save(path, doc));
    EXPECT_TRUE(RichTextFile::isRtf(readAll(path)));

    QTextDocument loaded;
    ASSERT_TRUE(RichTextFile::load(path, loaded));
    EXPECT_EQ(loaded.toPlainText(), "note");

    // A file that is not rich text comes in as plain text, byte for byte.
    writeAll(file("plain.txt"), "line one\r\nline two {\\b no markup}");
    ASSERT_TRUE(RichTextFile::load(file("plain.txt"), loaded));
    // The \r\n becomes one paragraph break, and the braces and backslash stay text.
    EXPECT_EQ(loaded.toPlainText(), "line one\nline two {\\b no markup}");

    // A file that cannot be read leaves the document as it was and says why.
    QString error;
    // loaded still holds plain.txt's text, which a failed load must not touch.
    EXPECT_FALSE(RichTextFile::load(file("missing.rtf"), loaded, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(loaded.toPlainText(), "line one\nline two {\\b no markup}");

    // A save that cannot be written leaves no file behind.
    EXPECT_FALSE(RichTextFile::save(file("no-such-folder/x.doc"), doc));
    EXPECT_FALSE(QFile::exists(file("no-such-folder/x.doc")));
}

TEST(RichTextFile, DamagedRichTextKeepsTheTextThatCanBeRead) {
    struct Case {
        const char* rtf;
        QString text;
    };
    const std::vector<Case> cases = {
        {"{\\rtf1 abc {\\b def", "abc def"},                             // groups never closed
        {"{\\rtf1 x\\'", "x"},                                           // an escape cut off at the end
        {"{\\rtf1 x\\'zz y}", "x y"},                                    // an escape that is no hex number
        {"{\\rtf1\\uc2 a\\u8364\\'80\\'80b}", QString::fromUtf8("a€b")}, // two stand-ins to skip
        {"{\\rtf1 a\\u-3913?b}", QString::fromUtf8("a\uF0B7b")},         // negative Unicode escapes
        {"{\\rtf1 a\\u99999999999?b}", "ab"},                            // no character of 16 bits
        {"{\\rtf1 end} text after the document", "end"},
        {"  {\\rtf1 leading blanks}", "leading blanks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        QTextDocument doc;
        // Each damaged input still counts as rich text, and fromRtf returns true.
        ASSERT_TRUE(RichTextFile::fromRtf(c.rtf, doc));
        EXPECT_EQ(doc.toRawText(), c.text);
    }
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("kept"));
    // Bytes that do not begin a rich text group are refused, and the document keeps its text.
    EXPECT_FALSE(RichTextFile::fromRtf("plain words", doc));
    EXPECT_EQ(doc.toPlainText(), "kept");
}

TEST_F(ProgramFolderTest, OnlyARegularFileIsLoaded) {
    // A FIFO would block the read for ever, a device such as /dev/zero would never end it.
    const QString fifo = file("pipe.rtf");
    ASSERT_TRUE(makeFifo(fifo));
    // A pipe, an endless device and a folder are each refused with a message, and the document is
    // left as it was.
    for (const QString& path : {fifo, QString("/dev/zero"), folder.path()}) {
        QTextDocument document;
        document.setPlainText("kept");
        QString error;
        EXPECT_FALSE(RichTextFile::load(path, document, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(document.toPlainText(), "kept");
    }
}
