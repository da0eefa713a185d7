/*
 * Builds the renamer window around a FileRenamer and ties its controls to the renamer's settings.
 * The search, replace, filter and auto-mode controls write each change straight into
 * renamer.settings, while the two path boxes are set only by choosing a folder or by
 * RefreshControlsVFR, and a click into either opens a folder browser. A run goes through the
 * RunGuard `guard`, and the handlers that change the settings return at once while it runs.
 * Profiles are saved and loaded as files picked in the common dialog; at construction the defaults
 * are set first and the profile named in the auto-load file, when it exists, is read over them.
 */
#include "tools/renamer/frm_pelmora_file_renamer.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "common/standard_commands.h"
#include "platform/button_grid.h"
#include "platform/file_list_box_view.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/vbtext.h"
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {
// The auto-load file holds the path of the profile read at construction; its last item is taken as
// that path.
const char* const kAutoLoadFile = "\\AutoLoadProfileVFR.csv";
// Written as the auto-load file's only line when that file is missing, and shown in the profile
// box.
const char* const kNoProfile = "Select Auto Load Profile";
} // namespace

// The renamer holds the shared central calculation and launcher services by reference for the
// window's whole life.
frmPelmoraFileRenamer::frmPelmoraFileRenamer() : renamer(centralCalculation(), launcherServices()) {
    setObjectName(QStringLiteral("frmPelmoraFileRenamer"));
    setWindowTitle(QStringLiteral("pelmoraFileRenamer"));

    txtInputRenameFilePath = named<QLineEdit>(this, "txtInputRenameFilePath");
    txtOutputRenameFilePath = named<QLineEdit>(this, "txtOutputRenameFilePath");
    cmdSetInputRenameFilePath = named<QPushButton>(this, "cmdSetInputRenameFilePath", "Select Path");
    cmdSetOutputRenameFilePath = named<QPushButton>(this, "cmdSetOutputRenameFilePath", "Select Path");
    // The views are built over the renamer's own lists, so a setPath on renamer.input or
    // renamer.output is what fills them.
    flbInputRenameFileListBox = named(new FileListBoxView(renamer.input, this), "flbInputRenameFileListBox");
    flbOutputRenameFileListBox =
        named(new FileListBoxView(renamer.output, this), "flbOutputRenameFileListBox");

    SSTab1 = named<QTabWidget>(this, "SSTab1");
    auto* page = new QWidget(SSTab1);
    auto* pageGrid = new QGridLayout(page);
    auto* fraSearch = new QGroupBox(QStringLiteral("Search and Replace"), page);
    auto* searchGrid = new QGridLayout(fraSearch);
    txtInputSearchVFR = named<QLineEdit>(fraSearch, "txtInputSearchVFR");
    txtOutputReplaceVFR = named<QLineEdit>(fraSearch, "txtOutputReplaceVFR");
    searchGrid->addWidget(new QLabel(QStringLiteral("Search"), fraSearch), 0, 0);
    searchGrid->addWidget(txtInputSearchVFR, 0, 1);
    searchGrid->addWidget(new QLabel(QStringLiteral("Replace"), fraSearch), 1, 0);
    searchGrid->addWidget(txtOutputReplaceVFR, 1, 1);
    auto* hint = new QLabel(QStringLiteral("Search and replace texts are taken as they stand, character by "
                                           "character. Search String is CASE sensitive."),
                            fraSearch);
    hint->setWordWrap(true);
    searchGrid->addWidget(hint, 2, 0, 1, 2);
    auto* fraFilter = new QGroupBox(QStringLiteral("Filter"), page);
    auto* filterGrid = new QGridLayout(fraFilter);
    chkDoNotCopyIfContainFilterOnOff =
        named<QCheckBox>(fraFilter, "chkDoNotCopyIfContainFilterOnOff", "Do Not Copy If Contain");
    txtDoNotCopyIfContainValue = named<QLineEdit>(fraFilter, "txtDoNotCopyIfContainValue");
    filterGrid->addWidget(chkDoNotCopyIfContainFilterOnOff, 0, 0);
    filterGrid->addWidget(txtDoNotCopyIfContainValue, 0, 1);
    auto* fraProfile = new QGroupBox(QStringLiteral("pelmoraFileRenamer Setting Profile"), page);
    auto* profileGrid = new QGridLayout(fraProfile);
    txtSettingProfileVFR = named<QLineEdit>(fraProfile, "txtSettingProfileVFR");
    cmdSaveSettingsVFR = named<QPushButton>(fraProfile, "cmdSaveSettingsVFR", "Save Settings");
    cmdLoadSettingsVFR = named<QPushButton>(fraProfile, "cmdLoadSettingsVFR", "Load Settings");
    cmdLoadDefaultSettingsVFR = named<QPushButton>(fraProfile, "cmdLoadDefaultSettingsVFR", "Load Defaults");
    cmdSelectActiveProfileVFR =
        named<QPushButton>(fraProfile, "cmdSelectActiveProfileVFR", "Select Active Profile");
    profileGrid->addWidget(new QLabel(QStringLiteral("Setting Profile"), fraProfile), 0, 0);
    profileGrid->addWidget(txtSettingProfileVFR, 0, 1, 1, 3);
    profileGrid->addWidget(cmdSaveSettingsVFR, 1, 0);
    profileGrid->addWidget(cmdLoadSettingsVFR, 1, 1);
    profileGrid->addWidget(cmdLoadDefaultSettingsVFR, 1, 2);
    profileGrid->addWidget(cmdSelectActiveProfileVFR, 1, 3);
    pageGrid->addWidget(fraSearch, 0, 0);
    pageGrid->addWidget(fraFilter, 1, 0);
    pageGrid->addWidget(fraProfile, 2, 0);
    SSTab1->addTab(page, QStringLiteral("Settings"));

    chkAutoStartFileRenamerOnStartUp =
        named<QCheckBox>(this, "chkAutoStartFileRenamerOnStartUp", "Auto Mode");
    lblUserMessageVFR = named<QLabel>(this, "lblUserMessageVFR", "No Message");
    lblVFNProgress = named<QLabel>(this, "lblVFNProgress", "Progress : 000%");
    pbProgressBarVFR = named<QProgressBar>(this, "pbProgressBarVFR");
    // The range matches the clamp in the run's step callback.
    pbProgressBarVFR->setRange(0, 100);
    cmdRenameFilesExecute = named<QPushButton>(this, "cmdRenameFilesExecute", "Rename Files");
    const StandardCommands commands(this);
    // Cancel unloads the window; during a run the guard turns that into a stop, so the loop ends
    // after the file in hand.
    cmdCancelRnameFiles = commands.make(StandardCommand::Cancel, "cmdCancelRnameFiles",
                                        {.action = [this] { cmdCancelRnameFiles_Click(); }});
    cmdCloseAllVFR = commands.make(StandardCommand::CloseAll, "cmdCloseAllVFR");
    cmdHelp = commands.make(StandardCommand::Help, "cmdHelp");
    cmdpelmoraConverterAbout = commands.make(StandardCommand::About, "cmdpelmoraConverterAbout");

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Input Rename File Path"), this), 0, 0);
    grid->addWidget(txtInputRenameFilePath, 1, 0);
    grid->addWidget(cmdSetInputRenameFilePath, 1, 1);
    grid->addWidget(flbInputRenameFileListBox, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Output Rename File Path"), this), 0, 2);
    grid->addWidget(txtOutputRenameFilePath, 1, 2);
    grid->addWidget(cmdSetOutputRenameFilePath, 1, 3);
    grid->addWidget(flbOutputRenameFileListBox, 2, 2, 1, 2);
    grid->addWidget(SSTab1, 3, 0, 1, 4);
    grid->addWidget(chkAutoStartFileRenamerOnStartUp, 4, 0);
    grid->addWidget(lblVFNProgress, 4, 1);
    grid->addWidget(pbProgressBarVFR, 4, 2, 1, 2);
    grid->addWidget(lblUserMessageVFR, 5, 0, 1, 4);
    platform::buttonGrid(grid, 6, 0, 3, {cmdRenameFilesExecute, cmdHelp, cmdpelmoraConverterAbout});
    platform::buttonGrid(grid, 7, 2, 2, {cmdCancelRnameFiles, cmdCloseAllVFR});

    FileRenamerSettings& s = renamer.settings;
    // Each edit lands in the settings at once, so a setText in RefreshControlsVFR also writes back
    // into the settings it reads from; `s` refers into the renamer member, which lives as long as
    // the window the connections belong to.
    connect(txtInputSearchVFR, &QLineEdit::textChanged, this,
            [&s](const QString& t) { s.InputSearchVFR = t; });
    connect(txtOutputReplaceVFR, &QLineEdit::textChanged, this,
            [&s](const QString& t) { s.OutputReplaceVFR = t; });
    connect(txtDoNotCopyIfContainValue, &QLineEdit::textChanged, this,
            [&s](const QString& t) { s.DoNotCopyIfContainValue = t; });
    connect(chkDoNotCopyIfContainFilterOnOff, &QCheckBox::toggled, this,
            [&s](bool on) { s.DoNotCopyIfContainFilterOnOff = on ? 1 : 0; });
    connect(chkAutoStartFileRenamerOnStartUp, &QCheckBox::toggled, this,
            [&s](bool on) { s.AutoStartFileRenamerOnStartUp = on ? 1 : 0; });
    connect(cmdRenameFilesExecute, &QPushButton::clicked, this,
            &frmPelmoraFileRenamer::cmdRenameFilesExecute_Click);
    connect(cmdSetInputRenameFilePath, &QPushButton::clicked, this,
            &frmPelmoraFileRenamer::cmdSetInputRenameFilePath_Click);
    connect(cmdSetOutputRenameFilePath, &QPushButton::clicked, this,
            &frmPelmoraFileRenamer::cmdSetOutputRenameFilePath_Click);
    connect(cmdSaveSettingsVFR, &QPushButton::clicked, this, &frmPelmoraFileRenamer::SaveSettingsVFR);
    connect(cmdLoadSettingsVFR, &QPushButton::clicked, this,
            &frmPelmoraFileRenamer::cmdLoadSettingsVFR_Click);
    connect(cmdLoadDefaultSettingsVFR, &QPushButton::clicked, this,
            &frmPelmoraFileRenamer::SetDefaultValuesVFR);
    connect(cmdSelectActiveProfileVFR, &QPushButton::clicked, this,
            &frmPelmoraFileRenamer::SelectActiveProfileVFR);
    // The path boxes take no typed input into the settings; the filter turns a click into a folder
    // browse instead.
    txtInputRenameFilePath->installEventFilter(this);
    txtOutputRenameFilePath->installEventFilter(this);

    // Load.
    SetDefaultValuesVFR();
    // Run after the defaults so every control and setting already has a value; a profile read here
    // overrides them.
    LoadAutoLoadProfileVFR();
}

frmPelmoraFileRenamer::~frmPelmoraFileRenamer() = default;

bool frmPelmoraFileRenamer::eventFilter(QObject* watched, QEvent* event) {
    // A click into a path box opens the file browser at that folder; the box itself does not change.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == txtInputRenameFilePath || watched == txtOutputRenameFilePath)) {
        const QString path = static_cast<QLineEdit*>(watched)->text();
        // Deferred with a zero timer so the browser opens after the press has been handled; the
        // path is captured by value, so later edits to the box do not change it.
        QTimer::singleShot(0, this, [path] { launcherServices().BrowseDelMovFolder(path); });
    }
    // The press is passed on, so the box still takes focus as usual.
    return QWidget::eventFilter(watched, event);
}

void frmPelmoraFileRenamer::ShowUserMessageVFR(const QString& text) {
    lblUserMessageVFR->setText(text);
}

void frmPelmoraFileRenamer::cmdRenameFilesExecute_Click() {
    bool closeAfter = false;
    {
        // Cancel and Close All during the run stop it; the window goes after the run has returned.
        platform::RunGuard::Scope run(guard);
        // A second start, reached while a run pumps events, finds the guard taken and returns
        // without running.
        if (!run) return;
        renamer.Run([this](const QString& m) { ShowUserMessageVFR(m); },
                    [this](const FileRenamer::Progress& p) {
                        lblVFNProgress->setText(QStringLiteral("Progress : ") + vb::str(p.percent) + "%");
                        // Clamped so the bar stays inside its 0 to 100 range whatever percent the
                        // run reports.
                        pbProgressBarVFR->setValue(std::clamp(p.percent, 0, 100));
                    },
                    closeAfter, [this] { return guard.stopRequested(); });
    }
    // Auto mode closes through the same path as Cancel, but only now that the guard's scope has
    // ended.
    if (closeAfter) cmdCancelRnameFiles_Click();
}

void frmPelmoraFileRenamer::cmdCancelRnameFiles_Click() {
    Forms::unload<frmPelmoraFileRenamer>();
}

void frmPelmoraFileRenamer::showListTip(FileListBoxView* view, const FileListBox& list) {
    view->setToolTip(QStringLiteral("Files in Folder ") + vb::str(list.listCount()));
}

void frmPelmoraFileRenamer::chooseFolder(bool inputSide) {
    const QString folder =
        launcherServices().BrowseFolder(inputSide ? QStringLiteral("Select Folder With Files To Rename")
                                                  : QStringLiteral("Select Folder For Renamed Files"));
    // An empty answer from the browser leaves the setting, the path box and the list as they were.
    if (folder.isEmpty()) return;
    QString& setting =
        inputSide ? renamer.settings.InputRenameFilePath : renamer.settings.OutputRenameFilePath;
    // The path boxes have no textChanged connection, so the setting must be written here as well
    // as the box.
    setting = folder;
    (inputSide ? txtInputRenameFilePath : txtOutputRenameFilePath)->setText(folder);
    FileListBox& list = inputSide ? renamer.input : renamer.output;
    list.setPath(folder);
    showListTip(inputSide ? flbInputRenameFileListBox : flbOutputRenameFileListBox, list);
}

void frmPelmoraFileRenamer::cmdSetInputRenameFilePath_Click() {
    if (guard.running()) return; // the run reads these settings
    chooseFolder(true);
}

void frmPelmoraFileRenamer::cmdSetOutputRenameFilePath_Click() {
    if (guard.running()) return; // the run reads these settings
    chooseFolder(false);
}

void frmPelmoraFileRenamer::RefreshControlsVFR() {
    // A copy is taken because each setText below fires the textChanged handlers that write into
    // renamer.settings; reading from the copy keeps every field as it was loaded. Example: a
    // filter switch of 2 unchecks the box, the toggle may write 0, and the lines below put 2 back,
    // which Run still treats as off while any nonzero auto switch counts as on.
    const FileRenamerSettings s = renamer.settings;
    txtInputRenameFilePath->setText(s.InputRenameFilePath);
    txtOutputRenameFilePath->setText(s.OutputRenameFilePath);
    txtInputSearchVFR->setText(s.InputSearchVFR);
    txtOutputReplaceVFR->setText(s.OutputReplaceVFR);
    chkDoNotCopyIfContainFilterOnOff->setChecked(s.DoNotCopyIfContainFilterOnOff == 1);
    txtDoNotCopyIfContainValue->setText(s.DoNotCopyIfContainValue);
    chkAutoStartFileRenamerOnStartUp->setChecked(s.AutoStartFileRenamerOnStartUp == 1);
    // A switch holding another value than 0 or 1 keeps it; the boxes only show 0 or 1.
    renamer.settings.DoNotCopyIfContainFilterOnOff = s.DoNotCopyIfContainFilterOnOff;
    renamer.settings.AutoStartFileRenamerOnStartUp = s.AutoStartFileRenamerOnStartUp;
    // The list and its tip change only when the folder exists; a path box can then show a folder
    // whose list is still empty.
    if (renamer.showFolder(renamer.input, s.InputRenameFilePath))
        showListTip(flbInputRenameFileListBox, renamer.input);
    if (renamer.showFolder(renamer.output, s.OutputRenameFilePath))
        showListTip(flbOutputRenameFileListBox, renamer.output);
}

void frmPelmoraFileRenamer::SetDefaultValuesVFR() {
    if (guard.running()) return; // the run reads these settings
    // Only the renamer's settings are reset; the profile box and the auto-load file are left as
    // they are.
    renamer.settings = FileRenamerSettings{};
    RefreshControlsVFR();
}

void frmPelmoraFileRenamer::SaveSettingsVFR() {
    ShowUserMessageVFR(QStringLiteral("Save Settings To File For pelmoraFileRenamer"));
    LauncherServices& services = launcherServices();
    QString path;
    services.CommonDialogMainControl(services.dlgCommonDialog1, true, QStringLiteral("Settings Not Saved"),
                                     QStringLiteral("Save Setting Profile for pelmoraFileRenamer Module"),
                                     txtSettingProfileVFR->text(),
                                     QStringLiteral("Select Setting Save File|*.csv"), 2, path);
    // An empty path means the dialog gave no file, and nothing is written.
    if (path.isEmpty()) return;
    // Saving reads the settings but does not change them, so it is not held back during a run.
    if (!renamer.WriteSettingsVFR(path))
        return refuse(*this, &frmPelmoraFileRenamer::ShowUserMessageVFR, QStringLiteral("Settings Not Saved"),
                      services.ErrorBeepOnOff);
    ShowUserMessageVFR(QStringLiteral("Settings SAVED To File for pelmoraFileRenamer"));
}

void frmPelmoraFileRenamer::cmdLoadSettingsVFR_Click() {
    if (guard.running()) return; // the run reads these settings
    ShowUserMessageVFR(QStringLiteral("Load Settings From File For pelmoraFileRenamer"));
    LauncherServices& services = launcherServices();
    QString path;
    services.CommonDialogMainControl(services.dlgCommonDialog1, true, QStringLiteral("No Settings Loaded"),
                                     QStringLiteral("Load Setting Profile for pelmoraFileRenamer Module"),
                                     txtSettingProfileVFR->text(),
                                     QStringLiteral("Select Setting Profile File|*.csv"), 1, path);
    // Read only when the dialog gave a file; the controls keep their values otherwise.
    if (!path.isEmpty()) ReadSettingsVFR(path);
}

void frmPelmoraFileRenamer::ReadSettingsVFR(const QString& path) {
    renamer.ReadSettingsVFR(path);
    // The controls are refreshed from the loaded settings, which also fills the two lists when
    // their folders exist.
    RefreshControlsVFR();
    ShowUserMessageVFR(QStringLiteral("Settings Loaded for pelmoraFileRenamer - System Ready"));
}

void frmPelmoraFileRenamer::SelectActiveProfileVFR() {
    LauncherServices& services = launcherServices();
    QString path;
    services.CommonDialogMainControl(
        services.dlgCommonDialog1, true, QStringLiteral("No Auto Load Profile Selected"),
        QStringLiteral("Select Auto Load Profile for pelmoraFileRenamer Module"),
        txtSettingProfileVFR->text(), QStringLiteral("Select Auto Load Profile|*.csv"), 1, path);
    if (path.isEmpty())
        return refuse(*this, &frmPelmoraFileRenamer::ShowUserMessageVFR,
                      QStringLiteral("No Auto Load Profile Selected"), services.ErrorBeepOnOff);
    // Kept apart from `path`, which goes on to SelectAutoLoadProfileSaving, so the message shows
    // the dialog's own answer.
    const QString chosen = path;
    txtSettingProfileVFR->setText(chosen);
    QString file = platform::programPath(QString::fromLatin1(kAutoLoadFile));
    services.SelectAutoLoadProfileSaving(file, path, txtSettingProfileVFR);
    ShowUserMessageVFR(QStringLiteral("Auto Load Profile Selected and Saved :") + chosen);
}

void frmPelmoraFileRenamer::LoadAutoLoadProfileVFR() {
    CentralCalculation& cc = centralCalculation();
    // FileExister reports -1 for a file that exists; any other answer is taken as missing.
    const QString file = platform::programPath(QString::fromLatin1(kAutoLoadFile));
    int16_t exists = 0;
    cc.FileExister(file, exists);
    if (exists != -1) {
        // A missing auto-load file is created with the placeholder line, so the next start finds
        // it and reads that line as the profile.
        platform::writeLinesAtomic(file, {QString::fromLatin1(kNoProfile)});
        txtSettingProfileVFR->setText(QString::fromLatin1(kNoProfile));
        return;
    }
    // The profile is read only when the file it names exists; otherwise the box shows the name and
    // the defaults stay.
    const QString profile = lastItemOfFile(file);
    txtSettingProfileVFR->setText(profile);
    int16_t profileExists = 0;
    cc.FileExister(profile, profileExists);
    if (profileExists == -1) ReadSettingsVFR(profile);
}

frmPelmoraFileRenamer& showFileRenamer() {
    // The window from Forms::get is shown and raised to the front, and the same window is returned
    // to the caller.
    auto& w = Forms::get<frmPelmoraFileRenamer>();
    w.show();
    w.raise();
    return w;
}
