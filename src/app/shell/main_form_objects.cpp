// Commands on the current patient's selected record whatever its kind, on the current
// patient's visibility, and the record removals batch processing runs.

#include <QAction>
#include <functional>

#include "app/commands/tracing/record_commands.h"
#include "app/shell/main_form.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/widgets/control_helpers.h"
#include "image/record/raw_image.h"

void TMainForm::InstallObjectCommands()
{
  TOpenPatients& open = *openPatients_;
  // Evaluated at each trigger, because the current patient and its selection change between
  // commands. Null when no patient is open or nothing is selected.
  const auto selected = [&open]() -> TRadChild* {
    return open.CurrentPatient ? open.CurrentPatient->SelectedChild : nullptr;
  };
  const auto refreshAll = [this, &open] {
    UpdateIconArea();
    UpdateActionsAndMenus();
    open.UpdateAllOpenWindows();
    DrawDisplay();
  };

  OnAction(ActionId::ActionObjectClose, [this, &open, selected, refreshAll] {
    // The selected record may be null and is handed on as it is. The refresh, open windows
    // included, waits for a true result.
    if (ObjectClose(open, PatientQuestions(), selected())) refreshAll();
  });
  OnAction(ActionId::ActionInView, [this, selected] {
    TRadChild* record = selected();
    if (!record) return;
    record->SetVisible(!record->visible());
    UpdateIconArea();
    UpdateActionsAndMenus();
    DrawDisplay();
  });
  OnAction(ActionId::ActionPatientInView, [this, &open] {
    TQXPatient* patient = open.CurrentPatient;
    if (!patient) return;
    patient->Visible = !patient->Visible;
    UpdateIconArea();
    UpdateActionsAndMenus();
    DrawDisplay();
  });

  // "Reference" toggles the selected object, or the current dataset, as the reference.
  const auto toggleReference = [this, &open](TRadChild* record, const TRadChild* reference) {
    // Sets the record as the reference unless it already is, in which case the flag clears it:
    // with A as the reference, A passes false and B passes true. A false result means no refresh.
    if (!open.ObjectSetRef(record, record != reference)) return;
    UpdateIconArea();
    DrawDisplay();
  };
  OnAction(ActionId::ActionObjectSetRef, [&open, selected, toggleReference] {
    // The reference is read at the trigger, so the toggle compares with the state of that moment.
    toggleReference(selected(), open.ReferenceObject);
  });
  OnAction(ActionId::ActionSetRef, [&open, toggleReference] {
    toggleReference(open.CurrentRadiograph, open.ReferenceDataset);
  });

  for (ActionId name :
       {ActionId::ActionObjectFlipX, ActionId::ActionObjectFlipY, ActionId::ActionObjectFlipZ}) {
    // One handler body serves the three flips, and the action's tag is what tells ObjectFlip which
    // one was chosen.
    QAction* action = Action(name);
    OnAction(name, [this, &open, selected, action] {
      if (TRadChild* record = selected()) {
        ObjectFlip(open, record, Tag(action));
        DrawDisplay();
      }
    });
  }
  for (ActionId name : {ActionId::ActionImageFlipResampleX, ActionId::ActionImageFlipResampleY}) {
    QAction* action = Action(name);
    OnAction(name, [this, selected, action] {
      // The cast gives null for no selection as well as for a record that is not an image, so both
      // cases do nothing.
      if (auto* image = dynamic_cast<TRawImage*>(selected())) {
        ImageFlipResample(*image, Tag(action));
        UpdateIconArea();
        DrawDisplay();
      }
    });
  }

  // Each removal returns a count, and a count of zero skips the refresh. The function pointer is
  // captured by value, because this table ends with the method while the handlers run later.
  const std::pair<ActionId, int32_t (*)(TOpenPatients&)> removals[] = {
      {ActionId::ActionCloseExceptDatasets, RemoveObjectsExceptDatasets},
      {ActionId::ActionCloseExceptRefDatasets, RemoveDatasetsOfOtherTemplates},
      {ActionId::ActionCloseDatasetExceptFirst, RemoveDatasetsExceptFirst}};
  for (const auto& [id, remove] : removals) {
    OnAction(id, [&open, refreshAll, remove] {
      if (open.CurrentPatient && remove(open) > 0) refreshAll();
    });
  }
}
