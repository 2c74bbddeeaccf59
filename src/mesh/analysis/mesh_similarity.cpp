/*
 * Compares two lists of mesh files pair by pair and writes the distances out as text or as a
 * workbook. MeshSimilarityBatch loads the files into two caller-owned meshes and passes each pair
 * to MeasurePair, which runs RobustAlign once in each direction. Poses are borrowed: a completed
 * alignment puts the source's pose back, which lets one loaded group-1 mesh serve a whole row. A
 * stop reported by the host travels up through the return values, and the cells filled so far are
 * kept. Both writers expect the same lists and mirror flag that produced the results, because row
 * labels are worked out from the row index.
 */
#include "mesh/analysis/mesh_similarity.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <strings.h>

#include "framework/files/scratch_file.h"
#include "framework/text/format_settings.h"
#include "framework/xml/xml_escape.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/compare/align_thread.h"
#include "mesh/compare/robust_start.h"
#include "mesh/model/mesh_surface.h"
#include "render/primitives/draw_settings.h"

namespace {

std::string BaseName(const std::string& path)
{
  return std::filesystem::path(path).filename().string();
}

// Up to `iterations` steps of source onto target from its current pose, each applied
// when usable, ending at the first that is not; answers the MSD of the last step made
// (MissingDistance when that one failed) and whether the run goes on.
bool AlignSteps(TMeshSurface& target, TMeshSurface& source, const TAlignStepSettings& settings,
                const std::shared_ptr<const TMeshSurface>& targetCopy, int32_t iterations,
                const TSimilarityHost& host, const std::string& label, double& msd)
{
  // Stands when no step is made at all, so such a pose cannot win the comparison in RobustAlign.
  msd = MissingDistance;
  // The steps share their matching buffers and start each search from the last match.
  const auto memory = std::make_shared<TAlignRunMemory>();
  for (int32_t i = 0; i < iterations; ++i) {
    TMyAlignThread step(source, target, settings, targetCopy, {}, memory);
    const bool goOn = host.runStep(step);
    const TAlignStepResult& r = step.Result();
    // Leaves before source is written to, since after a stop the meshes may no longer be touched.
    if (!goOn) return false;
    // Taken before the usability test: a failing last step replaces the MSD of the good steps
    // before it, while source keeps the pose they reached.
    msd = r.MSD;
    if (!r.Usable()) break;
    // Builds on the pose reached so far, so the next step starts from the improved position.
    source.theMatrix = MatrixMultiply4x4D(source.theMatrix, r.theMatrix);
    host.status(Format("%s. RMSE: %.6f", {label, std::sqrt(r.MSD) / SceneUnitsPerMM}));
  }
  return true;
}

TAlignStepSettings StageSettings(const TSimilarityOptions& o, const TMeshSurface& source,
                                 bool rough)
{
  TAlignStepSettings s;
  s.alignMode = mamRigid;
  s.overlap = float(o.overlap / 100.0);
  s.hardThreshold = 0;
  // The sample is sized by the source's vertex count, so the two directions of a pair can use
  // different numbers of points.
  s.ptCountS = AlignSampleCount(rough ? o.roughSampling : o.finalSampling,
                                int32_t(source.vertices.size()));
  s.matchingOpt = rough ? o.roughMatching : o.finalMatching;
  s.searchExact = rough ? o.roughNearest : o.finalNearest;
  s.excludeOverhang = o.excludeOverhang;
  return s;
}

}  // namespace

double RobustAlign(TMeshSurface& target, TMeshSurface& source, const TSimilarityOptions& options,
                   const TSimilarityHost& host, TMatrix4d& bestMat)
{
  const TMatrix4d start = source.theMatrix;
  const std::vector<TMatrix4d> poses = RobustStartPoses(source, target, options.startPositions);
  const TAlignStepSettings rough = StageSettings(options, source, true);
  const TAlignStepSettings finalStage = StageSettings(options, source, false);
  // Made once and shared by all steps, which works because target does not move. The final stage
  // takes a second copy only if it needs another kind of search tree.
  const auto roughCopy = MeshWorkCopy(target, AlignTargetTree(rough));
  const auto finalCopy = AlignTargetTree(finalStage) == AlignTargetTree(rough)
                             ? roughCopy
                             : MeshWorkCopy(target, AlignTargetTree(finalStage));
  double best = MissingDistance;
  TMatrix4d bestPose = start;
  // Entry 0 is not tried here. With 41 poses the rough runs are labelled 1 to 40 and the final
  // stage 41.
  for (size_t s = 1; s < poses.size(); ++s) {
    const std::string label =
        Format("Aligning...: [%s] - [%s]: %d", {source.name, target.name, int(s)});
    host.status(label);
    source.theMatrix = poses[s];
    double msd = MissingDistance;
    // A stop returns with source still at its trial pose; restoring it would touch a mesh that may
    // be gone.
    if (!AlignSteps(target, source, rough, roughCopy, options.roughIterations, host, label, msd))
      return UnmeasuredDistance;
    // Strictly less, so the earlier of two equal poses wins. If no pose scores below
    // MissingDistance, the final stage starts from the original one.
    if (msd < best) {
      best = msd;
      bestPose = source.theMatrix;
    }
    host.redraw();
  }
  source.theMatrix = bestPose;
  host.redraw();
  double msd = MissingDistance;
  const std::string label = Format("Aligning...: [%s] - [%s]: %d",
                                   {source.name, target.name, int(poses.size())});
  if (!AlignSteps(target, source, finalStage, finalCopy, options.finalIterations, host, label, msd))
    return UnmeasuredDistance;
  bestMat = source.theMatrix;
  host.status(Format("Computing distance...: [%s] - [%s].", {source.name, target.name}));
  T1DSingleVector distances;
  // Measured while source still stands at its best pose, so this has to come before the pose is
  // put back.
  const int32_t found =
      source.Mesh2MeshDistance(target, false, options.excludeOverhang, false, nullptr, distances);
  // Restored ahead of the failure test, so that both ways out leave the source where it was.
  source.theMatrix = start;
  if (found < 0) return UnmeasuredDistance;
  double sum = 0;
  int32_t m = 0;
  for (const float d : distances) {
    // Written as a negation so that a NaN is left out of the mean along with the missing
    // distances.
    if (!(d < MissingDistance)) continue;
    // The absolute value keeps distances of opposite sign from cancelling: 3 and -4 average 3.5,
    // and their root mean square is about 3.54.
    sum += options.averageDistance ? std::fabs(double(d)) : double(d) * d;
    ++m;
  }
  if (m == 0) m = 1;
  return options.averageDistance ? sum / m : std::sqrt(sum / m);
}

void SortMeshList(std::vector<std::string>& paths)
{
  // The whole path is compared, folders included; paths that differ only in case keep their given
  // order.
  std::stable_sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  });
}

namespace {

bool LoadMesh(TMeshSurface& mesh, const std::string& path, const TSimilarityHost& host)
{
  host.status("Loading mesh...: " + path);
  // Only a fatal result rejects the file; a mesh loaded with a lesser complaint is still compared.
  if (mesh.LoadFromFile(path, nullptr, true).returnType == rtFatal) return false;
  mesh.ClipReset(0);
  mesh.fileName = path;
  return true;
}

// Both directions of the pair as it stands; false when the run was stopped.
bool MeasurePair(TMeshSurface& a, TMeshSurface& b, const TSimilarityOptions& options,
                 const TSimilarityHost& host, vectord2& cell)
{
  // RobustAlign gives poses back itself; these copies are for undoing the move shown to
  // pairAligned below.
  const TMatrix4d poseA = a.theMatrix, poseB = b.theMatrix;
  TMatrix4d p1, p2;
  const double d1 = RobustAlign(a, b, options, host, p1);
  // An infinite distance alone can also mean a failed measurement, so the host is asked whether
  // the run was stopped.
  if (!host.goOn()) return false;
  const double d2 = RobustAlign(b, a, options, host, p2);
  if (!host.goOn()) return false;
  // The smaller distance decides which mesh is shown moved: d1 = 0.4 and d2 = 0.6 put b at p1. On
  // a tie a is moved.
  if (d2 > d1) {
    b.theMatrix = p1;
    host.pairAligned(true, b.name + " - " + a.name);
    b.theMatrix = poseB;
  } else {
    a.theMatrix = p2;
    host.pairAligned(false, a.name + " - " + b.name);
    a.theMatrix = poseA;
  }
  // Written only after both directions, so a pair stopped halfway stays unmeasured in both tables.
  cell = {d1, d2};
  return true;
}

}  // namespace

T2DV2dArray MeshSimilarityBatch(const std::vector<std::string>& group1,
                                const std::vector<std::string>& group2,
                                const TSimilarityOptions& options, TMeshSurface& meshA,
                                TMeshSurface& meshB, const TSimilarityHost& host)
{
  const size_t k = options.mirror ? 2 : 1;
  // Filled with the unmeasured value up front, so skipped files and early returns need no handling
  // of their own. With mirroring, mesh j owns rows 2j and 2j + 1.
  T2DV2dArray results(group1.size() * k,
                      std::vector<vectord2>(group2.size(), {UnmeasuredDistance, UnmeasuredDistance}));
  TMatrix4d mirror = MatrixIdentity4x4D();
  // Flips the first axis. Applied twice it gives the identity, which is how the mirrored pass is
  // undone below.
  mirror[0] = -1;
  // The bars show the position of the last mesh measured; a skipped mesh leaves them.
  int32_t shown1 = 0, shown2 = 0;
  for (size_t j = 0; j < group1.size(); ++j) {
    if (!host.goOn()) break;
    if (!LoadMesh(meshA, group1[j], host)) continue;
    shown2 = 0;
    host.progress(shown1, shown2);
    for (size_t l = 0; l < group2.size(); ++l) {
      if (!host.goOn()) return results;
      // Equal paths are skipped before loading, leaving the cell unmeasured rather than comparing
      // a file with itself.
      if (group2[l] == group1[j] || !LoadMesh(meshB, group2[l], host)) continue;
      meshA.name = BaseName(group1[j]);
      meshB.name = BaseName(group2[l]);
      host.redraw();
      if (!MeasurePair(meshA, meshB, options, host, results[j * k][l])) return results;
      if (options.mirror) {
        meshA.theMatrix = MatrixMultiply4x4D(meshA.theMatrix, mirror);
        meshA.name = "**" + BaseName(group1[j]);
        if (!MeasurePair(meshA, meshB, options, host, results[j * k + 1][l])) return results;
        // Needed before the next column, which reuses meshA without loading it again.
        meshA.theMatrix = MatrixMultiply4x4D(meshA.theMatrix, mirror);
      }
      shown2 = int32_t(l + 1);
      host.progress(shown1, shown2);
    }
    shown1 = int32_t(j + 1);
    host.progress(shown1, shown2);
  }
  return results;
}

std::string SimilarityNumber(double value, char decimal)
{
  char text[40];
  // Formatted without its sign, which is added by hand below, so the decimal separator always
  // lands at index 2.
  std::snprintf(text, sizeof text, "%.14E", std::fabs(value));
  std::string s(text);
  const size_t e = s.find('E');
  const int exponent = std::atoi(s.c_str() + e + 1);
  // Widens the exponent to four digits: 0.5 prints as 5.00000000000000E-01 first, and its exponent
  // becomes -0001.
  std::snprintf(text, sizeof text, "%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
  s = (value < 0 ? "-" : " ") + s.substr(0, e) + "E" + text;
  s[2] = decimal;
  return s;
}

namespace {

std::string RowLabel(const std::vector<std::string>& group1, size_t row, bool mirror)
{
  const size_t k = mirror ? 2 : 1;
  // With mirroring, rows 4 and 5 both name group1[2], and the odd one gets the asterisks.
  return (mirror && row % 2 == 1 ? "**" : "") + BaseName(group1[row / k]);
}

}  // namespace

std::string SimilarityText(const T2DV2dArray& results, const std::vector<std::string>& group1,
                           const std::vector<std::string>& group2, bool mirror, char delimiter,
                           char decimal)
{
  std::string text;
  // The delimiter comes first, leaving an empty field above the column of row labels.
  for (const std::string& name : group2) text += delimiter + BaseName(name);
  text += "\r\n";
  // The tables follow one another under the single header line: first element 0 of each cell, then
  // element 1.
  for (int table = 0; table < 2; ++table)
    for (size_t r = 0; r < results.size(); ++r) {
      text += RowLabel(group1, r, mirror);
      for (const vectord2& cell : results[r]) {
        text += delimiter;
        // The delimiter is already written, so an unmeasured cell stays empty without shifting the
        // columns after it.
        if (std::isfinite(cell[size_t(table)])) text += SimilarityNumber(cell[size_t(table)], decimal);
      }
      text += "\r\n";
    }
  return text;
}

bool WriteSimilarityWorkbook(const std::string& fileName, const std::string& caption,
                             const T2DV2dArray& results, const std::vector<std::string>& group1,
                             const std::vector<std::string>& group2, bool mirror,
                             std::string& error)
{
  // The target first, so that a file that cannot be replaced is refused before any work;
  // libxlsxwriter writes a scratch file, which then replaces it whole.
  std::optional<TReplacingFile> target;
  std::optional<TScratchFile> scratch;
  try {
    target.emplace(fileName);
    scratch.emplace("morvane-xlsx");
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  // The library writes the file when the workbook is closed, so scratch has to stay alive until
  // then.
  lxw_workbook* book = workbook_new(scratch->Name().c_str());
  if (!book) {
    error = "Could not create new Worksheet in Excel.";
    return false;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  worksheet_write_string(sheet, 0, 0, XmlCharacters(caption).c_str(), nullptr);
  const size_t n2 = group2.size();
  for (size_t table = 0; table < 2; ++table) {
    // One blank column separates the tables: with 3 group-2 meshes the first takes columns 0 to 3
    // and the second starts at 5.
    const auto c0 = lxw_col_t((n2 + 2) * table);
    for (size_t i = 0; i < n2; ++i)
      worksheet_write_string(sheet, 0, lxw_col_t(c0 + 1 + i),
                             XmlCharacters(BaseName(group2[i])).c_str(), nullptr);
    for (size_t r = 0; r < results.size(); ++r) {
      worksheet_write_string(sheet, lxw_row_t(1 + r), c0,
                             XmlCharacters(RowLabel(group1, r, mirror)).c_str(), nullptr);
      for (size_t i = 0; i < n2; ++i) {
        const double v = results[r][i][table];
        // A worksheet number cannot hold infinity, so unmeasured cells take the text branch.
        if (std::isfinite(v))
          worksheet_write_number(sheet, lxw_row_t(1 + r), lxw_col_t(c0 + 1 + i), v, nullptr);
        else
          worksheet_write_string(sheet, lxw_row_t(1 + r), lxw_col_t(c0 + 1 + i), "", nullptr);
      }
    }
  }
  // Closing also frees the book, so neither book nor sheet may be used from here on.
  const lxw_error status = workbook_close(book);
  if (status != LXW_NO_ERROR) {
    error = lxw_strerror(status);
    return false;
  }
  try {
    // Reached only after a successful close, so a workbook that failed to write does not replace
    // the target.
    scratch->ReplaceWith(*target);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}
