#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

// SANE configured with its "test" device only, for the time of a test. The device reads
// its settings file at the first initialisation of a process only (later it falls back to
// 50 dots per inch): ctest runs each test in a process of its own.
class SaneTestDevice {
public:
  // extraSettings: further lines of the device's settings file.
  explicit SaneTestDevice(const std::string& extraSettings = "")
  {
    std::ofstream(folder_.File("dll.conf")) << "test\n";
    // A grey grid of 20 x 30 mm at 300 dots per inch.
    std::ofstream(folder_.File("test.conf"))
        << "number_of_devices 2\nmode Gray\ndepth 8\nresolution 300.0\n"
           "test-picture \"Grid\"\ntl_x 0.0\ntl_y 0.0\nbr_x 20.0\nbr_y 30.0\n"
        << extraSettings;
    if (const char* old = std::getenv("SANE_CONFIG_DIR")) saved_ = old;
    setenv("SANE_CONFIG_DIR", folder_.Str().c_str(), 1);
  }
  ~SaneTestDevice()
  {
    if (saved_.empty())
      unsetenv("SANE_CONFIG_DIR");
    else
      setenv("SANE_CONFIG_DIR", saved_.c_str(), 1);
  }
  std::string Folder() const { return folder_.Str(); }

private:
  TempFolder folder_;
  std::string saved_;
};
