#pragma once

#include <string>
#include <vector>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include "ui/tablet/digitizer.h"

// Records the messages of the tablets made with `Record` and answers each with `answer`
// (2 Cancel by default); the record is cleared when the test's instance goes.
class RecordedMessages {
public:
  ~RecordedMessages()
  {
    texts.clear();
    answer = 2;
  }
  static int Record(const std::string& text, unsigned)
  {
    texts.push_back(text);
    return answer;
  }
  static inline std::vector<std::string> texts;
  static inline int answer = 2;
};

// A pseudo-terminal pair: the tablet opens `port`; the test writes what a tablet sends
// to `host` and reads what the program sent.
struct PseudoTerminal {
  PseudoTerminal()
  {
    if (openpty(&host, &tablet, nullptr, nullptr, nullptr) == 0) {
      port = ttyname(tablet);
      fcntl(host, F_SETFL, O_NONBLOCK);
    }
  }
  ~PseudoTerminal()
  {
    if (host >= 0) close(host);
    if (tablet >= 0) close(tablet);
  }
  void Send(const std::string& bytes) const
  {
    (void)!write(host, bytes.data(), bytes.size());
    tcdrain(host);
  }
  std::string Received() const
  {
    std::string bytes;
    char buffer[256];
    for (int tries = 0; tries < 100 && bytes.empty(); ++tries) {
      for (ssize_t got; (got = read(host, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, size_t(got));
      if (bytes.empty()) usleep(2000);
    }
    return bytes;
  }
  int host = -1, tablet = -1;
  std::string port;
};
