/*
 * Passes the requests of the command code on to the main window, so that this code depends on
 * interfaces instead of the form itself. Nearly all methods are plain forwards and keep no state
 * here; the form stays the owner of what the returned references point to. The new patient path
 * loops back: NewPatientForObject hands this object to the shared dialog routine, and
 * AskNewPatient then calls the dialog installed on the form.
 */
#include "app/shell/main_form_command_host.h"

#include <QComboBox>
#include <QTabWidget>
#include <stdexcept>

#include "app/commands/movement_form.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/state/open_patients.h"

void TMainFormCommandHost::Register(ActionId action, std::function<void()> run)
{
  form_.OnAction(action, std::move(run));
}

QAction& TMainFormCommandHost::Action(ActionId action)
{
  // The result is dereferenced unchecked, so the id must belong to an action the form has already
  // created.
  return *form_.Action(action);
}

bool TMainFormCommandHost::Has(ActionId action) const
{
  return form_.HasCommand(action);
}

void TMainFormCommandHost::AddRuleInputs(std::function<void(TActionInputs&)> fill)
{
  form_.AddActionInputs(std::move(fill));
}

TOpenPatients& TMainFormCommandHost::OpenPatients()
{
  return form_.OpenPatients();
}

TPatientQuestions& TMainFormCommandHost::PatientQuestions()
{
  return form_.PatientQuestions();
}

TFileQuestions& TMainFormCommandHost::FileQuestions()
{
  return form_.FileQuestions();
}

bool TMainFormCommandHost::NewPatientForObject()
{
  // The same object is passed twice because it fills two roles for the routine. The answer below
  // tells whether a patient is current afterwards, which is also true for one that was current
  // before.
  NewPatientFromDialog(*this, *this, false);
  return form_.OpenPatients().CurrentPatient != nullptr;
}

bool TMainFormCommandHost::AskNewPatient(TNewPatientFields& fields, bool withDataset)
{
  // The dialog is a replaceable function on the form and has to be set before the first call; an
  // empty one raises a logic_error here.
  if (!form_.AskNewPatient) throw std::logic_error("The New Patient dialog is not installed.");
  return form_.AskNewPatient(fields, withDataset);
}

void TMainFormCommandHost::SaveLinkedObject(TRadChild& record)
{
  form_.SaveLinkedObject(&record);
}

TTracingQuestions& TMainFormCommandHost::TracingQuestions()
{
  return form_.TracingAsk();
}

TTabletDigitizing& TMainFormCommandHost::Tablet()
{
  return form_.Tablet();
}

void TMainFormCommandHost::FitAfterLoading()
{
  form_.FitAfterLoading();
}

std::string TMainFormCommandHost::ChosenSuperimposition()
{
  return form_.SupimpCB->currentText().toStdString();
}

TPropertyPages& TMainFormCommandHost::Pages()
{
  return form_.Properties().Pages();
}

void TMainFormCommandHost::UpdateRadAuxPages()
{
  form_.UpdateRadAuxPages();
}

QWidget* TMainFormCommandHost::DialogParent()
{
  return &form_;
}

void TMainFormCommandHost::PostToConsole(const std::string& text, uint8_t priority)
{
  form_.PostToConsole(text, priority);
}

void TMainFormCommandHost::DrawDisplay()
{
  form_.DrawDisplay();
}

void TMainFormCommandHost::UpdateIconArea()
{
  form_.UpdateIconArea();
}

void TMainFormCommandHost::UpdateActionsAndMenus()
{
  form_.UpdateActionsAndMenus();
}

void TMainFormCommandHost::PostCurrentPatient()
{
  form_.PostCurrentPatient();
}

void TMainFormCommandHost::ChooseTool(ActionId tool)
{
  form_.SelectTool(form_.Action(tool));
}

void TMainFormCommandHost::Show3DDisplay()
{
  QTabWidget& pages = *form_.DisplayPageCtrl;
  // Without OpenGL the 3D page has no tab and stays behind.
  if (pages.isTabVisible(pages.indexOf(form_.TabSheet3D))) pages.setCurrentWidget(form_.TabSheet3D);
}
