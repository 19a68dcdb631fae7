// VER, SET, PATH, DATE and TIME: the version, the environment and the
// machine's clock as the prompt shows and changes them.
#include <array>
#include <cstdio>
#include <optional>

#include "platform/command/command_interpreter.h"
#include "platform/command/command_line.h"
#include "platform/command/dos_commands.h"
#include "platform/machine.h"

namespace tq::platform::command {

namespace {

// Indexed by the clock's weekday, with 0 for Sunday.
constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The numbers of a typed date or time, split at any of `separators`;
// nothing when anything else is in it or a number is missing.
std::optional<std::vector<int>> numbers(std::string_view text, std::string_view separators) {
  std::vector<int> out;
  std::string digits;
  // Runs one step past the end so that the end of the text closes the last number just as a
  // separator does. "1-2-90" gives 1, 2, 90; "1--2" and "12:" fail because a number has no digits.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      digits += text[i];
      // Four digits are enough for a year, and the limit keeps std::stoi below from overflowing.
      if (digits.size() > 4) return std::nullopt;
      continue;
    }
    if (i < text.size() && separators.find(text[i]) == std::string_view::npos) return std::nullopt;
    if (digits.empty()) return std::nullopt;
    out.push_back(std::stoi(digits));
    digits.clear();
  }
  return out;
}

// "mm-dd-yy" or "mm-dd-yyyy" (also with / or .); a two-digit year from 80
// is in the 1900s, below it in the 2000s.
std::optional<Date> parse_date(std::string_view text) {
  const auto n = numbers(text, "-/.");
  if (!n || n->size() != 3) return std::nullopt;
  Date d;
  d.month = (*n)[0];
  d.day = (*n)[1];
  // 79 becomes 2079, 80 becomes 1980, and 100 or more is taken as written. Month, day and year
  // ranges are not checked here; date() leaves that to the clock's set_date.
  d.year = (*n)[2] < 80 ? 2000 + (*n)[2] : (*n)[2] < 100 ? 1900 + (*n)[2] : (*n)[2];
  return d;
}

// "h[:mm[:ss[.hh]]]" with an optional "a" or "p" after it.
std::optional<TimeOfDay> parse_time(std::string_view text) {
  char half = 0;
  if (!text.empty() && (text.back() == 'a' || text.back() == 'A' || text.back() == 'p' ||
                        text.back() == 'P')) {
    // Setting bit 20h turns either case of the letter into lower case, so one comparison with 'p'
    // is enough later.
    half = static_cast<char>(text.back() | 0x20);
    text.remove_suffix(1);
    text = trim(text);
  }
  const auto n = numbers(text, ":.");
  if (!n || n->empty() || n->size() > 4) return std::nullopt;
  TimeOfDay t;
  t.hour = (*n)[0];
  if (n->size() > 1) t.minute = (*n)[1];
  if (n->size() > 2) t.second = (*n)[2];
  if (n->size() > 3) t.hundredths = (*n)[3];
  if (half) {
    if (t.hour < 1 || t.hour > 12) return std::nullopt;
    // The remainder moves 12 to the start of its half day: "12a" gives 0, "12p" gives 12 and "3p"
    // gives 15. Hours outside 1 to 12 were refused above, so "13p" is invalid while a plain "13"
    // passes.
    t.hour = t.hour % 12 + (half == 'p' ? 12 : 0);
  }
  return t;
}

// Asks with `question` until a line is a value `accept` takes, or empty.
template <typename Accept>
void ask_until_accepted(CommandInterpreter& shell, const char* question, const char* invalid,
                        std::string_view given, Accept accept) {
  std::optional<std::string> line;
  if (!given.empty()) line = std::string(given);
  for (;;) {
    if (!line) {
      shell.write(question);
      line = shell.read_line();
      if (!line) return;
    }
    const auto text = trim(*line);
    if (text.empty() || accept(text)) return;
    shell.write(std::string(invalid) + "\n");
    line.reset();
  }
}

}  // namespace

void ver(CommandInterpreter& shell, std::string_view) {
  const DosVersion v = shell.machine().exec().dos_version();
  char text[48];
  // The minor number is padded to two digits, so 5 and 0 print as 5.00.
  std::snprintf(text, sizeof text, "\nMS-DOS Version %d.%02d\n\n", v.major, v.minor);
  shell.write(text);
}

void set(CommandInterpreter& shell, std::string_view tail) {
  auto& env = shell.environment();
  while (!tail.empty() && is_blank(tail.front())) tail.remove_prefix(1);
  if (trim(tail).empty()) {
    for (const auto& [name, value] : env.entries()) shell.write(name + "=" + value + "\n");
    return;
  }
  // As DOS: everything before the "=" is the name, blanks included.
  const auto eq = tail.find('=');
  if (eq == std::string_view::npos || eq == 0) return shell.write("Syntax error\n");
  // Only the first "=" splits, and the value keeps its blanks: "SET A = B" stores " B" under the
  // name "A ".
  env.set(tail.substr(0, eq), tail.substr(eq + 1));
}

void path(CommandInterpreter& shell, std::string_view tail) {
  auto& env = shell.environment();
  std::string_view text = trim(tail);
  if (!text.empty() && text.front() == '=') text = trim(text.substr(1));
  if (text.empty()) {
    const auto now = env.get("PATH");
    shell.write(now ? "PATH=" + *now + "\n" : std::string("No Path\n"));
    return;
  }
  // A lone ";" stores an empty path, which is how the user clears it, since PATH without text only
  // shows the current one.
  env.set("PATH", text == ";" ? "" : upper(text));
}

void date(CommandInterpreter& shell, std::string_view tail) {
  auto& clock = shell.machine().clock;
  const std::string_view given = trim(tail);
  if (given.empty()) {
    const Date d = clock.date();
    char text[64];
    // The remainder keeps a weekday above 6 from reading past the name table.
    std::snprintf(text, sizeof text, "Current date is %s %02d-%02d-%04d\n",
                  kWeekdays[static_cast<size_t>(d.weekday % 7)], d.month, d.day, d.year);
    shell.write(text);
  }
  ask_until_accepted(shell, "Enter new date (mm-dd-yy): ", "Invalid date", given,
                     [&](std::string_view text) {
                       const auto d = parse_date(text);
                       // The clock is touched only when the text parsed; a false from either side
                       // makes the loop report the error and ask again.
                       return d && clock.set_date(*d);
                     });
}

void time(CommandInterpreter& shell, std::string_view tail) {
  auto& clock = shell.machine().clock;
  const std::string_view given = trim(tail);
  if (given.empty()) {
    const TimeOfDay t = clock.time_of_day();
    // Hours 0 and 12 both show as 12, told apart by the letter: 0 gives 12 with 'a', 12 gives 12
    // with 'p', and 13 gives 1 with 'p'.
    const int twelve = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char text[64];
    std::snprintf(text, sizeof text, "Current time is %2d:%02d:%02d.%02d%c\n", twelve, t.minute,
                  t.second, t.hundredths, t.hour < 12 ? 'a' : 'p');
    shell.write(text);
  }
  ask_until_accepted(shell, "Enter new time: ", "Invalid time", given, [&](std::string_view text) {
    const auto t = parse_time(text);
    return t && clock.set_time(*t);
  });
}

}  // namespace tq::platform::command
