#include <QApplication>

#include <gtest/gtest.h>

#include "framework/widgets/color_dialog.h"

namespace {

// Linked into every test program that opens windows: one application object, with the
// window kit started as the program starts it.
class QtEnvironment : public ::testing::Environment {
public:
  void SetUp() override
  {
    static int argc = 1;
    static char name[] = "morvane_window_tests";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
    InitializeWindowKit();
  }
  void TearDown() override
  {
    FinalizeWindowKit();
    delete app_;
  }

private:
  QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
