#pragma once
// Console reports of the 3D drawing of a mesh. Each kind is posted once for the
// record (TMeshSurface::drawReports), not at every frame.

class TMeshSurface;

// Reads every pending OpenGL error; the first one met while the record has reported
// none is posted as an error naming the mesh.
void ReportMeshGLErrors(TMeshSurface& m);
// The mesh is not drawn because its draw arrays (graphics false) or its GPU buffer
// (graphics true) could not be allocated; posted once until the mesh draws again.
void ReportMeshNotDrawn(TMeshSurface& m, bool graphics);
// The mesh drew: a later allocation failure is reported again.
void ClearMeshNotDrawn(TMeshSurface& m);
