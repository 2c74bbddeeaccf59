#pragma once

#include <memory>
#include <string>

class TAutomationModel;
class TAutomationObjects;

// The automation object model served on the D-Bus session bus as "org.morvane.Morvane":
//   /Application            org.morvane.Application
//   /Patients               org.morvane.Patients
//   /Patient/<p>            org.morvane.Patient        (p: the patient's serial number)
//   /Objects/<p>            org.morvane.RadObjects
//   /Object/<p>/<r>         org.morvane.RadObject      (r: the record's serial number)
//   /ScriptWindow           org.morvane.ScriptWindow   (RunActiveTab: the Code Editor's Run)
// A member that hands out an object answers its path; "/" stands for no object. Serial
// 0 is an object over nothing. Read members carry the member's name, written ones "Set"
// and the name. A failing member, or one whose command is disabled, answers a D-Bus
// error with the reason.
inline constexpr const char* AutomationServiceName = "org.morvane.Morvane";

// The service while it runs; it stops when its owner lets it go.
class TAutomationService {
public:
  TAutomationService();
  ~TAutomationService();
  TAutomationService(const TAutomationService&) = delete;
  TAutomationService& operator=(const TAutomationService&) = delete;

  // Registers the objects and takes the service name on the session bus (or on the bus
  // at busAddress when it is not empty); a running service stops first. False with the
  // reason when there is no bus or the name is taken (another instance serves it).
  bool Start(TAutomationModel& model, std::string& error, const std::string& busAddress = {});
  // Unregisters everything and releases the name; nothing when it is not running.
  void Stop();

private:
  std::unique_ptr<TAutomationObjects> objects;
  bool privateBus = false;
};
