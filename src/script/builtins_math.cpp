// Number functions: the elementary functions, rounding, angles, min, max and pi.
#include <cmath>
#include <numbers>

#include "script/builtins.h"

namespace {

// Gives scripts the elementary number functions. A plain double function goes into the Unary
// template as its argument, which yields a handler with the signature the table needs; handlers
// read num from their arguments and return a new TQXmNumber. AddMathBuiltins appends the rows of
// name, argument count limits and handler. The handlers index params without looking at its size,
// so the limits in a row must cover what its handler reads.
template <double (*F)(double)>
TQXmObjectPtr Unary(const TQXmParams& params, TScriptContext&)
{
  return std::make_unique<TQXmNumber>(F(params[0]->num));
}

// The <cmath> functions are overloaded; these wrappers give the template one plain double(double)
// each. Outside the domain, as in sqrt(-1) or asin(2), the answer is NaN, not a script error.
double Abs(double v) { return std::fabs(v); }
double Sqrt(double v) { return std::sqrt(v); }
double Exp(double v) { return std::exp(v); }
double Sin(double v) { return std::sin(v); }
double Cos(double v) { return std::cos(v); }
double Tan(double v) { return std::tan(v); }
double Asin(double v) { return std::asin(v); }
double Acos(double v) { return std::acos(v); }
double Atan(double v) { return std::atan(v); }
double Tanh(double v) { return std::tanh(v); }
// Halves go to the even neighbour (the default rounding mode).
double Round(double v) { return std::nearbyint(v); }
double RadToDeg(double v) { return v * 57.29577951308232; }
double DegToRad(double v) { return v * 0.017453292519943295; }

TQXmObjectPtr Atan2(const TQXmParams& params, TScriptContext&)
{
  // The first argument is y and the second x, so the signs pick the quadrant: (1, -1) gives 3/4
  // pi, about 2.356.
  return std::make_unique<TQXmNumber>(std::atan2(params[0]->num, params[1]->num));
}

// On equal values the second argument is the answer.
TQXmObjectPtr Min(const TQXmParams& params, TScriptContext&)
{
  const double a = params[0]->num;
  const double b = params[1]->num;
  return std::make_unique<TQXmNumber>(a < b ? a : b);
}

TQXmObjectPtr Max(const TQXmParams& params, TScriptContext&)
{
  const double a = params[0]->num;
  const double b = params[1]->num;
  // A comparison with NaN is false, so the second argument wins then too: (NaN, 3) gives 3, but
  // (3, NaN) gives NaN.
  return std::make_unique<TQXmNumber>(a > b ? a : b);
}

TQXmObjectPtr Pi(const TQXmParams&, TScriptContext&)
{
  return std::make_unique<TQXmNumber>(std::numbers::pi);
}

}  // namespace

void AddMathBuiltins(std::vector<TBuiltin>& table)
{
  table.insert(table.end(), {
    {"abs", 1, 1, Unary<Abs>},
    {"sqrt", 1, 1, Unary<Sqrt>},
    {"exp", 1, 1, Unary<Exp>},
    {"sin", 1, 1, Unary<Sin>},
    {"cos", 1, 1, Unary<Cos>},
    {"tan", 1, 1, Unary<Tan>},
    {"asin", 1, 1, Unary<Asin>},
    {"acos", 1, 1, Unary<Acos>},
    {"atan", 1, 1, Unary<Atan>},
    {"tanh", 1, 1, Unary<Tanh>},
    {"round", 1, 1, Unary<Round>},
    {"radtodeg", 1, 1, Unary<RadToDeg>},
    {"degtorad", 1, 1, Unary<DegToRad>},
    {"atan2", 2, 2, Atan2},
    {"min", 2, 2, Min},
    {"max", 2, 2, Max},
    {"pi", 0, kAnyCount, Pi},
  });
}
