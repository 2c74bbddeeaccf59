#pragma once

#include <string>

// Registration of the automation server with the session bus: a service file in the
// user's data folder ("$XDG_DATA_HOME", by default "~/.local/share") under
// "dbus-1/services/", named after the service, lets the bus start the program with the
// switch "/automation" when a client calls its name.

// The service file's full name; empty when neither XDG_DATA_HOME nor HOME is set.
std::string AutomationServiceFile();

// Writes the service file (complete or not at all) naming the program file `program`;
// false with the reason.
bool RegisterAutomationServer(const std::string& program, std::string& error);

// Removes the service file; true also when there was none. False with the reason.
bool UnregisterAutomationServer(std::string& error);
