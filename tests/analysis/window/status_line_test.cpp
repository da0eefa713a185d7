/*
 * Tests the main window's status-line helpers on a window the fixture builds directly. These
 * helpers are the message label and its messageShown signal, appending result lines, the common
 * open/save dialog wrapper, selecting ticker-box text and setting tool tips. The fixture records
 * every text sent through messageShown in shown and zeroes the beep counter. Each test can then
 * check what the label displays, what listeners heard and how many beeps sounded. Dialog answers
 * or cancels are queued on ScopedScriptedDialogs before a call, and its recorded calls are
 * inspected after it.
 */
#include "analysis/window/frm_zz_mainframe.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "test_support.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <functional>
#include <iterator>
#include <string>

class StatusLine : public ProgramFolderTest {
protected:
    StatusLine() {
        // Connected before any test body runs, so shown holds every text from the start; the
        // listener tests disconnect it and then expect shown to stay empty.
        QObject::connect(&mf, &frmZZMainframe::messageShown, [this](const QString& t) { shown << t; });
        // The counter is zeroed here so the exact beep counts checked below belong to this test
        // alone.
        platform::resetBeepCount();
    }
    frmZZMainframe mf;
    QStringList shown;
    ScopedScriptedDialogs dialogs;
};

TEST_F(StatusLine, ShowsOnlyTheLastTextAndNeitherLogsNorBeeps) {
    // Two texts in a row: the label keeps only the second, while the listener hears both, in
    // order.
    mf.Message("First calculation ...");
    mf.Message("First calculation, completed");
    EXPECT_EQ(mf.lblMessage->text(), "First calculation, completed");
    EXPECT_EQ(shown, QStringList({"First calculation ...", "First calculation, completed"}));
    EXPECT_EQ(platform::beepCount(), 0u);
}

// Each call appends one line ended by CR LF, and a second call on the same path adds to the file
// rather than replacing it, giving "one\r\ntwo;3\r\n".
TEST_F(StatusLine, FileOpenForAppendWritesOneCrLfLinePerCall) {
    const QString path = file("result.csv");
    mf.FileOpenForAppend(path, "one");
    mf.FileOpenForAppend(path, "two;3");
    EXPECT_EQ(readAll(path), QByteArray("one\r\ntwo;3\r\n"));
    EXPECT_EQ(platform::beepCount(), 0u);
}

// The folder does not exist, so the write fails. The method puts the path into the label's error
// text, beeps once, creates nothing and returns normally.
TEST_F(StatusLine, FileOpenForAppendIntoAMissingFolderReportsBeepsAndGoesOn) {
    const QString path = file("no such folder/result.csv");
    mf.FileOpenForAppend(path, "line");
    EXPECT_EQ(mf.lblMessage->text(), "Could Not Write to Result File : " + path);
    EXPECT_EQ(platform::beepCount(), 1u);
    EXPECT_FALSE(QFile::exists(path));
}

// Mode 1 shows an open dialog and mode 2 a save dialog, and the chosen name comes back through the
// reference argument. Only the save dialog adds the default extension: "/p/profile" becomes
// "/p/profile.csv" when saving but stays as typed when opening. Title, start folder and filter
// reach the dialog unchanged.
TEST_F(StatusLine, CommonDialogOpenAndSave) {
    struct Case {
        int mode;
        const char* answer;
        const char* expected;
        const char* kind;
    };
    const Case cases[] = {
        {1, "/p/profile.csv", "/p/profile.csv", "open"},
        {2, "/p/profile.csv", "/p/profile.csv", "save"},
        {2, "/p/profile", "/p/profile.csv", "save"}, // the control's default extension
        {1, "/p/profile", "/p/profile", "open"},
    };
    for (const Case& c : cases) {
        // Clearing first leaves calls() holding only this case's dialog, which the size check of
        // one relies on.
        dialogs.clear();
        dialogs.answer(QString(c.answer));
        QString name = "before";
        mf.CommonDialogMainControl(mf.dlgCommonDialog1, true, "Nothing chosen", "Title", "/start",
                                   "Csv|*.csv", c.mode, name);
        EXPECT_EQ(name, c.expected) << c.answer;
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogAt(dialogs, 0).kind, c.kind);
        EXPECT_EQ(dialogAt(dialogs, 0).text, "Title");
        EXPECT_EQ(dialogAt(dialogs, 0).initialDir, "/start");
        EXPECT_EQ(dialogAt(dialogs, 0).filter, "Csv|*.csv");
    }
    EXPECT_EQ(platform::beepCount(), 0u);
}

// On cancel the name keeps its old value, the error-text argument goes to the label, and one beep
// sounds.
TEST_F(StatusLine, CommonDialogCancelShowsTheErrorTextAndKeepsTheName) {
    dialogs.cancel();
    QString name = "kept";
    mf.CommonDialogMainControl(mf.dlgCommonDialog1, true, "Settings Not Saved", "Save Setting Profile", "",
                               "", 2, name);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(mf.lblMessage->text(), "Settings Not Saved");
    EXPECT_EQ(platform::beepCount(), 1u);
}

// A mode other than 1 or 2 opens no dialog and leaves both the name and the label as they were.
TEST_F(StatusLine, CommonDialogWithAnotherModeShowsNothing) {
    QString name = "kept";
    mf.Message("before");
    mf.CommonDialogMainControl(mf.dlgCommonDialog1, true, "error", "Title", "", "", 3, name);
    EXPECT_EQ(name, "kept");
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(mf.lblMessage->text(), "before");
}

TEST_F(StatusLine, SelectAllTextInTextBoxSelectsTheTickerBox) {
    mf.txtTickerName->setText("DIA.csv");
    // A length past the end of the text selects up to the end, so all of "DIA.csv" is selected.
    // The call reports its start and its completion through Message.
    mf.SelectAllTextInTextBox(0, 9999);
    EXPECT_EQ(mf.txtTickerName->selectedText(), "DIA.csv");
    EXPECT_EQ(shown, QStringList({"Select All Text From Text Box calculation ...",
                                  "Select All Text From Text Box calculation, completed"}));
}

// Whatever stood in the ticker box before, it ends with the selection and cursor a box given the
// same request has; asked again for the selection it shows, it reports no change.
TEST_F(StatusLine, SelectAllTextInTextBoxEndsAsTheBoxWouldAndReportsNoUnchangedSelection) {
    // The reference is a plain QLineEdit given the same prior state and the same setSelection
    // request, so Qt's own clamping and cursor placement define every expected value.
    struct Request {
        int start;
        int length;
    };
    // The requests cover the whole text, a prefix, a start inside the text running past its end,
    // and an empty selection.
    const Request requests[] = {{0, 9999}, {0, 3}, {2, 9999}, {0, 0}};
    // The box before: its cursor, or a selection of its own (start, length).
    const std::function<void(QLineEdit&)> before[] = {
        [](QLineEdit& box) { box.setCursorPosition(0); }, [](QLineEdit& box) { box.end(false); },
        [](QLineEdit& box) { box.selectAll(); },          [](QLineEdit& box) { box.setSelection(1, 2); },
        [](QLineEdit& box) { box.setSelection(4, -3); },
    };
    // The three texts are a normal name, an empty box and a single character, so starts and
    // lengths fall both inside and beyond the text.
    for (const QString& text : {QStringLiteral("DIA.csv"), QString(), QStringLiteral("X")})
        for (const Request& request : requests)
            for (size_t b = 0; b < std::size(before); ++b) {
                const std::string name = text.toStdString() + " " + std::to_string(request.start) + "," +
                                         std::to_string(request.length) + " from " + std::to_string(b);
                QLineEdit expected(text);
                // The prior states include a cursor at either end, a full selection, a forward
                // selection and a backward one: a negative length selects leftwards from position
                // 4, leaving the cursor at 1.
                before[b](expected);
                expected.setSelection(request.start, request.length);
                mf.txtTickerName->setText(text);
                before[b](*mf.txtTickerName);
                mf.SelectAllTextInTextBox(request.start, request.length);
                EXPECT_EQ(mf.txtTickerName->selectedText(), expected.selectedText()) << name;
                EXPECT_EQ(mf.txtTickerName->selectionStart(), expected.selectionStart()) << name;
                EXPECT_EQ(mf.txtTickerName->cursorPosition(), expected.cursorPosition()) << name;
                // The repeat is made only when a selection exists; the spy then shows that asking
                // again for the same selection emits no selectionChanged.
                if (!mf.txtTickerName->hasSelectedText()) continue;
                QSignalSpy changes(mf.txtTickerName, &QLineEdit::selectionChanged);
                mf.SelectAllTextInTextBox(request.start, request.length);
                EXPECT_EQ(changes.count(), 0) << name;
                EXPECT_EQ(mf.txtTickerName->selectedText(), expected.selectedText()) << name;
            }
}

TEST_F(StatusLine, SetToolTipText) {
    // The text is set exactly as given, leading space included.
    mf.SetToolTipText(*mf.FileListerBox, " 3 Files");
    EXPECT_EQ(mf.FileListerBox->toolTip(), " 3 Files");
}

// The texts of a day or record loop come as their parts: a listener gets each one formed, and the
// line, heard or not, shows the newest one exactly.
TEST_F(StatusLine, CountedTextsReachEveryListenerFormedAndTheLineShowsTheNewest) {
    for (int day = 1; day <= 3; ++day)
        mf.Message(CountText(QStringLiteral("SRSI "), day, 3));
    EXPECT_EQ(shown, QStringList({"SRSI  1 of  3", "SRSI  2 of  3", "SRSI  3 of  3"}));
    EXPECT_EQ(mf.lblMessage->text(), "SRSI  3 of  3");
    // With every listener gone, the 2500 record texts reach nobody, yet the label must still end
    // on the newest, "File Loader - Line number :  2500".
    QObject::disconnect(&mf, &frmZZMainframe::messageShown, nullptr, nullptr);
    for (int record = 1; record <= 2500; ++record)
        mf.Message(CountText(QStringLiteral("File Loader - Line number : "), record));
    EXPECT_EQ(mf.lblMessage->text(), "File Loader - Line number :  2500");
    mf.Message("Main Control calculation ...");
    EXPECT_EQ(mf.lblMessage->text(), "Main Control calculation ...");
    // Still three: nothing sent after the disconnect reached the recorder.
    EXPECT_EQ(shown.size(), 3);
    mf.Message(CountText(QStringLiteral("SRSI "), 7, 9));
    EXPECT_EQ(mf.lblMessage->text(), "SRSI  7 of  9");
}

// The window sends its texts only while somebody listens: every listener gets exactly the texts
// sent while it is connected, however the others come and go.
TEST_F(StatusLine, EveryListenerGetsTheTextsSentWhileItIsConnected) {
    // This also removes the fixture's recorder, so "unheard" reaches nobody and shown stays empty
    // to the end.
    QObject::disconnect(&mf, &frmZZMainframe::messageShown, nullptr, nullptr);
    mf.Message("unheard");
    QStringList first, second, third;
    const auto a =
        QObject::connect(&mf, &frmZZMainframe::messageShown, [&](const QString& t) { first << t; });
    mf.Message("one");
    const auto b =
        QObject::connect(&mf, &frmZZMainframe::messageShown, [&](const QString& t) { second << t; });
    {
        QObject context;
        // A connection with a context object ends when that object is destroyed at the close of
        // this block, so third hears only "two".
        QObject::connect(&mf, &frmZZMainframe::messageShown, &context, [&](const QString& t) { third << t; });
        mf.Message("two");
    }
    QObject::disconnect(a);
    mf.Message("three");
    QObject::disconnect(b);
    mf.Message("four");
    EXPECT_EQ(first, QStringList({"one", "two"}));
    EXPECT_EQ(second, QStringList({"two", "three"}));
    EXPECT_EQ(third, QStringList({"two"}));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(mf.lblMessage->text(), "four") << "the line shows the newest text, heard or not";
}
