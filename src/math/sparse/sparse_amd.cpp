// Approximate minimum degree ordering (Amestoy, Davis, Duff 1996) in the quotient-graph
// formulation for Cholesky: element absorption, aggressive absorption, mass
// elimination and supervariable detection by hashing, postordered along the
// assembly tree.

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

#include "math/sparse/sparse_matrix_spd.h"

namespace {

// Parent links of absorbed nodes are kept in their start slot as -p-2, so -1 stays
// free for a root.
constexpr int32_t Flip(int32_t i)
{
  // Flip undoes itself and maps -1 to -1, while an index from 0 up lands at -2 or below: Flip(0)
  // is -2 and Flip(5) is -7. One slot can therefore hold either a position or a parent, told apart
  // by sign.
  return -i - 2;
}

// Resets every non-zero mark to 1 when the mark arithmetic would leave its range.
int32_t ClearMarks(int32_t mark, int32_t lemax, int32_t* w, int32_t n)
{
  // Zero marks a dead node and has to survive the reset, so only non-zero entries change. The sum
  // is formed in 64 bits because mark + lemax can itself pass the int32_t range.
  if (mark < 2 || static_cast<int64_t>(mark) + lemax > INT32_MAX) {
    for (int32_t k = 0; k < n; ++k)
      if (w[k] != 0) w[k] = 1;
    mark = 2;
  }
  return mark;
}

// Pattern of A + A^T without the diagonal, column by column: the stored rows of column
// j first, then those of row j, each row once.
void SymmetricPattern(const TSparseMatrixSPD& A, const T1DIntegerArray& tp,
                      const T1DIntegerArray& ti, std::vector<int32_t>& cp, std::vector<int32_t>& ci)
{
  const int32_t n = A.ncol;
  std::vector<int32_t> marker(n, 0);
  cp.assign(static_cast<size_t>(n) + 1, 0);
  ci.clear();
  ci.reserve(2 * static_cast<size_t>(std::max(0, A.p_col[n] - n)));
  auto take = [&](int32_t i, int32_t j) {
    // The stamp j + 1 is never 0, so the zero-filled marker needs no clearing between columns.
    if (marker[i] == j + 1) return;
    marker[i] = j + 1;
    if (i != j) ci.push_back(i);
  };
  for (int32_t j = 0; j < n; ++j) {
    cp[j] = static_cast<int32_t>(ci.size());
    for (int32_t p = A.p_col[j]; p < A.p_col[j + 1]; ++p) take(A.i_row[p], j);
    for (int32_t p = tp[j]; p < tp[j + 1]; ++p) take(ti[p], j);
  }
  cp[n] = static_cast<int32_t>(ci.size());
}

}  // namespace

int32_t TSparseMatrixSPD::TDFS(int32_t j, int32_t k, int32_t* head, const int32_t* next,
                               int32_t* post, int32_t* stack)
{
  // An explicit stack replaces recursion. Each visit unlinks the first child from head[p], so the
  // child lists are used up, and p is written to post once its list is empty. A root 2 with
  // children 0 and 1 yields 0, 1, 2.
  int32_t top = 0;
  stack[0] = j;
  while (top >= 0) {
    const int32_t p = stack[top];
    const int32_t i = head[p];
    if (i == -1) {
      --top;
      post[k++] = p;
    } else {
      head[p] = next[i];
      stack[++top] = i;
    }
  }
  return k;
}

// On success Pv holds n + 1 entries: the elimination order in the first n, then the artificial
// root n. On failure it is left empty.
bool TSparseMatrixSPD::AMD(T1DIntegerArray& Pv) const
{
  const int32_t n = ncol;
  try {
    T1DIntegerArray tp, ti;
    T1DDoubleVector unused;
    if (!Transpose(p_col, i_row, x_val, tp, ti, unused, false)) {
      T1DIntegerArray().swap(Pv);
      return false;
    }
    std::vector<int32_t> Cpv, Civ;
    SymmetricPattern(*this, tp, ti, Cpv, Civ);
    T1DIntegerArray().swap(tp);
    T1DIntegerArray().swap(ti);

    // Nodes above this degree skip the elimination and are ordered last. For n = 10000 the limit
    // is 1000; for n = 100 the root gives 100 and the cap n - 2 lowers it to 98.
    int32_t dense = static_cast<int32_t>(std::lround(10.0 * std::sqrt(static_cast<double>(n))));
    dense = std::min(n - 2, std::max(16, dense));
    int32_t cnz = Cpv[n];
    // The slack beyond the pattern is where new elements are appended. When it runs short, the
    // compaction in the main loop reclaims space.
    const int32_t nzmax = cnz + cnz / 5 + 2 * n;
    Civ.resize(nzmax);
    Pv.assign(static_cast<size_t>(n) + 1, 0);
    // Eight work arrays of n + 1 entries share this allocation; the extra slot in each belongs to
    // the artificial node n.
    std::vector<int32_t> work(8 * (static_cast<size_t>(n) + 1));

    int32_t* Cp = Cpv.data();
    int32_t* Ci = Civ.data();
    int32_t* len = work.data();
    int32_t* nv = len + (n + 1);
    int32_t* next = nv + (n + 1);
    int32_t* head = next + (n + 1);
    int32_t* elen = head + (n + 1);
    int32_t* degree = elen + (n + 1);
    int32_t* w = degree + (n + 1);
    int32_t* hhead = w + (n + 1);
    int32_t* last = Pv.data();  // previous link of the degree lists, then hash of a node

    for (int32_t k = 0; k < n; ++k) len[k] = Cp[k + 1] - Cp[k];
    len[n] = 0;
    for (int32_t i = 0; i <= n; ++i) {
      head[i] = last[i] = next[i] = hhead[i] = -1;
      nv[i] = 1;
      w[i] = 1;
      elen[i] = 0;
      degree[i] = len[i];
    }
    int32_t mark = ClearMarks(0, 0, w, n);
    // Node n is set up as a dead element and a root, so that dense nodes have a parent in the
    // assembly tree.
    elen[n] = -2;
    Cp[n] = -1;
    w[n] = 0;

    int32_t nel = 0;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t d = degree[i];
      // A node without neighbours causes no fill: it becomes an element at once and a root of its
      // own.
      if (d == 0) {
        elen[i] = -2;
        ++nel;
        Cp[i] = -1;
        w[i] = 0;
      } else if (d > dense) {
        nv[i] = 0;
        elen[i] = -1;
        ++nel;
        Cp[i] = Flip(n);
        ++nv[n];
      } else {
        if (head[d] != -1) last[head[d]] = i;
        next[i] = head[d];
        head[d] = i;
      }
    }

    int32_t mindeg = 0, lemax = 0;
    while (nel < n) {
      // Pivot of minimum approximate degree.
      int32_t k = -1;
      // The scan can resume from the old mindeg because the finalising step lowers mindeg whenever
      // a node re-enters a list below it.
      for (; mindeg < n && (k = head[mindeg]) == -1; ++mindeg) {}
      if (next[k] != -1) last[next[k]] = -1;
      head[mindeg] = next[k];
      const int32_t elenk = elen[k];
      int32_t nvk = nv[k];
      nel += nvk;

      // Compaction when a new element of the current minimum degree might not fit.
      if (elenk > 0 && cnz + mindeg >= nzmax) {
        // The first entry of each live list is saved in Cp[j] and replaced by Flip(j). List
        // entries are non-negative, so a negative value met in the sweep below can only be the
        // head of a list, and it names the owner.
        for (int32_t j = 0; j < n; ++j) {
          const int32_t p = Cp[j];
          if (p >= 0) {
            Cp[j] = Ci[p];
            Ci[p] = Flip(j);
          }
        }
        int32_t q = 0;
        for (int32_t p = 0; p < cnz;) {
          const int32_t j = Flip(Ci[p++]);
          if (j >= 0) {
            Ci[q] = Cp[j];
            Cp[j] = q++;
            for (int32_t t = 0; t < len[j] - 1; ++t) Ci[q++] = Ci[p++];
          }
        }
        cnz = q;
      }

      // New element Lk: the variables of k's elements, then of k itself.
      int32_t dk = 0;
      // A negative nv marks membership of Lk. It keeps a variable reachable through several
      // elements from being added twice, and it is undone when Lk is finalised.
      nv[k] = -nvk;
      int32_t p = Cp[k];
      // Without elements to merge, Lk overwrites k's own list in place, since it can't outgrow it.
      // Otherwise it is built at the free end of Ci.
      const int32_t pk1 = elenk == 0 ? p : cnz;
      int32_t pk2 = pk1;
      for (int32_t k1 = 1; k1 <= elenk + 1; ++k1) {
        int32_t e, pj, ln;
        if (k1 > elenk) {
          e = k;
          pj = p;
          ln = len[k] - elenk;
        } else {
          e = Ci[p++];
          pj = Cp[e];
          ln = len[e];
        }
        for (int32_t k2 = 1; k2 <= ln; ++k2) {
          const int32_t i = Ci[pj++];
          const int32_t nvi = nv[i];
          if (nvi <= 0) continue;
          dk += nvi;
          nv[i] = -nvi;
          Ci[pk2++] = i;
          // Node i leaves its degree list here, because its degree is about to change.
          if (next[i] != -1) last[next[i]] = last[i];
          if (last[i] != -1)
            next[last[i]] = next[i];
          else
            head[degree[i]] = next[i];
        }
        if (e != k) {
          // Everything e covered is now in Lk, so e is absorbed: k becomes its parent and the zero
          // in w marks it dead.
          Cp[e] = Flip(k);
          w[e] = 0;
        }
      }
      if (elenk != 0) cnz = pk2;
      degree[k] = dk;
      Cp[k] = pk1;
      len[k] = pk2 - pk1;
      elen[k] = -2;

      // |Le \ Lk| for every element met from Lk, kept in w as mark + difference.
      mark = ClearMarks(mark, lemax, w, n);
      for (int32_t pk = pk1; pk < pk2; ++pk) {
        const int32_t i = Ci[pk];
        const int32_t eln = elen[i];
        if (eln <= 0) continue;
        const int32_t nvi = -nv[i];
        const int32_t wnvi = mark - nvi;
        for (int32_t q = Cp[i]; q <= Cp[i] + eln - 1; ++q) {
          const int32_t e = Ci[q];
          // The first meeting sets w[e] to mark + degree[e] - nvi and later ones subtract nvi.
          // With mark 2, degree 5 and members of weight 1 and 2, w goes to 6 and then 4, which
          // leaves a difference of 2.
          if (w[e] >= mark)
            w[e] -= nvi;
          else if (w[e] != 0)
            w[e] = degree[e] + wnvi;
        }
      }

      // Degree update, aggressive absorption and mass elimination.
      for (int32_t pk = pk1; pk < pk2; ++pk) {
        const int32_t i = Ci[pk];
        const int32_t p1 = Cp[i];
        const int32_t p2 = p1 + elen[i] - 1;
        int32_t pn = p1;
        int64_t h = 0;
        int32_t d = 0;
        for (int32_t q = p1; q <= p2; ++q) {
          const int32_t e = Ci[q];
          // Absorbed elements are dropped from the list of i as it is compressed in place.
          if (w[e] == 0) continue;
          const int32_t dext = w[e] - mark;
          if (dext > 0) {
            d += dext;
            Ci[pn++] = e;
            h += e;
          } else {
            // No difference left means that Le lies within Lk, so e is absorbed even though it was
            // not adjacent to k.
            Cp[e] = Flip(k);
            w[e] = 0;
          }
        }
        elen[i] = pn - p1 + 1;
        const int32_t p3 = pn;
        const int32_t p4 = p1 + len[i];
        for (int32_t q = p2 + 1; q < p4; ++q) {
          const int32_t j = Ci[q];
          const int32_t nvj = nv[j];
          if (nvj <= 0) continue;
          d += nvj;
          Ci[pn++] = j;
          h += j;
        }
        // Node i has no neighbour outside Lk, so it is eliminated together with k and its weight
        // moves from dk to nvk.
        if (d == 0) {
          Cp[i] = Flip(k);
          const int32_t nvi = -nv[i];
          dk -= nvi;
          nvk += nvi;
          nel += nvi;
          nv[i] = 0;
          elen[i] = -1;
        } else {
          degree[i] = std::min(degree[i], d);
          // Puts k at the front by moving one element and one variable to the ends of their parts:
          // e1 e2 | j1 j2 becomes k e2 e1 | j2 j1. The slot at pn is free because i lost at least
          // k or an absorbed element.
          Ci[pn] = Ci[p3];
          Ci[p3] = Ci[p1];
          Ci[p1] = k;
          len[i] = pn - p1 + 1;
          // The hash is a sum, so the order of the entries doesn't matter; equal lists share a
          // bucket, and unequal ones are told apart below.
          const auto bucket = static_cast<int32_t>((h < 0 ? -h : h) % n);
          next[i] = hhead[bucket];
          hhead[bucket] = i;
          last[i] = bucket;
        }
      }
      degree[k] = dk;
      lemax = std::max(lemax, dk);
      // Raising the mark by lemax lifts it above every mark + difference stored in this round, so
      // old values can't pass for new ones.
      mark = ClearMarks(
          static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(mark) + lemax, INT32_MAX)),
          lemax, w, n);

      // Supervariables: nodes of one hash bucket with identical lists are merged.
      for (int32_t pk = pk1; pk < pk2; ++pk) {
        int32_t i = Ci[pk];
        if (nv[i] >= 0) continue;
        const int32_t bucket = last[i];
        i = hhead[bucket];
        hhead[bucket] = -1;
        for (; i != -1 && next[i] != -1; i = next[i], ++mark) {
          const int32_t ln = len[i];
          const int32_t eln = elen[i];
          // The comparison starts at the second entry because the first is k in every list of the
          // bucket.
          for (int32_t q = Cp[i] + 1; q <= Cp[i] + ln - 1; ++q) w[Ci[q]] = mark;
          int32_t jlast = i;
          for (int32_t j = next[i]; j != -1;) {
            bool same = len[j] == ln && elen[j] == eln;
            for (int32_t q = Cp[j] + 1; same && q <= Cp[j] + ln - 1; ++q)
              if (w[Ci[q]] != mark) same = false;
            if (same) {
              Cp[j] = Flip(i);
              // Both weights are still negative here, so the sum stays a valid membership mark.
              nv[i] += nv[j];
              nv[j] = 0;
              elen[j] = -1;
              j = next[j];
              next[jlast] = j;
            } else {
              jlast = j;
              j = next[j];
            }
          }
        }
      }

      // Finalise Lk: surviving nodes go back into the degree lists.
      int32_t pout = pk1;
      for (int32_t pk = pk1; pk < pk2; ++pk) {
        const int32_t i = Ci[pk];
        const int32_t nvi = -nv[i];
        if (nvi <= 0) continue;
        nv[i] = nvi;
        // The external degree is the part outside Lk plus the rest of Lk, capped by the weight
        // still to be eliminated. With degree 2, dk 3, nvi 1, n 10 and nel 6, the sum 4 is cut to
        // 3.
        int32_t d = degree[i] + dk - nvi;
        d = std::min(d, n - nel - nvi);
        if (head[d] != -1) last[head[d]] = i;
        next[i] = head[d];
        last[i] = -1;
        head[d] = i;
        mindeg = std::min(mindeg, d);
        degree[i] = d;
        Ci[pout++] = i;
      }
      nv[k] = nvk;
      // An empty Lk has nothing left to be absorbed through, so k becomes a root of the assembly
      // tree.
      if ((len[k] = pout - pk1) == 0) {
        Cp[k] = -1;
        w[k] = 0;
      }
      if (elenk != 0) cnz = pout;
    }

    // Postorder of the assembly tree: children lists hold elements by increasing
    // index, then absorbed nodes by increasing index.
    for (int32_t i = 0; i < n; ++i) Cp[i] = Flip(Cp[i]);
    for (int32_t j = 0; j <= n; ++j) head[j] = -1;
    for (int32_t j = n; j >= 0; --j) {
      if (nv[j] > 0) continue;
      next[j] = head[Cp[j]];
      head[Cp[j]] = j;
    }
    for (int32_t e = n; e >= 0; --e) {
      if (nv[e] <= 0 || Cp[e] == -1) continue;
      next[e] = head[Cp[e]];
      head[Cp[e]] = e;
    }
    // Node n is the highest index and a root, so it is visited last and its dense children come
    // after all other nodes.
    for (int32_t k = 0, i = 0; i <= n; ++i)
      if (Cp[i] == -1) k = TDFS(i, k, head, next, Pv.data(), w);
    return true;
  } catch (const std::bad_alloc&) {
    T1DIntegerArray().swap(Pv);
    return false;
  }
}
