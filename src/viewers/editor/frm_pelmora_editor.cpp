/*
 * Builds the window of the price-file editor and connects it to the PriceFileEditor member it
 * shows: the file list, the grid and the floating edit box T1 are views of the editor's own data.
 * Keys and mouse presses are turned into the editor's key-down, key-press and mouse calls, and the
 * editor reports back through the side callbacks. The callbacks for cell, scroll, box and focus
 * changes do not touch the view directly; they set bits in pending_, and schedule() merges them
 * into one sync() on the next turn of the event loop. While sync() and placeEditBox() change the
 * view, syncing_ is set, so the view's own signals are not fed back to the editor. Load, save,
 * reversal and copy run under guard so that Cancel can stop them.
 */
#include "viewers/editor/frm_pelmora_editor.h"
#include "common/standard_commands.h"
#include "platform/button_grid.h"
#include "platform/file_list_box_view.h"
#include "platform/flex_grid_view.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/status_line_label.h"
#include "platform/system.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The light yellow (&HC0FFFF) of the current cell, which the grid keeps as a palette index.
class CurrentCellDelegate : public QStyledItemDelegate {
public:
    // The delegate holds the grid by reference; it is parented to the view, which the destructor
    // deletes before the editor that owns the grid.
    CurrentCellDelegate(FlexGrid& grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only a cell whose back colour equals kCurrentCellBackColor is painted yellow; every
        // other cell keeps the brush the base class set.
        if (grid_.backColor(index.row(), index.column()) == PriceFileEditor::kCurrentCellBackColor)
            option->backgroundBrush = QColor(0xFF, 0xFF, 0xC0);
    }

private:
    FlexGrid& grid_;
};

// The runtime's key codes of the keys the editor handles on key down.
int keyDownCode(int qtKey) {
    // Any key not listed gives 0, which gridKey and editBoxKey treat as no key-down.
    switch (qtKey) {
    case Qt::Key_Escape:
        return PriceFileEditor::KeyEscape;
    case Qt::Key_End:
        return PriceFileEditor::KeyEnd;
    case Qt::Key_Home:
        return PriceFileEditor::KeyHome;
    case Qt::Key_Left:
        return PriceFileEditor::KeyLeft;
    case Qt::Key_Up:
        return PriceFileEditor::KeyUp;
    case Qt::Key_Right:
        return PriceFileEditor::KeyRight;
    case Qt::Key_Down:
        return PriceFileEditor::KeyDown;
    case Qt::Key_Delete:
        return PriceFileEditor::KeyDelete;
    case Qt::Key_F2:
        return PriceFileEditor::KeyF2;
    default:
        return 0;
    }
}

// The character a key press delivers (Enter, Backspace, Escape, or typed text), 0 for none.
int keyPressCode(const QKeyEvent* event) {
    // Enter, Backspace and Escape are reported even when a modifier is held; they never reach the
    // modifier check below.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return PriceFileEditor::KeyReturn;
    case Qt::Key_Backspace:
        return PriceFileEditor::KeyBack;
    case Qt::Key_Escape:
        return PriceFileEditor::KeyEscape;
    default:
        break;
    }
    // With Ctrl, Alt or Meta held, nothing is typed, so shortcuts such as copy and paste pass on
    // to the widget.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    const QString text = event->text();
    // Only a single printable character counts: text "a" gives 97, while empty text, control
    // characters or text of two or more characters give 0.
    if (text.size() != 1 || !text.at(0).isPrint()) return 0;
    return text.at(0).unicode();
}

} // namespace

// The widgets must exist before connectControls wires them. setSide comes before load, so whatever
// the load reports reaches this window; the folder is shown after the load has read it.
frmPelmoraEditor::frmPelmoraEditor() {
    setObjectName(QStringLiteral("frmPelmoraEditor"));
    setWindowTitle(QStringLiteral("pelmoraEditor"));
    buildControls();
    connectControls();
    editor_.setSide(this);
    // Load.
    editor_.load();
    folderChanged();
    // Moves the view's current cell to the editor's once the event loop runs.
    schedule(SyncCell);
}

frmPelmoraEditor::~frmPelmoraEditor() {
    // The side pointer is cleared first, so the editor calls nothing on a window that is being
    // destroyed.
    editor_.setSide(nullptr);
    // The views of the editor's grid and file list go before the editor they show, which as a
    // member would otherwise be destroyed first.
    delete MSFGpelmoraEditor;
    delete flbPelmoraQuickChartFileListBox;
}

void frmPelmoraEditor::buildControls() {
    resize(1000, 640);
    auto* layout = new QVBoxLayout(this);

    auto* folderRow = new QHBoxLayout;
    lbltxtHistoricDataFolder =
        named(new QLabel(QStringLiteral("Historic Data"), this), "lbltxtHistoricDataFolder");
    txtPelmoraDataFolder = named(new QLineEdit(QStringLiteral("Set"), this), "txtPelmoraDataFolder");
    txtPelmoraDataFolder->setToolTip(QStringLiteral("Shows Folder Path For The Historic Data Base"));
    // The folder changes by "Select Path" and the settings file only: a typed folder would be shown
    // but never used.
    txtPelmoraDataFolder->setReadOnly(true);
    cmdSetHistoricDataFolder =
        named(new QPushButton(QStringLiteral("Select Path"), this), "cmdSetHistoricDataFolder");
    cmdSetHistoricDataFolder->setToolTip(QStringLiteral("Select Historic Data Folder"));
    cmdSaveSettings = named(new QPushButton(QStringLiteral("Save Settings"), this), "cmdSaveSettings");
    folderRow->addWidget(lbltxtHistoricDataFolder);
    folderRow->addWidget(txtPelmoraDataFolder, 1);
    folderRow->addWidget(cmdSetHistoricDataFolder);
    folderRow->addWidget(cmdSaveSettings);
    layout->addLayout(folderRow);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    // The list view refers to editor_.fileList, which is why the destructor deletes it explicitly.
    flbPelmoraQuickChartFileListBox =
        named(new FileListBoxView(editor_.fileList, this), "flbPelmoraQuickChartFileListBox");
    flbPelmoraQuickChartFileListBox->setToolTip(QStringLiteral("Shows All Files In Historic Data Folder"));
    left->addWidget(flbPelmoraQuickChartFileListBox, 1);
    Label9 = named(new QLabel(QStringLiteral("File Name to load"), this), "Label9");
    left->addWidget(Label9);
    txtFileNameExtToLoad = named(new QLineEdit(QStringLiteral("ABCDEFGH"), this), "txtFileNameExtToLoad");
    txtFileNameExtToLoad->setToolTip(QStringLiteral("Enter file name to load, example 'DD.csv'"));
    // A load takes the file selected in the list and writes its name here; a typed name would be
    // replaced unread.
    txtFileNameExtToLoad->setReadOnly(true);
    left->addWidget(txtFileNameExtToLoad);
    cmdLoadFile = named(new QPushButton(QStringLiteral("Load File"), this), "cmdLoadFile");
    cmdLoadFile->setToolTip(QStringLiteral("Load selected file"));
    cmdStopLoadProcess = named(new QPushButton(QStringLiteral("Stop Load"), this), "cmdStopLoadProcess");
    cmdStopLoadProcess->setToolTip(QStringLiteral("Stops loading process"));
    left->addWidget(cmdLoadFile);
    left->addWidget(cmdStopLoadProcess);
    auto* goRow = new QHBoxLayout;
    cmdGoTopInArray = named(new QToolButton(this), "cmdGoTopInArray");
    cmdGoTopInArray->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdGoTopInArray->setToolTip(QStringLiteral("Move to top of grid"));
    cmdGoButtomInArray = named(new QToolButton(this), "cmdGoButtomInArray");
    cmdGoButtomInArray->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdGoButtomInArray->setToolTip(QStringLiteral("Move to buttom of grid"));
    goRow->addWidget(cmdGoTopInArray);
    goRow->addWidget(cmdGoButtomInArray);
    left->addLayout(goRow);
    AutoReturn = named(new QCheckBox(QStringLiteral("Auto Return to Col. 1"), this), "AutoReturn");
    left->addWidget(AutoReturn);
    middle->addLayout(left);

    MSFGpelmoraEditor = named(new FlexGridView(editor_.grid, this), "MSFGpelmoraEditor");
    MSFGpelmoraEditor->setToolTip(QStringLiteral("Double Click or Press F2 to Edit Cell"));
    MSFGpelmoraEditor->setSelectionMode(QAbstractItemView::ContiguousSelection);
    MSFGpelmoraEditor->setTabKeyNavigation(false); // Tab leaves the grid
    // The delegate is parented to the view and goes with it.
    MSFGpelmoraEditor->setItemDelegate(new CurrentCellDelegate(editor_.grid, MSFGpelmoraEditor));
    // Each column as wide as its name padded with blanks to 12 characters ("Date" to 14).
    const QFontMetrics fm = MSFGpelmoraEditor->fontMetrics();
    for (int c = 0; c < PriceFileEditor::kColumns; ++c) {
        // Row 0 holds the column names; column 2 gets 14 characters, and each width adds 8 pixels
        // to the text's advance in the view's font.
        const QString padded = editor_.grid.text(0, c).leftJustified(c == 2 ? 14 : 12, QLatin1Char(' '));
        editor_.grid.setColWidth(c, fm.horizontalAdvance(padded) + 8);
    }
    middle->addWidget(MSFGpelmoraEditor, 1);
    layout->addLayout(middle, 1);

    // T1 lives on the viewport, so the viewport coordinates of visualRect place it directly over a
    // cell; it stays hidden until the editor opens the box.
    T1 = named(new QLineEdit(MSFGpelmoraEditor->viewport()), "T1");
    T1->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFC0; border: none; }"));
    T1->setContextMenuPolicy(Qt::NoContextMenu);
    T1->hide();

    cmdClearGrid = named(new QPushButton(QStringLiteral("Clear Grid"), this), "cmdClearGrid");
    cmdClearGrid->setToolTip(QStringLiteral("Clear grid"));
    cmdReverseDataSequence =
        named(new QPushButton(QStringLiteral("Reverse Data"), this), "cmdReverseDataSequence");
    cmdReverseDataSequence->setToolTip(QStringLiteral("Reverse Data Sequence"));
    cmdCopyDataToClipboard =
        named(new QPushButton(QStringLiteral("Copy Data"), this), "cmdCopyDataToClipboard");
    cmdCopyDataToClipboard->setToolTip(QStringLiteral("Copy Data to Clipboard"));
    cmdSaveGridDataToFile =
        named(new QPushButton(QStringLiteral("Save Data"), this), "cmdSaveGridDataToFile");
    cmdSaveGridDataToFile->setToolTip(QStringLiteral("Saves grid data to file"));
    Command1 = named(new QPushButton(QStringLiteral("Split Data"), this), "Command1");
    QHBoxLayout* commands = platform::buttonRow(
        {cmdClearGrid, cmdReverseDataSequence, cmdCopyDataToClipboard, cmdSaveGridDataToFile, Command1});
    commands->addStretch(1);
    const StandardCommands frame(this);
    cmdHelp = frame.make(StandardCommand::Help, "cmdHelp");
    cmdAboutVSE = frame.make(StandardCommand::About, "cmdAboutVSE");
    cmdExitVSE = frame.make(StandardCommand::Cancel, "cmdExitVSE");
    cmdCloseAllVSE = frame.make(StandardCommand::CloseAll, "cmdCloseAllVSE");
    layout->addLayout(platform::buttonRow({cmdHelp, cmdAboutVSE, cmdExitVSE, cmdCloseAllVSE}, commands));

    lblUserMessageConverterModule =
        named(new StatusLineLabel(QStringLiteral("No Message - System Ready"), this),
              "lblUserMessageConverterModule");
    lblUserMessageConverterModule->setToolTip(
        QStringLiteral("User Message Window. Shows Status, Tasks And Errors"));
    layout->addWidget(lblUserMessageConverterModule);

    MnuFGridRows = named(new QMenu(QStringLiteral("Row Popup"), this), "MnuFGridRows");
    named(MnuFGridRows->addAction(QStringLiteral("Add a Row")), "MnuFGridAddRow");
    named(MnuFGridRows->addAction(QStringLiteral("Insert a Row")), "MnuFGridInsRow");
    named(MnuFGridRows->addAction(QStringLiteral("Delete a Row")), "MnuFGridDelRow");
    named(MnuFGridRows->addAction(QStringLiteral("Extract a Row")), "MnuFGridExtrRow");
    MnuFGridCols = named(new QMenu(QStringLiteral("Col Popup"), this), "MnuFGridCols");
    named(MnuFGridCols->addAction(QStringLiteral("Add a Col")), "MnuFGridAddCol");
    named(MnuFGridCols->addAction(QStringLiteral("Insert a Col")), "MnuFGridInsCol");
    named(MnuFGridCols->addAction(QStringLiteral("Delete a Col")), "MnuFGridDelCol");
    named(MnuFGridCols->addAction(QStringLiteral("Extract a Col")), "MnuFGridExtrCol");
}

void frmPelmoraEditor::connectControls() {
    PriceFileEditor& e = editor_;
    // A click in the file list reaches the editor through the list's own callback, not through a
    // Qt signal.
    editor_.fileList.onClick = [&e] { e.fileListClick(); };
    // The long operations hold the guard: Cancel, Close All and the close box stop a load, a save, a
    // reversal or a copy, and the window goes once the operation has returned.
    guard.onStop = [&e] { e.stopLoad(); };
    // The editor polls this during a long operation to learn whether Cancel, Close All or the
    // close box asked it to stop.
    e.stopRequested = [this] { return guard.stopRequested(); };
    // Wraps a member-function pointer in a slot that holds a guard scope for the run; when the
    // scope is not granted, the operation is skipped.
    const auto guarded = [this](void (PriceFileEditor::*operation)()) {
        return [this, operation] {
            const platform::RunGuard::Scope run(guard);
            if (run) (editor_.*operation)();
        };
    };
    connect(flbPelmoraQuickChartFileListBox, &QAbstractItemView::doubleClicked, this,
            guarded(&PriceFileEditor::loadSelectedFile));
    connect(cmdSetHistoricDataFolder, &QPushButton::clicked, this, [&e] { e.selectPath(); });
    connect(cmdSaveSettings, &QPushButton::clicked, this, [&e] { e.saveSettings(); });
    connect(cmdLoadFile, &QPushButton::clicked, this, guarded(&PriceFileEditor::loadSelectedFile));
    // Stop Load is not guarded, so it works while a guarded load is running.
    connect(cmdStopLoadProcess, &QPushButton::clicked, this, [&e] { e.stopLoad(); });
    connect(cmdGoTopInArray, &QToolButton::clicked, this, [&e] { e.goTop(); });
    connect(cmdGoButtomInArray, &QToolButton::clicked, this, [&e] { e.goBottom(); });
    // Focus goes back to the grid after the toggle, so typing continues in the cells.
    connect(AutoReturn, &QCheckBox::toggled, this, [this](bool on) {
        editor_.AutoReturn = on;
        MSFGpelmoraEditor->setFocus();
    });
    connect(cmdClearGrid, &QPushButton::clicked, this, [&e] { e.clearGrid(); });
    connect(cmdReverseDataSequence, &QPushButton::clicked, this, guarded(&PriceFileEditor::reverseData));
    connect(cmdCopyDataToClipboard, &QPushButton::clicked, this,
            guarded(&PriceFileEditor::copyGridSelectionToClipboard));
    connect(cmdSaveGridDataToFile, &QPushButton::clicked, this,
            guarded(&PriceFileEditor::saveGridDataToFile));

    // The actions are taken by position, in the order buildControls added them; reordering either
    // list changes which handler each item runs.
    const QList<QAction*> rowActions = MnuFGridRows->actions();
    connect(rowActions[0], &QAction::triggered, this, [&e] { e.addRow(); });
    connect(rowActions[1], &QAction::triggered, this, [&e] { e.insertRow(); });
    connect(rowActions[2], &QAction::triggered, this, [&e] { e.deleteRow(); });
    connect(rowActions[3], &QAction::triggered, this, [&e] { e.extractRow(); });
    const QList<QAction*> colActions = MnuFGridCols->actions();
    connect(colActions[0], &QAction::triggered, this, [&e] { e.addCol(); });
    connect(colActions[1], &QAction::triggered, this, [&e] { e.insertCol(); });
    connect(colActions[2], &QAction::triggered, this, [&e] { e.deleteCol(); });
    connect(colActions[3], &QAction::triggered, this, [&e] { e.extractCol(); });

    FlexGridView* view = MSFGpelmoraEditor;
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // An invalid index, as after the model is emptied, is ignored.
                if (current.isValid()) viewCurrentChanged(current.row(), current.column());
            });
    // A new shape resets the view's current cell: it follows the grid's again.
    connect(view->flexModel(), &QAbstractItemModel::modelReset, this,
            [this] { schedule(SyncCell | SyncBox); });
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { viewSelectionChanged(); });
    // Right presses never get here: gridMousePress consumes them in the viewport's event filter.
    connect(view, &QAbstractItemView::pressed, this, [&e](const QModelIndex& index) {
        e.gridMouseDown(PriceFileEditor::MouseButton::Left, index.row(), index.column());
    });
    connect(view, &QAbstractItemView::doubleClicked, this, [&e] { e.gridDoubleClick(); });
    // The view makes a clicked cell current by itself; a click on the fixed header row leaves the
    // first data row current, as the press already made it.
    connect(view, &FlexGridView::cellClicked, this, [this](int row, int col) {
        FlexGrid& grid = editor_.grid;
        // A row below 1 is the header or no row; nothing changes when the grid has no data row.
        if (row < 1 && grid.rows() > 1) {
            grid.setRow(1);
            grid.setCol(col);
            schedule(SyncCell);
        }
    });
    // The edit box is placed again after every scroll, so it stays over its cell.
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeEditBox(); });
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeEditBox(); });
    // The filters on the view, its viewport and T1 route keys and right presses through
    // eventFilter before the widgets' own handling.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    T1->installEventFilter(this);
    connect(T1, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Pasted text reaches the box only; the cell takes it with Enter.
        editor_.editBox.text = text;
        editor_.setEditBoxCaret(T1->cursorPosition());
    });
    connect(T1, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
        // Caret moves made by placeEditBox itself are ignored, so the editor's caret is not
        // written back to itself.
        if (!syncing_) editor_.setEditBoxCaret(now);
    });
}

bool frmPelmoraEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == MSFGpelmoraEditor) return gridKey(key);
        if (watched == T1) return editBoxKey(key);
    }
    if (event->type() == QEvent::MouseButtonPress && watched == MSFGpelmoraEditor->viewport())
        return gridMousePress(static_cast<QMouseEvent*>(event));
    // Any event the filter does not handle goes on to the base class.
    return QWidget::eventFilter(watched, event);
}

bool frmPelmoraEditor::gridKey(QKeyEvent* event) {
    const int down = keyDownCode(event->key());
    // F2 and the arrows are handled as key-down and consumed; Home, End, Delete and Escape are not
    // handled as key-down here.
    if (down == PriceFileEditor::KeyF2 ||
        (down >= PriceFileEditor::KeyLeft && down <= PriceFileEditor::KeyDown)) {
        editor_.gridKeyDown(down);
        return true;
    }
    const int press = keyPressCode(event);
    // A key with neither kind of code is left to the view's default handling.
    if (press == 0) return false;
    editor_.gridKeyPress(press);
    return true;
}

bool frmPelmoraEditor::editBoxKey(QKeyEvent* event) {
    // Tab and Backtab move the focus on as usual.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
    const int down = keyDownCode(event->key());
    // Escape yields both a key-down and a key-press code; the press is passed on only while the
    // box is still visible, so a key-down that closes the box swallows the press.
    if (down != 0) editor_.editBoxKeyDown(down);
    const int press = keyPressCode(event);
    if (press != 0 && editor_.editBox.visible) editor_.editBoxKeyPress(press);
    if (down == 0 && press == 0) return false; // shortcuts such as copy and paste: the box's own
    // After any key the box is placed again, since its text, caret or visibility may have changed.
    schedule(SyncBox);
    return true;
}

bool frmPelmoraEditor::gridMousePress(QMouseEvent* event) {
    // Left presses are not consumed here, so the view makes the pressed cell current before
    // pressed() reports it.
    if (event->button() != Qt::RightButton) return false; // the view moves the current cell first
    const QPoint at = event->position().toPoint();
    const PriceFileEditor::Popup popup =
        editor_.gridMouseDown(PriceFileEditor::MouseButton::Right, MSFGpelmoraEditor->rowAt(at.y()),
                              MSFGpelmoraEditor->columnAt(at.x()));
    // Runs any sync the press scheduled at once, so the view matches the editor before the menu
    // opens.
    sync();
    // Any other result opens no menu.
    if (popup == PriceFileEditor::Popup::Rows)
        MnuFGridRows->popup(QCursor::pos());
    else if (popup == PriceFileEditor::Popup::Cols)
        MnuFGridCols->popup(QCursor::pos());
    return true;
}

void frmPelmoraEditor::viewCurrentChanged(int row, int col) {
    // Changes that sync() makes itself are not reported back to the editor.
    if (syncing_) return;
    // The header row is fixed: a move onto it lands on the first data row.
    if (row < 1 && editor_.grid.rows() > 1) row = 1;
    editor_.setCurrentCell(row, col);
    // When the row was moved off the header, the view is sent back: a press on row 0 gives the
    // editor row 1, and the view, still on row 0, is synced.
    if (row != MSFGpelmoraEditor->currentIndex().row()) schedule(SyncCell);
}

void frmPelmoraEditor::viewSelectionChanged() {
    if (syncing_) return;
    const QItemSelection selection = MSFGpelmoraEditor->selectionModel()->selection();
    if (selection.isEmpty()) {
        // An empty selection collapses the selection end onto the current cell.
        editor_.setSelectionEnd(editor_.grid.row(), editor_.grid.col());
        return;
    }
    // The selection's end is its corner away from the cell where the press started it.
    const QItemSelectionRange range = selection.first();
    // For a press that began at row 5 and a drag up to row 2, the range runs from 2 to 5; its top
    // is not 5, so the end row is 2.
    const int row = range.top() == editor_.CopyStartRow ? range.bottom() : range.top();
    const int col = range.left() == editor_.CopyStartCol ? range.right() : range.left();
    editor_.setSelectionEnd(row, col);
}

// ---- PriceFileEditorSide ----

void frmPelmoraEditor::statusChanged(const QString& text) {
    lblUserMessageConverterModule->setText(text);
}

void frmPelmoraEditor::folderChanged() {
    txtPelmoraDataFolder->setText(editor_.folderText);
}

void frmPelmoraEditor::fileNameChanged() {
    txtFileNameExtToLoad->setText(editor_.fileNameText);
}

void frmPelmoraEditor::loadControlsEnabled(bool on) {
    cmdLoadFile->setEnabled(on);
    cmdGoTopInArray->setEnabled(on);
    cmdGoButtomInArray->setEnabled(on);
}

void frmPelmoraEditor::copyControlsEnabled(bool on) {
    cmdCopyDataToClipboard->setEnabled(on);
    // Cancel is disabled together with the copy controls, so the window stays open while a copy
    // runs.
    cmdExitVSE->setEnabled(on);
    flbPelmoraQuickChartFileListBox->setEnabled(on);
    cmdGoTopInArray->setEnabled(on);
    cmdGoButtomInArray->setEnabled(on);
}

void frmPelmoraEditor::editBoxChanged() {
    schedule(SyncBox);
}
void frmPelmoraEditor::currentCellChanged() {
    schedule(SyncCell);
}
void frmPelmoraEditor::scrollCellIntoView() {
    schedule(ScrollCell);
}
void frmPelmoraEditor::topRowChanged() {
    schedule(SyncTopRow);
}
void frmPelmoraEditor::focusGrid() {
    schedule(FocusGrid);
}
void frmPelmoraEditor::focusEditBox() {
    schedule(FocusBox);
}

void frmPelmoraEditor::schedule(int what) {
    // Bits add up until the sync runs: currentCellChanged followed by editBoxChanged in one
    // handler gives a single sync with SyncCell and SyncBox.
    pending_ |= what;
    if (syncScheduled_) return;
    syncScheduled_ = true;
    // A zero timeout runs after the current handler returns, once the editor has finished its
    // changes.
    QTimer::singleShot(0, this, [this] { sync(); });
}

void frmPelmoraEditor::sync() {
    // The flag is cleared first, so a schedule() made during this pass posts a new pass instead of
    // being lost.
    syncScheduled_ = false;
    const int what = std::exchange(pending_, 0);
    // The model learns of the grid's new shape first, so that every cell index is valid.
    QCoreApplication::sendPostedEvents(MSFGpelmoraEditor->flexModel());
    syncing_ = true;
    const FlexGrid& grid = editor_.grid;
    const QModelIndex current = MSFGpelmoraEditor->flexModel()->index(grid.row(), grid.col());
    if ((what & SyncCell) && current.isValid() && MSFGpelmoraEditor->currentIndex() != current)
        MSFGpelmoraEditor->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    if ((what & ScrollCell) && current.isValid()) MSFGpelmoraEditor->scrollTo(current);
    if (what & SyncTopRow) {
        const QModelIndex top = MSFGpelmoraEditor->flexModel()->index(editor_.topRow, 0);
        if (top.isValid()) MSFGpelmoraEditor->scrollTo(top, QAbstractItemView::PositionAtTop);
    }
    syncing_ = false;
    // The box is placed after any scroll, so visualRect reflects the final scroll position;
    // syncing_ is already clear, but placeEditBox sets it for its own changes.
    if (what & (SyncBox | SyncCell | ScrollCell | SyncTopRow)) placeEditBox();
    // The box takes the focus only while it is visible; otherwise a pending request for the grid's
    // focus is honoured.
    if ((what & FocusBox) && editor_.editBox.visible)
        T1->setFocus();
    else if (what & FocusGrid)
        MSFGpelmoraEditor->setFocus();
}

void frmPelmoraEditor::placeEditBox() {
    const PriceFileEditor::EditBox& box = editor_.editBox;
    if (!box.visible) {
        // Hiding the focused box would hand the focus on as a Tab does, which moves the grid's
        // current cell: the grid takes the focus first.
        if (T1->hasFocus()) MSFGpelmoraEditor->setFocus();
        T1->hide();
        return;
    }
    // Guards the caret change below, so cursorPositionChanged does not write the caret back to the
    // editor.
    syncing_ = true;
    const QModelIndex current = MSFGpelmoraEditor->flexModel()->index(editor_.grid.row(), editor_.grid.col());
    T1->setGeometry(MSFGpelmoraEditor->visualRect(current));
    // The text is set only when it differs, since QLineEdit::setText clears the box's undo
    // history.
    if (T1->text() != box.text) T1->setText(box.text);
    T1->setCursorPosition(box.caret);
    T1->show();
    syncing_ = false;
}

void showDataEditor() {
    frmPelmoraEditor& window = Forms::get<frmPelmoraEditor>();
    // Show, raise and activate bring the window to the front, even when it is already open.
    window.show();
    window.raise();
    window.activateWindow();
}
