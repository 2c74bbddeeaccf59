/*
 * Applies a user's edits to areas and protocols and then marks the template as edited. Each
 * function changes the element first and then reports it by name, with one change code for areas
 * and another for protocols. The work on ordered lists is left to the shared reference-list
 * functions.
 */
#include "document/elements/area_protocol_edits.h"

#include "document/elements/edited_template.h"

namespace {

void ProtocolChanged(TEditedTemplate& t, const TXRProtocol& p)
{
  t.MarkEdited(d_ChangedProtocol, p.name);
}

}  // namespace

void SetAreaMembers(TEditedTemplate& t, TArea& a, const TElementRefs& members)
{
  // Replaces the whole list, so members missing from the new one are dropped.
  a.points = members;
  t.MarkEdited(d_ChangedArea, a.name);
}

void IncludeProtocolPoints(TEditedTemplate& t, TXRProtocol& p, const TElementRefs& candidates,
                           int beforeRow)
{
  IncludeRefs(p.points, candidates, beforeRow);
  ProtocolChanged(t, p);
}

void RemoveProtocolPoints(TEditedTemplate& t, TXRProtocol& p, const std::vector<int>& rows)
{
  RemoveRefRows(p.points, rows);
  ProtocolChanged(t, p);
}

void MoveProtocolPoints(TEditedTemplate& t, TXRProtocol& p, const std::vector<int>& rows,
                        int target)
{
  MoveRefRows(p.points, rows, target);
  ProtocolChanged(t, p);
}

void SetProtocolAdvance(TEditedTemplate& t, TXRProtocol& p, bool autoAdvance, bool beep,
                        std::optional<double> errorMargin)
{
  p.AutoAdvance = autoAdvance;
  p.Beep = beep;
  // An empty optional must not be read, and it differs from 0, which would be stored as the new
  // margin.
  if (errorMargin) p.ErrorMargin = *errorMargin;
  ProtocolChanged(t, p);
}
