// Wall-clock time for the few places that need it: time stamps of saved results and the dates
// on the scores screen. Play itself runs on frame time only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since 1970-01-01 00:00:00 UTC, with fractions.
  virtual double UtcNow() const = 0;
  // The local clock's current offset from UTC in seconds (e.g. 3600 one hour ahead).
  virtual int64_t LocalOffsetSeconds() const = 0;
};

std::unique_ptr<Clock> MakeSystemClock();

// A clock that stands still where a test puts it.
class FixedClock : public Clock {
 public:
  FixedClock(double utc, int64_t offset) : utc_(utc), offset_(offset) {}
  double UtcNow() const override { return utc_; }
  int64_t LocalOffsetSeconds() const override { return offset_; }
  void Set(double utc) { utc_ = utc; }

 private:
  double utc_;
  int64_t offset_;
};

// Formats a civil date and time given as seconds since 1970-01-01 00:00:00 of the wanted clock
// (add the local offset first for local time) with a custom pattern: "yyyy", "MM", "MMM"
// (English abbreviations Jan..Dec), "dd", "HH", "mm", "ss"; other characters are copied.
std::string FormatDateTime(int64_t seconds, std::string_view pattern);
// The same with "MMM" written as the month's name from `months` (January first), for a
// language of the game's own.
std::string FormatDateTime(int64_t seconds, std::string_view pattern,
                           std::span<const std::string, 12> months);

// `value` in decimal with at least `minDigits` digits, zero-padded ("{0:D2}" style).
std::string FormatNumber(int64_t value, int minDigits);

}  // namespace engine
