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
  const auto selected = [&open]() -> TRadChild* {
    return open.CurrentPatient ? open.CurrentPatient->SelectedChild : nullptr;
  };
  const auto refreshAll = [this, &open] {
    UpdateIconArea();
    UpdateActionsAndMenus();
    open.UpdateAllOpenWindows();
    DrawDisplay();
  };

  OnAction("ActionObjectClose", [this, &open, selected, refreshAll] {
    if (ObjectClose(open, PatientQuestions(), selected())) refreshAll();
  });
  OnAction("ActionInView", [this, selected] {
    TRadChild* record = selected();
    if (!record) return;
    record->SetVisible(!record->visible());
    UpdateIconArea();
    UpdateActionsAndMenus();
    DrawDisplay();
  });
  OnAction("ActionPatientInView", [this, &open] {
    TQXPatient* patient = open.CurrentPatient;
    if (!patient) return;
    patient->Visible = !patient->Visible;
    UpdateIconArea();
    UpdateActionsAndMenus();
    DrawDisplay();
  });

  // "Reference" toggles the selected object, or the current dataset, as the reference.
  const auto toggleReference = [this, &open](TRadChild* record, const TRadChild* reference) {
    if (!open.ObjectSetRef(record, record != reference)) return;
    UpdateIconArea();
    DrawDisplay();
  };
  OnAction("ActionObjectSetRef", [&open, selected, toggleReference] {
    toggleReference(selected(), open.ReferenceObject);
  });
  OnAction("ActionSetRef", [&open, toggleReference] {
    toggleReference(open.CurrentRadiograph, open.ReferenceDataset);
  });

  for (const char* name : {"ActionObjectFlipX", "ActionObjectFlipY", "ActionObjectFlipZ"}) {
    QAction* action = Action(name);
    OnAction(name, [this, &open, selected, action] {
      if (TRadChild* record = selected()) {
        ObjectFlip(open, record, Tag(action));
        DrawDisplay();
      }
    });
  }
  SetTag(Action("ActionObjectFlipY"), 1);
  SetTag(Action("ActionObjectFlipZ"), 2);
  for (const char* name : {"ActionImageFlipResampleX", "ActionImageFlipResampleY"}) {
    QAction* action = Action(name);
    OnAction(name, [this, selected, action] {
      if (auto* image = dynamic_cast<TRawImage*>(selected())) {
        ImageFlipResample(*image, Tag(action));
        UpdateIconArea();
        DrawDisplay();
      }
    });
  }
  SetTag(Action("ActionImageFlipResampleY"), 1);

  struct TRemoval {
    const char* action;
    const char* caption;
    std::function<int32_t(TOpenPatients&)> run;
  };
  const TRemoval removals[] = {
      {"ActionCloseExceptDatasets", "Remove all Objects except Datasets",
       RemoveObjectsExceptDatasets},
      {"ActionCloseExceptRefDatasets", "Remove all Datasets except compatible to Reference",
       RemoveDatasetsOfOtherTemplates},
      {"ActionCloseDatasetExceptFirst", "Remove all Datasets except first",
       RemoveDatasetsExceptFirst}};
  for (const TRemoval& removal : removals) {
    MakeAction(removal.action, QString::fromLatin1(removal.caption));
    OnAction(removal.action, [&open, refreshAll, run = removal.run] {
      if (open.CurrentPatient && run(open) > 0) refreshAll();
    });
  }
}
