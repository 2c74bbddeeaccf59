// Evaluation of the current landmarks against a shape model: sizes, Procrustes
// distances, component scores, residuals, the fitted consensus and deformations.

#include <cmath>
#include <stdexcept>

#include "document/elements/movement.h"
#include "document/elements/tracing_units.h"
#include "document/elements/value_text.h"
#include "document/elements/xray_point.h"
#include "document/measure/shape_model.h"
#include "math/geometry/matrix_ops.h"
#include "math/linalg/dense_matrix.h"
#include "math/linalg/procrustes.h"
#include "math/linalg/svd.h"

namespace {

constexpr int32_t kFitBothUnitSize = 0;
// The same flags as in DrawLines, so the fitted consensus points coincide with the middles of the
// drawn paths.
constexpr int32_t kFitOntoFirst = kProcrustesMoveToReference | kProcrustesKeepReferenceSize;

// Gives the landmarks in list order, one entry per element, so that index i fits the consensus and
// loading rows. Callers run it inside their try block, where the throw becomes a failed result.
std::vector<TXRPoint*> Landmarks(const std::vector<TXRayElement*>& points)
{
  std::vector<TXRPoint*> pts;
  for (TXRayElement* e : points) {
    auto* p = dynamic_cast<TXRPoint*>(e);
    if (!p) throw std::out_of_range("Shape model landmark missing.");
    pts.push_back(p);
  }
  return pts;
}

// The identity index list lets the complete case use ConsensusTable in the same way as the case
// with missing landmarks.
std::vector<size_t> AllIndices(size_t n)
{
  std::vector<size_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = i;
  return idx;
}

// The valid landmarks: their indices and, per coordinate, its loading row.
void ValidLandmarks(const std::vector<TXRayElement*>& points, int d, size_t o,
                    std::vector<size_t>& idx, std::vector<size_t>& rowMap)
{
  // Both lists are appended to and must arrive empty. Their order equals that of
  // ValidPointsOnlyPCA, which keeps table rows and loading rows in step. In 2D form space with
  // landmarks 0 and 2 valid, idx is {0, 2} and rowMap is {1, 2, 5, 6}.
  for (size_t i = 0; i < points.size(); ++i) {
    auto* p = dynamic_cast<TXRPoint*>(points[i]);
    if (!p || !p->GetValid()) continue;
    idx.push_back(i);
    for (int k = 0; k < d; ++k) rowMap.push_back(i * size_t(d) + size_t(k) + o);
  }
}

T2DRealArray Table(size_t rows, size_t cols)
{
  T2DRealArray t(rows);
  for (auto& row : t) row.assign(cols, 0.0);
  return t;
}

// Rows (x, y[, z]) of the given landmarks.
T2DRealArray LandmarkTable(const std::vector<TXRPoint*>& pts, int d)
{
  T2DRealArray t = Table(pts.size(), size_t(d));
  for (size_t i = 0; i < pts.size(); ++i) {
    t[i][0] = pts[i]->GetX();
    t[i][1] = pts[i]->GetY();
    if (d == 3) t[i][2] = pts[i]->GetZ();
  }
  return t;
}

// Rows of the consensus for the landmarks with the given indices.
T2DRealArray ConsensusTable(const T1DRealVector& consensus, const std::vector<size_t>& idx, int d)
{
  T2DRealArray t = Table(idx.size(), size_t(d));
  // A consensus too short for the index throws here, and the evaluation methods report that as
  // failure.
  for (size_t j = 0; j < idx.size(); ++j)
    for (int k = 0; k < d; ++k) t[j][size_t(k)] = consensus.at(idx[j] * size_t(d) + size_t(k));
  return t;
}

// X - C after fitting X onto C, both at unit size; flat, i*d + k.
T1DRealVector Residuals(T2DRealArray C, T2DRealArray X, int d)
{
  T2DRealArray R;
  double sizeC = 0, sizeX = 0;
  // The fit rewrites both tables, which is why they are taken by value. C comes first as the
  // reference, so the residuals lie in the model's orientation, the one the loadings are given in.
  // At unit size they carry no length unit.
  ProcrustesFit(C, X, R, sizeC, sizeX, kFitBothUnitSize);
  T1DRealVector r(X.size() * size_t(d));
  for (size_t i = 0; i < X.size(); ++i)
    for (int k = 0; k < d; ++k) r[i * size_t(d) + size_t(k)] = X[i][size_t(k)] - C[i][size_t(k)];
  return r;
}

// Applied to the result of Residuals, this is the Procrustes distance reported by flag 2 and
// ProcrustesDist.
double Norm(const T1DRealVector& v)
{
  double s = 0;
  for (double x : v) s += x * x;
  return std::sqrt(s);
}

// Standardized scores b with residual ~ sum_c b_c * sigma_c * loadings_c, over the
// loading rows rowMap (one per residual entry), by the pseudo-inverse of the SVD.
T1DRealVector LeastSquaresScores(const T2DRealArray& PCs, const T1DRealVector& variances,
                                 const std::vector<size_t>& rowMap, const T1DRealVector& r,
                                 size_t K)
{
  // L, replaced by U of L = U diag(w) V^T.
  T2DRealArray U = Table(rowMap.size(), K);
  // Scaling each column by its standard deviation makes the unknowns come out in standard
  // deviations. A component without variance gives a zero column.
  for (size_t q = 0; q < rowMap.size(); ++q)
    for (size_t c = 0; c < K; ++c) U[q][c] = std::sqrt(variances.at(c)) * PCs.at(rowMap[q]).at(c);
  T1DRealVector w;
  T2DRealArray V;
  RealMatrixSVD(U, w, V, true);
  // From here w holds reciprocals. Directions that the valid landmarks do not determine have
  // singular values near zero; they get 0 instead of a huge factor, so 2 becomes 0.5 and 1e-14
  // becomes 0.
  for (double& wc : w) wc = std::fabs(wc) < 1e-12 ? 0.0 : 1.0 / wc;
  T2DRealArray D, Ut, VD, VDUt;
  // Builds V diag(1/w) U^T and applies it to r, which gives the least-squares solution of smallest
  // norm when several fit equally well.
  RealMatrixDiagonal(w, D);
  RealMatrixTranspose(U, Ut);
  RealMatrixMultiply(V, D, VD);
  RealMatrixMultiply(VD, Ut, VDUt);
  T1DRealVector b;
  RealMatrixVectorProduct(VDUt, r, b);
  return b;
}

}  // namespace

// Works on the landmarks alone, so no valid model is needed. For (0, 0) and (6, 8) the centroid is
// (3, 4) and the squared distances sum to 50: flag 0 gives about 7.07 and flag 1 gives 5.
bool TXRPCA::CentroidSize(int flag, double& theSize, bool flag10)
{
  const size_t n = points.size();
  if (n < 2 || (flag != 0 && flag != 1) || !AllPointsValid()) return false;
  std::vector<TXRPoint*> pts;
  AllPointsList(pts);
  const T2DRealArray X = LandmarkTable(pts, Dimensions());
  double c[3] = {0, 0, 0};
  for (const auto& row : X)
    for (size_t k = 0; k < row.size(); ++k) c[k] += row[k] / double(n);
  double s = 0;
  for (const auto& row : X)
    for (size_t k = 0; k < row.size(); ++k) s += (row[k] - c[k]) * (row[k] - c[k]);
  double cs = std::sqrt(s);
  if (flag10) cs /= CoordUnitsPerLengthUnit;
  theSize = flag == 0 ? cs : cs / std::sqrt(double(n));
  return true;
}

bool TXRPCA::CentroidSize(int flag, std::string& FStrValue, bool flag10)
{
  double v = 0;
  // The number goes to a local first, so the caller's text changes only on success.
  if (!CentroidSize(flag, v, flag10)) return false;
  FStrValue = ValueToText(v);
  return true;
}

bool TXRPCA::PCscore(int flag, int aPC, std::string& FStrValue)
{
  if (flag < 2 || flag > 4 || !FDataValid) return false;
  // The partial method repeats the checks on aPC itself, so handing over before they are made here
  // is enough.
  if (!AllPointsValid()) return PartialPCscore(flag, aPC, FStrValue);
  const int K = PCs.empty() ? 0 : int(PCs[0].size());
  // Flag 2 concerns the whole shape, so aPC is not looked at.
  if (flag != 2 && (aPC < 1 || aPC > K)) return false;
  const size_t n = points.size();
  if (n < 2 || Consensus.empty()) return false;
  try {
    const int d = Dimensions();
    const size_t o = formSpace ? 1 : 0;
    const std::vector<size_t> idx = AllIndices(n);
    const std::vector<TXRPoint*> pts = Landmarks(points);
    const T1DRealVector r = Residuals(ConsensusTable(Consensus, idx, d), LandmarkTable(pts, d), d);
    if (flag == 2) {
      FStrValue = ValueToText(Norm(r));
      return true;
    }
    const size_t c = size_t(aPC - 1);
    double s = 0;
    // With every landmark present the score is a plain projection of the residual on the loadings.
    // In form space row 0 belongs to the size variable, so r[j] pairs with row j + 1.
    for (size_t j = 0; j < r.size(); ++j) s += PCs.at(j + o).at(c) * r[j];
    // A projection of 0.06 on a component of variance 0.0004 is written as 0.06 for flag 3 and as
    // 0.06 / 0.02 = 3 for flag 4. The lower limit on the variance avoids dividing by nearly zero.
    if (flag == 3)
      FStrValue = ValueToText(s);
    else
      FStrValue = Variances.at(c) < 1e-15 ? "0" : ValueToText(s / std::sqrt(Variances[c]));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TXRPCA::PartialPCscore(int flag, int aPC, std::string& FStrValue)
{
  if (flag < 2 || flag > 4 || !FDataValid) return false;
  const size_t K = PCs.empty() ? 0 : PCs[0].size();
  if (flag != 2 && (aPC < 1 || size_t(aPC) > K)) return false;
  const std::vector<TXRPoint*> valid = ValidPointsOnlyPCA();
  // A single landmark has no size or orientation to fit, so two are the minimum.
  if (valid.size() < 2 || Consensus.empty()) return false;
  try {
    const int d = Dimensions();
    const size_t o = formSpace ? 1 : 0;
    std::vector<size_t> idx, rowMap;
    ValidLandmarks(points, d, o, idx, rowMap);
    const T1DRealVector r =
        Residuals(ConsensusTable(Consensus, idx, d), LandmarkTable(valid, d), d);
    if (flag == 2) {
      FStrValue = ValueToText(Norm(r));
      return true;
    }
    // With rows missing the loading columns are in general no longer orthogonal, so a projection
    // on one of them would pick up the others. All components are therefore solved together and
    // the wanted one is taken out.
    const T1DRealVector b = LeastSquaresScores(PCs, Variances, rowMap, r, K);
    const size_t c = size_t(aPC - 1);
    // The solver answers in standard deviations, so here flag 3 multiplies by sigma, where PCscore
    // divides for flag 4.
    if (flag == 3)
      FStrValue = ValueToText(b.at(c) * std::sqrt(Variances.at(c)));
    else
      FStrValue = Variances.at(c) < 1e-15 ? "0" : ValueToText(b.at(c));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TXRPCA::AllPCscores(int flag, T1DRealVector& resVector)
{
  if (!FDataValid || Consensus.empty()) return false;
  const std::vector<TXRPoint*> valid = ValidPointsOnlyPCA();
  if (valid.size() < 2) return false;
  try {
    const int d = Dimensions();
    const size_t o = formSpace ? 1 : 0;
    const size_t K = PCs.empty() ? 0 : PCs[0].size();
    std::vector<size_t> idx, rowMap;
    ValidLandmarks(points, d, o, idx, rowMap);
    const T1DRealVector r =
        Residuals(ConsensusTable(Consensus, idx, d), LandmarkTable(valid, d), d);
    T1DRealVector b = LeastSquaresScores(PCs, Variances, rowMap, r, K);
    if (flag == 0)
      for (size_t c = 0; c < K; ++c) b.at(c) *= std::sqrt(Variances.at(c));
    // Handed over only after the last step that can throw, which keeps resVector as it was on
    // failure.
    resVector = std::move(b);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TXRPCA::ProcrustesDist(const T1DRealVector& configuration, std::string& FStrValue)
{
  const size_t n = points.size();
  const int d = Dimensions();
  // The given configuration takes the place of the consensus, so the model's validity does not
  // matter. Ten landmarks in 2D need 20 numbers; further entries are ignored.
  if (n < 2 || !AllPointsValid() || configuration.size() < n * size_t(d)) return false;
  try {
    const std::vector<size_t> idx = AllIndices(n);
    const std::vector<TXRPoint*> pts = Landmarks(points);
    const T1DRealVector r =
        Residuals(ConsensusTable(configuration, idx, d), LandmarkTable(pts, d), d);
    FStrValue = ValueToText(Norm(r));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TXRPCA::PCResiduals(T1DRealVector& tempPoints)
{
  const size_t n = points.size();
  if (!FDataValid || n < 2 || !AllPointsValid()) return false;
  try {
    const int d = Dimensions();
    const std::vector<size_t> idx = AllIndices(n);
    const std::vector<TXRPoint*> pts = Landmarks(points);
    // Residuals finishes before the assignment, so an exception leaves tempPoints unchanged. The
    // values refer to unit-size shapes, not to drawing units.
    tempPoints = Residuals(ConsensusTable(Consensus, idx, d), LandmarkTable(pts, d), d);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

TPointList TXRPCA::ConsensusPoints()
{
  TPointList result;
  const size_t n = points.size();
  if (!FDataValid || n < 2 || !AllPointsValid()) return result;
  const int d = Dimensions();
  T2DRealArray X, C;
  try {
    const std::vector<size_t> idx = AllIndices(n);
    const std::vector<TXRPoint*> pts = Landmarks(points);
    X = LandmarkTable(pts, d);
    C = ConsensusTable(Consensus, idx, d);
    T2DRealArray R;
    double sizeX = 0, sizeC = 0;
    // Here X is the reference and keeps its size, while C is overwritten with the fitted consensus
    // that becomes the result.
    ProcrustesFit(X, C, R, sizeX, sizeC, kFitOntoFirst);
  } catch (const std::exception&) {
    return result;
  }
  for (const auto& row : C)
    result.push_back(TXRPoint::Build3D(row[0], row[1], d == 3 ? row[2] : 0.0));
  return result;
}

std::vector<std::unique_ptr<TMovement>> TXRPCA::Movements(TElementHost* aR, int thePC,
                                                          double zscore)
{
  std::vector<std::unique_ptr<TMovement>> result;
  // The transfer must come first, because the validity test and the coordinates below read the
  // template's points.
  if (aR) aR->TransferTo();
  const size_t n = points.size();
  const size_t K = PCs.empty() ? 0 : PCs[0].size();
  if (!AllPointsValid() || thePC < 1 || size_t(thePC) > K || n < 2) return result;
  const int d = Dimensions();
  const size_t o = formSpace ? 1 : 0;
  const size_t c = size_t(thePC - 1);
  TMatrix4d turn = MatrixIdentity4x4D();
  double S = 0, sigma = 0, g = 1;
  std::vector<TXRPoint*> pts;
  try {
    const std::vector<size_t> idx = AllIndices(n);
    pts = Landmarks(points);
    T2DRealArray X = LandmarkTable(pts, d);
    T2DRealArray C = ConsensusTable(Consensus, idx, d);
    T2DRealArray R;
    double sizeC = 0;
    // Only the turn R and the landmarks' size S are wanted from this fit; the fitted tables
    // themselves are not used again.
    ProcrustesFit(X, C, R, S, sizeC, kFitBothUnitSize);
    if (R.size() >= 3)
      for (size_t a = 0; a < 3; ++a)
        for (size_t b = 0; b < 3; ++b) turn[4 * a + b] = R[a].at(b);
    sigma = std::sqrt(Variances.at(c));
    // The size variable is ln(centroid size): its change is dimensionless, so the
    // factor does not depend on the dataset's size (or on the coordinate unit).
    if (formSpace) g = float(std::exp(float(sigma * PCs.at(0).at(c) * zscore)));
  } catch (const std::exception&) {
    return result;
  }
  try {
    for (size_t i = 0; i < n; ++i) {
      const size_t row = i * size_t(d) + o;
      // A loading of 0.5 with sigma 0.02, zscore 2, S 100 and g 1 moves the coordinate by 2. A
      // negative zscore reverses the shift and also inverts g.
      auto shift = [&](size_t r) { return float(PCs.at(r).at(c) * sigma * zscore * S * g); };
      vector3 v{shift(row), shift(row + 1), d == 3 ? shift(row + 2) : 0.0f};
      v = MatrixTransformPoint3S(v, turn);
      // Each area holds one landmark, so every translation moves its own point by its own vector.
      const TMoveArea area{pts[i]};
      result.push_back(TMovement::BuildTranslation(mTrans, &area, v[0], v[1], v[2]));
    }
  } catch (const std::exception&) {}
  return result;
}
