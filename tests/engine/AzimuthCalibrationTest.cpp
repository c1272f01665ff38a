#include "AzimuthCalibration.h"
#include <gtest/gtest.h>
TEST(Smoke, FirstCase) {
  auto r = SolveAzimuthCalibration({40.0, -90.0, -101.0, -72.0, 30000, 34000});
  EXPECT_EQ(r.nScaleFactor, 1230); EXPECT_EQ(r.nOffset, 31519); EXPECT_EQ(r.nConstant, 7047);
  r = SolveAzimuthCalibration({-33.5, 151.0, 156.0, 140.0, 30000, 34000});
  EXPECT_EQ(r.nScaleFactor, 2197); EXPECT_EQ(r.nOffset, 31251); EXPECT_EQ(r.nConstant, 12589);
  r = SolveAzimuthCalibration({40.0, -90.0, -100.0, -101.0, 1000, 40000});
  EXPECT_EQ(r.nScaleFactor, 348002); EXPECT_TRUE(r.bOffsetOutOfRange); EXPECT_EQ(r.nConstant, 1993902);
}
