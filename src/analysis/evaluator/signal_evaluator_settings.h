#pragma once
// The evaluation's settings as the signal evaluator window edits them: the control table (one row
// per control, bound to its analysis variable) and the behaviour of every control without a
// display: what the refresh shows, and how an edit is written back at once into its variable.
// The window mirrors this state in its widgets and hands every user edit to it.
#include "analysis/run/mainframe_variables.h"
#include "analysis/settings/control_table.h"
#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace evaluator {

// The forms the walk-forward trade log's dates can be written in (its two date settings' items).
QStringList tradeLogDateFormats();

// The settings controls of the evaluator window, on its tabs "Filter", "Sort and Rank" and
// "RWFT Setup".
const settings::DialogSpec& signalEvaluatorSettingsSpec();

class SignalEvaluatorSettings {
public:
    explicit SignalEvaluatorSettings(mainframe::MainframeVariables& variables);

    // The refresh: every control shows its variable, then the effects of showing remain (the result
    // grid's font width, both dates rebuilt from their parts, the value boxes enabled by their
    // switches). Status texts go through `message`.
    void SignalEvaluatorSetting1MainControl();

    // A user edit of a text or combo box (typing or choosing an item), and a click of a check box.
    void editText(const QString& name, const QString& text);
    void setCheck(const QString& name, int value);

    // What a control shows.
    QString text(const QString& name) const;
    int value(const QString& name) const;
    bool enabled(const QString& name) const;
    // The text under the date boxes: empty while both dates are valid, else which date is not.
    QString dateNote() const;
    bool startDateValid() const { return startValid_; }
    bool endDateValid() const { return endValid_; }

    // The view's hooks: a control's shown state changed ("" for the date note); the result grid's
    // font width; the status line.
    std::function<void(const QString& name)> shown;
    std::function<void(double width)> setGridFontWidth;
    std::function<void(const QString& text)> message;

private:
    struct State {
        const settings::ControlRow* row = nullptr;
        std::optional<mainframe::VarId> variable;
        QString text;
        int value = 0;
        bool enabled = true;
    };
    State* find(const QString& name);
    const State* find(const QString& name) const;
    void show(State& s, const QString& text);
    void showVariable(State& s);
    void writeBack(State& s);
    void rebuildDate(bool start);
    void enableBySwitch(const QString& valueBox, int16_t switchValue);
    void notify(const QString& name) const;

    mainframe::MainframeVariables& v_;
    std::vector<State> states_;
    QHash<QString, std::size_t> index_;
    bool startValid_ = true;
    bool endValid_ = true;
};

} // namespace evaluator
