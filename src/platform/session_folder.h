// The folder private to one session of tqm, where the session keeps its
// hand-off files (TQSYS.BAT, TQDOS.INF; see Disk::keep_hand_offs_in), so
// that many terminals can run one installation without a choice made in
// one running in another.
//
// tqm makes it as the session starts and names it to every program of the
// session in TQ_HANDOFF; it goes with the session: at tqm's end, also by a
// signal (see terminal::SignalHandlers::remove_at_ending), and the folders
// of sessions killed outright are swept by the next session's start.
#pragma once

#include <optional>
#include <string>

namespace tq::platform {

inline constexpr const char* kHandOffVariable = "TQ_HANDOFF";

// Where a session's files go: $XDG_RUNTIME_DIR when it is a folder of this
// user's that nobody else may enter, else $TMPDIR (when absolute) or /tmp.
std::string runtime_folder();

class SessionFolder {
 public:
  // A new folder, mode 0700, named tqmenu.<pid>.XXXXXX in runtime_folder();
  // TQ_HANDOFF names it from now on. Nothing when none can be made, with
  // the reason in `problem`; TQ_HANDOFF is then unset and the hand-off
  // files are where their paths lead.
  static std::optional<SessionFolder> create(std::string& problem);
  // Removes the folder and the files in it.
  ~SessionFolder();
  SessionFolder(SessionFolder&& other) noexcept;
  SessionFolder& operator=(SessionFolder&&) = delete;
  SessionFolder(const SessionFolder&) = delete;
  SessionFolder& operator=(const SessionFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  explicit SessionFolder(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

// The session folder named by TQ_HANDOFF, for Disk::keep_hand_offs_in:
// its path when it is a folder (not a link) of this user's that nobody else
// may enter; "" when TQ_HANDOFF names anything else, which is refused;
// nothing when the program runs outside a session.
std::optional<std::string> hand_off_folder_from_environment();

}  // namespace tq::platform
