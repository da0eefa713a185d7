/*
 * Checks only that a newly made description table holds no records.
 */
#include "viewers/stock_info/description_table.h"
#include <gtest/gtest.h>
TEST(DescriptionTableBuild, Placeholder) { DescriptionTable t; EXPECT_EQ(t.count(), 0); }
