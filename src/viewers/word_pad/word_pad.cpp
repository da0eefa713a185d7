/*
 * Carries out WordPad's commands on a document it only refers to. File names come from the central
 * calculation's dialog box, and reading and writing go through RichTextFile. Failures beep and
 * show a message through the program's dialogs. Printing is split into a replaceable printer
 * factory, a replaceable printer chooser and printTo, which prints either the selection or the
 * whole document.
 */
#include "viewers/word_pad/word_pad.h"
#include "common/central_calculation.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/pumping.h"
#include "platform/rich_text_file.h"
#include "platform/system.h"
#include <QApplication>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

// The printer dialog of the program's dialogs: the Qt dialog sets up the printer itself; any other
// dialogs (a test's script) only answer whether to go on, and the printer stays as it was made.
bool choosePrinterWithDialogs(QPrinter& printer, bool selection) {
    // With any dialogs other than QtDialogs, the printer is never shown to them; their yes or no
    // alone decides whether the print goes on.
    if (!dynamic_cast<QtDialogs*>(&dialogs())) return dialogs().choosePrinter();
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    options.setFlag(QAbstractPrintDialog::PrintPageRange, false); // no page-number fields
    // The selection choice is offered only when the cursor has a selection.
    options.setFlag(QAbstractPrintDialog::PrintSelection, selection);
    dialog.setOptions(options);
    // The dialog's loop lets events through inside the print, as a pump does.
    const platform::LettingEventsThrough modal;
    return dialog.exec() == QDialog::Accepted;
}

// The file chosen in the service window's dialog, or empty when none was.
QString chooseFile(const QString& title, const QString& filter, const QString& how) {
    CentralCalculation& cc = centralCalculation();
    QString path;
    // DialogBoxMainControl writes the chosen name into path; if path stays empty, no file was
    // chosen.
    cc.DialogBoxMainControl(cc.dlgDialogBox(), true, title + " - no file chosen", title, QString(), filter,
                            how, path);
    return path;
}

} // namespace

WordPad::WordPad(QTextDocument& document) : document_(document) {
    makePrinter = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
    choosePrinter = choosePrinterWithDialogs;
}

void WordPad::load() {
    const QString path = chooseFile(QStringLiteral("Load data to file"), QStringLiteral("Rich Text File|*.*"),
                                    QStringLiteral("ShowOpen"));
    // An empty path means the dialog was left without a choice, and the document is left
    // untouched.
    if (path.isEmpty()) return;
    QString error;
    if (!RichTextFile::load(path, document_, &error)) {
        platform::beep();
        dialogs().messageBox("Could not read " + path + ". " + error, MsgButtons::OkOnly,
                             MsgIcon::Exclamation);
    }
}

void WordPad::save() {
    const QString path = chooseFile(QStringLiteral("Save data to file"),
                                    QStringLiteral("Rich Text File|*.doc"), QStringLiteral("ShowSave"));
    if (path.isEmpty()) return;
    // A file that already exists is replaced only on Yes; any other answer returns without
    // writing.
    if (QFileInfo::exists(path) &&
        dialogs().messageBox(path + " exists already. Replace it?", MsgButtons::YesNo, MsgIcon::Question) !=
            MsgAnswer::Yes)
        return;
    if (!RichTextFile::save(path, document_)) {
        platform::beep();
        dialogs().messageBox(
            platform::writeFailureText("Could not write " + path + ". The file was not changed.", path),
            MsgButtons::OkOnly, MsgIcon::Exclamation);
    }
}

void WordPad::clearAll() {
    document_.clear();
}

void WordPad::copyToClipboard() {
    // The RTF bytes are read as Latin-1, so each byte becomes exactly one character of the
    // clipboard text.
    platform::setClipboardText(QString::fromLatin1(RichTextFile::toRtf(document_)));
}

void WordPad::print(const QTextCursor& cursor) {
    // Read before choosePrinter, which may run an event loop while the user works in the dialog.
    const bool selection = cursor.hasSelection();
    const std::unique_ptr<QPrinter> printer = makePrinter();
    // A replaced factory may return no printer; then the command beeps and shows no dialog.
    if (!printer) {
        platform::beep();
        return;
    }
    // Set before the dialog, so the Qt dialog opens with the matching range already chosen.
    printer->setPrintRange(selection ? QPrinter::Selection : QPrinter::AllPages);
    // A cancelled dialog returns quietly; only a failed print beeps.
    if (!choosePrinter(*printer, selection)) return;
    if (!printTo(*printer, document_, cursor)) platform::beep();
}

bool WordPad::printTo(QPrinter& printer, const QTextDocument& document, const QTextCursor& cursor) {
    if (!printer.isValid()) return false;
    if (cursor.hasSelection()) {
        // The selection is copied into a temporary document that takes the source's default font,
        // so text without its own font prints as it looks in the editor.
        QTextDocument part;
        part.setDefaultFont(document.defaultFont());
        QTextCursor(&part).insertFragment(cursor.selection());
        part.print(&printer);
    } else {
        document.print(&printer);
    }
    // Success is judged by the printer's state after the print, not by the print call.
    return printer.printerState() != QPrinter::Error;
}
