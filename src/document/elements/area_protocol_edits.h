#pragma once

#include <optional>
#include <vector>

#include "document/elements/area_protocol.h"
#include "document/elements/element_list_edits.h"

class TEditedTemplate;

// The edits a user makes on the areas (d_ChangedArea) and the digitizing protocols
// (d_ChangedProtocol) of a template; each marks the template with the element's name.

// The points and curves that outline the area, in order.
void SetAreaMembers(TEditedTemplate& t, TArea& a, const TElementRefs& members);

// The protocol's points and curves: included, removed and moved as element_list_edits.h
// does with ordered references.
void IncludeProtocolPoints(TEditedTemplate& t, TXRProtocol& p, const TElementRefs& candidates,
                           int beforeRow);
void RemoveProtocolPoints(TEditedTemplate& t, TXRProtocol& p, const std::vector<int>& rows);
void MoveProtocolPoints(TEditedTemplate& t, TXRProtocol& p, const std::vector<int>& rows,
                        int target);
// How digitizing goes on: to the next point by itself, with a beep, and the error margin
// (nothing: kept as it was).
void SetProtocolAdvance(TEditedTemplate& t, TXRProtocol& p, bool autoAdvance, bool beep,
                        std::optional<double> errorMargin);
