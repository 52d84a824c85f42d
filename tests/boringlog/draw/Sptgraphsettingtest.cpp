#include "boringlog/draw/Sptgraphsetting.h"
#include <gtest/gtest.h>
TEST(Placeholder, Builds) { quarn::TSPTGraphSetting s; EXPECT_EQ(s.circle_size.GetValue(), 50); }
