#pragma once
// A converter engine of its own per test: its settings at their defaults, its own service objects,
// scripted dialogs, and every status text recorded.
#include "common/central_calculation.h"
#include "common/deletion_guard.h"
#include "common/launcher_services.h"
#include "platform/dialogs.h"
#include "test_support.h"
#include "tools/converter/converter_engine.h"
#include <QDir>
#include <QFile>
#include <QStringList>
#include <map>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A symbol list of the launcher, as the converter sees it.
class FakeSymbolList : public ConverterSymbolList {
public:
    std::vector<std::pair<QString, bool>> entries;
    int current = -1;
    int count() const override { return static_cast<int>(entries.size()); }
    QString text(int i) const override { return entries[static_cast<size_t>(i)].first; }
    bool selected(int i) const override { return entries[static_cast<size_t>(i)].second; }
    void setCurrentIndex(int i) override { current = i; }
};

class ConverterFixture : public ProgramFolderTest {
protected:
    CentralCalculation cc;
    LauncherServices services{cc};
    ConverterSettings settings;
    ConverterEngine engine{settings, cc, services};
    ScopedScriptedDialogs dialogs;
    FakeSymbolList symbols;
    QStringList status;
    QTemporaryDir work;  // the user's folders, outside the program folder
    QStringList trashed; // what the deleting tools moved to the desktop's trash

    ConverterFixture() {
        settings.setDefaults();
        engine.statusListener = [this](const QString& t) { status << t; };
        engine.trashFile = [this](const platform::TrashEntry& e) {
            trashed << e.path;
            return trashByUnlinking(e);
        };
        setConverterSymbolList(&symbols);
    }
    ~ConverterFixture() override {
        setConverterSymbolList(nullptr);
        deletion::setPriceDataFolders({});
    }

    // A folder of the user's, created; its path ends with "/" as the folder picker gives it.
    QString folder(const QString& name) const {
        QDir().mkpath(work.path() + "/" + name);
        return work.path() + "/" + name + "/";
    }
    static std::map<QString, QByteArray> snapshot(const QString& path) {
        std::map<QString, QByteArray> out;
        for (const QString& n : QDir(path).entryList(QDir::Files))
            out[n] = readAll(path + "/" + n);
        return out;
    }
    static QStringList filesIn(const QString& path) { return QDir(path).entryList(QDir::Files); }
    QStringList statusWith(const QString& head) const {
        QStringList out;
        for (const QString& s : status)
            if (s.startsWith(head)) out << s;
        return out;
    }
};
