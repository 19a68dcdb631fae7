#include "platform/terminal/terminal_host.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/mouse.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/mouse_reports.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/screen_image.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_io.h"
#include "platform/video.h"

namespace tq::platform::terminal {
namespace {

constexpr std::string_view kMouseOn = "\x1b[?1003h\x1b[?1006h";  // every motion, SGR form
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1003l";
constexpr std::string_view kWrapOff = "\x1b[?7l";  // the last column never scrolls
constexpr std::string_view kWrapOn = "\x1b[?7h";
constexpr std::string_view kPenReset = "\x1b[0m";
constexpr std::string_view kClearAll = "\x1b[0m\x1b[H\x1b[2J";
// Set in the environment of the programs started while this host is
// suspended: a child host of ours then stays on the alternate screen its
// parent holds, so nothing flashes between the two.
constexpr const char* kScreenHeld = "TQ_SCREEN_HELD";
constexpr int kDefaultEscapeDelayMs = 25;

bool screen_held() {
  const char* held = std::getenv(kScreenHeld);
  return held != nullptr && std::string_view(held) == "1";
}

bool setting_is_off(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && std::string_view(v) == "off";
}

int escape_delay_ms() {
  const char* v = std::getenv("ESCDELAY");
  if (v == nullptr) return kDefaultEscapeDelayMs;
  char* end = nullptr;
  const long ms = std::strtol(v, &end, 10);
  if (end == v || *end != '\0') return kDefaultEscapeDelayMs;
  return static_cast<int>(std::clamp(ms, 1L, 1000L));
}

// The screen's 25th row holds only frames and textures in every screen of
// the system: a terminal of 24 rows shows the other 24.
constexpr int kFewestRows = kScreenRows - 1;

std::string too_small_text(TerminalSize size) {
  return "This terminal is " + std::to_string(size.columns) + " x " + std::to_string(size.rows) +
         ".\r\nThe screen needs 80 x " + std::to_string(kFewestRows) +
         ".\r\nPlease make it larger.";
}

// The cursor to a 1-based cell.
std::string cursor_to(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// The host that exit() must stop: static destructors do not run the host's.
TerminalHost* host_to_stop_at_exit = nullptr;

}  // namespace

struct TerminalHost::Impl {
  enum class State { stopped, active, suspended };
  // How the host comes to take the terminal over.
  enum class Entry { start, after_child, continued };

  Impl(VideoMemory& memory, ScreenUse use, ScreenPicture* shared_picture)
      : video(memory),
        picture(shared_picture),
        own_screen(use == ScreenUse::user_console ||
                   (use == ScreenUse::console_until_drawn && !screen_held())),
        screen_when_drawn(own_screen && use == ScreenUse::console_until_drawn),
        console_depth(own_screen ? 1 : 0) {}

  void start();
  void stop();
  void suspend();
  // The picture of the terminal for the next program of ours; `handing_over`
  // as this one ends on a held screen, for its parent.
  void leave_picture(bool handing_over);
  // Goes on from the picture another program of ours left, when it shows
  // this terminal at its size; false when the screen is not known.
  bool take_picture();
  void resume();
  void child_stopped();
  void child_continued();
  // Raw modes and the screen. At the start the first wait paints; after a
  // child or a stop everything is painted now, except on the console after a
  // child, which stays as the child left it.
  void take_over(Entry entry);
  bool console() const { return console_depth > 0; }
  // The console goes on at the BIOS cursor, in the terminal's own colours.
  void place_console();
  void write(std::string_view bytes);
  void give_back(bool for_child);
  void draw();
  void handle_signals();
  bool read_input();
  bool expire_escape();
  bool deliver();
  // The program's mouse buttons up, the reports' own memory of them gone.
  void release_buttons();
  // Keys and clicks while the message hides the screen would act on what
  // the user cannot see: the events decoded after the first `kept` go.
  void drop_while_hidden(size_t kept);
  void terminal_gone();
  // The lines written on the terminal since the last screen (see
  // ScreenPicture::lines): kept, forgotten, written again on leaving.
  void keep_lines(std::string_view bytes);
  void forget_lines();
  void write_kept_lines();
  // The alternate screen is this host's to leave (it entered it).
  bool holds_screen() const { return !held_by_parent && !own_screen; }
  static bool stderr_is_terminal();
  void poll_input();
  void wait(int64_t deadline_ms, WaitFor why);
  int64_t now_ms() const;

  Video video;
  ScreenPicture* picture;  // shared with the programs of ours; may be null
  uint32_t handovers_before_child = 0;
  // The console on the user's own screen, never the video memory (until
  // take_screen(), when screen_when_drawn).
  bool own_screen;
  bool screen_when_drawn;
  // The terminal's alternate screen, kept for take_screen().
  std::string enter_screen_later, leave_screen_later, reenter_screen_later;
  InputSink* sink = nullptr;
  const Mouse* pointer_source = nullptr;
  State state = State::stopped;
  std::unique_ptr<TerminalIo> io;
  std::unique_ptr<SignalHandlers> signals;
  TerminalCaps caps;
  Renderer renderer;
  KeyDecoder decoder;
  ButtonTracker buttons;
  std::vector<InputEvent> events;
  std::string full_reset;   // everything back, the alternate screen left
  std::string child_reset;  // the modes back, the screen kept for the child
  std::string stop_reset;   // everything back, also a held screen left
  bool held_by_parent = false;
  bool screen_left_for_stop = false;  // child_stopped() left the alternate screen
  bool mouse_on = !setting_is_off("TQ_MOUSE");
  bool sound = !setting_is_off("TQ_SOUND");
  bool mouse_to_enable = false;
  bool message_shown = false;
  bool gone = false;
  int console_depth;
  TerminalSize size;
  int escape_delay = escape_delay_ms();
  int64_t escape_deadline = 0;
  std::string kept_stderr;
};

int64_t TerminalHost::Impl::now_ms() const {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

void TerminalHost::Impl::start() {
  if (state == State::active) return;
  if (state == State::suspended) return resume();
  io = std::make_unique<TerminalIo>();
  caps = read_terminal_caps(io->fd(), environment_is_utf8());
  // The console on the user's own screen is plain text, which any terminal
  // shows; a full-screen program started from it refuses for itself.
  if (!caps.refusal.empty() && (!own_screen || screen_when_drawn)) {
    io.reset();
    throw TerminalRefused(caps.refusal);
  }
  if (own_screen) {
    // The user's screen stays theirs: there is none to enter, leave or hold
    // for a child, which takes its own alternate screen.
    enter_screen_later = std::exchange(caps.enter_screen, {});
    leave_screen_later = std::exchange(caps.leave_screen, {});
    reenter_screen_later = std::exchange(caps.reenter_screen, {});
    unsetenv(kScreenHeld);
  }
  renderer = Renderer(caps.renderer);
  held_by_parent = screen_held();
  child_reset = std::string(kMouseOff) + std::string(kPenReset) + caps.reset_cursor_shape +
                caps.show_cursor + std::string(kWrapOn);
  full_reset = child_reset + (held_by_parent ? std::string() : caps.leave_screen);
  stop_reset = child_reset + caps.leave_screen;
  // The handlers come first: from the moment the modes change, every way
  // out gives them back.
  signals = std::make_unique<SignalHandlers>();
  gone = false;
  state = State::active;
  take_over(Entry::start);
}

void TerminalHost::Impl::take_over(Entry entry) {
  signals->arm(io->fd(), io->normal_modes(), full_reset, stop_reset);
  io->enter_raw();
  // A held screen at the start shows what the parent left; after a child,
  // what a child of ours left as it handed the terminal back to us. After
  // anything else (a foreign program, a stop) the screen is not known.
  const bool child_of_ours_handed_back = entry == Entry::after_child && picture &&
                                         picture->handovers != handovers_before_child &&
                                         picture->left_for == static_cast<int32_t>(::getpid()) &&
                                         caps.reenter_screen != caps.enter_screen;
  // After a child the alternate screen is taken back without clearing it
  // (an editor leaves it as it ends); a held screen is never entered afresh,
  // except after a stop, which left it.
  std::string setup;
  if (entry == Entry::after_child && (held_by_parent || console() || child_of_ours_handed_back))
    setup = caps.reenter_screen;
  else if (!held_by_parent || entry == Entry::continued)
    setup = caps.enter_screen;
  setup += console() ? kWrapOn : kWrapOff;
  setup += caps.renderer.glyphs.enable_line_drawing;
  write(setup);
  decoder = KeyDecoder(caps.keys);
  release_buttons();
  message_shown = false;
  mouse_to_enable = mouse_on && !console();
  signals->take_events();  // whatever they asked for, this repaint does
  size = io->size();
  if (entry == Entry::start && holds_screen()) forget_lines();
  if (!((entry == Entry::start && held_by_parent) || child_of_ours_handed_back) || !take_picture())
    renderer.forget();
  if (entry == Entry::start || own_screen || (entry == Entry::after_child && console())) return;
  if (!console()) return draw();
  // Back from a stop: whatever the console showed is gone; the video memory
  // is the best picture of it.
  const int depth = std::exchange(console_depth, 0);
  draw();
  console_depth = depth;
  place_console();
}

void TerminalHost::Impl::place_console() {
  write(cursor_to(video.cursor_x(), video.cursor_y()) + std::string(kPenReset) + caps.show_cursor);
  renderer.forget_modes();
}

void TerminalHost::Impl::leave_picture(bool handing_over) {
  if (!picture) return;
  const ShownScreen& shown = renderer.shown_screen();
  picture->known = shown.known && !message_shown && !gone && state != State::stopped ? 1 : 0;
  for (int i = 0; i < kScreenCells; ++i) {
    picture->cells[i * 2] = shown.cells[i].ch;
    picture->cells[i * 2 + 1] = shown.cells[i].attr;
  }
  picture->columns = static_cast<uint16_t>(size.columns);
  picture->rows = static_cast<uint16_t>(size.rows);
  if (handing_over) {
    ++picture->handovers;
    picture->left_for = static_cast<int32_t>(::getppid());
  }
}

bool TerminalHost::Impl::take_picture() {
  if (!picture || !picture->known || picture->columns != size.columns ||
      picture->rows != size.rows || size.columns < kScreenColumns || size.rows < kFewestRows)
    return false;
  ShownScreen shown;
  for (int i = 0; i < kScreenCells; ++i)
    shown.cells[i] = Cell{picture->cells[i * 2], picture->cells[i * 2 + 1]};
  shown.known = true;
  renderer.show_rows(std::min(size.rows, kScreenRows));
  renderer.continue_from(shown);
  return true;
}

void TerminalHost::Impl::give_back(bool for_child) {
  if (for_child)
    signals->lend();
  else
    signals->disarm();
  if (!gone) write(for_child ? child_reset : full_reset);
  io->restore_normal();
}

void TerminalHost::Impl::stop() {
  if (state == State::stopped) return;
  if (state == State::active && held_by_parent && !console()) {
    // The screen stays for whoever comes next: the last frame goes out (the
    // pointer's mouse may be gone by now), the cursor where the BIOS has it.
    pointer_source = nullptr;
    draw();
    if (!gone && !message_shown) write(cursor_to(video.cursor_x(), video.cursor_y()));
  }
  // The screen stays for the parent only when it is held; the console's
  // text has made the renderer forget it already.
  if (state == State::active && held_by_parent)
    leave_picture(true);
  else if (!held_by_parent && picture)
    picture->known = 0;
  if (state == State::suspended && !held_by_parent) unsetenv(kScreenHeld);
  // On a held screen the program's standard error is in its last frame
  // already (the machine writes it there too): it waits with the rest of
  // the lines for the user's own screen, rather than showing twice here.
  if (held_by_parent && !gone && stderr_is_terminal()) {
    keep_lines(kept_stderr);
    kept_stderr.clear();
  }
  give_back(false);
  if (holds_screen() && !gone) write_kept_lines();
  signals.reset();
  io.reset();
  state = State::stopped;
  if (!kept_stderr.empty()) {
    std::string_view rest = kept_stderr;
    while (!rest.empty()) {
      const ssize_t n = ::write(STDERR_FILENO, rest.data(), rest.size());
      if (n <= 0) break;
      rest.remove_prefix(static_cast<size_t>(n));
    }
    kept_stderr.clear();
  }
}

void TerminalHost::Impl::keep_lines(std::string_view bytes) {
  if (!picture || bytes.empty()) return;
  auto& lines = picture->lines;
  std::string text(lines.data(), std::min<size_t>(picture->lines_length, lines.size()));
  text.append(bytes);
  if (text.size() > lines.size()) {
    // The newest part, from the start of a line where there is one.
    size_t cut = text.size() - lines.size();
    const size_t line_start = text.find('\n', cut);
    if (line_start != std::string::npos && line_start + 1 < text.size()) cut = line_start + 1;
    text.erase(0, cut);
  }
  std::copy(text.begin(), text.end(), lines.begin());
  picture->lines_length = static_cast<uint16_t>(text.size());
}

void TerminalHost::Impl::forget_lines() {
  if (picture) picture->lines_length = 0;
}

void TerminalHost::Impl::write_kept_lines() {
  if (!picture || picture->lines_length == 0) return;
  const size_t length = std::min<size_t>(picture->lines_length, picture->lines.size());
  io->write_all(std::string_view(picture->lines.data(), length));
  forget_lines();
}

bool TerminalHost::Impl::stderr_is_terminal() {
  // Only the controlling terminal (the one /dev/tty gave) tells its group.
  return ::tcgetpgrp(STDERR_FILENO) != -1;
}

void TerminalHost::Impl::suspend() {
  if (state != State::active) return;
  draw();
  leave_picture(false);
  if (picture) handovers_before_child = picture->handovers;
  give_back(true);
  if (!held_by_parent && !own_screen) setenv(kScreenHeld, "1", 1);
  state = State::suspended;
}

void TerminalHost::Impl::resume() {
  if (state != State::suspended) return;
  if (!held_by_parent) unsetenv(kScreenHeld);
  state = State::active;
  take_over(Entry::after_child);
}

void TerminalHost::Impl::child_stopped() {
  if (state != State::suspended || !holds_screen() || gone || another_group_has(io->fd())) return;
  write(stop_reset);
  screen_left_for_stop = true;
}

void TerminalHost::Impl::child_continued() {
  if (!std::exchange(screen_left_for_stop, false)) return;
  if (state != State::suspended || gone || another_group_has(io->fd())) return;
  // Afresh, as after a stop of our own; the child's screen is its own.
  write(caps.enter_screen);
}

void TerminalHost::Impl::draw() {
  if (state != State::active || gone || console()) return;
  // A terminal that does not tell its size (0 x 0) is taken to fit.
  const bool size_known = size.columns > 0 && size.rows > 0;
  if (size_known && (size.columns < kScreenColumns || size.rows < kFewestRows)) {
    if (!message_shown) {
      write(renderer.message(too_small_text(size)));
      // A button held as the screen went is let go: its release comes while
      // the message shows, and that input is dropped.
      release_buttons();
    }
    message_shown = true;
    return;
  }
  message_shown = false;
  forget_lines();  // the screen covers whatever was written before
  renderer.show_rows(size_known ? std::min(size.rows, kScreenRows) : kScreenRows);
  std::optional<CellPosition> pointer;
  if (pointer_source && pointer_source->pointer_visible())
    pointer = CellPosition{pointer_source->column(), pointer_source->row()};
  std::string out = renderer.frame(screen_image(video, pointer));
  if (mouse_to_enable) {
    // Reporting starts once the screen is there to point at.
    out += kMouseOn;
    mouse_to_enable = false;
  }
  if (!out.empty()) write(out);
}

void TerminalHost::Impl::write(std::string_view bytes) {
  SignalHandlers::Hold hold;
  io->write_all(bytes);
}

void TerminalHost::Impl::handle_signals() {
  if (!signals) return;
  const SignalEvents e = signals->take_events();
  if (state != State::active) return;
  if (e.continued) return take_over(Entry::continued);
  if (e.resized) {
    size = io->size();
    renderer.forget();
    message_shown = false;
    draw();
  }
}

void TerminalHost::Impl::release_buttons() {
  if (buttons.mask() != 0 && sink) sink->mouse_buttons_are(0);
  buttons.clear();
}

void TerminalHost::Impl::drop_while_hidden(size_t kept) {
  if (message_shown) events.erase(events.begin() + static_cast<std::ptrdiff_t>(kept), events.end());
}

bool TerminalHost::Impl::deliver() {
  if (!sink) {
    events.clear();
    return false;
  }
  // Input that came before the screen went waits until it is back.
  if (message_shown) return false;
  // What the keyboard buffer cannot take yet waits here, in order, mouse
  // reports after it included, until the program has read some keys.
  size_t taken = 0;
  for (; taken < events.size(); ++taken) {
    const InputEvent& e = events[taken];
    if (const auto* k = std::get_if<Keystroke>(&e)) {
      if (!sink->key_pressed(*k)) break;
      continue;
    }
    if (!mouse_on) continue;
    const auto& report = std::get<MouseReport>(e);
    sink->mouse_moved_to(std::clamp(report.column, 1, kScreenColumns),
                         std::clamp(report.row, 1, kScreenRows));
    if (report.action == MouseReport::Action::wheel && report.button < 2)
      sink->mouse_wheel_turned(report.button == 0 ? -1 : 1);
    if (auto mask = buttons.apply(report)) sink->mouse_buttons_are(*mask);
  }
  events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(taken));
  return taken > 0;
}

bool TerminalHost::Impl::read_input() {
  char buffer[512];
  bool any = false;
  while (true) {
    const long n = io->read_some(buffer, sizeof buffer);
    if (n < 0) {
      terminal_gone();
      break;
    }
    if (n == 0) break;
    any = true;
    const size_t kept = events.size();
    decoder.feed(std::string_view(buffer, static_cast<size_t>(n)), events);
    drop_while_hidden(kept);
    if (static_cast<size_t>(n) < sizeof buffer) break;
  }
  if (any && decoder.pending()) escape_deadline = now_ms() + escape_delay;
  return deliver();
}

bool TerminalHost::Impl::expire_escape() {
  const size_t kept = events.size();
  decoder.expire(events);
  drop_while_hidden(kept);
  return deliver();
}

void TerminalHost::Impl::terminal_gone() {
  if (gone) return;
  gone = true;
  signals->disarm();
  // A terminal that hangs up ends the program, as the hangup signal does.
  ::raise(SIGHUP);
}

void TerminalHost::Impl::poll_input() {
  if (state != State::active) return;
  if (!events.empty()) deliver();
  pollfd fds[2] = {{signals->wake_fd(), POLLIN, 0}, {gone ? -1 : io->fd(), POLLIN, 0}};
  if (::poll(fds, 2, 0) > 0) {
    // Input first: what came while the message showed is dropped before a
    // resize brings the screen back.
    if (fds[1].revents & POLLIN) read_input();
    if (fds[0].revents & POLLIN) handle_signals();
    if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) terminal_gone();
  }
  if (state == State::active && decoder.pending() && now_ms() >= escape_deadline) expire_escape();
}

void TerminalHost::Impl::wait(int64_t deadline_ms, WaitFor why) {
  if (state == State::active) {
    handle_signals();
    draw();
  }
  bool delivered = state == State::active && !events.empty() && deliver();
  while (true) {
    const int64_t now = now_ms();
    const bool active = state == State::active;
    if (active && decoder.pending() && now >= escape_deadline) delivered |= expire_escape();
    if (delivered && why == WaitFor::input) return;
    if (now >= deadline_ms) return;
    int64_t until = deadline_ms;
    if (active && decoder.pending()) until = std::min(until, escape_deadline);
    const int timeout = static_cast<int>(std::min<int64_t>(until - now, INT_MAX));
    pollfd fds[2] = {{signals ? signals->wake_fd() : -1, POLLIN, 0},
                     {active && !gone ? io->fd() : -1, POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents & POLLIN) delivered |= read_input();
    if (fds[0].revents & POLLIN) handle_signals();
    if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) terminal_gone();
  }
}

TerminalHost::TerminalHost(VideoMemory& video, ScreenUse use, ScreenPicture* picture)
    : impl_(std::make_unique<Impl>(video, use, picture)) {}

TerminalHost::~TerminalHost() {
  stop();
}

void TerminalHost::start() {
  impl_->start();
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit([] {
      if (host_to_stop_at_exit) host_to_stop_at_exit->stop();
    });
  }
  host_to_stop_at_exit = this;
}

void TerminalHost::stop() {
  impl_->stop();
  if (host_to_stop_at_exit == this) host_to_stop_at_exit = nullptr;
}
void TerminalHost::suspend() {
  impl_->suspend();
}
void TerminalHost::resume() {
  impl_->resume();
}

void TerminalHost::child_stopped() {
  impl_->child_stopped();
}
void TerminalHost::child_continued() {
  impl_->child_continued();
}

void TerminalHost::set_child(int pid) {
  SignalHandlers::set_child(pid);
}

void TerminalHost::set_session_slot(volatile int32_t* slot) {
  SignalHandlers::set_session_slot(slot);
}

void TerminalHost::repaint() {
  if (impl_->state != Impl::State::active) return;
  impl_->renderer.forget();
  impl_->message_shown = false;
  impl_->draw();
}

void TerminalHost::begin_console() {
  Impl& h = *impl_;
  if (h.console_depth++ > 0 || h.state != Impl::State::active || h.gone) return;
  // What the last program left is on the terminal already (every wait and
  // suspend() draw it); a terminal too small for it still makes a console.
  h.mouse_to_enable = false;
  std::string setup = h.mouse_on ? std::string(kMouseOff) : std::string();
  if (h.message_shown) setup += kClearAll;
  setup += kWrapOn;
  h.write(setup);
  h.message_shown = false;
  h.place_console();
}

void TerminalHost::end_console() {
  Impl& h = *impl_;
  if (h.console_depth == 0 || --h.console_depth > 0) return;
  if (h.state != Impl::State::active || h.gone) return;
  h.write(kWrapOff);
  // Unless the console wrote on it, the screen is as the last frame left it.
  h.renderer.forget_modes();
  h.message_shown = false;
  h.mouse_to_enable = h.mouse_on;
}

void TerminalHost::console_write(std::string_view text) {
  Impl& h = *impl_;
  if (h.state != Impl::State::active || h.gone || !h.console()) return;
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\n':
        out += "\r\n";  // the terminal's output is raw: a line feed alone keeps the column
        break;
      case '\r':
      case '\b':
        out += c;
        break;
      case '\a':
        break;
      default: {
        // The console is plain text: never the line-drawing set.
        const Glyph& g = h.caps.renderer.glyphs[static_cast<uint8_t>(c)];
        out += g.line_drawing ? std::string(1, nearest_ascii(static_cast<uint8_t>(c))) : g.bytes;
      }
    }
  }
  if (out.empty()) return;
  h.write(out);
  if (!h.own_screen) h.keep_lines(out);
  h.renderer.forget();  // the text, and the scrolling it may bring
}

void TerminalHost::console_clear() {
  Impl& h = *impl_;
  if (h.state != Impl::State::active || h.gone || !h.console()) return;
  h.write(kClearAll);
  h.forget_lines();
  h.renderer.forget();
}

void TerminalHost::take_screen() {
  Impl& h = *impl_;
  if (!h.screen_when_drawn || h.state == Impl::State::stopped) return;
  h.screen_when_drawn = false;
  h.own_screen = false;
  h.caps.enter_screen = std::move(h.enter_screen_later);
  h.caps.leave_screen = std::move(h.leave_screen_later);
  h.caps.reenter_screen = std::move(h.reenter_screen_later);
  h.full_reset = h.child_reset + h.caps.leave_screen;
  h.stop_reset = h.full_reset;
  if (h.state == Impl::State::active && !h.gone) {
    // From now on every way out leaves the alternate screen too.
    h.signals->arm(h.io->fd(), h.io->normal_modes(), h.full_reset, h.stop_reset);
    h.write(h.caps.enter_screen);
  }
  h.forget_lines();
  h.renderer.forget();
  // The console of the user's screen ends: the next wait draws it all.
  end_console();
}

void TerminalHost::set_pointer_source(const Mouse* mouse) {
  impl_->pointer_source = mouse;
}
void TerminalHost::attach(InputSink& sink) {
  impl_->sink = &sink;
}
void TerminalHost::poll_input() {
  impl_->poll_input();
}
void TerminalHost::wait(int64_t deadline_ms, WaitFor why) {
  impl_->wait(deadline_ms, why);
}
int64_t TerminalHost::monotonic_ms() {
  return impl_->now_ms();
}

WallTime TerminalHost::wall_time() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  return {(static_cast<int64_t>(ts.tv_sec) + local.tm_gmtoff) * 1000 + ts.tv_nsec / 1'000'000};
}

void TerminalHost::sound_on(int /*hz*/) {
  if (!impl_->sound || impl_->state != Impl::State::active || impl_->gone) return;
  impl_->draw();  // the bell goes with what the program has drawn
  impl_->write("\a");
}

void TerminalHost::sound_off() {}

bool TerminalHost::mouse_available() {
  return impl_->mouse_on;
}

Display TerminalHost::display() const {
  return impl_->caps.renderer.colours == ColourMode::mono ? Display::monochrome : Display::colour;
}

void TerminalHost::stderr_text(std::string_view text) {
  if (impl_->state == Impl::State::stopped) {
    while (!text.empty()) {
      const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
      if (n <= 0) break;
      text.remove_prefix(static_cast<size_t>(n));
    }
    return;
  }
  impl_->kept_stderr.append(text);
}

}  // namespace tq::platform::terminal
