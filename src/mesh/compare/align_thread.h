#pragma once
// One alignment step of a source onto a target mesh on a worker thread. The caller (on
// the user-interface thread) makes one object per step, starts it, waits until it has
// finished (it may let its message loop run meanwhile, and Terminate stops the step
// within one point), reads the result and applies it. The worker reads only copies made
// when the object was made and writes only its result, so the records may be drawn, and
// even closed, while it runs: they are held through links that empty when they go.

#include <atomic>
#include <memory>
#include <thread>

#include "document/patient/record_link.h"
#include "mesh/compare/align_steps.h"
#include "mesh/compare/align_types.h"

class TMeshSurface;
class TRadChild;
class TRadiograph;

// Which search tree a worker's copy of a mesh carries.
enum class TWorkTree { None, Vertices, Triangles, IsoPoints };

// A copy of the mesh's vertices, half-edges, groups, isoline points and pose for worker
// threads, with the tree built through its matrix. Made on the user-interface thread.
std::shared_ptr<const TMeshSurface> MeshWorkCopy(const TMeshSurface& mesh, TWorkTree tree);
// The tree the target of a step with these settings is searched through.
TWorkTree AlignTargetTree(const TAlignStepSettings& settings);

// The points the digitized-point mode moves: the valid points of the dataset's
// selection, or when it has none all its valid digitized points (after TransferTo).
TVd3Array DigitizedAlignPoints(TRadiograph& dataset);

class TMyAlignThread {
public:
  // source: a mesh, or a dataset (TRadiograph) for mamDigPoints. targetCopy and
  // sourceCopy, when given, are MeshWorkCopy results a run shares between its steps (the
  // target's with the tree AlignTargetTree names; the source's pose is read from the
  // record all the same); otherwise the step makes its own. A non-rigid step always
  // copies the source, which the previous step changed. memory, when given, is the one
  // the run's steps share, each step after the previous one has finished.
  TMyAlignThread(TRadChild& source, const TMeshSurface& target, const TAlignStepSettings& settings,
                 std::shared_ptr<const TMeshSurface> targetCopy = {},
                 std::shared_ptr<const TMeshSurface> sourceCopy = {},
                 std::shared_ptr<TAlignRunMemory> memory = {});
  ~TMyAlignThread();
  TMyAlignThread(const TMyAlignThread&) = delete;
  TMyAlignThread& operator=(const TMyAlignThread&) = delete;

  void Start();
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // Asks the running step to stop (it answers terminatedFlag).
  void Terminate();
  // Blocks until the step has finished.
  void WaitFor();
  // The step's answer; read only after Finished.
  const TAlignStepResult& Result() const { return result_; }
  // After a finished non-rigid step: the source record takes the moved positions and
  // normals, its bounds, clip box and mass properties are renewed and it is redrawn.
  // The caller took the undo snapshot before the series. False, nothing changed, when
  // the step was stopped, the source went or its vertex count changed meanwhile.
  bool ApplyNonRigid();

  TRecordLink<TRadChild> theSource;
  TRecordLink<TMeshSurface> theTarget;

private:
  TAlignStepSettings settings_;
  std::shared_ptr<const TMeshSurface> sourceCopy_, targetCopy_;
  std::shared_ptr<TAlignRunMemory> memory_;
  TAlignStepInput input_;
  TAlignStepResult result_;
  std::atomic<bool> finished_ = false;
  std::jthread worker_;
};
