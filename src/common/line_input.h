// The one-line text editor behind every typed answer: options, passwords,
// the speed search, paths, titles, settings and the browser's search path.
//
// The field edits in place on the screen from the cursor position at the
// call; the caller has drawn the prompt, coloured the field's cells, set the
// text attribute and placed the cursor. The answer is left in the input
// buffer. What differs between the programs is a LineInputVariant.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "common/text_screen.h"
#include "common/transition.h"
#include "platform/video.h"

namespace tq::common {

inline constexpr std::size_t kInputCells = 80;
// The longest text a field accepts.
inline constexpr int kMaxInputLength = 78;

// 80 cells holding a NUL-terminated text; every cell after the text is NUL.
using InputBuffer = std::array<char, kInputCells>;

enum class Echo {
  plain,
  masked,  // "*" for every character but a space, which shows as a space
};

// Whether the field writes the buffer's text when it starts.
enum class ShowText {
  never,      // the caller has already shown it
  when_kept,  // only when the buffer is kept (clear = false)
  always,
};

// A line that the field blanks to character 0 before it starts (with the
// mouse pointer hidden), and the text attribute it then writes in.
struct EditLine {
  int row;
  int first_column;
  int last_column;
  uint8_t text_attr;
};

struct LineInputVariant {
  ShowText show_text;
  // The cursor starts at the caller's start index instead of the start cell.
  bool uses_start_index;
  std::optional<EditLine> blank_line;
  platform::CursorShape shape_on_escape;
  platform::CursorShape shape_on_enter;
  // F9 and F10 leave the field as Escape does.
  bool f9_f10_escape;
  // F1 runs the pop-up hook while the pop-up flag is set.
  bool offers_popup;
  // The screen that Escape leads to.
  int escape_target;
};

inline constexpr LineInputVariant kMenuLineInput{
    .show_text = ShowText::when_kept,
    .uses_start_index = true,
    .blank_line = std::nullopt,
    .shape_on_escape = platform::CursorShape::normal,
    .shape_on_enter = platform::CursorShape::normal,
    .f9_f10_escape = false,
    .offers_popup = false,
    .escape_target = kHomeScreen,  // the menu screen
};

inline constexpr LineInputVariant kSetupLineInput{
    .show_text = ShowText::never,
    .uses_start_index = false,
    .blank_line = std::nullopt,
    .shape_on_escape = platform::CursorShape::none,
    .shape_on_enter = platform::CursorShape::none,
    .f9_f10_escape = true,
    .offers_popup = true,
    .escape_target = kHomeScreen,  // setup's main screen
};

// The browser edits its search path on the bottom box's middle row.
inline constexpr LineInputVariant kBrowseLineInput{
    .show_text = ShowText::always,
    .uses_start_index = false,
    .blank_line = EditLine{24, 2, 78, 0x07},
    .shape_on_escape = platform::CursorShape::normal,
    .shape_on_enter = platform::CursorShape::normal,
    .f9_f10_escape = false,
    .offers_popup = false,
    .escape_target = kHomeScreen,  // a fresh listing
};

// One per program, owning the program's input buffer and the field's flags.
class LineInput {
 public:
  // Fills the buffer with a new text (the directory pop-up: the chosen path).
  using PopupHook = std::function<void(InputBuffer& buffer)>;

  // The screen must outlive the LineInput.
  LineInput(TextScreen& screen, const LineInputVariant& variant);

  // Edits at most `max_length` characters (1..78) starting at the cursor.
  // `clear` empties the buffer first; otherwise its text is the starting
  // text. Returns on Enter. Escape (and whatever else the variant makes
  // leave the field) throws Transition{variant.escape_target}.
  void input_line(int max_length, bool clear, Echo echo);

  // The answer: the buffer's text up to its NUL.
  std::string_view text() const;
  // Preloads the buffer (the keep option); cut to 79 characters.
  void set_text(std::string_view text);
  const InputBuffer& buffer() const { return buffer_; }

  // Menu program: where the cursor starts in a kept text (the speed search
  // sets 1 after preloading the first letter); 0 otherwise. Never beyond the
  // kept text. The field does not change it.
  void set_start_index(int index) { start_index_ = index; }
  int start_index() const { return start_index_; }

  // Setup: on only while a path field that offers the directory pop-up is
  // open.
  void set_popup_flag(bool on) { popup_flag_ = on; }
  bool popup_flag() const { return popup_flag_; }
  void set_popup_hook(PopupHook hook) { popup_hook_ = std::move(hook); }

 private:
  // One call's editing state.
  struct Field {
    int x0 = 1, y = 1;  // start cell
    int max = 1;
    bool masked = false;
    int i = 0;  // cursor index, 0..max
    bool insert = true;
  };

  void start(Field& f, bool clear);
  [[noreturn]] void leave();
  void toggle_insert(Field& f);
  void move_right(Field& f);
  void remove_at(Field& f, int index);
  void type_char(Field& f, char ch);
  void run_popup(Field& f);

  void place_cursor(const Field& f, int index);
  void write_text(const Field& f);
  void echo_at_cursor(char ch);
  void redraw(const Field& f, bool blank_after);
  // Keeps every cell after the text NUL and the last cell a terminator.
  void terminate_text();
  int length() const { return static_cast<int>(text().size()); }

  TextScreen* screen_;
  LineInputVariant variant_;
  InputBuffer buffer_{};
  int start_index_ = 0;
  bool popup_flag_ = false;
  PopupHook popup_hook_;
};

}  // namespace tq::common
