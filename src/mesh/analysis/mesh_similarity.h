#pragma once
// The group comparison of meshes: every mesh of group 1 against every mesh of group 2
// (optionally mirrored as well), each pair aligned rigidly both ways by a robust alignment
// (a rough stage from many starting poses, then a final stage) and measured, and the two
// tables of distances written as delimited text or a worksheet file.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "framework/vector_types.h"

class TMeshSurface;
class TMyAlignThread;

// The choices of a comparison; indices are those of the window's lists.
struct TSimilarityOptions {
  int32_t startPositions = 10;  // rough starting directions (4 poses each)
  int32_t roughSampling = 0, finalSampling = 5;  // AlignSampleCount items
  int32_t roughNearest = 0, finalNearest = 0;  // kinds of nearest-vertex search
  int32_t roughMatching = 0, finalMatching = 0;  // TAlignMatching
  int32_t roughIterations = 20, finalIterations = 50;
  int32_t overlap = 95;  // percent
  bool excludeOverhang = true;
  bool mirror = false;  // additionally test the mirror of each group-1 mesh
  bool averageDistance = false;  // else root mean square distance
};

// What a comparison asks of the window running it.
struct TSimilarityHost {
  // Starts the step's thread and waits until it has finished (letting events through);
  // false when the run was stopped meanwhile.
  std::function<bool(TMyAlignThread& step)> runStep;
  // Lets events through; false once the run is stopped.
  std::function<bool()> goOn;
  std::function<void(const std::string&)> status;
  std::function<void()> redraw;
  // A pair kept its better direction: the mesh moved (B when movedB) stands at its best
  // pose; pairName is "moved - fixed". Before the moved mesh gets its pose back.
  std::function<void(bool movedB, const std::string& pairName)> pairAligned;
  // The bars' positions: 1 + the index of the last group-1 mesh done, and of the last
  // group-2 mesh measured against the current one (a skipped mesh advances neither).
  std::function<void(int32_t group1Done, int32_t group2Done)> progress;
};

// Not measured (a file that did not load, a pair of one file, a stopped run).
inline constexpr double UnmeasuredDistance = std::numeric_limits<double>::infinity();

// Aligns source onto target (never moved) and answers the distance in mm of the aligned
// source to the target, RMS or mean absolute; bestMat gets the source's best pose and the
// source its old pose back. A starting pose is scored by its last step, so one whose
// last step failed is never chosen as best.
// Stopped (runStep false): +infinity, bestMat unset, and neither mesh is touched after the
// stop, for the caller's records may be gone.
double RobustAlign(TMeshSurface& target, TMeshSurface& source, const TSimilarityOptions& options,
                   const TSimilarityHost& host, TMatrix4d& bestMat);

// The paths sorted as the comparison takes them (text order without regard to case).
void SortMeshList(std::vector<std::string>& paths);

// The comparison over the sorted lists, meshA and meshB (records of the caller) loading
// each file in turn: rows group-1 meshes (each followed by its mirror when asked), columns
// group-2 meshes; x the distance of the group-2 mesh aligned onto the group-1 mesh, y the
// other way. Unmeasured cells stay UnmeasuredDistance. Once the host answers a stop the
// meshes are not touched again.
T2DV2dArray MeshSimilarityBatch(const std::vector<std::string>& group1,
                                const std::vector<std::string>& group2,
                                const TSimilarityOptions& options, TMeshSurface& meshA,
                                TMeshSurface& meshB, const TSimilarityHost& host);

// The text file: a header line of group-2 names, then table x and table y, rows labelled
// by group-1 names ("**" before a mirrored pass), values in the fixed scientific form of
// width 23 with the decimal separator given, unmeasured cells empty; CR LF line ends.
std::string SimilarityText(const T2DV2dArray& results, const std::vector<std::string>& group1,
                           const std::vector<std::string>& group2, bool mirror, char delimiter,
                           char decimal);
// A value in that fixed form: " 5.00000000000000E-0001".
std::string SimilarityNumber(double value, char decimal);

// Writes the two tables side by side into a new worksheet file (caption in A1);
// false with the reason when the file could not be written.
bool WriteSimilarityWorkbook(const std::string& fileName, const std::string& caption,
                             const T2DV2dArray& results, const std::vector<std::string>& group1,
                             const std::vector<std::string>& group2, bool mirror,
                             std::string& error);
