#include "app/objects/cloud_commands.h"

#include <filesystem>
#include <new>

#include "app/commands/file_questions.h"
#include "app/commands/patient_open.h"
#include "app/objects/mesh_open.h"
#include "app/objects/object_create.h"
#include "app/state/open_patients.h"
#include "document/elements/xray_point.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/program/long_run.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "volume/labels/label_point_cloud.h"
#include "volume/record/raw_volume.h"

namespace fs = std::filesystem;

const char* const CloudOpenFilter =
    "All (*.obj; *.ply; *.opm; *.asc)|*.obj;*.ply;*.opm;*.asc|OBJ files (*.obj)|*.obj|PLY files "
    "(*.ply)|*.ply|OPM files (*.opm)|*.opm|ASCII files (*.asc)|*.asc|All files (*.*)|*.*";

TPointCloud* AddCloudFromFile(TOpenPatients& open, TQXPatient& patient, const std::string& fileName,
                              bool& stopped, TStatus& why)
{
  stopped = false;
  auto* cloud = static_cast<TPointCloud*>(patient.AddChild(&NewRecord<TPointCloud>));
  cloud->fileName = fileName;
  int32_t result = -1;
  RunLongProcess(
      [&](TLongProcessStruct& s) {
        try {
          result = cloud->LoadFromFile(fileName, s.gauge);
          why = cloud->lastFileStatus;
        } catch (const std::bad_alloc& e) {
          result = -1;
          why = TStatus::FromException(e);
        }
        stopped = result != 0 && !LongProcessGoOn();
      },
      {}, {.message = " Loading point cloud... "});
  // Failed or stopped, the cloud goes: the patient is as it was.
  if (result != 0) {
    patient.DeleteChildbyRef(cloud);
    return nullptr;
  }
  open.SetSelected(&patient, cloud);
  return cloud;
}

bool OpenPointCloud(TOpenPatients& open, TFileQuestions& ask,
                    const std::function<bool()>& newPatient)
{
  std::string& folder = open.OpenFolders.meshes;
  if (folder.empty()) folder = ImagePath;
  const std::string file = ask.OpenFile("Open Point Cloud", folder, "", CloudOpenFilter);
  if (file.empty()) return false;
  folder = fs::path(file).parent_path().string();
  if (!open.CurrentPatient && newPatient) newPatient();
  if (!open.CurrentPatient) return false;
  TMainServices& services = MainServices();
  bool stopped = false;
  TStatus why;
  const TPointCloud* cloud = AddCloudFromFile(open, *open.CurrentPatient, file, stopped, why);
  if (stopped) return false;
  if (!cloud) {
    services.PostToConsole(
        Format("Could not load point cloud from file \"%s\". %s", {file, why.Message()}), 2, -1);
    return false;
  }
  services.PostToConsole(
      Format("Loaded Point Cloud from file \"%s\". Vertices:  %.0n.",
             {file, double(cloud->vertices.size())}, DefaultLocaleFormatSettings()),
      0, -1);
  return true;
}

bool CropPointCloud(TPointCloud& cloud, TFileQuestions& ask)
{
  if (!ask.AskYes("This will crop the object to the extents specified by the clipping "
                  "box.\r\n\r\nNo Undo is available. Are you sure?",
                  "", false))
    return false;
  size_t before = 0, after = 0;
  {
    TWaitCursor wait;
    before = cloud.vertices.size();
    cloud.CropToClipped();
    after = cloud.vertices.size();
  }
  cloud.SetDirty(true, d_ObjectCropped, "");
  cloud.SetLinkDirty(true, d_ObjectCropped, "");
  // An empty cloud kept all it had: 100%, not 0 / 0.
  const double percent = before == 0 ? 100.0 : 100.0 * double(after) / double(before);
  MainServices().PostToConsole(
      Format("Mesh Cropped. Triangles reduced from: %d to: %d (%.0f%% of original).",
             {int32_t(before), int32_t(after), percent}),
      0, -1);
  return true;
}

void FreezeCloudTransform(TPointCloud& cloud)
{
  TWaitCursor wait;
  cloud.FreezeTransform();
  cloud.SetLinkDirty(true, d_ObjectModified, "");
}

namespace {

// The digitized places of the dataset's selected landmarks, of its areas' landmarks
// included; a landmark not digitized has no place and gives no point.
TVd3Array SelectedDatasetPoints(TRadiograph& dataset)
{
  dataset.TransferTo();
  TVd3Array points;
  for (TXRayElement* e : dataset.CollectPointsOnly()) {
    auto* p = static_cast<TXRPoint*>(e);
    if (p->GetValid()) points.push_back({p->GetX(), p->GetY(), p->GetZ()});
  }
  return points;
}

}  // namespace

void ReportCloudBuild(const TPointCloud& cloud)
{
  if (cloud.lastBuildStatus.Ok()) return;
  MainServices().PostToConsole(Format("The point cloud \"%s\" could not be completed: %s",
                                      {cloud.name, cloud.lastBuildStatus.Message()}),
                               2, -1);
}

TPointCloud* CreateCloudFrom(TOpenPatients& open, TQXPatient& patient, TRadChild& source,
                             int32_t threshold, const std::string& name, tagRGBTRIPLE colour)
{
  const auto* volume = dynamic_cast<const TRawVolume*>(&source);
  const auto* mesh = dynamic_cast<const TMeshSurface*>(&source);
  auto* dataset = dynamic_cast<TRadiograph*>(&source);
  if (!volume && !mesh && !dataset) return nullptr;
  auto* cloud = static_cast<TPointCloud*>(patient.AddChild(&NewRecord<TPointCloud>));
  cloud->name = name;
  cloud->SetColor(colour);
  NextCreationColor();
  // The builders run to their end: no Stop.
  RunLongProcess(
      [&](TLongProcessStruct& s) {
        if (dataset) {
          cloud->GetPointsFromArray(SelectedDatasetPoints(*dataset), MatrixIdentity4x4D());
        } else if (mesh) {
          cloud->CreateFromMesh(mesh->vertices);
          cloud->threshold = mesh->threshold;
        } else if (threshold == 2) {
          CreateFromVolumeLabels(*cloud, *volume);
        } else {
          cloud->ConstructMesh_SurfaceNets(volume->volThresholds[threshold == 1 ? 1 : 0],
                                           volume->theVoxels16, volume->AddrLUT, s.gauge);
        }
      },
      {}, {.message = " Constructing point cloud... ", .butCaption = ""});
  ReportCloudBuild(*cloud);
  cloud->theMatrix = source.theMatrix;
  open.SetSelected(&patient, cloud);
  cloud->FreezeTransform();
  return cloud;
}
