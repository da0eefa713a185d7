/*
 * Checks the three steps that move a downloaded price table into the history. TrimDownloadedData
 * rewrites the raw table into price lines in the modified folder, ReadLastHistoricDate finds the
 * date of the historic file's last line, and AppendModifiedToHistoric adds the newer modified days
 * to the historic file. The fixture points all three folders into the temporary program folder,
 * uses kServerNameI, switches the historic update on and every view off, so each test turns on
 * only what it checks.
 */
#include "launcher/historic_update.h"
#include "launcher/price_file.h"
#include "launcher_logic_fixture.h"
#include <QDir>

class HistoricUpdateTest : public LauncherLogicTest {
protected:
    HistoricUpdateTest() {
        useDownloadFolders(s, folder.path());
        s.aDownLoadServer = kServerNameI;
        s.UpDateHistoricDataFolderOnOff = 1;
        s.ShowOriginal = 0;
        s.ShowModified = s.ShowHistoric = s.ShowSequenz = 0;
    }
    QString historic() const { return s.HistoricDataFolder + "ABC.csv"; }
    QString modified() const { return s.ModifedOriginalDownloadPath + "ABC.csv"; }
    // A reference to the global settings the tested functions read; the base class copies them
    // before each test and restores them afterwards, so every change made here stays within one
    // test.
    LauncherSettings& s = launcherSettings();
};

TEST_F(HistoricUpdateTest, LastDateIsTheLastLinesDate) {
    struct Case {
        QByteArray file;
        std::optional<int> last;
        bool unreadable;
        QString status;
    };
    // The last line holding text counts, not the latest date: the first case ends in a blank line
    // and yields 20040102 although 20040105 comes first. An impossible date such as 20040231 or a
    // non-number marks the file unreadable, while an empty file has neither a date nor the
    // unreadable flag, only its own status.
    const Case cases[] = {
        {"ABC,D,20040105, 1, 2, 1, 2, 3, 0\r\nABC,D,20040102, 1, 2, 1, 2, 3, 0\r\n\r\n", 20040102, false,
         "Reading Historic Data "},
        {"ABC,D,20040105,1,2,1,2,3,0", 20040105, false, "Reading Historic Data "},
        {"ABC,D,20040231, 1, 2, 1, 2, 3, 0\r\n", std::nullopt, true, "Reading Historic Data "},
        {"ABC,D,2004x, 1, 2, 1, 2, 3, 0\r\n", std::nullopt, true, "Reading Historic Data "},
        {"", std::nullopt, false, "File Exists, but no Data in it, Check Symbol"},
    };
    for (const Case& c : cases) {
        writeAll(historic(), c.file);
        const HistoricFileState st = ReadLastHistoricDate(s.HistoricDataFolder, "ABC", ".csv", ctx);
        EXPECT_TRUE(st.exists);
        // The length is the file's byte count, trailing blank lines included.
        EXPECT_EQ(st.length, c.file.size());
        EXPECT_EQ(st.lastDate, c.last) << c.file.toStdString();
        EXPECT_EQ(st.unreadable, c.unreadable) << c.file.toStdString();
        EXPECT_TRUE(lastStatus().startsWith(c.status)) << lastStatus().toStdString();
    }
    const HistoricFileState missing = ReadLastHistoricDate(s.HistoricDataFolder, "NEW", ".csv", ctx);
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(lastStatus(),
              s.HistoricDataFolder +
                  "NEW.csv Folder And, Or File Does Not Exist. Enter Correct Values - System Ready");
}

TEST_F(HistoricUpdateTest, TrimStopsWhenTheRawFileTheFolderOrTheCopyIsMissing) {
    const QByteArray table = "Date,Open,High,Low,Close,Volume,Adj Close\n2-Jan-04,1,2,1,2,3,2\n";
    // Each call sets the flag either way, as the false after true below shows, so one variable
    // serves all five calls.
    bool failed = false;
    // No raw file.
    TrimDownloadedData(s.OriginalDownLoadPath, "ABC", ".csv", failed, s, ctx);
    EXPECT_TRUE(failed);
    writeAll(s.OriginalDownLoadPath + "ABC.csv", table);
    // The copy cannot replace what is there: the older modified data must not be rewritten again.
    QDir().mkpath(modified());
    TrimDownloadedData(s.OriginalDownLoadPath, "ABC", ".csv", failed, s, ctx);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(statuses().filter("Modifed Data For").isEmpty());
    QDir(modified()).removeRecursively();
    // No modified folder.
    const QString folderSetting = s.ModifedOriginalDownloadPath;
    s.ModifedOriginalDownloadPath = folder.path() + "/gone/";
    TrimDownloadedData(s.OriginalDownLoadPath, "ABC", ".csv", failed, s, ctx);
    EXPECT_TRUE(failed);
    s.ModifedOriginalDownloadPath = folderSetting;
    // Everything in place: the copy is rewritten into price lines.
    TrimDownloadedData(s.OriginalDownLoadPath, "ABC", ".csv", failed, s, ctx);
    EXPECT_FALSE(failed) << lastStatus().toStdString();
    // The header line is dropped, 2-Jan-04 becomes 20040102, and the six numbers keep their order,
    // each written after a comma and a space.
    EXPECT_EQ(readAll(modified()), "ABC,D,20040102, 1, 2, 1, 2, 3, 2\r\n");
    // A server name without a rewriter refuses the table: nothing of it could reach the history.
    s.aDownLoadServer = "NO SUCH SERVER";
    TrimDownloadedData(s.OriginalDownLoadPath, "ABC", ".csv", failed, s, ctx);
    EXPECT_TRUE(failed);
}

TEST_F(HistoricUpdateTest, AppendAddsNewDaysOldestFirstAndShowsTheHistory) {
    s.ShowHistoric = 1;
    writeAll(historic(), "ABC,D,20040102, 1, 2, 1, 2, 3, 0\r\n");
    // Newest first and with a repeated and an already stored day.
    writeAll(modified(), "ABC,D,20040107, 7, 8, 6, 7, 1, 0\r\nABC,D,20040105, 5, 6, 4, 5, 1, 0\r\n"
                         "ABC,D,20040105, 9, 9, 9, 9, 9, 0\r\nABC,D,20040102, 1, 2, 1, 2, 3, 0\r\n");
    // Of the four modified lines, 20040102 is already stored and the second 20040105 repeats a
    // day, so two count as already stored; the two new days go in oldest first, and the 20040105
    // kept is the one listed first in the file.
    const HistoricAppend r = AppendModifiedToHistoric("ABC", s, ctx);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.appended, 2);
    EXPECT_EQ(r.alreadyStored, 2);
    EXPECT_EQ(readAll(historic()), "ABC,D,20040102, 1, 2, 1, 2, 3, 0\r\nABC,D,20040105, 5, 6, 4, 5, 1, 0\r\n"
                                   "ABC,D,20040107, 7, 8, 6, 7, 1, 0\r\n");
    // With ShowHistoric on, the view receives the whole historic file and its caption.
    EXPECT_EQ(launcherState().lastDownloadCaption, "Historical Data for : ABC");
    EXPECT_EQ(launcherState().lastDownloadText, QString::fromLatin1(joinedBytes(readAll(historic()))));
    EXPECT_EQ(lastStatus(), "Historical Data for : ABC Completed. TimeOut");

    // A table without days appends nothing and still shows the history.
    writeAll(modified(), "");
    // Cleared first, so a non-empty text below proves the view was filled again.
    launcherState().lastDownloadText.clear();
    EXPECT_EQ(AppendModifiedToHistoric("ABC", s, ctx).appended, 0);
    EXPECT_EQ(readAll(historic()).count('\n'), 3);
    EXPECT_FALSE(launcherState().lastDownloadText.isEmpty());
}

TEST_F(HistoricUpdateTest, AppendRefusesWhatItCannotPlace) {
    const QByteArray stored = "ABC,D,20040102, 1, 2, 1, 2, 3, 0\r\n";
    struct Case {
        QByteArray historic;
        QByteArray modified;
    };
    // One bad line in either file refuses the whole append, even when the modified file's first
    // line is a valid new day; the historic file stays byte for byte as it was.
    const Case cases[] = {
        {stored, "ABC,D,20040105, 5, 6, 4, 5, 1, 0\r\n<html>\r\n"},    // a line that is no day
        {"ABC,D,garbage\r\n", "ABC,D,20040105, 5, 6, 4, 5, 1, 0\r\n"}, // no last stored date
    };
    for (const Case& c : cases) {
        writeAll(historic(), c.historic);
        writeAll(modified(), c.modified);
        EXPECT_FALSE(AppendModifiedToHistoric("ABC", s, ctx).ok);
        EXPECT_EQ(readAll(historic()), c.historic);
    }
    // Switched off: the history is neither read nor written, not even created.
    s.UpDateHistoricDataFolderOnOff = 0;
    QFile::remove(historic());
    EXPECT_TRUE(AppendModifiedToHistoric("ABC", s, ctx).ok);
    EXPECT_FALSE(QFile::exists(historic()));
}
