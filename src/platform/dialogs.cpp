#include "platform/dialogs.h"
#include "platform/pumping.h"
#include "platform/qb_color.h"
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <utility>

namespace {
Dialogs* gInstalled = nullptr;

QWidget* activeParent() {
    return QApplication::activeWindow();
}

// A modal box's loop lets events through inside the work that opened it, whose window (and the box,
// a child of the active window) an unload meanwhile must not free: it counts as a pump.
template <class Dialog> int execModal(Dialog& dialog) {
    const platform::LettingEventsThrough modal;
    return dialog.exec();
}

int nearestQbIndex(const QColor& c) {
    int best = 0;
    long bestDist = -1;
    for (int i = 0; i < 16; ++i) {
        const QColor q(qbColorRgb(i));
        const long dr = q.red() - c.red(), dg = q.green() - c.green(), db = q.blue() - c.blue();
        const long d = dr * dr + dg * dg + db * db;
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}
} // namespace

Dialogs& dialogs() {
    static QtDialogs qt;
    return gInstalled ? *gInstalled : qt;
}

Dialogs* setDialogs(Dialogs* d) {
    return std::exchange(gInstalled, d);
}

QString qtFileFilter(const QString& runtimeFilter) {
    const QStringList parts = runtimeFilter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        QString pattern = parts[i + 1];
        pattern.replace(';', ' ');
        if (!desc.contains('('))
            desc += " (" + pattern + ")";
        else
            desc = desc.left(desc.indexOf('(')).trimmed() + " (" + pattern + ")";
        out << desc;
    }
    return out.join(";;");
}

namespace {
// Where a file dialog opens: the proposed name inside the initial folder.
QString startPath(const FileDialogRequest& r) {
    if (r.fileName.isEmpty()) return r.initialDir;
    return r.initialDir.isEmpty() ? r.fileName : r.initialDir + "/" + r.fileName;
}
} // namespace

namespace {
// A file dialog that takes the keyboard focus into its name box when it opens. A name typed into
// a box without focus is mixed up with the names the dialog writes into it as its list follows
// the typing (a path typed that way ends up naming its parent folder, or the root).
// The proposed name in the box is selected, so that what the user types replaces it (a full path
// typed behind it would otherwise name a file inside a folder named like the proposed file). A
// name to save under is refused while its folder does not exist, before anything is written.
class FocusedFileDialog : public QFileDialog {
public:
    FocusedFileDialog(const QString& title, const QString& start, const QString& filter)
        : QFileDialog(activeParent(), title, start, filter) {}

    void accept() override {
        if (refusedForMissingFolder()) return;
        QFileDialog::accept();
    }

protected:
    QLineEdit* nameBox() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
    QString typedName() const {
        const QLineEdit* name = nameBox();
        return name ? name->text().trimmed() : QString();
    }
    // True, after saying so, when the typed name of a file to save lies in no existing folder.
    bool refusedForMissingFolder() {
        const QString typed = typedName();
        if (acceptMode() != AcceptSave || fileMode() == Directory || typed.isEmpty()) return false;
        const QFileInfo info(directory(), typed);
        if (info.isDir() || QFileInfo(info.absolutePath()).isDir()) return false;
        QMessageBox::warning(this, windowTitle(),
                             tr("The folder %1 does not exist.\nChoose a name in a folder that exists.")
                                 .arg(QDir::toNativeSeparators(info.absolutePath())));
        return true;
    }
    void showEvent(QShowEvent* event) override {
        QFileDialog::showEvent(event);
        activateWindow();
        QApplication::setActiveWindow(this);
        if (QLineEdit* name = nameBox()) {
            name->setFocus(Qt::ActiveWindowFocusReason);
            name->selectAll();
        }
    }
};

std::optional<QString> runFileDialog(FocusedFileDialog& dialog) {
    if (execModal(dialog) != QDialog::Accepted) return std::nullopt;
    const QString f = dialog.selectedFiles().value(0);
    if (f.isEmpty()) return std::nullopt;
    return f;
}
} // namespace

std::optional<QString> QtDialogs::openFile(const FileDialogRequest& r) {
    FocusedFileDialog dialog(r.title, startPath(r), qtFileFilter(r.filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return runFileDialog(dialog);
}

std::optional<QString> QtDialogs::saveFile(const FileDialogRequest& r) {
    FocusedFileDialog dialog(r.title, startPath(r), qtFileFilter(r.filter));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return runFileDialog(dialog);
}

namespace {
// A file dialog in which the name typed into its name box decides. While a path is typed, the
// dialog's list may keep a folder selected that an earlier part of the path named (its parent, or
// the root); the stock dialog then takes that folder. Here a typed name that names a folder (for
// the folder picker), or that names no folder (for a file), is the one taken.
class TypedNameDialog : public FocusedFileDialog {
public:
    TypedNameDialog(const QString& title, const QString& start, const QString& filter, bool folders,
                    bool askBeforeReplacing)
        : FocusedFileDialog(title, start, filter), folders_(folders), ask_(askBeforeReplacing) {}

    QString chosen() const { return chosen_; }

    void accept() override {
        if (refusedForMissingFolder()) return;
        const QString typed = typedName();
        if (!typed.isEmpty()) {
            const QFileInfo info(directory(), typed);
            if (folders_ ? info.isDir() : (!info.isDir() && !typed.endsWith(QLatin1Char('/')))) {
                if (!folders_ && ask_ && info.exists() &&
                    QMessageBox::question(
                        this, windowTitle(),
                        info.fileName() + tr(" already exists.\nDo you want to replace it?"),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
                    return;
                chosen_ = QDir::cleanPath(info.absoluteFilePath());
                done(QDialog::Accepted);
                return;
            }
        }
        QFileDialog::accept();
        if (result() == QDialog::Accepted && chosen_.isEmpty()) chosen_ = selectedFiles().value(0);
    }

private:
    bool folders_;
    bool ask_;
    QString chosen_;
};
} // namespace

std::optional<QString> QtDialogs::selectOrCreateFile(const FileDialogRequest& r, bool askBeforeReplacing) {
    TypedNameDialog dialog(r.title, startPath(r), qtFileFilter(r.filter), false, askBeforeReplacing);
    // Any name is taken, a new one too; the question before an existing file is replaced is asked
    // here, not by the stock dialog.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Open"));
    if (execModal(dialog) != QDialog::Accepted || dialog.chosen().isEmpty()) return std::nullopt;
    return dialog.chosen();
}

std::optional<int> QtDialogs::chooseColor(int currentQbIndex) {
    const platform::LettingEventsThrough modal;
    const QColor c = QColorDialog::getColor(qbColor(currentQbIndex), activeParent());
    if (!c.isValid()) return std::nullopt;
    return nearestQbIndex(c);
}

bool QtDialogs::choosePrinter() {
    QPrinter printer;
    QPrintDialog d(&printer, activeParent());
    return execModal(d) == QDialog::Accepted;
}

std::optional<QString> QtDialogs::pickFolder(const QString& title, const QString& startDir) {
    TypedNameDialog dialog(title, startDir, QString(), true, false);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (execModal(dialog) != QDialog::Accepted || dialog.chosen().isEmpty()) return std::nullopt;
    return dialog.chosen();
}

MsgAnswer QtDialogs::messageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    QMessageBox box(activeParent());
    box.setText(text);
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    switch (icon) {
    case MsgIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::None:
        break;
    }
    QMessageBox::StandardButtons b;
    switch (buttons) {
    case MsgButtons::OkOnly:
        b = QMessageBox::Ok;
        break;
    case MsgButtons::OkCancel:
        b = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case MsgButtons::AbortRetryIgnore:
        b = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        break;
    case MsgButtons::YesNoCancel:
        b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case MsgButtons::YesNo:
        b = QMessageBox::Yes | QMessageBox::No;
        break;
    case MsgButtons::RetryCancel:
        b = QMessageBox::Retry | QMessageBox::Cancel;
        break;
    }
    box.setStandardButtons(b);
    switch (execModal(box)) {
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    case QMessageBox::Abort:
        return MsgAnswer::Abort;
    case QMessageBox::Retry:
        return MsgAnswer::Retry;
    case QMessageBox::Ignore:
        return MsgAnswer::Ignore;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    default:
        return MsgAnswer::Cancel;
    }
}

std::optional<QString> QtDialogs::inputBox(const QString& prompt, const QString& title,
                                           const QString& defaultText) {
    bool ok = false;
    const platform::LettingEventsThrough modal;
    const QString t =
        QInputDialog::getText(activeParent(), title.isEmpty() ? QApplication::applicationName() : title,
                              prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok) return std::nullopt;
    return t;
}

// ---- scripted answers ----

ScriptedDialogs::Answer ScriptedDialogs::next() {
    if (answers_.empty()) return {};
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

std::optional<QString> ScriptedDialogs::nextText() {
    const Answer a = next();
    if (a.kind == Answer::Kind::Text) return a.text;
    return std::nullopt;
}

QStringList ScriptedDialogs::messages() const {
    QStringList out;
    for (const Call& c : calls_)
        if (c.kind == "message") out << c.text;
    return out;
}

std::optional<QString> ScriptedDialogs::openFile(const FileDialogRequest& r) {
    calls_.push_back({"open", r.title, MsgButtons::OkOnly, r.initialDir, r.filter, r.fileName});
    return nextText();
}

std::optional<QString> ScriptedDialogs::saveFile(const FileDialogRequest& r) {
    calls_.push_back({"save", r.title, MsgButtons::OkOnly, r.initialDir, r.filter, r.fileName});
    return nextText();
}

std::optional<QString> ScriptedDialogs::selectOrCreateFile(const FileDialogRequest& r,
                                                           bool askBeforeReplacing) {
    calls_.push_back(
        {"create", r.title, MsgButtons::OkOnly, r.initialDir, r.filter, r.fileName, askBeforeReplacing});
    return nextText();
}

std::optional<int> ScriptedDialogs::chooseColor(int) {
    calls_.push_back({"color", {}, MsgButtons::OkOnly, {}, {}, {}});
    const Answer a = next();
    if (a.kind == Answer::Kind::Number) return a.number;
    return std::nullopt;
}

bool ScriptedDialogs::choosePrinter() {
    calls_.push_back({"printer", {}, MsgButtons::OkOnly, {}, {}, {}});
    const Answer a = next();
    return a.kind == Answer::Kind::Flag && a.flag;
}

std::optional<QString> ScriptedDialogs::pickFolder(const QString& title, const QString& startDir) {
    calls_.push_back({"folder", title, MsgButtons::OkOnly, startDir, {}, {}});
    return nextText();
}

MsgAnswer ScriptedDialogs::messageBox(const QString& text, MsgButtons buttons, MsgIcon, const QString&) {
    calls_.push_back({"message", text, buttons, {}, {}, {}});
    const Answer a = next();
    if (a.kind == Answer::Kind::Message) return a.message;
    switch (buttons) {
    case MsgButtons::AbortRetryIgnore:
        return MsgAnswer::Abort;
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNo:
        return MsgAnswer::Yes;
    case MsgButtons::RetryCancel:
        return MsgAnswer::Retry;
    default:
        return MsgAnswer::Ok;
    }
}

std::optional<QString> ScriptedDialogs::inputBox(const QString& prompt, const QString&, const QString&) {
    calls_.push_back({"input", prompt, MsgButtons::OkOnly, {}, {}, {}});
    return nextText();
}
