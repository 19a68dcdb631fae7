// The installation: "Install to hard drive " on the main screen. The path
// dialogue, the installation directory made current, the copy list with its
// two questions, the first TQM.DAT (with the known-program search), the
// loader TQM.BAT in the root of the drive, and the closing notice. The
// installation directory stays current for the rest of setup's run.
#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <string>

#include "formats/menu_file.h"
#include "setup/install.h"
#include "setup/known_programs.h"
#include "setup/setup_program.h"

namespace tq::setup {

namespace {

using platform::DosError;
using platform::FileMode;

// The path dialogue's red box; its interior is (13,9)-(67,16).
constexpr int kBoxLeft = 12, kBoxTop = 8, kBoxRight = 68, kBoxBottom = 17;
constexpr uint8_t kDialogueAttr = 0x4F;  // bright white on red
constexpr int kDoubleLine = 2, kSingleLine = 1;
constexpr int kPathCells = 53;
// The echoed answer to the continue question stays this long.
constexpr int kEchoPauseMs = 300;
constexpr uint8_t kBarAttr = 0x1F;  // the bar's cells, bright white on blue
constexpr int kBarRow = 16, kBarFirst = 14, kBarLast = 66;

// The closing notice, where the message box stands.
constexpr int kNoticeLeft = 10, kNoticeTop = 11, kNoticeRight = 70, kNoticeBottom = 15;
constexpr int kNoticeSlot = 9;
constexpr uint8_t kNoticeAttr = 0x74;  // red on light grey
constexpr uint8_t kNoticeFrameAttr = 0x7E;
// The search's line on the notice's first row, centred, clear of the frame.
constexpr int kNoticeCentre = 40;
constexpr size_t kNoticeTextWidth = 57;

// The copy list, in copy order. The weight is the bar steps a file stands
// for when nothing is copied (installing where setup runs from).
enum class CopyWhen {
  always,
  no_settings_yet,  // only into a directory without a tqm.cfg of its own
  colors,           // a directory's own colors.inf is kept on request
  joke,             // only when the user wants the password joke
};

struct CopyItem {
  const char* name;
  int weight;
  CopyWhen when;
};

constexpr std::array<CopyItem, 10> kCopyList{{
    {"tqmenu.exe", 23, CopyWhen::always},
    {"setup.exe", 37, CopyWhen::always},
    {"tqmenu.doc", 13, CopyWhen::always},
    {"read.exe", 13, CopyWhen::always},
    {"browse.exe", 16, CopyWhen::always},
    {"tqm.cfg", 1, CopyWhen::no_settings_yet},
    {"colors.inf", 1, CopyWhen::colors},
    // The password file is always replaced.
    {"tqpass.dat", 1, CopyWhen::always},
    {"readme.bat", 1, CopyWhen::always},
    {"timer.exe", 3, CopyWhen::joke},
}};
// A No to the joke stands for two of the countdown's three steps.
constexpr int kJokeRefusedSteps = 2;

// Whether the installation directory has a file of that name: one that
// cannot be read is still the user's, and is not replaced.
bool is_there(SetupProgram& setup, std::string_view name) {
  return setup.exists(name);
}

void write_at(SetupProgram& setup, int x, int y, std::string_view text) {
  setup.console().gotoxy(x, y);
  setup.console().write(text);
}

// A path the loader batch can change to: a drive letter and colon, alone or
// followed by a backslash and the directory. A relative path would give
// TQM.BAT a drive and a CD line that name some other place.
bool is_full_path(const std::string& path) {
  const bool letter = !path.empty() && std::isalpha(static_cast<unsigned char>(path[0]));
  return letter && path.size() >= 2 && path[1] == ':' && (path.size() == 2 || path[2] == '\\');
}

void cleaned_path(std::string& path) {
  path.erase(std::remove(path.begin(), path.end(), ' '), path.end());
  while (path.size() > 1 && path.back() == '\\') path.pop_back();
}

void ask_to_continue(SetupProgram& setup) {
  auto& keyboard = setup.machine().keyboard;
  constexpr std::string_view kQuestion = "Would you like to continue (Y/N): ";
  for (;;) {
    write_at(setup, 13, 12, kQuestion);
    const uint8_t c = keyboard.read_char();
    if (c == 'y' || c == 'Y') {
      setup.console().write("Y");
      return;
    }
    if (c == 'n' || c == 'N') {
      setup.console().write("N");
      setup.screen().delay(kEchoPauseMs);
      setup.go_to_main_screen();
    }
  }
}

void ask_directory(SetupProgram& setup) {
  auto& screen = setup.screen();
  setup.console().window(1, 1, platform::kScreenColumns, platform::kScreenRows);
  setup.open_box(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kDialogueAttr);
  screen.draw_frame(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kDialogueAttr, kDoubleLine);
  setup.console().set_text_attr(kDialogueAttr);
  // A diskette drive is where setup comes from, not where it goes.
  const int current = setup.disk().current_drive();
  const char drive = current < 2 ? 'C' : static_cast<char>('A' + current);
  write_at(setup, 27, 17, "Press ESC to return to Main");
  write_at(setup, 13, 9, "Enter path for TQ MENU ");
  write_at(setup, 13, 10, std::string("Default:  ") + drive + ":\\TQMENU ");

  std::string path = "C:\\TQMENU";
  path[0] = drive;
  auto& input = setup.input();
  input.set_text(path);
  write_at(setup, 13, 11, path);
  setup.console().gotoxy(13, 11);
  input.input_line(kPathCells, false, common::Echo::plain);

  path = std::string(input.text());
  cleaned_path(path);
  if (path.empty()) {
    setup.message_box("You must enter a path");
    setup.go_to_main_screen();
  }
  ask_to_continue(setup);
  setup.state().install.directory = path;
}

// Where setup stood before the installation made its directory current:
// the editors read and write their files in the current directory, and the
// menu reads its own when setup ends, so an installation that fails (an
// invalid path, a No to the DOS error question, a TQM.DAT that cannot be
// written) puts it back as it leaves. One that got its menu file in place
// stays in its directory.
class WhereSetupWas {
 public:
  explicit WhereSetupWas(platform::Disk& disk)
      : disk_(disk), drive_(disk.current_drive()), directories_(disk.current_directories_text()) {}
  ~WhereSetupWas() {
    if (kept_) return;
    disk_.select_drive(drive_);
    disk_.restore_current_directories(directories_);
  }
  WhereSetupWas(const WhereSetupWas&) = delete;
  WhereSetupWas& operator=(const WhereSetupWas&) = delete;
  void keep_new_place() { kept_ = true; }

 private:
  platform::Disk& disk_;
  int drive_;
  std::string directories_;
  bool kept_ = false;
};

[[noreturn]] void invalid_path(SetupProgram& setup) {
  setup.message_box("Invalid path name");
  setup.go_to_main_screen();
}

// Selects the installation drive and changes into the directory, making
// its last level when it is not there. A DOS error met on the way (and
// retried) starts the sequence over.
void make_directory_current(SetupProgram& setup) {
  const std::string& dir = setup.state().install.directory;
  auto& disk = setup.disk();
  if (!is_full_path(dir)) invalid_path(setup);
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(dir[0])));
  bool& critical = setup.state().critical_error;
  for (;;) {
    critical = false;
    disk.select_drive(letter - 'A');
    setup.after_disk_call();
    bool there = false;
    if (dir.size() > 3) {
      there = disk.change_directory(dir) == DosError::none;
      setup.after_disk_call();
      if (!there && !critical) {
        there = disk.make_directory(dir) == DosError::none;
        setup.after_disk_call();
        if (there) {
          there = disk.change_directory(dir) == DosError::none;
          setup.after_disk_call();
        }
      }
    } else {
      there = disk.change_directory(std::string(1, letter) + ":\\") == DosError::none;
      setup.after_disk_call();
    }
    if (critical) continue;
    if (!there) invalid_path(setup);
    return;
  }
}

void copy_system(SetupProgram& setup) {
  setup.console().set_text_attr(kDialogueAttr);
  write_at(setup, 13, 14, "Now copying files...");
  auto& screen = setup.screen();
  screen.cursor_off();
  for (int x = kBarFirst; x <= kBarLast; ++x) screen.put_attr(x, kBarRow, kBarAttr);

  for (const CopyItem& item : kCopyList) {
    switch (item.when) {
      case CopyWhen::always:
        copy_file(setup, item.name, item.weight);
        break;
      case CopyWhen::no_settings_yet:
        if (!is_there(setup, item.name)) copy_file(setup, item.name, item.weight);
        break;
      case CopyWhen::colors:
        if (is_there(setup, item.name) &&
            setup.ask_question("Would you like to keep your old colors (Y/N): ",
                               QuestionKind::yes_no))
          progress_step(setup);
        else
          copy_file(setup, item.name, item.weight);
        break;
      case CopyWhen::joke:
        if (setup.ask_question(
                "Would you like to play a joke if anyone tries to guess password (Y/N): ",
                QuestionKind::yes_no)) {
          // The joke is promised only when its program is there to play it.
          if (copy_file(setup, item.name, item.weight))
            setup.message_box("You can see the joke if you fail the password 3 times");
        } else {
          for (int i = 0; i < kJokeRefusedSteps; ++i) progress_step(setup);
        }
        break;
    }
  }
}

// The first TQM.DAT: only programs found now reach it. A TQM.DAT that is
// already there is the user's menu and stays.
void write_main_menu(SetupProgram& setup) {
  if (is_there(setup, "tqm.dat")) {
    setup.message_box("Old \"TQM.DAT\" was NOT overwritten");
    return;
  }
  setup.state().table = formats::MenuTable{};
  if (setup.ask_question("Would you like to have setup search for programs (Y/N): ",
                         QuestionKind::yes_no)) {
    do {
      choose_scan_drive(setup);
      search_programs(setup);
    } while (setup.ask_question("Would you like to search on another drive (Y/N): ",
                                QuestionKind::yes_no));
  }
  // A 25th program found would never be shown: the menu has 24 places.
  setup.state().table[formats::kSpecialSlot] = formats::MenuEntry{};
  const std::string bytes = formats::encode_menu_table(setup.state().table);
  auto& disk = setup.disk();
  const auto handle = disk.create("tqm.dat", FileMode::binary);
  setup.after_disk_call();
  if (!handle) setup.fatal_file_error("Cannot open the file TQM.DAT");
  const auto written =
      disk.write(handle.value, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  setup.after_disk_call();
  const DosError closed = disk.close(handle.value);
  setup.after_disk_call();
  if (!written || closed != DosError::none) setup.fatal_file_error("Cannot write the file TQM.DAT");
}

// TQM.BAT in the root of the installation drive, which is current now.
void write_loader_batch(SetupProgram& setup) {
  const std::string& dir = setup.state().install.directory;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(dir[0])));
  std::string text = "ECHO OFF\n";
  text += std::string(1, letter) + ":\n";
  // Drive, colon and backslash give way to "CD\".
  text += "CD\\" + (dir.size() > 3 ? dir.substr(3) : std::string()) + "\n";
  text += "tqmenu.exe\n";
  text += "tqsys.bat\n";
  if (setup.write_file("\\TQM.BAT", text, FileMode::text) == DosError::none) return;
  setup.console().clear_window();
  setup.fill_background();
  setup.message_box("Cannot create main batch file TQM.BAT");
  setup.state().install.error = true;
}

void show_closing_notice(SetupProgram& setup) {
  auto& screen = setup.screen();
  setup.fill_background();
  screen.save_area(kNoticeLeft, kNoticeTop, kNoticeRight, kNoticeBottom, kNoticeSlot);
  setup.open_box(kNoticeLeft, kNoticeTop, kNoticeRight, kNoticeBottom, kNoticeAttr);
  screen.draw_frame(kNoticeLeft, kNoticeTop, kNoticeRight, kNoticeBottom, kNoticeFrameAttr,
                    kSingleLine);
  setup.console().set_text_attr(kNoticeAttr);
  InstallState& install = setup.state().install;
  if (install.searched) {
    const std::string found =
        search_summary(setup.state().table, install.found_programs, kNoticeTextWidth);
    write_at(setup, kNoticeCentre - static_cast<int>(found.size()) / 2, 12, found);
  }
  if (!install.error) {
    write_at(setup, 18, 13, "Installation complete, type \"TQM\" to run.");
  } else {
    write_at(setup, 16, 13, "Installation incomplete, error(s) during install.");
    write_at(setup, 16, 14, "It may still run, type \"TQM\" to run.");
  }
  screen.cursor_off();
  install.error = false;
  screen.read_key();
  screen.restore_area(kNoticeLeft, kNoticeTop, kNoticeRight, kNoticeBottom, kNoticeSlot);
}

}  // namespace

void run_installation(SetupProgram& setup) {
  ask_directory(setup);
  WhereSetupWas was(setup.disk());
  make_directory_current(setup);
  copy_system(setup);
  write_main_menu(setup);
  was.keep_new_place();
  setup.state().install.bar_position = 0;
  write_loader_batch(setup);
  show_closing_notice(setup);
  setup.go_to_main_screen();
}

}  // namespace tq::setup
