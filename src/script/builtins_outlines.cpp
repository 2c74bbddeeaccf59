// Point-array functions: mean, best-fit line, outline matching by fast marching and the
// curvature scale space of a curve.
#include <stdexcept>

#include "document/construct/point_sets.h"
#include "mesh/selection/curve_scale_space.h"
#include "script/builtins.h"
#include "script/fast_marching.h"
#include "script/script_error.h"

namespace {

// Bridges point arrays of a script to the geometry code. A handler fetches its arguments with
// PointArrayArgument or Argument, runs a computation and wraps the outcome as a vector or, through
// PointArray, as a new array object. The three curve functions share RunCurveSS, which fills a
// TCurveSS and processes it before they read its results. Stops and rejected settings reach the
// script as EScriptError.
TQXmObjectPtr PointArray(TVd3Array points)
{
  auto result = std::make_unique<TQXmObjectArray>();
  result->arrayType = qxmaTVd3Array;
  result->aTVd3Array = std::move(points);
  return result;
}

TQXmObjectPtr Average(const TQXmParams& p, TScriptContext&)
{
  vectord3 mean{};
  // A null result carries no message of its own; once it reaches EvaluateDesignator, a call with
  // arguments ends in "Cannot find: average".
  if (!ArrayCentroid3D(PointArrayArgument(p, 0, "average"), mean)) return nullptr;
  return std::make_unique<TQXmVector>(mean);
}

TQXmObjectPtr BestFitLine(const TQXmParams& p, TScriptContext&)
{
  vectord3 axis{};
  if (!PrincipalAxis3D(PointArrayArgument(p, 0, "bestfitline"), axis)) return nullptr;
  return std::make_unique<TQXmVector>(axis);
}

// The path of (i, j, 0) pairs; the cost goes into the third argument's number.
TQXmObjectPtr FastMarch(const TQXmParams& p, TScriptContext& context)
{
  TFastMarchingSC matcher;
  matcher.outlineA = PointArrayArgument(p, 0, "fastmarch");
  matcher.outlineB = PointArrayArgument(p, 1, "fastmarch");
  // The third argument is an output. A variable arrives as a pointer to its own value, so writing
  // num here changes the variable itself.
  TQXmObject& cost = const_cast<TQXmObject&>(Argument(p, 2, "fastmarch"));
  matcher.Initialize();
  // The callback runs during the march: it keeps the program responsive and returns false to end
  // the work, which comes back as finished == false.
  const bool finished = matcher.FastMarch([&] {
    context.KeepResponsive();
    return !context.StopRequested();
  });
  if (!finished) throw EScriptError("Running interrupted by user");
  TVd3Array path;
  path.reserve(matcher.geo.size());
  for (const auto& [i, j] : matcher.geo) path.push_back({static_cast<double>(i), static_cast<double>(j), 0});
  // Number literals are cached in the syntax tree and marked readOnly; writing to one would change
  // the constant for later runs of the same statement. Just num is written, the kind of the value
  // stays.
  if (!cost.readOnly) cost.num = matcher.SCdistance;
  return PointArray(std::move(path));
}

// Runs the curvature scale space of the curve with sigma in the given mode.
void RunCurveSS(TCurveSS& css, const TQXmParams& p, const char* function, int32_t mode)
{
  css.CurveA = PointArrayArgument(p, 0, function);
  css.GSigma = Argument(p, 1, function).num;
  // The script sees the function's name before the reason, as in "curvecss: ...", whichever of the
  // three callers was running.
  try {
    css.Process(mode);
  } catch (const std::invalid_argument& e) {
    throw EScriptError(std::string(function) + ": " + e.what());
  }
}

TQXmObjectPtr CurveCSS(const TQXmParams& p, TScriptContext&)
{
  TCurveSS css;
  RunCurveSS(css, p, "curvecss", 0);
  TVd3Array points;
  for (const vectord3& q : css.CurveAgauss) points.push_back({q[0], q[1], 0});
  return PointArray(std::move(points));
}

TQXmObjectPtr CurveCSSZeros(const TQXmParams& p, TScriptContext&)
{
  const double mode = std::nearbyint(Argument(p, 2, "curvecsszeros").num);
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // as well. The cast to int32_t below is defined just for values in this range; 2.5 has already
  // become 2.
  if (!(mode >= -2147483648.0 && mode <= 2147483647.0)) throw EScriptError("curvecsszeros: mode out of range");
  TCurveSS css;
  RunCurveSS(css, p, "curvecsszeros", static_cast<int32_t>(mode));
  TVd3Array points;
  for (int32_t k : css.zeroCrossingsA) {
    // Crossings are indices into the smoothed curve, not points. at() checks them, and a negative
    // index turns into a huge size_t and throws too.
    const vectord3& q = css.CurveAgauss.at(static_cast<size_t>(k));
    points.push_back({q[0], q[1], 0});
  }
  return PointArray(std::move(points));
}

// The normals between constant-curvature crossings that point along the curve's main
// direction (within ~78 degrees) where the curve bends inward; zero elsewhere.
TQXmObjectPtr CurveCSSNormals(const TQXmParams& p, TScriptContext&)
{
  TCurveSS css;
  RunCurveSS(css, p, "curvecssnormals", 1);
  TVd3Array normals(css.normalsA.size(), vectord3{0, 0, 0});
  vectord3 d{};
  // A line's axis has no preferred sign, so it is turned to have y >= 0; otherwise the dot product
  // test below could pick the opposite normals.
  if (PrincipalAxis3D(css.CurveAgauss, d) && d[1] < 0) d = {-d[0], -d[1], -d[2]};
  const auto& zeros = css.zeroCrossingsA;
  // Normal i belongs to the stretch between crossings i and i + 1. Adding 1 on the left avoids the
  // unsigned wrap of size() - 1 on empty arrays. The result keeps the length of normalsA, and its
  // last entry stays zero.
  for (size_t i = 0; i + 1 < css.normalsA.size() && i + 1 < zeros.size(); ++i) {
    const vectord3& n = css.normalsA[i];
    // The curvature is sampled halfway along the stretch: crossings 10 and 17 give index 13.
    const size_t mid = static_cast<size_t>((zeros[i] + zeros[i + 1]) / 2);
    if (n[0] * d[0] + n[1] * d[1] + n[2] * d[2] > 0.2 && mid < css.kappaA.size() && css.kappaA[mid] < 0)
      normals[i] = {n[0], n[1], 0};
  }
  return PointArray(std::move(normals));
}

}  // namespace

void AddOutlineBuiltins(std::vector<TBuiltin>& table)
{
  // These rows admit any argument count, so checking is left to the handlers, which pass their own
  // name along for the message.
  table.insert(table.end(), {
    {"average", 0, kAnyCount, Average},
    {"bestfitline", 0, kAnyCount, BestFitLine},
    {"fastmarch", 0, kAnyCount, FastMarch},
    {"curvecss", 0, kAnyCount, CurveCSS},
    {"curvecsszeros", 0, kAnyCount, CurveCSSZeros},
    {"curvecssnormals", 0, kAnyCount, CurveCSSNormals},
  });
}
