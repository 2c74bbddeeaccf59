/*
 * Gives scripts one object through which they read and change a single main window. Its only data
 * is a reference to that window, so patients, selection and reference objects are looked up anew
 * at each call and none of the pointers it returns are kept. The method bodies are spread over
 * several sources by subject: general and mesh work, records, the display and mesh page, and
 * sliding. Refresh is the shared last step of many of them, and a script may also call it
 * directly.
 */
#pragma once

#include "script/wrappers/script_program.h"

// The class holds the form only by reference, so this declaration is enough and users of the
// header are spared the main form's own.
class TMainForm;

// The main window's answers to the script wrappers, installed by the main window at its
// creation; removes itself when it goes. Record commands run as their window commands do
// (long work under the long-operation runner, undo steps of meshes), without dialogs.
class TMainFormScriptProgram final : public TScriptProgram {
public:
  // The form is not owned and must outlive every call made through this object. Installing the
  // object as the script program is a separate step that the constructor does not take.
  explicit TMainFormScriptProgram(TMainForm& form) : form_(form) {}
  ~TMainFormScriptProgram() override;

  // Returns a copy, so a vector a script already holds does not show patients opened or closed
  // later.
  std::vector<TQXPatient*> Patients() override;
  TQXPatient* ActivePatient() override;
  TRadChild* ReferenceObject() override;
  TRadiograph* ReferenceDataset() override;
  std::string Caption() override;
  void SetCaption(const std::string& caption) override;
  bool Display3D() override;
  void SetDisplay3D(bool flag) override;
  void Refresh() override;
  // A zero-based index, an id and a name together pick the patient; null means that none was newly
  // opened.
  TQXPatient* LoadPatient(const std::string& fileName, int32_t index, const std::string& id,
                          const std::string& name, uint8_t ignored) override;
  TQXPatient* CreatePatient(const std::string& id, const std::string& name, const std::string& dob,
                            bool sex) override;
  void ClosePatient(TQXPatient* patient, bool askToSave) override;
  bool SavePatient(TQXPatient* patient, bool saveObjects, bool overwritePrompt) override;
  void SetSelected(TQXPatient* patient, TRadChild* record) override;
  void CloseRecord(TRadChild* record) override;
  void SetReference(TRadChild* record, bool flag) override;
  TMeshSurface* LoadMesh(TQXPatient* patient, const std::string& fileName) override;
  TRawVolume* LoadVolume(TQXPatient* patient, const std::string& fileName) override;
  std::array<int32_t, 4> WindowGeometry() override;
  void SetWindowGeometry(const std::array<int32_t, 4>& geometry) override;
  void Export3dImage(const std::string& fileName, bool transparency, int32_t width, int32_t height) override;
  bool Export2dImage(const std::string& fileName, int32_t mode, double resolution) override;
  bool ClickAutoAlign() override;
  // False means that the timeline window is not showing and no keyframe was set.
  bool SetTimelineKeyframe(TRadChild* record, int32_t frame, int32_t attribute) override;
  // Makes the given patient the selected one, and this stays so even when null is returned because
  // no dataset was made.
  TRadiograph* CreateDataset(TQXPatient* patient, const std::string& templateName) override;
  TVolSlice* CreateSlice(TQXPatient* patient) override;
  TRadChild* DuplicateRecord(TRadChild* record) override;
  void RecordCommand(TRadChild* record, TScriptRecordCommand command, const vectord3& value) override;
  bool ImageColorize(TRawImage* image, const std::string& colorMap) override;
  void VolumeDenoise(TRawVolume* volume) override;
  void VolumeHistogramClip(TRawVolume* volume, double fraction, bool maximum) override;
  void VolumeRender(TRawVolume* volume, bool flag) override;
  // Unlike VolumeRender, this does not refresh the window's icons and menus.
  void VolumeRenderMode(TRawVolume* volume, int32_t mode) override;
  void SliceSetNormal(TVolSlice* slice, const vectord3& direction) override;
  void OrientateDataset(TRadiograph* dataset, const std::string& orientation) override;
  void DigitizeByWarping(TRadiograph* dataset, TRadiograph* reference, uint8_t mode) override;
  // One sliding step with one undo step, also when nothing moved; the result or the error
  // goes to the console (main_form_script_sliding.cpp).
  void SlideSemilandmarks(TRadiograph* aRad, TXRSlidingGroup* aSlidG, TRadiograph* theRef, TRadChild* theSurface,
                          int32_t optMinimize, double slidingStep) override;
  // Returns nothing even when the mesh is refused; a fault that prevents resampling is reported in
  // the console.
  void RemeshMesh(TMeshSurface* mesh, const TScriptRemesh& options) override;
  void VolumeAutoThreshold(TRawVolume* volume, int32_t classes) override;
  void ImageThreshold(TRawImage* image, int32_t level) override;
  void ImageInvert(TRawImage* image) override;
  void ComputeMeshCurvature(TMeshSurface* mesh, int32_t mode, const vectord3& direction, int32_t transformFunc,
                            double transformParam) override;
  // A null reference stands for the window's reference object. The call does nothing if that is
  // missing, is not a mesh or is the mesh itself.
  void AlignMeshBySpinImages(TMeshSurface* mesh, TMeshSurface* reference, const TVd3Array& directions) override;
  void AlignMeshToMesh(TMeshSurface* mesh, TMeshSurface* target, const TScriptMeshAlign& options) override;
  void ComputeMeshDistances(TMeshSurface* mesh, TMeshSurface* target) override;
  void ApplyDistanceToAttributes(TMeshSurface* mesh) override;
  void MeshSelectionDelete(TMeshSurface* mesh) override;
  void MeshSeparate(TMeshSurface* mesh) override;
  TMeshSurface* MeshFromSelection(TMeshSurface* mesh) override;
  // A dir, a thickness and a coarseness shape the new mesh. Null is returned for a mesh that
  // belongs to no patient.
  TMeshSurface* MeshOffsetSurface(TMeshSurface* mesh, int32_t dir, double thickness, int32_t coarseness) override;
  TVolSlice* MeshSliceAtSymmetry(TMeshSurface* mesh, TMeshSurface* other) override;
  void MeshSliceCut(TMeshSurface* mesh, TVolSlice* slice) override;
  void CopyToClipboard(const std::string& text) override;
  std::array<int32_t, 2> DisplaySize() override;
  std::string DefaultPatientFileName() override;
  std::string DefaultPatientFilePath() override;
  void UpdateRadAuxPages() override;
  void SuperimposeDatasets() override;
  bool VolumeDownsample(TRawVolume* volume) override;
  void MeshCommand(TMeshSurface* mesh, TScriptMeshCommand command, int32_t group) override;
  void MeshDisplay(TMeshSurface* mesh, TScriptMeshDisplay which, int32_t value) override;
  void ScaleRecord(TRadChild* record, double factor) override;

private:
  // Used by nearly every method but not by the destructor, which only looks at the installed
  // program.
  TMainForm& form_;
};
