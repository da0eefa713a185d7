/*
 * Declares the cleaner's window and a list box that mirrors a TickList. frmPelmoraCleaner owns the
 * PelmoraCleaner that does the work and a RunGuard bound to the window. It keeps one control
 * pointer per widget, grouped by tab, and each pointer starts as nullptr. Its public methods take
 * the names of the controls they serve. TickListView holds a reference to its TickList rather than
 * a copy, so the view and the cleaner read and change the same ticks and current entry.
 */
#pragma once
// The folder cleaner window ("pelmoraCleaner"); its logic is PelmoraCleaner.
#include "platform/run_guard.h"
#include "tools/cleaner/pelmora_cleaner.h"
#include <QListWidget>
#include <QWidget>

// Only pointers to these classes appear here, so forward declarations are enough and their headers
// are not pulled into every includer.
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

// A list box with a tick box before each entry, showing a TickList; ticks and the current entry
// made by the user go back into the list.
class TickListView : public QListWidget {
    Q_OBJECT
public:
    // The view keeps a reference to list, so that TickList must outlive the view.
    TickListView(TickList& list, bool ticks, QWidget* parent);
    void refresh();
    TickList& list() { return list_; }

signals:
    void entryClicked();

private:
    // A reference, not a copy: ticks set in the view land straight in the cleaner's list.
    TickList& list_;
    bool ticks_;
    bool filling_ = false;
};

// The window around PelmoraCleaner. The control pointers below are plain QWidget pointers, valid
// only once something has set them.
class frmPelmoraCleaner : public QWidget {
    Q_OBJECT
public:
    frmPelmoraCleaner();
    ~frmPelmoraCleaner() override;

    // Declared before guard, and members are built in declaration order, so the cleaner exists
    // before the guard is made with this.
    PelmoraCleaner cleaner;
    // Held while a cleaning run deletes.
    platform::RunGuard guard{this};

    // ---- public operations ----
    // The "Clean Up" button; the after-download chain runs it unattended.
    void cmdExecuteFolderToCleanList_Click(PelmoraCleaner::Mode mode = PelmoraCleaner::Mode::Interactive);
    // Pushes the cleaner's settings into the check boxes and pattern box.
    void ApplyCleanerSettingsToControls();
    void ApplyKissMode();
    void lstFolderToCleanList_Click();
    void cmdSetOriginalDownLoadFilePath_Click();
    void cmdAddToFolderToCleanList_Click();
    void cmdSelectFileToAddToDeleteList_Click();
    void cmdClearFilesToDeleteList_Click();
    void cmdResetHistoricStatisticVC_Click();
    void ShowHistoricStatistic(const HistoricCleaningRecord& r);

    // ---- frame ----
    QPlainTextEdit* txtUserMessageVC = nullptr;
    // The frame's controls, outside the tabs.
    QProgressBar* pbPelmoraCleaner = nullptr;
    QPushButton* cmdExecuteFolderToCleanList = nullptr;
    QPushButton* cmdAboutPelmoraCleaner = nullptr;
    QPushButton* cmdCancelPelmoraCleaner = nullptr;
    QPushButton* cmdCloseAll = nullptr;
    QLabel* Label30 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QTabWidget* SSTab2 = nullptr;
    QLabel* lblItemsToDeleteCounter = nullptr;
    QLabel* lblCumSizeToGain = nullptr;
    QLabel* lblItemsDeletedCounter = nullptr;
    QLabel* lblSpaceGained = nullptr;

    // ---- folder to clean ----
    TickListView* lstFolderToCleanList = nullptr;
    // The folder tab: the folder list, its file preview and its filter boxes.
    QLineEdit* txtPathToDelete = nullptr;
    QPushButton* cmdSetOriginalDownLoadFilePath = nullptr;
    QPushButton* cmdAddToFolderToCleanList = nullptr;
    QPushButton* cmdDeleteFromFolderToCleanList = nullptr;
    QPushButton* cmdSaveFolderToCleanList = nullptr;
    QPushButton* cmdDefaultFoldersToClean = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdSelectNone = nullptr;
    QListWidget* flbFileInFolderToDelete = nullptr;
    QLineEdit* txtPatternFileListBoxCleaner = nullptr;
    QCheckBox* chkShowArchiveFilesOnOff = nullptr;
    QCheckBox* chkShowHiddenFilesOnOff = nullptr;
    QCheckBox* chkShowNormalFiles = nullptr;
    QCheckBox* chkShowReadOnlyFilesOnOff = nullptr;
    QCheckBox* chkShowSystemFilesOnOff = nullptr;
    QLabel* lblFilesInFolderCounter = nullptr;
    QCheckBox* chkCleanAllSubFolders = nullptr;
    QCheckBox* chkForceAllFilesToDelete = nullptr;
    QCheckBox* chkAutoStartPelmoraCleanerOnOff = nullptr;

    // ---- file to delete ----
    TickListView* lstFileListToDelete = nullptr;
    // The single-file tab's controls.
    QLineEdit* txtFileToAddToDeleteList = nullptr;
    QPushButton* cmdSelectFileToAddToDeleteList = nullptr;
    QPushButton* cmdAddFileToDeleteList = nullptr;
    QPushButton* cmdRemoveFileFromDeleteList = nullptr;
    QPushButton* cmdSaveDeletingFileList = nullptr;
    QPushButton* cmdSelectAllFilesToDeleteFromFileDeletingList = nullptr;
    QPushButton* cmdDeselectAllFileFromFileDeletingList = nullptr;
    QLabel* lblTotalFilesToDeleteCounter = nullptr;

    // ---- more settings ----
    QCheckBox* chkAutoCloseAfterCleaningProcess = nullptr;
    QCheckBox* chkKissVSCMode = nullptr;

    // ---- filter ----
    TickListView* lstCleanFilterList = nullptr;
    // The filter tab's controls, over the entries a run unticks before deleting.
    QLineEdit* txtFileToAddToFilterList = nullptr;
    QPushButton* cmdAddFileToFilterList = nullptr;
    QPushButton* cmdAddToFileToCleaningFilterList = nullptr;
    QPushButton* cmdRemoveItemFromList = nullptr;
    QPushButton* cmdSaveCleaningFilterListInToFile = nullptr;

    // ---- process monitor ----
    TickListView* lstAllFilesToDelete = nullptr;
    // The process monitor: the deleting list, the failures, and the historic totals.
    QListWidget* lstFilesWithProblems = nullptr;
    QPushButton* cmdSelectAllFilesToDelete = nullptr;
    QPushButton* cmdUnSelectAllFilesInDeletingListBox = nullptr;
    QPushButton* cmdClearFilesToDeleteList = nullptr;
    QLabel* lblStatisticStartDate = nullptr;
    QLabel* lblHistoricTotalItemsDeleted = nullptr;
    QLabel* lblHistoricalTotalSpaceGained = nullptr;
    QPushButton* cmdResetHistoricStatisticVC = nullptr;
    QPushButton* cmdSaveAllSettings = nullptr;
    QPushButton* cmdDefaultSettingsVSC = nullptr;

protected:
    // Overrides QObject::eventFilter for widgets that have this window installed as their event
    // filter.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFolderTab(QWidget* page);
    void buildFileTab(QWidget* page);
    void buildFilterTab(QWidget* page);
    void buildMonitorTab(QWidget* page);
    void connectControls();
    void load();
    void showMessage(const QString& text);
    void showCounters();
    void showTotalFiles();
    void refreshFileListBox(const QString& counterCaption);
    void refreshLists();
    void addTextBoxEntry(TickList& list, QLineEdit* box);
    void removeCurrent(TickList& list);
    // Gathers the widgets that ApplyKissMode acts on.
    QList<QWidget*> kissControls() const;
    // "Clean All Sub Folders" for a setting of 1 or 0, as the next run will do it.
    void showSubFolderBox(int16_t setting);
    // Starts false.
    bool applying_ = false;
    QString fileListFolder_;
};

// Loads (hidden, the first time) and shows the cleaner without blocking.
frmPelmoraCleaner& showCleaner();
