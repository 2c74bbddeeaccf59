/*
 * Applies list edits to analyses and views, then marks the template with the kind of change and
 * the element's name. Analysis edits change rows within one of two lists; view edits replace a
 * whole list.
 */
#include "document/analysis/analysis_edits.h"

#include "document/elements/edited_template.h"

namespace {

// Returns a reference into the analysis, so the helpers change its list in place.
TElementRefs& ListOf(TXRAnalysis& a, TAnalysisList list)
{
  return list == TAnalysisList::Variables ? a.points : a.anGraphics;
}

}  // namespace

void IncludeInAnalysis(TEditedTemplate& t, TXRAnalysis& a, TAnalysisList list,
                       const TElementRefs& candidates, int beforeRow)
{
  IncludeRefs(ListOf(a, list), candidates, beforeRow);
  t.MarkEdited(d_ChangedAnalysis, a.name);
}

void RemoveFromAnalysis(TEditedTemplate& t, TXRAnalysis& a, TAnalysisList list,
                        const std::vector<int>& rows)
{
  RemoveRefRows(ListOf(a, list), rows);
  t.MarkEdited(d_ChangedAnalysis, a.name);
}

void MoveInAnalysis(TEditedTemplate& t, TXRAnalysis& a, TAnalysisList list,
                    const std::vector<int>& rows, int target)
{
  MoveRefRows(ListOf(a, list), rows, target);
  t.MarkEdited(d_ChangedAnalysis, a.name);
}

void SetViewDrawings(TEditedTemplate& t, TXRView& v, const TElementRefs& drawings)
{
  // A view keeps its drawings in points, whereas an analysis keeps its variables there.
  v.points = drawings;
  t.MarkEdited(d_ChangedView, v.name);
}

void SetViewVariables(TEditedTemplate& t, TXRView& v, const TElementRefs& variables)
{
  v.viewVars = variables;
  t.MarkEdited(d_ChangedView, v.name);
}
