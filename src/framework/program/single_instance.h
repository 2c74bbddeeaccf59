#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Single-instance hand-over: a second start of the program hands its command-line
// arguments to the instance already running and ends; the first instance processes
// them as if it had been given them.
//
// The first instance holds an exclusive lock on a file in the runtime folder and
// listens on a local socket there. Only processes of the same user reach it: the
// folder is closed to others, the socket is owner-only, and both ends check the
// other's user id. Every hand-over text is queued, so second instances started at
// the same moment do not overwrite each other.

class ESingleInstance : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The hand-over text (UTF-8, not cut): each argument in double quotes followed by one
// blank; no arguments give an empty text.
std::string BuildInstanceArgs(const std::vector<std::string>& args);

// The folder of the lock and the socket: $XDG_RUNTIME_DIR when it is a folder of this
// user closed to others, else "morvane-<uid>" in $TMPDIR (default /tmp), created with
// mode 0700. Raises ESingleInstance when that folder exists but is not a folder of
// this user closed to others, or cannot be created.
std::string InstanceRuntimeFolder();

// True when another instance runs: the arguments were handed to it (when it does
// not answer within a few seconds they are lost); the caller must end at once.
// False for the first instance, which from now on receives hand-overs until
// CloseInstanceHandOver. Raises ESingleInstance (with the system's reason) when the
// lock or the socket cannot be set up.
bool CheckPreviousInstance(const std::vector<std::string>& args);

// The oldest received hand-over text not yet read; empty when none is waiting.
std::string ReadPreviousInstanceArgs();

// Installs the function called each time a hand-over text arrives, on the receiving
// thread (not the user-interface thread): the main window posts from it to its own
// thread, which then calls ReadPreviousInstanceArgs once per call; it must return
// promptly and not wait for the user-interface thread. Called at once, once for each
// text, when texts are already waiting. An empty function removes it.
void SetInstanceHandOverNotify(std::function<void()> notify);

// Stops receiving, removes the socket and releases the lock (at shut-down).
void CloseInstanceHandOver();
