// Saving into a folder that refuses writing: the DOS error question comes
// first; No ends setup and the old file is whole, Yes tries again.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor_rig.h"

namespace tq::setup::tests {
namespace {

namespace fs = std::filesystem;

// Longer than the 300 ms an echoed answer stays, so the next key comes after the question has
// gone.
constexpr int kAnswerPause = 400;

struct Save {
  const char* file;
  std::function<void(SetupRig&)> keys;  // up to the save itself
};

// Each script ends with the key that sets off the write, so a test adds only its answer to the DOS
// question.
std::vector<Save> saves() {
  return {
      {"COLORS.INF",
       [](SetupRig& r) {
         choose(r, Choice::colors);
         r.host.type("s").pause_ms(kAnswerPause);
         for (int i = 0; i < 10; ++i) r.host.press("Down");
         r.host.press("Enter").type("y").pause_ms(kAnswerPause);
       }},
      {"TQPASS.DAT",
       [](SetupRig& r) {
         choose(r, Choice::passwords);
         r.host.press("Enter").type("new").press("Enter");
         r.host.keys({"Down", "Down", "Down", "Down", "Enter"});
       }},
      {"TQM.CFG",
       [](SetupRig& r) {
         choose(r, Choice::configuration);
         r.host.keys({"Down", "Down", "Enter"});
       }},
  };
}

void lay_out(SetupRig& r) {
  r.put("COLORS.INF", colors_file(formats::kBuiltinColors));
  r.put("TQPASS.DAT", password_file("old", "", "", ""));
  // run() writes this file again when the folder already refuses new names, so it has to exist
  // beforehand.
  r.put("SETUP.EXE", "");
  const auto config = formats::encode_config(r.config);
  r.put("TQM.CFG", std::string(config.begin(), config.end()));
  // TQM.CFG is already laid out, so run() need not write it into the closed folder.
  r.write_config = false;
}

TEST(ReadOnlyFolder, NoToTheDosQuestionEndsSetupWithTheOldFileWhole) {
  for (const Save& s : saves()) {
    SetupRig r;
    lay_out(r);
    const std::string old = *r.file(s.file);
    s.keys(r);
    r.host.type("n");
    const std::string folder = r.rig.host_folder() + "/TQMENU";
    // Without write permission the host folder lets no name in it be created, renamed or deleted,
    // while its files can still be read. It is closed only after the files are laid out and the
    // old bytes kept.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(r.run()) << s.file << "\n" << r.dump();
    // Opened again before the ASSERT below can leave the test.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(r.exit_code(), 0) << s.file;
    EXPECT_EQ(r.file(s.file), old) << s.file;
    ASSERT_FALSE(r.host.tones().empty()) << s.file;
    EXPECT_EQ(r.host.tones().back().hz, 1000) << s.file;
  }
}

TEST(ReadOnlyFolder, TheQuestionIsAskedWhileTheSaveWaits) {
  for (const Save& s : saves()) {
    SetupRig r;
    lay_out(r);
    s.keys(r);
    const std::string folder = r.rig.host_folder() + "/TQMENU";
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // No answer is scripted, so the run has to stop inside the question, whose 35 characters start
    // at column 40 - 17 = 23.
    EXPECT_TRUE(r.run()) << s.file;
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(r.text(23, 13, 35), "DOS error, retry operation? (Y/N): ") << s.file << "\n"
                                                                          << r.dump();
  }
}

}  // namespace
}  // namespace tq::setup::tests
