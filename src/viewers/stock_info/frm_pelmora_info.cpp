/*
 * Shows one DescriptionTable record at a time in thirteen line edits, with a scroll bar whose
 * value is the record number. The constructor builds the controls and then loads the table from
 * the description data file. The scroll bar, the first and last buttons, search and New Model all
 * show a record through ShowDescriptionRecord, and Save copies the edits back into the record
 * under the scroll bar and rewrites the whole file. Every status text goes through UserMessage,
 * which keeps a copy for userMessage().
 */
#include "viewers/stock_info/frm_pelmora_info.h"
#include "common/refusal.h"
#include "common/standard_commands.h"
#include "platform/button_grid.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A label that reports a click, as the "Ticker Search" label does.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), onClick_(std::move(onClick)) {}

protected:
    // The base class handles the press first; the callback runs after it on every press.
    void mousePressEvent(QMouseEvent* event) override {
        QLabel::mousePressEvent(event);
        if (onClick_) onClick_();
    }

private:
    std::function<void()> onClick_;
};

// Ties each record field to its caption, object name and member pointer, so one loop can build the
// edits and fill both the named members and the fields array.
struct FieldRow {
    const char* label;
    const char* name;
    QLineEdit* frmPelmoraInfo::*member;
};

// The order must match the record's field order: row i edits record field i, and row 1 is the
// ticker field that DescriptionTable::find compares.
const FieldRow kFieldRows[DescriptionTable::kFields] = {
    {"Company Name", "txtCompanyName", &frmPelmoraInfo::txtCompanyName},
    {"Ticker", "txtTicker", &frmPelmoraInfo::txtTicker},
    {"Sector", "txtSector", &frmPelmoraInfo::txtSector},
    {"Industry Group", "txtIndustryGroup", &frmPelmoraInfo::txtIndustryGroup},
    {"Industry", "txtIndustry", &frmPelmoraInfo::txtIndustry},
    {"Sub Industry", "txtSubIndustry", &frmPelmoraInfo::txtSubIndustry},
    {"Associated Index", "txtAssociatedIndex", &frmPelmoraInfo::txtAssociatedIndex},
    {"AssociatedIndexSymbol", "txtAssociatedIndexSymbol", &frmPelmoraInfo::txtAssociatedIndexSymbol},
    {"Main Exchange", "txtMainExchange", &frmPelmoraInfo::txtMainExchange},
    {"Country of Origin", "txtContryOfOrigin", &frmPelmoraInfo::txtContryOfOrigin},
    {"Type Of Data", "txtTypeOfData", &frmPelmoraInfo::txtTypeOfData},
    {"Currency", "txtCurrency", &frmPelmoraInfo::txtCurrency},
    {"Shares Outstanding", "txtSharesOutstanding", &frmPelmoraInfo::txtSharesOutstanding},
};

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip = {}) {
    auto* b = named(new QPushButton(caption, parent), name);
    // A tooltip is set only when one is given.
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

} // namespace

QString frmPelmoraInfo::descriptionDataFilePath() {
    return platform::programPath(QStringLiteral("\\DemoDescriptionData.csv"));
}

frmPelmoraInfo::frmPelmoraInfo() {
    setObjectName("frmPelmoraInfo");
    setWindowTitle("pelmoraInfo");
    // The controls must exist before loading, because loading fills the field edits and sets the
    // scroll bar's range.
    buildControls();
    LoadDescriptionData();
}

frmPelmoraInfo::~frmPelmoraInfo() = default;

void frmPelmoraInfo::buildControls() {
    auto* layout = new QVBoxLayout(this);
    SSTab1 = named(new QTabWidget(this), "SSTab1");
    layout->addWidget(SSTab1);

    auto* detailPage = new QWidget(SSTab1);
    auto* detailLayout = new QVBoxLayout(detailPage);
    auto* detailFrame = new QGroupBox(QStringLiteral("Detail Data"), detailPage);
    auto* form = new QFormLayout(detailFrame);
    for (int i = 0; i < DescriptionTable::kFields; ++i) {
        const FieldRow& row = kFieldRows[i];
        auto* box = named(new QLineEdit(detailFrame), row.name);
        // Stores the same edit in the member named by the row, next to its place in fields.
        this->*row.member = box;
        fields[static_cast<size_t>(i)] = box;
        form->addRow(QString::fromLatin1(row.label), box);
    }
    form->addRow(new QLabel(
        QStringLiteral("Comma Entries Prohibited, Data Separator ! Removed Automaticly With Saving Routine"),
        detailFrame));
    HScroll1 = named(new QScrollBar(Qt::Horizontal, detailFrame), "HScroll1");
    cmdFirstData = button(detailFrame, "cmdFirstData", QStringLiteral("|<"));
    cmdLastData = button(detailFrame, "cmdLastData", QStringLiteral(">|"));
    auto* scrollRow = new QHBoxLayout;
    scrollRow->addWidget(cmdFirstData);
    scrollRow->addWidget(HScroll1, 1);
    scrollRow->addWidget(cmdLastData);
    form->addRow(scrollRow);
    cmdSave = button(detailFrame, "cmdSave", QStringLiteral("Save"), QStringLiteral("Save database"));
    cmdNewModel = button(detailFrame, "cmdNewModel", QStringLiteral("New Model"),
                         QStringLiteral("Add a new data sentence"));
    cmdDeleteModel = button(detailFrame, "cmdDeleteModel", QStringLiteral("Delete Model"),
                            QStringLiteral("Delete this data sentence"));
    form->addRow(platform::buttonRow({cmdSave, cmdNewModel, cmdDeleteModel}));
    detailLayout->addWidget(detailFrame);
    SSTab1->addTab(detailPage, QStringLiteral("Detail Data"));

    auto* generalPage = new QWidget(SSTab1);
    auto* generalLayout = new QVBoxLayout(generalPage);
    auto* generalFrame = new QGroupBox(QStringLiteral("General Data"), generalPage);
    auto* generalFrameLayout = new QVBoxLayout(generalFrame);
    for (const char* caption : {"Last Data Date : 00.00.0000", "First Data Date : 00.00.0000",
                                "Total Files : 000000", "File Number : 000000", "Drive : ABCDEFG",
                                "File Path : ABCDEFG", "Data Periodes : 000000", "File : ABCDEFG"})
        generalFrameLayout->addWidget(new QLabel(QString::fromLatin1(caption), generalFrame));
    generalLayout->addWidget(generalFrame);
    SSTab1->addTab(generalPage, QStringLiteral("General Data"));

    auto* searchRow = new QHBoxLayout;
    // Clicking the label fills the search box with the clipboard text.
    lblTickerSearch =
        named(new ClickLabel(QStringLiteral("Ticker Search"), this, [this] { TickerSearchLabelClick(); }),
              "lblTickerSearch");
    txtSearchTicker = named(new QLineEdit(QStringLiteral("EnterTicker"), this), "txtSearchTicker");
    cmdSearch = button(this, "cmdSearch", QStringLiteral("Search"),
                       QStringLiteral("Search database according ticker"));
    searchRow->addWidget(lblTickerSearch);
    searchRow->addWidget(txtSearchTicker, 1);
    searchRow->addWidget(cmdSearch);
    layout->addLayout(searchRow);

    txtUserMessageVSI =
        named(new QPlainTextEdit(QStringLiteral("System Ready\r\n"), this), "txtUserMessageVSI");
    txtUserMessageVSI->setReadOnly(true);
    txtUserMessageVSI->setMaximumHeight(60);
    layout->addWidget(txtUserMessageVSI);

    const StandardCommands commands(this);
    cmdHelp = commands.make(StandardCommand::Help, "cmdHelp");
    cmdAbout = commands.make(StandardCommand::About, "cmdAbout");
    // Cancel closes the window (as its close box does) before it unloads it.
    cmdCancel = commands.make(StandardCommand::Cancel, "cmdCancel", {.before = [this] { close(); }});
    cmdCloseAll = commands.make(StandardCommand::CloseAll, "cmdCloseAll");
    layout->addLayout(platform::buttonRow({cmdHelp, cmdAbout, cmdCancel, cmdCloseAll}));

    connect(cmdSearch, &QPushButton::clicked, this, [this] { Search(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int value) {
        // showing_ is true while ShowDescriptionRecord moves the bar itself, so the valueChanged
        // that its setValue emits does not show the record a second time.
        if (!showing_) ShowDescriptionRecord(value);
    });
    connect(cmdFirstData, &QPushButton::clicked, this, [this] { ShowDescriptionRecord(1); });
    // With an empty table count is 0: the edits are cleared and the bar, whose minimum is 1, stays
    // at 1.
    connect(cmdLastData, &QPushButton::clicked, this, [this] { ShowDescriptionRecord(table.count()); });
    // Save writes into the record the bar is on, then rewrites the file.
    connect(cmdSave, &QPushButton::clicked, this, [this] { StoreDescriptionRecord(HScroll1->value()); });
    connect(cmdNewModel, &QPushButton::clicked, this, [this] { NewModel(); });
}

void frmPelmoraInfo::UserMessage(const QString& text) {
    // The copy keeps the exact text, line ends included, for userMessage().
    userMessage_ = text;
    txtUserMessageVSI->setPlainText(text);
}

void frmPelmoraInfo::LoadDescriptionData() {
    bool truncated = false;
    const platform::FileRead read = table.load(descriptionDataFilePath(), &truncated);
    // Each path below replaces this message with its own.
    UserMessage(QLatin1String("Data number loaded : ") + vb::cstr(table.count()));
    HScroll1->setMinimum(1);
    // The maximum stays at least 1, so the range 1..1 is valid when nothing was loaded.
    HScroll1->setMaximum(std::max(table.count(), 1));
    // On an empty table this shows the empty record, leaving every field blank.
    ShowDescriptionRecord(1);
    if (!read) {
        // A file over the size limit reports the reader's refusal text; every other failure is
        // reported as the file not being found.
        UserMessage(read.tooLarge()
                        ? read.refusal
                        : QLatin1String("Description Data File Not Found : ") + descriptionDataFilePath());
        return;
    }
    QString text =
        QLatin1String("Description Data loaded\r\nTotal Data lines loaded : ") + vb::cstr(table.count());
    // Tells the user that records beyond the last slot were left out.
    if (truncated)
        text += QLatin1String("\r\nOnly the first ") + vb::cstr(DescriptionTable::kSlots) +
                QLatin1String(" data lines were loaded");
    UserMessage(text);
}

int frmPelmoraInfo::FindTickerRecord() const {
    return table.find(txtSearchTicker->text());
}

void frmPelmoraInfo::ShowDescriptionRecord(int i) {
    // A number outside 1..count gives the empty record, so the edits are cleared.
    const DescriptionTable::Record& r = table.record(i);
    for (int f = 0; f < DescriptionTable::kFields; ++f)
        fields[static_cast<size_t>(f)]->setText(r[static_cast<size_t>(f)]);
    showing_ = true;
    // The scroll bar clamps i into its range, so 0 on an empty table leaves it at 1.
    HScroll1->setValue(i);
    showing_ = false;
}

void frmPelmoraInfo::StoreDescriptionRecord(int i) {
    // The button stays disabled until the write has finished.
    cmdSave->setEnabled(false);
    DescriptionTable::Record r;
    for (int f = 0; f < DescriptionTable::kFields; ++f)
        r[static_cast<size_t>(f)] = fields[static_cast<size_t>(f)]->text();
    // setRecord ignores a number outside 1..count; the file is then written from the table as it
    // stands.
    table.setRecord(i, r);
    const bool saved = SaveDescriptionData(descriptionDataFilePath());
    cmdSave->setEnabled(true);
    UserMessage(saved ? QStringLiteral("Description data saved")
                      : QLatin1String("Description data not saved, could not write : ") +
                            descriptionDataFilePath());
}

bool frmPelmoraInfo::SaveDescriptionData(const QString& path) {
    return table.save(path);
}

void frmPelmoraInfo::Search() {
    const int found = FindTickerRecord();
    // find returns -1 when no ticker matches.
    if (found >= 1) {
        ShowDescriptionRecord(found);
        return;
    }
    // Hands the not-found text to refuse, with UserMessage as the way to show it.
    refuse(*this, &frmPelmoraInfo::UserMessage, QStringLiteral("No data found - System ready."));
}

void frmPelmoraInfo::NewModel() {
    // addRecord fails only when all kSlots records are taken.
    if (!table.addRecord()) {
        UserMessage(QLatin1String("No more data lines possible, the table holds ") +
                    vb::cstr(DescriptionTable::kSlots));
        return;
    }
    // After addRecord the new record is number count; the maximum is raised first so that moving
    // the bar to it is not clamped.
    HScroll1->setMaximum(table.count());
    ShowDescriptionRecord(table.count());
}

void frmPelmoraInfo::TickerSearchLabelClick() {
    txtSearchTicker->setText(platform::clipboardText());
}

void frmPelmoraInfo::cmdOutSideStartSearch(const QString& RefSearchTicker) {
    // Drops the last four characters, so "ABCD.TXT" searches for "ABCD"; a name of four characters
    // or fewer searches for an empty ticker.
    txtSearchTicker->setText(RefSearchTicker.left(std::max<qsizetype>(RefSearchTicker.size() - 4, 0)));
    Search();
}

namespace viewers {
frmPelmoraInfo& showStockInfo() {
    // Forms::get hands back the window, which is then shown and raised above other windows.
    auto& w = Forms::get<frmPelmoraInfo>();
    w.show();
    w.raise();
    return w;
}
} // namespace viewers
