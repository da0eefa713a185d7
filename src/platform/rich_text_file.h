#pragma once
// Rich-text documents (RTF) read into and written from a QTextDocument. The subset kept both ways:
// paragraphs with their alignment, line breaks and tabs, and per character the font family, the
// size, bold, italic, underline, strike-out, superscript and subscript and the text colour. Text
// outside ASCII is written as Windows-1252 escapes where that code page has the character and as
// Unicode escapes otherwise. Reading passes over what the subset does not hold (pictures, tables'
// structure, style sheets, document information, fields' instructions) and keeps the text.
#include <QByteArray>
#include <QString>

class QTextDocument;
class QTextDocumentFragment;

class RichTextFile {
public:
    // The rich-text source of a whole document, or of a part of one (a selection).
    static QByteArray toRtf(const QTextDocument& document);
    static QByteArray toRtf(const QTextDocumentFragment& fragment);

    // True when the bytes begin as a rich-text document does ("{\rtf", blanks before it allowed).
    static bool isRtf(const QByteArray& bytes);
    // Replaces the document's content with the rich text; false, and the document unchanged, when
    // the bytes are not rich text.
    static bool fromRtf(const QByteArray& rtf, QTextDocument& document);

    // Loads a file into the document: rich text as such, any other file as plain text (one byte
    // per character), so that nothing of a file is lost. False (document unchanged) when the file
    // cannot be read; `error` then names the reason.
    static bool load(const QString& path, QTextDocument& document, QString* error = nullptr);
    // Writes the document as rich text through a temporary file and a rename, so an existing file
    // is either replaced whole or left as it was.
    static bool save(const QString& path, const QTextDocument& document);
};
