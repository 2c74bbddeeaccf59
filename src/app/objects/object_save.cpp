#include "app/objects/object_save.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <filesystem>
#include <optional>
#include <memory>

#include "app/commands/file_questions.h"
#include "document/patient/rad_child.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "softbody/soft_body.h"
#include "ui/objects/mesh_save_options.h"
#include "volume/record/raw_volume.h"

namespace fs = std::filesystem;

const char* const MeshSaveFilter =
    "PLY files (*.ply)|*.ply|OBJ files (*.obj)|*.obj|STL files (*.stl)|*.stl|Edgewarp SUR files "
    "(*.sur)|*.sur";
const char* const VolumeSaveFilter =
    "Nifti-1 file (*.nii)|*.nii|Nifti-1 gzip file (*.nii.gz)|*.nii.gz|Analyze 7.5 file "
    "(*.hdr;*.img)|*.hdr;*.img";
const char* const CloudSaveFilter = "OBJ files (*.obj)|*.obj";
const char* const SoftBodySaveFilter = "TET files (*.tet)|*.tet|HEX files (*.hex)|*.hex";
const char* const TetraBodySaveFilter = "TET files (*.tet)|*.tet";
const char* const HexaBodySaveFilter = "HEX files (*.hex)|*.hex";

namespace {

// A colour box counts only while the dialog offers it: a mesh's greyed box may show
// checked, yet its colours are not the user's choice.
bool SaveColoursChosen(const TOBJSaveOptions& options)
{
  return options.SaveVertexColsCB->isEnabled() && options.SaveVertexColsCB->isChecked();
}

std::string UpperPathExtension(const std::string& fileName)
{
  std::string ext = fs::path(fileName).extension().string();
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return ext;
}

// Whether the file is half of an Analyze pair (".hdr" or ".img", any case).
bool AnalyzePairName(const std::string& fileName)
{
  const std::string ext = UpperPathExtension(fileName);
  return ext == ".HDR" || ext == ".IMG";
}

// The file the user chose, with the default extension when the name has none; asks
// before an existing file is replaced (with analyzePairs, for a ".hdr" or ".img" name,
// before either file of the pair is). Empty when cancelled.
std::string ChooseSaveFile(TFileQuestions& ask, const TRadChild& record, const char* filter,
                           const char* defaultExt, bool analyzePairs = false)
{
  std::string chosen = ask.SaveFile("Save As", record.fileName, filter);
  if (chosen.empty()) return {};
  if (fs::path(chosen).extension().empty()) chosen += defaultExt;
  std::error_code ec;
  if (analyzePairs && AnalyzePairName(chosen)) {
    const std::string header = fs::path(chosen).replace_extension(".hdr").string();
    const std::string image = fs::path(chosen).replace_extension(".img").string();
    if ((fs::exists(header, ec) || fs::exists(image, ec)) &&
        !ask.AskYes("Overwrite files?",
                    Format("One or both of these files:\r\n\r\n%s\r\n%s\r\n\r\nexist and will be "
                           "overwritten. Are you sure?",
                           {header, image}),
                    false))
      return {};
    return chosen;
  }
  if (fs::exists(chosen, ec) &&
      !ask.AskYes("Confirm Save As", chosen + " already exists.\r\nDo you want to replace it?",
                  false))
    return {};
  return chosen;
}

// The window's one instance of an options dialog, made at its first use; it keeps the
// user's choices from one use to the next and goes with its owner.
template <class T>
T* Dialog(QWidget* owner)
{
  static QPointer<T> dialog;
  if (!dialog || dialog->parent() != owner) {
    delete dialog.data();
    dialog = CreateForm<T>(owner);
  }
  return dialog.data();
}

// Model units per unit of the file for the row of a units group.
float UnitFactor(const TSaveRadioGroup& units)
{
  const int index = units.ItemIndex();
  return MeshUnitScales[index >= 0 && index < int(MeshUnitScales.size()) ? size_t(index) : 1];
}

// The writer's answer (-1 when nothing was written; an options dialog cancelled leaves
// nothing to answer).
int32_t WriteMesh(const TMeshSurface& mesh, const std::string& chosen, const std::string& ext,
                  TFileQuestions& ask, QWidget* owner, bool& cancelled)
{
  cancelled = true;
  if (ext == ".STL") {
    TSTLSaveOptions* options = Dialog<TSTLSaveOptions>(owner);
    options->UnitsRG->SetItemIndex(MeshDefaultUnits);
    if (options->exec() != QDialog::Accepted) return 0;
    cancelled = false;
    const TWaitCursor wait;
    return mesh.SaveToSTLFile(chosen, options->FileFormatRG->ItemIndex() == 1,
                              UnitFactor(*options->UnitsRG));
  }
  if (ext == ".OBJ") {
    TOBJSaveOptions* options = Dialog<TOBJSaveOptions>(owner);
    options->theFileName = chosen;
    options->theObject = &mesh;
    if (options->exec() != QDialog::Accepted) return 0;
    cancelled = false;
    const TWaitCursor wait;
    return mesh.SaveToOBJFile(
        chosen, options->IncludeNormalsCB->isChecked(), options->IncludeTextureCB->isChecked(),
        options->IncludeSelectionsCB->isChecked(), SaveColoursChosen(*options),
        options->VertexColorsFormat->ItemIndex() == 1);
  }
  if (ext == ".SUR") {
    cancelled = false;
    const TWaitCursor wait;
    return mesh.SaveToSURFile(chosen);
  }
  if (ext == ".PLY") {
    TPLYSaveOptions* options = Dialog<TPLYSaveOptions>(owner);
    options->UnitsRG->SetItemIndex(MeshDefaultUnits);
    options->SaveVertexColsCB->setChecked(mesh.HasVariousVertexColors());
    options->SaveVertexAttrCB->setEnabled(mesh.HasVertexAttributes());
    options->SaveVertexAttrCB->setChecked(mesh.HasVertexAttributes());
    options->SaveVertexAoCB->setChecked(mesh.ambientOcclusion());
    // The writer's own name of the texture beside the file.
    const std::string textureName = CompanionFileName(chosen, ".png");
    const std::string texture = CompanionFileInFolder(chosen, textureName);
    options->TexFileLbl->setText(QString::fromStdString(textureName));
    options->SaveTextureCB->setEnabled(mesh.HasTexture());
    options->SaveTextureCB->setChecked(mesh.HasTexture());
    if (options->exec() != QDialog::Accepted) return 0;
    const bool saveTexture = options->SaveTextureCB->isChecked();
    std::error_code ec;
    if (saveTexture && fs::exists(texture, ec) &&
        !ask.AskYes(
            Format("File %s exists and will be overwritten.\r\n\r\nOverwrite file?", {texture}), "",
            false)) {
      MainServices().PostToConsole("Saving cancelled.", 0, -1);
      return 0;
    }
    cancelled = false;
    const TWaitCursor wait;
    return mesh.SaveToPLYFile(
        chosen, options->FileFormatRG->ItemIndex() == 1, options->SaveVertexNormalsCB->isChecked(),
        options->SaveVertexColsCB->isChecked(), options->SaveVertexAttrCB->isChecked(), saveTexture,
        options->SaveVertexAoCB->isChecked(), options->SaveSelectionsCB->isChecked(),
        UnitFactor(*options->UnitsRG));
  }
  return 0;
}

}  // namespace

void MarkLinkedObjectSaved(TRadChild& record, const std::string& chosen)
{
  record.SetDirty(false, d_ObjectSaved, "");
  if (record.fileName == chosen) return;
  record.fileName = chosen;
  record.SetLinkDirty(true, d_LinkedObjectMod, "");
}

bool SaveLinkedMesh(TMeshSurface& mesh, TFileQuestions& ask, QWidget* owner)
{
  const std::string chosen = ChooseSaveFile(ask, mesh, MeshSaveFilter, ".obj");
  if (chosen.empty()) return false;
  bool cancelled = true;
  const int32_t result = WriteMesh(mesh, chosen, UpperPathExtension(chosen), ask, owner, cancelled);
  if (cancelled) return false;
  if (result != 0) {
    MainServices().PostToConsole(Format("Could not save object: %s", {mesh.name}), 2, -1);
    if (!mesh.lastWriteStatus.Ok())
      MainServices().PostToConsole(mesh.lastWriteStatus.Message(), 2, -1);
    return false;
  }
  MarkLinkedObjectSaved(mesh, chosen);
  return true;
}

bool SaveLinkedVolume(TRawVolume& volume, TFileQuestions& ask)
{
  const std::string chosen = ChooseSaveFile(ask, volume, VolumeSaveFilter, ".nii", true);
  if (chosen.empty()) return false;
  std::optional<TWaitCursor> wait(std::in_place);
  if (volume.SaveToFileAnalyze(chosen) != 0) {
    wait.reset();
    ask.Message("Error, could not save volume", volume.lastWriteStatus.Message(), false);
    return false;
  }
  MarkLinkedObjectSaved(volume, chosen);
  return true;
}

bool SaveLinkedCloud(TPointCloud& cloud, TFileQuestions& ask, QWidget* owner)
{
  const std::string chosen = ChooseSaveFile(ask, cloud, CloudSaveFilter, ".obj");
  if (chosen.empty()) return false;
  if (cloud.useMarker &&
      !ask.AskYes("[Use Sphere Markers] is ON. The Point Cloud will be saved as a Mesh, each "
                  "point replaced by sphere marker.",
                  "Continue?", false))
    return false;
  // OBJ is the only format a cloud is written in: another extension writes nothing, so
  // that the patient never links to a file its reader would not read.
  if (UpperPathExtension(chosen) != ".OBJ") return false;
  TOBJSaveOptions* options = Dialog<TOBJSaveOptions>(owner);
  options->theFileName = chosen;
  options->theObject = &cloud;
  if (options->exec() != QDialog::Accepted) return false;
  if (cloud.SaveToOBJFile(chosen, options->IncludeNormalsCB->isChecked(),
                          SaveColoursChosen(*options)) != 0) {
    MainServices().PostToConsole(
        Format("Could not save object: %s. %s", {cloud.name, cloud.lastFileStatus.Message()}), 2, -1);
    return false;
  }
  MarkLinkedObjectSaved(cloud, chosen);
  return true;
}

bool SaveLinkedSoftBody(TSoftBody& body, TFileQuestions& ask)
{
  // A body is offered the one format that holds its elements (an empty body both).
  const bool hexaBody = body.tetras.empty() && !body.hexas.empty();
  const char* filter = body.tetras.empty() && body.hexas.empty() ? SoftBodySaveFilter
                       : hexaBody                                 ? HexaBodySaveFilter
                                                                  : TetraBodySaveFilter;
  const std::string chosen = ChooseSaveFile(ask, body, filter, hexaBody ? ".hex" : ".tet");
  const std::string ext = chosen.empty() ? "" : UpperPathExtension(chosen);
  // Another extension writes nothing: the reader is chosen by the extension.
  if (ext != ".TET" && ext != ".HEX") return false;
  const bool hexa = ext == ".HEX";
  if ((hexa ? body.SaveToHEXFile(chosen) : body.SaveToTETFile(chosen)) != 0) {
    ask.Message(Format("Could not save object: %s", {body.name}), body.lastFileStatus.Message(),
                true);
    return false;
  }
  MarkLinkedObjectSaved(body, chosen);
  return true;
}
