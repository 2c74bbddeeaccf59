#pragma once

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "document/elements/value_text.h"

// The number a measurement's text shows; a text that is no number fails the test.
inline double ValueOfText(const std::string& text)
{
  double v = NAN;
  EXPECT_TRUE(TryTextToValue(text, v)) << text;
  return v;
}
