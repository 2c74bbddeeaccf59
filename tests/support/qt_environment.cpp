#include <QApplication>

#include "support/window_kit_environment.h"

namespace {

// Linked into every test program that opens windows.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TWindowKitEnvironment<QApplication>);

}  // namespace
