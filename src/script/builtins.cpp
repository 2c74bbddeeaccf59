/*
 * Holds the table of built-in script functions and calls them by index or by name. The table is
 * put together from the output and sleep functions here and from the entries each family adds,
 * with a map from name to position. A call by name is lowered, looked up and then checked for its
 * argument count before the function runs. The output and the stop request are reached through the
 * TScriptContext passed along with each call.
 */
#include "script/builtins.h"

#include <cmath>
#include <thread>
#include <unordered_map>

#include "script/script_error.h"

namespace {

struct TBuiltinTable {
  std::vector<TBuiltin> entries;
  std::unordered_map<std::string, int32_t> byName;
};

TQXmObjectPtr Write(const TQXmParams& params, TScriptContext& context, bool endLine)
{
  std::string text;
  for (const TQXmObject* p : params) text += p->Print();
  context.Write(text, endLine);
  return std::make_unique<TQXmNil>();
}

TQXmObjectPtr BuiltinWrite(const TQXmParams& params, TScriptContext& context)
{
  return Write(params, context, false);
}

TQXmObjectPtr BuiltinWriteln(const TQXmParams& params, TScriptContext& context)
{
  return Write(params, context, true);
}

// Waits in short slices, keeping the program responsive, until the time is up or the
// run is asked to stop.
TQXmObjectPtr BuiltinSleep(const TQXmParams& params, TScriptContext& context)
{
  const double ms = std::nearbyint(Argument(params, 0, "sleep").num);
  // Written as a negated range test so that NaN is rejected as well.
  if (!(ms >= 0 && ms <= 4294967295.0)) throw EScriptError("Sleep time out of range");
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int64_t>(ms));
  while (!context.StopRequested()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) break;
    // A slice lasts no longer than 20 ms or the time left, whichever is less, so a stop request is
    // noticed soon even in a long sleep.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(20)));
    context.KeepResponsive();
  }
  if (context.StopRequested()) throw EScriptError("Running interrupted by user");
  return std::make_unique<TQXmNil>();
}

const TBuiltinTable& Table()
{
  // Built on first use and constant afterwards, so an index from FindBuiltin stays valid until the
  // program ends.
  static const TBuiltinTable table = [] {
    TBuiltinTable t;
    t.entries = {
      {"write", 0, kAnyCount, BuiltinWrite},
      {"writeln", 0, kAnyCount, BuiltinWriteln},
      {"sleep", 0, kAnyCount, BuiltinSleep},
    };
    AddMathBuiltins(t.entries);
    AddTextBuiltins(t.entries);
    AddFileBuiltins(t.entries);
    AddVectorBuiltins(t.entries);
    AddOutlineBuiltins(t.entries);
    AddProgramBuiltins(t.entries);
    // emplace does not replace an existing key, so of two entries with the same name the earlier
    // one is found.
    for (size_t k = 0; k < t.entries.size(); ++k) t.byName.emplace(t.entries[k].name, static_cast<int32_t>(k));
    return t;
  }();
  return table;
}

}  // namespace

void TScriptContext::KeepResponsive()
{
  if (!processMessages) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastMessages_ < std::chrono::milliseconds(20)) return;
  // Noted before the call, so a handler that leads back here within 20 ms returns at once instead
  // of nesting.
  lastMessages_ = now;
  processMessages();
}

void TScriptContext::Write(const std::string& text, bool endLine)
{
  // The last element is the line still open: write "a", writeln "b", write "c" leaves the lines
  // "ab" and "c".
  if (output.empty()) {
    output.push_back(text);
  } else {
    output.back() += text;
  }
  if (endLine) output.emplace_back();
}

std::string LowerCase(const std::string& text)
{
  std::string out = text;
  // Only A to Z change; the bytes of non-ASCII letters stay as they are.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return out;
}

int32_t FindBuiltin(const std::string& lowerName)
{
  const auto& byName = Table().byName;
  const auto it = byName.find(lowerName);
  return it == byName.end() ? -1 : it->second;
}

TQXmObjectPtr CallBuiltin(int32_t index, const TQXmParams* params, TScriptContext& context)
{
  static const TQXmParams none;
  const TQXmParams& list = params ? *params : none;
  // index is not checked, so the -1 of an unknown name must be sorted out beforehand, as
  // CallSystemFunction does.
  const TBuiltin& builtin = Table().entries[static_cast<size_t>(index)];
  const auto count = static_cast<int32_t>(list.size());
  if (count < builtin.minCount || count > builtin.maxCount) return nullptr;
  return builtin.function(list, context);
}

TQXmObjectPtr CallSystemFunction(const std::string& identifier, const TQXmParams* params,
                                 TScriptContext& context)
{
  const int32_t index = FindBuiltin(LowerCase(identifier));
  return index < 0 ? nullptr : CallBuiltin(index, params, context);
}

bool BuiltinTakesNoArguments(int32_t index)
{
  return Table().entries[static_cast<size_t>(index)].minCount == 0;
}

const TQXmObject& Argument(const TQXmParams& params, size_t k, const char* function)
{
  if (k >= params.size()) throw EScriptError(std::string("Missing argument of ") + function);
  return *params[k];
}

const TVd3Array& PointArrayArgument(const TQXmParams& params, size_t k, const char* function)
{
  // Static, so that the returned reference outlives the call. A missing argument still throws
  // through Argument; only a value of another kind gives the empty list.
  static const TVd3Array empty;
  const auto* array = dynamic_cast<const TQXmObjectArray*>(&Argument(params, k, function));
  return array ? array->aTVd3Array : empty;
}
