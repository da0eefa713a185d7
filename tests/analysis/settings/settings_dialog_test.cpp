// The binding of controls to analysis variables, over a window of one control of every kind.
#include "analysis/profile/profile_entries.h"
#include "analysis/settings/control_binding.h"
#include "analysis/settings/settings_controls.h"
#include "settings_fixture.h"
#include <QTabBar>
#include <QTabWidget>

using namespace settings;

namespace {

// The three list entries shared by both combo rows, handed to the table by name.
QStringList entries() {
    return {"5", "10", "250"};
}

// Three tabs, the middle one "." holding no row.
constexpr const char* kTabs[] = {"Values", ".", "More"};

// Table order differs from refresh order on purpose.
constexpr ControlRow kRows[] = {
    {.tab = "Values", .name = "freNumbers", .kind = ControlKind::Frame, .caption = "Numbers"},
    {.tab = "Values",
     .frame = "Numbers",
     .name = "txtDouble",
     .kind = ControlKind::TextBox,
     .label = "A Double",
     .labelName = "lblDouble",
     .variable = &MainframeVariables::VolumeZeroValue,
     .rule = Rule::Standard,
     .refresh = 2,
     .designText = "Text2"},
    // The design text equals the default: the first refresh changes nothing here.
    {.tab = "Values",
     .frame = "Numbers",
     .name = "txtInteger",
     .kind = ControlKind::TextBox,
     .variable = &MainframeVariables::GridLineNumbers,
     .rule = Rule::Standard,
     .refresh = 3,
     .maxLength = 2,
     .designText = "20"},
    {.tab = "Values",
     .frame = "Numbers",
     .name = "txtValReader",
     .kind = ControlKind::TextBox,
     .variable = &MainframeVariables::RightEdgeFreeSpace,
     .rule = Rule::ValReader,
     .refresh = 4,
     .flags = flag::BesidePrevious},
    {.tab = "Values",
     .frame = "Numbers",
     .name = "cmbDouble",
     .kind = ControlKind::ComboBox,
     .variable = &MainframeVariables::TOPedgeFREEspace,
     .rule = Rule::Standard,
     .refresh = 5,
     .entries = entries},
    {.tab = "Values",
     .frame = "Numbers",
     .name = "cmbClickOnly",
     .kind = ControlKind::ComboBox,
     .variable = &MainframeVariables::LOWedgeFREEspace,
     .rule = Rule::Standard,
     .refresh = 6,
     .flags = flag::ClickOnly,
     .entries = entries},
    {.tab = "More",
     .name = "txtDate",
     .kind = ControlKind::TextBox,
     .variable = &MainframeVariables::MarkDataPeriodeDate,
     .rule = Rule::Standard,
     .refresh = 7,
     .maxLength = 10},
    {.tab = "More",
     .name = "txtString",
     .kind = ControlKind::TextBox,
     .variable = &MainframeVariables::QuickViewDataListFormat,
     .rule = Rule::Standard,
     .refresh = 8},
    {.tab = "More",
     .name = "txtLocked",
     .kind = ControlKind::TextBox,
     .variable = &MainframeVariables::ResultFileTabDeliminator,
     .rule = Rule::Standard,
     .refresh = 9,
     .flags = flag::Locked | flag::MultiLine},
    {.tab = "More", .name = "chkUnbound", .kind = ControlKind::CheckBox, .caption = "Does nothing"},
    {.tab = "More",
     .name = "cmdSpecial",
     .kind = ControlKind::Button,
     .caption = "Special",
     .rule = Rule::Special},
    {.tab = "More",
     .name = "chkSwitch",
     .kind = ControlKind::CheckBox,
     .caption = "A switch",
     .variable = &MainframeVariables::ShowGridOnOff,
     .rule = Rule::Standard,
     .refresh = 1},
    {.tab = "More",
     .name = "chkDisabled",
     .kind = ControlKind::CheckBox,
     .caption = "Shown only",
     .variable = &MainframeVariables::CropModeEnabledOnOff,
     .rule = Rule::Standard,
     .refresh = 10,
     .flags = flag::Disabled},
};

// The refresh message is shown with " calculation ..." before the refresh and ", completed" after
// it, as a later test checks.
constexpr DialogSpec kSpec{.form = "frmTestSettings",
                           .caption = "Test Settings",
                           .tabs = kTabs,
                           .okButton = "cmdOK",
                           .applyButton = "cmdApply",
                           .saveButton = "cmdSave",
                           .rows = kRows,
                           .refreshMessage = "Setting 9 Controls Refresh"};

// A window built from kSpec with the main form passed to its base. The using-declarations make the
// protected onChange and onClick public so that tests can attach handlers.
class TestSettingsWindow : public SettingsWindow<TestSettingsWindow> {
public:
    TestSettingsWindow() : SettingsWindow(kSpec, Forms::get<frmZZMainframe>()) {}
    using SettingsDialog::onChange;
    using SettingsDialog::onClick;
};

class SettingsBinding : public SettingsTest {
protected:
    // The values are chosen against the design texts. VolumeZeroValue 7 differs from "Text2", so
    // the first refresh changes that box. GridLineNumbers 20 equals its design text "20", so its
    // box does not change.
    SettingsBinding() {
        mf.VolumeZeroValue = 7;
        mf.GridLineNumbers = 20;
        mf.RightEdgeFreeSpace = 20;
        mf.TOPedgeFREEspace = 5;
        mf.LOWedgeFREEspace = 5;
        // The date is 10 January 2005, which the date box shows as "10.01.2005".
        mf.MarkDataPeriodeDate = vb::dateSerial(2005, 1, 10);
        mf.QuickViewDataListFormat = "#.00";
        mf.ResultFileTabDeliminator = ",";
        mf.ShowGridOnOff = 1;
        mf.CropModeEnabledOnOff = 0;
    }
    TestSettingsWindow& window() {
        TestSettingsWindow& w = Forms::get<TestSettingsWindow>();
        return w;
    }
    // Looks up a variable by its name and formats it as a box would show it, so that numbers,
    // dates and strings compare as text.
    QString shownOf(const char* variable) { return shownText(*mainframe::variableByName(mf, variable)); }
};

TEST_F(SettingsBinding, TheTableIsSound) {
    // Any problems the table check finds are joined into the failure message.
    EXPECT_TRUE(tableProblems(kSpec).isEmpty()) << tableProblems(kSpec).join("; ").toStdString();
}

TEST_F(SettingsBinding, BuildsTheControlsOfTheTable) {
    TestSettingsWindow& w = window();
    EXPECT_EQ(w.windowTitle(), "Test Settings");
    ASSERT_EQ(w.SSTab1->count(), 3);
    EXPECT_EQ(w.SSTab1->tabText(1), ".");
    for (const char* name : {"freNumbers", "txtDouble", "lblDouble", "txtInteger", "cmbDouble", "txtDate",
                             "chkSwitch", "cmdSpecial", "cmdOK", "cmdApply", "cmdSave"})
        EXPECT_NE(w.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(w.control<QLabel>("lblDouble")->text(), "A Double");
    EXPECT_EQ(w.control<QComboBox>("cmbDouble")->count(), 3);
    EXPECT_FALSE(w.control("chkDisabled")->isEnabled());
    EXPECT_TRUE(w.control<QPlainTextEdit>("txtLocked")->isReadOnly());
    EXPECT_EQ(w.settingsOkButton->text(), "Settings OK");
    EXPECT_TRUE(w.settingsOkButton->isDefault());
    EXPECT_EQ(w.okAndApplyButton->text(), "OK and apply");
    EXPECT_EQ(w.okAndApplyButton->toolTip(), "Accepts and applies settings to current loaded data");
    EXPECT_EQ(w.saveSettingsButton->text(), "Save Settings");
    // The window has the fixed size that SettingsWindow gives it.
    EXPECT_EQ(w.size(), QSize(844, 488));
}

TEST_F(SettingsBinding, RefreshShowsEveryVariableInItsControl) {
    TestSettingsWindow& w = window();
    w.refreshControls();
    EXPECT_EQ(w.value("chkSwitch"), 1);
    EXPECT_EQ(w.text("txtDouble"), "7");
    EXPECT_EQ(w.text("txtInteger"), "20");
    EXPECT_EQ(w.text("cmbDouble"), "5");
    EXPECT_EQ(w.text("txtDate"), "10.01.2005");
    EXPECT_EQ(w.text("txtString"), "#.00");
    EXPECT_EQ(w.text("txtLocked"), ",");
    EXPECT_EQ(w.value("chkDisabled"), 0);
    // chkUnbound has no variable, so the refresh leaves it at 0.
    EXPECT_EQ(w.value("chkUnbound"), 0);
}

TEST_F(SettingsBinding, RefreshRunsInItsOrderBetweenItsMessages) {
    HandlerLog log;
    shown.clear();
    TestSettingsWindow& w = window();
    record(w, log);
    // Setting the disabled box's variable to 1 makes its shown state change, so its handler runs
    // even though the user cannot click it.
    mf.CropModeEnabledOnOff = 1;
    w.refreshControls();
    // Only controls whose shown value changed ran a handler: txtInteger's design text is already
    // 20, and cmbClickOnly handles no change of its text.
    EXPECT_EQ(log.names, QStringList({"chkSwitch", "txtDouble", "txtValReader", "cmbDouble", "txtDate",
                                      "txtString", "txtLocked", "chkDisabled"}));
    EXPECT_EQ(shown, QStringList({"Setting 9 Controls Refresh calculation ...",
                                  "Setting 9 Controls Refresh calculation, completed"}));
}

TEST_F(SettingsBinding, CodeRaisesAHandlerOnlyOnARealChange) {
    TestSettingsWindow& w = window();
    w.refreshControls();
    HandlerLog log;
    record(w, log);
    // A second refresh shows the same values, so no control changes and no handler runs.
    w.refreshControls();
    EXPECT_TRUE(log.names.isEmpty()) << log.names.join(",").toStdString();

    // Giving a control the value it already shows is not a change.
    w.setText("txtDouble", "7");
    w.setValue("chkSwitch", 1);
    EXPECT_TRUE(log.names.isEmpty());

    // Real changes run handlers in call order and write the variables at once.
    w.setText("txtDouble", "8");
    w.setValue("chkSwitch", 0);
    EXPECT_EQ(log.names, QStringList({"txtDouble", "chkSwitch"}));
    EXPECT_EQ(mf.VolumeZeroValue, 8);
    EXPECT_EQ(mf.ShowGridOnOff, 0);
}

// A name the window does not hold is no control: setting, showing or storing it changes nothing.
TEST_F(SettingsBinding, ANameTheTableDoesNotHoldChangesNothing) {
    TestSettingsWindow& w = window();
    w.refreshControls();
    // profileLines captures every variable, so any write through an unknown name would show up as
    // a difference.
    const QStringList before = profile::profileLines(mf);
    HandlerLog log;
    record(w, log);
    w.setText("txtNoSuchBox", "8");
    w.setValue("chkNoSuchBox", 0);
    w.showVariable("txtNoSuchBox");
    w.storeStandard("txtNoSuchBox");
    // No handler is registered for an unknown name, so this failing lambda must never run.
    w.onChange("txtNoSuchBox", [] { ADD_FAILURE() << "a handler of no control ran"; });
    EXPECT_EQ(w.text("txtNoSuchBox"), "");
    EXPECT_EQ(w.value("chkNoSuchBox"), 0);
    EXPECT_TRUE(log.names.isEmpty()) << log.names.join(",").toStdString();
    EXPECT_EQ(profile::profileLines(mf), before);
}

// One typed text for one box, with the variable's expected value afterwards written as the box
// would show it.
struct TextCase {
    const char* control;
    const char* variable;
    const char* text;
    const char* variableAfter; // as a box shows it
};

TEST_F(SettingsBinding, EveryChangeOfABoxWritesItsVariableUnderItsRule) {
    // Under the Standard rule, a double refuses "12,5", "12a" and the empty string and keeps 7. An
    // integer rounds halves to even, so 2.5 becomes 2 and 3.5 becomes 4, and "99999" is refused,
    // leaving 20. ValReader turns "2.5" into 2 and leaves 20 for "12,5". cmbClickOnly ignores
    // typed text. A date that cannot be read keeps 10.01.2005. An empty string is accepted for a
    // string variable.
    const TextCase cases[] = {
        {"txtDouble", "VolumeZeroValue", "12.5", "12.5"},
        {"txtDouble", "VolumeZeroValue", "12,5", "7"}, // refused, not cut to 12
        {"txtDouble", "VolumeZeroValue", "12a", "7"},
        {"txtDouble", "VolumeZeroValue", "", "7"},
        {"txtDouble", "VolumeZeroValue", "-0.25", "-0.25"},
        {"txtInteger", "GridLineNumbers", "2.5", "2"},
        {"txtInteger", "GridLineNumbers", "3.5", "4"},
        {"txtInteger", "GridLineNumbers", "99999", "20"},
        {"txtValReader", "RightEdgeFreeSpace", "2.5", "2"},
        {"txtValReader", "RightEdgeFreeSpace", "12,5", "20"},
        {"cmbDouble", "TOPedgeFREEspace", "7.5", "7.5"},
        {"cmbDouble", "TOPedgeFREEspace", "x", "5"},
        {"cmbClickOnly", "LOWedgeFREEspace", "7.5", "5"}, // typing is not its event
        {"txtDate", "MarkDataPeriodeDate", "31.12.2004", "31.12.2004"},
        {"txtDate", "MarkDataPeriodeDate", "2004-13-45", "10.01.2005"},
        {"txtString", "QuickViewDataListFormat", "", ""},
        {"txtString", "QuickViewDataListFormat", "0.000", "0.000"},
        {"txtLocked", "ResultFileTabDeliminator", ";", ";"},
    };
    const mainframe::MainframeVariables start = mf;
    TestSettingsWindow& w = window();
    for (const TextCase& c : cases) {
        // Each case starts from the fixture's values and a fresh refresh, so one case cannot
        // influence the next.
        static_cast<mainframe::MainframeVariables&>(mf) = start;
        w.refreshControls();
        w.setText(c.control, c.text);
        EXPECT_EQ(shownOf(c.variable), c.variableAfter) << c.control << " <- " << c.text;
        // The box keeps the text it was given even when the rule refuses that text.
        EXPECT_EQ(w.text(c.control), c.text) << "the box keeps what it was given";
    }
}

TEST_F(SettingsBinding, EachKeystrokeIsAChange) {
    TestSettingsWindow& w = window();
    w.refreshControls();
    QLineEdit* box = w.control<QLineEdit>("txtDouble");
    box->clear();
    // Clearing the box raises a change with empty text, which is refused, so the variable keeps 7.
    EXPECT_EQ(mf.VolumeZeroValue, 7) << "an empty box keeps the last value";
    std::vector<double> stored;
    // Records the variable after each keystroke. The texts "1", "12", "12," and "12,5" give 1, 12,
    // 12 and 12.
    QObject::connect(box, &QLineEdit::textChanged, [&] { stored.push_back(mf.VolumeZeroValue); });
    QTest::keyClicks(box, "12,5");
    // "12," fails the numeric test and keeps 12; "12,5" too.
    EXPECT_EQ(stored, (std::vector<double>{1, 12, 12, 12}));
    EXPECT_EQ(box->text(), "12,5");
    // Until the next refresh.
    w.refreshControls();
    // The refresh replaces the refused text with the stored 12.
    EXPECT_EQ(box->text(), "12");
}

TEST_F(SettingsBinding, ATypingLimitNeverCutsAShownValue) {
    mf.GridLineNumbers = 12345;
    TestSettingsWindow& w = window();
    w.refreshControls();
    QLineEdit* box = w.control<QLineEdit>("txtInteger");
    // The refresh shows all five digits even though the box's limit is two characters.
    EXPECT_EQ(box->text(), "12345");
    EXPECT_EQ(mf.GridLineNumbers, 12345);

    // Typing cannot make it longer, but can shorten it.
    box->setFocus();
    // With the cursor at the end, a sixth digit is refused but Backspace still works, and the
    // shorter text is stored as 1234.
    box->end(false);
    QTest::keyClicks(box, "6");
    EXPECT_EQ(box->text(), "12345");
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "1234");
    EXPECT_EQ(mf.GridLineNumbers, 1234);

    // Within the limit, typing stops at two characters.
    box->selectAll();
    // With everything selected, typing replaces the text and stops after two characters, so "123"
    // becomes 12.
    QTest::keyClicks(box, "123");
    EXPECT_EQ(box->text(), "12");
    EXPECT_EQ(mf.GridLineNumbers, 12);
}

TEST_F(SettingsBinding, ALockedBoxTakesNoTyping) {
    TestSettingsWindow& w = window();
    w.refreshControls();
    // The read-only box ignores keystrokes, so both its text and its variable stay ",".
    QTest::keyClicks(w.control<QPlainTextEdit>("txtLocked"), "abc");
    EXPECT_EQ(w.text("txtLocked"), ",");
    EXPECT_EQ(mf.ResultFileTabDeliminator, ",");
}

TEST_F(SettingsBinding, ACheckBoxStoresOneOrZero) {
    mf.ShowGridOnOff = 0;
    TestSettingsWindow& w = window();
    // The window must be shown and the right tab current for clickBox to reach the check box.
    showTab(w);
    w.refreshControls();
    auto* box = w.control<SwitchBox>("chkSwitch");
    showTab(w, 2);
    clickBox(box);
    EXPECT_EQ(mf.ShowGridOnOff, 1);
    clickBox(box);
    EXPECT_EQ(mf.ShowGridOnOff, 0);

    // A switch holding another value shows grayed and keeps it until the user clicks.
    for (int16_t odd : {int16_t(2), int16_t(5), int16_t(-1)}) {
        mf.ShowGridOnOff = odd;
        w.refreshControls();
        EXPECT_EQ(box->checkState(), Qt::PartiallyChecked) << odd;
        EXPECT_EQ(mf.ShowGridOnOff, odd);
        clickBox(box);
        EXPECT_EQ(mf.ShowGridOnOff, 1) << odd;
        clickBox(box);
        EXPECT_EQ(mf.ShowGridOnOff, 0) << odd << ": the user never makes it grayed";
    }

    // A disabled box cannot be clicked; its refresh still shows the variable.
    clickBox(w.control("chkDisabled"));
    EXPECT_EQ(mf.CropModeEnabledOnOff, 0);
    mf.CropModeEnabledOnOff = 1;
    w.refreshControls();
    EXPECT_EQ(w.value("chkDisabled"), 1);

    // A box without a variable edits nothing.
    const mainframe::MainframeVariables before = mf;
    clickBox(w.control("chkUnbound"));
    EXPECT_EQ(w.value("chkUnbound"), 1);
    EXPECT_EQ(profile::profileLines(mf), profile::profileLines(before));
}

TEST_F(SettingsBinding, ComboBoxesTakeTypingAndChoosingAsTheirEventsSay) {
    TestSettingsWindow& w = window();
    showTab(w);
    w.refreshControls();
    auto* both = w.control<QComboBox>("cmbDouble");
    auto* clickOnly = w.control<QComboBox>("cmbClickOnly");

    // The combo box answers both choosing and typing. Activating index 2 stores 250, and appending
    // "0" gives 2500.
    both->setCurrentIndex(2);
    emit both->activated(2);
    EXPECT_EQ(mf.TOPedgeFREEspace, 250);
    QTest::keyClicks(both->lineEdit(), "0");
    EXPECT_EQ(mf.TOPedgeFREEspace, 2500);

    // Typing changes the click-only box's text to "50" but leaves its variable at 5; only
    // activating an entry, here index 1, stores a value (10).
    QTest::keyClicks(clickOnly->lineEdit(), "0");
    EXPECT_EQ(clickOnly->currentText(), "50");
    EXPECT_EQ(mf.LOWedgeFREEspace, 5);
    clickOnly->setCurrentIndex(1);
    emit clickOnly->activated(1);
    EXPECT_EQ(mf.LOWedgeFREEspace, 10);
}

TEST_F(SettingsBinding, SpecialRowsNeedTheirHandlers) {
    TestSettingsWindow& w = window();
    // A Special row with no onClick handler is listed until a handler is attached.
    EXPECT_EQ(w.unhandledSpecials(), QStringList({"cmdSpecial"}));
    int clicks = 0;
    w.onClick("cmdSpecial", [&] { ++clicks; });
    EXPECT_TRUE(w.unhandledSpecials().isEmpty());
    showTab(w);
    showTab(w, 2);
    QTest::mouseClick(w.control("cmdSpecial"), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    // A handler of a label and of a box's click.
    int labelClicks = 0;
    int boxClicks = 0;
    // onClick also works on a label and on a text box, which have no click event of their own.
    w.onClick("lblDouble", [&] { ++labelClicks; });
    w.onClick("txtDouble", [&] { ++boxClicks; });
    showTab(w, 0);
    QTest::mouseClick(w.control("lblDouble"), Qt::LeftButton);
    QTest::mouseClick(w.control("txtDouble"), Qt::LeftButton);
    EXPECT_EQ(labelClicks, 1);
    EXPECT_EQ(boxClicks, 1);
}

TEST_F(SettingsBinding, TheFrameOfTheWindow) {
    TestSettingsWindow& w = window();
    showTab(w);
    // The window must be exposed before mouse events can reach its tab bar.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // A double-click on a tab beeps; a single click only changes the tab.
    QTabBar* tabs = w.SSTab1->tabBar();
    const uint64_t before = beeps();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    EXPECT_EQ(w.SSTab1->currentIndex(), 2);
    EXPECT_EQ(beeps(), before);
    QTest::mouseDClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(beeps(), before + 1);

    // Escape does nothing: there is no Cancel.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(Forms::isLoaded<TestSettingsWindow>());
    EXPECT_TRUE(w.isVisible());

    // Enter is "Settings OK", which unloads the window.
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_FALSE(Forms::isLoaded<TestSettingsWindow>());
}

TEST_F(SettingsBinding, TheCloseBoxUnloadsAndUnloadingLosesNothing) {
    TestSettingsWindow& w = window();
    w.refreshControls();
    w.setText("txtDouble", "42");
    showTab(w);
    // Closing unloads the window. Nothing is lost because setText had already written 42 into the
    // variable, and a new window shows it on its first refresh.
    w.close();
    EXPECT_FALSE(Forms::isLoaded<TestSettingsWindow>());
    EXPECT_EQ(mf.VolumeZeroValue, 42);
    TestSettingsWindow& again = window();
    again.refreshControls();
    EXPECT_EQ(again.text("txtDouble"), "42");
}

TEST_F(SettingsBinding, SaveSettingsWritesTheWholeProfileAndKeepsTheWindowOpen) {
    TestSettingsWindow& w = window();
    w.refreshControls();
    w.setText("txtDouble", "3.5");
    const QString path = file("saved.csv");
    dialogs.answer(path);
    showTab(w);
    QTest::mouseClick(w.saveSettingsButton, Qt::LeftButton);
    EXPECT_TRUE(Forms::isLoaded<TestSettingsWindow>());
    // Each profile entry is written as a key line and a value line. The final CR LF leaves one
    // empty piece, hence 2 * kEntryCount + 1.
    const QStringList lines = QString::fromLatin1(readAll(path)).split("\r\n");
    EXPECT_EQ(lines.size(), 2 * profile::kEntryCount + 1);
    const qsizetype key = lines.indexOf("VolumeZeroValue");
    ASSERT_GE(key, 0);
    // The line after the key holds the value, written with a leading space.
    EXPECT_EQ(lines[key + 1], " 3.5");
}

} // namespace
