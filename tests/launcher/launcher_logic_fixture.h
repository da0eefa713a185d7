#pragma once
// The launcher's plain logic in tests: its own message log and launcher services, a recorded
// launcher window, and one trace of what happened in order: "CC: " log lines (without their
// number), "UM: " status texts and the window's calls.
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "launcher/launcher_host.h"
#include "launcher/launcher_settings.h"
#include "launcher/launcher_state.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "scripted_about_boxes.h"
#include "test_support.h"
#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

// Sets the download range: the start and the end date as day, month and year.
inline void setDownloadRange(LauncherSettings& s, int16_t startDay, int16_t startMonth, int16_t startYear,
                             int16_t endDay, int16_t endMonth, int16_t endYear) {
    s.StartDay = startDay;
    s.StartMonth = startMonth;
    s.StartYear = startYear;
    s.EndDay = endDay;
    s.EndMonth = endMonth;
    s.EndYear = endYear;
}

// Creates the three download folders (raw, modified, historic) under `root` and points the
// settings at them, with the extension ".csv".
inline void useDownloadFolders(LauncherSettings& s, const QString& root) {
    for (const char* sub : {"original", "modified", "historic"})
        QDir().mkpath(root + "/" + sub);
    s.OriginalDownLoadPath = root + "/original/";
    s.ModifedOriginalDownloadPath = root + "/modified/";
    s.HistoricDataFolder = root + "/historic/";
    s.FileExtension = ".csv";
}

class RecordingLauncherWindow : public LauncherHost {
public:
    explicit RecordingLauncherWindow(QStringList& trace) : trace_(trace) {}
    void showServiceWindow() override { trace_ << "show frmCC"; }
    void unloadServiceWindow() override { trace_ << "unload frmCC"; }
    void ApplySettingsToControls() override { trace_ << "apply"; }
    void showSettingProfilePath(const QString& text) override { trace_ << "profile box " + text; }
    void symbolListChanged() override { trace_ << "list shown"; }
    void prepareStartUpControls() override { trace_ << "start-up controls"; }
    void showLauncher() override { trace_ << "show launcher"; }
    void downloadAllSelectedSymbols() override { trace_ << "download"; }
    void showLastDownload() override { trace_ << "view " + launcherState().lastDownloadCaption; }
    void showTimeOutInSecounds() override {
        trace_ << "time-out box " + QString::number(launcherSettings().TimeOutInSecounds);
    }
    void showProgress(const QString& caption, double) override { trace_ << caption; }

private:
    QStringList& trace_;
};

// Records every line the message log receives, also those of a log that empties itself.
class RecordingLogView : public CCMessageLogView {
public:
    RecordingLogView(CentralCalculation& cc, QStringList& trace) : cc_(cc), trace_(trace) {}
    void logViewChanged() override {
        const QString& text = cc_.logText();
        if (!text.endsWith("\r\n")) return;
        const QString chopped = text.chopped(2);
        const QString line = chopped.mid(chopped.lastIndexOf("\r\n") + 1).trimmed();
        if (line == lastLine_ || !line.contains(": ")) return;
        lastLine_ = line;
        trace_ << "CC: " + line.mid(line.indexOf(": ") + 2);
    }
    bool logViewUnloaded() const override { return false; }

private:
    CentralCalculation& cc_;
    QStringList& trace_;
    QString lastLine_;
};

// Saves the launcher's settings and state around each test; gives each test a fresh program
// folder, scripted dialogs, a reset beep counter and its own services.
class LauncherLogicTest : public ::testing::Test {
protected:
    LauncherLogicTest() : savedSettings_(launcherSettings()), savedState_(launcherState()) {
        platform::resetBeepCount();
        cc.attachView(&logView);
        services.setUserMessageListener([this](const QString& text) { trace << "UM: " + text; });
    }
    ~LauncherLogicTest() override {
        cc.detachView(&logView);
        launcherSettings() = savedSettings_;
        launcherState() = savedState_;
    }
    QString file(const QString& name) const { return folder.file(name); }

    QStringList withPrefix(const QString& prefix) const {
        QStringList out;
        for (const QString& t : trace)
            if (t.startsWith(prefix)) out << t.mid(prefix.size());
        return out;
    }
    QStringList statuses() const { return withPrefix("UM: "); }
    QStringList ccMessages() const { return withPrefix("CC: "); }
    QString lastStatus() const { return services.userMessage(); }
    int count(const QString& entry) const { return static_cast<int>(trace.count(entry)); }
    int indexOf(const QString& entry) const { return static_cast<int>(trace.indexOf(entry)); }

    TempProgramFolder folder;
    ScopedScriptedDialogs script;
    ScopedScriptedAboutBoxes aboutBoxes;
    QStringList trace;
    CentralCalculation cc;
    LauncherServices services{cc};
    RecordingLauncherWindow window{trace};
    RecordingLogView logView{cc, trace};
    LauncherContext ctx{cc, services, window};

private:
    LauncherSettings savedSettings_;
    LauncherState savedState_;
};
