/*
 * Builds a settings window from its DialogSpec and routes the signals of its controls to their
 * handlers. build lays out one tab page per tab name and one grid per frame, creates each row's
 * widget with its optional label, and records both in bound_ with a name index. connectControl
 * sends each widget's Qt signals to run, which calls the control's change or click handler and
 * then emits handled. Standard and ValReader rows get storeStandard as handler, writing the
 * control into its analysis variable, while refreshControls goes the other way through
 * showVariable.
 */
#include "analysis/settings/settings_dialog.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/settings/control_binding.h"
#include "analysis/settings/ok_and_apply.h"
#include "analysis/settings/settings_controls.h"
#include "platform/named.h"
#include "platform/system.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <utility>

namespace settings {

namespace {

// The windows' fixed size, 12660 x 7320 twips at 15 twips to the pixel.
constexpr int kWidth = 844;
constexpr int kHeight = 488;

QString latin(const char* text) {
    return QString::fromLatin1(text);
}

bool has(const ControlRow& row, uint16_t f) {
    return (row.flags & f) != 0;
}

// Where the rows of one frame (or of a tab outside its frames) are laid out: a grid whose lines
// run top to bottom, a row standing right of the previous one on the same line.
struct Container {
    QGridLayout* grid = nullptr;
    int line = -1;
    int column = 0;
};

} // namespace

SettingsDialog::SettingsDialog(const DialogSpec& spec, QuintaroAnalysis& mf) : spec_(spec), mf_(mf) {
    setObjectName(latin(spec.form));
    setWindowTitle(latin(spec.caption));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    build();
    // Created after build, so its first watch already takes on every control of the table.
    readable_ = new ReadableControls(this);
    readable_->watch();
    // The size is fixed before centring, because the centre is taken from rect(), which reflects
    // the final size only from here on.
    setFixedSize(kWidth, kHeight);
    if (spec.centred) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::build() {
    auto* layout = new QVBoxLayout(this);
    SSTab1 = named(new QTabWidget(this), "SSTab1");
    layout->addWidget(SSTab1, 1);

    // Maps a tab's caption to the horizontal row of its page, where frames and loose grids stand
    // side by side with equal stretch.
    std::map<QString, QHBoxLayout*> pages;
    for (const char* tab : spec_.tabs) {
        auto* page = new QWidget;
        auto* row = new QHBoxLayout(page);
        SSTab1->addTab(page, latin(tab));
        pages.emplace(latin(tab), row);
    }
    std::map<QString, Container> containers;
    // A row whose frame names no frame built before it gets a frameless grid made for that tab and
    // frame pair; pages.at throws for a tab the spec does not list.
    const auto containerOf = [&](const ControlRow& row) -> Container& {
        const QString key = latin(row.tab) + '|' + latin(row.frame);
        auto it = containers.find(key);
        if (it == containers.end()) { // controls on a tab outside its frames
            auto* loose = new QWidget;
            pages.at(latin(row.tab))->addWidget(loose, 1);
            it = containers.emplace(key, Container{new QGridLayout(loose)}).first;
        }
        return it->second;
    };

    // Each row adds at most its control and one label, and a frame adds none, so twice the row
    // count is the most bound_ grows to.
    bound_.reserve(2 * spec_.rows.size());
    for (const ControlRow& row : spec_.rows) {
        if (row.kind == ControlKind::Frame) {
            // A frame gets no Bound entry: control() finds it through extra_, and its grid is
            // keyed by tab and caption, the caption being what rows name as their frame.
            auto* frame = named(new QGroupBox(latin(row.caption)), row.name);
            if (*row.tip) frame->setToolTip(latin(row.tip));
            frame->setEnabled(!has(row, flag::Disabled));
            pages.at(latin(row.tab))->addWidget(frame, 1);
            containers.emplace(latin(row.tab) + '|' + latin(row.caption), Container{new QGridLayout(frame)});
            extra_.insert(latin(row.name), frame);
            continue;
        }

        QWidget* widget = nullptr;
        switch (row.kind) {
        case ControlKind::Label: {
            auto* label = new ClickLabel(latin(row.caption));
            label->setWordWrap(true);
            widget = label;
            break;
        }
        case ControlKind::CheckBox:
            widget = new SwitchBox(latin(row.caption));
            break;
        case ControlKind::TextBox:
            if (has(row, flag::MultiLine)) {
                // A multi-line box takes no typing limit; Tab moves the focus instead of entering
                // a tab character.
                auto* box = new QPlainTextEdit(latin(row.designText));
                box->setReadOnly(has(row, flag::Locked));
                box->setTabChangesFocus(true);
                widget = box;
            } else {
                auto* box = new QLineEdit(latin(row.designText));
                box->setReadOnly(has(row, flag::Locked));
                if (row.maxLength > 0) {
                    // The validator is a child of the box, which is how setText finds it later.
                    auto* limit = new TypingLimit(row.maxLength, box);
                    // It learns the design text first, so a design text longer than the limit can
                    // still be shortened by the user.
                    limit->textIs(box->text());
                    box->setValidator(limit);
                    connect(box, &QLineEdit::textChanged, limit, &TypingLimit::textIs);
                }
                widget = box;
            }
            break;
        case ControlKind::ComboBox: {
            auto* box = new QComboBox;
            box->setEditable(true);
            // NoInsert keeps typed text out of the list, so the entries stay those that
            // row.entries gives.
            box->setInsertPolicy(QComboBox::NoInsert);
            if (row.entries) box->addItems(row.entries());
            // Set after the items, so the design text shows instead of the first entry.
            box->setEditText(latin(row.designText));
            widget = box;
            break;
        }
        case ControlKind::Button:
            widget = new QPushButton(latin(row.caption));
            break;
        case ControlKind::Frame:
            break;
        }
        named(widget, row.name);
        if (*row.tip) widget->setToolTip(latin(row.tip));
        widget->setEnabled(!has(row, flag::Disabled));
        if (has(row, flag::Inverted)) widget->setStyleSheet("color: white; background-color: black;");

        ClickLabel* label = nullptr;
        // A label is made for a caption or a label name, but only a named label gets a Bound entry
        // below; an unnamed one cannot be addressed.
        if (*row.label || *row.labelName) {
            label = named(new ClickLabel(latin(row.label)), row.labelName);
            label->setWordWrap(true);
            if (*row.labelTip) label->setToolTip(latin(row.labelTip));
            label->setEnabled(!has(row, flag::Disabled)); // a disabled box's label is greyed with it
        }

        Container& c = containerOf(row);
        if (!has(row, flag::BesidePrevious) || c.line < 0) {
            ++c.line;
            c.column = 0;
        }
        // A label above takes a line of its own, so the control goes one line lower in the same
        // column and the next row starts below it.
        if (label && has(row, flag::LabelAbove)) {
            c.grid->addWidget(label, c.line, c.column);
            ++c.line;
        } else if (label) {
            c.grid->addWidget(label, c.line, c.column++);
        }
        c.grid->addWidget(widget, c.line, c.column++);

        // b.row points into spec_.rows and spec_ is only a reference, so the spec must outlive the
        // window.
        Bound b;
        b.row = &row;
        b.widget = widget;
        b.variable = row.variable.id();
        // QHash::insert replaces, so a later row of the same name hides the earlier one from find.
        index_.insert(latin(row.name), bound_.size());
        bound_.push_back(std::move(b));
        connectControl(bound_.size() - 1);

        // The label's entry shares the row but is marked boxLabel, so connectControl gives it only
        // the click route and unhandledSpecials skips it.
        if (label && *row.labelName) {
            Bound l;
            l.row = &row;
            l.widget = label;
            l.boxLabel = true;
            index_.insert(latin(row.labelName), bound_.size());
            bound_.push_back(std::move(l));
            connectControl(bound_.size() - 1);
        }
    }
    // Stretch below the last used line keeps each grid's rows at the top instead of spreading them
    // over the page.
    for (auto& [key, c] : containers)
        c.grid->setRowStretch(c.line + 1, 1);

    auto* buttons = new QHBoxLayout;
    settingsOkButton = named(new QPushButton("Settings OK"), spec_.okButton);
    settingsOkButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    settingsOkButton->setDefault(true);
    okAndApplyButton = named(new QPushButton("OK and apply"), spec_.applyButton);
    okAndApplyButton->setToolTip("Accepts and applies settings to current loaded data");
    saveSettingsButton = named(new QPushButton("Save Settings"), spec_.saveButton);
    saveSettingsButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    buttons->addWidget(settingsOkButton);
    buttons->addStretch(1);
    buttons->addWidget(okAndApplyButton);
    buttons->addStretch(1);
    buttons->addWidget(saveSettingsButton);
    layout->addLayout(buttons);
    // Registered under the spec's names, so control() finds the three buttons as it finds the
    // table's controls.
    for (QPushButton* b : {settingsOkButton, okAndApplyButton, saveSettingsButton})
        extra_.insert(b->objectName(), b);
    connect(settingsOkButton, &QPushButton::clicked, this, &SettingsDialog::settingsOk);
    connect(okAndApplyButton, &QPushButton::clicked, this, &SettingsDialog::okAndApply);
    connect(saveSettingsButton, &QPushButton::clicked, this, &SettingsDialog::saveSettings);
    connect(SSTab1, &QTabWidget::tabBarDoubleClicked, this, [] { platform::beep(); });
}

void SettingsDialog::connectControl(std::size_t index) {
    Bound& b = bound_[index];
    const ControlRow& row = *b.row;
    QWidget* w = b.widget;
    // Both routes go through run by index, so a handler set later by onChange or onClick is picked
    // up without reconnecting.
    const auto change = [this, index] { run(index, false); };
    const auto click = [this, index] { run(index, true); };

    // A label gets no store handler whatever its row's rule, so it does nothing on click until
    // onClick gives it a handler.
    if (auto* label = qobject_cast<ClickLabel*>(w)) {
        connect(label, &ClickLabel::clicked, this, click);
        return;
    }
    // ValReader rows are stored by the same storeStandard, which passes the rule on to storeText.
    const bool standard = row.rule == Rule::Standard || row.rule == Rule::ValReader;
    const QString name = latin(row.name);
    const auto store = [this, name] { storeStandard(name); };
    if (auto* box = qobject_cast<SwitchBox*>(w)) {
        // A change of state counts as a click, whether the user or setValue made it, so the store
        // runs in both cases.
        connect(box, &QCheckBox::stateChanged, this, click);
        if (standard) b.click = store;
    } else if (auto* box = qobject_cast<QLineEdit*>(w)) {
        connect(box, &QLineEdit::textChanged, this, change);
        // The filter turns a mouse release in the box into a click, see eventFilter.
        box->installEventFilter(this);
        if (standard) b.change = store;
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(w)) {
        connect(box, &QPlainTextEdit::textChanged, this, change);
        // Mouse events of a plain text edit reach its viewport, so the filter sits there.
        box->viewport()->installEventFilter(this);
        if (standard) b.change = store;
    } else if (auto* box = qobject_cast<QComboBox*>(w)) {
        connect(box, &QComboBox::editTextChanged, this, change);
        connect(box, &QComboBox::activated, this, click);
        // ClickOnly keeps the store off typing so that it runs only on a chosen entry, ChangeOnly
        // does the reverse, and without either it runs on both.
        if (standard && !has(row, flag::ClickOnly)) b.change = store;
        if (standard && !has(row, flag::ChangeOnly)) b.click = store;
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        // A button gets only the click route and, its rule being Special, no handler until the
        // window gives one.
        connect(button, &QPushButton::clicked, this, click);
    }
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        // The first entry whose widget, or whose plain text edit's viewport, is the watched object
        // gets the click.
        for (std::size_t i = 0; i < bound_.size(); ++i) {
            QWidget* w = bound_[i].widget;
            auto* plain = qobject_cast<QPlainTextEdit*>(w);
            if (w == watched || (plain && plain->viewport() == watched)) {
                run(i, true);
                break;
            }
        }
    }
    // The event is always passed on, so the box still handles the release itself.
    return QDialog::eventFilter(watched, event);
}

void SettingsDialog::run(std::size_t index, bool click) {
    // A copy, so a handler may replace handlers while it runs.
    const std::function<void()> handler = click ? bound_[index].click : bound_[index].change;
    // A control without a handler for this route does nothing and emits nothing.
    if (!handler) return;
    const QString name = bound_[index].widget->objectName();
    handler();
    emit handled(name);
}

const SettingsDialog::Bound* SettingsDialog::find(const QString& name) const {
    const auto it = index_.constFind(name);
    // The pointer stays valid after build, since bound_ grows only there.
    return it == index_.constEnd() ? nullptr : &bound_[*it];
}

SettingsDialog::Bound* SettingsDialog::find(const QString& name) {
    return const_cast<Bound*>(std::as_const(*this).find(name));
}

QWidget* SettingsDialog::control(const QString& name) const {
    if (const Bound* b = find(name)) return b->widget;
    // Names not in the table fall back to extra_, which holds the frames and the three buttons.
    return extra_.value(name, nullptr);
}

QString SettingsDialog::text(const QString& name) const {
    const Bound* b = find(name);
    if (!b) return {};
    if (auto* box = qobject_cast<QLineEdit*>(b->widget)) return box->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(b->widget)) return box->toPlainText();
    if (auto* box = qobject_cast<QComboBox*>(b->widget)) return box->currentText();
    // Check boxes and push buttons answer an empty string.
    if (auto* label = qobject_cast<QLabel*>(b->widget)) return label->text();
    return {};
}

int SettingsDialog::value(const QString& name) const {
    const Bound* b = find(name);
    auto* box = b ? qobject_cast<SwitchBox*>(b->widget) : nullptr;
    // 0 also answers for an unknown name or a control that is not a check box, so these cannot be
    // told from unchecked.
    return box ? box->value() : 0;
}

void SettingsDialog::setText(const QString& name, const QString& text) {
    const Bound* b = find(name);
    // Comparing first is what runs the handler only when the shown text really changes; a label or
    // push button is never set here.
    if (!b || this->text(name) == text) return;
    if (auto* box = qobject_cast<QLineEdit*>(b->widget)) {
        // The limit learns the length first: Qt validates a text set by code too, and a text it
        // finds too long would leave the box taking any typing afterwards.
        if (auto* limit = box->findChild<TypingLimit*>()) limit->textIs(text);
        box->setText(text);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(b->widget))
        box->setPlainText(text);
    else if (auto* box = qobject_cast<QComboBox*>(b->widget))
        box->setEditText(text);
}

void SettingsDialog::setValue(const QString& name, int value) {
    const Bound* b = find(name);
    auto* box = b ? qobject_cast<SwitchBox*>(b->widget) : nullptr;
    if (box && box->value() != value) box->setValue(value);
}

void SettingsDialog::showVariable(const QString& name) {
    const Bound* b = find(name);
    // Controls with no variable, such as buttons and labels, are skipped.
    if (!b || !b->variable) return;
    const mainframe::ConstVariableRef ref =
        mainframe::variableRef(static_cast<const mainframe::MainframeVariables&>(mf_), *b->variable);
    if (b->row->kind == ControlKind::CheckBox)
        setValue(name, shownCheckValue(*ref.integer));
    else
        setText(name, shownText(ref));
}

void SettingsDialog::storeStandard(const QString& name) {
    const Bound* b = find(name);
    if (!b || !b->variable) return;
    const mainframe::VariableRef ref = mainframe::variableRef(mf_, *b->variable);
    if (b->row->kind == ControlKind::CheckBox) {
        // A check box whose variable is not an integer stores nothing.
        if (ref.integer) storeCheckValue(*ref.integer, value(name));
        return;
    }
    storeText(ref, text(name), b->row->rule == Rule::ValReader ? Rule::ValReader : Rule::Standard);
}

void SettingsDialog::refreshControls() {
    const QString message = latin(spec_.refreshMessage);
    if (!message.isEmpty()) mf_.Message(message + " calculation ...");
    std::vector<const ControlRow*> order;
    // Frames and rows with a refresh position of 0, the inert ones, are left alone.
    for (const ControlRow& row : spec_.rows)
        if (row.refresh > 0 && row.kind != ControlKind::Frame) order.push_back(&row);
    // The sort is stable, so equal positions keep table order: positions 100, 10, 100 refresh the
    // second row first, then the first and third.
    std::stable_sort(order.begin(), order.end(),
                     [](const ControlRow* a, const ControlRow* b) { return a->refresh < b->refresh; });
    for (const ControlRow* row : order)
        showVariable(latin(row->name));
    if (!message.isEmpty()) mf_.Message(message + " calculation, completed");
}

void SettingsDialog::onChange(const QString& name, std::function<void()> handler) {
    // A name the table does not hold gets no handler; unhandledSpecials() reports the row.
    if (Bound* b = find(name)) b->change = std::move(handler);
}

void SettingsDialog::onClick(const QString& name, std::function<void()> handler) {
    // A name the table does not hold is ignored, as in onChange.
    if (Bound* b = find(name)) b->click = std::move(handler);
}

QStringList SettingsDialog::unhandledSpecials() const {
    QStringList missing;
    for (const Bound& b : bound_)
        if (b.row->rule == Rule::Special && !b.boxLabel && !b.change && !b.click)
            missing << b.widget->objectName();
    return missing;
}

void SettingsDialog::settingsOk() {
    // Every change has already been written back by its handler, so OK only unloads the window.
    unloadWindow();
}

void SettingsDialog::okAndApply() {
    // The guard turns null if the window is deleted during the run.
    QPointer<SettingsDialog> self(this);
    if (!applyToCurrentSymbol(mf_)) return;
    // The run pumps events: the window may have been closed or unloaded meanwhile.
    if (self) self->settingsOk();
}

void SettingsDialog::saveSettings() {
    SaveSettingQuintaroCalculation(mf_);
}

void SettingsDialog::closeEvent(QCloseEvent* event) {
    // Closing unloads the window as OK does, so the next access loads a fresh one.
    unloadWindow();
    event->accept();
}

void SettingsDialog::showEvent(QShowEvent* event) {
    readable_->watch();
    QDialog::showEvent(event);
}

void SettingsDialog::keyPressEvent(QKeyEvent* event) {
    // No Cancel: Escape leaves the window as it is.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace settings
