#pragma once
// The script language's library of built-in functions, looked up by name (case ignored)
// before the script's variables. Each family of functions lives in its own file and adds
// its entries to the one table. A call answers a new object the caller owns, or null
// for an unknown name or a wrong argument count (the interpreter reports the name);
// functions without a count check read their arguments by position and stop the run
// when one is missing. Arguments are read by field without looking at their kind: a
// text where a number is expected counts as 0.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "script/values.h"

// What a run reaches outside the script: its output lines and the program's messages.
class TScriptContext {
public:
  // The output pane's lines: "write" continues the last line, "writeln" ends it.
  std::vector<std::string> output;
  // Lets the program handle its pending window messages (a Stop click among them).
  std::function<void()> processMessages;
  // While a run is under way: false once the run is asked to stop.
  const bool* running = nullptr;

  // Calls processMessages when ~20 ms have passed since the last call.
  void KeepResponsive();
  void Write(const std::string& text, bool endLine);
  bool StopRequested() const { return running && !*running; }

private:
  std::chrono::steady_clock::time_point lastMessages_{};
};

using TBuiltinFunction = TQXmObjectPtr (*)(const TQXmParams& params, TScriptContext& context);

struct TBuiltin {
  const char* name;  // lower case
  int32_t minCount;  // fewer arguments: no such function (null)
  int32_t maxCount;  // more arguments: no such function (null)
  TBuiltinFunction function;
};
constexpr int32_t kAnyCount = 1 << 30;

// Index of the built-in with this lower-case name, or -1.
int32_t FindBuiltin(const std::string& lowerName);
// Calls built-in index; params null counts as an empty list.
TQXmObjectPtr CallBuiltin(int32_t index, const TQXmParams* params, TScriptContext& context);
// The library's entry: the built-in of that name (any case) called with params; null for
// an unknown name or a count of arguments the built-in does not take.
TQXmObjectPtr CallSystemFunction(const std::string& identifier, const TQXmParams* params,
                                 TScriptContext& context);
// Whether built-in index answers a call without arguments (a system name).
bool BuiltinTakesNoArguments(int32_t index);

// Argument readers for the families: argument k's field, or EScriptError naming the
// function when it is missing.
const TQXmObject& Argument(const TQXmParams& params, size_t k, const char* function);
// The points of an object array argument (empty for any other value).
const TVd3Array& PointArrayArgument(const TQXmParams& params, size_t k, const char* function);
std::string LowerCase(const std::string& text);

// The families' entries (builtins_*.cpp).
void AddMathBuiltins(std::vector<TBuiltin>& table);
void AddTextBuiltins(std::vector<TBuiltin>& table);
void AddFileBuiltins(std::vector<TBuiltin>& table);
void AddVectorBuiltins(std::vector<TBuiltin>& table);
void AddOutlineBuiltins(std::vector<TBuiltin>& table);
// The global objects of the program: "application", "app", "activepatient", "patients"
// (wrappers/program_wrappers.cpp).
void AddProgramBuiltins(std::vector<TBuiltin>& table);
