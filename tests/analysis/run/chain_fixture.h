#pragma once
// A headless analysis window over a temporary folder of small price files, recording every status
// text and the state of each run of the chain as it starts.
#include "analysis/window/frm_zz_mainframe.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include "test_support.h"
#include <QDir>
#include <functional>
#include <vector>

// One day of a price file.
using Day = PriceBar;

// Weekdays from Monday 6 January 2020 on.
inline vb::DateSerial tradingDay(int n) {
    return nthWeekday(vb::dateSerial(2020, 1, 6), n);
}

inline QByteArray priceFileBytes(const std::vector<Day>& days, const char* symbol = "SYM") {
    return weekdayPriceFile(symbol, weekdaysFrom(tradingDay(1), static_cast<int>(days.size())),
                            [&days](int i) { return days[static_cast<size_t>(i - 1)]; });
}

// `count` days with closes rising by 1 from `firstClose`, each day's range 1 around its close.
inline std::vector<Day> risingDays(int count, double firstClose = 50, double volume = 1000) {
    std::vector<Day> days;
    for (int i = 0; i < count; ++i) {
        const double c = firstClose + i;
        days.push_back({c, c + 0.5, c - 0.5, c, volume});
    }
    return days;
}

class ChainTest : public ProgramFolderTest {
protected:
    ChainTest() {
        dataFolder = folder.path() + "/data";
        QDir().mkpath(dataFolder);
        mf = &Forms::get<frmZZMainframe>();
        mf->HistoricDataFolderVSQT = dataFolder + "/";
        relist();
        QObject::connect(mf, &frmZZMainframe::messageShown, [this](const QString& text) {
            shown << text;
            if (text == "Main Control calculation ...")
                starts.push_back({mf->aFileName, mf->LastFileFlag, mf->ManualPredictionDateValue,
                                  mf->ALPDNewestDataDateValidationFilterValue});
            if (onMessage) onMessage(text);
        });
    }
    ~ChainTest() override { Forms::destroyAll(); }

    // Writes a price file into the data folder and lists the folder again.
    void addFile(const QString& name, const std::vector<Day>& days) {
        writeAll(dataFolder + "/" + name, priceFileBytes(days));
        relist();
    }
    void relist() { mf->fileListerBox.setPath(dataFolder); }

    // Points the window at one file as the ticker box would.
    void selectFile(const QString& name) { mf->aFileName = name; }

    int completedRuns() const { return static_cast<int>(shown.count(completedText())); }
    static QString completedText() { return "Main Control calculation, Completed.\r\nSystem Ready."; }

    struct RunStart {
        QString fileName;
        int16_t lastFileFlag;
        vb::DateSerial manualPredictionDate;
        vb::DateSerial newestDataDate;
    };

    ScopedScriptedDialogs dialogs;
    QString dataFolder;
    frmZZMainframe* mf = nullptr;
    QStringList shown;
    std::vector<RunStart> starts;
    std::function<void(const QString&)> onMessage;
};
