#include "platform/terminal/colours.h"

#include <array>

namespace tq::platform::terminal {
namespace {

// Index: DOS colour; value: the terminal's colour of the same look.
constexpr std::array<uint8_t, 8> kTerminalOfDos{0, 4, 2, 6, 1, 5, 3, 7};

// Writes one SGR parameter, separated from the one before.
class SgrWriter {
 public:
  explicit SgrWriter(std::string& out) : out_(out) { out_ += "\x1b["; }
  ~SgrWriter() { out_ += 'm'; }
  void add(int value) {
    if (!first_) out_ += ';';
    first_ = false;
    out_ += std::to_string(value);
  }

 private:
  std::string& out_;
  bool first_ = true;
};

}  // namespace

Pen pen_of_attr(uint8_t attr) {
  return Pen{static_cast<uint8_t>(attr & 0x0F), static_cast<uint8_t>((attr >> 4) & 0x07),
             (attr & 0x80) != 0};
}

MonoStyle mono_style(const Pen& pen) {
  // Without colours no pen has a bright background.
  return platform::mono_style(
      static_cast<uint8_t>(pen.fg | (pen.bg & 7) << 4 | (pen.blink ? 0x80 : 0)));
}

int terminal_colour(int dos_colour) {
  return kTerminalOfDos[dos_colour & 7];
}

namespace {

// Only the fields the terminal has; one that goes off resets the pen, since
// the terminals without colours do not all know the fields' own off codes.
void append_mono_sgr(std::string& out, const std::optional<Pen>& from, const Pen& to) {
  const MonoStyle want = mono_style(to);
  const bool known = from.has_value();  // what the terminal shows now
  const MonoStyle had = known ? mono_style(*from) : MonoStyle{};
  if (known && had == want) return;
  const bool reset = !known || (had.reverse && !want.reverse) || (had.bold && !want.bold) ||
                     (had.underline && !want.underline) || (had.blink && !want.blink);
  SgrWriter sgr(out);
  if (reset) sgr.add(0);
  auto on = [&](bool now, bool before, int code) {
    if (now && (reset || !before)) sgr.add(code);
  };
  on(want.bold, had.bold, 1);
  on(want.underline, had.underline, 4);
  on(want.blink, had.blink, 5);
  on(want.reverse, had.reverse, 7);
}

}  // namespace

void append_sgr(std::string& out, const std::optional<Pen>& from, const Pen& to, ColourMode mode) {
  if (from && *from == to) return;
  if (mode == ColourMode::mono) return append_mono_sgr(out, from, to);
  SgrWriter sgr(out);
  const bool reset = !from;
  if (reset) sgr.add(0);
  const bool bright = to.fg >= 8;
  if (mode == ColourMode::sixteen) {
    if (reset || from->fg != to.fg) sgr.add((bright ? 90 : 30) + terminal_colour(to.fg));
  } else {
    const bool was_bright = !reset && from->fg >= 8;
    if (reset ? bright : was_bright != bright) sgr.add(bright ? 1 : 22);
    if (reset || (from->fg & 7) != (to.fg & 7)) sgr.add(30 + terminal_colour(to.fg));
  }
  if (reset || from->bg != to.bg) sgr.add((to.bg >= 8 ? 100 : 40) + terminal_colour(to.bg));
  if (reset ? to.blink : from->blink != to.blink) sgr.add(to.blink ? 5 : 25);
}

}  // namespace tq::platform::terminal
