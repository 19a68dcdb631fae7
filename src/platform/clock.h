// The DOS date and time of day.
//
// Setting the time moves an offset kept in the shared machine state, never
// the host's clock, so the programs started after this one see it too.
#pragma once

#include <cstdint>

namespace tq::platform {

class Host;

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

struct Date {
  int year = 1980, month = 1, day = 1;
  int weekday = 2;  // 0 = Sunday; 1980-01-01 was a Tuesday
};

class Clock {
 public:
  // Both must outlive the clock; the offset is the shared state's.
  Clock(Host& host, int64_t& offset_ms) : host_(&host), offset_ms_(&offset_ms) {}

  TimeOfDay time_of_day();
  Date date();
  // DOS functions 2Dh and 2Bh: false for a value DOS refuses.
  bool set_time(const TimeOfDay& t);
  bool set_date(const Date& d);

  // Milliseconds until the next change of the seconds value.
  int64_t ms_to_next_second();

 private:
  int64_t now_local_ms();

  Host* host_;
  int64_t* offset_ms_;
};

}  // namespace tq::platform
