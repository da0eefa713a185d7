/*
 * Tests the converter window Form2 and the entry points that open it. The checks cover the
 * defaults shown on opening, how each kind of control writes back to the settings, and which boxes
 * enable or disable other controls. They also cover the deleting tools meeting a file that cannot
 * be removed, unattended runs from a saved profile, ending the window during a conversion, and its
 * size on screens of several sizes. Form2Test builds a window on the fixture's engine and finds
 * controls by object name. DataConverterEntryTest goes through the program's shared forms and
 * destroys them after each test.
 */
#include "converter_fixture.h"
#include "immutable_file.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/status_line_label.h"
#include "platform/system.h"
#include "platform/whole_on_screen.h"
#include "tools/converter/converter_controls.h"
#include "tools/converter/data_converter.h"
#include "tools/converter/form2.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace {

// The window works on the fixture's engine, so each control's effect is read straight from
// settings.
class Form2Test : public ConverterFixture {
protected:
    Form2 window{engine};
    QComboBox* combo(const char* name) { return window.control<QComboBox>(name); }
    QCheckBox* check(const char* name) { return window.control<QCheckBox>(name); }
    QLineEdit* edit(const char* name) { return window.control<QLineEdit>(name); }
    QLabel* label(const char* name) { return window.control<QLabel>(name); }
    QWidget* widget(const char* name) { return window.control<QWidget>(name); }
};

TEST(ConverterControlTable, IsSound) {
    EXPECT_EQ(converter_ui::converterTableProblems(), QStringList());
}

TEST_F(Form2Test, OpensWithTheDefaults) {
    EXPECT_TRUE(window.windowTitle().startsWith("pelmoraConverter"));
    EXPECT_EQ(window.SSTab1->currentIndex(), 0);
    EXPECT_EQ(window.SSTab1->count(), 4);
    for (const char* name : {"cmbInputDataTabDeliminator", "cmbOutputDataTabDeliminator"})
        EXPECT_EQ(combo(name)->currentText(), QString("COMMA"));
    EXPECT_EQ(combo("cmbInputDateFormat")->currentText(), QString("yyyymmdd"));
    EXPECT_EQ(combo("cmbOutputDateFormat")->currentText(), QString("yyyymmdd"));
    EXPECT_EQ(combo("cmbOutputVolumeFormat")->currentText(), QString("SKIP"));
    EXPECT_EQ(combo("txtInputFileExtension")->currentText(), QString(".csv"));
    EXPECT_EQ(combo("txtConverterOutputFileExtension")->currentText(), QString(".csv"));
    EXPECT_EQ(combo("txtEmptyInputInterval")->currentText(), QString("D"));
    EXPECT_EQ(combo("txtEmptyInputVolume")->currentText(), QString("1"));
    EXPECT_EQ(combo("txtSetMinPeriodenCounter")->count(), 518);
    EXPECT_EQ(combo("txtJunkMinPriceInputFilterValue")->count(), 417);
    EXPECT_EQ(combo("txtBlockPerTransactionInPoints")->count(), 1000);
    // The first input field's list holds two more entries than the others, 12 against 10.
    EXPECT_EQ(combo("cmbInputField1")->count(), 12);
    EXPECT_EQ(combo("cmbInputField2")->count(), 10);
    // Input field f opens on entry f-1, so the nine fields start in the list's own order.
    for (int f = 1; f <= 9; ++f)
        EXPECT_EQ(combo(QString("cmbInputField%1").arg(f).toLatin1())->currentIndex(), f - 1);
    EXPECT_EQ(combo("cmbOutputField9")->currentText(), QString("Other"));
    EXPECT_EQ(combo("cmbOutputField10")->currentText(), QString("EMPTY"));
    EXPECT_EQ(combo("cmbOutputField11")->currentText(), QString("EMPTY"));
    for (const char* name :
         {"txtHistoricFilterDataFolder", "txtOutputHistoricFilterData", "txtCopyFileFolder",
          "txtTargetFileFolder", "txtPathDeleteFilesInFolderWithLessOrMoreDataPeriodes"})
        EXPECT_EQ(edit(name)->text(), QString("Specify")) << name;
    EXPECT_EQ(label("lblConverterFilterOnOff")->text(), QString("All Filter Functions Are Turned OFF   "));
    // The label is green with all filters off; it turns red once any one filter is on.
    EXPECT_EQ(label("lblConverterFilterOnOff")->palette().color(QPalette::Window), QColor(128, 255, 128));
    EXPECT_FALSE(widget("txtSinglePathFileExtensionString")->isEnabled());
    EXPECT_FALSE(widget("cmdSelectSingleDataFileName")->isEnabled());
    // The today validation date opens as yesterday, written day.month.year.
    EXPECT_EQ(edit("txtTodayDateValidationValue")->text(), vb::formatDate(vb::today() - 1, "dd.mm.yyyy"));
    EXPECT_FALSE(check("chkSplitDedectionConverterVSCOnOff")->isChecked());
    EXPECT_TRUE(label("lblSplitDedectionNote")->text().contains("every earlier price is halved"));
    EXPECT_EQ(window.lblUserMessageConverterModule->text(), QString("No Message - System Ready"));
}

TEST_F(Form2Test, HelpAndAboutWaitForTheirWindowsWhileTheToolButtonsOpen) {
    for (const char* name : {"cmdHelp", "cmdpelmoraConverterAbout"})
        EXPECT_FALSE(widget(name)->isEnabled()) << name;
    for (const char* name :
         {"cmdPelmoraCleaner", "cmdFileRenamerButton", "cmdSymboleGenerator", "cmdpelmoraLoggerButton"})
        EXPECT_TRUE(widget(name)->isEnabled()) << name;
    EXPECT_TRUE(window.cmdConvert->isEnabled());
}

TEST_F(Form2Test, NumericBoxesTakeOnlyNumbers) {
    combo("txtSetMinPeriodenCounter")->setEditText("abc");
    // Text that is not a number stays in the box but does not reach the setting, which keeps 800.
    EXPECT_EQ(settings.MinPeriodenCounter, 800);
    EXPECT_EQ(combo("txtSetMinPeriodenCounter")->currentText(), QString("abc"));
    combo("txtSetMinPeriodenCounter")->setEditText("250");
    EXPECT_EQ(settings.MinPeriodenCounter, 250);

    combo("txtDeleteFilesWithLESSthanPeriodesPeriodesValue")->setEditText("-5");
    // A negative count is refused and the box shows the kept 1100 again, while 0 is accepted.
    EXPECT_EQ(settings.DeleteFilesWithLESSthanPeriodesPeriodesValue, 1100);
    EXPECT_EQ(combo("txtDeleteFilesWithLESSthanPeriodesPeriodesValue")->currentText(), QString("1100"));
    combo("txtDeleteFilesWithLESSthanPeriodesPeriodesValue")->setEditText("0");
    EXPECT_EQ(settings.DeleteFilesWithLESSthanPeriodesPeriodesValue, 0);
}

TEST_F(Form2Test, TheVolumeTimeSpanTakesOnlyOneToHundredPercent) {
    QComboBox* box = combo("txtActionVolumeTimePeriodeCover");
    // Each refused text (too large, zero, above 100, negative or not a number) leaves 20 in both
    // the setting and the box.
    for (const char* refused : {"1E+308", "0", "100.5", "-20", "abc"}) {
        box->setEditText(refused);
        EXPECT_EQ(settings.ActionVolumeTimePeriodeCover, 20) << refused;
        EXPECT_EQ(box->currentText(), QString("20")) << refused;
    }
    for (const double taken : {1.0, 100.0, 37.5}) {
        // The accepted values include both ends, 1 and 100, and a fraction.
        box->setEditText(vb::str(taken).trimmed());
        EXPECT_EQ(settings.ActionVolumeTimePeriodeCover, taken);
    }
}

TEST_F(Form2Test, APastedLineBreakNeverReachesATextSetting) {
    QLineEdit* search = edit("txtInputSRSearch");
    ASSERT_NE(search, nullptr);
    // The clipboard text holds two CR LF pairs. Pasting drops them and joins the three pieces, so
    // the setting stays on one line.
    platform::setClipboardText("a\r\nInputDataFolderCON\r\n/");
    search->setFocus();
    search->paste();
    EXPECT_EQ(settings.InputSRSearch, QString("aInputDataFolderCON/"));
    EXPECT_EQ(search->text(), QString("aInputDataFolderCON/"));
}

TEST_F(Form2Test, TheVolumeFormatTakesOnlyItsTwoEntries) {
    const uint64_t beeps = platform::beepCount();
    // A word not in the list beeps once and restores SKIP, while the listed Crop Off Last 2 Digits
    // is taken.
    combo("cmbOutputVolumeFormat")->setEditText("Crop");
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(combo("cmbOutputVolumeFormat")->currentText(), QString("SKIP"));
    EXPECT_EQ(settings.OutputVolumeFormat, QString("SKIP"));
    combo("cmbOutputVolumeFormat")->setEditText("Crop Off Last 2 Digits");
    EXPECT_EQ(settings.OutputVolumeFormat, QString("Crop Off Last 2 Digits"));
}

TEST_F(Form2Test, ListBoxesWriteBackOnlyAChosenEntry) {
    // setCurrentIndex alone leaves the setting at COMMA. Only activated, as sent by a user's
    // choice, writes entry 2, SPACE.
    combo("cmbInputDataTabDeliminator")->setCurrentIndex(2);
    EXPECT_EQ(settings.InputDataTabDeliminator, QString("COMMA"));
    combo("cmbInputDataTabDeliminator")->activated(2);
    EXPECT_EQ(settings.InputDataTabDeliminator, QString("SPACE"));
    combo("cmbInputField3")->setCurrentIndex(9);
    // Entry 9, the last of an input field's ten, is EMPTY.
    combo("cmbInputField3")->activated(9);
    EXPECT_EQ(settings.InputField3, kFieldEmpty);
    QTest::keyClicks(edit("txtInputSRSearch"), ";");
    EXPECT_EQ(settings.InputSRSearch, QString(";"));
    // Text typed into the folder box is not written to InputDataFolderCON.
    QTest::keyClicks(edit("txtHistoricFilterDataFolder"), "x"); // typing there changes nothing
    EXPECT_EQ(settings.InputDataFolderCON, QString("Specify"));
}

TEST_F(Form2Test, TheFilterLabelFollowsTheFilterBoxes) {
    for (const char* name :
         {"chkJunkMinPriceInputFilterOnOff", "chkJunkMaxPriceInputFilterOnOff", "chkTodayDateValidationOnOff",
          "chkMinPeriodenCounterInputScreenerOnOff", "chkVolumeCheckerOnOff"}) {
        // Each filter box on its own turns the label red with the ON text, and unticking it
        // restores the OFF text.
        check(name)->setChecked(true);
        EXPECT_EQ(label("lblConverterFilterOnOff")->text(), QString("Filter Function Are Turned ON   "))
            << name;
        EXPECT_EQ(label("lblConverterFilterOnOff")->palette().color(QPalette::Window), QColor(255, 0, 0));
        check(name)->setChecked(false);
        EXPECT_EQ(label("lblConverterFilterOnOff")->text(),
                  QString("All Filter Functions Are Turned OFF   "));
    }
}

TEST_F(Form2Test, EnablingFollowsTheSymbolListAndSingleFileBoxes) {
    // Converting from the symbol list disables the input folder controls.
    check("chkUseActiveSymboleListForConversion")->setChecked(true);
    EXPECT_EQ(settings.UseActiveSymboleListForConversion, 1);
    for (const char* name :
         {"txtHistoricFilterDataFolder", "cmdSetInputHistoricFilterData", "flbInputConverter"})
        EXPECT_FALSE(widget(name)->isEnabled()) << name;
    // One-file output enables its path box and disables the output folder and extension boxes.
    check("chkPutDataInOneFile")->setChecked(true);
    EXPECT_TRUE(widget("txtSinglePathFileExtensionString")->isEnabled());
    EXPECT_FALSE(widget("txtOutputHistoricFilterData")->isEnabled());
    EXPECT_FALSE(widget("txtConverterOutputFileExtension")->isEnabled());
}

TEST_F(Form2Test, SelectionButtonsKeepTheOldFolderOnCancel) {
    // The first click is cancelled and the folder stays Specify. The second click answers with in,
    // which fills the setting, the box and the file list with the one A.csv.
    dialogs.cancel();
    QTest::mouseClick(window.control<QPushButton>("cmdSetInputHistoricFilterData"), Qt::LeftButton);
    EXPECT_EQ(settings.InputDataFolderCON, QString("Specify"));
    const QString in = folder("in");
    writeAll(in + "A.csv", "x");
    dialogs.answer(in);
    QTest::mouseClick(window.control<QPushButton>("cmdSetInputHistoricFilterData"), Qt::LeftButton);
    EXPECT_EQ(settings.InputDataFolderCON, in);
    EXPECT_EQ(edit("txtHistoricFilterDataFolder")->text(), in);
    EXPECT_EQ(engine.flbInputConverter.listCount(), 1);
}

TEST_F(Form2Test, ConvertAndTheLabelToTheFilterTab) {
    check("chkPutDataInOneFile")->setChecked(true);
    // Converting with one-file output but no file is refused with a message, and the button is
    // enabled again. The label then switches to the filter tab, index 1.
    QTest::mouseClick(window.cmdConvert, Qt::LeftButton);
    EXPECT_EQ(services.userMessage(), QString("Specify A Single Data File"));
    EXPECT_TRUE(window.cmdConvert->isEnabled());
    QTest::mouseClick(label("lblGotoFilter"), Qt::LeftButton);
    EXPECT_EQ(window.SSTab1->currentIndex(), 1);
}

// The deleting tools meet a file that cannot be removed (immutable): it keeps none of the others
// from going to the trash, it is named, and the count of files that stayed is told at the end, on
// the status line and in the message log.
TEST_F(Form2Test, AFileThatCannotBeDeletedIsNamedAndTheOthersStillGo) {
    // The trash lies under XDG_DATA_HOME/Trash/files, so a temporary folder there keeps moved
    // files out of the real trash and lets them be listed.
    QTemporaryDir desktop;
    const ScopedEnvironment dataHome("XDG_DATA_HOME", desktop.path());
    engine.trashFile = platform::moveToTrashAt;
    QStringList told;
    services.setUserMessageListener([&told](const QString& text) { told << text; });
    window.show();
    const QString in = folder("in"), out = folder("out"), data = folder("data");
    writeAll(in + "AAA.csv", "AAA,D,20050301,10,11,9,10.5,1000,0\r\n");
    for (const QString& f : {out, data})
        for (const char* name : {"A.csv", "B.csv", "C.csv"})
            writeAll(f + name, "old\r\n");
    // B.csv in both folders is made immutable; where the file system cannot do that, the test is
    // skipped.
    const ScopedImmutableFile stuckOut(out + "B.csv"), stuckData(data + "B.csv");
    if (!stuckOut.error().isEmpty())
        GTEST_SKIP() << "no immutable file here: " << stuckOut.error().toStdString();

    // Emptying the output folder before a conversion.
    settings.InputDataFolderCON = in;
    settings.OutputDataFolder = out;
    settings.DeleteAllFilesInConverterOutputFolder = 1;
    engine.flbInputConverter.setPath(in);
    dialogs.answer(MsgAnswer::Yes);
    QTest::mouseClick(window.cmdConvert, Qt::LeftButton);
    // The dialog counts all three old files. A and C go to the trash, and B stays next to the new
    // AAA.csv.
    EXPECT_TRUE(lastDialog(dialogs).text.startsWith("3 Files Will Be Deleted In " + out));
    EXPECT_EQ(filesIn(out), (QStringList{"AAA.csv", "B.csv"}));
    EXPECT_EQ(readAll(out + "AAA.csv"), QByteArray("AAA,D,20050301,10,11,9,10.5,1000,0\r\n"));
    EXPECT_EQ(filesIn(desktop.path() + "/Trash/files"), (QStringList{"A.csv", "C.csv"}));
    const QString outNamed = "File Could Not Be Deleted : " + out + "B.csv";
    const QString outStayed =
        "Not All Files Deleted In " + out + " : 1 File(s) Stayed, The First : " + out + "B.csv";
    // B is named exactly once, and both the naming and the closing count reach the message
    // listener and the log.
    EXPECT_EQ(told.filter("Could Not Be Deleted").size(), 1) << told.join('\n').toStdString();
    EXPECT_TRUE(told.contains(outNamed)) << told.join('\n').toStdString();
    EXPECT_TRUE(told.contains(outStayed)) << told.join('\n').toStdString();
    EXPECT_TRUE(cc.logText().contains(outNamed));
    EXPECT_TRUE(cc.logText().contains(outStayed));

    // The tool that deletes the files outside the line limits.
    told.clear();
    settings.PathDeleteFilesInFolderWithLessOrMoreDataPeriodes = data;
    engine.flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.setPath(data);
    dialogs.answer(MsgAnswer::Yes);
    QTest::mouseClick(
        window.control<QPushButton>("cmdDeleteFilesInFolderWhichDoNotMeetLessOrMorePeriodenCriteria"),
        Qt::LeftButton);
    // All three one-line files fall outside the line limits and are counted, while the label
    // reports only the two that went.
    EXPECT_TRUE(lastDialog(dialogs).text.startsWith("3 Of 3 Files Will Be Deleted In "));
    EXPECT_EQ(filesIn(data), QStringList{"B.csv"});
    EXPECT_EQ(engine.lblFilesDeleted, QString("Files Deleted :  2"));
    const QString dataFolder = engine.flbForDeleteFilesInFolderWithLessOrMoreDataPeriodes.folder();
    // The list's folder may lack a trailing slash, so one is added before the file name to match
    // the message.
    const QString dataFile = (dataFolder.endsWith('/') ? dataFolder : dataFolder + '/') + "B.csv";
    EXPECT_EQ(told.filter("Could Not Be Deleted"), QStringList{"File Could Not Be Deleted : " + dataFile});
    EXPECT_EQ(told.last(),
              "Not All Files Deleted In " + dataFolder + " : 1 File(s) Stayed, The First : " + dataFile);
}

// The after-download chain's step runs the program's converter window on its own.
class DataConverterEntryTest : public ProgramFolderTest {
protected:
    ScopedScriptedDialogs dialogs;
    // Clears the symbol list and destroys every form, so the next test starts with no window or
    // list left over.
    ~DataConverterEntryTest() override {
        setConverterSymbolList(nullptr);
        Forms::destroyAll();
    }
};

TEST_F(DataConverterEntryTest, RunsTheConversionUnattendedAsItsProfileSays) {
    const QString in = file("in/"), out = file("out/");
    QDir().mkpath(in);
    QDir().mkpath(out);
    writeAll(in + "AAA.csv", "AAA,D,20050301,10,11,9,10.5,1000,0\r\n");
    writeAll(out + "old.csv", "keep");
    ConverterSettings profile;
    profile.setDefaults();
    profile.InputDataFolderCON = in;
    profile.OutputDataFolder = out;
    profile.AutoStartConverterOnStartUp = 1;
    profile.DeleteAllFilesInConverterOutputFolder = 1;
    ConverterEngine writer(profile, centralCalculation(), launcherServices());
    ASSERT_TRUE(writer.writeConverterProfile(file("auto.csv")));
    // The auto-load list names auto.csv, the profile just written, for the after-download step to
    // read.
    platform::writeLinesAtomic(ConverterEngine::autoLoadProfilePath(), {file("auto.csv")});

    tools::runDataConverterAfterDownload();
    // Unattended, no dialog is shown, so the delete-all option is never confirmed. old.csv stays
    // while AAA.csv is written.
    EXPECT_EQ(QDir(out).entryList(QDir::Files), (QStringList{"AAA.csv", "old.csv"})); // not confirmed: kept
    EXPECT_EQ(readAll(out + "AAA.csv"), QByteArray("AAA,D,20050301,10,11,9,10.5,1000,0\r\n"));
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_FALSE(Forms::isLoaded<Form2>()); // the finished run closed the window
    EXPECT_FALSE(converterEngine().unattended);

    // Opening the window afterwards finds it visible, with the cancel flag back at 0.
    tools::showDataConverter();
    EXPECT_TRUE(Forms::get<Form2>().isVisible());
    EXPECT_EQ(converterEngine().ConverterCancelFlag, 0);
}

// Cancel, Close All and the close box during a conversion: it stops before the next file, an event
// loop pass in the middle of it destroys nothing, and the window goes only after it has returned.
TEST_F(DataConverterEntryTest, EveryEndingControlStopsTheConversionAndClosesAfterIt) {
    const QString in = file("in/"), out = file("out/");
    QDir().mkpath(in);
    // Thirty files, S00 to S29, leave room for the run to be stopped part way through.
    for (int i = 0; i < 30; ++i)
        writeAll(in + QStringLiteral("S%1.csv").arg(i, 2, 10, QLatin1Char('0')),
                 "S,D,20050301,10,11,9,10.5,1000,0\r\n");
    for (const QString& control :
         {QStringLiteral("cmdCancelCON"), QStringLiteral("cmdCloseAll"), QString()}) {
        SCOPED_TRACE(control.isEmpty() ? std::string("close box") : control.toStdString());
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        Form2& w = Forms::get<Form2>();
        w.show();
        QPointer<Form2> alive = &w;
        ConverterEngine& engine = w.engine();
        engine.settings.InputDataFolderCON = in;
        engine.settings.OutputDataFolder = out;
        engine.flbInputConverter.setPath(in);
        bool ended = false;
        // At the first progress message, the control under test ends the window. An event loop
        // pass must then leave the window alive with its guard still marked running.
        engine.statusListener = [&](const QString& text) {
            if (ended || !text.startsWith("Conversion, Done : ")) return;
            ended = true;
            ASSERT_TRUE(endWindowBy(&w, control));
            eventLoopPass();
            EXPECT_TRUE(alive) << "destroyed under its own conversion";
            EXPECT_TRUE(w.guard.running());
        };
        w.cmdConvert->click();
        // The listener captures this iteration's locals by reference, so it is cleared before they
        // go out of scope.
        engine.statusListener = nullptr;
        ASSERT_TRUE(ended);
        // Having at least one file but fewer than 30 shows the run stopped between files.
        const qsizetype converted = QDir(out).entryList(QDir::Files).size();
        EXPECT_GE(converted, 1);
        EXPECT_LT(converted, 30) << "the conversion went on to the end";
        expectEndedAfterRun(alive, control);
        // Destroying all forms gives the next control a fresh window, and the shared engine must
        // show a cancel flag of 0.
        Forms::destroyAll();
        EXPECT_EQ(converterEngine().ConverterCancelFlag, 0);
    }
}

// The converter opens large enough to show each of its pages whole, as far as the screen allows: a
// page scrolls only in a direction in which the window fills the screen's free area; and the window
// stands whole within that area.
TEST_F(DataConverterEntryTest, TheWindowOpensShowingItsPagesAsFarAsTheScreenAllows) {
    // Passing nullopt clears any forced area and returns the previous one, which is restored at
    // the end.
    const std::optional<QRect> before = platform::testing::forceAvailableArea(std::nullopt);
    // The areas are medium, small and large with an offset; the frame must fit inside each, which
    // also checks its position at 100,50.
    for (const QRect& area : {QRect(0, 0, 1600, 1000), QRect(0, 0, 640, 480), QRect(100, 50, 2560, 1600)}) {
        SCOPED_TRACE(area.width());
        platform::testing::forceAvailableArea(area);
        tools::showDataConverter();
        Form2& w = Forms::get<Form2>();
        QApplication::processEvents();
        const QRect frame = w.frameGeometry();
        EXPECT_TRUE(area.contains(frame));
        for (int i = 0; i < w.SSTab1->count(); ++i) {
            SCOPED_TRACE(w.SSTab1->tabText(i).toStdString());
            w.SSTab1->setCurrentIndex(i);
            QApplication::processEvents();
            const auto* page = qobject_cast<QScrollArea*>(w.SSTab1->widget(i));
            ASSERT_NE(page, nullptr);
            // A page may scroll vertically only when the window already takes the area's full
            // height, and horizontally only at its full width.
            if (page->verticalScrollBar()->maximum() > 0) {
                EXPECT_EQ(frame.height(), area.height());
            }
            if (page->horizontalScrollBar()->maximum() > 0) {
                EXPECT_EQ(frame.width(), area.width());
            }
        }
        Forms::destroyAll();
    }
    platform::testing::forceAvailableArea(before);
}

} // namespace
