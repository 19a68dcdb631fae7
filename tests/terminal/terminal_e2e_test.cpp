// The probe on a pseudo-terminal, its output read back through libvterm.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/keys.h"
#include "platform/shared_state.h"
#include "platform/terminal/screen_image.h"
#include "probe_screen.h"
#include "pty_terminal.h"
#include "screen_compare.h"

namespace tq::testing {
namespace {

namespace key = platform::key;
using platform::terminal::ScreenImage;

// The probe's screen before any input, as the video memory holds it.
ScreenImage probe_image() {
  // The expected picture is drawn in a private state by draw_probe_screen, without starting the
  // probe. Nothing is typed or clicked here, so a test that compares against it also notices a
  // stray key or mouse line.
  platform::SharedState state;
  platform::Video video(state.video);
  video.set_text_mode();
  draw_probe_screen(video);
  return platform::terminal::screen_image(video, std::nullopt);
}

bool raw_modes(const termios& t) {
  return !(t.c_lflag & (ICANON | ECHO | ISIG)) && !(t.c_iflag & IXON);
}
// This is not the opposite of raw_modes: a terminal with only ECHO on satisfies neither. Each
// function therefore proves a complete switch, not merely a change.
bool normal_modes(const termios& t) {
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG);
}

// The parameter is the TERM name, so each test of this suite runs once for every value in the
// instantiation at the end.
class Probe : public ::testing::TestWithParam<std::string> {
 protected:
  // Starts the probe and waits until it is ready for input, mouse included.
  std::unique_ptr<PtyTerminal> start(std::vector<std::string> args = {},
                                     PtyTerminal::Options options = {},
                                     bool wait_for_mouse = true) {
    // Only an untouched default term is replaced by the parameter. A test that fills in Options
    // itself passes GetParam() to stay with the suite's terminal.
    if (options.term == PtyTerminal::Options{}.term) options.term = GetParam();
    auto t = std::make_unique<PtyTerminal>(TQ_PROBE, args, options);
    // ASSERT returns without a value and so cannot be used in a function that returns a pointer. A
    // probe that does not get ready is reported and the test runs on.
    EXPECT_TRUE(t->wait_for_row(kReadyRow, "READY")) << t->dump();
    if (wait_for_mouse) {
      EXPECT_TRUE(t->wait_for([&] { return t->screen().mouse_mode() == VTERM_PROP_MOUSE_MOVE; }))
          << "any-motion mouse reporting (mode 1003) never came on";
    }
    return t;
  }

  // Sends `bytes` and waits for the probe to echo key number `count`.
  static void expect_key(PtyTerminal& t, std::string_view bytes, int code, int& count,
                         const char* what) {
    // The echo carries a running number, so the same key sent twice gives two different lines.
    // With count at 4, the line must be that of key 5; a lost or extra key therefore shows up here
    // or at the next call. The space appended to the expected line keeps a longer number from
    // passing for a shorter one.
    t.send(bytes);
    EXPECT_TRUE(
        t.wait_for_row(kKeyRow, key_line(count + 1, code) + " ", std::chrono::milliseconds(3000)))
        << what << "\n"
        << t.dump();
    ++count;
  }
};

TEST_P(Probe, ShowsTheKnownScreenCellByCell) {
  auto t = start();
  EXPECT_EQ(screen_differences(t->screen(), probe_image()), "") << t->dump();
  EXPECT_TRUE(t->screen().alternate_screen());
  EXPECT_FALSE(t->screen().cursor_visible()) << "the probe hides the cursor";
  EXPECT_TRUE(raw_modes(t->modes()));
  // The emulator's mouse mode tells which events are reported, not how coordinates are encoded, so
  // the request for SGR is looked for in the raw output.
  EXPECT_NE(t->output().find("\x1b[?1006h"), std::string::npos) << "SGR mouse coordinates";
}

TEST_P(Probe, DecodesKeysIntoReadKeyCodes) {
  auto t = start();
  struct Case {
    const char* what;
    std::string bytes;
    int code;
  };
  // Where a case has bytes that must be dropped, the key after them is the proof: "\x1b[99~z" has
  // to raise the key count by one, with z as its code.
  const std::vector<Case> cases{
      {"F1", "\x1bOP", key::kF1},
      {"F1 rxvt", "\x1b[11~", key::kF1},
      {"F1 Linux", "\x1b[[A", key::kF1},
      {"F10", "\x1b[21~", key::kF10},
      {"Ctrl-F5", "\x1b[15;5~", key::kCtrlF5},
      {"Up", "\x1b[A", key::kUp},
      {"Up SS3", "\x1bOA", key::kUp},
      {"Down", "\x1b[B", key::kDown},
      {"Left", "\x1b[D", key::kLeft},
      {"Right", "\x1bOC", key::kRight},
      {"Home 1~", "\x1b[1~", key::kHome},
      {"Home 7~", "\x1b[7~", key::kHome},
      {"Home CSI H", "\x1b[H", key::kHome},
      {"Home SS3 H", "\x1bOH", key::kHome},
      {"End 4~", "\x1b[4~", key::kEnd},
      {"End 8~", "\x1b[8~", key::kEnd},
      {"End CSI F", "\x1b[F", key::kEnd},
      {"End SS3 F", "\x1bOF", key::kEnd},
      {"PgUp", "\x1b[5~", key::kPgUp},
      {"PgDn", "\x1b[6~", key::kPgDn},
      {"Insert", "\x1b[2~", key::kInsert},
      {"Delete", "\x1b[3~", key::kDelete},
      {"Escape alone", "\x1b", key::kEscape},
      {"Enter", "\r", key::kEnter},
      {"Backspace DEL", "\x7f", key::kBackspace},
      {"Backspace BS", "\b", key::kBackspace},
      {"Tab", "\t", key::kTab},
      {"Ctrl-C does not stop the program", "\x03", 3},
      {"Ctrl-Z does not stop it either", "\x1a", 26},
      {"Ctrl-\\ neither", "\x1c", 28},
      {"a letter", "m", 'm'},
      {"UTF-8 e acute is CP437 82h", "\xc3\xa9", 0x82},
      {"an unknown sequence is dropped", "\x1b[99~z", 'z'},
      {"a byte that is no UTF-8 is dropped",
       "\xfe"
       "y",
       'y'},
  };
  int count = 0;
  // One probe takes all cases in turn. Each echo is awaited before the next bytes go out, so the
  // lone Escape cannot join the Enter that follows it into one sequence.
  for (const auto& c : cases) expect_key(*t, c.bytes, c.code, count, c.what);
}

TEST_P(Probe, AnEscapeSequenceSplitAcrossReadsWithinTheDelayIsOneKey) {
  // A long delay, so that the pause between the two halves is surely inside it.
  auto t = start({}, PtyTerminal::Options{GetParam(), 80, 25, {{"ESCDELAY", "1000"}}});
  int count = 0;
  t->send("\x1b");
  // The pause puts the two halves into separate reads; at 150 ms it stays well inside the delay of
  // 1000 ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  expect_key(*t, "[A", key::kUp, count, "ESC, a pause shorter than the delay, then [A");
  // Up was key 1, so z has to be key 2. Had the sequence also come through as single keys, the
  // number would be higher.
  expect_key(*t, "z", 'z', count, "no Escape, '[' or 'A' came before it");
}

// A pasted line is longer than the 15 keys of the keyboard buffer: the host
// keeps the rest and hands it on as the program reads, all of it, in order.
TEST_P(Probe, APastedLineArrivesWholeAndInOrder) {
  auto t = start();
  std::string line;
  // The letters run through the alphabet again and again; the last has i = 75, and 75 % 26 = 23
  // makes it X.
  for (int i = 0; i < 76; ++i) line += static_cast<char>('A' + i % 26);
  t->send(line);
  // Waiting for the last echo is enough to check the length: a lost letter would end the count at
  // 75, and an added one would move X away from number 76.
  EXPECT_TRUE(t->wait_for_row(kKeyRow, key_line(76, line.back()) + " ")) << t->dump();
  int count = 76;
  expect_key(*t, "z", 'z', count, "a key after the paste");
}

TEST_P(Probe, MouseReportsBecomeMickeysAndButtons) {
  auto t = start();
  int count = 0;
  // The first report only places the pointer, at column 45, row 15; the
  // counters sum the motion from there.
  struct Step {
    // The expected dx and dy are totals since the first report, not the motion of the single step,
    // so a step without motion repeats the values before it. In buttons, 1 is the left and 2 the
    // right.
    const char* what;
    std::string report;
    long dx, dy;
    int buttons;
  };
  // One column counts 8 and one row 16. Going from (45,15) to (47,14) gives dx = 2 * 8 = 16 and dy
  // = -1 * 16 = -16.
  const auto from_first = [](int column, int row) {
    return std::pair<long, long>{(column - 45) * 8, (row - 15) * 16};
  };
  const auto [dx1, dy1] = from_first(47, 14);
  // The report for this step says column 120, row 40, which is held to (80,25): the totals are 35
  // * 8 = 280 and 10 * 16 = 160, not those of the reported place.
  const auto [dx2, dy2] = from_first(80, 25);
  const auto [dx3, dy3] = from_first(41, 13);
  // In SGR reports a final M is a press or motion and a final m a release. The X10 form has no
  // such ending: it sends each value as a byte with 32 added and reports a release as button 3,
  // hence the '#'.
  const std::vector<Step> steps{
      {"the first report places the pointer", "\x1b[<35;45;15M", 0, 0, 0},
      {"left press", "\x1b[<0;45;15M", 0, 0, 1},
      {"drag: bare motion", "\x1b[<32;47;14M", dx1, dy1, 1},
      {"left release", "\x1b[<0;47;14m", dx1, dy1, 0},
      {"right press", "\x1b[<2;47;14M", dx1, dy1, 2},
      {"right release", "\x1b[<2;47;14m", dx1, dy1, 0},
      {"beyond the screen is its edge", "\x1b[<35;120;40M", dx2, dy2, 0},
      {"X10 press", std::string("\x1b[M ") + char(32 + 41) + char(32 + 13), dx3, dy3, 1},
      {"X10 release", std::string("\x1b[M#") + char(32 + 41) + char(32 + 13), dx3, dy3, 0},
  };
  auto expect_mouse = [&](const Step& s) {
    EXPECT_TRUE(t->wait_for_row(kMouseRow, mouse_line(s.dx, s.dy, s.buttons) + " ",
                                std::chrono::milliseconds(3000)))
        << s.what << "\n"
        << t->dump();
  };
  for (const auto& s : steps) {
    t->send(s.report);
    expect_mouse(s);
    // At this step both buttons are up. Were the broken report taken for a left press, the mouse
    // line would show buttons 1.
    if (s.report == "\x1b[<2;47;14m") {
      // A broken report, then a key: once the key is read, so is the report.
      t->send("\x1b[<0;:;5M");
      expect_key(*t, "n", 'n', count, "the key after a broken report");
      // The same line stood there before the broken report, so this check means something only
      // after the echo of the key.
      expect_mouse({"a broken report changes nothing", "", s.dx, s.dy, s.buttons});
    }
  }
  expect_key(*t, "k", 'k', count, "keys still come after mouse reports");
}

TEST_P(Probe, CtrlQEndsItWithTheTerminalRestoredAndItsStderrAfter) {
  auto t = start({"--stderr=probe: a word for the log"});
  // Ctrl-Q is also the terminal's XON character; it reaches the probe as a key because raw mode
  // has IXON off.
  t->send("\x11");
  const auto status = t->wait_for_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(normal_modes(t->modes()));
  EXPECT_FALSE(t->screen().alternate_screen());
  EXPECT_TRUE(t->screen().cursor_visible());
  EXPECT_EQ(t->screen().mouse_mode(), VTERM_PROP_MOUSE_NONE);
  const size_t left = t->output().rfind("\x1b[?1049l");
  const size_t text = t->output().rfind("probe: a word for the log");
  // Both positions must be real before they are compared: npos is the largest size_t, so a missing
  // text would pass the "greater than" check below.
  ASSERT_NE(left, std::string::npos);
  ASSERT_NE(text, std::string::npos);
  EXPECT_GT(text, left) << "standard error comes after the terminal is given back";
}

TEST_P(Probe, SoundsOneBellPerTone) {
  auto t = start();
  int count = 0;
  expect_key(*t, "\x07", 7, count, "Ctrl-G");
  // The echo of a second key shows that the probe has got past the tone, so the bells are counted
  // after it and not too early.
  expect_key(*t, "a", 'a', count, "after the tone");
  EXPECT_EQ(t->screen().bells(), 1);
  auto quiet = start({}, PtyTerminal::Options{GetParam(), 80, 25, {{"TQ_SOUND", "off"}}});
  // The second probe is a new process and numbers its keys from 1 again.
  count = 0;
  expect_key(*quiet, "\x07", 7, count, "Ctrl-G");
  expect_key(*quiet, "a", 'a', count, "after the tone");
  EXPECT_EQ(quiet->screen().bells(), 0) << "TQ_SOUND=off";
}

TEST_P(Probe, NoMouseReportingWhenTheMouseIsOff) {
  // The last argument keeps start from waiting for a mouse mode that is not going to come on.
  auto t = start({}, PtyTerminal::Options{GetParam(), 80, 25, {{"TQ_MOUSE", "off"}}}, false);
  int count = 0;
  // An echoed key shows that the probe is past its start, so finding no mouse mode afterwards does
  // not come from looking too soon.
  expect_key(*t, "a", 'a', count, "a key");
  EXPECT_EQ(t->screen().mouse_mode(), VTERM_PROP_MOUSE_NONE);
}

TEST_P(Probe, CursorShapes) {
  struct Case {
    const char* arg;
    bool visible;
    int shape;
  };
  // Each shape needs a fresh probe, as it is chosen on the command line. The 0 in the last case is
  // a filler: shape and position are compared only for a visible cursor.
  for (const Case& c : {Case{"--cursor=normal", true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
                        Case{"--cursor=solid", true, VTERM_PROP_CURSORSHAPE_BLOCK},
                        Case{"--cursor=none", false, 0}}) {
    auto t = start({c.arg});
    EXPECT_EQ(t->screen().cursor_visible(), c.visible) << c.arg;
    if (c.visible) {
      EXPECT_EQ(t->screen().cursor_shape(), c.shape) << c.arg;
      EXPECT_EQ(t->screen().cursor_column(), 3) << c.arg;
      EXPECT_EQ(t->screen().cursor_row(), 15) << c.arg;
    }
  }
}

TEST_P(Probe, ThePointerIsAnInvertedCell) {
  auto t = start({"--pointer"});
  const ScreenImage plain = probe_image();
  // The cell comes by value, so the inversion changes a copy and the plain image stays usable for
  // the check of the cell left behind.
  auto inverted = [](platform::terminal::Cell c) {
    c.attr ^= platform::terminal::kPointerInversion;
    return expected_cell(c);
  };
  auto shows = [&](int column, int row, const VtCell& want) {
    return same_look(t->screen().cell(column, row), want);
  };
  // Before any mouse report the pointer stands at column 41, row 13.
  EXPECT_TRUE(shows(41, 13, inverted(plain.at(41, 13))));
  t->send("\x1b[<35;10;2M");
  EXPECT_TRUE(t->wait_for([&] { return shows(10, 2, inverted(plain.at(10, 2))); })) << t->dump();
  EXPECT_TRUE(shows(41, 13, expected_cell(plain.at(41, 13)))) << "the cell it left is itself again";
}

// The terminal as the probe found it: normal modes, the user's screen, the
// cursor shown, no mouse reports.
void expect_terminal_given_back(const PtyTerminal& t) {
  // These are EXPECTs, so one failure still lets the others tell which parts were not restored.
  // Callers wait for the exit first, since the restoring happens on the way out.
  EXPECT_TRUE(normal_modes(t.modes())) << "ICANON, ECHO and ISIG back";
  EXPECT_TRUE(t.screen().cursor_visible());
  EXPECT_EQ(t.screen().mouse_mode(), VTERM_PROP_MOUSE_NONE);
  EXPECT_FALSE(t.screen().alternate_screen());
}

// Whether process `pid` is gone (reaped by whoever became its parent).
bool process_gone(pid_t pid) {
  // Looks up to 300 times, 10 ms apart, about three seconds in all. Signal 0 delivers nothing and
  // only asks whether the process exists; an ended process still exists until it is reaped.
  // Another error, such as EPERM, does not mean that it is gone.
  for (int i = 0; i < 300; ++i) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    ::usleep(10'000);
  }
  return false;
}

// An 80x24 terminal from the start: rows 1 to 24, and the cursor of row 25
// on the last row there is.
TEST_P(Probe, A24RowTerminalShowsTheFirst24Rows) {
  auto t = start({"--cursor=normal"}, PtyTerminal::Options{GetParam(), 80, 24, {}});
  // The limit of 24 leaves row 25 of the image out of the comparison, as the terminal has no such
  // row.
  EXPECT_EQ(screen_differences(t->screen(), probe_image(), 24), "") << t->dump();
  int count = 0;
  expect_key(*t, "\x1bOB", key::kDown, count, "keys as ever");
  // This text opens the message for a terminal that is too small; 24 rows must not bring it up
  // even briefly.
  EXPECT_EQ(t->output().find("This terminal"), std::string::npos);
}

// In a locale that is not UTF-8 not a byte above 7Fh goes out: the frames
// are the terminal's line drawing, the rest the nearest ASCII.
TEST_P(Probe, TheCLocaleWritesOnlyAscii) {
  auto t = start({}, PtyTerminal::Options{GetParam(), 80, 25, {{"LC_ALL", "C"}}});
  const std::string& out = t->output();
  // The mask finds the high bit whether char is signed or not.
  EXPECT_EQ(std::count_if(out.begin(), out.end(), [](char c) { return (c & 0x80) != 0; }), 0);
  // The probe shows byte n at column n % 80 + 1 of row n / 80 + 2.
  struct Case {
    uint8_t ch;
    char32_t shown;
  };
  // Double frame lines are expected as single ones: C4h and CDh both give U+2500. Letters lose
  // their accents, as 82h becomes e and 9Ah becomes U.
  for (const Case& c :
       {Case{0xC4, U'\u2500'}, Case{0xCD, U'\u2500'}, Case{0xBA, U'\u2502'}, Case{0xC9, U'\u250C'},
        Case{0xBC, U'\u2518'}, Case{0xC5, U'\u253C'}, Case{0xB1, U'\u2592'}, Case{0x82, U'e'},
        Case{0x9A, U'U'}, Case{0xFB, U'v'}, Case{'A', U'A'}}) {
    // Byte C4h is 196, so it is found at column 196 % 80 + 1 = 37 and row 196 / 80 + 2 = 4.
    EXPECT_EQ(t->screen().cell(c.ch % 80 + 1, c.ch / 80 + 2).ch, c.shown)
        << "byte " << static_cast<int>(c.ch);
  }
  int count = 0;
  expect_key(*t, "k", 'k', count, "keys as ever");
}

// A terminal without colours: the attributes stay apart through reverse,
// bold and underline, and no colour goes out.
TEST(ProbeMono, ATerminalWithoutColoursShowsAttributesAsReverseBoldUnderline) {
  PtyTerminal t(TQ_PROBE, {}, PtyTerminal::Options{"vt100", 80, 25, {}});
  ASSERT_TRUE(t.wait_for_row(kReadyRow, "READY")) << t.dump();
  struct Case {
    uint8_t attr;
    bool reverse, bold, underline;
  };
  // The probe shows byte n in attribute n.
  for (const Case& c : {Case{0x07, false, false, false}, Case{0x1F, false, true, false},
                        Case{0x4F, true, true, false}, Case{0x70, true, false, false},
                        Case{0x01, false, false, true}, Case{0x50, true, false, false}}) {
    // Attribute 4Fh is 79, which puts its sample at column 80 of row 2; 70h is 112 and stands at
    // column 33 of row 3.
    const VtCell got = t.screen().cell(c.attr % 80 + 1, c.attr / 80 + 2);
    EXPECT_EQ(got.reverse, c.reverse) << "attribute " << static_cast<int>(c.attr);
    EXPECT_EQ(got.bold, c.bold) << "attribute " << static_cast<int>(c.attr);
    EXPECT_EQ(got.underline, c.underline) << "attribute " << static_cast<int>(c.attr);
  }
  // Looks for the beginnings of colour parameters: 3x and 4x, and 9x for the bright ones, either
  // first in a sequence or after a semicolon.
  for (const char* colour : {"[3", ";3", "[4", ";4", "[9", ";9"}) {
    const std::string& out = t.output();
    for (size_t at = out.find(colour); at != std::string::npos; at = out.find(colour, at + 1)) {
      const char next = at + 2 < out.size() ? out[at + 2] : 0;
      const char after = at + 3 < out.size() ? out[at + 3] : 0;
      // The character after the digit tells colours from cursor moves: in "[1;34m" the 4 is
      // followed by m and counts as a colour, while in "[4;34H" it is followed by H and does not.
      EXPECT_FALSE(next >= '0' && next <= '7' && (after == 'm' || after == ';'))
          << "a colour at " << at << ": " << out.substr(at, 6);
    }
  }
}

// A TERM that cannot place the cursor, names no terminal or is not set is
// refused with a line that says which, the terminal untouched.
TEST(TerminalType, ATermThatCannotShowTheScreenIsRefusedSayingWhy) {
  // mkdtemp writes the name it chose over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char folder[] = "/tmp/tq-term-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string c = std::string(folder) + "/C";
  ASSERT_EQ(mkdir(c.c_str(), 0700), 0);
  {
    std::ofstream bat(c + "/TQM.BAT", std::ios::binary);
    bat << "ECHO OFF\r\n";
  }
  const struct {
    const char* term;
    const char* told;
  } cases[] = {
      {"dumb", "TERM=dumb cannot place the cursor: "},
      {"no-such-terminal", "TERM=no-such-terminal names no terminal this system knows: "},
      {"", "TERM is not set: "},
  };
  // The program itself is started here, not the probe. An empty term is expected to be told as not
  // set, and each text is matched up to its colon only.
  for (const auto& [term, told] : cases) {
    PtyTerminal t(TQM_BINARY, {}, PtyTerminal::Options{term, 80, 25, {{"TQ_DRIVES", "C=" + c}}});
    const auto status = t.wait_for_exit();
    ASSERT_TRUE(status.has_value()) << term;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << term;
    EXPECT_NE(t.output().find(told), std::string::npos) << t.output();
    // No control sequence may have gone out at all, which is stricter than finding the screen
    // restored afterwards.
    EXPECT_EQ(t.output().find("\x1b["), std::string::npos) << "no screen: " << t.output();
    EXPECT_TRUE(normal_modes(t.modes())) << term;
  }
  std::filesystem::remove_all(folder);
}

// The parameter is the signal number. These tests run on the default terminal type, not on each
// TERM of the Probe suite.
class ProbeSignals : public ::testing::TestWithParam<int> {};

TEST_P(ProbeSignals, AnEndingSignalGivesTheTerminalBack) {
  const int sig = GetParam();
  PtyTerminal t(TQ_PROBE, {}, {});
  ASSERT_TRUE(t.wait_for_row(kReadyRow, "READY")) << t.dump();
  // Mouse reporting must be on before the signal goes out; otherwise finding it off at the end
  // would prove nothing.
  ASSERT_TRUE(t.wait_for([&] { return t.screen().mouse_mode() == VTERM_PROP_MOUSE_MOVE; }));
  ASSERT_TRUE(raw_modes(t.modes()));
  t.signal(sig);
  const auto status = t.wait_for_exit();
  ASSERT_TRUE(status.has_value());
  // Having cleaned up, the process must still die of the signal: an ordinary exit, even with a
  // failure code, does not pass.
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << "the signal takes its course";
  expect_terminal_given_back(t);
}

// The parent is signalled while its child of ours has the terminal: the
// child is ended too, and the terminal comes back all the same.
TEST_P(ProbeSignals, AnEndingSignalWhileAChildRunsEndsBoth) {
  const int sig = GetParam();
  PtyTerminal t(TQ_PROBE, {}, {});
  ASSERT_TRUE(t.wait_for_row(kReadyRow, "READY")) << t.dump();
  t.send("\x12");  // Ctrl-R starts the child
  ASSERT_TRUE(t.wait_for_row(kChildRow, "CHILD RUNNING ")) << t.dump();
  // "CHILD RUNNING " is 14 characters long and the child's process id follows it; stoi stops at
  // the first character after the digits.
  const pid_t child = std::stoi(t.screen().row_text(kChildRow).substr(14));
  ASSERT_TRUE(raw_modes(t.modes())) << "the child has the terminal";
  t.signal(sig);
  const auto status = t.wait_for_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig);
  EXPECT_TRUE(process_gone(child)) << "the child is not left running";
  expect_terminal_given_back(t);
  // A child that ended after its parent would have written its reset last.
  const size_t left = t.output().rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos);
  // The search begins at the last leaving of the alternate screen, so an autowrap sequence found
  // there would come from a reset written later.
  EXPECT_EQ(t.output().find("\x1b[?7h", left), std::string::npos)
      << "the parent ends last and gives the terminal back last";
}

// The generator names the tests after the signals, as sigabbrev_np gives "TERM" for SIGTERM.
INSTANTIATE_TEST_SUITE_P(Signals, ProbeSignals,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(ProbeEnding, AnUncaughtExceptionGivesTheTerminalBack) {
  PtyTerminal t(TQ_PROBE, {}, {});
  ASSERT_TRUE(t.wait_for_row(kReadyRow, "READY")) << t.dump();
  ASSERT_TRUE(t.wait_for([&] { return t.screen().mouse_mode() == VTERM_PROP_MOUSE_MOVE; }));
  t.send("\x14");  // Ctrl-T throws
  const auto status = t.wait_for_exit();
  ASSERT_TRUE(status.has_value());
  // An exception that nobody catches ends in std::terminate, which aborts, so SIGABRT is the
  // expected end.
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGABRT);
  expect_terminal_given_back(t);
}

TEST_P(Probe, StopsAndContinuesCleanly) {
  auto t = start();
  // The signal is sent directly because Ctrl-Z would not do it: with ISIG off it arrives as key
  // 26.
  t->signal(SIGTSTP);
  ASSERT_TRUE(t->wait_until_stopped());
  // Output written before the stop may still be on its way to the emulator, so the whole state is
  // awaited rather than looked at once.
  EXPECT_TRUE(t->wait_for([&] {
    return normal_modes(t->modes()) && !t->screen().alternate_screen() &&
           t->screen().mouse_mode() == VTERM_PROP_MOUSE_NONE && t->screen().cursor_visible();
  })) << "stopped with the terminal given back";
  t->signal(SIGCONT);
  // All conditions have to hold at the same moment; the modes may be back before the screen has
  // been painted.
  EXPECT_TRUE(t->wait_for([&] {
    return raw_modes(t->modes()) && t->screen().alternate_screen() &&
           t->screen().mouse_mode() == VTERM_PROP_MOUSE_MOVE &&
           t->row_starts_with(kReadyRow, "READY");
  })) << "continued with the terminal taken again\n"
      << t->dump();
  EXPECT_EQ(screen_differences(t->screen(), probe_image()), "");
  EXPECT_FALSE(t->screen().cursor_visible()) << "the cursor as the probe left it: hidden";
  int count = 0;
  expect_key(*t, "\x1b[15;5~", key::kCtrlF5, count, "keys after continuing");
}

TEST_P(Probe, ASmallTerminalGetsAMessageUntilItGrows) {
  // The fixture's start is not used, as it expects the READY row, which this size does not show.
  auto t = std::make_unique<PtyTerminal>(TQ_PROBE, std::vector<std::string>{},
                                         PtyTerminal::Options{GetParam(), 60, 20, {}});
  ASSERT_TRUE(t->wait_for_row(2, "The screen needs 80 x 24.")) << t->dump();
  EXPECT_TRUE(t->row_starts_with(1, "This terminal is 60 x 20."));
  // Wide enough but one row short: the message must stay and give the new size. 80 x 24 is the
  // smallest size that brings the screen up.
  t->resize(80, 23);
  ASSERT_TRUE(t->wait_for_row(1, "This terminal is 80 x 23.")) << t->dump();
  t->resize(80, 24);
  ASSERT_TRUE(t->wait_for_row(kReadyRow, "READY")) << t->dump();
  EXPECT_EQ(screen_differences(t->screen(), probe_image(), 24), "") << "rows 1 to 24";
  t->resize(80, 25);
  ASSERT_TRUE(t->wait_for_row(kReadyRow, "READY")) << t->dump();
  EXPECT_EQ(screen_differences(t->screen(), probe_image()), "");
  t->resize(100, 30);
  // READY is already on the screen from the size before, so waiting for it would prove nothing;
  // the comparison itself is repeated until it finds no difference.
  ASSERT_TRUE(t->wait_for([&] { return screen_differences(t->screen(), probe_image()).empty(); }))
      << "the screen at the top-left of a larger terminal\n"
      << screen_differences(t->screen(), probe_image());
  // One column too few brings the message back, however many rows there are.
  t->resize(79, 25);
  EXPECT_TRUE(t->wait_for_row(1, "This terminal is 79 x 25.")) << t->dump();
}

// What is typed or clicked while the message hides the screen would act on
// a screen the user cannot see: it is dropped, not kept for later.
TEST_P(Probe, KeysAndMouseWhileTheMessageShowsAreDropped) {
  auto t = start();
  t->resize(60, 20);
  ASSERT_TRUE(t->wait_for_row(1, "This terminal is 60 x 20.")) << t->dump();
  t->send("a\x1b[B\x1b[<0;5;5M");  // a key, Down, a press at (5,5)
  // The new size changes the message, which gives the test something to wait for after the input
  // while the screen is still hidden.
  t->resize(70, 20);
  ASSERT_TRUE(t->wait_for_row(1, "This terminal is 70 x 20.")) << t->dump();
  t->resize(80, 25);
  ASSERT_TRUE(t->wait_for_row(kReadyRow, "READY")) << t->dump();
  // Comparing every cell also covers the key and mouse rows, where input kept for later would
  // show.
  EXPECT_EQ(screen_differences(t->screen(), probe_image()), "") << "no key, no motion, no button";
  int count = 0;
  // With count at 0 this must be key 1, so neither the a nor Down was counted.
  expect_key(*t, "b", 'b', count, "the first key after the screen came back is the first read");
}

TEST_P(Probe, OurChildProgramTakesOverAndTheParentRepaintsWhatItLeft) {
  auto t = start();
  int count = 0;
  // Marks the end of the output so far; what follows it was written from the start of the child
  // on.
  const size_t before_child = t->output().size();
  expect_key(*t, "\x12", 18, count, "Ctrl-R starts the child");
  ASSERT_TRUE(t->wait_for_row(kChildRow, "CHILD RUNNING")) << t->dump();
  // The child goes on from the screen its parent left: no clear, only the
  // rows that changed.
  const std::string child_start = t->output().substr(before_child);
  EXPECT_EQ(child_start.find("\x1b[2J"), std::string::npos);
  // The screen has 2000 cells, so fewer than 400 bytes leave no room for painting them all again.
  EXPECT_LT(child_start.size(), 400u);
  // Cell (1,1) is the first one compared, so if it differed it would head the list and could not
  // be cut off by the limit of ten lines.
  EXPECT_EQ(screen_differences(t->screen(), probe_image()).find("(1,1)"), std::string::npos);
  EXPECT_TRUE(raw_modes(t->modes())) << "the child has the terminal";
  t->terminal_signal(SIGINT);  // as Ctrl-C in a child with normal modes sends it to us all
  const size_t output_before = t->output().size();
  t->send("x");
  ASSERT_TRUE(t->wait_for_row(kAfterChildRow, "CHILD ENDED")) << t->dump();
  EXPECT_TRUE(t->row_starts_with(kChildRow, "CHILD LEFT 120")) << "the key went to the child";
  // A wait of zero only looks: no status means that the parent is still running after the SIGINT.
  EXPECT_FALSE(t->wait_for_exit(std::chrono::milliseconds(0))) << "SIGINT was the child's";
  // count is still 1, so the last key the parent has echoed is Ctrl-R; the x, code 120, appears
  // only in the child's row.
  EXPECT_TRUE(t->row_starts_with(kKeyRow, key_line(count, 18) + " ")) << "and not to the parent";
  EXPECT_EQ(t->output().find("\x1b[2J", output_before), std::string::npos)
      << "the parent goes on from what the child left";
  EXPECT_LT(t->output().size() - output_before, 400u);
  EXPECT_TRUE(t->wait_for([&] { return t->screen().mouse_mode() == VTERM_PROP_MOUSE_MOVE; }));
  EXPECT_TRUE(raw_modes(t->modes()));
  // Leaving the alternate screen at the handover would show up in the output even if it were
  // entered again at once, which the emulator's final state would not tell.
  EXPECT_EQ(t->output().find("\x1b[?1049l", output_before), std::string::npos)
      << "the alternate screen stays between parent and child";
  EXPECT_TRUE(t->screen().alternate_screen());
  expect_key(*t, "\x1bOQ", key::kF2, count, "the parent reads keys again");
}

// The command interpreter's console between programs: what a host program
// prints stays, as does the last frame of a child of ours, and the console's
// text follows at the cursor; only the end of the console repaints.
TEST_P(Probe, TheConsoleKeepsWhatProgramsLeft) {
  auto t = start();
  const size_t output_before = t->output().size();
  t->send("\x10");  // Ctrl-P
  // This is the lowest of the three rows checked for new text, so the rows above are looked at
  // without further waiting.
  ASSERT_TRUE(t->wait_for_row(17, "PRESS A KEY")) << t->dump();
  // The escape byte must appear as an arrow with "[2J" as plain text after it. Sent through as a
  // control sequence, it would have cleared the screen.
  EXPECT_TRUE(t->row_starts_with(15, "  CONSOLE ON \u2190[2J\u263a"))
      << "at the BIOS cursor, control bytes as glyphs\n"
      << t->dump();
  EXPECT_TRUE(t->row_starts_with(16, "HOST LINE")) << t->dump();
  EXPECT_TRUE(t->row_starts_with(kReadyRow, "READY")) << "the screen it began on stays";
  // On the console the modes stay raw but mouse reporting is off.
  EXPECT_EQ(t->screen().mouse_mode(), VTERM_PROP_MOUSE_NONE);
  EXPECT_TRUE(raw_modes(t->modes()));

  // This key makes the console start the child; the x after it goes to the child, which ends and
  // leaves its code 120 on the screen.
  t->send("a");
  ASSERT_TRUE(t->wait_for_row(kChildRow, "CHILD RUNNING")) << t->dump();
  t->send("x");
  ASSERT_TRUE(t->wait_for_row(16, "CONSOLE AGAIN")) << t->dump();
  EXPECT_TRUE(t->row_starts_with(kChildRow, "CHILD LEFT 120")) << "the child's last frame stays";
  EXPECT_FALSE(t->row_starts_with(kAfterChildRow, "CHILD ENDED")) << "no repaint on the console";

  // This key ends the console. Only now does CHILD ENDED appear, in the repaint that also removes
  // the console's text.
  t->send("b");
  ASSERT_TRUE(t->wait_for_row(kAfterChildRow, "CHILD ENDED")) << t->dump();
  EXPECT_TRUE(t->wait_for([&] { return t->screen().mouse_mode() == VTERM_PROP_MOUSE_MOVE; }));
  EXPECT_FALSE(t->row_starts_with(16, "CONSOLE AGAIN")) << "the whole screen repainted";
  EXPECT_EQ(t->output().find("\x1b[?1049l", output_before), std::string::npos);
  EXPECT_TRUE(t->screen().alternate_screen());
}

// Test names may hold only letters, digits and underscores, so "xterm-256color" becomes
// "xterm_256color".
INSTANTIATE_TEST_SUITE_P(Terms, Probe, ::testing::Values("xterm-256color", "tmux-256color"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace tq::testing
