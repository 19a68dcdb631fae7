// INT 20h and INT 21h: the program's end, character input and output, the
// system functions (version, vectors, date and time, memory). The file and
// folder functions are in file_services.cpp.
#include <cstdio>
#include <span>

#include "platform/dos/engine.h"
#include "platform/dos/layout.h"
#include "platform/exec/exec.h"
#include "platform/machine.h"

namespace tq::platform::dos {

namespace {

// Serves INT 20h and INT 21h: int21 looks up the function number from AH in a table and hands it
// to the routine for its group, which answers in the program's registers and flags. Character
// input and output go through handles 0 and 1, so redirection works for them as it does for the
// console. A character read that finds no key does not block here: it moves IP back onto the INT,
// stops the processor and returns, and the whole call runs again after the run loop has waited.
// Anything that must survive such a repeat is therefore kept in the engine or in the program's own
// memory. A function number not in the table ends the program with a message naming it.
enum class Group { end, character, system, memory, files, find, directories };

// What a character read gives at the end of a redirected standard input.
constexpr uint8_t kEndOfFileMark = 0x1A;

// Which part of the engine serves each INT 21h function; the rest are
// functions it does not have.
struct Entry {
  uint8_t function;
  Group group;
};
// A number added here also needs a case in its group's routine. dos_character_io, dos_system and
// dos_memory return from their default case with registers and carry untouched, so the program
// would see no sign of failure.
constexpr Entry kFunctions[] = {
    {0x00, Group::end},         {0x01, Group::character},   {0x02, Group::character},
    {0x06, Group::character},   {0x07, Group::character},   {0x08, Group::character},
    {0x09, Group::character},   {0x0A, Group::character},   {0x0B, Group::character},
    {0x0C, Group::character},   {0x0D, Group::files},       {0x0E, Group::directories},
    {0x19, Group::directories}, {0x1A, Group::find},        {0x25, Group::system},
    {0x2A, Group::system},      {0x2B, Group::system},      {0x2C, Group::system},
    {0x2D, Group::system},      {0x2E, Group::system},      {0x2F, Group::find},
    {0x30, Group::system},      {0x33, Group::system},      {0x35, Group::system},
    {0x36, Group::directories}, {0x39, Group::directories}, {0x3A, Group::directories},
    {0x3B, Group::directories}, {0x3C, Group::files},       {0x3D, Group::files},
    {0x3E, Group::files},       {0x3F, Group::files},       {0x40, Group::files},
    {0x41, Group::files},       {0x42, Group::files},       {0x43, Group::files},
    {0x44, Group::files},       {0x45, Group::files},       {0x46, Group::files},
    {0x47, Group::directories}, {0x48, Group::memory},      {0x49, Group::memory},
    {0x4A, Group::memory},      {0x4C, Group::end},         {0x4D, Group::system},
    {0x4E, Group::find},        {0x4F, Group::find},        {0x50, Group::system},
    {0x51, Group::system},      {0x54, Group::system},      {0x56, Group::files},
    {0x57, Group::files},       {0x58, Group::memory},      {0x59, Group::system},
    {0x5A, Group::files},       {0x5B, Group::files},       {0x62, Group::system},
    {0x66, Group::system},      {0x68, Group::files},       {0x6C, Group::files},
};

// What the functions the engine does not have are for, where a user may
// know it by that name.
struct Missing {
  // Both ends of the range are included; a single function has the same number twice.
  uint8_t first, last;
  const char* kind;
};
constexpr Missing kMissing[] = {
    {0x0F, 0x17, " (file control blocks)"}, {0x21, 0x24, " (file control blocks)"},
    {0x27, 0x29, " (file control blocks)"}, {0x31, 0x31, " (staying resident)"},
    {0x4B, 0x4B, " (starting another program)"},
};

// The text starts with its own space so that it can follow the number directly: 4Bh gives "INT 21h
// function 4Bh (starting another program)". A function outside the ranges gets an empty string,
// and the message ends at the number.
const char* missing_function_kind(uint8_t function) {
  for (const Missing& m : kMissing)
    if (function >= m.first && function <= m.last) return m.kind;
  return "";
}

}  // namespace

void DosEngine::int20() {
  finish(0);
}

void DosEngine::int21() {
  const uint8_t function = ah();
  for (const Entry& e : kFunctions) {
    if (e.function != function) continue;
    switch (e.group) {
      case Group::end:
        // Only 4Ch carries an exit code, in AL; function 00h ends with 0 whatever AL holds.
        return finish(function == 0x4C ? al() : 0);
      case Group::character:
        return dos_character_io(function);
      case Group::system:
        return dos_system(function);
      case Group::memory:
        return dos_memory(function);
      case Group::files:
        return dos_files(function);
      case Group::find:
        return dos_find(function);
      case Group::directories:
        return dos_directories(function);
    }
  }
  char what[96];
  std::snprintf(what, sizeof what, "INT 21h function %02Xh%s", function, missing_function_kind(function));
  needs(what);
}

// The program may have written straight into its video memory, so that is copied to the machine's
// screen before the console prints, and the result is copied back. Without the first copy the text
// would land on an outdated screen, and the second would then overwrite what the program drew. The
// outside output is optional and gets nothing more once full_screen_ is set.
void DosEngine::write_output(std::string_view text) {
  video_to_machine();
  m_->console.write_dos_output(text);
  video_from_machine();
  if (output_.write && !full_screen_) output_.write(text);
}

// A closed handle 1 is treated like the console, so the text still shows; the null device swallows
// it.
void DosEngine::write_standard_output(std::string_view text) {
  const Handle* out = handle(1);
  if (!out || out->kind == Handle::Kind::console) return write_output(text);
  if (out->kind == Handle::Kind::null) return;
  const std::span bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  m_->disk().write(out->disk_handle, bytes);
}

// Three kinds of answer: no value means the console, -1 means the end (also a failed read or the
// null device), and 0 to 255 is a byte. Callers must test for a value before testing for -1.
std::optional<int> DosEngine::redirected_input_byte(bool take) {
  const Handle* in = handle(0);
  if (!in || in->kind == Handle::Kind::console) return std::nullopt;
  if (in->kind == Handle::Kind::null) return -1;
  uint8_t byte = 0;
  const auto got = m_->disk().read(in->disk_handle, std::span(&byte, 1));
  if (!got || got.value == 0) return -1;
  // Looking ahead is a read followed by one step back, so the file position is unchanged. At the
  // end nothing was read, and the return above skips the step.
  if (!take) m_->disk().seek(in->disk_handle, -1, SeekFrom::current);
  return byte;
}

// When this returns nothing, wait_and_repeat has already set IP back for the repeat. The caller
// must return at once and leave the registers as they are, since the repeated INT reads its
// function and arguments from them again.
std::optional<uint8_t> DosEngine::dos_read_char() {
  if (const auto byte = redirected_input_byte(true)) return *byte < 0 ? kEndOfFileMark : *byte;
  if (!m_->keyboard.key_waiting()) {
    wait_and_repeat(idle_wait_limit_ms(kKeyWaitMs));
    return std::nullopt;
  }
  empty_polls_ = 0;
  return m_->keyboard.read_char();
}

void DosEngine::dos_character_io(uint8_t function) {
  switch (function) {
    case 0x01: {
      const auto c = dos_read_char();
      if (!c) return;
      set_al(*c);
      // A zero byte is not echoed. 1Ah may be a real character or the mark for the end of a
      // redirected file, so a look ahead decides: it is left out only if the file has nothing
      // more. From the keyboard the look ahead gives no value, which differs from -1, and 1Ah is
      // echoed.
      if (*c && (*c != kEndOfFileMark || redirected_input_byte(false) != -1))
        write_standard_output(std::string(1, static_cast<char>(*c)));
      return;
    }
    case 0x02: {
      const char c = static_cast<char>(dl());
      write_standard_output(std::string_view(&c, 1));
      return;
    }
    case 0x06:
      // DL = FFh asks for input; other values are the character to write. The input form never
      // waits: the zero flag set with AL = 0 means no character was there.
      if (dl() != 0xFF) {
        const char c = static_cast<char>(dl());
        write_standard_output(std::string_view(&c, 1));
        return;
      }
      if (const auto byte = redirected_input_byte(true)) {
        set_zero(*byte < 0);
        set_al(*byte < 0 ? 0 : static_cast<uint8_t>(*byte));
        // A loop asking an input that has ended idles as it would waiting
        // for a key.
        if (*byte < 0) empty_poll();
        return;
      }
      if (!m_->keyboard.key_waiting()) {
        set_zero(true);
        set_al(0);
        return empty_poll();
      }
      set_zero(false);
      set_al(m_->keyboard.read_char());
      return;
    case 0x07:
    case 0x08: {
      const auto c = dos_read_char();
      if (c) set_al(*c);
      return;
    }
    case 0x09: {
      const std::string text = mem_.string_at(ds_dx(), '$', 0x10000);
      write_standard_output(text);
      return;
    }
    case 0x0A:
      return dos_buffered_input();
    case 0x0B:
      // Only looks, so the byte is still there for the next read. AL is FFh when a character is
      // ready and 00h when none is.
      if (const auto byte = redirected_input_byte(false)) {
        set_al(*byte < 0 ? 0x00 : 0xFF);
        if (*byte < 0) empty_poll();
      } else if (m_->keyboard.key_waiting()) {
        set_al(0xFF);
      } else {
        set_al(0x00);
        empty_poll();
      }
      return;
    case 0x0C: {
      // Drops what was typed ahead, then reads as the function in AL does.
      // The repeat after a wait must not drop what arrived meanwhile.
      const uint8_t then = al();
      if (!pending_wait_ms_) m_->keyboard.flush_keys();
      if (then == 0x01 || then == 0x06 || then == 0x07 || then == 0x08 || then == 0x0A) {
        set_ah(then);
        dos_character_io(then);
        if (pending_wait_ms_) set_ah(0x0C);
      }
      return;
    }
    default:
      return;
  }
}

void DosEngine::dos_buffered_input() {
  // The line is edited in the buffer itself (DS:DX: its size, the count,
  // the characters), so a wait between two keys loses nothing.
  const uint32_t buffer = ds_dx();
  const uint8_t size = mem_.byte(buffer);
  if (size == 0) return;
  // Only the first pass clears the count. A repeat after a wait finds reading_line_ set and goes
  // on with the characters already in the buffer.
  if (!reading_line_) {
    mem_.set_byte(buffer + 1, 0);
    reading_line_ = true;
  }
  // Zero bytes and backspaces are editing keys only when typed; from a redirected input they are
  // stored like other characters.
  const bool from_keyboard = !redirected_input_byte(false);
  while (true) {
    const auto c = dos_read_char();
    if (!c) return;
    uint8_t count = mem_.byte(buffer + 1);
    // The end of a redirected input ends the line, as Enter would.
    if (*c == '\r' || (*c == kEndOfFileMark && redirected_input_byte(false) == -1)) {
      mem_.set_byte(buffer + 2 + count, '\r');
      write_standard_output("\r");
      reading_line_ = false;
      return;
    }
    if (*c == 0 && from_keyboard) {
      m_->keyboard.read_char();  // an extended key: not part of a line
    } else if (*c == '\b' && from_keyboard) {
      // At the start of the line a backspace does nothing, so it cannot rub out what stands before
      // the input on the screen.
      if (count > 0) {
        --count;
        write_standard_output("\b \b");
      }
    } else if (count + 1 < size) {
      mem_.set_byte(buffer + 2 + count, *c);
      ++count;
      write_standard_output(std::string(1, static_cast<char>(*c)));
    }
    // Written back after each character, because the next read may leave this function to wait,
    // and the repeat takes the count from here.
    mem_.set_byte(buffer + 1, count);
  }
}

void DosEngine::dos_system(uint8_t function) {
  Clock& clock = m_->clock;
  switch (function) {
    // A vector is four bytes at AL * 4, offset first and then segment: for AL = 21h, the words at
    // 84h and 86h. Once it no longer points at the engine's stub, interrupt() enters the program's
    // handler instead of the service here.
    case 0x25:
      mem_.set_word(al() * 4u, r(Reg::dx));
      mem_.set_word(al() * 4u + 2, r(Reg::ds));
      return;
    case 0x35:
      set(Reg::bx, mem_.word(al() * 4u));
      set(Reg::es, mem_.word(al() * 4u + 2));
      return;
    case 0x2A: {
      // The month goes to DH and the day to DL, so 25 December gives DX = 0C19h.
      const Date d = clock.date();
      set(Reg::cx, static_cast<uint16_t>(d.year));
      set(Reg::dx, static_cast<uint16_t>((d.month << 8) | d.day));
      set_al(static_cast<uint8_t>(d.weekday));
      return;
    }
    case 0x2B:
      set_al(clock.set_date({r(Reg::cx), dh(), dl()}) ? 0x00 : 0xFF);
      return;
    case 0x2C: {
      const TimeOfDay t = clock.time_of_day();
      set(Reg::cx, static_cast<uint16_t>((t.hour << 8) | t.minute));
      set(Reg::dx, static_cast<uint16_t>((t.second << 8) | t.hundredths));
      return;
    }
    case 0x2D:
      set_al(clock.set_time({ch(), cl(), dh(), dl()}) ? 0x00 : 0xFF);
      return;
    case 0x2E:
      verify_ = al() & 1;
      return;
    case 0x54:
      set_al(verify_);
      return;
    case 0x30: {
      // The major number is in the low byte: a version 6.22 would give AX = 1606h. Function 33h
      // with AL = 06h returns the same layout in BX.
      const DosVersion v = m_->exec().dos_version();
      set(Reg::ax, static_cast<uint16_t>((v.minor << 8) | v.major));
      set(Reg::bx, 0xFF00);  // no OEM number of a known maker
      set(Reg::cx, 0);
      return;
    }
    case 0x33:
      switch (al()) {
        case 0x00:
          set(Reg::dx, static_cast<uint16_t>((r(Reg::dx) & 0xFF00) | (break_check_ ? 1 : 0)));
          return;
        case 0x01:
          break_check_ = dl() & 1;
          return;
        case 0x05:
          set(Reg::dx, static_cast<uint16_t>((r(Reg::dx) & 0xFF00) | 3));  // booted from C:
          return;
        case 0x06: {
          const DosVersion v = m_->exec().dos_version();
          set(Reg::bx, static_cast<uint16_t>((v.minor << 8) | v.major));
          set(Reg::dx, 0);
          return;
        }
        default:
          set_al(0xFF);
          return;
      }
    case 0x4D:
      set(Reg::ax, 0);  // no child program ran
      return;
    case 0x50:
      // This also changes the owner given to blocks allocated later, and which block counts as the
      // program's own in a resize.
      psp_ = r(Reg::bx);
      return;
    case 0x51:
    case 0x62:
      set(Reg::bx, psp_);
      return;
    // Reports the error stored by the latest fail(). A success does not clear it, so it may belong
    // to an earlier call than the last one.
    case 0x59:
      set(Reg::ax, last_error_);
      set(Reg::bx, 0x0101);
      set(Reg::cx, static_cast<uint16_t>(r(Reg::cx) & 0x00FF));
      return;
    case 0x66:
      set(Reg::bx, 437);
      set(Reg::dx, 437);
      succeed();
      return;
    default:
      return;
  }
}

void DosEngine::dos_memory(uint8_t function) {
  switch (function) {
    case 0x48: {
      // Sizes are in paragraphs of 16 bytes. On failure BX returns the largest block available, so
      // a program can ask for FFFFh to learn how much it may have.
      const auto got = arena_.allocate(r(Reg::bx), psp_);
      if (got.error) {
        fail(got.error);
        set(Reg::bx, got.largest);
        return;
      }
      set(Reg::ax, got.segment);
      succeed();
      return;
    }
    case 0x49: {
      const uint8_t error = arena_.release(r(Reg::es));
      if (error) return fail(error);
      succeed();
      return;
    }
    case 0x4A: {
      const auto got = arena_.resize(r(Reg::es), r(Reg::bx));
      if (got.error) {
        fail(got.error);
        set(Reg::bx, got.largest);
        return;
      }
      // The program's own PSP records the segment where its memory ends, which must follow the new
      // size: a PSP at 1000h resized to 0800h paragraphs ends at 1800h. BX still holds the
      // requested size here, as only the failure path overwrites it.
      if (r(Reg::es) == psp_)
        mem_.set_word(linear(psp_, psp::kMemoryEnd), static_cast<uint16_t>(psp_ + r(Reg::bx)));
      succeed();
      return;
    }
    case 0x58:
      if (al() == 0x00) set(Reg::ax, 0);  // first fit
      succeed();
      return;
    default:
      return;
  }
}

}  // namespace tq::platform::dos
