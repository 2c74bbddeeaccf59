// The class name shown after an exception's message in error boxes.

#include "framework/program/exception_class.h"

#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

#include "framework/program/silent_abort.h"

// A plain runtime_error shows its message alone. The other two get a blank line and then their
// class name, with CR LF line ends.
TEST(ExceptionClass, OnlyClassesOfTheirOwnAreNamedAfterTheMessage)
{
  EXPECT_EQ(MessageWithExceptionClass(std::runtime_error("Disk full")), "Disk full");
  EXPECT_EQ(MessageWithExceptionClass(EAbort()), "Operation aborted\r\n\r\nEAbort");
  EXPECT_EQ(MessageWithExceptionClass(std::out_of_range("index 7")),
            "index 7\r\n\r\nstd::out_of_range");
  // Asked for directly, the name comes without any message.
  EXPECT_EQ(ExceptionClassName(std::bad_alloc()), "std::bad_alloc");
}
