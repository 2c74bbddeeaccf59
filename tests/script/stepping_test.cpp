// Single stepping: one statement per step, loops entered, BREAK and CONTINUE obeyed, and
// a normal end that is no error.
#include <gtest/gtest.h>

#include "script_runner.h"

namespace {

// Keeps one program and its run state alive between steps, so that a test can look at the output
// or the result after any of them. Member order matters: interpreter_ is built on context_ and
// holds a raw pointer into tree_, so both are declared before it and destroyed after it.
class Stepper {
public:
  explicit Stepper(const std::string& text) : parser_(SplitTextLines(text)), interpreter_(context_)
  {
    TReturnStruct rs;
    parser_.Parse(rs);
    EXPECT_EQ(rs.returnType, rtOK) << rs.subtitle;
    tree_ = parser_.TakeTree();
    interpreter_.tree = tree_.get();
    // The tree is set before Initialize, and both come before the first NextStep. RunScript takes
    // the other route and hands the whole run to Interpret.
    interpreter_.Initialize();
  }

  // Steps until the program ends (at most limit steps); answers the steps taken and the
  // output after each.
  std::vector<std::string> RunToEnd(int limit = 100)
  {
    std::vector<std::string> outputs;
    // The limit turns a script that never ends into a failed expectation instead of a hanging
    // test.
    while (!interpreter_.Finished() && limit-- > 0) {
      TReturnStruct rs;
      interpreter_.NextStep(rs);
      EXPECT_EQ(rs.returnType, rtOK) << rs.subtitle;
      // Each entry holds all the output so far, not just what this step added.
      outputs.push_back(JoinLines(context_.output));
    }
    return outputs;
  }

  // Hands the result back unchecked, unlike RunToEnd, so a test can expect a fatal step.
  TReturnStruct Step()
  {
    TReturnStruct rs;
    interpreter_.NextStep(rs);
    return rs;
  }

  TStepInterpreter& interpreter() { return interpreter_; }
  std::string Output() const { return JoinLines(context_.output); }

private:
  TParser parser_;
  std::unique_ptr<TASTNode_Program> tree_;
  TScriptContext context_;
  TStepInterpreter interpreter_;
};

TEST(Stepping, OneStatementPerStep)
{
  Stepper s("BEGIN a := 1; IF a = 1 THEN b := 2; FOR i := 1 TO 2 DO c := i; write(b, c, i) END.");
  EXPECT_EQ(s.RunToEnd().size(), 9u);  // a; IF; b; FOR; c; FOR; c; FOR ends; write
  // b is 2, c got the last i, and i itself stays at the end bound 2 after the loop rather than
  // moving on to 3.
  EXPECT_EQ(s.Output(), "223");
  // The end is no error, and a step after it does nothing.
  EXPECT_TRUE(s.interpreter().Finished());
  EXPECT_EQ(s.Step().returnType, rtOK);
}

TEST(Stepping, EmptyProgramEndsAtOnce)
{
  Stepper s("BEGIN END.");
  EXPECT_EQ(s.Step().returnType, rtOK);
  EXPECT_TRUE(s.interpreter().Finished());
}

TEST(Stepping, VariablesPersistBetweenSteps)
{
  Stepper s("BEGIN x := 1; write(x); x := x + 1; write(x) END.");
  // Four statements give four entries: the assignments leave the output as it was, the writes add
  // 1 and then 2. No extra step is needed to notice the end.
  EXPECT_EQ(s.RunToEnd(), (std::vector<std::string>{"", "1", "1", "12"}));
}

// Stepped and whole runs print the same.
struct SameCase {
  const char* name;
  std::string text;
  std::string output;
};

class SteppedLikeWhole : public testing::TestWithParam<SameCase> {};

// Both ways are compared with the same expected text, so a fault they share still shows.
TEST_P(SteppedLikeWhole, PrintsTheSame)
{
  EXPECT_EQ(RunScript(GetParam().text).output, GetParam().output);
  Stepper s(GetParam().text);
  s.RunToEnd(1000);
  EXPECT_TRUE(s.interpreter().Finished());
  EXPECT_EQ(s.Output(), GetParam().output);
}

// In BreakInFor, 1 and 2 are written, BREAK fires at 3 and i keeps that value, hence "12 3".
// RealBounds counts up by 1 from 0.5 and stops because 3.5 is beyond 2.6. In
// ForAfterBreakStartsAfresh the inner loop is left at 2 and must start from 1 again on the next
// outer turn, giving "12" twice. A BREAK outside any loop ends the program without an error, so
// only "1" appears.
INSTANTIATE_TEST_SUITE_P(
  Cases, SteppedLikeWhole,
  testing::Values(
    SameCase{"BreakInFor", "BEGIN FOR i := 1 TO 10 DO BEGIN IF i > 2 THEN BREAK; write(i) END; write(' ', i) END.", "12 3"},
    SameCase{"ContinueInFor", "BEGIN FOR i := 1 TO 4 DO BEGIN IF i = 2 THEN CONTINUE; write(i) END; write('.') END.",
             "134."},
    SameCase{"BreakInnerLoopOnly",
             "BEGIN FOR i := 1 TO 2 DO BEGIN FOR j := 1 TO 5 DO BEGIN IF j = 2 THEN BREAK; write(i, j) END; write(';') END END.",
             "11;21;"},
    SameCase{"NestedForRunsFully", "BEGIN FOR i := 1 TO 2 DO FOR j := 1 TO 3 DO write(j) END.", "123123"},
    SameCase{"ForAfterBreakStartsAfresh",
             "BEGIN FOR k := 1 TO 2 DO FOR i := 1 TO 3 DO BEGIN write(i); IF i = 2 THEN BREAK END END.", "1212"},
    SameCase{"RealBounds", "BEGIN FOR i := 0.5 TO 2.6 DO write(i, ' ') END.", "0.5 1.5 2.5 "},
    SameCase{"BreakOutsideLoop", "BEGIN write(1); BREAK; write(2) END.", "1"},
    SameCase{"WhileIsOneStep", "BEGIN i := 0; WHILE TRUE DO BEGIN i := i + 1; IF i = 3 THEN BREAK END; write(i) END.",
             "3"},
    SameCase{"IfWithoutElse", "BEGIN IF FALSE THEN write(1); write(2) END.", "2"}));

TEST(Stepping, NaNBoundStopsTheRun)
{
  Stepper s("BEGIN FOR i := 0 / 0 TO 3 DO x := 1 END.");
  // 0 / 0 itself raises no error; the NaN is refused when the FOR evaluates its bounds, so the
  // very first step fails. Column 7 is the FOR keyword, counted from 1.
  const TReturnStruct rs = s.Step();
  EXPECT_EQ(rs.returnType, rtFatal);
  EXPECT_EQ(rs.subtitle, "Error at line: 1, column: 7\r\nA FOR bound is not a number (NaN)");
}

TEST(Stepping, RunTimeErrorInAStep)
{
  Stepper s("BEGIN x := 1;\n y := z END.");
  EXPECT_EQ(s.Step().returnType, rtOK);
  const TReturnStruct rs = s.Step();
  EXPECT_EQ(rs.returnType, rtFatal);
  EXPECT_EQ(rs.title, "Run-time Error");
  EXPECT_EQ(rs.subtitle, "Error at line: 2, column: 7\r\nCannot find: z");
  // A fatal step also ends the run.
  EXPECT_TRUE(s.interpreter().Finished());
}

}  // namespace
