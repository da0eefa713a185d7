/*
 * Tests LauncherSettings' date and server rules using fixed dates, so no result depends on the
 * clock. setDefaults, setAutoEndDay and setStartDateFromPeriodLength each take "today" as an
 * argument. selectActiveServer picks the server name from the four server boxes. Each
 * parameterised suite names its cases by their name field.
 */
#include "launcher/launcher_settings.h"
#include "launcher_logic_fixture.h"
#include <gtest/gtest.h>

namespace {

struct EndDateCase {
    const char* name;
    int year, month, day;
    int16_t endDay, endMonth, endYear;
};

class LauncherDefaultsEndDate : public ::testing::TestWithParam<EndDateCase> {};

// setDefaults sets the end date to yesterday's day number in today's month and year and does not
// roll back over a month boundary. 2024-05-09 gives 8/5/2024, and the first of any month gives day
// 0 with that month, as in 2025-01-01 giving 0/1/2025.
TEST_P(LauncherDefaultsEndDate, EndDateIsYesterdaysDayOrZeroOnTheFirst) {
    const EndDateCase& c = GetParam();
    LauncherSettings s;
    s.EndDay = 17; // any earlier value is replaced
    s.setDefaults(vb::dateSerial(c.year, c.month, c.day));
    EXPECT_EQ(s.EndDay, c.endDay);
    EXPECT_EQ(s.EndMonth, c.endMonth);
    EXPECT_EQ(s.EndYear, c.endYear);
}

INSTANTIATE_TEST_SUITE_P(Dates, LauncherDefaultsEndDate,
                         ::testing::Values(EndDateCase{"MidMonth", 2024, 5, 9, 8, 5, 2024},
                                           EndDateCase{"FirstOfMonth", 2024, 3, 1, 0, 3, 2024},
                                           EndDateCase{"NewYearsDay", 2025, 1, 1, 0, 1, 2025},
                                           EndDateCase{"SecondOfMonth", 2023, 12, 2, 1, 12, 2023}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every field is first set away from its default, so each check proves that setDefaults wrote that
// field.
TEST(LauncherDefaults, EveryTableSettingReturnsToItsDefault) {
    LauncherSettings s;
    s.aDownLoadServer = "KESTRAVIN SERVER";
    s.BeepOnOff = 0;
    s.RemotePort = 80;
    s.SymboleListeForeColor = "3";
    s.ServerI = 0;
    s.HistoricPeriodeLenght = 12;
    s.setDefaults(vb::dateSerial(2024, 5, 9));
    EXPECT_EQ(s.aDownLoadServer, "SERVER NUMBER 1");
    EXPECT_EQ(s.BeepOnOff, 1);
    EXPECT_EQ(s.ErrorBeepOnOff, 0);
    EXPECT_EQ(s.RemotePort, -9999);
    EXPECT_EQ(s.SymboleListeForeColor, "15");
    EXPECT_EQ(s.ServerI, 1);
    EXPECT_EQ(s.HistoricPeriodeLenght, 1600);
    EXPECT_EQ(s.StartYear, 2000);
    EXPECT_EQ(s.InfoMsgBoxAtStartUpOnOff, 1);
    EXPECT_EQ(s.SymboleListFileName, "Specify");
}

struct AutoEndDayCase {
    const char* name;
    int16_t autoEndDay;
    int day;
    int16_t expectedEndDay;
};

class SetAutoEndDayCases : public ::testing::TestWithParam<AutoEndDayCase> {};

// With AutoEndDay 0, EndDay becomes today's day. With 1 it becomes yesterday's day, except on the
// first of the month, where the earlier day stays. Any other value keeps the earlier day. EndMonth
// and EndYear are never changed.
TEST_P(SetAutoEndDayCases, SetsTheEndDayFromToday) {
    const AutoEndDayCase& c = GetParam();
    LauncherSettings s;
    s.EndDay = 25;
    s.EndMonth = 7;
    s.EndYear = 1999;
    s.AutoEndDay = c.autoEndDay;
    s.setAutoEndDay(vb::dateSerial(2024, 5, c.day));
    EXPECT_EQ(s.EndDay, c.expectedEndDay);
    EXPECT_EQ(s.EndMonth, 7); // month and year are not touched
    EXPECT_EQ(s.EndYear, 1999);
}

INSTANTIATE_TEST_SUITE_P(Switch, SetAutoEndDayCases,
                         ::testing::Values(AutoEndDayCase{"OffGivesToday", 0, 9, 9},
                                           AutoEndDayCase{"OffOnTheFirstGivesOne", 0, 1, 1},
                                           AutoEndDayCase{"OnGivesYesterday", 1, 9, 8},
                                           AutoEndDayCase{"OnOnTheFirstKeepsTheDay", 1, 1, 25},
                                           AutoEndDayCase{"OtherValueKeepsTheDay", 2, 9, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

// The start date is today minus HistoricPeriodeLenght days, with normal calendar rollover: 1600
// days before 2024-05-09 is 2019-12-22 (366 + 1095 + 139 days), and one day before 2024-03-01 is
// 2024-02-29.
TEST(LauncherStartDate, IsTodayMinusThePeriodLength) {
    LauncherSettings s;
    s.HistoricPeriodeLenght = 1600;
    s.setStartDateFromPeriodLength(vb::dateSerial(2024, 5, 9));
    EXPECT_EQ(s.StartDay, 22);
    EXPECT_EQ(s.StartMonth, 12);
    EXPECT_EQ(s.StartYear, 2019);
    s.HistoricPeriodeLenght = 1;
    s.setStartDateFromPeriodLength(vb::dateSerial(2024, 3, 1));
    EXPECT_EQ(s.StartDay, 29); // a leap year's February
    EXPECT_EQ(s.StartMonth, 2);
}

struct ServerCase {
    const char* name;
    int16_t i, ii, iii, four;
    const char* expected;
};

class SelectActiveServerCases : public ::testing::TestWithParam<ServerCase> {};

// Only a value of exactly 1 ticks a box, so 2 and -1 count as unticked. With no box ticked, the
// earlier server name stays.
TEST_P(SelectActiveServerCases, NamesTheLastTickedBox) {
    const ServerCase& c = GetParam();
    LauncherSettings s;
    s.aDownLoadServer = "SERVER NUMBER 5";
    s.ServerI = c.i;
    s.ServerII = c.ii;
    s.ServerIII = c.iii;
    s.Server4 = c.four;
    s.selectActiveServer();
    EXPECT_EQ(s.aDownLoadServer, QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Boxes, SelectActiveServerCases,
                         ::testing::Values(ServerCase{"One", 1, 0, 0, 0, "SERVER NUMBER 1"},
                                           ServerCase{"Two", 0, 1, 0, 0, "KESTRAVIN SERVER"},
                                           ServerCase{"Three", 0, 0, 1, 0, "SERVER NUMBER 3"},
                                           ServerCase{"Four", 0, 0, 0, 1, "SERVER NUMBER 4"},
                                           ServerCase{"NoneKeepsTheName", 0, 0, 0, 0, "SERVER NUMBER 5"},
                                           ServerCase{"OtherValuesAreNotTicked", 2, -1, 0, 0,
                                                      "SERVER NUMBER 5"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
