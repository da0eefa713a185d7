#pragma once
// A market viewer over a temporary data folder, with scripted dialogs and the launcher's beep
// switches put back afterwards.
#include "common/launcher_services.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "test_support.h"
#include "viewers/market_viewer/market_viewer.h"
#include <QByteArray>
#include <QDir>
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// One price-file line: symbol, interval, date, open, high, low, close, volume and a last item.
inline QByteArray priceLine(int date, double open, double high, double low, double close, double volume) {
    return "ACME,D," + QByteArray::number(date) + "," + QByteArray::number(open) + "," +
           QByteArray::number(high) + "," + QByteArray::number(low) + "," + QByteArray::number(close) + "," +
           QByteArray::number(volume) + ",0\r\n";
}

// n records on consecutive days from 1 January 2001 (the day of the month may run past the month's
// end only for files longer than 28 days, which then use days 1 to 28 of month after month).
inline QByteArray priceFile(int n, double firstClose = 100, double step = 1, double volume = 1000) {
    QByteArray out;
    for (int i = 1; i <= n; ++i) {
        const int month = (i - 1) / 28, day = (i - 1) % 28 + 1;
        const int date = (2001 + month / 12) * 10000 + (month % 12 + 1) * 100 + day;
        const double close = firstClose + (i - 1) * step;
        out += priceLine(date, close, close + 1, close - 1, close, volume);
    }
    return out;
}

class MarketViewerTest : public ::testing::Test {
protected:
    MarketViewerTest() : beep_(launcherServices().BeepOnOff), errorBeep_(launcherServices().ErrorBeepOnOff) {
        QDir(program.path()).mkdir("data");
        platform::resetBeepCount();
        viewer.pump = [this] {
            ++pumps;
            if (onPump) onPump(pumps);
        };
        viewer.openQuickChart = [this](const QString& path) { quickChartPaths << path; };
        viewer.openStockInfo = [this](const QString& name) { stockInfoNames << name; };
    }
    ~MarketViewerTest() override {
        Forms::destroyAll();
        launcherServices().BeepOnOff = beep_;
        launcherServices().ErrorBeepOnOff = errorBeep_;
    }

    QString file(const QString& name) const { return program.file(name); }
    QString dataFolder() const { return program.path() + "/data/"; }
    QString dataFile(const QString& name) const { return dataFolder() + name; }
    void write(const QString& name, const QByteArray& bytes) { writeAll(dataFile(name), bytes); }
    // Points the viewer at the data folder, as Select Path does.
    void useDataFolder() {
        viewer.settings.historicDataFolder = dataFolder();
        viewer.fileList.setPattern(viewer.settings.fileExtension);
        viewer.fileList.setPath(dataFolder());
    }
    QStringList column(int col) const {
        QStringList texts;
        for (int r = 1; r < viewer.grid.rows(); ++r)
            texts << viewer.grid.text(r, col);
        return texts;
    }

    TempProgramFolder program;
    ScopedScriptedDialogs script;
    MarketViewer viewer;
    int pumps = 0;
    std::function<void(int)> onPump;
    QStringList quickChartPaths;
    QStringList stockInfoNames;

private:
    int16_t beep_;
    int16_t errorBeep_;
};
