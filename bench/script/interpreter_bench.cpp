// The interpreter on loops of 10 million arithmetic steps (with and without MOD) and on a
// loop building a string of a million parts, beside CPython running the same programs in the same run
// (started without a shell; its time includes its start-up, about 15 ms).

#include <spawn.h>
#include <sys/wait.h>

#include <benchmark/benchmark.h>

#include "framework/text/text_lines.h"
#include "script/builtins.h"
#include "script/interpreter.h"
#include "script/parser.h"

// Times script programs against Python counterparts of the same loops. RunScript parses a program
// once, then interprets the kept tree in this process on every timed round; RunPython starts a new
// child process on every round and waits for it to end. The two texts of a pair must compute the
// same result for their times to be comparable, so a change to one belongs in the other too.
extern char** environ;

namespace {

// The sum of the first n odd numbers is n * n, here 1e14: too large for 32 bits, yet exact in a
// double.
const char* const kArithmeticScript =
  "BEGIN s := 0; FOR i := 1 TO 10000000 DO s := s + i * 2 - 1; writeln(s) END.";
// The Python programs run inside a function, where CPython keeps its variables fastest
// (and appends to a string in place).
const char* const kArithmeticPython =
  "def f():\n    s = 0\n    for i in range(1, 10000001):\n        s = s + i * 2 - 1\n    print(s)\nf()\n";

// Adds 0 to 9999999, which gives 49999995000000; unlike the FOR version, the script itself tests
// and advances i.
const char* const kWhileScript =
  "BEGIN s := 0; i := 0; WHILE i < 10000000 DO BEGIN s := s + i; i := i + 1 END; writeln(s) END.";
const char* const kWhilePython =
  "def f():\n    s = 0\n    i = 0\n    while i < 10000000:\n        s = s + i\n        i = i + 1\n    print(s)\nf()\n";

// Whole-number remainders: in a sum, and in a condition choosing the rounds that count.
const char* const kModScript =
  "BEGIN s := 0; FOR i := 1 TO 10000000 DO s := s + i MOD 7; writeln(s) END.";
const char* const kModPython =
  "def f():\n    s = 0\n    for i in range(1, 10000001):\n        s = s + i % 7\n    print(s)\nf()\n";

// Every third round adds, 3333333 of them, for a sum of 16666668333333.
const char* const kModConditionScript =
  "BEGIN s := 0; FOR i := 1 TO 10000000 DO IF i MOD 3 = 0 THEN s := s + i; writeln(s) END.";
const char* const kModConditionPython =
  "def f():\n    s = 0\n    for i in range(1, 10000001):\n        if i % 3 == 0:\n            s = s + i\n    print(s)\nf()\n";

// Prints the outcome of a comparison, so the output stays short although t grows to two million
// characters.
const char* const kStringScript =
  "BEGIN t := ''; FOR i := 1 TO 1000000 DO t := t + 'ab'; writeln(t = '') END.";
const char* const kStringPython =
  "def f():\n    t = ''\n    for i in range(1, 1000001):\n        t = t + 'ab'\n    print(t == '')\nf()\n";

void RunScript(benchmark::State& state, const char* text)
{
  // Parsing stays outside the timed loop, so the figures cover interpretation alone.
  TParser parser(SplitTextLines(text));
  TReturnStruct rs;
  parser.Parse(rs);
  auto tree = parser.TakeTree();
  for (auto _ : state) {
    // A new context for each round keeps variables and output of the previous round out of this
    // one.
    TScriptContext context;
    TStepInterpreter interpreter(context);
    // Only a borrowed pointer: the tree stays owned by this function and serves all rounds.
    interpreter.tree = tree.get();
    interpreter.Interpret(rs);
    if (rs.returnType != rtOK) state.SkipWithError(rs.subtitle.c_str());
    benchmark::DoNotOptimize(context.output);
  }
}

void RunPython(benchmark::State& state, const char* program)
{
  for (auto _ : state) {
    char python[] = "/usr/bin/python3";
    char flag[] = "-c";
    char* argv[] = {python, flag, const_cast<char*>(program), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens /dev/null for writing as the child's standard output, so the printed sums don't mix
    // with the benchmark report.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, python, &actions, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start /usr/bin/python3");
      // No child exists to wait for, and a range-for over the state must be left by hand after
      // SkipWithError.
      break;
    }
    int status = 0;
    // Blocks until the child exits, which puts its whole run inside the timed round, and reaps it.
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
  }
}

void BM_ScriptArithmeticFor(benchmark::State& state) { RunScript(state, kArithmeticScript); }
void BM_PythonArithmeticFor(benchmark::State& state) { RunPython(state, kArithmeticPython); }
void BM_ScriptArithmeticWhile(benchmark::State& state) { RunScript(state, kWhileScript); }
void BM_PythonArithmeticWhile(benchmark::State& state) { RunPython(state, kWhilePython); }
void BM_ScriptModSum(benchmark::State& state) { RunScript(state, kModScript); }
void BM_PythonModSum(benchmark::State& state) { RunPython(state, kModPython); }
void BM_ScriptModCondition(benchmark::State& state) { RunScript(state, kModConditionScript); }
void BM_PythonModCondition(benchmark::State& state) { RunPython(state, kModConditionPython); }
void BM_ScriptStringBuilding(benchmark::State& state) { RunScript(state, kStringScript); }
void BM_PythonStringBuilding(benchmark::State& state) { RunPython(state, kStringPython); }

// The count is fixed because the library otherwise picks it from this process's CPU time, which
// leaves out the work of the Python child. Compare the pairs by wall-clock time for the same
// reason.
BENCHMARK(BM_ScriptArithmeticFor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PythonArithmeticFor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScriptArithmeticWhile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PythonArithmeticWhile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScriptModSum)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PythonModSum)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScriptModCondition)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PythonModCondition)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScriptStringBuilding)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PythonStringBuilding)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
