#include "analysis/profile/profile_load_commands.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/window/frm_zz_splash_screen.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/standard_commands.h"
#include "event_loop_runs.h"
#include "platform/files.h"
#include "window_fixture.h"
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

namespace {

const QString kFirstInfoBox = "Users of the Quintaro(R) module operate the module on thier on risk. \r\n"
                              "In order to display stock data you need to specify in the lower left your \r\n"
                              "historic stock data folder. \r\n\r\n"
                              "From time to time we will release more and more functions. \r\n"
                              "Check frequently for updates. \r\n\r\n"
                              "The data format must be as follow: \r\n"
                              "Symbol,Interval,Date,O,H,L,C,Volume,Others \r\n"
                              "(Pelmora format, equal to the ASCII MetaStock format.";
const QString kSecondInfoBox =
    "There are demo ticker / symbol list in the installation folder of Pelmora.\r\n\r\n"
    "Check them out for INDIAN Stock Market Tickers and others, befor emailing us about this topic.";

} // namespace

using WindowStartUp = WindowTest;

TEST_F(WindowStartUp, LoadLeavesTheWindowReadyWithoutProfileOrBatch) {
    writeAll(file("ActualTradeConditions.csv"), "old conditions");
    frmZZMainframe& mf = load();

    EXPECT_EQ(mf.ActualTradeConditionsFile, file("ActualTradeConditions.csv"));
    EXPECT_EQ(readAll(mf.ActualTradeConditionsFile), QByteArray()); // emptied
    EXPECT_EQ(mf.txtTickerName->text(), "DIA");
    EXPECT_EQ(mf.TickerName, "DIA");
    EXPECT_EQ(mf.aFileName, "DIA.csv");
    EXPECT_EQ(mf.windowTitle(), mf.WindowCaptionText);
    EXPECT_FALSE(Forms::isLoaded<frmZZSplashScreen>());
    // At a first start no profile has named the list file yet.
    EXPECT_TRUE(centralCalculation().logText().contains("File creating error. Empty file name."));

    // The profile, the information boxes and the batch wait for the window to be shown.
    EXPECT_FALSE(mf.startUpCompleted());
    EXPECT_FALSE(QFile::exists(autoLoadProfileFilePath()));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(WindowStartUp, LoadRunsItsStepsInOrder) {
    frmZZMainframe& mf = load();
    addPriceFile("AAA.csv");
    addPriceFile("BBB.csv");
    usePriceFolder(mf);
    mf.aFileList = file("list.txt");
    QStringList splashShownAt;
    QObject::connect(&mf, &frmZZMainframe::messageShown, [&](const QString& t) {
        if (Forms::isLoaded<frmZZSplashScreen>() && Forms::get<frmZZSplashScreen>().isVisible())
            splashShownAt << t;
    });
    mf.txtTickerName->setText("DIA"); // as the load leaves it, so that the ticker step changes nothing

    mf.Form_Load();

    const QStringList selectAll = {"Select All Text From Text Box calculation ...",
                                   "Select All Text From Text Box calculation, completed"};
    QStringList expected = {"Splash Screen calculation ...",
                            "Splash Screen calculation, completed",
                            "Default Values Variable Quintaro calculation ...",
                            "Default Values Variable Quintaro calculation, completed",
                            "Default Values Fix Quintaro calculation ...",
                            "Default Values Fix Quintaro calculation, completed",
                            "File Lister calculation ..."};
    expected << selectAll << selectAll << "File Lister calculation, completed";
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(splashShownAt, expected.mid(1)); // shown from its step until the end of the load
    EXPECT_FALSE(Forms::isLoaded<frmZZSplashScreen>());

    // The file lister wrote the listed names and left the last one selected.
    EXPECT_EQ(readAll(file("list.txt")), QByteArray("AAA.csv\r\nBBB.csv\r\n"));
    EXPECT_EQ(mf.fileListerBox.listIndex(), 1);
    EXPECT_EQ(mf.aFileName, "BBB.csv");
    EXPECT_EQ(mf.CurrentPriceFilePath, "SpecifyBBB.csv"); // the defaults came back meanwhile
    EXPECT_EQ(mf.txtTickerName->text(), "BBB");
    EXPECT_EQ(mf.FileListerBox->toolTip(), " 2 Files");
}

TEST_F(WindowStartUp, FileListerWithoutAListFileStillSelectsEveryEntry) {
    frmZZMainframe& mf = load();
    addPriceFile("AAA.csv");
    addPriceFile("BBB.csv");
    usePriceFolder(mf);
    mf.aFileList.clear();
    const double logged = centralCalculation().messageNumber();

    mf.FileLister();

    // The file is not created and nothing is written, but the listing goes on.
    EXPECT_EQ(centralCalculation().messageNumber() - logged, 2);
    EXPECT_TRUE(centralCalculation().logText().endsWith("File creating error. Empty file name.\r\n"));
    EXPECT_EQ(shown.count("Could Not Write to Result File : "), 2);
    EXPECT_GE(platform::beepCount(), 2u);
    EXPECT_EQ(mf.aFileName, "BBB.csv");
}

TEST_F(WindowStartUp, WithoutAnAutoLoadFileTheStartUpCreatesItAndShowsTheInformationBoxes) {
    frmZZMainframe& mf = load();
    mf.completeStartUp();

    EXPECT_EQ(readAll(autoLoadProfileFilePath()), QByteArray("Select Auto Load Profile\r\n"));
    EXPECT_EQ(mf.AutoLoadProfile, "Select Auto Load Profile");
    EXPECT_EQ(mf.TickerName, "DIA");
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.messages(), QStringList({kFirstInfoBox, kSecondInfoBox}));
    for (const ScriptedDialogs::Call& call : dialogs.calls())
        EXPECT_EQ(call.buttons, MsgButtons::OkOnly);
    EXPECT_FALSE(shown.contains("Go For All"));
    EXPECT_TRUE(mf.startUpCompleted());

    // It runs once.
    mf.completeStartUp();
    EXPECT_EQ(dialogs.calls().size(), 2u);
}

TEST_F(WindowStartUp, InformationBoxesOnlyWithTheSwitchAtOne) {
    frmZZMainframe& mf = load();
    for (const int16_t onOff : {int16_t(1), int16_t(0), int16_t(2), int16_t(-1)}) {
        dialogs.clear();
        mf.ShowInfoBoxOnStartOnOff = onOff;
        mf.ShowInfoBoxesOnStart();
        EXPECT_EQ(dialogs.calls().size(), onOff == 1 ? 2u : 0u) << onOff;
    }
}

TEST_F(WindowStartUp, TheAutoLoadProfileBringsItsFolderTickerAndBatch) {
    addPriceFile("AAA.csv");
    addPriceFile("BBB.csv");
    addPriceFile("CCC.csv");
    const QString profilePath = file("start.csv");
    {
        frmZZMainframe source;
        source.HistoricDataFolderVSQT = priceFolder + "/";
        source.TickerName = "BBB";
        source.ShowInfoBoxOnStartOnOff = 0;
        source.ExecuteGoForAllOnOff = 0;
        ASSERT_TRUE(writeAnalysisProfile(source, profilePath));
    }
    writeAll(autoLoadProfileFilePath(), platform::toFileBytes(profilePath + "\r\n"));

    frmZZMainframe& mf = load();
    EXPECT_EQ(mf.fileListerBox.listCount(), 0); // the defaults name no folder
    mf.completeStartUp();

    EXPECT_EQ(mf.HistoricDataFolderVSQT, priceFolder + "/");
    EXPECT_EQ(mf.fileListerBox.names(), QStringList({"AAA.csv", "BBB.csv", "CCC.csv"}));
    EXPECT_EQ(mf.TickerName, "BBB");
    EXPECT_EQ(mf.txtTickerName->text(), "BBB"); // the reader puts the ticker into the box
    EXPECT_EQ(mf.aFileName, "BBB.csv");
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_FALSE(shown.contains("Go For All"));
}

TEST_F(WindowStartUp, TheAutoLoadProfileMayStartGoForAll) {
    addPriceFile("AAA.csv");
    addPriceFile("BBB.csv");
    const QString profilePath = file("batch.csv");
    {
        frmZZMainframe source;
        source.HistoricDataFolderVSQT = priceFolder + "/";
        source.ShowInfoBoxOnStartOnOff = 0;
        source.ExecuteGoForAllOnOff = 1;
        ASSERT_TRUE(writeAnalysisProfile(source, profilePath));
    }
    writeAll(autoLoadProfileFilePath(), platform::toFileBytes(profilePath + "\r\n"));

    frmZZMainframe& mf = load();
    mf.completeStartUp();

    EXPECT_TRUE(mf.isVisible());
    ASSERT_TRUE(shown.contains("Go For All"));
    // Each listed file was selected in turn, so the batch ends on the last one.
    EXPECT_EQ(mf.aFileName, "BBB.csv");
    EXPECT_EQ(mf.CurrentPriceFilePath, priceFolder + "/BBB.csv");
    EXPECT_EQ(mf.LastFileFlag, 1);
    EXPECT_EQ(mf.StopProcessFlag, 0);
}

TEST_F(WindowStartUp, ShowingTheWindowRunsTheRestOfTheStartUpOnce) {
    frmZZMainframe& mf = load();
    mf.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(mf.startUpCompleted());
    EXPECT_EQ(dialogs.calls().size(), 2u);
    EXPECT_TRUE(QFile::exists(autoLoadProfileFilePath()));

    mf.hide();
    mf.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.calls().size(), 2u);
}

// An exit while the start-up loads its profile (the load lets events through): the window is not
// destroyed under the load, the rest of the start-up (information boxes, "GO ... for all") is left
// out, and the window goes once the load has returned.
TEST_F(WindowStartUp, AnExitDuringTheProfileAutoLoadClosesTheWindowOnceTheLoadHasReturned) {
    addPriceFile("AAA.csv");
    const QString profilePath = file("start.csv");
    {
        frmZZMainframe source;
        source.HistoricDataFolderVSQT = priceFolder + "/";
        source.ShowInfoBoxOnStartOnOff = 1;
        source.ExecuteGoForAllOnOff = 1;
        ASSERT_TRUE(writeAnalysisProfile(source, profilePath));
    }
    writeAll(autoLoadProfileFilePath(), platform::toFileBytes(profilePath + "\r\n"));
    for (const char* exit : {"mExit", "mExitAllModules"}) {
        SCOPED_TRACE(exit);
        dialogs.clear();
        frmZZMainframe& mf = Forms::get<frmZZMainframe>();
        QPointer<frmZZMainframe> alive = &mf;
        QStringList texts;
        QObject::connect(&mf, &frmZZMainframe::messageShown, [&texts](const QString& t) { texts << t; });
        auto* action = mf.findChild<QAction*>(QString::fromLatin1(exit));
        ASSERT_NE(action, nullptr);
        {
            const ActAtPump ending(1, [&] {
                action->trigger();
                eventLoopPass();
                EXPECT_TRUE(alive) << "destroyed under its profile load";
            });
            mf.completeStartUp();
            ASSERT_TRUE(ending.done());
        }
        ASSERT_TRUE(alive);
        EXPECT_EQ(mf.HistoricDataFolderVSQT, priceFolder + "/") << "the profile load went on";
        EXPECT_TRUE(dialogs.calls().empty()) << "the information boxes came all the same";
        EXPECT_FALSE(texts.contains("Go For All"));
        eventLoopPass();
        EXPECT_FALSE(alive);
        EXPECT_FALSE(Forms::isLoaded<frmZZMainframe>());
        Forms::destroyAll();
    }
}

// An ending handled while the window is resized or activated (the click that both run lets events
// through): the ending comes as a queued event, as a click elsewhere does. The window is not
// destroyed under the resize or the activation, a resize still sets the screens to the new width,
// and the window goes (or hides, for the close box) once its step has returned.
TEST_F(WindowStartUp, AnEndingDuringAResizeOrActivationClosesTheWindowOnceItHasReturned) {
    enum class Step { Resize, Activation };
    enum class End { CloseAllElsewhere, Exit, ExitAll, CloseBox };
    for (const Step step : {Step::Resize, Step::Activation})
        for (const End end : {End::CloseAllElsewhere, End::Exit, End::ExitAll, End::CloseBox}) {
            SCOPED_TRACE(step == Step::Resize ? "resize" : "activation");
            SCOPED_TRACE(static_cast<int>(end));
            frmZZMainframe& mf = Forms::get<frmZZMainframe>();
            mf.show();
            eventLoopPass();
            QApplication::setActiveWindow(nullptr);
            eventLoopPass();
            QPointer<frmZZMainframe> alive = &mf;
            const auto ending = [&mf, end] {
                switch (end) {
                case End::CloseAllElsewhere:
                    launcherServices().UnloadAllForms();
                    break;
                case End::Exit:
                    mf.mExit->trigger();
                    break;
                case End::ExitAll:
                    mf.mExitAllModules->trigger();
                    break;
                case End::CloseBox:
                    mf.close();
                    break;
                }
            };
            const ActAtPump during(1, [&] {
                QMetaObject::invokeMethod(qApp, ending, Qt::QueuedConnection);
                eventLoopPass();
                EXPECT_TRUE(alive) << "destroyed under its own step";
            });
            if (step == Step::Resize) {
                const QSize before = mf.size();
                const QSize after(before.width() + 900, before.height() + 700);
                mf.resize(after);
                if (!during.done()) {
                    // A platform that reports the new size later: its resize event comes as it would.
                    QResizeEvent resized(after, before);
                    QCoreApplication::sendEvent(&mf, &resized);
                }
                ASSERT_TRUE(during.done());
                ASSERT_TRUE(alive);
                EXPECT_EQ(mf.ScreenMainWidget->width(), (mf.width() * 15 - 100) / 15);
                EXPECT_EQ(mf.freTools->width(), mf.ScreenMainWidget->width());
            } else {
                // The activation's click follows the activation from the event loop.
                QApplication::setActiveWindow(&mf);
                QCoreApplication::processEvents();
                ASSERT_TRUE(during.done());
            }
            eventLoopPass();
            if (end == End::CloseBox) {
                ASSERT_TRUE(alive);
                EXPECT_FALSE(mf.isVisible());
            } else {
                EXPECT_FALSE(alive);
                EXPECT_FALSE(Forms::isLoaded<frmZZMainframe>());
            }
            Forms::destroyAll();
        }
}

// Close All or "Exit all modules" while the window is resized or activated, in the program's own
// event loop: the quit that comes while the step holds the window is asked again once it has
// returned, and the program ends.
TEST_F(WindowStartUp, CloseAllDuringAResizeOrActivationEndsTheProgram) {
    enum class Step { Resize, Activation };
    enum class End { CloseAll, ExitAll };
    for (const Step step : {Step::Resize, Step::Activation})
        for (const End end : {End::CloseAll, End::ExitAll}) {
            SCOPED_TRACE(step == Step::Resize ? "resize" : "activation");
            SCOPED_TRACE(end == End::CloseAll ? "Close All" : "Exit all modules");
            frmZZMainframe& mf = Forms::get<frmZZMainframe>();
            mf.show();
            eventLoopPass();
            QApplication::setActiveWindow(nullptr);
            eventLoopPass();
            QPointer<frmZZMainframe> alive = &mf;
            bool stepHeldTheWindow = false;
            const ActAtPump during(1, [&] {
                QMetaObject::invokeMethod(
                    qApp,
                    [&mf, end] {
                        if (end == End::CloseAll)
                            closeAllModules();
                        else
                            mf.mExitAllModules->trigger();
                    },
                    Qt::QueuedConnection);
                eventLoopPass();
                stepHeldTheWindow = alive && mf.isVisible() && mf.guard.running();
            });
            QTimer::singleShot(0, [&] {
                if (step == Step::Resize) {
                    const QSize before = mf.size();
                    const QSize after(before.width() + 900, before.height() + 700);
                    mf.resize(after);
                    if (!during.done()) {
                        QResizeEvent resized(after, before);
                        QCoreApplication::sendEvent(&mf, &resized);
                    }
                } else {
                    QApplication::setActiveWindow(&mf);
                }
            });
            EXPECT_EQ(runApplicationLoop(), 0) << "the program did not end";
            EXPECT_TRUE(during.done());
            EXPECT_TRUE(stepHeldTheWindow) << "the quit did not come while the step held the window";
            eventLoopPass();
            EXPECT_FALSE(alive);
            Forms::destroyAll();
        }
}
