// Every value and caption of the settings windows can be read: a number box is wide enough for its
// value (a longer text shows its start), and a check box or option whose caption does not fit
// shows the whole caption when the pointer rests on it.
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
#include "analysis/settings/settings_controls.h"
#include "settings_fixture.h"
#include <QAbstractButton>
#include <QHelpEvent>
#include <QToolTip>
#include <functional>

namespace {

using settings::ReadableControls;
using settings::SettingsDialog;

// What a user cannot read in a shown window, tab by tab: a box narrower than its short value, a
// long value not shown from its start, a cut caption with no hover text that holds it.
QStringList unreadable(SettingsDialog& w) {
    QStringList problems;
    for (int tab = 0; tab < w.SSTab1->count(); ++tab) {
        showTab(w, tab);
        QApplication::processEvents();
        QWidget* page = w.SSTab1->widget(tab);
        const QString where = w.objectName() + " tab " + QString::number(tab) + ": ";
        for (QLineEdit* box : page->findChildren<QLineEdit*>()) {
            if (!box->isVisibleTo(&w)) continue;
            const QString name =
                box->objectName().isEmpty() ? box->parentWidget()->objectName() : box->objectName();
            const QString text = box->text();
            // A combo box's own width holds its edit text and its arrow.
            QWidget* shown = qobject_cast<QComboBox*>(box->parentWidget()) ? box->parentWidget() : box;
            if (text.size() <= ReadableControls::kWholeValueLength) {
                if (shown->width() < ReadableControls::widthForText(box, text))
                    problems << where + name + " shows \"" + text + "\" in " +
                                    QString::number(shown->width()) + " px";
            } else if (box->cursorPosition() != 0) {
                problems << where + name + " does not show the start of \"" + text + "\"";
            }
        }
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
            if (!button->isCheckable() || !button->isVisibleTo(&w)) continue;
            QString caption = button->text();
            caption.remove('&');
            if (!ReadableControls::captionCut(button)) continue;
            // The pointer resting on the cut caption.
            QHelpEvent rest(QEvent::ToolTip, QPoint(1, 1), button->mapToGlobal(QPoint(1, 1)));
            QApplication::sendEvent(button, &rest);
            if (!QToolTip::text().startsWith(caption))
                problems << where + button->objectName() + " cuts \"" + caption + "\"";
            QToolTip::hideText();
        }
    }
    return problems;
}

class ReadableSettings : public SettingsTest {};

TEST_F(ReadableSettings, EveryValueAndCaptionOfEverySettingsWindowCanBeRead) {
    // Values as long as the settings hold: negative numbers and fractions among them.
    mf.GlobalStoppLossInProcent = -100;
    mf.GlobalProfitStopInProcent = 0.635;
    const std::vector<std::pair<const char*, std::function<SettingsDialog&()>>> windows = {
        {"Settings 1", [] { return std::ref<SettingsDialog>(Forms::get<frmZZSettings1>()); }},
        {"Settings 2", [] { return std::ref<SettingsDialog>(Forms::get<frmZZSettings2>()); }},
        {"Settings 3", [] { return std::ref<SettingsDialog>(Forms::get<frmZZSettings3>()); }},
        {"Settings 4", [] { return std::ref<SettingsDialog>(Forms::get<frmZZSettings4>()); }},
        {"Settings 5", [] { return std::ref<SettingsDialog>(Forms::get<frmZZSettings5>()); }},
        {"Back test", [] { return std::ref<SettingsDialog>(Forms::get<frmZZBackTest>()); }},
        {"Options", [] { return std::ref<SettingsDialog>(Forms::get<frmZZOptions>()); }},
        {"Setting management", [] { return std::ref<SettingsDialog>(Forms::get<frmZZSettingManagement>()); }},
        {"Input data", [] { return std::ref<SettingsDialog>(Forms::get<frmZZInputDataManagement>()); }},
        {"Filter after load",
         [] { return std::ref<SettingsDialog>(Forms::get<frmZZFilterAfterLoadPriceData>()); }},
        {"Filter before load",
         [] { return std::ref<SettingsDialog>(Forms::get<frmZZFilterBeforLoadPriceData>()); }},
        {"Trading game", [] { return std::ref<SettingsDialog>(Forms::get<frmZZTradingGame>()); }},
    };
    for (const auto& [title, open] : windows) {
        SCOPED_TRACE(title);
        SettingsDialog& w = open();
        const QStringList problems = unreadable(w);
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
        w.hide();
    }
}

TEST_F(ReadableSettings, ABoxGrowsWithItsValueAndACutCaptionShowsWhole) {
    frmZZSettings1& w = Forms::get<frmZZSettings1>();
    showTab(w);
    QLineEdit* box = nullptr;
    for (QLineEdit* b : w.SSTab1->widget(0)->findChildren<QLineEdit*>())
        if (b->isVisibleTo(&w) && !qobject_cast<QComboBox*>(b->parentWidget()) && !b->isReadOnly()) box = b;
    ASSERT_NE(box, nullptr);
    for (const QString value : {"1", "-100", "0.635", "-123456.789"}) {
        box->setText(value);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_GE(box->width(), ReadableControls::widthForText(box, value)) << value.toStdString();
    }

    // A caption squeezed below its width: the pointer resting on it shows it whole, with its tip.
    settings::SwitchBox narrow(QStringLiteral("Moving Average Weighted On Off"));
    narrow.setToolTip(QStringLiteral("Draws the average"));
    narrow.resize(40, narrow.sizeHint().height());
    ASSERT_TRUE(ReadableControls::captionCut(&narrow));
    EXPECT_EQ(ReadableControls::hoverText(&narrow), "Moving Average Weighted On Off\nDraws the average");
    narrow.resize(narrow.sizeHint());
    EXPECT_EQ(ReadableControls::hoverText(&narrow), "Draws the average");
}

} // namespace
