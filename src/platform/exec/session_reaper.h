// The session's reaper: the process that starts a session of ours (tqm)
// takes in every program of the session whose starter has died (a parent
// killed outright, the background children a program leaves), and ends
// whatever of them still runs as the session ends, so that nothing started
// from the menu goes on fighting the user's shell for the terminal.
//
// The programs our loader starts end with their starter besides (the
// parent-death signal, see spawn_process.h); the reaper catches what that
// signal misses: a program that ignores it, and the processes programs
// start themselves.
#pragma once

namespace tq::platform {

// From now on this process is the reaper of everything it starts, and of
// their children in turn (PR_SET_CHILD_SUBREAPER); false when the system
// refuses, and then nothing else here acts.
bool become_session_reaper();

// Whether this process is the session's reaper.
bool is_session_reaper();

// Ends every child this process still has, when it is the reaper: each is
// told by `sig` (SIGTERM stays SIGTERM, any other is SIGHUP, as when the
// terminal hangs up) and continued, as a stopped process hears nothing;
// those still running after `grace_ms` are killed; all are reaped. Only
// system calls that a signal handler may make.
void end_every_child(int sig, int grace_ms);

// Reaps the children that have ended, when this process is the reaper, so
// that the orphans ending during a session leave nothing behind.
void reap_ended_children();

}  // namespace tq::platform
