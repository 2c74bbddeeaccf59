/*
 * Checks how the program reads its start switches, waits for the instance it replaces and starts
 * itself again. The switch tests are tables of argument lists with the expected result. The
 * waiting tests use real processes: a short sleep that must have ended when the wait returns, and
 * ids that must not hold it up, tried in a forked child so that a blocked wait cannot stop the
 * whole run.
 */
#include "app/shell/start_switches.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>
#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct PidCase {
  std::vector<std::string> args;
  bool present;
  bool valid;
  int32_t pid;
};

TEST(PidSwitch, RecognisesBothSwitchCharactersAnyCaseAndBothValueForms)
{
  // A switch can be present without being valid, and pid is then 0. The value must be digits that
  // fit an int32_t: 99999999999 is above 2147483647 and is refused, while 0 is accepted.
  const PidCase cases[] = {
      {{"/pid:1234"}, true, true, 1234},
      {{"/load", "-PID", "77"}, true, true, 77},
      {{"/Pid:0"}, true, true, 0},
      {{"/pid:abc"}, true, false, 0},
      {{"/pid:-5"}, true, false, 0},
      {{"/pid:12x"}, true, false, 0},
      {{"/pid:99999999999"}, true, false, 0},
      {{"-pid"}, true, false, 0},
      {{"/pid:"}, true, false, 0},
      {{"/pidx:3"}, false, false, 0},
      {{"pid:3"}, false, false, 0},
      {{}, false, false, 0},
  };
  for (const PidCase& c : cases) {
    const TPidSwitch found = FindPidSwitch(c.args);
    const std::string shown = c.args.empty() ? "(none)" : c.args.back();
    EXPECT_EQ(found.present, c.present) << shown;
    EXPECT_EQ(found.valid, c.valid) << shown;
    EXPECT_EQ(found.pid, c.pid) << shown;
  }
}

pid_t Spawn(const std::vector<std::string>& command)
{
  // The pointers lead into the strings of command, and a null must end the list. posix_spawn does
  // not search PATH, so the first string has to be a full path.
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  return pid;
}

TEST(WaitForPredecessor, ReturnsOnlyAfterTheProcessHasEnded)
{
  const pid_t child = Spawn({"/bin/sleep", "0.3"});
  // The ended child stays a zombie until it is reaped below, so its id still exists. The wait must
  // count that as ended, and must not reap it, or waitpid would return -1.
  WaitForPredecessor(child);
  int status = 0;
  // Ended: reaping it does not have to wait.
  EXPECT_EQ(waitpid(child, &status, WNOHANG), child);
}

// True when `wait` returns in a child process. A wait that blocks is ended after a bound
// far beyond any start on a busy machine and counts as not returning.
bool ReturnsInAChild(const std::function<void()>& wait)
{
  const pid_t child = fork();
  if (child == 0) {
    wait();
    // Leaves without running the exit handlers and static destructors the child inherited from the
    // test program.
    _exit(0);
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    // A child ended by a signal, as after a crash, counts as not returning.
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return false;
}

TEST(WaitForPredecessor, GoesOnAtOnceWithoutSuchAProcess)
{
  int pidMax = 4194304;
  std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
  const pid_t ended = Spawn({"/bin/true"});
  waitpid(ended, nullptr, 0);
  // pidMax and ended are captured before the fork, but getpid() is called inside the child, so it
  // gives the id of the process that is waiting.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"beyond the highest process id", [pidMax] { WaitForPredecessor(pidMax + 1); }},
      {"an ended process", [ended] { WaitForPredecessor(ended); }},
      {"no process id", [] { WaitForPredecessor(0); }},
      {"a negative id", [] { WaitForPredecessor(-1); }},
      {"this very process", [] { WaitForPredecessor(getpid()); }},
  };
  for (const auto& [what, wait] : cases) EXPECT_TRUE(ReturnsInAChild(wait)) << what;
}

TEST(Restart, StartsTheProgramWithThePidSwitchOfThisProcess)
{
  EXPECT_EQ(RestartArguments(4321), std::vector<std::string>{"/pid:4321"});
  const TPidSwitch parsed = FindPidSwitch(RestartArguments(4321));
  EXPECT_TRUE(parsed.valid);
  EXPECT_EQ(parsed.pid, 4321);
  EXPECT_FALSE(StartProgram("/nonexistent/morvane", {"/pid:1"}));
}

}  // namespace

TEST(AutomationSwitch, EitherSwitchCharacterAndAnyCaseStartForAnAutomationClient)
{
  // The switch character must come first and the whole word must match, so neither "n:/automation"
  // nor "/automations" counts.
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{"/automation"}, true},    {{"-Automation"}, true},
      {{"/EMBEDDING"}, true},     {{"/load", "-embedding"}, true},
      {{"automation"}, false},    {{"/automations"}, false},
      {{"n:/automation"}, false}, {{}, false},
  };
  for (const auto& [args, expected] : cases)
    EXPECT_EQ(HasAutomationSwitch(args), expected) << (args.empty() ? "" : args.back());
}

TEST(ServerRegistrationSwitch, RegistersOrUnregistersInEitherFormAndAnyCase)
{
  using R = TServerRegistration;
  const std::pair<std::vector<std::string>, R> cases[] = {
      {{"/regserver"}, R::Register},     {{"-RegServerPerUser"}, R::Register},
      {{"/UNREGSERVER"}, R::Unregister}, {{"/load", "-unregserverperuser"}, R::Unregister},
      {{"regserver"}, R::None},          {{"/regservers"}, R::None},
      {{"/automation"}, R::None},        {{}, R::None},
  };
  for (const auto& [args, expected] : cases)
    EXPECT_EQ(FindServerRegistrationSwitch(args), expected) << (args.empty() ? "" : args.back());
}
