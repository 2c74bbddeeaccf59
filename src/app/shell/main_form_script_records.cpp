// The main window's answers to the script wrappers about its frame, its pictures, its
// tool windows and the Object menu's commands on one record.

#include <cmath>

#include "app/commands/image_commands.h"
#include "app/commands/patient_open.h"
#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/dataset_commands.h"
#include "app/commands/tracing/record_commands.h"
#include "app/commands/tracing/superimpose_orient.h"
#include "app/commands/patient_questions.h"
#include "app/objects/cloud_commands.h"
#include "app/objects/mesh_align_commands.h"
#include "app/objects/object_commands.h"
#include "app/objects/slice_commands.h"
#include "app/objects/soft_body_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_scripts.h"
#include "app/state/open_patients.h"
#include "app/display3d/view3d.h"
#include "app/objects/volume_processing.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "document/patient/rad_dirty.h"
#include "document/tracing/radiograph.h"
#include "framework/widgets/control_helpers.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/pointcloud/point_cloud.h"
#include "softbody/soft_body.h"
#include "ui/export/timeline_form.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

// The order is x, y, width, height, the same as SetWindowGeometry takes, so a script can store the
// answer and hand it back later.
std::array<int32_t, 4> TMainFormScriptProgram::WindowGeometry()
{
  return {form_.x(), form_.y(), form_.width(), form_.height()};
}

void TMainFormScriptProgram::SetWindowGeometry(const std::array<int32_t, 4>& geometry)
{
  // In Qt, x, y and move include the window frame while width, height and resize leave it out.
  // Using this pair keeps a stored geometry from drifting when it is restored, which setGeometry
  // with the same numbers would not do on a framed window.
  form_.move(geometry[0], geometry[1]);
  form_.resize(geometry[2], geometry[3]);
}

void TMainFormScriptProgram::Export3dImage(const std::string& fileName, bool transparency, int32_t width,
                                           int32_t height)
{
  form_.Save3dAsBitmap(fileName, transparency, width, height);
}

bool TMainFormScriptProgram::Export2dImage(const std::string& fileName, int32_t mode, double resolution)
{
  return form_.Save2dAsImage(fileName, mode, resolution);
}

bool TMainFormScriptProgram::ClickAutoAlign() { return PressAutoAlignButton(); }

bool TMainFormScriptProgram::SetTimelineKeyframe(TRadChild* record, int32_t frame, int32_t attribute)
{
  TTimeLineForm* timeline = form_.TimelineWindow();
  // Keyframes are set only while the timeline window is on screen. If it was never made or is
  // hidden, the script gets false and nothing is changed.
  if (!timeline || !timeline->isVisible()) return false;
  timeline->SetKeyframe(record, frame, attribute);
  return true;
}

TRadiograph* TMainFormScriptProgram::CreateDataset(TQXPatient* patient, const std::string& templateName)
{
  // The new dataset goes to the current patient: this patient becomes it first.
  form_.OpenPatients().SetSelected(patient, nullptr);
  // A negative result means no dataset was made. Otherwise the new one is picked up from the
  // patient's CurrentRad, which is why the patient has to be selected first.
  const int32_t result = NewXRayBasic(form_.OpenPatients(), templateName, "", true);
  Refresh();
  // The cast also turns a current record of another kind into null, so the script gets a dataset
  // or nothing.
  return result >= 0 ? dynamic_cast<TRadiograph*>(patient->CurrentRad) : nullptr;
}

TVolSlice* TMainFormScriptProgram::CreateSlice(TQXPatient* patient)
{
  TVolSlice* slice = SliceCreate(form_.OpenPatients(), *patient, nullptr, nullptr);
  Refresh();
  return slice;
}

TRadChild* TMainFormScriptProgram::DuplicateRecord(TRadChild* record)
{
  TRadChild* copy = ObjectDuplicate(form_.OpenPatients(), record, false);
  Refresh();
  return copy;
}

// The meaning of value depends on the command: TranslateTo and RotateTo read three numbers, Mirror
// reads only the first, and the others ignore it. After the switch the position window and the
// display are refreshed for every command, LookAt included.
void TMainFormScriptProgram::RecordCommand(TRadChild* record, TScriptRecordCommand command, const vectord3& value)
{
  TOpenPatients& open = form_.OpenPatients();
  switch (command) {
    case TScriptRecordCommand::LookAt:
      form_.View3D().LookAtObject(record);
      break;
    case TScriptRecordCommand::FreezeTransform: {
      // The cursor object lives until the closing brace of this case, so it covers whichever
      // branch runs. The braces are needed too: without them the later case labels would jump past
      // its initialisation, which C++ does not allow.
      const TWaitCursor wait;
      if (auto* cloud = dynamic_cast<TPointCloud*>(record)) {
        FreezeCloudTransform(*cloud);
      } else if (auto* body = dynamic_cast<TSoftBody*>(record)) {
        FreezeSoftBodyTransform(*body, form_.FileQuestions());
      } else {
        // This branch takes every record that is neither a point cloud nor a soft body, without
        // checking that it is a mesh. The question is passed as a callback, so FreezeMeshTransform
        // decides whether it is put to the user.
        FreezeMeshTransform(record, [this] {
          return form_.PatientQuestions().AskYesNo(
              "Not enough memory for allowing undo after this action.\r\nContinue anyway?", "");
        });
      }
      break;
    }
    case TScriptRecordCommand::ResetPosition:
      SetZero(open, record, record->IsImageRecord());
      break;
    case TScriptRecordCommand::CenterToOrigin:
      ObjectCenterToOrigin(open, record);
      break;
    case TScriptRecordCommand::AlignToAxes:
      ObjectAlignToAxes(open, record);
      break;
    case TScriptRecordCommand::AlignToReference:
      ObjectAlignToRef(open, record);
      break;
    case TScriptRecordCommand::TranslateTo:
      // The position is narrowed to float here, which leaves about seven significant digits, while
      // RotateTo passes its angles on without narrowing.
      TranslateObject(open, record, float(value[0]), float(value[1]), float(value[2]));
      break;
    case TScriptRecordCommand::RotateTo:
      RotateObject(open, record, value[0], value[1], value[2]);
      break;
    case TScriptRecordCommand::Mirror:
      // The conversion drops the fraction, so 1.9 selects the same flip as 1.
      ObjectFlip(open, record, int32_t(value[0]));
      break;
  }
  RefreshPositionWindow();
  Refresh();
}

bool TMainFormScriptProgram::ImageColorize(TRawImage* image, const std::string& colorMap)
{
  // The display is refreshed whatever the outcome; only the returned flag tells the script whether
  // the colour map was applied.
  const bool applied = ::ImageColorize(*image, colorMap);
  Refresh();
  return applied;
}

void TMainFormScriptProgram::VolumeDenoise(TRawVolume* volume)
{
  VolumeSliceFilter(*volume, false);
  Refresh();
}

void TMainFormScriptProgram::VolumeHistogramClip(TRawVolume* volume, double fraction, bool maximum)
{
  // One call moves one end of the window. A script that wants both ends clipped calls twice, once
  // with maximum true and once with it false.
  if (maximum) volume->HistoClipMax(fraction);
  else volume->HistoClipMin(fraction);
  // The grey lookup follows the new window before the histograms are taken through it.
  volume->CalcWin16LookUp();
  // The clip is recorded as a change of properties, so the volume counts as changed even when the
  // fraction left the window where it was.
  volume->SetDirty(true, d_ChangedProperties, "");
  RefreshVolumeRendering(*volume);
  Refresh();
}

void TMainFormScriptProgram::VolumeRender(TRawVolume* volume, bool flag)
{
  form_.VolumeRenderToggle(*volume, flag);
  Refresh();
}

void TMainFormScriptProgram::VolumeRenderMode(TRawVolume* volume, int32_t mode)
{
  // The volume is marked as changed only when the form reports true, so a refused mode leaves its
  // dirty state alone. No Refresh is made here.
  if (form_.VolumeRenderMode(*volume, mode)) volume->SetDirty(true, d_ChangedProperties, "");
}

void TMainFormScriptProgram::SliceSetNormal(TVolSlice* slice, const vectord3& direction)
{
  // A null slice is ignored, and the display is not redrawn for it.
  if (!slice) return;
  ::SliceSetNormal(form_.OpenPatients(), *slice, direction);
  Refresh();
}

void TMainFormScriptProgram::OrientateDataset(TRadiograph* dataset, const std::string& orientation)
{
  Orientate(form_.OpenPatients(), form_.TracingAsk(), dataset, orientation, true);
  Refresh();
}

void TMainFormScriptProgram::DigitizeByWarping(TRadiograph* dataset, TRadiograph* reference, uint8_t mode)
{
  GetFromTypeTPS(dataset, reference, mode);
  Refresh();
}
