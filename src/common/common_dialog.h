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
    bool ShowColor();
};

// The initial folder of a dialog for a path text: the text up to and including its last folder
// separator ("/" or "\"), or the program folder and "/" when the text is empty or holds none.
QString initialFolderForPath(const QString& pathText);
