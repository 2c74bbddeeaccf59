#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "framework/widgets/color_dialog.h"
#include "support/private_display.h"

// One application object of the given class for a test program that opens windows, with
// the window kit started as the program starts it. On an X display the program gets an X
// server of its own: test programs run side by side would otherwise share one focus, one
// pointer grab and one clipboard, and wait on each other's answers to clipboard requests.
// Register it from one source file:
//   ::testing::AddGlobalTestEnvironment(new TWindowKitEnvironment<QApplication>);
template <class Application>
class TWindowKitEnvironment : public ::testing::Environment {
public:
  void SetUp() override
  {
    static int argc = 1;
    static char name[] = "morvane_window_tests";
    static char* argv[] = {name, nullptr};
    if (OnXDisplay()) {
      display_ = std::make_unique<PrivateDisplay>();
      if (!display_->name.empty()) setenv("DISPLAY", display_->name.c_str(), 1);
    }
    app_ = new Application(argc, argv);
    InitializeWindowKit();
  }
  void TearDown() override
  {
    FinalizeWindowKit();
    delete app_;
    display_.reset();
  }

private:
  static bool OnXDisplay()
  {
    const char* display = std::getenv("DISPLAY");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return display && *display && (!platform || std::string_view(platform) == "xcb") &&
           std::filesystem::exists("/usr/bin/Xvfb");
  }

  Application* app_ = nullptr;
  std::unique_ptr<PrivateDisplay> display_;
};
