// What the terminal's escape sequences mean as BIOS keystrokes.
//
// Terminals send a key without a character as CSI or SS3 sequences in
// several dialects (xterm, tmux, rxvt, the Linux console). The decoder splits
// a sequence into its parts; these tables name the key and the keystroke the
// PC keyboard gives for it, with Shift, Ctrl or Alt held.
#pragma once

#include <optional>
#include <string_view>

#include "platform/keys.h"

namespace tq::platform::terminal {

// The xterm modifier parameter: 1 + (1 Shift | 2 Alt | 4 Ctrl); 1 is none.
inline constexpr int kNoModifier = 1;

// ESC [ number ~ (also rxvt's ^ for Ctrl, $ for Shift, @ for both).
std::optional<Keystroke> tilde_key(int number, int modifier, char final_byte);
// ESC [ 1 ; modifier letter, or ESC [ letter.
std::optional<Keystroke> csi_letter_key(char final_byte, int modifier);
// ESC O letter: cursor and function keys, and the keypad in application mode.
std::optional<Keystroke> ss3_key(char final_byte, int modifier);
// The Linux console's ESC [ [ A .. E for F1 to F5.
std::optional<Keystroke> linux_function_key(char letter);
// ESC and a character: the character's key with Alt held, as the BIOS gives
// it (letters and digits); nothing for other characters.
std::optional<Keystroke> alt_key(char ch);

}  // namespace tq::platform::terminal
