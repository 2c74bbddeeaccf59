#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "support/private_display.h"

// The program as a user meets it: started as its own process, with a fresh home below
// `root`, on an X server of its own. The processes started are killed at the end, before
// the server goes.
class ProgramSession {
public:
  // A generous bound for any one step on a busy machine; no result depends on it.
  static constexpr std::chrono::seconds Patience{60};

  explicit ProgramSession(const std::string& root)
      : root_(root), display_(std::make_unique<PrivateDisplay>())
  {
    mkdir((root + "/runtime").c_str(), 0700);
    env_ = {"HOME=" + root + "/home",
            "XDG_CONFIG_HOME=" + root + "/home/.config",
            "XDG_RUNTIME_DIR=" + root + "/runtime",
            "XDG_DATA_DIRS=" + root + "/share",
            "QT_QPA_PLATFORM=xcb",
            "DISPLAY=" + display_->name};
    if (const char* path = std::getenv("PATH")) env_.push_back(std::string("PATH=") + path);
  }
  ~ProgramSession()
  {
    for (pid_t pid : started_)
      if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
  }
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  // The X server started.
  bool HasDisplay() const { return !display_->name.empty(); }
  const std::vector<std::string>& Environment() const { return env_; }
  // Adds "NAME=value" to the environment of the programs started later.
  void AddEnvironment(const std::string& entry) { env_.push_back(entry); }
  // The user's settings folder, where the settings file and the log live.
  std::string SettingsFolder() const { return root_ + "/home/Documents/Zelk Morvane 4/Settings"; }
  std::string Log() const
  {
    std::stringstream text;
    text << std::ifstream(SettingsFolder() + "/MorvaneLog.txt").rdbuf();
    return text.str();
  }
  // How often the log holds `line`.
  size_t CountInLog(const std::string& line) const
  {
    const std::string log = Log();
    size_t count = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
    return count;
  }
  // Waits until the log holds `line` `times` times.
  bool WaitForLog(const std::string& line, size_t times = 1) const
  {
    return WaitUntil([&] { return CountInLog(line) >= times; });
  }

  // Starts the program with `args`; 0 when it could not be started.
  pid_t Start(const std::vector<std::string>& args = {})
  {
    std::vector<std::string> command{MORVANE_BINARY};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (std::string& entry : env_) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return 0;
    started_.push_back(pid);
    return pid;
  }
  // The exit code, or -1 when the process did not end in time or ended by a signal.
  static int WaitForExit(pid_t pid)
  {
    int status = 0;
    pid_t done = 0;
    WaitUntil([&] { return (done = waitpid(pid, &status, WNOHANG)) == pid; });
    return done == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The output of a shell command run with the program's environment (its X display);
  // its error output is dropped.
  std::string Run(const std::string& command) const
  {
    std::string line = "env ";
    for (const std::string& entry : env_) line += "'" + entry + "' ";
    std::string out;
    if (FILE* pipe = popen((line + command + " 2>/dev/null").c_str(), "r")) {
      char buffer[256];
      while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
      pclose(pipe);
    }
    return out;
  }
  // The ids of the visible windows of that name (a regular expression), one a line,
  // waiting until one shows; empty when none did. Each search is a fresh xdotool run: a
  // search aborts with an X error when a window vanishes while it is being looked at.
  std::string WindowsNamed(const std::string& name) const
  {
    std::string ids;
    WaitUntil([&] {
      ids = Run("timeout 10 /usr/bin/xdotool search --onlyvisible --name '" + name + "'");
      return !ids.empty();
    });
    return ids;
  }
  // The first of them.
  std::string Window(const std::string& name) const
  {
    const std::string ids = WindowsNamed(name);
    return ids.substr(0, ids.find('\n'));
  }

  struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // A window's place on the screen and its size (all 0 when xdotool could not tell).
  Geometry WindowGeometry(const std::string& window) const
  {
    Geometry g;
    std::istringstream fields(Run("/usr/bin/xdotool getwindowgeometry --shell " + window));
    for (std::string field; std::getline(fields, field);) {
      const size_t equals = field.find('=');
      if (equals == std::string::npos || equals + 1 == field.size()) continue;
      const std::string key = field.substr(0, equals);
      const int value = std::atoi(field.c_str() + equals + 1);
      if (key == "X") g.x = value;
      if (key == "Y") g.y = value;
      if (key == "WIDTH") g.width = value;
      if (key == "HEIGHT") g.height = value;
    }
    return g;
  }

  // Whether the pixel (x, y) of a binary PPM picture is black (also when it lies outside).
  static bool BlackAt(const std::string& ppm, int x, int y)
  {
    std::istringstream header(ppm);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    header >> magic >> width >> height >> maxValue;
    if (magic != "P6" || x < 0 || y < 0 || x >= width || y >= height) return true;
    const size_t at = size_t(header.tellg()) + 1 + 3 * (size_t(y) * size_t(width) + size_t(x));
    return at + 2 >= ppm.size() || (ppm[at] == '\0' && ppm[at + 1] == '\0' && ppm[at + 2] == '\0');
  }

  // Waits until `reached` holds; false when it never did.
  static bool WaitUntil(const std::function<bool()>& reached)
  {
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + Patience;
    while (std::chrono::steady_clock::now() < end) {
      if (reached()) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

private:
  std::string root_;
  std::unique_ptr<PrivateDisplay> display_;
  std::vector<std::string> env_;
  std::vector<pid_t> started_;
};
