/*
 * Builds the command window from the module table: one button per module, placed on a grid by its
 * row and column counted from 1. A button is wired to its module's opener when the table holds
 * one, and is disabled otherwise. The window also gets the standard command buttons and a message
 * label whose click shows or hides the module check list. The table and the launcher opener live
 * in function-local statics, so callers must fill them before the window is built: the constructor
 * reads each opener once and calls the launcher opener during its load. Ticking or unticking a
 * list entry shows or hides the buttons whose listEntry matches it. The selecting_ flag keeps the
 * initial ticking from running that handling once per item.
 */
#include "utilities/commander/frm_pelmora_commander.h"
#include "common/standard_commands.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/named.h"
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
// Function-local static, so setCommanderLauncherOpener works before any window exists; it stays
// empty until set, and the constructor then skips it.
std::function<void()>& launcherOpener() {
    static std::function<void()> open;
    return open;
}
} // namespace

// The order here is the list's row order; SelectModuleListEntries ticks an entry only when some
// module's listEntry equals its text, so these names must match the table's listEntry strings
// exactly.
const char* const frmPelmoraCommander::kModuleListEntries[14] = {
    "Pelmora",          "pelmoraConverter",       "pelmoraMarketViewer", "pelmoraLogger",
    "pelmoraCleaner",   "pelmoraSymbolGenerator", "pelmoraFileRenamer",  "pelmoraQuickChart",
    "pelmoraEditor",    "pelmoraMetaStock",       "pelmoraMailer",       "pelmoraInfo",
    "pelmoraPortfolio", "pelmoraQuintaro"};

// Sixteen modules in a button area of 4 rows by 8 columns; three have a null listEntry, so no list
// entry governs them and their buttons stay visible whatever is ticked. Built once on first call;
// callers fill the open members through the returned reference, and that must happen before a
// frmPelmoraCommander is constructed.
std::vector<CommanderModule>& commanderModules() {
    static std::vector<CommanderModule> modules = {
        {"cmdPelmoraStart",
         "Pelmora",
         "Pelmora - Download Stock, Funds, Indicies etc. Data",
         1,
         1,
         "Pelmora",
         {}},
        {"cmdConvertStart",
         "Converter",
         "pelmoraConverter - Converts Data, Copys Files, Generates Symol Lists etc.",
         1,
         2,
         "pelmoraConverter",
         {}},
        {"cmdPelmoraMarketViewerStart",
         "Market Viewer",
         "pelmoraMarktetViewer - Analyse and display data in spreadsheet form",
         1,
         3,
         "pelmoraMarketViewer",
         {}},
        {"cmdPelmoraLoggerStart",
         "Logger",
         "pelmoraLogger - Automate Tasks, such as automatic logins to email accounts etc.",
         1,
         4,
         "pelmoraLogger",
         {}},
        {"cmdPelmoraCleanerStart",
         "Cleaner",
         "pelmoraCleaner - Delete files and clean folders",
         1,
         5,
         "pelmoraCleaner",
         {}},
        {"cmdPelmoraSymbolGeneratorStart",
         "Symbol Generator",
         "pelmoraSymbolGenerator - Generates tickers and symbols automaticly",
         1,
         6,
         "pelmoraSymbolGenerator",
         {}},
        {"cmdFileRenamerStart",
         "File Renamer",
         "pelmoraFileRenamer - Rename files ",
         1,
         7,
         "pelmoraFileRenamer",
         {}},
        {"cmdPelmoraQuickStart",
         "Quick Chart",
         "pelmoraQuickChart - Browse stock data like pictures",
         1,
         8,
         "pelmoraQuickChart",
         {}},
        {"cmdPelmoraEditor", "Editor", "pelmoraEditor - Edit, Split etc .Data", 2, 1, "pelmoraEditor", {}},
        {"cmdPelmoraMetaStockConverter",
         "MetaStock Convertor",
         "pelmoraMetaStockConverter - Convert stock data into the MetaStock format",
         2,
         2,
         "pelmoraMetaStock",
         {}},
        {"cmdpelmoraMailer",
         "Mailer",
         "pelmoraMailer - Send emails to your friends",
         2,
         4,
         "pelmoraMailer",
         {}},
        {"cmdPelmoraDataGenerator",
         "Data Generator",
         "pelmoraDataGenerator - Generates randomized stock data automaticly",
         2,
         6,
         nullptr,
         {}},
        {"cmdPelmoraWord",
         "Word",
         "pelmoraWord - Richt text editor, load and save all files you want",
         2,
         7,
         nullptr,
         {}},
        {"cmdPelmoraInfo",
         "Info",
         "pelmoraInfo - Access in deepth information about companies, tickers etc.",
         3,
         1,
         "pelmoraInfo",
         {}},
        {"cmdPelmoraPortfolio", "Portfolio", "pelmoraPortfolio - Portfolio Manager", 3, 2, nullptr, {}},
        {"cmdQuintaro",
         "Quintaro",
         "pelmoraQuintaro - Charting and Trading System",
         4,
         1,
         "pelmoraQuintaro",
         {}},
    };
    return modules;
}

// Replaces any earlier opener; only windows constructed afterwards call the new one.
void setCommanderLauncherOpener(std::function<void()> open) {
    launcherOpener() = std::move(open);
}

frmPelmoraCommander::frmPelmoraCommander() {
    setObjectName(QStringLiteral("frmPelmoraCommander"));
    auto* grid = new QGridLayout(this);
    for (const CommanderModule& m : commanderModules()) {
        auto* b = named<QPushButton>(this, m.name, m.caption);
        b->setToolTip(QString::fromLatin1(m.tooltip));
        b->setMinimumSize(84, 64);
        // Table positions count from 1 and grid cells from 0, so row 1 column 1 lands in cell
        // (0,0); modules fill grid rows 0 to 3, leaving row 4 empty above the command buttons.
        grid->addWidget(b, m.row - 1, m.column - 1);
        if (m.open) {
            // The lambda and connection hold a copy of the opener taken now, so changing the
            // table's opener after construction does not reach this button.
            const std::function<void()> open = m.open;
            // Only this module shows a notice first, and it opens once the message box call
            // returns.
            if (QLatin1String(m.name) == QLatin1String("cmdPelmoraMetaStockConverter")) {
                connect(b, &QPushButton::clicked, this, [open] {
                    dialogs().messageBox(
                        QStringLiteral(
                            "We are looking for a programmer who can supply a module that converts ASCII "
                            "quotes into the MetaStock format. Please contact support@pelmora.example or "
                            "info@pelmora.example."),
                        MsgButtons::OkOnly, MsgIcon::None, QStringLiteral("Pelmora"));
                    open();
                });
            } else {
                connect(b, &QPushButton::clicked, this, open);
            }
        } else {
            b->setEnabled(false); // the module is not part of the suite yet
        }
        // Every module button, enabled or not, is kept for button() lookups; the standard command
        // buttons are not.
        moduleButtons_.push_back(b);
    }
    const StandardCommands commands(this, CommandToolTips::Usual);
    cmdAboutVC = commands.make(StandardCommand::About, "cmdAboutVC");
    const auto helpNotice = [] {
        dialogs().messageBox(
            QStringLiteral(
                "NOTE: Currently we do not monitor this help function frequently. Instead use "
                "support@pelmora.example or info@pelmora.example to send us comments and questions. "
                "Use both email to send a message, in order to make sure it makes it through to us "
                "(SPAM). However you may send your message with this system and obtain your requested "
                "information from us later."),
            MsgButtons::OkOnly, MsgIcon::None, QStringLiteral("Pelmora"));
    };
    cmdHelp = commands.make(StandardCommand::Help, "cmdHelp", {.before = helpNotice});
    cmdCloseAll = commands.make(StandardCommand::CloseAll, "cmdCloseAll", {.toolTip = "Close all modules"});
    cmdExit = commands.make(StandardCommand::Cancel, "cmdExit");
    cmdHide = commands.make(StandardCommand::Hide, "cmdHide");
    lblUserMessageConverterModule =
        named<QLabel>(this, "lblUserMessageConverterModule", "No Message - System Ready");
    lblUserMessageConverterModule->setToolTip(
        QStringLiteral("User Message Window. Shows Status, Tasks And Errors"));
    lblUserMessageConverterModule->setFrameShape(QFrame::Box);
    // A label emits no click signal, so this filter routes its mouse presses to
    // lblUserMessageConverterModule_Click.
    lblUserMessageConverterModule->installEventFilter(this);
    lstCommander = named<QListWidget>(this, "lstCommander");
    for (const char* entry : kModuleListEntries) {
        auto* item = new QListWidgetItem(QString::fromLatin1(entry), lstCommander);
        // Checkable, so ticking an entry raises itemChanged, which drives button visibility;
        // entries start unticked until SelectModuleListEntries runs.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Stays hidden until the message label is clicked.
    lstCommander->hide();

    // Command buttons sit below the module area: row 5 holds only cmdHide under the last module
    // column, row 6 the other commands, and row 7 the list under the message label.
    grid->addWidget(cmdHide, 5, 7);
    grid->addWidget(cmdAboutVC, 6, 0);
    grid->addWidget(cmdHelp, 6, 1);
    grid->addWidget(lblUserMessageConverterModule, 6, 2, 1, 4);
    grid->addWidget(lstCommander, 7, 2, 1, 4);
    grid->addWidget(cmdCloseAll, 6, 6);
    grid->addWidget(cmdExit, 6, 7);

    connect(lstCommander, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Skipped while SelectModuleListEntries ticks entries, since each setCheckState there
        // raises itemChanged; the constructor runs the click handling once afterwards.
        if (selecting_) return;
        // The changed entry is made current because lstCommander_Click acts on the current item,
        // not on the one passed in.
        lstCommander->setCurrentItem(item);
        lstCommander_Click();
    });

    // Load.
    setWindowTitle(QStringLiteral("pelmoraCommander"));
    // The launcher opens during construction, before the module list is ticked.
    if (launcherOpener()) launcherOpener()();
    SelectModuleListEntries();
    // After the loop the last row is current, so only that entry's state is applied here; the
    // other buttons keep their default visibility, which agrees because every governed entry was
    // just ticked.
    lstCommander_Click();
}

// Linear search over module buttons by object name; nullptr for any other name, including the
// standard command buttons.
QPushButton* frmPelmoraCommander::button(const char* name) const {
    for (QPushButton* b : moduleButtons_)
        if (b->objectName() == QLatin1String(name)) return b;
    return nullptr;
}

// Ticks each entry that some module's listEntry names and never unticks one; with the table as
// built, that is thirteen of the fourteen entries.
void frmPelmoraCommander::SelectModuleListEntries() {
    selecting_ = true;
    for (int i = 0; i < lstCommander->count(); ++i) {
        QListWidgetItem* item = lstCommander->item(i);
        // Moves the current row along with the loop, so the last row stays current when it ends.
        lstCommander->setCurrentRow(i);
        bool governs = false;
        for (const CommanderModule& m : commanderModules())
            if (m.listEntry && item->text() == QLatin1String(m.listEntry)) governs = true;
        if (governs) item->setCheckState(Qt::Checked);
    }
    selecting_ = false;
}

// Shows the buttons of every module whose listEntry equals the current entry's text when that
// entry is ticked, and hides them when not; an entry no module names changes nothing.
void frmPelmoraCommander::lstCommander_Click() {
    QListWidgetItem* item = lstCommander->currentItem();
    if (!item) return;
    const bool ticked = item->checkState() == Qt::Checked;
    for (const CommanderModule& m : commanderModules()) {
        if (!m.listEntry || item->text() != QLatin1String(m.listEntry)) continue;
        if (QPushButton* b = button(m.name)) b->setVisible(ticked);
    }
}

void frmPelmoraCommander::lblUserMessageConverterModule_Click() {
    // Each click flips the list between shown and hidden; it starts hidden.
    ModuleListShown = !ModuleListShown;
    lstCommander->setVisible(ModuleListShown);
}

bool frmPelmoraCommander::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblUserMessageConverterModule && event->type() == QEvent::MouseButtonPress)
        lblUserMessageConverterModule_Click();
    // Returns the base filter's result, so the press still reaches the label after the toggle.
    return QWidget::eventFilter(watched, event);
}

// Shows and raises the window Forms::get returns, then hands it back to the caller.
frmPelmoraCommander& showCommander() {
    auto& w = Forms::get<frmPelmoraCommander>();
    w.show();
    w.raise();
    return w;
}
