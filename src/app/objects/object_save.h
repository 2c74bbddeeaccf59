#pragma once

#include <string>

class QWidget;
class TFileQuestions;
class TMeshSurface;
class TPointCloud;
class TRadChild;
class TRawVolume;
class TSoftBody;

// The save dialog's offers: meshes by writer, volumes as NIfTI-1 or Analyze 7.5, point
// clouds as OBJ, soft bodies in the format of their elements (an empty body either).
extern const char* const MeshSaveFilter;
extern const char* const VolumeSaveFilter;
extern const char* const CloudSaveFilter;
extern const char* const SoftBodySaveFilter;
extern const char* const TetraBodySaveFilter;
extern const char* const HexaBodySaveFilter;

// A record's file was written: it is clean, and when the file is a new one the record
// links to it and the patient has a link to store.
void MarkLinkedObjectSaved(TRadChild& record, const std::string& chosen);

// Saves the mesh to a file the user chooses, the writer picked by its extension (any
// case: .stl, .obj, .ply, .sur) and asked its options in its dialog over owner. A file
// that could not be written is told on the console and leaves the record as it was.
// True when written.
bool SaveLinkedMesh(TMeshSurface& mesh, TFileQuestions& ask, QWidget* owner);

// Saves the volume as a NIfTI-1 file (".nii" or ".nii.gz") or an Analyze 7.5 pair
// (".hdr" with ".img") the user chooses; a failure is told in a message box and leaves
// the record as it was. True when written.
bool SaveLinkedVolume(TRawVolume& volume, TFileQuestions& ask);

// Saves the point cloud as OBJ to a file the user chooses, normals and vertex colours as
// the options dialog over owner says; a cloud drawn with sphere markers is written as a
// mesh of spheres only after the user agrees. A name that does not end in ".obj" writes
// nothing. A file not written is told on the console and leaves the record as it was.
// True when written.
bool SaveLinkedCloud(TPointCloud& cloud, TFileQuestions& ask, QWidget* owner);

// Saves the soft body to a file the user chooses, as tetrahedra (".tet") or hexahedra
// (".hex") by its extension, the dialog offering the format of the body's elements; another
// extension writes nothing. The file is written whole or not at all, and a failure (also a
// format that cannot hold the body's elements) is told in a message box with its reason.
// True when written.
bool SaveLinkedSoftBody(TSoftBody& body, TFileQuestions& ask);
