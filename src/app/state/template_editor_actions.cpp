/*
 * Keeps one constant table that ties editor actions to element kinds, and serves it either whole
 * as a span or one entry at a time by action. Both accessors refer to the table itself, so their
 * results stay valid for the whole run.
 */
#include "app/state/template_editor_actions.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

constexpr std::array<TTemplateEditorAction, 14> Editors{{
    {ActionId::ActionDigPoints, xrDigPoint, true},
    {ActionId::ActionSnakes, xrDigSnake, true},
    {ActionId::ActionDerPoints, xrDerPoint, true},
    {ActionId::ActionAreas, xrArea, false},
    {ActionId::ActionDrawing, xrDrawing, false},
    {ActionId::ActionVariables, xrVariable, true},
    {ActionId::ActionAnalyses, xrAnalysis, false},
    {ActionId::ActionProtocols, xrProtocol, false},
    {ActionId::ActionSupImps, xrSupImp, false},
    {ActionId::ActionOrientations, xrOrient, false},
    {ActionId::ActionVTORel, xrHardSoft, false},
    {ActionId::ActionViews, xrView, false},
    {ActionId::ActionPCAs, xrPCA, false},
    {ActionId::ActionSlidingGroups, xrSlidingGroup, false},
}};

}  // namespace

std::span<const TTemplateEditorAction> TemplateEditorActions()
{
  return Editors;
}

const TTemplateEditorAction& TemplateEditorAction(ActionId action)
{
  // A linear search by the action member; an action without a row throws, so callers holding an
  // arbitrary action must be ready for that.
  const auto found = std::ranges::find(Editors, action, &TTemplateEditorAction::action);
  if (found == Editors.end()) throw std::out_of_range("not a template editor action");
  return *found;
}
