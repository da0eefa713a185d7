/*
 * Checks the table that maps each setting name to one typed member of MainframeVariables, and the
 * values a newly built frmZZMainframe holds. The table tests walk variableTable() to count rows by
 * access and type, to check that names and members are unique, and to check the rules on groups
 * and families; they also check that variableRef and variableByName resolve each row to exactly
 * one pointer of the matching kind. The default tests build the window in a fixture, read values
 * through variableByName or the public members, then call DefaultValuesVariableCalculation and
 * DefaultValuesFixQuintaroCalculation. They show which fields each call resets and which status
 * texts it sends through messageShown.
 */
#include "analysis/window/frm_zz_mainframe.h"
#include "platform/forms.h"
#include "test_support.h"
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <map>
#include <set>

using namespace mainframe;

namespace {
// Tallies the table's rows with the given access, one count per VarType. A type with no matching
// row is absent from the map, not zero, so a caller's counts.at() throws for it.
std::map<VarType, int> countTypes(Access access) {
    std::map<VarType, int> counts;
    for (const VariableInfo& v : variableTable())
        if (v.access == access) ++counts[v.type];
    return counts;
}
} // namespace

// The totals are exact. Adding or removing a public variable, or changing its type, moves one of
// these five numbers. A type that has no public rows makes at() throw, which fails the test.
TEST(MainframeVariableTable, PublicVariablesByType) {
    const auto counts = countTypes(Access::Public);
    EXPECT_EQ(counts.at(VarType::Integer), 471);
    EXPECT_EQ(counts.at(VarType::Double), 252);
    EXPECT_EQ(counts.at(VarType::String), 54);
    EXPECT_EQ(counts.at(VarType::Date), 7);
    EXPECT_EQ(counts.at(VarType::Boolean), 3);
}

// All private rows are collected into one name-to-type map and compared as a whole. An extra
// private row, a missing one or a changed type each fail the test. Names go through fromLatin1
// because the table keeps them as single-byte text, as the umlaut test shows.
TEST(MainframeVariableTable, PrivateValuesThatBelongWithTheSettings) {
    std::map<QString, VarType> privates;
    for (const VariableInfo& v : variableTable())
        if (v.access == Access::Private) privates[QString::fromLatin1(v.name)] = v.type;
    const std::map<QString, VarType> expected = {{"HS", VarType::String},
                                                 {"StrategienStep", VarType::Double},
                                                 {"aFileList", VarType::String},
                                                 {"ResultFileName", VarType::String},
                                                 {"ErrorFileName", VarType::String},
                                                 {"WindowCaptionText", VarType::String}};
    EXPECT_EQ(privates, expected);
}

// A false second from insert marks a duplicate, and the streamed name or member identifies it.
// Member spellings must be 7-bit: each byte goes through unsigned char so that a high byte is not
// read as negative and passed by the comparison.
TEST(MainframeVariableTable, NamesAndMembersAreUniqueAndMembersAreAscii) {
    std::set<QString> names, members;
    for (const VariableInfo& v : variableTable()) {
        EXPECT_TRUE(names.insert(QString::fromLatin1(v.name)).second) << v.name;
        EXPECT_TRUE(members.insert(QString::fromLatin1(v.member)).second) << v.member;
        for (const char* c = v.member; *c; ++c)
            EXPECT_LT(static_cast<unsigned char>(*c), 128u) << v.member;
    }
}

// For names with an umlaut, the table's name holds the letter as one Latin-1 byte while the member
// spells it with "ae". findVariable must find the same row from the real name and from the member
// spelling.
TEST(MainframeVariableTable, UmlautNamesKeepTheirLetterAsOneByte) {
    struct Case {
        const char* utf8Name;
        const char* member;
    };
    for (const Case& c : {Case{"ChannelLinienStärke", "ChannelLinienStaerke"},
                          Case{"ZigZagLinieStärke", "ZigZagLinieStaerke"},
                          Case{"ModelRasterHäuffungOnOff", "ModelRasterHaeuffungOnOff"}}) {
        // The source literal is UTF-8, so fromUtf8 gives one umlaut character. fromLatin1 would
        // turn it into two characters, and no name would match.
        const auto id = findVariable(QString::fromUtf8(c.utf8Name));
        ASSERT_TRUE(id) << c.utf8Name;
        EXPECT_STREQ(variableInfo(*id).member, c.member);
        EXPECT_EQ(QByteArray(variableInfo(*id).name), QString::fromUtf8(c.utf8Name).toLatin1());
        // A look-up by the ASCII member spelling must return the same id as the look-up by the
        // real name.
        EXPECT_EQ(findVariable(QString::fromLatin1(c.member)), id);
    }
}

// The returned reference holds one non-null pointer into the object passed in, and type() gives
// the row's type. Boolean rows share the integer pointer and Date rows share the real pointer, as
// these checks show.
TEST(MainframeVariableTable, LookUpByNameGivesTheMembersAddressAndType) {
    MainframeVariables v;
    const auto integer = variableByName(v, "PeriodenToAnalyseOnOff");
    ASSERT_TRUE(integer);
    EXPECT_EQ(integer->type(), VarType::Integer);
    EXPECT_EQ(integer->integer, &v.PeriodenToAnalyseOnOff);
    EXPECT_EQ(integer->real, nullptr);

    const auto real = variableByName(v, QString::fromUtf8("ChannelLinienStärke"));
    ASSERT_TRUE(real);
    EXPECT_EQ(real->type(), VarType::Double);
    EXPECT_EQ(real->real, &v.ChannelLinienStaerke);

    const auto date = variableByName(v, "GameStartDate");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->type(), VarType::Date);
    EXPECT_EQ(date->real, &v.GameStartDate);

    const auto text = variableByName(v, "HistoricDataFolderVSQT");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, &v.HistoricDataFolderVSQT);

    const auto flag = variableByName(v, "ChannelGoFlag2");
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->type(), VarType::Boolean);
    EXPECT_EQ(flag->integer, &v.ChannelGoFlag2);

    // Names are exact: letter case and blanks count.
    EXPECT_FALSE(variableByName(v, "periodenToAnalyseOnOff"));
    // A trailing blank is enough to miss, so callers must not rely on the look-up trimming the
    // name.
    EXPECT_FALSE(variableByName(v, "InsideDayBinaryIndexChartIndicatorOnOff "));
}

// Each row's set pointer is taken as its address, and every address must be new to the set, so no
// two rows can alias one field. The three checks after it require exactly one pointer per row:
// integer for Integer and Boolean, real for Double and Date, text for String.
TEST(MainframeVariableTable, EveryRowPointsAtItsOwnMember) {
    // Writing through each row's reference must change exactly one distinct field.
    MainframeVariables v;
    std::set<const void*> addresses;
    for (const VariableInfo& info : variableTable()) {
        const VariableRef ref = variableRef(v, info.id);
        // The chain takes the first non-null pointer. If all three are null it ends with the null
        // text pointer, and the assertion below catches that.
        const void* address = ref.integer ? static_cast<const void*>(ref.integer)
                              : ref.real  ? static_cast<const void*>(ref.real)
                                          : static_cast<const void*>(ref.text);
        ASSERT_NE(address, nullptr) << info.name;
        EXPECT_TRUE(addresses.insert(address).second) << info.name;
        const bool isInteger = info.type == VarType::Integer || info.type == VarType::Boolean;
        const bool isReal = info.type == VarType::Double || info.type == VarType::Date;
        EXPECT_EQ(ref.integer != nullptr, isInteger) << info.name;
        EXPECT_EQ(ref.real != nullptr, isReal) << info.name;
        EXPECT_EQ(ref.text != nullptr, info.type == VarType::String) << info.name;
    }
}

// Only IndicatorSettings rows may carry a family, and every one of them must carry a non-empty
// one. All other rows need an empty family. The indicator rows must name exactly 68 distinct
// families.
TEST(MainframeVariableTable, GroupsAndFamilies) {
    int indicatorRows = 0;
    std::set<QString> families;
    for (const VariableInfo& v : variableTable()) {
        if (v.group == SettingGroup::IndicatorSettings) {
            ++indicatorRows;
            EXPECT_STRNE(v.family, "") << v.name;
            families.insert(QString::fromLatin1(v.family));
        } else {
            EXPECT_STREQ(v.family, "") << v.name;
        }
    }
    EXPECT_EQ(families.size(), 68u);
    EXPECT_EQ(variableInfo(VarId::BollingerTimeSpan).group, SettingGroup::IndicatorSettings);
    EXPECT_STREQ(variableInfo(VarId::BollingerTimeSpan).family, "Bollinger bands");
    EXPECT_EQ(variableInfo(VarId::RWFTStartYear).group, SettingGroup::RWFTSettings);
    EXPECT_EQ(variableInfo(VarId::LoadOnStartUpProfileOnOff).group, SettingGroup::ProfileStartUpSettings);
    EXPECT_GT(indicatorRows, 400);
}

// --- Defaults -------------------------------------------------------------------------------------

class MainframeDefaults : public ::testing::Test {
protected:
    // Declared before the window so that the folder exists when the window is constructed, and it
    // is destroyed after the window because members are destroyed in reverse order.
    TempProgramFolder folder; // the window's load writes into the program folder
    // A new window is built for each test, so each TEST_F starts from the constructor's defaults.
    frmZZMainframe mf;
};

// A case with text is compared as a string. Otherwise the number is compared with whichever of the
// integer or real pointers is set. Integer rows are compared exactly with the double, so a case
// like 5.75 can only match a real row.
TEST_F(MainframeDefaults, SampleOfStartValues) {
    struct Case {
        const char* name;
        double number;
        const char* text;
    };
    // One or more of every group and type, and the values that look unusual.
    const Case cases[] = {
        {"HistoricDataFolderVSQT", 0, "Specify"},
        {"TickerName", 0, "DIA"},
        {"PeriodenToAnalyseOnOff", 1, nullptr},
        {"PeriodenToAnalyse", 300, nullptr},
        {"LoadOnStartUpProfileOnOff", 1, nullptr},
        {"ExecuteGoForAllOnOff", 0, nullptr},
        {"AutoLoadProfile", 0, "Specify"},
        {"StandartDeviationNextDayMoveOnOff", 1, nullptr},
        {"TradeAbleProMethodeFilterValue", 5.75, nullptr},
        {"ALPDTransactionBlockInPointsFilterValue", 500000, nullptr},
        {"SRSIOverBoughtLevel", 20, nullptr},
        {"SRSIOverSoldLevel", 80, nullptr},
        {"TBC2AverageSPAN", 177, nullptr},
        {"TBC1AverageSPAN", 41, nullptr},
        {"RWFTStartYear", 0, "1952"},
        {"Screen1Hight", 4284, nullptr},
        {"Screen4Hight", 1212, nullptr},
        {"QuickTop", 660, nullptr},
        {"NeverLowerThanOpenKValue", -0.1, nullptr},
        {"FRAMAConstant", -4.6, nullptr},
        {"ClosekRemeetingFilterValue", 74, nullptr},
        {"MstrMdlTrust100PLevelValue", 1000, nullptr},
        {"AverageTrueRangeTimeSpan", 14, nullptr},
        {"WriteTodaySignalOnOff", 2, nullptr},
        {"HilbertTransformImult", 0.635, nullptr},
        {"KeltnerChannelSTD", 1.25, nullptr},
        {"CloseKPlusLowerTargetLineInProcent", -5, nullptr},
        {"GlobalStoppLossInProcent", -4, nullptr},
        {"PLPDTickerMustBeMemberOfIndexFilterValue", 0, "S&P 500"},
        {"RemeetingPriceRatioIndexOutputFileDataDeliminator", 0, ";"},
        {"HS", 0, ","},
        {"StrategienStep", 1, nullptr},
        {"InputDateDeliminator", 0, "/"},
        {"QuickViewDataListFormat", 0, "#.00"},
        {"ValueChartDisplayScreen", 0, "ScreenIndicator2"},
        {"FocusExportFileName", 0, "Set Export File Name"},
        {"ChannelLinienStärke", 1, nullptr},
        {"ZigZagLinieStärke", 1, nullptr},
        {"ModelRasterHäuffungOnOff", 0, nullptr},
        {"InsideDayBinaryIndexChartIndicatorOnOff", 0, nullptr},
        {"CalculateCloseOnOff", 1, nullptr},
        {"CalculateLowOnOff", 0, nullptr},
    };
    // Every name must resolve. A text case whose row has no text pointer fails at the assertion
    // instead of comparing a wrong kind.
    for (const Case& c : cases) {
        const auto ref = variableByName(mf, QString::fromUtf8(c.name));
        ASSERT_TRUE(ref) << c.name;
        if (c.text) {
            ASSERT_TRUE(ref->text) << c.name;
            EXPECT_EQ(*ref->text, QString::fromUtf8(c.text)) << c.name;
        } else if (ref->integer) {
            EXPECT_EQ(*ref->integer, c.number) << c.name;
        } else {
            ASSERT_TRUE(ref->real) << c.name;
            EXPECT_EQ(*ref->real, c.number) << c.name;
        }
    }
}

// Only the three names in the set may be on among the chart switches. FFTChannelOnOff does not end
// in ChartIndicatorOnOff, so it is checked directly after the loop.
TEST_F(MainframeDefaults, ChartSwitchesOffButFourAndEveryTradingSystemOff) {
    const std::set<QString> onByDefault = {"TovrinscherAngleOfDirectionChartIndicatorOnOff",
                                           "RAVIChartIndicatorOnOff", "TrixChartIndicatorOnOff"};
    int chartSwitches = 0, systemSwitches = 0;
    for (const VariableInfo& info : variableTable()) {
        const QString name = QString::fromLatin1(info.name);
        const VariableRef ref = variableRef(mf, info.id);
        // Names starting with Draw are left out of both counts even when the suffix matches. The
        // matched rows are read through the integer pointer without a check, so they must be
        // Integer or Boolean rows.
        if (name.endsWith("ChartIndicatorOnOff") && !name.startsWith("Draw")) {
            ++chartSwitches;
            EXPECT_EQ(*ref.integer, onByDefault.count(name) ? 1 : 0) << info.name;
        }
        // The four suffixes are matched as written, including "StaticTradingSystemtOnOff". A row
        // spelled any other way is not counted.
        if (!name.startsWith("Draw") &&
            (name.endsWith("StaticTradingSystemOnOff") || name.endsWith("STSOnOff") ||
             name.endsWith("StaticTradingSignalsOnOff") || name.endsWith("StaticTradingSystemtOnOff"))) {
            ++systemSwitches;
            EXPECT_EQ(*ref.integer, 0) << info.name;
        }
    }
    EXPECT_EQ(mf.FFTChannelOnOff, 1);
    // The lower bounds make sure the name filters actually matched rows, so the loop cannot pass
    // by checking nothing.
    EXPECT_GT(chartSwitches, 50);
    EXPECT_GT(systemSwitches, 40);
}

// Two defaults follow the calendar when the window is built: yesterday and five days back from
// vb::today(). The other dates are fixed serials. All of them are read as doubles.
TEST_F(MainframeDefaults, DatesFromTheCalendarAndFixedDates) {
    EXPECT_EQ(mf.ALPDNewestDataDateValidationFilterValue, vb::today() - 1);
    EXPECT_EQ(mf.MarkDataPeriodeDate, vb::today() - 5);
    EXPECT_EQ(mf.GameStartDate, vb::dateSerial(1995, 1, 3));
    EXPECT_EQ(mf.GameEndDate, vb::dateSerial(2005, 6, 1));
    EXPECT_EQ(mf.RollBackTestStartDate, vb::dateSerial(1996, 7, 18));
    EXPECT_EQ(mf.RollBackTestEndDate, vb::dateSerial(2003, 5, 9));
    EXPECT_EQ(mf.ManualPredictionDateValue, vb::dateSerial(2005, 1, 1));
    // The game's text fields agree with its dates.
    EXPECT_EQ(QStringList({mf.GameStartDay, mf.GameStartMonth, mf.GameStartYear}),
              QStringList({"3", "1", "1995"}));
    // The game's end texts are the day, month and year without padding, matching the serial
    // 2005-06-01.
    EXPECT_EQ(QStringList({mf.GameEndDay, mf.GameEndMonth, mf.GameEndYear}), QStringList({"1", "6", "2005"}));
}

// Members that get no default hold an empty QString or zero after construction.
TEST_F(MainframeDefaults, VariablesWithoutDefaultStartEmpty) {
    EXPECT_EQ(mf.AlertFileFolder, QString());
    EXPECT_EQ(mf.SavePictureDrivePath, QString());
    EXPECT_EQ(mf.QuintaroDescription, QString());
    EXPECT_EQ(mf.aFileList, QString());
    EXPECT_EQ(mf.PeriodenCounter, 0);
    EXPECT_EQ(mf.GameResetFlag, 0);
    EXPECT_EQ(mf.CompanyDescriptionIndex, 0);
}

// After each field is changed, DefaultValuesVariableCalculation puts ChandleStick,
// HistoricDataFolderVSQT and PeriodenToAnalyse back to their defaults. ZeichnungsAbstand,
// MSFGFocusListYCnt, AlertFileFolder, PeriodenCounter and LastFileFlag keep the values set here.
TEST_F(MainframeDefaults, DefaultSettingsResetsSettingsButNotTheFixedState) {
    mf.ChandleStick = 1;
    mf.ZeichnungsAbstand = 5;
    mf.MSFGFocusListYCnt = 7;
    mf.HistoricDataFolderVSQT = "/data/";
    mf.PeriodenToAnalyse = 50;
    mf.AlertFileFolder = "/alerts/";
    mf.PeriodenCounter = 1234;
    mf.LastFileFlag = 0;
    mf.DefaultValuesVariableCalculation();
    EXPECT_EQ(mf.ChandleStick, 0);
    EXPECT_EQ(mf.HistoricDataFolderVSQT, "Specify");
    EXPECT_EQ(mf.PeriodenToAnalyse, 300);
    EXPECT_EQ(mf.ZeichnungsAbstand, 5);
    EXPECT_EQ(mf.MSFGFocusListYCnt, 7);
    EXPECT_EQ(mf.AlertFileFolder, "/alerts/");
    EXPECT_EQ(mf.PeriodenCounter, 1234);
    EXPECT_EQ(mf.LastFileFlag, 0);
}

// The connection is made after construction, so only this call's texts are captured. Exactly two
// texts arrive, start and completion, in that order.
TEST_F(MainframeDefaults, VariableDefaultsReportOnTheStatusLine) {
    QStringList shown;
    QObject::connect(&mf, &frmZZMainframe::messageShown, [&](const QString& t) { shown << t; });
    mf.DefaultValuesVariableCalculation();
    EXPECT_EQ(shown, QStringList({"Default Values Variable Quintaro calculation ...",
                                  "Default Values Variable Quintaro calculation, completed"}));
}

// DefaultValuesFixQuintaroCalculation resets run state instead of settings. It resets counters and
// flags, enables only the game's start button, clears the game's position, sets the caption and
// title, hides the value label, selects tab 1, sets both scroll page steps to 20 and puts the file
// count in the list's tooltip.
TEST_F(MainframeDefaults, FixedStartUpState) {
    mf.ZeichnungsAbstand = 4;
    mf.MSFGFocusListYCnt = 3;
    mf.game.GameCurrentPosition = "Open Long Position";
    mf.game.GameOpenLongRequest = -1;
    mf.game.GameLongPositionValue = 99;
    // The list folder sits inside the temporary program folder, so it goes away with the fixture.
    const QString list = folder.path() + "/list";
    QDir().mkpath(list);
    // Twelve files give the tooltip its count, written with a leading blank: " 12 Files".
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"})
        writeAll(list + "/" + name + ".csv", "x");
    mf.fileListerBox.setPath(list);
    // The tab and the label are first set to the opposite state, so the checks after the call
    // prove that the call changed them.
    mf.ToolBoardSSTab1->setCurrentIndex(0);
    mf.lblIndicatorValue1->show();
    QStringList shown;
    QObject::connect(&mf, &frmZZMainframe::messageShown, [&](const QString& t) { shown << t; });

    mf.DefaultValuesFixQuintaroCalculation();

    EXPECT_EQ(mf.ZeichnungsAbstand, 1);
    EXPECT_EQ(mf.MSFGFocusListYCnt, 0);
    EXPECT_EQ(mf.LastFileFlag, 1);
    EXPECT_DOUBLE_EQ(mf.Pi, 3.141592653589793);
    EXPECT_TRUE(mf.cmdGameStart->isEnabled());
    for (QPushButton* b : {mf.cmdGameGoLong, mf.cmdGameGoShort, mf.cmdGameClosePosition, mf.cmdGameNext,
                           mf.cmdGameStop, mf.cmdGameReset})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(mf.game.GameCurrentPosition, "No Position");
    EXPECT_EQ(mf.game.GameOpenLongRequest, 0);
    EXPECT_EQ(mf.game.GameLongPositionValue, 0);
    EXPECT_TRUE(mf.WindowCaptionText.startsWith("Quintaro V 1.5+"));
    EXPECT_EQ(mf.windowTitle(), mf.WindowCaptionText);
    EXPECT_TRUE(mf.lblIndicatorValue1->isHidden());
    EXPECT_EQ(mf.ToolBoardSSTab1->currentIndex(), 1);
    EXPECT_EQ(mf.HScroll1->pageStep(), 20);
    EXPECT_EQ(mf.HScroll2->pageStep(), 20);
    EXPECT_EQ(mf.FileListerBox->toolTip(), " 12 Files");
    // Only the first and last texts are fixed. Whatever the call reports between them is not
    // checked.
    EXPECT_EQ(shown.front(), "Default Values Fix Quintaro calculation ...");
    EXPECT_EQ(shown.back(), "Default Values Fix Quintaro calculation, completed");
}

// Forms::get builds the window hidden, named after its class, and with its load already run, so
// the status line holds the load's last text. A second get returns the same object. destroyAll
// runs before the local folder is destroyed, and it keeps the registered window from reaching
// other tests.
TEST(MainframeWindow, LoadsHiddenThroughTheFormsRegistryWithItsDefaults) {
    TempProgramFolder folder;
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    EXPECT_FALSE(mf.isVisible());
    EXPECT_EQ(mf.objectName(), "frmZZMainframe");
    EXPECT_EQ(mf.TickerName, "DIA");
    EXPECT_EQ(mf.lblMessage->text(), "File Lister calculation, completed"); // the load's last step
    EXPECT_EQ(&Forms::get<frmZZMainframe>(), &mf);
    Forms::destroyAll();
}
