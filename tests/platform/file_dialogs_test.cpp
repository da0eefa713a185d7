// The program's own file and folder dialogs, driven as a user drives them: a name typed into the
// dialog's name box and Return.
#include "file_dialog_driver.h"
#include "platform/dialogs.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <optional>

namespace {

class FileDialogs : public ::testing::Test {
protected:
    FileDialogs() { setDialogs(nullptr); }
    QString path(const QString& name) const { return QDir::cleanPath(folder.path() + "/" + name); }
    FileDialogRequest request() const { return {QStringLiteral("Select or Create"), QString(), folder.path(), {}}; }

    QTemporaryDir folder;
    QtDialogs qt;
};

TEST_F(FileDialogs, SelectOrCreateTakesANewName) {
    for (const bool ask : {true, false}) {
        SCOPED_TRACE(ask ? "asking before replacing" : "not asking");
        FileDialogDriver user(path("new list.csv"));
        const std::optional<QString> chosen = qt.selectOrCreateFile(request(), ask);
        EXPECT_TRUE(user.acceptEnabled) << "the button takes a name of no file yet";
        EXPECT_EQ(user.acceptLabels, QStringList{"Open"});
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(QDir::cleanPath(*chosen), path("new list.csv"));
        EXPECT_TRUE(user.questions.isEmpty());
        EXPECT_FALSE(QFile::exists(*chosen)) << "choosing creates nothing";
    }
}

TEST_F(FileDialogs, SelectOrCreateAsksBeforeAnExistingFileIsTakenForReplacing) {
    writeAll(path("old.csv"), "kept\r\n");
    struct Case {
        bool ask;
        QMessageBox::StandardButton answer;
        bool taken;
        int questions;
    };
    const Case cases[] = {{true, QMessageBox::No, false, 1}, {true, QMessageBox::Yes, true, 1}, {false, QMessageBox::No, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ask " << c.ask << ", answer " << c.answer);
        FileDialogDriver user(path("old.csv"), c.answer);
        const std::optional<QString> chosen = qt.selectOrCreateFile(request(), c.ask);
        ASSERT_EQ(user.questions.size(), c.questions);
        if (c.questions > 0) EXPECT_TRUE(user.questions.front().contains("old.csv"));
        EXPECT_EQ(chosen.has_value(), c.taken);
        if (chosen) EXPECT_EQ(QDir::cleanPath(*chosen), path("old.csv"));
        EXPECT_EQ(readAll(path("old.csv")), "kept\r\n");
    }
}

TEST_F(FileDialogs, TheOpenDialogStillRefusesANameOfNoFile) {
    FileDialogDriver user(path("missing.csv"));
    EXPECT_FALSE(qt.openFile(request()).has_value());
    EXPECT_FALSE(user.acceptEnabled);
    EXPECT_TRUE(user.stillOpen);
}

TEST_F(FileDialogs, AFolderTypedIntoTheFolderPickerIsTheFolderChosen) {
    QDir(folder.path()).mkpath("Trading/Pelmora");
    QDir(folder.path()).mkpath("Other");
    struct Case {
        QString typed;
        QString chosen;
    };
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
    }
}

} // namespace
