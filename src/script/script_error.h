#pragma once
// A run-time error of a script: ends the run with its text, located at the node where it
// arose (the innermost node being evaluated fills in the position on the way out).

#include <cstdint>
#include <stdexcept>

class EScriptError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
  bool located = false;
  int32_t line = 0;
  int32_t col = 0;
};
