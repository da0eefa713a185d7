/*
 * Builds the word pad's main window and brings it to the screen. The constructor lays out the
 * buttons, a message label stacked over a progress bar and the rich-text editor, all placed in
 * twips turned into pixels. It then creates the WordPad over the editor's document, and only after
 * that wires the menu entries to WordPad's commands. resizeEvent keeps the editor at its top-left
 * corner while it follows the window's size. showWordPad takes the window from Forms and raises
 * and activates it.
 */
#include "viewers/word_pad/frm_pelmora_word.h"
#include "platform/forms.h"
#include "platform/frame_actions.h"
#include "platform/named.h"
#include "platform/system.h"
#include "platform/twips.h"
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTextEdit>

namespace {

// Integer division truncates, so any twip count smaller than one pixel's worth becomes 0, and a
// converted rectangle can sit up to a pixel off its twip figures.
constexpr int px(int twips) {
    return twips / kTwipsPerPixel;
}

// The editor keeps its left and top edges and fills the window but for these margins.
constexpr int kEditorLeft = 0;
constexpr int kEditorTop = 960;
// In twips 11595 - 120 = 11475, the window and editor widths the constructor uses, so the first
// resize keeps the editor's starting width.
constexpr int kWidthMargin = 120;
constexpr int kHeightMargin = 1620;

} // namespace

frmPelmoraWord::frmPelmoraWord() {
    setObjectName(QStringLiteral("frmPelmoraWord"));
    setWindowTitle(QStringLiteral("PelmoraWord"));
    buildControls();
    // Must follow buildControls, because it needs RichTextBox1's document. It must also come
    // before connectControls, which dereferences wordPad_.
    wordPad_ = std::make_unique<WordPad>(*RichTextBox1->document());
    connectControls();
    resize(px(11595), px(7620));
    // resize comes first because the centring uses rect(). Without a primary screen, as on a
    // headless run, the window keeps the position Qt gives it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmPelmoraWord::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    const StandardCommands commands(this, central, CommandToolTips::Usual);
    // Every button shares the top of 60 twips and the size 1185 by 852 twips; only the left edge
    // differs.
    const auto at = [](QPushButton* button, int leftTwips) {
        button->setGeometry(px(leftTwips), px(60), px(1185), px(852));
        return button;
    };
    cmdHide = at(commands.make(StandardCommand::Hide, "cmdHide"), 60);
    cmdHelp = at(commands.make(StandardCommand::Help, "cmdHelp"), 1320);
    cmdAbout =
        at(commands.make(StandardCommand::About, "cmdAbout", {.caption = "About, Disclaimer, (c)"}), 4980);
    // The About button is built but kept hidden; About stays reachable from the Help menu.
    cmdAbout->hide();
    cmdCloseAll = at(commands.make(StandardCommand::CloseAll, "cmdCloseAll"), 9120);
    cmdCancelThisModule = at(commands.make(StandardCommand::Cancel, "cmdCancelThisModule"), 10380);

    lblUserMessageSE = named(new QLabel(QStringLiteral("No Message"), central), "lblUserMessageSE");
    lblUserMessageSE->setGeometry(px(2580), px(60), px(6435), px(615));
    lblUserMessageSE->setStyleSheet(QStringLiteral("QLabel { background: black; color: white; }"));
    lblUserMessageSE->setToolTip(QStringLiteral("User Message Window. Shows Status, Tasks And Errors"));
    pbProgressBarSE = named(new QProgressBar(central), "pbProgressBarSE");
    // The bar starts where the label ends (60 + 615 twips) and takes the rest of the 852-twip
    // button height, so label and bar fill the band between the buttons.
    pbProgressBarSE->setGeometry(px(2580), px(60 + 615), px(6435), px(852 - 615));
    pbProgressBarSE->setRange(0, 100);
    pbProgressBarSE->setValue(0);
    pbProgressBarSE->setTextVisible(false);
    pbProgressBarSE->setToolTip(QStringLiteral("Shows Progress Of Running Task"));

    RichTextBox1 = named(new QTextEdit(central), "RichTextBox1");
    RichTextBox1->setAcceptRichText(true);
    // Only the starting size; resizeEvent sets the size again from the window on every resize.
    RichTextBox1->setGeometry(px(kEditorLeft), px(kEditorTop), px(11475), px(6615));

    mFile = named(menuBar()->addMenu(QStringLiteral("File")), "mFile");
    mLoad = named(mFile->addAction(QStringLiteral("Load")), "mLoad");
    mSave = named(mFile->addAction(QStringLiteral("Save")), "mSave");
    mFile->addSeparator();
    mHide = named(mFile->addAction(QStringLiteral("Hide")), "mHide");
    mFile->addSeparator();
    mExitThisModule = named(mFile->addAction(QStringLiteral("Exit this module")), "mExitThisModule");
    mExitAllModule = named(mFile->addAction(QStringLiteral("Exit all modules")), "mExitAllModule");
    mEdit = named(menuBar()->addMenu(QStringLiteral("Edit")), "mEdit");
    mClearAll = named(mEdit->addAction(QStringLiteral("Clear all")), "mClearAll");
    mCopyToClipBoard = named(mEdit->addAction(QStringLiteral("Copy to clipboard")), "mCopyToClipBoard");
    mPrint = named(mEdit->addAction(QStringLiteral("Print")), "mPrint");
    mHelp = named(menuBar()->addMenu(QStringLiteral("Help")), "mHelp");
    mHelpForm = named(mHelp->addAction(QStringLiteral("Help")), "mHelpForm");
    mAbout = named(mHelp->addAction(QStringLiteral("About")), "mAbout");
}

void frmPelmoraWord::connectControls() {
    // The lambdas below capture this WordPad by reference. They stay valid only while wordPad_
    // keeps the same object, so it must not be reset while the window's connections exist.
    WordPad& pad = *wordPad_;
    // The menu's entries do what the buttons do.
    connect(mHide, &QAction::triggered, this, [this] { hide(); });
    platform::connectHelp(mHelpForm);
    platform::connectAbout(mAbout);
    // Unloads the window through Forms instead of hiding it, unlike the Hide entry.
    connect(mExitThisModule, &QAction::triggered, this, [] { Forms::unload<frmPelmoraWord>(); });
    connect(mExitAllModule, &QAction::triggered, this, closeAllModules);
    connect(mLoad, &QAction::triggered, this, [&pad] { pad.load(); });
    connect(mSave, &QAction::triggered, this, [&pad] { pad.save(); });
    connect(mClearAll, &QAction::triggered, this, [&pad] { pad.clearAll(); });
    connect(mCopyToClipBoard, &QAction::triggered, this, [&pad] { pad.copyToClipboard(); });
    // Passes the editor's current cursor, so a selection prints alone and no selection prints the
    // whole document.
    connect(mPrint, &QAction::triggered, this, [this, &pad] { pad.print(RichTextBox1->textCursor()); });
}

void frmPelmoraWord::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A window made smaller than the margins leaves the editor empty rather than of negative size.
    const int width = std::max(0, event->size().width() - px(kWidthMargin));
    const int height = std::max(0, event->size().height() - px(kHeightMargin));
    RichTextBox1->setGeometry(px(kEditorLeft), px(kEditorTop), width, height);
}

void showWordPad() {
    frmPelmoraWord& window = Forms::get<frmPelmoraWord>();
    window.show();
    window.raise();
    window.activateWindow();
}
