/*
 * Brings in the header of each window class and gathers all of them into one compile-time type
 * list, EveryWindow. A test unpacks that list to run the same check once for each window. Each
 * name in the list must be declared by one of these includes, or the list does not compile. A
 * window is covered only once its name is in the list; an include alone adds nothing to what a
 * test walks.
 */
#pragma once
// Every window the suite makes through the forms registry, as a list of types that a test walks.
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
#include "launcher/about/form4.h"
#include "launcher/about/frm_zz_about.h"
#include "launcher/form1.h"
#include "launcher/frm_set_controls.h"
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

// It has no members and holds no value, so it carries W... only at compile time. A function
// template that takes a WindowList<W...> deduces the pack from an EveryWindow argument and can
// expand it, for example with a fold over W, to run one check per window. A type named twice would
// simply be checked twice.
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
