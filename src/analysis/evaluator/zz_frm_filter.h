#pragma once
// The result filter window: its grid MSFGFilter holds the filter rows that the evaluation reads
// (Filter Topic, On Off, Operator, Value, Remarks), whether the window is shown or not. Rows are
// added from the topic list or the "Rows" menu, edited in place, and saved and loaded as filter
// profiles. The editing itself is FilterGridEditor's; this window places the pick lists, takes the
// keys and clicks and runs the file dialogs.
#include "analysis/evaluation/filter_grid_editor.h"
#include "common/standard_commands.h"
#include "platform/flex_grid.h"
#include <QWidget>
#include <optional>

class FlexGridView;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

class zzFrmFilter : public QWidget, public StandardCommandButtons {
    Q_OBJECT
public:
    zzFrmFilter();

    // Empties the grid to its header row.
    void HeaderMSFGFilterCalculation();
    // The window's status line.
    void FilterUserMessage(const QString& text);

    // Appends a filter row with the topic list's current topic (empty when none is chosen).
    void appendChosenTopic();
    void AddFilterGridRow();
    void DeleteFilterGridRow();
    // Del Row: removes the row of the last left click, or beeps.
    void cmdDelRow_Click();

    // Asks for a file and writes the grid into it; asks for a file and reads the grid from it.
    void SaveFilterProfile();
    void LoadFilterProfile();
    // The filter file that the analysis setting profile names: loaded into the grid. A profile
    // without a filter file ("Specify" or empty), or one whose file is missing, leaves no filter
    // rows of the previous profile behind.
    void LoadFilterProfileAutomaticCalc();
    void LoadFilterProfileAutomaticCalc(const QString& profilePath);

    // In-place editing, as the grid's clicks and keys reach it.
    void gridLeftClick(int row, int col);
    void gridRightPress(int row, int col, const QPoint& globalPos);
    void gridKey(int key, const QString& text);
    void chooseOnOff(const QString& item);
    void chooseOperator(const QString& item);

    // Cancel: the rows go back to what they were when the window was shown or a setting profile
    // last brought its filter, and the window hides.
    void cmdCancelThisModule_Click();

    evaluation::FilterGridEditor& editor() { return editor_; }

    FlexGrid MSFGFilter{2, 5};
    FlexGridView* MSFGFilterView = nullptr;
    QListWidget* lstFilterItemBox = nullptr;
    QComboBox* cmbOnOff = nullptr;
    QComboBox* cmbOperators = nullptr;
    QComboBox* cmbFilterValues = nullptr;
    QMenu* MnuFGridRows = nullptr;
    QPushButton* cmdAddRow = nullptr;
    QPushButton* cmdDelRow = nullptr;
    QPushButton* cmdClearFilterGrid = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdLoad = nullptr;
    QLabel* lblFilterUserMessage = nullptr;

signals:
    void messageShown(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hidePickLists();
    void placePickList(QComboBox* box);
    // The pick list shows the text of the cell it was placed over.
    void showCellText(QComboBox* box);
    // After a key: the open pick list shows its cell's new text, or hides when its cell is no longer
    // current.
    void followCell();
    void editCell(int key, const QString& text);
    void noteInertRows();

    evaluation::FilterGridEditor editor_{MSFGFilter};
    // The rows as they were when the window was last shown or a profile loaded its filter (Cancel
    // brings them back).
    std::optional<FlexGrid> shownRows_;
    // The cell the open pick list was placed over.
    int pickRow_ = 0;
    int pickCol_ = 0;
};
