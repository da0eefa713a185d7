#include "form1_fixture.h"
#include "launcher/launcher_operation.h"
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <functional>

namespace {
// A symbol list of `count` symbols S0, S1, ...
QByteArray symbolFile(int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "S" + QByteArray::number(i) + "\r\n";
    return bytes;
}
} // namespace

// Runs `during` once, when the status line reports the given loaded-symbol count, the way a click
// that the load's event pump dispatches runs in the middle of the load. The status texts are kept.
class LauncherReentryTest : public Form1Test {
protected:
    ~LauncherReentryTest() override { launcherServices().setUserMessageListener({}); }
    void whenLoaded(int symbols, std::function<void()> during) {
        const QString trigger = "Symbol Number Loaded : " + vb::str(symbols);
        launcherServices().setUserMessageListener([this, trigger, during](const QString& text) {
            statusTexts << text;
            if (text == trigger) during();
        });
    }
    // The click goes through the event queue and is dispatched by a pump inside the load.
    static void clickThroughThePump(QPushButton* button) {
        QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
        QCoreApplication::processEvents();
    }
    QStringList statusTexts;
};

TEST_F(LauncherReentryTest, ClicksDuringALoadAreRefusedAndTheLoadCompletes) {
    writeAll(file("Symbols.csv"), symbolFile(40));
    launcherSettings().SymboleListFileName = file("Symbols.csv");
    Form1& w = launcher();
    QPointer<Form1> window(&w);
    int refusedBefore = 0;
    whenLoaded(5, [&] {
        w.txtAddDeleteSymbole->setText("NEW");
        for (QPushButton* b :
             {w.cmdSaveSymboleList, w.cmdLoadSymboleList, w.cmdAddSymbole, w.cmdDeleteSymbole,
              w.cmdSelectNone, w.cmdSelectAll, w.cmdDownLoadAllSelectedSymbols, w.cmdQuintaro, w.cmdEndPLM})
            clickThroughThePump(b);
        w.cmdByeBye_Click();
        refusedBefore = static_cast<int>(statusTexts.count(launcherBusyText()));
        // Whatever deletion was asked for would run now, while the load still uses the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    w.ReadSymbolList(file("Symbols.csv"));

    ASSERT_TRUE(window);
    EXPECT_EQ(refusedBefore, 10);
    EXPECT_EQ(aboutBoxes.programEnds, 0);
    EXPECT_EQ(launcherState().symbols.count(), 40);
    EXPECT_EQ(launcherState().symbols.tickedSymbols().size(), 40);
    EXPECT_EQ(readAll(file("Symbols.csv")), symbolFile(40)); // not cut to the symbols loaded so far
    EXPECT_EQ(w.lstSymboleListe->count(), 40);
    EXPECT_EQ(status(), "Symbol List Loaded With Zero Errors");
    EXPECT_FALSE(launcherOperationInProgress());
    EXPECT_TRUE(Forms::isLoaded<Form1>());
}

TEST_F(LauncherReentryTest, AnUnloadDuringALoadWaitsForItsEnd) {
    writeAll(file("Symbols.csv"), symbolFile(20));
    Form1& w = launcher();
    QPointer<Form1> window(&w);
    whenLoaded(4, [&] {
        Forms::unload<Form1>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window); // still in use by the load
    });
    w.ReadSymbolList(file("Symbols.csv"));
    ASSERT_TRUE(window);
    EXPECT_EQ(launcherState().symbols.count(), 20);
    // The next turn of the event loop completes the unload.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}

TEST_F(LauncherReentryTest, ASaveDuringASaveIsRefusedAndTheListIsWrittenWhole) {
    writeAll(file("Symbols.csv"), symbolFile(30));
    Form1& w = launcher();
    w.ReadSymbolList(file("Symbols.csv"));
    launcherSettings().SymboleListFileName = file("Symbols.csv");
    // The save loads the file again afterwards; a second save in the middle is refused.
    // The save button itself is disabled while it saves; "Save As" and "Load" are refused.
    whenLoaded(7, [&] {
        clickThroughThePump(w.cmdSaveSymbolListSecoundChange);
        clickThroughThePump(w.cmdLoadSymboleList);
    });
    EXPECT_TRUE(w.WriteSymbolList(file("Symbols.csv")));
    EXPECT_EQ(statusTexts.count(launcherBusyText()), 2);
    EXPECT_TRUE(script.calls().empty()); // no file dialog was opened
    EXPECT_EQ(readAll(file("Symbols.csv")), symbolFile(30));
    EXPECT_EQ(launcherState().symbols.count(), 30);
}
