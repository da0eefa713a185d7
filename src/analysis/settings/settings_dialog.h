#pragma once
// The shape shared by the analysis settings windows. A window is built from its control table:
// the tab control SSTab1 with its frames and controls, and the row of buttons "Settings OK",
// "OK and apply" and "Save Settings" below it. Each bound control mirrors one analysis variable:
// the refresh shows every variable in its control, and every change of a control, by the user or
// by code, runs the control's handler, which writes the value back at once under its rule. Code
// that sets a control raises its handler only when what the control shows really changes.
#include "analysis/run/mainframe_variables.h"
#include "analysis/settings/control_table.h"
#include "platform/forms.h"
#include <QDialog>
#include <QHash>
#include <functional>
#include <optional>
#include <vector>

class QuintaroAnalysis;
class QPushButton;
class QTabWidget;

namespace settings {

class ReadableControls;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    SettingsDialog(const DialogSpec& spec, QuintaroAnalysis& mf);
    ~SettingsDialog() override;

    const DialogSpec& spec() const { return spec_; }
    QuintaroAnalysis& mainframe() const { return mf_; }

    // A control or label of the table, or one of the three buttons, by name.
    QWidget* control(const QString& name) const;
    template <class T> T* control(const QString& name) const { return qobject_cast<T*>(control(name)); }

    // What a text or combo box shows; the Value of a check box (0, 1, 2 grayed).
    QString text(const QString& name) const;
    int value(const QString& name) const;
    // Sets a control as code does: its handler runs when what it shows changes.
    void setText(const QString& name, const QString& text);
    void setValue(const QString& name, int value);

    // Shows every bound variable in its control, in the table's refresh order.
    void refreshControls();
    // Shows one control's variable in it.
    void showVariable(const QString& name);
    // The standard rule of one control: writes what it shows into its variable.
    void storeStandard(const QString& name);

    void settingsOk();
    // Re-runs the analysis of the current symbol, then does what "Settings OK" does; refused, with
    // the window left open, while a run is in progress.
    void okAndApply();
    void saveSettings();

    // Rows whose rule is Special but which have no handler.
    QStringList unhandledSpecials() const;

    QTabWidget* SSTab1 = nullptr;
    QPushButton* settingsOkButton = nullptr;
    QPushButton* okAndApplyButton = nullptr;
    QPushButton* saveSettingsButton = nullptr;

signals:
    // After every run of a control's handler, with the control's name (for views and tests).
    void handled(const QString& name);

protected:
    // Gives a control its own handler for a change of its text or Value (Change) or for a click
    // (Click: a check box's change of Value, a combo box's choice, a button, a label, a box).
    void onChange(const QString& name, std::function<void()> handler);
    void onClick(const QString& name, std::function<void()> handler);

    // Removes the window from the program's windows; the next access loads a fresh one.
    virtual void unloadWindow() = 0;

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Takes on the controls a window added after its table, so that they stay readable too.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Bound {
        const ControlRow* row = nullptr;
        QWidget* widget = nullptr;
        std::optional<mainframe::VarId> variable;
        std::function<void()> change;
        std::function<void()> click;
        bool boxLabel = false; // the label beside a box, which shares the box's row
    };

    void build();
    void connectControl(std::size_t index);
    void run(std::size_t index, bool click);
    // The bound control or label of that name; nullptr for a name the table does not hold.
    Bound* find(const QString& name);
    const Bound* find(const QString& name) const;

    const DialogSpec& spec_;
    QuintaroAnalysis& mf_;
    std::vector<Bound> bound_;
    QHash<QString, std::size_t> index_;
    QHash<QString, QWidget*> extra_; // labels and buttons by name
    ReadableControls* readable_ = nullptr;
};

// A settings window of class W, the single instance that Forms::get<W>() loads.
template <class W> class SettingsWindow : public SettingsDialog {
public:
    using SettingsDialog::SettingsDialog;

protected:
    void unloadWindow() override {
        // Only the registered instance is unloaded; a window already replaced stays as it is.
        if (Forms::isLoaded<W>() && &Forms::get<W>() == this) Forms::unload<W>();
    }
};

// Shows a settings window modeless: loads it first when it is not loaded (its load runs its
// refresh), otherwise only brings it into view.
template <class W> W& showSettingsWindow() {
    W& w = Forms::get<W>();
    w.show();
    w.raise();
    w.activateWindow();
    return w;
}

} // namespace settings
