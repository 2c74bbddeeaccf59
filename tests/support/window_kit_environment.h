#pragma once

#include <gtest/gtest.h>

#include "framework/widgets/color_dialog.h"

// One application object of the given class for a test program that opens windows, with
// the window kit started as the program starts it. Register it from one source file:
//   ::testing::AddGlobalTestEnvironment(new TWindowKitEnvironment<QApplication>);
template <class Application>
class TWindowKitEnvironment : public ::testing::Environment {
public:
  void SetUp() override
  {
    static int argc = 1;
    static char name[] = "morvane_window_tests";
    static char* argv[] = {name, nullptr};
    app_ = new Application(argc, argv);
    InitializeWindowKit();
  }
  void TearDown() override
  {
    FinalizeWindowKit();
    delete app_;
  }

private:
  Application* app_ = nullptr;
};
