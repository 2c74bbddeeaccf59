#pragma once

#include <vector>

#include "document/analysis/xr_analysis.h"
#include "document/elements/element_list_edits.h"

class TEditedTemplate;

// The edits a user makes on the analyses (d_ChangedAnalysis) and views (d_ChangedView) of
// a template; each marks the template with the element's name.

// The two ordered lists of an analysis.
enum class TAnalysisList { Variables, Drawings };
// Included, removed and moved as element_list_edits.h does with ordered references.
void IncludeInAnalysis(TEditedTemplate& t, TXRAnalysis& a, TAnalysisList list,
                       const TElementRefs& candidates, int beforeRow);
void RemoveFromAnalysis(TEditedTemplate& t, TXRAnalysis& a, TAnalysisList list,
                        const std::vector<int>& rows);
void MoveInAnalysis(TEditedTemplate& t, TXRAnalysis& a, TAnalysisList list,
                    const std::vector<int>& rows, int target);

// The drawings and the variables a view shows.
void SetViewDrawings(TEditedTemplate& t, TXRView& v, const TElementRefs& drawings);
void SetViewVariables(TEditedTemplate& t, TXRView& v, const TElementRefs& variables);
