#include "app/shell/exception_barrier.h"
#include "support/window_kit_environment.h"

namespace {

// The shell's windows are tested under the program's own application object, whose
// event delivery stops exceptions.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TWindowKitEnvironment<TMorvaneApplication>);

}  // namespace
