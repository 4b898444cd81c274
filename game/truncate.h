// Float to int for counters shown or scored: truncation toward zero that never meets a value an
// int cannot hold.
#pragma once

#include <climits>
#include <cmath>

namespace quorila {

// What is not a finite number (0/0 when nothing was counted) gives 0; a finite value beyond an
// int's range gives the end of the range nearest to it.
inline int TruncateToInt(float v) {
  if (!std::isfinite(v)) return 0;
  if (v >= 2147483648.0f) return INT_MAX;
  if (v <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace quorila
