#pragma once
// The random price-data generator window ("pelmoraDataGenerator"); its logic is RandomPriceData.
#include "common/standard_commands.h"
#include "platform/picture_box_widget.h"
#include "platform/run_guard.h"
#include "tools/data_generator/random_price_data.h"
#include <QString>
#include <QWidget>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class frmPelmoraDataGenerator : public QWidget, public StandardCommandButtons {
    Q_OBJECT
public:
    frmPelmoraDataGenerator();
    ~frmPelmoraDataGenerator() override;

    // Export with no day produced.
    static const QString kNothingToExport;

    // Held while a series is produced or exported: a second start is refused; Cancel, Close All
    // and the close box stop the run, and the window goes once it has returned.
    platform::RunGuard guard{this};

    RandomDataInputs inputs;
    RandomPriceData series;
    PictureBox priceBox{600, 300};
    PictureBox volumeBox{600, 120};

    // ---- handlers ----
    void cmdProduceData_Click();
    void cmdExport_Click();
    void cmdHelp_Click();
    void ShowInfoMessage(const QString& text);
    // Writes days first to last to the file; false when it could not be written.
    bool ExportRandomData(const QString& path, int first, int last, const QString& delimiter);

    // ---- controls ----
    QLineEdit* txtTotalDataPeriodesToProduce = nullptr;
    QLineEdit* txtStartOpenKPrice = nullptr;
    QLineEdit* txtMaximumProcentChangeGapFromLastCloseKtoOpenK = nullptr;
    QLineEdit* txtMaximumProcentChangeFromOpenKToHighK = nullptr;
    QLineEdit* txtMaximumProcentChangeFromOpenKToLowK = nullptr;
    QLineEdit* txtMaximumProcentChangeFromOpenKToCloseK = nullptr;
    QLineEdit* txtLowestPriceValueinRandomData = nullptr;
    QCheckBox* chkStopProcessIfNegativeNumberOccurs = nullptr;
    QLineEdit* txtStartDatumK = nullptr;
    QLineEdit* txtUpperVolumeBoundry = nullptr;
    QLineEdit* txtLowerVolumeBoundry = nullptr;
    QPlainTextEdit* txtUserMessage = nullptr;
    QProgressBar* pbProgressBar = nullptr;
    PictureBoxWidget* ScreenPrice = nullptr;
    PictureBoxWidget* ScreenVolume = nullptr;
    QPushButton* cmdProduceData = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdReverseData = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawScreens();
};

// Loads (hidden, the first time) and shows the generator without blocking; a hidden one comes back
// with its values and series.
void showDataGenerator();
