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
        EXPECT_EQ(user.acceptLabels.join(QString()).remove('&'), "Open");
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(QDir::cleanPath(*chosen), path("new list.csv"));
        EXPECT_TRUE(user.questions.isEmpty());
        EXPECT_FALSE(QFile::exists(*chosen)) << "choosing creates nothing";
    }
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
        EXPECT_TRUE(user.hadFocus) << "the dialog opens with the focus in its name box";
    }
}

} // namespace
