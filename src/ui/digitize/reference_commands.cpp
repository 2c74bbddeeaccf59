/*
 * Runs the digitizing commands that take positions from a reference dataset, the template or a
 * reference object. The projection and relocation commands first refuse an unsuitable object with
 * a message, then leave the geometry to the functions of reference_coords and hand back the placed
 * positions, an empty list after a refusal. The warp command asks for its options instead and
 * gives back only whether they were accepted.
 */
#include "ui/digitize/reference_commands.h"

#include <QApplication>

#include "document/elements/area_protocol.h"
#include "document/patient/image_plane.h"
#include "document/patient/surface_projector.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/long_run.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "ui/digitize/digitize_links.h"

namespace {

// The reference dataset when it is another dataset of the same template.
TXRay* SameTemplateReference(TXRay& dataset, TRadChild* referenceDataset)
{
  // Templates are compared by name and not by address, so two datasets that hold separate template
  // objects of one name still match.
  auto* ref = dynamic_cast<TXRay*>(referenceDataset);
  return ref && ref != &dataset && ref->xRType && dataset.xRType &&
                 ref->xRType->name == dataset.xRType->name
             ? ref
             : nullptr;
}

}  // namespace

bool ChooseCoordinateSource(QWidget* owner, TXRay& dataset, TRadChild* referenceDataset,
                            TRadiograph*& source)
{
  auto* ref = dynamic_cast<TRadiograph*>(referenceDataset);
  // The templates are not compared here: points are looked up by name later, and SourcePointOf
  // gives null for a name the reference lacks.
  if (ref && ref != &dataset) {
    source = ref;
    return true;
  }
  // Source is null after a "No" as well, so only the return value tells the template from a
  // refusal.
  source = nullptr;
  return ShowTaskMessage(owner,
                         QStringLiteral("No Reference Dataset to get coordinates from. Do you want "
                                        "to get coordinates from the Template instead?"),
                         QString(), tdiNone, tcbYes | tcbNo, tcbYes) == mrYes;
}

void ShowNotInReference(QWidget* owner, bool curve, const std::string& name)
{
  const QString text =
      curve ? QStringLiteral("Curve \"%1\" could not be found in Reference Dataset.")
            : QStringLiteral("Point \"%1\" could not be found in Reference Dataset.");
  ShowTaskMessage(owner, QStringLiteral("Could not get coordinates.\n") + text.arg(Q(name)),
                  QString(), tdiError, tcbClose, tcbClose);
}

TPlacedPoints ProjectPointsCommand(QWidget* owner, TXRay& dataset, TRadChild* referenceObject,
                                   const TXRProtocol* protocol, bool compatible)
{
  TPlacedPoints placed;
  // These are the same four lookups PointsProject makes, so its NoTarget result cannot arise below
  // and is not read.
  if (!MeshProjectorOf(referenceObject) && !IsosurfaceProjectorOf(referenceObject) &&
      !ImagePlaneOf(referenceObject) && !SlicePlaneProjectorOf(referenceObject)) {
    ShowTaskMessage(owner, QStringLiteral("Cannot project points"),
                    QStringLiteral("Set a mesh, volume or image as the Reference Object"), tdiError,
                    tcbClose, tcbClose);
    return placed;
  }
  if (MeshProjectorOf(referenceObject) && !referenceObject->HasValidData()) {
    ShowTaskMessage(owner, QStringLiteral("Cannot project points"),
                    QStringLiteral("Reference mesh does not have a valid surface"), tdiError,
                    tcbClose, tcbClose);
    return placed;
  }
  if (!protocol) return placed;
  // The work fills placed by reference and placed is returned right after, so this relies on
  // RunLongProcess coming back only when the work is done.
  RunLongProcess(
      [&](TLongProcessStruct& s) {
        // The range is the size of the whole protocol because the gauge is stepped by protocol
        // index, also past members that are skipped.
        if (s.gauge) s.gauge->SetMax(static_cast<int32_t>(protocol->points.size()));
        PointsProject(dataset, referenceObject, *protocol, compatible, placed, s.gauge);
      },
      {}, {.message = " Projecting... ", .butCaption = ""});
  return placed;
}

TPlacedPoints RelocatePointsCommand(QWidget* owner, TXRay& dataset, TRadChild* referenceObject,
                                    const TXRProtocol* protocol)
{
  TPlacedPoints placed;
  if (!MeshProjectorOf(referenceObject)) {
    ShowTaskMessage(owner, QStringLiteral("Cannot relocate points"),
                    QStringLiteral("Set a Mesh as the Reference Object."), tdiNone, tcbClose,
                    tcbClose);
    return placed;
  }
  if (!protocol) return placed;
  // Created only after the refusals, so that their messages do not appear under a wait cursor.
  const TWaitCursor wait;
  RelocateOnSurface(dataset, referenceObject, *protocol, placed);
  return placed;
}

bool DigitizeRemainingCommand(TDigitizeLinks& links, TXRay& dataset,
                              TRadChild* referenceDataset, const TXRProtocol* protocol)
{
  TXRay* ref = SameTemplateReference(dataset, referenceDataset);
  bool fromReference = false;
  uint8_t mode = 0;
  if (!links.AskTpsWarping(ref != nullptr, fromReference, mode)) return false;
  const TWaitCursor wait;
  // Without a matching reference, ref is null and the template is the source whatever
  // fromReference says.
  DigitizeRemainingByTps(dataset, fromReference ? ref : nullptr, protocol, mode);
  return true;
}
