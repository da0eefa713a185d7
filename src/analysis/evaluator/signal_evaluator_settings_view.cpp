// The evaluator window's settings controls, built from their control table, and its frame buttons.
// The behaviour lives in SignalEvaluatorSettings; the widgets only mirror it.
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/evaluator/signal_evaluator_settings.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/button_grid.h"
#include "platform/dialogs.h"
#include "platform/flex_grid_view.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/quit.h"
#include "platform/system.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>

using settings::ControlKind;

namespace {

// Finds a page by its tab caption, not by its index, and returns null when no tab has that
// caption; the callers below use the result without a check, so every tab named in the spec, and
// "RWFT Setup", must be a caption on SSTab1.
QWidget* tabPage(QTabWidget* tabs, const QString& caption) {
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption) return tabs->widget(i);
    return nullptr;
}

} // namespace

// Only the frame of the settings is made here: the settings object, one scrolled horizontal layout
// per spec tab, the date note and the three hooks. The widget for each control waits for
// buildSettingWidgets, so the settings may refresh before any control exists.
void frmZZSignalEvaluator::buildSettingsControls() {
    // Made with the window, over the object it is made for.
    settings_ = std::make_unique<evaluator::SignalEvaluatorSettings>(*analysis_);
    const settings::DialogSpec& spec = evaluator::signalEvaluatorSettingsSpec();

    for (const char* tab : spec.tabs) {
        QWidget* page = tabPage(SSTab1, QString::fromLatin1(tab));
        auto* scroll = new QScrollArea(page);
        auto* inner = new QWidget;
        // Each tab's frames line up side by side in this layout, which is stored under the tab
        // caption so that buildSettingWidgets can find it later.
        settingPages_.emplace_back(QString::fromLatin1(tab), new QHBoxLayout(inner));
        scroll->setWidget(inner);
        scroll->setWidgetResizable(true);
        page->layout()->addWidget(scroll);
    }
    QWidget* rwft = tabPage(SSTab1, QStringLiteral("RWFT Setup"));
    lblRWFTDateNote = named(new QLabel(rwft), "lblRWFTDateNote");
    lblRWFTDateNote->setStyleSheet(QStringLiteral("color: #c00000"));
    rwft->layout()->addWidget(lblRWFTDateNote);

    // After this point the settings reach the window only through control names. showSetting
    // returns early for a name that has no widget yet, so a refresh that runs before the build
    // only updates the date note.
    settings_->shown = [this](const QString& name) { showSetting(name); };
    settings_->message = [this](const QString& text) { UserMessageSE(text); };
    settings_->setGridFontWidth = [this](double width) { setResultGridFontWidth(width); };
}

void frmZZSignalEvaluator::buildSettingWidgets() {
    // Runs once, whether the first show or settingControl comes first. The flag is set before the
    // build, so a nested call returns at once.
    if (settingWidgetsBuilt_) return;
    settingWidgetsBuilt_ = true;
    const settings::DialogSpec& spec = evaluator::signalEvaluatorSettingsSpec();
    // A Frame row must come before the controls that name it: frames.at throws for an unknown
    // "tab|frame" key, and pages.at throws for a tab that is not in spec.tabs.
    std::map<QString, QFormLayout*> frames; // "tab|frame"
    std::map<QString, QHBoxLayout*> pages(settingPages_.begin(), settingPages_.end());
    for (const settings::ControlRow& row : spec.rows) {
        const QString tab = QString::fromLatin1(row.tab);
        const QString name = QString::fromLatin1(row.name);
        if (row.kind == ControlKind::Frame) {
            auto* frame = named(new QGroupBox(QString::fromLatin1(row.caption)), row.name);
            pages.at(tab)->addWidget(frame);
            // The key takes the frame's caption, and controls look it up through row.frame, so a
            // control's frame field must hold that caption, not the frame's name.
            frames[tab + "|" + QString::fromLatin1(row.caption)] = new QFormLayout(frame);
            continue;
        }
        QFormLayout* form = frames.at(tab + "|" + QString::fromLatin1(row.frame));
        QWidget* widget = nullptr;
        switch (row.kind) {
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(QString::fromLatin1(row.caption));
            // clicked is sent only by the user, so showSetting's setCheckState never comes back
            // here as an edit.
            connect(box, &QCheckBox::clicked, this,
                    [this, name, box] { settings_->setCheck(name, box->isChecked() ? 1 : 0); });
            widget = box;
            break;
        }
        case ControlKind::ComboBox: {
            auto* box = new QComboBox;
            // The user may type a value that is not in the list, and NoInsert keeps typed values
            // from being added as items.
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            if (row.entries) box->addItems(row.entries());
            // Typing and choosing an item both write the variable.
            connect(box, &QComboBox::editTextChanged, this,
                    [this, name](const QString& text) { settings_->editText(name, text); });
            widget = box;
            break;
        }
        default: {
            auto* box = new QLineEdit;
            // A row with no rule shows its value but cannot be typed into.
            if (row.rule == settings::Rule::None) box->setReadOnly(true);
            // textEdited is sent only for user edits, so setText in showSetting does not write the
            // variable again.
            connect(box, &QLineEdit::textEdited, this,
                    [this, name](const QString& text) { settings_->editText(name, text); });
            widget = box;
            break;
        }
        }
        named(widget, row.name);
        settingWidgets_.insert(name, widget);
        // row.label is a C string; when it is empty, the widget fills its form row alone.
        if (*row.label) {
            auto* label = named(new QLabel(QString::fromLatin1(row.label)), row.labelName);
            form->addRow(label, widget);
        } else {
            form->addRow(widget);
        }
    }
    // Tab reaches the controls where it would had they been made at the load: after what was made
    // before them (their pages), before the export buttons made after them.
    QWidget* previous = cmdExportPossibilityLog->previousInFocusChain();
    while (previous != this && previous->focusPolicy() == Qt::NoFocus)
        previous = previous->previousInFocusChain();
    for (const settings::ControlRow& row : spec.rows) {
        if (row.kind == ControlKind::Frame) continue;
        QWidget* widget = settingWidgets_.value(QString::fromLatin1(row.name));
        // When nothing focusable comes first, previous stays this and the tab order is left
        // unchanged.
        if (previous == this || widget->focusPolicy() == Qt::NoFocus) continue;
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    // The settings as they stand now, as every refresh since the load would have shown them.
    for (const settings::ControlRow& row : spec.rows)
        if (row.kind != ControlKind::Frame) showSetting(QString::fromLatin1(row.name));
}

void frmZZSignalEvaluator::setVisible(bool visible) {
    // The widgets are built just before the first show, so the window never appears with empty
    // frames.
    if (visible) buildSettingWidgets();
    QWidget::setVisible(visible);
}

void frmZZSignalEvaluator::showSetting(const QString& name) {
    // An empty name stands for the date note under the RWFT dates.
    if (name.isEmpty()) {
        lblRWFTDateNote->setText(settings_->dateNote());
        return;
    }
    QWidget* widget = settingWidgets_.value(name);
    if (!widget) return;
    // The blocker keeps the mirrored state from coming back to the settings as a user edit.
    const QSignalBlocker block(widget);
    widget->setEnabled(settings_->enabled(name));
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        const int v = settings_->value(name);
        // The third state is turned on only for value 2, so in every other case a click only
        // switches between checked and unchecked.
        check->setTristate(v == 2);
        check->setCheckState(v == 2 ? Qt::PartiallyChecked : v == 1 ? Qt::Checked : Qt::Unchecked);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // The text is set only when it differs, so a box that already shows the right text keeps
        // its cursor and selection.
        if (combo->currentText() != settings_->text(name)) combo->setEditText(settings_->text(name));
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        if (line->text() != settings_->text(name)) line->setText(settings_->text(name));
    }
}

// The width is stored even when it is not applied, which happens when it is zero or less or the
// grid view does not exist. For example, a width of 6.3 gives 6.3*2+0.5 = 13.1, so 13 px; a width
// of 0.2 gives 0, which max raises to 1.
void frmZZSignalEvaluator::setResultGridFontWidth(double width) {
    resultGridFontWidth_ = width;
    if (width <= 0 || !MSFGSignalEvaluatorView) return;
    // A character about twice as high as it is wide.
    QFont font = MSFGSignalEvaluatorView->font();
    font.setPixelSize(std::max(1, static_cast<int>(width * 2 + 0.5)));
    MSFGSignalEvaluatorView->setFont(font);
}

void frmZZSignalEvaluator::SignalEvaluatorSetting1MainControl() {
    settings_->SignalEvaluatorSetting1MainControl();
}

evaluator::SignalEvaluatorSettings& frmZZSignalEvaluator::evaluatorSettings() {
    return *settings_;
}

QWidget* frmZZSignalEvaluator::settingControl(const QString& name) {
    buildSettingWidgets();
    return settingWidgets_.value(name);
}

void frmZZSignalEvaluator::buildFrameButtons(QBoxLayout* layout) {
    const StandardCommands commands(this);
    cmdAbout = commands.make(StandardCommand::About, "cmdAbout", {.caption = "About, Disclaimer, (c)"});
    cmdHide = commands.make(StandardCommand::Hide, "cmdHide");
    cmdHelp = commands.make(StandardCommand::Help, "cmdHelp");
    cmdCloseAll = commands.make(StandardCommand::CloseAll, "cmdCloseAll");
    // Cancel asks before it discards a walk-forward trade log.
    cmdCancelThisModule = commands.make(StandardCommand::Cancel, "cmdCancelThisModule",
                                        {.action = [this] { cmdCancelThisModule_Click(); }});
    layout->addLayout(platform::buttonRow({cmdAbout, cmdHide, cmdHelp, cmdCloseAll, cmdCancelThisModule}));
    // The event filter beeps on a double click on a tab and on a press on the progress bar.
    SSTab1->tabBar()->installEventFilter(this);
    pbProgressBarSE->installEventFilter(this);
}

QString frmZZSignalEvaluator::closeQuestion(int tradeLogRows) {
    // The caller passes the grid rows minus the header: a log grid of 11 rows asks about 10.
    return "The walk-forward trade log holds " + QString::number(tradeLogRows) +
           " rows. Closing the signal evaluator discards them. Close it anyway?";
}

bool frmZZSignalEvaluator::mayDiscardTradeLog(const QString& question) {
    // One row is only the header, so nothing is lost and no question is asked.
    if (MSFGRWFTLog.rows() <= 1) return true;
    return dialogs().messageBox(question, MsgButtons::YesNo, MsgIcon::Question, windowTitle()) ==
           MsgAnswer::Yes;
}

bool frmZZSignalEvaluator::cmdCancelThisModule_Click() {
    if (!mayDiscardTradeLog(closeQuestion(MSFGRWFTLog.rows() - 1))) return false;
    // Hidden before the unload, which then finds it off the screen: the hide itself asks whether a
    // window is left.
    platform::hideAsClose(this);
    // The form is unloaded only when the loaded instance is this window, so closing another
    // instance leaves the registered one alone.
    if (Forms::isLoaded<frmZZSignalEvaluator>() && &Forms::get<frmZZSignalEvaluator>() == this)
        Forms::unload<frmZZSignalEvaluator>();
    return true;
}

void frmZZSignalEvaluator::closeEvent(QCloseEvent* event) {
    // A close from the title bar goes through the same question; answering No ignores the close
    // and keeps the window.
    if (cmdCancelThisModule_Click())
        event->accept();
    else
        event->ignore();
}

bool frmZZSignalEvaluator::eventFilter(QObject* watched, QEvent* event) {
    // The event type first: the tab bar sends other events while the window is destroyed, when its
    // tab widget can no longer be asked for it.
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonDblClick && watched == SSTab1->tabBar()) ||
        (type == QEvent::MouseButtonPress && watched == pbProgressBarSE))
        platform::beep();
    return QWidget::eventFilter(watched, event);
}
