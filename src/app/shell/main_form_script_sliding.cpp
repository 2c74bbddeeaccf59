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
#include "framework/text/format_settings.h"

namespace {

constexpr const char* kCoincident =
    "Error in sliding, some points of the reference dataset are coincident. No movement applied.";
constexpr const char* kFailed = "Error in sliding. No movement applied.";

}  // namespace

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
  const TFormatSettings settings = DefaultLocaleFormatSettings();
  if (optMinimize == 0) {
    double e0 = 0, e1 = 0;
    const int32_t status = dataset->RelaxSlide_Ref2Self_Fast(reference, a.landmarks, a.slidingAr,
                                                             a.slidingObjAr, surface, e0, e1, slidingStep);
    if (status == -2) form_.PostToConsole(kCoincident, 2);
    else if (status == -1) form_.PostToConsole(kFailed, 2);
    else if (status == 0)
      form_.PostToConsole(Format("%s: Points relaxed. Bending Energy changed from: %g to %g.",
                           {aSlidG->name, e0, e1}, settings),
                    0);
  } else if (optMinimize == 1) {
    double d0 = 0, d1 = 0;
    // A step that moved nothing has no distances to report.
    if (dataset->SlideByProcrustesDist(reference, a.landmarks, a.slidingAr, a.slidingObjAr, surface, d0,
                                       d1, slidingStep, nullptr) == 0)
      form_.PostToConsole(Format("Points relaxed. Procrustes distance changed from: %g to %g.", {d0, d1}, settings),
                    0);
    else
      form_.PostToConsole(kFailed, 2);
  }
  dataset->UpdateMarkers();
  dataset->SaveTransformCoords(snapshot->redoPList);
  KeepTheMovement(*snapshot, *dataset);
  form_.UpdateActionsAndMenus();
  form_.DrawDisplay();
}
