#include "suite_wiring.h"
#include "analysis/profile/profile_entries.h"
#include "analysis/profile/profile_load_commands.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "common/deletion_guard.h"
#include "common/sequential_input.h"
#include "launcher/about/about_boxes.h"
#include "launcher/form1.h"
#include "launcher/launcher_profile.h"
#include "launcher/launcher_settings.h"
#include "launcher/launcher_state.h"
#include "launcher/quick_setup.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/frame_actions.h"
#include "platform/wheel_guard.h"
#include "tools/cleaner/frm_pelmora_cleaner.h"
#include "tools/converter/converter_engine.h"
#include "tools/converter/data_converter.h"
#include "tools/data_generator/frm_pelmora_data_generator.h"
#include "tools/renamer/frm_pelmora_file_renamer.h"
#include "tools/symbol_generator/frm_symbole_generator.h"
#include "utilities/autologin/frm_pelmora_logger.h"
#include "utilities/commander/frm_pelmora_commander.h"
#include "utilities/mail/mail_windows.h"
#include "utilities/support/frm_pelmora_help_form.h"
#include "viewers/editor/frm_pelmora_editor.h"
#include "viewers/market_viewer/frm_pelmora_market_viewer.h"
#include "viewers/portfolio/frm_pelmora_portfolio.h"
#include "viewers/quick_chart/frm_pelmora_quick_chart.h"
#include "viewers/stock_info/frm_pelmora_info.h"
#include "viewers/word_pad/frm_pelmora_meta_stock.h"
#include "viewers/word_pad/frm_pelmora_word.h"
#include <QHash>

namespace {
// The value line of a key in a key line / value line file; empty when the file or key is missing.
QString savedSetting(const QString& file, const QString& key) {
    QStringList lines;
    if (file.isEmpty() || !platform::readLines(file, lines, platform::kSettingsFileLimit)) return {};
    const qsizetype at = lines.indexOf(key);
    return at >= 0 && at + 1 < lines.size() ? lines[at + 1] : QString();
}

// Every value a list of keys has in the saved settings files.
QStringList savedSettings(const QStringList& keys, const QStringList& files) {
    QStringList values;
    for (const QString& file : files)
        for (const QString& key : keys)
            values << savedSetting(file, key);
    return values;
}

// The folders of the user's price data: every setting of kind PriceFolder in the settings tables of
// the launcher, the analysis window, the market viewer and the quick chart, as the running program
// holds it and as the saved settings that would set it hold it, and the editor's folder, the one
// line of its settings file.
QStringList priceDataFolders() {
    QStringList candidates = launcherPriceFolders(launcherSettings());
    // The quick chart starts from the launcher's demo profile.
    candidates << savedSettings(launcherPriceFolderKeys(),
                                {lastItemOfFile(autoLoadProfilePath()), demoLauncherProfilePath()});
    if (Forms::isLoaded<frmZZMainframe>()) candidates << profile::priceFolders(Forms::get<frmZZMainframe>());
    candidates << savedSettings(profile::priceFolderKeys(), {lastItemOfFile(autoLoadProfileFilePath())});
    if (Forms::isLoaded<frmPelmoraMarketViewer>())
        candidates << marketViewerPriceFolders(Forms::get<frmPelmoraMarketViewer>().viewer.settings);
    candidates << savedSettings(marketViewerPriceFolderKeys(), {lastItemOfFile(marketViewerAutoLoadFile())});
    if (Forms::isLoaded<frmPelmoraQuickChart>())
        candidates << Forms::get<frmPelmoraQuickChart>().chart.priceFolders();
    candidates << savedSettings(QuickChart::priceFolderKeys(), {QuickChart::settingsFilePath()});
    if (Forms::isLoaded<frmPelmoraEditor>())
        candidates << Forms::get<frmPelmoraEditor>().editor().EditorDataFolder;
    QStringList saved;
    if (platform::readLines(PriceFileEditor::settingsFilePath(), saved, platform::kSettingsFileLimit) &&
        !saved.isEmpty())
        candidates << saved.last();
    QStringList folders;
    for (const QString& f : candidates)
        if (!f.isEmpty() && f != QLatin1String("Specify") && !folders.contains(f)) folders << f;
    return folders;
}

void showLauncher() {
    Form1& launcher = Forms::get<Form1>();
    launcher.runStartUp();
    launcher.show();
}
} // namespace

void wireSuite() {
    // The wheel scrolls the pages of every window; a box changes by it only with the focus.
    platform::installWheelGuard();
    // The settings windows and the evaluator show the analysis window's object.
    joinProgramAnalysisWindow();
    platform::frameActions().help = [] { showSupportWindow(); };
    platform::frameActions().about = [] { showAboutPelmora(); };
    ConverterSettings& converter = converterSettings();
    cleanerConverterSwitches() = {&converter.CleanAllSubFolders, &converter.AutoStartPelmoraCleanerOnOff};
    deletion::setPriceDataFolders(priceDataFolders);
    static SymbolListAdapter<SymbolList> symbols(launcherState().symbols);
    setConverterSymbolList(&symbols);

    setCommanderLauncherOpener(showLauncher);
    const QHash<QString, std::function<void()>> openers = {
        {"cmdPelmoraStart", showLauncher},
        {"cmdConvertStart", [] { tools::showDataConverter(); }},
        {"cmdPelmoraMarketViewerStart", [] { viewers::showMarketViewer(); }},
        {"cmdPelmoraLoggerStart", [] { showAutoLogin(); }},
        {"cmdPelmoraCleanerStart", [] { showCleaner(); }},
        {"cmdPelmoraSymbolGeneratorStart", [] { showSymbolGenerator(); }},
        {"cmdFileRenamerStart", [] { showFileRenamer(); }},
        {"cmdPelmoraQuickStart", [] { viewers::showQuickChart(); }},
        {"cmdPelmoraEditor", [] { showDataEditor(); }},
        {"cmdPelmoraMetaStockConverter", [] { showMetaStockWindow(); }},
        {"cmdpelmoraMailer", [] { mail::showMailer(); }},
        {"cmdPelmoraDataGenerator", [] { showDataGenerator(); }},
        {"cmdPelmoraWord", [] { showWordPad(); }},
        {"cmdPelmoraInfo", [] { viewers::showStockInfo(); }},
        {"cmdPelmoraPortfolio", [] { showPortfolio(); }},
        {"cmdQuintaro",
         [] {
             if (auto* analysis = Forms::load<frmZZMainframe>()) analysis->show();
         }},
    };
    for (CommanderModule& m : commanderModules())
        if (auto it = openers.find(QString::fromLatin1(m.name)); it != openers.end()) m.open = *it;
}
