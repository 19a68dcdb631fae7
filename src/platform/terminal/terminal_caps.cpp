// The one file that talks to ncurses: it reads the terminfo description and
// leaves nothing of ncurses behind.
#include "platform/terminal/terminal_caps.h"

#include <curses.h>
#include <term.h>

#include <array>
#include <cstdlib>
#include <string_view>

namespace tq::platform::terminal {
namespace {

struct KeyCap {
  const char* name;
  std::string_view key;  // as keystroke_by_name names it
};

constexpr std::array kKeyCaps{
    KeyCap{"kf1", "F1"},       KeyCap{"kf2", "F2"},       KeyCap{"kf3", "F3"},
    KeyCap{"kf4", "F4"},       KeyCap{"kf5", "F5"},       KeyCap{"kf6", "F6"},
    KeyCap{"kf7", "F7"},       KeyCap{"kf8", "F8"},       KeyCap{"kf9", "F9"},
    KeyCap{"kf10", "F10"},     KeyCap{"kcuu1", "Up"},     KeyCap{"kcud1", "Down"},
    KeyCap{"kcub1", "Left"},   KeyCap{"kcuf1", "Right"},  KeyCap{"khome", "Home"},
    KeyCap{"kend", "End"},     KeyCap{"kpp", "PgUp"},     KeyCap{"knp", "PgDn"},
    KeyCap{"kich1", "Insert"}, KeyCap{"kdch1", "Delete"}, KeyCap{"kf29", "Ctrl-F5"},
};

// A string capability, or nothing when the terminal has none. Padding
// ("$<5>") is for real serial lines and goes.
std::string string_cap(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  std::string cap = s;
  for (size_t at; (at = cap.find("$<")) != std::string::npos;) {
    const size_t end = cap.find('>', at);
    if (end == std::string::npos) break;
    cap.erase(at, end - at + 1);
  }
  return cap;
}

// TERM, or nothing when it is not set (or empty).
const char* set_term() {
  const char* term = std::getenv("TERM");
  return term != nullptr && term[0] != '\0' ? term : nullptr;
}

// The name for messages: TERM as set, or that it is not.
std::string term_text() {
  const char* term = set_term();
  return term != nullptr ? "TERM=" + std::string(term) : "TERM is not set";
}

bool flag_cap(const char* name) {
  return tigetflag(const_cast<char*>(name)) > 0;
}

}  // namespace

TerminalCaps read_terminal_caps(int fd, bool utf8) {
  TerminalCaps caps;
  const std::string advice =
      ": the screen needs a terminal that can place the cursor. Set TERM to the "
      "terminal's type, for example TERM=xterm-256color.";
  int error = 0;
  if (setupterm(nullptr, fd, &error) != OK) {
    const char* unknown = set_term() != nullptr ? " names no terminal this system knows" : "";
    caps.refusal = term_text() + unknown + advice;
    return caps;
  }
  if (string_cap("cup").empty()) {
    caps.refusal = term_text() + " cannot place the cursor" + advice;
    del_curterm(cur_term);
    return caps;
  }
  if (auto s = string_cap("smcup"); !s.empty()) caps.enter_screen = s;
  // xterm's modes 1049, 1047 and 47 all name one alternate screen; only 47
  // switches to it without saving the cursor or clearing it.
  const bool xterm_screen = caps.enter_screen.find("\x1b[?1049h") != std::string::npos ||
                            caps.enter_screen.find("\x1b[?1047h") != std::string::npos ||
                            caps.enter_screen.find("\x1b[?47h") != std::string::npos;
  if (!xterm_screen) caps.reenter_screen = caps.enter_screen;
  if (auto s = string_cap("rmcup"); !s.empty()) caps.leave_screen = s;
  if (auto s = string_cap("cnorm"); !s.empty()) caps.show_cursor = s;
  caps.renderer.cursor_shapes = !string_cap("Ss").empty();
  if (caps.renderer.cursor_shapes) caps.reset_cursor_shape = string_cap("Se");
  const int colours = tigetnum(const_cast<char*>("colors"));
  // Eight-colour terminals show bold as bright; fewer colours, or none, get
  // reverse, bold and underline.
  caps.renderer.colours = colours >= 16  ? ColourMode::sixteen
                          : colours >= 8 ? ColourMode::bold_bright
                                         : ColourMode::mono;
  caps.renderer.erase = flag_cap("bce") && !string_cap("ech").empty();
  // Only xterm's spelling of the repeat, the one the renderer writes.
  caps.renderer.repeat = string_cap("rep").find("\x1b[%p2%{1}%-%db") != std::string::npos;
  if (!utf8)
    caps.renderer.glyphs = ascii_glyphs(string_cap("acsc"), string_cap("smacs"),
                                        string_cap("rmacs"), string_cap("enacs"));
  for (const auto& cap : kKeyCaps) {
    const std::string s = string_cap(cap.name);
    if (s.size() < 2 || s[0] != '\x1b') continue;
    if (auto k = keystroke_by_name(cap.key)) caps.keys.push_back({s, *k});
  }
  del_curterm(cur_term);
  return caps;
}

}  // namespace tq::platform::terminal
