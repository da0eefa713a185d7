/*
 * Describes the signal evaluator's settings page as a table of control rows on three tabs, each
 * non-frame row bound to a MainframeVariables member, and keeps each control's shown text, check
 * value and enabled state in SignalEvaluatorSettings. The constructor indexes those rows by
 * control name. SignalEvaluatorSetting1MainControl copies the variables into the shown state, then
 * applies the grid font, rebuilds the two test dates from their parts and enables the filter value
 * boxes from their switches. editText and setCheck carry edits back to the variables, with rules
 * chosen by name for the stop loss, the grid font and the date parts. Shown values, enabled
 * changes and date rebuilds are announced through the optional shown callback.
 */
#include "analysis/evaluator/signal_evaluator_settings.h"
#include "analysis/evaluation/walk_forward_dates.h"
#include "analysis/settings/control_binding.h"
#include "platform/vbtext.h"

namespace evaluator {

// Returns the eight patterns offered by the two date format pick lists. The trade log import's
// cell check gets this same list.
QStringList tradeLogDateFormats() {
    return {"yyyymmdd", "dd/mm/yyyy",      "mmm/dd/yyyy",     "mm/dd/yyyy",
            "yymmdd",   "ddd/dd/mmm/yyyy", "yyyy/mmm/dd/ddd", "yyyy mmm dd ddd"};
}

namespace {

using mainframe::MainframeVariables;
using settings::ControlKind;
using settings::ControlRow;
using settings::Rule;

constexpr const char* kFilterTab = "Filter";
constexpr const char* kSortTab = "Sort and Rank";
constexpr const char* kRwftTab = "RWFT Setup";
// Every row in kRows is placed on one of these three tabs.
constexpr const char* kTabs[] = {kFilterTab, kSortTab, kRwftTab};

// Each frame row has one of these constants as its caption, and its controls carry the same
// constant as their .frame, which ties them together.
constexpr const char* kResultFilter = "Result Filter";
constexpr const char* kResultGrid = "Result Grid and Daily Analysis";
constexpr const char* kSortRank = "Sort and Rank";
constexpr const char* kAccount = "Walk Forward Account";
constexpr const char* kRun = "Walk Forward Run";
constexpr const char* kLogs = "Logs";
constexpr const char* kExits = "Global Exits";
constexpr const char* kExport = "Export Deliminators";

// Both ends are included and items are decimal strings: numbers(1, 12) gives "1" to "12", twelve
// items. A from greater than to gives an empty list.
QStringList numbers(int from, int to) {
    QStringList items;
    for (int i = from; i <= to; ++i)
        items << QString::number(i);
    return items;
}
QStringList oneToHundred() {
    return numbers(1, 100);
}
QStringList days() {
    return numbers(1, 31);
}
QStringList months() {
    return numbers(1, 12);
}
QStringList years() {
    // Gives 200 items, 1901 to 2100.
    return numbers(1901, 2100);
}
// Appends count filler entries after the given names, keeping the names at the top. systemNames,
// for one, gives 3 names and 7 fillers, 10 items; openSignals gives 10 and closeSignals 9.
QStringList emptyItems(QStringList items, int count) {
    for (int i = 0; i < count; ++i)
        items << QStringLiteral("Empty, do not select");
    return items;
}
QStringList systemNames() {
    return emptyItems({"CCISTSLong1", "CCISTSLong1Inverted", "StochaistikLong1System"}, 7);
}
QStringList openSignals() {
    return emptyItems({"OpenLongBuySignal", "OpenShortSellSignal"}, 8);
}
QStringList closeSignals() {
    return emptyItems({"CloseLongSellSignal", "CloseShortBuySignal"}, 7);
}
QStringList clearIntervals() {
    return {"Month", "Quarter", "Year", "Never Clear Account"};
}
QStringList dateFormats() {
    return tradeLogDateFormats();
}

// A check box of a switch, a text box and a pick-list box, each named after its variable.
#define PELMORA_CHECK(T, F, VAR)                                                                             \
    ControlRow {                                                                                             \
        .tab = T, .frame = F, .name = "chk" #VAR, .kind = ControlKind::CheckBox, .caption = #VAR,            \
        .variable = &MainframeVariables::VAR, .rule = Rule::Standard, .refresh = 1                           \
    }
// Builds the control and label names from the variable's name. For example,
// RWFTStartAccountBalance gives txtRWFTStartAccountBalance and lblRWFTStartAccountBalance.
#define PELMORA_TEXT(T, F, VAR, RULE)                                                                        \
    ControlRow {                                                                                             \
        .tab = T, .frame = F, .name = "txt" #VAR, .kind = ControlKind::TextBox, .label = #VAR,               \
        .labelName = "lbl" #VAR, .variable = &MainframeVariables::VAR, .rule = RULE, .refresh = 1            \
    }
// The prefix is given per row: "txt" for most pick lists and "cmb" for the two date format lists.
// LIST names one of the functions above, so .entries holds the function itself, not a built list.
#define PELMORA_PICK(T, F, PREFIX, VAR, RULE, LIST)                                                          \
    ControlRow {                                                                                             \
        .tab = T, .frame = F, .name = PREFIX #VAR, .kind = ControlKind::ComboBox, .label = #VAR,             \
        .labelName = "lbl" #VAR, .variable = &MainframeVariables::VAR, .rule = RULE, .refresh = 1,           \
        .entries = LIST                                                                                      \
    }
// Frames carry no variable and are skipped when the states are built.
#define PELMORA_FRAME(T, CAPTION, NAME)                                                                      \
    ControlRow {                                                                                             \
        .tab = T, .name = NAME, .kind = ControlKind::Frame, .caption = CAPTION                               \
    }

// Row order is also the order of the states. Every non-frame row has refresh 1, so
// SignalEvaluatorSetting1MainControl shows them all. Rows are written out in full where the
// control name differs from the variable's, as for RowsToScanForSignals, or where the rule is
// None. Rows with Rule::Special are handled by control name in writeBack.
const ControlRow kRows[] = {
    PELMORA_FRAME(kFilterTab, kResultFilter, "freResultFilter"),
    PELMORA_CHECK(kFilterTab, kResultFilter, UserMasterFilterSwitchOnOff),
    PELMORA_CHECK(kFilterTab, kResultFilter, LongTradingSystemFilterOnOff),
    PELMORA_PICK(kFilterTab, kResultFilter, "txt", LongTradingSystemFilterValue, Rule::Standard, systemNames),
    PELMORA_CHECK(kFilterTab, kResultFilter, OpenLongOrShortSignalArrayFilterOnOff),
    PELMORA_PICK(kFilterTab, kResultFilter, "txt", OpenLongOrShortSignalArrayFilterValue, Rule::Standard,
                 openSignals),
    PELMORA_CHECK(kFilterTab, kResultFilter, CloseLongOrShortSignalArrayFilterOnOff),
    PELMORA_PICK(kFilterTab, kResultFilter, "txt", CloseLongOrShortSignalArrayFilterValue, Rule::Standard,
                 closeSignals),
    PELMORA_CHECK(kFilterTab, kResultFilter, MinimumLongSystemActiveFilterOnOff),
    PELMORA_PICK(kFilterTab, kResultFilter, "txt", MinimumLongSystemActiveFilterValue, Rule::Standard,
                 oneToHundred),
    PELMORA_FRAME(kFilterTab, kResultGrid, "freResultGrid"),
    // The font width also resizes the result grid at once.
    PELMORA_TEXT(kFilterTab, kResultGrid, SEGridFontWide, Rule::Special),
    ControlRow{.tab = kFilterTab,
               .frame = kResultGrid,
               .name = "txtRowsToScanForSignals",
               .kind = ControlKind::TextBox,
               .label = "RowsToScanForSignals",
               .labelName = "lblRowsToScanForSignals",
               .variable = &MainframeVariables::RowsToScanForSignalsUserValue,
               .rule = Rule::Standard,
               .refresh = 1},

    PELMORA_FRAME(kSortTab, kSortRank, "freSortAndRank"),
    PELMORA_CHECK(kSortTab, kSortRank, UserControlledSortAndRankMasterOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, NetCumGainLossInProcentSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, CumTotalCommissionPaidInPointsSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, NetCumGainInProzentSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, NetCumLossInProzentSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, AverageCumGainSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, AverageCumLossSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, AverageGainLossPerTradeSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, TradeCounterSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, BTHTSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, BTMTSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, HitRateSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, AverageBarReturnInProcentSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, AveragePositionTimeSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, HoldPositionRiskSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, MaxBTHTInSerieCntSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, MaxBTMTInSerieCntSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, MaxBTGainTradeInProcentOfNGLIPtsSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, MaxBTLossTradeInProcentOfNGLIPtsSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, DiffBTHighestCumGainLossProcentToEndValueSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, BackTestSingleTradesStandartDeviationSortRankOnOff),
    PELMORA_CHECK(kSortTab, kSortRank, ProfitFactorSortRankOnOff),

    PELMORA_FRAME(kRwftTab, kAccount, "freWalkForwardAccount"),
    PELMORA_TEXT(kRwftTab, kAccount, RWFTStartAccountBalance, Rule::Standard),
    PELMORA_PICK(kRwftTab, kAccount, "txt", RWFTClearAccountBalanceIntervall, Rule::Standard, clearIntervals),
    PELMORA_CHECK(kRwftTab, kAccount, DrawRWFTGainLossInProcentOnOff),
    PELMORA_CHECK(kRwftTab, kAccount, RWFTDrawAccountBalanceInPointsOnOff),
    PELMORA_CHECK(kRwftTab, kAccount, RWFTDrawBuyAndHoldAccountBalanceInPointsOnOff),
    PELMORA_PICK(kRwftTab, kAccount, "cmb", RWFTOpenPositionDateFormat, Rule::Standard, dateFormats),
    PELMORA_PICK(kRwftTab, kAccount, "cmb", RWFTClosePositionDateFormat, Rule::Standard, dateFormats),
    PELMORA_TEXT(kRwftTab, kAccount, RWFTTradeComissionInPointsToOpenPosition, Rule::Standard),
    PELMORA_TEXT(kRwftTab, kAccount, RWFTTradeComissionInPointsToClosePosition, Rule::Standard),
    PELMORA_TEXT(kRwftTab, kAccount, RWFTTransferCostsOut, Rule::Standard),
    PELMORA_TEXT(kRwftTab, kAccount, RWFTTransferAmountRoundingValue, Rule::Standard),
    PELMORA_TEXT(kRwftTab, kAccount, RWFTTransferMinimumAmount, Rule::Standard),
    PELMORA_TEXT(kRwftTab, kAccount, RWFTOpenPositionTradeAmountRoundingValue, Rule::Standard),
    PELMORA_CHECK(kRwftTab, kAccount, RWFTTrackerDataOnOff),
    // Shown only: the tracker file is chosen with its own button.
    ControlRow{.tab = kRwftTab,
               .frame = kAccount,
               .name = "txtRWFTTrackerFile",
               .kind = ControlKind::TextBox,
               .label = "RWFTTrackerFile",
               .labelName = "lblRWFTTrackerFile",
               .variable = &MainframeVariables::RWFTTrackerFile,
               .rule = Rule::None,
               .refresh = 1},

    PELMORA_FRAME(kRwftTab, kRun, "freWalkForwardRun"),
    PELMORA_CHECK(kRwftTab, kRun, RWFTRealWalkForwardTestOnOff),
    PELMORA_PICK(kRwftTab, kRun, "txt", RWFTStartDay, Rule::Special, days),
    PELMORA_PICK(kRwftTab, kRun, "txt", RWFTStartMonth, Rule::Special, months),
    PELMORA_PICK(kRwftTab, kRun, "txt", RWFTStartYear, Rule::Special, years),
    PELMORA_PICK(kRwftTab, kRun, "txt", RWFTEndDay, Rule::Special, days),
    PELMORA_PICK(kRwftTab, kRun, "txt", RWFTEndMonth, Rule::Special, months),
    PELMORA_PICK(kRwftTab, kRun, "txt", RWFTEndYear, Rule::Special, years),

    PELMORA_FRAME(kRwftTab, kLogs, "freLogs"),
    PELMORA_CHECK(kRwftTab, kLogs, WritePoolLogOnOff),
    PELMORA_CHECK(kRwftTab, kLogs, ContinousTradingLogDisplayOnOff),
    PELMORA_CHECK(kRwftTab, kLogs, WriteOpenLongBuySignalToCTL),
    PELMORA_CHECK(kRwftTab, kLogs, WriteHoldLongPositionSignalToCTL),
    PELMORA_CHECK(kRwftTab, kLogs, WriteCloseLongSellSignalToCTL),
    PELMORA_CHECK(kRwftTab, kLogs, WriteAvoidLongPositionlSignalToCTL),

    PELMORA_FRAME(kRwftTab, kExport, "freExportDeliminators"),
    PELMORA_TEXT(kRwftTab, kExport, RWFTTradeLogExportDataDeliminator, Rule::Standard),
    PELMORA_TEXT(kRwftTab, kExport, HistoricDailyAnalysisLogExportDeliminator, Rule::Standard),
    PELMORA_TEXT(kRwftTab, kExport, RWFTSavingAccountExportDataDeliminator, Rule::Standard),

    PELMORA_FRAME(kRwftTab, kExits, "freGlobalExits"),
    PELMORA_TEXT(kRwftTab, kExits, GlobalInaktivityExitInPeriodes, Rule::Standard),
    PELMORA_TEXT(kRwftTab, kExits, GlobalProfitStopInProcent, Rule::Standard),
    // Shown and typed as a positive loss; stored as the signed threshold.
    PELMORA_TEXT(kRwftTab, kExits, GlobalStoppLossInProcent, Rule::Special),
};

#undef PELMORA_CHECK
#undef PELMORA_TEXT
#undef PELMORA_PICK
#undef PELMORA_FRAME

const settings::DialogSpec kSpec{.form = "frmZZSignalEvaluator",
                                 .caption = "SignalEvaluator",
                                 .tabs = kTabs,
                                 .okButton = "",
                                 .applyButton = "",
                                 .saveButton = "",
                                 .rows = kRows,
                                 .refreshMessage = "Signal Evaluator Settings",
                                 .centred = false};

// The value boxes that a filter switch enables.
struct SwitchedBox {
    // Name of the switch's check box, compared in setCheck against the edited control's name.
    const char* check;
    // Name of the value box whose enabled state follows the switch.
    const char* box;
    // The switch variable, read through this member pointer after storing, so the box follows the
    // stored value.
    int16_t mainframe::MainframeVariables::*variable;
};
// Lists four switches with value boxes. UserMasterFilterSwitchOnOff is not among them, so checking
// it changes no enabled state.
const SwitchedBox kSwitchedBoxes[] = {
    {"chkMinimumLongSystemActiveFilterOnOff", "txtMinimumLongSystemActiveFilterValue",
     &mainframe::MainframeVariables::MinimumLongSystemActiveFilterOnOff},
    {"chkLongTradingSystemFilterOnOff", "txtLongTradingSystemFilterValue",
     &mainframe::MainframeVariables::LongTradingSystemFilterOnOff},
    {"chkOpenLongOrShortSignalArrayFilterOnOff", "txtOpenLongOrShortSignalArrayFilterValue",
     &mainframe::MainframeVariables::OpenLongOrShortSignalArrayFilterOnOff},
    {"chkCloseLongOrShortSignalArrayFilterOnOff", "txtCloseLongOrShortSignalArrayFilterValue",
     &mainframe::MainframeVariables::CloseLongOrShortSignalArrayFilterOnOff},
};

// True when the text begins with a number (blanks, an optional sign, then a digit or a point
// followed by a digit): the stop loss takes nothing else, since 0 would close every held position
// at the smallest loss.
bool beginsWithNumber(const QString& text) {
    // Worked cases: "  -5" and "-.5" pass, while ".", "-", "+-3", "abc" and an empty text fail.
    // Only the start is checked, so "5x" passes.
    int i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    if (i < text.size() && text[i] == u'.') ++i;
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

} // namespace

const settings::DialogSpec& signalEvaluatorSettingsSpec() {
    // Hands out the one static spec.
    return kSpec;
}

SignalEvaluatorSettings::SignalEvaluatorSettings(mainframe::MainframeVariables& variables) : v_(variables) {
    // Each non-frame row gets one state, and index_ maps the control name to that state's
    // position. Positions are stored rather than pointers because push_back may move the elements.
    for (const ControlRow& row : kRows) {
        if (row.kind == ControlKind::Frame) continue;
        State s;
        s.row = &row;
        s.variable = row.variable.id();
        index_.insert(QString::fromLatin1(row.name), states_.size());
        states_.push_back(std::move(s));
    }
}

SignalEvaluatorSettings::State* SignalEvaluatorSettings::find(const QString& name) {
    const auto it = index_.constFind(name);
    // A null result means the name is unknown, and the callers below then return without effect.
    return it == index_.constEnd() ? nullptr : &states_[*it];
}

const SignalEvaluatorSettings::State* SignalEvaluatorSettings::find(const QString& name) const {
    const auto it = index_.constFind(name);
    return it == index_.constEnd() ? nullptr : &states_[*it];
}

QString SignalEvaluatorSettings::text(const QString& name) const {
    // An unknown name gives an empty text here, 0 from value and false from enabled, so a missing
    // control reads as empty, unchecked and disabled.
    const State* s = find(name);
    return s ? s->text : QString();
}

int SignalEvaluatorSettings::value(const QString& name) const {
    const State* s = find(name);
    return s ? s->value : 0;
}

bool SignalEvaluatorSettings::enabled(const QString& name) const {
    const State* s = find(name);
    return s && s->enabled;
}

void SignalEvaluatorSettings::notify(const QString& name) const {
    // With no shown callback set, changes are made without any announcement.
    if (shown) shown(name);
}

// Copies one variable into the shown state. Rows without a variable are left alone, check boxes
// get their shown value, and the stop loss is shown negated, so a stored -5 appears as 5. Other
// rows get settings::shownText, and each shown row is then announced by name.
void SignalEvaluatorSettings::showVariable(State& s) {
    if (!s.variable) return;
    const mainframe::VariableRef ref = mainframe::variableRef(v_, *s.variable);
    if (s.row->kind == ControlKind::CheckBox) {
        s.value = settings::shownCheckValue(*ref.integer);
    } else if (QLatin1String(s.row->name) == QLatin1String("txtGlobalStoppLossInProcent")) {
        s.text = vb::cstr(-*ref.real);
    } else {
        s.text = settings::shownText(ref);
    }
    notify(QString::fromLatin1(s.row->name));
}

void SignalEvaluatorSettings::SignalEvaluatorSetting1MainControl() {
    if (message) message(QStringLiteral("Signal Evaluator Settings calculation ..."));
    // Rows with refresh above 0 are shown first. The steps after this loop read the variables, not
    // the shown texts.
    for (State& s : states_)
        if (s.row->refresh > 0) showVariable(s);
    // What showing leaves behind: the grid's font, the dates from their parts, the enabled boxes.
    if (setGridFontWidth) setGridFontWidth(v_.SEGridFontWide);
    // Both dates are rebuilt here, because showing the parts alone does not set them.
    rebuildDate(true);
    rebuildDate(false);
    for (const SwitchedBox& b : kSwitchedBoxes)
        enableBySwitch(QLatin1String(b.box), v_.*b.variable);
    if (message) message(QStringLiteral("Signal Evaluator Settings calculation, completed"));
}

void SignalEvaluatorSettings::enableBySwitch(const QString& valueBox, int16_t switchValue) {
    State* box = find(valueBox);
    // A switch value other than 0 or 1, like an unknown box, leaves the enabled state alone and
    // announces nothing.
    if (!box || (switchValue != 0 && switchValue != 1)) return;
    box->enabled = switchValue == 1;
    notify(valueBox);
}

void SignalEvaluatorSettings::editText(const QString& name, const QString& text) {
    State* s = find(name);
    // Check boxes take no text. The text is stored before writeBack, so a rejected stop loss stays
    // in the box while the variable keeps its old value.
    if (!s || s->row->kind == ControlKind::CheckBox) return;
    s->text = text;
    writeBack(*s);
}

void SignalEvaluatorSettings::setCheck(const QString& name, int value) {
    State* s = find(name);
    // Only check boxes with a variable are set. The stored value is then read back for the box the
    // switch controls, so the box follows what storeCheckValue kept rather than the raw argument.
    if (!s || s->row->kind != ControlKind::CheckBox || !s->variable) return;
    s->value = value;
    settings::storeCheckValue(*mainframe::variableRef(v_, *s->variable).integer, value);
    for (const SwitchedBox& b : kSwitchedBoxes)
        if (name == QLatin1String(b.check)) enableBySwitch(QLatin1String(b.box), v_.*b.variable);
}

// Standard rows are stored through settings::storeText, and Special rows are handled by control
// name. Any other rule, as for the tracker file box, leaves the variable untouched.
void SignalEvaluatorSettings::writeBack(State& s) {
    if (!s.variable) return;
    const mainframe::VariableRef ref = mainframe::variableRef(v_, *s.variable);
    const QString name = QString::fromLatin1(s.row->name);
    if (s.row->rule == Rule::Standard) {
        settings::storeText(ref, s.text, Rule::Standard);
        return;
    }
    if (s.row->rule != Rule::Special) return;
    if (name == QLatin1String("txtGlobalStoppLossInProcent")) {
        if (!beginsWithNumber(s.text)) {
            if (message) message("Stop loss not changed. " + s.text + " is no number");
            return;
        }
        // The typed loss is stored negated: "5" becomes -5 and "-5" becomes 5.
        v_.GlobalStoppLossInProcent = -vb::val(s.text);
    } else if (name == QLatin1String("txtSEGridFontWide")) {
        // The grid font is applied only when storeText reports the value stored.
        if (settings::storeText(ref, s.text, Rule::Standard) && setGridFontWidth)
            setGridFontWidth(v_.SEGridFontWide);
    } else if (name.startsWith(QLatin1String("txtRWFTStart")) ||
               name.startsWith(QLatin1String("txtRWFTEnd"))) {
        *ref.text = s.text;
        rebuildDate(name.startsWith(QLatin1String("txtRWFTStart")));
    }
}

// Rebuilds one test date from its year, month and day parts. With parts 2021, 2, 30, dateFromParts
// gives no date, so the stored date keeps its last valid value and the start is marked invalid. An
// empty name is then announced, since no single control changed.
void SignalEvaluatorSettings::rebuildDate(bool start) {
    const std::optional<vb::DateSerial> date =
        start ? evaluation::dateFromParts(v_.RWFTStartYear, v_.RWFTStartMonth, v_.RWFTStartDay)
              : evaluation::dateFromParts(v_.RWFTEndYear, v_.RWFTEndMonth, v_.RWFTEndDay);
    // An impossible date keeps the last valid one; the note says so until the parts form a day.
    if (date) (start ? v_.RollBackTestStartDate : v_.RollBackTestEndDate) = *date;
    (start ? startValid_ : endValid_) = date.has_value();
    notify(QString());
}

// Lists each invalid date with its parts as year/month/day. Start parts 2021, 2, 30 give "Start
// date 2021/2/30 is no valid date". With both invalid, the two notes are joined with ", " before
// the ending. An empty text means both dates are valid.
QString SignalEvaluatorSettings::dateNote() const {
    QStringList notes;
    if (!startValid_)
        notes << "Start date " + v_.RWFTStartYear + "/" + v_.RWFTStartMonth + "/" + v_.RWFTStartDay;
    if (!endValid_) notes << "End date " + v_.RWFTEndYear + "/" + v_.RWFTEndMonth + "/" + v_.RWFTEndDay;
    if (notes.isEmpty()) return {};
    return notes.join(QLatin1String(", ")) + " is no valid date";
}

} // namespace evaluator
