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

int terminal_colour(int dos_colour) {
  return kTerminalOfDos[dos_colour & 7];
}

void append_sgr(std::string& out, const std::optional<Pen>& from, const Pen& to, ColourMode mode) {
  if (from && *from == to) return;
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
  if (reset || from->bg != to.bg) sgr.add(40 + terminal_colour(to.bg));
  if (reset ? to.blink : from->blink != to.blink) sgr.add(to.blink ? 5 : 25);
}

}  // namespace tq::platform::terminal
