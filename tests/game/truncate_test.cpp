// The saturating float-to-int step shared by the status bar's count-up and the scoring.
#include "game/truncate.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace quorila::testing {
namespace {

TEST(TruncateToInt, TowardZeroWithinRangeAndTheRangesEndsBeyondIt) {
  const struct {
    float v;
    int want;
  } cases[] = {
      {2.99f, 2},
      {-2.99f, -2},
      {-0.5f, 0},
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {2147483648.0f, INT_MAX},     // 2^31, one past the largest int
      {-2147483648.0f, INT_MIN},
      {-2147483904.0f, INT_MIN},  // the float just below -2^31
      {1e30f, INT_MAX},
      {std::nanf(""), 0},
      {std::numeric_limits<float>::infinity(), 0},
      {-std::numeric_limits<float>::infinity(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(TruncateToInt(c.v), c.want);
  }
}

}  // namespace
}  // namespace quorila::testing
