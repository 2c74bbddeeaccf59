/*
 * Creates the editor form for an element kind and returns the link through which the template
 * drives it. NewForm picks the form class; NewTemplateEditorWindow wraps the form in a
 * TTemplateFormLink and binds the two to each other. The caller owns the link while the form
 * belongs to its owner widget, so either may go first: calls on a link without its form do nothing
 * or answer null, and a link that goes first unbinds its form.
 */
#include "ui/editors/editor_factory.h"

#include <QPointer>

#include "document/elements/template_editor.h"
#include "ui/editors/base/template_form.h"
#include "ui/editors/drawings/drawing_form.h"
#include "ui/editors/lists/analyses_form.h"
#include "ui/editors/lists/protocols_form.h"
#include "ui/editors/points/der_points_form.h"
#include "ui/editors/points/dig_points_form.h"
#include "ui/editors/points/dig_snakes_form.h"
#include "ui/editors/relations/areas_views_forms.h"
#include "ui/editors/relations/hard_soft_form.h"
#include "ui/editors/relations/orient_form.h"
#include "ui/editors/relations/pcas_form.h"
#include "ui/editors/relations/sliding_group_form.h"
#include "ui/editors/relations/supimps_form.h"
#include "ui/editors/variables/variables_form.h"

namespace {

// The template's side of an editor window. The window may go first (its owner is
// destroyed); the link then answers as an empty editor.
class TTemplateFormLink : public TTemplateEditor {
public:
  TTemplateFormLink(TTemplateForm* form, TElementType kind) : form_(form), kind_(kind) {}
  ~TTemplateFormLink() override
  {
    // Bind gave the form a bare pointer to this link, so the form has to hear of the link's end
    // while it still exists.
    if (form_) form_->Unbind();
  }
  // Answered from the link's own copy, so it holds even after the form is gone.
  TElementType Kind() const override { return kind_; }
  void ShowEditor(bool visible) override
  {
    if (!form_) return;
    if (!visible) {
      form_->hide();
      return;
    }
    // On a window that is already visible show changes nothing; raise brings it to the top and
    // activateWindow asks for the keyboard focus.
    form_->show();
    form_->raise();
    form_->activateWindow();
  }
  TXRayElement* CurrentElement() const override
  {
    return form_ ? form_->CurrentElement() : nullptr;
  }
  void ShowAuxCoordinates(double X, double Y, double Z) override
  {
    if (form_) form_->ShowAuxCoordinates(X, Y, Z);
  }
  void AddCurvePoint(double X, double Y, double Z) override
  {
    if (form_) form_->AddCurvePoint(X, Y, Z);
  }
  void SaveToUndo() override
  {
    if (form_) form_->SaveToUndo();
  }
  void SetAnchorPtOffset(int32_t dx, int32_t dy) override
  {
    if (form_) form_->SetAnchorPtOffset(dx, dy);
  }

private:
  // Qt sets this to null when the form is destroyed, which the tests of form_ above rely on.
  QPointer<TTemplateForm> form_;
  TElementType kind_;
};

// The editor class of a kind; null for kinds without one yet.
TTemplateForm* NewForm(TElementType aKind, QWidget* owner)
{
  // A new editor class needs its case here; a kind that falls to the default gets a null editor
  // from NewTemplateEditorWindow.
  switch (aKind) {
    case xrDigPoint: return CreateForm<TDigPointsForm>(owner);
    case xrDerPoint: return CreateForm<TDerPointsForm>(owner);
    case xrVariable: return CreateForm<TVariablesForm>(owner);
    case xrOrient: return CreateForm<TOrientForm>(owner);
    case xrSupImp: return CreateForm<TSupimpsForm>(owner);
    case xrHardSoft: return CreateForm<THardSoftForm>(owner);
    case xrSlidingGroup: return CreateForm<TSlidingGroupForm>(owner);
    case xrPCA: return CreateForm<TPCAsForm>(owner);
    case xrArea: return CreateForm<TAreasForm>(owner);
    case xrView: return CreateForm<TViewsForm>(owner);
    case xrDigSnake: return CreateForm<TDigSnakesForm>(owner);
    case xrDrawing: return CreateForm<TDrawingForm>(owner);
    case xrProtocol: return CreateForm<TProtocolsForm>(owner);
    case xrAnalysis: return CreateForm<TAnalysesForm>(owner);
    default: return nullptr;
  }
}

}  // namespace

std::unique_ptr<TTemplateEditor> NewTemplateEditorWindow(TXRayType& aType, TElementType aKind,
                                                         QWidget* owner)
{
  TTemplateForm* form = NewForm(aKind, owner);
  if (!form) return nullptr;
  auto link = std::make_unique<TTemplateFormLink>(form, aKind);
  // The link lives on the heap, so the address handed over here stays good when the unique_ptr
  // moves to the caller.
  form->Bind(aType, link.get());
  return link;
}
