// Dates as the game stores them: the text form "MM/dd/yyyy HH:mm:ss" (local time)
// and whole calendar days between two dates. Days are counted from the
// dates themselves, never from hours, so a daylight-saving change can
// neither lose nor add a day.
#pragma once
#include <ctime>
#include <optional>
#include <string>

namespace dates {

struct LocalDateTime {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

// The earliest date the text form can hold; an unreadable stored date counts as it.
inline constexpr LocalDateTime kEarliest{1, 1, 1, 0, 0, 0};

std::string FormatDateTime(const LocalDateTime& t);
// Exactly the text form, with a real calendar date and time; nullopt otherwise.
std::optional<LocalDateTime> ParseDateTime(const std::string& text);
// The stored text, or the earliest date when it cannot be read.
LocalDateTime ParseOrEarliest(const std::string& text);
// The local date and time of a wall-clock instant.
LocalDateTime LocalTime(std::time_t instant);
// "yyyyMMdd-HHmmss": the stamp of a copy kept aside, sorting in time order.
std::string FormatStamp(const LocalDateTime& t);
// Days from the date of `from` to the date of `to` (negative when `to` is earlier).
long CalendarDaysBetween(const LocalDateTime& from, const LocalDateTime& to);

}  // namespace dates
