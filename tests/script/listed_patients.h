/*
 * Answers the calls of the script wrappers from a plain list of patients and keeps some of what it
 * is handed for a test to look at. A test fills open, installs the object with
 * InstallScriptProgram, runs a script and then reads the records or the stored arguments. Apart
 * from closing patients or records and setting a mesh's display, the overrides leave the records
 * alone and return fixed values. The stored lists grow over the object's life, so a test that runs
 * several scripts finds the entries of all of them.
 */
#pragma once
// A script program that only lists the open patients and closes what it is told: the
// wrappers' tests run over real records without the main window.

#include <algorithm>
#include <memory>
#include <vector>

#include "document/patient/patient.h"
#include "mesh/model/mesh_surface.h"
#include "script/wrappers/script_program.h"

class ListedPatients final : public TScriptProgram {
public:
  // Owns the patients; everything else here hands out plain pointers to them, which end with the
  // entry. Growth of the vector moves the owners, not the patients, so those pointers stay valid.
  std::vector<std::unique_ptr<TQXPatient>> open;
  // Set by the test and not owned. Closing a patient or record does not reset either pointer, so
  // clear them before what they point to goes away.
  TRadChild* referenceObject = nullptr;
  TRadiograph* referenceDataset = nullptr;

  std::vector<TQXPatient*> Patients() override
  {
    // A new list on each call, in the order of open, so patients[0] in a script is open[0]. It
    // does not follow later closings.
    std::vector<TQXPatient*> list;
    for (const auto& p : open) list.push_back(p.get());
    return list;
  }
  // The first entry counts as active; once it is closed the next one takes its place, and with
  // none left the answer is null.
  TQXPatient* ActivePatient() override { return open.empty() ? nullptr : open[0].get(); }
  TRadChild* ReferenceObject() override { return referenceObject; }
  TRadiograph* ReferenceDataset() override { return referenceDataset; }
  std::string Caption() override { return "Morvane"; }
  // Setters like this one drop their value, so the caption, the 3D switch and the window geometry
  // read the same after a script has set them.
  void SetCaption(const std::string&) override {}
  bool Display3D() override { return false; }
  void SetDisplay3D(bool) override {}
  void Refresh() override {}
  // Neither loading nor creating adds a patient here; a test puts its own into open beforehand.
  TQXPatient* LoadPatient(const std::string&, int32_t, const std::string&, const std::string&, uint8_t) override
  {
    return nullptr;
  }
  TQXPatient* CreatePatient(const std::string&, const std::string&, const std::string&, bool) override
  {
    return nullptr;
  }
  void ClosePatient(TQXPatient* patient, bool) override
  {
    // Compares addresses and destroys the match. A patient that is not in the list leaves it
    // unchanged.
    std::erase_if(open, [patient](const auto& p) { return p.get() == patient; });
  }
  // Reports success without writing anything, so a script that checks the result carries on.
  bool SavePatient(TQXPatient*, bool, bool) override { return true; }
  void SetSelected(TQXPatient*, TRadChild*) override {}
  // Goes through the parent, so the patient's Children shrink as well. Both the record and its
  // parent have to exist.
  void CloseRecord(TRadChild* record) override { record->parent->DeleteChildbyRef(record); }
  void SetReference(TRadChild*, bool) override {}
  TMeshSurface* LoadMesh(TQXPatient*, const std::string&) override { return nullptr; }
  TRawVolume* LoadVolume(TQXPatient*, const std::string&) override { return nullptr; }
  std::array<int32_t, 4> WindowGeometry() override { return {0, 0, 800, 600}; }
  void SetWindowGeometry(const std::array<int32_t, 4>&) override {}
  void Export3dImage(const std::string&, bool, int32_t, int32_t) override {}
  bool Export2dImage(const std::string&, int32_t, double) override { return false; }
  bool ClickAutoAlign() override { return false; }
  bool SetTimelineKeyframe(TRadChild*, int32_t, int32_t) override { return false; }
  TRadiograph* CreateDataset(TQXPatient*, const std::string&) override { return nullptr; }
  TVolSlice* CreateSlice(TQXPatient*) override { return nullptr; }
  TRadChild* DuplicateRecord(TRadChild*) override { return nullptr; }
  void RecordCommand(TRadChild*, TScriptRecordCommand, const vectord3&) override {}
  bool ImageColorize(TRawImage*, const std::string&) override { return false; }
  void VolumeDenoise(TRawVolume*) override {}
  void VolumeHistogramClip(TRawVolume*, double, bool) override {}
  void VolumeRender(TRawVolume*, bool) override {}
  void VolumeRenderMode(TRawVolume*, int32_t) override {}
  void SliceSetNormal(TVolSlice*, const vectord3&) override {}
  void OrientateDataset(TRadiograph*, const std::string&) override {}
  void DigitizeByWarping(TRadiograph*, TRadiograph*, uint8_t) override {}
  void SlideSemilandmarks(TRadiograph*, TXRSlidingGroup*, TRadiograph*, TRadChild*, int32_t, double) override {}
  void RemeshMesh(TMeshSurface*, const TScriptRemesh& options) override
  {
    // Stores a copy, since the reference need not outlive the call. Entries are in call order and
    // the mesh is not remeshed.
    remeshes.push_back(options);
  }
  // The options each remesh was handed.
  std::vector<TScriptRemesh> remeshes;
  void VolumeAutoThreshold(TRawVolume*, int32_t) override {}
  void ImageThreshold(TRawImage*, int32_t) override {}
  void ImageInvert(TRawImage*) override {}
  void ComputeMeshCurvature(TMeshSurface*, int32_t, const vectord3&, int32_t, double) override {}
  void AlignMeshBySpinImages(TMeshSurface*, TMeshSurface* target, const TVd3Array&) override
  {
    // Both aligners append to the same list, which keeps their common order but not which of them
    // was called. A null target is stored too, so the count equals the number of calls.
    alignTargets.push_back(target);
  }
  void AlignMeshToMesh(TMeshSurface*, TMeshSurface* target, const TScriptMeshAlign&) override
  {
    alignTargets.push_back(target);
  }
  // The targets the aligners were handed, null for none.
  std::vector<TMeshSurface*> alignTargets;
  void ComputeMeshDistances(TMeshSurface*, TMeshSurface*) override {}
  void ApplyDistanceToAttributes(TMeshSurface*) override {}
  void MeshSelectionDelete(TMeshSurface*) override {}
  void MeshSeparate(TMeshSurface*) override {}
  TMeshSurface* MeshFromSelection(TMeshSurface*) override { return nullptr; }
  TMeshSurface* MeshOffsetSurface(TMeshSurface*, int32_t, double, int32_t) override { return nullptr; }
  TVolSlice* MeshSliceAtSymmetry(TMeshSurface*, TMeshSurface*) override { return nullptr; }
  void MeshSliceCut(TMeshSurface*, TVolSlice*) override {}
  // Keeps only the latest text, and the system clipboard is not touched.
  void CopyToClipboard(const std::string& text) override { clipboard = text; }
  std::string clipboard;
  std::array<int32_t, 2> DisplaySize() override { return {0, 0}; }
  std::string DefaultPatientFileName() override { return ""; }
  std::string DefaultPatientFilePath() override { return ""; }
  void UpdateRadAuxPages() override {}
  void SuperimposeDatasets() override {}
  bool VolumeDownsample(TRawVolume*) override { return false; }
  void MeshCommand(TMeshSurface*, TScriptMeshCommand, int32_t) override {}
  // The switches as stored, without the page's clamps.
  void MeshDisplay(TMeshSurface* mesh, TScriptMeshDisplay which, int32_t value) override
  {
    // The two modes pass the number on as it is, while the other switches take any value but 0 as
    // on. There is no default branch: a switch without a case leaves the mesh as it was.
    switch (which) {
      case TScriptMeshDisplay::FillMode: mesh->SetFillMode(value); break;
      case TScriptMeshDisplay::ShadeMode: mesh->SetShadingMode(value); break;
      // On means half opaque: 1 gives 0.5, and 0 gives full opacity again, whatever it was before.
      case TScriptMeshDisplay::Transparent: mesh->SetOpacity(value ? 0.5 : 1); break;
      case TScriptMeshDisplay::NormalsVisible: mesh->showNormals = value != 0; break;
      case TScriptMeshDisplay::IsolinesVisible: mesh->showIsolines = value != 0; break;
    }
  }
  void ScaleRecord(TRadChild*, double) override {}
};
