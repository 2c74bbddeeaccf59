#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The restart switch "pid" of the command line: "/pid:1234", "-PID 1234" (switch
// characters '/' and '-', case ignored, value after a colon or as the next argument).
struct TPidSwitch {
  bool present = false;  // the switch was given
  bool valid = false;  // its value is a whole number >= 0 that fits 32 bits
  int32_t pid = 0;
  std::string text;  // the value as given
};

// Looks for the switch among the arguments (the program's own name not included).
TPidSwitch FindPidSwitch(const std::vector<std::string>& args);

// Blocks until the process `pid` has ended; returns at once when no such process
// exists (or it is this process). Handles no events: it runs before any window exists.
void WaitForPredecessor(int32_t pid);

// The arguments of a restart: "/pid:" and this process's id.
std::vector<std::string> RestartArguments(int32_t ownPid);

// Starts `program` with `args` (no shell, the same environment and folder, no
// inherited descriptors beyond the standard ones); false when it cannot be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& args);

// The automation switch: "/automation", "-automation" or "/embedding" (either switch
// character, case ignored): an automation client started the program.
bool HasAutomationSwitch(const std::vector<std::string>& args);

// The registration switches of the automation server: "/regserver" and "/unregserver",
// also in their per-user forms "/regserverperuser" and "/unregserverperuser" (either
// switch character, case ignored). The program then registers or unregisters and ends.
enum class TServerRegistration { None, Register, Unregister };
TServerRegistration FindServerRegistrationSwitch(const std::vector<std::string>& args);
