#pragma once
// "Settings 1": how the chart is drawn and laid out (draw style, end chart date, quick data, quick
// view list, free spaces, grid, screen heights, target and reference lines, marked date) and the
// first channel, indicator and volume-indicator families.
#include "analysis/settings/settings_dialog.h"

class QLineEdit;

namespace settings {
class SwitchBox;
}

class frmZZSettings1 : public settings::SettingsWindow<frmZZSettings1> {
    Q_OBJECT
public:
    frmZZSettings1();
    explicit frmZZSettings1(QuintaroAnalysis& mf);
    static const settings::DialogSpec& dialogSpec();

    // Shows every variable of the window; each chart screen then takes the height its variable holds.
    void Setting1MainControl();
    // A click on the window outside its controls: lets pending events run, then repaints.
    void Form_Click();

    settings::SwitchBox* chkManualPredictionDateOnOff = nullptr;
    QLineEdit* txtManualPredictionDateValue = nullptr;
    settings::SwitchBox* chkPaintCloseLine = nullptr;
    settings::SwitchBox* chkPaintHighLowLines = nullptr;
    settings::SwitchBox* chkHOLC = nullptr;
    settings::SwitchBox* chkChandleStick = nullptr;
    settings::SwitchBox* chkTovrinschePolygone = nullptr;
    settings::SwitchBox* chkShowQuickData = nullptr;
    settings::SwitchBox* chkQuickViewDataListOnOff = nullptr;
    QLineEdit* txtSetValueRightEdgeFreeSpace = nullptr;
    QLineEdit* txtScreen1Hight = nullptr;
    QLineEdit* txtScreen2Hight = nullptr;
    QLineEdit* txtScreen3Hight = nullptr;
    QLineEdit* txtScreen4Hight = nullptr;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The draw-style group: a line style clears the candle sticks and the polygons; the candle
    // sticks and the polygons clear every other style; each sets the drawing spacing of its style.
    void lineStyleClicked(const char* box);
    void chkHOLC_Click();
    void chkChandleStick_Click();
    void chkTovrinschePolygone_Click();
    // Clears the boxes (their own handlers run), then writes each box's Value into its switch.
    void clearStyles(std::initializer_list<const char*> boxes);

    void chkShowQuickData_Click();
    void chkQuickViewDataListOnOff_Click();
    void screenHeightChanged(int screen);

    // Set while a style handler clears the other boxes of the group: a line style cleared then
    // only writes its switch, so the box being checked stays checked.
    int clearingStyles_ = 0;
};
