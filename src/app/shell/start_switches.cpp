/*
 * Reads the start switches from the argument list and carries out a restart's process work. For a
 * restart, RestartArguments writes the old program's id in the form FindPidSwitch reads,
 * StartProgram launches the new process, and WaitForPredecessor blocks on that id. The automation
 * and registration switches are matched as whole words through SwitchWord.
 */
#include "app/shell/start_switches.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <thread>

#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <unistd.h>

extern char** environ;

namespace {

bool IsPidSwitch(const std::string& arg, std::string& inlineValue, bool& hasInlineValue)
{
  if (arg.size() < 4 || (arg[0] != '/' && arg[0] != '-')) return false;
  // Setting bit 0x20 turns "PID" into "pid", so case does not matter.
  for (int i = 0; i < 3; ++i)
    if ((arg[1 + i] | 0x20) != "pid"[i]) return false;
  if (arg.size() == 4) {
    hasInlineValue = false;
    return true;
  }
  if (arg[4] != ':') return false;
  // "/pid:" gives an empty inline value, which is invalid; the next argument is not taken in its
  // place.
  inlineValue = arg.substr(5);
  hasInlineValue = true;
  return true;
}

bool ParsePid(const std::string& text, int32_t& pid)
{
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars accepts a minus but no plus, so a plus is skipped by hand. "12x" fails on the rest
  // and "-5" on the sign, and a number beyond 32 bits sets ec.
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, pid);
  return ec == std::errc() && end == last && pid >= 0;
}

// Linux's process descriptor: readable once the process has ended; works for any
// process, not only children.
int OpenProcessDescriptor(int32_t pid)
{
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  errno = ENOSYS;
  return -1;
#endif
}

}  // namespace

TPidSwitch FindPidSwitch(const std::vector<std::string>& args)
{
  TPidSwitch result;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string value;
    bool hasInlineValue = false;
    if (!IsPidSwitch(args[i], value, hasInlineValue)) continue;
    result.present = true;
    // The next argument is taken whatever it is: "/pid /automation" gives the text "/automation"
    // and valid stays false. The first pid switch decides, even when invalid.
    if (!hasInlineValue) value = i + 1 < args.size() ? args[i + 1] : std::string();
    result.text = value;
    result.valid = ParsePid(value, result.pid);
    // ParsePid may have stored a number before failing, such as 12 for "12x".
    if (!result.valid) result.pid = 0;
    return result;
  }
  return result;
}

void WaitForPredecessor(int32_t pid)
{
  // Waiting for this process itself would never end, and kill reads 0 and negative ids as process
  // groups.
  if (pid <= 0 || pid == getpid()) return;
  const int fd = OpenProcessDescriptor(pid);
  if (fd >= 0) {
    pollfd entry{fd, POLLIN, 0};
    // A signal can interrupt the endless wait, which then starts again.
    while (poll(&entry, 1, -1) < 0 && errno == EINTR) {}
    close(fd);
    return;
  }
  if (errno == ESRCH) return;
  // Without process descriptors: poll for the process's existence.
  while (kill(pid, 0) == 0 || errno == EPERM)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

std::vector<std::string> RestartArguments(int32_t ownPid)
{
  return {"/pid:" + std::to_string(ownPid)};
}

bool StartProgram(const std::string& program, const std::vector<std::string>& args)
{
  std::vector<char*> argv;
  // posix_spawn wants pointers to non-const characters but leaves the strings alone. They point
  // into program and args, which outlive the call. No PATH search is made, so program must be a
  // path.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptors above the standard three (sockets, the instance lock) stay behind.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t child = 0;
  const int rc = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0;
}

namespace {

// The word of a switch argument in lower case ("/Automation" gives "automation"), or
// empty when the argument is no switch.
std::string SwitchWord(const std::string& arg)
{
  if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return {};
  std::string word = arg.substr(1);
  // tolower is undefined for negative values, which a plain char of UTF-8 text can have.
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word;
}

}  // namespace

bool HasAutomationSwitch(const std::vector<std::string>& args)
{
  for (const std::string& arg : args) {
    const std::string word = SwitchWord(arg);
    if (word == "automation" || word == "embedding") return true;
  }
  return false;
}

TServerRegistration FindServerRegistrationSwitch(const std::vector<std::string>& args)
{
  for (const std::string& arg : args) {
    const std::string word = SwitchWord(arg);
    // The first registration switch decides: "/unregserver /regserver" unregisters.
    if (word == "regserver" || word == "regserverperuser") return TServerRegistration::Register;
    if (word == "unregserver" || word == "unregserverperuser")
      return TServerRegistration::Unregister;
  }
  return TServerRegistration::None;
}
