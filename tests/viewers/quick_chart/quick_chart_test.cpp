#include "viewers/quick_chart/quick_chart.h"
#include "test_support.h"
#include <gtest/gtest.h>
TEST(QuickChartBuild, Placeholder) { QuickChart c; EXPECT_EQ(c.AnzahlDatenZeigen, 100); }
