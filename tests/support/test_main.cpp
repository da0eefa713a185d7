#include "own_mount_namespace.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/whole_on_screen.h"
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// What a test meets when it asks for a dialog that it does not answer: the test fails, naming the
// dialog, and gets the answer a scripted dialog gives with nothing scripted. Without it the
// program's own dialog would wait for a user that a headless run never has.
class UnansweredDialogs : public ScriptedDialogs {
public:
    std::optional<QString> openFile(const FileDialogRequest& request) override {
        unanswered("an open-file dialog", request.title);
        return ScriptedDialogs::openFile(request);
    }
    std::optional<QString> saveFile(const FileDialogRequest& request) override {
        unanswered("a save-file dialog", request.title);
        return ScriptedDialogs::saveFile(request);
    }
    std::optional<QString> selectOrCreateFile(const FileDialogRequest& request,
                                              bool askBeforeReplacing) override {
        unanswered("a file dialog", request.title);
        return ScriptedDialogs::selectOrCreateFile(request, askBeforeReplacing);
    }
    std::optional<int> chooseColor(int currentQbIndex) override {
        unanswered("a colour dialog", QString());
        return ScriptedDialogs::chooseColor(currentQbIndex);
    }
    bool choosePrinter() override {
        unanswered("a printer dialog", QString());
        return ScriptedDialogs::choosePrinter();
    }
    std::optional<QString> pickFolder(const QString& title, const QString& startDir) override {
        unanswered("a folder dialog", title);
        return ScriptedDialogs::pickFolder(title, startDir);
    }
    MsgAnswer messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title) override {
        unanswered("a message box", text);
        return ScriptedDialogs::messageBox(text, buttons, icon, title);
    }
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override {
        unanswered("an input box", prompt);
        return ScriptedDialogs::inputBox(prompt, title, defaultText);
    }

private:
    static void unanswered(const char* kind, const QString& text) {
        ADD_FAILURE() << "The test does not answer " << kind << ": " << text.toStdString();
    }
};

// Writes each skipped test, with why it was skipped, as one line to the file that
// PELMORA_SKIPPED_TESTS names: "<program>\t<Suite.Test>\t<why>". The test command sums them up at
// its end by the reason's head (its text up to the first ": "), so that whoever runs it as a user
// without the right to mount or to make a file immutable learns which tests did not run. The
// programs run side by side and share the file: each line is one write to the file opened for
// appending.
class SkippedTestLog : public ::testing::EmptyTestEventListener {
public:
    SkippedTestLog(const char* path, std::string program) : path_(path), program_(std::move(program)) {}

    void OnTestEnd(const ::testing::TestInfo& test) override {
        const ::testing::TestResult& result = *test.result();
        if (!result.Skipped()) return;
        std::string why;
        for (int i = 0; i < result.total_part_count(); ++i) {
            if (!result.GetTestPartResult(i).skipped()) continue;
            why = result.GetTestPartResult(i).message();
            break;
        }
        // A trace that the test had in scope follows the reason itself.
        why = why.substr(0, why.find("\nGoogle Test trace:"));
        for (char& c : why)
            if (c == '\n' || c == '\t' || c == '\r') c = ' ';
        if (why.empty()) why = "no reason given";
        const std::string line =
            program_ + '\t' + test.test_suite_name() + '.' + test.name() + '\t' + why + '\n';
        const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return;
        if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            // The summary then misses this test; the run's own output still names it.
        }
        ::close(fd);
    }

private:
    std::string path_;
    std::string program_;
};

} // namespace

int main(int argc, char** argv) {
    // First, while the program has one thread: the mount namespace is the calling thread's.
    if (testsupport::testProgramMounts()) testsupport::enterOwnMountNamespace();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pelmora");
    ::testing::InitGoogleTest(&argc, argv);
    if (const char* skippedLog = std::getenv("PELMORA_SKIPPED_TESTS"); skippedLog && *skippedLog) {
        const std::string program = argc > 0 ? argv[0] : "";
        ::testing::UnitTest::GetInstance()->listeners().Append(
            new SkippedTestLog(skippedLog, program.substr(program.rfind('/') + 1)));
    }
    // Test programs run side by side: each has a program folder of its own, so that no test meets
    // files another program is writing.
    QTemporaryDir programFolder;
    if (!programFolder.isValid()) return 1;
    platform::setProgramFolder(programFolder.path());
    // Windows open whole within a screen of a trader's size, not the offscreen platform's 800 x 800
    // pixels, which would shrink the larger windows of every test as they are shown.
    platform::testing::forceAvailableArea(QRect(0, 0, 1920, 1200));
    UnansweredDialogs unanswered;
    setDialogs(&unanswered);
    const int result = RUN_ALL_TESTS();
    setDialogs(nullptr);
    return result;
}
