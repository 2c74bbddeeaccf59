#pragma once

#include <string>

class TAutomationModel;

// The automation object model served on the D-Bus session bus as "org.morvane.Morvane":
//   /Application            org.morvane.Application
//   /Patients               org.morvane.Patients
//   /Patient/<p>            org.morvane.Patient        (p: the patient's serial number)
//   /Objects/<p>            org.morvane.RadObjects
//   /Object/<p>/<r>         org.morvane.RadObject      (r: the record's serial number)
// A member that hands out an object answers its path; "/" stands for no object. Serial
// 0 is an object over nothing. Read members carry the member's name, written ones "Set"
// and the name. A failing member, or one whose command is disabled, answers a D-Bus
// error with the reason.
inline constexpr const char* AutomationServiceName = "org.morvane.Morvane";

// Registers the objects and takes the service name on the session bus (or on the bus at
// busAddress when it is not empty). False with the reason when there is no bus or the
// name is taken (another instance serves it).
bool StartAutomationService(TAutomationModel& model, std::string& error,
                            const std::string& busAddress = {});
// Unregisters everything and releases the name.
void StopAutomationService();
