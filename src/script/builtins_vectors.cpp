// Vector functions: making 3- and 2-vectors, sums, products, lengths and blends.
#include <cmath>

#include "script/builtins.h"

namespace {

using V = vectord3;

// Does 3D vector arithmetic for scripts, plus the making of 2D vectors. Operands are turned into
// plain vectord3 values by Vec, worked on by the small helpers Dot, Cross and Normalized, and
// wrapped again by Result, so the handlers share no state and leave their arguments unchanged.
// Most handlers index params directly and depend on the counts in the table below.
V Vec(const TQXmParams& params, size_t k) { return params[k]->GetVector(); }
double Dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// Right-handed: (1, 0, 0) x (0, 1, 0) gives (0, 0, 1), and swapping the operands flips the sign.
V Cross(const V& a, const V& b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The vector divided by its length; a zero vector stays zero.
V Normalized(const V& v)
{
  const double n = std::sqrt(Dot(v, v));
  // The test guards the division. A NaN length fails it too, and the vector then comes back as it
  // was.
  return n > 0 ? V{v[0] / n, v[1] / n, v[2] / n} : v;
}

TQXmObjectPtr Result(const V& v) { return std::make_unique<TQXmVector>(v); }

TQXmObjectPtr Vector3(const TQXmParams& p, TScriptContext&)
{
  return Result({p[0]->num, p[1]->num, p[2]->num});
}

TQXmObjectPtr Vector2(const TQXmParams& p, TScriptContext&)
{
  // A 2D vector is a class and kind of its own, not a 3D vector with z = 0; the operators of the
  // interpreter do not mix the two.
  return std::make_unique<TQXmVector2>(vectord2{p[0]->num, p[1]->num});
}

TQXmObjectPtr SubV(const TQXmParams& p, TScriptContext&)
{
  const V a = Vec(p, 0), b = Vec(p, 1);
  return Result({a[0] - b[0], a[1] - b[1], a[2] - b[2]});
}

TQXmObjectPtr AddV(const TQXmParams& p, TScriptContext&)
{
  const V a = Vec(p, 0), b = Vec(p, 1);
  return Result({a[0] + b[0], a[1] + b[1], a[2] + b[2]});
}

TQXmObjectPtr CrossV(const TQXmParams& p, TScriptContext&) { return Result(Cross(Vec(p, 0), Vec(p, 1))); }

TQXmObjectPtr CrossNormalizeV(const TQXmParams& p, TScriptContext&)
{
  // Parallel operands have a zero cross product, which Normalized passes through, so the answer is
  // then (0, 0, 0).
  return Result(Normalized(Cross(Vec(p, 0), Vec(p, 1))));
}

TQXmObjectPtr DotV(const TQXmParams& p, TScriptContext&)
{
  return std::make_unique<TQXmNumber>(Dot(Vec(p, 0), Vec(p, 1)));
}

TQXmObjectPtr Mix(const TQXmParams& p, TScriptContext&)
{
  const V a = Vec(p, 0), b = Vec(p, 1);
  const double f = p[2]->num;
  // Linear blend: f = 0 gives a, f = 1 gives b. With components 2 and 6 and f = 0.25 the result is
  // 4 * 0.25 + 2 = 3. The factor is not clamped, so f = 1.5 goes past b.
  return Result({(b[0] - a[0]) * f + a[0], (b[1] - a[1]) * f + a[1], (b[2] - a[2]) * f + a[2]});
}

TQXmObjectPtr Norm(const TQXmParams& p, TScriptContext&)
{
  const V v = Vec(p, 0);
  return std::make_unique<TQXmNumber>(std::sqrt(Dot(v, v)));
}

TQXmObjectPtr Normalize(const TQXmParams& p, TScriptContext&) { return Result(Normalized(Vec(p, 0))); }

TQXmObjectPtr MultV(const TQXmParams& p, TScriptContext&)
{
  // The row for multv admits any argument count, so the arguments are fetched through Argument
  // with the function's name instead of by direct indexing.
  const V v = Argument(p, 0, "multv").GetVector();
  const double f = Argument(p, 1, "multv").num;
  return Result({v[0] * f, v[1] * f, v[2] * f});
}

}  // namespace

void AddVectorBuiltins(std::vector<TBuiltin>& table)
{
  table.insert(table.end(), {
    {"vector3", 3, 3, Vector3},
    {"vector2", 2, 2, Vector2},
    {"subv", 2, 2, SubV},
    {"addv", 2, 2, AddV},
    {"cross", 2, 2, CrossV},
    {"crossnormalizev", 2, 2, CrossNormalizeV},
    {"dot", 2, 2, DotV},
    {"mix", 3, 3, Mix},
    {"norm", 1, 1, Norm},
    {"normalize", 1, 1, Normalize},
    {"multv", 0, kAnyCount, MultV},
  });
}
