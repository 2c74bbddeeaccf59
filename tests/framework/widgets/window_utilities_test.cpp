#include "framework/widgets/window_utilities.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(WindowUtilities, DisplayNamesAreDistinct)
{
  QStringList names = GetDisplayAdapterNames();
  EXPECT_FALSE(names.isEmpty());
  EXPECT_EQ(names.removeDuplicates(), 0);
}

}  // namespace
