/*
 * Tests how the suite's windows and tools are wired to each other: commander and converter buttons
 * open their windows, help and about buttons wait for their handlers, the deleting tools refuse
 * every price folder the suite knows, and the wheel leaves unfocused boxes alone. Each SuiteWiring
 * test wires the suite afresh and answers dialogs from a script. The launcher's about box is
 * rejected as soon as it opens. Every loaded form is destroyed after each test, so the next test
 * loads its windows anew. Tests that change global settings copy them first and put them back at
 * the end.
 */
#include "analysis/profile/profile_entries.h"
#include "analysis/profile/profile_load_commands.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "common/deletion_guard.h"
#include "launcher/about/about_boxes.h"
#include "launcher/form1.h"
#include "launcher/launcher_profile.h"
#include "launcher/launcher_settings.h"
#include "launcher/quick_setup.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/frame_actions.h"
#include "platform/wheel_guard.h"
#include "suite_wiring.h"
#include "test_support.h"
#include "tools/cleaner/frm_pelmora_cleaner.h"
#include "tools/cleaner/pelmora_cleaner.h"
#include "tools/converter/converter_engine.h"
#include "tools/converter/converter_settings.h"
#include "tools/converter/form2.h"
#include "tools/renamer/frm_pelmora_file_renamer.h"
#include "tools/symbol_generator/frm_symbole_generator.h"
#include "utilities/commander/frm_pelmora_commander.h"
#include "utilities/support/frm_pelmora_help_form.h"
#include "viewers/editor/frm_pelmora_editor.h"
#include "viewers/market_viewer/frm_pelmora_market_viewer.h"
#include "viewers/market_viewer/market_viewer.h"
#include "viewers/portfolio/frm_pelmora_portfolio.h"
#include "viewers/quick_chart/frm_pelmora_quick_chart.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStackedWidget>
#include <QWheelEvent>

class SuiteWiring : public ProgramFolderTest {
protected:
    // Dialogs the code under test raises are answered from this script, so a test queues its
    // answer with dialogs.answer before the call that asks.
    ScopedScriptedDialogs dialogs;
    void SetUp() override {
        wireSuite();
        // The launcher's first start shows the about box modally: it is closed at once.
        setAboutModalRunner([](QDialog& box) { box.reject(); });
    }
    // The about runner is reset before the forms are destroyed, and destroying them lets
    // Forms::get in the next test build fresh windows with fresh state.
    void TearDown() override {
        setAboutModalRunner({});
        Forms::destroyAll();
    }
};

// The first half needs no window: it lists by name each commander module that has no open
// function, so a failure names them all.
TEST_F(SuiteWiring, EveryCommanderButtonWithAModuleOpensIt) {
    QStringList without;
    for (const CommanderModule& m : commanderModules())
        if (!m.open) without << QString::fromLatin1(m.name);
    EXPECT_TRUE(without.isEmpty()) << without.join(' ').toStdString();

    // Forms::get loads the commander on first use, and loading it must load the launcher as well.
    auto& commander = Forms::get<frmPelmoraCommander>();
    EXPECT_TRUE(Forms::isLoaded<Form1>()); // opening the command window opens the launcher
    commander.button("cmdPelmoraCleanerStart")->click();
    EXPECT_TRUE(Forms::isLoaded<frmPelmoraCleaner>());
    commander.button("cmdPelmoraPortfolio")->click();
    EXPECT_TRUE(Forms::get<frmPelmoraPortfolio>().isVisible());
}

TEST_F(SuiteWiring, TheCleanerSharesTheConvertersSwitchesAndKeepsOutOfThePriceFolders) {
    ConverterSettings& converter = converterSettings();
    // The cleaner's switches point at the converter's own fields, so a change made in either tool
    // is seen by both.
    EXPECT_EQ(cleanerConverterSwitches().CleanAllSubFolders, &converter.CleanAllSubFolders);
    EXPECT_EQ(cleanerConverterSwitches().AutoStartPelmoraCleanerOnOff,
              &converter.AutoStartPelmoraCleanerOnOff);

    QTemporaryDir data;
    QDir().mkpath(data.path() + "/history");
    // The data folder and its parent are protected only while the launcher's setting names them;
    // once the old value is back, the temporary folder is open to deletion again.
    const QString before = launcherSettings().HistoricDataFolder;
    launcherSettings().HistoricDataFolder = data.path() + "/history/";
    EXPECT_TRUE(deletion::isProtectedFolder(data.path() + "/history"));
    EXPECT_TRUE(deletion::isProtectedFolder(data.path()));
    launcherSettings().HistoricDataFolder = before;
    EXPECT_FALSE(deletion::isProtectedFolder(data.path()));
}

// Seven folders with one price line each: kept[0] is the launcher's, kept[1] the analysis window's
// live folder, kept[2] its auto-load profile's, kept[3] and kept[4] the market viewer's live and
// profile folders, kept[5] and kept[6] the editor's live folder and settings-file folder.
TEST_F(SuiteWiring, EveryPriceFolderTheSuiteKnowsIsKeptFromBothDeletingTools) {
    QTemporaryDir data, other;
    QStringList kept;
    for (const char* name :
         {"launcher", "analysis", "profile", "viewer", "viewerProfile", "editor", "editorSaved"}) {
        kept << data.path() + "/" + name + "/";
        QDir().mkpath(kept.last());
        writeAll(kept.last() + "AAA.csv", "AAA,D,20040102,1,1,1,1,1,0\r\n");
    }
    const QString before = launcherSettings().HistoricDataFolder;
    launcherSettings().HistoricDataFolder = kept[0];
    Forms::get<frmZZMainframe>().HistoricDataFolderVSQT = kept[1];
    // The analysis window's and the market viewer's folders as their auto-load profiles set them,
    // the editor's as its settings file does.
    writeAll(file("analysis.csv"), ("HistoricDataFolderVSQT\r\n" + kept[2] + "\r\n").toUtf8());
    ASSERT_TRUE(platform::writeLinesAtomic(file("AutoLoadProfileVSQT.csv"), {file("analysis.csv")}));
    Forms::get<frmPelmoraMarketViewer>().viewer.settings.historicDataFolder = kept[3];
    writeAll(file("viewer.csv"), ("PelmoraMarketViewerHistoricDataFolder\r\n" + kept[4] + "\r\n").toUtf8());
    ASSERT_TRUE(platform::writeLinesAtomic(marketViewerAutoLoadFile(), {file("viewer.csv")}));
    Forms::get<frmPelmoraEditor>().editor().EditorDataFolder = kept[5];
    ASSERT_TRUE(platform::writeLinesAtomic(PriceFileEditor::settingsFilePath(), {kept[6]}));

    PelmoraCleaner& cleaner = Forms::get<frmPelmoraCleaner>().cleaner;
    ConverterEngine& converter = converterEngine();
    // The shared parent of all seven is checked too. Yes is queued before each delete, so any
    // refusal comes from the protection and not from the user declining.
    for (const QString& f : kept + QStringList{data.path() + "/"}) {
        EXPECT_FALSE(cleaner.addFolder(f)) << f.toStdString();
        EXPECT_FALSE(converter.deleteRefusal(f).isEmpty()) << f.toStdString();
        dialogs.answer(MsgAnswer::Yes);
        EXPECT_FALSE(converter.DeleteAllFilesInFolder(1, f, "Deleting")) << f.toStdString();
    }
    for (const QString& f : kept)
        EXPECT_TRUE(QFile::exists(f + "AAA.csv")) << f.toStdString();
    // A folder the suite does not know is accepted by both tools, which shows that the refusals
    // above are not blanket ones.
    EXPECT_TRUE(cleaner.addFolder(other.path() + "/"));
    EXPECT_TRUE(converter.deleteRefusal(other.path() + "/").isEmpty());
    launcherSettings().HistoricDataFolder = before;
}

// The quick chart's folder, as its open window holds it and as its settings file sets it.
TEST_F(SuiteWiring, TheQuickChartsPriceFolderIsKeptFromTheDeletingTools) {
    QTemporaryDir data;
    const QString shown = data.path() + "/shown/";
    const QString saved = data.path() + "/saved/";
    for (const QString& f : {shown, saved}) {
        QDir().mkpath(f);
        writeAll(f + "AAA.csv", "AAA,D,20040102,1,1,1,1,1,0\r\n");
    }
    Forms::get<frmPelmoraQuickChart>().chart.folder = shown;
    ASSERT_TRUE(platform::writeLinesAtomic(QuickChart::settingsFilePath(),
                                           {"AnzahlDatenZeigen", " 100", "VQCHistoricDataFolder", saved}));
    PelmoraCleaner& cleaner = Forms::get<frmPelmoraCleaner>().cleaner;
    for (const QString& f : {shown, saved}) {
        EXPECT_FALSE(cleaner.addFolder(f)) << f.toStdString();
        // The folders are put on the list directly, past addFolder's refusal, so the clean run
        // itself must skip them; the files are removed by unlinking and the confirmation is
        // answered Yes.
        cleaner.folders.append(f);
    }
    cleaner.folders.tickAll(true);
    cleaner.removeFile = trashByUnlinking;
    dialogs.answer(MsgAnswer::Yes);
    cleaner.cmdExecuteFolderToCleanList_Click();
    for (const QString& f : {shown, saved}) {
        EXPECT_TRUE(QFile::exists(f + "AAA.csv")) << f.toStdString();
        EXPECT_FALSE(converterEngine().deleteRefusal(f).isEmpty()) << f.toStdString();
    }
}

namespace {
// Only a QString setting takes the folder; the template below swallows every other type, so the
// macro expansion compiles for any row of the settings table.
void setText(QString& setting, const QString& folder) {
    setting = folder;
}
template <class T> void setText(T&, const QString&) {}

// A key line and value line file with every key set to a folder of its own.
QStringList keptInFile(const QString& file, const QStringList& keys, const QString& under) {
    QStringList lines, folders;
    for (const QString& key : keys) {
        folders << under + "/" + key + "/";
        QDir().mkpath(folders.last());
        lines << key << folders.last();
    }
    writeAll(file, (lines.join("\r\n") + "\r\n").toUtf8());
    return folders;
}
} // namespace

// Every setting of kind PriceFolder in the settings tables is kept from the deleting tools, as the
// running program holds it and as the saved settings that set it hold it: a price folder added to a
// table later is kept as well.
TEST_F(SuiteWiring, EveryPriceFolderSettingOfTheTablesIsKept) {
    QTemporaryDir data;
    QStringList kept;
    // Creates a new folder under live/ named after the setting, records it as kept and returns its
    // path.
    const auto fresh = [&](const QString& name) {
        kept << data.path() + "/live/" + name + "/";
        QDir().mkpath(kept.last());
        return kept.last();
    };
    const LauncherSettings before = launcherSettings();
// Each row of the launcher's settings table expands to one if, which sets the field to a fresh
// folder only when the row's kind is PriceFolder.
#define LAUNCHER_SETTING(number, name, kind, def, read)                                                      \
    if (LauncherSettingKind::kind == LauncherSettingKind::PriceFolder)                                       \
        setText(launcherSettings().name, fresh(#name));
#include "launcher/launcher_settings.def"
    frmZZMainframe& analysis = Forms::get<frmZZMainframe>();
    // The analysis window's price folders are set through the profile table's variable references,
    // keyed by each entry's profile key.
    for (const profile::ProfileEntry& e : profile::profileEntries())
        if (e.kind == profile::EntryKind::PriceFolder)
            *mainframe::variableRef(analysis, e.variable).text = fresh(profile::entryKey(e));
    EXPECT_GE(kept.size(), 4) << "the launcher's three folders and the analysis window's";

    // Writes the profile with a folder per key under a directory named by the profile's base name
    // (launcher.csv gives data/launcher/<key>/). An auto-load file pointing at it is written only
    // when a path is given; a failed write ends only that call of the lambda.
    const auto saved = [&](const QString& autoLoad, const QString& profile, const QStringList& keys) {
        if (!autoLoad.isEmpty()) {
            ASSERT_TRUE(platform::writeLinesAtomic(autoLoad, {profile}));
        }
        kept << keptInFile(profile, keys, data.path() + "/" + QFileInfo(profile).baseName());
    };
    saved(autoLoadProfilePath(), file("launcher.csv"), launcherPriceFolderKeys());
    // Empty auto-load paths are for files read directly: the demo launcher profile and the quick
    // chart's settings file.
    saved({}, demoLauncherProfilePath(), launcherPriceFolderKeys());
    saved(autoLoadProfileFilePath(), file("analysis.csv"), profile::priceFolderKeys());
    saved(marketViewerAutoLoadFile(), file("viewer.csv"), marketViewerPriceFolderKeys());
    saved({}, QuickChart::settingsFilePath(), QuickChart::priceFolderKeys());

    PelmoraCleaner& cleaner = Forms::get<frmPelmoraCleaner>().cleaner;
    for (const QString& f : kept) {
        EXPECT_TRUE(deletion::isProtectedFolder(f)) << f.toStdString();
        EXPECT_FALSE(cleaner.addFolder(f)) << f.toStdString();
    }
    launcherSettings() = before;
}

TEST_F(SuiteWiring, TheConverterOpensTheCleanerRenamerAndSymbolGenerator) {
    auto& form2 = Forms::get<Form2>();
    // Each button is found by object name and must be enabled before it is clicked.
    for (const char* name : {"cmdPelmoraCleaner", "cmdFileRenamerButton", "cmdSymboleGenerator"}) {
        auto* b = form2.findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->isEnabled()) << name;
        b->click();
    }
    EXPECT_TRUE(Forms::isLoaded<frmPelmoraCleaner>());
    EXPECT_TRUE(Forms::isLoaded<frmPelmoraFileRenamer>());
}

TEST_F(SuiteWiring, HelpButtonsOpenTheSupportWindow) {
    auto& generator = Forms::get<frmSymboleGenerator>();
    ASSERT_TRUE(generator.cmdHelp->isEnabled());
    generator.cmdHelp->click();
    EXPECT_TRUE(Forms::isLoaded<frmPelmoraHelpForm>());
    EXPECT_TRUE(Forms::get<frmPelmoraHelpForm>().isVisible());
}

// Runs outside the fixture: with no frame actions installed, connected help and about buttons stay
// disabled. After an about handler is installed, a newly connected button is enabled and one click
// runs the handler once.
TEST(FrameActions, ButtonsStayDisabledUntilTheirWindowIsInstalled) {
    const platform::FrameActions saved = platform::frameActions();
    platform::frameActions() = {};
    QPushButton help, about;
    platform::connectHelp(&help);
    platform::connectAbout(&about);
    EXPECT_FALSE(help.isEnabled());
    EXPECT_FALSE(about.isEnabled());
    int opened = 0;
    platform::frameActions().about = [&] { ++opened; };
    QPushButton about2;
    platform::connectAbout(&about2);
    ASSERT_TRUE(about2.isEnabled());
    about2.click();
    EXPECT_EQ(opened, 1);
    platform::frameActions() = saved;
}

TEST_F(SuiteWiring, TheWheelOverTheLauncherChangesNoBoxWithoutFocus) {
    ASSERT_TRUE(platform::wheelGuardInstalled());
    Form1& launcher = Forms::get<Form1>();
    launcher.show();
    launcher.activateWindow();
    QApplication::processEvents();
    QComboBox* timeOut = launcher.txtTimeOutInSecounds;
    // Its page in view, as when the user scrolls over it.
    for (QWidget* w = timeOut; w; w = w->parentWidget())
        if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget())) pages->setCurrentWidget(w);
    QApplication::processEvents();
    // Focus goes to another control, so the wheel reaches a box that does not have it.
    launcher.cmdLoadSymboleList->setFocus();
    ASSERT_FALSE(timeOut->hasFocus());
    const QString before = timeOut->currentText();
    const auto turnWheel = [timeOut] {
        // One notch down (angle delta -120) at the box's centre, sent straight to the box.
        const QPointF at(timeOut->width() / 2.0, timeOut->height() / 2.0);
        QWheelEvent wheel(at, timeOut->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(timeOut, &wheel);
    };
    turnWheel();
    EXPECT_EQ(timeOut->currentText(), before) << "scrolling over the page changes no setting";
    // The box must not take focus from the wheel either, or a second turn would change it.
    EXPECT_NE(timeOut->focusPolicy(), Qt::WheelFocus);

    // With focus the same notch must change the selection, so the guard blocks only unfocused
    // boxes.
    timeOut->setFocus();
    ASSERT_TRUE(timeOut->hasFocus());
    turnWheel();
    EXPECT_NE(timeOut->currentText(), before);
}
