// The password editor: the four passwords of tqpass.dat (exit, run, submenu
// and setup), behind a gate that asks the setup password.
#pragma once

#include "formats/password_file.h"

namespace tq::setup {

class SetupProgram;

struct PasswordEditorState {
  // The passwords as plain text while the editor is open; cleared by the
  // gate and wiped by every main screen, so none outlives its visit.
  formats::PasswordSlots slots{};
  // Wrong answers at the gate during one visit.
  int failures = 0;

  void reset() {
    formats::wipe_secret(slots);
    failures = 0;
  }
};

// The gate, then the editor screen; it ends by going to the main screen
// (or ending setup).
[[noreturn]] void run_password_editor(SetupProgram& setup);

}  // namespace tq::setup
