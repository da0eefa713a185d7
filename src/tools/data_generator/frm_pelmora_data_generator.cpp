/*
 * Builds the random price-data generator window and ties its boxes to a RandomDataInputs record
 * that RandomPriceData reads. The constructor lays out one labelled box per table row, fills each
 * box with the default inputs, and only then connects edits back, so typing updates inputs but the
 * initial fill does not go through the handlers. Produce Data fills the series and redraws both
 * picture boxes. Export writes the produced days to a file the user chooses. Both run under the
 * window's RunGuard and check for a stop after each step that lets events through.
 */
#include "tools/data_generator/frm_pelmora_data_generator.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "platform/button_grid.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/frame_actions.h"
#include "platform/named.h"
#include "platform/picture_box_widget.h"
#include "platform/system.h"
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

namespace {
// Pairs a box member of the window with the input field it edits, so the layout loop and the load
// loop walk one table instead of naming each box twice.
struct NumberBox {
    QLineEdit* frmPelmoraDataGenerator::*box;
    double RandomDataInputs::*value;
    const char* name;
    const char* caption;
};

// The order of this table is the order of the rows on the form, top to bottom, with each caption
// in column 0 and its box in column 1.
const NumberBox kNumberBoxes[] = {
    {&frmPelmoraDataGenerator::txtTotalDataPeriodesToProduce, &RandomDataInputs::TotalDataPeriodesToProduce,
     "txtTotalDataPeriodesToProduce", "Total data periodes to produce"},
    {&frmPelmoraDataGenerator::txtStartOpenKPrice, &RandomDataInputs::StartOpenKPrice, "txtStartOpenKPrice",
     "Start OpenK price"},
    {&frmPelmoraDataGenerator::txtMaximumProcentChangeGapFromLastCloseKtoOpenK,
     &RandomDataInputs::MaximumProcentChangeGapFromLastCloseKtoOpenK,
     "txtMaximumProcentChangeGapFromLastCloseKtoOpenK",
     "Maximum procent change gap from last CloseK to OpenK"},
    {&frmPelmoraDataGenerator::txtMaximumProcentChangeFromOpenKToHighK,
     &RandomDataInputs::MaximumProcentChangeFromOpenKToHighK, "txtMaximumProcentChangeFromOpenKToHighK",
     "Maximum procent change from OpenK to HighK"},
    {&frmPelmoraDataGenerator::txtMaximumProcentChangeFromOpenKToLowK,
     &RandomDataInputs::MaximumProcentChangeFromOpenKToLowK, "txtMaximumProcentChangeFromOpenKToLowK",
     "Maximum procent change from OpenK to LowK"},
    {&frmPelmoraDataGenerator::txtMaximumProcentChangeFromOpenKToCloseK,
     &RandomDataInputs::MaximumProcentChangeFromOpenKToCloseK, "txtMaximumProcentChangeFromOpenKToCloseK",
     "Maximum procent change from OpenK to CloseK"},
    {&frmPelmoraDataGenerator::txtLowestPriceValueinRandomData,
     &RandomDataInputs::LowestPriceValueinRandomData, "txtLowestPriceValueinRandomData",
     "Lowest price value in random data allowed"},
    {&frmPelmoraDataGenerator::txtUpperVolumeBoundry, &RandomDataInputs::UpperVolumeBoundry,
     "txtUpperVolumeBoundry", "Upper Volume Boundry"},
    {&frmPelmoraDataGenerator::txtLowerVolumeBoundry, &RandomDataInputs::LowerVolumeBoundry,
     "txtLowerVolumeBoundry", "Lower Volume Boundry"},
};

const char* const kInfoStart = "Info screen.\r\nShows progress of task and help topics.\r\n";
} // namespace

const QString frmPelmoraDataGenerator::kNothingToExport =
    QStringLiteral("Nothing Exported. No data produced to export: click Produce Data first.");

frmPelmoraDataGenerator::frmPelmoraDataGenerator() {
    setObjectName(QStringLiteral("frmPelmoraDataGenerator"));
    setWindowTitle(QStringLiteral("pelmoraDataGenerator"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    for (const NumberBox& nb : kNumberBoxes) {
        // The box is created by name and stored through the member pointer, so the load loop below
        // can reach the same widget as this->*nb.box.
        this->*nb.box = named<QLineEdit>(this, nb.name);
        grid->addWidget(new QLabel(QString::fromLatin1(nb.caption), this), row, 0);
        grid->addWidget(this->*nb.box, row++, 1);
    }
    txtTotalDataPeriodesToProduce->setToolTip(QStringLiteral(
        "Enter the total data periodes to generate. Example, 225 are about one trading year, 2250 about ten "
        "trading years. Maximum value is 50000, note that the screen may not display high number of "
        "generated "
        "data, save anyway and examine in a Spreadsheet tool."));
    txtStartDatumK = named<QLineEdit>(this, "txtStartDatumK");
    txtStartDatumK->setToolTip(QStringLiteral(
        "Start DateK from which the random prices are labled with a date. Saturdays and Sundays are not "
        "exclueded."));
    grid->addWidget(new QLabel(QStringLiteral("Start DateK"), this), row, 0);
    grid->addWidget(txtStartDatumK, row++, 1);
    chkStopProcessIfNegativeNumberOccurs =
        named<QCheckBox>(this, "chkStopProcessIfNegativeNumberOccurs", "Stop process if penetrating");
    grid->addWidget(chkStopProcessIfNegativeNumberOccurs, row++, 0, 1, 2);

    txtUserMessage = named<QPlainTextEdit>(this, "txtUserMessage");
    // Read-only, so the info box changes only from code: ShowInfoMessage, the start text and the
    // click that empties it.
    txtUserMessage->setReadOnly(true);
    txtUserMessage->setPlainText(QString::fromLatin1(kInfoStart));
    pbProgressBar = named<QProgressBar>(this, "pbProgressBar");
    pbProgressBar->setRange(0, 100);
    grid->addWidget(txtUserMessage, row++, 0, 1, 2);
    grid->addWidget(pbProgressBar, row++, 0, 1, 2);

    // drawScreens draws into priceBox and volumeBox and then calls update() on these two widgets.
    ScreenPrice = named(new PictureBoxWidget(priceBox, this), "ScreenPrice");
    ScreenVolume = named(new PictureBoxWidget(volumeBox, this), "ScreenVolume");
    // Both screens sit right of the inputs, in columns 2 to 5. At this point row is 13 (nine
    // number boxes, the date, the check box, the info box and the bar), so price takes rows 0 to 6
    // (13 / 2 + 1 = 7 rows) and volume takes rows 7 to 12 (13 - 6 - 1 = 6 rows).
    grid->addWidget(ScreenPrice, 0, 2, row / 2 + 1, 4);
    grid->addWidget(ScreenVolume, row / 2 + 1, 2, row - row / 2 - 1, 4);

    cmdProduceData = named<QPushButton>(this, "cmdProduceData", "Produce Data");
    cmdExport = named<QPushButton>(this, "cmdExport", "Export");
    cmdReverseData = named<QPushButton>(this, "cmdReverseData", "Reverse Data ");
    cmdReverseData->setToolTip(
        QStringLiteral("Mirrors the x axis. The newest data will be the oldest and vica versa."));
    const StandardCommands commands(this);
    cmdHide = commands.make(StandardCommand::Hide, "cmdHide");
    cmdCancelThisModule = commands.make(StandardCommand::Cancel, "cmdCancelThisModule");
    cmdCloseAll = commands.make(StandardCommand::CloseAll, "cmdCloseAll");
    // The help text shows whether or not a help window is installed.
    cmdHelp = commands.make(StandardCommand::Help, "cmdHelp", {.action = [this] { cmdHelp_Click(); }});
    cmdAbout = commands.make(StandardCommand::About, "cmdAbout");
    platform::buttonGrid(grid, row + 1, 2, 4,
                         {cmdProduceData, cmdExport, cmdReverseData, cmdHide, cmdCancelThisModule,
                          cmdCloseAll, cmdHelp, cmdAbout});

    // Load: the boxes' design texts are the defaults; the start date is today less 3600 days.
    inputs = RandomDataInputs{};
    inputs.StartDatumK = vb::today() - 3600;
    for (const NumberBox& nb : kNumberBoxes) {
        (this->*nb.box)->setText(vb::cstr(inputs.*nb.value));
        double RandomDataInputs::*value = nb.value;
        // Text that is not numeric is ignored, so inputs keeps the last numeric value. For
        // example, clearing a box leaves the old number in inputs while the box shows nothing.
        connect(this->*nb.box, &QLineEdit::textChanged, this, [this, value](const QString& text) {
            if (vb::isNumeric(text)) inputs.*value = vb::val(text);
        });
    }
    txtStartDatumK->setText(vb::dateText(inputs.StartDatumK));
    // Only text that parses as a date changes StartDatumK, and it is floored to a whole day so any
    // time part is dropped.
    connect(txtStartDatumK, &QLineEdit::textChanged, this, [this](const QString& text) {
        bool ok = false;
        const vb::DateSerial d = vb::dateValue(text, &ok);
        if (ok) inputs.StartDatumK = std::floor(d);
    });
    // clicked reports user clicks only. The flag is stored as 1 or 0 because Produce tests it with
    // == 1.
    connect(chkStopProcessIfNegativeNumberOccurs, &QCheckBox::clicked, this,
            [this](bool on) { inputs.StopProcessIfNegativeNumberOccurs = on ? 1 : 0; });

    connect(cmdProduceData, &QPushButton::clicked, this, &frmPelmoraDataGenerator::cmdProduceData_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmPelmoraDataGenerator::cmdExport_Click);
    // A resize of either screen redraws both from the series already held, without producing
    // again.
    connect(ScreenPrice, &PictureBoxWidget::resized, this, &frmPelmoraDataGenerator::drawScreens);
    connect(ScreenVolume, &PictureBoxWidget::resized, this, &frmPelmoraDataGenerator::drawScreens);
    // The filter sits on the viewport because mouse presses on a scroll area reach its viewport,
    // not the text edit itself.
    txtUserMessage->viewport()->installEventFilter(this);
}

bool frmPelmoraDataGenerator::eventFilter(QObject* watched, QEvent* event) {
    // A click into the info box empties it.
    if (watched == txtUserMessage->viewport() && event->type() == QEvent::MouseButtonPress)
        txtUserMessage->clear();
    // The press is still passed on, so the box empties and the click also reaches the text box as
    // usual.
    return QWidget::eventFilter(watched, event);
}

frmPelmoraDataGenerator::~frmPelmoraDataGenerator() = default;

// Replaces the info text instead of appending, then lets events run so the message paints before
// long work. This also lets Cancel or the close box act, which is why callers test
// guard.stopRequested() afterwards.
void frmPelmoraDataGenerator::ShowInfoMessage(const QString& text) {
    txtUserMessage->setPlainText(text);
    platform::pumpEvents();
}

// Redraws both screens in full. The price scale uses the requested day count from inputs, not the
// days actually stored, so a series cut short by the stop test is drawn on the wider scale.
void frmPelmoraDataGenerator::drawScreens() {
    priceBox.cls();
    series.DrawPriceScreen(priceBox, inputs.TotalDataPeriodesToProduce);
    volumeBox.cls();
    series.DrawVolumeScreen(volumeBox);
    ScreenPrice->update();
    ScreenVolume->update();
}

void frmPelmoraDataGenerator::cmdProduceData_Click() {
    // When the guard is already held the scope does not take it and the click returns at once, so
    // a second start during a run does nothing.
    const platform::RunGuard::Scope run(guard);
    if (!run) return;
    // Written as a negated less-or-equal so that a NaN count is refused as well as a count that is
    // too large.
    if (!(inputs.TotalDataPeriodesToProduce <= RandomPriceData::kMaxDays))
        return refuse(*this, &frmPelmoraDataGenerator::ShowInfoMessage,
                      QStringLiteral("Maximum value is 50000. Enter fewer data periodes to produce."),
                      launcherServices().ErrorBeepOnOff);
    ShowInfoMessage(QStringLiteral("Producing random data calculation ..."));
    // The message lets events through: a window on its way out keeps the series it had.
    if (guard.stopRequested()) return;
    // Produce clears the old series first, then fills it day by day, calling the lambda after each
    // stored day to move the bar.
    series.Produce(inputs, [this](int percent) { pbProgressBar->setValue(percent); });
    drawScreens();
    ShowInfoMessage(QStringLiteral("Producing random data calculation, completed"));
}

void frmPelmoraDataGenerator::cmdExport_Click() {
    const platform::RunGuard::Scope run(guard);
    if (!run) return;
    // A series without a day (none produced, or the stop test ended it on its first day) would be
    // written as an empty file: no file is asked for.
    if (series.RandomPeriodenCounter < 1)
        return refuse(*this, &frmPelmoraDataGenerator::ShowInfoMessage, kNothingToExport,
                      launcherServices().ErrorBeepOnOff);
    // The dialog leaves the chosen file in path; an empty path ends the export without writing
    // anything.
    CentralCalculation& cc = centralCalculation();
    QString path;
    cc.DialogBoxMainControl(cc.dlgDialogBox(), true, QStringLiteral("Could not save data"),
                            QStringLiteral("Save data to file"), QString(),
                            QStringLiteral("Random Stock Data|*.csv"), QStringLiteral("ShowSave"), path);
    // The dialog lets events through too, so a stop requested while it was open ends the export
    // before any file is written.
    if (path.isEmpty() || guard.stopRequested()) return;
    // Exports days 1 to RandomPeriodenCounter, which are exactly the days stored, separated by
    // commas.
    if (!ExportRandomData(path, 1, static_cast<int>(series.RandomPeriodenCounter), QStringLiteral(",")))
        refuse(*this, &frmPelmoraDataGenerator::ShowInfoMessage,
               QStringLiteral("Could not save data : ") + path, launcherServices().ErrorBeepOnOff);
}

bool frmPelmoraDataGenerator::ExportRandomData(const QString& path, int first, int last,
                                               const QString& delimiter) {
    // The whole file is written at once through a temporary file, so an export never leaves a cut file.
    const bool ok = platform::writeLinesAtomic(path, series.ExportLines(first, last, delimiter));
    // The bar is set to 100 on success and reset to 0 on failure; it shows no progress while the
    // file is written.
    pbProgressBar->setValue(ok ? 100 : 0);
    return ok;
}

void frmPelmoraDataGenerator::cmdHelp_Click() {
    // The message replaces whatever the info box held and is padded with eight line breaks.
    ShowInfoMessage(QStringLiteral("Use to produce random historical price series.\r\n"
                                   "Use the random historical price series to test trading systems.") +
                    QString(QStringLiteral("\r\n")).repeated(8));
    // The help window opens only when the frame has installed a help action.
    if (platform::frameActions().help) platform::frameActions().help();
}

void showDataGenerator() {
    auto& w = Forms::get<frmPelmoraDataGenerator>();
    w.show();
    // raise() brings a window that is already open to the front of the others.
    w.raise();
}
