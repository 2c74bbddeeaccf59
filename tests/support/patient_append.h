#pragma once

#include <filesystem>
#include <string>

#include "document/patient/file_replace.h"
#include "document/patient/patient.h"
#include "framework/program/services.h"

// Writes the patient as patient number 1 of a patients file, creating the file when
// missing: how the tests lay out patients files with the program's own writer. Reports
// failure on the console ("Saving failed. ...") and returns false.
inline bool AppendPatientToFile(TQXPatient& patient, const std::string& file)
{
  const auto quoted = [](const std::string& s) { return "\"" + s + "\""; };
  std::string message;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    if (patient.SaveToXMLEmptyFile(file) == EC_NoError) return true;
    message = "Could not create file " + quoted(file) + ".";
  } else {
    std::string bytes, error;
    const TTextEncoding* encoding = nullptr;
    int32_t index;
    int64_t patientsPos, start, end;
    if (!TryReadWholeFile(file, bytes)) {
      message = "Could not get access to write to file " + quoted(file) +
                ".\r\nFile may be in use by another programme.";
    } else if (!patient.IndexPositionInXMLFile(bytes, encoding, index, patientsPos, start, end,
                                               false, error)) {
      message = "Could not locate position to save patient " + quoted(patient.Title()) +
                " in file " + quoted(file) + ". " + error;
    } else {
      try {
        patient.SaveToXMLFileReplace(file, bytes, *encoding, patientsPos, patientsPos);
        return true;
      } catch (const std::exception& e) {
        message = e.what();
      }
    }
  }
  MainServices().PostToConsole("Saving failed. " + message, 2, -1);
  return false;
}
