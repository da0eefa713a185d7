#pragma once
// The common-dialog object that callers hand to the dialog services: its properties keep their
// values from one use to the next, so a dialog proposes the file chosen last time.
#include <QString>

struct CommonDialog {
    bool CancelError = false; // a cancelled dialog is a failure of the dialog service
    QString DialogTitle;
    QString InitDir;
    QString Filter;   // "desc|pattern|desc|pattern"
    QString FileName; // the chosen file (full path), kept across uses
    QString DefaultExt;
    int Color = 0; // the colour chosen last, a QBColor index

    // Each returns false when the dialog was cancelled while CancelError is set; a cancel without
    // CancelError leaves FileName (or Color) as it was and returns true.
    bool ShowOpen();
    bool ShowSave();
    // A dialog that takes an existing file or a new name; see Dialogs::selectOrCreateFile.
    bool ShowSelectOrCreate(bool askBeforeReplacing);
    bool ShowColor();
};

// The dialogs a dialog service shows for its RefHowToShowForm number. Besides the open (1) and save
// (2) dialogs there are two that select a file or name a new one: for a file the caller writes
// (an existing file is taken only after the user agrees to replace it), and for a file the caller
// reads, or writes only after asking on its own.
namespace dialog_kind {
constexpr int Open = 1;
constexpr int Save = 2;
constexpr int SelectOrCreate = 3;
constexpr int SelectOrName = 4;
} // namespace dialog_kind

// The initial folder of a dialog for a path text: the text up to and including its last folder
// separator ("/" or "\"), or the program folder and "/" when the text is empty or holds none.
QString initialFolderForPath(const QString& pathText);
