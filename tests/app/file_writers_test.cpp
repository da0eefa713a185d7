// Every writer of the suite, driven through its own entry point, against what may lie at its
// target: a link, a hard link, a folder, a FIFO, and a full disk. A file is replaced whole or not at
// all, a link is replaced rather than written through, and a failure is told with the writer's own
// text, nothing lost and no temporary file left. A line is never appended through a link.
#include "analysis/evaluation/filter_profile.h"
#include "analysis/families/research/research_table.h"
#include "analysis/families/volume/indicator_result_file.h"
#include "analysis/profile/profile_writer.h"
#include "common/central_calculation.h"
#include "common/file_services.h"
#include "common/launcher_services.h"
#include "headless_analysis.h"
#include "launcher/launcher_profile.h"
#include "launcher/launcher_settings.h"
#include "launcher/price_file.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/flex_grid.h"
#include "platform/picture_box.h"
#include "platform/rich_text_file.h"
#include "scoped_bind_mount.h"
#include "test_support.h"
#include "tools/cleaner/cleaner_lists.h"
#include "tools/cleaner/pelmora_cleaner.h"
#include "tools/converter/converter_engine.h"
#include "tools/converter/converter_settings.h"
#include "tools/symbol_generator/symbol_generator.h"
#include "utilities/autologin/login_profile_file.h"
#include "viewers/portfolio/journal_files.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// What a writer did: whether it said the file was written, and what it showed the user.
struct Outcome {
    bool written = false;
    QString shown;
};

struct Writer {
    enum class Kind { Replaces, Appends };
    const char* label;
    Kind kind;
    // The start of what the writer shows when it fails; empty for one that tells only by its answer.
    QString failureText;
    // Drives the writer at `path` in the program folder the test set.
    std::function<Outcome(const QString& path)> write;
    // Whether its failure text goes on to say that another program is writing the file, when one is.
    bool tellsOfOtherWriter = false;
};

bool isFifo(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A small disk of its own (a tmpfs mount of 64 KB) at a folder, unmounted when the test ends.
// Mounting needs the right to mount: the case is skipped when it is refused.
class SmallDisk {
public:
    explicit SmallDisk(const QString& at) : disk_(at, "size=64k,mode=0700", MS_NOSUID | MS_NODEV) {}
    bool mounted() const { return disk_.mounted(); }
    std::string skipReason() const { return disk_.skipReason(); }
    // Fills the disk to its last byte with a file of that name.
    bool fill(const QString& path) {
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const QByteArray block(4096, 'f');
        bool full = false;
        for (int i = 0; i < 1024 && !full; ++i) {
            ssize_t n = ::write(fd, block.constData(), static_cast<size_t>(block.size()));
            // The last block may fit in part: byte by byte then, until the disk refuses.
            while (n > 0 && n < block.size())
                n = ::write(fd, block.constData(), 1);
            full = n < 0 && errno == ENOSPC;
        }
        ::close(fd);
        return full;
    }

private:
    ScopedDiskMount disk_;
};

class FileWriters : public ProgramFolderTest {
protected:
    ScopedScriptedDialogs dialogs;
    RecordingReporter reporter;
    std::unique_ptr<QuintaroAnalysis> analysis = headlessAnalysis(reporter);
    CentralCalculation cc;
    LauncherServices services{cc};
    QTemporaryDir outside; // what the links name

    // The targets lie in a folder of their own, apart from what writers keep in the program folder.
    QString target() const {
        QDir().mkpath(file("work"));
        return file("work/target.csv");
    }
    // What the targets' folder holds, hidden entries and links included.
    std::string workEntries() const {
        return QDir(file("work"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .join(' ')
            .toStdString();
    }

    // What the user was shown since `from` messages, status lines and dialogs together.
    QString shownSince(qsizetype dialogsFrom, qsizetype statusFrom, const QString& status = {}) const {
        QStringList all = dialogs.messages().mid(dialogsFrom);
        all << reporter.shown.mid(statusFrom);
        if (!status.isEmpty()) all << status;
        return all.join('\n');
    }

    // Runs `write` and gathers what it showed besides its own answer.
    Outcome watched(const std::function<bool()>& write) {
        const qsizetype d = dialogs.messages().size(), s = reporter.shown.size();
        services.UM(QString());
        const bool written = write();
        return {written, shownSince(d, s, services.userMessage())};
    }

    std::vector<Writer> writers() {
        using Kind = Writer::Kind;
        return {
            {"login profile", Kind::Replaces, "Could not write : ",
             [](const QString& path) {
                 const QString error =
                     autologin::writeLoginProfileFile(path, {"LOGINNAME=bob", "PASSWORD=hunter2"});
                 return Outcome{error.isEmpty(), error};
             },
             true},
            {"word pad document",
             Kind::Replaces,
             {},
             [this](const QString& path) {
                 return watched([&] {
                     QTextDocument document;
                     document.setPlainText(QStringLiteral("Dear broker"));
                     return RichTextFile::save(path, document);
                 });
             }},
            {"portfolio journal",
             Kind::Replaces,
             {},
             [this](const QString& path) {
                 return watched([&] {
                     FlexGrid grid(3, 2, 1, 0);
                     grid.setText(1, 0, QStringLiteral("2024-01-02"));
                     grid.setText(1, 1, QStringLiteral("100"));
                     return portfolio::writeJournalFile(path, grid);
                 });
             }},
            {"portfolio settings",
             Kind::Replaces,
             {},
             [this](const QString& path) {
                 return watched([&] {
                     return portfolio::writeSettingsPairs(
                         path, {{QStringLiteral("PortfoliosSavingPath"), QStringLiteral("/x")}});
                 });
             }},
            {"launcher profile",
             Kind::Replaces,
             {},
             [this](const QString& path) {
                 return watched([&] { return writeLauncherProfile(path, LauncherSettings{}); });
             }},
            {"filter profile",
             Kind::Replaces,
             {},
             [this](const QString& path) {
                 return watched([&] {
                     FlexGrid grid(3, 3, 1, 0);
                     grid.setText(1, 0, QStringLiteral("Close"));
                     return evaluation::saveFilterProfile(path, grid);
                 });
             }},
            {"analysis profile",
             Kind::Replaces,
             {},
             [this](const QString& path) {
                 return watched([&] { return writeAnalysisProfile(*analysis, path); });
             }},
            {"study result text", Kind::Replaces, "Could Not Write to Result File : ",
             [this](const QString& path) {
                 return watched([&] {
                     return families::research::writeStudyText(*analysis, path, QStringLiteral("Result\r\n"));
                 });
             },
             true},
            {"price lines added",
             Kind::Replaces,
             {},
             [this](const QString& path) {
                 return watched([&] {
                     return static_cast<bool>(
                         appendPriceLines(path, {QStringLiteral("ACME,D,20240102,1,2,1,2,3,0")}));
                 });
             }},
            {"file copy", Kind::Replaces, "Could Not Copy File, Copy Error",
             [this](const QString& path) {
                 const QString source = outside.path() + "/copied.csv";
                 writeAll(source, "copied\r\n");
                 return watched([&] { return services.CopySingleFile(source, path, true); });
             }},
            {"symbol list",
             Kind::Replaces,
             {},
             [this](const QString& path) {
                 return watched([&] {
                     SymbolGenerator generator;
                     generator.SymbolGeneratorOutputFile = path;
                     return generator.ValidateMaximumLength(QStringLiteral("1")) &&
                            generator.Generate([](const QString&, double) { return true; }) ==
                                SymbolGenerator::RunResult::Completed;
                 });
             }},
            {"cleaner list", Kind::Replaces, "Could Not Write List File : ",
             [this](const QString& path) {
                 PelmoraCleaner cleaner{cc, services};
                 QStringList said;
                 cleaner.message = [&](const QString& m) { said << m; };
                 TickList list;
                 list.append(QStringLiteral("/data/a/"));
                 Outcome out = watched([&] { return cleaner.SaveListBoxToFile(list, path, "start", "end"); });
                 out.shown += '\n' + said.join('\n');
                 return out;
             },
             true},
            {"picture",
             Kind::Replaces,
             {},
             [this](const QString& path) {
                 return watched([&] {
                     PictureBox box(16, 16);
                     return box.savePicture(path);
                 });
             }},
            {"line appender", Kind::Appends, "Error in FileOpenForAppend sub",
             [this](const QString& path) {
                 return watched([&] {
                     const qsizetype before = dialogs.messages().size();
                     appendLineOrReport(path, QStringLiteral("appended"));
                     return dialogs.messages().size() == before;
                 });
             }},
            {"converter result line", Kind::Appends, "Could Not Write to Result File : ",
             [this](const QString& path) {
                 ConverterSettings settings;
                 ConverterEngine engine(settings, cc, services);
                 return watched([&] {
                     services.UM(QString());
                     engine.FileOpenForAppend(path, QStringLiteral("appended"));
                     return services.userMessage().isEmpty();
                 });
             }},
            {"study result line", Kind::Appends, "Could Not Write to Result File : ",
             [this](const QString& path) {
                 return watched(
                     [&] { return families::appendResultLine(*analysis, path, QStringLiteral("appended")); });
             }},
        };
    }
};

const QByteArray kOld = "old content\r\n";

TEST_F(FileWriters, ALinkAtTheTargetIsNeverWrittenThrough) {
    const QString named = outside.path() + "/named.csv";
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.label);
        const QString path = target();
        writeAll(named, kOld);
        ASSERT_TRUE(QFile::link(named, path));
        const Outcome out = w.write(path);
        EXPECT_EQ(readAll(named), kOld) << "what the link names keeps its bytes";
        if (w.kind == Writer::Kind::Replaces) {
            EXPECT_TRUE(out.written) << out.shown.toStdString();
            EXPECT_FALSE(QFileInfo(path).isSymLink()) << "the link is replaced by the file";
            EXPECT_TRUE(QFileInfo(path).isFile());
        } else {
            EXPECT_FALSE(out.written);
            EXPECT_TRUE(out.shown.contains(w.failureText)) << out.shown.toStdString();
        }
        EXPECT_EQ(workEntries(), "target.csv");
        QFile::remove(path);
    }
}

TEST_F(FileWriters, AHardLinksOtherNameKeepsItsContent) {
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.label);
        const QString path = target();
        const QString other = outside.path() + "/other.csv";
        writeAll(path, kOld);
        QFile::remove(other);
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        const Outcome out = w.write(path);
        EXPECT_TRUE(out.written) << out.shown.toStdString();
        if (w.kind == Writer::Kind::Replaces) {
            EXPECT_EQ(readAll(other), kOld) << "the other name is another file now";
            EXPECT_NE(readAll(path), kOld);
        } else {
            // One file under two names: the line is in it, under both.
            EXPECT_EQ(readAll(other), kOld + "appended\r\n");
        }
        EXPECT_EQ(workEntries(), "target.csv");
        QFile::remove(path);
    }
}

TEST_F(FileWriters, AFolderOrAFifoAtTheTargetIsRefused) {
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.label);
        const QString path = target();
        // A folder keeps what it holds.
        ASSERT_TRUE(QDir().mkdir(path));
        writeAll(path + "/kept.txt", kOld);
        Outcome out = w.write(path);
        EXPECT_FALSE(out.written);
        EXPECT_TRUE(out.shown.contains(w.failureText)) << out.shown.toStdString();
        EXPECT_TRUE(QFileInfo(path).isDir());
        EXPECT_EQ(readAll(path + "/kept.txt"), kOld);
        ASSERT_TRUE(QDir(path).removeRecursively());

        // A FIFO is neither opened (that would wait for a reader) nor replaced.
        ASSERT_TRUE(makeFifo(path));
        out = w.write(path);
        EXPECT_FALSE(out.written);
        EXPECT_TRUE(out.shown.contains(w.failureText)) << out.shown.toStdString();
        EXPECT_TRUE(isFifo(path));
        EXPECT_EQ(workEntries(), "target.csv");
        QFile::remove(path);
    }
}

TEST_F(FileWriters, AFullDiskIsAFailureThatKeepsTheOldFile) {
    const QString disk = file("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.label);
        SmallDisk small(disk);
        if (!small.mounted()) GTEST_SKIP() << small.skipReason();
        // Fixed names of the program folder are written there too.
        platform::setProgramFolder(disk);
        const QString path = disk + "/target.csv";
        // A first save makes what the writer keeps beside the file (a key, its settings).
        ASSERT_TRUE(w.write(path).written);
        // The old file leaves 6 bytes of its page free: a line appended fits in part, never whole.
        const QByteArray old = QByteArray(4088, 'o') + "\r\n";
        writeAll(path, old);
        ASSERT_TRUE(small.fill(disk + "/filler"));
        const auto entries = [&] {
            return QDir(disk)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .join(' ')
                .toStdString();
        };
        const std::string before = entries();
        const Outcome out = w.write(path);
        EXPECT_FALSE(out.written);
        EXPECT_TRUE(out.shown.contains(w.failureText)) << out.shown.toStdString();
        EXPECT_TRUE(readAll(path) == old) << "the old file is intact";
        EXPECT_EQ(entries(), before) << "no temporary file left";
        platform::setProgramFolder(folder.path());
    }
}

TEST_F(FileWriters, ASaveThatAnotherWriterHoldsUpSaysSo) {
    // Another window or process is writing the file and does not finish: the save gives up at once
    // here (the wait is set to none) and says why.
    const std::chrono::milliseconds patience = platform::setOtherWriterPatience(std::chrono::milliseconds(0));
    for (const Writer& w : writers()) {
        if (w.kind != Writer::Kind::Replaces) continue;
        SCOPED_TRACE(w.label);
        const QString path = target();
        writeAll(path, kOld);
        const QString theirs = platform::temporaryFileFor(path);
        writeAll(theirs, "theirs");
        const int held = ::open(QFile::encodeName(theirs).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        const Outcome out = w.write(path);
        ::close(held);
        EXPECT_FALSE(out.written);
        EXPECT_TRUE(out.shown.contains(w.failureText)) << out.shown.toStdString();
        EXPECT_EQ(out.shown.contains(platform::otherWriterText(path)), w.tellsOfOtherWriter)
            << out.shown.toStdString();
        EXPECT_EQ(readAll(path), kOld);
        EXPECT_EQ(readAll(theirs), QByteArray("theirs")) << "the other writer's file is left to it";
        QFile::remove(theirs);
        QFile::remove(path);
    }
    platform::setOtherWriterPatience(patience);
}

} // namespace
