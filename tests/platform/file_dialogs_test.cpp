// The program's own file and folder dialogs, driven as a user drives them: a name typed into the
// dialog's name box and Return.
#include "file_dialog_driver.h"
#include "platform/dialogs.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <functional>
#include <optional>

namespace {

// Each test gets a fresh temporary folder and its own QtDialogs. The constructor clears any
// installed dialogs replacement and the destructor reinstalls the one it found, so a test leaves
// the process-wide setting as it was.
class FileDialogs : public ::testing::Test {
protected:
    // The program's own dialogs, asked through dialogs() too (a replacement asks in a message box).
    FileDialogs() : previous(setDialogs(nullptr)) {}
    ~FileDialogs() override { setDialogs(previous); }
    // cleanPath makes expected paths comparable with the chosen paths, which the tests also clean
    // before comparing.
    QString path(const QString& name) const { return QDir::cleanPath(folder.path() + "/" + name); }
    // Every request names the dialog and starts it in the temporary folder, so typed relative
    // names resolve there.
    FileDialogRequest request() const {
        return {QStringLiteral("Select or Create"), QString(), folder.path(), {}};
    }

    Dialogs* previous;
    QTemporaryDir folder;
    QtDialogs qt;
};

TEST_F(FileDialogs, SelectOrCreateTakesANewName) {
    // Both settings of the ask-before-replacing flag must take a name of no existing file; with
    // nothing to replace, no question comes up either way.
    for (const bool ask : {true, false}) {
        SCOPED_TRACE(ask ? "asking before replacing" : "not asking");
        FileDialogDriver user(path("new list.csv"));
        const std::optional<QString> chosen = qt.selectOrCreateFile(request(), ask);
        EXPECT_TRUE(user.acceptEnabled) << "the button takes a name of no file yet";
        // The accept button's recorded labels, joined and stripped of mnemonic ampersands, must
        // give exactly Open.
        EXPECT_EQ(user.acceptLabels.join(QString()).remove('&'), "Open");
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(QDir::cleanPath(*chosen), path("new list.csv"));
        EXPECT_TRUE(user.questions.isEmpty());
        EXPECT_FALSE(QFile::exists(*chosen)) << "choosing creates nothing";
    }
}

// The dialogs a name is typed into, each with the name it proposes (the one chosen last time).
struct NamingDialog {
    const char* label;
    std::function<std::optional<QString>(QtDialogs&, const FileDialogRequest&)> show;
};
// Each dialog that takes a typed name, so the naming tests run over save and over both forms of
// select-or-create.
const NamingDialog kNamingDialogs[] = {
    {"save", [](QtDialogs& qt, const FileDialogRequest& r) { return qt.saveFile(r); }},
    {"select or create, asking",
     [](QtDialogs& qt, const FileDialogRequest& r) { return qt.selectOrCreateFile(r, true); }},
    {"select or create",
     [](QtDialogs& qt, const FileDialogRequest& r) { return qt.selectOrCreateFile(r, false); }},
};

TEST_F(FileDialogs, AFullPathTypedOverTheProposedNameReplacesIt) {
    QDir(folder.path()).mkpath("elsewhere");
    FileDialogRequest r = request();
    r.fileName = QStringLiteral("focus_export_new.csv");
    for (const NamingDialog& d : kNamingDialogs) {
        // Both an absolute path and a bare name are typed over the proposal. The bare name
        // resolves against the starting folder, as the expected value below shows.
        for (const QString& typed : {path("elsewhere/x.csv"), QString("plain.csv")}) {
            SCOPED_TRACE(std::string(d.label) + " " + typed.toStdString());
            // The driver answers No to any question and types only once the dialog is up, so
            // proposedText captures the proposed name before it is overwritten.
            FileDialogDriver user(typed, QMessageBox::No, FileDialogDriver::Typing::AsItComesUp);
            const std::optional<QString> chosen = d.show(qt, r);
            EXPECT_EQ(user.proposedText.toStdString(), "focus_export_new.csv");
            EXPECT_EQ(user.typedText.toStdString(), typed.toStdString());
            ASSERT_TRUE(chosen.has_value());
            EXPECT_EQ(QDir::cleanPath(*chosen).toStdString(),
                      (typed.startsWith('/') ? typed : path(typed)).toStdString());
        }
    }
}

TEST_F(FileDialogs, ANameInAFolderThatDoesNotExistIsRefused) {
    // A plain file named file.csv makes a path through it fail in the same way as a missing
    // folder.
    writeAll(path("file.csv"), "a file, no folder");
    for (const NamingDialog& d : kNamingDialogs) {
        for (const QString& typed :
             {path("missing/x.csv"), path("file.csv/x.csv"), QString("missing/x.csv")}) {
            SCOPED_TRACE(std::string(d.label) + " " + typed.toStdString());
            // Ok dismisses the warning; the dialog stays open and no choice comes back.
            FileDialogDriver user(typed, QMessageBox::Ok);
            const std::optional<QString> chosen = d.show(qt, request());
            EXPECT_FALSE(chosen.has_value());
            EXPECT_TRUE(user.stillOpen) << "the dialog keeps asking for a name";
            ASSERT_EQ(user.questions.size(), 1);
            EXPECT_TRUE(user.questions[0].contains("does not exist")) << user.questions[0].toStdString();
        }
    }
    // A refused name must create nothing: the folder still holds only the plain file.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"file.csv"}));
}

TEST_F(FileDialogs, AFolderTypedIntoTheFolderPickerIsTheFolderChosen) {
    QDir(folder.path()).mkpath("Trading/Pelmora");
    QDir(folder.path()).mkpath("Other");
    struct Case {
        QString typed;
        QString chosen;
    };
    // A trailing separator and a name relative to the starting folder both reduce to the intended
    // folder after cleanPath.
    const Case cases[] = {{path("Trading/Pelmora"), path("Trading/Pelmora")},
                          {path("Trading/Pelmora") + "/", path("Trading/Pelmora")},
                          {path("Trading"), path("Trading")},
                          {"Other", path("Other")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        FileDialogDriver user(c.typed);
        const std::optional<QString> chosen = qt.pickFolder(QStringLiteral("Select Folder"), folder.path());
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(QDir::cleanPath(*chosen), c.chosen);
        EXPECT_TRUE(user.hadFocus) << "the dialog opens with the focus in its name box";
    }
}

} // namespace
