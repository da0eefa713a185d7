#pragma once
// The word pad window "PelmoraWord": a rich-text notepad. Its commands are WordPad's; the
// window holds the editor, the buttons and the menus.
#include "common/standard_commands.h"
#include "viewers/word_pad/word_pad.h"
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTextEdit;

class frmPelmoraWord final : public QMainWindow, public StandardCommandButtons {
    Q_OBJECT
public:
    frmPelmoraWord();

    WordPad& wordPad() { return *wordPad_; }

    QLabel* lblUserMessageSE = nullptr;
    QProgressBar* pbProgressBarSE = nullptr;
    QTextEdit* RichTextBox1 = nullptr;

    QMenu* mFile = nullptr;
    QAction* mLoad = nullptr;
    QAction* mSave = nullptr;
    QAction* mHide = nullptr;
    QAction* mExitThisModule = nullptr;
    QAction* mExitAllModule = nullptr;
    QMenu* mEdit = nullptr;
    QAction* mClearAll = nullptr;
    QAction* mCopyToClipBoard = nullptr;
    QAction* mPrint = nullptr;
    QMenu* mHelp = nullptr;
    QAction* mHelpForm = nullptr;
    QAction* mAbout = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void connectControls();

    std::unique_ptr<WordPad> wordPad_; // over the editor's document
};

// Opens the word pad, not modal; an open one is only shown again, with its document.
void showWordPad();
