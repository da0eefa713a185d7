#pragma once
// The word pad's commands on its document, apart from the window: loading and saving rich text
// through the common dialogs, clearing, copying the rich-text source and printing.
#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QTextCursor;
class QTextDocument;

class WordPad {
public:
    explicit WordPad(QTextDocument& document);

    // "Load": a file chosen in the open dialog replaces the document.
    void load();
    // "Save": the document as rich text under the name chosen in the save dialog; an existing file
    // is replaced only after the user agreed, and whole or not at all.
    void save();
    // "Clear all".
    void clearAll();
    // "Copy to clipboard": the document's whole rich-text source as plain text.
    void copyToClipboard();
    // "Print": the selection of `cursor`, or the whole document when nothing is selected. A
    // cancelled printer dialog prints nothing; a failure beeps.
    void print(const QTextCursor& cursor);

    // Prints the selection of `cursor` (the whole document without one) on the printer; false when
    // the printer could not print.
    static bool printTo(QPrinter& printer, const QTextDocument& document, const QTextCursor& cursor);

    // The printer a print goes to (the system's default printer unless replaced) and the printer
    // dialog that sets it up, told whether there is a selection; false = cancelled. Both may be
    // replaced, so that a print can go to a file without a dialog.
    std::function<std::unique_ptr<QPrinter>()> makePrinter;
    std::function<bool(QPrinter& printer, bool selection)> choosePrinter;

private:
    QTextDocument& document_;
};
