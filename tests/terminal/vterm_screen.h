// A terminal emulator in memory (libvterm): what a real terminal would show
// for the bytes the host writes, read back cell by cell.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct VTerm;

namespace tq::testing {

struct VtCell {
  char32_t ch = U' ';  // a cell never written reads as a space
  int fg = -1;         // palette index 0-15 (bold on 0-7 counts as bright); -1 default
  int bg = -1;         // palette index; -1 default
  bool blink = false;
  bool bold = false;  // as drawn: also the bright of eight-colour terminals
  bool underline = false;
  bool reverse = false;
};

class VtScreen {
 public:
  VtScreen(int columns, int rows);
  ~VtScreen();
  VtScreen(const VtScreen&) = delete;
  VtScreen& operator=(const VtScreen&) = delete;

  // The bytes may end inside a UTF-8 character: its rest comes next.
  void feed(std::string_view bytes);
  void resize(int columns, int rows);

  // 1-based, as the programs count.
  VtCell cell(int column, int row) const;
  // The characters of a row as UTF-8, trailing spaces kept.
  std::string row_text(int row) const;
  int columns() const { return columns_; }
  int rows() const { return rows_; }

  int cursor_column() const;
  int cursor_row() const;
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_shape() const { return cursor_shape_; }  // VTERM_PROP_CURSORSHAPE_*
  int mouse_mode() const { return mouse_mode_; }      // VTERM_PROP_MOUSE_*
  bool alternate_screen() const { return alt_screen_; }
  int bells() const { return bells_; }

  // Called back by libvterm.
  void set_prop(int prop, int number);
  void ring() { ++bells_; }

 private:
  VTerm* vt_;
  std::string pending_;  // the start of a UTF-8 character whose rest has not come
  int columns_, rows_;
  bool cursor_visible_ = true;
  int cursor_shape_ = 1;
  int mouse_mode_ = 0;
  bool alt_screen_ = false;
  int bells_ = 0;
};

}  // namespace tq::testing
