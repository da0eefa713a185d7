#pragma once
// The stock information window: browses, searches and edits the table of company descriptions.
#include "viewers/stock_info/description_table.h"
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;

class frmPelmoraInfo : public QWidget {
    Q_OBJECT
public:
    frmPelmoraInfo();
    ~frmPelmoraInfo() override;

    static QString descriptionDataFilePath();

    // ---- public operations ----
    // The market viewer's hand-off: searches for a price file's name without its extension.
    void cmdOutSideStartSearch(const QString& RefSearchTicker);
    void LoadDescriptionData();
    int FindTickerRecord() const;
    void ShowDescriptionRecord(int i);
    void StoreDescriptionRecord(int i);
    bool SaveDescriptionData(const QString& path);

    void Search();
    void NewModel();
    void TickerSearchLabelClick();
    void UserMessage(const QString& text);
    // The status box's text as it was set (line ends included).
    const QString& userMessage() const { return userMessage_; }

    DescriptionTable table;

    // ---- controls ----
    QTabWidget* SSTab1 = nullptr;
    std::array<QLineEdit*, DescriptionTable::kFields> fields{};
    QLineEdit* txtCompanyName = nullptr;
    QLineEdit* txtTicker = nullptr;
    QLineEdit* txtSector = nullptr;
    QLineEdit* txtIndustryGroup = nullptr;
    QLineEdit* txtIndustry = nullptr;
    QLineEdit* txtSubIndustry = nullptr;
    QLineEdit* txtAssociatedIndex = nullptr;
    QLineEdit* txtAssociatedIndexSymbol = nullptr;
    QLineEdit* txtMainExchange = nullptr;
    QLineEdit* txtContryOfOrigin = nullptr;
    QLineEdit* txtTypeOfData = nullptr;
    QLineEdit* txtCurrency = nullptr;
    QLineEdit* txtSharesOutstanding = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QPushButton* cmdFirstData = nullptr;
    QPushButton* cmdLastData = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdNewModel = nullptr;
    QPushButton* cmdDeleteModel = nullptr;
    QLineEdit* txtSearchTicker = nullptr;
    QLabel* lblTickerSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPlainTextEdit* txtUserMessageVSI = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdAbout = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdCloseAll = nullptr;

private:
    void buildControls();
    bool showing_ = false;
    QString userMessage_;
};

namespace viewers {
// Loads (on first use) and shows the stock information window.
frmPelmoraInfo& showStockInfo();
} // namespace viewers
