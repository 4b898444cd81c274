#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/clock.h"

namespace engine {
namespace {

struct DateCase {
  int64_t seconds;
  const char* pattern;
  const char* expected;
};

void PrintTo(const DateCase& c, std::ostream* os) {
  *os << c.seconds << " \"" << c.pattern << '"';
}

class ClockFormatDateTimeTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(ClockFormatDateTimeTest, Formats) {
  EXPECT_EQ(FormatDateTime(GetParam().seconds, GetParam().pattern), GetParam().expected);
}

constexpr const char* kScores = "dd MMM yyyy, HH:mm";
constexpr const char* kFull = "yyyy-MM-dd HH:mm:ss";

INSTANTIATE_TEST_SUITE_P(
    ClockDates, ClockFormatDateTimeTest,
    ::testing::Values(
        // 2024-03-05 16:09 UTC seen from one hour ahead.
        DateCase{1709654940 + 3600, kScores, "05 Mar 2024, 17:09"},
        DateCase{0, kFull, "1970-01-01 00:00:00"}, DateCase{0, kScores, "01 Jan 1970, 00:00"},
        DateCase{-1, kFull, "1969-12-31 23:59:59"}, DateCase{-86400, kFull, "1969-12-31 00:00:00"},
        DateCase{-86401, kFull, "1969-12-30 23:59:59"},
        DateCase{-2208988800, kFull, "1900-01-01 00:00:00"},
        DateCase{951782400, kFull, "2000-02-29 00:00:00"},
        DateCase{951868800, kFull, "2000-03-01 00:00:00"},
        DateCase{1709164800 + 86399, kFull, "2024-02-29 23:59:59"},
        DateCase{1709251200, kFull, "2024-03-01 00:00:00"},
        // 2100 is not a leap year: February ends on the 28th.
        DateCase{4107456000, kFull, "2100-02-28 00:00:00"},
        DateCase{4107542400, kFull, "2100-03-01 00:00:00"},
        DateCase{2147483647, kFull, "2038-01-19 03:14:07"},
        DateCase{2147483648, kFull, "2038-01-19 03:14:08"},
        DateCase{2208988800 + 7 * 3600 + 30 * 60, kScores, "01 Jan 2040, 07:30"},
        DateCase{2224713599, kFull, "2040-06-30 23:59:59"},
        DateCase{253402300799, kFull, "9999-12-31 23:59:59"},
        DateCase{1709654940, "[HH'h'mm]", "[16'h'09]"}, DateCase{1709654940, "", ""},
        DateCase{1709654940, "ss", "00"}, DateCase{1709654941, "s", "s"},
        DateCase{1709654940, "MMMM", "MarM"}, DateCase{1709654940, "yyyyy", "2024y"}));

// The first second of every month in 2023 and the last second before it: the abbreviation and
// the month number must change at exactly the same moment.
class ClockMonthTest : public ::testing::TestWithParam<int> {};

TEST_P(ClockMonthTest, AbbreviationAndNumberAtMonthStart) {
  static constexpr const char* kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static constexpr int kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  int month = GetParam();
  int64_t start = 1672531200 + int64_t{kDaysBefore[month - 1]} * 86400;  // 2023-01-01 + days
  std::string number = (month < 10 ? "0" : "") + std::to_string(month);
  EXPECT_EQ(FormatDateTime(start, "dd MMM yyyy MM"),
            std::string("01 ") + kNames[month - 1] + " 2023 " + number);
  if (month > 1) {
    EXPECT_EQ(FormatDateTime(start - 1, "MMM HH:mm:ss"),
              std::string(kNames[month - 2]) + " 23:59:59");
  }
}

INSTANTIATE_TEST_SUITE_P(ClockMonths, ClockMonthTest, ::testing::Range(1, 13));

struct NumberCase {
  int64_t value;
  int minDigits;
  const char* expected;
};

TEST(ClockFormatNumberTest, PadsToMinimumDigits) {
  const NumberCase cases[] = {
      {0, 1, "0"},
      {7, 1, "7"},
      {7, 2, "07"},
      {12, 2, "12"},
      {123, 2, "123"},
      {0, 2, "00"},
      {5, 4, "0005"},
      {-5, 2, "-05"},
      {-5, 1, "-5"},
      {-123, 2, "-123"},
      {0, 0, "0"},
      {42, 0, "42"},
      {INT64_MAX, 1, "9223372036854775807"},
      {INT64_MIN, 1, "-9223372036854775808"},
      {INT64_MIN, 21, "-009223372036854775808"},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.minDigits), c.expected)
        << c.value << " with " << c.minDigits << " digits";
  }
}

TEST(ClockSystemTest, UtcNowIsTheCurrentTimeWithFractions) {
  auto clock = MakeSystemClock();
  // Read beside the C library's own fine clock: std::time reads the kernel's coarse one, which
  // may still be in the last second when the fine clock has already passed into the next.
  const auto utc = [] {
    std::timespec ts{};
    std::timespec_get(&ts, TIME_UTC);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  };
  double before = utc();
  double now = clock->UtcNow();
  double after = utc();
  // Within a microsecond, as either sum rounds at this many seconds since 1970.
  EXPECT_GE(now, before - 1e-6);
  EXPECT_LE(now, after + 1e-6);
  // Whole-second truncation would make every reading an integer.
  bool sawFraction = false;
  for (int i = 0; i < 1000 && !sawFraction; ++i) {
    double t = clock->UtcNow();
    sawFraction = t != std::floor(t);
  }
  EXPECT_TRUE(sawFraction);
}

// Restores the process's time zone however the test ends.
class ClockZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    hadZone_ = zone != nullptr;
    if (hadZone_) savedZone_ = zone;
  }
  void TearDown() override {
    if (hadZone_) {
      setenv("TZ", savedZone_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

 private:
  bool hadZone_ = false;
  std::string savedZone_;
};

TEST_F(ClockZoneTest, LocalOffsetIsPositiveEastOfUtc) {
  auto clock = MakeSystemClock();
  // POSIX zone strings count west as positive, the opposite of the offset we report.
  UseZone("QRL-3");
  EXPECT_EQ(clock->LocalOffsetSeconds(), 3 * 3600);
  UseZone("QRL+5:30");
  EXPECT_EQ(clock->LocalOffsetSeconds(), -(5 * 3600 + 30 * 60));
  UseZone("UTC0");
  EXPECT_EQ(clock->LocalOffsetSeconds(), 0);
}

}  // namespace
}  // namespace engine
