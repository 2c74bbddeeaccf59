#pragma once

class TCommandContext;
class TCommandRegistry;
class TMeshSurface;
class TQXPatient;
class TVolSlice;

// "Crop / Slice Mesh": the three crops of the selected mesh to its clip box (one undo step
// "Cropping" each) and "Slice", which splits the mesh by the plane of the slice it is
// attached to into itself and a new copy, each keeping one side. "Cut the Mesh" cuts the
// selected mesh along its cut line (one undo step "Cut").
void RegisterMeshCropCommands(TCommandRegistry& commands, TCommandContext& window);
// "Slice" by the plane of a given slice: the mesh keeps one side, a new copy in patient
// the other (one undo step "Slice" of the mesh).
void SliceMeshByPlane(TCommandContext& window, TQXPatient& patient, TMeshSurface& mesh, const TVolSlice& slice);
// The script's slice: the given mesh alone keeps the side the slice plane's normal points
// into, no object is added (one undo step "Slice" of the mesh). Nothing without a mesh
// or a slice.
void MeshSlice(TCommandContext& window, TMeshSurface* aMesh, const TVolSlice* aSlice);
