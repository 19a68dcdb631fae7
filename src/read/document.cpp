#include "read/document.h"

namespace tq::read {

namespace {

int width_at(uint8_t ch, int column) {
  return ch == '\t' ? kTabWidth - column % kTabWidth : 1;
}

}  // namespace

Document lay_out_document(std::string text) {
  Document doc;
  doc.text = std::move(text);
  const std::string& t = doc.text;
  size_t start = 0;
  int column = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const auto ch = static_cast<uint8_t>(t[i]);
    if (ch == '\n') {
      doc.lines.push_back({start, i - start});
      start = i + 1;
      column = 0;
      continue;
    }
    // The row is full: this byte begins the continuation. The columns are a
    // multiple of the tab width, so a tab never straddles the edge.
    if (column == kLineColumns) {
      doc.lines.push_back({start, i - start});
      start = i;
      column = 0;
    }
    column += width_at(ch, column);
  }
  if (start < t.size()) doc.lines.push_back({start, t.size() - start});
  return doc;
}

std::array<uint8_t, kLineColumns> render_line(const Document& document, size_t index) {
  std::array<uint8_t, kLineColumns> row;
  row.fill(' ');
  if (index >= document.lines.size()) return row;
  const DisplayLine& line = document.lines[index];
  int column = 0;
  for (size_t i = 0; i < line.length && column < kLineColumns; ++i) {
    const auto ch = static_cast<uint8_t>(document.text[line.offset + i]);
    if (ch == '\t') {
      column += width_at(ch, column);
    } else {
      row[static_cast<size_t>(column++)] = ch;
    }
  }
  return row;
}

}  // namespace tq::read
