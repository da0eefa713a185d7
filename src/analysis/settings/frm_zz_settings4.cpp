/*
 * Builds the Settings 4 window from one constant table of rows. Each row names a control, its tab
 * and frame, and its caption and tips; rows that edit a setting also name the analysis variable
 * and the group the refresh shows it in. The base SettingsWindow receives that table through
 * kSpec. This file adds only what the table does not express: the handlers of the two file buttons
 * and of the delimiter list, the move of the research controls onto the right "." tabs, and three
 * option buttons in the output filter frame. The constructor binds the handlers, rearranges the
 * research tabs and then refreshes every control from the variables, in that order.
 */
#include "analysis/settings/frm_zz_settings4.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/settings/result_file_picker.h"
#include "analysis/settings/row_builders.h"
#include "common/central_calculation.h"
#include "common/grid_files.h"
#include <QGridLayout>
#include <QRadioButton>
#include <QTabWidget>
#include <iterator>

namespace {

using namespace settings;
using namespace settings::rows;
using flag::Disabled;

// Supplies the two choices of the FRAMA version list; the combo row below takes this function
// rather than a finished list, as the delimiter combo takes delimiterWords.
QStringList framaVersions() {
    return {"Original", "Tovrin"};
}

// Tab captions. kTabs and every Place below use these same constants, so a control reaches its tab
// through the caption its Place carries, and renaming a tab here moves its rows with it.
constexpr const char* kIndicatorsA = "Indicators 4 a";
constexpr const char* kIndicatorsB = "Indicators 4 b";
constexpr const char* kIndicatorsC = "Indicators 4 c";
constexpr const char* kChannelA = "Channel 4 a";
constexpr const char* kChannelB = "Channel 4 b";
constexpr const char* kDirection = "Direction Assistants 4";
constexpr const char* kMisc = "Misc 4 a";

// Ten tabs in page order, with indices 0 to 9. The three "." entries sit at 3, 7 and 9, which
// kEmptyTab, kResearchTabA and kResearchTabB rely on, so inserting or reordering a tab here means
// updating those three numbers too.
constexpr const char* kTabs[] = {kIndicatorsA, kIndicatorsB, kIndicatorsC, ".",   kChannelA,
                                 kChannelB,    kDirection,   ".",          kMisc, "."};

// Each Place pairs a tab caption with a frame caption. The frame rows take their caption from the
// same Place (kLRBT.frame, for example), so a control row and its frame always spell the frame
// alike, including the trailing space in "Trend Slope ".
constexpr Place kLRBT{kIndicatorsA, "Linear Regression Oscilator by Tovrin (LRBT)"};
constexpr Place kTS{kIndicatorsA, "Trend Slope "};
constexpr Place kRSI{kIndicatorsB, "Relative Strengh Index (RSI)"};
constexpr Place kHLD{kIndicatorsB, "HighK to LowK Difference (HLD)"};
constexpr Place kOBM{kIndicatorsB, "Oscillator By Momentum (OBM)"};
constexpr Place kRPRI{kIndicatorsC, "Remeeting Price Ratio Index (RPRI)"};
constexpr Place kPBI{kIndicatorsC, "Up Pattern Binary Index (PBI)"};
constexpr Place kIDBI{kIndicatorsC, "Inside Day Binary Index (IDBI)"};
constexpr Place kFRAMA{kChannelA, "Fractal Adaptive Moving Average with CH (FRAMA)"};
constexpr Place kBC{kChannelA, "Bollinger with Channel (BC)"};
constexpr Place kWMAC{kChannelA, "Weighted Moving Average Channel (WMAC)"};
constexpr Place kTP{kChannelB, "Typical Price (TP) with Channel Analysis (TPCA)"};
constexpr Place kSDNDM{kDirection, "Standart Deviation Next Day Move (SDNDM)"};
constexpr Place kLTR{kDirection, "Lower Trading Range"};
constexpr Place kTAD{kDirection, "Tovrinscher Angle of Direction (TAD)"};
constexpr Place kOthers1{kMisc, "Others 1"};
constexpr Place kOthers2{kMisc, "Others 2"};
// Place of the loose step labels, with an empty frame caption. With "." as its tab they start on
// the first "." tab, index 3, until placeResearchControls moves them.
constexpr Place kResearch{".", ""};
// The research frames also use "." as their tab, so they too start on tab 3 before being moved.
constexpr Place kRaster{".", "Model Raster H\xe4uffung"};
constexpr Place kNeuro{".", "Neuronal Net"};
constexpr Place kOutputFilter{".", "Signal Output Filter II (source immer noch im Setting II)"};
constexpr Place kHowToShow{".", "Model's How To Show's (Source in Set II)"};
constexpr Place kHowToCalculate{".", "Model's How To Calculation's"};
constexpr Place kSingleModel{".", "Single Model Filter"};

// The three "." tabs share a caption, so the table puts the research controls on the first, which
// stays empty; they belong on the eighth and the tenth.
constexpr int kEmptyTab = 3;
// Counting kTabs from 0 gives IndicatorsA 0, IndicatorsB 1, IndicatorsC 2, "." 3, ChannelA 4,
// ChannelB 5, Direction 6, and "." 7.
constexpr int kResearchTabA = 7;
// Index 9 is the last entry of kTabs, right after Misc at 8.
constexpr int kResearchTabB = 9;
// Object names moved onto tab 7, in this order. Each is appended to the page's layout, so the
// array order is the order in which they stack there. Label10 and Label12 carry steps 1 and 3;
// step 2, Label11, goes to tab 9 below.
constexpr const char* kResearchA[] = {
    "Label10",           "Label12", "fraModelRasterHaeuffung", "fraNeuronalNet", "fraSignalOutputFilter",
    "fraModelsHowToShow"};
// Object names moved onto tab 9: the step 2 label first, then the two frames it introduces.
constexpr const char* kResearchB[] = {"Label11", "fraModelsHowToCalculation", "fraSingleModelFilter"};
// The option buttons of the output filter frame, which no setting stands behind.
constexpr const char* kSignalOptions[][2] = {{"optWriteSingleSignal", "Write Single Signal Only"},
                                             {"optWriteMasterSignal", "Write Master Signal Only"},
                                             {"optWriteAllSignal", "Write All Signal"}};

// The refresh shows the variables group by group in this order, each group in table order.
enum Group : int {
    // Numbering starts at 1 and follows declaration order, so the RPRI rows are shown first and
    // FilterProfile, at 17, last. Moving an entry here reorders the refresh without touching the
    // table.
    RPRI = 1,
    TAD,
    RSI,
    SDNDM,
    LTR,
    OBM,
    IDBI,
    PBI,
    WMAC,
    HLD,
    // Diverse tags only one row: the Diverse STS switch in the Others 1 frame, which its row marks
    // Disabled.
    Diverse,
    BC,
    TS,
    LRBT,
    TP,
    FRAMA,
    // FilterProfile tags only the filter profile path box; its Select Profile button is handled by
    // cmdBeforSignalEvaluatorFilterProfile_Click.
    FilterProfile
};

// Presets that set only maxLength. Rows that need a label tip as well spell out the whole More, as
// the LRBT boxes do with .maxLength = 4.
constexpr More k3{.maxLength = 3};
constexpr More k4{.maxLength = 4};
constexpr More k5{.maxLength = 5};
// Preset that sets both the tip and the label tip to "NA". The six STD HighK and LowK to TP value
// boxes use it.
constexpr More kNA{.tip = "NA", .labelTip = "NA"};

// Shared label tip of the upper, middle and lower Trend Slope line boxes.
constexpr const char* kTrendSlopeLineTip = "Enter Value from 0 to 100 %";

// Every control of the window, tab by tab, with each frame row placed before the rows that name
// its Place. refreshAt tags a row with its Group. The rows without it (frames, buttons, labels and
// the inert rows) carry no variable; the inert rows pass {} where the others give a pointer to a
// MainframeVariables member. The delimiter combo's variable is also written by
// remeetingDelimiterRule, which the constructor binds.
constexpr ControlRow kRows[] = {
    // Indicators 4 a
    frame(kIndicatorsA, "frmLinearRegressionOscilatorByTovrin", kLRBT.frame),
    frame(kIndicatorsA, "frmTrendSlope", kTS.frame),
    refreshAt(LRBT, check(kLRBT, "chkLinearRegressionOscilatorByTovrinChartIndicatorOnOff",
                          "LRBT Chart Indicator On Off",
                          &MainframeVariables::LinearRegressionOscilatorByTovrinChartIndicatorOnOff)),
    refreshAt(LRBT,
              check(kLRBT, "chkLinearRegressionOscilatorByTovrinSmoothOnOff", "LRBT Special Smooth On Off",
                    &MainframeVariables::LinearRegressionOscilatorByTovrinSmoothOnOff,
                    "Linear Regression Oscilator By Tovrin Smooth On Off")),
    refreshAt(LRBT,
              box(kLRBT, "txtLinearRegressionOscilatorByTovrinSpecialTimeSpan", "LRBT Time Span",
                  "lblLinearRegressionOscilatorByTovrinTimeSpan",
                  &MainframeVariables::LinearRegressionOscilatorByTovrinSpecialTimeSpan,
                  {.labelTip = "Linear Regression Oscilator By Tovrin Special Time Span", .maxLength = 4})),
    refreshAt(LRBT,
              box(kLRBT, "txtLinearRegressionOscilatorByTovrinUpperLine", "LRBT Upper STD Value Line",
                  "lblLinearRegressionOscilatorByTovrinUpperLine",
                  &MainframeVariables::LinearRegressionOscilatorByTovrinUpperSTDValue,
                  {.labelTip = "Linear Regression Oscilator By Tovrin Upper Standart Deviation Value Line",
                   .maxLength = 4})),
    refreshAt(LRBT,
              box(kLRBT, "txtLinearRegressionOscilatorByTovrinMiddleLine", "LRBT Middle STD Value Line",
                  "lblLinearRegressionOscilatorByTovrinMiddleLine",
                  &MainframeVariables::LinearRegressionOscilatorByTovrinMiddleSTDValue,
                  {.labelTip = "Linear Regression Oscilator By Tovrin Middle Standart Deviation Value Line",
                   .maxLength = 4})),
    refreshAt(LRBT,
              box(kLRBT, "txtLinearRegressionOscilatorByTovrinLowerLine", "LRBT Lower STD Value Line",
                  "lblLinearRegressionOscilatorByTovrinLowerLine",
                  &MainframeVariables::LinearRegressionOscilatorByTovrinLowerSTDValue,
                  {.labelTip = "Linear Regression Oscilator By Tovrin Lower Standart Deviation Value Line",
                   .maxLength = 4})),
    refreshAt(LRBT, check(kLRBT, "chkLinearRegressionOscilatorByTovrinSTSOnOff", "LRBT STSOnOff",
                          &MainframeVariables::LinearRegressionOscilatorByTovrinSTSOnOff,
                          "Linear Regression Oscilator By Tovrin Static Trading System On Off")),
    refreshAt(TS, check(kTS, "chkTrendSlopeChartIndicatorOnOff", "Trend Slope Chart Indicator On Off",
                        &MainframeVariables::TrendSlopeChartIndicatorOnOff, "NA")),
    refreshAt(TS, box(kTS, "txtTrendSlopeMAWfrom", "Trend Slope MAW from", "lblTrendSlopeMAWfrom",
                      &MainframeVariables::TrendSlopeMAWfrom, {.labelTip = "NA"})),
    refreshAt(TS, box(kTS, "txtTrendSlopeMAWto", "Trend Slope MAW to", "lblTrendSlopeMAWto",
                      &MainframeVariables::TrendSlopeMAWto, {.labelTip = "NA"})),
    refreshAt(TS, box(kTS, "txtTrendSlopeUpperLine", "Trend Slope Upper % Line", "lblTrendSlopeUpperLine",
                      &MainframeVariables::TrendSlopeUpperLine, {.labelTip = kTrendSlopeLineTip})),
    refreshAt(TS, box(kTS, "txtTrendSlopeMiddleLine", "Trend Slope Middle % Line", "lblTrendSlopeMiddleLine",
                      &MainframeVariables::TrendSlopeMiddleLine, {.labelTip = kTrendSlopeLineTip})),
    refreshAt(TS, box(kTS, "txtTrendSlopeLowerLine", "Trend Slope Lower % Line", "lblTrendSlopeLowerLine",
                      &MainframeVariables::TrendSlopeLowerLine, {.labelTip = kTrendSlopeLineTip})),
    refreshAt(TS, check(kTS, "chkDrawSlopeTrendOnOff", "Draw Slope Trend On Off",
                        &MainframeVariables::DrawSlopeTrendOnOff, "Draw Slope Trend On Off")),
    refreshAt(TS,
              check(kTS, "chkDrawSlopeTrendSSOnOff", "Draw Slope Trend SS On Off",
                    &MainframeVariables::DrawSlopeTrendSSOnOff, "Draw Slope Trend Special Smoothed On Off")),
    refreshAt(TS, check(kTS, "chkTrendSlopeSTSOnOff", "Trend Slope STS On Off",
                        &MainframeVariables::TrendSlopeSTSOnOff, "TrendSlopeSTSOnOff")),

    // Indicators 4 b
    frame(kIndicatorsB, "fraRelativeStrenghIndex", kRSI.frame),
    frame(kIndicatorsB, "frmHighToLowDifference", kHLD.frame,
          "Calculates difference from HighK to LowK, intraday."),
    frame(kIndicatorsB, "fraOscillatorByMomentum", kOBM.frame),
    refreshAt(RSI, check(kRSI, "chkRelativeStrenghIndexOnOff", "Relative Strengh Index On Off",
                         &MainframeVariables::RelativeStrenghIndexChartIndicatorOnOff)),
    refreshAt(RSI, box(kRSI, "txtRSITimePeriodes", "Relative Strengh Index time span", "lblRSITimePeriodes",
                       &MainframeVariables::RSITimePeriodes)),
    refreshAt(RSI, box(kRSI, "txtRSIOverBoughtLevel", "RSI Over Bought Level", "lblRSIOverBoughtLevel",
                       &MainframeVariables::RSIOverBoughtLevel)),
    refreshAt(RSI, box(kRSI, "txtRSIMiddleLevel", "RSI Middle Level", "lblRSIMiddleLevel",
                       &MainframeVariables::RSIMiddleLevel)),
    refreshAt(RSI, box(kRSI, "txtRSIOverSoldLevel", "RSI Over Sold Level", "lblRSIOverSoldLevel",
                       &MainframeVariables::RSIOverSoldLevel)),
    refreshAt(RSI, check(kRSI, "chkDrawRSIOnOff", "Draw RSI On Off", &MainframeVariables::DrawRSIOnOff)),
    refreshAt(RSI, check(kRSI, "chkDrawRSISpecialSmoothedOnOff", "Draw RSI Special Smoothed On Off",
                         &MainframeVariables::DrawRSISpecialSmoothedOnOff)),
    refreshAt(RSI, check(kRSI, "chkRSIStaticTradingSystemOnOff", "RSI Static Trading System On Off",
                         &MainframeVariables::RSIStaticTradingSystemOnOff)),
    refreshAt(HLD,
              check(kHLD, "chkHighKToLowKDifferenceChartIndicatorOnOff", "HighK To LowK Difference On Off",
                    &MainframeVariables::HighKToLowKDifferenceChartIndicatorOnOff,
                    "HighK To LowK Difference Chart Indicator On Off")),
    refreshAt(HLD, box(kHLD, "txtHighKToLowKDifferenceMAWTimeSpan", "HTLD MAW Time Span",
                       "lblHighKToLowKDifferenceMAWTimeSpan",
                       &MainframeVariables::HighKToLowKDifferenceMAWTimeSpan,
                       {.labelTip = "HighK To LowK Difference MAW Time Span"})),
    refreshAt(HLD, check(kHLD, "chkDrawHLDIMAWOnOff", "Draw HLDI MAW On Off",
                         &MainframeVariables::DrawHLDIMAWOnOff)),
    refreshAt(HLD, check(kHLD, "chkDrawHLDIMAWSSOnOff", "Draw HLDI MAW SS On Off",
                         &MainframeVariables::DrawHLDIMAWSSOnOff)),
    refreshAt(HLD, check(kHLD, "chkHighKToLowKDifferenceSTSOnOff", "HighK To LowK Difference STS On Off",
                         &MainframeVariables::HighKToLowKDifferenceSTSOnOff)),
    refreshAt(OBM, check(kOBM, "chkOscillatorByMomentumOnOff", "Oscillator By Momentum On Off",
                         &MainframeVariables::OscillatorByMomentumChartIndicatorOnOff)),
    refreshAt(OBM, box(kOBM, "txtOscillatorByMomentumTimePeriode", "OBM time span",
                       "lblOscillatorByMomentumTimePeriode",
                       &MainframeVariables::OscillatorByMomentumTimeSpan, k4)),
    refreshAt(OBM, box(kOBM, "txtUpperOBMSTD", "Upper OBM STD", "lblUpperOBMSTD",
                       &MainframeVariables::UpperOBMSTD)),
    refreshAt(OBM, box(kOBM, "txtLowerOBMSTD", "Lower OBM STD", "lblLowerOBMSTD",
                       &MainframeVariables::LowerOBMSTD)),
    refreshAt(OBM, check(kOBM, "chkDrawOBMOnOff", "Draw OBM On Off", &MainframeVariables::DrawOBMOnOff)),
    refreshAt(OBM, check(kOBM, "chkDrawOBMSpecialSmoothedOnOff", "Draw OBM Special Smoothed On Off",
                         &MainframeVariables::DrawOBMSpecialSmoothedOnOff)),
    refreshAt(OBM, check(kOBM, "chkOBMStaticTradingSystemOnOff", "OBM Static Trading System On Off (OBM-STS)",
                         &MainframeVariables::OBMStaticTradingSystemOnOff)),
    refreshAt(OBM, box(kOBM, "txtOBMSTSMAWFilterTimeSpan", "OBM-STS MAW filter time span", "Label31",
                       &MainframeVariables::OBMSTSMAWFilterTimeSpan, k5)),

    // Indicators 4 c
    frame(kIndicatorsC, "fraRemeetingPriceRatioIndex", kRPRI.frame,
          "Checks wheather the current price range touches the CloseK Price from the previous Data Periode. "
          "The "
          "higher the number, the less gapping."),
    frame(kIndicatorsC, "fraUpPatternBinaryIndex", kPBI.frame),
    frame(kIndicatorsC, "fraInsideDayBinaryIndex", kIDBI.frame),
    refreshAt(RPRI, check(kRPRI, "chkRemeetingIndexOnOff", "Remeeting Price Ratio Index On Off",
                          &MainframeVariables::RemeetingPriceRatioIndexChartIndicatorOnOff,
                          " Look for a high RPRI and high Volume, to benefit gap & slippage free trading.")),
    refreshAt(RPRI, pathBox(kRPRI, "txtRemeetingPriceRatioIndexResultFileName", "RPRI Output File",
                            "lblRemeetingPriceRatioIndexResultFileName",
                            &MainframeVariables::RemeetingPriceRatioIndexResultFileName)),
    refreshAt(
        RPRI,
        special(combo(kRPRI, "cmbRemeetingIndexOutputFileDataDeliminator",
                      "RPRI Output File Data Deliminator", "lblRemeetingIndexOutputFileDataDeliminator",
                      &MainframeVariables::RemeetingPriceRatioIndexOutputFileDataDeliminator, delimiterWords,
                      {.labelTip = "Remeeting Index Output File Data Deliminator", .designText = ""}))),
    button(kRPRI, "cmdSetRemeetingResultFilePath", "Select File", "Select file to save results"),
    refreshAt(IDBI, check(kIDBI, "chkInsideDayOnOff", "Up Inside Day Binary Index On Off (IDBI)",
                          &MainframeVariables::InsideDayBinaryIndexChartIndicatorOnOff)),
    refreshAt(PBI, check(kPBI, "chkPattern3xUVol3xD", "Up Pattern Binary Index (PBI)",
                         &MainframeVariables::Pattern3xUVol3xDChartIndicatorOnOff)),

    // Channel 4 a
    frame(kChannelA, "frmFRAMA", kFRAMA.frame, "Fractal Adaptive Moving Average with Channel (FRAMA)"),
    frame(kChannelA, "frmBollingerBand", kBC.frame),
    frame(kChannelA, "frmWeightedMovingAverageChannel", kWMAC.frame),
    refreshAt(FRAMA, check(kFRAMA, "chkFRAMAChartIndicatorOnOff", "FRAMA On Off",
                           &MainframeVariables::FRAMAChartIndicatorOnOff)),
    refreshAt(FRAMA, combo(kFRAMA, "cmbFRAMAVersionString", "FRAMA Version", "lblFRAMAVersionString",
                           &MainframeVariables::FRAMAVersionString, framaVersions,
                           {.labelTip = "Different calculation style", .designText = ""})),
    refreshAt(FRAMA, box(kFRAMA, "txtFRAMAChartIndicatorTimeSpan", "FRAMA Chart Indicator Time Span",
                         "lblFRAMAChartIndicatorTimeSpan", &MainframeVariables::FRAMAChartIndicatorTimeSpan,
                         {.tip = "Even number only", .labelTip = "FRAMA Chart Indicator Time Span"})),
    refreshAt(FRAMA, box(kFRAMA, "txtFRAMAConstant", "FRAMA Constant", "lblFRAMAConstant",
                         &MainframeVariables::FRAMAConstant,
                         {.tip = "FRAMA Constant", .labelTip = "FRAMA Constant"})),
    refreshAt(FRAMA,
              box(kFRAMA, "txtFRAMAChannelSTD", "FRAMA Channel STD", "lblFRAMAChannelSTD",
                  &MainframeVariables::FRAMAChannelSTD, {.labelTip = "FRAMA Channel Standard Deviation"})),
    refreshAt(FRAMA, check(kFRAMA, "chkDrawFRAMAChannelOnOff", "Draw FRAMA Channel On Off",
                           &MainframeVariables::DrawFRAMAChannelOnOff,
                           "Draw FRAMA Channel On Off. Use with the TOVRIN Frama Version.")),
    refreshAt(FRAMA, check(kFRAMA, "chkFRAMASTSOnOff", "FRAMA STS On Off", &MainframeVariables::FRAMASTSOnOff,
                           "FRAMA STS On Off")),
    refreshAt(BC, check(kBC, "chkBollingerBandChartIndicatorOnOff", "Bollinger Band Chart Indicator On Off",
                        &MainframeVariables::BollingerBandChartIndicatorOnOff,
                        "Bollinger Band Chart Indicator On Off")),
    refreshAt(BC, box(kBC, "txtBollingerTimeSpan", "Bollinger Time Span", "lblBollingerTimeSpan",
                      &MainframeVariables::BollingerTimeSpan, {.labelTip = "Bollinger Time Span"})),
    refreshAt(BC, box(kBC, "txtUpperBollingerBandSTD", "Upper Bollinger Band STD", "lblUpperBollingerBandSTD",
                      &MainframeVariables::UpperBollingerBandSTD,
                      {.labelTip = "Upper Bollinger Band Standart Deviation"})),
    refreshAt(BC, box(kBC, "txtLowerBollingerBandSTD", "Lower Bollinger Band STD", "lblLowerBollingerBandSTD",
                      &MainframeVariables::LowerBollingerBandSTD,
                      {.labelTip = "Lower Bollinger Band Standart Deviation"})),
    refreshAt(BC, check(kBC, "chkBollingerDrawUpperBandOnOff", "BollingerDrawUpperBandOnOff",
                        &MainframeVariables::BollingerDrawUpperBandOnOff)),
    refreshAt(BC, check(kBC, "chkBollingerDrawMiddleLineOnOff", "BollingerDrawMiddleLineOnOff",
                        &MainframeVariables::BollingerDrawMiddleLineOnOff)),
    refreshAt(BC, check(kBC, "chkBollingerDrawLowerBandOnOff", "BollingerDrawLowerBandOnOff",
                        &MainframeVariables::BollingerDrawLowerBandOnOff)),
    refreshAt(BC, check(kBC, "chkBollingerBandSTSOnOff", "BollingerBandSTSOnOff",
                        &MainframeVariables::BollingerBandSTSOnOff)),
    refreshAt(WMAC, check(kWMAC, "chkWMAChannelChartIndicatorOnOff", "WMAC Chart Indicator On Off",
                          &MainframeVariables::WMAChannelChartIndicatorOnOff)),
    refreshAt(WMAC, box(kWMAC, "txtWMACTimeSpan", "WMAC Time Span", "lblWMACTimeSpan",
                        &MainframeVariables::WMACTimeSpan, k4)),
    refreshAt(WMAC, box(kWMAC, "txtWMACUpperChannelProcent", "WMAC Upper Channel Procent",
                        "lblWMACUpperChannelProcent", &MainframeVariables::WMACUpperChannelProcent, k4)),
    refreshAt(WMAC, box(kWMAC, "txtWMACLowerChannelProcent", "WMAC Lower Channel Procent",
                        "lblWMACLowerChannelProcent", &MainframeVariables::WMACLowerChannelProcent, k4)),
    refreshAt(WMAC, check(kWMAC, "chkWMACStaticTradingSystemOnOff", "WMAC-STS  (WMAC-STS)",
                          &MainframeVariables::WMACStaticTradingSystemOnOff,
                          "Weighted Moving Average Channel Static Trading System On Off")),
    refreshAt(WMAC, check(kWMAC, "chkDrawMAWUpperChannelOnOff", "Draw MAW Upper Channel On Off",
                          &MainframeVariables::DrawMAWUpperChannelOnOff,
                          "Draw Ce Moving Average Weighted Upper Channel On Off")),
    refreshAt(WMAC, check(kWMAC, "chkDrawMAWMiddleChannelOnOff", "Draw MAW Middle Channel On Off",
                          &MainframeVariables::DrawMAWMiddleChannelOnOff,
                          "Draw Ce Moving Average Weighted Middle Channel On Off")),
    refreshAt(WMAC, check(kWMAC, "chkDrawMAWLowerChannelOnOff", "Draw MAW Lower Channel On Off",
                          &MainframeVariables::DrawMAWLowerChannelOnOff,
                          "Draw Ce Moving Average Weighted Lower Channel On Off")),
    inert(check(kWMAC, "chkDrawMAWRiskIndicatorOnOff", "Draw MAW Risk Indicator On Off", {},
                "Draw Ce Moving Average Weighted Risk Indicator On Off", Disabled)),

    // Channel 4 b
    frame(kChannelB, "fraTypicalPriceChannelAnalysis", kTP.frame),
    refreshAt(TP, check(kTP, "chkTypicalPriceChartIndicatorOnOff", "Typical Price Chart Indicator On Off",
                        &MainframeVariables::TypicalPriceChartIndicatorOnOff, "Same as Typical Price Line")),
    refreshAt(TP, check(kTP, "chkDrawTypicalPriceChartIndicatorOnOff",
                        "Draw Typical Price Chart Indicator On Off",
                        &MainframeVariables::DrawTypicalPriceChartIndicatorOnOff,
                        "Draw Typical Price Chart Indicator On Off")),
    refreshAt(TP, check(kTP, "chkDrawTPUpDeltaOnOff", "Draw TP Up Delta On Off",
                        &MainframeVariables::DrawTPUpDeltaOnOff, "Draw Typical Price Up Delta On Off")),
    refreshAt(TP, check(kTP, "chkDrawTPDwDeltaOnOff", "Draw TP Dw Delta On Off",
                        &MainframeVariables::DrawTPDwDeltaOnOff, "Draw Typical Price Down Delta On Off")),
    refreshAt(TP, box(kTP, "txtSTDHighKToTP1Value", "STD HighK To TP 1", "Label2",
                      &MainframeVariables::STDHighKToTP1Value, kNA)),
    refreshAt(TP, box(kTP, "txtSTDHighKToTP2Value", "STD HighK To TP 2", "Label3",
                      &MainframeVariables::STDHighKToTP2Value, kNA)),
    refreshAt(TP, box(kTP, "txtSTDHighKToTP3Value", "STD HighK To TP 3", "Label4",
                      &MainframeVariables::STDHighKToTP3Value, kNA)),
    refreshAt(TP, box(kTP, "txtSTDLowKToTP1Value", "STD LowK To TP 1", "Label5",
                      &MainframeVariables::STDLowKToTP1Value, kNA)),
    refreshAt(TP, box(kTP, "txtSTDLowKToTP2Value", "STD LowK To TP 2", "Label6",
                      &MainframeVariables::STDLowKToTP2Value, kNA)),
    refreshAt(TP, box(kTP, "txtSTDLowKToTP3Value", "STD LowK To TP 3", "Label7",
                      &MainframeVariables::STDLowKToTP3Value, kNA)),
    refreshAt(TP, check(kTP, "chkDrawSTDHighKToTP1OnOff", "Draw STD HighK To TP 1 On Off",
                        &MainframeVariables::DrawSTDHighKToTP1OnOff, "NA")),
    refreshAt(TP, check(kTP, "chkDrawSTDHighKToTP2OnOff", "Draw STD HighK To TP 2 On Off",
                        &MainframeVariables::DrawSTDHighKToTP2OnOff, "NA")),
    refreshAt(TP, check(kTP, "chkDrawSTDHighKToTP3OnOff", "Draw STD HighK To TP 3 On Off",
                        &MainframeVariables::DrawSTDHighKToTP3OnOff, "NA")),
    refreshAt(TP, check(kTP, "chkDrawSTDLowKToTP1OnOff", "Draw STD LowK To TP 1 On Off",
                        &MainframeVariables::DrawSTDLowKToTP1OnOff, "NA")),
    refreshAt(TP, check(kTP, "chkDrawSTDLowKToTP2OnOff", "Draw STD LowK To TP 2 On Off",
                        &MainframeVariables::DrawSTDLowKToTP2OnOff, "NA")),
    refreshAt(TP, check(kTP, "chkDrawSTDLowKToTP3OnOff", "Draw STD LowK To TP 3 On Off",
                        &MainframeVariables::DrawSTDLowKToTP3OnOff, "NA")),
    refreshAt(TP, check(kTP, "chkDrawUpperPriceChannel1OnOff", "Draw Upper Price Channel 1 On Off",
                        &MainframeVariables::DrawUpperPriceChannel1OnOff, "NA")),
    refreshAt(TP, check(kTP, "chkDrawUpperPriceChannel2OnOff", "Draw Upper Price Channel 2 On Off",
                        &MainframeVariables::DrawUpperPriceChannel2OnOff, "NA")),
    refreshAt(TP, check(kTP, "chkDrawUpperPriceChannel3OnOff", "Draw Upper Price Channel 3 On Off",
                        &MainframeVariables::DrawUpperPriceChannel3OnOff, "NA")),
    refreshAt(TP, check(kTP, "chkDrawLowerPriceChannel1OnOff", "Draw Lower Price Channel 1 On Off",
                        &MainframeVariables::DrawLowerPriceChannel1OnOff, "NA")),
    refreshAt(TP, check(kTP, "chkDrawLowerPriceChannel2OnOff", "Draw Lower Price Channel 2 On Off",
                        &MainframeVariables::DrawLowerPriceChannel2OnOff, "NA")),
    refreshAt(TP, check(kTP, "chkDrawLowerPriceChannel3OnOff", "Draw Lower Price Channel 3 On Off",
                        &MainframeVariables::DrawLowerPriceChannel3OnOff, "NA")),

    // Direction Assistants 4
    frame(kDirection, "fraStandartDeviationNextDayMove", kSDNDM.frame,
          "Shows the next day Standart Deviation trading range and worst case trading range"),
    frame(kDirection, "fraLowerTradingRange", kLTR.frame),
    frame(kDirection, "fraTovrinscherAngleOfDirection", kTAD.frame),
    refreshAt(SDNDM,
              check(kSDNDM, "chkStandartDeviationNextDayMoveOnOff", "STD Next Day Move On Off",
                    &MainframeVariables::StandartDeviationNextDayMoveOnOff,
                    "Standart Deviation Next Day Move On Off. Calculates Standart Deviation Open To Low and "
                    "Open To High")),
    refreshAt(SDNDM, box(kSDNDM, "txtNextDayUpSTD", "Next Day Up Standart Deviation", "Label25",
                         &MainframeVariables::NextDayUpSTD, k3)),
    refreshAt(SDNDM, box(kSDNDM, "txtNextDayDwSTD", "Next Day Down Standart Deviation", "Label26",
                         &MainframeVariables::NextDayDwSTD)),
    refreshAt(SDNDM,
              check(kSDNDM, "chkDrawNextDayUpSTDOnOff", "Draw Next Day Up STD On Off",
                    &MainframeVariables::DrawNextDayUpSTDOnOff,
                    "Draws a visual reference line according the Next Day Up Standard Deviation value.")),
    refreshAt(SDNDM,
              check(kSDNDM, "chkDrawNextDayDwSTDOnOff", "Draw Next Day Dw STD On Off",
                    &MainframeVariables::DrawNextDayDwSTDOnOff,
                    "Draws a visual reference line according the Next Day Down Standard Deviation value.")),
    refreshAt(SDNDM,
              check(kSDNDM, "chkDrawBestHighestPriceOnOff", "Draw Best Highest Price On Off",
                    &MainframeVariables::DrawBestHighestPriceOnOff,
                    "Draws a visual reference line for the possible best upper high price tomorrow, based on "
                    "historic statistics.")),
    refreshAt(SDNDM,
              check(kSDNDM, "chkDrawWorstLowestPriceOnOff", "Draw Worst Lowest Price On Off",
                    &MainframeVariables::DrawWorstLowestPriceOnOff,
                    "Draws a visual reference line for the possible worst lower low price tomorrow, based on "
                    "historic statistics.")),
    refreshAt(SDNDM, check(kSDNDM, "chkDrawPredictionHighKIntoTheFuturePriceOnOff",
                           "Draw Prediction HighK Price On Off",
                           &MainframeVariables::DrawPredictionHighKIntoTheFuturePriceOnOff,
                           "Draw Prediction HighK Into The Future Price On Off")),
    refreshAt(SDNDM, check(kSDNDM, "chkDrawPredictionLowKIntoTheFuturePriceOnOff",
                           "Draw Prediction LowK Price On Off",
                           &MainframeVariables::DrawPredictionLowKIntoTheFuturePriceOnOff,
                           "Draw Prediction LowK Into The Future Price On Off")),
    refreshAt(LTR,
              check(kLTR, "chkLowerActionRangeOnOff", "Lower Trading Range On Off",
                    &MainframeVariables::LowerActionRangeChartIndicatorOnOff,
                    "Displays the most likely lower trading range for the next day; if more lines are "
                    "displayed,  more then one lower trading range is possible. Yellow is the most expected "
                    "range.")),
    refreshAt(TAD, check(kTAD, "chkTovrinscherAngleOfDirectionChartIndicatorOnOff",
                         "Tovrinscher Angle of Direction On Off",
                         &MainframeVariables::TovrinscherAngleOfDirectionChartIndicatorOnOff)),
    refreshAt(TAD, box(kTAD, "txtTADTimeSpan", "TAD time span", "lblSupportTimePerioden",
                       &MainframeVariables::TADTimeSpan)),
    refreshAt(TAD, box(kTAD, "txtTADPrecision", "TAD Precision", "lblSupportResitancePrecision",
                       &MainframeVariables::TADPrecision)),
    refreshAt(TAD, box(kTAD, "txtTADDrawIntoTheFuturePeriodes", "TAD Draw Into The Future Periodes",
                       "lblTADDrawIntoTheFuturePeriodes", &MainframeVariables::TADDrawIntoTheFuturePeriodes)),
    refreshAt(TAD,
              box(kTAD, "txtTADOscilatorCalculationPeriodes", "TAD Oscilator Calculation Periodes",
                  "lblTADOscilatorCalculationPeriodes", &MainframeVariables::TADOscilatorCalculationPeriodes,
                  {.tip = "Enter 100, for example calculate the oscilator for the latest 100 historic data "
                          "periodes."})),
    refreshAt(TAD, check(kTAD, "chkDrawTADOscilatorOnOff", "Draw TAD Oscilator On Off",
                         &MainframeVariables::DrawTADOscilatorOnOff)),

    // Misc 4 a
    frame(kMisc, "fraOthers1", kOthers1.frame),
    frame(kMisc, "fraOthers2", kOthers2.frame),
    refreshAt(Diverse, check(kOthers1, "chkDiverseSTSOnOff", "Diverse STS On Off",
                             &MainframeVariables::DiverseSTSOnOff, "", Disabled)),
    refreshAt(FilterProfile,
              pathBox(kOthers2, "txtBeforSignalEvaluatorFilterProfile",
                      "Befor Signal Evaluator Filter Profile", "lblBeforSignalEvaluatorFilterProfile",
                      &MainframeVariables::BeforSignalEvaluatorFilterProfile)),
    button(kOthers2, "cmdBeforSignalEvaluatorFilterProfile", "Select Profile"),

    // The research tabs, both captioned ".": their controls show their design state and edit nothing.
    label(kResearch, "Label10", "Step 1: Choose a Model"),
    label(kResearch, "Label12", "Step 3: Set Show Parameters"),
    frame(".", "fraModelRasterHaeuffung", kRaster.frame),
    inert(check(kRaster, "chkSglMdlBTPattrnAccryOnOff", "SglMdlBTPattrnAccryOnOff", {})),
    inert(
        check(kRaster, "chkSingleModelAccurancyCorrectionOnOff", "SingleModelAccurancyCorrectionOnOff", {})),
    inert(check(kRaster, "chkModelRasterH\xe4uffungOnOff", "ModelRasterH\xe4uffungOnOff", {})),
    inert(check(kRaster, "chkSRHLinearForgetting", "SRHLinearForgetting", {})),
    frame(".", "fraNeuronalNet", kNeuro.frame, "", Disabled),
    inert(check(kNeuro, "chkSetNeuroNetOnOff", "SetNeuroNetOnOff", {},
                "Master Switch for the Neuronal Net Calculations", Disabled)),
    inert(box(kNeuro, "txtSetNeuralNetTrainingCycle", "NeuralNetTrainingCycle",
              "lblSetNeuralNetTrainingCycle", {},
              {.tip = "How many Trainng Cycles the Net must go throug until it will output a result",
               .flags = Disabled})),
    inert(box(
        kNeuro, "txtNeuroIncrementValue", "NeuroIncrementValue", "lblNeuroIncrementValue", {},
        {.tip =
             "The smaller the Number the more Precise the Net. The Smaller the Number the more Cycles should "
             "be Calculated.",
         .flags = Disabled})),
    frame(".", "fraSignalOutputFilter", kOutputFilter.frame),
    inert(box(kOutputFilter, "txtFilterValueMstrMdlTrustReached", "Filter Value", "Label34", {})),
    label(kOutputFilter, "Label33", "Filter Switch On Off"),
    inert(check(kOutputFilter, "chkFilterOnOffMstrMdlTrustReached", "MstrMdlTrustReached >=", {})),
    frame(".", "fraModelsHowToShow", kHowToShow.frame),
    inert(check(kHowToShow, "chkStoppEachSignalOnOff", "StoppEachSignalOnOff", {})),
    inert(box(kHowToShow, "txtShowHowManyCloseDays", "ShowHowManyCloseDays", "lblShowHowManyCloseDays", {})),
    inert(check(kHowToShow, "chkShowModelPredictionOnOff", "ShowModelPredictionOnOff", {})),

    label(kResearch, "Label11", "Step 2: Set Model Calculations"),
    frame(".", "fraModelsHowToCalculation", kHowToCalculate.frame),
    inert(check(kHowToCalculate, "chkFilterSglMdlBTPattrnAccryOnOff", "FilterSglMdlBTPattrnAccryOnOff", {})),
    inert(box(kHowToCalculate, "txtFilterSglMdlBTPattrnAccryMin", "FilterSglMdlBTPattrnAccryMin", "Label41",
              {})),
    inert(check(kHowToCalculate, "chkBuySellStrategienOnOff", "BuySellStrategienOnOff", {})),
    inert(box(kHowToCalculate, "txtMultiSignalFoundToday100Level", "MultiSignalFoundToday100%Level", "Label1",
              {})),
    inert(check(kHowToCalculate, "chkBuySellGeneratorOnOff", "BuySellGeneratorOnOff", {})),
    inert(check(kHowToCalculate, "chkIndexCorrelationCoefficientOnOff", "IndexCorrelationCoefficientOnOff",
                {})),
    inert(box(kHowToCalculate, "txtMstrMdlTrust100PLevelValue",
              "Master Model Trust 100 % Level              Pts", "Label18", {})),
    inert(check(kHowToCalculate, "chkMstrMdlTrust100PLevelOnOff", "Master Model Trust 100% Level OnOff", {})),
    inert(check(kHowToCalculate, "chkCalculateCloseOnOff", "CalculateCloseOnOff", {})),
    inert(check(kHowToCalculate, "chkCalculateLowOnOff", "CalculateLowOnOff", {})),
    inert(check(kHowToCalculate, "chkCalculateHighOnOff", "CalculateHighOnOff", {})),
    inert(check(kHowToCalculate, "chkCalculateOpenOnOff", "CalculateOpenOnOff", {})),
    inert(box(kHowToCalculate, "txtFilterValueSameSigFndInXAxsCnt", "", "", {})),
    inert(
        check(kHowToCalculate, "chkFilterSameSigFndInXAxsCntOnOff", "FilterSameSigFndInXAxsCntOnOff >=", {})),
    inert(box(kHowToCalculate, "txtFilterValueMultiSignalFoundTodayCnt", "", "", {})),
    inert(check(kHowToCalculate, "chkFilterMultiSignalFoundTodayCntOnOff",
                "FilterMultiSignalFoundTodayCntOnOff >=", {})),
    inert(box(kHowToCalculate, "txtPredictionTime", "PredictionTime", "lblSetPredictionTime", {},
              {.tip = "How many TimePeriodes the Model will calculate into the Future or the not unknown"})),
    inert(box(kHowToCalculate, "txtLowerTarget", "LowerTarget", "lblLowerTarget", {})),
    inert(box(kHowToCalculate, "txtUpperTarget", "UpperTarget", "lblUpperTarget", {})),
    frame(".", "fraSingleModelFilter", kSingleModel.frame),
    inert(check(kSingleModel, "chkSingleModelFilterOnOff", "SingleModelFilterOnOff", {})),
    inert(box(kSingleModel, "txtSingleModelUpFilterValue", "SingleModelUpFilterValue >", "Label35", {})),
    inert(box(kSingleModel, "txtSingleModelDwFilterValue", "SingleModelDwFilterValue <", "Label38", {})),
};

// Ties the table to the form: its object name, caption, tab list and rows, the object names of its
// OK, apply and save buttons, and the text of its refresh message. kSpec has static storage, so
// the reference that dialogSpec returns stays valid for the life of the program.
constexpr DialogSpec kSpec{.form = "frmZZSettings4",
                           .caption = "Settings 4",
                           .tabs = kTabs,
                           .okButton = "cmdSettingsOK4",
                           .applyButton = "cmdOKandApplySetting4",
                           .saveButton = "cmdSaveSettings4",
                           .rows = kRows,
                           .refreshMessage = "Setting 4 Controls Refresh"};

// The controls whose handlers this window gives; a list's Change and Click share one body.
struct CustomRule {
    // Object name of the control, spelled as in the rows table.
    const char* control;
    // Whether the rule is bound to the control's Change event.
    bool change;
    // Whether the rule is bound to the control's Click event. The delimiter list sets both flags,
    // so either event stores the delimiter; the two buttons set only this one.
    bool click;
    // Member function run on this window when a bound event fires.
    void (frmZZSettings4::*rule)();
};

} // namespace

// Returns the same kSpec that the constructor hands to SettingsWindow, so the class and its
// windows describe one layout.
const settings::DialogSpec& frmZZSettings4::dialogSpec() {
    return kSpec;
}

// Opens the window on the program-wide analysis object.
frmZZSettings4::frmZZSettings4() : frmZZSettings4(QuintaroAnalysis::programAnalysis()) {}

// Binds the three custom handlers, moves the research controls onto their tabs, and only then
// fills every control from the variables, so the refresh works on the final layout.
frmZZSettings4::frmZZSettings4(QuintaroAnalysis& mf) : SettingsWindow(kSpec, mf) {
    // Local table of the handlers this window adds. It only needs to live through the loop below,
    // because each handler copies what it needs.
    const CustomRule rules[] = {
        {"cmdSetRemeetingResultFilePath", false, true, &frmZZSettings4::cmdSetRemeetingResultFilePath_Click},
        {"cmbRemeetingIndexOutputFileDataDeliminator", true, true, &frmZZSettings4::remeetingDelimiterRule},
        {"cmdBeforSignalEvaluatorFilterProfile", false, true,
         &frmZZSettings4::cmdBeforSignalEvaluatorFilterProfile_Click}};
    // Each lambda captures the member pointer by value rather than a reference to r. The rules
    // array ends with the constructor, and a reference into it would dangle by the time a control
    // fires.
    for (const CustomRule& r : rules) {
        // The names are plain ASCII, so fromLatin1 converts them unchanged.
        const QString name = QString::fromLatin1(r.control);
        if (r.change) onChange(name, [this, rule = r.rule] { (this->*rule)(); });
        if (r.click) onClick(name, [this, rule = r.rule] { (this->*rule)(); });
    }
    placeResearchControls();
    Setting4MainControl();
}

// Moves the research labels and frames from the first "." tab to the second and third, deletes
// what is left as direct children of the first, and adds the output filter's three option buttons.
void frmZZSettings4::placeResearchControls() {
    // Taken before the moves. The page itself stays; only its direct children are deleted below.
    QWidget* emptyPage = SSTab1->widget(kEmptyTab);
    // Appends count named controls to the layout of page tab, in array order. It needs each target
    // page to have a layout and each name to be found by control.
    const auto move = [&](const char* const* names, std::size_t count, int tab) {
        QLayout* page = SSTab1->widget(tab)->layout();
        for (std::size_t i = 0; i < count; ++i)
            page->addWidget(control(QString::fromLatin1(names[i])));
    };
    // std::size gives 6 for kResearchA and 3 for kResearchB, so nine controls move in all.
    // addWidget reparents each control to its new page, taking it out of the empty page's
    // children. That is why the moves must come before the deletion below, or these controls would
    // be deleted along with the holder.
    move(kResearchA, std::size(kResearchA), kResearchTabA);
    move(kResearchB, std::size(kResearchB), kResearchTabB);
    // The holder of the loose labels is left empty on the first "." tab.
    qDeleteAll(emptyPage->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));

    // The filter frame's layout must be a QGridLayout, since rowCount and the column span below
    // are grid calls.
    auto* filter = qobject_cast<QGridLayout*>(control("fraSignalOutputFilter")->layout());
    // Each entry is an {object name, caption} pair, and the structured binding takes them in that
    // order.
    for (const auto& [name, caption] : kSignalOptions) {
        // Created without a parent; addWidget below makes the frame its parent. As all three share
        // that parent and radio buttons are auto-exclusive by default in Qt, checking one unchecks
        // the others.
        auto* option = new QRadioButton(QString::fromLatin1(caption));
        option->setObjectName(QString::fromLatin1(name));
        // Each button goes on a new row below whatever the grid already holds and spans to its
        // right edge, since a column span of -1 means that. On a grid of 3 rows, for example, the
        // buttons take rows 3, 4 and 5.
        filter->addWidget(option, filter->rowCount(), 0, 1, -1);
    }
}

// All showing is done by the base refresh, group by group in Group order. Unlike Settings 3, this
// window adds no consistency rules to it.
void frmZZSettings4::Setting4MainControl() {
    refreshControls();
}

// Turns the list's visible word into the stored delimiter with delimiterFromWord. Because it runs
// on both Change and Click, the variable follows the list as soon as the list changes, without
// waiting for OK or apply.
void frmZZSettings4::remeetingDelimiterRule() {
    mainframe().RemeetingPriceRatioIndexOutputFileDataDeliminator =
        delimiterFromWord(text("cmbRemeetingIndexOutputFileDataDeliminator"));
}

// Passes pickResultFile the name of the file-name box, the file-name variable, the text for no
// selection, three column headings and the stored delimiter. The delimiter is read from the
// variable, not from the list, so it is whatever remeetingDelimiterRule last stored, or the loaded
// value if the list has not changed since.
void frmZZSettings4::cmdSetRemeetingResultFilePath_Click() {
    QuintaroAnalysis& mf = mainframe();
    pickResultFile(*this, "txtRemeetingPriceRatioIndexResultFileName",
                   mf.RemeetingPriceRatioIndexResultFileName, "No file selected.",
                   {"Ticker", "RemeetingPriceRatioIndex", "Average Volume recent 50 Data Periodes"},
                   mf.RemeetingPriceRatioIndexOutputFileDataDeliminator);
}

// Lets the user choose a filter profile (.csv) through the shared calculation object's open
// dialog, then stores the chosen path in the box and the variable.
void frmZZSettings4::cmdBeforSignalEvaluatorFilterProfile_Click() {
    // The single shared calculation object; its own dialog box is passed back into its
    // DialogBoxMainControl.
    CentralCalculation& cc = CentralCalculation::instance();
    // Starts empty, so a dialog that writes nothing leads to the early return below.
    QString picked;
    cc.DialogBoxMainControl(cc.dlgDialogBox(), true, "Could not load data", "Load filter data", "",
                            "Filter|*.csv", "ShowOpen", picked);
    // Nothing was chosen, so the box and the variable keep their earlier values.
    if (picked.isEmpty()) return;
    const QString box = QStringLiteral("txtBeforSignalEvaluatorFilterProfile");
    setText(box, picked);
    // The variable is read back from the box rather than taken from picked, so it holds exactly
    // what the control shows.
    mainframe().BeforSignalEvaluatorFilterProfile = text(box);
}
