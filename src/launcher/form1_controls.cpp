// The launcher window's controls: their layout, the rules that bind them to the launcher settings,
// and the copy of the settings into them.
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common/standard_commands.h"
#include "launcher/form1.h"
#include "launcher/launcher_settings.h"
#include "launcher/launcher_startup.h"
#include "launcher/quote_servers.h"
#include "launcher/tick_list_box.h"
#include "platform/control_row.h"
#include "platform/files.h"
#include "platform/named.h"
#include "platform/qb_color.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {
constexpr int16_t kMaxPeriodLength = 32000;

// A whole number as a box shows it: the number-to-text form without its leading blank.
QString bare(double value) {
    return vb::str(value).trimmed();
}

// A window size in twips as pixels. A profile may hold any number: the cast must see one inside
// the range a widget can take.
int twipsToPixels(double twips) {
    return static_cast<int>(std::clamp(twips / kTwipsPerPixel, 0.0, static_cast<double>(QWIDGETSIZE_MAX)));
}

bool fitsInt16(double value) {
    const double rounded = vb::roundHalfEven(value);
    return rounded >= std::numeric_limits<int16_t>::min() && rounded <= std::numeric_limits<int16_t>::max();
}

QStringList numberRange(int from, int to, int step = 1) {
    QStringList list;
    for (int v = from; v <= to; v += step)
        list << QString::number(v);
    return list;
}

enum class NumericRule {
    PeriodLength, // 1 to 32000, clamped with a beep; sets the start date
    AtLeast,      // a number not below `low`
    Range,        // a number from `low` to `high`
    AnyNumber,    // any number that fits
};

struct NumericBinding {
    QComboBox* Form1::*box;
    int16_t LauncherSettings::*variable;
    NumericRule rule;
    double low = 0;
    double high = 0;
};

const NumericBinding kNumericBoxes[] = {
    {&Form1::txtHistoricPeriodeLenght, &LauncherSettings::HistoricPeriodeLenght, NumericRule::PeriodLength},
    {&Form1::txtOutOfUseSymbolesPeriodes, &LauncherSettings::OutOfUseSymbolesPeriodes, NumericRule::AtLeast,
     2},
    {&Form1::txtStartDay, &LauncherSettings::StartDay, NumericRule::Range, 1, 31},
    {&Form1::txtStartMonth, &LauncherSettings::StartMonth, NumericRule::Range, 1, 12},
    {&Form1::txtStartYear, &LauncherSettings::StartYear, NumericRule::AnyNumber},
    {&Form1::txtEndDay, &LauncherSettings::EndDay, NumericRule::Range, 1, 31},
    {&Form1::txtEndMonth, &LauncherSettings::EndMonth, NumericRule::Range, 1, 12},
    {&Form1::txtEndYear, &LauncherSettings::EndYear, NumericRule::AnyNumber},
    {&Form1::txtTimeOutInSecounds, &LauncherSettings::TimeOutInSecounds, NumericRule::AtLeast, 1},
    {&Form1::txtNumberOfRetries, &LauncherSettings::NumberOfRetries, NumericRule::AnyNumber},
};

QScrollArea* scrolled(QWidget* page) {
    auto* area = new QScrollArea;
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}
} // namespace

// ---- building ----

namespace {
QPushButton* button(const char* name, const char* caption) {
    return named(new QPushButton(caption), name);
}
QCheckBox* check(const char* name, const char* caption) {
    return named(new QCheckBox(caption), name);
}
QLabel* label(const char* name, const QString& caption) {
    return named(new QLabel(caption), name);
}
QLineEdit* textBox(const char* name, const QString& text = QString()) {
    auto* box = named(new QLineEdit, name);
    box->setText(text);
    return box;
}
QComboBox* comboBox(const char* name, const QStringList& list) {
    auto* box = named(new QComboBox, name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(list);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    return box;
}
constexpr auto row = &platform::controlRow;
} // namespace

void Form1::buildControls() {
    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    QWidget* downloadButtons = buildDownloadButtons();
    layout->addWidget(buildSymbolListArea(), 1);

    auto* right = new QVBoxLayout;
    lblaDownloadServer = label("lblaDownloadServer", "Active Download Server : ***********");
    right->addWidget(lblaDownloadServer);
    right->addWidget(downloadButtons);
    SSTab1 = named(new QTabWidget, "SSTab1");
    SSTab1->addTab(scrolled(buildDownloadTab()), "Download");
    SSTab1->addTab(scrolled(buildFoldersTab()), "Data Folders");
    SSTab1->addTab(scrolled(buildAfterDownloadTab()), "After Download");
    SSTab1->addTab(scrolled(buildSettingsTab()), "Settings");
    right->addWidget(SSTab1, 1);

    lblProgress = label("lblProgress", "Progress : 000%");
    pbProgressBar = named(new QProgressBar, "pbProgressBar");
    pbProgressBar->setRange(0, 100);
    right->addWidget(row({lblProgress, pbProgressBar}));

    cmdQuintaro = button("cmdQuintaro", "Quintaro");
    cmdSupport = button("cmdSupport", "Support + Suggestions");
    // Made without a parent, as the other buttons here: their rows give them the window.
    const StandardCommands commands(this, nullptr);
    cmdHide = commands.make(StandardCommand::Hide, "cmdHide");
    cmdEndPLM = button("cmdEndPLM", "Bye Bye");
    // The launcher holds the about box itself.
    cmdAboutPLM =
        commands.make(StandardCommand::About, "cmdAboutPLM", {.action = [this] { cmdAboutPLM_Click(); }});
    right->addWidget(row({cmdQuintaro, cmdSupport, cmdHide, cmdEndPLM}));

    lblSendEmailWithOLE = label("lblSendEmailWithOLE", "Contact Us For All Kind Of Topics");
    lblSendEmailWithOLE->setMouseTracking(true);
    lblWebPage = label("lblWebPage", "Visit : " + kHomePage);
    Picture1 = label("Picture1", "Pelmora(R)");
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setCursor(Qt::PointingHandCursor);
    right->addWidget(row({lblSendEmailWithOLE, lblWebPage}));
    Label2 = label("Label2", "Visit the official Pelmora web page for news and updates : " + kHomePage);
    Label2->setWordWrap(true);
    right->addWidget(row({cmdAboutPLM, Picture1}));
    right->addWidget(Label2);
    layout->addLayout(right, 2);
    setCentralWidget(central);

    for (QWidget* clickable : std::initializer_list<QWidget*>{
             lblOriginalDownLoadFilePath, lblModifedOriginalDownLoadFilePath, lbltxtHistoricDataFolder,
             lblSingleTicker, lblWebPage, Label2, lblSendEmailWithOLE, txtOriginalDownLoadFilePath,
             txtModifedOriginalDownLoadFilePath, txtHistoricDataFolder, txtSymboleListFileName,
             txtAddDeleteSymbole, Picture1, Picture2, lstSymboleListe->viewport(), txtGIM->viewport()})
        clickable->installEventFilter(this);

    connect(cmdQuintaro, &QPushButton::clicked, this, &Form1::cmdQuintaro_Click);
    connect(cmdSupport, &QPushButton::clicked, this, &Form1::cmdSupport_Click);
    connect(cmdEndPLM, &QPushButton::clicked, this, &Form1::cmdEndPLM_Click);
    connect(cmdLoadSymboleList, &QPushButton::clicked, this, &Form1::cmdLoadSymboleList_Click);
    connect(cmdSaveSymbolListSecoundChange, &QPushButton::clicked, this,
            &Form1::cmdSaveSymbolListSecoundChange_Click);
    connect(cmdSaveSymboleList, &QPushButton::clicked, this, &Form1::cmdSaveSymboleList_Click);
    connect(cmdAddSymbole, &QPushButton::clicked, this, &Form1::cmdAddSymbole_Click);
    connect(cmdDeleteSymbole, &QPushButton::clicked, this, &Form1::cmdDeleteSymbole_Click);
    connect(cmdSelectAll, &QPushButton::clicked, this, &Form1::cmdSelectAll_Click);
    connect(cmdSelectNone, &QPushButton::clicked, this, &Form1::cmdSelectNone_Click);
    connect(lstSymboleListe, &QListWidget::itemClicked, this, &Form1::lstSymboleListe_Click);
    connect(cmdSaveSettingsPLM, &QPushButton::clicked, this, &Form1::SaveSettingProfile);
    connect(cmdLoadSettingsPLM, &QPushButton::clicked, this, &Form1::cmdLoadSettingsPLM_Click);
    connect(cmdLoadDefaultSettingsPLM, &QPushButton::clicked, this, &Form1::LoadDefaultSettings);
    connect(cmdSelectActiveProfilePLM, &QPushButton::clicked, this, &Form1::SelectActiveProfile);
    connectDownloadControls();
    connect(cmdDownloadFundamentals, &QPushButton::clicked, this, &Form1::cmdDownloadFundamentals_Click);
}

QWidget* Form1::buildSymbolListArea() {
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    lstSymboleListe = named(new TickListBox, "lstSymboleListe");
    lstSymboleListe->setToolTip(
        "Symbol Window, Shows All Symbols Loaded From The Symbol File. Tick Or UnTick Symbols "
        "For Download Activation. Double Click List To Set Font  & Colors");
    layout->addWidget(lstSymboleListe, 1);
    lblSingleTicker = label("lblSingleTicker", "Symbol");
    txtAddDeleteSymbole = textBox("txtAddDeleteSymbole", "ABCDEFGH");
    layout->addWidget(row({lblSingleTicker, txtAddDeleteSymbole}));
    cmdAddSymbole = button("cmdAddSymbole", "Add Symbol");
    cmdDeleteSymbole = button("cmdDeleteSymbole", "Delete Symbol");
    cmdSelectAll = button("cmdSelectAll", "Select All");
    cmdSelectNone = button("cmdSelectNone", "Select None");
    cmdLoadSymboleList = button("cmdLoadSymboleList", "Load");
    cmdSaveSymbolListSecoundChange = button("cmdSaveSymbolListSecoundChange", "Save");
    cmdSaveSymboleList = button("cmdSaveSymboleList", "Save Symbol List");
    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdAddSymbole, 0, 0);
    buttons->addWidget(cmdDeleteSymbole, 0, 1);
    buttons->addWidget(cmdSelectAll, 1, 0);
    buttons->addWidget(cmdSelectNone, 1, 1);
    buttons->addWidget(cmdLoadSymboleList, 2, 0);
    buttons->addWidget(cmdSaveSymbolListSecoundChange, 2, 1);
    buttons->addWidget(cmdSaveSymboleList, 3, 0, 1, 2);
    layout->addLayout(buttons);
    txtSymboleListFileName = textBox("txtSymboleListFileName", "Set");
    layout->addWidget(txtSymboleListFileName);
    return area;
}

QWidget* Form1::buildDownloadTab() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    txtStartDay = comboBox("txtStartDay", numberRange(1, 31));
    txtStartMonth = comboBox("txtStartMonth", numberRange(1, 12));
    txtStartYear = comboBox("txtStartYear", numberRange(1901, 2100));
    lblStartDate = label("lblStartDate", "Start Date (D / M / Y)");
    form->addRow(lblStartDate, row({txtStartDay, txtStartMonth, txtStartYear}));
    txtEndDay = comboBox("txtEndDay", numberRange(1, 31));
    txtEndMonth = comboBox("txtEndMonth", numberRange(1, 12));
    txtEndYear = comboBox("txtEndYear", numberRange(1901, 2100));
    chkAutoEndDay = check("chkAutoEndDay", "Auto End Day - 1");
    form->addRow("End Date (D / M / Y)", row({txtEndDay, txtEndMonth, txtEndYear, chkAutoEndDay}));
    txtHistoricPeriodeLenght =
        comboBox("txtHistoricPeriodeLenght", numberRange(1, 365) + numberRange(400, 50000, 100));
    form->addRow("Historic Periode Length", txtHistoricPeriodeLenght);
    chkUpDateHistoricDataFolderOnOff = check("chkUpDateHistoricDataFolderOnOff", "Update Historic Data");
    form->addRow(chkUpDateHistoricDataFolderOnOff);
    chkFilterOutOfUseSymboles = check("chkFilterOutOfUseSymboles", "FilterOutOfUseSymbols X Periodes");
    txtOutOfUseSymbolesPeriodes = comboBox("txtOutOfUseSymbolesPeriodes", numberRange(1, 100));
    form->addRow(row({chkFilterOutOfUseSymboles, txtOutOfUseSymbolesPeriodes}));
    txtTimeOutInSecounds = comboBox("txtTimeOutInSecounds", numberRange(1, 100));
    form->addRow("Time Out In Secounds", txtTimeOutInSecounds);
    txtNumberOfRetries = comboBox("txtNumberOfRetries", numberRange(1, 10));
    form->addRow("Number Of Retries", txtNumberOfRetries);
    chkServerI = check("chkServerI", "Server I");
    chkServerII = check("chkServerII", "Server II");
    chkServerIII = check("chkServerIII", "Server III");
    chkServer4 = check("chkServer4", "Server 4");
    form->addRow(row({chkServerI, chkServerII, chkServerIII, chkServer4}));
    chkLoopModeFlag = check("chkLoopModeFlag", "Loop Mode      Loop Cycles Repeats");
    txtLoopCycles = comboBox("txtLoopCycles", numberRange(1, 31));
    form->addRow(row({chkLoopModeFlag, txtLoopCycles}));
    chkRefresh = check("chkRefresh", "Refresh");
    txtRefreshPeriods = comboBox("txtRefreshPeriods", numberRange(1, 10) + numberRange(20, 100, 10));
    form->addRow(row({chkRefresh, txtRefreshPeriods}));
    chkQuickSucessDownloadListOnOff = check("chkQuickSucessDownloadListOnOff", "Speeder");
    form->addRow(row({chkQuickSucessDownloadListOnOff, cmdResetQuickSuccesDownloadList}));
    chkFilterNoDataCntPeriodsOnOff =
        check("chkFilterNoDataCntPeriodsOnOff", "FilterNoDataCounter X Periodes");
    cmbFilterNoDataPeriodsValue = comboBox("cmbFilterNoDataPeriodsValue", numberRange(1, 100));
    form->addRow(row({chkFilterNoDataCntPeriodsOnOff, cmbFilterNoDataPeriodsValue}));
    optRT = named(new QRadioButton("RT"), "optRT");
    optID = named(new QRadioButton("ID"), "optID");
    optMonthly = named(new QRadioButton("Monthly"), "optMonthly");
    optWeekly = named(new QRadioButton("Weekly"), "optWeekly");
    form->addRow(row({optRT, optID, optMonthly, optWeekly}));
    cmdDownloadFundamentals = button("cmdDownloadFundamentals", "Download Fundamentals");
    cmdSetupOwnDataServer = button("cmdSetupOwnDataServer", "Setup Your Own Data Server");
    form->addRow(row({cmdDownloadFundamentals, cmdSetupOwnDataServer}));

    fraQuoteServers = named(new QGroupBox("Quote Server Addresses (http:// or https://)"), "fraQuoteServers");
    auto* servers = new QFormLayout(fraQuoteServers);
    txtServerIAddress = textBox("txtServerIAddress");
    txtServerIIAddress = textBox("txtServerIIAddress");
    txtServerIIIAddress = textBox("txtServerIIIAddress");
    servers->addRow("Server I (and 5)", txtServerIAddress);
    servers->addRow("Server II", txtServerIIAddress);
    servers->addRow("Server III (and 4)", txtServerIIIAddress);
    txtFundamentalsAddress = textBox("txtFundamentalsAddress");
    servers->addRow("Fundamentals (pages under /p/)", txtFundamentalsAddress);
    form->addRow(fraQuoteServers);
    const QuoteServerAddresses addresses = readQuoteServerAddresses();
    txtServerIAddress->setText(addresses.ServerI);
    txtServerIIAddress->setText(addresses.ServerII);
    txtServerIIIAddress->setText(addresses.ServerIII);
    txtFundamentalsAddress->setText(addresses.Fundamentals);
    return page;
}

QWidget* Form1::buildFoldersTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    lblOriginalDownLoadFilePath = label("lblOriginalDownLoadFilePath", "Original Download Data");
    lblModifedOriginalDownLoadFilePath =
        label("lblModifedOriginalDownLoadFilePath", "Modified Download Data");
    lbltxtHistoricDataFolder = label("lbltxtHistoricDataFolder", "Historic Data");
    txtOriginalDownLoadFilePath = textBox("txtOriginalDownLoadFilePath");
    txtModifedOriginalDownLoadFilePath = textBox("txtModifedOriginalDownLoadFilePath");
    txtHistoricDataFolder = textBox("txtHistoricDataFolder");
    cmdSetOriginalDownLoadFilePath = button("cmdSetOriginalDownLoadFilePath", "Select Path");
    cmdsetModifedOriginalDownLoadFilePath = button("cmdsetModifedOriginalDownLoadFilePath", "Select Path");
    cmdSetHistoricDataFolder = button("cmdSetHistoricDataFolder", "Select Path");
    const std::tuple<QLabel*, QLineEdit*, QPushButton*> folders[] = {
        {lblOriginalDownLoadFilePath, txtOriginalDownLoadFilePath, cmdSetOriginalDownLoadFilePath},
        {lblModifedOriginalDownLoadFilePath, txtModifedOriginalDownLoadFilePath,
         cmdsetModifedOriginalDownLoadFilePath},
        {lbltxtHistoricDataFolder, txtHistoricDataFolder, cmdSetHistoricDataFolder}};
    int r = 0;
    for (const auto& [caption, box, select] : folders) {
        grid->addWidget(caption, r, 0);
        grid->addWidget(box, r, 1);
        grid->addWidget(select, r, 2);
        ++r;
    }
    txtFileExtension = comboBox("txtFileExtension",
                                {".csv", ".txt", ".prn", ".xls", ".doc", ".dat", ".wks", ".xlb", ".bak"});
    grid->addWidget(new QLabel("File Extension"), r, 0);
    grid->addWidget(txtFileExtension, r++, 1);
    txtProxySetting = textBox("txtProxySetting");
    txtProxyLogin = textBox("txtProxyLogin");
    txtRemotePort = textBox("txtRemotePort", "If Needed, Specify");
    txtInetProxyPassword = textBox("txtInetProxyPassword");
    // A password is never shown in the clear.
    txtInetProxyPassword->setEchoMode(QLineEdit::Password);
    const std::pair<const char*, QLineEdit*> proxy[] = {{"Proxy", txtProxySetting},
                                                        {"Proxy Login", txtProxyLogin},
                                                        {"Remote Port", txtRemotePort},
                                                        {"Proxy Password", txtInetProxyPassword}};
    for (const auto& [caption, box] : proxy) {
        grid->addWidget(new QLabel(caption), r, 0);
        grid->addWidget(box, r++, 1);
    }
    grid->setRowStretch(r, 1);
    return page;
}

QWidget* Form1::buildAfterDownloadTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    chkDisconnectFromInternetAfterDownloadOnOff =
        check("chkDisconnectFromInternetAfterDownloadOnOff", "Disconnect From Internet After Download");
    chkExecuteCopyFileFunctionAfterDownload =
        check("chkExecuteCopyFileFunctionAfterDownload", "Auto Start Converter After Download");
    chkAutoProgramStartOnOff = check("chkAutoProgramStartOnOff", "Auto Program Start");
    txtAutoStartProgram = textBox("txtAutoStartProgram");
    chkAutoShutDownOnOff = check("chkAutoShutDownOnOff", "Auto Shut Down After All");
    chkAskBeforShutDown = check("chkAskBeforShutDown", "Ask Befor Shut Down");
    chkForceShutDown = check("chkForceShutDown", "Force Shut Down (Auto Close Programs)");
    chkAutoExecuteDownLoader =
        check("chkAutoExecuteDownLoader",
              "Auto Start DownLoader (Meta Stock Converstion, Test Phase) + OT (Test Phase)");
    chkAutoStartDownloadAfterProgramStart =
        check("chkAutoStartDownloadAfterProgramStart", "Auto Start Download after Program Start");
    chkAutoStartMarketViewerOnOff = check("chkAutoStartMarketViewerOnOff", "Auto Start Market Viewer ");
    for (QWidget* w : std::initializer_list<QWidget*>{
             chkAutoStartDownloadAfterProgramStart, chkDisconnectFromInternetAfterDownloadOnOff,
             chkExecuteCopyFileFunctionAfterDownload, chkAutoProgramStartOnOff, txtAutoStartProgram,
             cmdSelectApplicationForAutoLunch, chkAutoShutDownOnOff, chkAskBeforShutDown, chkForceShutDown,
             chkAutoExecuteDownLoader, chkAutoStartMarketViewerOnOff})
        layout->addWidget(w);
    layout->addStretch();
    return page;
}

QWidget* Form1::buildSettingsTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    fraSettingProfile = named(new QGroupBox("Pelmora Setting Profile"), "fraSettingProfile");
    auto* profile = new QGridLayout(fraSettingProfile);
    txtSettingProfilePLM = textBox("txtSettingProfilePLM");
    profile->addWidget(new QLabel("Setting Profile"), 0, 0);
    profile->addWidget(txtSettingProfilePLM, 0, 1, 1, 3);
    cmdSaveSettingsPLM = button("cmdSaveSettingsPLM", "Save Settings");
    cmdLoadSettingsPLM = button("cmdLoadSettingsPLM", "Load Settings");
    cmdLoadDefaultSettingsPLM = button("cmdLoadDefaultSettingsPLM", "Load Defaults");
    cmdSelectActiveProfilePLM = button("cmdSelectActiveProfilePLM", "Select Active Profile");
    profile->addWidget(cmdSaveSettingsPLM, 1, 0);
    profile->addWidget(cmdLoadSettingsPLM, 1, 1);
    profile->addWidget(cmdLoadDefaultSettingsPLM, 1, 2);
    profile->addWidget(cmdSelectActiveProfilePLM, 1, 3);
    layout->addWidget(fraSettingProfile);
    layout->addWidget(buildQuickSetupFrame());

    chkBeepOnOff = check("chkBeepOnOff", "Beep");
    chkErrorBeepOnOff = check("chkErrorBeepOnOff", "ErrorBeep");
    chkInfoMsgBoxAtStartUpOnOff = check("chkInfoMsgBoxAtStartUpOnOff", "Start Up Msg Box");
    layout->addWidget(row({chkBeepOnOff, chkErrorBeepOnOff, chkInfoMsgBoxAtStartUpOnOff}));
    chkHideCommercials = check("chkHideCommercials", "Hide Commercials");
    chkShowDisabldCntrOnOff = check("chkShowDisabldCntrOnOff", "Show Disabled Controls On Off");
    layout->addWidget(row({chkHideCommercials, chkShowDisabldCntrOnOff}));

    chkGeneralMonitorOnOff = check("chkGeneralMonitorOnOff", "General Monitor On Off");
    layout->addWidget(chkGeneralMonitorOnOff);
    txtGIM = named(new QPlainTextEdit, "txtGIM");
    txtGIM->setReadOnly(true);
    txtGIM->setPlainText(
        "Set Monitor On To View Information And\nClick  Download. For Quick IP Information \nClick "
        "into this text box....>CLICK HERE<\nDouble click the to set font size, and color\n");
    layout->addWidget(txtGIM);

    lblCurrentSymbole = named(new QGroupBox("Last Download Data For Symbol : "), "lblCurrentSymbole");
    auto* view = new QVBoxLayout(lblCurrentSymbole);
    auto* options = new QHBoxLayout;
    view->addLayout(options);
    optShowOriginal = named(new QRadioButton("Original"), "optShowOriginal");
    optShowModified = named(new QRadioButton("Modified"), "optShowModified");
    optShowHistoric = named(new QRadioButton("Historic"), "optShowHistoric");
    optShowSequenz = named(new QRadioButton("Sequence (All)"), "optShowSequenz");
    for (QRadioButton* option : {optShowOriginal, optShowModified, optShowHistoric, optShowSequenz}) {
        // Exactly one option is selected through the switches, so the buttons keep no group rule of their
        // own.
        option->setAutoExclusive(false);
        options->addWidget(option);
    }
    txtSource = named(new QTextEdit, "txtSource");
    txtSource->setReadOnly(true);
    txtSource->setAcceptRichText(false);
    view->addWidget(txtSource);
    layout->addWidget(lblCurrentSymbole);
    Picture2 = label("Picture2", "Pelmora(R) on the web");
    Picture2->setFrameShape(QFrame::Box);
    Picture2->setCursor(Qt::PointingHandCursor);
    layout->addWidget(Picture2);
    layout->addStretch();
    return page;
}

// ---- bindings ----

void Form1::bindSettingControls() {
    const std::pair<QCheckBox*, int16_t LauncherSettings::*> checks[] = {
        {chkServerI, &LauncherSettings::ServerI},
        {chkServerII, &LauncherSettings::ServerII},
        {chkServerIII, &LauncherSettings::ServerIII},
        {chkServer4, &LauncherSettings::Server4},
        {chkUpDateHistoricDataFolderOnOff, &LauncherSettings::UpDateHistoricDataFolderOnOff},
        {chkAutoEndDay, &LauncherSettings::AutoEndDay},
        {chkAutoProgramStartOnOff, &LauncherSettings::AutoProgramStartOnOff},
        {chkShowDisabldCntrOnOff, &LauncherSettings::ShowDisabldCntrOnOff},
        {chkGeneralMonitorOnOff, &LauncherSettings::GeneralMonitorOnOff},
        {chkHideCommercials, &LauncherSettings::HideCommercials},
        {chkQuickSucessDownloadListOnOff, &LauncherSettings::QuickSucessDownloadListOnOff},
        {chkAskBeforShutDown, &LauncherSettings::AskBeforShutDown},
        {chkAutoExecuteDownLoader, &LauncherSettings::AutoExecuteDownLoader},
        {chkAutoShutDownOnOff, &LauncherSettings::AutoShutDownOnOff},
        {chkDisconnectFromInternetAfterDownloadOnOff,
         &LauncherSettings::DisconnectFromInternetAfterDownloadOnOff},
        {chkAutoStartDownloadAfterProgramStart, &LauncherSettings::AutoStartDownloadAfterProgramStart},
        {chkInfoMsgBoxAtStartUpOnOff, &LauncherSettings::InfoMsgBoxAtStartUpOnOff},
        {chkExecuteCopyFileFunctionAfterDownload, &LauncherSettings::ExecuteCopyFileFunctionAfterDownload},
        {chkLoopModeFlag, &LauncherSettings::LoopModeFlag},
        {chkBeepOnOff, &LauncherSettings::BeepOnOff},
        {chkErrorBeepOnOff, &LauncherSettings::ErrorBeepOnOff},
        {chkFilterOutOfUseSymboles, &LauncherSettings::FilterOutOfUseSymboles},
        {chkForceShutDown, &LauncherSettings::ForceShutDown},
    };
    for (const auto& [box, variable] : checks) {
        connect(box, &QCheckBox::toggled, this,
                [this, box = box, variable = variable] { checkBoxChanged(box, variable); });
    }

    for (const NumericBinding& binding : kNumericBoxes) {
        QComboBox* box = this->*binding.box;
        connect(box, &QComboBox::editTextChanged, this, [this, box, binding] {
            LauncherSettings& s = launcherSettings();
            bool numeric = false;
            const double value = vb::toNumber(box->currentText(), &numeric);
            if (binding.rule == NumericRule::PeriodLength) {
                if (!numeric) return;
                if (value < 1 || value > kMaxPeriodLength) {
                    launcherServices().beepIfOn();
                    setBoxText(box, value < 1 ? QStringLiteral("1") : QString::number(kMaxPeriodLength));
                    return;
                }
                s.*binding.variable = static_cast<int16_t>(vb::toWhole(value));
                SetStartDateFromPeriodLength();
                return;
            }
            bool accepted = numeric && fitsInt16(value);
            if (binding.rule == NumericRule::AtLeast) accepted = accepted && value >= binding.low;
            if (binding.rule == NumericRule::Range)
                accepted = accepted && value >= binding.low && value <= binding.high;
            if (accepted)
                s.*binding.variable = static_cast<int16_t>(vb::toWhole(value));
            else
                setBoxText(box, bare(s.*binding.variable));
        });
    }
    connect(txtRefreshPeriods, &QComboBox::editTextChanged, this, [this] {
        LauncherSettings& s = launcherSettings();
        bool numeric = false;
        const double value = vb::toNumber(txtRefreshPeriods->currentText(), &numeric);
        if (numeric && value >= 1)
            s.RefreshPeriods = value;
        else
            setBoxText(txtRefreshPeriods, bare(s.RefreshPeriods));
    });
    connect(txtFileExtension, &QComboBox::editTextChanged, this,
            [](const QString& text) { launcherSettings().FileExtension = text; });

    const std::pair<QLineEdit*, QString LauncherSettings::*> texts[] = {
        {txtProxySetting, &LauncherSettings::ProxySetting},
        {txtProxyLogin, &LauncherSettings::ProxyLogin},
        {txtInetProxyPassword, &LauncherSettings::InetProxyPassword},
    };
    for (const auto& [box, variable] : texts)
        connect(box, &QLineEdit::textChanged, this, [box = box, variable = variable](const QString& text) {
            // A pasted line break is dropped: each value is one line of the profile.
            const QString line = platform::singleLineText(text);
            launcherSettings().*variable = line;
            if (line != text) box->setText(line);
        });
    connect(txtRemotePort, &QLineEdit::textChanged, this,
            [](const QString& text) { launcherSettings().RemotePort = vb::val(text); });
    // The program to start is chosen by its own button; typing only sounds the beep.
    connect(txtAutoStartProgram, &QLineEdit::textChanged, this, [] { launcherServices().beepIfOn(); });

    for (QRadioButton* option : {optShowOriginal, optShowModified, optShowHistoric, optShowSequenz}) {
        connect(option, &QRadioButton::toggled, this, [this, option](bool on) {
            if (on) optionClicked(option);
        });
        // A click on the selected option keeps it selected, as option buttons do.
        connect(option, &QRadioButton::clicked, this, [option](bool on) {
            if (!on) option->setChecked(true);
        });
    }

    for (QLineEdit* box :
         {txtServerIAddress, txtServerIIAddress, txtServerIIIAddress, txtFundamentalsAddress})
        connect(box, &QLineEdit::editingFinished, this, &Form1::saveQuoteServerAddresses);

    connect(cmdSetOriginalDownLoadFilePath, &QPushButton::clicked, this, [this] {
        chooseFolder("Select Folder For Original Download Datas", &LauncherSettings::OriginalDownLoadPath,
                     txtOriginalDownLoadFilePath);
    });
    connect(cmdsetModifedOriginalDownLoadFilePath, &QPushButton::clicked, this, [this] {
        chooseFolder("Select Folder For Modified Datas", &LauncherSettings::ModifedOriginalDownloadPath,
                     txtModifedOriginalDownLoadFilePath);
    });
    connect(cmdSetHistoricDataFolder, &QPushButton::clicked, this, [this] {
        chooseFolder("Select Folder For The Historic Datas", &LauncherSettings::HistoricDataFolder,
                     txtHistoricDataFolder);
    });
}

void Form1::checkBoxChanged(QCheckBox* box, int16_t LauncherSettings::*variable) {
    LauncherSettings& s = launcherSettings();
    s.*variable = box->isChecked() ? 1 : 0;
    LauncherServices& services = launcherServices();
    services.BeepOnOff = s.BeepOnOff;
    services.ErrorBeepOnOff = s.ErrorBeepOnOff;

    if (box == chkServerI || box == chkServerII || box == chkServerIII || box == chkServer4) {
        if (box->isChecked()) serverBoxTicked(box);
    } else if (box == chkUpDateHistoricDataFolderOnOff) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{txtStartDay, txtStartMonth, txtStartYear, lblStartDate})
            w->setEnabled(!box->isChecked());
    } else if (box == chkAutoEndDay) {
        SetAutoEndDay();
    } else if (box == chkAutoProgramStartOnOff) {
        SetAutoProgramControls();
    } else if (box == chkShowDisabldCntrOnOff) {
        ShowDisabledControls();
    } else if (box == chkGeneralMonitorOnOff) {
        txtGIM->setEnabled(box->isChecked());
    } else if (box == chkHideCommercials) {
        applyHideCommercials();
    }
}

void Form1::serverBoxTicked(QCheckBox* ticked) {
    for (QCheckBox* other : {chkServerI, chkServerII, chkServerIII, chkServer4})
        if (other != ticked) other->setChecked(false);
    SelectActiveServer();
}

void Form1::SelectActiveServer() {
    LauncherSettings& s = launcherSettings();
    s.selectActiveServer();
    if (s.ServerI == 1 || s.ServerII == 1 || s.ServerIII == 1 || s.Server4 == 1)
        lblaDownloadServer->setText("Active Download Server : " + s.aDownLoadServer);
}

void Form1::optionClicked(QRadioButton* option) {
    LauncherSettings& s = launcherSettings();
    const std::pair<QRadioButton*, int16_t LauncherSettings::*> options[] = {
        {optShowOriginal, &LauncherSettings::ShowOriginal},
        {optShowModified, &LauncherSettings::ShowModified},
        {optShowHistoric, &LauncherSettings::ShowHistoric},
        {optShowSequenz, &LauncherSettings::ShowSequenz},
    };
    for (const auto& [other, variable] : options)
        s.*variable = 0;
    for (const auto& [other, variable] : options) {
        if (other == option) {
            s.*variable = 1;
        } else if (other->isChecked()) {
            const QSignalBlocker quiet(other);
            other->setChecked(false);
        }
    }
}

void Form1::saveQuoteServerAddresses() {
    const QuoteServerAddresses typed{txtServerIAddress->text(), txtServerIIAddress->text(),
                                     txtServerIIIAddress->text(), txtFundamentalsAddress->text()};
    const QuoteServerAddresses stored = readQuoteServerAddresses();
    if (typed.ServerI == stored.ServerI && typed.ServerII == stored.ServerII &&
        typed.ServerIII == stored.ServerIII && typed.Fundamentals == stored.Fundamentals)
        return;
    if (writeQuoteServerAddresses(typed)) {
        launcherServices().UM(QStringLiteral("Quote Server Addresses Saved"));
        return;
    }
    refuse(launcherServices(),
           QStringLiteral("Could Not Save Quote Server Addresses : ") + quoteServerAddressFile(),
           launcherServices().ErrorBeepOnOff);
}

void Form1::chooseFolder(const QString& title, QString LauncherSettings::*setting, QLineEdit* box) {
    const QString folder = launcherServices().BrowseFolder(title);
    if (folder.isEmpty()) return;
    launcherSettings().*setting = folder;
    box->setText(folder);
}

void Form1::setBoxText(QComboBox* box, const QString& text) {
    if (box->currentText() != text) box->setEditText(text);
}

void Form1::SetAutoEndDay() {
    LauncherSettings& s = launcherSettings();
    s.setAutoEndDay(vb::today());
    setBoxText(txtEndDay, bare(s.EndDay));
}

void Form1::SetStartDateFromPeriodLength() {
    LauncherSettings& s = launcherSettings();
    s.setStartDateFromPeriodLength(vb::today());
    setBoxText(txtStartDay, bare(s.StartDay));
    setBoxText(txtStartMonth, bare(s.StartMonth));
    setBoxText(txtStartYear, bare(s.StartYear));
}

void Form1::SetAutoProgramControls() {
    txtAutoStartProgram->setEnabled(chkAutoProgramStartOnOff->isChecked());
    cmdSelectApplicationForAutoLunch->setEnabled(chkAutoProgramStartOnOff->isChecked());
}

void Form1::ShowDisabledControls() {
    const int16_t show = launcherSettings().ShowDisabldCntrOnOff;
    if (show != 0 && show != 1) return;
    for (QWidget* w : std::initializer_list<QWidget*>{
             optRT, optID, optMonthly, optWeekly, chkRefresh, txtRefreshPeriods, cmdSetupOwnDataServer,
             cmdDownloadFundamentals, cmdResetQuickSuccesDownloadList, chkQuickSucessDownloadListOnOff,
             chkFilterNoDataCntPeriodsOnOff, chkAutoStartMarketViewerOnOff, cmbFilterNoDataPeriodsValue,
             chkLoopModeFlag, txtLoopCycles, chkAutoExecuteDownLoader})
        w->setVisible(show == 1);
}

void Form1::applyHideCommercials() {
    const int16_t hide = launcherSettings().HideCommercials;
    if (hide != 0 && hide != 1) return;
    for (QWidget* w : std::initializer_list<QWidget*>{lblSendEmailWithOLE, lblWebPage, Picture1, Label2})
        w->setVisible(hide == 0);
    if (isMaximized() || isMinimized() || isFullScreen())
        return refuse(launcherServices(), QStringLiteral("Can Not Resize, in Full Screen Mode"),
                      launcherServices().ErrorBeepOnOff);
    resize(twipsToPixels(10956), twipsToPixels(hide == 1 ? 6624 : 8004));
}

void Form1::applyDisplay(QWidget* control, const QString& fontSize, const QString& backColor,
                         const QString& foreColor) {
    // A font size or colour index that is no usable number leaves that part of the display as it is.
    bool ok = false;
    const double size = vb::toNumber(fontSize, &ok);
    if (ok && size >= 1 && size <= 400) {
        QFont font = control->font();
        font.setPointSizeF(size);
        control->setFont(font);
    }
    QPalette palette = control->palette();
    const double back = vb::roundHalfEven(vb::toNumber(backColor, &ok));
    if (ok && back >= 0 && back <= 15) palette.setColor(QPalette::Base, qbColor(static_cast<int>(back)));
    const double fore = vb::roundHalfEven(vb::toNumber(foreColor, &ok));
    if (ok && fore >= 0 && fore <= 15) palette.setColor(QPalette::Text, qbColor(static_cast<int>(fore)));
    control->setPalette(palette);
}

// ---- settings into controls ----

void Form1::ApplySettingsToControls() {
    LauncherSettings& s = launcherSettings();
    // The beep switches are the suite's: every module reads them from the launcher's services.
    launcherServices().BeepOnOff = s.BeepOnOff;
    launcherServices().ErrorBeepOnOff = s.ErrorBeepOnOff;
    const auto tick = [](QCheckBox* box, int16_t value) { box->setChecked(value == 1); };

    txtAutoStartProgram->setText(s.AutoStartProgram);
    tick(chkAskBeforShutDown, s.AskBeforShutDown);
    tick(chkAutoShutDownOnOff, s.AutoShutDownOnOff);
    tick(chkAutoExecuteDownLoader, s.AutoExecuteDownLoader);
    tick(chkAutoStartDownloadAfterProgramStart, s.AutoStartDownloadAfterProgramStart);
    tick(chkForceShutDown, s.ForceShutDown);
    tick(chkHideCommercials, s.HideCommercials);
    tick(chkShowDisabldCntrOnOff, s.ShowDisabldCntrOnOff);
    tick(chkAutoProgramStartOnOff, s.AutoProgramStartOnOff);
    txtOriginalDownLoadFilePath->setText(s.OriginalDownLoadPath);
    txtModifedOriginalDownLoadFilePath->setText(s.ModifedOriginalDownloadPath);
    setBoxText(txtStartDay, bare(s.StartDay));
    setBoxText(txtStartMonth, bare(s.StartMonth));
    setBoxText(txtStartYear, bare(s.StartYear));
    setBoxText(txtEndDay, bare(s.EndDay));
    setBoxText(txtEndMonth, bare(s.EndMonth));
    setBoxText(txtEndYear, bare(s.EndYear));
    setBoxText(txtFileExtension, s.FileExtension);
    txtProxySetting->setText(s.ProxySetting);
    txtProxyLogin->setText(s.ProxyLogin);
    txtRemotePort->setText(vb::cstr(s.RemotePort));
    txtInetProxyPassword->setText(s.InetProxyPassword);
    txtSymboleListFileName->setText(s.SymboleListFileName);
    txtHistoricDataFolder->setText(s.HistoricDataFolder);
    tick(chkUpDateHistoricDataFolderOnOff, s.UpDateHistoricDataFolderOnOff);
    tick(chkAutoEndDay, s.AutoEndDay);
    tick(chkInfoMsgBoxAtStartUpOnOff, s.InfoMsgBoxAtStartUpOnOff);
    setBoxText(txtHistoricPeriodeLenght, bare(s.HistoricPeriodeLenght));
    setBoxText(txtTimeOutInSecounds, bare(s.TimeOutInSecounds));
    setBoxText(txtNumberOfRetries, bare(s.NumberOfRetries));
    tick(chkLoopModeFlag, s.LoopModeFlag);
    tick(chkBeepOnOff, s.BeepOnOff);
    tick(chkErrorBeepOnOff, s.ErrorBeepOnOff);
    tick(chkFilterOutOfUseSymboles, s.FilterOutOfUseSymboles);
    tick(chkServerI, s.ServerI);
    tick(chkServerII, s.ServerII);
    tick(chkServerIII, s.ServerIII);
    tick(chkServer4, s.Server4);
    setBoxText(txtOutOfUseSymbolesPeriodes, bare(s.OutOfUseSymbolesPeriodes));
    tick(chkGeneralMonitorOnOff, s.GeneralMonitorOnOff);
    tick(chkDisconnectFromInternetAfterDownloadOnOff, s.DisconnectFromInternetAfterDownloadOnOff);
    tick(chkQuickSucessDownloadListOnOff, s.QuickSucessDownloadListOnOff);
    tick(chkExecuteCopyFileFunctionAfterDownload, s.ExecuteCopyFileFunctionAfterDownload);
    setBoxText(txtRefreshPeriods, vb::cstr(s.RefreshPeriods));
    // Height and width together: the resize handler then stores the size the window really took.
    if (!isMaximized() && !isMinimized() && !isFullScreen())
        resize(twipsToPixels(s.WeitePLM), twipsToPixels(s.HoehePLM));
    applyDisplay(lstSymboleListe, s.SymboleListeFontSize, s.SymboleListeBackColor, s.SymboleListeForeColor);
    applyDisplay(txtGIM, s.GIMFontSize, s.GIMBackColor, s.GIMForeColor);
    const std::pair<QRadioButton*, int16_t> options[] = {{optShowOriginal, s.ShowOriginal},
                                                         {optShowModified, s.ShowModified},
                                                         {optShowHistoric, s.ShowHistoric},
                                                         {optShowSequenz, s.ShowSequenz}};
    for (const auto& [option, value] : options) {
        if (value == 0) {
            const QSignalBlocker quiet(option);
            option->setChecked(false);
        } else if (value == 1) {
            option->setChecked(true);
        }
    }
    if (s.GeneralMonitorOnOff == 1) txtGIM->setEnabled(true);
    if (s.GeneralMonitorOnOff == 0) txtGIM->setEnabled(false);
    SetAutoProgramControls();
    ShowDisabledControls();
}

// ---- clicks on labels and path boxes ----

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    LauncherServices& services = launcherServices();
    if (event->type() == QEvent::MouseButtonDblClick && watched == lstSymboleListe->viewport()) {
        lstSymboleListe_DblClick();
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == txtGIM->viewport()) {
        txtGIM_DblClick();
        return true;
    }
    if (event->type() == QEvent::MouseMove && watched == lblSendEmailWithOLE) {
        lblSendEmailWithOLE->setText(lblSendEmailWithOLE->toolTip());
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == txtAddDeleteSymbole) {
        platform::setClipboardText(txtAddDeleteSymbole->text());
        services.UM(txtAddDeleteSymbole->text() + " copyed to clipboard");
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease) return QMainWindow::eventFilter(watched, event);

    const std::pair<QObject*, QLineEdit*> copyLabels[] = {
        {lblOriginalDownLoadFilePath, txtOriginalDownLoadFilePath},
        {lblModifedOriginalDownLoadFilePath, txtModifedOriginalDownLoadFilePath},
        {lbltxtHistoricDataFolder, txtHistoricDataFolder}};
    for (const auto& [caption, box] : copyLabels)
        if (watched == caption) platform::setClipboardText(box->text());
    if (watched == lblSingleTicker) {
        txtAddDeleteSymbole->setText(platform::clipboardText());
        services.UM(QStringLiteral("Clipboard text pasted to single ticker entry box"));
    }
    if (watched == lblWebPage || watched == Label2) services.StartWebPage(kHomePage);
    if (watched == Picture1) services.StartWebPage(kHomePage + QStringLiteral("/page20.html"));
    if (watched == Picture2) services.StartWebPage(kHomePage + QStringLiteral("/page17.html"));
    if (watched == txtGIM->viewport()) ShowSocketInfo();
    if (watched == lblSendEmailWithOLE && !platform::openDocument("mailto:" + kContactAddress) &&
        services.ErrorBeepOnOff == 1)
        platform::beep();
    for (QLineEdit* box : {txtOriginalDownLoadFilePath, txtModifedOriginalDownLoadFilePath,
                           txtHistoricDataFolder, txtSymboleListFileName})
        if (watched == box) services.BrowseDelMovFolder(box->text());
    return false;
}
