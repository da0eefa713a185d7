#pragma once
// Every dialog goes through this interface: a Qt implementation for the program and a scripted
// fake for tests. Cancel is an answer (an empty optional), never an exception.
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

// Message box buttons and answers with the runtime's numbers.
enum class MsgButtons {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5
};
enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class MsgAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct FileDialogRequest {
    QString title;
    QString filter; // the runtime's form: "Text files (*.txt)|*.txt|All files (*.*)|*.*"
    QString initialDir;
    QString fileName; // proposed name
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;
    // A file to select or to name anew: an existing file and a name that names no file yet are
    // both taken. With `askBeforeReplacing` (the caller will write the file), choosing an existing
    // file asks first whether it may be replaced.
    virtual std::optional<QString> selectOrCreateFile(const FileDialogRequest& request,
                                                      bool askBeforeReplacing) = 0;
    virtual std::optional<int> chooseColor(int currentQbIndex) = 0; // answers a QBColor index
    virtual bool choosePrinter() = 0;                               // false = cancelled
    virtual std::optional<QString> pickFolder(const QString& title, const QString& startDir) = 0;
    virtual MsgAnswer messageBox(const QString& text, MsgButtons buttons = MsgButtons::OkOnly,
                                 MsgIcon icon = MsgIcon::None, const QString& title = QString()) = 0;
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title = QString(),
                                            const QString& defaultText = QString()) = 0;
};

// The dialogs in use: the Qt ones unless a test installed others.
Dialogs& dialogs();
// Installs `d` (not owned) until it is replaced; nullptr restores the Qt dialogs. Answers the
// dialogs installed before, to be installed again when `d` is done.
Dialogs* setDialogs(Dialogs* d);

// Converts the runtime's "desc|pattern|desc|pattern" filter into Qt's ";;" form.
QString qtFileFilter(const QString& runtimeFilter);

class QtDialogs : public Dialogs {
public:
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    std::optional<QString> selectOrCreateFile(const FileDialogRequest& request,
                                              bool askBeforeReplacing) override;
    std::optional<int> chooseColor(int currentQbIndex) override;
    bool choosePrinter() override;
    std::optional<QString> pickFolder(const QString& title, const QString& startDir) override;
    MsgAnswer messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
};

// Answers from a script, in order, and records every dialog asked for. With no scripted answer
// left, a message box answers its first button (Ok, Abort, Yes or Retry) and every other dialog
// is cancelled.
class ScriptedDialogs : public Dialogs {
public:
    struct Call {
        QString kind; // "open", "save", "create", "color", "printer", "folder", "message", "input"
        QString text; // the prompt, message or title
        MsgButtons buttons = MsgButtons::OkOnly;
        QString initialDir;
        QString filter;
        QString fileName;                // the name a file dialog proposed
        bool askBeforeReplacing = false; // "create": whether an existing file needs a yes first
    };
    // One scripted answer: a text (file, folder, input), a colour index, a message-box answer,
    // a printer choice, or a cancel.
    struct Answer {
        enum class Kind { Cancel, Text, Number, Message, Flag } kind = Kind::Cancel;
        QString text;
        int number = 0;
        MsgAnswer message = MsgAnswer::Cancel;
        bool flag = false;
    };

    ScriptedDialogs& answer(const QString& text) {
        return push({Answer::Kind::Text, text, 0, MsgAnswer::Cancel, false});
    }
    ScriptedDialogs& answer(const char* text) { return answer(QString::fromUtf8(text)); }
    ScriptedDialogs& answer(int qbIndex) {
        return push({Answer::Kind::Number, {}, qbIndex, MsgAnswer::Cancel, false});
    }
    ScriptedDialogs& answer(MsgAnswer m) { return push({Answer::Kind::Message, {}, 0, m, false}); }
    ScriptedDialogs& answer(bool flag) { return push({Answer::Kind::Flag, {}, 0, MsgAnswer::Cancel, flag}); }
    ScriptedDialogs& cancel() { return push({}); }
    const std::vector<Call>& calls() const { return calls_; }
    QStringList messages() const; // the texts of every message box shown
    void clear() {
        calls_.clear();
        answers_.clear();
    }

    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    std::optional<QString> selectOrCreateFile(const FileDialogRequest& request,
                                              bool askBeforeReplacing) override;
    std::optional<int> chooseColor(int currentQbIndex) override;
    bool choosePrinter() override;
    std::optional<QString> pickFolder(const QString& title, const QString& startDir) override;
    MsgAnswer messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;

private:
    ScriptedDialogs& push(Answer a) {
        answers_.push_back(std::move(a));
        return *this;
    }
    Answer next();
    std::optional<QString> nextText();
    std::vector<Call> calls_;
    std::deque<Answer> answers_;
};

// Installs a ScriptedDialogs for the lifetime of this object, then the dialogs installed before.
class ScopedScriptedDialogs : public ScriptedDialogs {
public:
    ScopedScriptedDialogs() : previous_(setDialogs(this)) {}
    ~ScopedScriptedDialogs() override { setDialogs(previous_); }
    ScopedScriptedDialogs(const ScopedScriptedDialogs&) = delete;
    ScopedScriptedDialogs& operator=(const ScopedScriptedDialogs&) = delete;

private:
    Dialogs* previous_;
};
