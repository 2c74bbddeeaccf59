// Text functions: numbers to text and back, pictures and format directives, and the
// length of an array.
#include <cmath>

#include "framework/text/format_settings.h"
#include "script/builtins.h"
#include "script/script_error.h"

namespace {

// Converts between numbers and text for scripts and reports array lengths. The handlers read num
// or str from their arguments and return new script objects, with ScriptFormatSettings supplying
// the conventions for parsing and formatting. Failures take two routes: a thrown EScriptError with
// a message, or a null result that leaves the reaction to the caller.
TQXmObjectPtr IntToStrBuiltin(const TQXmParams& params, TScriptContext&)
{
  const double v = std::trunc(params[0]->num);
  // The upper bound is strict because 2^63 itself is one too large for int64_t, while -2^63 just
  // fits. NaN fails the negated test as well. The fraction is already cut towards zero, so -2.7
  // gives -2.
  if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0))
    throw EScriptError("IntToStr: value out of the 64-bit range");
  return std::make_unique<TQXmString>(IntToStr(static_cast<int64_t>(v)));
}

TQXmObjectPtr StrToFloatBuiltin(const TQXmParams& params, TScriptContext&)
{
  double v = 0;
  // Text that is no number yields a null result instead of an exception.
  if (!TryStrToFloat(params[0]->str, v, ScriptFormatSettings())) return nullptr;
  return std::make_unique<TQXmNumber>(v);
}

TQXmObjectPtr FormatFloatBuiltin(const TQXmParams& params, TScriptContext&)
{
  return std::make_unique<TQXmString>(FormatFloat(params[0]->str, params[1]->num, ScriptFormatSettings()));
}

// Numbers are floating-point arguments, strings texts, anything else the integer 0.
TQXmObjectPtr FormatBuiltin(const TQXmParams& params, TScriptContext&)
{
  std::vector<TFormatArg> args;
  // params[0] is the format text, so the arguments start at 1. String arguments are passed as
  // views into the script objects, which must stay alive until Format returns.
  for (size_t k = 1; k < params.size(); ++k) {
    const TQXmObject& p = *params[k];
    if (p.Has(qxmoNumber)) {
      args.emplace_back(p.num);
    } else if (p.Has(qxmoString)) {
      args.emplace_back(std::string_view(p.str));
    } else {
      args.emplace_back(0);
    }
  }
  try {
    return std::make_unique<TQXmString>(Format(params[0]->str, args, ScriptFormatSettings()));
  } catch (const EConvertError& e) {
    throw EScriptError(e.what());
  }
}

TQXmObjectPtr LengthBuiltin(const TQXmParams& params, TScriptContext&)
{
  auto* array = dynamic_cast<TQXmObjectArray*>(params[0]);
  // The function shares the array's own "length" property, so both forms agree; a value that is no
  // array gives null.
  return array ? array->CallFunctionGetProperty("length", {}) : nullptr;
}

}  // namespace

void AddTextBuiltins(std::vector<TBuiltin>& table)
{
  table.insert(table.end(), {
    {"inttostr", 1, 1, IntToStrBuiltin},
    {"strtofloat", 1, 1, StrToFloatBuiltin},
    {"formatfloat", 2, 2, FormatFloatBuiltin},
    {"format", 2, kAnyCount, FormatBuiltin},
    {"length", 1, 1, LengthBuiltin},
  });
}
