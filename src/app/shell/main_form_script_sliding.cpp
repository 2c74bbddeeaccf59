// Sliding the semilandmarks of one sliding group of a dataset by one step, as scripts ask
// for it: against the reference (the reference dataset, else the dataset's own template)
// on the sliding surface (the reference object unless one is given), with one undo step.

#include "app/commands/tracing/object_placement.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_scripts.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/traced/sliding_group.h"
#include "document/tracing/sliding_semilandmarks.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "stats/warp/warp_operations.h"

void TMainFormScriptProgram::SlideSemilandmarks(TRadiograph* aRad, TXRSlidingGroup* aSlidG, TRadiograph* theRef,
                                                TRadChild* theSurface, int32_t optMinimize, double slidingStep)
{
  auto* dataset = dynamic_cast<TXRay*>(aRad);
  if (!dataset || !dataset->xRType || !aSlidG || aSlidG->points.empty()) return;
  const std::unique_ptr<TMovement> snapshot = TMovement::BuildSnapshot(mSnapshot);
  dataset->SaveTransformCoords(snapshot->undoPList);
  TRadiograph* reference = theRef ? theRef : form_.OpenPatients().theReference();
  if (!reference) reference = dataset->xRType;
  TRadChild* surface = theSurface ? theSurface : form_.OpenPatients().ReferenceObject;
  const TSlidingArrays a = SlidingArraysOf(*aSlidG, *dataset->xRType);
  double before = 0, after = 0;
  if (optMinimize == 0 || optMinimize == 1) {
    const int32_t status =
        optMinimize == 0
            ? dataset->RelaxSlide_Ref2Self_Fast(reference, a.landmarks, a.slidingAr, a.slidingObjAr,
                                                surface, before, after, slidingStep)
            : dataset->SlideByProcrustesDist(reference, a.landmarks, a.slidingAr, a.slidingObjAr,
                                             surface, before, after, slidingStep, nullptr);
    ReportSlideStep(status, optMinimize, aSlidG->name, before, after);
  }
  dataset->UpdateMarkers();
  dataset->SaveTransformCoords(snapshot->redoPList);
  KeepTheMovement(*snapshot, *dataset);
  form_.UpdateActionsAndMenus();
  form_.DrawDisplay();
}
