#include "tools/cleaner/frm_pelmora_cleaner.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common/standard_commands.h"
#include "platform/button_grid.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

// ---- tick list view ----

TickListView::TickListView(TickList& list, bool ticks, QWidget* parent)
    : QListWidget(parent), list_(list), ticks_(ticks) {
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (filling_ || !ticks_) return;
        list_.setTick(row(item), item->checkState() == Qt::Checked);
    });
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (filling_) return;
        list_.current = row(item);
        emit entryClicked();
    });
}

void TickListView::refresh() {
    filling_ = true;
    clear();
    for (int i = 0; i < list_.count(); ++i) {
        auto* item = new QListWidgetItem(list_.entries[i], this);
        if (ticks_) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(list_.ticked(i) ? Qt::Checked : Qt::Unchecked);
        }
    }
    if (list_.current >= 0 && list_.current < count()) setCurrentRow(list_.current);
    filling_ = false;
}

// ---- window ----

namespace {
const ListLoadTexts kFolderListTexts{
    QStringLiteral("Reading Cleaning Folder List ..."),
    QStringLiteral(
        "Cleaning Symbol List loading FAILED, File Or Path Does Not Exist. Create And/Or Enter Correct File "
        "Name To Load - System Ready"),
    QStringLiteral("Cleaning Folder List, Path Loaded : "),
    QStringLiteral("Symbol List Loaded With Zero Errors"),
    QStringLiteral("Symbol List Loaded With Errors, Check File For Corrupt Letters"),
    QStringLiteral(
        "Symbol List Loaded With Errors, Check File For Corrupt Letters or Too Many Symbols (Not Over 32000 "
        "per Liste)")};

ListLoadTexts fileListTexts() {
    ListLoadTexts t = kFolderListTexts;
    t.start = QStringLiteral("Reading Cleaning File List ...");
    t.inProcess = QStringLiteral("Cleaning File List, Path Loaded : ");
    return t;
}

QString listFile(const char* name) {
    return platform::programPath(QStringLiteral("\\") + QString::fromLatin1(name));
}
} // namespace

frmPelmoraCleaner::frmPelmoraCleaner() : cleaner(centralCalculation(), launcherServices()) {
    guard.onStop = [this] { cleaner.stopRequested = true; };
    setObjectName(QStringLiteral("frmPelmoraCleaner"));
    setWindowTitle(QStringLiteral("pelmoraCleaner"));

    txtUserMessageVC = named<QPlainTextEdit>(this, "txtUserMessageVC");
    txtUserMessageVC->setReadOnly(true);
    txtUserMessageVC->setPlainText(QStringLiteral("System Ready\r\n"));
    pbPelmoraCleaner = named<QProgressBar>(this, "pbPelmoraCleaner");
    pbPelmoraCleaner->setRange(0, 100);
    cmdExecuteFolderToCleanList = named<QPushButton>(this, "cmdExecuteFolderToCleanList", "Clean Up");
    // During a run Cancel and Close All stop its delete pass; the window goes once the run has returned.
    const StandardCommands commands(this);
    cmdAboutPelmoraCleaner = commands.make(StandardCommand::About, "cmdAboutPelmoraCleaner");
    cmdCancelPelmoraCleaner = commands.make(StandardCommand::Cancel, "cmdCancelPelmoraCleaner");
    cmdCloseAll = commands.make(StandardCommand::CloseAll, "cmdCloseAll");
    Label30 = named<QLabel>(
        this, "Label30",
        "Check the chosen folders and files before you click Clean Up: their files are deleted.");

    SSTab1 = named<QTabWidget>(this, "SSTab1");
    auto* folderPage = new QWidget(SSTab1);
    auto* filePage = new QWidget(SSTab1);
    auto* morePage = new QWidget(SSTab1);
    auto* filterPage = new QWidget(SSTab1);
    auto* monitorPage = new QWidget(SSTab1);
    SSTab1->addTab(folderPage, QStringLiteral("Folder To Clean"));
    SSTab1->addTab(filePage, QStringLiteral("File To Delete"));
    SSTab1->addTab(morePage, QStringLiteral("  More settings"));
    SSTab1->addTab(filterPage, QStringLiteral("Filter"));
    SSTab1->addTab(monitorPage, QStringLiteral("Process Monitor"));
    buildFolderTab(folderPage);
    buildFileTab(filePage);
    auto* moreGrid = new QGridLayout(morePage);
    chkAutoCloseAfterCleaningProcess = named<QCheckBox>(morePage, "chkAutoCloseAfterCleaningProcess",
                                                        "Auto Close Module After Cleaning Process");
    chkKissVSCMode = named<QCheckBox>(morePage, "chkKissVSCMode", "Keep it simple stupide mode (KISS)");
    chkKissVSCMode->setChecked(true);
    moreGrid->addWidget(chkAutoCloseAfterCleaningProcess, 0, 0);
    moreGrid->addWidget(chkKissVSCMode, 1, 0);
    buildFilterTab(filterPage);
    buildMonitorTab(monitorPage);

    auto* grid = new QGridLayout(this);
    grid->addWidget(SSTab1, 0, 0, 1, 4);
    grid->addWidget(Label30, 1, 0, 1, 4);
    grid->addWidget(txtUserMessageVC, 2, 0, 1, 4);
    grid->addWidget(pbPelmoraCleaner, 3, 0, 1, 4);
    platform::buttonGrid(
        grid, 4, 0, 4,
        {cmdExecuteFolderToCleanList, cmdAboutPelmoraCleaner, cmdCancelPelmoraCleaner, cmdCloseAll});

    cleaner.message = [this](const QString& t) { showMessage(t); };
    cleaner.countersChanged = [this] { showCounters(); };
    cleaner.progress = [this](int v) { pbPelmoraCleaner->setValue(v); };
    cleaner.cleanUpEnabled = [this](bool on) { cmdExecuteFolderToCleanList->setEnabled(on); };
    cleaner.listsChanged = [this] { refreshLists(); };
    connectControls();
    load();
}

frmPelmoraCleaner::~frmPelmoraCleaner() = default;

void frmPelmoraCleaner::buildFolderTab(QWidget* page) {
    auto* g = new QGridLayout(page);
    lstFolderToCleanList = named(new TickListView(cleaner.folders, true, page), "lstFolderToCleanList");
    txtPathToDelete = named<QLineEdit>(page, "txtPathToDelete", "Set");
    cmdSetOriginalDownLoadFilePath =
        named<QPushButton>(page, "cmdSetOriginalDownLoadFilePath", "Select Folder");
    cmdAddToFolderToCleanList =
        named<QPushButton>(page, "cmdAddToFolderToCleanList", "Add Folder To Delete List");
    cmdDeleteFromFolderToCleanList =
        named<QPushButton>(page, "cmdDeleteFromFolderToCleanList", "Remove Folder From Delete List");
    cmdSaveFolderToCleanList =
        named<QPushButton>(page, "cmdSaveFolderToCleanList", "Save Folder(s) To Clean List");
    cmdDefaultFoldersToClean =
        named<QPushButton>(page, "cmdDefaultFoldersToClean", "Default Folders To Clean");
    cmdSelectAll = named<QPushButton>(page, "cmdSelectAll", "Select All");
    cmdSelectNone = named<QPushButton>(page, "cmdSelectNone", "Select None");
    flbFileInFolderToDelete = named<QListWidget>(page, "flbFileInFolderToDelete");
    txtPatternFileListBoxCleaner = named<QLineEdit>(page, "txtPatternFileListBoxCleaner", "*.*");
    chkShowArchiveFilesOnOff = named<QCheckBox>(page, "chkShowArchiveFilesOnOff", "Show Archive Files");
    chkShowHiddenFilesOnOff = named<QCheckBox>(page, "chkShowHiddenFilesOnOff", "Show Hidden Files");
    chkShowNormalFiles = named<QCheckBox>(page, "chkShowNormalFiles", "Show Normal Files");
    chkShowReadOnlyFilesOnOff = named<QCheckBox>(page, "chkShowReadOnlyFilesOnOff", "Show Read Only Files");
    chkShowSystemFilesOnOff = named<QCheckBox>(page, "chkShowSystemFilesOnOff", "Show System Files");
    lblFilesInFolderCounter = named<QLabel>(page, "lblFilesInFolderCounter", "Files in Folder : 000");
    chkCleanAllSubFolders = named<QCheckBox>(page, "chkCleanAllSubFolders", "Clean All Sub Folders");
    chkCleanAllSubFolders->setToolTip(
        QStringLiteral("Sub folders are cleaned only when this box is ticked here, in this window"));
    chkForceAllFilesToDelete = named<QCheckBox>(page, "chkForceAllFilesToDelete", "Force File To Delete");
    chkAutoStartPelmoraCleanerOnOff = named<QCheckBox>(page, "chkAutoStartPelmoraCleanerOnOff", "Auto Mode");

    g->addWidget(new QLabel(QStringLiteral("Folder(s) To Clean"), page), 0, 0);
    g->addWidget(lstFolderToCleanList, 1, 0, 6, 2);
    g->addWidget(new QLabel(QStringLiteral("Select Folder to Clean"), page), 7, 0);
    g->addWidget(txtPathToDelete, 8, 0, 1, 2);
    platform::buttonGrid(g, 1, 2, 1,
                         {cmdSetOriginalDownLoadFilePath, cmdAddToFolderToCleanList,
                          cmdDeleteFromFolderToCleanList, cmdSaveFolderToCleanList, cmdDefaultFoldersToClean,
                          cmdSelectAll, cmdSelectNone});
    g->addWidget(new QLabel(QStringLiteral("File(s) In Selected Folder(s) to Delete"), page), 0, 3);
    g->addWidget(flbFileInFolderToDelete, 1, 3, 6, 2);
    g->addWidget(lblFilesInFolderCounter, 7, 3);
    g->addWidget(new QLabel(QStringLiteral("Pattern"), page), 8, 3);
    g->addWidget(txtPatternFileListBoxCleaner, 8, 4);
    int r = 9;
    for (QCheckBox* c : {chkShowArchiveFilesOnOff, chkShowHiddenFilesOnOff, chkShowNormalFiles,
                         chkShowReadOnlyFilesOnOff, chkShowSystemFilesOnOff})
        g->addWidget(c, r++, 3, 1, 2);
    g->addWidget(chkCleanAllSubFolders, 9, 0);
    g->addWidget(chkForceAllFilesToDelete, 10, 0);
    g->addWidget(chkAutoStartPelmoraCleanerOnOff, 11, 0);
}

void frmPelmoraCleaner::buildFileTab(QWidget* page) {
    auto* g = new QGridLayout(page);
    lstFileListToDelete = named(new TickListView(cleaner.singleFiles, true, page), "lstFileListToDelete");
    txtFileToAddToDeleteList = named<QLineEdit>(page, "txtFileToAddToDeleteList", "Set");
    cmdSelectFileToAddToDeleteList =
        named<QPushButton>(page, "cmdSelectFileToAddToDeleteList", "Select File");
    cmdAddFileToDeleteList = named<QPushButton>(page, "cmdAddFileToDeleteList", "Add File To Delete List");
    cmdRemoveFileFromDeleteList =
        named<QPushButton>(page, "cmdRemoveFileFromDeleteList", "Remove File From Delete List");
    cmdSaveDeletingFileList = named<QPushButton>(page, "cmdSaveDeletingFileList", "Save Deleting File List");
    cmdSelectAllFilesToDeleteFromFileDeletingList =
        named<QPushButton>(page, "cmdSelectAllFilesToDeleteFromFileDeletingList", "Select All");
    cmdDeselectAllFileFromFileDeletingList =
        named<QPushButton>(page, "cmdDeselectAllFileFromFileDeletingList", "Select None");
    lblTotalFilesToDeleteCounter =
        named<QLabel>(page, "lblTotalFilesToDeleteCounter", "Total File(s) To Delete : 000");
    g->addWidget(new QLabel(QStringLiteral("File(s) To delete"), page), 0, 0);
    g->addWidget(lstFileListToDelete, 1, 0, 6, 2);
    g->addWidget(new QLabel(QStringLiteral("Select file to delete"), page), 7, 0);
    g->addWidget(txtFileToAddToDeleteList, 8, 0, 1, 2);
    g->addWidget(lblTotalFilesToDeleteCounter, 9, 0);
    platform::buttonGrid(g, 1, 2, 1,
                         {cmdSelectFileToAddToDeleteList, cmdAddFileToDeleteList, cmdRemoveFileFromDeleteList,
                          cmdSaveDeletingFileList, cmdSelectAllFilesToDeleteFromFileDeletingList,
                          cmdDeselectAllFileFromFileDeletingList});
}

void frmPelmoraCleaner::buildFilterTab(QWidget* page) {
    auto* g = new QGridLayout(page);
    lstCleanFilterList = named(new TickListView(cleaner.filter, true, page), "lstCleanFilterList");
    txtFileToAddToFilterList = named<QLineEdit>(page, "txtFileToAddToFilterList", "Set");
    cmdAddFileToFilterList = named<QPushButton>(page, "cmdAddFileToFilterList", "Select File");
    cmdAddToFileToCleaningFilterList =
        named<QPushButton>(page, "cmdAddToFileToCleaningFilterList", "Add File To Filter List");
    cmdRemoveItemFromList = named<QPushButton>(page, "cmdRemoveItemFromList", "Remove File From Filter List");
    cmdSaveCleaningFilterListInToFile =
        named<QPushButton>(page, "cmdSaveCleaningFilterListInToFile", "Save Filter List");
    g->addWidget(new QLabel(QStringLiteral("File(s) To Exclude From Cleaning Process"), page), 0, 0);
    g->addWidget(lstCleanFilterList, 1, 0, 6, 2);
    g->addWidget(new QLabel(QStringLiteral("Select File To Exclude"), page), 7, 0);
    g->addWidget(txtFileToAddToFilterList, 8, 0, 1, 2);
    platform::buttonGrid(g, 1, 2, 1,
                         {cmdAddFileToFilterList, cmdAddToFileToCleaningFilterList, cmdRemoveItemFromList,
                          cmdSaveCleaningFilterListInToFile});
}

void frmPelmoraCleaner::buildMonitorTab(QWidget* page) {
    auto* g = new QGridLayout(page);
    SSTab2 = named<QTabWidget>(page, "SSTab2");
    auto* stat = new QWidget(SSTab2);
    auto* hist = new QWidget(SSTab2);
    auto* others = new QWidget(SSTab2);
    SSTab2->addTab(stat, QStringLiteral("Statistic"));
    SSTab2->addTab(hist, QStringLiteral("Historic Statistic"));
    SSTab2->addTab(others, QStringLiteral("Others"));
    auto* sg = new QGridLayout(stat);
    lblItemsToDeleteCounter = named<QLabel>(stat, "lblItemsToDeleteCounter", "Items To Delete : 000");
    lblCumSizeToGain = named<QLabel>(stat, "lblCumSizeToGain", "Space To Gain : 000");
    lblItemsDeletedCounter = named<QLabel>(stat, "lblItemsDeletedCounter", "Items Deleted : 000");
    lblSpaceGained = named<QLabel>(stat, "lblSpaceGained", "Space Gained : 000");
    int r = 0;
    for (QLabel* l : {lblItemsToDeleteCounter, lblCumSizeToGain, lblItemsDeletedCounter, lblSpaceGained})
        sg->addWidget(l, r++, 0);
    auto* hg = new QGridLayout(hist);
    lblStatisticStartDate =
        named<QLabel>(hist, "lblStatisticStartDate", "Start of Historic Statistic : 20040101");
    lblHistoricTotalItemsDeleted =
        named<QLabel>(hist, "lblHistoricTotalItemsDeleted", "Total Items Deleted : 000");
    lblHistoricalTotalSpaceGained =
        named<QLabel>(hist, "lblHistoricalTotalSpaceGained", "Total Space Gained : 000");
    r = 0;
    for (QLabel* l : {lblStatisticStartDate, lblHistoricTotalItemsDeleted, lblHistoricalTotalSpaceGained})
        hg->addWidget(l, r++, 0);
    auto* og = new QGridLayout(others);
    cmdResetHistoricStatisticVC =
        named<QPushButton>(others, "cmdResetHistoricStatisticVC", "Reset Historic Statistic");
    cmdSaveAllSettings = named<QPushButton>(others, "cmdSaveAllSettings", "Save all settings");
    cmdDefaultSettingsVSC = named<QPushButton>(others, "cmdDefaultSettingsVSC", "Load Default Settings");
    platform::buttonGrid(og, 0, 0, 1,
                         {cmdResetHistoricStatisticVC, cmdSaveAllSettings, cmdDefaultSettingsVSC});

    lstAllFilesToDelete = named(new TickListView(cleaner.deleting, true, page), "lstAllFilesToDelete");
    lstFilesWithProblems = named<QListWidget>(page, "lstFilesWithProblems");
    cmdSelectAllFilesToDelete = named<QPushButton>(page, "cmdSelectAllFilesToDelete", "Select All");
    cmdUnSelectAllFilesInDeletingListBox =
        named<QPushButton>(page, "cmdUnSelectAllFilesInDeletingListBox", "Select None");
    cmdClearFilesToDeleteList = named<QPushButton>(page, "cmdClearFilesToDeleteList", "Clear Active List");
    g->addWidget(cmdSelectAllFilesToDelete, 3, 0);
    g->addWidget(cmdUnSelectAllFilesInDeletingListBox, 4, 0);
    g->addWidget(cmdClearFilesToDeleteList, 5, 0);
    g->addWidget(SSTab2, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Files To Delete"), page), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("File(s) With Problem(s)"), page), 1, 1);
    g->addWidget(lstAllFilesToDelete, 2, 0);
    g->addWidget(lstFilesWithProblems, 2, 1);
}

void frmPelmoraCleaner::connectControls() {
    CleanerSettings& s = cleaner.settings;
    LauncherServices& services = launcherServices();
    connect(cmdExecuteFolderToCleanList, &QPushButton::clicked, this,
            [this] { cmdExecuteFolderToCleanList_Click(); });
    connect(lstFolderToCleanList, &TickListView::entryClicked, this,
            &frmPelmoraCleaner::lstFolderToCleanList_Click);
    connect(cmdSetOriginalDownLoadFilePath, &QPushButton::clicked, this,
            &frmPelmoraCleaner::cmdSetOriginalDownLoadFilePath_Click);
    connect(cmdAddToFolderToCleanList, &QPushButton::clicked, this,
            &frmPelmoraCleaner::cmdAddToFolderToCleanList_Click);
    connect(cmdDeleteFromFolderToCleanList, &QPushButton::clicked, this,
            [this] { removeCurrent(cleaner.folders); });
    connect(cmdSaveFolderToCleanList, &QPushButton::clicked, this, [this] {
        cmdSaveFolderToCleanList->setEnabled(false);
        cleaner.SaveListBoxToFile(cleaner.folders, listFile("CleaningFolderList.txt"),
                                  QStringLiteral("Saving Cleaning Folder List ..."),
                                  QStringLiteral("Saving Cleaning Folder List - Process Completed"));
        cmdSaveFolderToCleanList->setEnabled(true);
    });
    connect(cmdDefaultFoldersToClean, &QPushButton::clicked, this, [this] {
        cleaner.loadDefaultFolders();
        refreshLists();
    });
    connect(cmdSelectAll, &QPushButton::clicked, this, [this] {
        cleaner.SelectOrUnsSelectListBox(
            cleaner.folders, true, QStringLiteral("Selecting All Cleaning Folder Pathes in List ..."),
            QStringLiteral("Selecting All Cleaning Folder Pathes in List, Completed"));
        lstFolderToCleanList_Click();
    });
    connect(cmdSelectNone, &QPushButton::clicked, this, [this] {
        showMessage(QStringLiteral("Selecting None Cleaning Folder Pathes in List ...*"));
        cleaner.folders.tickAll(false);
        cleaner.folders.current = cleaner.folders.count() > 0 ? 0 : -1;
        refreshLists();
        lstFolderToCleanList_Click();
        showMessage(QStringLiteral("Selecting None Cleaning Folder Pathes in List, Completed"));
    });
    connect(txtPatternFileListBoxCleaner, &QLineEdit::textChanged, this, [this, &s](const QString& t) {
        s.PatternFileListBoxCleaner = t;
        refreshFileListBox(QStringLiteral("Total Files : "));
    });
    const std::pair<QCheckBox*, int16_t CleanerSettings::*> shows[] = {
        {chkShowArchiveFilesOnOff, &CleanerSettings::ShowArchiveFilesOnOff},
        {chkShowHiddenFilesOnOff, &CleanerSettings::ShowHiddenFilesOnOff},
        {chkShowNormalFiles, &CleanerSettings::ShowNormalFiles},
        {chkShowReadOnlyFilesOnOff, &CleanerSettings::ShowReadOnlyFilesOnOff},
        {chkShowSystemFilesOnOff, &CleanerSettings::ShowSystemFilesOnOff}};
    for (const auto& [box, member] : shows) {
        int16_t CleanerSettings::*m = member;
        connect(box, &QCheckBox::toggled, this, [this, &s, m](bool on) {
            if (applying_) return;
            s.*m = on ? 1 : 0;
            refreshFileListBox(QStringLiteral("Files in Folder :"));
        });
    }
    connect(chkCleanAllSubFolders, &QCheckBox::toggled, this, [this, &s](bool on) {
        s.CleanAllSubFolders = on ? 1 : 0;
        *cleanerConverterSwitches().CleanAllSubFolders = s.CleanAllSubFolders;
        // Only the user's own tick lets a run descend into sub-folders.
        if (!applying_) cleaner.recursionConfirmedThisSession = on;
    });
    connect(chkForceAllFilesToDelete, &QCheckBox::toggled, this,
            [&s](bool on) { s.ForceAllFilesToDelete = on ? 1 : 0; });
    connect(chkAutoCloseAfterCleaningProcess, &QCheckBox::toggled, this,
            [&s](bool on) { s.AutoCloseAfterCleaningProcess = on ? 1 : 0; });
    connect(chkKissVSCMode, &QCheckBox::toggled, this, [this, &s](bool on) {
        s.KissVSCMode = on ? 1 : 0;
        ApplyKissMode();
    });
    connect(chkAutoStartPelmoraCleanerOnOff, &QCheckBox::toggled, this,
            [](bool on) { *cleanerConverterSwitches().AutoStartPelmoraCleanerOnOff = on ? 1 : 0; });

    connect(cmdSelectFileToAddToDeleteList, &QPushButton::clicked, this,
            &frmPelmoraCleaner::cmdSelectFileToAddToDeleteList_Click);
    connect(cmdAddFileToDeleteList, &QPushButton::clicked, this, [this] {
        addTextBoxEntry(cleaner.singleFiles, txtFileToAddToDeleteList);
        showTotalFiles();
    });
    connect(cmdRemoveFileFromDeleteList, &QPushButton::clicked, this, [this] {
        removeCurrent(cleaner.singleFiles);
        showTotalFiles();
    });
    connect(cmdSaveDeletingFileList, &QPushButton::clicked, this, [this] {
        cmdSaveDeletingFileList->setEnabled(false);
        cleaner.SaveListBoxToFile(cleaner.singleFiles, listFile("CleaningFileList.txt"),
                                  QStringLiteral("Saving Cleaning File List ..."),
                                  QStringLiteral("Saving Cleaning File List - Process Completed"));
        cmdSaveDeletingFileList->setEnabled(true);
    });
    connect(cmdSelectAllFilesToDeleteFromFileDeletingList, &QPushButton::clicked, this, [this] {
        cleaner.SelectOrUnsSelectListBox(
            cleaner.singleFiles, true, QStringLiteral("Selecting All Files From Delete in List ..."),
            QStringLiteral("Selecting All Files From Delete in List, Completed"));
    });
    connect(cmdDeselectAllFileFromFileDeletingList, &QPushButton::clicked, this, [this] {
        cleaner.SelectOrUnsSelectListBox(
            cleaner.singleFiles, false, QStringLiteral("Un-Select All Files From Delete in List ..."),
            QStringLiteral("Un-Select All Files From Delete in List, Completed"));
    });

    connect(cmdAddFileToFilterList, &QPushButton::clicked, this, [this, &services] {
        QString chosen;
        services.CommonDialogMainControl(services.dlgCommonDialog1, true,
                                         QStringLiteral("Select Filte To Be Added To Cleaning Filter"),
                                         QStringLiteral("Select Filte To Be Added To Cleaning Filter"),
                                         txtFileToAddToFilterList->text(), QString(), 1, chosen);
        if (chosen.isEmpty()) return;
        txtFileToAddToFilterList->setText(chosen);
        addTextBoxEntry(cleaner.filter, txtFileToAddToFilterList);
    });
    connect(cmdAddToFileToCleaningFilterList, &QPushButton::clicked, this,
            [this] { addTextBoxEntry(cleaner.filter, txtFileToAddToFilterList); });
    connect(cmdRemoveItemFromList, &QPushButton::clicked, this, [this] { removeCurrent(cleaner.filter); });
    connect(cmdSaveCleaningFilterListInToFile, &QPushButton::clicked, this, [this] {
        cmdSaveCleaningFilterListInToFile->setEnabled(false);
        cleaner.SaveListBoxToFile(
            cleaner.filter, listFile("CleaningFilterList.txt"),
            QStringLiteral("Saving Cleaning Filter List ..."),
            QStringLiteral("Saving Cleaning Filter List - Process Completed\r\nSystem Ready"));
        cmdSaveCleaningFilterListInToFile->setEnabled(true);
    });

    connect(cmdSelectAllFilesToDelete, &QPushButton::clicked, this, [this] {
        cleaner.SelectOrUnsSelectListBox(cleaner.deleting, true,
                                         QStringLiteral("Selecting All Files To Delete In List ..."),
                                         QStringLiteral("Selecting All Files To Delete In List, Completed"));
    });
    connect(cmdUnSelectAllFilesInDeletingListBox, &QPushButton::clicked, this, [this] {
        cleaner.SelectOrUnsSelectListBox(
            cleaner.deleting, false, QStringLiteral("Un-Selecting All Files To Delete In List ..."),
            QStringLiteral("Un-Selecting All Files To Delete In List, Completed"));
    });
    connect(cmdClearFilesToDeleteList, &QPushButton::clicked, this,
            &frmPelmoraCleaner::cmdClearFilesToDeleteList_Click);
    connect(cmdResetHistoricStatisticVC, &QPushButton::clicked, this,
            &frmPelmoraCleaner::cmdResetHistoricStatisticVC_Click);
    connect(cmdSaveAllSettings, &QPushButton::clicked, this, [this] {
        if (!cleaner.WriteCleanerSettings(PelmoraCleaner::settingsFile()))
            refuse(*this, &frmPelmoraCleaner::showMessage,
                   platform::writeFailureText(QStringLiteral("Could Not Write Settings File : ") +
                                                  PelmoraCleaner::settingsFile(),
                                              PelmoraCleaner::settingsFile()),
                   launcherServices().ErrorBeepOnOff);
    });
    connect(cmdDefaultSettingsVSC, &QPushButton::clicked, this, [this] {
        cleaner.LoadCleanerDefaults();
        ApplyCleanerSettingsToControls();
    });
    txtPathToDelete->installEventFilter(this);
}

void frmPelmoraCleaner::load() {
    platform::pumpEvents();
    cleaner.EnsureHistoricCleaningLog();
    ShowHistoricStatistic(cleaner.ReadHistoricCleaningLog());
    cleaner.loadDefaultFolders();
    CentralCalculation& cc = centralCalculation();
    auto msg = [this](const QString& t) { showMessage(t); };
    ReadDateFromFileIntoListBoxMainControl(cc, listFile("CleaningFolderList.txt"), cleaner.folders,
                                           kFolderListTexts, msg);
    // No folder is ticked at load: a clean starts only from the user's own ticks.
    ReadDateFromFileIntoListBoxMainControl(cc, listFile("CleaningFileList.txt"), cleaner.singleFiles,
                                           fileListTexts(), msg);
    cleaner.SelectOrUnsSelectListBox(cleaner.singleFiles, true,
                                     QStringLiteral("Selecting All Files From Delete in List ..."),
                                     QStringLiteral("Selecting All Files From Delete in List, Completed"));
    // A list edited by hand gets no tick for a file that may not go.
    cleaner.untickRefusedFiles();
    QStringList excluded;
    if (readListBoxFile(listFile("CleaningFilterList.txt"), excluded))
        for (const QString& e : excluded)
            cleaner.filter.append(e);
    refreshLists();
    applying_ = true;
    chkAutoStartPelmoraCleanerOnOff->setChecked(*cleanerConverterSwitches().AutoStartPelmoraCleanerOnOff ==
                                                1);
    showSubFolderBox(*cleanerConverterSwitches().CleanAllSubFolders);
    applying_ = false;
    SSTab1->setCurrentIndex(4);
    SSTab2->setCurrentIndex(0);
    showTotalFiles();
    cleaner.settings.KissVSCMode = chkKissVSCMode->isChecked() ? 1 : 0;
    ApplyKissMode();
    cleaner.LoadCleanerDefaults();
    ApplyCleanerSettingsToControls();
    cleaner.ReadCleanerSettings(PelmoraCleaner::settingsFile());
    ApplyCleanerSettingsToControls();
    showCounters();
}

void frmPelmoraCleaner::showSubFolderBox(int16_t setting) {
    // Ticked only when a run will descend: a setting read from a file waits for the user's own
    // tick in this window.
    chkCleanAllSubFolders->setChecked(setting == 1 && cleaner.recursionConfirmedThisSession);
}

void frmPelmoraCleaner::ApplyCleanerSettingsToControls() {
    const CleanerSettings s = cleaner.settings;
    applying_ = true;
    showSubFolderBox(s.CleanAllSubFolders);
    chkForceAllFilesToDelete->setChecked(s.ForceAllFilesToDelete == 1);
    chkAutoCloseAfterCleaningProcess->setChecked(s.AutoCloseAfterCleaningProcess == 1);
    chkKissVSCMode->setChecked(s.KissVSCMode == 1);
    txtPatternFileListBoxCleaner->setText(s.PatternFileListBoxCleaner);
    chkShowArchiveFilesOnOff->setChecked(s.ShowArchiveFilesOnOff == 1);
    chkShowHiddenFilesOnOff->setChecked(s.ShowHiddenFilesOnOff == 1);
    chkShowNormalFiles->setChecked(s.ShowNormalFiles == 1);
    chkShowReadOnlyFilesOnOff->setChecked(s.ShowReadOnlyFilesOnOff == 1);
    chkShowSystemFilesOnOff->setChecked(s.ShowSystemFilesOnOff == 1);
    applying_ = false;
    // The boxes show only 0 and 1: the values stay as read, the converter's switch follows them.
    cleaner.settings = s;
    *cleanerConverterSwitches().CleanAllSubFolders = s.CleanAllSubFolders;
    ApplyKissMode();
    refreshFileListBox(QStringLiteral("Files in Folder :"));
}

QList<QWidget*> frmPelmoraCleaner::kissControls() const {
    return {cmdAddToFolderToCleanList,
            cmdAddFileToDeleteList,
            chkForceAllFilesToDelete,
            chkShowArchiveFilesOnOff,
            chkShowHiddenFilesOnOff,
            chkShowReadOnlyFilesOnOff,
            chkShowSystemFilesOnOff,
            cmdSelectAll,
            cmdSelectNone,
            cmdSelectAllFilesToDeleteFromFileDeletingList,
            cmdDeselectAllFileFromFileDeletingList,
            cmdSelectAllFilesToDelete,
            cmdUnSelectAllFilesInDeletingListBox,
            cmdClearFilesToDeleteList,
            cmdResetHistoricStatisticVC,
            chkAutoStartPelmoraCleanerOnOff};
}

void frmPelmoraCleaner::ApplyKissMode() {
    const int16_t kiss = cleaner.settings.KissVSCMode;
    if (kiss != 0 && kiss != 1) return;
    for (QWidget* w : kissControls())
        if (w) w->setVisible(kiss == 0);
}

void frmPelmoraCleaner::showMessage(const QString& text) {
    txtUserMessageVC->setPlainText(text);
}

void frmPelmoraCleaner::showCounters() {
    lblItemsToDeleteCounter->setText(QStringLiteral("Items To Delete : ") +
                                     vb::str(cleaner.deleting.count()));
    lblCumSizeToGain->setText(QStringLiteral("Space To Gain : ") + vb::str(cleaner.spaceToGain));
    lblItemsDeletedCounter->setText(QStringLiteral("Items Deleted : ") + vb::str(cleaner.itemsDeleted));
    lblSpaceGained->setText(QStringLiteral("Space Gained : ") + vb::str(cleaner.spaceGained));
}

void frmPelmoraCleaner::showTotalFiles() {
    lblTotalFilesToDeleteCounter->setText(QStringLiteral("Total File(s) To Delete : ") +
                                          vb::str(cleaner.singleFiles.count()));
}

void frmPelmoraCleaner::refreshFileListBox(const QString& counterCaption) {
    flbFileInFolderToDelete->clear();
    const QStringList names = cleanerFolderFiles(
        fileListFolder_, cleaner.settings.PatternFileListBoxCleaner.trimmed(), cleaner.settings);
    flbFileInFolderToDelete->addItems(names);
    lblFilesInFolderCounter->setText(counterCaption + vb::str(static_cast<double>(names.size())));
}

void frmPelmoraCleaner::refreshLists() {
    lstFolderToCleanList->refresh();
    lstFileListToDelete->refresh();
    lstCleanFilterList->refresh();
    lstAllFilesToDelete->refresh();
    lstFilesWithProblems->clear();
    lstFilesWithProblems->addItems(cleaner.problems);
}

void frmPelmoraCleaner::lstFolderToCleanList_Click() {
    const int i = cleaner.folders.current;
    if (i < 0 || i >= cleaner.folders.count()) return;
    bool exists = false;
    launcherServices().FolderExister(cleaner.folders.entries[i], exists);
    if (!exists) return;
    txtPathToDelete->setText(cleaner.folders.entries[i]);
    fileListFolder_ = txtPathToDelete->text();
    refreshFileListBox(QStringLiteral("Files in Folder :"));
}

void frmPelmoraCleaner::addTextBoxEntry(TickList& list, QLineEdit* box) {
    if (box->text().isEmpty()) return;
    cleaner.addListEntry(list, box->text());
    refreshLists();
}

void frmPelmoraCleaner::removeCurrent(TickList& list) {
    if (list.current < 0) {
        launcherServices().errorBeep();
        return;
    }
    list.removeAt(list.current);
    refreshLists();
}

void frmPelmoraCleaner::cmdSetOriginalDownLoadFilePath_Click() {
    const QString folder =
        launcherServices().BrowseFolder(QStringLiteral("Select Folder For To Add To Cleaning List"));
    if (folder.isEmpty()) return;
    txtPathToDelete->setText(folder);
    cmdAddToFolderToCleanList_Click();
}

void frmPelmoraCleaner::cmdAddToFolderToCleanList_Click() {
    if (txtPathToDelete->text().isEmpty()) return;
    cleaner.addFolder(txtPathToDelete->text());
}

void frmPelmoraCleaner::cmdSelectFileToAddToDeleteList_Click() {
    LauncherServices& services = launcherServices();
    QString chosen;
    services.CommonDialogMainControl(
        services.dlgCommonDialog1, true, QStringLiteral("Select File To Add To Delete List and Click Open"),
        QStringLiteral("Select File To Add To Delete List and Click Open"), QString(), QString(), 1, chosen);
    if (chosen.isEmpty()) {
        showMessage(QStringLiteral("No File Selected To Add To File Delete List"));
        return;
    }
    txtFileToAddToDeleteList->setText(chosen);
    const int current = cleaner.singleFiles.current;
    if (cleaner.addListEntry(cleaner.singleFiles, chosen)) cleaner.singleFiles.current = current;
    refreshLists();
    showTotalFiles();
}

void frmPelmoraCleaner::cmdClearFilesToDeleteList_Click() {
    cleaner.clearActiveList();
    lblItemsToDeleteCounter->setText(QStringLiteral("Items To Delete : ") + vb::str(0));
    lblItemsDeletedCounter->setText(QStringLiteral("Items Deleted : 0"));
    lblSpaceGained->setText(QStringLiteral("Space Gained : 0"));
    lblCumSizeToGain->setText(QStringLiteral("Space To Gain : 0"));
    if (!cleaner.running()) cmdExecuteFolderToCleanList->setEnabled(true);
}

void frmPelmoraCleaner::ShowHistoricStatistic(const HistoricCleaningRecord& r) {
    lblStatisticStartDate->setText(QStringLiteral("Start of Historic Statistic : ") + r.startDate);
    lblHistoricTotalItemsDeleted->setText(QStringLiteral("Total Items Deleted : ") + vb::str(r.totalItems));
    lblHistoricalTotalSpaceGained->setText(QStringLiteral("Total Space Gained : ") + vb::str(r.totalBytes));
}

void frmPelmoraCleaner::cmdResetHistoricStatisticVC_Click() {
    const HistoricCleaningRecord fresh{vb::formatDate(vb::today(), QStringLiteral("yyyymmdd")), 0, 0};
    cleaner.WriteHistoricCleaningLog(fresh);
    ShowHistoricStatistic(fresh);
}

void frmPelmoraCleaner::cmdExecuteFolderToCleanList_Click(PelmoraCleaner::Mode mode) {
    const platform::RunGuard::Scope run(guard);
    if (!run) return;
    const PelmoraCleaner::Outcome outcome = cleaner.cmdExecuteFolderToCleanList_Click(mode);
    cmdExecuteFolderToCleanList->setEnabled(true);
    if (outcome.ran) ShowHistoricStatistic(cleaner.ReadHistoricCleaningLog());
    // The folder shown as it is now, without the files the run removed.
    refreshFileListBox(QStringLiteral("Files in Folder :"));
    if (outcome.closeWindow && Forms::isLoaded<frmPelmoraCleaner>()) Forms::unload<frmPelmoraCleaner>();
}

bool frmPelmoraCleaner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtPathToDelete && event->type() == QEvent::MouseButtonPress) {
        const QString path = txtPathToDelete->text();
        QTimer::singleShot(0, this, [path] { launcherServices().BrowseDelMovFolder(path); });
    }
    return QWidget::eventFilter(watched, event);
}

frmPelmoraCleaner& showCleaner() {
    auto& w = Forms::get<frmPelmoraCleaner>();
    w.show();
    w.raise();
    return w;
}
