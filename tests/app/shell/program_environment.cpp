#include <gtest/gtest.h>

#include "app/shell/exception_barrier.h"
#include "framework/widgets/color_dialog.h"

namespace {

// The shell's windows are tested under the program's own application object, with the
// window kit started as the program starts it.
class ProgramEnvironment : public ::testing::Environment {
public:
  void SetUp() override
  {
    static int argc = 1;
    static char name[] = "morvane_shell_tests";
    static char* argv[] = {name, nullptr};
    app_ = new TMorvaneApplication(argc, argv);
    InitializeWindowKit();
  }
  void TearDown() override
  {
    FinalizeWindowKit();
    delete app_;
  }

private:
  TMorvaneApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ProgramEnvironment);

}  // namespace
