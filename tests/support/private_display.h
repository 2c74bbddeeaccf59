#pragma once

#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// An X server of one test, so that no other test's windows take its focus, its clicks or
// its clipboard. Keys held down never repeat on it: a test descheduled between pressing and
// releasing a key must not type it twice. The server ends with the process that started it,
// also when that process is killed.
class PrivateDisplay {
public:
  PrivateDisplay()
  {
    int ready[2];
    if (pipe(ready) != 0) return;
    fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> command{"/usr/bin/Xvfb", "-displayfd", std::to_string(ready[1]),
                                     "-screen",       "0",          "1280x1024x24",
                                     "-nolisten",     "tcp",        "-ac",
                                     "-ardelay",      "2000000000"};
    std::vector<char*> argv;
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    server_ = fork();
    if (server_ == 0) {
      // Only calls safe in the child of a process with threads, up to the exec.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(1);
      execve(argv[0], argv.data(), environ);
      _exit(127);
    }
    close(ready[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    char c = 0;
    while (server_ > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (!number.empty()) name = ":" + number;
  }
  ~PrivateDisplay()
  {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  std::string name;  // ":n"; empty when the server did not start

private:
  pid_t server_ = 0;
};
