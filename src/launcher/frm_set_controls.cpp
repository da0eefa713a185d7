/*
 * A dialog to pick a font size and two palette colours for one control, and the blocking helper
 * that runs it. EditControlSetting stores the caller's values in launcher-state globals, which the
 * dialog's constructor reads to fill its boxes. It then shows the dialog and waits in a nested
 * event loop until the dialog is hidden or destroyed. Apply writes three lines to a temporary
 * settings file and sets GlobalWeiterFahren to -1; ReadControlSetting then reads those lines back
 * into the caller's strings. Any other way of closing leaves the flag at 0, so nothing is read.
 */
#include "launcher/frm_set_controls.h"
#include "common/central_calculation.h"
#include "common/file_services.h"
#include "common/launcher_services.h"
#include "common/sequential_input.h"
#include "common/standard_commands.h"
#include "launcher/about/about_boxes.h"
#include "launcher/launcher_state.h"
#include "platform/button_grid.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/pumping.h"
#include "platform/vbtext.h"
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <limits>

namespace {
// The position in this list is the number stored for a colour: 16 entries, numbered 0 to 15.
const char* const kColourNames[] = {"Black",     "Blue",          "Green",        "Cyan",
                                    "Red",       "Magenta",       "Yellow",       "White",
                                    "Gray",      "Light Blue",    "Light Green",  "Light Cyan",
                                    "Light Red", "Light Magenta", "Light Yellow", "Bright White"};

// The box is editable with NoInsert, so typing never adds items. The index is cleared before the
// edit text is set, so the box shows the given number as text rather than an entry's name.
QComboBox* comboBox(QWidget* parent, const char* name, const QStringList& list, int16_t shown) {
    auto* box = named<QComboBox>(parent, name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(list);
    box->setCurrentIndex(-1);
    box->setEditText(vb::str(shown).trimmed());
    return box;
}

// The palette entry the box shows, or -1 when its text is none of the entries.
int chosenEntry(const QComboBox* box) {
    return box->findText(box->currentText(), Qt::MatchExactly);
}

// Text that is not a number gives 0. Otherwise the value is rounded half to even and clamped to
// the int16 range; for example, "2.5" gives 2, "3.5" gives 4 and "40000" gives 32767.
int16_t wholeNumber(const QString& text) {
    bool ok = false;
    const double value = vb::roundHalfEven(vb::toNumber(text, &ok));
    if (!ok) return 0;
    return static_cast<int16_t>(std::clamp(value, double(std::numeric_limits<int16_t>::min()),
                                           double(std::numeric_limits<int16_t>::max())));
}
} // namespace

QString tempSettingValuesPath() {
    return platform::programPath(QStringLiteral("\\TempSettingValues.txt"));
}

frmSetControls::frmSetControls() {
    setObjectName("frmSetControls");
    setWindowTitle("Set Font Size and Colors");
    LauncherState& state = launcherState();
    // Starts at 0 on every construction, so only Apply, which sets -1, makes EditControlSetting
    // read the file.
    state.GlobalWeiterFahren = 0;

    QStringList sizes;
    for (int i = 1; i <= 100; ++i)
        sizes << QString::number(i);
    QStringList colours;
    for (const char* name : kColourNames)
        colours << QString::fromLatin1(name);
    // The starting values are the ones EditControlSetting put into launcher state just before.
    cmbFontSize = comboBox(this, "cmbFontSize", sizes, state.GlobalCurrentFontSize);
    cmbBackColor = comboBox(this, "cmbBackColor", colours, state.GlobalCurrentBackColorSize);
    cmbForeColor = comboBox(this, "cmbForeColor", colours, state.GlobalCurrentForeColorSize);
    cmdApplyAndExit = named<QPushButton>(this, "cmdApplyAndExit", "Apply and Exit");
    // Cancel closes the dialog and changes nothing; the launcher holds the about box itself.
    const StandardCommands commands(this);
    cmdCancel = commands.make(StandardCommand::Cancel, "cmdCancel", {.action = [this] { reject(); }});
    cmdpelmoraConverterAbout = commands.make(StandardCommand::About, "cmdpelmoraConverterAbout",
                                             {.action = [] { showAboutPelmora(); }});
    txtQuickSetupPath = named<QLineEdit>(this, "txtQuickSetupPath");

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Set Description of Control", this), 0, 0, 1, 2);
    grid->addWidget(new QLabel("Set Font Size", this), 1, 0);
    grid->addWidget(cmbFontSize, 1, 1);
    grid->addWidget(new QLabel("Set Back Color", this), 2, 0);
    grid->addWidget(cmbBackColor, 2, 1);
    grid->addWidget(new QLabel("Set Fore Color", this), 3, 0);
    grid->addWidget(cmbForeColor, 3, 1);
    grid->addWidget(txtQuickSetupPath, 4, 0, 1, 2);
    platform::buttonGrid(grid, 5, 0, 2, {cmdApplyAndExit, cmdCancel});
    grid->addWidget(cmdpelmoraConverterAbout, 6, 0, 1, 2);

    connect(cmdApplyAndExit, &QPushButton::clicked, this, &frmSetControls::cmdApplyAndExit_Click);
}

void frmSetControls::cmdApplyAndExit_Click() {
    const int back = chosenEntry(cmbBackColor);
    const int fore = chosenEntry(cmbForeColor);
    // When either colour text matches no entry, the click does nothing and the dialog stays open.
    if (back < 0 || fore < 0) return;
    const QString file = tempSettingValuesPath();
    // Line order: font size as typed, back-colour index, fore-colour index. ReadControlSetting
    // reads the lines in this order.
    rewriteLinesOrReport(file, {cmbFontSize->currentText(), vb::str(back), vb::str(fore)});
    launcherState().GlobalWeiterFahren = -1;
    accept();
}

// Only hides the program asks for, as by accept or reject, emit dismissed. A spontaneous hide,
// such as one coming from the window system, does not end EditControlSetting's wait.
void frmSetControls::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) emit dismissed();
}

bool EditControlSetting(QString& fontSize, QString& backColor, QString& foreColor) {
    // While a dialog is already being waited on, a second call raises that dialog and returns
    // false with the caller's strings unchanged.
    static bool waiting = false;
    if (waiting && Forms::isLoaded<frmSetControls>()) {
        Forms::get<frmSetControls>().raise();
        return false;
    }
    LauncherState& state = launcherState();
    state.GlobalCurrentFontSize = wholeNumber(fontSize);
    state.GlobalCurrentBackColorSize = wholeNumber(backColor);
    state.GlobalCurrentForeColorSize = wholeNumber(foreColor);

    // A guarded pointer, because the dialog can be deleted while the loop runs; the destroyed
    // connection then ends the wait.
    QPointer<frmSetControls> dialog(&Forms::get<frmSetControls>());
    QEventLoop wait;
    QObject::connect(dialog, &frmSetControls::dismissed, &wait, &QEventLoop::quit);
    QObject::connect(dialog, &QObject::destroyed, &wait, &QEventLoop::quit);
    dialog->show();
    // Every window stays usable meanwhile; the wait ends with the dialog, however it is closed.
    waiting = true;
    // When the dialog is already gone or hidden by now, the loop is skipped, so the wait cannot
    // outlive the dialog.
    if (dialog && dialog->isVisible()) {
        // The wait lets events through inside the work that waits, as a pump does.
        const platform::LettingEventsThrough letting;
        wait.exec();
    }
    waiting = false;
    Forms::unload<frmSetControls>();
    // A flag of 0 means Apply was not used: the call returns false and the caller's strings keep
    // their values.
    if (state.GlobalWeiterFahren == 0) return false;
    return ReadControlSetting(fontSize, backColor, foreColor);
}

// Needs three items in the file. A failed read, or fewer than three items, returns false. The
// references are assigned only after all three are read, so a failure leaves them untouched.
bool ReadControlSetting(QString& RefFontSize, QString& RefBackColor, QString& RefForeColor) {
    QByteArray bytes;
    if (!platform::readFileBytes(tempSettingValuesPath(), bytes, platform::kSettingsFileLimit)) return false;
    SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    QString items[3];
    for (QString& item : items) {
        std::string_view text;
        if (!reader.next(text)) return false;
        item = reader.text(text).trimmed();
    }
    RefFontSize = items[0];
    RefBackColor = items[1];
    RefForeColor = items[2];
    return true;
}
