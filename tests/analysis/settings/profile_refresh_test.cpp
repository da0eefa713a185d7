// After a profile load every settings window shows the loaded values, and the input-data window
// points the file list at the loaded folder.
#include "analysis/profile/profile_reader.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/settings/frm_zz_back_test.h"
#include "analysis/settings/frm_zz_input_data_management.h"
#include "analysis/settings/frm_zz_options.h"
#include "analysis/settings/frm_zz_setting_management.h"
#include "analysis/settings/frm_zz_settings1.h"
#include "analysis/settings/frm_zz_settings3.h"
#include "analysis/settings/settings_windows.h"
#include "settings_fixture.h"
#include <QApplication>
#include <QPointer>
#include <QPushButton>

namespace {

class ProfileRefresh : public SettingsTest {
protected:
    // Each test starts with settings::joinProfileActivation() called, which the profile reads
    // below rely on to refresh the windows.
    ProfileRefresh() { settings::joinProfileActivation(); }

    // A profile of the current values with the given changes, then the current values changed back.
    QString profileWith(const std::function<void()>& change, const QString& name = "loaded.csv") {
        const mainframe::MainframeVariables before = mf;
        change();
        const QString path = file(name);
        EXPECT_TRUE(writeAnalysisProfile(mf, path));
        static_cast<mainframe::MainframeVariables&>(mf) = before;
        return path;
    }

    template <class W> static bool loaded() { return Forms::isLoaded<W>(); }
};

// An empty expected means the loaded folder path with its slash, which is only known at run time.
struct WindowCase {
    const char* window;
    std::function<void(frmZZMainframe&)> change;
    // Loads the window (hidden) and answers what its control shows.
    std::function<QString()> shown;
    std::function<bool()> isLoaded;
    const char* expected;
};

TEST_F(ProfileRefresh, EachWindowShowsTheLoadedValues) {
    const QString folder = folderWith("loaded prices", {"QQQ.csv"});
    const WindowCase cases[] = {
        {"frmZZSettingManagement", [](QuintaroAnalysis& m) { m.ExecuteGoForAllOnOff = 1; },
         [] {
             return QString::number(Forms::get<frmZZSettingManagement>().value("chkExecuteGoForAllOnOff"));
         },
         [] { return Forms::isLoaded<frmZZSettingManagement>(); }, "1"},
        {"frmZZBackTest", [](QuintaroAnalysis& m) { m.TradeComissionInPointsToClosePosition = 2.5; },
         [] { return Forms::get<frmZZBackTest>().text("txtTradeComissionInPointsToClosePosition"); },
         [] { return Forms::isLoaded<frmZZBackTest>(); }, "2.5"},
        {"frmZZOptions", [](QuintaroAnalysis& m) { m.CropModeEnabledOnOff = 1; },
         [] { return QString::number(Forms::get<frmZZOptions>().value("chkCropModeEnabled")); },
         [] { return Forms::isLoaded<frmZZOptions>(); }, "1"},
        {"frmZZInputDataManagement", [&](QuintaroAnalysis& m) { m.HistoricDataFolderVSQT = folder + "/"; },
         [] { return Forms::get<frmZZInputDataManagement>().text("txtHistoricDataFolderVSQT"); },
         [] { return Forms::isLoaded<frmZZInputDataManagement>(); }, ""},
    };
    for (const WindowCase& c : cases) {
        // For example, the input data case expects folder + "/".
        const QString expected = *c.expected ? QString::fromLatin1(c.expected) : folder + "/";
        // Each window writes its own profile file, named after the window.
        const QString path = profileWith([&] { c.change(mf); }, QString::fromLatin1(c.window) + ".csv");
        // Open and showing the values from before the load.
        EXPECT_NE(c.shown(), expected) << c.window;
        // The top-level widget with the window's object name is shown, so the load meets an open
        // window on screen.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QString::fromLatin1(c.window)) top->show();
        ReadSettingsQuintaroMainControl(mf, path);
        // The load refreshed the window and closed it.
        EXPECT_FALSE(c.isLoaded()) << c.window;
        // shown() loads the window again, and the new window shows the loaded value.
        EXPECT_EQ(c.shown(), expected) << c.window;
        // All four are unloaded, so the next case starts with none loaded.
        Forms::unload<frmZZSettingManagement>();
        Forms::unload<frmZZBackTest>();
        Forms::unload<frmZZOptions>();
        Forms::unload<frmZZInputDataManagement>();
    }
}

TEST_F(ProfileRefresh, TheLoadPointsTheFileListAtTheLoadedFolder) {
    const QString folder = folderWith("loaded prices", {"QQQ.csv", "SPY.csv"});
    const QString path = profileWith([&] { mf.HistoricDataFolderVSQT = folder + "/"; });
    ReadSettingsQuintaroMainControl(mf, path);
    EXPECT_EQ(mf.HistoricDataFolderVSQT, folder + "/");
    EXPECT_EQ(mf.fileListerBox.names(), QStringList({"QQQ.csv", "SPY.csv"}));
    // A read by itself leaves none of the four windows loaded.
    for (const bool loadedAfter : {loaded<frmZZSettingManagement>(), loaded<frmZZBackTest>(),
                                   loaded<frmZZOptions>(), loaded<frmZZInputDataManagement>()})
        EXPECT_FALSE(loadedAfter);
}

TEST_F(ProfileRefresh, TheWindowsAreRefreshedInTheChainsOrder) {
    // An empty change writes the current values unchanged.
    const QString path = profileWith([] {});
    QStringList seen;
    for (auto& [name, activate] : profile::profileActivation().settingsWindows)
        activate = [&seen, name = name, inner = activate] {
            seen << name;
            inner();
        };
    ReadSettingsQuintaroMainControl(mf, path);
    // frmZZSettings1 is refreshed both first among the numbered settings windows and again at the
    // end of the chain.
    EXPECT_EQ(seen,
              QStringList({"frmZZSettingManagement", "frmZZBackTest", "frmZZOptions",
                           "frmZZInputDataManagement", "frmZZFilterAfterLoadPriceData", "frmZZSettings1",
                           "frmZZSettings2", "frmZZSettings3", "frmZZSettings4", "frmZZSettings5",
                           "frmZZSignalEvaluator", "frmZZTradingGame", "frmZZSettings1"}));
}

// A Close All while a profile load from the analysis window refreshes the open settings windows,
// whose status texts let events through: no window is freed under the load, and every one goes
// once the load has returned.
TEST_F(ProfileRefresh, ACloseAllDuringTheRefreshFreesNoWindowUnderTheLoad) {
    const QString path = profileWith([&] { mf.ExecuteGoForAllOnOff = 1; });
    for (const char* refreshText :
         {"Setting 1 Controls Refresh calculation ...", "Setting 3 Controls Refresh calculation ..."}) {
        SCOPED_TRACE(refreshText);
        frmZZMainframe& window = Forms::get<frmZZMainframe>();
        // Settings 1 and 3 are opened, so their refresh status texts appear during the load.
        Forms::get<frmZZSettings1>().show();
        Forms::get<frmZZSettings3>().show();
        // A QPointer turns null when its widget is destroyed, so it shows whether a window is
        // gone.
        const QPointer<QWidget> analysis = &window;
        const QPointer<QWidget> settings1 = &Forms::get<frmZZSettings1>();
        dialogs.clear();
        dialogs.answer(path);
        // When the message label shows this refresh text during the load, every form is unloaded
        // and an event loop pass runs.
        const ActAtPump closeAll([&] { return window.lblMessage->text() == refreshText; },
                                 [&] {
                                     Forms::unloadAll();
                                     eventLoopPass();
                                 });
        // The button reads the profile from the path queued above.
        window.cmdLoadSettings->click();
        ASSERT_TRUE(closeAll.done());
        // Right after the load returns, the analysis window still exists.
        ASSERT_TRUE(analysis) << "the analysis window went under the load";
        // One more event loop pass lets the deferred deletions happen, after which both windows
        // are gone.
        eventLoopPass();
        EXPECT_FALSE(analysis) << "Close All left the analysis window";
        EXPECT_FALSE(settings1) << "Close All left a settings window";
    }
}

} // namespace
