/*
 * Turns the host's local wall time plus a shared millisecond offset into a DOS date and time of
 * day. Reading splits that sum into whole days since 1970 and the milliseconds within the day. The
 * setters build the wanted moment and add its distance from now to the offset, so set_time keeps
 * the date and set_date keeps the time of day.
 */
#include "platform/clock.h"

#include <chrono>

#include "platform/host.h"

namespace tq::platform {

namespace {
constexpr int64_t kDayMs = 86'400'000;

// Rounds down where plain division rounds towards zero: -1 ms gives day -1, not day 0, so the part
// within the day stays at 0 or above before 1970 too.
int64_t floor_div(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

int64_t Clock::now_local_ms() {
  return host_->wall_time().local_ms + *offset_ms_;
}

TimeOfDay Clock::time_of_day() {
  const int64_t now = now_local_ms();
  const int64_t in_day = now - floor_div(now, kDayMs) * kDayMs;
  TimeOfDay t;
  t.hour = static_cast<int>(in_day / 3'600'000);
  t.minute = static_cast<int>(in_day / 60'000 % 60);
  t.second = static_cast<int>(in_day / 1000 % 60);
  t.hundredths = static_cast<int>(in_day / 10 % 100);
  return t;
}

Date Clock::date() {
  using namespace std::chrono;
  const sys_days day{days{floor_div(now_local_ms(), kDayMs)}};
  const year_month_day ymd{day};
  Date d;
  d.year = static_cast<int>(ymd.year());
  d.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  d.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  d.weekday = static_cast<int>(weekday{day}.c_encoding());
  return d;
}

bool Clock::set_time(const TimeOfDay& t) {
  if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59 ||
      t.hundredths < 0 || t.hundredths > 99)
    return false;
  const int64_t now = now_local_ms();
  const int64_t day_start = floor_div(now, kDayMs) * kDayMs;
  const int64_t wanted = day_start + t.hour * 3'600'000LL + t.minute * 60'000LL +
                         t.second * 1000LL + t.hundredths * 10LL;
  *offset_ms_ += wanted - now;
  return true;
}

bool Clock::set_date(const Date& d) {
  using namespace std::chrono;
  if (d.year < 1980 || d.year > 2099) return false;
  const year_month_day ymd{year{d.year}, month{static_cast<unsigned>(d.month)},
                           day{static_cast<unsigned>(d.day)}};
  // Refuses 29 February 2023, for instance, before the offset is touched. The weekday in d is
  // ignored; date() works it out.
  if (!ymd.ok()) return false;
  const int64_t now = now_local_ms();
  const int64_t in_day = now - floor_div(now, kDayMs) * kDayMs;
  const int64_t wanted = sys_days{ymd}.time_since_epoch().count() * kDayMs + in_day;
  *offset_ms_ += wanted - now;
  return true;
}

int64_t Clock::ms_to_next_second() {
  const int64_t now = now_local_ms();
  // Gives 1 to 1000, never 0: 12,345 gives 655, and 12,000 gives 1000.
  return 1000 - (now - floor_div(now, 1000) * 1000);
}

}  // namespace tq::platform
