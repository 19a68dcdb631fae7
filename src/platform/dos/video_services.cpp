// INT 10h's text services, the CRT controller's cursor registers and the
// program's text video memory, all over the machine's video buffer.
#include <cstdio>
#include <cstring>

#include "platform/dos/engine.h"
#include "platform/dos/layout.h"
#include "platform/machine.h"

namespace tq::platform::dos {

namespace {

constexpr int kCells = kScreenColumns * kScreenRows;
constexpr uint8_t kMonoMode = 7;
// CRT controller registers the engine follows.
constexpr uint8_t kCursorStart = 0x0A;
constexpr uint8_t kCursorEnd = 0x0B;
constexpr uint8_t kCursorHigh = 0x0E;
constexpr uint8_t kCursorLow = 0x0F;

bool text_mode(uint8_t mode) {
  return mode == 2 || mode == 3 || mode == kMonoMode;
}

}  // namespace

uint32_t DosEngine::video_base() const {
  return video_mode_ == kMonoMode ? kMonoVideo : kColourVideo;
}

void DosEngine::video_to_machine() {
  auto& cells = m_->video.memory().cells;
  const uint8_t* mine = mem_.data() + video_base();
  if (std::memcmp(cells.data(), mine, cells.size()) == 0) return;
  // What the program wrote there itself: it draws its own screen now.
  went_full_screen();
  std::memcpy(cells.data(), mine, cells.size());
}

void DosEngine::video_from_machine() {
  std::memcpy(mem_.data() + video_base(), m_->video.memory().cells.data(), kCells * 2);
  sync_bios_cursor();
}

void DosEngine::sync_bios_cursor() {
  const uint32_t b = linear(kBiosDataSegment, 0);
  mem_.set_byte(b + bda::kCursorPosition, static_cast<uint8_t>(m_->video.cursor_x() - 1));
  mem_.set_byte(b + bda::kCursorPosition + 1, static_cast<uint8_t>(m_->video.cursor_y() - 1));
  mem_.set_byte(b + bda::kCursorShape, m_->video.cursor_end());
  mem_.set_byte(b + bda::kCursorShape + 1, m_->video.cursor_start());
  // The CRT controller reads back where the cursor is, however it moved.
  const int at = (m_->video.cursor_y() - 1) * kScreenColumns + m_->video.cursor_x() - 1;
  crtc_[kCursorHigh] = static_cast<uint8_t>(at >> 8);
  crtc_[kCursorLow] = static_cast<uint8_t>(at);
}

void DosEngine::went_full_screen() {
  if (full_screen_) return;
  full_screen_ = true;
  if (output_.full_screen) output_.full_screen();
}

void DosEngine::set_video_mode(uint8_t mode) {
  const bool keep = mode & 0x80;
  mode &= 0x7F;
  if (!text_mode(mode)) {
    char what[80];
    std::snprintf(what, sizeof what, "INT 10h function 00h mode %02Xh (%s)", mode,
                  mode < 2 ? "40-column text" : "graphics");
    return needs(what);
  }
  video_to_machine();
  video_mode_ = mode;
  const uint32_t b = linear(kBiosDataSegment, 0);
  mem_.set_byte(b + bda::kVideoMode, mode);
  mem_.set_word(b + bda::kCrtcPort, mode == kMonoMode ? 0x3B4 : 0x3D4);
  mem_.set_word(b + bda::kEquipment, mode == kMonoMode ? 0x0031 : 0x0021);
  went_full_screen();
  if (keep) {
    video_from_machine();
    return;
  }
  m_->video.set_text_mode();
  video_from_machine();
}

void DosEngine::int10() {
  Video& v = m_->video;
  // The services work on the machine's buffer: the program's writes go
  // there first, and the result comes back into the program's memory.
  video_to_machine();
  const int x = v.cursor_x(), y = v.cursor_y();
  switch (ah()) {
    case 0x00:
      return set_video_mode(al());
    case 0x01:
      v.set_cursor_lines(ch(), cl());
      crtc_[kCursorStart] = ch();
      crtc_[kCursorEnd] = cl();
      break;
    case 0x02:
      went_full_screen();
      v.set_cursor(dl() + 1, dh() + 1);
      break;
    case 0x03:
      set(Reg::dx, static_cast<uint16_t>(((y - 1) << 8) | (x - 1)));
      set(Reg::cx, static_cast<uint16_t>((v.cursor_start() << 8) | v.cursor_end()));
      return;
    case 0x05:
      if (al() != 0) return needs("INT 10h function 05h (display pages other than the first)");
      return;
    case 0x06:
    case 0x07: {
      went_full_screen();
      const int lines = al();
      const int left = cl() + 1, top = ch() + 1, right = dl() + 1, bottom = dh() + 1;
      if (ah() == 0x06)
        v.scroll_up(left, top, right, bottom, lines, bh());
      else
        v.scroll_down(left, top, right, bottom, lines, bh());
      break;
    }
    case 0x08:
      set(Reg::ax, static_cast<uint16_t>((v.attr_at(x, y) << 8) | v.char_at(x, y)));
      return;
    case 0x09:
    case 0x0A: {
      went_full_screen();
      // CX copies from the cursor on, the cursor staying.
      int cx = x, cy = y;
      for (uint16_t n = r(Reg::cx); n > 0 && cy <= kScreenRows; --n) {
        if (ah() == 0x09)
          v.set_cell(cx, cy, al(), bl());
        else
          v.set_char(cx, cy, al());
        if (++cx > kScreenColumns) {
          cx = 1;
          ++cy;
        }
      }
      break;
    }
    case 0x0B:  // the border colour: there is no border
      return;
    case 0x0E: {
      const char c = static_cast<char>(al());
      if (c == '\n') {
        // The BIOS's line feed keeps the column.
        if (y >= kScreenRows)
          v.scroll_up(1, 1, kScreenColumns, kScreenRows, 1, 0x07);
        else
          v.set_cursor(x, y + 1);
      } else {
        m_->console.write_dos_output(std::string_view(&c, 1));
      }
      if (output_.write && !full_screen_) output_.write(std::string_view(&c, 1));
      break;
    }
    case 0x0F:
      set(Reg::ax, static_cast<uint16_t>((kScreenColumns << 8) | video_mode_));
      set(Reg::bx, static_cast<uint16_t>(r(Reg::bx) & 0x00FF));
      return;
    case 0x10:
      // The palette: blinking or bright backgrounds (03h) and the colour
      // registers leave the text as it is.
      return;
    case 0x11:
      if (al() == 0x30) {
        set(Reg::cx, 16);
        set(Reg::dx, static_cast<uint16_t>((r(Reg::dx) & 0xFF00) | (kScreenRows - 1)));
        return;
      }
      return needs("INT 10h function 11h (fonts)");
    case 0x12:
      if (bl() == 0x10) {
        set(Reg::bx, 0x0003);  // colour, 256 KB
        set(Reg::cx, 0x0009);
        return;
      }
      return;
    case 0x13: {
      went_full_screen();
      const bool with_attrs = al() & 0x02;
      uint32_t at = linear(r(Reg::es), r(Reg::bp));
      int cx = dl() + 1, cy = dh() + 1;
      for (uint16_t n = r(Reg::cx); n > 0; --n) {
        const uint8_t c = mem_.byte(at++);
        const uint8_t a = with_attrs ? mem_.byte(at++) : bl();
        if (c == '\r') {
          cx = 1;
        } else if (c == '\n') {
          if (cy >= kScreenRows)
            v.scroll_up(1, 1, kScreenColumns, kScreenRows, 1, 0x07);
          else
            ++cy;
        } else {
          v.set_cell(cx, cy, c, a);
          if (++cx > kScreenColumns) {
            cx = 1;
            if (cy >= kScreenRows)
              v.scroll_up(1, 1, kScreenColumns, kScreenRows, 1, 0x07);
            else
              ++cy;
          }
        }
      }
      if (al() & 0x01) v.set_cursor(cx, cy);
      break;
    }
    case 0x1A:
      if (al() == 0x00) {
        set(Reg::ax, 0x001A);
        set(Reg::bx, video_mode_ == kMonoMode ? 0x0007 : 0x0008);
      }
      return;
    case 0xFE:  // the shadow buffer of multitaskers: none, ES:DI stays
      return;
    default: {
      char what[48];
      std::snprintf(what, sizeof what, "INT 10h function %02Xh", ah());
      return needs(what);
    }
  }
  video_from_machine();
}

void DosEngine::crtc_write(uint8_t value) {
  crtc_[crtc_index_ & 0x1F] = value;
  Video& v = m_->video;
  switch (crtc_index_) {
    case kCursorHigh:
    case kCursorLow: {
      // Between the writes of its two halves the position may be off the
      // screen: the cursor moves once it is on it.
      const int at = (crtc_[kCursorHigh] << 8) | crtc_[kCursorLow];
      if (at >= kCells) break;
      v.set_cursor(at % kScreenColumns + 1, at / kScreenColumns + 1);
      sync_bios_cursor();
      break;
    }
    case kCursorStart:
    case kCursorEnd:
      v.set_cursor_lines(crtc_[kCursorStart], crtc_[kCursorEnd]);
      sync_bios_cursor();
      break;
    default:
      break;
  }
}

}  // namespace tq::platform::dos
