#pragma once
// The price-file editor window "pelmoraEditor": a view of PriceFileEditor. It hands the user's
// keys, clicks and menu choices to the editor and shows the editor's state; the grid is the
// editor's FlexGrid shown by a FlexGridView, brought up to date once events run, never cell by cell.
#include "platform/file_list_box_view.h"
#include "platform/run_guard.h"
#include "viewers/editor/price_file_editor.h"
#include <QWidget>
#include <functional>

class FileListBoxView;
class FlexGridView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class StatusLineLabel;

class frmPelmoraEditor final : public QWidget, private PriceFileEditorSide {
    Q_OBJECT
public:
    frmPelmoraEditor();
    ~frmPelmoraEditor() override;

    PriceFileEditor& editor() { return editor_; }
    // Held while a file is loaded or saved, the data reversed or copied.
    platform::RunGuard guard{this};

    QLineEdit* txtPelmoraDataFolder = nullptr;
    QPushButton* cmdSetHistoricDataFolder = nullptr;
    QLabel* lbltxtHistoricDataFolder = nullptr;
    FileListBoxView* flbPelmoraQuickChartFileListBox = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* txtFileNameExtToLoad = nullptr;
    QPushButton* cmdLoadFile = nullptr;
    QPushButton* cmdStopLoadProcess = nullptr;
    QToolButton* cmdGoTopInArray = nullptr;
    QToolButton* cmdGoButtomInArray = nullptr;
    QCheckBox* AutoReturn = nullptr;
    QPushButton* cmdSaveSettings = nullptr;
    StatusLineLabel* lblUserMessageConverterModule = nullptr;
    QPushButton* cmdClearGrid = nullptr;
    QPushButton* cmdReverseDataSequence = nullptr;
    QPushButton* cmdCopyDataToClipboard = nullptr;
    QPushButton* cmdSaveGridDataToFile = nullptr;
    QPushButton* Command1 = nullptr; // "Split Data": no action
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdAboutVSE = nullptr;
    QPushButton* cmdExitVSE = nullptr;
    QPushButton* cmdCloseAllVSE = nullptr;
    FlexGridView* MSFGpelmoraEditor = nullptr;
    QLineEdit* T1 = nullptr;
    QMenu* MnuFGridRows = nullptr;
    QMenu* MnuFGridCols = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // PriceFileEditorSide
    void statusChanged(const QString& text) override;
    void folderChanged() override;
    void fileNameChanged() override;
    void loadControlsEnabled(bool on) override;
    void copyControlsEnabled(bool on) override;
    void editBoxChanged() override;
    void currentCellChanged() override;
    void scrollCellIntoView() override;
    void topRowChanged() override;
    void focusGrid() override;
    void focusEditBox() override;

    void buildControls();
    void connectControls();
    bool gridKey(QKeyEvent* event);
    bool editBoxKey(QKeyEvent* event);
    bool gridMousePress(QMouseEvent* event);
    void viewCurrentChanged(int row, int col);
    void viewSelectionChanged();
    // The view catches up with the editor once events run: one update however many cells changed.
    enum Pending { SyncCell = 1, SyncBox = 2, ScrollCell = 4, SyncTopRow = 8, FocusGrid = 16, FocusBox = 32 };
    void schedule(int what);
    void sync();
    void placeEditBox();

    PriceFileEditor editor_;
    int pending_ = 0;
    bool syncScheduled_ = false;
    bool syncing_ = false;
};

// Opens the price-file editor, not modal; an open one is only shown again.
void showDataEditor();
