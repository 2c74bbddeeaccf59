#pragma once
// The boolean commands of the partner menu: the selected mesh combined with the partner by
// union, difference or intersection, as one undo step.

#include <cstdint>

struct TMeshPartnerContext;
class TMeshSurface;

// "Boolean Union With..." (mode 0), "Boolean Difference With..." (1) and "Boolean
// Intersection With..." (2): the intersection settings dialog first (the command ends unless
// it is applied), then the undo step "Mesh Union", "Mesh Difference" or "Mesh Intersection",
// the boolean under the progress " Applying Boolean to Mesh... " (Stop puts the mesh back),
// and the topology check; an empty result is said on the console. A boolean that changes
// nothing (the meshes neither meet nor enclose one another, or they cannot be cut) keeps no
// undo step and says why. Nothing happens without a current patient or with the selected mesh
// as its own partner.
void MeshBooleanWith(const TMeshPartnerContext& context, TMeshSurface& partner, int32_t mode);
