/*
 * Decides orientation, in-circle and triangle crossing questions with signs that rounding cannot
 * flip. A predicate first evaluates its determinant in plain doubles and accepts it when it
 * exceeds a bound on the rounding error; otherwise it recomputes the value from the original
 * coordinates as an expansion, a sum of doubles ordered by increasing magnitude that holds the
 * result without rounding. The last component of an expansion carries its sign. The arithmetic and
 * the filters share g_constants, which is ready at program start. The exactness presumes that no
 * intermediate value overflows or underflows.
 */
#include "math/geometry/predicates.h"

#include <cmath>

// The error-free transformations below must be evaluated exactly as written: this
// file is compiled with floating-point contraction off (no fused multiply-add).

namespace {

// The constants, computed from the arithmetic (at compile time for the initial values).
constexpr TExactConstants ComputeConstants()
{
  double epsilon = 1.0, splitter = 1.0, check = 1.0, lastcheck;
  bool every_other = true;
  // Halves epsilon until 1 + epsilon rounds back to 1. For IEEE doubles this ends at epsilon =
  // 2^-53 after 53 rounds, 27 of which double the splitter, so the splitter becomes 2^27 + 1.
  do {
    lastcheck = check;
    epsilon *= 0.5;
    if (every_other) splitter *= 2.0;
    every_other = !every_other;
    check = 1.0 + epsilon;
  } while (check != 1.0 && check != lastcheck);
  splitter += 1.0;
  // The last two values are relative error bounds; the orientation filters multiply them by the
  // sum of the magnitudes of their terms.
  return {epsilon, splitter, (3.0 + 16.0 * epsilon) * epsilon, (7.0 + 56.0 * epsilon) * epsilon};
}

// constinit forces compile-time initialization, so predicates called from other static
// initializers already see valid constants.
constinit TExactConstants g_constants = ComputeConstants();

// Gives x = a + b rounded and y = the rounding error, so x + y equals a + b exactly, whichever
// operand is larger. With a = 1 and b = 2^-60, x is 1 and y is 2^-60.
inline void TwoSum(double a, double b, double& x, double& y)
{
  x = a + b;
  const double bv = x - a;
  const double av = x - bv;
  y = (a - av) + (b - bv);
}

// A shorter TwoSum that is exact only if a is at least as large in magnitude as b; callers must
// ensure that order.
inline void FastTwoSum(double a, double b, double& x, double& y)
{
  x = a + b;
  y = b - (x - a);
}

inline void TwoDiff(double a, double b, double& x, double& y)
{
  TwoSum(a, -b, x, y);
}

// Cuts a into two halves short enough that products of halves fit a double exactly. The
// multiplication by the splitter must not overflow, or hi and lo become NaN.
inline void Split(double a, double& hi, double& lo)
{
  const double c = g_constants.splitter * a;
  hi = c - (c - a);
  lo = a - hi;
}

// Takes the halves of b ready-made, so that ScaleExpansionZeroElim can split its factor once for a
// whole expansion.
inline void TwoProductPresplit(double a, double b, double bhi, double blo, double& x, double& y)
{
  x = a * b;
  double ahi, alo;
  Split(a, ahi, alo);
  // Subtracts the partial products from x, largest first, which leaves exactly the part of a*b
  // that rounding removed. Reordering the terms would lose that exactness.
  y = alo * blo - (((x - ahi * bhi) - alo * bhi) - ahi * blo);
}

inline void TwoProduct(double a, double b, double& x, double& y)
{
  double bhi, blo;
  Split(b, bhi, blo);
  TwoProductPresplit(a, b, bhi, blo, x, y);
}

// (a1 + a0) - (b1 + b0) as the four components x[0..3]; zeros kept.
void TwoTwoDiff(double a1, double a0, double b1, double b0, double* x)
{
  double i, j, k, l;
  // The low parts go first, so that x[0] receives the smallest error term and x[3] the largest
  // component, the order the expansion sums require.
  TwoDiff(a0, b0, i, x[0]);
  TwoSum(a1, i, j, k);
  TwoDiff(k, b1, l, x[1]);
  TwoSum(j, l, x[3], x[2]);
}

// Exact a.x*b.y - b.x*a.y as a 4-component expansion.
T1DDoubleVector Minor(double ax, double ay, double bx, double by)
{
  double p1, p0, q1, q0;
  TwoProduct(ax, by, p1, p0);
  TwoProduct(bx, ay, q1, q0);
  T1DDoubleVector m(4);
  TwoTwoDiff(p1, p0, q1, q0, m.data());
  return m;
}

// Takes e's next component when it is the smaller in magnitude.
inline bool TakeE(double enow, double fnow)
{
  // Both comparisons agree just when f lies outside the range between -e and e, so no fabs is
  // needed. For e = 3, f = -5 both are false and e is taken; for e = 3, f = 1 they differ and f is
  // taken.
  return (fnow > enow) == (fnow > -enow);
}

int Sign(double v)
{
  // A NaN fails both comparisons and yields 0, as does a zero of either sign.
  return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
}

}  // namespace

void ExactInit()
{
  // Writes the shared constants without synchronization, so it must not run while another thread
  // evaluates a predicate.
  g_constants = ComputeConstants();
}

const TExactConstants& ExactConstants()
{
  return g_constants;
}

// Merges two expansions by increasing magnitude, carrying the running sum in q and emitting the
// rounding errors. Both inputs need at least one component, and h must be a different vector from
// e and f because it is resized and written while they are read. For e = {1} and f = {2^60} the
// result is {1, 2^60}, length 2.
int ExpansionSumZeroElim(int elen, const T1DDoubleVector& e, int flen, const T1DDoubleVector& f,
                         T1DDoubleVector& h)
{
  // h grows but does not shrink, so entries past the returned length are leftovers and callers
  // must go by that length.
  if (h.size() < static_cast<size_t>(elen + flen)) h.resize(elen + flen);
  int ei = 0, fi = 0, hi = 0;
  double q, qnew, hh;
  if (TakeE(e[0], f[0]))
    q = e[ei++];
  else
    q = f[fi++];
  if (ei < elen && fi < flen) {
    if (TakeE(e[ei], f[fi]))
      FastTwoSum(e[ei++], q, qnew, hh);
    else
      FastTwoSum(f[fi++], q, qnew, hh);
    q = qnew;
    if (hh != 0.0) h[hi++] = hh;
    while (ei < elen && fi < flen) {
      if (TakeE(e[ei], f[fi]))
        TwoSum(q, e[ei++], qnew, hh);
      else
        TwoSum(q, f[fi++], qnew, hh);
      q = qnew;
      if (hh != 0.0) h[hi++] = hh;
    }
  }
  while (ei < elen) {
    TwoSum(q, e[ei++], qnew, hh);
    q = qnew;
    if (hh != 0.0) h[hi++] = hh;
  }
  while (fi < flen) {
    TwoSum(q, f[fi++], qnew, hh);
    q = qnew;
    if (hh != 0.0) h[hi++] = hh;
  }
  // If everything cancels, a single 0 is stored. The length is therefore at least 1, and reading
  // h[len - 1] is valid.
  if (q != 0.0 || hi == 0) h[hi++] = q;
  return hi;
}

// Multiplies an expansion by b exactly. A component yields a product and its error, hence up to
// 2*elen results; e must not be empty, and h must be a different vector from e.
int ScaleExpansionZeroElim(int elen, const T1DDoubleVector& e, double b, T1DDoubleVector& h)
{
  if (h.size() < static_cast<size_t>(2 * elen)) h.resize(2 * elen);
  double bhi, blo;
  Split(b, bhi, blo);
  double q, hh;
  TwoProductPresplit(e[0], b, bhi, blo, q, hh);
  int hi = 0;
  if (hh != 0.0) h[hi++] = hh;
  for (int i = 1; i < elen; ++i) {
    double p1, p0, sum;
    TwoProductPresplit(e[i], b, bhi, blo, p1, p0);
    TwoSum(q, p0, sum, hh);
    if (hh != 0.0) h[hi++] = hh;
    // The high product p1 outweighs the sum carried up from smaller components, which meets
    // FastTwoSum's precondition.
    FastTwoSum(p1, sum, q, hh);
    if (hh != 0.0) h[hi++] = hh;
  }
  if (q != 0.0 || hi == 0) h[hi++] = q;
  return hi;
}

// Expands the determinant into six products of the original coordinates. Subtracting pc first, as
// Orient2D does, could round before the exact arithmetic begins.
double Orient2DExact(const vectord2& pa, const vectord2& pb, const vectord2& pc)
{
  auto difference = [](double a, double b, double c, double d) {
    // a*b - c*d exactly.
    double p1, p0, q1, q0;
    TwoProduct(a, b, p1, p0);
    TwoProduct(c, d, q1, q0);
    T1DDoubleVector r(4);
    TwoTwoDiff(p1, p0, q1, q0, r.data());
    return r;
  };
  const T1DDoubleVector a = difference(pa[0], pb[1], pa[0], pc[1]);
  const T1DDoubleVector b = difference(pb[0], pc[1], pb[0], pa[1]);
  const T1DDoubleVector c = difference(pc[0], pa[1], pc[0], pb[1]);
  T1DDoubleVector v(8), w(12);
  const int vlen = ExpansionSumZeroElim(4, a, 4, b, v);
  const int wlen = ExpansionSumZeroElim(vlen, v, 4, c, w);
  // The largest component outweighs the rest together, so it has the sign of the exact determinant
  // and approximates its value.
  return w[wlen - 1];
}

// Returns twice the signed area of the triangle, positive for counter-clockwise points: (0,0),
// (1,0), (0,1) gives 1.
double Orient2D(const vectord2& pa, const vectord2& pb, const vectord2& pc)
{
  const double left = (pa[0] - pc[0]) * (pb[1] - pc[1]);
  const double right = (pa[1] - pc[1]) * (pb[0] - pc[0]);
  const double det = left - right;
  double sum;
  if (left > 0.0) {
    // With opposite signs, or one product zero, the subtraction cannot cancel, so the sign of det
    // is already right.
    if (right <= 0.0) return det;
    sum = left + right;
  } else if (left < 0.0) {
    if (right >= 0.0) return det;
    sum = -left - right;
  } else {
    return det;
  }
  // sum is |left| + |right|. With both products near 1 the bound is about 6.7e-16, so a det of
  // 1e-10 is accepted, while a det of 1e-16 goes to the exact stage.
  const double bound = g_constants.bound2D * sum;
  if (det >= bound || -det >= bound) return det;
  return Orient2DExact(pa, pb, pc);
}

namespace {

// The four exact 3x3 minors of the 4x4 determinant with rows (x, y, lift, 1) of
// a, b, c, d, signed so that the determinant is
// lift(a)*bcd + lift(b)*cda + lift(c)*dab + lift(d)*abc.
struct TLiftMinors {
  T1DDoubleVector bcd, cda, dab, abc;
  // Numbers of valid components in the four vectors, which are allocated at their maximum of 12.
  int bcdlen, cdalen, dablen, abclen;
};

TLiftMinors LiftMinors(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                       double dy)
{
  const T1DDoubleVector ab = Minor(ax, ay, bx, by);
  const T1DDoubleVector bc = Minor(bx, by, cx, cy);
  const T1DDoubleVector cd = Minor(cx, cy, dx, dy);
  const T1DDoubleVector da = Minor(dx, dy, ax, ay);
  T1DDoubleVector ac = Minor(ax, ay, cx, cy);
  T1DDoubleVector bd = Minor(bx, by, dx, dy);

  TLiftMinors m{T1DDoubleVector(12),
                T1DDoubleVector(12),
                T1DDoubleVector(12),
                T1DDoubleVector(12),
                0,
                0,
                0,
                0};
  T1DDoubleVector temp8(8);
  // Minors for neighbouring pairs add up around the triangle: cda = cd + da + ac and dab = da + ab
  // + bd.
  int templen = ExpansionSumZeroElim(4, cd, 4, da, temp8);
  m.cdalen = ExpansionSumZeroElim(templen, temp8, 4, ac, m.cda);
  templen = ExpansionSumZeroElim(4, da, 4, ab, temp8);
  m.dablen = ExpansionSumZeroElim(templen, temp8, 4, bd, m.dab);
  // The other two triangles need the diagonals reversed, ca and db. The negation must therefore
  // come after cda and dab are done and before abc and bcd are formed.
  for (int i = 0; i < 4; ++i) {
    bd[i] = -bd[i];
    ac[i] = -ac[i];
  }
  templen = ExpansionSumZeroElim(4, ab, 4, bc, temp8);
  m.abclen = ExpansionSumZeroElim(templen, temp8, 4, ac, m.abc);
  templen = ExpansionSumZeroElim(4, bc, 4, cd, temp8);
  m.bcdlen = ExpansionSumZeroElim(templen, temp8, 4, bd, m.bcd);
  return m;
}

// The exact sum of four expansions.
double SumOfFour(int alen, const T1DDoubleVector& a, int blen, const T1DDoubleVector& b, int clen,
                 const T1DDoubleVector& c, int dlen, const T1DDoubleVector& d)
{
  // The vectors start empty and are sized by ExpansionSumZeroElim.
  T1DDoubleVector ab, cd, all;
  const int ablen = ExpansionSumZeroElim(alen, a, blen, b, ab);
  const int cdlen = ExpansionSumZeroElim(clen, c, dlen, d, cd);
  const int len = ExpansionSumZeroElim(ablen, ab, cdlen, cd, all);
  return all[len - 1];
}

// e * (x*x + y*y) * sign exactly.
int ScaleByLift(int elen, const T1DDoubleVector& e, double x, double y, double sign,
                T1DDoubleVector& h)
{
  T1DDoubleVector ex, exx, ey, eyy;
  // Multiplies by the coordinate twice instead of by its square, because x*x would round. Folding
  // the sign into the second factor is exact.
  const int exlen = ScaleExpansionZeroElim(elen, e, x, ex);
  const int exxlen = ScaleExpansionZeroElim(exlen, ex, sign * x, exx);
  const int eylen = ScaleExpansionZeroElim(elen, e, y, ey);
  const int eyylen = ScaleExpansionZeroElim(eylen, ey, sign * y, eyy);
  return ExpansionSumZeroElim(exxlen, exx, eyylen, eyy, h);
}

}  // namespace

double Orient3DExact(const vectord3& pa, const vectord3& pb, const vectord3& pc, const vectord3& pd)
{
  const TLiftMinors m = LiftMinors(pa[0], pa[1], pb[0], pb[1], pc[0], pc[1], pd[0], pd[1]);
  T1DDoubleVector adet, bdet, cdet, ddet;
  // The z coordinates weight the minors. Those of b and d are negated because cofactors along a
  // column alternate in sign.
  const int alen = ScaleExpansionZeroElim(m.bcdlen, m.bcd, pa[2], adet);
  const int blen = ScaleExpansionZeroElim(m.cdalen, m.cda, -pb[2], bdet);
  const int clen = ScaleExpansionZeroElim(m.dablen, m.dab, pc[2], cdet);
  const int dlen = ScaleExpansionZeroElim(m.abclen, m.abc, -pd[2], ddet);
  return SumOfFour(alen, adet, blen, bdet, clen, cdet, dlen, ddet);
}

double InCircleExact(const vectord2& pa, const vectord2& pb, const vectord2& pc, const vectord2& pd)
{
  const TLiftMinors m = LiftMinors(pa[0], pa[1], pb[0], pb[1], pc[0], pc[1], pd[0], pd[1]);
  T1DDoubleVector adet, bdet, cdet, ddet;
  // The same expansion as in Orient3DExact, with x*x + y*y in the place of z.
  const int alen = ScaleByLift(m.bcdlen, m.bcd, pa[0], pa[1], 1.0, adet);
  const int blen = ScaleByLift(m.cdalen, m.cda, pb[0], pb[1], -1.0, bdet);
  const int clen = ScaleByLift(m.dablen, m.dab, pc[0], pc[1], 1.0, cdet);
  const int dlen = ScaleByLift(m.abclen, m.abc, pd[0], pd[1], -1.0, ddet);
  return SumOfFour(alen, adet, blen, bdet, clen, cdet, dlen, ddet);
}

// Positive when pd lies inside the circle through counter-clockwise pa, pb, pc; clockwise order
// flips the sign. For (1,0), (0,1), (-1,0) and pd = (0,0) the result is 2.
double InCircle(const vectord2& pa, const vectord2& pb, const vectord2& pc, const vectord2& pd)
{
  const double adx = pa[0] - pd[0], ady = pa[1] - pd[1];
  const double bdx = pb[0] - pd[0], bdy = pb[1] - pd[1];
  const double cdx = pc[0] - pd[0], cdy = pc[1] - pd[1];
  const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
  const double cdxady = cdx * ady, adxcdy = adx * cdy;
  const double adxbdy = adx * bdy, bdxady = bdx * ady;
  const double alift = adx * adx + ady * ady;
  const double blift = bdx * bdx + bdy * bdy;
  const double clift = cdx * cdx + cdy * cdy;
  const double det =
      alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
  // Repeats the determinant with absolute values, which measures how much the terms could have
  // cancelled and so scales the error bound.
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
  const double eps = g_constants.epsilon;
  const double bound = (10.0 + 96.0 * eps) * eps * permanent;
  // The comparison is strict, so a zero det goes to the exact stage, even when the bound is zero.
  if (det > bound || -det > bound) return det;
  return InCircleExact(pa, pb, pc, pd);
}

namespace {

// The filtered determinant; decided is false when the exact stage must answer.
double Orient3DFiltered(const vectord3& pa, const vectord3& pb, const vectord3& pc,
                        const vectord3& pd, bool& decided)
{
  const double adx = pa[0] - pd[0], ady = pa[1] - pd[1], adz = pa[2] - pd[2];
  const double bdx = pb[0] - pd[0], bdy = pb[1] - pd[1], bdz = pb[2] - pd[2];
  const double cdx = pc[0] - pd[0], cdy = pc[1] - pd[1], cdz = pc[2] - pd[2];
  const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
  const double cdxady = cdx * ady, adxcdy = adx * cdy;
  const double adxbdy = adx * bdy, bdxady = bdx * ady;
  // Positive when pd is on the side of the plane from which pa, pb, pc appear clockwise. For
  // (0,0,0), (1,0,0), (0,1,0) and pd = (0,0,-1) the value is 1.
  const double det = adz * (bdxcdy - cdxbdy) + bdz * (cdxady - adxcdy) + cdz * (adxbdy - bdxady);
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * std::fabs(adz) +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * std::fabs(bdz) +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * std::fabs(cdz);
  // A zero permanent makes every term zero exactly (points on one axis-aligned plane, as
  // the coplanar faces of boxes): the sign is 0 without the exact stage.
  decided = permanent == 0 || std::fabs(det) > g_constants.bound3D * permanent;
  return det;
}

}  // namespace

double Orient3D(const vectord3& pa, const vectord3& pb, const vectord3& pc, const vectord3& pd)
{
  bool decided;
  const double det = Orient3DFiltered(pa, pb, pc, pd, decided);
  return decided ? det : Orient3DExact(pa, pb, pc, pd);
}

int Orient3DSign(const vectord3& pa, const vectord3& pb, const vectord3& pc, const vectord3& pd)
{
  return Sign(Orient3D(pa, pb, pc, pd));
}

namespace {

// Whether edge (p, q), whose ends lie strictly on opposite sides of the plane of
// (t0, t1, t2), passes through that triangle (boundary included).
bool EdgePierces(const vectord3& p, const vectord3& q, const vectord3& t0, const vectord3& t1,
                 const vectord3& t2)
{
  // The signs tell on which side of the line pq the three triangle edges pass. If none disagree,
  // the line goes through the triangle, a zero meaning it touches an edge, and as p and q are on
  // opposite sides of the plane, the segment does too.
  const int s0 = Orient3DSign(p, t0, t1, q);
  const int s1 = Orient3DSign(p, t1, t2, q);
  const int s2 = Orient3DSign(p, t2, t0, q);
  return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

}  // namespace

// Two crossing triangles share a segment whose ends are points where an edge of one pierces the
// other, so two piercings are required. A contact that produces fewer, such as a vertex touching a
// face, returns false.
bool TriTriIntersectRobust(const vectord3& a0, const vectord3& a1, const vectord3& a2,
                           const vectord3& b0, const vectord3& b1, const vectord3& b2)
{
  const int sb[3] = {Orient3DSign(a0, a1, a2, b0), Orient3DSign(a0, a1, a2, b1),
                     Orient3DSign(a0, a1, a2, b2)};
  // Three corners strictly on one side of the other plane rule out contact; a zero sign keeps the
  // test going.
  if (sb[0] * sb[1] > 0 && sb[0] * sb[2] > 0) return false;
  // Coplanar triangles count as not intersecting. A zero-area first triangle also ends here, since
  // its signs are all 0.
  if (sb[0] == 0 && sb[1] == 0 && sb[2] == 0) return false;
  const int sa[3] = {Orient3DSign(b0, b1, b2, a0), Orient3DSign(b0, b1, b2, a1),
                     Orient3DSign(b0, b1, b2, a2)};
  if (sa[0] * sa[1] > 0 && sa[0] * sa[2] > 0) return false;
  const vectord3* b[3] = {&b0, &b1, &b2};
  const vectord3* a[3] = {&a0, &a1, &a2};
  int piercings = 0;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    // Requiring strictly opposite signs meets EdgePierces' precondition. Signs 1, -1, 1 select
    // edges 0-1 and 1-2.
    if (sb[i] * sb[j] < 0 && EdgePierces(*b[i], *b[j], a0, a1, a2) && ++piercings == 2) return true;
  }
  // The count carries over from the first loop, because each triangle may contribute one piercing.
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    if (sa[i] * sa[j] < 0 && EdgePierces(*a[i], *a[j], b0, b1, b2) && ++piercings == 2) return true;
  }
  return false;
}
