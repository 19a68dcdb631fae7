// copy_file and the progress bar of the installation.
#include <algorithm>
#include <cctype>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "setup/install.h"
#include "setup/setup_program.h"

namespace tq::setup {

namespace {

using platform::DosError;
using platform::FileMode;
using platform::OpenMode;

// The copy box along the bottom of the screen, and the console window
// inside its frame that the two lines are written in.
constexpr int kBoxLeft = 1, kBoxTop = 20, kBoxRight = 80, kBoxBottom = 25;
constexpr int kWindowLeft = 2, kWindowTop = 21, kWindowRight = 79, kWindowBottom = 24;
constexpr uint8_t kBoxAttr = 0x1F;    // bright white on blue
constexpr uint8_t kFrameAttr = 0x1E;  // yellow on blue
constexpr int kDoubleLine = 2;

// The bar: row 16 from column 14; each of its 53 cells fills in two steps.
constexpr int kBarRow = 16;
constexpr int kBarOrigin = 13;
constexpr int kBarCells = 53;
constexpr uint8_t kHalfCell = 0xDD;  // left half block
constexpr uint8_t kFullCell = 0xDB;  // full block

// One bar step per started 1555 bytes, for the first 106 marks of an
// installation (the bar's 53 cells).
constexpr size_t kBytesPerStep = 1555;
constexpr int kMaxByteSteps = 106;
// Bytes handed to the disk at a time.
constexpr size_t kWriteChunk = 64 * 1024;

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string source_directory(const SetupState& state) {
  if (state.home_dir_length < 0) return {};
  return state.home_path.substr(0, static_cast<size_t>(state.home_dir_length) + 1);
}

void small_window(SetupProgram& setup) {
  setup.console().window(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom);
}

void whole_window(SetupProgram& setup) {
  setup.console().window(1, 1, platform::kScreenColumns, platform::kScreenRows);
}

void report(SetupProgram& setup, std::string_view text) {
  setup.error_beep();
  setup.message_box(text);
  setup.state().install.error = true;
}

// The whole source, read before the destination is touched, so that a
// source that fails halfway leaves the destination as it was.
std::optional<std::vector<uint8_t>> read_source(SetupProgram& setup, const std::string& path) {
  auto& disk = setup.disk();
  const auto handle = disk.open(path, OpenMode::read, FileMode::binary);
  setup.after_disk_call();
  if (!handle) return std::nullopt;
  std::vector<uint8_t> bytes;
  bool failed = false;
  for (;;) {
    const size_t kept = bytes.size();
    bytes.resize(kept + kWriteChunk);
    const auto got = disk.read(handle.value, std::span(bytes).subspan(kept));
    setup.after_disk_call();
    if (!got) failed = true;
    bytes.resize(kept + (got ? got.value : 0));
    if (!got || got.value == 0) break;
  }
  disk.close(handle.value);
  setup.after_disk_call();
  if (failed) return std::nullopt;
  return bytes;
}

// The bar steps for the 1555-byte marks in [from, to).
void byte_steps(SetupProgram& setup, size_t from, size_t to) {
  InstallState& install = setup.state().install;
  for (size_t mark = (from + kBytesPerStep - 1) / kBytesPerStep * kBytesPerStep; mark < to;
       mark += kBytesPerStep) {
    if (install.byte_steps < kMaxByteSteps) progress_step(setup);
    ++install.byte_steps;
  }
}

// False when the destination could not be created or written; the disk
// then keeps whatever was under the name before.
bool write_destination(SetupProgram& setup, const std::string& path,
                       std::span<const uint8_t> bytes) {
  auto& disk = setup.disk();
  const auto handle = disk.create(path, FileMode::binary);
  setup.after_disk_call();
  if (!handle) return false;
  bool written = true;
  for (size_t at = 0; at < bytes.size() && written; at += kWriteChunk) {
    const size_t n = std::min(kWriteChunk, bytes.size() - at);
    byte_steps(setup, at, at + n);
    written = static_cast<bool>(disk.write(handle.value, bytes.subspan(at, n)));
    setup.after_disk_call();
  }
  const DosError closed = disk.close(handle.value);
  setup.after_disk_call();
  return written && closed == DosError::none;
}

}  // namespace

void progress_step(SetupProgram& setup) {
  int& p = setup.state().install.bar_position;
  auto& screen = setup.screen();
  if (screen.get_char(kBarOrigin + p, kBarRow) == kHalfCell) {
    screen.put_char(kBarOrigin + p, kBarRow, kFullCell);
    return;
  }
  // More steps than cells (installing where setup runs from) leave the bar
  // full rather than running it into the frame.
  if (p >= kBarCells) return;
  ++p;
  screen.put_char(kBarOrigin + p, kBarRow, kHalfCell);
}

bool copy_file(SetupProgram& setup, std::string_view name, int weight) {
  const std::string source = upper(source_directory(setup.state()) + std::string(name));
  const std::string destination =
      upper(setup.state().install.directory + "\\" + std::string(name));
  auto& con = setup.console();
  small_window(setup);
  setup.open_box(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kBoxAttr);
  setup.screen().draw_frame(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kFrameAttr, kDoubleLine);
  con.set_text_attr(kBoxAttr);
  // Screen cells (5,22) and (5,23), counted in the window.
  con.gotoxy(5 - kWindowLeft + 1, 22 - kWindowTop + 1);
  con.write("Copying " + source);
  con.gotoxy(5 - kWindowLeft + 1, 23 - kWindowTop + 1);
  con.write("To " + destination);
  // The DOS error question may come up inside the disk calls below; it
  // writes at screen places, so the window is the whole screen meanwhile.
  whole_window(setup);

  bool copied = false;
  if (source == destination) {
    for (int i = 0; i < weight; ++i) progress_step(setup);
    copied = setup.disk().exists(destination);
    setup.after_disk_call();
  } else if (const auto bytes = read_source(setup, source); !bytes) {
    report(setup, "Cannot open source file");
  } else if (!write_destination(setup, destination, *bytes)) {
    report(setup, "Cannot create destination file");
  } else {
    copied = true;
  }
  // In the copy box's colours, or the message box's after a report.
  small_window(setup);
  con.clear_window();
  whole_window(setup);
  return copied;
}

}  // namespace tq::setup
