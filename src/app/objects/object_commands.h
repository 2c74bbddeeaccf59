#pragma once

#include <functional>
#include <string>

class TCommandContext;
class TCommandRegistry;
class TOpenPatients;
class TQXPatient;
class TRadChild;

// Commands on one record of a patient whatever its kind. Each leaves the refresh of the
// window to the caller.

// The name of a copy of a record named sourceName: "<name> - Copy", or the first of
// "<name> - Copy (1)", "(2)" ... that no record of the patient but `except` carries.
std::string DuplicateName(const TQXPatient& patient, const std::string& sourceName,
                          const TRadChild* except);

// A copy of a mesh, an image or a slice (the copy has the slice's attached records
// attached too), added to the record's own patient under a name of its own, or of a
// dataset (its name kept, " - Copy" after its comments); selected when setAsSelected; a
// new record, not linked to a file yet. Null for a null record and for the kinds that are
// not copied.
TRadChild* ObjectDuplicate(TOpenPatients& open, TRadChild* aChild, bool setAsSelected);

// Turns a mesh's principal axes of inertia (about its centroid) onto the world axes, the
// least onto x and the next onto y, its centroid to the origin: three undo steps.
// Nothing for a null record or another kind.
void ObjectAlignToAxes(TOpenPatients& open, TRadChild* aChild);
// The same onto the reference mesh's centroid and principal axes; nothing unless both are
// meshes and differ.
void ObjectAlignToRef(TOpenPatients& open, TRadChild* aChild);

// Moves the record so that the centre of its box comes to the origin, one undo step.
void ObjectCenterToOrigin(TOpenPatients& open, TRadChild* aChild);

// "Freeze Transform" of a mesh: an undo snapshot first (when memory is short, continue
// only if continueWithoutUndo says so), then the matrix is taken into the coordinates
// and the link marked changed. False when nothing was done (no mesh, or declined).
bool FreezeMeshTransform(TRadChild* aChild, const std::function<bool()>& continueWithoutUndo);

// The factor that makes the record as large as the reference by centroid size, volume
// or area (what = 0, 1, 2); 0 when either is no mesh or a size is not positive.
double ReferenceSizeFactor(const TRadChild& record, const TRadChild* reference, int what);

// Opening meshes, volumes (a file or a DICOM folder) and point clouds into the current
// patient (a new one when none is open), "Crop" of the selected point cloud, and
// "Duplicate", "Undo", "Freeze Transform", the alignments and "Object to Origin" of the
// selected record.
void RegisterObjectCommands(TCommandRegistry& commands, TCommandContext& window);
