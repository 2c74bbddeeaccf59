#pragma once
// The operators of the script language over values. There are no implicit conversions:
// an operator applied to kinds it does not take stops the run with a message naming it.
// Numbers are Doubles and a division by zero gives an infinity or NaN; DIV, MOD, SHL and
// SHR take whole numbers (64-bit) and DIV and MOD refuse a zero divisor.

#include <cstdint>

#include "script/token.h"
#include "script/values.h"

class TASTNode_Designator;

// The result of a op b for every binary operator but AS (which answers its left operand)
// and IN (not part of the language's values). Raises EScriptError.
TQXmObjectPtr BinaryOperation(TTokenType op, const TQXmObject& a, const TQXmObject& b);
// Why DIV, MOD, SHL or SHR gives no result; none when it gives one.
enum class TWholeFault : uint8_t { none, notWhole, divisionByZero, overflow, shiftRange };
// x op y for op DIV, MOD, SHL or SHR over whole numbers of 64 bits: DIV and MOD toward
// zero (the remainder taking the dividend's sign), the shifts over the 64 bits.
TWholeFault WholeNumberOperation(TTokenType op, double x, double y, double& result);
// +, - of a number, NOT of a Boolean. Raises EScriptError.
TQXmObjectPtr UnaryOperation(TTokenType op, const TQXmObject& a);
// a IS b: b is a type value and a holds every element of its kind.
bool IsOfKind(const TQXmObject& a, const TQXmObject& b);
// The value a type word (NIL, MESH, ...) stands for.
TQXmObjectPtr TypeValue(TTokenType word);
// Fills a name's lower-cased form and its built-in entry the first time it is met.
void ResolveDesignator(TASTNode_Designator& element);
