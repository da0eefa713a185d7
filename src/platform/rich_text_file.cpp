/*
 * Converts a QTextDocument to RTF bytes and back, keeping paragraph alignment and the character
 * formats of each run: font family, size, bold, italic, underline, strike-out, super- and
 * subscript, and colour. The writer walks blocks and their fragments, filling font and colour
 * tables as it writes the body, then puts the tables in front. The reader scans the bytes once,
 * keeping a stack of group states that '{' saves and '}' restores, and collects paragraphs of runs
 * that fill() then inserts into the document. load() falls back to plain text for bytes that do
 * not start as RTF.
 */
#include "platform/rich_text_file.h"
#include "platform/files.h"
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <vector>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned bytes map to
// themselves, as the code page's converters do.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar fromCp1252(unsigned char byte) {
    // Bytes 0x80..0x9F go through the table; every other byte is taken as the character with the
    // same number.
    if (byte >= 0x80 && byte <= 0x9F) return QChar(kCp1252High[byte - 0x80]);
    return QChar(byte);
}

// The code-page byte of a character, or -1 when the code page has none.
int toCp1252(char16_t ch) {
    // Below 0x80 and in 0xA0..0xFF the code point is the byte itself.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return ch;
    for (int i = 0; i < 32; ++i) {
        // The unassigned bytes stand for C1 control characters, which are better kept as \u.
        if (kCp1252High[i] == ch && ch > 0xFF) return 0x80 + i;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Writing

struct RunStyle {
    QString family;
    // RTF counts font sizes in half points, so 24 is 12 points.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int vertical = 0; // 0 normal, 1 superscript, 2 subscript
    // Without a colour the run writes no \cf and keeps the reader's default colour.
    bool hasColor = false;
    QRgb color = 0;
};

RunStyle styleOf(const QTextCharFormat& format, const QFont& defaultFont) {
    // Resolving against the default font fills in whatever the run's format leaves unset.
    const QFont font = format.font().resolve(defaultFont);
    RunStyle s;
    s.family = font.family();
    // A font sized in pixels reports no point size and is written as 12 points; 10.5 points
    // becomes 21 half points.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
    s.halfPoints = static_cast<int>(std::lround(points * 2));
    s.bold = font.bold();
    s.italic = font.italic();
    s.underline = font.underline();
    s.strike = font.strikeOut();
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        s.vertical = 1;
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        s.vertical = 2;
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush) {
        s.hasColor = true;
        // Alpha is dropped so that two colours differing only in alpha share one table entry.
        s.color = format.foreground().color().rgb() & 0xFFFFFF;
    }
    return s;
}

void appendEscaped(QByteArray& out, const QString& text) {
    for (const QChar qc : text) {
        const char16_t ch = qc.unicode();
        switch (ch) {
        case '\\':
            out += "\\\\";
            continue;
        case '{':
            out += "\\{";
            continue;
        case '}':
            out += "\\}";
            continue;
        case '\t':
            out += "\\tab ";
            continue;
        case 0x2028:
            out += "\\line ";
            continue;
        case 0x00A0:
            out += "\\~";
            continue;
        case 0xFFFC:
            // Other characters keep their meaning in the text and are escaped below or written as
            // they are.
            continue; // an embedded object's place holder: objects are not kept
        default:
            break;
        }
        if (ch >= 0x20 && ch < 0x80) {
            out += static_cast<char>(ch);
            continue;
        }
        if (ch < 0x20) continue; // other control characters have no place in the text
        const int byte = toCp1252(ch);
        if (byte >= 0) {
            out += "\\'";
            // A code-page byte is written as two lowercase hex digits: 0xE9 gives \'e9.
            out += QByteArray::number(byte, 16).rightJustified(2, '0');
        } else {
            out += "\\u" + QByteArray::number(static_cast<int16_t>(ch)) + "?";
        }
    }
}

class RtfWriter {
public:
    explicit RtfWriter(const QTextDocument& document) : document_(document) {}

    // The body is written first because writing it fills fonts_ and colors_, which the header then
    // lists.
    QByteArray write() {
        QByteArray body;
        const QFont defaultFont = document_.defaultFont();
        bool first = true;
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
            // \par goes between blocks, not after the last, so a document of N blocks reads back
            // as N paragraphs.
            if (!first) body += "\\par\n";
            first = false;
            body += "\\pard";
            body += alignmentWord(block.blockFormat().alignment());
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid()) continue;
                const RunStyle s = styleOf(fragment.charFormat(), defaultFont);
                // \plain clears every character property before each run, so a run writes all of
                // its own format and nothing carries over from the one before.
                body += "\\plain\\f" + QByteArray::number(fontIndex(s.family)) + "\\fs" +
                        QByteArray::number(s.halfPoints);
                if (s.bold) body += "\\b";
                if (s.italic) body += "\\i";
                if (s.underline) body += "\\ul";
                if (s.strike) body += "\\strike";
                if (s.vertical == 1) body += "\\super";
                if (s.vertical == 2) body += "\\sub";
                if (s.hasColor) body += "\\cf" + QByteArray::number(colorIndex(s.color));
                // The blank ends the last control word, so text starting with a letter or digit is
                // not read as part of it.
                body += ' ';
                appendEscaped(body, fragment.text());
            }
        }
        // An empty document writes no run, yet \deff0 names font 0: the default family fills that
        // place.
        if (fonts_.isEmpty()) fontIndex(defaultFont.family());

        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < fonts_.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            appendEscaped(out, fonts_[i]);
            out += ";}";
        }
        out += "}\n";
        if (!colors_.empty()) {
            // The bare ';' is the empty entry 0, the automatic colour.
            out += "{\\colortbl ;";
            for (const QRgb c : colors_)
                out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) +
                       "\\blue" + QByteArray::number(qBlue(c)) + ";";
            out += "}\n";
        }
        out += body;
        out += "\n}\n";
        return out;
    }

private:
    static const char* alignmentWord(Qt::Alignment a) {
        // Tested in this order, so a format holding more than one flag takes the first that
        // matches.
        if (a & Qt::AlignHCenter) return "\\qc";
        if (a & Qt::AlignJustify) return "\\qj";
        if (a & Qt::AlignRight) return "\\qr";
        return "\\ql";
    }
    int fontIndex(const QString& family) {
        // Indexes follow the order of first use, so the family of the first run written becomes
        // f0, the font \deff0 names.
        const qsizetype i = fonts_.indexOf(family);
        if (i >= 0) return static_cast<int>(i);
        fonts_ << family;
        return static_cast<int>(fonts_.size() - 1);
    }
    // Colour 0 of the table is the automatic colour, so the first real colour is 1.
    int colorIndex(QRgb color) {
        // The first colour seen gets 1, a second one 2, and the first again 1.
        for (size_t i = 0; i < colors_.size(); ++i)
            if (colors_[i] == color) return static_cast<int>(i + 1);
        colors_.push_back(color);
        return static_cast<int>(colors_.size());
    }

    const QTextDocument& document_;
    QStringList fonts_;
    std::vector<QRgb> colors_;
};

// ---------------------------------------------------------------------------------------------
// Reading

enum class Destination { Text, FontTable, ColorTable, Skip };

// The formatting of one RTF group; read() copies it on '{' and restores it on '}', so a change
// inside a group ends with the group.
struct GroupState {
    Destination destination = Destination::Text;
    int font = -1; // -1: the document's default font number
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int vertical = 0;
    int color = 0;
    int ucSkip = 1;
    Qt::Alignment alignment = Qt::AlignLeft;

    bool sameCharacterFormat(const GroupState& o) const {
        return font == o.font && halfPoints == o.halfPoints && bold == o.bold && italic == o.italic &&
               underline == o.underline && strike == o.strike && vertical == o.vertical && color == o.color;
    }

    // \plain resets the character format only; the destination, ucSkip and alignment stay.
    void plain() {
        font = -1;
        halfPoints = 24;
        bold = italic = underline = strike = false;
        vertical = 0;
        color = 0;
    }
};

struct Run {
    QTextCharFormat format;
    QString text;
};

struct Paragraph {
    Qt::Alignment alignment = Qt::AlignLeft;
    std::vector<Run> runs;
};

class RtfReader {
public:
    // The reader holds pointers into `rtf`, which must outlive read().
    explicit RtfReader(const QByteArray& rtf) : p_(rtf.constData()), end_(rtf.constData() + rtf.size()) {}

    // paragraphs_ starts with one paragraph, so text before any paragraph mark has a place and the
    // result is never empty.
    std::vector<Paragraph> read() {
        paragraphs_.emplace_back();
        while (p_ < end_) {
            const char c = *p_;
            if (c == '{') {
                ++p_;
                stack_.push_back(state_);
                groupStart_ = true;
                continue;
            }
            if (c == '}') {
                ++p_;
                closeGroup();
                // The closing brace of the outermost group ends the read; any bytes after it are
                // ignored.
                if (stack_.empty()) break; // the end of the document's outermost group
                continue;
            }
            if (c == '\\') {
                ++p_;
                controlSequence();
                groupStart_ = false;
                continue;
            }
            ++p_;
            groupStart_ = false;
            // Raw line ends are only layout in RTF; a paragraph ends at \par or at a backslash
            // before a line end.
            if (c == '\r' || c == '\n') continue;
            // Every other byte is a code-page character; a multi-byte UTF-8 sequence therefore
            // reads as several characters.
            character(fromCp1252(static_cast<unsigned char>(c)));
        }
        // The last paragraph has no mark of its own and takes the alignment in force at the end.
        paragraphs_.back().alignment = state_.alignment;
        return std::move(paragraphs_);
    }

private:
    void closeGroup() {
        // A font table entry that ends at the group's close without ';', as in {\f1 Arial}, is
        // kept all the same.
        if (state_.destination == Destination::FontTable && fontNumber_ >= 0 &&
            !fontName_.trimmed().isEmpty())
            finishFont();
        if (stack_.empty()) return;
        state_ = stack_.back();
        stack_.pop_back();
        skipCount_ = 0;
    }

    void controlSequence() {
        if (p_ >= end_) return;
        const char c = *p_;
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++p_;
            controlSymbol(c);
            return;
        }
        const char* wordStart = p_;
        while (p_ < end_ && std::isalpha(static_cast<unsigned char>(*p_)))
            ++p_;
        const QByteArray word(wordStart, static_cast<qsizetype>(p_ - wordStart));
        bool hasParam = false;
        long param = 0;
        bool negative = false;
        // A '-' is a sign only when a digit follows; otherwise it stays in the input as text.
        if (p_ < end_ && *p_ == '-' && p_ + 1 < end_ && std::isdigit(static_cast<unsigned char>(p_[1]))) {
            negative = true;
            ++p_;
        }
        while (p_ < end_ && std::isdigit(static_cast<unsigned char>(*p_))) {
            hasParam = true;
            // Digits past this point are consumed but no longer added, so the value stays below
            // 10^9 and fits an int.
            if (param < 100000000) param = param * 10 + (*p_ - '0');
            ++p_;
        }
        if (negative) param = -param;
        // For "\b bold" the word is b and the text starts at "bold".
        if (p_ < end_ && *p_ == ' ') ++p_; // the blank that ends a control word belongs to it
        controlWord(word, hasParam, static_cast<int>(param));
    }

    void controlSymbol(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            character(QChar(QLatin1Char(c)));
            return;
        case '~':
            character(QChar(0x00A0));
            return;
        case '_':
            character(QChar(0x2011));
            return;
        case '-':
            return; // an optional hyphen
        case '*':
            state_.destination = Destination::Skip;
            return;
        case '\'': {
            // An escape cut short at the end of the data ends the read.
            if (end_ - p_ < 2) {
                p_ = end_;
                return;
            }
            bool ok = false;
            // Two bytes that are not hex digits are consumed and yield no character.
            const int byte = QByteArray(p_, 2).toInt(&ok, 16);
            p_ += 2;
            if (ok) character(fromCp1252(static_cast<unsigned char>(byte)));
            return;
        }
        case '\r':
        case '\n':
            paragraphEnd();
            return; // "\" before a line end is a paragraph mark
        default:
            return;
        }
    }

    void controlWord(const QByteArray& w, bool hasParam, int n) {
        // A word without a number, or with one other than 0, turns a property on: \b sets bold and
        // \b0 clears it.
        const bool on = !hasParam || n != 0;
        // Destinations: only right at the start of a group.
        if (groupStart_) {
            if (w == "fonttbl") {
                state_.destination = Destination::FontTable;
                fontNumber_ = -1;
                fontName_.clear();
                return;
            }
            if (w == "colortbl") {
                state_.destination = Destination::ColorTable;
                resetColor();
                return;
            }
            static const QByteArrayList skipped = {"stylesheet",   "info",      "pict",
                                                   "object",       "header",    "headerl",
                                                   "headerr",      "headerf",   "footer",
                                                   "footerl",      "footerr",   "footerf",
                                                   "footnote",     "listtable", "listoverridetable",
                                                   "revtbl",       "rsidtbl",   "generator",
                                                   "xmlnstbl",     "themedata", "colorschememapping",
                                                   "latentstyles", "datastore", "fldinst",
                                                   "pntext",       "filetbl",   "annotation",
                                                   "atnid"};
            if (skipped.contains(w)) {
                state_.destination = Destination::Skip;
                return;
            }
        }
        if (state_.destination == Destination::Skip) return;
        if (state_.destination == Destination::FontTable) {
            // Each \fN opens a new entry and finishes the one before if it had no ';'; words such
            // as \fnil and \fcharset are ignored.
            if (w == "f") {
                if (fontNumber_ >= 0 && !fontName_.trimmed().isEmpty()) finishFont();
                fontNumber_ = n;
                fontName_.clear();
            }
            return;
        }
        if (state_.destination == Destination::ColorTable) {
            // For \red255\green0\blue0; the ';' then adds QColor(255, 0, 0) at the next table
            // index.
            if (w == "red")
                red_ = n;
            else if (w == "green")
                green_ = n;
            else if (w == "blue")
                blue_ = n;
            return;
        }
        // Page, section and table-row ends are kept only as paragraph ends, and cells as tabs.
        if (w == "par" || w == "page" || w == "sect" || w == "row")
            paragraphEnd();
        else if (w == "line")
            character(QChar(0x2028));
        else if (w == "tab" || w == "cell")
            character(QChar('\t'));
        else if (w == "pard")
            state_.alignment = Qt::AlignLeft;
        else if (w == "ql")
            state_.alignment = Qt::AlignLeft;
        else if (w == "qc")
            state_.alignment = Qt::AlignHCenter;
        else if (w == "qr")
            state_.alignment = Qt::AlignRight;
        else if (w == "qj")
            state_.alignment = Qt::AlignJustify;
        else if (w == "plain")
            state_.plain();
        else if (w == "b")
            state_.bold = on;
        else if (w == "i")
            state_.italic = on;
        else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth" ||
                 w == "ulwave")
            state_.underline = on;
        else if (w == "ulnone")
            state_.underline = false;
        else if (w == "strike")
            state_.strike = on;
        else if (w == "super")
            state_.vertical = 1;
        else if (w == "sub")
            state_.vertical = 2;
        else if (w == "nosupersub")
            state_.vertical = 0;
        else if (w == "f")
            state_.font = n;
        else if (w == "fs")
            state_.halfPoints = hasParam && n > 0 ? n : 24;
        else if (w == "cf")
            state_.color = n;
        else if (w == "deff")
            defaultFont_ = n;
        else if (w == "uc")
            state_.ucSkip = std::max(0, n);
        else if (w == "u") {
            // A value outside 16 bits names no character; its stand-ins are skipped all the same.
            if (n >= -32768 && n <= 65535) character(QChar(static_cast<char16_t>(n < 0 ? n + 65536 : n)));
            skipCount_ = state_.ucSkip;
        } else if (w == "emdash")
            character(QChar(0x2014));
        else if (w == "endash")
            character(QChar(0x2013));
        else if (w == "bullet")
            character(QChar(0x2022));
        else if (w == "lquote")
            character(QChar(0x2018));
        else if (w == "rquote")
            character(QChar(0x2019));
        else if (w == "ldblquote")
            character(QChar(0x201C));
        else if (w == "rdblquote")
            character(QChar(0x201D));
    }

    void character(QChar ch) {
        if (skipCount_ > 0) {
            // The stand-in characters after a Unicode escape.
            --skipCount_;
            return;
        }
        switch (state_.destination) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            if (ch == ';')
                finishFont();
            else
                fontName_ += ch;
            return;
        case Destination::ColorTable:
            if (ch == ';') {
                // An entry reached with no \red since the last ';', such as the leading empty one,
                // is stored as an invalid colour.
                colors_.push_back(red_ < 0 ? QColor() : QColor(red_, green_, blue_));
                resetColor();
            }
            return;
        case Destination::Text:
            break;
        }
        std::vector<Run>& runs = paragraphs_.back().runs;
        // A new run only where the character format changes; the format is made once per run.
        if (runs.empty() || !runState_.sameCharacterFormat(state_)) {
            const QTextCharFormat format = currentFormat();
            // A changed state that gives the same format, such as \b followed by \b0, goes on in
            // the run before.
            if (runs.empty() || runs.back().format != format) runs.push_back({format, {}});
            runState_ = state_;
        }
        runs.back().text += ch;
    }

    void paragraphEnd() {
        // Paragraph marks inside a table or a skipped group end nothing.
        if (state_.destination != Destination::Text) return;
        paragraphs_.back().alignment = state_.alignment;
        paragraphs_.emplace_back();
    }

    // The state the last run's format was made from, compared to avoid making a format for each
    // character.
    GroupState runState_;

    QTextCharFormat currentFormat() const {
        QTextCharFormat f;
        // With no \f in force the \deff number applies; a number missing from the font table sets
        // no family, so the document's default font shows.
        const int number = state_.font >= 0 ? state_.font : defaultFont_;
        const auto font = fonts_.find(number);
        if (font != fonts_.end()) f.setFontFamilies(QStringList{font->second});
        f.setFontPointSize(state_.halfPoints / 2.0);
        f.setFontWeight(state_.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(state_.italic);
        f.setFontUnderline(state_.underline);
        f.setFontStrikeOut(state_.strike);
        if (state_.vertical == 1)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (state_.vertical == 2)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        // Index 0, an index past the table or an invalid entry sets no foreground, and the text
        // takes the document's default colour.
        if (state_.color > 0 && static_cast<size_t>(state_.color) < colors_.size() &&
            colors_[state_.color].isValid())
            f.setForeground(colors_[state_.color]);
        return f;
    }

    void finishFont() {
        QString name = fontName_.trimmed();
        // A later entry with the same number replaces the earlier name.
        if (fontNumber_ >= 0 && !name.isEmpty()) fonts_[fontNumber_] = name;
        fontNumber_ = -1;
        fontName_.clear();
    }
    void resetColor() { red_ = green_ = blue_ = -1; }

    const char* p_;
    const char* end_;
    GroupState state_;
    std::vector<GroupState> stack_;
    // True right after a '{' until the next token; destination words count only then.
    bool groupStart_ = false;
    int skipCount_ = 0;
    int defaultFont_ = 0;
    std::map<int, QString> fonts_;
    int fontNumber_ = -1;
    QString fontName_;
    std::vector<QColor> colors_;
    // The colour entry being read; -1 means no value given since the last ';'.
    int red_ = -1, green_ = -1, blue_ = -1;
    std::vector<Paragraph> paragraphs_;
};

void fill(QTextDocument& document, const std::vector<Paragraph>& paragraphs) {
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const Paragraph& paragraph : paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(paragraph.alignment);
        // The cleared document already holds one empty block, which the first paragraph takes over
        // so no blank block leads the text.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        for (const Run& run : paragraph.runs)
            cursor.insertText(run.text, run.format);
    }
    cursor.endEditBlock();
}

} // namespace

QByteArray RichTextFile::toRtf(const QTextDocument& document) {
    return RtfWriter(document).write();
}

QByteArray RichTextFile::toRtf(const QTextDocumentFragment& fragment) {
    // The fragment is copied into a document of its own so that the one writer, which walks whole
    // documents, serves both.
    QTextDocument part;
    QTextCursor(&part).insertFragment(fragment);
    return toRtf(part);
}

bool RichTextFile::isRtf(const QByteArray& bytes) {
    // Leading blanks are allowed: "\n{\rtf1" counts as RTF.
    return bytes.trimmed().startsWith("{\\rtf");
}

bool RichTextFile::fromRtf(const QByteArray& rtf, QTextDocument& document) {
    // Bytes that do not look like RTF return false and leave the document as it was.
    if (!isRtf(rtf)) return false;
    const QByteArray trimmed = rtf.trimmed();
    fill(document, RtfReader(trimmed).read());
    return true;
}

bool RichTextFile::load(const QString& path, QTextDocument& document, QString* error) {
    // A FIFO would block the read and a device would never end it: only a regular file is read.
    QByteArray bytes;
    const platform::FileRead read = platform::readFileBytes(path, bytes, platform::kDocumentLimit);
    if (!read) {
        if (error)
            *error = read.tooLarge() ? read.refusal
                     : QFileInfo::exists(path)
                         ? QStringLiteral("It is no regular file, or it cannot be read.")
                         : QStringLiteral("No such file.");
        return false;
    }
    // A readable file that is not RTF is shown as plain text rather than refused.
    if (!fromRtf(bytes, document)) document.setPlainText(platform::fromFileBytes(bytes));
    return true;
}

bool RichTextFile::save(const QString& path, const QTextDocument& document) {
    // The result is whatever writeFileAtomic reports for the RTF bytes.
    return platform::writeFileAtomic(path, toRtf(document));
}
