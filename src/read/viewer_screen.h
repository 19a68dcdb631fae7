// The viewer's screen: title line, document rows and key line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "read/document.h"

namespace tq::read {

inline constexpr int kTitleRow = 1;
inline constexpr int kFirstTextRow = 2;
inline constexpr int kLastTextRow = 24;
inline constexpr int kKeyRow = 25;
inline constexpr int kPageRows = kLastTextRow - kFirstTextRow + 1;

inline constexpr uint8_t kBarAttr = 0x70;      // black on light grey
inline constexpr uint8_t kTextAttr = 0x1F;     // bright white on blue
inline constexpr uint8_t kMessageAttr = 0x1E;  // yellow on blue

class ViewerScreen {
 public:
  // The machine must outlive the screen.
  explicit ViewerScreen(platform::Machine& machine) : machine_(&machine) {}

  // The title line: the file's name on the left, `where` on the right.
  void draw_title(std::string_view name, std::string_view where);
  // The document from display line `top` on, one page of it.
  void draw_page(const Document& document, size_t top);
  // A blank text area with one line of text in its middle.
  void draw_message(std::string_view text);
  void draw_keys(std::string_view text);

 private:
  // A whole row: `text` from column 1, then spaces, all in `attr`.
  void draw_row(int y, std::string_view text, uint8_t attr);

  platform::Machine* machine_;
};

}  // namespace tq::read
