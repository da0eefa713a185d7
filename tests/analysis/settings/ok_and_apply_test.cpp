/*
 * Tests the OK-and-apply button of four settings windows. Clicking it runs the current symbol
 * using the window's current values, and the window is unloaded only after the run. While a run is
 * in progress, the click is refused with a message and the window stays open. The fixture loads
 * the DIA prices and clears CurrentPriceFilePath, so an empty path means no run happened.
 */
#include "analysis/control/go_control.h"
#include "analysis/settings/frm_zz_back_test.h"
#include "analysis/settings/frm_zz_input_data_management.h"
#include "analysis/settings/frm_zz_options.h"
#include "analysis/settings/frm_zz_setting_management.h"
#include "settings_fixture.h"

namespace {

class OkAndApply : public SettingsTest {
protected:
    OkAndApply() {
        useDiaPrices();
        mf.CurrentPriceFilePath.clear();
    }
};

// Runs the current symbol once, and only then closes the window.
template <class W> void expectApplied(frmZZMainframe& mf) {
    W& w = Forms::get<W>();
    const std::string name = w.objectName().toStdString();
    showTab(w);
    bool openDuringRun = false;
    // Each message shown during a run records whether the window is still loaded and visible at
    // that moment.
    const auto watch = QObject::connect(&mf, &frmZZMainframe::messageShown, [&](const QString&) {
        if (mainframe::runInProgress(mf)) openDuringRun = Forms::isLoaded<W>() && w.isVisible();
    });
    QTest::mouseClick(w.okAndApplyButton, Qt::LeftButton);
    QObject::disconnect(watch);
    // The run's file path is the folder, the DIA symbol and the extension.
    EXPECT_EQ(mf.CurrentPriceFilePath, mf.HistoricDataFolderVSQT + "DIA.csv") << name;
    EXPECT_TRUE(openDuringRun) << name;
    EXPECT_FALSE(Forms::isLoaded<W>()) << name;
}

TEST_F(OkAndApply, ReRunsTheCurrentSymbolThenCloses) {
    expectApplied<frmZZBackTest>(mf);
    // Cleared between windows, so each check sees only its own run.
    mf.CurrentPriceFilePath.clear();
    expectApplied<frmZZOptions>(mf);
    mf.CurrentPriceFilePath.clear();
    expectApplied<frmZZInputDataManagement>(mf);
    mf.CurrentPriceFilePath.clear();
    expectApplied<frmZZSettingManagement>(mf);
}

TEST_F(OkAndApply, TheNewValueIsUsedByTheRun) {
    frmZZInputDataManagement& w = Forms::get<frmZZInputDataManagement>();
    w.setText("txtHistoricDataFileExtension", ".prn");
    QTest::mouseClick(w.okAndApplyButton, Qt::LeftButton);
    // The extension typed just before the click is used in the run's path.
    EXPECT_EQ(mf.CurrentPriceFilePath, mf.HistoricDataFolderVSQT + "DIA.prn");
}

TEST_F(OkAndApply, IsRefusedWhileARunIsInProgress) {
    frmZZBackTest& w = Forms::get<frmZZBackTest>();
    showTab(w);
    {
        // RunScope marks a run as in progress until the block ends.
        const mainframe::RunScope running(mf);
        // Earlier messages are cleared, so only the refusal is compared.
        shown.clear();
        QTest::mouseClick(w.okAndApplyButton, Qt::LeftButton);
    }
    EXPECT_EQ(shown, QStringList({mainframe::runRefusedText()}));
    EXPECT_TRUE(mf.CurrentPriceFilePath.isEmpty());
    EXPECT_TRUE(Forms::isLoaded<frmZZBackTest>());
    EXPECT_TRUE(w.isVisible());
}

} // namespace
