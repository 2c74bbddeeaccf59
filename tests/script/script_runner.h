#pragma once
// Runs a script text through the parser and the interpreter as the script window does,
// and collects what it printed.

#include <string>
#include <vector>

#include "framework/return_struct.h"
#include "framework/text/text_lines.h"
#include "script/builtins.h"
#include "script/interpreter.h"
#include "script/parser.h"

struct ScriptRun {
  TReturnStruct parse;
  TReturnStruct run;
  std::string output;  // the output lines joined with line feeds
};

inline std::string JoinLines(const std::vector<std::string>& lines)
{
  std::string out;
  for (size_t k = 0; k < lines.size(); ++k) out += (k ? "\n" : "") + lines[k];
  return out;
}

inline ScriptRun RunScript(const std::string& text)
{
  ScriptRun result;
  TParser parser(SplitTextLines(text));
  parser.Parse(result.parse);
  if (result.parse.returnType != rtOK) return result;
  auto tree = parser.TakeTree();
  TScriptContext context;
  TStepInterpreter interpreter(context);
  interpreter.tree = tree.get();
  interpreter.Interpret(result.run);
  result.output = JoinLines(context.output);
  return result;
}

// The output of BEGIN writeln(expression) END. for one expression.
inline std::string Value(const std::string& expression)
{
  const ScriptRun run = RunScript("BEGIN writeln(" + expression + ") END.");
  if (run.parse.returnType != rtOK) return "parse error: " + run.parse.subtitle;
  if (run.run.returnType != rtOK) return "run-time error: " + run.run.subtitle;
  return run.output.substr(0, run.output.size() - 1);  // the empty line writeln ends with
}
