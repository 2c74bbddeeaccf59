#pragma once
// What the record wrappers of scripts ask of the program: the open patients and the
// main window's commands. The main window installs its answer at start; a script that
// reaches for the program before that stops with a run-time error.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/vector_types.h"

class TQXPatient;
class TRadChild;
class TRadiograph;
class TMeshSurface;
class TRawVolume;
class TRawImage;
class TVolSlice;
class TXRSlidingGroup;

// The Object menu's commands on one record, as their window commands do them (with their
// undo steps). The value: TranslateTo the position in stored units, RotateTo the Euler
// angles in radians, Mirror the axis in its first component; unused otherwise.
enum class TScriptRecordCommand {
  LookAt,
  FreezeTransform,
  ResetPosition,
  CenterToOrigin,
  AlignToAxes,
  AlignToReference,
  TranslateTo,
  RotateTo,
  Mirror,
};

// The mesh page's commands on one mesh, as their menu commands run them (each with its
// undo step): "Flip Normals" of a selection group (0: every triangle), "Repair Mesh",
// "Calculate" and "Smooth" of the normals, "Optimize Edges" (with Stop).
enum class TScriptMeshCommand {
  FlipNormals,
  Repair,
  CalculateNormals,
  SmoothNormals,
  OptimizeEdges,
};

// The mesh page's display switches on one mesh, as the page sets them: "Fill Mode" (1 to
// 5, any other 1), "Shading" (0 to 2, any other 0), "Transparent", "Show Normals" and
// "Show Isolines" (the value 0 or 1).
enum class TScriptMeshDisplay {
  FillMode,
  ShadeMode,
  Transparent,
  NormalsVisible,
  IsolinesVisible,
};

// The options of a remeshing run from a script.
struct TScriptRemesh {
  bool selectedOnly = true;
  bool keepBorders = true;
  int32_t iterations = 5;
  double edgeLength = 100;  // percent of the average edge length, or with absolute millimetres
  bool absolute = false;
};

// The settings of a rigid alignment from a script.
struct TScriptMeshAlign {
  bool selectionOnly = false;
  bool excludeOverhang = false;
  int32_t overlap = 100;  // percent of the matched pairs kept
  double threshold = 0;  // pairs farther apart (millimetres) are dropped; 0 keeps them
  int32_t matching = 0;
  int32_t pointSampling = 0;
  int32_t search = 0;
  int32_t iterations = 0;
};

class TScriptProgram {
public:
  virtual ~TScriptProgram() = default;

  // The open patients in slot order; the current patient; the reference object and dataset.
  virtual std::vector<TQXPatient*> Patients() = 0;
  virtual TQXPatient* ActivePatient() = 0;
  virtual TRadChild* ReferenceObject() = 0;
  virtual TRadiograph* ReferenceDataset() = 0;

  virtual std::string Caption() = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // The display page: true for the 3D page.
  virtual bool Display3D() = 0;
  virtual void SetDisplay3D(bool flag) = 0;
  // Icon area, actions and menus, display.
  virtual void Refresh() = 0;

  // Opens silently the first patient of a patients file at position `index` (counted
  // from 0) with that ID and name; the bits of `ignored` leave a test out (1 the position,
  // 2 the ID, 4 the name). The patient opened, or null.
  virtual TQXPatient* LoadPatient(const std::string& fileName, int32_t index, const std::string& id,
                                  const std::string& name, uint8_t ignored) = 0;
  // A new patient in the lowest free slot (dob "yyyy-mm-dd"); null when none is free.
  virtual TQXPatient* CreatePatient(const std::string& id, const std::string& name,
                                    const std::string& dob, bool sex) = 0;
  // Closes a patient, asking to save first when askToSave.
  virtual void ClosePatient(TQXPatient* patient, bool askToSave) = 0;
  // Saves a patient to its file; false when it was not written.
  virtual bool SavePatient(TQXPatient* patient, bool saveObjects, bool overwritePrompt) = 0;
  // Makes a patient and one of its records (or none) current.
  virtual void SetSelected(TQXPatient* patient, TRadChild* record) = 0;
  // Closes one record of its patient.
  virtual void CloseRecord(TRadChild* record) = 0;
  // Sets or clears the reference object or dataset.
  virtual void SetReference(TRadChild* record, bool flag) = 0;
  // A mesh or volume read from a file into the patient; null when nothing loaded.
  virtual TMeshSurface* LoadMesh(TQXPatient* patient, const std::string& fileName) = 0;
  virtual TRawVolume* LoadVolume(TQXPatient* patient, const std::string& fileName) = 0;

  // The main window's frame in screen pixels: left, top, width, height.
  virtual std::array<int32_t, 4> WindowGeometry() = 0;
  virtual void SetWindowGeometry(const std::array<int32_t, 4>& geometry) = 0;
  // Pictures of the displays without dialogs: the 3D view at width x height pixels (below
  // 1: the view's own), nothing on the 2D page; the 2D display's best fit (mode 0), visible
  // part (1) or whole area (2) at resolution dots per inch, false when nothing was written.
  virtual void Export3dImage(const std::string& fileName, bool transparency, int32_t width, int32_t height) = 0;
  virtual bool Export2dImage(const std::string& fileName, int32_t mode, double resolution) = 0;
  // Presses the Align button of the Align Meshes window; false when the window is not shown.
  virtual bool ClickAutoAlign() = 0;
  // Keys a record's channel at a frame counted from 0 (negative: the current frame); false
  // when the Timeline window is not shown.
  virtual bool SetTimelineKeyframe(TRadChild* record, int32_t frame, int32_t attribute) = 0;
  // A new dataset of the named template in the patient, made its current dataset; null
  // when the template could not be given.
  virtual TRadiograph* CreateDataset(TQXPatient* patient, const std::string& templateName) = 0;
  // A new slice of the patient, selected.
  virtual TVolSlice* CreateSlice(TQXPatient* patient) = 0;
  // A copy of the record in its patient, not selected; null for kinds that are not copied.
  virtual TRadChild* DuplicateRecord(TRadChild* record) = 0;
  virtual void RecordCommand(TRadChild* record, TScriptRecordCommand command, const vectord3& value) = 0;
  // A built-in colour map ("0" to "75") or a ".lut" file on the image, with an undo step;
  // false, changing nothing, when neither gives a map.
  virtual bool ImageColorize(TRawImage* image, const std::string& colorMap) = 0;
  // Non-local-means de-noising slice by slice under the long-operation runner with Stop.
  virtual void VolumeDenoise(TRawVolume* volume) = 0;
  // The display window's upper (or lower) end where that fraction of the voxels lies beyond.
  virtual void VolumeHistogramClip(TRawVolume* volume, double fraction, bool maximum) = 0;
  // Switches the volume's rendering on or off.
  virtual void VolumeRender(TRawVolume* volume, bool flag) = 0;
  // Sets the volume's rendering mode (0 iso .. 3 x-ray, other numbers clamped to that).
  virtual void VolumeRenderMode(TRawVolume* volume, int32_t mode) = 0;
  // Turns the slice about its origin so that its normal becomes direction, as one undoable
  // movement; nothing for a zero direction.
  virtual void SliceSetNormal(TVolSlice* slice, const vectord3& direction) = 0;
  // Applies the template's orientation of that name (empty: its last one) to the dataset,
  // silently; problems go to the console.
  virtual void OrientateDataset(TRadiograph* dataset, const std::string& orientation) = 0;
  // Places the dataset's missing coordinates by thin-plate-spline warping from the
  // reference dataset (null: the template's defaults) in the given mode.
  virtual void DigitizeByWarping(TRadiograph* dataset, TRadiograph* reference, uint8_t mode) = 0;
  // One sliding step of the group's semilandmarks (TMainForm::SlideSemilandmarks):
  // minimize 0 the bending energy, 1 the Procrustes distance, against reference (null:
  // the reference dataset, else the template) on surface (null: the reference object).
  virtual void SlideSemilandmarks(TRadiograph* dataset, TXRSlidingGroup* group, TRadiograph* reference,
                                  TRadChild* surface, int32_t minimize, double step) = 0;

  // Record commands, each with the undo step and progress of its window command.
  virtual void RemeshMesh(TMeshSurface* mesh, const TScriptRemesh& options) = 0;
  virtual void VolumeAutoThreshold(TRawVolume* volume, int32_t classes) = 0;
  virtual void ImageThreshold(TRawImage* image, int32_t level) = 0;
  virtual void ImageInvert(TRawImage* image) = 0;
  // The curvature quantity of mode, weighted by the direction (zero: none) and transformed,
  // into the vertex attributes, with an undo step and Stop; Stop leaves the mesh unchanged.
  virtual void ComputeMeshCurvature(TMeshSurface* mesh, int32_t mode, const vectord3& direction,
                                    int32_t transformFunc, double transformParam) = 0;
  // Moves mesh onto reference (null: the reference object when it is a mesh) by matching
  // spin images seen from these directions, as one undoable movement. Nothing when there
  // is no other mesh to match or no direction.
  virtual void AlignMeshBySpinImages(TMeshSurface* mesh, TMeshSurface* reference, const TVd3Array& directions) = 0;
  // The Align Meshes window's rigid alignment of mesh onto target (null: the reference
  // object when it is a mesh), its distances from mesh to target with the window's
  // options, and the last distances into mesh's attributes (nothing when they were
  // computed on another mesh).
  virtual void AlignMeshToMesh(TMeshSurface* mesh, TMeshSurface* target, const TScriptMeshAlign& options) = 0;
  virtual void ComputeMeshDistances(TMeshSurface* mesh, TMeshSurface* target) = 0;
  virtual void ApplyDistanceToAttributes(TMeshSurface* mesh) = 0;
  // The mesh commands of the main window on this mesh, as their menu commands run them
  // without dialogs: deleting the active selection group (one undo step), one new mesh per
  // connected part, a new mesh of the active selection group, the offset (dir 1) or inset
  // surface at thickness stored units as a new mesh, the slice at the plane of symmetry
  // of two meshes, and the cut by a slice's plane (the mesh keeps the side its normal
  // points into, nothing is added). The made record, or null.
  virtual void MeshSelectionDelete(TMeshSurface* mesh) = 0;
  virtual void MeshSeparate(TMeshSurface* mesh) = 0;
  virtual TMeshSurface* MeshFromSelection(TMeshSurface* mesh) = 0;
  virtual TMeshSurface* MeshOffsetSurface(TMeshSurface* mesh, int32_t dir, double thickness, int32_t coarseness) = 0;
  virtual TVolSlice* MeshSliceAtSymmetry(TMeshSurface* mesh, TMeshSurface* other) = 0;
  virtual void MeshSliceCut(TMeshSurface* mesh, TVolSlice* slice) = 0;
  virtual void CopyToClipboard(const std::string& text) = 0;

  // The size in pixels of the visible display: the 3D view on the 3D page, else the 2D
  // picture.
  virtual std::array<int32_t, 2> DisplaySize() = 0;
  // The default patient file's name and folder.
  virtual std::string DefaultPatientFileName() = 0;
  virtual std::string DefaultPatientFilePath() = 0;
  // The side panel's page of the selected record filled again (after a mesh's holes or
  // triangles changed).
  virtual void UpdateRadAuxPages() = 0;
  // "Superimpose on Current": the other visible datasets on the current dataset by the
  // superimposition chosen in the dataset tool bar.
  virtual void SuperimposeDatasets() = 0;
  // "1/2 Size" of the volume without the confirmation; false when it was not halved.
  virtual bool VolumeDownsample(TRawVolume* volume) = 0;
  // group is the selection group of FlipNormals, unused otherwise.
  virtual void MeshCommand(TMeshSurface* mesh, TScriptMeshCommand command, int32_t group) = 0;
  // One of the mesh page's display switches on this mesh; redraws when the mesh is shown.
  virtual void MeshDisplay(TMeshSurface* mesh, TScriptMeshDisplay which, int32_t value) = 0;
  // Scales the record by factor equally along x, y and z about its centre, as one
  // undoable movement.
  virtual void ScaleRecord(TRadChild* record, double factor) = 0;
};

// The installed program; raises EScriptError when none is installed.
TScriptProgram& ScriptProgram();
// Installs the program (null removes it); the installer keeps it alive while installed.
void InstallScriptProgram(TScriptProgram* program);
TScriptProgram* InstalledScriptProgram();
