#pragma once

#include <QApplication>
#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "framework/program/program_folders.h"
#include "framework/translation/log_file.h"
#include "support/command_defaults.h"
#include "support/fresh_home.h"
#include "support/shell_link_fakes.h"
#include "support/temp_folder.h"

// A main window with a usable OpenGL context as far as its set-up can tell, its
// settings and log in a fresh folder, and the shell's globals and links reset.
class FixtureMainForm : public TMainForm {
public:
  FixtureMainForm() : TMainForm(std::vector<std::string>{}) {}

protected:
  void SetupOpenGL() override
  {
    OpenGLSetupPending = false;
    OpenGLReady = true;
    OpenGLNumVersion = 450;
  }
};

class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    form_ = std::make_unique<FixtureMainForm>();
    form_->show();
    QApplication::processEvents();
  }
  void TearDown() override { form_.reset(); }
  TMainForm& Form() { return *form_; }

  // Made with the fixture, before SetUp; put back after TearDown.
  FreshHome home_;
  TempFolder& folder_ = home_.Folder();
  std::unique_ptr<FixtureMainForm> form_;
};
