/*
 * Builds the "Settings 3" window from one compile-time table of control rows, each binding a
 * control to one analysis variable. The table joins the indicator frames (kHead), a 36-box KST
 * grid generated by name-writing helpers (kGrid), and the volume, channel, eye trainer and
 * static-signal rows (kTail). It is handed with the tab captions and button names to
 * SettingsWindow. The constructor then attaches two click rules that couple the channel-analysis
 * switch with the first channel check, moves the eye trainer frame onto its tab, hides the channel
 * and eye trainer frames and refreshes all controls.
 */
#include "analysis/settings/frm_zz_settings3.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/settings/control_binding.h"
#include "analysis/settings/row_builders.h"
#include "analysis/settings/settings_controls.h"
#include <QLayout>
#include <QTabWidget>
#include <array>

namespace {

using namespace settings;
using namespace settings::rows;
using flag::BesidePrevious;
using flag::Disabled;

// Rows name their tab by these captions, so each must equal an entry of kTabs character for
// character.
constexpr const char* kIndicatorsA = "Indicators 3 a";
constexpr const char* kIndicatorsB = "Indicators 3 b";
constexpr const char* kIndicatorsC = "Indicators 3 c";
constexpr const char* kIndicatorsD = "Indicators 3 d";
constexpr const char* kIndicatorsE = "Indicators 3 e";
// The volume, channel and misc captions are used both in kTabs and as the tab of their Place and
// frame rows.
constexpr const char* kVolume = "Volume Indicator 3 a";
constexpr const char* kChannel = "Channel 3 a";
constexpr const char* kMisc = "Misc 3";

// Two tabs share the caption "."; the eye trainer belongs on the second (see kEyeTrainerTab).
constexpr const char* kTabs[] = {kIndicatorsA, kIndicatorsB, kIndicatorsC, kIndicatorsD, kIndicatorsE,
                                 ".",          kVolume,      kChannel,     ".",          kMisc};
// Zero-based index into kTabs: 0 to 4 are the five indicator tabs, 5 the first ".", 6 volume, 7
// channel, 8 the second "." and 9 misc. It has to follow any reordering of kTabs.
constexpr int kEyeTrainerTab = 8;

// Each Place pairs a tab caption with a frame caption. The frame row and the rows placed in it
// both take the caption from the same Place, so they always agree.
constexpr Place kROC{kIndicatorsA, "Rate of Change (ROC) (Momentum)"};
constexpr Place kMFI{kIndicatorsA, "Money Flow Index (MFI)"};
constexpr Place kTRIX{kIndicatorsB, "TRIX (TRIX)"};
constexpr Place kNLBI{kIndicatorsB, "New Low Binary Index (NLBI)"};
constexpr Place kMOMA{kIndicatorsB, "MOMA (MOMA)"};
constexpr Place kUDTI{kIndicatorsC, "Tovrinscher Up and Down Tick Index (UDTI)"};
constexpr Place kOHLC{kIndicatorsC, "OHLCIDBWMA (OHLCIDBWMA)"};
constexpr Place kCoppock{kIndicatorsC, "Coppock (C)"};
constexpr Place kPP{kIndicatorsD, "Pivot Point (PP)"};
constexpr Place kMAVS{kIndicatorsD, "Moving Average Weighted Spectrum (MAVS)"};
constexpr Place kFOTL{kIndicatorsD, "From Open To Low Index"};
// The KST frame holds the switch, the three column heads and the generated grid, then the KST-STS
// rows at the start of kTail.
constexpr Place kKST{kIndicatorsE, "KST"};
constexpr Place kVPT{kVolume, "Volume Price Trend (VPT)"};
// The channel frame's rows each carry a refreshAt order number; the frame itself is hidden by the
// constructor (see kHiddenFrames).
constexpr Place kTVN{kChannel, "Channel by TVN"};
// The tab here is ".", a caption shared by two tabs, so this Place alone cannot reach the second
// one; the constructor moves the frame afterwards.
constexpr Place kEye{".", "Eye Trainer"};
constexpr Place kSTSI{kMisc, "Static Trading Signal Indicator (STSI)"};
// An empty frame caption: the equity-line check on the Misc tab sits outside any frame, below the
// static-signal frame.
constexpr Place kMiscLoose{kMisc, ""};

// Caps the typed length of a box at 4 characters, as used by most span and weight boxes; boxes
// given no More have no cap from this table.
constexpr More k4{.maxLength = 4};
// The five-character cap is used by the C-STS filter span; the KST-STS filter span sets the same
// cap inline.
constexpr More k5{.maxLength = 5};

// Each tip text is given to both the box and its label, so hovering either shows the same text.
constexpr const char* kUpTickTip = "Up Tick Moving Average Weighted time span";
constexpr const char* kDwTickTip = "Down Tick Moving Average Weighted time span";

// The frames of the indicator tabs, down to the KST frame's switch; the KST grid follows.
constexpr ControlRow kHead[] = {
    frame(kIndicatorsA, "fraRateOfChange", kROC.frame,
          "Same like momentum. This momentum indicator is displayed in the Indicator Screen 2"),
    frame(kIndicatorsA, "fraMoneyFlowIndex", kMFI.frame),
    check(kROC, "chkRateOfChangeOnOff", "ROC Chart Indicator On Off",
          &MainframeVariables::RateOfChangeChartIndicatorOnOff),
    box(kROC, "txtRateOfChangeTimeSpan", "ROC time span", "", &MainframeVariables::RateOfChangeTimeSpan),
    check(kMFI, "chkMoneyFlowIndexOnOff", "Money Flow Index On Off",
          &MainframeVariables::MoneyFlowIndexChartIndicatorOnOff),
    box(kMFI, "txtMoneyFlowIndexTimeSpan", "Money Flow Index time span", "",
        &MainframeVariables::MoneyFlowIndexTimeSpan),
    box(kMFI, "txtMoneyFlowIndexMAWTimeSpan", "Money Flow Index MAW time span", "",
        &MainframeVariables::MoneyFlowIndexMAWTimeSpan),
    check(kMFI, "chkMFISpecialSmoothCalculationOnOff", "MFI Special Smooth Calculation On Off",
          &MainframeVariables::MFISpecialSmoothCalculationOnOff,
          "Smooth the MFI. Note that the MFI MAW is affected by this calculation."),
    box(kMFI, "txtMFIUpperLevelValue", "MFI Upper Level", "", &MainframeVariables::MFIUpperLevel),
    box(kMFI, "txtMFIMiddleLevelValue", "MFI Middle Level", "", &MainframeVariables::MFIMiddleLevel),
    box(kMFI, "txtMFILowerLevelValue", "MFI Lower Level", "", &MainframeVariables::MFILowerLevel),
    check(kMFI, "chkMFIStaticTradingSignalsOnOff", "MFI Static Trading Signals On Off (MFI-STS)",
          &MainframeVariables::MFIStaticTradingSignalsOnOff),

    frame(kIndicatorsB, "fraTrix", kTRIX.frame, "Triple exponential moving average"),
    frame(kIndicatorsB, "fraNewLowBinaryIndex", kNLBI.frame),
    frame(kIndicatorsB, "fraMOMA", kMOMA.frame),
    check(kTRIX, "chkTrixOnOff", "Trix On Off", &MainframeVariables::TrixChartIndicatorOnOff),
    box(kTRIX, "txtTrixTimeSpan", "Trix time span", "", &MainframeVariables::TrixTimeSpan, k4),
    box(kTRIX, "txtTrixTriggerTimeSpan", "Trix Trigger time span", "",
        &MainframeVariables::TrixTriggerTimeSpan, k4),
    check(kTRIX, "chkDrawTrixOnOff", "Draw Trix On Off", &MainframeVariables::DrawTrixOnOff),
    check(kTRIX, "chkDrawTrixTriggerOnOff", "Draw Trix Trigger On Off",
          &MainframeVariables::DrawTrixTriggerOnOff),
    check(kTRIX, "chkDrawTrixHistogramOnOff", "Draw Trix Histogram On Off",
          &MainframeVariables::DrawTrixHistogramOnOff),
    check(kTRIX, "chkTrixSTSOnOff", "Trix STS On Off", &MainframeVariables::TrixSTSOnOff),
    check(kNLBI, "chkNewLowBinaryIndexChartOnOff", "New Low Binary Index Chart On Off",
          &MainframeVariables::NewLowBinaryIndexChartIndicatorOnOff),
    box(kNLBI, "txtNewLowBinaryIndexChartTimeSpan", "NLBI ChartTime Span", "",
        &MainframeVariables::NewLowBinaryIndexChartTimeSpan, k4),
    check(kNLBI, "chkNewLowBinaryIndexSTSOnOff", "New Low Binary Index STS On Off",
          &MainframeVariables::NewLowBinaryIndexSTSOnOff),
    check(kMOMA, "chkMOMAChartIndicatorOnOff", "MOMA Chart Indicator On Off",
          &MainframeVariables::MOMAChartIndicatorOnOff),
    box(kMOMA, "txtMOMATimeSpan", "MOMA time span", "", &MainframeVariables::MOMATimeSpan, k4),
    check(kMOMA, "chkDrawMOMAHistogramOnOff", "Draw MOMA Histogram On Off",
          &MainframeVariables::DrawMOMAHistogramOnOff),
    check(kMOMA, "chkMOMASTSOnOff", "MOMA STS On Off", &MainframeVariables::MOMASTSOnOff),

    frame(kIndicatorsC, "fraUpAndDownTickIndex", kUDTI.frame,
          "'Counts up and down ticks from Close to Close, calculates an average. Green for up, red for down, "
          "yellow "
          "for ratio. Use for trend and reversal indication."),
    frame(kIndicatorsC, "fraOHLCIDBWMA", kOHLC.frame,
          "Open High Low Close Intray Day Bar Weighted Moving Average"),
    frame(kIndicatorsC, "fraCoppock", kCoppock.frame),
    check(kUDTI, "chkUpDwTicksOnOff", "Up and Down Ticks On Off", &MainframeVariables::UpDwTicksOnOff),
    box(kUDTI, "txtUpTickMAWTimeSpan", "Up Tick MAW time span", "lblUpTickMAWTimeSpan",
        &MainframeVariables::UpTickMAWTimeSpan, {.tip = kUpTickTip, .labelTip = kUpTickTip, .maxLength = 4}),
    box(kUDTI, "txtDwTickMAWTimeSpan", "Down Tick MAW time span", "lblDwTickMAWTimeSpan",
        &MainframeVariables::DwTickMAWTimeSpan, {.tip = kDwTickTip, .labelTip = kDwTickTip, .maxLength = 4}),
    check(kUDTI, "chkUDTPaintUpsOnOff", "Draw Up Tick On Off", &MainframeVariables::UDTPaintUpsOnOff),
    check(kUDTI, "chkUDTPaintDwsOnOff", "Draw Down Tick On Off", &MainframeVariables::UDTPaintDwsOnOff),
    check(kUDTI, "chkUDTPaintRatioOnOff", "Draw Up Down Ratio On Off",
          &MainframeVariables::UDTPaintRatioOnOff),
    check(kUDTI, "chkDrawSmoothedUpDownRatioOnOff", "Draw Smoothed Up Down Ratio On Off",
          &MainframeVariables::DrawSmoothedUpDownRatioOnOff),
    check(kOHLC, "chkOHLCIDBWMAChartIndicatorOnOff", "OHLCIDBWMA Chart Indicator On Off",
          &MainframeVariables::OHLCIDBWMAChartIndicatorOnOff),
    box(kOHLC, "txtOHLCIDBWMATimeSpan", "OHLCIDBWMA time span", "", &MainframeVariables::OHLCIDBWMATimeSpan,
        k4),
    box(kOHLC, "txtOHLCIDBWMAOpenWeight", "OHLCIDBWMA Open Weight", "",
        &MainframeVariables::OHLCIDBWMAOpenWeight, k4),
    box(kOHLC, "txtOHLCIDBWMAHighWeight", "OHLCIDBWMA High Weight", "",
        &MainframeVariables::OHLCIDBWMAHighWeight, k4),
    box(kOHLC, "txtOHLCIDBWMALowWeight", "OHLCIDBWMA Low Weight", "",
        &MainframeVariables::OHLCIDBWMALowWeight, k4),
    box(kOHLC, "txtOHLCIDBWMACloseWeight", "OHLCIDBWMA Close Weight", "",
        &MainframeVariables::OHLCIDBWMACloseWeight, k4),
    box(kOHLC, "txtOHLCIDBWMAWeightDivider", "OHLCIDBWMA Weight Divider", "lblOHLCIDBWMAWeightDivider",
        &MainframeVariables::OHLCIDBWMAWeightDivider,
        {.labelTip = "Should correspond with the price OHLC weightes, ex.  1(O)+2(H)+2(L)+3(C) = 8",
         .maxLength = 4}),
    check(kOHLC, "chkOHLCIDBWMAStaticTradingSystemOnOff", "OHLCIDBWMA Static Trading System On Off",
          &MainframeVariables::OHLCIDBWMAStaticTradingSystemOnOff),
    check(kCoppock, "chkCoppockChartIndicatorOnOff", "Coppock Chart Indicator On Off",
          &MainframeVariables::CoppockChartIndicatorOnOff),
    box(kCoppock, "txtCoppockRateOfChangeTimeSpan1", "Coppock Rate Of Change time span 1", "",
        &MainframeVariables::CoppockRateOfChangeTimeSpan1, k4),
    box(kCoppock, "txtCoppockRateOfChangeTimeSpan2", "Coppock Rate Of Change time span 2", "",
        &MainframeVariables::CoppockRateOfChangeTimeSpan2, k4),
    box(kCoppock, "txtCoppockTimeSpan", "Coppock time span", "", &MainframeVariables::CoppockTimeSpan, k4),
    box(kCoppock, "txtCoppockTriggerTimeSpan", "Coppock Trigger time span", "",
        &MainframeVariables::CoppockTriggerTimeSpan, k4),
    box(kCoppock, "txtCoppockUpperLine", "Coppock Upper line", "", &MainframeVariables::CoppockUpperLine, k4),
    box(kCoppock, "txtCoppockMiddleLine", "Coppock Middle line", "", &MainframeVariables::CoppockMiddleLine,
        k4),
    box(kCoppock, "txtCoppockLowerLine", "Coppock Lower line", "", &MainframeVariables::CoppockLowerLine, k4),
    check(kCoppock, "chkCoppockStaticTradingSignalsOnOff", "C Static Trading Signals On Off (C-STS)",
          &MainframeVariables::CoppockStaticTradingSignalsOnOff),
    box(kCoppock, "txtCSTSMAWFilterTimeSpan", "C-STS MAW Filter time span", "",
        &MainframeVariables::CSTSMAWFilterTimeSpan, k5),

    frame(kIndicatorsD, "fraPivotPoint", kPP.frame),
    frame(kIndicatorsD, "fraMAWSpectrum", kMAVS.frame),
    frame(kIndicatorsD, "fraFromOpenToLowIndex", kFOTL.frame),
    check(kPP, "chkPivotPointChartIndicatorOnOff", "Pivot Point Chart Indicator On Off",
          &MainframeVariables::PivotPointChartIndicatorOnOff),
    box(kPP, "txtPivotPointTimeSpan", "Pivot Point time span", "", &MainframeVariables::PivotPointTimeSpan,
        k4),
    check(kPP, "chkDrawPivotPointOnOff", "Draw Pivot Point On Off", &MainframeVariables::DrawPivotPointOnOff,
          "Draw Pivot Point On Off"),
    check(kPP, "chkDrawPivotPointMAWOnOff", "Draw Pivot Point MAW On Off",
          &MainframeVariables::DrawPivotPointMAWOnOff, "Draw Pivot Point Moving Average Weighted On Off"),
    check(kPP, "chkDrawPivotPointHistogramOnOff", "Draw Pivot Point Histogram On Off",
          &MainframeVariables::DrawPivotPointHistogramOnOff, "Draw Pivot Point Histogram On Off"),
    check(kPP, "chkPivotPointStaticTradingSystemOnOff", "Pivot Point Static Trading System On Off",
          &MainframeVariables::PivotPointStaticTradingSystemOnOff),
    check(kMAVS, "chkMAWSpectrumChartIndicatorOnOff", "MAW Spectrum Chart Indicator On Off",
          &MainframeVariables::MAWSpectrumChartIndicatorOnOff),
    box(kMAVS, "txtMAWSpectrum1TimeSpan", "MAW Spectrum1 time span", "",
        &MainframeVariables::MAWSpectrum1TimeSpan, k4),
    box(kMAVS, "txtMAWSpectrum2TimeSpan", "MAW Spectrum2 time span", "",
        &MainframeVariables::MAWSpectrum2TimeSpan, k4),
    box(kMAVS, "txtMAWSpectrum3TimeSpan", "MAW Spectrum3 time span", "",
        &MainframeVariables::MAWSpectrum3TimeSpan, k4),
    check(kMAVS, "chkDrawMAWSHistogramOnOff", "Draw MAWS Histogram On Off",
          &MainframeVariables::DrawMAWSHistogramOnOff,
          "Draw Moving Averge Weighted Spectrum Histogram On Off"),
    check(kMAVS, "chkMAWSpectrumStaticTradingSystemOnOff", "MAW Spectrum STS On Off",
          &MainframeVariables::MAWSpectrumStaticTradingSystemOnOff,
          "MAW Spectrum Static Trading System On Off"),
    check(kFOTL, "chkFromOpenToLowIndexOnOff", "From Open To Low Index On Off",
          &MainframeVariables::FromOpenToLowIndexChartIndicatorOnOff),
    box(kFOTL, "txtNeverLowerThanOpenKVlaue", "Never Lower Than OpenK Value (NLTO)",
        "lblNeverLowerThanOpenKVlaue", &MainframeVariables::NeverLowerThanOpenKValue,
        {.labelTip = "Enter a negative or Zero Value; Example -0.1 "}),
    check(kFOTL, "chkDrawOpenToLowProcentIndicatorOnOff", "Draw Open To Low Procent Indicator On Off",
          &MainframeVariables::DrawOpenToLowProcentIndicatorOnOff),
    check(kFOTL, "chkDrawOpenToLowBinaryIndexOnOff", "Draw Open To Low Binary Index On Off",
          &MainframeVariables::DrawOpenToLowBinaryIndexOnOff),

    frame(kIndicatorsE, "fraKST", kKST.frame),
    check(kKST, "chkKSTOnOff", "KSTOnOff", &MainframeVariables::KSTOnOff),
    // The column heads of the KST grid; a blank stands over the row captions.
    {.tab = kIndicatorsE,
     .frame = kKST.frame,
     .name = "lblKSTNoS",
     .kind = ControlKind::Label,
     .caption = "No S",
     .label = " ",
     .flags = Disabled},
    label(kKST, "lblKSTNoM", "No M", Disabled | BesidePrevious),
    label(kKST, "lblKSTNoL", "No L", Disabled | BesidePrevious),
};

// The KST grid: twelve captioned rows of three greyed boxes that nothing fills or reads. The
// columns hold Text1 to Text12, Text13 to Text24 and Text25 to Text36, each from the top.
struct GridNames {
    // Zero-filled name buffers. Eight bytes hold "Text36" (six characters) plus the terminator.
    char box[36][8]{};
    // Twenty-four bytes fit the longest caption, "MATimePeriodenROC4": eighteen characters plus
    // the terminator.
    char caption[12][24]{};
    // Twenty-eight bytes fit the longest label name, "lblMATimePeriodenROC4": twenty-one
    // characters plus the terminator.
    char label[12][28]{};
};

// Writes prefix, then the number in decimal without a leading zero, then a terminator. It covers 0
// to 99, and out must hold the prefix plus three bytes. Example: ("Text", 36) writes '3' from 36 /
// 10 and '6' from 36 % 10, giving "Text36".
constexpr void writeName(char* out, const char* prefix, int number) {
    int i = 0;
    for (; prefix[i]; ++i)
        out[i] = prefix[i];
    // The tens digit is written only from 10 up, so ("KSTWeight", 2) gives "KSTWeight2" rather
    // than "KSTWeight02".
    if (number >= 10) out[i++] = static_cast<char>('0' + number / 10);
    out[i++] = static_cast<char>('0' + number % 10);
    // Terminates the string; without it the buffers would hold no end mark once a shorter name
    // reused one.
    out[i] = 0;
}

// Filled at compile time by an immediately invoked lambda. kGridNames has static storage, so the
// name pointers that gridBox takes from it stay valid for the whole run.
constexpr GridNames kGridNames = [] {
    GridNames n;
    // Box i is named Text(i + 1), so the 36 boxes run Text1 to Text36.
    for (int i = 0; i < 36; ++i)
        writeName(n.box[i], "Text", i + 1);
    // Three prefixes, each used for four consecutive grid lines; the label prefixes match the
    // caption prefixes with "lbl" in front.
    const char* const captions[] = {"MATimePeriodenROC", "ROCTimePerioden", "KSTWeight"};
    const char* const labels[] = {"lblMATimePeriodenROC", "lblROCTimePerioden", "lblKSTWeight"};
    for (int i = 0; i < 12; ++i) {
        writeName(n.caption[i], captions[i / 4], i % 4 + 1);
        writeName(n.label[i], labels[i / 4], i % 4 + 1);
    }
    return n;
}();

// One disabled KST box capped at 4 characters; index picks its Text name from kGridNames. An empty
// labelName adds BesidePrevious, so the box joins the row before instead of opening a captioned
// row. labelName is read through *labelName and must not be null. Every grid box gets the same
// design text "Text2".
constexpr ControlRow gridBox(int index, const char* caption, const char* labelName) {
    // The tab and frame come from kKST, so the grid lands in the KST frame with the column heads
    // defined at the end of kHead.
    return {.tab = kKST.tab,
            .frame = kKST.frame,
            .name = kGridNames.box[index],
            .kind = ControlKind::TextBox,
            .label = caption,
            .labelName = labelName,
            .flags = static_cast<uint16_t>(Disabled | (*labelName ? 0 : BesidePrevious)),
            .maxLength = 4,
            .designText = "Text2"};
}

// Lines are laid out one after another, and each line lists its captioned first-column box and
// then the two boxes beside it. The order matters, because BesidePrevious attaches a box to the
// row emitted just before it.
constexpr std::array<ControlRow, 36> kGrid = [] {
    std::array<ControlRow, 36> rows{};
    for (int line = 0; line < 12; ++line) {
        rows[3 * line] = gridBox(line, kGridNames.caption[line], kGridNames.label[line]);
        rows[3 * line + 1] = gridBox(line + 12, "", "");
        rows[3 * line + 2] = gridBox(line + 24, "", "");
    }
    return rows;
}();

// The rest of the window. The channel group refreshes first, in its own order; the eye trainer last.
constexpr ControlRow kTail[] = {
    check(kKST, "chkKSTStaticTradingSignalsOnOff", "KST Static Trading Signals On Off (KST-STS)",
          &MainframeVariables::KSTStaticTradingSignalsOnOff),
    box(kKST, "txtKSTSTSMAWFilterTimeSpan", "KST-STS MAW filter time span", "lblKSTSTSMAWFilterTimeSpan",
        &MainframeVariables::KSTSTSMAWFilterTimeSpan,
        {.labelTip = "KST Static Trading System Moving Average Weighted filter time span", .maxLength = 5}),

    frame(kVolume, "fraVolumePriceTrend", kVPT.frame),
    check(kVPT, "chkVolumePriceTrendChartIndicatorOnOff", "VPT Chart Indicator On Off",
          &MainframeVariables::VolumePriceTrendChartIndicatorOnOff),
    box(kVPT, "txtVolumePriceTrendTimeSpan", "VPT time span", "",
        &MainframeVariables::VolumePriceTrendTimeSpan),
    box(kVPT, "txtVPTVolumeDivider", "VPT Volume Divider", "lblVPTVolumeDivider",
        &MainframeVariables::VPTVolumeDivider,
        {.labelTip =
             "Volume Price Trend Volume Divider Value. Use if indicator is not drawn. VPT Values may exceed "
             "the technical limitations. Use for Expl. 1'000'000 to use Volume in Milllions."}),
    box(kVPT, "txtVPTUpperSTD", "VPT Upper STD", "", &MainframeVariables::VPTUpperSTD),
    box(kVPT, "txtVPTLowerSTD", "VPT Lower STD", "", &MainframeVariables::VPTLowerSTD),
    check(kVPT, "chkDrawVPTOnOff", "Draw VPT On Off", &MainframeVariables::DrawVPTOnOff,
          "Draw Volume Price Trend On Off"),
    check(kVPT, "chkDrawVPTSSOnOff", "Draw VPT SS On Off", &MainframeVariables::DrawVPTSSOnOff,
          "Draw Volume Price Trend Special Smooth On Off"),
    check(kVPT, "chkVPTStaticTradingSignalsOnOff", "VPT Static Trading Signals On Off",
          &MainframeVariables::VPTStaticTradingSignalsOnOff),

    frame(kChannel, "fraChannelByTVN", kTVN.frame),
    refreshAt(4, special(check(kTVN, "chkChannelAnalyseOnOff", "ChannelAnalyseOnOff",
                               &MainframeVariables::ChannelAnalyseByTovrinChartIndicatorOnOff))),
    refreshAt(1, special(check(kTVN, "chkCalculateCH1", "CalculateCH1", &MainframeVariables::CalculateCH1))),
    refreshAt(7,
              box(kTVN, "txtMASpecRunFrom", "MASpecRunFrom", "", &MainframeVariables::MASpecNo1RunFrom, k4)),
    refreshAt(8, box(kTVN, "txtMASpecRunTo", "MASpecRunTo", "", &MainframeVariables::MASpecNo1RunTo, k4)),
    refreshAt(14, box(kTVN, "txtChannelRisikoValue", "ChannelRisikoValue", "",
                      &MainframeVariables::ChannelRisikoValue, k4)),
    refreshAt(13, box(kTVN, "txtChannelPrecisionValue", "ChannelPrecisionValue", "",
                      &MainframeVariables::ChannelPrecisionValue, k4)),
    refreshAt(11, shownOnly(box(kTVN, "txtMASpecNo3RunFrom", "", "", &MainframeVariables::MASpecNo3RunFrom))),
    refreshAt(12, shownOnly(box(kTVN, "txtMASpecNo3RunTo", "", "", &MainframeVariables::MASpecNo3RunTo,
                                {.flags = BesidePrevious}))),
    refreshAt(10, shownOnly(box(kTVN, "txtMASpecNo2RunFrom", "", "", &MainframeVariables::MASpecNo2RunFrom,
                                {.flags = BesidePrevious}))),
    refreshAt(9, shownOnly(box(kTVN, "txtMASpecNo2RunTo", "", "", &MainframeVariables::MASpecNo2RunTo,
                               {.flags = BesidePrevious}))),
    refreshAt(3, shownOnly(check(kTVN, "chkCalculateCH3",
                                 "CalculateCH3          MASpecNo3RunFrom                   MASpecNo3RunTo",
                                 &MainframeVariables::CalculateCH3))),
    refreshAt(2, shownOnly(check(kTVN, "chkCalculateCH2",
                                 "CalculateCH2          MASpecNo2RunFrom                   MASpecNo2RunTo",
                                 &MainframeVariables::CalculateCH2, "", BesidePrevious))),
    refreshAt(6, box(kTVN, "txtChannelLinienSt\xe4rke", "", "", &MainframeVariables::ChannelLinienStaerke,
                     {.maxLength = 3})),
    refreshAt(5, shownOnly(check(kTVN, "chkDrawTheInnerChannelLine",
                                 "DrawTheInnerChannelLine                                                    "
                                 "          ChannelLinienS\xe4rke",
                                 &MainframeVariables::DrawTheInnerChannelLine))),

    frame(".", "fraEyeTrainer", kEye.frame, "", Disabled),
    refreshAt(200, shownOnly(box(kEye, "txtMoveTimeSpan", "MoveTimeSpan", "",
                                 &MainframeVariables::MoveTimeSpan, {.flags = Disabled, .maxLength = 3}))),
    refreshAt(200, shownOnly(box(kEye, "txtMoveDelta", "MoveDelta                            %", "",
                                 &MainframeVariables::MoveDelta, {.flags = Disabled, .maxLength = 3}))),

    frame(kMisc, "fraStaticTradingSignalIndicator", kSTSI.frame,
          "Displays the trading signals from the Static Trading Signal System, sumed up if more the one "
          "system is on"),
    check(kSTSI, "chkDrawStaticLongSignalCounterOnOff", "Draw Static Long Signal Counter On Off",
          &MainframeVariables::DrawStaticLongSignalCounterOnOff),
    check(kSTSI, "chkDrawStaticShortSignalCounterOnOff", "Draw Static Short Signal Counter On Off",
          &MainframeVariables::DrawStaticShortSignalCounterOnOff),
    check(kSTSI, "chkDrawStaticTradingSignalsOnOff", "Draw Static Trading Signals On Off",
          &MainframeVariables::DrawStaticTradingSignalsOnOff, "Draw Static Trading Signals on chart"),
    check(kSTSI, "chkCalculateStaticLongSignalMAWOnOff", "Calculate Static Long Signal MAW",
          &MainframeVariables::CalculateStaticLongSignalMAWOnOff),
    box(kSTSI, "txtStaticLongSignalMAWtimeSpan", "MAW time span", "",
        &MainframeVariables::StaticLongSignalMAWtimeSpan, k4),
    check(kSTSI, "chkDrawStaticLongSignalMAWOnOff", "Draw Static Long Signal MAW (SLS-MAW)",
          &MainframeVariables::DrawStaticLongSignalMAWOnOff),
    check(kSTSI, "chkDrawSLSMAWSmoothedOnOff", "Draw SLS-MAW Smoothed On Off",
          &MainframeVariables::DrawSLSMAWSmoothedOnOff),
    check(kSTSI, "chkCalculateStaticShortSignalMAWOnOff", "Calculate Static Short Signal MAW",
          &MainframeVariables::CalculateStaticShortSignalMAWOnOff),
    box(kSTSI, "txtStaticShortSignalMAWtimeSpan", "MAW time span", "",
        &MainframeVariables::StaticShortSignalMAWtimeSpan, k4),
    check(kSTSI, "chkDrawStaticShortSignalMAWOnOff", "Draw Static Short Signal MAW(SSS-MAW)",
          &MainframeVariables::DrawStaticShortSignalMAWOnOff),
    check(kSTSI, "chkDrawSSSMAWSmoothedOnOff", "Draw SSS-MAW Smoothed On Off",
          &MainframeVariables::DrawSSSMAWSmoothedOnOff),
    check(kMiscLoose, "chkDrawEquityLineOnOff", "Draw Equity Line", &MainframeVariables::DrawEquityLineOnOff),
};

// Concatenates two plain arrays and one std::array, in that order, into one constexpr std::array.
// The sizes are deduced, so rows added to kHead or kTail need no count changed anywhere; the
// result holds A + B + C rows.
template <std::size_t A, std::size_t B, std::size_t C>
constexpr std::array<ControlRow, A + B + C> join(const ControlRow (&a)[A], const std::array<ControlRow, B>& b,
                                                 const ControlRow (&c)[C]) {
    // Value-initialized so every slot holds a defined row before it is overwritten; i ends at
    // exactly A + B + C.
    std::array<ControlRow, A + B + C> all{};
    std::size_t i = 0;
    for (const ControlRow& r : a)
        all[i++] = r;
    for (const ControlRow& r : b)
        all[i++] = r;
    for (const ControlRow& r : c)
        all[i++] = r;
    return all;
}

// The order is kHead, the 36 grid rows, then kTail. This puts the grid right after the KST column
// heads and before the KST-STS rows; within a frame, the row order is the layout order.
constexpr auto kRows = join(kHead, kGrid, kTail);

// The window shows its own refresh texts, since the quick-data window is placed between the last
// control and the closing text.
constexpr DialogSpec kSpec{.form = "frmZZSettings3",
                           .caption = "Settings 3",
                           .tabs = kTabs,
                           .okButton = "cmdSettingsOK3",
                           .applyButton = "cmdGoForOne",
                           .saveButton = "cmdSaveSettings3",
                           .rows = kRows};

// Both frames are hidden once the window is built. Their rows still belong to the table and keep
// their refresh order numbers.
constexpr const char* kHiddenFrames[] = {"fraChannelByTVN", "fraEyeTrainer"};

// The controls whose handlers this window gives.
struct CustomRule {
    // The object name of the check box whose click runs the rule.
    const char* control;
    // The member function run on a click. It is called on the window that attached it.
    void (frmZZSettings3::*rule)();
};

} // namespace

// Returns the same static spec that the constructor passes to the base class, so callers see the
// layout the window was built from.
const settings::DialogSpec& frmZZSettings3::dialogSpec() {
    return kSpec;
}

// Delegates to the main constructor with the program-wide analysis object, so both constructors
// run the same setup.
frmZZSettings3::frmZZSettings3() : frmZZSettings3(QuintaroAnalysis::programAnalysis()) {}

frmZZSettings3::frmZZSettings3(QuintaroAnalysis& mf) : SettingsWindow(kSpec, mf) {
    // Only these two checks get handlers here. These are the two rows wrapped in special in the
    // table; the other controls follow their table bindings.
    const CustomRule rules[] = {{"chkChannelAnalyseOnOff", &frmZZSettings3::analysisSwitchRule},
                                {"chkCalculateCH1", &frmZZSettings3::channel1Rule}};
    // The lambda copies this and the member pointer, so it does not depend on the local rules
    // array, which ends with the constructor.
    for (const CustomRule& r : rules)
        onClick(QString::fromLatin1(r.control), [this, rule = r.rule] { (this->*rule)(); });

    // Both "." tabs share a caption, so the table puts the eye trainer on the first; it belongs on
    // the second.
    if (QLayout* page = SSTab1->widget(kEyeTrainerTab)->layout()) page->addWidget(control("fraEyeTrainer"));
    // Hiding comes after the eye trainer frame is moved, so the frame ends up hidden on its final
    // tab.
    for (const char* name : kHiddenFrames)
        control(QString::fromLatin1(name))->hide();

    // The refresh runs last, after the click rules are attached, so the rules can act on the
    // values the refresh sets.
    Setting3MainControl();
}

void frmZZSettings3::Setting3MainControl() {
    // The two status messages bracket the refresh and the quick-data placement in the analysis
    // object's message output.
    mainframe().Message("Setting 3 Controls Refresh calculation ...");
    // The channel boxes are shown before the analysis switch, and each box's rule runs as the
    // refresh changes it.
    refreshControls();
    // placeQuickData is called only when set. It runs after the refresh and before the completion
    // message, which is why this window writes both messages itself.
    if (placeQuickData) placeQuickData(mainframe());
    mainframe().Message("Setting 3 Controls Refresh calculation, completed");
}

// Stores the switch into its variable. Turning it on changes nothing else. Turning it off clears
// all three channel checks and their variables. Example: switch 0 with CH1 = 1 and CH3 = 1 leaves
// all three checks and CalculateCH1 to CalculateCH3 at 0.
void frmZZSettings3::analysisSwitchRule() {
    QuintaroAnalysis& mf = mainframe();
    storeCheckValue(mf.ChannelAnalyseByTovrinChartIndicatorOnOff, value("chkChannelAnalyseOnOff"));
    // Any nonzero switch value returns here, so the channel choices stay as the user left them.
    if (value("chkChannelAnalyseOnOff") != 0) return;
    for (const char* channel : {"chkCalculateCH1", "chkCalculateCH2", "chkCalculateCH3"})
        setValue(QString::fromLatin1(channel), 0);
    // Each variable is read back from its check rather than set to a literal 0, so the variable
    // holds whatever the check shows after setValue.
    mf.CalculateCH1 = static_cast<int16_t>(value("chkCalculateCH1"));
    mf.CalculateCH2 = static_cast<int16_t>(value("chkCalculateCH2"));
    mf.CalculateCH3 = static_cast<int16_t>(value("chkCalculateCH3"));
}

// Stores the first channel check. When the switch is off and the check reads exactly 1, it also
// turns the switch on and stores that. Example: switch 0, user ticks CH1 giving 1, so the switch
// becomes 1 and ChannelAnalyseByTovrinChartIndicatorOnOff becomes 1. Unticking CH1 later leaves
// the switch on.
void frmZZSettings3::channel1Rule() {
    QuintaroAnalysis& mf = mainframe();
    storeCheckValue(mf.CalculateCH1, value("chkCalculateCH1"));
    // Returns when the switch is already on or when CH1 reads anything other than 1, so only a
    // newly set CH1 with the switch off goes further.
    if (value("chkChannelAnalyseOnOff") != 0 || value("chkCalculateCH1") != 1) return;
    setValue("chkChannelAnalyseOnOff", 1);
    // Copies the switch's shown value into its variable, so the variable matches the check that
    // setValue just changed.
    mf.ChannelAnalyseByTovrinChartIndicatorOnOff = static_cast<int16_t>(value("chkChannelAnalyseOnOff"));
}
