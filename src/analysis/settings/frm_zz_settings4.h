#pragma once
// "Settings 4": the linear regression oscillator, trend slope, RSI, HighK-to-LowK difference,
// oscillator by momentum, remeeting price ratio index with its result file, up-pattern and
// inside-day indices, FRAMA, Bollinger band, weighted moving-average channel, typical-price
// channels, next-day standard-deviation move, lower trading range, angle of direction, and the
// path of the result filter's profile.
#include "analysis/settings/settings_dialog.h"

class frmZZSettings4 : public settings::SettingsWindow<frmZZSettings4> {
    Q_OBJECT
public:
    frmZZSettings4();
    explicit frmZZSettings4(QuintaroAnalysis& mf);
    static const settings::DialogSpec& dialogSpec();

    // Shows every variable in its control, group by group.
    void Setting4MainControl();

private:
    // Puts the research controls on their two "." tabs and adds the output filter's option buttons.
    void placeResearchControls();
    // Picks the remeeting index's result file and starts it with its header line.
    void cmdSetRemeetingResultFilePath_Click();
    // Stores the delimiter, a delimiter word turned into its character.
    void remeetingDelimiterRule();
    // Picks the result filter's profile; the file is neither opened nor tested here.
    void cmdBeforSignalEvaluatorFilterProfile_Click();
};
