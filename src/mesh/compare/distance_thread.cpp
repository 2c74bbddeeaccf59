/*
 * Measures how far flagged source vertices lie from a target mesh's surface, on one or four worker
 * threads. A run prepares the vertex flags, the mesh copies and the target's triangle tree once,
 * and its workers share them read-only. Each worker fills an array for its own index range, and
 * the run joins these into one map. Callers start the run, poll it for completion and progress,
 * and take the map only after the workers have ended; to give up early they ask for termination
 * and then wait.
 */
#include "mesh/compare/distance_thread.h"

#include <algorithm>

#include "framework/files/large_buffer.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/compare/align_thread.h"
#include "mesh/compare/align_types.h"
#include "mesh/compare/surface_distance.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

TMyDistanceThread::TMyDistanceThread(std::shared_ptr<const TMeshSurface> source,
                                     std::shared_ptr<const TMeshSurface> target,
                                     std::shared_ptr<const std::vector<bool>> selectedFlag,
                                     bool excludeOverhang, bool absoluteDist, int32_t startIdx,
                                     int32_t endIdx)
    : source_(std::move(source)),
      target_(std::move(target)),
      selectedFlag_(std::move(selectedFlag)),
      excludeOverhang_(excludeOverhang),
      absoluteDist_(absoluteDist),
      startIdx_(startIdx),
      endIdx_(endIdx)
{}

// Only the request is needed here: worker_ is declared last, so it is destroyed first, and a
// jthread joins on destruction. The arrays and flags therefore outlive the running thread.
TMyDistanceThread::~TMyDistanceThread()
{
  Terminate();
}

// finished_ is set last, also after an early stop. Its release store pairs with the acquire load
// in Finished, so whoever sees true also sees the completed distances_.
void TMyDistanceThread::Start()
{
  worker_ = std::jthread([this] {
    Execute();
    finished_.store(true, std::memory_order_release);
  });
}

void TMyDistanceThread::Terminate()
{
  terminate_.store(true, std::memory_order_relaxed);
}

void TMyDistanceThread::WaitFor()
{
  if (worker_.joinable()) worker_.join();
}

void TMyDistanceThread::Execute()
{
  terminated_ = false;
  // The inverse transpose keeps normals perpendicular to the surface under uneven scaling; it is
  // the same for the whole range, so it is computed once.
  const TMatrix4d normalMatrix = MatrixTranspose4x4D(MatrixInverse4x4D(target_->theMatrix));
  // Filled in advance, so skipped vertices and those after an early stop read as missing. An empty
  // range such as 0 to -1 gives an empty array.
  distances_.assign(size_t(std::max(endIdx_ - startIdx_ + 1, 0)), MissingDistance);
  int32_t hint = -1;
  for (int32_t i = startIdx_; i <= endIdx_; ++i) {
    if (terminate_.load(std::memory_order_relaxed)) {
      terminated_ = true;
      return;
    }
    // Skipped vertices do not advance progress_, which lets the summed progress reach exactly the
    // run's count.
    if (!(*selectedFlag_)[size_t(i)]) continue;
    const TMeshVertex& v = source_->vertices[size_t(i)];
    const vectord3 p = MatrixTransformPoint3D({v.x, v.y, v.z}, source_->theMatrix);
    distances_[size_t(i - startIdx_)] =
        SurfaceDistance(*target_, normalMatrix, p, excludeOverhang_, absoluteDist_, hint);
    progress_.fetch_add(1, std::memory_order_relaxed);
  }
}

std::vector<std::pair<int32_t, int32_t>> DistanceThreadRanges(size_t vertexCount)
{
  const auto v = int32_t(vertexCount);
  // With 10003 vertices q is 2500, and the ranges are 0-2499, 2500-4999, 5000-7499 and 7500-10002.
  // No vertices give the single range 0 to -1.
  const int32_t threads = v >= 10000 ? 4 : 1, q = v / threads;
  std::vector<std::pair<int32_t, int32_t>> ranges;
  for (int32_t t = 0; t < threads; ++t)
    ranges.emplace_back(q * t, t + 1 == threads ? v - 1 : q * t + q - 1);
  return ranges;
}

TMeshDistanceRun::TMeshDistanceRun(const TMeshSurface& source, const TMeshSurface& target,
                                   bool sourceSelection, bool excludeOverhang, bool absoluteDist)
    : vertexCount_(source.vertices.size())
{
  auto flags = std::make_shared<std::vector<bool>>(vertexCount_, !sourceSelection);
  // Only the low five bits of a grouping entry are compared with the active group. If no triangle
  // matches, every vertex is measured.
  if (sourceSelection) {
    bool any = false;
    for (size_t t = 0; t < source.groupingTris.size(); ++t)
      if ((source.groupingTris[t] & 31) == ActiveSelection)
        for (size_t k = 0; k < 3; ++k) (*flags)[size_t(source.edges[3 * t + k].v)] = any = true;
    if (!any) flags->assign(vertexCount_, true);
  }
  // Counted from the flags, so a vertex shared by several selected triangles counts once.
  count_ = int32_t(std::count(flags->begin(), flags->end(), true));
  // The threads read only the source's positions and pose.
  auto sourceCopy = std::make_shared<TMeshSurface>();
  ReserveLargeVector(sourceCopy->vertices, source.vertices.size());
  sourceCopy->vertices.assign(source.vertices.begin(), source.vertices.end());
  sourceCopy->theMatrix = source.theMatrix;
  const auto targetCopy = MeshWorkCopy(target, TWorkTree::Triangles);
  for (const auto& [first, last] : DistanceThreadRanges(vertexCount_))
    threads_.push_back(std::make_unique<TMyDistanceThread>(sourceCopy, targetCopy, flags,
                                                           excludeOverhang, absoluteDist, first,
                                                           last));
}

void TMeshDistanceRun::Start()
{
  for (auto& t : threads_) t->Start();
}

bool TMeshDistanceRun::Finished() const
{
  return std::all_of(threads_.begin(), threads_.end(), [](const auto& t) { return t->Finished(); });
}

void TMeshDistanceRun::Terminate()
{
  for (auto& t : threads_) t->Terminate();
}

void TMeshDistanceRun::WaitFor()
{
  for (auto& t : threads_) t->WaitFor();
}

// The workers may advance while this adds, so the sum can lag behind but never exceeds the count.
int32_t TMeshDistanceRun::Progress() const
{
  int32_t sum = 0;
  for (const auto& t : threads_) sum += t->progressIdx();
  return sum;
}

// The workers write their arrays without a lock, so reading them before they finish would be a
// data race. Each array is placed at its range's first vertex.
T1DSingleVector TMeshDistanceRun::Distances() const
{
  T1DSingleVector all(vertexCount_, MissingDistance);
  for (const auto& t : threads_)
    std::copy(t->theDistances().begin(), t->theDistances().end(), all.begin() + t->startIdx());
  return all;
}
