#pragma once
// The folder cleaner's logic: the lists of folders and files to clean, the cleaning run that
// collects and deletes their files, the ten settings of its settings file and the historic
// statistic of everything deleted since a start date.
//
// The cleaner deletes only what the user chose: it starts with no folder ticked and no default
// folders, refuses file-system roots, the home folder, the program folder and the price-data
// folders (and every folder holding one of them), descends into sub-folders only when the user
// ticked that in this session, skips the files of the exclusion list and asks before it deletes.
// An unattended run after a download cleans only the folders and files the user confirmed in an
// earlier run, and asks nothing.
#include "common/deletion_guard.h"
#include "tools/cleaner/cleaner_lists.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CentralCalculation;
class LauncherServices;

struct CleanerSettings {
    int16_t CleanAllSubFolders = 1;
    int16_t ForceAllFilesToDelete = 1;
    int16_t AutoCloseAfterCleaningProcess = 0;
    int16_t KissVSCMode = 1;
    QString PatternFileListBoxCleaner = QStringLiteral("*.*");
    int16_t ShowArchiveFilesOnOff = 1;
    int16_t ShowHiddenFilesOnOff = 1;
    int16_t ShowNormalFiles = 1;
    int16_t ShowReadOnlyFilesOnOff = 1;
    int16_t ShowSystemFilesOnOff = 1;
};

// The converter's public switches that the cleaner shows and sets; they belong to the converter,
// which points them at its own settings when the program starts.
struct CleanerConverterSwitches {
    int16_t* CleanAllSubFolders;
    int16_t* AutoStartPelmoraCleanerOnOff;
};
CleanerConverterSwitches& cleanerConverterSwitches();

// The files of a folder that the cleaner's file list box shows: names matching the pattern
// ("*.*" matches every name), hidden files only with the hidden switch, read-only files only with
// the read-only switch and the others only with the normal switch; sorted by name.
struct CleanerListedFile {
    QString name;
    double length = 0;
    bool undecodable = false; // its name on the disk is no valid UTF-8: never deleted by `name`
};
std::vector<CleanerListedFile> cleanerFolderFiles(const deletion::Folder& folder, const QString& pattern,
                                                  const CleanerSettings& s);
QStringList cleanerFolderFiles(const QString& folder, const QString& pattern, const CleanerSettings& s);

struct HistoricCleaningRecord {
    QString startDate;
    double totalItems = 0;
    double totalBytes = 0;
};

class PelmoraCleaner {
public:
    PelmoraCleaner(CentralCalculation& cc, LauncherServices& services);

    CleanerSettings settings;
    TickList folders;     // lstFolderToCleanList
    TickList singleFiles; // lstFileListToDelete
    TickList filter;      // lstCleanFilterList: files never deleted
    TickList deleting;    // lstAllFilesToDelete
    QStringList problems; // lstFilesWithProblems

    double spaceToGain = 0;
    double itemsDeleted = 0;
    double spaceGained = 0;

    // Sub-folders are descended into only after the user ticked "Clean All Sub Folders" in this
    // window; a value from a settings file alone does not do it.
    bool recursionConfirmedThisSession = false;

    // ---- what the window shows ----
    std::function<void(const QString&)> message;
    std::function<void()> countersChanged;
    std::function<void(int value)> progress;
    std::function<void(bool enabled)> cleanUpEnabled;
    std::function<void()> listsChanged;
    // Moves one entry, already checked to lie inside its chosen folder, to the desktop's trash from
    // the folder it lies in; when there is none, the file is removed for good.
    deletion::Trash removeFile;
    // Set while a run is deleting: ends the delete pass after the current file (Cancel, Clear Active List).
    bool stopRequested = false;
    bool running() const { return running_; }

    // ---- lists ----
    bool addFolder(const QString& folder); // false (and a message) for a protected folder
    // Adds a file entry to the single-file or the filter list; false (and a message) for a text
    // holding control characters or, in the single-file list, for an entry refused as its folder
    // would be (see deletion::checkFile).
    bool addListEntry(TickList& list, const QString& text);
    // Unticks, with a message each, the ticked single-file entries that may not be deleted (a list
    // file loaded or confirmed as it was edited by hand).
    void untickRefusedFiles();
    void SelectOrUnsSelectListBox(TickList& list, bool tick, const QString& start, const QString& end);
    void loadDefaultFolders() { folders.clear(); } // no built-in folders: only the user's own
    bool SaveListBoxToFile(const TickList& list, const QString& path, const QString& start,
                           const QString& end);
    void clearActiveList();

    // ---- run ----
    enum class Mode { Interactive, Unattended };
    struct Outcome {
        bool ran = false;         // the delete pass ran
        bool closeWindow = false; // steps 11 and 12: auto mode or auto close
    };
    Outcome cmdExecuteFolderToCleanList_Click(Mode mode = Mode::Interactive);
    static void ShowCleaningProgressValue(double index, double last, int& value, QString& text);

    // ---- settings and historic statistic ----
    void LoadCleanerDefaults() { settings = CleanerSettings{}; }
    void ReadCleanerSettings(const QString& path);
    bool WriteCleanerSettings(const QString& path) const;
    QStringList settingsLines() const;
    void EnsureHistoricCleaningLog();
    HistoricCleaningRecord ReadHistoricCleaningLog() const;
    bool WriteHistoricCleaningLog(const HistoricCleaningRecord& record) const;
    static QString settingsFile();
    static QString historicLogFile();
    static QString confirmationFile();

private:
    void say(const QString& text) {
        if (message) message(text);
    }
    // An entry of the deleting list as the delete pass removes it: inside the folder chosen.
    struct Target {
        deletion::Folder folder;
        QString relative;
        bool file = false; // a file or a link to one when it was listed
    };
    void addToDeleting(const QString& path, double length, const Target& target);
    // The entry when it is a file (or a link to one) reached inside its chosen folder; otherwise
    // nothing, and the skip is logged, unless the way to it is refused (`wayRefused`).
    std::optional<deletion::Entry> existingFile(const Target& target, const QString& path, bool& wayRefused);
    // Every entry below the walk's top, the chosen folder shown as `folder`.
    void CollectSubFolderEntries(deletion::Walk& walk, const QString& folder);
    // The walk through the chosen folder of a target, kept while the targets follow one another.
    deletion::Walk& walkFor(const Target& target);
    void reportUndecodable(const QString& path);
    void SingleFileDeleteCollector();
    bool applyConfirmation();
    void saveConfirmation() const;
    bool askBeforeDeleting();
    void excludeFilterEntries();
    void deletePass();
    deletion::Removal DeleteOneFile(int index, QString& problem);
    bool refuseEntry(const QString& text, bool fileEntry);

    CentralCalculation& cc_;
    LauncherServices& services_;
    bool running_ = false;
    bool recurse_ = false;
    std::vector<Target> targets_; // one per entry of the deleting list
    std::unique_ptr<deletion::Walk> walk_;
};
