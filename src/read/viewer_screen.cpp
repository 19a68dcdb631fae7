/*
 * Paints the viewer's title, text area and key line into the video memory. Each method rewrites
 * whole rows, blanks included, so a new page or title needs no clearing beforehand.
 */
#include "read/viewer_screen.h"

namespace tq::read {

using platform::kScreenColumns;

// Fills the full width: shorter text is padded with blanks, longer text is cut at the edge.
void ViewerScreen::draw_row(int y, std::string_view text, uint8_t attr) {
  for (int x = 1; x <= kScreenColumns; ++x) {
    const size_t i = static_cast<size_t>(x - 1);
    const uint8_t ch = i < text.size() ? static_cast<uint8_t>(text[i]) : ' ';
    machine_->video.set_cell(x, y, ch, attr);
  }
}

void ViewerScreen::draw_title(std::string_view name, std::string_view where) {
  std::string row = " " + std::string(name);
  const size_t right = where.size() + 1;
  // A long name gives way to the position, which is what changes as one reads.
  if (row.size() + 1 + right > kScreenColumns) row.resize(kScreenColumns - 1 - right);
  // "Empty file" has 10 characters, so `right` is 11, the name is padded to 69 and the position
  // ends in column 79, leaving column 80 blank.
  row.resize(kScreenColumns - right, ' ');
  row += where;
  draw_row(kTitleRow, row, kBarAttr);
}

void ViewerScreen::draw_page(const Document& document, size_t top) {
  for (int y = kFirstTextRow; y <= kLastTextRow; ++y) {
    // Past the document's end this gives blank rows, which wipe what an earlier page left there.
    const auto cells = render_line(document, top + static_cast<size_t>(y - kFirstTextRow));
    for (int x = 1; x <= kScreenColumns; ++x)
      machine_->video.set_cell(x, y, cells[static_cast<size_t>(x - 1)], kTextAttr);
  }
}

void ViewerScreen::draw_message(std::string_view text) {
  const int middle = (kFirstTextRow + kLastTextRow) / 2;
  for (int y = kFirstTextRow; y <= kLastTextRow; ++y) draw_row(y, {}, kTextAttr);
  // Cut before centring, since the unsigned subtraction below would wrap round for a longer text.
  if (text.size() > kScreenColumns) text = text.substr(0, kScreenColumns);
  const size_t indent = (kScreenColumns - text.size()) / 2;
  draw_row(middle, std::string(indent, ' ') + std::string(text), kMessageAttr);
}

void ViewerScreen::draw_keys(std::string_view text) {
  draw_row(kKeyRow, text, kBarAttr);
}

}  // namespace tq::read
