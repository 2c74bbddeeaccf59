/*
 * Manages the editor windows of a template, one slot per element type, and routes digitized
 * coordinates to the editor used last. OpenDefiningDlg fills a slot, ClosedDefiningDlg empties it,
 * and SetActiveTypeDlg keeps the two plain pointers that DigitizePoint and CurveCurrentlyActive
 * rely on. Those pointers do not own the editors, so they must be cleared before a slot is.
 */
#include <cmath>

#include "document/derived/der_point.h"
#include "document/elements/template_editor.h"
#include "document/elements/tracing_windows.h"
#include "document/measure/variable.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "math/geometry/matrix_ops.h"

namespace {

// The order in which editor windows are shown and hidden with the template.
constexpr TElementType kShowOrder[] = {xrDigPoint, xrDerPoint, xrArea,   xrDrawing,     xrVariable,
                                       xrAnalysis, xrProtocol, xrSupImp, xrOrient,      xrHardSoft,
                                       xrView,     xrDigSnake, xrPCA,    xrSlidingGroup};

// Runs a step and swallows any std::exception, so DigitizePoint still reaches its final bounding
// update. Changes made before the exception stay in place.
template <class F>
void Quietly(F step)
{
  try {
    step();
  } catch (const std::exception&) {}
}

}  // namespace

TTemplateEditor* TXRayType::Editor(TElementType aElemType) const
{
  // HasList guards the array index, so a type without a list gives null instead of a read outside
  // editors_.
  return HasList(aElemType) ? editors_[aElemType].get() : nullptr;
}

void TXRayType::OpenDefiningDlg(TElementType aElemType)
{
  if (!HasList(aElemType)) return;
  auto& slot = editors_[aElemType];
  // An editor is created on first use and then reused. If the factory returns null, the slot stays
  // empty and the next call tries again.
  if (!slot) slot = TemplateEditorFactory().NewTemplateEditor(*this, aElemType);
  if (slot) slot->ShowEditor(true);
}

void TXRayType::ClosedDefiningDlg(TElementType aElemType)
{
  if (!HasList(aElemType)) return;
  TTemplateEditor* closing = editors_[aElemType].get();
  if (theActiveTypeDlg == closing) theActiveTypeDlg = nullptr;
  if (theLastActiveDlg == closing) theLastActiveDlg = nullptr;
  // The slot is emptied before the check below, so the closing editor does not count as open.
  // Closing the xrDigPoint editor while the xrVariable one is open leaves Digitizing on.
  editors_[aElemType].reset();
  const TElementType digitizing[] = {xrDigPoint, xrDigSnake, xrDerPoint, xrVariable};
  bool anyOpen = false;
  for (TElementType k : digitizing) anyOpen = anyOpen || editors_[k];
  const bool wasDigitizingKind = aElemType == xrDigPoint || aElemType == xrDigSnake ||
                                 aElemType == xrDerPoint || aElemType == xrVariable;
  if (wasDigitizingKind && !anyOpen) Digitizing = false;
}

void TXRayType::SetActiveTypeDlg(TTemplateEditor* aForm)
{
  theActiveTypeDlg = aForm;
  // Null clears only the active editor; the last one is remembered, so digitizing still has a
  // target after the focus leaves it.
  if (aForm) theLastActiveDlg = aForm;
  MainServices().UpdateActionsAndMenus();
}

void TXRayType::ShowEditors(bool visible)
{
  for (TElementType k : kShowOrder) {
    if (editors_[k]) editors_[k]->ShowEditor(visible);
    // The alignment window takes its turn right after the curve editor's slot, even when that slot
    // is empty.
    if (k == xrDigSnake && Aligning) TracingAlignment().ShowAlignTracingWindow(*this, visible);
  }
}

void TXRayType::Activate()
{
  ShowEditors(true);
}

void TXRayType::Deactivate()
{
  ShowEditors(false);
}

TDigSnake* TXRayType::CurveCurrentlyActive()
{
  if (!theLastActiveDlg || theLastActiveDlg->Kind() != xrDigSnake) return nullptr;
  return dynamic_cast<TDigSnake*>(theLastActiveDlg->CurrentElement());
}

void TXRayType::DigitizePoint(double X, double Y, double Z, TRadChild* aChild)
{
  TTemplateEditor* w = theLastActiveDlg;
  // With no last editor the kind is xrNone, so no branch runs and only the bounding coordinates
  // are recalculated.
  const TElementType kind = w ? w->Kind() : xrNone;
  if (kind == xrDigPoint)
    Quietly([&] {
      auto* p = dynamic_cast<TDigPoint*>(w->CurrentElement());
      if (!p) return;
      p->SetXYZ(X, Y, Z);
      if (p->GetKind() == dk_Preset) w->ShowAuxCoordinates(X, Y, Z);
      if (p->RequiresObject()) {
        p->refObject = aChild;
        if (aChild) {
          // The inverse matrix takes the point into the child's own coordinates; the fourth
          // component 1 makes the translation count. For a child shifted by 10 along x, X = 12 is
          // shown as 2.
          const TVector4d o =
              MatrixProjectVector4D({X, Y, Z, 1}, MatrixInverse4x4D(aChild->theMatrix));
          w->ShowAuxCoordinates(o[0], o[1], o[2]);
        }
      }
      SetDirty(true, d_XRay_TypeDigitizedPt, "");
      ResetDerPoints();
      ResetVariables();
    });
  if (kind == xrDerPoint)
    Quietly([&] {
      auto* d = dynamic_cast<TDerPoint*>(w->CurrentElement());
      // Only fixed derived points take digitized coordinates; other kinds return before anything
      // is marked dirty.
      if (!d || d->GetKind() != ek_Fixed) return;
      d->aux1 = X;
      d->aux2 = Y;
      d->aux3 = Z;
      w->ShowAuxCoordinates(X, Y, Z);
      SetDirty(true, d_XRay_TypeDigitizedFixedPt, "");
      ResetDerPoints();
      ResetVariables();
    });
  if (kind == xrDigSnake)
    Quietly([&] {
      w->AddCurvePoint(X, Y, Z);
      SetDirty(true, d_XRay_TypeDigitizedPt, "");
      ResetDerPoints();
      ResetVariables();
    });
  if (kind == xrVariable)
    Quietly([&] {
      auto* v = dynamic_cast<TXRVariable*>(w->CurrentElement());
      if (!v) return;
      // Without a valid anchor these stay 0, so the offset is then the rounded position itself.
      int32_t ax = 0, ay = 0;
      if (v->anchor && v->anchor->GetValid()) {
        ax = int32_t(std::nearbyint(v->anchor->GetX()));
        ay = int32_t(std::nearbyint(v->anchor->GetY()));
      }
      // Both positions are rounded before subtracting: X = 12.6 with the anchor at 10.4 gives 13 -
      // 10 = 3, not the rounded difference 2.
      w->SetAnchorPtOffset(int32_t(std::nearbyint(X)) - ax, int32_t(std::nearbyint(Y)) - ay);
      SetDirty(true, d_ChangedVar, v->name);
      ResetVariables();
    });
  CalculateBoundingCoords();
}
