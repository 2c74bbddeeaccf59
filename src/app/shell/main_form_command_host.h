/*
 * Declares one adapter that gives the command code its registry, its running context and two
 * smaller services, all backed by the same main window. Commands register through it first and
 * later, when they run, reach the patients, questions and display through the same object. It
 * holds nothing but a reference to the form, so all state lives there.
 */
#pragma once

#include "app/commands/command_host.h"
#include "app/commands/linked_object_commands.h"
#include "app/commands/patient_commands.h"

class TMainForm;

// The main window as the concerns' commands see it: their registry, the context they run
// in, and the window's parts some concerns reach through interfaces of their own.
class TMainFormCommandHost final : public TCommandRegistry,
                                   public TCommandContext,
                                   public TNewPatientDialog,
                                   public TLinkedObjectSaving {
public:
  // The form is kept by reference and not owned, so it must outlive this object and each command
  // that still refers to it.
  explicit TMainFormCommandHost(TMainForm& form) : form_(form) {}

  void Register(ActionId action, std::function<void()> run) override;
  QAction& Action(ActionId action) override;
  bool Has(ActionId action) const override;
  void AddRuleInputs(std::function<void(TActionInputs&)> fill) override;

  TOpenPatients& OpenPatients() override;
  TPatientQuestions& PatientQuestions() override;
  TFileQuestions& FileQuestions() override;
  TTracingQuestions& TracingQuestions() override;
  TTabletDigitizing& Tablet() override;
  void FitAfterLoading() override;
  std::string ChosenSuperimposition() override;
  QWidget* DialogParent() override;
  // Answers true when a patient is current once the dialog routine has returned.
  bool NewPatientForObject() override;
  TPropertyPages& Pages() override;
  void UpdateRadAuxPages() override;
  void PostToConsole(const std::string& text, uint8_t priority) override;
  void DrawDisplay() override;
  void UpdateIconArea() override;
  void UpdateActionsAndMenus() override;
  void PostCurrentPatient() override;
  void ChooseTool(ActionId tool) override;
  void Show3DDisplay() override;

  bool AskNewPatient(TNewPatientFields& fields, bool withDataset) override;
  void SaveLinkedObject(TRadChild& record) override;

private:
  TMainForm& form_;
};
