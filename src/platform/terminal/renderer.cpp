#include "platform/terminal/renderer.h"

#include <algorithm>
#include <map>
#include <vector>

namespace tq::platform::terminal {
namespace {

constexpr std::string_view kClear = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kClearScreenOnly = "\x1b[H\x1b[2J";
constexpr std::string_view kEraseToEnd = "\x1b[K";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
// DECSCUSR: the PC's cursors blink.
constexpr std::string_view kUnderlineCursor = "\x1b[3 q";
constexpr std::string_view kBlockCursor = "\x1b[1 q";
// What an erase leaves the cursor to pay afterwards: the step over the run.
constexpr size_t kStepOverRun = 4;
constexpr uint8_t kBlinkBit = 0x80;
// The cell of a screen that is not known: it matches no look.
constexpr Cell kUnknownCell{0, 0};
// How many cells after one whose pen changes the choice of the new pen
// looks at: a texture repeats well within it.
constexpr int kPenLookahead = 16;
// The pen assumed where the terminal's is not known.
constexpr Pen kPlainPen{};

std::string absolute_move(int column, int row) {
  if (row == 1 && column == 1) return "\x1b[H";
  std::string s = "\x1b[" + std::to_string(row);
  if (column != 1) s += ";" + std::to_string(column);
  return s + "H";
}

}  // namespace

Renderer::Renderer(RendererOptions options)
    : options_(std::move(options)), looks_(options_.colours, options_.glyphs) {
  options_.rows = std::clamp(options_.rows, 1, kScreenRows);
}

// The copied `known` flag decides whether the next frame clears; the modes are forgotten because
// the copy says nothing of them.
void Renderer::continue_from(const ShownScreen& shown) {
  shown_ = shown;
  forget_modes();
}

void Renderer::show_rows(int rows) {
  rows = std::clamp(rows, 1, kScreenRows);
  if (rows == options_.rows) return;
  options_.rows = rows;
  forget();
}

void Renderer::forget() {
  screen().known = false;
  forget_modes();
}

// An empty optional equals neither true nor false, and position 0 matches no cell, so each mode is
// sent again when next needed.
void Renderer::forget_modes() {
  pen_.reset();
  line_drawing_.reset();
  column_ = row_ = 0;
  shape_.reset();
  cursor_visible_.reset();
}

bool Renderer::erasable(Cell look) const {
  if (!options_.erase) return false;
  // An erased cell takes the background only: no reverse or underline.
  if (options_.colours == ColourMode::mono) {
    const MonoStyle s = mono_style(pen_of_attr(look.attr));
    return look.ch == ' ' && !s.blink && !s.reverse && !s.underline;
  }
  return CellLooks::solid(look) && CellLooks::solid_colour(look) < 8;
}

// The pen that erases to the solid look `look`: the current one where its
// background is that colour.
namespace {
Pen erasing_pen(const std::optional<Pen>& pen, Cell look, ColourMode mode) {
  if (mode == ColourMode::mono) return pen_of_attr(look.attr);
  Pen p = pen.value_or(kPlainPen);
  p.bg = static_cast<uint8_t>(CellLooks::solid_colour(look));
  p.blink = false;
  return p;
}
}  // namespace

void Renderer::clear(std::string& out, const Cell* wanted, const ScreenImage& image) {
  pen_.reset();
  column_ = row_ = 1;
  // With erasing in the background colour, the clear itself draws the
  // commonest solid colour of the screen, with the next commonest as the
  // pen's foreground for the blocks, else the foreground of the commonest
  // attribute of the cells it draws.
  std::map<uint16_t, int> erasables, solids, attrs;
  const int cells = options_.rows * kScreenColumns;
  for (int i = 0; i < cells; ++i) {
    if (erasable(wanted[i])) ++erasables[wanted[i].ch << 8 | wanted[i].attr];
    if (CellLooks::solid(wanted[i])) ++solids[wanted[i].attr];
  }
  if (erasables.empty()) {
    out += kClear;
    screen().cells.fill(kUnknownCell);
    return;
  }
  auto commonest = [](const std::map<uint16_t, int>& counts) {
    return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
             return a.second < b.second;
           })->first;
  };
  const uint16_t key = commonest(erasables);
  const Cell blank{static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key)};
  Pen pen = erasing_pen(std::nullopt, blank, options_.colours);
  solids.erase(blank.attr);
  if (options_.colours != ColourMode::mono) {
    for (int i = 0; i < cells; ++i)
      if (wanted[i] == blank) ++attrs[image.cells[i].attr & 0x7F];
    if (!solids.empty() && looks_.block_drawable())
      pen.fg = static_cast<uint8_t>(commonest(solids) & 0x0F);
    else
      pen.fg = pen_of_attr(static_cast<uint8_t>(commonest(attrs))).fg;
  }
  set_pen(out, pen);
  out += kClearScreenOnly;
  screen().cells.fill(blank);
}

bool Renderer::mostly_one_new_blank(const Cell* wanted) const {
  if (!options_.erase) return false;
  // A screen cleared by the program: one clear beats erasing row by row.
  std::map<uint16_t, int> changed;
  for (int i = 0; i < options_.rows * kScreenColumns; ++i)
    if (erasable(wanted[i]) && wanted[i] != shown_.cells[i])
      ++changed[wanted[i].ch << 8 | wanted[i].attr];
  for (const auto& [look, count] : changed)
    if (count > options_.rows * kScreenColumns / 2) return true;
  return false;
}

std::string Renderer::forward(int from, int to, int row) {
  std::string step =
      to - from == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(to - from) + "C";
  if (!pen_) return step;
  // Rewriting the cells in between is often shorter than the move.
  std::string same;
  for (int column = from; column < to; ++column) {
    const Cell& look = shown(column, row);
    const Glyph* g = look == kUnknownCell ? nullptr : looks_.spelling(look, *pen_);
    if (g == nullptr ||
        (!options_.glyphs.enter_line_drawing.empty() && line_drawing_ != g->line_drawing))
      return step;
    same += g->bytes;
    if (same.size() >= step.size()) return step;
  }
  return same;
}

void Renderer::move_to(std::string& out, int column, int row) {
  if (row_ == row && column_ == column) return;
  std::string best = absolute_move(column, row);
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  // A relative move needs a known column. The two forms below begin with a carriage return, so
  // they need only the row and also serve after a row's last cell.
  if (row_ == row && column_ != 0 && column > column_) consider(forward(column_, column, row));
  if (row_ == row) consider("\r" + (column == 1 ? std::string() : forward(1, column, row)));
  if (row_ != 0 && row == row_ + 1)
    consider("\r\n" + (column == 1 ? std::string() : forward(1, column, row)));
  out += best;
  column_ = column;
  row_ = row;
}

void Renderer::set_pen(std::string& out, const Pen& pen) {
  append_sgr(out, pen_, pen, options_.colours);
  pen_ = pen;
}

void Renderer::set_line_drawing(std::string& out, bool on) {
  const GlyphSet& g = options_.glyphs;
  // A character set not yet known differs from both values, so the sequence is sent. A glyph set
  // without such sequences never switches.
  if (g.enter_line_drawing.empty() || line_drawing_ == on) return;
  out += on ? g.enter_line_drawing : g.leave_line_drawing;
  line_drawing_ = on;
}

Pen Renderer::pen_for(int column, int row, Cell look, const Cell* wanted, Cell cell) const {
  if (!CellLooks::solid(look)) return pen_of_attr(look.attr);
  // A solid cell: a block in the foreground or a blank on the background,
  // the other field free. Candidates: the cell's own attribute (text on a
  // box mostly shares the attribute of its blanks), the current pen's other
  // field, or what the cells after it need.
  const uint8_t colour = static_cast<uint8_t>(CellLooks::solid_colour(look));
  Pen base = pen_.value_or(kPlainPen);
  base.blink = false;
  std::vector<Pen> candidates;
  auto add = [&](uint8_t fg, uint8_t bg) {
    const Pen p{fg, bg, false};
    if (!looks_.background_drawable(bg) || looks_.spelling(look, p) == nullptr) return;
    candidates.push_back(p);
  };
  const Pen own = pen_of_attr(cell.attr);
  add(own.fg, own.bg);
  add(colour, base.bg);
  add(base.fg, colour);
  const int end = std::min(kScreenColumns, column + kPenLookahead);
  for (int x = column + 1; x <= end; ++x) {
    const Cell next = wanted[x - 1];
    if (next == shown(x, row) || next == look) continue;
    if (CellLooks::solid(next)) {
      const auto other = static_cast<uint8_t>(CellLooks::solid_colour(next));
      add(colour, other);
      add(other, colour);
    } else {
      const Pen p = pen_of_attr(next.attr);
      add(p.fg, p.bg);
    }
    break;
  }
  // The one that draws the most of the changed cells after this one, then
  // the one that costs the fewest bytes to set.
  auto reach = [&](const Pen& p) {
    int n = 0;
    for (int x = column + 1; x <= end; ++x) {
      const Cell next = wanted[x - 1];
      if (next == shown(x, row)) continue;
      if (looks_.spelling(next, p) == nullptr) break;
      ++n;
    }
    return n;
  };
  auto cost = [&](const Pen& p) {
    std::string sgr;
    append_sgr(sgr, pen_, p, options_.colours);
    return sgr.size();
  };
  const Pen* best = nullptr;
  int best_reach = -1;
  size_t best_cost = 0;
  for (const Pen& p : candidates) {
    const int r = reach(p);
    const size_t c = cost(p);
    if (r > best_reach || (r == best_reach && c < best_cost)) {
      best = &p;
      best_reach = r;
      best_cost = c;
    }
  }
  return best != nullptr ? *best : Pen{colour, colour, false};
}

void Renderer::put(std::string& out, int column, int row, Cell look, const Cell* wanted,
                   Cell cell) {
  move_to(out, column, row);
  const Glyph* g = pen_ ? looks_.spelling(look, *pen_) : nullptr;
  if (g == nullptr) {
    set_pen(out, pen_for(column, row, look, wanted, cell));
    g = looks_.spelling(look, *pen_);
  }
  set_line_drawing(out, g->line_drawing);
  out += g->bytes;
  shown(column, row) = look;
  column_ = column < kScreenColumns ? column + 1 : 0;
}

bool Renderer::repeat_run(std::string& out, int column, int row, int count) {
  if (!options_.repeat || !pen_ || count < 1) return false;
  const Cell look = shown(column, row);
  const Glyph* g = looks_.spelling(look, *pen_);
  if (g == nullptr || g->line_drawing) return false;
  if (g->bytes.size() != 1 || (g->bytes[0] & 0x80) != 0) return false;
  // The run ends at its last cell that the terminal does not show yet.
  int last = column;
  size_t written = 0;
  for (int x = column + 1; x <= column + count; ++x) {
    if (shown(x, row) == look) continue;
    last = x;
    written = (x - column) * g->bytes.size();
  }
  const std::string repeat = "\x1b[" + std::to_string(last - column) + "b";
  if (last == column || repeat.size() >= written) return false;
  out += repeat;
  for (int x = column + 1; x <= last; ++x) shown(x, row) = look;
  column_ = last < kScreenColumns ? last + 1 : 0;
  return true;
}

bool Renderer::erase_run(std::string& out, int column, int row, Cell look, int count) {
  if (!erasable(look)) return false;
  // The run ends at its last cell that the terminal does not show yet.
  size_t differing = 0;
  int last = column;
  for (int x = column; x < column + count; ++x) {
    if (shown(x, row) == look) continue;
    ++differing;
    last = x;
  }
  const bool to_end = last == kScreenColumns;
  // Where the terminal repeats, a run that ends before the row does is
  // cheaper repeated: no step over it afterwards.
  if (options_.repeat && !to_end) return false;
  const std::string erase =
      to_end ? std::string(kEraseToEnd) : "\x1b[" + std::to_string(last - column + 1) + "X";
  // Each blank written is one space.
  if (erase.size() + (to_end ? 0 : kStepOverRun) >= differing) return false;
  move_to(out, column, row);
  set_pen(out, erasing_pen(pen_, look, options_.colours));
  out += erase;  // the cursor stays at the run's start
  for (int x = column; x <= last; ++x) shown(x, row) = look;
  return true;
}

std::string Renderer::frame(const ScreenImage& image) {
  std::array<Cell, kScreenCells> wanted;
  for (int i = 0; i < kScreenCells; ++i) wanted[i] = looks_.look(image.cells[i]);
  std::string out;
  if (!screen().known || mostly_one_new_blank(wanted.data())) {
    clear(out, wanted.data(), image);
    screen().known = true;  // cells not drawn by the clear are kUnknownCell
  }
  const bool want_cursor = image.cursor != CursorShape::none;
  if (!want_cursor && cursor_visible_ != false) {
    out += kHideCursor;
    cursor_visible_ = false;
  }
  for (int row = 1; row <= options_.rows; ++row) {
    const Cell* row_wanted = &wanted[(row - 1) * kScreenColumns];
    for (int column = 1; column <= kScreenColumns;) {
      const Cell look = row_wanted[column - 1];
      if (shown(column, row) == look) {
        ++column;
        continue;
      }
      int count = 1;
      while (column + count <= kScreenColumns && row_wanted[column + count - 1] == look) ++count;
      if (count > 1 && erase_run(out, column, row, look, count)) {
        column += count;
        continue;
      }
      put(out, column, row, look, row_wanted, image.at(column, row));
      if (count > 1 && repeat_run(out, column, row, count - 1)) {
        column += count;
        continue;
      }
      ++column;
    }
  }
  screen().known = true;
  // Whoever writes next finds the plain character set.
  set_line_drawing(out, false);
  if (want_cursor) {
    if (options_.cursor_shapes && shape_ != image.cursor) {
      out += image.cursor == CursorShape::solid ? kBlockCursor : kUnderlineCursor;
      shape_ = image.cursor;
    }
    move_to(out, image.cursor_column, std::min(image.cursor_row, options_.rows));
    if (cursor_visible_ != true) {
      out += kShowCursor;
      cursor_visible_ = true;
    }
  }
  return out;
}

std::string Renderer::message(std::string_view text) {
  // Forgetting comes first: it makes the character set unknown, so the switch to the plain one is
  // really sent, and the next frame clears the message away.
  forget();
  std::string out(kClear);
  set_line_drawing(out, false);
  out += text;
  out += kHideCursor;
  cursor_visible_ = false;
  return out;
}

}  // namespace tq::platform::terminal
