/*
 * Builds the "Settings 5" window from constant tables: ten tab captions, frame captions paired
 * with their tabs, and one row per control, each row either bound to a MainframeVariables member
 * with a refresh position or left inert with no binding. The tables are gathered into one
 * DialogSpec that the constructor hands to SettingsWindow and that dialogSpec() returns. The
 * constructor then adds this window's own handlers for two result-file buttons and the
 * candle-stick delimiter list. It moves the hidden cropping frame onto the second "." tab, opens
 * on the first direction tab, and fills every control through refreshControls. The two file
 * pickers call pickResultFile, which takes the control name, the stored path, an error text,
 * header columns and a separator.
 */
#include "analysis/settings/frm_zz_settings5.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/settings/result_file_picker.h"
#include "analysis/settings/row_builders.h"
#include "common/grid_files.h"
#include <QLayout>
#include <QTabWidget>

namespace {

using namespace settings;
using namespace settings::rows;
using flag::Disabled;

// Each caption here is used twice, once in kTabs and once as the tab half of a Place, so renaming
// a tab means changing only this constant; a literal typed elsewhere would no longer match.
constexpr const char* kIndicatorA = "Indicator 5 a";
constexpr const char* kIndicatorB = "Indicator 5 b";
constexpr const char* kIndicatorC = "Indicator 5 c";
// The direction tabs are numbered 4 and the indicator tabs 5. These strings are the captions as
// shown and are kept exactly as written.
constexpr const char* kDirectionA = "Direction 4 a";
constexpr const char* kDirectionB = "Direction 4 b";
constexpr const char* kDirectionC = "Direction 4 c";
constexpr const char* kDirectionD = "Direction 4 d";
constexpr const char* kDirectionE = "Direction 4 e";

// Two tabs share the caption "."; the hidden cropping frame belongs on the second.
constexpr const char* kTabs[] = {kIndicatorA, kIndicatorB, kIndicatorC, ".",         ".",
                                 kDirectionA, kDirectionB, kDirectionC, kDirectionD, kDirectionE};
// This is the index into kTabs of the second "." entry: A=0, B=1, C=2, "."=3, "."=4. If a tab is
// added or removed before it, this number has to move with it, or the cropping frame lands on the
// wrong page.
constexpr int kCroppingTab = 4;
// Index 5 in kTabs is kDirectionA, so the window opens on "Direction 4 a" rather than on the first
// tab. It shifts together with kCroppingTab when kTabs changes.
constexpr int kOpeningTab = 5;

// A Place pairs a tab caption with a frame caption. The frame() rows use .frame as the frame's
// title, and the bound rows name the Place whose frame they sit in.
constexpr Place kTVI{kIndicatorA, "Tovrinscher Mode Indicator On Off (TVI)"};
constexpr Place kHT{kIndicatorA, "Hilbert Transform (HT)"};
constexpr Place kISTL{kIndicatorA, "Instantaneous Trend Line (ISTL)"};
constexpr Place kMAMA{kIndicatorB, "MAMA Ataptiv Moving Average (MAMA)"};
constexpr Place kMACD{kIndicatorB, "Moving Average Convergence Divergence (MACD)"};
constexpr Place kUJBI{kIndicatorC, "Up Jump Binary Index (UJBI)"};
// Because kCrop names the shared caption ".", the table alone puts its frame on the first "." tab.
// The constructor then moves it to the page at kCroppingTab.
constexpr Place kCrop{".", "Automatic Mass Data Cropping"};
constexpr Place kMTI{kDirectionA, "Max Trading Index On Off"};
constexpr Place kFib{kDirectionA, "Fibanocci "};
constexpr Place kTW{kDirectionA, "Tovrinsche Wave (TW)"};
constexpr Place kZZ{kDirectionB, "Zig Zag (ZZ)"};
constexpr Place kS{kDirectionB, "Squelch (S)"};
constexpr Place kIQIFM{kDirectionC, "IQIFM (Dominate Cycle)"};
constexpr Place kMCP{kDirectionC, "Measure Cycle Periode"};
constexpr Place kUDIS{kDirectionC, "Up Down in Serie (UDIS)"};
constexpr Place kPXV{kDirectionD, "Price x Volume (PXV)"};
constexpr Place kCSR{kDirectionD, "Chandle Stick Ratio (CSR)"};
constexpr Place kSP{kDirectionD, "Seasonal Pattern (SP)"};
constexpr Place kTLFS{kDirectionE, "Thursday Low Friday Strong Binary Index (TLFSBI)"};

// k3 caps a text box at three characters. It serves the MACD trigger span, and the two MACD MA
// span boxes set the same maxLength inline alongside their tips.
constexpr More k3{.maxLength = 3};
// The MACD tips are only hints shown to the user; no row checks that MA 1 is bigger than MA 2.
constexpr const char* kMacdSpanTip = "MA 1 is assumed to be bigger then MA 2 (time span)";
constexpr const char* kMacdLabelTip =
    "Enter the moving average time span for the MACD Moving Average. The x stands for what kind of MA is "
    "caculated; in this version only EMA's type are possible";
// Both Price x Volume span boxes share this label tip. Nothing here forces the two values to be
// equal; the tip is the only rule the user sees.
constexpr const char* kPxvSpanTip =
    "Price Time Volume Price MA time span AND Price Time Volume Volume MA time span "
    "SHOULD BE THE SAME VALUE.";
constexpr const char* kZigZagTip = "Precent Value when the ZigZag Line will reverse its Direction";
constexpr const char* kResultsTip = "Select file to save results";
// Both result-file pickers pass this text to pickResultFile as their error message.
constexpr const char* kNoFileSaved = "No File Selected Or Saved; Error";

// The refresh order is the window's own and runs across the tabs, so every bound row names its place.
constexpr ControlRow kRows[] = {
    // Indicator 5 a
    frame(kIndicatorA, "Frame7", kTVI.frame),
    frame(kIndicatorA, "Frame9", kHT.frame),
    frame(kIndicatorA, "frmInstantaneousTrendLine", kISTL.frame),
    refreshAt(1,
              check(kTVI, "chkTovrinscherModeIndicatorOnOff", "Tovrinscher Mode Indicator On Off",
                    &MainframeVariables::TovrinscherModeIndexChartIndicatorOnOff,
                    "If indicator is above or below moving average; trend mode; if indicator is near moving "
                    "average; oscilation mode")),
    refreshAt(2, box(kTVI, "txtTVITimeSpan", "TVI time span", "", &MainframeVariables::TVITimeSpan)),
    refreshAt(3, check(kTVI, "chkDrawTVIOnOff", "Draw TVI On Off", &MainframeVariables::DrawTVIOnOff)),
    refreshAt(4, check(kTVI, "chkDrawTVIMAOnOff", "Draw TVI MA On Off", &MainframeVariables::DrawTVIMAOnOff)),
    refreshAt(5, check(kTVI, "chkDrawTVISpeicalSmoothedOnOff", "Draw TVI Speical Smoothed On Off",
                       &MainframeVariables::DrawTVISpeicalSmoothedOnOff)),
    refreshAt(6, check(kTVI, "chkDrawTVIHistogramOnOff", "Draw TVI Histogram On Off",
                       &MainframeVariables::DrawTVIHistogramOnOff)),
    refreshAt(7, check(kTVI, "chkTVISTSOnOff", "TVI STS On Off", &MainframeVariables::TVISTSOnOff)),
    refreshAt(11, check(kHT, "chkHilbertTransformOnOff", "HilbertTransformOnOff",
                        &MainframeVariables::HilbertTransformChartIndicatorOnOff)),
    refreshAt(12, box(kHT, "txtHilbertTransformImult", "Hilbert Transform Imult", "",
                      &MainframeVariables::HilbertTransformImult)),
    refreshAt(13, box(kHT, "txtHilbertTransformQmult", "Hilbert Transform Qmult", "",
                      &MainframeVariables::HilbertTransformQmult)),
    refreshAt(14, check(kHT, "chkDrawHTLaggerOnOff", "Draw HT Lagger On Off",
                        &MainframeVariables::DrawHTLaggerOnOff)),
    refreshAt(15,
              check(kHT, "chkDrawHTLeadOnOff", "Draw HT Lead On Off", &MainframeVariables::DrawHTLeadOnOff)),
    refreshAt(16, check(kHT, "chkHTSTSOnOff", "HT STS On Off", &MainframeVariables::HTSTSOnOff)),
    refreshAt(17, check(kISTL, "chkInstantaneousTrendlineOnOff", "Instantaneous Trend Line On Off",
                        &MainframeVariables::InstantaneousTrendLineChartIndicatorOnOff,
                        "Uses at least 80 data periodes to calculate indicator")),
    refreshAt(18, box(kISTL, "txtISTLTimeSpan", "ISTL time span", "", &MainframeVariables::ISTLTimeSpan,
                      {.tip = "Minimum 8 Time Span", .labelTip = "Instantaneous Trend Line Time Span"})),
    refreshAt(19, box(kISTL, "txtISTLImult", "ISTL Imult", "", &MainframeVariables::ISTLImult,
                      {.labelTip = "Instantaneous Trend Line Imult Value"})),
    refreshAt(20, box(kISTL, "txtISTLQmult", "ISTL Qmult", "", &MainframeVariables::ISTLQmult,
                      {.labelTip = "Instantaneous Trend Line Qmult Value"})),
    refreshAt(21, check(kISTL, "chkDrawITLHistogramOnOff", "Draw ITL Histogram On Off",
                        &MainframeVariables::DrawITLHistogramOnOff)),
    refreshAt(
        22, box(kISTL, "txtDrawITLHistogramXfrom", "Draw ITL Histogram X from", "",
                &MainframeVariables::DrawITLHistogramXfrom,
                {.labelTip = "Draw ITL Histogram X from. Normaly double the Time span. However can be lower "
                             "or higher. Adjust to get optimal draw."})),
    inert(check(kISTL, "chkInstantaneousTrendlineStaticTradingSystemOnOff", "ISTL-STS On Off", {}, "",
                Disabled)),

    // Indicator 5 b
    frame(kIndicatorB, "Frame38", kMAMA.frame),
    frame(kIndicatorB, "Frame26", kMACD.frame),
    refreshAt(23, check(kMAMA, "chkMAMAOnOff", "MAMA On Off", &MainframeVariables::MAMAChartIndicatorOnOff)),
    refreshAt(24, box(kMAMA, "txtMAMAFastLimitValue", "MAMA Trigger Value", "",
                      &MainframeVariables::MAMATriggerValue, {.labelTip = "MAMA Fast Limit"})),
    refreshAt(25, box(kMAMA, "txtMAMASlowLimitValue", "MAMA Lagger Value", "",
                      &MainframeVariables::MAMALaggerValue, {.labelTip = "MAMA Slow Limit"})),
    refreshAt(26, check(kMAMA, "chkDrawMAMAFastLimitOnOff", "Draw MAMA Fast Limit On Off",
                        &MainframeVariables::DrawMAMAFastLimitOnOff)),
    refreshAt(27, check(kMAMA, "chkDrawMAMASlowLimitOnOff", "Draw MAMA Slow Limit On Off",
                        &MainframeVariables::DrawMAMASlowLimitOnOff)),
    refreshAt(28, check(kMAMA, "chkDrawMAMAHistogramOnOff", "Draw MAMA Histogram On Off",
                        &MainframeVariables::DrawMAMAHistogramOnOff)),
    refreshAt(29, check(kMACD, "chkMACDChartIndicatorOnOff", "MACD On Off",
                        &MainframeVariables::MACDChartIndicatorOnOff)),
    refreshAt(30, box(kMACD, "txtMACDMA1TimeSpan", "MACD xMA 1 time span", "",
                      &MainframeVariables::MACDMA1TimeSpan,
                      {.tip = kMacdSpanTip, .labelTip = kMacdLabelTip, .maxLength = 3})),
    refreshAt(31, box(kMACD, "txtMACDMA2TimeSpan", "MACD xMA 2 time span", "",
                      &MainframeVariables::MACDMA2TimeSpan,
                      {.tip = kMacdSpanTip, .labelTip = kMacdLabelTip, .maxLength = 3})),
    refreshAt(32, box(kMACD, "txtMACDMATriggerTimeSpan", "MACD xMA Trigger time span", "",
                      &MainframeVariables::MACDMATriggerTimeSpan, k3)),
    refreshAt(33, check(kMACD, "chkDrawMACDLaggerOnOff", "Draw MACD Lagger On Off",
                        &MainframeVariables::DrawMACDLaggerOnOff)),
    refreshAt(34, check(kMACD, "chkDrawMACDTriggerOnOff", "Draw MACD Trigger On Off",
                        &MainframeVariables::DrawMACDTriggerOnOff)),
    refreshAt(35, check(kMACD, "chkDrawMACDHistogramOnOff", "Draw MACD Histogram On Off",
                        &MainframeVariables::DrawMACDHistogramOnOff)),
    refreshAt(36, check(kMACD, "chkMACDStaticTradingSystemOnOff", "MACD Static Trading System On Off",
                        &MainframeVariables::MACDStaticTradingSystemOnOff)),

    // Indicator 5 c
    frame(kIndicatorC, "Frame5", kUJBI.frame),
    refreshAt(46, check(kUJBI, "chkUpJumpBinaryIndexChartIndicatorOnOff", "Up Jump Binary Index On Off",
                        &MainframeVariables::UpJumpBinaryIndexChartIndicatorOnOff)),

    // The second "." tab: a frame nobody sees, whose boxes nothing fills or reads.
    frame(".", "Frame21", kCrop.frame, "", Disabled),
    inert(box(kCrop, "txtCutHistoryTowardsToday", "CutOutDataBeforDate               CutHistoryTowardsToday",
              "lblCutOutDataBeforDate", {}, {.maxLength = 4, .designText = ""})),
    inert(box(kCrop, "txtCutTodayTowardsHistory", "CutOutDataAfterDate              CutTodayTowardsHistory",
              "lblCutOutDataAfterDate", {}, {.maxLength = 4, .designText = ""})),

    // Direction 4 a
    frame(kDirectionA, "Frame1", kMTI.frame),
    frame(kDirectionA, "Frame2", kFib.frame),
    frame(kDirectionA, "Frame3", kTW.frame),
    refreshAt(
        8, check(kMTI, "chkMaxTradingIndexOnOff", "Max Trading Index On Off",
                 &MainframeVariables::MaxTradingIndexChartIndicatorOnOff,
                 "Trades every open to close in the correct direction; Use to determine the maximum trading "
                 "performance")),
    refreshAt(9, check(kMTI, "chkDrawMaxUpTradingIndexOnOff", "Draw Max Up Trading Index On Off",
                       &MainframeVariables::DrawMaxUpTradingIndexOnOff)),
    refreshAt(10, check(kMTI, "chkDrawMaxDwTradingIndexOnOff", "Draw Max Down Trading Index On Off",
                        &MainframeVariables::DrawMaxDwTradingIndexOnOff)),
    inert(check(kFib, "chkFibonacciTimeZonesOnOff", "Fibonacci Time Zones On Off", {},
                "Trades every open to close in the correct direction; Use to determine the maximum trading "
                "performance",
                Disabled)),
    inert(
        box(kFib, "txtFibonacciTimeZoneSpan", "Fibanocci Time Zone time span", "", {}, {.flags = Disabled})),
    inert(check(kTW, "chkTovrinscheWaveOnOff", "Tovrinsche Wave On Off", {}, "", Disabled)),
    inert(check(kTW, "chkDrawTovrinscheWaveOnOff", "Draw Tovrinsche Wave On Off", {}, "", Disabled)),

    // Direction 4 b
    frame(kDirectionB, "Frame4", kZZ.frame),
    frame(kDirectionB, "Frame6", kS.frame),
    inert(check(kZZ, "chkZigZagOnOff", "Zig Zag On Off", {}, "", Disabled)),
    inert(box(kZZ, "txtZigZagProzentChangeValue", "Zig Zag Prozent Change Value", "", {},
              {.labelTip = kZigZagTip, .flags = Disabled})),
    inert(box(kZZ, "txtZigZagLineThickness", "Zig Zag Line Thickness", "", {},
              {.labelTip = kZigZagTip, .flags = Disabled})),
    refreshAt(57,
              check(kS, "chkSquelchByEhlersOnOff", "Squelch On Off",
                    &MainframeVariables::SquelchByEhlersChartIndicatorOnOff,
                    "The higher the indicator the stronger the trend; the lower the indicator the weaker the "
                    "trend")),
    refreshAt(58, box(kS, "txtInTrendModeTresholdValue", "In Trend Mode Treshold Value", "",
                      &MainframeVariables::InTrendModeTresholdValue,
                      {.labelTip = "Above the Value X, a trending mode is assumed-"})),
    refreshAt(59, box(kS, "txtNoTrendModeTresholdValue", "No Trend Mode Treshold Value", "",
                      &MainframeVariables::NoTrendModeTresholdValue,
                      {.labelTip = "Below the Value X, a NON trending mode is assumed-"})),
    refreshAt(60,
              check(kS, "chkDrawSquelchOnOff", "Draw Squelch On Off", &MainframeVariables::DrawSquelchOnOff)),
    refreshAt(61, check(kS, "chkDrawSquelchMedianOnOff", "Draw Squelch Median On Off",
                        &MainframeVariables::DrawSquelchMedianOnOff,
                        "The higher the value, the more trend is in the data.")),
    refreshAt(62,
              check(kS, "chkDrawSquelchTrendModeBinaryIndexOnOff", "Draw S Trend Mode Binary Index On Off",
                    &MainframeVariables::DrawSquelchTrendModeBinaryIndexOnOff,
                    "Draw Squelch Trend Mode Binary Index On Off")),
    refreshAt(63, check(kS, "chkDrawSquelchInTrendThresholdOnOff", "Draw Squelch In Trend Threshold On Off",
                        &MainframeVariables::DrawSquelchInTrendThresholdOnOff)),
    refreshAt(64, check(kS, "chkDrawSquelchNoTrendThresholdOnOff", "Draw Squelch No Trend Threshold On Off",
                        &MainframeVariables::DrawSquelchNoTrendThresholdOnOff)),

    // Direction 4 c
    frame(kDirectionC, "Frame8", kIQIFM.frame),
    frame(kDirectionC, "Frame11", kMCP.frame),
    frame(kDirectionC, "Frame12", kUDIS.frame),
    refreshAt(43, check(kIQIFM, "chkIQIFMOnOff", "IQIFM On Off",
                        &MainframeVariables::IQIFMChartIndicatorOnOff, "Calculates the Dominate Cycle")),
    refreshAt(44,
              box(kIQIFM, "txtIQIFMDrawXFrom", "IQIFM Draw X From", "", &MainframeVariables::IQIFMDrawXFrom)),
    refreshAt(65,
              check(kMCP, "chkMeasureCyclePeriodOnOff", "Measure Cycle Periode On Off",
                    &MainframeVariables::MeasureCyclePeriodOnOff,
                    "Tries to measure the dominate cycle lenght; look for similare wave lenght, this will be "
                    "the most often cycle lenght.")),
    refreshAt(45, check(kUDIS, "chkUpDownInSerieIndicatorOnOff", "Up Down In Serie On Off",
                        &MainframeVariables::UpDownPatternDetectorOnOff, "", Disabled)),

    // Direction 4 d
    frame(kDirectionD, "Frame13", kPXV.frame),
    frame(kDirectionD, "frmChandleStickRatio", kCSR.frame, "Interesting long term study ..."),
    frame(kDirectionD, "Frame14", kSP.frame,
          "Up and Down times in the market, according some stock market gurus ..."),
    refreshAt(
        37, check(kPXV, "chkCreatePriceMalVolumeListOnOff", "Price x Volume On Off",
                  &MainframeVariables::PriceTimesVolumeOnOff,
                  "Generates a result file with a 'Price X Volume = Result'. Use to detect symbols with your "
                  "favorite price / volume numbers")),
    refreshAt(38, box(kPXV, "txtPriceTimeVolumePriceMATimeSpan", "Price Time Volume Price MA time span", "",
                      &MainframeVariables::PriceTimeVolumePriceMATimeSpan, {.labelTip = kPxvSpanTip})),
    refreshAt(39, box(kPXV, "txtPriceTimeVolumeVolumeMATimeSpan", "Price Time Volume Volume MA time span", "",
                      &MainframeVariables::PriceTimeVolumeVolumeMATimeSpan, {.labelTip = kPxvSpanTip})),
    button(kPXV, "cmdSetPriceVolumeFilePath", "Select File", kResultsTip),
    refreshAt(40, pathBox(kPXV, "txtPricexVolumeOutputFile", "Price x Volume Output File", "",
                          &MainframeVariables::PriceTimesVolumeResultFile)),
    // The study turns a delimiter word into its character itself, so the word is kept as chosen.
    refreshAt(41, combo(kPXV, "cmbPriceTimesVolumeFileDataDeliminator",
                        "Price Times Volume File Data Deliminator", "",
                        &MainframeVariables::PriceTimesVolumeFileDataDeliminator, delimiterWords,
                        {.designText = "Set"})),
    refreshAt(48, check(kCSR, "chkDochtRatioOnOff", "Chandle Stick Ratio On Off",
                        &MainframeVariables::ChandleStickRatioChartIndicator)),
    refreshAt(49,
              box(kCSR, "txtCSRRatiosMATimeSpan", "Ratios MA time span", "",
                  &MainframeVariables::CSRRatiosMATimeSpan, {.labelTip = "Ratios Moving Average time span"})),
    refreshAt(50,
              check(kCSR, "chkDrawCSRUpChandleRatioOnOff", "Draw Up Chandle Ratio On Off",
                    &MainframeVariables::DrawCSRUpChandleRatioOnOff,
                    "Draw Up Chandle Ratio On Off. A higher number means, gains can not be holded during the "
                    "day, and down retreats are more likely.")),
    refreshAt(
        51,
        check(kCSR, "chkDrawCSRDwChandleRatioOnOff", "Draw Down Chandle Ratio On Off",
              &MainframeVariables::DrawCSRDwChandleRatioOnOff,
              "Draw Down Chandle Ratio On Off. A higher number means, losses can not be holded during the "
              "day, and up retreats are more likely.")),
    refreshAt(
        52,
        check(kCSR, "chkDrawCSRBodyRatioOnOff", "Draw Body Ratio On Off",
              &MainframeVariables::DrawCSRBodyRatioOnOff,
              "Draw Body Ratio On Off. A higher number, means a higher Body ratio, less Chandles. HighK and "
              "LowK are close to OpenK and CloseK.")),
    refreshAt(53,
              check(kCSR, "chkDrawCSRTotalStickRatioOnOff", "Draw Total Stick Ratio On Off",
                    &MainframeVariables::DrawCSRTotalStickRatioOnOff,
                    "Draw Total Stick Ratio. The higher the number, the more sideway market is assumed.")),
    refreshAt(
        54, check(kCSR, "chkDrawCSROppositeDayStickRatioOnOff", "Draw Opposite Day Stick Ratio On Off",
                  &MainframeVariables::DrawCSROppositeDayStickRatioOnOff,
                  "Draw Opposite Day Stick Ratio On Off. The higher the number, the more flig flag in up and "
                  "down days can be assumed. A low number is desired, when a steady trend is required, up or "
                  "down.")),
    button(kCSR, "cmdChandleStickRatioSelectOutputFile", "Select File", kResultsTip),
    refreshAt(55, pathBox(kCSR, "txtChandleStickRatioOutputFile", "Chandle Stick Ratio Output File", "",
                          &MainframeVariables::ChandleStickRatioOutputFile)),
    refreshAt(56, special(combo(kCSR, "cmbChandleStickRatioFileDataDeliminator",
                                "Chandle Stick Ratio File Data Deliminator", "",
                                &MainframeVariables::ChandleStickRatioFileDataDeliminator, delimiterWords,
                                {.designText = "Set"}))),
    refreshAt(42,
              check(kSP, "chkSeasonalPatternOnOff", "Seasonal Pattern On Off",
                    &MainframeVariables::SeasonalPatternChartIndicatorOnOff,
                    "Shows up and down zones; based on historical observations (static, non calculated)")),

    // Direction 4 e
    frame(kDirectionE, "frmThursdayLowFridayStrongBinaryIndex", kTLFS.frame),
    refreshAt(47, check(kTLFS, "chkThursdayLowFridayStrongBinaryIndexOnOff",
                        "Thursday Low Friday Strong B Index On Off",
                        &MainframeVariables::ThursdayLowFridayStrongBinaryIndexOnOff,
                        "Thursday Low Friday Strong Binary Index On Off", Disabled)),
};

// All of the window's layout and wiring data comes from this spec: form name, caption, tabs, the
// OK, apply and save buttons, the rows and the refresh message. It lives at namespace scope, so
// the reference that dialogSpec() returns stays valid for the whole run.
constexpr DialogSpec kSpec{.form = "frmZZSettings5",
                           .caption = "Settings 5",
                           .tabs = kTabs,
                           .okButton = "cmdSettingsOK5",
                           .applyButton = "cmdOKandApplySetting5",
                           .saveButton = "cmdSaveSettings5",
                           .rows = kRows,
                           .refreshMessage = "Setting 5 Controls Refresh"};

// The controls whose handlers this window gives; a list's Change and Click share one body.
struct CustomRule {
    // The objectName of the control that gets the handler, as used in kRows.
    const char* control;
    // When true, the handler is attached through onChange.
    bool change;
    // When true, the handler is attached through onClick. A control with both set runs the same
    // body for either event.
    bool click;
    // A pointer to a member function of this window taking no arguments. The constructor binds it
    // to this through a lambda.
    void (frmZZSettings5::*rule)();
};

} // namespace

// This returns the same kSpec that the constructor passes to SettingsWindow, so code that reads
// the spec sees exactly what the window was built from.
const settings::DialogSpec& frmZZSettings5::dialogSpec() {
    return kSpec;
}

// The default constructor delegates to the program's analysis object, so a window made without an
// argument edits the same variables as the rest of the program.
frmZZSettings5::frmZZSettings5() : frmZZSettings5(QuintaroAnalysis::programAnalysis()) {}

// Steps in order: the base builds the controls from kSpec, the custom handlers are attached, the
// cropping frame is moved and hidden, the opening tab is chosen, and only then are the controls
// filled.
frmZZSettings5::frmZZSettings5(QuintaroAnalysis& mf) : SettingsWindow(kSpec, mf) {
    // The two buttons react only to Click. The candle-stick delimiter list reacts to both Change
    // and Click, so picking an entry or clicking the list stores the delimiter at once. The Price
    // x Volume list has no entry here; per the table it keeps the chosen word.
    const CustomRule rules[] = {
        {"cmdSetPriceVolumeFilePath", false, true, &frmZZSettings5::cmdSetPriceVolumeFilePath_Click},
        {"cmdChandleStickRatioSelectOutputFile", false, true,
         &frmZZSettings5::cmdChandleStickRatioSelectOutputFile_Click},
        {"cmbChandleStickRatioFileDataDeliminator", true, true, &frmZZSettings5::chandleStickDelimiterRule}};
    // Each flag is checked on its own, so a rule with both flags false would attach nothing.
    for (const CustomRule& r : rules) {
        // The control names are plain ASCII literals, so reading them as Latin-1 gives the same
        // QString as the objectName in the row table.
        const QString name = QString::fromLatin1(r.control);
        // The lambda captures this and the member pointer by value, so later events call the rule
        // on this window. It does not touch the loop variable, which is gone after the
        // constructor.
        if (r.change) onChange(name, [this, rule = r.rule] { (this->*rule)(); });
        if (r.click) onClick(name, [this, rule = r.rule] { (this->*rule)(); });
    }

    // Both "." tabs share a caption, so the table puts the cropping frame on the first; it belongs on
    // the second, where nobody sees it.
    QWidget* cropping = control("Frame21");
    // When the page at kCroppingTab has a layout, adding the frame to it reparents the frame from
    // the first "." page to the second. When the page has no layout, the frame stays where the
    // table placed it.
    if (QLayout* page = SSTab1->widget(kCroppingTab)->layout()) page->addWidget(cropping);
    // The frame is hidden in both cases, so the choice of page above never makes its inert boxes
    // visible.
    cropping->hide();
    // This runs after the frame move so that the index refers to the final page set; 5 selects
    // "Direction 4 a".
    SSTab1->setCurrentIndex(kOpeningTab);

    // Runs last, so every handler is already attached before the controls receive their values.
    Setting5MainControl();
}

// The public entry point for refilling every bound control from the stored variables. Here it is
// only a call to the base's refreshControls, so the refreshAt positions in kRows decide the order.
void frmZZSettings5::Setting5MainControl() {
    refreshControls();
}

// Unlike the Price x Volume list, which keeps the word, this turns the list's current text into a
// delimiter character with delimiterFromWord and stores that.
// cmdChandleStickRatioSelectOutputFile_Click later uses the stored value as its header separator.
void frmZZSettings5::chandleStickDelimiterRule() {
    // The text is read from the list at the moment of the event, so the stored value always
    // follows the entry last shown in the list.
    mainframe().ChandleStickRatioFileDataDeliminator =
        delimiterFromWord(text("cmbChandleStickRatioFileDataDeliminator"));
}

// Picks the Price x Volume result file: pickResultFile gets the path box name, the stored path
// member, the error text and two header columns.
void frmZZSettings5::cmdSetPriceVolumeFilePath_Click() {
    // mf is taken once so that the stored path member is passed by its place in the analysis
    // object, not as a copy.
    QuintaroAnalysis& mf = mainframe();
    // The list's header always has a comma, whatever delimiter its lines are written with.
    pickResultFile(*this, "txtPricexVolumeOutputFile", mf.PriceTimesVolumeResultFile, kNoFileSaved,
                   {"Symbol", "Price x Volume Number"}, QStringLiteral(","));
}

// Picks the candle-stick ratio result file with six header columns, one for each ratio average the
// study writes, after the ticker.
void frmZZSettings5::cmdChandleStickRatioSelectOutputFile_Click() {
    QuintaroAnalysis& mf = mainframe();
    // The separator passed here is the stored ChandleStickRatioFileDataDeliminator, so the header
    // uses whatever character chandleStickDelimiterRule last stored. If the list is changed after
    // the file was picked, the header already written keeps the older separator.
    pickResultFile(*this, "txtChandleStickRatioOutputFile", mf.ChandleStickRatioOutputFile, kNoFileSaved,
                   {"Ticker", "MAUpDochtRangeRatio", "MADwDochtRangeRatio", "MABodyRangeRatio",
                    "MATotalDochtRatio", "MAOppositeDayDochtRatio"},
                   mf.ChandleStickRatioFileDataDeliminator);
}
