/*
 * Edits the evaluation's filter rows in the MSFGFilter grid. A topic double-clicked in the list on
 * the left becomes a row, and cell clicks, keys, row buttons and the row menu are passed to
 * editor_. Pick lists float over the on/off and operator cells; pickRow_ and pickCol_ remember the
 * cell a list was opened for, and the list is hidden or updated when that cell stops being
 * current. Rows are saved to and loaded from CSV profiles through file dialogs, or read without a
 * dialog from the path in the analysis settings. shownRows_ holds the rows from the last show or
 * automatic load, and Cancel restores them.
 */
#include "analysis/evaluator/zz_frm_filter.h"
#include "analysis/evaluation/filter_profile.h"
#include "analysis/evaluation/grid_header.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "common/standard_commands.h"
#include "platform/button_grid.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/flex_grid_view.h"
#include "platform/named.h"
#include "platform/quit.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using evaluation::FilterGridEditor;

// The grid view is made before the header and the pick lists, because pickList reads its row
// header and column widths.
zzFrmFilter::zzFrmFilter() {
    setObjectName("zzFrmFilter");
    setWindowTitle("Filter");
    resize(900, 500);
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    lstFilterItemBox = named(new QListWidget(this), "lstFilterItemBox");
    lstFilterItemBox->setMaximumWidth(320);
    body->addWidget(lstFilterItemBox);
    MSFGFilterView = named(new FlexGridView(MSFGFilter, this), "MSFGFilter");
    body->addWidget(MSFGFilterView, 1);
    layout->addLayout(body, 1);

    cmdAddRow = named<QPushButton>(this, "cmdAddRow", "Add Row");
    cmdDelRow = named<QPushButton>(this, "cmdDelRow", "Del Row");
    cmdClearFilterGrid = named<QPushButton>(this, "cmdClearFilterGrid", "Clear Grid");
    cmdSave = named<QPushButton>(this, "cmdSave", "Save");
    cmdLoad = named<QPushButton>(this, "cmdLoad", "Load");
    const StandardCommands commands(this);
    cmdHelp = commands.make(StandardCommand::Help, "cmdHelp");
    cmdAbout = commands.make(StandardCommand::About, "cmdAbout", {.caption = "About, Disclaimer, (c)"});
    cmdHide = commands.make(StandardCommand::Hide, "cmdHide");
    // Cancel puts the rows back and hides the window; it stays loaded, for the evaluation reads it.
    cmdCancelThisModule = commands.make(StandardCommand::Cancel, "cmdCancelThisModule",
                                        {.action = [this] { cmdCancelThisModule_Click(); }});
    cmdCloseAll = commands.make(StandardCommand::CloseAll, "cmdCloseAll");
    auto* buttons = new QGridLayout;
    platform::buttonGrid(buttons, 0, 0, 5,
                         {cmdAddRow, cmdDelRow, cmdClearFilterGrid, cmdSave, cmdLoad, cmdHelp, cmdAbout,
                          cmdHide, cmdCancelThisModule, cmdCloseAll});
    layout->addLayout(buttons);
    lblFilterUserMessage = named(new QLabel("No Message", this), "lblFilterUserMessage");
    layout->addWidget(lblFilterUserMessage);

    MnuFGridRows = new QMenu(QStringLiteral("Rows"), this);
    MnuFGridRows->setObjectName("MnuFGridRows");
    MnuFGridRows->addAction(QStringLiteral("Add a Row"), this, [this] { AddFilterGridRow(); });
    MnuFGridRows->addAction(QStringLiteral("Delete a Row"), this, [this] { DeleteFilterGridRow(); });

    connect(lstFilterItemBox, &QListWidget::itemDoubleClicked, this, [this] { appendChosenTopic(); });
    connect(cmdAddRow, &QPushButton::clicked, this, [this] { AddFilterGridRow(); });
    connect(cmdDelRow, &QPushButton::clicked, this, [this] { cmdDelRow_Click(); });
    connect(cmdClearFilterGrid, &QPushButton::clicked, this, [this] { HeaderMSFGFilterCalculation(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { SaveFilterProfile(); });
    connect(cmdLoad, &QPushButton::clicked, this, [this] { LoadFilterProfile(); });
    connect(MSFGFilterView, &FlexGridView::cellClicked, this,
            [this](int row, int col) { gridLeftClick(row, col); });
    // Key presses reach the view, but mouse presses reach its viewport, so both are filtered.
    MSFGFilterView->installEventFilter(this);
    MSFGFilterView->viewport()->installEventFilter(this);

    // Load: the topic list, the header, then the three pick lists.
    lstFilterItemBox->addItems(evaluation::filterTopics());
    // The header is built before the pick lists so that their width comes from a header column.
    // When there is no current column, col() is below 0 and column 0 is used, and the width is
    // never less than 40 px.
    HeaderMSFGFilterCalculation();
    const auto pickList = [&](const char* name, const QStringList& items) {
        auto* box = named(new QComboBox(this), name);
        // Grid rows are made at least as tall as a combo box, so a list placed over a cell covers
        // it.
        MSFGFilterView->verticalHeader()->setMinimumSectionSize(box->sizeHint().height());
        box->hide();
        box->setFixedWidth(std::max(40, MSFGFilterView->columnWidth(std::max(0, MSFGFilter.col()))));
        box->addItems(items);
        return box;
    };
    cmbOnOff = pickList("cmbOnOff", evaluation::filterOnOffItems());
    cmbOperators = pickList("cmbOperators", evaluation::filterOperatorItems());
    cmbFilterValues = pickList("cmbFilterValues", evaluation::filterValueItems());
    // activated is sent only for a user's choice, so the setCurrentIndex in showCellText writes
    // nothing into the grid.
    connect(cmbOnOff, &QComboBox::activated, this, [this](int i) { chooseOnOff(cmbOnOff->itemText(i)); });
    connect(cmbOperators, &QComboBox::activated, this,
            [this](int i) { chooseOperator(cmbOperators->itemText(i)); });
}

void zzFrmFilter::FilterUserMessage(const QString& text) {
    lblFilterUserMessage->setText(text);
    emit messageShown(text);
}

void zzFrmFilter::HeaderMSFGFilterCalculation() {
    FilterUserMessage("Header for MSFGFilter calculation ...");
    // Only the header row remains, so Clear Grid uses this to drop every filter row.
    MSFGFilter.clear();
    MSFGFilter.setRows(1);
    const QFontMetrics metrics = fontMetrics();
    evaluator::applyHeaderDefinition(MSFGFilter, evaluation::filterHeaderDefinition(), &metrics);
    FilterUserMessage("Header for MSFGFilter calculation, completed");
}

void zzFrmFilter::appendChosenTopic() {
    const QListWidgetItem* item = lstFilterItemBox->currentItem();
    // With no current item, an empty topic is passed on.
    editor_.appendTopicRow(item ? item->text() : QString());
    noteInertRows();
}

void zzFrmFilter::AddFilterGridRow() {
    editor_.AddFilterGridRow();
}

void zzFrmFilter::DeleteFilterGridRow() {
    hidePickLists();
    // The editor decides whether to ask; the callback only shows the question and returns true for
    // Yes.
    editor_.DeleteFilterGridRow([](const QString& question) {
        return dialogs().messageBox(question, MsgButtons::YesNo, MsgIcon::None,
                                    QStringLiteral("Delete Row...")) == MsgAnswer::Yes;
    });
}

void zzFrmFilter::cmdDelRow_Click() {
    hidePickLists();
    // Beeps when the editor has no clicked row to remove.
    if (!editor_.removeClickedRow()) platform::beep();
}

void zzFrmFilter::SaveFilterProfile() {
    // The refusal is checked before any dialog: a non-empty text means the grid is not saved and
    // no file is asked for.
    if (const QString refusal = evaluation::filterProfileRefusal(MSFGFilter); !refusal.isEmpty()) {
        return refuse(*this, &zzFrmFilter::FilterUserMessage, "Not Saved. " + refusal);
    }
    FilterUserMessage("Export Log, select file to save data");
    const std::optional<QString> file = dialogs().saveFile({"Export Log, select file to save data",
                                                            "Select Setting Save File|*.csv",
                                                            platform::programFolder(),
                                                            {}});
    if (!file || file->isEmpty()) {
        FilterUserMessage("Not Saved");
        return;
    }
    // Save stays disabled during the write, so a second click cannot start another one.
    cmdSave->setEnabled(false);
    const bool saved = evaluation::saveFilterProfile(*file, MSFGFilter);
    cmdSave->setEnabled(true);
    FilterUserMessage(
        saved ? "Filter saved : " + *file
              : platform::writeFailureText("Filter not saved. Could not write : " + *file, *file));
    if (!saved) platform::beep();
}

void zzFrmFilter::LoadFilterProfile() {
    const std::optional<QString> file =
        dialogs().openFile({"Load filter data", "Filter|*.csv", platform::programFolder(), {}});
    if (!file || file->isEmpty())
        return refuse(*this, &zzFrmFilter::FilterUserMessage, QStringLiteral("Could not load data"));
    hidePickLists();
    if (!evaluation::loadFilterProfile(*file, MSFGFilter)) {
        return refuse(*this, &zzFrmFilter::FilterUserMessage, "File not found : " + *file);
    }
    FilterUserMessage("Filter loaded : " + *file);
    noteInertRows();
}

void zzFrmFilter::LoadFilterProfileAutomaticCalc() {
    LoadFilterProfileAutomaticCalc(QuintaroAnalysis::programAnalysis().BeforSignalEvaluatorFilterProfile);
}

void zzFrmFilter::LoadFilterProfileAutomaticCalc(const QString& profilePath) {
    hidePickLists();
    // The rows belong to the profile just read (a profile without a filter file has none), and so
    // does what Cancel brings back while the window is open.
    if (profilePath == QLatin1String("Specify") || profilePath.isEmpty()) {
        HeaderMSFGFilterCalculation();
        shownRows_ = MSFGFilter;
        FilterUserMessage("No filter file in the setting profile. Filter rows cleared");
        return;
    }
    if (!evaluation::loadFilterProfile(profilePath, MSFGFilter)) {
        HeaderMSFGFilterCalculation();
        shownRows_ = MSFGFilter;
        FilterUserMessage("File not found : " + profilePath);
        return;
    }
    shownRows_ = MSFGFilter;
    FilterUserMessage("Filter loaded : " + profilePath);
    noteInertRows();
}

void zzFrmFilter::noteInertRows() {
    // Only a non-empty note replaces the message, so the load message stays when there is no note.
    const QString note = evaluation::inertFilterRowsNote(MSFGFilter);
    if (!note.isEmpty()) FilterUserMessage(note);
}

void zzFrmFilter::hidePickLists() {
    cmbOnOff->hide();
    cmbOperators->hide();
    cmbFilterValues->hide();
}

void zzFrmFilter::placePickList(QComboBox* box) {
    // The cell is stored so that followCell can tell whether the list still belongs to the current
    // cell.
    pickRow_ = MSFGFilter.row();
    pickCol_ = MSFGFilter.col();
    const QRect cell = MSFGFilterView->visualRect(MSFGFilterView->model()->index(pickRow_, pickCol_));
    // The cell rectangle is mapped from the viewport into the window, because the lists are
    // children of the window, not of the grid.
    const QPoint topLeft = MSFGFilterView->viewport()->mapTo(this, cell.topLeft());
    box->setGeometry(topLeft.x(), topLeft.y(), cell.width(), box->sizeHint().height());
    showCellText(box);
    box->show();
    box->raise();
}

void zzFrmFilter::showCellText(QComboBox* box) {
    // The list shows the cell's text and nothing else: an empty cell or a text not in the list (typed,
    // or from a filter file) shows as it stands, not the item shown before, which the cell does not hold.
    const QString text = MSFGFilter.text(pickRow_, pickCol_);
    box->setPlaceholderText(text);
    // findText gives -1 for a text that is not in the list, which leaves no item selected, so the
    // placeholder shows the cell's own text. For example, a cell holding "x" shows "x", not the
    // item chosen before.
    box->setCurrentIndex(box->findText(text));
}

void zzFrmFilter::followCell() {
    QComboBox* open = nullptr;
    // Only the on/off and operator lists are checked; the last visible one of the two is followed.
    for (QComboBox* box : {cmbOnOff, cmbOperators})
        if (box->isVisible()) open = box;
    if (!open) return;
    // A list left over a cell that is no longer current would write its choice into no cell.
    if (MSFGFilter.row() != pickRow_ || MSFGFilter.col() != pickCol_ || pickRow_ >= MSFGFilter.rows())
        return hidePickLists();
    showCellText(open);
}

void zzFrmFilter::gridLeftClick(int row, int col) {
    editor_.rememberClick(row);
    hidePickLists();
    noteInertRows();
    editor_.enterCell(row, col);
    // Row 0 is the header: a click there still reaches the editor but opens no list.
    if (row < 1) return;
    if (col == evaluation::FilterOnOffColumn) placePickList(cmbOnOff);
    if (col == evaluation::FilterOperatorColumn) placePickList(cmbOperators);
}

void zzFrmFilter::gridRightPress(int row, int col, const QPoint& globalPos) {
    hidePickLists();
    editor_.rightPress(row, col);
    MnuFGridRows->popup(globalPos);
}

void zzFrmFilter::gridKey(int key, const QString& text) {
    editCell(key, text);
    // A pick list open over the cell shows what the key made of it.
    followCell();
}

void zzFrmFilter::editCell(int key, const QString& text) {
    switch (key) {
    case Qt::Key_Delete:
        editor_.keyDelete();
        return;
    case Qt::Key_Backspace:
        editor_.keyBackspace();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        editor_.MoveToNextFilterCell();
        // Scrolls so that the cell reached by Return stays in view.
        MSFGFilterView->scrollTo(MSFGFilterView->model()->index(MSFGFilter.row(), MSFGFilter.col()));
        return;
    case Qt::Key_Escape:
        editor_.keyEscape();
        return;
    default:
        // Each printable character is typed in turn, and each one the editor refuses beeps. Texts
        // with no printable character, such as that of an arrow key, change nothing.
        for (const QChar c : text)
            if (c.isPrint() && !editor_.typeChar(c)) platform::beep();
    }
}

void zzFrmFilter::chooseOnOff(const QString& item) {
    editor_.choosePick(evaluation::FilterOnOffColumn, item);
    cmbOnOff->hide();
    // Only an on/off choice is followed by the inert-rows note; an operator choice is not.
    noteInertRows();
}

void zzFrmFilter::chooseOperator(const QString& item) {
    editor_.choosePick(evaluation::FilterOperatorColumn, item);
    cmbOperators->hide();
}

void zzFrmFilter::cmdCancelThisModule_Click() {
    hidePickLists();
    // shownRows_ is empty until the first show or automatic load; in that case Cancel leaves the
    // grid as it is.
    if (shownRows_) MSFGFilter = *shownRows_;
    platform::hideAsClose(this);
}

void zzFrmFilter::showEvent(QShowEvent* event) {
    // The snapshot is taken on every show, so Cancel undoes only the edits made since the window
    // last appeared.
    shownRows_ = MSFGFilter;
    QWidget::showEvent(event);
}

bool zzFrmFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MSFGFilterView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        gridKey(key->key(), key->text());
        // Every key is handled and consumed here, so the view's own key navigation and editing
        // never run.
        return true;
    }
    if (watched == MSFGFilterView->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const QModelIndex index = MSFGFilterView->indexAt(mouse->position().toPoint());
            // A press outside any cell passes row -1 and column 0 to the editor; the menu opens
            // anyway.
            gridRightPress(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : 0,
                           mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
