/*
 * Tests for the platform services. The first tests cover the sixteen-entry colour palette and its
 * contrast helpers, the beep counter, the event pump, scripted dialogs, file-filter conversion and
 * the per-type form registry. Most of the rest cover the file layer, run in a fixture whose file()
 * helper names paths inside the program folder. They check program-path mapping, CRLF line reading
 * and appending, atomic replacement through a temporary file, appends to files kept open between
 * lines, re-read caching, size limits, refusal of links and non-regular files, opening documents,
 * and waiting on another writer. Several tests run one table of cases against several read
 * functions or file states and compare each result with a reference call such as readLines or
 * appendLine.
 */
#include "other_writer.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/qb_color.h"
#include "platform/system.h"
#include "test_support.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Index 10 is light green, 12 light red and 15 white. Indices outside 0 to 15 wrap, so 16 gives
// the colour of 0 and -1 gives the colour of 15.
TEST(QbColor, PaletteAndWrap) {
    EXPECT_EQ(qbColorRgb(0), qRgb(0, 0, 0));
    EXPECT_EQ(qbColorRgb(10), qRgb(0, 255, 0));
    EXPECT_EQ(qbColorRgb(12), qRgb(255, 0, 0));
    EXPECT_EQ(qbColorRgb(15), qRgb(255, 255, 255));
    EXPECT_EQ(qbColorRgb(16), qbColorRgb(0));
    EXPECT_EQ(qbColorRgb(-1), qbColorRgb(15));
}

// Worked cases of the WCAG contrast ratio: the ends of the scale, the order of the two colours,
// and palette colours on the dark grey and on white, to three decimals.
TEST(QbColor, ContrastRatio) {
    // Each case holds two colours and the expected ratio. The ratio is (lighter luminance + 0.05)
    // / (darker + 0.05), so black and white give 1.05 / 0.05 = 21 in either order, and equal
    // colours give 1.
    const struct {
        QRgb a, b;
        double ratio;
    } cases[] = {
        {qbColorRgb(0), qbColorRgb(15), 21.0},    {qbColorRgb(15), qbColorRgb(0), 21.0},
        {qbColorRgb(7), qbColorRgb(7), 1.0},      {qbColorRgb(4), qRgb(64, 64, 64), 1.056}, // dark red
        {qbColorRgb(5), qRgb(64, 64, 64), 1.101},                                           // dark magenta
        {qbColorRgb(1), qRgb(64, 64, 64), 1.544},                                           // navy
        {qbColorRgb(0), qRgb(64, 64, 64), 2.025},                                           // black
        {qbColorRgb(14), qbColorRgb(15), 1.074},                                            // yellow on white
        {qbColorRgb(4), qbColorRgb(0), 1.918},   // dark red on black
        {qbColorRgb(10), qbColorRgb(0), 15.304}, // light green on black
        {qbColorRgb(8), qbColorRgb(15), 3.949},  // grey on white
    };
    // A tolerance of 0.0005 holds each ratio to its third decimal. The stream text prints the two
    // colours in hex when a case fails.
    for (const auto& c : cases)
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.0005) << std::hex << c.a << " on " << c.b;
    // The ends of the luminance scale: black is exactly 0 and white exactly 1, which is what makes
    // the 21 and 1 cases above exact.
    EXPECT_DOUBLE_EQ(relativeLuminance(qbColorRgb(0)), 0.0);
    EXPECT_DOUBLE_EQ(relativeLuminance(qbColorRgb(15)), 1.0);
    // Alpha plays no part.
    EXPECT_DOUBLE_EQ(relativeLuminance(qRgba(128, 0, 0, 0)), relativeLuminance(qbColorRgb(4)));
}

// Fifty beeps in a row must each be counted; none may be merged or dropped.
TEST(Beep, EveryCallIsCounted) {
    // The count is reset first, so beeps made by earlier tests in the same process do not enter
    // the total of 50.
    platform::resetBeepCount();
    for (int i = 0; i < 50; ++i)
        platform::beep();
    EXPECT_EQ(platform::beepCount(), 50u);
}

// A long loop that asks for the pump again and again lets the window's events through every time
// the interval has passed: the pump's clock raises its flag again after every pump that took it.
TEST(PumpEvents, LetsEventsThroughAgainAndAgainDuringALongLoop) {
    // Counts only QEvent::User events and hands every other event to QObject::event, so the
    // object's normal event handling stays in place.
    struct Receiver : QObject {
        int received = 0;
        bool event(QEvent* e) override {
            if (e->type() != QEvent::User) return QObject::event(e);
            ++received;
            return true;
        }
    } receiver;
    // Each round posts one more event and waits until the running total reaches the round number.
    // Four rounds therefore need the pump to let events through on four separate occasions, not
    // just the first.
    for (int round = 1; round <= 4; ++round) {
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        // The timer bounds each wait, so a pump that stops delivering fails the assertion instead
        // of hanging the suite.
        QElapsedTimer waited;
        waited.start();
        // The bound is reached only by a pump that never lets events through again.
        while (receiver.received < round && waited.elapsed() < 120000)
            platform::pumpEvents();
        ASSERT_EQ(receiver.received, round) << "the pump let nothing through for two minutes";
    }
}

// The scripted answers are used up in call order, one per dialog call, whatever kind of dialog
// asks.
TEST(ScriptedDialogs, AnswersInOrderAndCancelsWhenEmpty) {
    ScopedScriptedDialogs d;
    // The file name answers openFile, cancel() makes saveFile return nullopt, and MsgAnswer::No
    // answers the first message box.
    d.answer(QString("/tmp/a.csv")).cancel().answer(MsgAnswer::No);
    EXPECT_EQ(dialogs().openFile({"Open", "*.csv|*.csv", "/tmp", {}}), std::optional<QString>("/tmp/a.csv"));
    EXPECT_EQ(dialogs().saveFile({"Save", {}, {}, {}}), std::nullopt);
    EXPECT_EQ(dialogs().messageBox("Sure?", MsgButtons::YesNo), MsgAnswer::No);
    // The script is used up: message boxes take their first button, the rest cancel.
    EXPECT_EQ(dialogs().messageBox("Again?", MsgButtons::YesNo), MsgAnswer::Yes);
    EXPECT_EQ(dialogs().pickFolder("Folder", "/"), std::nullopt);
    EXPECT_EQ(dialogs().inputBox("Name"), std::nullopt);
    // messages() records only message-box texts, both the scripted one and the one asked after the
    // script ran out.
    EXPECT_EQ(d.messages(), QStringList({"Sure?", "Again?"}));
    // calls() records every dialog call, all six, including the three made after the script was
    // empty.
    EXPECT_EQ(d.calls().size(), 6u);
}

// In the first case the descriptions already carry their patterns, so only the separators change
// from "|" to ";;". In the second, the bare description gets its patterns appended in parentheses,
// with the semicolon between them turned into a space.
TEST(QtFileFilter, RuntimeFormToQtForm) {
    EXPECT_EQ(qtFileFilter("Text (*.txt)|*.txt|All Files (*.*)|*.*"), "Text (*.txt);;All Files (*.*)");
    EXPECT_EQ(qtFileFilter("Csv|*.csv;*.txt"), "Csv (*.csv *.txt)");
}

namespace {
// Counts constructions in a static counter, so the test can tell how many times Forms built the
// window.
struct CountingWindow : QWidget {
    static inline int loads = 0;
    CountingWindow() { ++loads; }
};
} // namespace

TEST(Forms, CreatedOnceHiddenAndFreshAfterUnload) {
    // The counter is static and survives from earlier tests, so it is zeroed before the first get.
    CountingWindow::loads = 0;
    EXPECT_FALSE(Forms::isLoaded<CountingWindow>());
    // The first get builds the window and the second returns that same instance. The window is
    // built hidden and built only once.
    CountingWindow& a = Forms::get<CountingWindow>();
    CountingWindow& b = Forms::get<CountingWindow>();
    EXPECT_EQ(&a, &b);
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(CountingWindow::loads, 1);
    // After unload the type reports not loaded, and the next get constructs a new window, taking
    // the count to 2.
    Forms::unload<CountingWindow>();
    EXPECT_FALSE(Forms::isLoaded<CountingWindow>());
    Forms::get<CountingWindow>();
    EXPECT_EQ(CountingWindow::loads, 2);
    // destroyAll leaves the registry empty, so later tests start with no CountingWindow loaded.
    Forms::destroyAll();
    EXPECT_FALSE(Forms::isLoaded<CountingWindow>());
}

TEST(Forms, DestroyAllAlsoEndsWindowsWaitingForTheirDeferredDeletion) {
    // QPointer becomes null once the widget is destroyed, which lets the test see whether the
    // deletion has happened.
    QPointer<CountingWindow> unloaded = &Forms::get<CountingWindow>();
    Forms::unload<CountingWindow>();
    ASSERT_FALSE(unloaded.isNull()); // deleted once control returns to an event loop
    // No event loop runs between unload and destroyAll. The widget can only be gone afterwards if
    // destroyAll deletes windows still waiting for deferred deletion.
    Forms::destroyAll();
    EXPECT_TRUE(unloaded.isNull());
}

// Gives the file tests the program-folder fixture. Its file() helper and folder member name the
// per-test folder that programPath resolves into.
class FilesTest : public ProgramFolderTest {};

// The quick test tells absolute paths as the file-information object does.
TEST(Files, AbsolutePathsAreTheOnesQDirCallsAbsolute) {
    // The list covers the root, UNC-like "//" paths, Qt resource paths starting with ":", the
    // empty string, relative paths, a tilde, drive letters with either slash, a leading backslash
    // and a leading space. Each answer must match QDir's.
    for (const char* path :
         {"/", "/data/Out.csv", "//net/x", ":/resource.csv", ":x", "", "Out.csv", "./Out.csv", "../Out.csv",
          "~/Out.csv", "c:/Out.csv", "c:\\Out.csv", "\\Out.csv", " /Out.csv"})
        EXPECT_EQ(platform::isAbsolutePath(QString::fromLatin1(path)),
                  QDir::isAbsolutePath(QString::fromLatin1(path)))
            << path;
}

// Backslashes become slashes and the drive letter and leading separator are dropped. ".." parts
// are removed, so "..\\..\\etc\\passwd" stays inside the program folder as etc/passwd.
TEST_F(FilesTest, ProgramPathMapsWindowsNamesIntoTheProgramFolder) {
    EXPECT_EQ(platform::programPath("\\FirstStartLog.txt"), file("FirstStartLog.txt"));
    EXPECT_EQ(platform::programPath("c:\\windows\\desktop\\qt\\TradeAbleFilter.csv"),
              file("windows/desktop/qt/TradeAbleFilter.csv"));
    EXPECT_EQ(platform::programPath("..\\..\\etc\\passwd"), file("etc/passwd"));
}

// A name asked for again finds its folders made again where they were deleted meanwhile (the
// program folder too), and follows the program folder to another place.
TEST_F(FilesTest, FoldersOfANameAskedForAgainAreMadeAgainWhenDeletedAndFollowTheProgramFolder) {
    // Each pass writes a row, then deletes a folder higher up than the pass before: results/daily,
    // then results, then the whole program folder. The next programPath call must make every
    // missing folder again.
    const QString name = QStringLiteral("c:\\results\\daily\\Out.csv");
    const QString deleted[] = {file("results/daily"), file("results"), platform::programFolder()};
    for (const QString& folder : deleted) {
        const QString path = platform::programPath(name);
        EXPECT_EQ(path, file("results/daily/Out.csv"));
        ASSERT_TRUE(platform::appendLine(path, QStringLiteral("row"))) << folder.toStdString();
        ASSERT_TRUE(QDir(folder).removeRecursively());
        // The deletion took the written file with it, so each pass starts from folders that no
        // longer exist.
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    const QString path = platform::programPath(name);
    // programPath itself remade the folders, before any write asked for them.
    EXPECT_TRUE(QFileInfo(file("results/daily")).isDir());
    ASSERT_TRUE(platform::appendLine(path, QStringLiteral("row")));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Only one row is found because every earlier row was deleted with its folder. appendLine ends
    // each line with CRLF.
    EXPECT_EQ(written.readAll(), "row\r\n");

    const QString before = platform::programFolder();
    QTemporaryDir other;
    // With the program folder moved, programPath resolves the same Windows name below the new
    // folder and makes its folders there.
    platform::setProgramFolder(other.path());
    EXPECT_EQ(platform::programPath(name), other.path() + "/results/daily/Out.csv");
    EXPECT_TRUE(QFileInfo(other.path() + "/results/daily").isDir());
    // The old program folder is restored so the fixture's cleanup and later paths use it again.
    platform::setProgramFolder(before);
    EXPECT_EQ(platform::programPath(name), path);
}

// A single dot is allowed, as in "AAPL.csv" or "BRK.B". Two dots count anywhere in the name
// ("x..y"), as do either slash and a drive colon. The empty name has no path syntax.
TEST(Files, PathSyntaxInANameIsFound) {
    const struct {
        const char* name;
        bool pathSyntax;
    } cases[] = {{"AAPL.csv", false}, {"BRK.B", false}, {"", false},  {"a/b", true},
                 {"a\\b", true},      {"c:x", true},    {"..", true}, {"x..y", true}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::containsPathSyntax(c.name), c.pathSyntax) << c.name;
}

// The C0 controls, DEL, C1 controls such as 0x85, and the Unicode line and paragraph separators
// 0x2028 and 0x2029 all count as path syntax.
TEST(Files, ControlCharactersInANameAreRefusedLikePathSyntax) {
    for (const char16_t u :
         {u'\t', u'\r', u'\n', char16_t(0x01), char16_t(0x1F), char16_t(0x7F), char16_t(0x80), char16_t(0x85),
          char16_t(0x9F), char16_t(0x2028), char16_t(0x2029)}) {
        // The character sits in the middle of the name, so the check must scan the whole string,
        // not only its ends.
        const QString name = QStringLiteral("AB") + QChar(u) + QStringLiteral("C.csv");
        EXPECT_TRUE(platform::containsPathSyntax(name)) << int(u);
    }
    // Letters of the single-byte set and beyond stay names.
    for (const char16_t u : {char16_t(0xA0), char16_t(0xE4), char16_t(0x20AC), char16_t(0x3A9)})
        EXPECT_FALSE(platform::containsPathSyntax(QStringLiteral("AB") + QChar(u))) << int(u);
}

// Text is written in the single-byte form: "Käse" is stored with the one byte 0xE4, and every line
// ends in CRLF.
TEST_F(FilesTest, CrLfLinesAndSingleByteText) {
    const QString p = file("a.txt");
    ASSERT_TRUE(platform::appendLine(p, QString::fromLatin1("K\xe4se")));
    // The empty string in the list still becomes an empty CRLF line, which gives the final
    // "\r\n\r\n".
    ASSERT_TRUE(platform::appendLines(p, {"b", ""}));
    EXPECT_EQ(readAll(p), QByteArray("K\xe4se\r\nb\r\n\r\n"));
    QStringList lines;
    // The file mixes CRLF, LF and CR endings and ends without one. readLines splits on each kind
    // and keeps the last line, which gives four lines.
    writeAll(p, "a\r\nb\nc\rd");
    ASSERT_TRUE(platform::readLines(p, lines, platform::kSettingsFileLimit));
    EXPECT_EQ(lines, QStringList({"a", "b", "c", "d"}));
    // A missing file and an empty path both fail.
    EXPECT_FALSE(platform::readLines(file("missing.txt"), lines, platform::kSettingsFileLimit));
    EXPECT_FALSE(platform::appendLine(QString(), "no file named"));
}

TEST_F(FilesTest, AtomicWriteReplacesWholeOrNothing) {
    const QString p = file("profile.csv");
    writeAll(p, "old");
    // The three bytes "old" are replaced by the two new lines; nothing of the old content remains.
    ASSERT_TRUE(platform::writeLinesAtomic(p, {"x", "y"}));
    EXPECT_EQ(readAll(p), QByteArray("x\r\ny\r\n"));
    // A target in a missing folder fails and leaves nothing behind.
    EXPECT_FALSE(platform::writeFileAtomic(file("no/such/dir/f.txt"), "data"));
    EXPECT_EQ(readAll(p), QByteArray("x\r\ny\r\n"));
}

// Both an append and an atomic rewrite must report failure while writes are refused, and both
// files keep their earlier bytes.
TEST_F(FilesTest, RefusedWritesAreReportedAndKeepTheOldFile) {
    const QString log = file("log.txt");
    const QString profile = file("profile.csv");
    writeAll(log, "kept\r\n");
    writeAll(profile, "old\r\n");
    {
        // The disk refuses every byte: the buffered append must not pass for a written one.
        ScopedZeroFileSizeLimit full;
        EXPECT_FALSE(platform::appendLine(log, "lost"));
        EXPECT_FALSE(platform::writeLinesAtomic(profile, {"new"}));
    }
    EXPECT_EQ(readAll(log), QByteArray("kept\r\n"));
    EXPECT_EQ(readAll(profile), QByteArray("old\r\n"));
    // temporaryFileFor names the file the atomic write builds before moving it into place. The
    // failed save must not leave it behind.
    EXPECT_FALSE(QFile::exists(platform::temporaryFileFor(profile)));
}

// A file kept open from line to line ends up as appendLine leaves it, whatever happened to it between
// two lines: each case does the same to two files, one appended to by appendLine, one through the
// store, and both must hold the same bytes and give the same answers.
TEST_F(FilesTest, AFileKeptOpenBetweenLinesEndsUpAsAppendLineLeavesIt) {
    // Writes the bytes to a sibling file and renames it over p. The path then names a new file,
    // while any handle kept open still points at the old one.
    const auto replaceWith = [](const QString& p, const QByteArray& bytes) {
        const QString other = p + ".new";
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(p).constData()), 0);
    };
    // Appends through a separate QFile, as another writer would, so the kept handle's idea of the
    // file's end becomes out of date.
    const auto appendBytes = [](const QString& p, const QByteArray& bytes) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(bytes);
    };
    // Each case gives what happens to the file between two lines, and the line appended after
    // that. The lines beyond ASCII check that a file turned into UTF-8 and a character outside the
    // single-byte form are handled the same way on both sides.
    const struct {
        const char* what;
        std::function<void(const QString&)> between;
        QString nextLine;
    } cases[] = {
        {"nothing", [](const QString&) {}, QStringLiteral("b;2")},
        {"removed", [](const QString& p) { QFile::remove(p); }, QStringLiteral("b;2")},
        {"replaced", [&](const QString& p) { replaceWith(p, "other\r\n"); }, QStringLiteral("b;2")},
        {"replaced by a UTF-8 file, a line beyond ASCII",
         [&](const QString& p) { replaceWith(p, "\xEF\xBB\xBFother\r\n"); }, QString::fromUtf16(u"\u00e4;2")},
        {"written by another writer", [&](const QString& p) { appendBytes(p, "theirs\r\n"); },
         QStringLiteral("b;2")},
        {"turned into UTF-8 in place, a line beyond ASCII",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly)); // same inode, emptied
             // The mark apart: a hex escape would take the "a" as one more of its digits.
             f.write("\xEF\xBB\xBF"
                     "a\r\n");
         },
         QString::fromUtf16(u"\u03a9;2")},
        {"a line beyond the single-byte form", [](const QString&) {}, QString::fromUtf16(u"\u03a9;2")},
        {"a line of the single-byte form beyond ASCII", [](const QString&) {},
         QString::fromLatin1("K\xe4se;2")},
        {"replaced by a link",
         [&](const QString& p) {
             QFile::remove(p);
             ASSERT_TRUE(QFile::link(p + ".target", p));
         },
         QStringLiteral("b;2")},
        {"replaced by a folder",
         [](const QString& p) {
             QFile::remove(p);
             ASSERT_TRUE(QDir().mkpath(p));
         },
         QStringLiteral("b;2")},
        {"given other rights", [](const QString& p) { QFile::setPermissions(p, QFile::ReadOwner); },
         QStringLiteral("b;2")},
        {"moved away", [](const QString& p) { ASSERT_TRUE(QFile::rename(p, p + ".moved")); },
         QStringLiteral("b;2")},
        {"moved away and back",
         [](const QString& p) {
             ASSERT_TRUE(QFile::rename(p, p + ".moved"));
             ASSERT_TRUE(QFile::rename(p + ".moved", p));
         },
         QStringLiteral("b;2")},
        {"rewritten in place, the size kept",
         [](const QString& p) {
             // ReadWrite opens at offset 0 without truncating, so "z;" overwrites "a;" and the
             // size stays the same.
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write("z;");
         },
         QStringLiteral("b;2")},
    };
    // Gives each case its own pair of file names, so no case finds files left by another.
    int n = 0;
    // The change comes after the line that opened the file, or after a line appended to the file
    // kept open (whose times the store does not ask for).
    for (const bool afterAKeptLine : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(afterAKeptLine ? "after a line to the kept file" : "after the line that opened it");
            const QString plain = file(QStringLiteral("plain%1.csv").arg(n));
            const QString kept = file(QStringLiteral("kept%1.csv").arg(n));
            ++n;
            // A fresh store for each case, so no kept handle carries over from the case before.
            platform::AppendedFiles files;
            for (const QString& p : {plain, kept})
                writeAll(p + ".target", "target\r\n");
            ASSERT_TRUE(platform::appendLine(plain, QStringLiteral("a;1")));
            // The store's appendLine resolves the file under the key "Result", writes the line and
            // keeps the file open for later lines.
            ASSERT_TRUE(files.appendLine(QStringLiteral("Result"), kept, QStringLiteral("a;1")));
            if (afterAKeptLine) {
                ASSERT_TRUE(platform::appendLine(plain, QStringLiteral("a;2")));
                // appendToKept writes to the file kept for the key. true means it was written.
                ASSERT_EQ(files.appendToKept(QStringLiteral("Result"), QStringLiteral("a;2")),
                          std::optional<bool>(true));
            }
            c.between(plain);
            c.between(kept);
            const bool plainWritten = platform::appendLine(plain, c.nextLine);
            // nullopt means the store keeps no file for the key any more. The test then falls back
            // to the store's appendLine with the path, as a caller would.
            std::optional<bool> keptWritten = files.appendToKept(QStringLiteral("Result"), c.nextLine);
            if (!keptWritten) keptWritten = files.appendLine(QStringLiteral("Result"), kept, c.nextLine);
            // After any change, the kept side must succeed or fail exactly as appendLine did on
            // the plain side.
            EXPECT_EQ(*keptWritten, plainWritten);
            // The line after that, on whatever the store keeps now.
            const bool plainThird = platform::appendLine(plain, QStringLiteral("c;3"));
            std::optional<bool> keptThird =
                files.appendToKept(QStringLiteral("Result"), QStringLiteral("c;3"));
            if (!keptThird)
                keptThird = files.appendLine(QStringLiteral("Result"), kept, QStringLiteral("c;3"));
            EXPECT_EQ(*keptThird, plainThird);
            // The contents are compared only where the plain path is a regular file. After the
            // folder case it is a folder, and there is nothing to read.
            if (QFileInfo(plain).isFile()) {
                EXPECT_EQ(readAll(kept), readAll(plain));
            }
            // The link's target and the moved-away file must end up with the same bytes on both
            // sides, so writes to them are treated alike.
            EXPECT_EQ(readAll(kept + ".target"), readAll(plain + ".target"));
            EXPECT_EQ(readAll(kept + ".moved"), readAll(plain + ".moved"));
        }
}

// The file of a name is kept only for the program folder the name was resolved in, and a line the
// disk refuses on the kept file fails as appendLine's does.
TEST_F(FilesTest, AFileKeptOpenIsLeftForAnotherProgramFolderAndFailsWhereTheDiskRefuses) {
    // The key "Result.csv" is resolved in the current program folder, and the store keeps the file
    // for that folder.
    const QString p = platform::programPath(QStringLiteral("Result.csv"));
    platform::AppendedFiles files;
    ASSERT_TRUE(files.appendLine(QStringLiteral("Result.csv"), p, QStringLiteral("a")));
    EXPECT_EQ(files.appendToKept(QStringLiteral("Result.csv"), QStringLiteral("b")),
              std::optional<bool>(true));
    // A key the store never saw gives nullopt, which tells the caller to use appendLine.
    EXPECT_EQ(files.appendToKept(QStringLiteral("Other.csv"), QStringLiteral("b")), std::nullopt);
    {
        ScopedZeroFileSizeLimit full;
        // The kept file exists but the disk refuses the line, so the answer is false rather than
        // nullopt. A refused write is a failure, not a cue to reopen.
        EXPECT_EQ(files.appendToKept(QStringLiteral("Result.csv"), QStringLiteral("lost")),
                  std::optional<bool>(false));
    }
    // "lost" never reached the file; only "a" and "b" are there.
    EXPECT_EQ(readAll(p), QByteArray("a\r\nb\r\n"));
    ASSERT_TRUE(files.appendLine(QStringLiteral("Result.csv"), p, QStringLiteral("c")));
    const QString before = platform::programFolder();
    QTemporaryDir other;
    platform::setProgramFolder(other.path());
    // Once the program folder differs from the one the key was resolved in, the kept file is not
    // used and the caller must resolve the name again.
    EXPECT_EQ(files.appendToKept(QStringLiteral("Result.csv"), QStringLiteral("d")), std::nullopt);
    platform::setProgramFolder(before);
    // close drops every kept file, so the same key gives nullopt even with the original program
    // folder back.
    files.close();
    EXPECT_EQ(files.appendToKept(QStringLiteral("Result.csv"), QStringLiteral("d")), std::nullopt);
    // "d" was refused both times, leaving the three lines written earlier.
    EXPECT_EQ(readAll(p), QByteArray("a\r\nb\r\nc\r\n"));
}

TEST_F(FilesTest, TemporaryFileLeftByAKillIsRemovedAtTheNextSave) {
    const QString p = file("auto.csv");
    writeAll(p, "old\r\n");
    // Plants a half-written file under the temporary name the next save will use, as if an earlier
    // save had been killed midway.
    writeAll(platform::temporaryFileFor(p), "half writ");
    ASSERT_TRUE(platform::writeLinesAtomic(p, {"new"}));
    EXPECT_EQ(readAll(p), QByteArray("new\r\n"));
    EXPECT_FALSE(QFile::exists(platform::temporaryFileFor(p)));
    // Hidden files are listed too, so a temporary with a hidden name would show up; only the
    // target may remain.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"auto.csv"}));
}

TEST_F(FilesTest, TwoWritersOfOneFileEachPutTheirWholeFileInPlace) {
    // Two processes of the suite may save the same file at once (every window writes its own
    // settings, the analysis window its trade conditions); each save either puts its whole file in
    // place or fails, and none may put another's half-written file in place.
    const QString p = file("shared.csv");
    // Four threads each save forty times. Each writer fills 64 KiB with its own letter ('a' to
    // 'd'), so any mixture of two saves shows in the bytes.
    constexpr int kWriters = 4;
    constexpr int kSaves = 40;
    std::atomic<int> failed{0};
    std::atomic<bool> writing{true};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            // Writer w fills the whole buffer with one letter, 'a' + w.
            const QByteArray whole(64 * 1024, static_cast<char>('a' + w));
            for (int i = 0; i < kSaves; ++i)
                if (!platform::writeFileAtomic(p, whole)) ++failed;
        });
    int torn = 0;
    // Reads the file again and again while the writers run. A read counts as torn when its size is
    // not 64 KiB, or when any byte differs from the first. Empty reads are skipped.
    std::thread reader([&] {
        while (writing) {
            const QByteArray seen = readAll(p);
            if (!seen.isEmpty() && (seen.size() != 64 * 1024 || seen.count(seen[0]) != seen.size())) ++torn;
        }
    });
    for (std::thread& t : writers)
        t.join();
    // The reader stops only after every writer has joined, so it watches the whole run.
    writing = false;
    reader.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(torn, 0);
    const QByteArray last = readAll(p);
    ASSERT_EQ(last.size(), 64 * 1024);
    EXPECT_EQ(last.count(last[0]), last.size());
    // Hidden files are included, so no temporary left by any of the 160 saves may remain.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"shared.csv"}));
}

// The check that a file still holds what was read from it: any other byte, in the first step of
// the comparison or a later one, one byte more or less, or no regular file tells a change.
TEST_F(FilesTest, AFileHoldsTheBytesOnlyWhenItHoldsExactlyThem) {
    // 40000 bytes of the repeating alphabet. The changed positions 0, 20000 and 39999 test the
    // start, a later step and the very end of the comparison.
    QByteArray bytes(40000, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    const auto changedAt = [&](qsizetype at) {
        QByteArray b = bytes;
        b[at] = '#';
        return b;
    };
    const QString p = file("held.csv");
    const struct {
        const char* what;
        QByteArray onDisk;
        bool holds;
    } cases[] = {
        {"the same bytes", bytes, true},
        {"the first byte changed", changedAt(0), false},
        {"a byte of a later step changed", changedAt(20000), false},
        {"the last byte changed", changedAt(bytes.size() - 1), false},
        {"one byte more", bytes + "x", false},
        {"one byte less", bytes.chopped(1), false},
        {"nothing", QByteArray(), false},
    };
    for (const auto& c : cases) {
        writeAll(p, c.onDisk);
        EXPECT_EQ(platform::fileHolds(p, bytes), c.holds) << c.what;
    }
    // After the "nothing" case the file is empty, and an empty file holds an empty byte array.
    EXPECT_TRUE(platform::fileHolds(p, QByteArray())) << "an empty file holds no bytes";
    ASSERT_TRUE(makeFifo(file("fifo.csv")));
    QDir().mkdir(file("folder.csv"));
    // A missing file, a FIFO, a folder and the empty path all fail even for empty bytes, because
    // there is no regular file to hold them.
    for (const QString& other : {file("missing.csv"), file("fifo.csv"), file("folder.csv"), QString()})
        EXPECT_FALSE(platform::fileHolds(other, QByteArray())) << other.toStdString();
}

// A file read at every run gives what readLines gives at each read: its lines split again only
// when its bytes changed, and a failed read leaves the lines as they were.
TEST_F(FilesTest, LinesReadAgainGiveWhatReadLinesGives) {
    platform::LinesReadAgain reader;
    const QString a = file("a.csv");
    const QString b = file("b.csv");
    writeAll(b, "x\r\n1\r\n");
    const struct {
        const char* what;
        QString path;
        QByteArray onDisk; // nothing written when null
    } steps[] = {
        {"a first read", a, "x\r\n1\r\n"},
        {"the same bytes", a, QByteArray()},
        {"another byte, the same size", a, "x\r\n2\r\n"},
        {"other line ends", a, "x\n2\ry"},
        {"another file with the same bytes as the one before", b, QByteArray()},
        {"the one before again", a, QByteArray()},
        {"a single-byte text beyond ASCII", a,
         "Gr\xf6\xdf"
         "e\r\n"},
        {"the UTF-8 form", a,
         "\xef\xbb\xbfGr\xc3\xb6\xc3\x9f"
         "e\r\n"},
        {"nothing", a, ""},
    };
    for (const auto& step : steps) {
        // A null byte array means the step reads what is already on disk. QByteArray("") is not
        // null, so the last step writes an empty file.
        if (!step.onDisk.isNull()) writeAll(step.path, step.onDisk);
        // The list starts as "kept", so a read that failed to replace the lines would show in the
        // comparison.
        QStringList expected, lines{"kept"};
        // readLines on the same file is the reference for what the reader must give.
        ASSERT_TRUE(platform::readLines(step.path, expected, platform::kSettingsFileLimit)) << step.what;
        ASSERT_TRUE(reader.read(step.path, lines, platform::kSettingsFileLimit)) << step.what;
        EXPECT_EQ(lines, expected) << step.what;
    }
    // A missing file and an empty path fail and leave the caller's lines untouched.
    for (const QString& p : {file("missing.csv"), QString()}) {
        QStringList lines{"kept"};
        EXPECT_FALSE(reader.read(p, lines, platform::kSettingsFileLimit));
        EXPECT_EQ(lines, QStringList{"kept"});
    }
    writeAll(a, QByteArray(100, 'x'));
    QStringList lines{"kept"};
    // The limit is 50 bytes for a 100-byte file, so the read reports tooLarge and the lines stay
    // as they were.
    EXPECT_TRUE(reader.read(a, lines, {50, "a test file"}).tooLarge());
    EXPECT_EQ(lines, QStringList{"kept"});
}

// The bytes a reader is told were written stand for the file only while the file holds them: a read
// gives the file's lines whatever the reader was told.
TEST_F(FilesTest, LinesReadAgainToldOfAWriteGivesTheFileAsItIs) {
    const QString a = file("a.csv");
    const QString b = file("b.csv");
    const struct {
        const char* what;
        QString toldPath;
        QByteArray told;
        QByteArray onDisk;
    } cases[] = {
        {"the bytes written", a, "x\r\n1\r\n", "x\r\n1\r\n"},
        {"another byte since", a, "x\r\n1\r\n", "x\r\n2\r\n"},
        {"a longer file since", a, "x\r\n", "x\r\n1\r\n2\r\n"},
        {"an empty file since", a, "x\r\n", ""},
        {"another file written", b, "x\r\n1\r\n", "y\r\n"},
    };
    for (const auto& c : cases) {
        // A fresh reader for each case, so only this case's wrote call can affect the read.
        platform::LinesReadAgain reader;
        writeAll(a, c.onDisk);
        // Tells the reader of bytes that may differ from the file: older content, a shorter or
        // longer file, or a different path.
        reader.wrote(c.toldPath, c.told);
        QStringList expected, lines{"kept"};
        ASSERT_TRUE(platform::readLines(a, expected, platform::kSettingsFileLimit)) << c.what;
        ASSERT_TRUE(reader.read(a, lines, platform::kSettingsFileLimit)) << c.what;
        EXPECT_EQ(lines, expected) << c.what;
        // And again, unchanged.
        ASSERT_TRUE(reader.read(a, lines, platform::kSettingsFileLimit)) << c.what;
        EXPECT_EQ(lines, expected) << c.what;
    }
}

// A FIFO and a folder are refused by the type check, by both reads, by the append and by the
// atomic write.
TEST_F(FilesTest, PathsThatAreNoRegularFileAreRefused) {
    const QString fifo = file("fifo.csv");
    ASSERT_TRUE(makeFifo(fifo));
    QDir().mkdir(file("folder.csv"));
    for (const QString& p : {fifo, file("folder.csv")}) {
        QStringList lines;
        QByteArray bytes;
        EXPECT_FALSE(platform::isRegularFileOrAbsent(p)) << p.toStdString();
        EXPECT_FALSE(platform::readLines(p, lines, platform::kSettingsFileLimit)) << p.toStdString();
        EXPECT_FALSE(platform::readFileBytes(p, bytes, platform::kSettingsFileLimit)) << p.toStdString();
        EXPECT_FALSE(platform::appendLine(p, "x")) << p.toStdString();
        EXPECT_FALSE(platform::writeLinesAtomic(p, {"x"})) << p.toStdString();
    }
    // A path where nothing exists yet passes, because a write may create it.
    EXPECT_TRUE(platform::isRegularFileOrAbsent(file("absent.csv")));
}

// Every way of reading a whole file, each with the kind of file it reads.
struct WholeFileReader {
    const char* label;
    std::function<platform::FileRead(const QString&, const platform::ReadLimit&)> read;
};
const WholeFileReader kWholeFileReaders[] = {
    {"bytes",
     [](const QString& p, const platform::ReadLimit& l) {
         QByteArray bytes;
         const platform::FileRead r = platform::readFileBytes(p, bytes, l);
         // A failed read must leave the byte array empty.
         EXPECT_TRUE(r || bytes.isEmpty());
         return r;
     }},
    {"into a kept array",
     [](const QString& p, const platform::ReadLimit& l) {
         // Starts with 64 bytes, so a failed readFileInto must empty an array that already held
         // data.
         QByteArray bytes(64, 'x');
         const platform::FileRead r = platform::readFileInto(p, bytes, l);
         EXPECT_TRUE(r || bytes.isEmpty());
         return r;
     }},
    {"lines",
     [](const QString& p, const platform::ReadLimit& l) {
         // On failure the caller's lines stay as "kept".
         QStringList lines{"kept"};
         const platform::FileRead r = platform::readLines(p, lines, l);
         if (!r) {
             EXPECT_EQ(lines, QStringList{"kept"});
         }
         return r;
     }},
    {"opened for steps",
     [](const QString& p, const platform::ReadLimit& l) {
         // Only opening is checked here, so the size and type checks must happen when the file is
         // opened, before any step reads from it.
         QFile file;
         return platform::openForReading(p, file, l);
     }},
};

TEST_F(FilesTest, AFileLargerThanItsKindCanHoldIsRefusedWithItsNameAndTheLimit) {
    using Status = platform::FileRead::Status;
    const QString p = file("big.csv");
    const struct {
        platform::ReadLimit limit;
        qint64 size;
        Status status;
        const char* limitText;
    } cases[] = {
        {platform::kSettingsFileLimit, platform::kSettingsFileLimit.bytes, Status::Read, ""},
        {platform::kSettingsFileLimit, platform::kSettingsFileLimit.bytes + 1, Status::TooLarge, "4 MB"},
        {platform::kSettingsFileLimit, kFourGigabytes + 1, Status::TooLarge, "4 MB"},
        {platform::kListFileLimit, kFourGigabytes, Status::TooLarge, "16 MB"},
        {platform::priceFileLimit(25000), 25001 * 1024 + 1, Status::TooLarge, "24.4 MB"},
        {{100, "a key file"}, 101, Status::TooLarge, "100 bytes"},
    };
    for (const WholeFileReader& reader : kWholeFileReaders) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(reader.label) + " " + c.limit.kind + " " + std::to_string(c.size));
            // makeSparseFile gives the file its size without writing the bytes, so multi-gigabyte
            // cases stay cheap.
            ASSERT_TRUE(makeSparseFile(p, c.size));
            const platform::FileRead r = reader.read(p, c.limit);
            EXPECT_EQ(r.status, c.status);
            // Only a TooLarge result carries a refusal text, which names the file, the limit as
            // text and the kind of file.
            if (c.status != Status::TooLarge) continue;
            EXPECT_EQ(r.refusal.toStdString(), ("File Too Large, Not Read : " + p + " holds more than " +
                                                c.limitText + ", the most " + c.limit.kind + " can hold.")
                                                   .toStdString());
        }
    }
}

TEST_F(FilesTest, AFifoOrAFolderIsRefusedWithoutWaiting) {
    using Status = platform::FileRead::Status;
    ASSERT_TRUE(makeFifo(file("fifo.csv")));
    QDir().mkdir(file("folder.csv"));
    const struct {
        QString path;
        Status status;
    } cases[] = {{file("fifo.csv"), Status::NotRegularFile},
                 {file("folder.csv"), Status::NotRegularFile},
                 {file("missing.csv"), Status::Missing},
                 {QString(), Status::Missing}};
    for (const WholeFileReader& reader : kWholeFileReaders)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(reader.label) + " " + c.path.toStdString());
            // kAnySize takes size out of play, so the status depends only on what the path is. A
            // FIFO gives NotRegularFile instead of blocking in an open that waits for a writer.
            EXPECT_EQ(reader.read(c.path, platform::kAnySize).status, c.status);
        }
}

TEST_F(FilesTest, ALinkAtATargetIsReplacedNeverWrittenThrough) {
    // What a link names lies outside the folder written to: it must keep its bytes.
    QTemporaryDir outside;
    const QString price = outside.path() + "/AAA.csv";
    const QString fifo = outside.path() + "/fifo";
    ASSERT_TRUE(makeFifo(fifo));
    const struct {
        const char* label;
        QString target; // what the link names
    } cases[] = {
        {"link to a file", price}, {"dangling link", outside.path() + "/gone.csv"}, {"link to a FIFO", fifo}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        writeAll(price, "price data\r\n");
        const QString p = file("out.csv");
        QFile::remove(p);
        ASSERT_TRUE(QFile::link(c.target, p));
        // appendLine refuses the path while it is a link, of every kind.
        EXPECT_FALSE(platform::appendLine(p, "appended")) << "an append never follows a link";
        // The atomic write replaces the link itself with a regular file holding the new lines.
        ASSERT_TRUE(platform::writeLinesAtomic(p, {"new"}));
        EXPECT_FALSE(QFileInfo(p).isSymLink());
        EXPECT_EQ(readAll(p), QByteArray("new\r\n"));
        EXPECT_EQ(readAll(price), QByteArray("price data\r\n"));
        // The dangling link's target must not have been created by either write.
        EXPECT_FALSE(QFile::exists(outside.path() + "/gone.csv"));

        QFile::remove(p);
        ASSERT_TRUE(QFile::link(c.target, p));
        // The streaming form: open creates the temporary, write adds bytes, and commit puts the
        // file in place of the link.
        platform::ReplacementFile replacement(p);
        ASSERT_TRUE(replacement.open());
        ASSERT_TRUE(replacement.write("streamed", 8));
        ASSERT_TRUE(replacement.commit());
        EXPECT_FALSE(QFileInfo(p).isSymLink());
        EXPECT_EQ(readAll(p), QByteArray("streamed"));
        EXPECT_EQ(readAll(price), QByteArray("price data\r\n"));
    }
    // System is included so that links, FIFOs and temporaries would be listed. Only the regular
    // out.csv remains.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({"out.csv"}));
}

TEST_F(FilesTest, AReplacementNotCommittedLeavesTheOldFile) {
    const QString p = file("out.csv");
    writeAll(p, "old");
    {
        // The replacement goes out of scope without commit, so its temporary is discarded and the
        // target is untouched.
        platform::ReplacementFile replacement(p);
        ASSERT_TRUE(replacement.open());
        ASSERT_TRUE(replacement.write("half", 4));
    }
    EXPECT_EQ(readAll(p), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"out.csv"}));
    QDir().mkdir(file("folder.csv"));
    // Opening fails for a target that is a folder and for one in a folder that does not exist.
    EXPECT_FALSE(platform::ReplacementFile(file("folder.csv")).open());
    EXPECT_FALSE(platform::ReplacementFile(file("no/such/dir/f.txt")).open());
}

TEST_F(FilesTest, OpenDocumentRefusesProgramsAndUnknownSchemes) {
    QStringList opened;
    // The handler records what would be opened and answers true, so nothing is launched during the
    // test.
    platform::setOpenDocumentHandler([&](const QString& t) {
        opened << t;
        return true;
    });
    const QString exe = file("run.sh");
    writeAll(exe, "#!/bin/sh\n");
    // Giving the script the owner-execute bit makes it a program, which openDocument refuses even
    // though it exists.
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString doc = file("doc.txt");
    writeAll(doc, "x");
    // Web and mail links and an existing non-executable file are allowed. file URLs, javascript,
    // missing files and text with shell syntax are refused.
    EXPECT_TRUE(platform::openDocument("https://example.org/a?b=c"));
    EXPECT_TRUE(platform::openDocument("mailto:someone@example.org"));
    EXPECT_TRUE(platform::openDocument(doc));
    EXPECT_FALSE(platform::openDocument(exe));
    EXPECT_FALSE(platform::openDocument("file:///bin/sh"));
    EXPECT_FALSE(platform::openDocument("javascript:alert(1)"));
    EXPECT_FALSE(platform::openDocument(file("missing.txt")));
    EXPECT_FALSE(platform::openDocument("calc.exe; rm -rf /"));
    // Only the three allowed targets reached the handler; the refused ones were stopped before it.
    EXPECT_EQ(opened.size(), 3);
    // The empty handler removes the test's handler, so later calls do not reach the lambda and its
    // captured list.
    platform::setOpenDocumentHandler({});
}

TEST_F(FilesTest, ATemporaryNameTakenByAnythingButAFileIsPassedOver) {
    QTemporaryDir outside;
    const QString named = outside.path() + "/named.csv";
    const QString p = file("target.csv");
    // The first temporary name a save of target.csv would try.
    const QString taken = platform::temporaryFileFor(p);
    const struct {
        const char* label;
        std::function<bool()> plant;
        std::function<bool()> stillThere;
    } cases[] = {
        {"a folder", [&] { return QDir().mkdir(taken); }, [&] { return QFileInfo(taken).isDir(); }},
        {"a link", [&] { return QFile::link(named, taken); },
         [&] { return QFileInfo(taken).isSymLink() && readAll(named) == "named\r\n"; }},
        {"a FIFO", [&] { return makeFifo(taken); },
         [&] {
             struct stat st {};
             return ::lstat(QFile::encodeName(taken).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        writeAll(named, "named\r\n");
        writeAll(p, "old\r\n");
        ASSERT_TRUE(c.plant());
        // Two saves in a row, so a second save must pass over the taken name again instead of
        // clearing it.
        for (int save = 0; save < 2; ++save) {
            ASSERT_TRUE(platform::writeLinesAtomic(p, {"new", QString::number(save)}));
            EXPECT_EQ(readAll(p), "new\r\n" + QByteArray::number(save) + "\r\n");
            EXPECT_TRUE(c.stillThere()) << "what took the name is not the save's to remove";
        }
        // The listing holds just the planted entry and the target. The saves left no temporaries
        // of their own under later names.
        EXPECT_EQ(QDir(folder.path())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList({QFileInfo(taken).fileName(), "target.csv"}));
        // rmdir removes the planted folder. A link, even one to a folder, and a FIFO are removed
        // with QFile::remove.
        if (QFileInfo(taken).isDir() && !QFileInfo(taken).isSymLink())
            QDir().rmdir(taken);
        else
            QFile::remove(taken);
    }

    // Every name a save may use taken: the save fails, the old file kept.
    writeAll(p, "old\r\n");
    // Candidates 0 to 7 are made folders, so every temporary name the save could try is taken.
    for (int candidate = 0; candidate < 8; ++candidate)
        ASSERT_TRUE(QDir().mkdir(platform::temporaryFileFor(p, candidate)));
    EXPECT_FALSE(platform::writeLinesAtomic(p, {"new"}));
    // The failure is recorded as Failed, not OtherWriter: folders on the names are not another
    // writer at work.
    EXPECT_EQ(platform::lastWriteFailure(p), platform::WriteFailure::Failed);
    EXPECT_EQ(readAll(p), QByteArray("old\r\n"));
}

TEST_F(FilesTest, ASaveWaitsForAnotherWriterWithTheWindowsAnswering) {
    const QString p = file("shared.csv");
    writeAll(p, "old\r\n");
    // OtherWriter takes the file's write lock before the save starts. locked() confirms the save
    // will find it held.
    OtherWriter other(p);
    ASSERT_TRUE(other.locked());
    // The other writer finishes at the third pump of the wait: the save then puts its own file in
    // place after the other's.
    ActAtPump finished(3, [&] { other.finish(); });
    ASSERT_TRUE(platform::writeLinesAtomic(p, {"ours"}));
    EXPECT_TRUE(finished.done());
    // Exactly three pumps ran, so the save pumps events while it waits and stops waiting as soon
    // as the lock is free.
    EXPECT_EQ(finished.pumps(), 3);
    EXPECT_EQ(readAll(p), QByteArray("ours\r\n"));
    // A successful save records no failure for the path.
    EXPECT_EQ(platform::lastWriteFailure(p), platform::WriteFailure::None);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"shared.csv"}));
}

TEST_F(FilesTest, ASaveThatAnotherWriterKeepsWaitingFailsSayingSo) {
    const QString p = file("shared.csv");
    writeAll(p, "old\r\n");
    OtherWriter other(p);
    ASSERT_TRUE(other.locked());
    int pumps = 0;
    // The hook counts every pump, so the test can show that the save did not wait at all.
    platform::setPumpHook([&] { ++pumps; });
    bool written = true;
    {
        // A patience of zero makes the save give up at once when it finds the lock held.
        ScopedOtherWriterPatience patience(std::chrono::milliseconds(0));
        written = platform::writeLinesAtomic(p, {"ours"});
    }
    platform::setPumpHook({});
    EXPECT_FALSE(written);
    EXPECT_EQ(pumps, 0) << "no wait is left at a patience of none";
    EXPECT_EQ(platform::lastWriteFailure(p), platform::WriteFailure::OtherWriter);
    // For an OtherWriter failure of the same file, the text appends a sentence naming the file and
    // asking to try again later.
    EXPECT_EQ(platform::writeFailureText("Could Not Write : " + p, p),
              "Could Not Write : " + p + " Another program is writing " + p +
                  " at this time: try again when it has finished.");
    EXPECT_EQ(readAll(p), QByteArray("old\r\n"));
    // The other writer's own temporary still holds its bytes; the failed save did not touch it.
    EXPECT_EQ(readAll(platform::temporaryFileFor(p)), QByteArray("theirs\r\n")) << "the other writer's file";
    // Any other failure, or a failure of another file, keeps the writer's own text.
    EXPECT_EQ(platform::writeFailureText("Could Not Write : x", file("other.csv")), "Could Not Write : x");
    // This failure of another file replaces the recorded failure. p's OtherWriter failure is no
    // longer reported and its text is no longer extended.
    EXPECT_FALSE(platform::writeLinesAtomic(file("no/such/dir/f.txt"), {"x"}));
    EXPECT_EQ(platform::writeFailureText("failed", file("no/such/dir/f.txt")), "failed");
    EXPECT_EQ(platform::lastWriteFailure(p), platform::WriteFailure::None)
        << "the last failure was another file's";
}

TEST_F(FilesTest, AnOwnerOnlyFileIsTheUsersAloneBeforeItsFirstByte) {
    const QString p = file("secrets.lgp");
    writeAll(p, "old\r\n");
    // The existing file starts readable by group and others (0644).
    ASSERT_TRUE(QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Returns only the permission bits (mode & 07777), or 0 when lstat fails.
    const auto modeOf = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    platform::ReplacementFile replacement(p, platform::ReplacementFile::Permissions::OwnerOnly);
    ASSERT_TRUE(replacement.open());
    // The temporary is 0600 as soon as it is opened, before any byte of content exists.
    EXPECT_EQ(modeOf(platform::temporaryFileFor(p)), 0600u) << "before any byte is written";
    ASSERT_TRUE(replacement.write("new\r\n", 5));
    ASSERT_TRUE(replacement.commit());
    // The committed file keeps 0600 and does not take over the old file's 0644.
    EXPECT_EQ(modeOf(p), 0600u);
    EXPECT_EQ(readAll(p), QByteArray("new\r\n"));
}
