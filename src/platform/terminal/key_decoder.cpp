/*
 * Decodes terminal input one byte at a time with a state machine that keeps its place between
 * feed() calls, so a chunk may end anywhere. ground() takes plain bytes and opens escape sequences
 * or UTF-8 characters; the other states gather bytes until one completes or breaks what was begun.
 * A finished CSI, SS3 or Linux console sequence, collected in seq_, is compared with the caller's
 * known sequences before the built-in forms are tried, while X10 mouse reports go straight to
 * their parser. A byte that breaks a sequence goes through ground() again as a fresh start.
 */
#include "platform/terminal/key_decoder.h"

#include <charconv>
#include <optional>

#include "platform/cp437.h"
#include "platform/terminal/key_sequences.h"

namespace tq::platform::terminal {
namespace {

constexpr uint8_t kEsc = 0x1B;
// Longer sequences are nothing a key sends; they are swallowed to the end.
constexpr size_t kLongestSequence = 32;
constexpr Keystroke kEscapeKey{27, 0x01};
constexpr Keystroke kBackspaceKey{8, 0x0E};
constexpr Keystroke kCtrlTwo{0, 0x03};  // Ctrl-@ sends 00h

bool is_param_byte(uint8_t b) {
  return b >= 0x20 && b <= 0x3F;
}  // parameters and intermediates
bool is_final_byte(uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}

Keystroke keystroke_of_byte(uint8_t b) {
  // Terminals differ in which of the two codes Backspace sends, so Ctrl-H, which is also 08h,
  // comes out as Backspace.
  if (b == 0x7F || b == 0x08) return kBackspaceKey;
  if (b == 0x00) return kCtrlTwo;
  return keystroke_of_char(b);
}

// "n;m" as numbers; an empty field is missing. Nothing when the text holds
// anything else or a number overflows.
std::optional<std::vector<std::optional<int>>> numbers(std::string_view text) {
  // Position matters, so an empty field keeps its place: "1;5" gives 1 and 5, ";5" gives a missing
  // value and 5, and an empty text gives no fields.
  std::vector<std::optional<int>> values;
  if (text.empty()) return values;
  size_t start = 0;
  while (true) {
    const size_t semi = text.find(';', start);
    const std::string_view field =
        text.substr(start, semi == std::string_view::npos ? semi : semi - start);
    if (field.empty()) {
      values.emplace_back();
    } else {
      int v = 0;
      auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
      // from_chars stops at the first character it cannot use, so "5:1" ends early and the whole
      // text is rejected.
      if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
      values.emplace_back(v);
    }
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  return values;
}

int field_or(const std::vector<std::optional<int>>& values, size_t i, int fallback) {
  return i < values.size() && values[i] ? *values[i] : fallback;
}

}  // namespace

KeyDecoder::KeyDecoder(std::vector<KnownSequence> known) : known_(std::move(known)) {}

void KeyDecoder::feed(std::string_view bytes, std::vector<InputEvent>& out) {
  for (char c : bytes) feed_byte(static_cast<uint8_t>(c), out);
}

void KeyDecoder::expire(std::vector<InputEvent>& out) {
  // Only the escape state means a lone ESC; after ESC [ or ESC O, or midway through a character,
  // nothing is emitted.
  if (state_ == State::escape) out.emplace_back(kEscapeKey);
  state_ = State::ground;
  seq_.clear();
}

void KeyDecoder::feed_byte(uint8_t b, std::vector<InputEvent>& out) {
  switch (state_) {
    case State::ground:
      ground(b, out);
      break;
    case State::escape:
      escape(b, out);
      break;
    case State::csi:
      csi(b, out);
      break;
    case State::ss3:
      ss3(b, out);
      break;
    case State::linux_key:
      // abandon() may open a new sequence, so this returns before the reset to ground below can
      // wipe out the state it set.
      if (b < 0x20 || b >= 0x7F) return abandon(b, out);
      seq_ += static_cast<char>(b);
      if (!emit_known(out))
        if (auto k = linux_function_key(static_cast<char>(b))) out.emplace_back(*k);
      state_ = State::ground;
      break;
    case State::x10:
      seq_ += static_cast<char>(b);
      // ESC [ M and three data bytes make six. The data bytes are raw values, so no range check
      // ends the report early.
      if (seq_.size() == 6) {
        if (auto r = parse_x10_report(static_cast<uint8_t>(seq_[3]), static_cast<uint8_t>(seq_[4]),
                                      static_cast<uint8_t>(seq_[5])))
          out.emplace_back(*r);
        state_ = State::ground;
      }
      break;
    case State::skip:
      if (is_final_byte(b)) {
        state_ = State::ground;
      } else if (!is_param_byte(b)) {
        abandon(b, out);
      }
      break;
    case State::utf8:
      utf8(b, out);
      break;
  }
}

void KeyDecoder::ground(uint8_t b, std::vector<InputEvent>& out) {
  if (b == kEsc) {
    state_ = State::escape;
    // assign() also discards the previous sequence, which may still be in seq_ after it completed.
    seq_.assign(1, static_cast<char>(kEsc));
    return;
  }
  if (b < 0x80) {
    out.emplace_back(keystroke_of_byte(b));
    return;
  }
  // The lead byte of a UTF-8 character; ranges exclude overlong forms,
  // surrogates and code points above U+10FFFF.
  next_low_ = 0x80;
  next_high_ = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    continuation_left_ = 1;
    code_point_ = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    continuation_left_ = 2;
    code_point_ = b & 0x0F;
    // The special limits here bind just the second byte; utf8() goes back to 80h-BFh after it. E0
    // 80 80 is refused at its first 80, and ED A0 80, a surrogate, at A0.
    if (b == 0xE0) next_low_ = 0xA0;
    if (b == 0xED) next_high_ = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    continuation_left_ = 3;
    code_point_ = b & 0x07;
    if (b == 0xF0) next_low_ = 0x90;
    if (b == 0xF4) next_high_ = 0x8F;
  } else {
    return;  // not a lead byte: dropped
  }
  state_ = State::utf8;
}

void KeyDecoder::utf8(uint8_t b, std::vector<InputEvent>& out) {
  if (b < next_low_ || b > next_high_) return abandon(b, out);
  next_low_ = 0x80;
  next_high_ = 0xBF;
  // Each continuation byte adds six bits: E2 82 AC goes from 2h to 82h to 20ACh.
  code_point_ = (code_point_ << 6) | (b & 0x3F);
  if (--continuation_left_ > 0) return;
  state_ = State::ground;
  // The glyphs of codes below 20h (the note is 0Dh, the arrow 1Bh) would act
  // as Enter or Escape; pasted text must not submit or cancel a field.
  if (const uint8_t ch = unicode_to_cp437(code_point_); ch >= 0x20)
    out.emplace_back(keystroke_of_char(ch));
}

void KeyDecoder::escape(uint8_t b, std::vector<InputEvent>& out) {
  if (b == '[') {
    state_ = State::csi;
    seq_ += '[';
    return;
  }
  if (b == 'O') {
    state_ = State::ss3;
    seq_ += 'O';
    return;
  }
  if (b == kEsc) {  // Escape twice: the first one is the key
    out.emplace_back(kEscapeKey);
    // The state stays escape and seq_ still holds one ESC, so ESC ESC [ A gives Escape and then
    // Up.
    return;
  }
  // The reset comes before the call of ground() below, since that may itself enter the UTF-8
  // state.
  state_ = State::ground;
  seq_.clear();
  if (b >= 0x20 && b < 0x7F) {
    if (auto k = alt_key(static_cast<char>(b))) {
      out.emplace_back(*k);
      return;
    }
  }
  // Not an Alt combination: ESC directly followed by a carriage return, say, gives two separate
  // keys.
  out.emplace_back(kEscapeKey);
  ground(b, out);
}

void KeyDecoder::csi(uint8_t b, std::vector<InputEvent>& out) {
  // Both [ and M also count as final bytes, so they are special only straight after ESC [. In ESC
  // [ 32;10;5 M the M ends a report with decimal fields.
  if (seq_.size() == 2 && b == '[') {
    state_ = State::linux_key;
    seq_ += '[';
    return;
  }
  if (seq_.size() == 2 && b == 'M') {
    state_ = State::x10;
    seq_ += 'M';
    return;
  }
  if (collect(b, is_param_byte(b), out)) finish_csi(out);
}

void KeyDecoder::ss3(uint8_t b, std::vector<InputEvent>& out) {
  if (collect(b, b >= 0x30 && b <= 0x3F, out)) finish_ss3(out);
}

bool KeyDecoder::collect(uint8_t b, bool is_parameter, std::vector<InputEvent>& out) {
  if (is_parameter) {
    seq_ += static_cast<char>(b);
    // seq_ stops growing here; the skip state discards the rest up to the final byte.
    if (seq_.size() > kLongestSequence) state_ = State::skip;
    return false;
  }
  if (!is_final_byte(b)) {
    abandon(b, out);
    return false;
  }
  seq_ += static_cast<char>(b);
  state_ = State::ground;
  return true;
}

void KeyDecoder::abandon(uint8_t b, std::vector<InputEvent>& out) {
  state_ = State::ground;
  seq_.clear();
  ground(b, out);
}

// Compares whole sequences, so a known one that is the start of a longer one cannot cut it short.
// Among duplicates the first entry wins.
bool KeyDecoder::emit_known(std::vector<InputEvent>& out) const {
  for (const auto& k : known_) {
    if (k.bytes == seq_) {
      out.emplace_back(k.stroke);
      return true;
    }
  }
  return false;
}

void KeyDecoder::finish_csi(std::vector<InputEvent>& out) {
  if (emit_known(out)) return;
  const char final_byte = seq_.back();
  // Cuts off ESC [ and the final byte. ESC [ 1;5 A leaves "1;5", whose second field selects Ctrl,
  // so the result is Ctrl-Up.
  const std::string_view body = std::string_view(seq_).substr(2, seq_.size() - 3);
  if (!body.empty() && body.front() == '<') {
    if (auto r = parse_sgr_report(body.substr(1), final_byte)) out.emplace_back(*r);
    return;
  }
  if (final_byte == 'M') {
    if (auto r = parse_urxvt_report(body)) out.emplace_back(*r);
    return;
  }
  const auto values = numbers(body);
  if (!values) return;
  const int modifier = field_or(*values, 1, kNoModifier);
  std::optional<Keystroke> k;
  if (final_byte == '~' || final_byte == '^' || final_byte == '$' || final_byte == '@') {
    if (!values->empty() && (*values)[0]) k = tilde_key(*(*values)[0], modifier, final_byte);
  } else {
    k = csi_letter_key(final_byte, modifier);
  }
  if (k) out.emplace_back(*k);
}

void KeyDecoder::finish_ss3(std::vector<InputEvent>& out) {
  if (emit_known(out)) return;
  const char final_byte = seq_.back();
  std::string_view body = std::string_view(seq_).substr(2, seq_.size() - 3);
  // Some terminals put the modifier straight after the O, some as "1;m".
  if (const size_t semi = body.find(';'); semi != std::string_view::npos)
    body = body.substr(semi + 1);
  const auto values = numbers(body);
  // At most one modifier field may remain: "5" and "1;5" both arrive here as 5, while "1;5;2"
  // leaves two fields and is dropped.
  if (!values || values->size() > 1) return;
  if (auto k = ss3_key(final_byte, field_or(*values, 0, kNoModifier))) out.emplace_back(*k);
}

}  // namespace tq::platform::terminal
