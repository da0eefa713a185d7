/*
 * Tests for saving the analysis profile. A save writes the golden CSV with CRLF endings, opens its
 * dialog in the profiles folder under the test folder, adds ".csv" to a bare name and replaces an
 * existing file whole. A cancel, a missing folder or a write that fails part-way leaves any
 * earlier file untouched, shows one failure message and beeps once. Each test scripts the dialog's
 * answer before calling SaveSettingQuintaroCalculation, then checks the file, the label, the shown
 * messages and the beep count.
 */
#include "analysis/profile/profile_writer.h"
#include "profile_fixture.h"
#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/resource.h>

class ProfileWriter : public ProfileTest {};

TEST_F(ProfileWriter, DefaultsGiveTheGoldenProfile) {
    const QString path = file("defaults.csv");
    ASSERT_TRUE(writeAnalysisProfile(mf, path));
    const QByteArray written = readAll(path);
    const QByteArray golden = readAll(testDataPath("analysis_profile_defaults.csv"));
    ASSERT_FALSE(golden.isEmpty());
    // Equal counts of "\r\n" and '\n' (both 1530) prove that no line ends in a bare LF.
    EXPECT_EQ(written.count("\r\n"), 1530);
    EXPECT_EQ(written.count('\n'), 1530);
    EXPECT_TRUE(written.endsWith("\r\n"));
    EXPECT_EQ(written, golden);
}

TEST_F(ProfileWriter, SaveThroughTheDialog) {
    const QString path = file("my profile.csv");
    dialogs.answer(path);
    SaveSettingQuintaroCalculation(mf);

    ASSERT_EQ(dialogs.calls().size(), 1u);
    const auto& call = dialogAt(dialogs, 0);
    EXPECT_EQ(call.kind, "save");
    EXPECT_EQ(call.text, "Save Setting Profile");
    EXPECT_EQ(call.filter, "");
    EXPECT_EQ(QDir(call.initialDir), QDir(folder.path() + "/Pelmora/Quintaro/QTSettingProfiles"));
    // The dialog's starting folder must exist afterwards, so the save creates it when it is
    // missing.
    EXPECT_TRUE(QDir(call.initialDir).exists());

    QStringList lines;
    ASSERT_TRUE(platform::readLines(path, lines, platform::kListFileLimit));
    EXPECT_EQ(lines, profile::profileLines(mf));

    QStringList expected = {"Save Setting Quintaro calculation ..."};
    // Each of the seven Deliminator saves shows one start text and one completion text between the
    // outer pair.
    for (int i = 0; i < 7; ++i)
        expected << "Save Deliminator calculation ..."
                 << "Save Deliminator calculation, completed";
    expected << "Save Setting Quintaro calculation, completed";
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(platform::beepCount(), 0u);
}

TEST_F(ProfileWriter, ANameWithoutExtensionGetsCsv) {
    dialogs.answer(file("weekly"));
    SaveSettingQuintaroCalculation(mf);
    EXPECT_TRUE(QFile::exists(file("weekly.csv")));
    EXPECT_FALSE(QFile::exists(file("weekly")));
}

TEST_F(ProfileWriter, SavingAgainReplacesTheWholeFile) {
    const QString path = file("p.csv");
    // The old 100000-byte file is longer than the profile, so an exact match shows the file was
    // truncated rather than partly overwritten.
    writeAll(path, QByteArray(100000, 'x'));
    dialogs.answer(path);
    SaveSettingQuintaroCalculation(mf);
    EXPECT_EQ(readAll(path), platform::toFileBytes(profile::profileLines(mf).join("\r\n") + "\r\n"));
}

TEST_F(ProfileWriter, CancelWritesNothingAndLeavesTheOldProfile) {
    const QString path = file("old.csv");
    writeAll(path, "HS\r\nCOMMA\r\n");
    dialogs.cancel();
    SaveSettingQuintaroCalculation(mf);
    EXPECT_EQ(readAll(path), QByteArray("HS\r\nCOMMA\r\n"));
    EXPECT_EQ(mf.lblMessage->text(), "Settings Not Saved");
    EXPECT_EQ(shown, QStringList({"Save Setting Quintaro calculation ...", "Settings Not Saved"}));
    EXPECT_EQ(platform::beepCount(), 1u);
    // The window's load left its empty trade-conditions file; nothing else may stay behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList({"ActualTradeConditions.csv", "old.csv"}));
}

TEST_F(ProfileWriter, AFolderThatDoesNotExistIsReportedOnce) {
    // The "missing" subfolder is never created, so the write fails instead of making the folder.
    const QString path = file("missing/p.csv");
    dialogs.answer(path);
    SaveSettingQuintaroCalculation(mf);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(mf.lblMessage->text(), "Could Not Write to Result File : " + path);
    EXPECT_EQ(platform::beepCount(), 1u);
}

namespace {
// Limits the size of any file this process writes, so that the next save fails part-way.
class FileSizeLimit {
public:
    // Keeps the current limits, then ignores SIGXFSZ so that going past the limit makes the write
    // return an error instead of ending the process. Only the soft limit is lowered.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back the saved limit and handler, so later writes in the process are no longer capped.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};
} // namespace

TEST_F(ProfileWriter, ASaveThatFailsPartWayKeepsThePreviousProfile) {
    const QString path = file("kept.csv");
    ASSERT_TRUE(writeAnalysisProfile(mf, path));
    const QByteArray before = readAll(path);
    // A different ticker makes the new profile differ from the file, so an unchanged file shows
    // the old one was kept.
    mf.TickerName = "SPY";
    dialogs.answer(path);
    {
        // The cap lasts only for this block; the new profile must go past 4096 bytes for the save
        // to fail part-way.
        FileSizeLimit limit(4096);
        SaveSettingQuintaroCalculation(mf);
    }
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(mf.lblMessage->text(), "Could Not Write to Result File : " + path);
    EXPECT_EQ(platform::beepCount(), 1u);
    // The window's load left its empty trade-conditions file; nothing else may stay behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList({"ActualTradeConditions.csv", "kept.csv"}));
}
