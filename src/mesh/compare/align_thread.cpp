/*
 * Runs one alignment step on a worker thread and brings a non-rigid answer back into the source
 * record. The constructor gathers everything the step needs from the records into input_, Start
 * picks the step function by alignMode and stores its answer in result_, and finished_ announces
 * it. ApplyNonRigid then joins the worker before it touches the record. The shared copies and the
 * run's memory are held by the object, so the bare pointers in input_ stay valid while the worker
 * runs.
 */
#include "mesh/compare/align_thread.h"

#include "document/elements/xray_point.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "framework/files/large_buffer.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

// A copy on huge pages where large: the copy of a big mesh is otherwise mostly page faults.
template <class T>
void CopyLarge(std::vector<T>& to, const std::vector<T>& from)
{
  // Reserving first lets assign fill the prepared storage instead of allocating its own.
  ReserveLargeVector(to, from.size());
  to.assign(from.begin(), from.end());
}

}  // namespace

std::shared_ptr<const TMeshSurface> MeshWorkCopy(const TMeshSurface& mesh, TWorkTree tree)
{
  auto copy = std::make_shared<TMeshSurface>();
  CopyLarge(copy->vertices, mesh.vertices);
  CopyLarge(copy->edges, mesh.edges);
  copy->groupingTris = mesh.groupingTris;
  copy->isoLinePoints = mesh.isoLinePoints;
  copy->theMatrix = mesh.theMatrix;
  // The trees are built through theMatrix over the copied points, so this must come after all the
  // assignments above.
  switch (tree) {
    case TWorkTree::Vertices: copy->ConstructKdTree(); break;
    case TWorkTree::Triangles: copy->ConstructKdTreeTri(); break;
    case TWorkTree::IsoPoints: copy->ConstructKdTreeIsoPoints(); break;
    case TWorkTree::None: break;
  }
  return copy;
}

TWorkTree AlignTargetTree(const TAlignStepSettings& settings)
{
  switch (settings.alignMode) {
    // Vertices are paired by index in this mode, so nothing is searched.
    case mamV2V: return TWorkTree::None;
    case mamIsoPoints: return TWorkTree::IsoPoints;
    default:
      return settings.matchingOpt == amMeshSurface ? TWorkTree::Triangles : TWorkTree::Vertices;
  }
}

TVd3Array DigitizedAlignPoints(TRadiograph& dataset)
{
  dataset.TransferTo();
  TVd3Array points;
  auto take = [&points](TXRayElement* element) {
    auto* p = dynamic_cast<TXRPoint*>(element);
    if (p && p->GetValid()) points.push_back({p->GetX(), p->GetY(), p->GetZ()});
  };
  for (TXRayElement* element : dataset.CollectPointsOnly()) take(element);
  if (points.empty() && dataset.xRType)
    for (const auto& element : dataset.xRType->DigPoints) take(element.get());
  return points;
}

TMyAlignThread::TMyAlignThread(TRadChild& source, const TMeshSurface& target,
                               const TAlignStepSettings& settings,
                               std::shared_ptr<const TMeshSurface> targetCopy,
                               std::shared_ptr<const TMeshSurface> sourceCopy,
                               std::shared_ptr<TAlignRunMemory> memory)
    : theSource(&source),
      theTarget(const_cast<TMeshSurface*>(&target)),
      settings_(settings),
      sourceCopy_(std::move(sourceCopy)),
      targetCopy_(std::move(targetCopy)),
      memory_(std::move(memory))
{
  if (!targetCopy_) targetCopy_ = MeshWorkCopy(target, AlignTargetTree(settings));
  input_.target = targetCopy_.get();
  input_.memory = memory_.get();
  // The pose comes from the record because a source copy shared by a run keeps the pose it had
  // when it was made.
  input_.sourceMatrix = source.theMatrix;
  input_.selectionGroup = ActiveSelection;
  if (auto* mesh = dynamic_cast<TMeshSurface*>(&source)) {
    if (!sourceCopy_ || settings.alignMode == mamNonRigid)
      sourceCopy_ = MeshWorkCopy(*mesh, TWorkTree::None);
    // With neither a mesh nor a dataset in the right mode, input_.source stays null, and the steps
    // that need a source return an empty result.
    input_.source = sourceCopy_.get();
  } else if (auto* dataset = dynamic_cast<TRadiograph*>(&source);
             dataset && settings.alignMode == mamDigPoints) {
    input_.digitizedPoints = DigitizedAlignPoints(*dataset);
  }
}

TMyAlignThread::~TMyAlignThread()
{
  // This only asks; the wait comes from the jthread's own destructor. worker_ is declared last and
  // so destroyed first, which joins the thread while input_, result_ and finished_ still exist.
  Terminate();
}

void TMyAlignThread::Start()
{
  worker_ = std::jthread([this](std::stop_token stop) {
    const TAlignStepInput& in = input_;
    switch (settings_.alignMode) {
      case mamRigid: result_ = AlignRigid(in, settings_, stop); break;
      case mamNonRigid: result_ = AlignNonRigid(in, settings_, stop); break;
      // This step takes no stop token, so Terminate does not shorten it.
      case mamV2V: result_ = AlignVertexToVertex(in, settings_); break;
      case mamIsoPoints: result_ = AlignIsoPoints(in, settings_, stop); break;
      case mamDigPoints: result_ = AlignDigitizedPoints(in, settings_, stop); break;
    }
    // The release store pairs with the acquire load in Finished: a thread that reads true there
    // also sees the complete result_.
    finished_.store(true, std::memory_order_release);
  });
}

void TMyAlignThread::Terminate()
{
  worker_.request_stop();
}

void TMyAlignThread::WaitFor()
{
  // A worker that was never started or is already joined is not joinable, so repeated calls return
  // at once.
  if (worker_.joinable()) worker_.join();
}

bool TMyAlignThread::ApplyNonRigid()
{
  WaitFor();
  auto* mesh = dynamic_cast<TMeshSurface*>(theSource.get());
  // The result is matched to the record by vertex index alone, so differing counts rule it out.
  if (!mesh || result_.terminatedFlag || result_.movedVertices.size() != mesh->vertices.size() ||
      settings_.alignMode != mamNonRigid)
    return false;
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    const TMeshVertexCoordsNorms& m = result_.movedVertices[i];
    TMeshVertex& v = mesh->vertices[i];
    // The moved positions are already in the mesh's own coordinates, so theMatrix is left as it
    // is.
    v.x = m.x, v.y = m.y, v.z = m.z;
    v.nx = m.nx, v.ny = m.ny, v.nz = m.nz;
  }
  mesh->SurfaceHasChangedSoUpdateDependents({tcBounding, tcClip, tcDynamics});
  mesh->SetLinkDirty(true, d_ObjectModified, "");
  return true;
}
