/*
 * Carries out script requests on patients, records, meshes, volumes and images by passing them to
 * the window's open-patients state or to command functions. Many methods end in Refresh, which
 * updates the icons, the menus and the drawing after the work is done, so its place at the end
 * matters. Longer mesh work first takes an undo snapshot, then runs under RunLongProcess with a
 * "Stop" button. New patients are recognised by comparing the patient list before and after an
 * open. The font and display options of the script editor are applied here as well.
 */
#include "app/shell/main_form_scripts.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QTabWidget>
#include <algorithm>

#include "app/commands/command_host.h"
#include "app/commands/image_commands.h"
#include "app/commands/patient_browser_rows.h"
#include "app/commands/patient_close.h"
#include "app/commands/patient_open.h"
#include "app/commands/patient_save.h"
#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/record_commands.h"
#include "app/objects/mesh_align_commands.h"
#include "app/objects/mesh_construct.h"
#include "app/objects/mesh_crop_commands.h"
#include "app/objects/mesh_from_selection.h"
#include "app/objects/mesh_hollow_commands.h"
#include "app/objects/mesh_open.h"
#include "app/objects/mesh_selection_commands.h"
#include "app/objects/mesh_undo_step.h"
#include "app/objects/object_create.h"
#include "app/objects/slice_commands.h"
#include "app/objects/volume_open.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "document/patient/patient_file.h"
#include "document/patient/rad_dirty.h"
#include "document/tracing/radiograph.h"
#include "framework/program/long_run.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "render/shapes2d/shape_canvas.h"
#include "ui/mesh/mesh_align_frm.h"
#include "ui/script/script_form.h"
#include "volume/record/raw_volume.h"

TMainFormScriptProgram::~TMainFormScriptProgram()
{
  // The slot is cleared only while it still holds this object, so a program installed later in its
  // place is not thrown out. Left uncleared, it would point at a destroyed object.
  if (InstalledScriptProgram() == this) InstallScriptProgram(nullptr);
}

std::vector<TQXPatient*> TMainFormScriptProgram::Patients()
{
  TOpenPatients& open = form_.OpenPatients();
  // The list is rebuilt before it is copied out; LoadPatient relies on this to see a patient that
  // has just been opened.
  open.RefreshPatientsList();
  return open.PatientsList;
}

TQXPatient* TMainFormScriptProgram::ActivePatient() { return form_.OpenPatients().CurrentPatient; }
TRadChild* TMainFormScriptProgram::ReferenceObject() { return form_.OpenPatients().ReferenceObject; }
TRadiograph* TMainFormScriptProgram::ReferenceDataset() { return form_.OpenPatients().theReference(); }
std::string TMainFormScriptProgram::Caption() { return form_.windowTitle().toStdString(); }
void TMainFormScriptProgram::SetCaption(const std::string& caption)
{
  form_.setWindowTitle(QString::fromStdString(caption));
}
bool TMainFormScriptProgram::Display3D() { return form_.Display3DMode(); }

void TMainFormScriptProgram::SetDisplay3D(bool flag)
{
  form_.DisplayPageCtrl->setCurrentWidget(flag ? form_.TabSheet3D : form_.TabSheet2D);
  // Called directly, so the page's update runs even when the requested page was already the
  // current one and the tab widget has nothing to change.
  form_.DisplayPageCtrlChange();
}

void TMainFormScriptProgram::Refresh()
{
  form_.UpdateIconArea();
  form_.UpdateActionsAndMenus();
  form_.DrawDisplay();
}

// Looks up the matching rows in the file, opens one of them and returns the patient that was not
// in the list before. The script counts from 0, so its index 0 is looked up as 1. Null comes back
// when no row matches, when the open reports zero or less, or when no new patient appears in the
// list.
TQXPatient* TMainFormScriptProgram::LoadPatient(const std::string& fileName, int32_t index,
                                                const std::string& id, const std::string& name,
                                                uint8_t ignored)
{
  // Patients files number their patients from 1.
  const std::vector<int32_t> rows = GetRecordsByParams(fileName, index + 1, id, name, ignored);
  if (rows.empty()) return nullptr;
  // Several patients may match the id or name; only the first match is opened.
  const int32_t row = rows.front();
  // Has to be taken before the open, as it is the only means of telling the new patient from those
  // already there. The comparison is by pointer.
  const std::vector<TQXPatient*> before = Patients();
  // A script's patient comes with its linked objects, whatever the last open chose.
  IncludeLinkedObjects = true;
  if (MainOpenPatientArray(form_.OpenPatients(), &form_.PatientQuestions(), fileName, {row}, true) <= 0)
    return nullptr;
  // Framed by "Best Fit on Loading" as every open does.
  form_.FitAfterLoading();
  form_.UpdateIconArea();
  form_.UpdateActionsAndMenus();
  for (TQXPatient* patient : Patients())
    if (std::find(before.begin(), before.end(), patient) == before.end()) return patient;
  return nullptr;
}

TQXPatient* TMainFormScriptProgram::CreatePatient(const std::string& id, const std::string& name,
                                                  const std::string& dob, bool sex)
{
  TQXPatient* patient = ::CreatePatient(form_.OpenPatients(), id, name, dob, sex);
  Refresh();
  return patient;
}

// When PatientClose returns false, for instance because the closing was called off, the chosen
// tool stays as it was. The window is refreshed in both cases.
void TMainFormScriptProgram::ClosePatient(TQXPatient* patient, bool askToSave)
{
  // As "Close" does: a closed patient takes the current tool's work with it.
  if (PatientClose(form_.OpenPatients(), form_.PatientQuestions(), patient, askToSave))
    form_.CommandContext().ChooseTool(ActionId::ActionNone);
  Refresh();
}

bool TMainFormScriptProgram::SavePatient(TQXPatient* patient, bool saveObjects, bool overwritePrompt)
{
  const bool saved = SavePatientComplete(form_.PatientQuestions(), patient, saveObjects, overwritePrompt, true,
                                         saveObjects, &form_.OpenPatients());
  Refresh();
  return saved;
}

void TMainFormScriptProgram::SetSelected(TQXPatient* patient, TRadChild* record)
{
  // Only the selection changes here. Nothing is redrawn until the script asks for a Refresh or
  // runs a command that makes one.
  form_.OpenPatients().SetSelected(patient, record);
}

void TMainFormScriptProgram::CloseRecord(TRadChild* record)
{
  ObjectClose(form_.OpenPatients(), form_.PatientQuestions(), record);
  Refresh();
}

void TMainFormScriptProgram::SetReference(TRadChild* record, bool flag)
{
  form_.OpenPatients().ObjectSetRef(record, flag);
  Refresh();
}

TMeshSurface* TMainFormScriptProgram::LoadMesh(TQXPatient* patient, const std::string& fileName)
{
  // Refresh is handed over as a callback instead of being called afterwards as LoadVolume does, so
  // the loader chooses the moment of the update.
  return LoadMeshObject(form_.OpenPatients(), patient, fileName, [this] { Refresh(); });
}

TRawVolume* TMainFormScriptProgram::LoadVolume(TQXPatient* patient, const std::string& fileName)
{
  TRawVolume* volume = LoadVolumeObject(form_.OpenPatients(), patient, fileName);
  Refresh();
  return volume;
}

void TMainFormScriptProgram::RemeshMesh(TMeshSurface* mesh, const TScriptRemesh& options)
{
  // Both checks come before the snapshot, so a mesh that cannot be remeshed gains no undo step.
  // The first gives up silently, the second writes its reason to the console.
  if (!mesh->HasValidData()) return;
  if (const std::string fault = mesh->ResamplingFault(); !fault.empty()) {
    form_.PostToConsole(fault, 2);
    return;
  }
  // A script asks nothing: without memory for the undo step it goes on without one.
  mesh->SnapshotForUndo({uatMeshAll}, "Remeshing");
  // The parameters travel in general-purpose slots whose meaning is fixed only by what
  // RefineRemeshMesh reads from them. A slot changed here must be changed there as well.
  TLongProcessStruct params;
  params.bool1 = options.selectedOnly;
  params.bool2 = options.keepBorders;
  params.int1 = options.iterations;
  params.int2 = ActiveSelection;
  // The target edge length is either in millimetres, converted to the mesh's units, or a
  // percentage of the present average edge. With an average of 0.8 and edgeLength 50, the target
  // is 0.8 * 50 / 100 = 0.4.
  params.single1 =
      static_cast<float>(options.absolute ? options.edgeLength * UnitsPerMillimetre
                                          : mesh->AverageEdgeLength() * options.edgeLength / 100);
  RunLongProcess([mesh](TLongProcessStruct& s) { mesh->RefineRemeshMesh(s); }, params,
                 {.message = " Remeshing... ", .butCaption = "Stop", .drawsAsItGoes = true});
  // The runner's result is not read, so the mesh is marked as changed after a stopped run too.
  mesh->SetDirty(true, d_MeshSmoothed, "");
  Refresh();
}

void TMainFormScriptProgram::VolumeAutoThreshold(TRawVolume* volume, int32_t classes)
{
  AutoVolThreshold(*volume, classes);
  Refresh();
}

void TMainFormScriptProgram::ImageThreshold(TRawImage* image, int32_t level)
{
  ::ImageThreshold(*image, level);
  Refresh();
}

void TMainFormScriptProgram::ImageInvert(TRawImage* image)
{
  ::ImageInvert(*image);
  Refresh();
}

void TMainFormScriptProgram::ComputeMeshCurvature(TMeshSurface* mesh, int32_t mode, const vectord3& direction,
                                                  int32_t transformFunc, double transformParam)
{
  // Tells whether an undo step was really stored. The work may go ahead without one, and the
  // clean-up after a cancelled run must know the difference.
  bool kept = false;
  if (!SnapshotMeshOrAsk(*mesh, {uatMeshVertices}, "Curvature", form_.FileQuestions(), &kept)) return;
  const TLongProcessStruct result = RunLongProcess(
      [&](TLongProcessStruct& s) {
        // True leaves the result as it stands. False is turned into a fatal result with the cancel
        // code, which the check after the run looks for.
        if (mesh->ComputeCurvatureAdjacentNormalCubic(mode, direction, s.gauge, transformFunc, transformParam))
          return;
        s.returnType = rtFatal;
        s.errorCode = EC_UserCancelled;
      },
      {}, {.message = " Computing curvature... ", .butCaption = "Stop"});
  // After a cancelled run the step just stored would undo nothing, so it is dropped. Without the
  // test of kept, this would remove an older step that belongs to another command.
  if (result.returnType == rtFatal && kept) mesh->DropNewestUndo();
  Refresh();
}

void TMainFormScriptProgram::AlignMeshBySpinImages(TMeshSurface* mesh, TMeshSurface* reference,
                                                   const TVd3Array& directions)
{
  // Without a reference of its own the call falls back on the window's reference object, which
  // counts only if it is a mesh.
  if (!reference) reference = dynamic_cast<TMeshSurface*>(ReferenceObject());
  // A mesh cannot be aligned to itself, and the search needs at least one direction. These cases
  // return without a message or a redraw.
  if (!mesh || !reference || reference == mesh || directions.empty()) return;
  TMatrix4d matrix = MatrixIdentity4x4D();
  {
    // The inner block ends the wait cursor before the mesh is moved and the window redrawn.
    TWaitCursor wait;
    mesh->MeshAlignBySpinImages3x3(*reference, directions, matrix, true);
  }
  // The zero translation only serves to obtain a movement of the mTransAll kind. Its matrix is
  // then replaced by the one found, so the assignment must follow the build.
  const std::unique_ptr<TMovement> move = TMovement::BuildTranslation(mTransAll, nullptr, 0, 0, 0);
  move->theMatrix = matrix;
  ::DoTheMovement(form_.OpenPatients(), *move, *mesh);
  Refresh();
}

void TMainFormScriptProgram::AlignMeshToMesh(TMeshSurface* mesh, TMeshSurface* target, const TScriptMeshAlign& o)
{
  // The aligner takes the target first and the moving mesh second, the reverse of this method's
  // own order. ComputeMeshDistances below keeps mesh before target, so the two calls should not be
  // made alike.
  MeshAligner(form_.CommandContext())
      .AlignMeshToMesh(target, mesh, o.selectionOnly, o.excludeOverhang, o.overlap, o.threshold, o.matching,
                       o.pointSampling, o.search, o.iterations);
  Refresh();
}

void TMainFormScriptProgram::ComputeMeshDistances(TMeshSurface* mesh, TMeshSurface* target)
{
  MeshAligner(form_.CommandContext()).ComputeMeshDistances(*mesh, *target);
}

void TMainFormScriptProgram::ApplyDistanceToAttributes(TMeshSurface* mesh)
{
  // When nothing was applied, neither the render data nor the window is touched.
  if (!MeshAligner(form_.CommandContext()).ApplyDistanceToAttributes(*mesh)) return;
  // Requested before Refresh so that the drawing made there already works from the new attributes.
  mesh->SetRenderUpdate(nruFull);
  Refresh();
}

void TMainFormScriptProgram::MeshSelectionDelete(TMeshSurface* mesh)
{
  ::MeshSelectionDelete(*mesh, form_.FileQuestions());
  Refresh();
}

void TMainFormScriptProgram::MeshSeparate(TMeshSurface* mesh)
{
  MeshCreateSeparate(*mesh);
  Refresh();
}

TMeshSurface* TMainFormScriptProgram::MeshFromSelection(TMeshSurface* mesh)
{
  TMeshSurface* made = MeshCreateFromSelection(form_.OpenPatients(), *mesh);
  Refresh();
  return made;
}

TMeshSurface* TMainFormScriptProgram::MeshOffsetSurface(TMeshSurface* mesh, int32_t dir, double thickness,
                                                        int32_t coarseness)
{
  TQXPatient* patient = mesh->parent;
  // The new mesh is named from its patient's child count, so a mesh without a patient gives null.
  if (!patient) return nullptr;
  // The number is one more than the present count of children: with 4 records the template is
  // filled with 5.
  const TNewMeshLook look{Format(mesh->NameTemplate(), {patient->ChildCount() + 1}), NextCreationColor()};
  TMeshSurface* made = MeshHollow(form_.OpenPatients(), *mesh, dir, thickness, coarseness, false, true, look);
  Refresh();
  return made;
}

TVolSlice* TMainFormScriptProgram::MeshSliceAtSymmetry(TMeshSurface* mesh, TMeshSurface* other)
{
  TVolSlice* made = MeshSliceSymmetry(form_.CommandContext(), mesh, other, true);
  Refresh();
  return made;
}

void TMainFormScriptProgram::MeshSliceCut(TMeshSurface* mesh, TVolSlice* slice)
{
  MeshSlice(form_.CommandContext(), mesh, slice);
  Refresh();
}

void TMainFormScriptProgram::CopyToClipboard(const std::string& text)
{
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

void TMainForm::UpdateScriptEditor()
{
  QFont font(QString::fromStdString(ScriptFont.name));
  // Qt accepts only point sizes above zero, so a stored size of 0 or less leaves the font at its
  // default size.
  if (ScriptFont.size > 0) font.setPointSize(ScriptFont.size);
  font.setBold(ScriptFont.bold);
  font.setItalic(ScriptFont.italic);
  // If the named family is not installed, this steers Qt towards a fixed-width substitute, which
  // keeps the script's columns aligned.
  font.setStyleHint(QFont::Monospace);
  scriptForm_->MyUpdate(font, EditorShowSpaceCharacter);
}
