#include "engine/clock.h"

#include <array>
#include <chrono>
#include <ctime>

namespace engine {
namespace {

class SystemClock : public Clock {
 public:
  double UtcNow() const override {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  int64_t LocalOffsetSeconds() const override {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return 0;
    return local.tm_gmtoff;
  }
};

struct Civil {
  int64_t year;
  int month;  // 1..12
  int day;    // 1..31
};

// Days since 1970-01-01 to a proleptic Gregorian date, counted in 400-year eras from 0000-03-01
// so that leap days fall at the end of each era's year. Works on the whole int64 day range,
// unlike gmtime/timegm whose reach depends on the platform's time_t.
Civil CivilFromDays(int64_t days) {
  days += 719468;
  int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  int64_t dayOfEra = days - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool StartsWith(std::string_view text, size_t at, std::string_view token) {
  return text.substr(at, token.size()) == token;
}

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() {
  return std::make_unique<SystemClock>();
}

std::string FormatDateTime(int64_t seconds, std::string_view pattern) {
  static const std::array<std::string, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return FormatDateTime(seconds, pattern, kMonths);
}

std::string FormatDateTime(int64_t seconds, std::string_view pattern,
                           std::span<const std::string, 12> months) {
  int64_t days = FloorDiv(seconds, 86400);
  int64_t secondOfDay = seconds - days * 86400;
  Civil date = CivilFromDays(days);
  int64_t hour = secondOfDay / 3600;
  int64_t minute = secondOfDay / 60 % 60;
  int64_t second = secondOfDay % 60;

  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    if (StartsWith(pattern, i, "yyyy")) {
      out += FormatNumber(date.year, 4);
      i += 4;
    } else if (StartsWith(pattern, i, "MMM")) {
      out += months[static_cast<size_t>(date.month - 1)];
      i += 3;
    } else if (StartsWith(pattern, i, "MM")) {
      out += FormatNumber(date.month, 2);
      i += 2;
    } else if (StartsWith(pattern, i, "dd")) {
      out += FormatNumber(date.day, 2);
      i += 2;
    } else if (StartsWith(pattern, i, "HH")) {
      out += FormatNumber(hour, 2);
      i += 2;
    } else if (StartsWith(pattern, i, "mm")) {
      out += FormatNumber(minute, 2);
      i += 2;
    } else if (StartsWith(pattern, i, "ss")) {
      out += FormatNumber(second, 2);
      i += 2;
    } else {
      out += pattern[i];
      i += 1;
    }
  }
  return out;
}

std::string FormatNumber(int64_t value, int minDigits) {
  // Through unsigned so that the most negative value has a magnitude too.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  if (minDigits > 0 && digits.size() < static_cast<size_t>(minDigits)) {
    digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
  }
  return value < 0 ? "-" + digits : digits;
}

}  // namespace engine
