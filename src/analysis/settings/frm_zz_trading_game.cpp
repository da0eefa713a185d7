/*
 * Builds the "Trading Game" settings window from a constant table of control rows spread over five
 * tabs, and wires the few controls whose change does more than store a value. The constructor
 * hands the spec to SettingsWindow, attaches click and change handlers, moves the Day/Month/Year
 * headers over their combos, then refreshes every control from the analysis window's variables.
 * The six date combos share dateRule: each stores its own text, then the three texts of its row
 * become the start or end date when they form a valid date. The static hooks showGameTab and
 * enterTicker are called only when set.
 */
#include "analysis/settings/frm_zz_trading_game.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/run_scope.h"
#include "analysis/settings/row_builders.h"
#include "analysis/settings/settings_windows.h"
#include "platform/vbtext.h"
#include <QGridLayout>
#include <QPushButton>
#include <QTabWidget>

namespace {

using namespace settings;
using namespace settings::rows;

// Each caption serves as both the tab name and the caption of the frame on that tab, so rows,
// frames and tabs must use these same pointers.
constexpr const char* kSetup1 = "Game Setup 1 ";
constexpr const char* kSetup2 = "Game Setup 2";
constexpr const char* kTime = "Game Time Window Setup 3";
constexpr const char* kSetup4 = "Game Setup 4";
constexpr const char* kSpecial = "Special";
// The spec receives the tabs in this order.
constexpr const char* kTabs[] = {kSetup1, kSetup2, kTime, kSetup4, kSpecial};

// Both fields of each place repeat one caption, the same caption its frame() row is given below.
constexpr Place kP1{kSetup1, kSetup1};
constexpr Place kP2{kSetup2, kSetup2};
constexpr Place kPT{kTime, kTime};
constexpr Place kP4{kSetup4, kSetup4};
constexpr Place kPS{kSpecial, kSpecial};

// Shared by the four auto-execute checks on the second tab.
constexpr const char* kAutoTip = "Automaticly closes the open position according your parameter.";

// Inclusive on both ends: numbers(1, 3) gives "1", "2", "3"; from greater than to gives an empty
// list.
QStringList numbers(int from, int to) {
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}
// Always 31 entries whatever the month; an impossible pick such as day 31 with month 2 is rejected
// later by dateOf, not by the list.
QStringList days() {
    return numbers(1, 31);
}
QStringList months() {
    return numbers(1, 12);
}
QStringList years() {
    return numbers(1901, 2100);
}

// A combo of the time window: its text is the setting; the window's rule also builds the date.
constexpr ControlRow dateCombo(int position, const char* name, VariableBinding variable,
                               QStringList (*entries)(), const char* label = "", const char* labelName = "",
                               const char* labelTip = "", uint16_t flags = 0) {
    // Date combos are marked special, so their changes go to the handlers attached in the
    // constructor, and they carry their own refresh position.
    ControlRow row =
        refreshAt(position, special(combo(kPT, name, label, labelName, variable, entries,
                                          {.labelTip = labelTip, .flags = flags, .designText = ""})));
    // Clears only the LabelAbove bit, so the "Start" or "End" caption sits beside the first combo;
    // other bits, such as a passed BesidePrevious, are kept.
    row.flags = static_cast<uint16_t>(row.flags & ~flag::LabelAbove);
    return row;
}

// The first five rows are one frame per tab. The refreshAt numbers do not follow table order: on
// the second tab the checks carry 25 to 28 while the boxes they pair with carry 17 to 20. Rows
// wrapped in special() are exactly the ones with handlers in the constructor; rows with an empty
// binding {} are wrapped in inert().
constexpr ControlRow kRows[] = {
    frame(kSetup1, "Frame1", kSetup1),
    frame(kSetup2, "Frame2", kSetup2),
    frame(kTime, "Frame3", kTime),
    frame(kSetup4, "Frame4", kSetup4),
    frame(kSpecial, "Frame5", kSpecial),

    refreshAt(1, special(check(kP1, "chkGameOnOff", "Game On Off", &MainframeVariables::GameOnOff))),
    refreshAt(
        2, special(box(kP1, "txtGameTickerToPlay", "Ticker to play", "lblGameTickerToPlay",
                       &MainframeVariables::GameTickerToPlay,
                       {.labelTip = "Enter a valid Ticker here or select one from the Flie Lister Box in the "
                                    "MainFrame.",
                        .designText = ""}))),
    refreshAt(9, box(kP1, "txtGameStartCapital", "Start Capital", "lblGameStartCapital",
                     &MainframeVariables::GameStartCapital,
                     {.labelTip = "Game Start Capital. Enter 10000 as for example 10'000 US Dollers."})),
    refreshAt(
        10, box(kP1, "txtGameTradeComissionInPointsToOpenPosition", "Comission To Open Position in Points",
                "lblGameTradeComissionInPointsToOpenPosition",
                &MainframeVariables::GameTradeComissionInPointsToOpenPosition,
                {.labelTip = "Game Trade Comission In Points To Open Position. Example enter '11' for 11 US "
                             "Dollar."})),
    refreshAt(
        11, box(kP1, "txtGameTradeComissionInPointsToClosePosition", "Comission To Close Position in Points",
                "lblGameTradeComissionInPointsToClosePosition",
                &MainframeVariables::GameTradeComissionInPointsToClosePosition,
                {.labelTip = "Game Trade Comission In Points To Close Position. Example enter '11' for 11 US "
                             "Dollar."})),
    refreshAt(12, box(kP1, "txtGameNegativeOpenPositionSlippageInProcent",
                      "Negative Open Position Slippage in %", "lblGameNegativeOpenPositionSlippageInProcent",
                      &MainframeVariables::GameNegativeOpenPositionSlippageInProcent,
                      {.labelTip = "Negative Open Position Slippage in %"})),
    refreshAt(13,
              box(kP1, "txtGameNegativeClosePositionSlippageInProcent",
                  "Negative Close Position Slippage in %", "lblGameNegativeClosePositionSlippageInProcent",
                  &MainframeVariables::GameNegativeClosePositionSlippageInProcent,
                  {.labelTip = "Negative Close Position Slippage in %"})),
    refreshAt(14, check(kP1, "chkGameDrawEntryLevelPriceOnOff", "Draw Entry Level Price On Off",
                        &MainframeVariables::GameDrawEntryLevelPriceOnOff,
                        "Reminds at what price the trade was opened and at what date.")),
    refreshAt(15, check(kP1, "chkGamePauseInSecoundsBetweenDataPeriodesOnOff", "Pause in secounds On Off",
                        &MainframeVariables::GamePauseInSecoundsBetweenDataPeriodesOnOff,
                        "Pause in secounds between Data Periodes On Off")),
    refreshAt(16, box(kP1, "txtGamePauseInSecoundsBetweenDataPeriodesValue", "Pause in Secounds On Off",
                      "lblGamePauseInSecoundsBetweenDataPeriodesValue",
                      &MainframeVariables::GamePauseInSecoundsBetweenDataPeriodesValue,
                      {.labelTip = "Pause in Secounds between Data Periodes"})),

    refreshAt(25, check(kP2, "chkGameDrawLongPositionProfitStopOnOff", "Draw Long Position Profit Stop",
                        &MainframeVariables::GameDrawLongPositionProfitStopOnOff)),
    refreshAt(17,
              box(kP2, "txtGameLongPositionProfitStopValue", "Long Position Profit Stop",
                  "lblGameLongPositionProfitStopValue", &MainframeVariables::GameLongPositionProfitStopValue,
                  {.labelTip = "Long Position Profit Stop Value"})),
    refreshAt(26, check(kP2, "chkGameDrawLongPositionStopLossOnOff", "Draw Long Position Stop Loss",
                        &MainframeVariables::GameDrawLongPositionStopLossOnOff)),
    refreshAt(18, box(kP2, "txtGameLongPositionStopLossValue", "Long Position Stop Loss",
                      "lblGameLongPositionStopLossValue", &MainframeVariables::GameLongPositionStopLossValue,
                      {.labelTip = "Long Position Stop Loss Value in procent"})),
    refreshAt(27, check(kP2, "chkGameDrawShortPositionProfitStopOnOff", "Draw Short Position Profit Stop",
                        &MainframeVariables::GameDrawShortPositionProfitStopOnOff)),
    refreshAt(19, box(kP2, "txtGameShortPositionProfitStopValue", "Short Position Profit Stop",
                      "lblGameShortPositionProfitStopValue",
                      &MainframeVariables::GameShortPositionProfitStopValue,
                      {.labelTip = "Short Position Profit Stop Value"})),
    refreshAt(28, check(kP2, "chkGameDrawShortPositionStopLossOnOff", "Draw Short Position Stop Loss",
                        &MainframeVariables::GameDrawShortPositionStopLossOnOff)),
    refreshAt(20,
              box(kP2, "txtGameShortPositionStopLossValue", "Short Position Stop Loss",
                  "lblGameShortPositionStopLossValue", &MainframeVariables::GameShortPositionStopLossValue,
                  {.labelTip = "Short Position Stop Loss Value in procent"})),
    refreshAt(21,
              check(kP2, "chkGameAutoExecuteLongPosProfitStopOnOff", "Auto Execute Long Profit Stop On Off",
                    &MainframeVariables::GameAutoExecuteLongPosProfitStopOnOff, kAutoTip)),
    refreshAt(22, check(kP2, "chkGameAutoExecuteLongPosStopLossOnOff", "Auto Execute Long Stop Loss On Off",
                        &MainframeVariables::GameAutoExecuteLongPosStopLossOnOff, kAutoTip)),
    refreshAt(23,
              check(kP2, "chkGameAutoExecuteShortPosProfitStopOnOff", "Auto Execute Short Profit Stop On Off",
                    &MainframeVariables::GameAutoExecuteShortPosProfitStopOnOff, kAutoTip)),
    refreshAt(24, check(kP2, "chkGameAutoExecuteShortPosStopLossOnOff", "Auto Execute Short Stop Loss On Off",
                        &MainframeVariables::GameAutoExecuteShortPosStopLossOnOff, kAutoTip)),

    label(kPT, "lblDay", "Day"),
    label(kPT, "lblMonth", "Month", flag::BesidePrevious),
    label(kPT, "lblYear", "Year", flag::BesidePrevious),
    dateCombo(3, "txtGameStartDay", &MainframeVariables::GameStartDay, days, "Start", "lblGameStart",
              "Enter Start Date Time Range"),
    dateCombo(4, "txtGameStartMonth", &MainframeVariables::GameStartMonth, months, "", "", "",
              flag::BesidePrevious),
    dateCombo(5, "txtGameStartYear", &MainframeVariables::GameStartYear, years, "", "", "",
              flag::BesidePrevious),
    dateCombo(6, "txtGameEndDay", &MainframeVariables::GameEndDay, days, "End", "lblGameEnd",
              "Enter End Date Time Range"),
    dateCombo(7, "txtGameEndMonth", &MainframeVariables::GameEndMonth, months, "", "", "",
              flag::BesidePrevious),
    dateCombo(8, "txtGameEndYear", &MainframeVariables::GameEndYear, years, "", "", "", flag::BesidePrevious),

    // Shown as designed; nothing reads them.
    inert(box(kP4, "txtGameAmountToTradeInProcentFromCapital", "Amount to trade in Procent from Capital",
              "lblGameAmountToTradeInProcentFromCapital", {})),
    inert(box(kP4, "txtGameMaximumMarginInProcent", "Maximum Margin in Procent",
              "lblGameMaximumMarginInProcent", {})),
    inert(box(kP4, "txtTradingAmountToTradeInPoints", "Amount to trade in Points",
              "lblTradingAmountToTradeInPoints", {})),
    inert(check(
        kPS, "Check1", "Automatic Random Player On Off", {},
        "Automatic Random Player On Off. According to some 'Experts', it does not matter wheater a brain "
        "or a dart board makes decisions. If ON, the computer randomly plays the market.")),
};

// The index order must match the texts array in dateRule, which maps entry i to the variable at
// the same index; reordering one without the other stores a combo's text in the wrong field.
constexpr const char* kDateCombos[] = {"txtGameStartDay", "txtGameStartMonth", "txtGameStartYear",
                                       "txtGameEndDay",   "txtGameEndMonth",   "txtGameEndYear"};

// The form name, caption and button names come from this spec; dialogSpec() returns this same
// object.
constexpr DialogSpec kSpec{.form = "frmZZTradingGame",
                           .caption = "Trading Game",
                           .tabs = kTabs,
                           .okButton = "cmdSettingsOKGame",
                           .applyButton = "cmdOKandApplySettingGame",
                           .saveButton = "cmdSaveSettingGame",
                           .rows = kRows};

// The date of year, month and day texts read year first, when they make one (whatever the
// regional date order).
bool dateOf(const QString& year, const QString& month, const QString& day, vb::DateSerial& date) {
    // Each text is trimmed and must parse fully as an integer; a blank or non-numeric field fails.
    bool okYear = false, okMonth = false, okDay = false;
    const int y = year.trimmed().toInt(&okYear);
    const int m = month.trimmed().toInt(&okMonth);
    const int d = day.trimmed().toInt(&okDay);
    // On any failure the date is left untouched, so the caller keeps the last valid date: month
    // "13" or day 31 with month 2 returns false with no write.
    if (!okYear || !okMonth || !okDay || !vb::isValidDate(y, m, d)) return false;
    date = vb::dateSerial(y, m, d);
    return true;
}

} // namespace

// Returns the file-level constant, so every window shares one spec.
const settings::DialogSpec& frmZZTradingGame::dialogSpec() {
    return kSpec;
}

// The default constructor binds to the program's analysis object.
frmZZTradingGame::frmZZTradingGame() : frmZZTradingGame(QuintaroAnalysis::programAnalysis()) {}

// Handlers are attached before the first refresh, which runs last.
frmZZTradingGame::frmZZTradingGame(QuintaroAnalysis& mf) : SettingsWindow(kSpec, mf) {
    onClick("chkGameOnOff", [this] { chkGameOnOff_Click(); });
    onChange("txtGameTickerToPlay", [this] { txtGameTickerToPlay_Change(); });
    // The name points to a string literal, so capturing the pointer stays valid for the window's
    // lifetime. Both change and click run the same rule.
    for (const char* name : kDateCombos) {
        onChange(name, [this, name] { dateRule(name); });
        onClick(name, [this, name] { dateRule(name); });
    }
    okAndApplyButton->setToolTip("Accepts and applies settings to current loaded data");
    // Switching tabs only beeps; it stores nothing.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { mainframe().beep(); });
    // The headers are moved before the controls are first refreshed.
    placeDateHeaders();
    SettingQuintaroGameMainControl();
}

void frmZZTradingGame::placeDateHeaders() {
    // The date rows begin with their caption ("Start", "End"): each header moves to its box's column.
    const std::pair<const char*, const char*> headers[] = {
        {"lblDay", "txtGameStartDay"}, {"lblMonth", "txtGameStartMonth"}, {"lblYear", "txtGameStartYear"}};
    for (const auto& [headerName, boxName] : headers) {
        QWidget* header = control(QString::fromLatin1(headerName));
        QWidget* box = control(QString::fromLatin1(boxName));
        // Assumes the box has a parent widget; a box whose layout is not a grid, or whose grid
        // does not hold the header, is skipped.
        auto* grid = qobject_cast<QGridLayout*>(box->parentWidget()->layout());
        if (!grid || grid->indexOf(header) < 0) continue;
        // Only the header's row and the box's column are used; the other outputs are scratch and
        // are overwritten by the second call.
        int headerRow = 0, boxColumn = 0, row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(header), &headerRow, &column, &rowSpan, &columnSpan);
        grid->getItemPosition(grid->indexOf(box), &row, &boxColumn, &rowSpan, &columnSpan);
        // The header is removed and re-added at its own row in the box's column; with the header
        // at column 0 and the day combo at column 1, lblDay moves to column 1.
        grid->removeWidget(header);
        grid->addWidget(header, headerRow, boxColumn);
    }
}

// All of the work is done by the generic refresh, in the spec's row order.
void frmZZTradingGame::SettingQuintaroGameMainControl() {
    refreshControls();
}

// The check's value is stored narrowed to int16_t before anything else, so it is recorded even
// when the later steps are skipped.
void frmZZTradingGame::chkGameOnOff_Click() {
    QuintaroAnalysis& mf = mainframe();
    mf.GameOnOff = static_cast<int16_t>(value("chkGameOnOff"));
    // Only value 1 goes on; switching the game off stores the value and nothing more.
    if (mf.GameOnOff != 1) return;
    // While a game (or any run) is going on, its cut of the chart at the game's day stays.
    if (mainframe::runInProgress(mf)) return;
    // The end chart date and manual prediction are switched off before the Game tab is shown, so
    // the tab opens with both off.
    settings::setEndChartDateOnOff(0);
    mf.ManualPredictionDateOnOff = 0;
    if (showGameTab) showGameTab(mf);
}

// Runs on every edit, so each keystroke stores the text and forwards it to the analysis window
// when the hook is set.
void frmZZTradingGame::txtGameTickerToPlay_Change() {
    QuintaroAnalysis& mf = mainframe();
    mf.GameTickerToPlay = text("txtGameTickerToPlay");
    if (enterTicker) enterTicker(mf, mf.GameTickerToPlay);
}

// A name outside kDateCombos stores no text but still rebuilds the end date, because the prefix
// test sends it to the else branch.
void frmZZTradingGame::dateRule(const char* control) {
    QuintaroAnalysis& mf = mainframe();
    const QString name = QString::fromLatin1(control);
    // Each combo writes its own text; the date is built from the three texts of its row.
    QString* const texts[] = {&mf.GameStartDay, &mf.GameStartMonth, &mf.GameStartYear,
                              &mf.GameEndDay,   &mf.GameEndMonth,   &mf.GameEndYear};
    // A linear search; the name matches at most one entry, whose variable takes the combo's
    // current text.
    for (size_t i = 0; i < std::size(kDateCombos); ++i)
        if (name == QString::fromLatin1(kDateCombos[i])) *texts[i] = text(name);
    // The name prefix picks the row, so only the date of the changed row is rebuilt; dateOf's
    // result is ignored and a failed parse leaves the previous date.
    if (name.startsWith("txtGameStart"))
        dateOf(mf.GameStartYear, mf.GameStartMonth, mf.GameStartDay, mf.GameStartDate);
    else
        dateOf(mf.GameEndYear, mf.GameEndMonth, mf.GameEndDay, mf.GameEndDate);
}
