// Small programs with the text they print, covering every statement, operator and
// built-in; run-time errors with their position.
#include <string>

#include <gtest/gtest.h>

#include "script_runner.h"
#include "support/memory_cap.h"

namespace {

// A script and the exact text it must print, line ends included.
struct ProgramCase {
  const char* name;
  std::string text;
  std::string output;
};

class Programs : public testing::TestWithParam<ProgramCase> {};

// Shared by all the tables of Programs below: the script must parse, run without an error and
// print exactly the expected text.
TEST_P(Programs, PrintWhatTheyShould)
{
  const ScriptRun run = RunScript(GetParam().text);
  // Parsing is checked first and ends the test on failure, so a syntax error in a table entry
  // shows up as such and not as wrong output.
  ASSERT_EQ(run.parse.returnType, rtOK) << run.parse.subtitle;
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  EXPECT_EQ(run.output, GetParam().output);
}

// After a FOR loop the counter stands one step past the end, so 1 TO 3 leaves 4 and 3 DOWNTO 1
// leaves 0. BREAK keeps the current value, and a loop without a round keeps the start value. A
// real counter also steps by 1: 0.5, 1.5, 2.5, then 3.5 exceeds 2.6. CONTINUE in REPEAT still goes
// on to the UNTIL test. Empty parentheses pass one empty argument, so writeln() prints TQXmNil
// where a bare writeln only ends the line. The argument list tells the variable abs from the call
// abs(-3).
INSTANTIATE_TEST_SUITE_P(
  Statements, Programs,
  testing::Values(
    ProgramCase{"Empty", "BEGIN END.", ""},
    ProgramCase{"Header", "PROGRAM p; BEGIN writeln('x') END.", "x\n"},
    ProgramCase{"WriteContinuesTheLine", "BEGIN writeln('a'); write('b'); writeln('c') END.", "a\nbc\n"},
    ProgramCase{"WritelnWithoutParentheses", "BEGIN write('a'); writeln; writeln() END.", "a\nTQXmNil\n"},
    ProgramCase{"WriteManyValues", "BEGIN writeln(1, ' ', TRUE, ' ', 'x') END.", "1 TRUE x\n"},
    ProgramCase{"IfElse", "BEGIN IF 1 < 2 THEN write('y') ELSE write('n'); IF 2 < 1 THEN write('y') ELSE write('n') END.",
                "yn"},
    ProgramCase{"DanglingElse", "BEGIN IF TRUE THEN IF FALSE THEN write(1) ELSE write(2) END.", "2"},
    ProgramCase{"ForTo", "BEGIN FOR i := 1 TO 3 DO write(i); write(' ', i) END.", "123 4"},
    ProgramCase{"ForDownTo", "BEGIN FOR i := 3 DOWNTO 1 DO write(i); write(' ', i) END.", "321 0"},
    ProgramCase{"ForNoRound", "BEGIN FOR i := 3 TO 1 DO write('x'); write(i) END.", "3"},
    ProgramCase{"ForRealCounter", "BEGIN FOR i := 0.5 TO 2.6 DO write(i, ' ') END.", "0.5 1.5 2.5 "},
    ProgramCase{"ForIntoAVectorComponent", "BEGIN v := vector3(0, 0, 0); FOR v[1] := 1 TO 2 DO write(v) END.",
                "(0, 1, 0)(0, 2, 0)"},
    ProgramCase{"While", "BEGIN i := 0; WHILE i < 3 DO BEGIN write(i); i := i + 1 END END.", "012"},
    ProgramCase{"Repeat", "BEGIN i := 0; REPEAT write(i); i := i + 1 UNTIL i >= 3 END.", "012"},
    ProgramCase{"BreakWhile", "BEGIN i := 0; WHILE TRUE DO BEGIN i := i + 1; IF i = 3 THEN BREAK END; write(i) END.",
                "3"},
    ProgramCase{"ContinueRepeat",
                "BEGIN i := 0; REPEAT i := i + 1; IF i = 2 THEN CONTINUE; write(i) UNTIL i >= 4 END.", "134"},
    ProgramCase{"BreakFor", "BEGIN FOR i := 1 TO 10 DO BEGIN IF i > 2 THEN BREAK; write(i) END; write(' ', i) END.",
                "12 3"},
    ProgramCase{"ContinueFor", "BEGIN FOR i := 1 TO 4 DO BEGIN IF i = 2 THEN CONTINUE; write(i) END END.", "134"},
    ProgramCase{"NestedLoops", "BEGIN FOR i := 1 TO 2 DO FOR j := 1 TO 2 DO write(i, j, ' ') END.", "11 12 21 22 "},
    ProgramCase{"BreakOutsideLoopEndsTheRun", "BEGIN write(1); BREAK; write(2) END.", "1"},
    ProgramCase{"NamesIgnoreCase", "BEGIN Total := 1; TOTAL := total + 1; WriteLn(ToTaL) END.", "2\n"},
    ProgramCase{"SelfAssignment", "BEGIN x := 5; x := x; write(x) END.", "5"},
    ProgramCase{"AtomsAreCopied", "BEGIN v := vector3(1, 2, 3); w := v; w[0] := 9; write(v, w) END.",
                "(1, 2, 3)(9, 2, 3)"},
    ProgramCase{"ReassignToAnotherKind", "BEGIN x := 1; x := 'text'; x := vector2(1, 2); write(x) END.", "(1, 2)"},
    ProgramCase{"VariableNamedLikeAFunctionNeedingArguments", "BEGIN abs := 2; write(abs, abs(-3)) END.", "23"}));

// The slash divides as real numbers, so 7 / 2 is 3.5 and division by zero gives INF, -INF or NAN
// without an error, while 7 DIV 2 is 3. The remainder keeps the sign of the dividend: -7 MOD 2 is
// -1. NaN is unequal even to itself, so n = n is FALSE and n <> n is TRUE. Strings compare with
// regard to case, unlike variable names. A number may stand on either side of a vector in a
// product.
INSTANTIATE_TEST_SUITE_P(
  Operators, Programs,
  testing::Values(
    ProgramCase{"Arithmetic", "BEGIN write(1 + 2 * 3, ' ', (1 + 2) * 3, ' ', 7 / 2, ' ', -2 + 5, ' ', +4) END.",
                "7 9 3.5 3 4"},
    ProgramCase{"LeadingSignBindsToTheFirstTerm", "BEGIN write(-2 * 3 + 1) END.", "-5"},
    ProgramCase{"DivisionByZero", "BEGIN write(1 / 0, ' ', -1 / 0, ' ', 0 / 0) END.", "INF -INF NAN"},
    ProgramCase{"Strings", "BEGIN write('a' + 'b', ' ', 'Abc' = 'abc', ' ', 'a' <> 'b') END.", "ab FALSE TRUE"},
    ProgramCase{"Comparisons", "BEGIN write(1 < 2, 2 <= 2, 3 > 4, 4 >= 5, 1 = 1, 1 <> 1) END.",
                "TRUETRUEFALSEFALSETRUEFALSE"},
    ProgramCase{"NaNComparisons", "BEGIN n := 0 / 0; write(n = n, n <> n, n < 1) END.", "FALSETRUEFALSE"},
    ProgramCase{"Booleans", "BEGIN write(TRUE AND FALSE, TRUE OR FALSE, NOT TRUE, TRUE XOR TRUE, TRUE XOR FALSE) END.",
                "FALSETRUEFALSEFALSETRUE"},
    ProgramCase{"BooleanEquality", "BEGIN write(TRUE = FALSE, TRUE = TRUE, FALSE <> TRUE) END.", "FALSETRUETRUE"},
    ProgramCase{"NotBindsToOneFactor", "BEGIN write(NOT FALSE = TRUE) END.", "TRUE"},
    ProgramCase{"WholeNumberOperators", "BEGIN write(7 DIV 2, ' ', -7 MOD 2, ' ', 1 SHL 4, ' ', 256 SHR 2) END.",
                "3 -1 16 64"},
    ProgramCase{"Vectors",
                "BEGIN v := vector3(1, 2, 3); write(v + v, 2 * v, v * 2, v / 2, v - v, vector2(1, 2) + vector2(3, 4)) END.",
                "(2, 4, 6)(2, 4, 6)(2, 4, 6)(0.5, 1, 1.5)(0, 0, 0)(4, 6)"},
    ProgramCase{"VectorEquality", "BEGIN write(vector3(1, 2, 3) = vector3(1, 2, 3), vector2(1, 2) <> vector2(1, 3)) END.",
                "TRUETRUE"},
    ProgramCase{"NilAndTypes",
                "BEGIN x := NIL; write(x = NIL, ' ', 1 = NIL, ' ', x IS NIL, ' ', 1 IS MESH, ' ', MESH = MESH, ' ', x AS NIL) END.",
                "TRUE FALSE TRUE FALSE TRUE TQXmObjClass -- "},
    ProgramCase{"ComparisonsAreLeftAssociative", "BEGIN write((1 < 2) = TRUE) END.", "TRUE"}));

// Loops and assignments of plain numbers, which run without value objects, against sums
// in closed form and the results of the same operations on values.
INSTANTIATE_TEST_SUITE_P(
  NumberLoops, Programs,
  testing::Values(
    // The sum of 2i - 1 for i = 0 .. 999 is 2 * 499500 - 1000.
    ProgramCase{"WhileSum", "BEGIN s := 0; i := 0; WHILE i < 1000 DO BEGIN s := s + i * 2 - 1; i := i + 1 END; writeln(s, ' ', i) END.",
                "998000 1000\n"},
    ProgramCase{"ForSum", "BEGIN s := 0; FOR i := 1 TO 100 DO s := s + i; write(s, ' ', i) END.", "5050 101"},
    ProgramCase{"ForDownSum", "BEGIN s := 0; FOR i := 10 DOWNTO 1 DO s := s * 2 + i; write(s, ' ', i) END.", "9217 0"},
    ProgramCase{"NegatedZeroIsPositive", "BEGIN x := 0; x := -x; y := 1; y := +y - 1; write(1 / x, ' ', 1 / y) END.",
                "INF INF"},
    ProgramCase{"NaNInConditions",
                "BEGIN x := 0; x := x / 0; IF x <> x THEN write('y') ELSE write('n'); IF x = x THEN write('y') ELSE write('n');"
                " IF x < 1 THEN write('y') ELSE write('n'); IF x >= x THEN write('y') ELSE write('n') END.",
                "ynnn"},
    ProgramCase{"KindChangesBetweenAssignments",
                "BEGIN x := 1; x := x + 1; x := 'a'; x := x + 'b'; write(x, ' '); x := 2; x := x * 3; write(x) END.", "ab 6"},
    ProgramCase{"CounterChangedInTheBody", "BEGIN FOR i := 1 TO 3 DO BEGIN write(i); i := 'x' END; write(i) END.", "1234"},
    ProgramCase{"SystemNameInArithmetic", "BEGIN x := 1; x := x + pi; write(x > 4, ' ', x < 4.2) END.", "TRUE TRUE"},
    ProgramCase{"LiteralIntoANumber", "BEGIN x := 1; x := 2.5; x := x * 2; write(x) END.", "5"},
    // Whole-number operators toward zero, as Python's integers give them truncated.
    ProgramCase{"WholeNumbersInLoops",
                "BEGIN s := 0; FOR i := -5 TO 5 DO s := s * 3 + i MOD 3 + i DIV 2 + i SHL 2 + (i + 8) SHR 1; write(s) END.",
                "-1781463"},
    // i = 3, 10, ..., 94: 14 terms summing to 14 * 97 / 2.
    ProgramCase{"RemainderInACondition",
                "BEGIN c := 0; FOR i := 1 TO 100 DO IF i MOD 7 = 3 THEN c := c + i; write(c) END.", "679"}));

// Rounding depends on the function: round takes halves to the even neighbour, so 2.5 gives 2 and
// 3.5 gives 4, inttostr cuts -7.9 to -7, and format takes the tie 2.25 up to 2.3. Only the last
// dot of the file name starts an extension, so scan.v1.ply becomes scan.v1.obj, and the dot in the
// directory /a.b is ignored, so c gains .txt. Normalizing the zero vector returns it unchanged. A
// text argument counts as 0, which makes cos('x') equal 1, and index 2.5 selects component 2.
INSTANTIATE_TEST_SUITE_P(
  Builtins, Programs,
  testing::Values(
    ProgramCase{"Elementary",
                "BEGIN write(abs(-2), ' ', sqrt(16), ' ', exp(0), ' ', sin(0), ' ', cos(0), ' ', tan(0), ' ', asin(1) * 2 = pi,"
                " ' ', acos(1), ' ', atan(1) * 4 = pi, ' ', tanh(0)) END.",
                "2 4 1 0 1 0 TRUE 0 TRUE 0"},
    ProgramCase{"Rounding", "BEGIN write(round(2.5), round(3.5), round(-2.5), ' ', round(0.4)) END.", "24-2 0"},
    ProgramCase{"Angles", "BEGIN write(atan2(1, 0) * 2 = pi, ' ', radtodeg(pi), ' ', degtorad(180) = pi) END.",
                "TRUE 180 TRUE"},
    ProgramCase{"MinMax", "BEGIN write(min(1, 2), max(2, 1), min(3, 3)) END.", "123"},
    ProgramCase{"TextArgumentCountsAsZero", "BEGIN write(sin('x'), ' ', cos('x')) END.", "0 1"},
    ProgramCase{"Pi", "BEGIN write(pi, ' ', pi(7)) END.", "3.14159265358979 3.14159265358979"},
    ProgramCase{"IntToStr", "BEGIN write(inttostr(-7.9), inttostr(12)) END.", "-712"},
    ProgramCase{"StrToFloat", "BEGIN write(strtofloat('2.5') * 2) END.", "5"},
    ProgramCase{"FormatFloat", "BEGIN write(formatfloat('0.00', 3.14159), ' ', formatfloat('#,##0.0', 1234.56)) END.",
                "3.14 1,234.6"},
    ProgramCase{"Format", "BEGIN write(format('%s has %g points', 'A', 12), format('|%5.1f|%-4s|', 2.25, 'ab')) END.",
                "A has 12 points|  2.3|ab  |"},
    ProgramCase{"FileNames",
                "BEGIN n := '/data/dir/scan.v1.ply'; writeln(extractfilepath(n)); writeln(extractfilename(n));"
                " writeln(extractfileext(n)); writeln(changefileext(n, '.obj')); writeln(changefileext('/a.b/c', '.txt')) END.",
                "/data/dir/\nscan.v1.ply\n.ply\n/data/dir/scan.v1.obj\n/a.b/c.txt\n"},
    ProgramCase{"VectorFunctions",
                "BEGIN a := vector3(1, 0, 0); b := vector3(0, 2, 0); write(cross(a, b), crossnormalizev(a, b), dot(a, b),"
                " ' ', norm(b), normalize(b), normalize(vector3(0, 0, 0)), mix(a, b, 0.5), subv(a, b), addv(a, b),"
                " multv(b, 3)) END.",
                "(0, 0, 2)(0, 0, 1)0 2(0, 1, 0)(0, 0, 0)(0.5, 1, 0)(1, -2, 0)(1, 2, 0)(0, 6, 0)"},
    ProgramCase{"VectorOfTwoTakesZ0", "BEGIN write(addv(vector2(1, 2), vector3(1, 1, 1))) END.", "(2, 3, 1)"},
    ProgramCase{"VectorIndex",
                "BEGIN v := vector3(1, 2, 3); v[2.5] := 7; write(v[0], v[1], v[2], v) END.", "127(1, 2, 7)"},
    ProgramCase{"NameCase", "BEGIN WRITELN(Sqrt(4), SQRT(9)) END.", "23\n"}));

// A script that parses but must fail while running, with the exact subtitle expected.
struct RunErrorCase {
  const char* name;
  std::string text;
  std::string subtitle;  // line and column from 1, then what failed
};

class RunTimeErrors : public testing::TestWithParam<RunErrorCase> {};

// The script has to pass the parser first, since the point is that the fault is found by the
// interpreter and reported under its own title.
TEST_P(RunTimeErrors, StopTheRunWithPositionAndReason)
{
  const ScriptRun run = RunScript(GetParam().text);
  ASSERT_EQ(run.parse.returnType, rtOK) << run.parse.subtitle;
  EXPECT_EQ(run.run.returnType, rtFatal);
  EXPECT_EQ(run.run.title, "Run-time Error");
  EXPECT_EQ(run.run.subtitle, GetParam().subtitle);
}

// The column points at the part at fault. A failing operator gives its own place: in 1 + 2 + 'a' +
// 4 the first sum succeeds and 3 + 'a' fails at the second plus, column 18. A failing call, index
// or member gives the start of its name or chain, and a bad bound gives the FOR itself. A wrong
// number of arguments reads like an unknown name. DIV fails on overflow too: -9223372036854775808
// DIV -1 would be 2^63, one more than a signed 64-bit integer holds. In v[0][2, 'a'] the message
// shortens the index that worked to [...] and spells out the one that failed.
INSTANTIATE_TEST_SUITE_P(
  Cases, RunTimeErrors,
  testing::Values(
    RunErrorCase{"UnknownName", "BEGIN\n  x := y + 1\nEND.", "Error at line: 2, column: 8\r\nCannot find: y"},
    RunErrorCase{"NameWithArgumentsIsNoVariable", "BEGIN x := 1; y := x(1) END.", "Error at line: 1, column: 20\r\nCannot find: x"},
    RunErrorCase{"WrongArgumentCount", "BEGIN x := vector3(1, 2) END.", "Error at line: 1, column: 12\r\nCannot find: vector3"},
    RunErrorCase{"StringPlusNumber", "BEGIN x := 'a' + 1 END.",
              "Error at line: 1, column: 16\r\nOperator + cannot be applied to a string and a number"},
    RunErrorCase{"ConditionNotBoolean", "BEGIN IF 1 THEN x := 2 END.", "Error at line: 1, column: 7\r\nThe condition is not a Boolean value"},
    RunErrorCase{"MemberOfANumber", "BEGIN x := 1; y := x.size END.", "Error at line: 1, column: 20\r\nFunction failed: size"},
    RunErrorCase{"SystemName", "BEGIN pi := 3 END.", "Error at line: 1, column: 7\r\nCannot assign to a system variable: pi"},
    RunErrorCase{"UnknownTarget", "BEGIN q[1] := 3 END.", "Error at line: 1, column: 7\r\nCould not find variable: q"},
    RunErrorCase{"ReadOnlyIndex", "BEGIN v := vector3(1, 2, 3); v[3] := 3 END.", "Error at line: 1, column: 30\r\nProperty error: v"},
    RunErrorCase{"AssignToACall", "BEGIN f(1) := 2 END.", "Error at line: 1, column: 7\r\nCannot assign to a function call: f"},
    RunErrorCase{"ForWithoutTo", "BEGIN FOR i := 1 END.", "Error at line: 1, column: 7\r\nFOR needs TO or DOWNTO and an end value"},
    RunErrorCase{"ForNaN", "BEGIN FOR i := 0 / 0 TO 3 DO x := 1 END.",
              "Error at line: 1, column: 7\r\nA FOR bound is not a number (NaN)"},
    RunErrorCase{"ForNaNEnd", "BEGIN FOR i := 1 TO 0 / 0 DO x := 1 END.",
              "Error at line: 1, column: 7\r\nA FOR bound is not a number (NaN)"},
    RunErrorCase{"DivNeedsWholeNumbers", "BEGIN x := 7.5 DIV 2 END.", "Error at line: 1, column: 16\r\nOperator DIV needs whole numbers"},
    RunErrorCase{"ModByZero", "BEGIN x := 7 MOD 0 END.", "Error at line: 1, column: 14\r\nDivision by zero in MOD"},
    RunErrorCase{"ShiftRange", "BEGIN x := 1 SHL 64 END.", "Error at line: 1, column: 14\r\nShift count out of range in SHL"},
    // The same faults where the variables already hold numbers.
    RunErrorCase{"ModByZeroInALoop", "BEGIN x := 1; FOR i := 1 TO 3 DO x := x MOD (2 - i) END.",
                 "Error at line: 1, column: 41\r\nDivision by zero in MOD"},
    RunErrorCase{"DivOfAFraction", "BEGIN x := 0.5; y := 1; y := x DIV 2 END.",
                 "Error at line: 1, column: 32\r\nOperator DIV needs whole numbers"},
    RunErrorCase{"DivOverflow", "BEGIN x := 0; m := -9223372036854775808; x := m DIV (0 - 1) END.",
                 "Error at line: 1, column: 49\r\nInteger overflow in DIV"},
    RunErrorCase{"ShiftRangeInALoop", "BEGIN x := 1; FOR i := 62 TO 65 DO x := 1 SHL i END.",
                 "Error at line: 1, column: 43\r\nShift count out of range in SHL"},
    RunErrorCase{"XorOfNumbers", "BEGIN x := 1 XOR 2 END.",
              "Error at line: 1, column: 14\r\nOperator XOR cannot be applied to a number and a number"},
    RunErrorCase{"AsWrongKind", "BEGIN x := 1 AS MESH END.", "Error at line: 1, column: 14\r\nInvalid type cast with AS: a number"},
    RunErrorCase{"InIsNotSupported", "BEGIN x := 1 IN 2 END.", "Error at line: 1, column: 14\r\nOperator IN is not supported"},
    RunErrorCase{"IsNeedsAType", "BEGIN x := 1 IS 2 END.", "Error at line: 1, column: 14\r\nThe right side of IS is not a type"},
    RunErrorCase{"SleepOutOfRange", "BEGIN sleep(-5) END.", "Error at line: 1, column: 7\r\nSleep time out of range"},
    RunErrorCase{"SleepWithoutArgument", "BEGIN sleep END.", "Error at line: 1, column: 7\r\nMissing argument of sleep"},
    RunErrorCase{"FormatMismatch", "BEGIN x := format('%d', 1) END.",
              "Error at line: 1, column: 12\r\nFormat '%d' invalid or incompatible with argument"},
    RunErrorCase{"NotOfANumber", "BEGIN x := NOT 1 END.", "Error at line: 1, column: 12\r\nOperator NOT cannot be applied to a number"},
    RunErrorCase{"IndexBeyond32Bits", "BEGIN v := vector3(1, 2, 3); x := v[1e10] END.", "Error at line: 1, column: 35\r\nIndex out of range"},
    RunErrorCase{"NumberPlusString", "BEGIN x := 1; s := 'a'; x := x + s END.",
              "Error at line: 1, column: 32\r\nOperator + cannot be applied to a number and a string"},
    RunErrorCase{"ConditionOverAString", "BEGIN s := 0; WHILE s < 10 DO s := s + 'a' END.",
              "Error at line: 1, column: 38\r\nOperator + cannot be applied to a number and a string"},
    RunErrorCase{"MismatchInsideAChain", "BEGIN x := 1 + 2 + 'a' + 4 END.",
              "Error at line: 1, column: 18\r\nOperator + cannot be applied to a number and a string"},
    RunErrorCase{"FormatWithoutValue", "BEGIN x := format('%s') END.", "Error at line: 1, column: 12\r\nCannot find: format"},
    RunErrorCase{"FormatPrecisionTooLarge", "BEGIN x := format('%.2000000000f', 1.5) END.",
              "Error at line: 1, column: 12\r\nFormat '%.2000000000f': a width or precision above 1000000 is "
              "not supported"},
    RunErrorCase{"FormatWidthTooLarge", "BEGIN x := format('%1000000000f', 1.5) END.",
              "Error at line: 1, column: 12\r\nFormat '%1000000000f': a width or precision above 1000000 is "
              "not supported"},
    RunErrorCase{"IndexOfAString", "BEGIN s := 'abc'; x := s[100000] END.",
              "Error at line: 1, column: 24\r\nFunction failed: s[100000]"},
    RunErrorCase{"IndexOfAnIndex", "BEGIN v := vector3(1, 2, 3); x := v[0][2, 'a'] END.",
              "Error at line: 1, column: 35\r\nFunction failed: v[...][2, a]"}));

// Calls the built-in dispatcher without a parser or interpreter. A null result is how it says that
// no built-in fits, either by name or by argument count.
TEST(Builtins, CallSystemFunctionFindsTheBuiltinInAnyCaseAndChecksTheArgumentCount)
{
  TScriptContext context;
  // The string lives on the stack and the list holds only its address, so the string has to
  // outlast the calls below.
  TQXmString text("hello");
  const TQXmParams one{&text};
  EXPECT_NE(CallSystemFunction("WriteLn", &one, context), nullptr);
  // Ends the test before output[0] would read from an empty list.
  ASSERT_FALSE(context.output.empty());
  EXPECT_EQ(context.output[0], "hello");
  EXPECT_EQ(CallSystemFunction("NoSuchBuiltin", &one, context), nullptr);
  // A null list stands for a call without arguments, so the name is known here but the count does
  // not fit.
  EXPECT_EQ(CallSystemFunction("FileExists", nullptr, context), nullptr) << "one argument needed";
}

// Memory running out stops the run with its position and reason: in a built-in, naming it;
// in an operator, saying that memory ran out.
TEST(Interpreter, MemoryRunningOutIsToldWithTheFunction)
{
  // Runs a script under a limit of 512 shifted left by 20 bits, which is 512 MiB, and returns the
  // subtitle of the run. The limit makes memory run out early and at a similar point on machines
  // of different size.
  const auto told = [](const std::string& script) {
    return TextUnderMemoryCap(rlim_t(512) << 20, [&] { return RunScript(script).run.subtitle; });
  };
  // The string doubles in each round, from 2 characters to 4, 8 and so on, so it outgrows the
  // limit in fewer than thirty rounds. Column 21 is the name format, the call that failed.
  EXPECT_EQ(told("BEGIN s := 'ab';\nWHILE 1 = 1 DO s := format('%s%s', s, s) END."),
            "Error at line: 2, column: 21\r\nOut of memory in function: format");
  // With the operator there is no function to name, and the position is that of the assignment's
  // target: column 16 is the s before the := sign, not the plus.
  EXPECT_EQ(told("BEGIN s := 'ab';\nWHILE 1 = 1 DO s := s + s END."),
            "Error at line: 2, column: 16\r\nOut of memory");
}

TEST(Interpreter, VariableNamesIgnoreCase)
{
  // Each of the three names is written in at least two spellings, so a lookup that respects case
  // would either fail or print an old value.
  TParser parser(
      SplitTextLines("BEGIN Alpha := 1; beta := 'b'; alpha := 2; Gamma := 3; ALPHA := alpha * 2; write(aLpHa, BETA, gamma) END."));
  TReturnStruct rs;
  parser.Parse(rs);
  // The interpreter gets only a plain pointer to the tree, so this owner must stay alive until
  // Interpret has returned.
  auto tree = parser.TakeTree();
  TScriptContext context;
  TStepInterpreter interpreter(context);
  interpreter.tree = tree.get();
  interpreter.Interpret(rs);
  ASSERT_EQ(rs.returnType, rtOK);
  // Alpha goes from 1 to 2 and is then doubled to 4 under a third spelling; if each spelling were
  // a variable of its own, the fourth assignment would not reach the value printed.
  EXPECT_EQ(JoinLines(context.output), "4b3");
}

// A long chain of operators runs as a loop, whatever its length, into a variable new or
// already holding a number, left to right.
TEST(Interpreter, LongChainsOfOperatorsRun)
{
  // Starts from the first term, so the loop below adds 99999 more to make 100000 ones. The text
  // starts with an opening quote only.
  std::string sum = "1", text = "'", difference = "0";
  for (int k = 1; k < 100000; ++k) sum += "+1";
  // Each round closes one literal and opens the next. The script adds the final quote, so the
  // chain is 3000 times 'ab' followed by an empty string.
  for (int k = 0; k < 3000; ++k) text += "ab' + '";
  // Subtraction shows the grouping, which a sum cannot: from the left 0-1-2 is -3, from the right
  // 0-(1-2) would be 1. Up to 1000 the result is -(1000 * 1001 / 2) = -500500.
  for (int k = 1; k <= 1000; ++k) difference += "-" + std::to_string(k);
  // The first assignment creates a, while the second finds it holding a number and also reads it
  // as the last term, giving 100000 + 100000. That covers both ways an assignment of a long chain
  // can start.
  const ScriptRun run = RunScript("BEGIN a := " + sum + "; writeln(a); a := " + sum + " + a; writeln(a);"
                                  "t := " + text + "'; writeln(t); writeln(" + difference + ") END.");
  ASSERT_EQ(run.parse.returnType, rtOK) << run.parse.subtitle;
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  // Built by a loop of its own, so the expected text does not depend on the script's
  // concatenation.
  std::string ab;
  for (int k = 0; k < 3000; ++k) ab += "ab";
  EXPECT_EQ(run.output, "100000\n200000\n" + ab + "\n-500500\n");
}

TEST(Interpreter, StopRequestEndsALongLoop)
{
  // None of these loops would end by itself in reasonable time: the first two have conditions that
  // stay true for the test's purposes, and 1e15 rounds are far too many. They mix a constant
  // condition, a numeric one, a plain sum and a body with IF, MOD and DIV, because loops over
  // plain numbers run without value objects and must still notice a stop request.
  for (const char* text : {"BEGIN WHILE TRUE DO x := 1 END.", "BEGIN i := 0; WHILE i >= 0 DO i := i + 1 END.",
                           "BEGIN s := 0; FOR i := 1 TO 1e15 DO s := s + i END.",
                           "BEGIN s := 0; FOR i := 1 TO 1e15 DO IF i MOD 3 = 0 THEN s := s + i DIV 3 END."}) {
    TParser parser(SplitTextLines(text));
    TReturnStruct rs;
    parser.Parse(rs);
    auto tree = parser.TakeTree();
    TScriptContext context;
    TStepInterpreter interpreter(context);
    // Counts anew for each script, since the callback below refers to this variable of the current
    // round.
    int calls = 0;
    // Set after the interpreter exists, because the callback captures it by reference, and before
    // Interpret, which is the only thing that calls it here. This callback is the test's one way
    // to act while the script runs.
    context.processMessages = [&] {
      // Waiting for the third call shows that the interpreter keeps calling back during the loop;
      // a single call at the start of the run would never set the flag and the test would hang.
      if (++calls == 3) interpreter.running = false;  // the user chose Run again
    };
    interpreter.tree = tree.get();
    interpreter.Interpret(rs);
    // A stopped run counts as failed, not as finished, so a caller can tell it from a script that
    // reached its end.
    EXPECT_EQ(rs.returnType, rtFatal) << text;
    EXPECT_NE(rs.subtitle.find("Running interrupted by user"), std::string::npos) << text;
  }
}

TEST(Interpreter, StopRequestEndsASleep)
{
  // The argument is large enough that waiting it out would break the time limit checked below, yet
  // small enough to pass the range check of sleep.
  TParser parser(SplitTextLines("BEGIN sleep(100000) END."));
  TReturnStruct rs;
  parser.Parse(rs);
  auto tree = parser.TakeTree();
  TScriptContext context;
  TStepInterpreter interpreter(context);
  // Asks for the stop at the first call, so sleep has to call back while it waits and look at the
  // flag afterwards.
  context.processMessages = [&] { interpreter.running = false; };
  interpreter.tree = tree.get();
  // Taken after parsing, so only the run is timed, and from a clock that does not jump when the
  // system time is changed.
  const auto start = std::chrono::steady_clock::now();
  interpreter.Interpret(rs);
  // The one-second limit proves that the sleep was cut short; the error text alone would also
  // appear if the stop were noticed only after the full wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(rs.returnType, rtFatal);
  EXPECT_NE(rs.subtitle.find("Running interrupted by user"), std::string::npos);
}

}  // namespace

namespace {

// A tree deeper than any the parser makes (built by hand) stops with an error, whether it
// is assigned to a new variable or to one already holding a number.
TEST(Interpreter, NestingBeyondTheBoundIsAnError)
{
  // The two rounds differ in whether x already holds a number when the deep expression is
  // assigned, since each case must check the depth for itself.
  for (const bool existing : {false, true}) {
    // The program owns every node below it through unique pointers, and it is declared before the
    // interpreter, so the tree outlives its user.
    auto program = std::make_unique<TASTNode_Program>();
    program->block = std::make_unique<TASTNode_Compound>();
    program->block->statementList = std::make_unique<TASTNode_StatementList>();
    // Refers into the statement list owned by program, so statements added here become part of the
    // tree at once.
    auto& statements = program->block->statementList->statements;
    // Builds the node for x := value and takes over the value, so an expression handed in must be
    // moved and cannot be used again by the caller.
    auto assign = [](TASTNodePtr value) {
      auto node = std::make_unique<TASTNode_Assign>();
      node->left = std::make_unique<TASTNode_Designator>();
      node->left->ident = "x";
      node->right = std::move(value);
      return node;
    };
    // Makes a fresh literal 1 on each call, because a node has a single owner and cannot appear in
    // two places of the tree.
    auto one = [] {
      auto value = std::make_unique<TASTNode_Num>();
      value->num = 1;
      return value;
    };
    // Runs before the deep assignment, so x already exists as a number by then.
    if (existing) statements.push_back(assign(one()));
    TASTNodePtr expr = one();
    // Wraps the expression in one more minus per round: first -1, then -(-1), and so on. Three
    // times kMaxDepth leaves no doubt that the bound is passed, even if a level of the tree should
    // count for less than one step of depth.
    for (int k = 0; k < 3 * TStepInterpreter::kMaxDepth; ++k) {
      auto minus = std::make_unique<TASTNode_Unary>();
      minus->op = ttMinus;
      // The old expression must move into the new node before expr is pointed at that node; the
      // other order would lose everything built so far.
      minus->expr = std::move(expr);
      expr = std::move(minus);
    }
    statements.push_back(assign(std::move(expr)));
    TScriptContext context;
    TStepInterpreter interpreter(context);
    // Hands over the tree without parsing, so the interpreter's own depth check is what gets
    // tested and not the parser's nesting bound.
    interpreter.tree = program.get();
    TReturnStruct rs;
    interpreter.Interpret(rs);
    // The flag is printed on failure to tell which of the two rounds went wrong. Both must end
    // with an error result, where unchecked recursion could overflow the stack and take the whole
    // test program down.
    EXPECT_EQ(rs.returnType, rtFatal) << existing;
    EXPECT_NE(rs.subtitle.find("The script nests too deeply"), std::string::npos) << existing;
  }
}

}  // namespace
