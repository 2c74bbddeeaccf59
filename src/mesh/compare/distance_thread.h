#pragma once
// Mesh-to-mesh distances on worker threads: TMyDistanceThread measures one range of
// source vertices; TMeshDistanceRun splits a whole map over up to four. The threads read
// copies made on the user-interface thread when the run was made and write only their
// own arrays, so the records may be drawn, changed or closed while they run.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "framework/vector_types.h"

class TMeshSurface;

class TMyDistanceThread {
public:
  // Measures source vertices startIdx..endIdx (inclusive) whose selectedFlag is set
  // against target (whose triangle tree is built), in millimetres, signed unless
  // absoluteDist; MissingDistance where nothing is recorded (see SurfaceDistance).
  TMyDistanceThread(std::shared_ptr<const TMeshSurface> source,
                    std::shared_ptr<const TMeshSurface> target,
                    std::shared_ptr<const std::vector<bool>> selectedFlag, bool excludeOverhang,
                    bool absoluteDist, int32_t startIdx, int32_t endIdx);
  ~TMyDistanceThread();
  TMyDistanceThread(const TMyDistanceThread&) = delete;
  TMyDistanceThread& operator=(const TMyDistanceThread&) = delete;

  void Start();
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // Asks the thread to stop before its next vertex; asked before Start, it measures none.
  void Terminate();
  void WaitFor();

  // One entry per vertex of the range (index i - startIdx); read after Finished.
  const T1DSingleVector& theDistances() const { return distances_; }
  // True when a terminate request ended the range early; read after Finished.
  bool terminatedFlag() const { return terminated_; }
  // Selected vertices measured so far; may be read while the thread runs.
  int32_t progressIdx() const { return progress_.load(std::memory_order_relaxed); }
  int32_t startIdx() const { return startIdx_; }

private:
  void Execute();

  std::shared_ptr<const TMeshSurface> source_, target_;
  std::shared_ptr<const std::vector<bool>> selectedFlag_;
  bool excludeOverhang_, absoluteDist_;
  int32_t startIdx_, endIdx_;
  T1DSingleVector distances_;
  bool terminated_ = false;
  std::atomic<int32_t> progress_ = 0;
  std::atomic<bool> terminate_ = false, finished_ = false;
  std::jthread worker_;
};

// The first and last vertex of each thread's range in a map of vertexCount vertices: four
// equal ranges from 10000 vertices on, the last taking the remainder; one range below.
std::vector<std::pair<int32_t, int32_t>> DistanceThreadRanges(size_t vertexCount);

// A distance map of every (or every selected) vertex of source to target's surface,
// on the disjoint ranges of DistanceThreadRanges.
class TMeshDistanceRun {
public:
  // Copies both meshes and builds the target's triangle tree (user-interface thread).
  // sourceSelection measures the corners of the active selection group's triangles when
  // it holds any.
  TMeshDistanceRun(const TMeshSurface& source, const TMeshSurface& target, bool sourceSelection,
                   bool excludeOverhang, bool absoluteDist);
  void Start();
  bool Finished() const;
  void Terminate();
  void WaitFor();
  // Vertices to measure, and measured so far.
  int32_t Count() const { return count_; }
  int32_t Progress() const;
  // One entry per source vertex, in millimetres; MissingDistance where none. Call after
  // Finished.
  T1DSingleVector Distances() const;

private:
  std::vector<std::unique_ptr<TMyDistanceThread>> threads_;
  size_t vertexCount_ = 0;
  int32_t count_ = 0;
};
