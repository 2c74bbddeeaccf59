// Sparse Cholesky factorisation P A P^T = L L^T: symbolic analysis (permuted pattern,
// elimination tree, postorder, column counts by row subtrees) and the up-looking
// numeric phase, which computes one row of L per step over its elimination reach.

#include <cmath>
#include <new>
#include <stdexcept>
#include <vector>

#include "math/sparse/sparse_matrix_spd.h"

// Builds the upper triangle of P A P^T from the upper triangle of A in two passes: count per
// column, then place. Rows inside a column are not sorted, and the later phases don't need them to
// be.
bool TSparseMatrixSPD::SymbolicPermutation(T1DIntegerArray& Cp, T1DIntegerArray& Ci,
                                           T1DDoubleVector& Cx, bool includeValues) const
{
  const int32_t n = ncol;
  if (Pinv.size() != static_cast<size_t>(n))
    throw std::out_of_range("TSparseMatrixSPD::SymbolicPermutation: no ordering");
  try {
    std::vector<int32_t> count(n, 0);
    const int32_t* pinv = Pinv.data();
    const int32_t* ap = p_col.data();
    const int32_t* ai = i_row.data();
    for (int32_t j = 0; j < n; ++j) {
      const int32_t j2 = pinv[j];
      for (int32_t p = ap[j]; p < ap[j + 1]; ++p) {
        const int32_t i = ai[p];
        if (i > j) continue;
        // An entry may cross the diagonal when permuted, so the larger new index becomes the
        // column. With pinv[1] = 3 and pinv[2] = 0, entry (1, 2) goes to row 0 of column 3.
        ++count[std::max(pinv[i], j2)];
      }
    }
    Cp.assign(static_cast<size_t>(n) + 1, 0);
    for (int32_t j = 0; j < n; ++j) {
      Cp[j + 1] = Cp[j] + count[j];
      // From here on count[j] is the next free slot of column j.
      count[j] = Cp[j];
    }
    Ci.resize(Cp[n]);
    if (includeValues) Cx.resize(Cp[n]);
    for (int32_t j = 0; j < n; ++j) {
      const int32_t j2 = pinv[j];
      for (int32_t p = ap[j]; p < ap[j + 1]; ++p) {
        const int32_t i = ai[p];
        if (i > j) continue;
        const int32_t i2 = pinv[i];
        const int32_t q = count[std::max(i2, j2)]++;
        Ci[q] = std::min(i2, j2);
        if (includeValues) Cx[q] = x_val[p];
      }
    }
    return true;
  } catch (const std::bad_alloc&) {
    T1DIntegerArray().swap(Cp);
    T1DIntegerArray().swap(Ci);
    T1DDoubleVector().swap(Cx);
    return false;
  }
}

// The parent of i is the first later column whose row subtree reaches i. Hence parent[i] > i
// whenever a parent exists, which the summation in CCounts relies on.
bool TSparseMatrixSPD::ConstructETree(const T1DIntegerArray& Cp, const T1DIntegerArray& Ci,
                                      T1DIntegerArray& parent) const
{
  const int32_t n = ncol;
  try {
    parent.assign(n, -1);
    std::vector<int32_t> ancestor(n, -1);
    for (int32_t k = 0; k < n; ++k) {
      for (int32_t p = Cp[k]; p < Cp[k + 1]; ++p) {
        for (int32_t i = Ci[p], inext; i != -1 && i < k; i = inext) {
          // Pointing each visited node straight at k shortens later climbs. Only a node without an
          // ancestor gets its parent here, so the first k to reach it wins.
          inext = ancestor[i];
          ancestor[i] = k;
          if (inext == -1) parent[i] = k;
        }
      }
    }
    return true;
  } catch (const std::bad_alloc&) {
    T1DIntegerArray().swap(parent);
    return false;
  }
}

bool TSparseMatrixSPD::PostorderETree(const T1DIntegerArray& parent, T1DIntegerArray& post) const
{
  const int32_t n = ncol;
  try {
    post.assign(n, 0);
    std::vector<int32_t> head(n, -1), next(n, -1), stack(n);
    // Running j downwards and inserting at the front leaves each child list in increasing order.
    for (int32_t j = n - 1; j >= 0; --j) {
      if (parent[j] == -1) continue;
      next[j] = head[parent[j]];
      head[parent[j]] = j;
    }
    int32_t k = 0;
    for (int32_t j = 0; j < n; ++j)
      if (parent[j] == -1) k = TDFS(j, k, head.data(), next.data(), post.data(), stack.data());
    return true;
  } catch (const std::bad_alloc&) {
    T1DIntegerArray().swap(post);
    return false;
  }
}

// Counts the entries of each column of L, diagonal included, without forming L. Each row subtree
// adds +1 at its leaves and -1 where two paths meet, and summing these over the tree gives the
// counts.
bool TSparseMatrixSPD::CCounts(const T1DIntegerArray& Cp, const T1DIntegerArray& Ci,
                               const T1DIntegerArray& parent, const T1DIntegerArray& post,
                               T1DIntegerArray& colcount) const
{
  const int32_t n = ncol;
  try {
    colcount.assign(n, 0);
    std::vector<int32_t> ancestor(n, -1), maxfirst(n, -1), prevleaf(n, -1), first(n, -1);
    int32_t* delta = colcount.data();
    for (int32_t k = 0; k < n; ++k) {
      int32_t j = post[k];
      // delta is the storage of colcount itself. A node not yet reached from a descendant is a
      // leaf of the tree and starts at 1 for its diagonal; first[j] becomes the postorder position
      // of its earliest descendant.
      delta[j] = first[j] == -1 ? 1 : 0;
      for (; j != -1 && first[j] == -1; j = parent[j]) first[j] = k;
    }
    T1DIntegerArray tp, ti;
    T1DDoubleVector unused;
    if (!Transpose(Cp, Ci, unused, tp, ti, unused, false)) {
      T1DIntegerArray().swap(colcount);
      return false;
    }
    for (int32_t i = 0; i < n; ++i) ancestor[i] = i;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t j = post[k];
      // Takes away the diagonal of j, which would otherwise be passed on to the parent with the
      // sum. For a full 2 x 2 matrix the deltas end as 2 and -1, and the counts as 2 and 1.
      if (parent[j] != -1) --delta[parent[j]];
      for (int32_t p = tp[j]; p < tp[j + 1]; ++p) {
        const int32_t i = ti[p];
        // Is j a leaf of the row subtree of i?
        if (i <= j || first[j] <= maxfirst[i]) continue;
        maxfirst[i] = first[j];
        const int32_t jprev = prevleaf[i];
        prevleaf[i] = j;
        ++delta[j];
        // The first leaf of a row has no earlier path to overlap with.
        if (jprev == -1) continue;
        // Least common ancestor of the previous leaf and j, with path compression.
        int32_t q = jprev;
        while (q != ancestor[q]) q = ancestor[q];
        for (int32_t s = jprev, sparent; s != q; s = sparent) {
          sparent = ancestor[s];
          ancestor[s] = q;
        }
        // From q upwards both paths are the same, so one of the two contributions is removed.
        --delta[q];
      }
      // Linking j only after its row is processed keeps the ancestor search limited to finished
      // subtrees.
      if (parent[j] != -1) ancestor[j] = parent[j];
    }
    // Increasing j suffices as an order because each parent has a higher index than its children.
    for (int32_t j = 0; j < n; ++j)
      if (parent[j] != -1) colcount[parent[j]] += colcount[j];
    return true;
  } catch (const std::bad_alloc&) {
    T1DIntegerArray().swap(colcount);
    return false;
  }
}

// The slots of L are fixed beforehand by acumc and are filled without a bounds check, so parent
// and acumc must come from the same ordering and pattern as Pinv.
bool TSparseMatrixSPD::NumericCholesky(const T1DIntegerArray& parent, const T1DIntegerArray& acumc)
{
  const int32_t n = ncol;
  try {
    T1DIntegerArray Cp, Ci;
    T1DDoubleVector Cx;
    Lnnz = acumc[n];
    Lx.resize(Lnnz);
    Li.resize(Lnnz);
    Lp.assign(acumc.begin(), acumc.begin() + n + 1);
    if (!SymbolicPermutation(Cp, Ci, Cx, true)) throw std::bad_alloc();
    // fill holds the next free slot of each column of L, and visited the last row whose pattern
    // included the node.
    std::vector<int32_t> fill(acumc.begin(), acumc.begin() + n), stack(n), visited(n, -1);
    std::vector<double> work(n, 0.0);
    const int32_t* cp = Cp.data();
    const int32_t* ci = Ci.data();
    const double* cx = Cx.data();
    int32_t* li = Li.data();
    double* lx = Lx.data();
    const int32_t* lp = Lp.data();
    int32_t* c = fill.data();
    int32_t* s = stack.data();
    int32_t* mark = visited.data();
    double* x = work.data();
    const int32_t* par = parent.data();
    for (int32_t k = 0; k < n; ++k) {
      // Pattern of row k: the elimination-tree paths from the entries of column k,
      // stacked so that every node precedes its ancestors.
      int32_t top = n;
      // Marking k first ends every climb at k, so the diagonal stays out of the stacked pattern.
      mark[k] = k;
      for (int32_t p = cp[k]; p < cp[k + 1]; ++p) {
        int32_t i = ci[p];
        if (i > k) continue;
        x[i] = cx[p];
        int32_t len = 0;
        for (; mark[i] != k; i = par[i]) {
          s[len++] = i;
          mark[i] = k;
        }
        while (len > 0) s[--top] = s[--len];
      }
      double d = x[k];
      x[k] = 0;
      // Sparse triangular solve for row k. For the matrix with rows (4, 2) and (2, 5), L00 is 2;
      // then lki = 2 / 2 = 1 and d = 5 - 1 = 4, so L11 = 2.
      for (; top < n; ++top) {
        const int32_t i = s[top];
        const double lki = x[i] / lx[lp[i]];
        // x has to be all zeros again before the next row, which assigns only the entries of its
        // own column.
        x[i] = 0;
        // Rows within a column are distinct, so four updates may be in flight at once.
        const int32_t end = c[i];
        int32_t p = lp[i] + 1;
        for (; p + 3 < end; p += 4) {
          const int32_t r0 = li[p], r1 = li[p + 1], r2 = li[p + 2], r3 = li[p + 3];
          const double v0 = x[r0] - lx[p] * lki, v1 = x[r1] - lx[p + 1] * lki;
          const double v2 = x[r2] - lx[p + 2] * lki, v3 = x[r3] - lx[p + 3] * lki;
          x[r0] = v0;
          x[r1] = v1;
          x[r2] = v2;
          x[r3] = v3;
        }
        for (; p < end; ++p) x[li[p]] -= lx[p] * lki;
        d -= lki * lki;
        const int32_t slot = c[i]++;
        li[slot] = k;
        lx[slot] = lki;
      }
      if (d <= 0) {
        // The factor arrays are only partly written: drop them rather than leave
        // indeterminate values behind.
        TFactorValueArray().swap(Lx);
        TFactorIndexArray().swap(Li);
        T1DIntegerArray().swap(Lp);
        return false;
      }
      // Step k is the first to write to column k, so the diagonal takes the slot lp[k]. The
      // division above and both sweeps in Solve read it from there.
      const int32_t p = c[k]++;
      li[p] = k;
      lx[p] = std::sqrt(d);
    }
    return true;
  } catch (const std::bad_alloc&) {
    TFactorValueArray().swap(Lx);
    TFactorIndexArray().swap(Li);
    T1DIntegerArray().swap(Lp);
    return false;
  }
}

bool TSparseMatrixSPD::Cholesky()
{
  ClearLPInv();
  const int32_t n = ncol;
  try {
    T1DIntegerArray pv;
    if (!AMD(pv)) return false;
    Pinv.assign(n, 0);
    // AMD gives the old index at each new position; Pinv is the inverse, from old to new. The
    // extra last entry of pv is not read.
    for (int32_t k = 0; k < n; ++k) Pinv[pv[k]] = k;
    T1DIntegerArray Cp, Ci, parent, post, colcount;
    T1DDoubleVector none;
    if (!SymbolicPermutation(Cp, Ci, none, false)) {
      T1DIntegerArray().swap(Pinv);
      return false;
    }
    if (!ConstructETree(Cp, Ci, parent) || !PostorderETree(parent, post) ||
        !CCounts(Cp, Ci, parent, post, colcount))
      return false;
    T1DIntegerArray acumc(static_cast<size_t>(n) + 1, 0);
    // Running sums of the counts give the column starts of L, with the total number of entries in
    // acumc[n].
    for (int32_t k = 0; k < n; ++k) acumc[k + 1] = acumc[k] + colcount[k];
    Lnnz = acumc[n];
    return NumericCholesky(parent, acumc);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool TSparseMatrixSPD::Solve(const T1DDoubleVector& b, T1DDoubleVector& x) const
{
  const int32_t n = ncol;
  if (b.size() != static_cast<size_t>(n)) return false;
  // Both sizes are tested because a failed numeric phase empties Lp while Pinv keeps its ordering.
  if (Pinv.size() != static_cast<size_t>(n) || Lp.size() != static_cast<size_t>(n) + 1)
    throw std::out_of_range("TSparseMatrixSPD::Solve: no Cholesky factor");
  try {
    std::vector<double> y(n);
    const int32_t* pinv = Pinv.data();
    const int32_t* lp = Lp.data();
    const int32_t* li = Li.data();
    const double* lx = Lx.data();
    // Solves L L^T (P x) = P b in the permuted order. x is written only after the last read of b,
    // so both may be the same vector.
    for (int32_t i = 0; i < n; ++i) y[pinv[i]] = b[i];
    for (int32_t j = 0; j < n; ++j) {
      y[j] /= lx[lp[j]];
      const double yj = y[j];
      for (int32_t p = lp[j] + 1; p < lp[j + 1]; ++p) y[li[p]] -= lx[p] * yj;
    }
    // Row j of L^T is column j of L, so the backward sweep gathers a dot product where the forward
    // one scattered updates.
    for (int32_t j = n - 1; j >= 0; --j) {
      double s = y[j];
      for (int32_t p = lp[j] + 1; p < lp[j + 1]; ++p) s -= lx[p] * y[li[p]];
      y[j] = s / lx[lp[j]];
    }
    x.resize(n);
    for (int32_t i = 0; i < n; ++i) x[i] = y[pinv[i]];
    return true;
  } catch (const std::bad_alloc&) {
    T1DDoubleVector().swap(x);
    return false;
  }
}
