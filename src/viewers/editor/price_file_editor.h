#pragma once
// The price-file editor apart from its window: the folder setting, the file list, loading a price
// file into the grid, editing cells in place through the editing box, the row and column
// commands, Reverse Data, Clear Grid, Copy Data and Save Data. The window only shows this state
// and hands it the user's keys and clicks; tests drive it directly.
#include "platform/file_list_box.h"
#include "platform/flex_grid.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>

// What the editor asks of its window. Every call has a default that does nothing, so the logic
// runs without a window.
class PriceFileEditorSide {
public:
    virtual ~PriceFileEditorSide() = default;
    virtual void statusChanged(const QString& /*text*/) {}
    virtual void folderChanged() {}                  // the folder box and the file list's folder
    virtual void fileNameChanged() {}                // the file-name box
    virtual void loadControlsEnabled(bool /*on*/) {} // "Load File" and the two go-to buttons
    virtual void copyControlsEnabled(bool /*on*/) {} // "Copy Data", "Cancel", the file list, go-to buttons
    virtual void editBoxChanged() {}                 // shown, hidden, text or caret changed
    virtual void currentCellChanged() {}
    virtual void scrollCellIntoView() {}
    virtual void topRowChanged() {}
    virtual void focusGrid() {}
    virtual void focusEditBox() {}
};

class PriceFileEditor {
public:
    // Key codes of the runtime.
    enum Key : int {
        KeyBack = 8,
        KeyReturn = 13,
        KeyEscape = 27,
        KeyEnd = 35,
        KeyHome = 36,
        KeyLeft = 37,
        KeyUp = 38,
        KeyRight = 39,
        KeyDown = 40,
        KeyDelete = 46,
        KeyF2 = 113
    };
    enum class MouseButton { Left = 1, Right = 2, Middle = 4 };
    enum class Popup { None, Rows, Cols };

    static constexpr int kMaxRecords = 100000;
    static constexpr int kColumns = 9;
    // The light yellow of the current cell; the grid keeps it as this palette index and the
    // window paints it in the editor's own shade.
    static constexpr int kCurrentCellBackColor = 14;

    PriceFileEditor();
    void setSide(PriceFileEditorSide* side) { side_ = side ? side : &noSide_; }

    // ---- window load, folder and settings ----
    void load();         // the folder from the settings file, the list shows it
    void selectPath();   // "Select Path"
    void saveSettings(); // "Save Settings"
    static QString settingsFilePath();

    // ---- the file list and loading ----
    void fileListClick();    // the file-name box takes the selected name
    void loadSelectedFile(); // "Load File", double click on the list
    void stopLoad() { StopLoadFlag = -1; }
    // Asked after every pump of a reversal, a copy or a save: true ends it. A save or a copy then
    // leaves nothing behind, a reversal never leaves the rows half reversed.
    std::function<bool()> stopRequested;
    // Checks, reads and shows one file; answers the file-exists flag (-1 or 0).
    int16_t loadPriceFileToGrid(const QString& folder, const QString& name, const QString& extension);
    void goTop();
    void goBottom();

    // ---- the current cell and the editing box ----
    // Makes (row, col) current, running the leave handler of the cell left and the enter handler
    // of the cell entered; nothing happens when it is current already.
    void setCurrentCell(int row, int col);
    void gridKeyDown(int keyCode); // F2, and the arrow keys, which stay inside the data rows
    void gridKeyPress(int keyAscii);
    void gridDoubleClick() { editFilledCell(); }
    // A press in the grid over (mouseRow, mouseCol); answers the popup menu to show.
    Popup gridMouseDown(MouseButton button, int mouseRow, int mouseCol);
    // The end of the grid's selection, as the window's selection reports it.
    void setSelectionEnd(int row, int col) {
        RowSel = row;
        ColSel = col;
    }
    void showCellEditBox();
    void editFilledCell();
    void moveToNextCell();
    void editBoxKeyDown(int keyCode);
    void editBoxKeyPress(int keyAscii);
    void setEditBoxCaret(int caret); // the user placed the caret with the mouse

    // ---- grid commands ----
    void addRow();
    void insertRow();
    void deleteRow();
    void extractRow();
    void addCol();
    void insertCol();
    void deleteCol();
    void extractCol();
    void reverseData();
    void clearGrid();
    void copyGridSelectionToClipboard();
    void saveGridDataToFile();
    // Makes (row, col) current and answers its text.
    QString gridCellTextAt(int row, int col);

    // ---- state the window shows ----
    FlexGrid grid;
    FileListBox fileList;
    QString EditorDataFolder;
    int16_t StopLoadFlag = 0;
    double LoadedRecordCount = 0;
    int CopyStartRow = 0;
    int CopyStartCol = 0;
    int RowSel = 0;
    int ColSel = 0;
    bool AutoReturn = false; // "Auto Return to Col. 1"
    QString folderText;      // txtPelmoraDataFolder
    QString fileNameText;    // txtFileNameExtToLoad
    QString gridTag;         // the current cell's text when it became current
    struct EditBox {
        bool visible = false;
        QString text;
        int caret = 0;
    } editBox;
    int topRow = 1; // the row the go-to buttons asked to show at the top

    const QString& status() const { return status_; }
    bool busy() const { return busy_ != nullptr; }
    // How the last load ended.
    bool lastLoadPartial() const { return lastLoadPartial_; }
    // True when the last load left out a last record that had fewer than nine items.
    bool shortLastRecordLeftOut() const { return shortLastRecordLeftOut_; }
    const QString& lastLoadedPath() const { return lastLoadedPath_; }
    int zeroVolumesRaised() const { return zeroVolumesRaised_; }

private:
    void setStatus(const QString& text);
    void writeCell(int row, int col, const QString& text, int fore, int back);
    void enterCell();
    void leaveCell();
    void hideEditBox();
    void scrollCellIntoView() { side_->scrollCellIntoView(); }
    void setTopRow(int row);
    // A command that pumps events refuses to start while another one runs (a load, a reversal,
    // a copy or a save), since the grid would change under it.
    bool refuseWhileBusy();
    bool stopAsked() const { return stopRequested && stopRequested(); }
    QString confirmReplaceText(const QString& path) const;
    // The first cell whose text no item of the saved file can give back (row and column), or
    // (-1, -1) when every cell can be written.
    std::pair<int, int> firstUnsavableCell() const;
    void copyRowData(int toRow, int fromRow); // columns 1 to the last
    void copyColData(int toCol, int fromCol); // rows 1 to the last

    PriceFileEditorSide noSide_;
    PriceFileEditorSide* side_ = &noSide_;
    QString status_;
    const char* busy_ = nullptr;
    bool lastLoadPartial_ = false;
    bool shortLastRecordLeftOut_ = false;
    QString lastLoadedPath_;
    int zeroVolumesRaised_ = 0;
};
