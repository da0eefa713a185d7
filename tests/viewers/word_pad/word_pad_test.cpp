/*
 * Tests the word pad's editing logic over a QTextDocument and the word pad and MetaStock windows,
 * with every dialog answered by a script. Loading, saving, copying and printing go through
 * WordPad, whose makePrinter and choosePrinter hooks are replaced so that prints land in PDF files
 * whose pages can be counted. The window tests create forms through Forms and run deferred deletes
 * by hand, so they can tell a hidden window from one that is gone. The last test has a save wait
 * on another writer of the file, so that Close All arrives in the middle of that save.
 */
#include "../../common/common_test_util.h"
#include "event_loop_runs.h"
#include "other_writer.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/rich_text_file.h"
#include "platform/system.h"
#include "platform/twips.h"
#include "test_support.h"
#include "viewers/word_pad/frm_pelmora_meta_stock.h"
#include "viewers/word_pad/frm_pelmora_word.h"
#include "viewers/word_pad/word_pad.h"
#include <QApplication>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

class WordPadTest : public ProgramFolderTest {
protected:
    // The beep count is reset so every test counts beeps from zero.
    WordPadTest() { platform::resetBeepCount(); }

    // Prints go to a PDF file instead of a printer.
    void printToPdf(const QString& path) {
        // The path is captured by value, so the printer factory stays valid after printToPdf
        // returns.
        pad.makePrinter = [path] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            return printer;
        };
    }
    // The number of pages of a PDF file.
    static int pageCount(const QByteArray& pdf) {
        // Each pattern ends in a newline, space, slash or '>', so "/Type /Page" is counted while
        // "/Type /Pages" is not, since its next character is 's'.
        return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") +
                                pdf.count("/Type /Page/") + pdf.count("/Type /Page>"));
    }
    static QString paragraphs(int n) {
        QStringList lines;
        for (int i = 1; i <= n; ++i)
            lines << QStringLiteral("Paragraph %1 of the note").arg(i);
        // Joined with newlines, the text becomes one paragraph per line once it is set as plain
        // text.
        return lines.join('\n');
    }

    ScopedScriptedDialogs dlg;
    QTextDocument document;
    // The document is declared before pad, so it already exists when pad is built from it.
    WordPad pad{document};
};

TEST_F(WordPadTest, LoadReplacesTheDocumentWithTheChosenFile) {
    QTextDocument source;
    QTextCursor(&source).insertHtml(QStringLiteral("<b>bold</b> and plain"));
    ASSERT_TRUE(RichTextFile::save(file("note.doc"), source));
    document.setPlainText(QStringLiteral("before"));

    dlg.answer(file("note.doc"));
    pad.load();
    ASSERT_EQ(dlg.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dlg, 0).kind, "open");
    EXPECT_EQ(dialogAt(dlg, 0).text, "Load data to file");
    EXPECT_EQ(dialogAt(dlg, 0).filter, "Rich Text File|*.*");
    // The dialog's starting folder is the program folder with a trailing slash.
    EXPECT_EQ(dialogAt(dlg, 0).initialDir, folder.path() + "/")
        << "an empty starting path is the program folder";
    EXPECT_EQ(document.toPlainText(), "bold and plain");
    QTextCursor at(&document);
    // A cursor at position 1 reports the format of the first character, which comes from the bold
    // run.
    at.setPosition(1);
    EXPECT_TRUE(at.charFormat().font().bold());

    dlg.cancel();
    pad.load();
    EXPECT_EQ(document.toPlainText(), "bold and plain") << "a cancelled dialog keeps the document";
}

TEST_F(WordPadTest, SaveWritesRichTextWhateverTheNameAndAsksBeforeReplacing) {
    document.setPlainText(QStringLiteral("my note"));
    dlg.answer(file("new.doc"));
    pad.save();
    EXPECT_EQ(dialogAt(dlg, 0).kind, "save");
    EXPECT_EQ(dialogAt(dlg, 0).text, "Save data to file");
    EXPECT_EQ(dialogAt(dlg, 0).filter, "Rich Text File|*.doc");
    EXPECT_TRUE(RichTextFile::isRtf(readAll(file("new.doc"))));

    writeAll(file("old.doc"), "precious");
    // Clearing the script restarts the call list, so the overwrite question is at index 1.
    dlg.clear();
    dlg.answer(file("old.doc")).answer(MsgAnswer::No);
    pad.save();
    ASSERT_EQ(dlg.calls().size(), 2u);
    EXPECT_EQ(dialogAt(dlg, 1).kind, "message");
    EXPECT_EQ(dialogAt(dlg, 1).buttons, MsgButtons::YesNo);
    EXPECT_EQ(readAll(file("old.doc")), "precious");

    // This time the calls are not cleared, and the Yes answer lets the save replace the old file
    // with rich text.
    dlg.answer(file("old.doc")).answer(MsgAnswer::Yes);
    pad.save();
    QTextDocument back;
    ASSERT_TRUE(RichTextFile::load(file("old.doc"), back));
    EXPECT_EQ(back.toPlainText(), "my note");

    // A file that cannot be written: the user is told, nothing is created.
    dlg.clear();
    // The folder "missing" does not exist, so the write fails, beeps and reports a message
    // starting "Could not write".
    dlg.answer(file("missing/x.doc"));
    const uint64_t beeps = platform::beepCount();
    pad.save();
    EXPECT_GT(platform::beepCount(), beeps);
    EXPECT_TRUE(dlg.messages().value(0).startsWith("Could not write"))
        << dlg.messages().join("|").toStdString();
}

TEST_F(WordPadTest, ClearAndCopyToClipboard) {
    document.setPlainText(QStringLiteral("text {with} braces"));
    pad.copyToClipboard();
    const QString copied = platform::clipboardText();
    // The clipboard gets RTF, in which braces in the text are escaped with backslashes.
    EXPECT_TRUE(copied.startsWith("{\\rtf1")) << copied.toStdString();
    EXPECT_TRUE(copied.contains("text \\{with\\} braces"));
    pad.clearAll();
    EXPECT_TRUE(document.isEmpty());
}

TEST_F(WordPadTest, PrintsTheSelectionOrTheWholeDocument) {
    document.setPlainText(paragraphs(150));
    const QString whole = file("whole.pdf");
    printToPdf(whole);
    // The true answer accepts the printer dialog; 150 paragraphs need more than one page.
    dlg.answer(true);
    pad.print(QTextCursor(&document));
    ASSERT_TRUE(QFile::exists(whole));
    const int wholePages = pageCount(readAll(whole));
    EXPECT_GT(wholePages, 1);
    EXPECT_EQ(lastDialog(dlg).kind, "printer");

    // A selection of one paragraph prints one page only, and the printer is told it is a selection.
    const QString part = file("part.pdf");
    QPrinter::PrintRange range = QPrinter::AllPages;
    pad.makePrinter = [&] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(part);
        return printer;
    };
    // Replacing choosePrinter bypasses the scripted dialog; the hook records the print range it
    // was given and accepts only when a selection is printed.
    pad.choosePrinter = [&](QPrinter& printer, bool selection) {
        range = printer.printRange();
        return selection;
    };
    QTextCursor selection(&document);
    // The selection is the first paragraph, from the start of the document to the end of its
    // block.
    selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    pad.print(selection);
    EXPECT_EQ(range, QPrinter::Selection);
    ASSERT_TRUE(QFile::exists(part));
    EXPECT_EQ(pageCount(readAll(part)), 1);
    EXPECT_LT(readAll(part).size(), readAll(whole).size());
}

TEST_F(WordPadTest, ACancelledPrinterDialogPrintsNothingAndAFailureBeeps) {
    document.setPlainText(QStringLiteral("short"));
    printToPdf(file("cancelled.pdf"));
    // A cancelled printer dialog writes no file and does not beep.
    dlg.answer(false);
    uint64_t beeps = platform::beepCount();
    pad.print(QTextCursor(&document));
    EXPECT_FALSE(QFile::exists(file("cancelled.pdf")));
    EXPECT_EQ(platform::beepCount(), beeps);

    // The PDF path lies in a folder that does not exist, so printing fails with exactly one beep
    // and the document is unchanged.
    printToPdf(file("missing/x.pdf"));
    dlg.answer(true);
    beeps = platform::beepCount();
    pad.print(QTextCursor(&document));
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(document.toPlainText(), "short");
}

// ---- the windows ----

class WordPadWindows : public ProgramFolderTest {
protected:
    // Windows are destroyed both before and after each test, so each one starts without any loaded
    // forms.
    WordPadWindows() { Forms::destroyAll(); }
    ~WordPadWindows() override { Forms::destroyAll(); }
    ScopedScriptedDialogs dlg;
};

TEST_F(WordPadWindows, TheEditorFollowsTheWindowsSizeAndHideKeepsTheDocument) {
    showWordPad();
    frmPelmoraWord& w = Forms::get<frmPelmoraWord>();
    EXPECT_EQ(w.windowTitle(), "PelmoraWord");
    EXPECT_FALSE(w.cmdAbout->isVisible());
    // Events are processed after each resize so the editor's layout follows the new size before it
    // is measured.
    w.resize(600, 400);
    QApplication::processEvents();
    const QSize before = w.RichTextBox1->size();
    // The editor is the window minus 120 twips in width and 1620 twips in height, converted to
    // pixels with kTwipsPerPixel; it starts 960 twips from the top.
    EXPECT_EQ(before, QSize(600 - 120 / kTwipsPerPixel, 400 - 1620 / kTwipsPerPixel));
    w.resize(600 + 34, 400 + 34);
    QApplication::processEvents();
    EXPECT_EQ(w.RichTextBox1->size(), before + QSize(34, 34));
    EXPECT_EQ(w.RichTextBox1->pos(), QPoint(0, 960 / kTwipsPerPixel));

    w.RichTextBox1->setPlainText(QStringLiteral("kept"));
    // Hiding keeps the form loaded, so showing it again finds the same text.
    w.cmdHide->click();
    EXPECT_FALSE(w.isVisible());
    showWordPad();
    EXPECT_EQ(Forms::get<frmPelmoraWord>().RichTextBox1->toPlainText(), "kept");

    // Cancel discards the document: the next opening starts empty.
    Forms::get<frmPelmoraWord>().cmdCancelThisModule->click();
    // Running the posted deferred deletes removes the cancelled form now, so the next showWordPad
    // makes a new, empty one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    showWordPad();
    EXPECT_TRUE(Forms::get<frmPelmoraWord>().RichTextBox1->toPlainText().isEmpty());
}

TEST_F(WordPadWindows, TheMetaStockWindowSaysItDoesNotConvertYet) {
    showMetaStockWindow();
    EXPECT_EQ(dlg.messages(), QStringList{"This module is not working yet. For more information contact us "
                                          "support@pelmora.example or info@pelmora.example"});
    ASSERT_EQ(dlg.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dlg, 0).buttons, MsgButtons::OkOnly);
    frmPelmoraMetaStock& w = Forms::get<frmPelmoraMetaStock>();
    EXPECT_EQ(w.windowTitle(), "pelmora MetaStock");
    EXPECT_TRUE(w.isVisible());
    w.cmdExit->click();
    // Exit deletes the form later; running the deferred deletes lets the test see that it is no
    // longer loaded.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Forms::isLoaded<frmPelmoraMetaStock>());
}

// Close All while a save waits for another writer of the file: the window is hidden at once and goes
// once the save has returned; the save, let through once the other writer has finished, writes the
// note.
TEST_F(WordPadWindows, CloseAllDuringASaveThatWaitsForAnotherWriterClosesTheWindowAfterIt) {
    showWordPad();
    frmPelmoraWord& w = Forms::get<frmPelmoraWord>();
    // The QPointer becomes null once the window is deleted, so the lambdas and the last check can
    // tell whether it still exists.
    const QPointer<frmPelmoraWord> alive = &w;
    w.RichTextBox1->setPlainText(QStringLiteral("my note"));
    // The long patience keeps the save waiting on the locked file instead of giving up before the
    // other writer releases it.
    const ScopedOtherWriterPatience patience(std::chrono::minutes(2));
    OtherWriter other(file("note.doc"));
    ASSERT_TRUE(other.locked());
    dlg.answer(file("note.doc"));
    bool hiddenAndAlive = false;
    {
        // The first action clicks Close All while the window still exists; the second records
        // whether the window is hidden but not deleted, then releases the other writer so the
        // waiting save can finish.
        const QueuedIntoWork closeAll(
            [alive] {
                if (alive) alive->cmdCloseAll->click();
            },
            [&] {
                hiddenAndAlive = alive && !alive->isVisible();
                other.release();
            });
        w.mSave->trigger();
        EXPECT_TRUE(closeAll.done()) << "Close All did not come during the save";
    }
    EXPECT_TRUE(hiddenAndAlive) << "the window was deleted under its save";
    QTextDocument back;
    ASSERT_TRUE(RichTextFile::load(file("note.doc"), back));
    EXPECT_EQ(back.toPlainText(), "my note");
    // One event loop pass lets the deferred deletion from Close All run, which makes the pointer
    // null.
    eventLoopPass();
    EXPECT_FALSE(alive);
}
} // namespace
