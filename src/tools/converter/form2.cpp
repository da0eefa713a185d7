/*
 * Builds the converter window from the control table. Each ControlRow becomes a widget inside a
 * group box on its tab and is bound to its setting, so edits write back into the shared
 * ConverterEngine's settings; buttons run engine methods or open other tools. The engine reports
 * back through the view it is given: status text, tool texts, enabled states and busy state.
 * applySettingsToControls shows the current settings while applying_ blocks write-back. The
 * constructor builds every control before it hands the engine this view and calls formLoad.
 */
#include "tools/converter/form2.h"
#include "common/standard_commands.h"
#include "platform/button_grid.h"
#include "platform/file_list_box_view.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/quit.h"
#include "platform/status_line_label.h"
#include "platform/system.h"
#include "tools/cleaner/frm_pelmora_cleaner.h"
#include "tools/converter/converter_controls.h"
#include "tools/renamer/frm_pelmora_file_renamer.h"
#include "tools/symbol_generator/frm_symbole_generator.h"
#include "utilities/autologin/frm_pelmora_logger.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace converter_ui;

namespace {
// A number as a box shows it: the number-to-text form without its leading blank.
QString bare(double value) {
    // trimmed() removes the sign-place blank, turning " 2.5" into "2.5".
    return vb::str(value).trimmed();
}

// TodayDateValidationValue is not a table row, so it is formatted from its serial as dd.mm.yyyy;
// other settings go by the type of the bound pointer, and an unknown name gives empty text.
QString settingText(ConverterEngine& e, const ControlRow& row) {
    const QString name = QString::fromLatin1(row.setting);
    if (name == QLatin1String("TodayDateValidationValue"))
        return vb::formatDate(e.settings.TodayDateValidationValue, QStringLiteral("dd.mm.yyyy"));
    const ConverterSettingRef ref = converterSettingRef(e.settings, name);
    if (ref.text) return *ref.text;
    if (ref.number) return bare(*ref.number);
    if (ref.integer) return QString::number(*ref.integer);
    return {};
}

} // namespace

// The default window works on the program's engine.
Form2::Form2() : Form2(converterEngine()) {}

Form2::Form2(ConverterEngine& engine) : engine_(engine) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("pelmoraConverter - Data Converter"));
    build();
    engine_.setView(this);
    // Stopping through the guard sets the engine's ConverterCancelFlag to -1.
    guard.onStop = [this] { engine_.ConverterCancelFlag = -1; };
    // Shows the engine's current status text before the load runs.
    statusChanged(engine_.status());
    SSTab1->setCurrentIndex(0);
    engine_.formLoad();
}

// The view is detached only while the engine still points at this window, so another Form2 that
// has since set itself as the view keeps it.
Form2::~Form2() {
    if (engine_.view() == this) engine_.setView(nullptr);
}

void Form2::build() {
    auto* top = new QVBoxLayout(this);
    SSTab1 = named(new QTabWidget(this), "SSTab1");
    top->addWidget(SSTab1);
    QHash<QString, QGridLayout*> tabGrids;
    QHash<QString, int> framesOnTab;
    // Each tab gets a scroll area holding a grid page; tabGrids maps the tab caption to that grid.
    for (const char* tab : converterTabs()) {
        auto* scroll = new QScrollArea;
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        scroll->setWidget(page);
        scroll->setWidgetResizable(true);
        SSTab1->addTab(scroll, QString::fromLatin1(tab));
        tabGrids.insert(QString::fromLatin1(tab), grid);
    }
    // Rows with the same tab and frame caption share one group box, keyed "tab|frame". New frames
    // fill the tab's grid three per row in table order, e.g. the fourth frame on a tab goes to row
    // 1, column 0.
    for (const ControlRow& row : converterControlRows()) {
        const QString tab = QString::fromLatin1(row.tab);
        const QString frameKey = tab + "|" + QString::fromLatin1(row.frame);
        QGroupBox* frame = qobject_cast<QGroupBox*>(frames_.value(frameKey));
        if (!frame) {
            frame = new QGroupBox(QString::fromLatin1(row.frame));
            new QVBoxLayout(frame);
            const int index = framesOnTab[tab]++;
            tabGrids[tab]->addWidget(frame, index / 3, index % 3);
            frames_.insert(frameKey, frame);
        }
        QWidget* widget = makeControl(row, frame);
        controls_.insert(QString::fromLatin1(row.name), widget);
        bind(row, widget);
    }
    if (auto* tip = controls_.value(QStringLiteral("chkVolumeCheckerOnOff")))
        frames_.value(QStringLiteral("Filter|Volume Input Filter I"))->setToolTip(tip->toolTip());

    lblUserMessageConverterModule = named(new StatusLineLabel(QStringLiteral("No Message - System Ready")),
                                          "lblUserMessageConverterModule");
    top->addWidget(lblUserMessageConverterModule);
    // The buttons are made without a parent: their row gives them the window when it joins it.
    const StandardCommands commands(this, nullptr);
    QPushButton* help = commands.make(StandardCommand::Help, "cmdHelp");
    QPushButton* closeAll = commands.make(StandardCommand::CloseAll, "cmdCloseAll");
    QPushButton* about = commands.make(StandardCommand::About, "cmdpelmoraConverterAbout");
    // Cancel ends a conversion first; the window closes once it has stopped.
    cmdCancelCON =
        commands.make(StandardCommand::Cancel, "cmdCancelCON", {.action = [this] { engine_.Cancel(); }});
    // Convert is registered by name with the other row buttons below, so enabledStatesChanged and
    // lookups in controls_ find it.
    cmdConvert = named(new QPushButton(QStringLiteral("Convert")), "cmdConvert");
    connect(cmdConvert, &QPushButton::clicked, this, [this] { engine_.cmdConvert_Click(); });
    for (QPushButton* b : {help, closeAll, about, cmdCancelCON, cmdConvert})
        controls_.insert(b->objectName(), b);
    top->addLayout(platform::buttonRow({help, closeAll, about, cmdCancelCON, cmdConvert}));

    // Double-clicking a tab only beeps, and only when the engine's services allow it.
    connect(SSTab1, &QTabWidget::tabBarDoubleClicked, this, [this] { engine_.services.beepIfOn(); });

    // A page scrolls only where the screen is too small for it: the window opens large enough to
    // show the largest page whole, and the screen's edge shrinks it again where it must.
    // Room for a vertical scroll bar as well: a page that must scroll down then needs no scrolling
    // sideways.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // needed is the largest page hint plus the scroll frame on both sides and a vertical bar;
    // offered is the largest hint among the scroll areas. The window grows by the difference,
    // clamped at zero in each direction. Example: an 800x600 page, a frame width of 2 and a 16
    // pixel bar need 820x604; against 700x500 offered, the window grows by 120x104.
    QSize needed;
    QSize offered;
    for (int i = 0; i < SSTab1->count(); ++i) {
        const auto* scroll = qobject_cast<QScrollArea*>(SSTab1->widget(i));
        if (!scroll || !scroll->widget()) continue;
        const int frame = 2 * scroll->frameWidth();
        needed = needed.expandedTo(scroll->widget()->sizeHint() + QSize(frame + bar, frame));
        offered = offered.expandedTo(scroll->sizeHint());
    }
    resize(sizeHint() + (needed - offered).expandedTo(QSize(0, 0)));
}

// Check boxes, buttons and labels show their own caption; every other kind that has a caption gets
// a row with a caption label and the widget stretched beside it.
QWidget* Form2::makeControl(const ControlRow& row, QWidget* frame) {
    QLayout* layout = frame->layout();
    const QString caption = QString::fromLatin1(row.caption);
    QWidget* w = nullptr;
    switch (row.kind) {
    case Kind::Label: {
        auto* label = new QLabel(caption);
        label->setWordWrap(true);
        w = label;
        break;
    }
    case Kind::CheckBox:
        w = new QCheckBox(caption);
        break;
    case Kind::TextBox:
        w = new QLineEdit;
        break;
    case Kind::FolderBox: {
        auto* box = new QLineEdit;
        // The window's eventFilter watches this box, so a mouse press can open the folder browser
        // instead of placing a cursor.
        box->installEventFilter(this);
        w = box;
        break;
    }
    case Kind::ListCombo:
    case Kind::EditCombo: {
        auto* combo = new QComboBox;
        combo->setEditable(row.kind == Kind::EditCombo);
        combo->addItems(row.entries());
        w = combo;
        break;
    }
    case Kind::TextArea: {
        auto* area = new QPlainTextEdit;
        area->setReadOnly(true);
        w = area;
        break;
    }
    case Kind::FileList:
        // Shows the engine's file list member that the row points to.
        w = new FileListBoxView(engine_.*row.fileList);
        break;
    case Kind::Button: {
        auto* b = new QPushButton(caption);
        b->setEnabled(!row.disabled);
        w = b;
        break;
    }
    }
    w->setObjectName(QString::fromLatin1(row.name));
    w->setToolTip(QString::fromLatin1(row.tip));
    const bool ownCaption = row.kind == Kind::CheckBox || row.kind == Kind::Button || row.kind == Kind::Label;
    if (!ownCaption && !caption.isEmpty()) {
        auto* line = new QWidget;
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(caption));
        h->addWidget(w, 1);
        layout->addWidget(line);
    } else {
        layout->addWidget(w);
    }
    return w;
}

// Each widget is wired by its type. Check boxes and typed text write back as typed, with
// chosenFromList false; a combo's activated signal fires only when the user picks an entry and
// passes true.
void Form2::bind(const ControlRow& row, QWidget* widget) {
    const QString name = QString::fromLatin1(row.name);
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        connect(check, &QCheckBox::toggled, this, [this, &row, widget] { writeBack(row, widget, false); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        connect(combo, &QComboBox::activated, this, [this, &row, widget] { writeBack(row, widget, true); });
        if (combo->isEditable())
            connect(combo, &QComboBox::editTextChanged, this,
                    [this, &row, widget] { writeBack(row, widget, false); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Folder boxes are read-only; their text comes from browsing, not typing.
        if (row.kind == Kind::FolderBox)
            edit->setReadOnly(true);
        else
            connect(edit, &QLineEdit::textEdited, this,
                    [this, &row, widget] { writeBack(row, widget, false); });
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        // The handler is looked up in clicks_ at click time, so a button with no entry there does
        // nothing; the entries are added further down in this method.
        connect(button, &QPushButton::clicked, this, [this, name] {
            if (const auto handler = clicks_.value(name)) handler();
        });
    }
    // A press on this label switches to the second tab (see eventFilter).
    if (name == QLatin1String("lblGotoFilter")) widget->installEventFilter(this);

    ConverterEngine& e = engine_;
    // Built once for all windows; each entry maps a button name to an engine method, which is
    // bound below to this window's engine.
    static const QHash<QString, void (ConverterEngine::*)()> handlers = {
        {"cmdSetInputHistoricFilterData", &ConverterEngine::cmdSetInputHistoricFilterData_Click},
        {"cmdSetOutputHistoricFilterData", &ConverterEngine::cmdSetOutputHistoricFilterData_Click},
        {"cmdReadInputSampleFile", &ConverterEngine::ReadInputSampleFile},
        {"cmdSelectSingleDataFileName", &ConverterEngine::cmdSelectSingleDataFileName_Click},
        {"cmdSaveSettingsCON", &ConverterEngine::cmdSaveSettingsCON_Click},
        {"cmdLoadSettingsCON", &ConverterEngine::cmdLoadSettingsCON_Click},
        {"cmdLoadDefaultSettingsCON", &ConverterEngine::cmdLoadDefaultSettingsCON_Click},
        {"cmdSelectActiveProfileCON", &ConverterEngine::cmdSelectActiveProfileCON_Click},
        {"cmdSelectSourceFolderForCopyFilesToFolder",
         &ConverterEngine::cmdSelectSourceFolderForCopyFilesToFolder_Click},
        {"cmdSelectTargetFolderForCopyFilesToFolder",
         &ConverterEngine::cmdSelectTargetFolderForCopyFilesToFolder_Click},
        {"cmdCopyFilesFromSymboleListExcute", &ConverterEngine::cmdCopyFilesFromSymboleListExcute_Click},
        {"cmdSelectPathFileForCreateSymboleListFromFilesInFolder",
         &ConverterEngine::cmdSelectPathFileForCreateSymboleListFromFilesInFolder_Click},
        {"cmdSelectPathCreateSymboleListFormFilesInFolder",
         &ConverterEngine::cmdSelectPathCreateSymboleListFormFilesInFolder_Click},
        {"cmdCreateSymboleListFromFilesInFolder", &ConverterEngine::CreateSymbolListFromFolder},
        {"cmdSelectPathToDeleteFilesFromFolderWiteLessOrMoreDataPeriodes",
         &ConverterEngine::SelectDeleteToolFolder},
        {"cmdDeleteFilesInFolderWhichDoNotMeetLessOrMorePeriodenCriteria",
         &ConverterEngine::DeleteFilesByPeriodCount},
    };
    // Non-capturing lambdas convert to the plain function pointers this table stores.
    if (const auto handler = handlers.value(name)) clicks_.insert(name, [&e, handler] { (e.*handler)(); });
    // The tools the converter opens: each is loaded the first time and shown, not modal.
    static const QHash<QString, void (*)()> tools = {
        {"cmdPelmoraCleaner", [] { showCleaner(); }},
        {"cmdFileRenamerButton", [] { showFileRenamer(); }},
        {"cmdSymboleGenerator", [] { showSymbolGenerator(); }},
        {"cmdpelmoraLoggerButton", [] { showAutoLogin(); }},
    };
    if (const auto open = tools.value(name)) clicks_.insert(name, open);
}

// Returns at once while applying_ is set, so showing loaded values never writes them back or runs
// follow-ups.
void Form2::writeBack(const ControlRow& row, QWidget* widget, bool chosenFromList) {
    if (applying_) return;
    const QString setting = QString::fromLatin1(row.setting);
    ConverterSettings& s = engine_.settings;
    const ConverterSettingRef ref = converterSettingRef(s, setting);
    auto* combo = qobject_cast<QComboBox*>(widget);
    auto* edit = qobject_cast<QLineEdit*>(widget);
    QString text = combo ? combo->currentText() : edit ? edit->text() : QString();
    // The signals stay blocked while the text is restored, so putting text back does not re-enter
    // writeBack.
    const auto putBack = [&](const QString& shown) {
        const QSignalBlocker block(widget);
        if (combo) combo->setEditText(shown);
        if (edit) edit->setText(shown);
    };
    // A pasted line break would start a new line in the profile; the box drops it.
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
        text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        putBack(text);
    }
    switch (row.rule) {
    // Rows without a rule store nothing and run no follow-up.
    case Rule::None:
        return;
    // The switch stores 1 or 0 to match the tests for the value 1 elsewhere.
    case Rule::Switch:
        *ref.integer = static_cast<int16_t>(qobject_cast<QCheckBox*>(widget)->isChecked() ? 1 : 0);
        break;
    case Rule::Text:
        *ref.text = text;
        break;
    // Typed text is ignored; only an entry picked from the list is stored.
    case Rule::ListText:
        if (chosenFromList) *ref.text = text;
        break;
    // Text that is not a number stays in the box, but the setting keeps its old value.
    case Rule::Number:
        if (vb::isNumeric(text)) *ref.number = vb::toNumber(text);
        break;
    // Rejected text is replaced by the current value, e.g. typing "-3" while the setting holds 2.5
    // shows "2.5" again.
    case Rule::NonNegative:
        if (vb::isNumeric(text) && vb::toNumber(text) >= 0)
            *ref.number = vb::toNumber(text);
        else
            putBack(bare(*ref.number));
        break;
    // Only 1 to 100 is accepted, so "150" or "abc" brings back the stored cover.
    case Rule::VolumeCover:
        if (vb::isNumeric(text) && volumeCoverInRange(vb::toNumber(text)))
            *ref.number = vb::toNumber(text);
        else
            putBack(bare(*ref.number));
        break;
    // Only the two known volume formats are accepted; anything else beeps and puts the stored
    // format back.
    case Rule::VolumeFormat:
        if (text == kVolumeSkip || text == kVolumeCrop) {
            *ref.text = text;
        } else {
            platform::beep();
            putBack(*ref.text);
        }
        break;
    // Text that does not read as a date leaves TodayDateValidationValue as it was.
    case Rule::Date: {
        bool ok = false;
        const vb::DateSerial d = vb::dateValue(text, &ok);
        if (ok) s.TodayDateValidationValue = d;
        break;
    }
    // The entry index is stored directly, because the entries follow the FieldKind order.
    case Rule::FieldIndex:
        *ref.integer = static_cast<int16_t>(combo->currentIndex());
        break;
    }
    // Runs after every rule except None, even when the rule rejected the text.
    followUp(static_cast<int>(row.follow));
}

void Form2::followUp(int follow) {
    switch (static_cast<FollowUp>(follow)) {
    case FollowUp::FilterStatus:
        UpdateConverterFilterStatus();
        break;
    case FollowUp::InputFolder:
        setInputFolderEnabled();
        break;
    case FollowUp::OutputEnabling:
        setOutputEnabled(true);
        break;
    case FollowUp::None:
        break;
    }
}

// The label turns red when any of the five filters is on and light green when all are off.
void Form2::UpdateConverterFilterStatus() {
    auto* label = control<QLabel>(QStringLiteral("lblConverterFilterOnOff"));
    const bool on = engine_.settings.anyFilterOn();
    label->setText(on ? QStringLiteral("Filter Function Are Turned ON   ")
                      : QStringLiteral("All Filter Functions Are Turned OFF   "));
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, on ? QColor(255, 0, 0) : QColor(128, 255, 128));
    label->setPalette(palette);
}

// The input folder controls are usable only while the active symbol list is not used for
// conversion.
void Form2::setInputFolderEnabled() {
    const bool fromFolder = engine_.settings.UseActiveSymboleListForConversion == 0;
    for (const char* name :
         {"txtHistoricFilterDataFolder", "cmdSetInputHistoricFilterData", "flbInputConverter"})
        controls_.value(QString::fromLatin1(name))->setEnabled(fromFolder);
}

// applySettingsToControls passes false and leaves the two output frames' enabled state untouched;
// an edit with the OutputEnabling follow-up passes true and greys those frames for single-file
// output.
void Form2::setOutputEnabled(bool bothGroups) {
    const bool single = engine_.settings.PutDataInOneFile == 1;
    controls_.value(QStringLiteral("txtSinglePathFileExtensionString"))->setEnabled(single);
    controls_.value(QStringLiteral("cmdSelectSingleDataFileName"))->setEnabled(single);
    if (!bothGroups) return;
    frames_.value(QStringLiteral("Converter|Step 3: Data Output Folder"))->setEnabled(!single);
    frames_.value(QStringLiteral("Converter|Step 5: Output File Extension"))->setEnabled(!single);
}

// Rows without a setting name are skipped; a check box is ticked only for the value 1.
void Form2::showValue(const ControlRow& row, QWidget* widget) {
    if (row.setting[0] == '\0') return;
    const ConverterSettingRef ref = converterSettingRef(engine_.settings, QString::fromLatin1(row.setting));
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        check->setChecked(ref.integer && *ref.integer == 1);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (row.rule == Rule::FieldIndex) {
            const int index = *ref.integer;
            // An index outside the entries gives -1, which leaves the box without a selection.
            combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
        } else if (combo->isEditable()) {
            combo->setEditText(settingText(engine_, row));
        } else {
            // A value the list does not hold gives findText -1 and an empty selection.
            combo->setCurrentIndex(combo->findText(settingText(engine_, row)));
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(settingText(engine_, row));
    }
}

// applying_ stays set only while values are shown, so the enabling and filter status updates below
// run once at the end instead of once per control.
void Form2::applySettingsToControls() {
    applying_ = true;
    for (const ControlRow& row : converterControlRows())
        showValue(row, controls_.value(QString::fromLatin1(row.name)));
    applying_ = false;
    setInputFolderEnabled();
    setOutputEnabled(false);
    UpdateConverterFilterStatus();
    // A profile may hold a volume format the box does not take; it stays in force, with a beep.
    const QString& volume = engine_.settings.OutputVolumeFormat;
    if (volume != kVolumeSkip && volume != kVolumeCrop) platform::beep();
}

// Only rows that point to an engine text are refreshed; labels take it as caption and text areas
// as plain text.
void Form2::toolTextsChanged() {
    for (const ControlRow& row : converterControlRows()) {
        if (!row.engineText) continue;
        QWidget* w = controls_.value(QString::fromLatin1(row.name));
        if (auto* label = qobject_cast<QLabel*>(w)) label->setText(engine_.*row.engineText);
        if (auto* area = qobject_cast<QPlainTextEdit*>(w)) area->setPlainText(engine_.*row.engineText);
    }
    controls_.value(QStringLiteral("flbCreateSymboleListFromFilesInFolder"))
        ->setToolTip(engine_.flbCreateSymboleListToolTip);
}

void Form2::statusChanged(const QString& text) {
    lblUserMessageConverterModule->setText(text);
}

// Convert follows the engine's convertEnabled flag, and the seven copy-tool controls follow
// copyToolEnabled.
void Form2::enabledStatesChanged() {
    cmdConvert->setEnabled(engine_.convertEnabled);
    for (const char* name :
         {"cmdCopyFilesFromSymboleListExcute", "cmdSelectSourceFolderForCopyFilesToFolder",
          "cmdSelectTargetFolderForCopyFilesToFolder", "txtCopyFileFolder", "txtTargetFileFolder",
          "chkCopyFilesFromSymboleListClearDestBeforCopy", "chkCopyFilesFromSymboleListAutoStart"})
        controls_.value(QString::fromLatin1(name))->setEnabled(engine_.copyToolEnabled);
}

// The busy flag starts or ends the guard, whose stop sets the engine's cancel flag.
void Form2::busyChanged(bool busy) {
    if (busy)
        guard.begin();
    else
        guard.end();
}

// The registered Form2 is unloaded through Forms; any other instance is only hidden.
void Form2::closeWindow() {
    if (Forms::isLoaded<Form2>() && &Forms::get<Form2>() == this)
        Forms::unload<Form2>();
    else
        platform::hideAsClose(this);
}

// Handles mouse presses on the goto-filter label and the three folder boxes, returning true so the
// press goes no further; every other event takes the base handling.
bool Form2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const QString name = watched->objectName();
        if (name == QLatin1String("lblGotoFilter")) {
            SSTab1->setCurrentIndex(1);
            return true;
        }
        if (name == QLatin1String("txtCopyFileFolder") || name == QLatin1String("txtTargetFileFolder") ||
            name == QLatin1String("txtOutputHistoricFilterData")) {
            engine_.services.BrowseDelMovFolder(qobject_cast<QLineEdit*>(watched)->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
