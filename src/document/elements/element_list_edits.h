#pragma once

#include <vector>

class TXRayElement;

// The edits the list editors make on an element's ordered references (an analysis'
// variables or drawings, a protocol's points and curves, a drawing's points), apart from
// their windows. Rows are indices into the list; selections are given top to bottom.
using TElementRefs = std::vector<TXRayElement*>;

// Include: the candidates are taken from the last to the first; with exactly one row of
// the list selected (beforeRow >= 0) each goes in at that row, so that they end up in
// their own order just before it; otherwise each is appended, so that they end up in
// reverse order. Null candidates are passed over.
void IncludeRefs(TElementRefs& list, const TElementRefs& candidates, int beforeRow);
// Deletes the selected rows (out-of-range rows are passed over).
void RemoveRefRows(TElementRefs& list, const std::vector<int>& rows);
// Moves the selected rows just before the row `target` had (-1: to the end), keeping
// their order.
void MoveRefRows(TElementRefs& list, const std::vector<int>& rows, int target);

// A drawing's references, in groups of `roles` entries when its kind names roles (an
// entry may then be null until it is filled); roles 0 for kinds without roles.
// Including at dropRow (-1: no drop row): see the drawings editor. Null candidates are
// passed over.
void IncludeDrawingRefs(TElementRefs& list, int roles, const TElementRefs& candidates, int dropRow);
// Removes the selected rows: deleted without roles, emptied with roles; then trailing
// empty entries and, with roles, every group left wholly empty are dropped.
void RemoveDrawingRows(TElementRefs& list, int roles, const std::vector<int>& rows);
// Moves the selected rows to the row `target` (the number of rows: below the last one):
// without roles they are inserted there in order; with roles their entries are emptied
// and they replace the entries from target on.
void MoveDrawingRows(TElementRefs& list, int roles, const std::vector<int>& rows, int target);
