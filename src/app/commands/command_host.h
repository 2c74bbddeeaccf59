#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "app/state/action_catalogue.h"

class QAction;
class QWidget;
class TFileQuestions;
class TOpenPatients;
class TPatientQuestions;
class TPropertyPages;
class TRadChild;
class TTabletDigitizing;
class TTracingQuestions;
struct TActionInputs;

// Where a concern registers the commands of the main window's actions, beside their
// bodies. The window runs each behind its exception barrier; an action whose command is
// never registered stays disabled (and must stand in the table of waiting actions).
class TCommandRegistry {
public:
  virtual ~TCommandRegistry() = default;
  // One command per action.
  virtual void Register(ActionId action, std::function<void()> run) = 0;
  // The window's action, for the check mark or hint its command keeps.
  virtual QAction& Action(ActionId action) = 0;
  // Whether the action's command is registered.
  virtual bool Has(ActionId action) const = 0;
  // Adds what the concern knows to the action rules' inputs, asked on every update.
  virtual void AddRuleInputs(std::function<void(TActionInputs&)> fill) = 0;
};

// What a command asks of the window it runs in: the documents, the questions of the
// patient commands, the parent of its dialogs, the console, and the refreshes after a
// change. The main window implements it.
class TCommandContext {
public:
  virtual ~TCommandContext() = default;
  virtual TOpenPatients& OpenPatients() = 0;
  virtual TPatientQuestions& PatientQuestions() = 0;
  // The message boxes and file dialogs of file commands.
  virtual TFileQuestions& FileQuestions() = 0;
  // The questions of the dataset and template commands.
  virtual TTracingQuestions& TracingQuestions() = 0;
  // The tablet of the datasets digitized from it.
  virtual TTabletDigitizing& Tablet() = 0;
  // Patients were opened: "Best Fit on Loading" fits the view, else it is redrawn.
  virtual void FitAfterLoading() = 0;
  // The superimposition chosen in the dataset tool bar's list.
  virtual std::string ChosenSuperimposition() = 0;
  virtual QWidget* DialogParent() = 0;
  // The New Patient dialog for a patient to hold the object being loaded; true when a
  // patient is current afterwards.
  virtual bool NewPatientForObject() = 0;
  // The side panel's pages; UpdateRadAuxPages fills the page of the selected record.
  virtual TPropertyPages& Pages() = 0;
  virtual void UpdateRadAuxPages() = 0;
  // Priority 0 message, 1 warning, 2 error, 3 note.
  virtual void PostToConsole(const std::string& text, uint8_t priority) = 0;
  virtual void DrawDisplay() = 0;
  // Rebuilds the object tree.
  virtual void UpdateIconArea() = 0;
  virtual void UpdateActionsAndMenus() = 0;
  // A console line naming the current patient (or saying that none is open).
  virtual void PostCurrentPatient() = 0;
  // Makes the tool of a tool action the current one, as choosing it does.
  virtual void ChooseTool(ActionId tool) = 0;
  // Brings the 3D display to the front, where the program has one.
  virtual void Show3DDisplay() = 0;
};

// The current patient's selected record; null without a current patient or selection.
TRadChild* SelectedRecord(TCommandContext& window);

// A switch that shows its state by a check mark: the command flips value, and with redraw
// the display follows.
void RegisterToggle(TCommandRegistry& commands, TCommandContext& window, ActionId action,
                    bool& value, bool redraw);
// A command that changes a setting, then brings the actions up to date (and with redraw
// the display); the action's check mark follows from its rule.
void RegisterSetting(TCommandRegistry& commands, TCommandContext& window, ActionId action,
                     std::function<void()> change, bool redraw);
// Radio actions that set value to their position in actions, then bring the actions up to
// date (and with redraw the display).
void RegisterChoice(TCommandRegistry& commands, TCommandContext& window,
                    std::initializer_list<ActionId> actions, int32_t& value, bool redraw);
