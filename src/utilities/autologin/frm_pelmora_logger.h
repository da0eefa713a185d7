#pragma once
// The auto-login window ("pelmoraLogger"): the control panel with the loaded profile list and the
// quick-start buttons, the settings tab and the " Build Login" tab. Its logic is PelmoraLogger.
#include "platform/run_guard.h"
#include "utilities/autologin/pelmora_logger.h"
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class frmPelmoraLogger : public QWidget {
    Q_OBJECT
public:
    frmPelmoraLogger();
    ~frmPelmoraLogger() override;

    autologin::PelmoraLogger& logger();

    // ---- public operations ----
    void MoveItemUpInListMainControl(TickList& RefListControlName) {
        logger().MoveItemUpInListMainControl(RefListControlName);
    }
    void MoveItemDownInListMainControl(TickList& RefListControlName) {
        logger().MoveItemDownInListMainControl(RefListControlName);
    }

    // ---- handlers that play ----
    void lstActiveLoadedLoginProfileList_DblClick();
    void cmdLogin_Click(int index);

    // ---- controls ----
    QTabWidget* SSTab1 = nullptr;
    // Control panel
    QCheckBox* chkClearButtonMode = nullptr;
    QPushButton* cmdClearAllQuickButtons = nullptr;
    std::array<QPushButton*, 10> cmdLogin{};
    QPushButton* cmdLoadProfiletoBuildLogin = nullptr;
    QPushButton* cmdRenameLoadedLoginProfile = nullptr;
    QPushButton* cmdMoveUpProfileInLoadedList = nullptr;
    QPushButton* cmdMoveDownProfileInLoadedList = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdSaveLoginProfileList = nullptr;
    QPushButton* cmdLoadLoginProfile = nullptr;
    QLineEdit* txtLastLoadedLoginProfile = nullptr;
    QListWidget* lstActiveLoadedLoginProfileList = nullptr;
    QPushButton* cmdDeleteProfileFromActiveList = nullptr;
    QPushButton* cmdClearProfileList = nullptr;
    QPushButton* cmdStopLoginPlay = nullptr;
    // Settings
    QPushButton* cmdSaveSettingsVLG = nullptr;
    QLineEdit* txtSettingProfileVLG = nullptr;
    QPushButton* cmdLoadSettingsVLG = nullptr;
    QPushButton* cmdLoadDefaultSettingsVLG = nullptr;
    QPushButton* cmdSelectActiveProfileVLG = nullptr;
    QLineEdit* txtTitleWaitTimeOutVLG = nullptr;
    QCheckBox* chkStaticLoadPathForLoadTravellerDiskOnOff = nullptr;
    QLineEdit* txtStaticPathForTravellerLoadDisk = nullptr;
    QPushButton* cmdsetStaticLoadPathForLoadTravellerDisk = nullptr;
    QLabel* lblActiveStaticLoadPath = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdCreateTravellerFloppyDisk = nullptr;
    // Build Login
    QListWidget* lstLoginProfileComponents = nullptr;
    QPushButton* cmdAllComponent = nullptr;
    QPushButton* cmdRemoveComponent = nullptr;
    QPushButton* cmdMoveUp = nullptr;
    QPushButton* cmdMoveDown = nullptr;
    QListWidget* lstLoginBuilderComponents = nullptr;
    QPushButton* cmdAddComponent = nullptr;
    QPushButton* cmdLoadLoginProfile2 = nullptr;
    QLineEdit* txtLoginPathFileNameToLoad = nullptr;
    QPushButton* cmdSaveLoginProfile = nullptr;
    QLineEdit* txtLoginPathFileName = nullptr;
    QLineEdit* txtEntryBoxString = nullptr;
    QPushButton* cmdAddStringToLoginComponent = nullptr;
    QLabel* lblStringEntryBox = nullptr;
    QPushButton* cmdClearEntryBox = nullptr;
    QPushButton* cmdCopyString = nullptr;
    // Frame
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdCloseAllVLG = nullptr;
    QPushButton* cmdPelmoraLoggerAbout = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPlainTextEdit* lblUserMessageVLG = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Core;
    QWidget* buildControlPanel();
    QWidget* buildSettings();
    QWidget* buildLogin();
    void connectControls();
    void attachLogic();
    QListWidget* viewOf(const TickList& list) const;
    void refreshList(const TickList& list);
    void refreshEntry();
    void refreshQuickButtons();
    void refreshPlaying();
    // Runs something that may play; the window may be unloaded meanwhile.
    void whilePlaying(const std::function<void(autologin::PelmoraLogger&)>& act);

    std::shared_ptr<Core> core_;

public:
    // Held while a login profile plays: Cancel, Close All and the close box stop the play at its
    // next step, and the window goes once the play has returned.
    platform::RunGuard guard{this};

private:
    bool refreshing_ = false;
    int markedBeforePress_ = -1; // the marked entry of the list last pressed on, before the press
};

// Loads (hidden, the first time) and shows the auto-login window without blocking.
frmPelmoraLogger& showAutoLogin();
