/*
 * Turns dates between text, wall-clock instants and day numbers, with LocalDateTime as the common
 * form. Reading checks the text's shape first, then its ranges, and yields a value only if both
 * pass. Day differences subtract two serial day numbers, so the time fields play no part. Nothing
 * here keeps state between calls.
 */
#include "state/Dates.h"

#include <cstdio>

namespace dates {

namespace {

bool Leap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && Leap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long DaysFromCivil(int y, int m, int d) {
  // The year is counted from March, so a leap day falls at its very end: 2024-02-29 becomes year
  // 2023, day 365 counted from 0, and the result is 19782.
  y -= m <= 2;
  // Division truncates toward zero; the shift by 399 makes negative years round down instead.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

std::string FormatDateTime(const LocalDateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour,
                t.minute, t.second);
  return buf;
}

std::optional<LocalDateTime> ParseDateTime(const std::string& text) {
  // MM/dd/yyyy HH:mm:ss, every field its full width.
  static constexpr const char* kShape = "00/00/0000 00:00:00";
  if (text.size() != 19) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return std::nullopt;
  }
  auto num = [&](size_t at, size_t len) {
    int v = 0;
    for (size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  // The shape check has left only digits in these places, so num needs no check of its own.
  LocalDateTime t{num(6, 4), num(0, 2), num(3, 2), num(11, 2), num(14, 2), num(17, 2)};
  // The month must be tested before DaysInMonth, which uses it as an array index.
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59)
    return std::nullopt;
  return t;
}

LocalDateTime ParseOrEarliest(const std::string& text) {
  return ParseDateTime(text).value_or(kEarliest);
}

LocalDateTime LocalTime(std::time_t instant) {
  std::tm tm{};
  localtime_r(&instant, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// From 23:59 to 00:01 the next day counts as 1.
long CalendarDaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
  return DaysFromCivil(to.year, to.month, to.day) - DaysFromCivil(from.year, from.month, from.day);
}

}  // namespace dates

namespace dates {

std::string FormatStamp(const LocalDateTime& t) {
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return stamp;
}

}  // namespace dates
