#pragma once

#include <string>

#include "app/settings/settings_values.h"
#include "framework/program/program_folders.h"

// The settings the patient commands read ("Default File", "Default DOB", "Default Sex",
// the image folder) as a test keeps them to put them back.
struct PatientDefaultsKept {
  std::string file = RadiographSettings.defaultFile;
  std::string dob = RadiographSettings.defaultDOB;
  bool sex = RadiographSettings.defaultSex;
  std::string imagePath = ImagePath;

  void Restore() const
  {
    RadiographSettings.defaultFile = file;
    RadiographSettings.defaultDOB = dob;
    RadiographSettings.defaultSex = sex;
    ImagePath = imagePath;
  }
};

// No default file, birth date or image folder; new patients female.
inline void ResetPatientDefaults()
{
  PatientDefaultsKept{"", "", true, ""}.Restore();
}

// The image commands' settings at their built-in values.
inline void ResetImageDefaults()
{
  const TGeneralSettings builtIn;
  GeneralSettings.bmpScaleX = builtIn.bmpScaleX;
  GeneralSettings.bmpScaleY = builtIn.bmpScaleY;
  GeneralSettings.dicomWindowAdjust = builtIn.dicomWindowAdjust;
  GeneralSettings.dicomPatientData = builtIn.dicomPatientData;
}
