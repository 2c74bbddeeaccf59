#pragma once
// The operators of the script language over values. There are no implicit conversions:
// an operator applied to kinds it does not take stops the run with a message naming it.
// Numbers are Doubles and a division by zero gives an infinity or NaN; DIV, MOD, SHL and
// SHR take whole numbers (64-bit) and DIV and MOD refuse a zero divisor.

#include <cstdint>
#include <limits>

#include "script/token.h"
#include "script/values.h"

class TASTNode_Designator;

// The result of a op b for every binary operator but AS (which answers its left operand)
// and IN (not part of the language's values). Raises EScriptError.
TQXmObjectPtr BinaryOperation(TTokenType op, const TQXmObject& a, const TQXmObject& b);

// The whole number x holds, when it holds one of 64 bits: within that range, the
// conversion keeps x exactly only when x has no fraction.
inline bool WholeNumber(double x, int64_t& whole)
{
  if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) return false;
  whole = static_cast<int64_t>(x);
  return static_cast<double>(whole) == x;
}

// Why DIV, MOD, SHL or SHR gives no result; none when it gives one.
enum class TWholeFault : uint8_t { none, notWhole, divisionByZero, overflow, shiftRange };
// x op y for op DIV, MOD, SHL or SHR over whole numbers of 64 bits: DIV and MOD toward
// zero (the remainder taking the dividend's sign), the shifts over the 64 bits. Inline:
// loops of plain numbers run it once a round.
[[gnu::always_inline]] inline TWholeFault WholeNumberOperation(TTokenType op, double x, double y, double& result)
{
  int64_t a = 0, b = 0;
  if (!WholeNumber(x, a) || !WholeNumber(y, b)) return TWholeFault::notWhole;
  if (op == ttIntDiv || op == ttMod) {
    if (b == 0) return TWholeFault::divisionByZero;
    if (a == std::numeric_limits<int64_t>::min() && b == -1) return TWholeFault::overflow;
    result = static_cast<double>(op == ttIntDiv ? a / b : a % b);
    return TWholeFault::none;
  }
  if (b < 0 || b > 63) return TWholeFault::shiftRange;
  const auto bits = static_cast<uint64_t>(a);
  const uint64_t shifted = op == ttShl ? bits << b : bits >> b;
  result = static_cast<double>(static_cast<int64_t>(shifted));
  return TWholeFault::none;
}

// +, - of a number, NOT of a Boolean. Raises EScriptError.
TQXmObjectPtr UnaryOperation(TTokenType op, const TQXmObject& a);
// a IS b: b is a type value and a holds every element of its kind.
bool IsOfKind(const TQXmObject& a, const TQXmObject& b);
// The value a type word (NIL, MESH, ...) stands for.
TQXmObjectPtr TypeValue(TTokenType word);
// Fills a name's lower-cased form and its built-in entry the first time it is met.
void ResolveDesignator(TASTNode_Designator& element);
