// The analysis window's load and the rest of its start-up, its click, activation and resize, the
// ticker box and the file list with its Delete key.
#include "analysis/control/file_list_access.h"
#include "analysis/control/go_control.h"
#include "analysis/control/main_control.h"
#include "analysis/profile/profile_load_commands.h"
#include "analysis/settings/settings_windows.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "analysis/window/frm_zz_splash_screen.h"
#include "common/central_calculation.h"
#include "common/deletion_guard.h"
#include "common/refusal.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString firstInfoBoxText() {
    return "Users of the Quintaro(R) module operate the module on thier on risk. " + kCrLf +
           "In order to display stock data you need to specify in the lower left your " + kCrLf +
           "historic stock data folder. " + kCrLf + kCrLf +
           "From time to time we will release more and more functions. " + kCrLf +
           "Check frequently for updates. " + kCrLf + kCrLf + "The data format must be as follow: " + kCrLf +
           "Symbol,Interval,Date,O,H,L,C,Volume,Others " + kCrLf +
           "(Pelmora format, equal to the ASCII MetaStock format.";
}

QString secondInfoBoxText() {
    return "There are demo ticker / symbol list in the installation folder of Pelmora." + kCrLf + kCrLf +
           "Check them out for INDIAN Stock Market Tickers and others, befor emailing us about this topic.";
}

// The folder a folder text names ("\" as a separator), resolved; empty when it names none.
QString existingFolder(const QString& folderText) {
    QString folder = folderText;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folder.isEmpty()) return {};
    const QFileInfo info(folder);
    return info.isDir() ? info.canonicalFilePath() : QString();
}

} // namespace

// ---- load ----

void frmZZMainframe::Form_Load() {
    SplashScreenCalculation(1, Forms::get<frmZZSplashScreen>());
    DefaultValuesVariableCalculation();
    DefaultValuesFixQuintaroCalculation();
    TickerNameToTextBox();
    ActualTradeConditionsFile = platform::programPath("\\ActualTradeConditions.csv");
    calculation().FileCreater(ActualTradeConditionsFile);
    FileLister();
    Forms::unload<frmZZSplashScreen>();
}

void frmZZMainframe::completeStartUp() {
    if (startUpCompleted_) return;
    startUpCompleted_ = true;
    // The settings windows follow every profile load from here on, the start-up's first.
    settings::joinProfileActivation();
    // They show the program's analysis window: when this is it, its walk-forward days go to their
    // date boxes.
    if (Forms::isLoaded<frmZZMainframe>() && &Forms::get<frmZZMainframe>() == this)
        settings::joinDateBoxes(*this);
    bool closing = false;
    {
        // The profile load lets events through: an exit meanwhile closes the window once the load
        // has returned, and the rest of the start-up is left out.
        const platform::RunGuard::Scope loading(guard);
        AutoLoadProfileMainControl(*this, LoadOnStartUpProfileOnOff);
        closing = guard.stopRequested();
    }
    if (closing) return;
    // The profile may name another price-file folder; the file list shows it from now on.
    followHistoricDataFolder();
    ShowInfoBoxesOnStart();
    ExecuteGoForAllOnStartUp();
}

void frmZZMainframe::SplashScreenCalculation(int16_t OnOff, QWidget& window) {
    Message("Splash Screen calculation ...");
    if (OnOff != 0) window.show();
    Message("Splash Screen calculation, completed");
}

void frmZZMainframe::ShowInfoBoxesOnStart() {
    if (ShowInfoBoxOnStartOnOff != 1) return;
    const QString title = QCoreApplication::applicationName();
    dialogs().messageBox(firstInfoBoxText(), MsgButtons::OkOnly, MsgIcon::None, title);
    dialogs().messageBox(secondInfoBoxText(), MsgButtons::OkOnly, MsgIcon::None, title);
}

void frmZZMainframe::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The rest of the start-up runs once the window is on the screen, out of the show itself: it
    // asks for message boxes and may start a batch.
    if (startUpCompleted_ || startUpQueued_) return;
    startUpQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        // A window hidden or unloaded before its turn came finishes its start-up when shown again.
        startUpQueued_ = false;
        if (isHidden()) return;
        completeStartUp();
    });
}

// ---- window ----

void frmZZMainframe::Form_Click() {
    platform::pumpEvents();
    // A name shorter than the four characters to cut leaves the ticker box as it is.
    if (aFileName.size() >= 4) setTickerText(aFileName.left(aFileName.size() - 4));
    SelectAllTextInTextBox(0, 9999);
    if (CropSourceFileName.size() >= 4) setTickerText(CropSourceFileName.left(CropSourceFileName.size() - 4));
    update();
    txtTickerName->setFocus();
}

void frmZZMainframe::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // The activation's work pumps events, so it runs once Qt has finished activating, never inside
    // it: Qt still holds the windows it (de)activates, and a window unloaded earlier would be
    // deleted by the pump while in use. A window hidden or left meanwhile has nothing to do.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible() || !isActiveWindow()) return;
        // Its pumps may let an exit or Close All through: the window goes once the click has returned.
        const platform::RunGuard::Scope activating(guard);
        platform::pumpEvents();
        Form_Click();
    });
}

void frmZZMainframe::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The click pumps events, and an exit or Close All let through would free the window under the
    // resize: it goes once the resize has returned. A run holds the guard already, to the same end.
    const platform::RunGuard::Scope resizing(guard);
    Form_Click();
    LayoutScreensToFormWidth();
}

bool frmZZMainframe::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // During a run a click or typing in the file list or the ticker box would make another file the
    // current one under the running batch; the run itself moves through the list and sets the
    // ticker from code, which passes.
    const bool click = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool clickEnd = type == QEvent::MouseButtonRelease;
    const bool typed = type == QEvent::KeyPress || type == QEvent::Drop;
    // Only input events ask for the list's viewport: the list sends others while it is destroyed.
    const bool input = click || clickEnd || typed;
    const bool guarded =
        input && FileListerBox &&
        (watched == txtTickerName || watched == FileListerBox || watched == FileListerBox->viewport());
    if (guarded && mainframe::runInProgress(*this)) {
        if (click || typed) mainframe::refuseWhileRunning(*this);
        return true;
    }
    if (watched == txtTickerName) {
        if (type == QEvent::MouseButtonPress) txtTickerName_Click();
        if (type == QEvent::MouseButtonDblClick) txtTickerName_DblClick();
    } else if (type == QEvent::MouseButtonDblClick &&
               (watched == ScreenMainWidget || watched == ScreenVolumeWidget ||
                watched == ScreenIndicatorWidget || watched == ScreenIndicator2Widget)) {
        platform::beep();
        return true;
    } else if (type == QEvent::MouseButtonRelease) {
        for (PlainLabel* label : {lblIndicatorValue1, lblIndicatorValue2, lblIndicatorValue3,
                                  lblIndicatorValue4, lblIndicatorValue5})
            if (watched == label) label->hide();
    } else if ((type == QEvent::Show || type == QEvent::Hide) && contentsView_ &&
               watched == contentsView_->verticalScrollBar()) {
        // The scroll bar came or went (the window or its contents changed height): the screens take the
        // width seen once the view has placed its bars. A window being hidden keeps its screens as they are.
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) LayoutScreensToFormWidth();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- ticker box ----

void frmZZMainframe::TickerNameToTextBox() {
    setTickerText(TickerName);
}

void frmZZMainframe::setTickerText(const QString& text) {
    // Setting the same text raises no change, as with a typed text.
    txtTickerName->setText(text);
}

void frmZZMainframe::txtTickerName_Change() {
    const QString text = txtTickerName->text();
    const QString fileName = text + HistoricDataFileExtension;
    TickerName = text;
    // Only a bare file name may become the file of the next run.
    if (mainframe::isBareFileName(fileName)) {
        aFileName = fileName;
    } else {
        aFileName.clear();
        Message(mainframe::refusedFileNameText(fileName));
    }
    cmdGoForOne->setDefault(true);
}

void frmZZMainframe::txtTickerName_Click() {
    setTickerText(QString());
    TickerName.clear();
}

void frmZZMainframe::txtTickerName_DblClick() {
    setTickerText(platform::clipboardText());
    txtTickerName_Change();
}

// ---- file list ----

void frmZZMainframe::FileListerBox_Click() {
    mainframe::setRunFile(*this, fileListerBox.fileName());
    const qsizetype keep = aFileName.size() - HistoricDataFileExtension.size();
    if (keep < 0) return refuse([this](const QString& text) { Message(text); }, "Error in FileListerBox");
    setTickerText(aFileName.left(keep));
    SelectAllTextInTextBox(0, 9999);
}

void frmZZMainframe::FileListerBox_GotFocus() {
    SetToolTipText(*FileListerBox, vb::str(fileListerBox.listCount()) + " Files");
}

void frmZZMainframe::FileListerBox_KeyUp(int KeyCode) {
    if (KeyCode != 46 || DeleteFileModeOnOff != 1) return;
    if (mainframe::refuseWhileRunning(*this)) return;
    const auto refuseHere = [this](const QString& text) {
        refuse([this](const QString& shown) { Message(shown); }, text);
    };

    // Only the selected entry of the list is deleted, and only while the list shows the price-file
    // folder: the run's file path and the ticker box never name the file to delete.
    const int remembered = fileListerBox.listIndex();
    if (remembered < 0) {
        return refuseHere("No file deleted : no file of the list is selected");
    }
    const QString listFolder = existingFolder(fileListerBox.folder());
    if (listFolder.isEmpty() || listFolder != existingFolder(HistoricDataFolderVSQT)) {
        return refuseHere("No file deleted : the file list does not show the folder " +
                          HistoricDataFolderVSQT);
    }
    const QString path = fileListerBox.filePath(remembered);
    // The desktop's trash keeps a price file a slip of the key would lose; only where the desktop
    // has no trash for the file's folder is it deleted for good. The file is taken from the listed
    // folder as it was opened, and only a file (or a link itself) goes: never a folder renamed
    // into its name.
    const deletion::Folder opened(fileListerBox.folder());
    QString why;
    switch (deletion::removeInside(opened, fileListerBox.list(remembered), platform::moveToTrashAt,
                                   deletion::Takes::FileOrLink, &why)) {
    case deletion::Removal::Trashed:
        Message("File " + path + " moved to the trash");
        break;
    case deletion::Removal::Removed:
        Message("File " + path + " deleted");
        break;
    case deletion::Removal::Refused:
        // Whether the file's disk has a trash could not be checked: it stays, and the reason is told.
        if (!why.isEmpty()) return refuseHere("No file deleted : " + why + " : " + path);
        [[fallthrough]];
    case deletion::Removal::Missing:
        return refuseHere("No file deleted : " + path + " is no file");
    case deletion::Removal::Failed:
        return refuseHere("File " + path + " could not be deleted");
    }

    fileListerBox.refresh();
    const int count = fileListerBox.listCount();
    // Selecting runs the click handler; past the end of the shorter list the last entry is taken.
    if (count > 0) fileListerBox.setListIndex(std::min(remembered, count - 1));
    FileListerBox_GotFocus();
    if (count == 0) return;
    mainframe::MainControl(*this);
}

void frmZZMainframe::FileLister() {
    Message("File Lister calculation ...");
    calculation().FileCreater(aFileList);
    for (int i = 0; i < fileListerBox.listCount(); ++i) {
        fileListerBox.setListIndex(i);
        FileOpenForAppend(aFileList, fileListerBox.fileName());
    }
    Message("File Lister calculation, completed");
}

void frmZZMainframe::followHistoricDataFolder() {
    QString folder = HistoricDataFolderVSQT;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (existingFolder(folder).isEmpty()) return;
    fileListerBox.setPath(folder);
}

void frmZZMainframe::ExecuteGoForAllOnStartUp() {
    if (ExecuteGoForAllOnOff == 0) return;
    show();
    mainframe::GoForAllMainControl(*this);
}
