#include "utilities/autologin/frm_pelmora_logger.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/standard_commands.h"
#include "platform/button_grid.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include "tools/cleaner/frm_pelmora_cleaner.h"
#include "utilities/autologin/login_profile_file.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using autologin::PelmoraLogger;

// The logic lives apart from the window, so that a play can finish its step even when the window
// is unloaded while it waits.
struct frmPelmoraLogger::Core {
    PelmoraLogger logger{centralCalculation(), launcherServices(), windowTasks(), autologin::playerClock()};
};

namespace {
template <class W> W* tip(W* w, const char* text) {
    w->setToolTip(QString::fromLatin1(text));
    return w;
}
const char* const kMoveUpTip = "Move Market Line Up";
const char* const kMoveDownTip = "Move Market Line Down";
const char* const kTravellerTip =
    "Generate a traveller disk, with your saved profiles and use them all over the world "
    "where you find a internet access";
} // namespace

frmPelmoraLogger::frmPelmoraLogger() : core_(std::make_shared<Core>()) {
    guard.onStop = [this] { logger().player.stop(); };
    setObjectName(QStringLiteral("frmPelmoraLogger"));
    setWindowTitle(logger().caption);

    SSTab1 = named<QTabWidget>(this, "SSTab1");
    SSTab1->addTab(buildControlPanel(), QStringLiteral("pelmoraLogger Control Panel"));
    SSTab1->addTab(buildSettings(), QStringLiteral("Settings"));
    SSTab1->addTab(buildLogin(), QStringLiteral(" Build Login"));

    const StandardCommands commands(this, CommandToolTips::Usual);
    cmdHelp = commands.make(StandardCommand::Help, "cmdHelp");
    cmdCloseAllVLG =
        commands.make(StandardCommand::CloseAll, "cmdCloseAllVLG",
                      {.toolTip = "Close All Modules", .before = [this] { logger().player.stop(); }});
    cmdPelmoraLoggerAbout = commands.make(StandardCommand::About, "cmdPelmoraLoggerAbout");
    cmdCancel = commands.make(StandardCommand::Cancel, "cmdCancel");
    lblUserMessageVLG = named<QPlainTextEdit>(this, "lblUserMessageVLG");
    lblUserMessageVLG->setReadOnly(true);
    lblUserMessageVLG->setMaximumHeight(110);

    auto* grid = new QGridLayout(this);
    grid->addWidget(SSTab1, 0, 0, 1, 4);
    grid->addWidget(lblUserMessageVLG, 1, 0, 1, 4);
    platform::buttonGrid(grid, 2, 0, 4, {cmdHelp, cmdPelmoraLoggerAbout, cmdCancel, cmdCloseAllVLG});

    connectControls();
    attachLogic();
    refreshEntry();
    refreshQuickButtons();
    refreshPlaying();
    lblUserMessageVLG->setPlainText(QStringLiteral("System Ready\n"));
    // Load.
    logger().Load();
    txtSettingProfileVLG->setText(logger().settingProfilePath);
    txtTitleWaitTimeOutVLG->setText(QString::number(logger().settings.TitleWaitTimeOutVLG));
}

autologin::PelmoraLogger& frmPelmoraLogger::logger() {
    return core_->logger;
}

frmPelmoraLogger::~frmPelmoraLogger() {
    // A play still waiting ends at its next step; the logic outlives the window until then.
    PelmoraLogger& l = logger();
    l.player.stop();
    l.messageChanged = {};
    l.captionChanged = {};
    l.entryChanged = {};
    l.focusEntryBox = {};
    l.listChanged = {};
    l.quickButtonsChanged = {};
    l.playingChanged = {};
    l.cleanerMessage = {};
}

QWidget* frmPelmoraLogger::buildControlPanel() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    auto* fraQuick = new QGroupBox(QStringLiteral("Quick Start List"), page);
    auto* quickGrid = new QGridLayout(fraQuick);
    chkClearButtonMode = tip(named<QCheckBox>(fraQuick, "chkClearButtonMode", "Clear Button Mode"),
                             "If Tick On, Left Clicks On Quick Start Buttons Will Reset Clicked Button");
    cmdClearAllQuickButtons =
        tip(named<QPushButton>(fraQuick, "cmdClearAllQuickButtons", "Clear All Quick Buttons"),
            "Click To Reset All Quick Start Buttons");
    quickGrid->addWidget(chkClearButtonMode, 0, 0);
    quickGrid->addWidget(cmdClearAllQuickButtons, 0, 1);
    for (int i = 0; i < 10; ++i) {
        const QByteArray name = "cmdLogin" + QByteArray::number(i + 1);
        cmdLogin[static_cast<size_t>(i)] = named<QPushButton>(fraQuick, name.constData());
        quickGrid->addWidget(cmdLogin[static_cast<size_t>(i)], i + 1, 0, 1, 2);
    }

    auto* fraManager = new QGroupBox(QStringLiteral("Login Profile Manager"), page);
    auto* m = new QGridLayout(fraManager);
    cmdLoadProfiletoBuildLogin =
        tip(named<QPushButton>(fraManager, "cmdLoadProfiletoBuildLogin", "Load Profile to 'Build Login'"),
            "Load Profile to 'Build Login' for editing purposes");
    cmdRenameLoadedLoginProfile =
        tip(named<QPushButton>(fraManager, "cmdRenameLoadedLoginProfile", "Rename Login Profile"),
            "Rename marked Login Profile");
    cmdMoveUpProfileInLoadedList =
        tip(named<QPushButton>(fraManager, "cmdMoveUpProfileInLoadedList", "Move Up"), kMoveUpTip);
    cmdMoveDownProfileInLoadedList =
        tip(named<QPushButton>(fraManager, "cmdMoveDownProfileInLoadedList", "Move Down"), kMoveDownTip);
    Command2 = tip(named<QPushButton>(fraManager, "Command2", "Load Profile List"), "Load Profile List");
    cmdSaveLoginProfileList = tip(
        named<QPushButton>(fraManager, "cmdSaveLoginProfileList", "Save Profile List"), "Save Profile List");
    cmdLoadLoginProfile =
        tip(named<QPushButton>(fraManager, "cmdLoadLoginProfile", "Add"), "Load Login To Profile List");
    txtLastLoadedLoginProfile = tip(named<QLineEdit>(fraManager, "txtLastLoadedLoginProfile", "Set"),
                                    "Shows Path and File Name of Last Loaded Login Profile");
    lstActiveLoadedLoginProfileList =
        tip(named<QListWidget>(fraManager, "lstActiveLoadedLoginProfileList"),
            "List All Login Profile; Double Click To Start Profile Directly Form List");
    cmdDeleteProfileFromActiveList = tip(named<QPushButton>(fraManager, "cmdDeleteProfileFromActiveList",
                                                            "Remove Marked Profile From Active List"),
                                         "Remove Marked Login From 'Loaded Profile List'");
    cmdClearProfileList = tip(named<QPushButton>(fraManager, "cmdClearProfileList", "Clear Active List"),
                              "Delete All Profile From Loaded Login Profile List");
    cmdStopLoginPlay = tip(named<QPushButton>(fraManager, "cmdStopLoginPlay", "Stop Login"),
                           "Stops the login that is playing, also while it waits for a window or pauses");
    m->addWidget(new QLabel(QStringLiteral("Loaded Login Profile List"), fraManager), 0, 0, 1, 3);
    m->addWidget(lstActiveLoadedLoginProfileList, 1, 0, 1, 3);
    m->addWidget(txtLastLoadedLoginProfile, 2, 0, 1, 2);
    m->addWidget(cmdLoadLoginProfile, 2, 2);
    m->addWidget(cmdLoadProfiletoBuildLogin, 3, 0);
    m->addWidget(cmdMoveUpProfileInLoadedList, 3, 1);
    m->addWidget(cmdMoveDownProfileInLoadedList, 3, 2);
    m->addWidget(cmdDeleteProfileFromActiveList, 4, 0);
    m->addWidget(cmdClearProfileList, 4, 1);
    m->addWidget(cmdRenameLoadedLoginProfile, 4, 2);
    m->addWidget(cmdSaveLoginProfileList, 5, 0);
    m->addWidget(Command2, 5, 1);
    m->addWidget(cmdStopLoginPlay, 5, 2);

    grid->addWidget(fraQuick, 0, 0);
    grid->addWidget(fraManager, 0, 1);
    return page;
}

QWidget* frmPelmoraLogger::buildSettings() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    auto* fraProfile = new QGroupBox(QStringLiteral("pelmoraLogger Setting Profile"), page);
    auto* p = new QGridLayout(fraProfile);
    cmdSaveSettingsVLG = tip(named<QPushButton>(fraProfile, "cmdSaveSettingsVLG", "Save Settings"),
                             "Saves All Settings and Values for pelmoraLogger");
    txtSettingProfileVLG = tip(named<QLineEdit>(fraProfile, "txtSettingProfileVLG", "Set"),
                               "Shows Path and File Name Of Active Setting Profile");
    cmdLoadSettingsVLG = tip(named<QPushButton>(fraProfile, "cmdLoadSettingsVLG", "Load Settings"),
                             "Load A Setting Profile Manualy");
    cmdLoadDefaultSettingsVLG =
        tip(named<QPushButton>(fraProfile, "cmdLoadDefaultSettingsVLG", "Load Defaults"),
            "Load The Factory Default Values");
    cmdSelectActiveProfileVLG =
        tip(named<QPushButton>(fraProfile, "cmdSelectActiveProfileVLG", "Select Active Profile"),
            "Select The Active Setting Profile, Which Is Loaded Automaticly On Program Start Up");
    txtTitleWaitTimeOutVLG = tip(named<QLineEdit>(fraProfile, "txtTitleWaitTimeOutVLG"),
                                 "Seconds a login waits for its window to come up before it stops");
    p->addWidget(txtSettingProfileVLG, 0, 0, 1, 4);
    p->addWidget(cmdSaveSettingsVLG, 1, 0);
    p->addWidget(cmdLoadSettingsVLG, 1, 1);
    p->addWidget(cmdLoadDefaultSettingsVLG, 1, 2);
    p->addWidget(cmdSelectActiveProfileVLG, 1, 3);
    p->addWidget(new QLabel(QStringLiteral("Window Title Wait Time-Out (Seconds)"), fraProfile), 2, 0, 1, 2);
    p->addWidget(txtTitleWaitTimeOutVLG, 2, 2);

    auto* fraTraveller = new QGroupBox(QStringLiteral("Traveller Disk Management"), page);
    auto* t = new QGridLayout(fraTraveller);
    chkStaticLoadPathForLoadTravellerDiskOnOff =
        tip(named<QCheckBox>(fraTraveller, "chkStaticLoadPathForLoadTravellerDiskOnOff",
                             "Static Load Path For 'Load Traveller Disk'"),
            "Will Automaticly Start Converter Module after Finishing Downloading Multiply Stock Data");
    txtStaticPathForTravellerLoadDisk =
        tip(named<QLineEdit>(fraTraveller, "txtStaticPathForTravellerLoadDisk", "Set"),
            "Shows Folder Path For The Modifed Downloaded Data");
    cmdsetStaticLoadPathForLoadTravellerDisk =
        tip(named<QPushButton>(fraTraveller, "cmdsetStaticLoadPathForLoadTravellerDisk", "Select Path"),
            "Select Modified Data Folder");
    lblActiveStaticLoadPath =
        named<QLabel>(fraTraveller, "lblActiveStaticLoadPath", "Active Static Load Path");
    Command1 = tip(named<QPushButton>(fraTraveller, "Command1", "Load Traveller Disk"), kTravellerTip);
    cmdCreateTravellerFloppyDisk =
        tip(named<QPushButton>(fraTraveller, "cmdCreateTravellerFloppyDisk", "Create Traveller Disk"),
            kTravellerTip);
    t->addWidget(chkStaticLoadPathForLoadTravellerDiskOnOff, 0, 0, 1, 2);
    t->addWidget(lblActiveStaticLoadPath, 1, 0);
    t->addWidget(txtStaticPathForTravellerLoadDisk, 1, 1);
    t->addWidget(cmdsetStaticLoadPathForLoadTravellerDisk, 1, 2);
    t->addWidget(Command1, 2, 0);
    t->addWidget(cmdCreateTravellerFloppyDisk, 2, 1);
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblActiveStaticLoadPath, cmdsetStaticLoadPathForLoadTravellerDisk,
                                         txtStaticPathForTravellerLoadDisk})
        w->setEnabled(false);

    grid->addWidget(fraProfile, 0, 0);
    grid->addWidget(fraTraveller, 1, 0);
    return page;
}

QWidget* frmPelmoraLogger::buildLogin() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    auto* fraProfile = new QGroupBox(QStringLiteral("Login Profile Box"), page);
    auto* p = new QGridLayout(fraProfile);
    lstLoginProfileComponents =
        tip(named<QListWidget>(fraProfile, "lstLoginProfileComponents"), "Login Profile Code");
    cmdAllComponent = tip(named<QPushButton>(fraProfile, "cmdAllComponent", "Clear 'Login Profile'"),
                          "Clear 'Login Profile'");
    cmdRemoveComponent = tip(
        named<QPushButton>(fraProfile, "cmdRemoveComponent", "Remove Marked Component From Login Profile"),
        "Remove Marked Line From 'Login Profile'");
    cmdMoveUp = tip(named<QPushButton>(fraProfile, "cmdMoveUp", "Move Up"), kMoveUpTip);
    cmdMoveDown = tip(named<QPushButton>(fraProfile, "cmdMoveDown", "Move Down"), kMoveDownTip);
    p->addWidget(new QLabel(QStringLiteral("Login Profile"), fraProfile), 0, 0, 1, 2);
    p->addWidget(lstLoginProfileComponents, 1, 0, 1, 2);
    p->addWidget(cmdMoveUp, 2, 0);
    p->addWidget(cmdMoveDown, 2, 1);
    p->addWidget(cmdRemoveComponent, 3, 0, 1, 2);
    p->addWidget(cmdAllComponent, 4, 0, 1, 2);

    auto* fraComponents = new QGroupBox(QStringLiteral("Components Box"), page);
    auto* c = new QGridLayout(fraComponents);
    lstLoginBuilderComponents = tip(named<QListWidget>(fraComponents, "lstLoginBuilderComponents"),
                                    "Contains All Possible Components to Build a Login");
    cmdAddComponent =
        tip(named<QPushButton>(fraComponents, "cmdAddComponent", "Add Marked Component To Login Profile"),
            "Add Component To 'Login Profile'");
    c->addWidget(lstLoginBuilderComponents, 0, 0);
    c->addWidget(cmdAddComponent, 1, 0);

    auto* fraFile = new QGroupBox(QStringLiteral("File Box"), page);
    auto* f = new QGridLayout(fraFile);
    cmdLoadLoginProfile2 = tip(named<QPushButton>(fraFile, "cmdLoadLoginProfile2", "Load"), "Load Profile");
    txtLoginPathFileNameToLoad = tip(named<QLineEdit>(fraFile, "txtLoginPathFileNameToLoad", "Set"),
                                     "Displays Path And File Name Of Login Profile");
    cmdSaveLoginProfile = tip(named<QPushButton>(fraFile, "cmdSaveLoginProfile", "Save"), "Save Profile");
    txtLoginPathFileName = tip(named<QLineEdit>(fraFile, "txtLoginPathFileName", "Set"),
                               "Displays Path And File Name Of Login Profile");
    txtLoginPathFileName->setReadOnly(true);
    f->addWidget(cmdLoadLoginProfile2, 0, 0);
    f->addWidget(txtLoginPathFileNameToLoad, 0, 1);
    f->addWidget(cmdSaveLoginProfile, 1, 0);
    f->addWidget(txtLoginPathFileName, 1, 1);

    auto* fraString = new QGroupBox(QStringLiteral("User String Control Box"), page);
    auto* s = new QGridLayout(fraString);
    txtEntryBoxString =
        tip(named<QLineEdit>(fraString, "txtEntryBoxString", "If Needed, Specify"), "Enter User Value");
    lblStringEntryBox = named<QLabel>(fraString, "lblStringEntryBox", "String Entry Box");
    cmdAddStringToLoginComponent =
        tip(named<QPushButton>(fraString, "cmdAddStringToLoginComponent", "Add String To Login Component"),
            "Add 'String Entry Box' To Component");
    cmdClearEntryBox = tip(named<QPushButton>(fraString, "cmdClearEntryBox", "Clear 'Entry Box'"),
                           "Clear 'String Entry Box'");
    cmdCopyString = tip(named<QPushButton>(fraString, "cmdCopyString", "Copy to Clipboard"),
                        "Copy String Entry Box text to clipboard");
    s->addWidget(lblStringEntryBox, 0, 0);
    s->addWidget(txtEntryBoxString, 0, 1, 1, 2);
    s->addWidget(cmdAddStringToLoginComponent, 1, 0);
    s->addWidget(cmdClearEntryBox, 1, 1);
    s->addWidget(cmdCopyString, 1, 2);

    grid->addWidget(fraProfile, 0, 0, 2, 1);
    grid->addWidget(fraComponents, 0, 1);
    grid->addWidget(fraFile, 1, 1);
    grid->addWidget(fraString, 2, 0, 1, 2);
    return page;
}

void frmPelmoraLogger::connectControls() {
    PelmoraLogger& l = logger();
    auto onClick = [this](QPushButton* b, auto fn) { connect(b, &QPushButton::clicked, this, fn); };

    // Lists: the highlighted entry is the marked one, however it was chosen (a click, the arrow
    // keys, a typed letter); marking it runs its click handling. A click on the entry already
    // marked runs that handling again.
    const std::pair<QListWidget*, TickList*> lists[] = {{lstLoginBuilderComponents, &l.components},
                                                        {lstLoginProfileComponents, &l.profile},
                                                        {lstActiveLoadedLoginProfileList, &l.loaded}};
    for (const auto& [view, list] : lists) {
        view->viewport()->installEventFilter(this);
        connect(view, &QListWidget::currentRowChanged, this, [this, list](int row) {
            if (!refreshing_ && row >= 0 && row != list->current) logger().mark(*list, row);
        });
        connect(view, &QListWidget::itemClicked, this, [this, view, list](QListWidgetItem* item) {
            const int row = view->row(item);
            if (!refreshing_ && row == markedBeforePress_) logger().mark(*list, row);
        });
    }
    connect(lstLoginBuilderComponents, &QListWidget::itemDoubleClicked, this,
            [this] { logger().AddMarkedBuilderComponent(); });
    connect(lstLoginProfileComponents, &QListWidget::itemDoubleClicked, this,
            [this] { logger().removeMarked(logger().profile); });
    connect(lstActiveLoadedLoginProfileList, &QListWidget::itemDoubleClicked, this,
            &frmPelmoraLogger::lstActiveLoadedLoginProfileList_DblClick);
    lstActiveLoadedLoginProfileList->installEventFilter(this);
    connect(SSTab1, &QTabWidget::tabBarDoubleClicked, this, [] { platform::beep(); });

    // Build Login.
    onClick(cmdAllComponent, [this] { logger().clearList(logger().profile); });
    onClick(cmdRemoveComponent, [this] { logger().removeMarked(logger().profile); });
    onClick(cmdMoveUp, [this] { logger().MoveItemUpInListMainControl(logger().profile); });
    onClick(cmdMoveDown, [this] { logger().MoveItemDownInListMainControl(logger().profile); });
    onClick(cmdAddComponent, [this] { logger().AddMarkedBuilderComponent(); });
    onClick(cmdLoadLoginProfile2, [this] {
        logger().SelectLoginProfileFile(txtLoginPathFileNameToLoad->text(), PelmoraLogger::SelectMode::Load);
    });
    onClick(cmdSaveLoginProfile, [this] {
        cmdSaveLoginProfile->setEnabled(false);
        logger().cmdSaveLoginProfile_Click();
        cmdSaveLoginProfile->setEnabled(true);
    });
    connect(txtEntryBoxString, &QLineEdit::textEdited, this,
            [this](const QString& t) { logger().setEntryText(t); });
    onClick(cmdAddStringToLoginComponent, [this] { logger().cmdAddStringToLoginComponent_Click(); });
    onClick(cmdClearEntryBox, [this] { logger().cmdClearEntryBox_Click(); });
    onClick(cmdCopyString, [this] { logger().cmdCopyString_Click(); });

    // Control panel.
    connect(chkClearButtonMode, &QCheckBox::toggled, this,
            [this](bool on) { logger().clearButtonMode = on; });
    onClick(cmdClearAllQuickButtons, [this] { logger().ClearAllQuickButtons(); });
    for (int i = 0; i < 10; ++i)
        onClick(cmdLogin[static_cast<size_t>(i)], [this, i] { cmdLogin_Click(i); });
    onClick(cmdLoadProfiletoBuildLogin, [this] { logger().cmdLoadProfiletoBuildLogin_Click(); });
    onClick(cmdMoveUpProfileInLoadedList, [this] { logger().MoveItemUpInListMainControl(logger().loaded); });
    onClick(cmdMoveDownProfileInLoadedList,
            [this] { logger().MoveItemDownInListMainControl(logger().loaded); });
    onClick(cmdSaveLoginProfileList, [this] {
        cmdSaveLoginProfileList->setEnabled(false);
        logger().SaveProfileList();
        cmdSaveLoginProfileList->setEnabled(true);
    });
    onClick(cmdLoadLoginProfile, [this] {
        logger().SelectLoginProfileFile(txtLastLoadedLoginProfile->text(), PelmoraLogger::SelectMode::Add);
    });
    onClick(cmdDeleteProfileFromActiveList, [this] { logger().removeMarked(logger().loaded); });
    onClick(cmdClearProfileList, [this] { logger().clearList(logger().loaded); });
    onClick(cmdStopLoginPlay, [this] { logger().player.stop(); });

    // Settings.
    onClick(cmdSaveSettingsVLG, [this] { logger().cmdSaveSettingsVLG_Click(); });
    auto showSettings = [this] {
        txtSettingProfileVLG->setText(logger().settingProfilePath);
        txtTitleWaitTimeOutVLG->setText(QString::number(logger().settings.TitleWaitTimeOutVLG));
    };
    onClick(cmdLoadSettingsVLG, [this, showSettings] {
        logger().cmdLoadSettingsVLG_Click();
        showSettings();
    });
    onClick(cmdLoadDefaultSettingsVLG, [this, showSettings] {
        logger().LoadDefaultSettingsVLG();
        showSettings();
    });
    onClick(cmdSelectActiveProfileVLG, [this, showSettings] {
        logger().cmdSelectActiveProfileVLG_Click();
        showSettings();
    });
    connect(txtSettingProfileVLG, &QLineEdit::textEdited, this,
            [this](const QString& t) { logger().settingProfilePath = t; });
    connect(txtTitleWaitTimeOutVLG, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Only a whole number of seconds within range takes effect.
        bool ok = false;
        const int seconds = t.trimmed().toInt(&ok);
        if (ok && seconds >= 1 && seconds <= 32767)
            logger().settings.TitleWaitTimeOutVLG = static_cast<int16_t>(seconds);
    });
    connect(chkStaticLoadPathForLoadTravellerDiskOnOff, &QCheckBox::toggled, this, [this](bool on) {
        lblActiveStaticLoadPath->setEnabled(on);
        cmdsetStaticLoadPathForLoadTravellerDisk->setEnabled(on);
        txtStaticPathForTravellerLoadDisk->setEnabled(on);
    });
}

void frmPelmoraLogger::attachLogic() {
    PelmoraLogger& l = logger();
    QPointer<frmPelmoraLogger> self(this);
    l.messageChanged = [self] {
        if (!self) return;
        QString text = self->logger().message;
        self->lblUserMessageVLG->setPlainText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    };
    l.captionChanged = [self] {
        if (self) self->setWindowTitle(self->logger().caption);
    };
    l.entryChanged = [self] {
        if (self) self->refreshEntry();
    };
    l.focusEntryBox = [self] {
        if (self) self->txtEntryBoxString->setFocus();
    };
    l.listChanged = [self](const TickList& list) {
        if (self) self->refreshList(list);
    };
    l.quickButtonsChanged = [self] {
        if (self) self->refreshQuickButtons();
    };
    l.playingChanged = [self] {
        if (self) self->refreshPlaying();
    };
    l.cleanerMessage = [](const QString& text) {
        // The cleaner shows the list's save in its own message box when it is open; it is never loaded for
        // it.
        if (Forms::isLoaded<frmPelmoraCleaner>())
            Forms::get<frmPelmoraCleaner>().txtUserMessageVC->setPlainText(text);
    };
}

QListWidget* frmPelmoraLogger::viewOf(const TickList& list) const {
    const PelmoraLogger& l = core_->logger;
    if (&list == &l.components) return lstLoginBuilderComponents;
    if (&list == &l.profile) return lstLoginProfileComponents;
    if (&list == &l.loaded) return lstActiveLoadedLoginProfileList;
    return nullptr;
}

void frmPelmoraLogger::refreshList(const TickList& list) {
    QListWidget* view = viewOf(list);
    if (!view) return;
    refreshing_ = true;
    // Items are kept and only their texts change, so a refresh inside a click handler deletes
    // nothing the list is still using.
    while (view->count() > list.count())
        delete view->takeItem(view->count() - 1);
    for (int i = 0; i < list.count(); ++i) {
        // Passwords never reach the screen.
        const QString text = autologin::maskedComponentText(list.entries[i]);
        if (i < view->count()) {
            if (view->item(i)->text() != text) view->item(i)->setText(text);
        } else {
            view->addItem(text);
        }
    }
    if (list.current >= 0 && list.current < view->count())
        view->setCurrentRow(list.current);
    else
        view->setCurrentRow(-1);
    refreshing_ = false;
}

void frmPelmoraLogger::refreshEntry() {
    const PelmoraLogger& l = core_->logger;
    txtEntryBoxString->setEchoMode(l.entryMasked ? QLineEdit::Password : QLineEdit::Normal);
    if (txtEntryBoxString->text() != l.entryText) txtEntryBoxString->setText(l.entryText);
    for (QWidget* w : std::initializer_list<QWidget*>{txtEntryBoxString, cmdAddStringToLoginComponent,
                                                      lblStringEntryBox, cmdClearEntryBox})
        w->setEnabled(l.entryGroupEnabled);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdAddComponent, cmdRemoveComponent, cmdAllComponent})
        w->setEnabled(l.componentButtonsEnabled);
    txtLoginPathFileName->setText(l.lastSavedPath.isEmpty() ? QStringLiteral("Set") : l.lastSavedPath);
}

void frmPelmoraLogger::refreshQuickButtons() {
    const PelmoraLogger& l = core_->logger;
    for (size_t i = 0; i < cmdLogin.size(); ++i)
        cmdLogin[i]->setText(l.quickButtons[i]);
}

void frmPelmoraLogger::refreshPlaying() {
    cmdStopLoginPlay->setEnabled(core_->logger.player.playing());
}

void frmPelmoraLogger::whilePlaying(const std::function<void(PelmoraLogger&)>& act) {
    const std::shared_ptr<Core> keep = core_;
    // A second play while one runs is refused by the player itself, with its message.
    const platform::RunGuard::Scope playing(guard);
    act(keep->logger);
}

void frmPelmoraLogger::lstActiveLoadedLoginProfileList_DblClick() {
    whilePlaying([](PelmoraLogger& l) { l.playMarkedLoadedProfile(); });
}

void frmPelmoraLogger::cmdLogin_Click(int index) {
    whilePlaying([index](PelmoraLogger& l) { l.QuickStartButtonClick(index); });
}

bool frmPelmoraLogger::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // What was marked before the press tells a click on the marked entry from one that marks
        // another (which its change of the highlighted entry has handled already).
        for (TickList* list : {&logger().components, &logger().profile, &logger().loaded})
            if (QListWidget* view = viewOf(*list); view && watched == view->viewport())
                markedBeforePress_ = list->current;
    }
    if (watched == lstActiveLoadedLoginProfileList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lstActiveLoadedLoginProfileList_DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmPelmoraLogger::closeEvent(QCloseEvent* event) {
    // Keys must not go on reaching other windows once this one is closed.
    logger().player.stop();
    QWidget::closeEvent(event);
}

frmPelmoraLogger& showAutoLogin() {
    auto& w = Forms::get<frmPelmoraLogger>();
    w.show();
    w.raise();
    return w;
}
