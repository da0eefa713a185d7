/*
 * Runs a portfolio journal form with an account setup tab, a position log and a cash log. Each log
 * is held in a grid and saved as a per-account file in one chosen saving folder. Every write first
 * passes shared checks (savingFolder, requireAccount and a per-cell check in ExportPortfolioGrid),
 * and failures go through refuse into PortfolioMessage. positionLogAccount_ and cashLogAccount_
 * record which account each shown grid belongs to, and saveLog and closePositionProblem refuse
 * when they name a different account. Confirming a position writes its row, saves the position
 * log, books the matching cash row and saves the cash log, in that order.
 */
#include "viewers/portfolio/portfolio_journal.h"
#include "common/central_calculation.h"
#include "common/grid_files.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include "viewers/portfolio/journal_files.h"
#include "viewers/portfolio/journal_grids.h"
#include <QFile>
#include <QFileInfo>

namespace portfolio {
namespace {

// Placeholder that the constructor and cmdNewPositionDefaults_Click put into the account selectors
// before an account is chosen.
const QString kSelect = QStringLiteral("Select");
// Placeholder meaning nothing has been chosen yet: savingFolder reads it as no folder and
// listPattern reads it as no pattern.
const QString kSet = QStringLiteral("Set");
// Placeholder of the position-number box; resolvePositionRow and PositionRowNumber read it as "no
// row chosen yet" and pick a free row instead.
const QString kPositionNumber = QStringLiteral("Position Number");
// Shared by requireSavingFolder, openPositionProblem, closePositionProblem and the cash
// confirmation, so every refused write for lack of a folder reads the same.
const QString kNoFolder =
    QStringLiteral("Select a portfolio saving folder first (Select Path); nothing was written");
const QString kOpenValues = QStringLiteral("Enter correct open position values");
const QString kCloseValues = QStringLiteral("Enter correct close position values");
const QString kCashData = QStringLiteral("Enter correct cash transaction data");

// Both separators are accepted, so a folder typed with either style is not given a second one.
bool endsWithSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
}

// Example: "D:/Books" becomes "D:/Books/", while "D:/Books/" and "D:\Books\" come back unchanged.
QString withSeparator(const QString& folder) {
    return endsWithSeparator(folder) ? folder : folder + QLatin1Char('/');
}

// The account list's pattern for the pattern box's text: the box's placeholder (or nothing) lists
// the profiles, so a folder saved before any pattern was chosen still shows its accounts.
QString listPattern(const QString& comboText) {
    return comboText.isEmpty() || comboText == kSet ? QStringLiteral("*.csv") : comboText;
}

} // namespace

// Both grids start with kDesignRows rows and one fixed header row; the position grid has
// kPositionColumns columns and the cash grid has kCashColumns.
PortfolioJournal::PortfolioJournal()
    : MSFGPositionLog(kDesignRows, kPositionColumns, 1, 0), MSFGAccountLog(kDesignRows, kCashColumns, 1, 0) {
    cboPatternFLBPortfolio.items = {"*.csv", "*.pos", "*.acc", "*.txt", "*.prn", "*.xls",
                                    "*.doc", "*.dat", "*.wks", "*.xlb", "*.bak"};
    // The pattern box starts at the kSet placeholder while the list itself filters on "*.csv",
    // which matches what listPattern returns for kSet.
    cboPatternFLBPortfolio.text = kSet;
    flbAccounts.setPattern(QStringLiteral("*.csv"));
    txtSelectAccountNamePosition.text = kSelect;
    cboSelectAccountNameAccount.text = kSelect;
    txtPositionsTypeOfTransaction.items = {kLongTrade, kShortTrade};
    chkConfirmOpenPosition.caption = kNotConfirmed;
    chkConfirmClosePosition.caption = kNotConfirmed;
}

// Order matters: headers come before any rows are filled, defaults before the saved settings so
// the settings can override them, and the account lists last because they read profiles from the
// saving folder the settings may have just set.
void PortfolioJournal::startUp() {
    HeaderPositionLog(MSFGPositionLog);
    HeaderAccountLog(MSFGAccountLog);
    SetPortfolioDefaults();
    ReadPortfolioSettings(portfolioSettingsPath());
    FillAccountNameLists();
}

// ---------------------------------------------------------------- checks shared by every write

QString PortfolioJournal::savingFolder() const {
    const QString& text = txtPortfoliosSavingPath.text;
    if (text.isEmpty() || text == kSet || !QFileInfo(text).isDir()) return {};
    // Without a separator the account's files would land beside the folder, not in it.
    return withSeparator(text);
}

// Routes the message to the shared ::refuse helper together with this form's PortfolioMessage.
void PortfolioJournal::refuse(const QString& message) {
    ::refuse(*this, &PortfolioJournal::PortfolioMessage, message);
}

// Gate used before any write; on failure the trader sees kNoFolder and the caller must stop.
bool PortfolioJournal::requireSavingFolder() {
    if (!savingFolder().isEmpty()) return true;
    refuse(kNoFolder);
    return false;
}

// The name must pass both the bare-name check and the journal-cell check, because it becomes part
// of file names and is also written into log cells.
bool PortfolioJournal::requireAccount(const QString& name) {
    if (isBareAccountName(name) && isJournalCellText(name)) return true;
    refuse(QStringLiteral("Select an account: its name may not be empty or \"Select\", nor hold a folder, "
                          "a comma or a double quote"));
    return false;
}

// ---------------------------------------------------------------- Setup tab

void PortfolioJournal::setAccountName(const QString& name) {
    // Going through the change handler keeps the profile file name in step with the typed name.
    txtAccountName.text = name;
    txtAccountName_Change();
}

void PortfolioJournal::txtAccountName_Change() {
    // Example: an account named "Main" gets the profile file "Main.csv".
    txtAccountFileName.text = txtAccountName.text + QStringLiteral(".csv");
}

void PortfolioJournal::txtAccountStartCapital_Change() {
    // Only beeps; the non-numeric text stays and is written to the profile as typed.
    if (!vb::isNumeric(txtAccountStartCapital.text)) platform::beep();
}

void PortfolioJournal::cmdDefaultAccountSetupValues_Click() {
    setAccountName(QStringLiteral("RealWalkForwardTest"));
    txtAccountStartCapital.text = QStringLiteral("10000");
    txtAccountStartCapital_Change();
    txtEntryCommissionPerTrade.text = QStringLiteral("11");
    txtExitCommissionPerTrade.text = QStringLiteral("11");
}

void PortfolioJournal::cmdCreadeNewAccount_Click() {
    setAccountName(QStringLiteral("My account name"));
    txtAccountStartCapital.text = QStringLiteral("10000");
    txtAccountStartCapital_Change();
    txtEntryCommissionPerTrade.text = QStringLiteral("11");
    txtExitCommissionPerTrade.text = QStringLiteral("11");
}

// Fills the setup fields and resets the position entry; it runs at start-up before the saved
// settings are read.
void PortfolioJournal::SetPortfolioDefaults() {
    cmdDefaultAccountSetupValues_Click();
    cmdNewPositionDefaults_Click();
}

void PortfolioJournal::ReadPortfolioSettings(const QString& path) {
    PortfolioMessage(QStringLiteral("Reading user settings from file ..."));
    // FileExister reports through this out parameter; any non-zero value means the file was found.
    int16_t exists = 0;
    centralCalculation().FileExister(path, exists);
    if (exists) {
        ApplyPortfolioSettings(path);
        return;
    }
    refuse(QStringLiteral("User settings reading from file not completed, file not found: ") + path);
}

// Reads the saved folder and list pattern. Nothing is applied unless the folder still exists, so a
// vanished folder never reaches txtPortfoliosSavingPath or the file list.
void PortfolioJournal::ApplyPortfolioSettings(const QString& path) {
    QString folder;
    QString pattern;
    CentralCalculation& cc = centralCalculation();
    cc.ReadSettingsFromFile(QStringLiteral("PortfoliosSavingPath"), folder, path);
    cc.ReadSettingsFromFile(QStringLiteral("PortfolioFileListBoxPattern"), pattern, path);
    bool folderExists = false;
    launcherServices().FolderExister(folder, folderExists);
    if (!folderExists) {
        // A folder that went away is said, so the trader does not book into "Set" unknowingly.
        refuse(QStringLiteral("User settings read, but the portfolio saving folder does not exist: ") +
               folder + QStringLiteral(" - Select Path"));
        return;
    }
    // The folder goes to the form, the list and the pattern in this order, so the list looks in
    // the new folder with the restored filter.
    txtPortfoliosSavingPath.text = withSeparator(folder);
    cboPatternFLBPortfolio.text = pattern;
    flbAccounts.setPath(txtPortfoliosSavingPath.text);
    flbAccounts.setPattern(listPattern(cboPatternFLBPortfolio.text));
    PortfolioMessage(QStringLiteral("User settings reading from file completed"));
}

// Writes both settings as key/value pairs. On failure it reports twice, in the status line and in
// a dialog that says the old file was left as it was.
bool PortfolioJournal::SavePortfolioSettings(const QString& path) {
    if (writeSettingsPairs(path,
                           {{QStringLiteral("PortfoliosSavingPath"), txtPortfoliosSavingPath.text},
                            {QStringLiteral("PortfolioFileListBoxPattern"), cboPatternFLBPortfolio.text}}))
        return true;
    refuse(QStringLiteral("Could not write the portfolio settings file: ") + path);
    dialogs().messageBox(
        platform::writeFailureText(QStringLiteral("Could not write the portfolio settings file ") + path +
                                       QStringLiteral(". It was left as it was."),
                                   path),
        MsgButtons::OkOnly, MsgIcon::Exclamation);
    return false;
}

void PortfolioJournal::cmdSetPortfoliosSavingPath_Click() {
    const QString folder = launcherServices().BrowseFolder(QStringLiteral("Select Portfolios Saving Path"));
    // An empty result means the browse was cancelled; the current folder and settings stay
    // untouched.
    if (folder.isEmpty()) return;
    // The separator is added before the path is stored, because later file paths are built by
    // plain concatenation.
    txtPortfoliosSavingPath.text = withSeparator(folder);
    flbAccounts.setPath(txtPortfoliosSavingPath.text);
    // The new folder is saved at once, so the next start-up reopens it.
    SavePortfolioSettings(portfolioSettingsPath());
}

void PortfolioJournal::txtPortfoliosSavingPath_Click() {
    launcherServices().BrowseDelMovFolder(txtPortfoliosSavingPath.text);
}

void PortfolioJournal::cboPatternFLBPortfolio_Change() {
    // The list filter changes even without a folder; only the settings write waits for a folder.
    flbAccounts.setPattern(listPattern(cboPatternFLBPortfolio.text));
    // The settings file names the saving folder; it is not written before one is chosen.
    if (!savingFolder().isEmpty()) SavePortfolioSettings(portfolioSettingsPath());
}

void PortfolioJournal::refreshAccountList() {
    flbAccounts.refresh();
}

void PortfolioJournal::FillAccountNameList(ComboBox& combo) {
    combo.items.clear();
    combo.text.clear();
    // Not reset between files: a profile without a name repeats the name read before it.
    QString name;
    // Each listed file is read as a profile under the saving path, and its AccountName adds one
    // entry to the combo, so the entries follow the order of the list.
    for (int i = 0; i < flbAccounts.listCount(); ++i) {
        flbAccounts.select(i);
        centralCalculation().ReadSettingsFromFile(QStringLiteral("AccountName"), name,
                                                  txtPortfoliosSavingPath.text + flbAccounts.list(i));
        combo.items << name;
    }
}

void PortfolioJournal::FillAccountNameLists() {
    FillAccountNameList(txtSelectAccountNamePosition);
    FillAccountNameList(cboSelectAccountNameAccount);
}

// Creates an account: writes its profile, then writes an empty position log and an empty cash log,
// and makes both grids belong to the new account.
void PortfolioJournal::cmdCreatePortfolio_Click() {
    if (!requireSavingFolder()) return;
    const QString folder = savingFolder();
    const QString name = txtAccountName.text;
    if (!requireAccount(name)) return;
    // The profile file name is appended to the folder, so a name holding a folder could place the
    // profile elsewhere.
    if (!isBareFileName(txtAccountFileName.text)) {
        refuse(QStringLiteral("Enter an account file name without a folder"));
        return;
    }
    const QString profile = folder + txtAccountFileName.text;
    const QString positions = positionLogPath(folder, name);
    const QString cash = cashLogPath(folder, name);
    // Any one of the three files existing counts as an existing account, and replacing it empties
    // both logs, so the trader must confirm with Yes.
    if (QFileInfo::exists(profile) || QFileInfo::exists(positions) || QFileInfo::exists(cash)) {
        const MsgAnswer answer = dialogs().messageBox(
            QStringLiteral("The account ") + name +
                QStringLiteral(
                    " already exists. Replace its profile and empty its position log and cash log?"),
            MsgButtons::YesNo, MsgIcon::Question);
        if (answer != MsgAnswer::Yes) {
            PortfolioMessage(QStringLiteral("Account not created - System Ready"));
            return;
        }
    }
    // The profile is written before the logs; if it fails, the grids and the log files are not
    // touched.
    if (!writeSettingsPairs(profile,
                            {{QStringLiteral("AccountName"), name},
                             {QStringLiteral("AccountStartCapital"), txtAccountStartCapital.text},
                             {QStringLiteral("EntryCommissionPerTrade"), txtEntryCommissionPerTrade.text},
                             {QStringLiteral("ExitCommissionPerTrade"), txtExitCommissionPerTrade.text}})) {
        refuse(QStringLiteral("Could not write the account profile ") + profile +
               QStringLiteral("; account not created"));
        dialogs().messageBox(platform::writeFailureText(
                                 QStringLiteral("Could not write the account profile ") + profile, profile),
                             MsgButtons::OkOnly, MsgIcon::Exclamation);
        return;
    }
    refreshAccountList();
    // Both grids are emptied and exported as the new account's logs. Each owner field is set only
    // after its own export succeeds, so a failed export leaves that grid unowned.
    clearPositionLog(MSFGPositionLog);
    clearCashLog(MSFGAccountLog);
    if (!ExportPortfolioGrid(MSFGPositionLog, positions)) return;
    positionLogAccount_ = name;
    if (!ExportPortfolioGrid(MSFGAccountLog, cash)) return;
    cashLogAccount_ = name;
    // The export's status message is captured here and shown again after the lists are refilled.
    const QString status = lblUserMessageVSP;
    FillAccountNameLists();
    // Both selectors point at the new account, so the next open position or cash entry goes into
    // it.
    txtSelectAccountNamePosition.text = name;
    cboSelectAccountNameAccount.text = name;
    PortfolioMessage(status);
}

void PortfolioJournal::cmdDeleteAccount_Click() {
    const QString folder = savingFolder();
    // Nothing happens without a valid folder or a selected list entry.
    if (folder.isEmpty() || flbAccounts.listIndex() < 0) return;
    const QString path = folder + flbAccounts.fileName();
    // Only the selected listed file is removed, and only when it is a regular file; then the list
    // and both selectors are rebuilt.
    if (QFileInfo(path).isFile()) QFile::remove(path);
    refreshAccountList();
    FillAccountNameLists();
}

void PortfolioJournal::LoadAccountProfile() {
    const QString folder = savingFolder();
    // Loads the selected profile into the setup fields; it quietly returns if there is no folder,
    // no selection or no such file.
    if (folder.isEmpty() || flbAccounts.listIndex() < 0) return;
    const QString fileName = flbAccounts.fileName();
    const QString path = folder + fileName;
    if (!QFileInfo(path).isFile()) return;
    CentralCalculation& cc = centralCalculation();
    QString name;
    cc.ReadSettingsFromFile(QStringLiteral("AccountName"), name, path);
    // A numeric line shows as a number; anything else is shown as it was stored, never lost as 0.
    auto numberText = [&](const QString& key) {
        // If the read leaves the text unchanged, the field shows 0.
        QString text = QStringLiteral("0");
        cc.ReadSettingsFromFile(key, text, path);
        // Example: "10000.00" is numeric and is shown as the number's text, while "ten" is shown
        // as it was stored.
        return vb::isNumeric(text) ? vb::str(vb::toNumber(text)) : text;
    };
    // The file name is set before the account name; setAccountName then overwrites it with the
    // name plus ".csv".
    txtAccountFileName.text = fileName;
    setAccountName(name);
    txtAccountStartCapital.text = numberText(QStringLiteral("AccountStartCapital"));
    txtAccountStartCapital_Change();
    txtEntryCommissionPerTrade.text = numberText(QStringLiteral("EntryCommissionPerTrade"));
    txtExitCommissionPerTrade.text = numberText(QStringLiteral("ExitCommissionPerTrade"));
}

// ---------------------------------------------------------------- journal files

bool PortfolioJournal::ExportPortfolioGrid(FlexGrid& grid, const QString& path) {
    PortfolioMessage(QStringLiteral("Export grid data ..."));
    for (int row = 0; row < grid.rows(); ++row)
        for (int col = 0; col < grid.cols(); ++col)
            if (!isSavableJournalCell(grid.text(row, col))) {
                // The row in the message is the grid row index, and row 0 is the header row.
                refuse(QStringLiteral("Row") + vb::str(row) +
                       QStringLiteral(" holds a double quote together with a comma, a line break or a blank "
                                      "at an end; nothing was written to ") +
                       path);
                return false;
            }
    // The callback reports progress for each row and pumps events, so the form stays responsive
    // during long writes.
    const bool written = writeJournalFile(path, grid, [this](int row) {
        PortfolioMessage(QStringLiteral("Export grid data row : ") + vb::str(row));
        platform::pumpEvents();
    });
    if (!written) {
        refuse(QStringLiteral("Export grid data failed, nothing was written to ") + path);
        dialogs().messageBox(platform::writeFailureText(
                                 QStringLiteral("Could not write ") + path +
                                     QStringLiteral(". The file was left as it was and nothing was saved."),
                                 path),
                             MsgButtons::OkOnly, MsgIcon::Exclamation);
        return false;
    }
    PortfolioMessage(QStringLiteral("Export grid data, completed"));
    // A warning left by balanceChanged is shown only after a successful write, so it is not lost
    // under the export's own messages.
    if (!pendingWarning_.isEmpty()) {
        refuse(pendingWarning_);
        pendingWarning_.clear();
    }
    return true;
}

// Turns a JournalImport result into a refusal message. Only Loaded returns true; every other
// result says the grid was left as it was.
bool PortfolioJournal::importReport(const QString& path, int result, int badRow, int cols) {
    switch (static_cast<JournalImport::Result>(result)) {
    case JournalImport::Result::Loaded:
        return true;
    case JournalImport::Result::TooManyCells:
        // badRow is zero-based, so one is added to give the file's line number; badRow 4 is
        // reported as Line5.
        refuse(QStringLiteral("Line") + vb::str(badRow + 1) + QStringLiteral(" of ") + path +
               QStringLiteral(" holds more than") + vb::str(cols) +
               QStringLiteral(" cells; the file was not loaded and the grid was left as it was"));
        return false;
    case JournalImport::Result::TooManyRows:
        refuse(
            path + QStringLiteral(" holds more than") + vb::str(kMaxGridFileRows) +
            QStringLiteral(" rows, more than a grid takes; the file was not loaded and the grid was left as "
                           "it was"));
        return false;
    case JournalImport::Result::TooLarge:
        refuse(platform::tooLargeText(path, kJournalFileLimit) +
               QStringLiteral(" The grid was left as it was"));
        return false;
    case JournalImport::Result::Unreadable:
    case JournalImport::Result::Missing:
        refuse(QStringLiteral("Could not read ") + path + QStringLiteral("; the grid was left as it was"));
        return false;
    }
    // Reached only if the result is none of the listed cases.
    return false;
}

// Checks that the file exists before reading, so a missing file gives its own message instead of
// an import result.
bool PortfolioJournal::ImportPortfolioGrid(FlexGrid& grid, const QString& path) {
    PortfolioMessage(QStringLiteral("Import data to grid ..."));
    int16_t exists = 0;
    centralCalculation().FileExister(path, exists);
    if (!exists) {
        refuse(path + QStringLiteral(" - Not existing"));
        return false;
    }
    // kDesignRows is passed to the reader together with the grid.
    const JournalImport read = readJournalFile(path, grid, kDesignRows);
    if (!importReport(path, static_cast<int>(read.result), read.badRow, grid.cols())) return false;
    PortfolioMessage(QStringLiteral("Import data to grid, completed"));
    return true;
}

// Same flow as ImportPortfolioGrid but for the position grid, with its own missing-file message;
// the reader gets 1 where ImportPortfolioGrid passes kDesignRows.
bool PortfolioJournal::ImportPositionLog(const QString& path) {
    PortfolioMessage(QStringLiteral("Import data ..."));
    int16_t exists = 0;
    centralCalculation().FileExister(path, exists);
    if (!exists) {
        refuse(path +
               QStringLiteral(" Folder And, Or File Does Not Exist. Enter Correct Values - System Ready"));
        return false;
    }
    const JournalImport read = readJournalFile(path, MSFGPositionLog, 1);
    if (!importReport(path, static_cast<int>(read.result), read.badRow, MSFGPositionLog.cols())) return false;
    PortfolioMessage(QStringLiteral("Import data, completed"));
    return true;
}

// These four helpers map a Log value to its grid, its owner field, its file path and its import
// routine, so the shared log code does not branch on which log it handles.
FlexGrid& PortfolioJournal::gridOf(Log log) {
    return log == Log::Positions ? MSFGPositionLog : MSFGAccountLog;
}

QString& PortfolioJournal::accountOf(Log log) {
    return log == Log::Positions ? positionLogAccount_ : cashLogAccount_;
}

QString PortfolioJournal::logPath(Log log, const QString& account) const {
    return log == Log::Positions ? positionLogPath(savingFolder(), account)
                                 : cashLogPath(savingFolder(), account);
}

bool PortfolioJournal::importLog(Log log, const QString& path) {
    return log == Log::Positions ? ImportPositionLog(path) : ImportPortfolioGrid(MSFGAccountLog, path);
}

// Makes the grid belong to the account. It keeps the grid if it already does, empties it if the
// account has no log file yet, and otherwise imports the file. On a failed import the grid's owner
// stays unchanged.
bool PortfolioJournal::holdLogOf(Log log, const QString& account) {
    if (accountOf(log) == account) return true;
    const QString path = logPath(log, account);
    if (!QFileInfo::exists(path)) {
        // An account without a log yet starts from an empty one.
        FlexGrid& grid = gridOf(log);
        log == Log::Positions ? clearPositionLog(grid) : clearCashLog(grid);
        // Emptying is followed by restoring the design row count, so a fresh account starts with
        // the same grid size as a new form.
        grid.setRows(kDesignRows);
        accountOf(log) = account;
        return true;
    }
    if (!importLog(log, path)) return false;
    accountOf(log) = account;
    return true;
}

// Writes a log only into the files of the account it belongs to. An unowned grid (empty owner) may
// be saved under any valid account and then becomes that account's log.
bool PortfolioJournal::saveLog(Log log, const QString& account) {
    if (!requireSavingFolder() || !requireAccount(account)) return false;
    QString& shown = accountOf(log);
    if (!shown.isEmpty() && shown != account) {
        refuse((log == Log::Positions ? QStringLiteral("The position log shown is the one of account ")
                                      : QStringLiteral("The cash log shown is the one of account ")) +
               shown + QStringLiteral("; it was not written into the files of ") + account);
        return false;
    }
    if (!ExportPortfolioGrid(gridOf(log), logPath(log, account))) return false;
    // After a successful save the grid belongs to the account it was written for.
    shown = account;
    return true;
}

// Loads the log of the account named on the setup tab, not the one in the log tab's selector;
// callers copy the name into the selector only on success.
bool PortfolioJournal::loadLog(Log log) {
    if (!requireSavingFolder()) return false;
    const QString name = txtAccountName.text;
    if (!requireAccount(name) || !importLog(log, logPath(log, name))) return false;
    // The next Save writes back to the account just loaded.
    accountOf(log) = name;
    return true;
}

// Recalculates the running balance of the cash grid. Rows whose amount is no number are collected
// into pendingWarning_, which the next successful ExportPortfolioGrid shows.
void PortfolioJournal::balanceChanged() {
    const std::vector<int> unreadable = RecalculateRunningBalance(MSFGAccountLog, CashAmount, CashBalance);
    if (unreadable.empty()) return;
    QString rows;
    for (int r : unreadable)
        rows += vb::str(r);
    pendingWarning_ = QStringLiteral("Amounts that are no number were left out of the balance, rows:") + rows;
}

// ---------------------------------------------------------------- Positions tab

void PortfolioJournal::EnablePositionIdentityFields(bool enabled) {
    txtSelectAccountNamePosition.enabled = enabled;
    txtPositionTickerName.enabled = enabled;
    txtPositionsTypeOfTransaction.enabled = enabled;
    txtPositionNumberOfShares.enabled = enabled;
}

void PortfolioJournal::EnableOpenPositionFields(bool enabled) {
    txtPositionOpenDate.enabled = enabled;
    txtPositionOpenPricePerShare.enabled = enabled;
    txtPositionEntryCommission.enabled = enabled;
    txtPositionTotalOpenCost.enabled = enabled;
    // The calculate button's enabled state lives in a flag rather than a control member.
    cmdCalculateTotalOpenCostEnabled = enabled;
    chkConfirmOpenPosition.enabled = enabled;
}

void PortfolioJournal::EnableClosePositionFields(bool enabled) {
    txtPositionCloseDate.enabled = enabled;
    txtPositionClosePricePerShare.enabled = enabled;
    txtPositionExitCommission.enabled = enabled;
    txtPositionTotalCloseAmount.enabled = enabled;
    cmdCalculateTotalCloseAmountEnabled = enabled;
    chkConfirmClosePosition.enabled = enabled;
}

// Close fields are reopened only for a position whose close is neither confirmed in its caption
// nor ticked.
void PortfolioJournal::EnableCloseFieldsIfNotClosed() {
    if (chkConfirmClosePosition.caption == kNotConfirmed && !chkConfirmClosePosition.ticked)
        EnableClosePositionFields(true);
}

// Resets the position entry for a new position. A ticked box is first unticked through its click
// handler, so the book button's state follows.
void PortfolioJournal::cmdNewPositionDefaults_Click() {
    txtSelectAccountNamePosition.text = kSelect;
    txtPositionTickerName.text = QStringLiteral("Enter ticker");
    txtPositionNumberOfShares.text = QStringLiteral("Quantity of shares");
    txtPositionNumber.text = kPositionNumber;
    txtPositionsTypeOfTransaction.text = kSet;
    EnablePositionIdentityFields(true);
    txtPositionOpenDate.text = QStringLiteral("Date");
    txtPositionOpenPricePerShare.text = QStringLiteral("Share price");
    txtPositionEntryCommission.text = QStringLiteral("Comission");
    txtPositionTotalOpenCost.text = QStringLiteral("Amount");
    if (chkConfirmOpenPosition.ticked) {
        chkConfirmOpenPosition.ticked = false;
        chkConfirmOpenPosition_Click();
    }
    // The confirm boxes stay disabled until a trade type is chosen;
    // txtPositionsTypeOfTransaction_Click then enables the open fields again.
    chkConfirmOpenPosition.enabled = false;
    chkConfirmOpenPosition.caption = kNotConfirmed;
    txtPositionCloseDate.text = QStringLiteral("Date");
    txtPositionClosePricePerShare.text = QStringLiteral("Share price");
    txtPositionExitCommission.text = QStringLiteral("Comission");
    txtPositionTotalCloseAmount.text = QStringLiteral("Amount");
    if (chkConfirmClosePosition.ticked) {
        chkConfirmClosePosition.ticked = false;
        chkConfirmClosePosition_Click();
    }
    chkConfirmClosePosition.enabled = false;
    chkConfirmClosePosition.caption = kNotConfirmed;
    txtGainLossInPoints.text = QStringLiteral("Gain / Loss Points");
    txtGainLossInProcent.text = QStringLiteral("Gain / Loss %");
    txtPositionRemarks.text = QStringLiteral("Trade remarks");
    txtPositionRemarks.enabled = false;
    // These run last, so they override the close fields that chkConfirmClosePosition_Click may
    // have just enabled through EnableCloseFieldsIfNotClosed.
    EnableOpenPositionFields(false);
    EnableClosePositionFields(false);
}

void PortfolioJournal::cmdClearLog_Click() {
    // Empties only the grid; the file is changed only on a later save.
    clearPositionLog(MSFGPositionLog);
}

void PortfolioJournal::cmdSavePositionLog_Click() {
    // The account comes from the position tab's selector, so saveLog refuses if the shown log
    // belongs to another account.
    saveLog(Log::Positions, txtSelectAccountNamePosition.text);
}

void PortfolioJournal::cmdLoadPositionLog_Click() {
    if (loadLog(Log::Positions)) txtSelectAccountNamePosition.text = txtAccountName.text;
}

// These helpers set a box and then run its handler, just as a real click would.
void PortfolioJournal::setOpenPositionTicked(bool ticked) {
    chkConfirmOpenPosition.ticked = ticked;
    chkConfirmOpenPosition_Click();
}

void PortfolioJournal::setClosePositionTicked(bool ticked) {
    chkConfirmClosePosition.ticked = ticked;
    chkConfirmClosePosition_Click();
}

// Returns an empty string when an open can be booked, otherwise the message to show. Amounts must
// pass isAmount, and the free-text fields must be storable in a journal cell.
QString PortfolioJournal::openPositionProblem() const {
    if (savingFolder().isEmpty()) return kNoFolder;
    const QString& account = txtSelectAccountNamePosition.text;
    if (!isBareAccountName(account) || !isJournalCellText(account))
        return QStringLiteral("Select the position's account; nothing was booked");
    const QString& type = txtPositionsTypeOfTransaction.text;
    if (type != kLongTrade && type != kShortTrade) return kOpenValues;
    for (const TextBox* box : {&txtPositionNumberOfShares, &txtPositionOpenPricePerShare,
                               &txtPositionEntryCommission, &txtPositionTotalOpenCost})
        if (!isAmount(box->text)) return kOpenValues;
    for (const TextBox* box : {&txtPositionTickerName, &txtPositionOpenDate, &txtPositionRemarks})
        if (!isJournalCellText(box->text)) return kOpenValues;
    return {};
}

// Like openPositionProblem, but it also checks the close amounts and requires the shown position
// log to belong to the account, because the close rewrites a row of that grid.
QString PortfolioJournal::closePositionProblem() const {
    if (savingFolder().isEmpty()) return kNoFolder;
    const QString& account = txtSelectAccountNamePosition.text;
    if (!isBareAccountName(account) || !isJournalCellText(account))
        return QStringLiteral("Select the position's account; nothing was booked");
    const QString& type = txtPositionsTypeOfTransaction.text;
    if (type != kLongTrade && type != kShortTrade) return kCloseValues;
    for (const TextBox* box :
         {&txtPositionNumberOfShares, &txtPositionTotalOpenCost, &txtPositionClosePricePerShare,
          &txtPositionExitCommission, &txtPositionTotalCloseAmount})
        if (!isAmount(box->text)) return kCloseValues;
    for (const TextBox* box : {&txtPositionTickerName, &txtPositionOpenDate, &txtPositionOpenPricePerShare,
                               &txtPositionEntryCommission, &txtPositionCloseDate, &txtPositionRemarks})
        if (!isJournalCellText(box->text)) return kCloseValues;
    // Without this, a row loaded from one account's log could be closed and saved under another
    // account's name.
    if (positionLogAccount_ != account)
        return QStringLiteral("The position log shown is not the one of account ") + account +
               QStringLiteral("; load it and double-click the position to close it");
    return {};
}

// Finds the grid row that an open or close will write, or returns -1 and sets problem. The
// placeholder means a new row for an open and is refused for a close.
int PortfolioJournal::resolvePositionRow(bool forOpen, QString& problem) const {
    const QString& text = txtPositionNumber.text;
    const FlexGrid& grid = MSFGPositionLog;
    if (text == kPositionNumber) {
        if (forOpen) return firstRowAfterEntries(grid);
        problem = QStringLiteral("No position to close: double-click the position's row first");
        return -1;
    }
    bool ok = false;
    const double number = vb::toNumber(text, &ok);
    // The number must be a whole row index from 1 to rows-1. With 6 rows, "3" gives row 3; "0",
    // "6" and "2.5" are refused, since 2.5 rounds half-even to 2.
    if (!ok || number != vb::roundHalfEven(number) || number < 1 || number > grid.rows() - 1) {
        problem = QStringLiteral("The position number does not name a row of the position log");
        return -1;
    }
    const int row = static_cast<int>(number);
    // An open may only take a row that is empty in every column, so a booked position is never
    // overwritten.
    if (forOpen) {
        for (int col = 0; col < grid.cols(); ++col)
            if (!grid.text(row, col).isEmpty()) {
                problem = QStringLiteral("Position") + vb::str(row) +
                          QStringLiteral(" is taken; press New to open another position");
                return -1;
            }
        return row;
    }
    // A close needs a booked row whose account cell matches the selected account.
    if (grid.text(row, PosNumber).isEmpty() ||
        grid.text(row, PosAccount) != txtSelectAccountNamePosition.text) {
        problem = QStringLiteral("Position") + vb::str(row) + QStringLiteral(" is no position of account ") +
                  txtSelectAccountNamePosition.text;
        return -1;
    }
    return row;
}

// Takes the typed number, or nextFreeRow when the placeholder is shown, and writes it back into
// the box so the form shows the row used.
int PortfolioJournal::PositionRowNumber() {
    int number;
    if (txtPositionNumber.text != kPositionNumber)
        number = static_cast<int>(vb::toNumber(txtPositionNumber.text));
    else
        number = nextFreeRow(MSFGPositionLog);
    txtPositionNumber.text = vb::str(number);
    // Grows the grid by one row when the number reaches past the last row; for example, with 10
    // rows, row 10 makes it 11.
    if (MSFGPositionLog.rows() <= number) MSFGPositionLog.setRows(MSFGPositionLog.rows() + 1);
    return number;
}

// Does nothing unless the box was just ticked on an unconfirmed open; unticking, or a position
// already confirmed, leaves everything as it is.
void PortfolioJournal::chkConfirmOpenPosition_Click() {
    if (!chkConfirmOpenPosition.ticked || chkConfirmOpenPosition.caption != kNotConfirmed) return;
    QString problem = openPositionProblem();
    const QString account = txtSelectAccountNamePosition.text;
    // The new position goes into the account's own logs, after what is booked there already.
    if (problem.isEmpty() && (!holdLogOf(Log::Positions, account) || !holdLogOf(Log::Cash, account)))
        problem = QStringLiteral("The logs of account ") + account +
                  QStringLiteral(" could not be read; nothing was booked");
    // Only the problem text is used here; the row itself is chosen later by PositionRowNumber.
    if (problem.isEmpty()) resolvePositionRow(true, problem);
    if (!problem.isEmpty()) {
        // Unticking and calling the handler again returns at once through the early check; then
        // the problem is shown and nothing is booked.
        chkConfirmOpenPosition.ticked = false;
        chkConfirmOpenPosition_Click();
        return refuse(problem);
    }
    // The caption is set before the row is written, so the row's open-confirmed cell records it.
    chkConfirmOpenPosition.caption = kConfirmed;
    EnablePositionIdentityFields(false);
    EnableOpenPositionFields(false);
    EnableClosePositionFields(true);
    const int row = PositionRowNumber();
    WritePositionLogRow(row);
    // The cash booking reads its date and amount from the row just written, which is why the row
    // must be written first.
    BookPositionTransaction(QStringLiteral("OpenTransaction"), MSFGPositionLog.text(row, PosType), row);
}

void PortfolioJournal::chkConfirmClosePosition_Click() {
    // Booking to the account log is allowed only while both the open and the close boxes are
    // ticked.
    cmdBookPositionToAccountLogEnabled = chkConfirmClosePosition.ticked && chkConfirmOpenPosition.ticked;
    // Books a close only on a fresh tick of an unconfirmed close; the checks match the open path
    // but only the cash log is taken over, since closePositionProblem already required the
    // position log to belong to the account.
    if (chkConfirmClosePosition.ticked && chkConfirmClosePosition.caption == kNotConfirmed) {
        QString problem = closePositionProblem();
        const QString account = txtSelectAccountNamePosition.text;
        if (problem.isEmpty() && !holdLogOf(Log::Cash, account))
            problem = QStringLiteral("The cash log of account ") + account +
                      QStringLiteral(" could not be read; nothing was booked");
        if (problem.isEmpty()) resolvePositionRow(false, problem);
        if (!problem.isEmpty()) {
            // The same untick-and-recall pattern as the open path: the recall skips the booking
            // and just refreshes the button and fields.
            chkConfirmClosePosition.ticked = false;
            chkConfirmClosePosition_Click();
            return refuse(problem);
        }
        chkConfirmClosePosition.caption = kConfirmed;
        EnableClosePositionFields(false);
        txtPositionRemarks.enabled = false;
        const int row = PositionRowNumber();
        WritePositionLogRow(row);
        BookPositionTransaction(QStringLiteral("CloseTransaction"), MSFGPositionLog.text(row, PosType), row);
    }
    // Runs on every click, so unticking an unconfirmed close makes its fields editable again.
    EnableCloseFieldsIfNotClosed();
}

// Writes the form into one position row and saves the position log at once.
void PortfolioJournal::WritePositionLogRow(int row) {
    FlexGrid& grid = MSFGPositionLog;
    // The list order sets the column order: cell i goes into column i, starting with the position
    // number.
    const QStringList cells = {vb::cstr(row),
                               txtSelectAccountNamePosition.text,
                               txtPositionTickerName.text,
                               txtPositionsTypeOfTransaction.text,
                               txtPositionNumberOfShares.text,
                               txtPositionOpenDate.text,
                               txtPositionOpenPricePerShare.text,
                               txtPositionEntryCommission.text,
                               txtPositionTotalOpenCost.text,
                               chkConfirmOpenPosition.caption,
                               txtPositionCloseDate.text,
                               txtPositionClosePricePerShare.text,
                               txtPositionExitCommission.text,
                               txtPositionTotalCloseAmount.text,
                               chkConfirmClosePosition.caption};
    for (int col = 0; col < cells.size(); ++col)
        writeJournalCell(grid, row, col, cells[col]);
    // Gain and loss stay 0 until the close is ticked; after that they come from gainLoss on the
    // parsed open cost and close amount.
    if (!chkConfirmClosePosition.ticked) {
        writeJournalCell(grid, row, PosGainLossPoints, QStringLiteral("0"));
        writeJournalCell(grid, row, PosGainLossPercent, QStringLiteral("0"));
    } else {
        double open = 0;
        double close = 0;
        parseAmount(txtPositionTotalOpenCost.text, open);
        parseAmount(txtPositionTotalCloseAmount.text, close);
        const GainLoss result = gainLoss(txtPositionsTypeOfTransaction.text, open, close);
        // Each result field updates the form only when gainLoss set it; otherwise the row keeps
        // whatever the form shows.
        if (result.pointsSet) txtGainLossInPoints.text = result.points;
        if (result.percentSet) txtGainLossInProcent.text = result.percent;
        writeJournalCell(grid, row, PosGainLossPoints, txtGainLossInPoints.text);
        writeJournalCell(grid, row, PosGainLossPercent, txtGainLossInProcent.text);
    }
    writeJournalCell(grid, row, PosRemarks, txtPositionRemarks.text);
    // The save goes through saveLog, so it is refused if the shown log belongs to another account;
    // the row then stays only in the grid.
    cmdSavePositionLog_Click();
}

// Adds one cash row for an open or close, based on the trade type, and saves the cash log under
// the position's account.
void PortfolioJournal::BookPositionTransaction(const QString& kind, const QString& type, int positionRow) {
    const FlexGrid& pos = MSFGPositionLog;
    FlexGrid& cash = MSFGAccountLog;
    const int row = nextFreeRow(cash);
    const bool open = kind == QLatin1String("OpenTransaction");
    const bool close = kind == QLatin1String("CloseTransaction");
    const QString openCost = pos.text(positionRow, PosTotalOpenCost);
    const QString closeAmount = pos.text(positionRow, PosTotalCloseAmount);
    QString date;
    QString amount;
    QString remark;
    // Long open pays the open cost as a negative amount, long close receives the close amount,
    // short open receives the open cost, and short close pays the close amount as a negative
    // amount; for example, a long open costing 1011 books -1011.
    if (open && type == kLongTrade) {
        date = pos.text(positionRow, PosOpenDate);
        amount = negatedAmount(openCost);
        remark = QStringLiteral("Long Position Opened");
    } else if (close && type == kLongTrade) {
        date = pos.text(positionRow, PosCloseDate);
        amount = closeAmount;
        remark = QStringLiteral("Long Position Closed");
    } else if (open && type == kShortTrade) {
        date = pos.text(positionRow, PosOpenDate);
        amount = openCost;
        remark = QStringLiteral("Short Position Opened");
    } else if (close && type == kShortTrade) {
        date = pos.text(positionRow, PosCloseDate);
        amount = negatedAmount(closeAmount);
        remark = QStringLiteral("Short Position Closed");
    }
    // For a kind or type outside these four cases no row is written, but the balance is still
    // recalculated and the log saved.
    if (!remark.isEmpty()) {
        writeJournalCell(cash, row, CashDate, date);
        writeJournalCell(cash, row, CashAmount, amount);
        writeJournalCell(cash, row, CashRemarks, remark);
    }
    balanceChanged();
    const QString account = txtSelectAccountNamePosition.text;
    // The account tab follows the booked account, so its selector shows the log that was just
    // changed.
    cboSelectAccountNameAccount.text = account;
    // The cash grid is owned by the account only after the save succeeds.
    if (ExportPortfolioGrid(cash, cashLogPath(savingFolder(), account))) cashLogAccount_ = account;
}

// Loads a booked position into the entry fields so it can be closed. Row 0 is the header and only
// beeps; rows outside the grid are ignored.
void PortfolioJournal::MSFGPositionLog_DblClick(int row) {
    FlexGrid& grid = MSFGPositionLog;
    if (row == 0) {
        platform::beep();
        return;
    }
    if (row < 0 || row >= grid.rows()) return;
    // A row without a position number holds no booked position.
    if (grid.text(row, PosNumber).isEmpty()) {
        refuse(QStringLiteral("No position"));
        return;
    }
    auto cell = [&](int col) { return grid.text(row, col); };
    txtPositionNumber.text = cell(PosNumber);
    // The setup tab follows too, which also changes its profile file name.
    setAccountName(cell(PosAccount));
    // The position is booked into its own account, whatever account the entry showed before.
    txtSelectAccountNamePosition.text = cell(PosAccount);
    txtPositionTickerName.text = cell(PosTicker);
    txtPositionsTypeOfTransaction.text = cell(PosType);
    txtPositionNumberOfShares.text = cell(PosShares);
    txtPositionOpenDate.text = cell(PosOpenDate);
    txtPositionOpenPricePerShare.text = cell(PosOpenPrice);
    txtPositionEntryCommission.text = cell(PosEntryCommission);
    txtPositionTotalOpenCost.text = cell(PosTotalOpenCost);
    chkConfirmOpenPosition.caption = cell(PosOpenConfirmed);
    txtPositionCloseDate.text = cell(PosCloseDate);
    txtPositionClosePricePerShare.text = cell(PosClosePrice);
    txtPositionExitCommission.text = cell(PosExitCommission);
    txtPositionTotalCloseAmount.text = cell(PosTotalCloseAmount);
    chkConfirmClosePosition.caption = cell(PosCloseConfirmed);
    txtGainLossInPoints.text = cell(PosGainLossPoints);
    txtGainLossInProcent.text = cell(PosGainLossPercent);
    txtPositionRemarks.text = cell(PosRemarks);
    // The close fields reopen only if the loaded position has no confirmed close.
    EnableCloseFieldsIfNotClosed();
}

// Computes a total from the share count, the given price and the commission using the formula
// passed in; if any of the three does not parse, it refuses and leaves the total as it was.
void PortfolioJournal::calculateTotal(const TextBox& price, const TextBox& commission, TextBox& total,
                                      QString (*formula)(double, double, double), const QString& problem) {
    double shares = 0;
    double perShare = 0;
    double fee = 0;
    if (!parseAmount(txtPositionNumberOfShares.text, shares) || !parseAmount(price.text, perShare) ||
        !parseAmount(commission.text, fee)) {
        refuse(problem);
        return;
    }
    total.text = formula(shares, perShare, fee);
}

void PortfolioJournal::cmdCalculateTotalOpenCost_Click() {
    calculateTotal(txtPositionOpenPricePerShare, txtPositionEntryCommission, txtPositionTotalOpenCost,
                   totalOpenCost, kOpenValues);
}

void PortfolioJournal::cmdCalculateTotalCloseAmount_Click() {
    calculateTotal(txtPositionClosePricePerShare, txtPositionExitCommission, txtPositionTotalCloseAmount,
                   totalCloseAmount, kCloseValues);
}

// The open fields and remarks open only once a valid trade type is chosen.
void PortfolioJournal::txtPositionsTypeOfTransaction_Click() {
    const QString& type = txtPositionsTypeOfTransaction.text;
    if (type != kLongTrade && type != kShortTrade) return;
    EnableOpenPositionFields(true);
    txtPositionRemarks.enabled = true;
}

void PortfolioJournal::txtPositionRemarks_Change() {
    // Commas are turned into spaces as the trader types, so remarks do not trip the journal cell
    // checks.
    txtPositionRemarks.text.replace(QLatin1Char(','), QLatin1Char(' '));
}

void PortfolioJournal::txtPositionRemarks_Click() {
    // Clears only the placeholder, which is 13 characters long, so a real remark is kept when the
    // box is clicked.
    if (txtPositionRemarks.text.left(13) == QLatin1String("Trade remarks")) txtPositionRemarks.text.clear();
}

// Clears a value box on click so a placeholder such as "Share price" does not have to be deleted
// by hand.
void PortfolioJournal::positionValueBox_Click(TextBox& box) {
    box.text.clear();
}

// ---------------------------------------------------------------- Account tab

void PortfolioJournal::setCashTransactionTicked(bool ticked) {
    chkConfirmCashTransaction.ticked = ticked;
    chkConfirmCashTransaction_Click();
}

// True only for a ticked box with a valid account, a parseable amount, and a date and remarks that
// are storable in a journal cell.
bool PortfolioJournal::ValidateCashTransaction() {
    const QString& account = cboSelectAccountNameAccount.text;
    return chkConfirmCashTransaction.ticked && isBareAccountName(account) && isJournalCellText(account) &&
           isAmount(txtAddWithdrawAmount.text) && isJournalCellText(txtCashTransactionDate.text) &&
           isJournalCellText(txtCashTransactionRemarks.text);
}

// Books a cash transaction at once when the box is ticked: it checks the entry, the folder and the
// account's cash log, then adds the row and saves.
void PortfolioJournal::chkConfirmCashTransaction_Click() {
    // The add button is enabled only for the time of the booking and is disabled again on every
    // path out.
    cmdAddWithdrawCashEnabled = false;
    QString problem;
    if (!ValidateCashTransaction())
        problem = kCashData;
    else if (savingFolder().isEmpty())
        problem = kNoFolder;
    else if (!holdLogOf(Log::Cash, cboSelectAccountNameAccount.text))
        problem = QStringLiteral("The cash log of account ") + cboSelectAccountNameAccount.text +
                  QStringLiteral(" could not be read; nothing was booked");
    if (!problem.isEmpty()) {
        // On failure the box is unticked directly, without re-running this handler.
        chkConfirmCashTransaction.ticked = false;
        return refuse(problem);
    }
    cmdAddWithdrawCashEnabled = true;
    AddCashLogRow();
    cmdSaveAccountLog_Click();
    // The box is unticked after each booking, so every transaction needs a fresh tick.
    chkConfirmCashTransaction.ticked = false;
    cmdAddWithdrawCashEnabled = false;
}

void PortfolioJournal::AddCashLogRow() {
    // The entry goes into the first free row and the balance is recalculated afterwards.
    const int row = nextFreeRow(MSFGAccountLog);
    writeJournalCell(MSFGAccountLog, row, CashDate, txtCashTransactionDate.text);
    writeJournalCell(MSFGAccountLog, row, CashAmount, txtAddWithdrawAmount.text);
    writeJournalCell(MSFGAccountLog, row, CashRemarks, txtCashTransactionRemarks.text);
    balanceChanged();
}

// Sets the placeholders; the click handlers below clear them again.
void PortfolioJournal::cmdNewAccountDefaults_Click() {
    txtCashTransactionDate.text = QStringLiteral("Date");
    txtAddWithdrawAmount.text = QStringLiteral("Amount");
    txtCashTransactionRemarks.text = QStringLiteral("Transaction remarks");
    chkConfirmCashTransaction.ticked = false;
}

void PortfolioJournal::cmdSaveAccountLog_Click() {
    // Saves under the account tab's selector; saveLog refuses if the grid belongs to another
    // account.
    saveLog(Log::Cash, cboSelectAccountNameAccount.text);
}

void PortfolioJournal::cmdLoadAccountLog_Click() {
    if (loadLog(Log::Cash)) cboSelectAccountNameAccount.text = txtAccountName.text;
}

void PortfolioJournal::cmdClearAccountLog_Click() {
    // Empties only the grid; the file changes only on a later save.
    clearCashLog(MSFGAccountLog);
}

void PortfolioJournal::txtCashTransactionDate_Click() {
    txtCashTransactionDate.text.clear();
}

void PortfolioJournal::txtAddWithdrawAmount_Click() {
    txtAddWithdrawAmount.text.clear();
}

void PortfolioJournal::txtCashTransactionRemarks_Change() {
    // Same comma removal as the position remarks.
    txtCashTransactionRemarks.text.replace(QLatin1Char(','), QLatin1Char(' '));
}

void PortfolioJournal::txtCashTransactionRemarks_Click() {
    // The placeholder is 19 characters long, so only it is cleared on click.
    if (txtCashTransactionRemarks.text.left(19) == QLatin1String("Transaction remarks"))
        txtCashTransactionRemarks.text.clear();
}

// The two selectors are kept in step, and choosing an account in either one loads both of its
// logs.
void PortfolioJournal::cboSelectAccountNameAccount_Click() {
    txtSelectAccountNamePosition.text = cboSelectAccountNameAccount.text;
    loadChosenAccount(cboSelectAccountNameAccount.text);
}

void PortfolioJournal::txtSelectAccountNamePosition_Click() {
    cboSelectAccountNameAccount.text = txtSelectAccountNamePosition.text;
    loadChosenAccount(txtSelectAccountNamePosition.text);
}

// Loads both logs of the chosen account. An import that fails on an existing file leaves that
// grid's owner unchanged, so saveLog keeps refusing to write it under the new name.
void PortfolioJournal::loadChosenAccount(const QString& name) {
    if (!requireSavingFolder() || !requireAccount(name)) return;
    // A chosen account whose log is missing shows an empty log, so that nothing of the account
    // shown before can be saved under its name.
    QString problem;
    for (Log log : {Log::Positions, Log::Cash}) {
        const QString path = logPath(log, name);
        // A missing file makes the import refuse with "Not existing", and holdLogOf then empties
        // the grid for the account.
        if (ImportPortfolioGrid(gridOf(log), path))
            accountOf(log) = name;
        else if (!QFileInfo::exists(path))
            holdLogOf(log, name);
        // The first status that is not the plain import success becomes the problem; this also
        // catches the "Not existing" refusal for a missing log.
        if (problem.isEmpty() && lblUserMessageVSP != QLatin1String("Import data to grid, completed"))
            problem = lblUserMessageVSP;
    }
    // Shows the first problem again, because the second log's messages may have replaced it in the
    // status line.
    if (!problem.isEmpty()) PortfolioMessage(problem);
}

} // namespace portfolio
