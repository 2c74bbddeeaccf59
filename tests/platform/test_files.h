#pragma once

#include <string>

// A fresh empty folder for one test, removed when the object goes away.
class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // Path of a file of that name inside the folder.
  std::string File(const std::string& name) const;
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

// Path of a fixture under tests/data/platform.
std::string FixturePath(const std::string& name);
