// Every window of the suite opens whole within a screen of 1600 x 1000 free pixels, however large
// its contents make it and wherever it was placed.
#include "analysis/evaluator/frm_zz_focus_list.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/evaluator/zz_frm_filter.h"
#include "analysis/settings/frm_setting.h"
#include "analysis/settings/frm_zz_back_test.h"
#include "analysis/settings/frm_zz_filter_after_load_price_data.h"
#include "analysis/settings/frm_zz_filter_befor_load_price_data.h"
#include "analysis/settings/frm_zz_input_data_management.h"
#include "analysis/settings/frm_zz_options.h"
#include "analysis/settings/frm_zz_setting_management.h"
#include "analysis/settings/frm_zz_settings1.h"
#include "analysis/settings/frm_zz_settings2.h"
#include "analysis/settings/frm_zz_settings3.h"
#include "analysis/settings/frm_zz_settings4.h"
#include "analysis/settings/frm_zz_settings5.h"
#include "analysis/settings/frm_zz_trading_game.h"
#include "analysis/window/frm_quick_data.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "analysis/window/frm_zz_splash_screen.h"
#include "common/frm_cc.h"
#include "launcher/about/about_boxes.h"
#include "launcher/about/form4.h"
#include "launcher/about/frm_zz_about.h"
#include "launcher/form1.h"
#include "launcher/frm_set_controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/whole_on_screen.h"
#include "suite_wiring.h"
#include "test_support.h"
#include "tools/cleaner/frm_pelmora_cleaner.h"
#include "tools/converter/form2.h"
#include "tools/data_generator/frm_pelmora_data_generator.h"
#include "tools/renamer/frm_pelmora_file_renamer.h"
#include "tools/symbol_generator/frm_symbole_generator.h"
#include "utilities/autologin/frm_pelmora_logger.h"
#include "utilities/commander/frm_pelmora_commander.h"
#include "utilities/desktools/frm_calculator.h"
#include "utilities/mail/frm_pelmora_maile_send_form.h"
#include "utilities/mail/frm_pelmora_mailer.h"
#include "utilities/support/frm_pelmora_help_form.h"
#include "viewers/editor/frm_pelmora_editor.h"
#include "viewers/market_viewer/frm_pelmora_market_viewer.h"
#include "viewers/portfolio/frm_pelmora_portfolio.h"
#include "viewers/quick_chart/frm_pelmora_quick_chart.h"
#include "viewers/stock_info/frm_pelmora_info.h"
#include "viewers/word_pad/frm_pelmora_meta_stock.h"
#include "viewers/word_pad/frm_pelmora_word.h"
#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <typeinfo>

namespace {

template <class... W> struct WindowList {};
// Every window the suite makes through the forms registry.
using EveryWindow =
    WindowList<frmPelmoraEditor, frmPelmoraMetaStock, frmPelmoraWord, frmPelmoraInfo, frmPelmoraQuickChart,
               frmPelmoraPortfolio, frmPelmoraMarketViewer, frmPelmoraCommander, frmCalculator, frmCalendar,
               frmPelmoraMaileSendForm, frmPelmoraMailer, frmPelmoraLogger, frmPelmoraHelpForm, frmCC,
               frmSetControls, Form1, Form4, frmZZAbout, frmPelmoraCleaner, Form2, frmPelmoraDataGenerator,
               frmSymboleGenerator, frmPelmoraFileRenamer, frmZZFocusList, zzFrmFilter, frmZZSignalEvaluator,
               frmQuickData, frmZZSplashScreen, frmZZMainframe, frmZZOptions, frmZZSettingManagement,
               frmZZSettings1, frmZZBackTest, frmSetting, frmZZSettings3, frmZZSettings2,
               frmZZInputDataManagement, frmZZSettings5, frmZZFilterAfterLoadPriceData,
               frmZZFilterBeforLoadPriceData, frmZZSettings4, frmZZTradingGame>;

class WindowsOnTheScreen : public ProgramFolderTest {
protected:
    void SetUp() override {
        wireSuite();
        // The launcher's first start shows the about box modally: it is closed at once.
        setAboutModalRunner([](QDialog& box) { box.reject(); });
        before_ = platform::testing::forceAvailableArea(kArea);
    }
    void TearDown() override {
        Forms::destroyAll();
        setAboutModalRunner({});
        platform::testing::forceAvailableArea(before_);
    }
    static QString placeOf(const QWidget& w) {
        const QRect f = w.frameGeometry();
        return QStringLiteral("%1 at %2,%3 size %4 x %5")
            .arg(w.objectName())
            .arg(f.x())
            .arg(f.y())
            .arg(f.width())
            .arg(f.height());
    }
    // Shows the window of type W as its show path does and notes it when it does not stand whole
    // within the screen.
    template <class W> void open(QStringList& opened, QStringList& notWhole) {
        W* w = Forms::load<W>();
        ASSERT_NE(w, nullptr) << typeid(W).name();
        w->show();
        w->raise();
        QApplication::processEvents();
        opened << placeOf(*w);
        if (!w->isVisible() || !kArea.contains(w->frameGeometry())) notWhole << placeOf(*w);
        w->hide();
        // Placed near the screen's bottom right corner and shown again: moved in whole.
        w->move(kArea.right() - 100, kArea.bottom() - 50);
        w->show();
        QApplication::processEvents();
        if (!w->isVisible() || !kArea.contains(w->frameGeometry())) notWhole << "again: " + placeOf(*w);
        w->hide();
    }
    template <class... W> void openEach(WindowList<W...>, QStringList& opened, QStringList& notWhole) {
        (open<W>(opened, notWhole), ...);
    }

    static inline const QRect kArea{0, 0, 1600, 1000};
    ScopedScriptedDialogs dialogs;
    std::optional<QRect> before_;
};

TEST_F(WindowsOnTheScreen, EveryWindowOpensWholeWithinTheScreen) {
    QStringList opened;
    QStringList notWhole;
    openEach(EveryWindow{}, opened, notWhole);
    EXPECT_TRUE(notWhole.isEmpty()) << notWhole.join("; ").toStdString();
    // Windows that showing the others opened as well stand whole too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !kArea.contains(w->frameGeometry())) ADD_FAILURE() << placeOf(*w).toStdString();
    // Each window was tried, at the size it opened with.
    EXPECT_EQ(opened.size(), 43) << opened.join("; ").toStdString();
}

} // namespace
