/*
 * Builds the MetaStock converter window: a source group with a folder line, a pattern box and a
 * file list, a destination group with its own path line, a Convert and Stop row with a progress
 * bar, a status label and the standard command row. Before the constructor returns it reports in a
 * message box that the module does not work yet. showMetaStockWindow gets the window from
 * Forms::get and brings it forward.
 */
#include "viewers/word_pad/frm_pelmora_meta_stock.h"
#include "common/standard_commands.h"
#include "platform/button_grid.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/named.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The suite's two contact addresses.
const QString kSupportAddress = QStringLiteral("support@pelmora.example");
const QString kInfoAddress = QStringLiteral("info@pelmora.example");
} // namespace

// Joins the not-working text with both contact addresses declared above.
QString frmPelmoraMetaStock::notWorkingMessage() {
    return "This module is not working yet. For more information contact us " + kSupportAddress + " or " +
           kInfoAddress;
}

frmPelmoraMetaStock::frmPelmoraMetaStock() {
    setObjectName(QStringLiteral("frmPelmoraMetaStock"));
    setWindowTitle(QStringLiteral("pelmora MetaStock"));
    auto* layout = new QVBoxLayout(this);

    // Source and destination: shown, without actions.
    frameSourceData = named(new QGroupBox(QStringLiteral("Source"), this), "frameSourceData");
    auto* source = new QGridLayout(frameSourceData);
    lbltxtHistoricDataFolder =
        named(new QLabel(QStringLiteral("Historic Data"), frameSourceData), "lbltxtHistoricDataFolder");
    txtHistoricDataFolder =
        named(new QLineEdit(QStringLiteral("Set"), frameSourceData), "txtHistoricDataFolder");
    cmdSetHistoricDataFolder =
        named(new QPushButton(QStringLiteral("Select Path"), frameSourceData), "cmdSetHistoricDataFolder");
    Label25 = named(new QLabel(QStringLiteral("Pattern"), frameSourceData), "Label25");
    cboPatternFLBPortfolio = named(new QComboBox(frameSourceData), "cboPatternFLBPortfolio");
    // An editable combo box can show the edit text "Set" while it holds no items.
    cboPatternFLBPortfolio->setEditable(true);
    cboPatternFLBPortfolio->setEditText(QStringLiteral("Set"));
    flbAccounts = named(new QListWidget(frameSourceData), "flbAccounts");
    source->addWidget(lbltxtHistoricDataFolder, 0, 0);
    source->addWidget(txtHistoricDataFolder, 0, 1);
    source->addWidget(cmdSetHistoricDataFolder, 0, 2);
    source->addWidget(Label25, 1, 0);
    source->addWidget(cboPatternFLBPortfolio, 1, 1, 1, 2);
    // The file list spans all three grid columns under the folder and pattern rows.
    source->addWidget(flbAccounts, 2, 0, 1, 3);
    // Stretch 1 gives any extra window height to the source group and so to its file list.
    layout->addWidget(frameSourceData, 1);

    FrameDestination = named(new QGroupBox(QStringLiteral("Destination"), this), "FrameDestination");
    auto* destination = new QHBoxLayout(FrameDestination);
    Label1 = named(new QLabel(QStringLiteral("Meta Stock"), FrameDestination), "Label1");
    Text1 = named(new QLineEdit(QStringLiteral("Set"), FrameDestination), "Text1");
    Command1 = named(new QPushButton(QStringLiteral("Select Path"), FrameDestination), "Command1");
    destination->addWidget(Label1);
    destination->addWidget(Text1, 1);
    destination->addWidget(Command1);
    layout->addWidget(FrameDestination);

    auto* run = new QHBoxLayout;
    cmdConvert = named(new QPushButton(QStringLiteral("Convert"), this), "cmdConvert");
    cmdStopProcess = named(new QPushButton(QStringLiteral("Stop Process"), this), "cmdStopProcess");
    pbProgressBarVMV = named(new QProgressBar(this), "pbProgressBarVMV");
    // The bar runs from 0 to 100 and starts empty.
    pbProgressBarVMV->setRange(0, 100);
    pbProgressBarVMV->setValue(0);
    run->addWidget(cmdConvert);
    run->addWidget(cmdStopProcess);
    run->addWidget(pbProgressBarVMV, 1);
    layout->addLayout(run);
    lblUserMessageConverterModule =
        named(new QLabel(QStringLiteral("No Message - System Ready"), this), "lblUserMessageConverterModule");
    layout->addWidget(lblUserMessageConverterModule);

    const StandardCommands commands(this);
    cmdHelp = commands.make(StandardCommand::Help, "cmdHelp");
    cmdAboutVC = commands.make(StandardCommand::About, "cmdAboutVC");
    // cmdExit is the standard Cancel command under its own object name, with no extra step before
    // it.
    cmdExit = commands.make(StandardCommand::Cancel, "cmdExit");
    cmdCloseAll = commands.make(StandardCommand::CloseAll, "cmdCloseAll");
    layout->addLayout(platform::buttonRow({cmdHelp, cmdAboutVC, cmdExit, cmdCloseAll}));

    // Load.
    dialogs().messageBox(notWorkingMessage(), MsgButtons::OkOnly);
}

// If Forms::get constructs the window here, its not-working message box appears before show();
// activateWindow then gives the window keyboard focus as well as raising it.
void showMetaStockWindow() {
    frmPelmoraMetaStock& window = Forms::get<frmPelmoraMetaStock>();
    window.show();
    window.raise();
    window.activateWindow();
}
