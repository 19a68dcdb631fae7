// The machine page that parent and child programs share: the SharedState in
// a small memory-mapped file.
//
// The first program of a session (tqm, or a program started on its own)
// creates a fresh page; the programs it starts open the same page by the name
// it puts into their environment (TQ_SHARED), so a child draws on the screen
// its parent left and the parent sees what the child left. When no file can
// be mapped, the page is private to the process and everything still works,
// only without sharing.
//
// Besides the SharedState the page carries the DOS view a child of ours
// leaves behind as it ends (current drive and directories): on DOS those
// belong to the system, not to one program, so the parent takes them over.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/shared_state.h"

namespace tq::platform {

// The environment variable that names the page for a child.
inline constexpr const char* kSharedPageVariable = "TQ_SHARED";

// The current drive and directories as a program left them.
struct DosView {
  char drive = 'C';         // upper-case letter
  std::string directories;  // as Disk::current_directories_text gives them
  friend bool operator==(const DosView&, const DosView&) = default;
};

class SharedPage {
 public:
  // A fresh page in a new file (in $XDG_RUNTIME_DIR, else /tmp, mode 0600),
  // holding a blank text screen. The file loses its name at once and is
  // named to children by this process's descriptor under /proc; without
  // /proc it keeps its name until this object goes (or the process exits).
  // Falls back to a private page when no file can be made and mapped.
  static SharedPage create();
  // The page named by TQ_SHARED when it is there and sound (a regular file
  // of ours with the right size and magic), else create().
  static SharedPage from_environment();
  // The page in the file `path`, or nothing when it is not a sound page.
  static std::optional<SharedPage> open(const std::string& path);

  SharedPage(SharedPage&& other) noexcept;
  SharedPage& operator=(SharedPage&& other) noexcept;
  SharedPage(const SharedPage&) = delete;
  SharedPage& operator=(const SharedPage&) = delete;
  ~SharedPage();

  // Valid as long as this object lives (it moves with it).
  SharedState& state();
  // The file's path to hand to a child; empty for a private page.
  const std::string& name() const { return name_; }
  bool is_shared() const { return !name_.empty(); }

  // --- the DOS view handed back by a child ---
  // Cleared by the parent before it starts a child; written by a child of
  // ours as it ends; read by the parent after the child has ended.
  void clear_left_view();
  void leave_view(const DosView& view);
  std::optional<DosView> left_view() const;

  // --- the end of a session ---
  // A program of ours that ends by a signal (or a crash) leaves here the
  // signal its parent is to end by, so that the whole session ends with
  // it; 0 while none has. Cleared with the left view before a child starts.
  // The slot is written from a signal handler; it lives as long as the page.
  volatile int32_t* ending_signal_slot();
  int ending_signal() const;
  // A program of ours that cannot go on (no terminal for a full-screen
  // program, input at its end) ends the session with an exit code: its
  // parent ends with the same code. Cleared with the left view.
  void end_session(int exit_code);
  std::optional<int> session_end() const;

 private:
  struct Layout;
  SharedPage() = default;
  void release();

  Layout* layout_ = nullptr;
  std::unique_ptr<Layout> private_;  // set when the page is not mapped
  size_t mapped_size_ = 0;
  std::string name_;
  bool owner_ = false;  // removes the named file at the end
  int fd_ = -1;         // keeps the nameless file for the children
};

}  // namespace tq::platform
