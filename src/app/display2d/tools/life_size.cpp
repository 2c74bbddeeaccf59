/*
 * Walks the patient slots and rescales their tracing datasets when the life-size setting changes,
 * passing over empty slots and children of other types.
 */
#include "app/display2d/tools/life_size.h"

#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"

void SetAutoLifeSize(TOpenPatients& patients, bool flag)
{
  if (flag == ShowLifeSize) return;
  ShowLifeSize = flag;
  for (int32_t slot = 0; slot < TOpenPatients::SlotCount; ++slot) {
    TQXPatient* patient = patients.Slot(slot);
    if (!patient) continue;
    for (int32_t i = 0; i < patient->ChildCount(); ++i) {
      auto* dataset = dynamic_cast<TXRay*>(patient->Child(i));
      if (!dataset || dataset->lifeSize == flag) continue;
      const double m = dataset->Magn;
      if (!flag) {
        // With Magn 10 the factor is 1.1, the inverse of the 100 / 110 used below.
        dataset->ScaleLife((m + 100) / 100);
        dataset->lifeSize = false;
      } else if (!dataset->Digitizing) {
        dataset->ScaleLife(100 / (m + 100));
        dataset->lifeSize = true;
      }
    }
  }
}
