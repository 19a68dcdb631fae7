// The terminal key decoder over any bytes, fed in chunks cut where the input
// says. Every event is one a PC can have: a keystroke the BIOS can give, a
// mouse report on a real cell. The decoder reads byte by byte, so where the
// chunks are cut never matters; what does is where the escape delay runs
// out (expire()): there the decoder starts afresh, and where nothing was
// pending the expiry changes nothing. So the events of any cutting, with
// expiries at some cuts, are the events of the pieces between the expiries,
// each decoded by a new decoder.
//
// Input: a byte of cut count (low 3 bits), a byte of which cuts the delay
// runs out at (bit k: cut k), one byte per cut for its place, then the bytes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "fuzz_check.h"
#include "platform/keys.h"
#include "platform/terminal/key_decoder.h"

using tq::platform::Keystroke;
using tq::platform::terminal::InputEvent;
using tq::platform::terminal::KeyDecoder;
using tq::platform::terminal::KnownSequence;
using tq::platform::terminal::MouseReport;
using Events = std::vector<InputEvent>;

namespace {

// Scan codes the enhanced-keyboard BIOS gives with ASCII 0: Alt-Esc,
// Ctrl-2, the Alt letters and punctuation, F1..F10, the cursor block, the
// Shift/Ctrl/Alt function keys, Alt digits, F11, F12 and the Ctrl and Alt
// cursor keys up to Alt-keypad Enter (A6h, with three holes).
struct ScanRange {
  uint8_t first, last;
};
constexpr std::array kExtendedScans{
    ScanRange{0x01, 0x01}, ScanRange{0x03, 0x03}, ScanRange{0x0E, 0x1C}, ScanRange{0x1E, 0x29},
    ScanRange{0x2B, 0x35}, ScanRange{0x37, 0x37}, ScanRange{0x3B, 0x44}, ScanRange{0x47, 0x99},
    ScanRange{0x9B, 0x9B}, ScanRange{0x9D, 0x9D}, ScanRange{0x9F, 0xA6},
};

bool is_bios_keystroke(Keystroke k) {
  if (k.ascii != 0) {
    // A character: the scan code of a main-block or keypad key, or 0 as
    // Alt with keypad digits gives.
    return k.scan <= 0x39 || (k.scan >= 0x47 && k.scan <= 0x53) || k.scan == 0xE0;
  }
  // {0, 0} is no key at all (the keyboard's mark for Ctrl-Break).
  return std::any_of(kExtendedScans.begin(), kExtendedScans.end(),
                     [&](ScanRange r) { return k.scan >= r.first && k.scan <= r.last; });
}

bool is_sound_report(const MouseReport& r) {
  using Action = MouseReport::Action;
  if (r.column < 1 || r.row < 1) return false;
  switch (r.action) {
    case Action::press:
    case Action::release:
      return r.button <= 2;
    case Action::release_all:
    case Action::motion:
      return r.button == 0;
    case Action::wheel:
      return r.button <= 3;  // away, towards, and the two sideways turns
  }
  return false;
}

void check_events(const Events& events) {
  for (const InputEvent& e : events) {
    if (const auto* k = std::get_if<Keystroke>(&e)) {
      TQ_FUZZ_CHECK(is_bios_keystroke(*k));
    } else {
      TQ_FUZZ_CHECK(is_sound_report(std::get<MouseReport>(e)));
    }
  }
}

// A few sequences as terminal descriptions name them.
std::vector<KnownSequence> known_sequences() {
  std::vector<KnownSequence> known;
  for (const auto& [bytes, name] :
       {std::pair{"\x1b[[A", "F1"}, std::pair{"\x1b[25~", "F5"}, std::pair{"\x1bOw", "Home"}}) {
    known.push_back({bytes, *tq::platform::keystroke_by_name(name)});
  }
  return known;
}

Events decode_alone(std::string_view bytes) {
  KeyDecoder decoder(known_sequences());
  Events out;
  decoder.feed(bytes, out);
  decoder.expire(out);
  return out;
}

// Feeds `bytes` cut at `cuts` (ascending), letting the delay run out at the
// cuts `expire_at` picks and at the end; checks every expiry on the way.
// Returns the events, and in `expected` those of the pieces decoded alone.
Events decode_in_chunks(std::string_view bytes, const std::vector<size_t>& cuts, uint8_t expire_at,
                        Events& expected) {
  KeyDecoder decoder(known_sequences());
  Events out;
  size_t start = 0, piece_start = 0;
  for (size_t k = 0; k <= cuts.size(); ++k) {
    const size_t end = k < cuts.size() ? cuts[k] : bytes.size();
    decoder.feed(bytes.substr(start, end - start), out);
    start = end;
    if (k < cuts.size() && (expire_at & (1u << k)) == 0) continue;
    const bool was_pending = decoder.pending();
    const size_t before = out.size();
    decoder.expire(out);
    TQ_FUZZ_CHECK(!decoder.pending());
    TQ_FUZZ_CHECK(was_pending || out.size() == before);
    const Events piece = decode_alone(bytes.substr(piece_start, end - piece_start));
    expected.insert(expected.end(), piece.begin(), piece.end());
    piece_start = end;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t cut_count = std::min<size_t>(data[0] & 7, size - 2);
  const uint8_t expire_at = data[1];
  const size_t header = 2 + cut_count;
  const std::string_view bytes(reinterpret_cast<const char*>(data + header), size - header);
  std::vector<size_t> cuts;
  for (size_t k = 0; k < cut_count; ++k) cuts.push_back(data[2 + k] * bytes.size() / 255);
  std::sort(cuts.begin(), cuts.end());

  const Events whole = decode_alone(bytes);
  check_events(whole);

  Events one_by_one;
  {
    KeyDecoder decoder(known_sequences());
    for (size_t i = 0; i < bytes.size(); ++i) decoder.feed(bytes.substr(i, 1), one_by_one);
    decoder.expire(one_by_one);
  }
  TQ_FUZZ_CHECK(one_by_one == whole);

  Events expected;
  TQ_FUZZ_CHECK(decode_in_chunks(bytes, cuts, 0, expected) == whole);
  TQ_FUZZ_CHECK(expected == whole);

  expected.clear();
  const Events expired = decode_in_chunks(bytes, cuts, expire_at, expected);
  check_events(expired);
  TQ_FUZZ_CHECK(expired == expected);
  return 0;
}
