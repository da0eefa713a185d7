#pragma once
// The data converter window: a view of ConverterEngine, built from the converter's control table.
// Its load (the constructor) sets the defaults and reads the auto-load profile.
#include "platform/run_guard.h"
#include "tools/converter/converter_engine.h"
#include <QHash>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class StatusLineLabel;

namespace converter_ui {
struct ControlRow;
}

class Form2 final : public QWidget, public ConverterView {
    Q_OBJECT
public:
    Form2();
    explicit Form2(ConverterEngine& engine);
    ~Form2() override;

    ConverterEngine& engine() { return engine_; }

    // The public operations other windows call.
    void cmdConvert_Click() { engine_.cmdConvert_Click(); }
    void cmdCopyFilesFromSymboleListExcute_Click() { engine_.cmdCopyFilesFromSymboleListExcute_Click(); }
    void UpdateConverterFilterStatus();

    // A control by its name (every control of the table and the window's own buttons).
    template <class W> W* control(const QString& name) const {
        return qobject_cast<W*>(controls_.value(name));
    }

    QTabWidget* SSTab1 = nullptr;
    StatusLineLabel* lblUserMessageConverterModule = nullptr;
    QPushButton* cmdConvert = nullptr;
    QPushButton* cmdCancelCON = nullptr;

    // ---- ConverterView ----
    void statusChanged(const QString& text) override;
    void enabledStatesChanged() override;
    void applySettingsToControls() override;
    void toolTextsChanged() override;
    void closeWindow() override;
    void busyChanged(bool busy) override;

    // Held while the engine converts or copies: Close All and the close box stop it first.
    platform::RunGuard guard{this};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* makeControl(const converter_ui::ControlRow& row, QWidget* parent);
    void bind(const converter_ui::ControlRow& row, QWidget* widget);
    void writeBack(const converter_ui::ControlRow& row, QWidget* widget, bool chosenFromList);
    void followUp(int follow);
    void setInputFolderEnabled();
    void setOutputEnabled(bool bothGroups);
    void showValue(const converter_ui::ControlRow& row, QWidget* widget);

    ConverterEngine& engine_;
    QHash<QString, QWidget*> controls_;
    QHash<QString, QWidget*> frames_;
    QHash<QString, std::function<void()>> clicks_;
    bool applying_ = false;
};
