#pragma once
// The command window ("pelmoraCommander"): one button per module of the suite, each opening that
// module's window, and a hidden check list of module names that hides the buttons of unticked
// modules. Opening it also opens the launcher.
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// One module button: its control name, caption, tooltip, place (row and column from 1), the
// entry of the module list that governs it (nullptr: none) and how it opens the module
// (empty: the module is not part of the suite yet and the button is disabled).
struct CommanderModule {
    const char* name;
    const char* caption;
    const char* tooltip;
    int row;
    int column;
    const char* listEntry;
    std::function<void()> open;
};

// The module table, in the window's order; the program fills in the openers.
std::vector<CommanderModule>& commanderModules();
// Opens the launcher when the command window loads.
void setCommanderLauncherOpener(std::function<void()> open);

class frmPelmoraCommander : public QWidget {
    Q_OBJECT
public:
    frmPelmoraCommander();

    // The module list's entries in order (fourteen), ticked unless "pelmoraPortfolio".
    static const char* const kModuleListEntries[14];

    QPushButton* button(const char* name) const;
    void lstCommander_Click();
    void lblUserMessageConverterModule_Click();
    bool moduleListShown() const { return ModuleListShown; }

    QListWidget* lstCommander = nullptr;
    QLabel* lblUserMessageConverterModule = nullptr;
    QPushButton* cmdAboutVC = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdCloseAll = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdHide = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectModuleListEntries();
    std::vector<QPushButton*> moduleButtons_;
    bool ModuleListShown = false;
    bool selecting_ = false;
};

frmPelmoraCommander& showCommander();
