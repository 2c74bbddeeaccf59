// The volume a scene pass renders.

#include "app/display3d/view3d.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "volume/record/raw_volume.h"

namespace {

// Children are tried in the patient's own order, and those of other types are passed over because
// their cast gives null.
TRawVolume* FirstVisibleVolume(const TQXPatient& patient)
{
  for (int32_t i = 0; i < patient.ChildCount(); ++i)
    if (auto* volume = dynamic_cast<TRawVolume*>(patient.Child(i)))
      if (volume->visible()) return volume;
  return nullptr;
}

}  // namespace

// The selected volume of the current patient wins, then that patient's first visible volume, then
// the first found among the other visible patients. Null means that no volume qualified.
TRawVolume* ChooseSceneVolume(const TOpenPatients& open)
{
  if (TQXPatient* current = open.CurrentPatient) {
    if (auto* selected = dynamic_cast<TRawVolume*>(current->SelectedChild))
      if (current->Visible && selected->visible()) return selected;
    if (TRawVolume* volume = FirstVisibleVolume(*current)) return volume;
  }
  // The current patient is skipped here because its children have been searched above.
  for (TQXPatient* patient : OpenPatientsInOrder(open))
    if (patient != open.CurrentPatient && patient->Visible)
      if (TRawVolume* volume = FirstVisibleVolume(*patient)) return volume;
  return nullptr;
}
