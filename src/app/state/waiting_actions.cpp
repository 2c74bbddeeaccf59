#include "app/state/waiting_actions.h"

#include <algorithm>
#include <unordered_map>

namespace {

const std::vector<TWaitingAction> Waiting{
    {"ActionMeshCropStraight", "mesh cropping and repair"},
    {"ActionMeshCropCaps", "mesh cropping and repair"},
    {"ActionMeshCropJagged", "mesh cropping and repair"},
    {"ActionMeshSlice", "mesh cropping and repair"},
    {"ActionMeshManifold", "mesh cropping and repair"},
    {"ActionMeshManifoldTest", "mesh cropping and repair"},
    {"ActionMeshSelectZeroAreaTris", "mesh cropping and repair"},
    {"ActionMeshSelectFlatFolded", "mesh cropping and repair"},
    {"ActionMeshSelectIsolatedTris", "mesh cropping and repair"},
    {"ActionMeshSelectNonManVertices", "mesh cropping and repair"},
    {"ActionMeshFlipNormals", "mesh cropping and repair"},
    {"ActionMeshFlipNormalsSelected", "mesh cropping and repair"},
    {"ActionMeshSmoothNormals", "mesh cropping and repair"},
    {"ActionMeshCalcNormals", "further mesh operations"},
    {"ActionFitDatasetMesh", "mesh alignment"},
    {"ActionSliceSymmetry", "mesh symmetry planes"},
    {"ActionMeshCloudFromSelectedVertices", "further mesh commands"},
    {"ActionMeshCloudFromIsolines", "further mesh commands"},
    {"ActionSoftBodyOpen", "soft bodies"},
    {"ActionMeshCurvatureMean", "mesh curvature"},
    {"ActionMeshCurvatureGaussian", "mesh curvature"},
    {"ActionMeshCurvatureShapeIndex", "mesh curvature"},
    {"ActionMeshCurvatureCurvedness", "mesh curvature"},
    {"ActionMeshCurvatureCurvednessShapeIndex", "mesh curvature"},
    {"ActionMeshCurvatureMinimum", "mesh curvature"},
    {"ActionMeshCurvatureMaximum", "mesh curvature"},
    {"ActionMeshInternalDepth", "mesh curvature"},
    {"ActionExportPDF3D", "3D export"},
    {"Action3DViewCustomWin", "3D export"},
    {"ActionPrint", "printing and reports"},
    {"ActionQuickPrint", "printing and reports"},
    {"ActionSaveVector", "printing and reports"},
    {"ActionCopyPicture", "printing and reports"},
    {"ActionExcelConnect", "printing and reports"},
    {"ActionWordConnect", "printing and reports"},
    {"ActionPPConnect", "printing and reports"},
    {"ActionMean", "shape statistics"},
    {"ActionSortShape", "shape statistics"},
    {"ActionShapeFromNum", "shape statistics"},
    {"ActionPCAViewer", "shape statistics"},
    {"ActionShowScripter", "scripting"},
};

}  // namespace

const std::vector<TWaitingAction>& WaitingActions()
{
  return Waiting;
}

std::string_view WaitingCapability(std::string_view name)
{
  static const auto byName = [] {
    std::unordered_map<std::string_view, std::string_view> map;
    for (const TWaitingAction& entry : Waiting) map.emplace(entry.name, entry.capability);
    return map;
  }();
  const auto found = byName.find(name);
  return found == byName.end() ? std::string_view() : found->second;
}

std::vector<std::string_view> WaitingCapabilities()
{
  std::vector<std::string_view> capabilities;
  for (const TWaitingAction& entry : Waiting)
    if (std::find(capabilities.begin(), capabilities.end(), entry.capability) == capabilities.end())
      capabilities.push_back(entry.capability);
  return capabilities;
}

std::string WaitingHint(std::string_view capability)
{
  return "Not available yet: waits for " + std::string(capability) + ".";
}
