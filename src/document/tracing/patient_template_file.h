#pragma once

#include <cstdint>
#include <string>

class TQXPatient;

// A template kept as a patient: the patient's current tracing record is the template and
// its other records (typically an image to trace on) travel with it. The XML file holds
// the patient data, the records and the template section; the older text file holds the
// template name, a version line, the records as XML lines and the text template section.

// Writes the XML template file, whole or not at all. 0, or -1 without a current tracing
// record (nothing is written). A file that cannot be written raises its file error
// (naming the file and the system's reason), a template that would lose elements
// EElementRead; the file is then left as it was.
int32_t SavePatientTemplateXml(TQXPatient& aPat, const std::string& aFileName);
// Writes the text template file, whole or not at all; records are Windows-1252 text.
// 0, or -1 without a current tracing record or with records that cannot be written in
// that code page. Errors of the template section and of the file raise as in
// SavePatientTemplateXml.
int32_t SavePatientTemplateText(TQXPatient& aPat, const std::string& aFileName);
// Reads an XML template file into aPat (normally new and a template): its data, its
// records and the template as a new record made SelectedChild. 0, or -1 (records read
// before the failure stay) with the reason and its byte position posted to the console.
int32_t LoadPatientTemplateXml(TQXPatient& aPat, const std::string& aFileName);
// Reads the records of a text template file into aPat; a file that cannot be read or
// parsed ends the read silently, keeping the records read so far.
void ReadPatientTemplateTextRecords(TQXPatient& aPat, const std::string& aFileName);
