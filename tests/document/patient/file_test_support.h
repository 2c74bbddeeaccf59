#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "document/patient/patient.h"
#include "framework/program/services.h"
#include "framework/xml/text_encoding.h"
#include "support/temp_folder.h"

// The fixture folders of the document tests.
inline const std::string kDocumentFixtures = std::string(MORVANE_TEST_DATA) + "/document/";
inline const std::string kPatientFixtures = kDocumentFixtures + "patient/";
inline const std::string kTracingFixtures = kDocumentFixtures + "tracing/";

// Collects the lines posted to the console while it lives.
struct ConsoleLines : TMainServices {
  ConsoleLines() { InstallMainServices(this); }
  ~ConsoleLines() override { InstallMainServices(nullptr); }
  void PostToConsole(const std::string& text, uint8_t, int32_t) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

std::string ReadBytes(const std::string& fileName);
void WriteBytes(const std::string& fileName, const std::string& bytes);

// A patient with the given identity (birth date 1985-03-03 unless given).
std::unique_ptr<TQXPatient> MakePatient(const std::string& id, const std::string& name,
                                        bool female = true, int year = 1985, int month = 3,
                                        int day = 3);

// A whole patients file (byte-order mark for UTF-16) holding the patients.
std::string PatientsFileBytes(const std::vector<TQXPatient*>& patients,
                              const TTextEncoding& encoding);

// IDs of every patient of the file, read one by one.
std::vector<std::string> PatientIDs(const std::string& fileName);
