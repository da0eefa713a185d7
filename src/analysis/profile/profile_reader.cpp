/*
 * Reads a setting profile into the analysis object's variables, then brings the windows and
 * routines into line. makeLookUps builds the order of key look-ups once. Each look-up dispatches
 * on the variable's type to a ReadSettingsFromFile overload that searches one snapshot of the
 * file. Delimiter words are turned back into characters, and the screens are restacked after the
 * fourth height. The activation steps then run in a fixed order, some only for the program's own
 * analysis object, and a refusal held by the snapshot is reported last.
 */
#include "analysis/profile/profile_reader.h"
#include "analysis/profile/profile_activation.h"
#include "analysis/profile/profile_entries.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/central_calculation.h"
#include "common/refusal.h"
#include <algorithm>
#include <vector>

namespace {

using mainframe::VarId;
using mainframe::VarType;

// Keys the reader looks up a second time right after the first; the second look-up finds the
// same line and changes nothing.
constexpr VarId kLookedUpTwice[] = {VarId::PredictionTime, VarId::MACDStaticTradingSystemOnOff};

void lookUp(QuintaroAnalysis& mf, const QString& key, VarId id, SettingsFileSnapshot& file) {
    CentralCalculation& cc = mf.calculation();
    const mainframe::VariableRef ref = mainframe::variableRef(mf, id);
    switch (ref.type()) {
    case VarType::Integer:
    case VarType::Boolean:
        // A variable with a lowest accepted value goes through BoundedInteger, so a value below it
        // is refused and the variable keeps its value.
        if (const auto lowest = mainframe::lowestAccepted(id))
            cc.ReadSettingsFromFile(key, profile::BoundedInteger{*ref.integer, *lowest}, file);
        else
            cc.ReadSettingsFromFile(key, *ref.integer, file);
        break;
    case VarType::Double:
        cc.ReadSettingsFromFile(key, *ref.real, file);
        break;
    case VarType::Date:
        // A Date variable is read through YyyymmddDate, which accepts only a blank and eight
        // digits.
        cc.ReadSettingsFromFile(key, profile::YyyymmddDate{*ref.real}, file);
        break;
    case VarType::String:
        cc.ReadSettingsFromFile(key, *ref.text, file);
        break;
    }
}

void activate(QuintaroAnalysis& mf, const profile::ProfileActivation::Step& step) {
    // A step left empty, as happens without a window, is skipped.
    if (step) step(mf);
}

std::vector<profile::LookUp> makeLookUps() {
    using profile::EntryKind;
    constexpr VarId screenHeights[] = {VarId::Screen1Hight, VarId::Screen2Hight, VarId::Screen3Hight,
                                       VarId::Screen4Hight};
    const auto isScreenHeight = [&](VarId id) {
        return std::find(std::begin(screenHeights), std::end(screenHeights), id) != std::end(screenHeights);
    };
    const auto entries = profile::profileEntries();
    std::vector<profile::LookUp> list;
    for (const profile::ProfileEntry& e : entries)
        if (e.kind == EntryKind::Delimiter) list.push_back({&e, false});
    for (VarId id : screenHeights)
        for (const profile::ProfileEntry& e : entries)
            if (e.variable == id) list.push_back({&e, id == VarId::Screen4Hight});
    for (const profile::ProfileEntry& e : entries) {
        // Delimiters and screen heights were already added above; a key in kLookedUpTwice is added
        // twice in a row.
        if (e.kind == EntryKind::Delimiter || isScreenHeight(e.variable)) continue;
        list.push_back({&e, false});
        if (std::find(std::begin(kLookedUpTwice), std::end(kLookedUpTwice), e.variable) !=
            std::end(kLookedUpTwice))
            list.push_back({&e, false});
    }
    return list;
}

} // namespace

std::span<const profile::LookUp> profile::readerLookUps() {
    // Built on the first call and kept for the program's life.
    static const std::vector<LookUp> list = makeLookUps();
    return list;
}

void ReadSettingsQuintaroMainControl(QuintaroAnalysis& mf, const QString& ProfilePath) {
    const profile::ProfileActivation& activation = profile::profileActivation();
    mf.Message("Read Settings Quintaro Main Control calculation ...");
    SettingsFileSnapshot file(ProfilePath);

    for (const profile::LookUp& l : profile::readerLookUps()) {
        lookUp(mf, profile::entryKey(*l.entry), l.entry->variable, file);
        // A delimiter is turned back from its word also when its key was missing.
        if (l.entry->kind == profile::EntryKind::Delimiter) {
            QString& delimiter = *mainframe::variableRef(mf, l.entry->variable).text;
            // Converts the word back, for example SEMICOLONE to ";". A variable that already holds
            // a character is left as it is, since other text passes unchanged.
            delimiter = profile::deliminatorFromWord(delimiter);
        }
        if (l.thenRestackScreens) activate(mf, activation.ScreenHightAndPositions);
    }

    // The quick-data window, the result filter window and the settings windows show the program's
    // analysis object: another object's profile leaves them (and the object they show) as they are.
    const bool windowsShowThisObject = QuintaroAnalysis::isProgramAnalysis(mf);
    if (mf.ShowQuickData == 1 && windowsShowThisObject) activate(mf, activation.showQuickData);
    activate(mf, activation.ZeichnungsAbstandEinstellen);
    if (windowsShowThisObject) activate(mf, activation.LoadFilterProfileAutomaticCalc);

    mf.Message("Settings Activation in SettingQuintaroMainFrameMainControl calculation ...");
    activate(mf, activation.TickerNameToTextBox);
    mf.reporter().refreshView();
    mf.Message("Settings Activation in SettingQuintaroMainFrameMainControl calculation, completed");

    // Each row names a settings window. Its status messages are written even when the window is
    // missing from the map, empty, or not showing this object.
    for (const profile::RefreshChainRow& row : profile::refreshChain()) {
        const QString refresh = QString::fromLatin1(row.refresh);
        mf.Message("Settings Activation in " + refresh + " calculation ...");
        const auto window = activation.settingsWindows.find(QString::fromLatin1(row.window));
        if (windowsShowThisObject && window != activation.settingsWindows.end() && window->second)
            window->second();
        mf.Message("Settings Activation in " + refresh + " calculation, completed");
    }

    // A file larger than a profile can be was not read: its refusal is the last word.
    if (!file.refusal().isEmpty()) return refuse(mf, file.refusal());
    mf.Message("Read Settings Quintaro Main Control calculation, completed");
}
