// The DOS program engine: a real DOS .COM or .EXE file run on an emulated
// processor in the machine, with the DOS and BIOS services it calls done
// over the machine's devices and disk view.
//
//   DosEngine engine(machine, output);
//   if (auto problem = engine.load("C:\\WP\\WP.EXE", image, args)) ...
//   int code = engine.run();
//
// What the program asks for and the engine does not have (an interrupt
// function it does not know, a graphics mode, protected mode, an
// instruction the processor lacks) ends the program with one line naming
// it ("This DOS program needs INT 10h function 00h mode 13h (graphics),
// which tqm does not provide") and exit code kUnsupportedExit; the files it
// opened are closed as at every end.
//
// The parts: loader.cpp (memory, PSP, COM and MZ images), dos_services.cpp
// (INT 20h/21h), file_services.cpp (the handle and search functions),
// video_services.cpp (INT 10h, the CRT controller, text video memory),
// bios_services.cpp (INT 11h/12h/16h/1Ah/33h, the timer tick, the speaker),
// engine.cpp (the run: slices, ticks, idle, ends).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/disk.h"
#include "platform/dos/arena.h"
#include "platform/dos/cpu.h"
#include "platform/dos/memory.h"

namespace tq::platform {
class Machine;
}

namespace tq::platform::dos {

// The longest a program waiting for a key is left before it asks again
// (when it hooked no timer tick, that is all the asking costs).
inline constexpr int kKeyWaitMs = 1000;

// The exit code of a program the engine had to end.
inline constexpr int kUnsupportedExit = 255;

// Where the program's standard output shows besides the screen while it
// only writes lines (a console of the terminal, standard output without
// one); `full_screen` is called once when it first draws on the screen
// itself, after which its output is on the screen alone.
struct DosOutput {
  std::function<void(std::string_view)> write;
  std::function<void()> full_screen;
};

// Whether the first bytes of a file make it a DOS executable image: "MZ" or
// "ZM" at its start.
bool has_mz_header(std::string_view head);

class DosEngine final : private CpuEvents {
 public:
  // The machine (with its disk attached) must outlive the engine.
  explicit DosEngine(Machine& machine, DosOutput output = {});
  ~DosEngine() override;
  DosEngine(const DosEngine&) = delete;
  DosEngine& operator=(const DosEngine&) = delete;

  // Lays out memory and the program: `dos_path` is its full DOS path,
  // `image` the file's bytes, `args` its arguments. A problem that keeps it
  // from loading comes back as DOS would word it.
  std::optional<std::string> load(const std::string& dos_path, std::string_view image,
                                  const std::vector<std::string>& args);
  // After load: the program's standard input (handle 0) or output (handle
  // 1) taken from a file on a drive or a device (NUL), as the command
  // interpreter's "<" and ">" give them; output goes on at the file's end.
  // The character functions read and write through them as through the
  // handles. A file that cannot be opened comes back as DOS words it.
  std::optional<std::string> redirect(int handle, const std::string& dos_path);
  // Runs the loaded program to its end; its exit code.
  int run();

  // For tests and measurements.
  Memory& memory() { return mem_; }
  uint64_t slices() const { return slices_; }

 private:
  // --- CpuEvents ---
  void interrupt(uint8_t number) override;
  uint8_t port_in(uint16_t port) override;
  void port_out(uint16_t port, uint8_t value) override;

  // --- registers ---
  uint16_t r(Reg reg) const { return cpu_->get(reg); }
  void set(Reg reg, uint16_t v) { cpu_->set(reg, v); }
  uint8_t ah() const { return static_cast<uint8_t>(r(Reg::ax) >> 8); }
  uint8_t al() const { return static_cast<uint8_t>(r(Reg::ax)); }
  uint8_t bh() const { return static_cast<uint8_t>(r(Reg::bx) >> 8); }
  uint8_t bl() const { return static_cast<uint8_t>(r(Reg::bx)); }
  uint8_t ch() const { return static_cast<uint8_t>(r(Reg::cx) >> 8); }
  uint8_t cl() const { return static_cast<uint8_t>(r(Reg::cx)); }
  uint8_t dh() const { return static_cast<uint8_t>(r(Reg::dx) >> 8); }
  uint8_t dl() const { return static_cast<uint8_t>(r(Reg::dx)); }
  void set_al(uint8_t v) { set(Reg::ax, static_cast<uint16_t>((r(Reg::ax) & 0xFF00) | v)); }
  void set_ah(uint8_t v) { set(Reg::ax, static_cast<uint16_t>((r(Reg::ax) & 0x00FF) | (v << 8))); }
  void set_carry(bool on);
  void set_zero(bool on);
  // A DOS call's failure: carry set, the error in AX.
  void fail(uint8_t error);
  void succeed() { set_carry(false); }
  uint32_t ds_dx() const { return linear(r(Reg::ds), r(Reg::dx)); }

  // --- ends ---
  // Ends the program with its exit code (functions 4Ch, 00h, INT 20h).
  void finish(int code);
  // Ends it for something the engine does not provide, named as "INT 10h
  // function 00h mode 13h (graphics)".
  void needs(const std::string& what);
  // The current interrupt must wait: it runs again once the run loop has
  // waited for input (or the next tick) outside the processor.
  void wait_and_repeat(int wait_ms);

  // --- loader.cpp ---
  void lay_out_system();
  uint16_t make_environment(const std::string& dos_path);
  void make_psp(uint16_t psp, uint16_t env, uint16_t end, const std::vector<std::string>& args);
  std::optional<std::string> load_com(std::string_view image, uint16_t psp, uint16_t end);
  std::optional<std::string> load_exe(std::string_view image, uint16_t psp, uint16_t& end);

  // --- dos_services.cpp ---
  void int20();
  void int21();
  void dos_character_io(uint8_t function);
  void dos_buffered_input();
  void dos_system(uint8_t function);
  void dos_memory(uint8_t function);
  // The console: the screen, and the program's output while it only
  // writes lines.
  void write_output(std::string_view text);
  // The character functions' output: standard output (handle 1), the
  // console unless it is redirected.
  void write_standard_output(std::string_view text);
  // The next character for DOS's character reads, from standard input:
  // the keyboard, or a redirected file (its end gives Ctrl-Z, 1Ah);
  // nothing when the program must wait for a key (the call repeats then).
  std::optional<uint8_t> dos_read_char();
  // Standard input that is not the console: its next byte, taken or only
  // looked at, -1 at its end; nothing when it is the console.
  std::optional<int> redirected_input_byte(bool take);

  // --- file_services.cpp ---
  struct Handle {
    enum class Kind { console, null, file } kind = Kind::file;
    int disk_handle = -1;
    std::string path;
    int uses = 1;  // handles duplicated onto it (45h/46h) share it
  };
  void dos_files(uint8_t function);
  void dos_find(uint8_t function);
  void dos_directories(uint8_t function);
  void open_handle(std::string_view path, OpenMode mode, bool create, bool only_new);
  void read_handle();
  void write_handle();
  void close_handle(int handle);
  void ioctl();
  void extended_open();
  void fill_dta(const DirEntry& e);
  void close_all_files();
  Handle* handle(int number);
  int free_handle_number() const;
  std::string dos_path_at(uint32_t address) const;

  // --- video_services.cpp ---
  void int10();
  void set_video_mode(uint8_t mode);
  // The program's text video memory onto the machine's screen and back:
  // the machine's services (scrolling, teletype) work on the machine's
  // video buffer, the program reads and writes its own memory.
  void video_to_machine();
  void video_from_machine();
  uint32_t video_base() const;
  void sync_bios_cursor();
  void went_full_screen();
  void crtc_write(uint8_t value);

  // --- bios_services.cpp ---
  void int11();
  void int12();
  void int16();
  void int1a();
  void int33();
  void int2f();
  void speaker_port(uint16_t port, uint8_t value);
  uint32_t ticks_now();
  void write_tick_count();
  // A poll that found nothing: an idle program's loop, slowed down.
  void empty_poll();

  // --- engine.cpp ---
  // The longest an idle wait may last: `otherwise`, or until the next tick
  // for a program that hooked it.
  int idle_wait_limit_ms(int otherwise);
  // Delivers the timer interrupt to a program that hooked it.
  void deliver_tick();
  bool vector_is_ours(uint8_t number) const;
  void enter_vector(uint8_t number);
  void show_screen(bool force);

  Machine* m_;
  DosOutput output_;
  Memory mem_;
  Arena arena_;
  std::unique_ptr<Cpu> cpu_;
  std::string program_path_;

  uint16_t psp_ = 0;
  uint32_t dta_ = 0;
  std::map<int, Handle> handles_;
  std::map<uint32_t, FindState> searches_;  // by the DTA they fill
  uint8_t last_error_ = 0;
  bool break_check_ = false;
  bool reading_line_ = false;  // function 0Ah between two keys
  std::string console_line_;  // typed for reads of standard input
  uint8_t verify_ = 0;

  uint8_t video_mode_ = 3;
  uint8_t crtc_index_ = 0;
  std::array<uint8_t, 32> crtc_{};
  bool full_screen_ = false;
  uint8_t retrace_ = 0;

  uint16_t pit_divisor_ = 0;
  bool pit_low_next_ = true;
  bool speaker_on_ = false;
  uint8_t port61_ = 0;

  uint32_t last_tick_read_ = 0;  // by INT 1Ah function 00h

  uint8_t mouse_last_buttons_ = 0;
  uint32_t mouse_last_state_ = 0;  // buttons and position at the last 03h
  std::array<uint16_t, 3> mouse_presses_{};
  std::array<uint16_t, 3> mouse_releases_{};

  // The end of the run.
  std::optional<int> exit_code_;
  std::optional<std::string> unsupported_;
  // The wait the run loop does before the current interrupt repeats.
  std::optional<int> pending_wait_ms_;
  int empty_polls_ = 0;
  bool idle_due_ = false;
  int64_t next_tick_ms_ = 0;
  int64_t last_screen_ms_ = 0;
  uint64_t slices_ = 0;
  // An exception from the machine inside a processor event, carried out
  // of the emulator to be rethrown by run().
  std::exception_ptr thrown_;
};

}  // namespace tq::platform::dos
