/*
 * Saves a patient that holds a tracing template to the XML and text template formats, compares the
 * bytes written, and reads them back. Both savers take the template from CurrentRad and return 0
 * on success or -1 when it is not set. One XML call loads patient, records and template together,
 * while a text file needs two readers: ReadPatientTemplateTextRecords for the records and
 * TXRayType::ReadFromFile for the template. Files are written to a temporary folder belonging to
 * the running test.
 */
#include "document/tracing/patient_template_file.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "../patient/file_test_support.h"
#include "document/elements/element_types.h"
#include "document/measure/drawing.h"
#include "document/patient/record_types.h"
#include "framework/text/date_time.h"
#include "framework/translation/translation.h"
#include "support/outside_tool.h"
#include "support/tool_output.h"
#include "tracing_samples.h"

namespace {

// A template patient "A & B" (female, born 2001-02-03) with an image-like record and the
// sample template as its current tracing record.
std::unique_ptr<TQXPatient> TemplatePatient()
{
  // The order of insertion matters: the generic record becomes child 0 and the template child 1,
  // which CurrentRad then points to. The patient owns both. The ampersands, angle brackets and
  // accented letter make the savers escape or convert text.
  auto p = std::make_unique<TQXPatient>();
  p->isTemplate = true;
  p->SetName("A & B");
  p->Sex = true;
  p->DateOfBirth = EncodeDate(2001, 2, 3);
  p->AddChild(&NewRecord<TGenericRecord>)->name = "Bild \xc3\xa9";
  p->InsertChildLastPos(MakeSampleTemplate());
  p->CurrentRad = p->Child(1);
  p->CurrentRad->name = "Ceph & <Test>";
  return p;
}

// The search resumes one character after each hit, so overlapping matches count: "aa" occurs twice
// in "aaa".
size_t Count(const std::string& text, const std::string& part)
{
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// GoogleTest makes a new fixture for each test, so no test sees the files of another.
class PatientTemplateFile : public ::testing::Test {
protected:
  TempFolder work;
};

TEST_F(PatientTemplateFile, XmlFileHoldsPatientRecordsAndTemplateAndReadsBack)
{
  auto p = TemplatePatient();
  const std::string file = work.File("t.qxrx");
  ASSERT_EQ(SavePatientTemplateXml(*p, file), 0);
  const std::string bytes = ReadBytes(file);
  // Pins the order of the elements and their tabs to the byte. The version is asked from the
  // program, so a new version does not break the comparison, and the text stops where the record's
  // attributes begin.
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
      "<patientTemplate name=\"A &amp; B\">\n"
      "\t<version>" +
      GetModuleVersionText("") +
      "</version>\n"
      "\t<sex>female</sex>\n"
      "\t<birthDate>2001-02-03</birthDate>\n"
      "\t<objectsFolder></objectsFolder>\n"
      "\t<linkedObject ";
  EXPECT_EQ(bytes.substr(0, head.size()), head);
  EXPECT_LT(bytes.find("\t<linkedObject "), bytes.find("\t<template name="));
  EXPECT_EQ(Count(bytes, "<linkedObject "), 1u);  // the tracing record is not a record here
  const std::string tail = "\t</template>\n</patientTemplate>\n";
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

  // Loading into an empty patient shows that everything comes from the file. The template follows
  // the linked record, as it did when saved.
  TQXPatient q;
  ASSERT_EQ(LoadPatientTemplateXml(q, file), 0);
  EXPECT_EQ(q.GetName(), "A & B");
  EXPECT_TRUE(q.Sex);
  EXPECT_EQ(q.DateOfBirth, EncodeDate(2001, 2, 3));
  ASSERT_EQ(q.ChildCount(), 2);
  EXPECT_EQ(q.Child(0)->name, "Bild \xc3\xa9");
  auto* type = dynamic_cast<TXRayType*>(q.Child(1));
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->name, "Ceph & <Test>");
  EXPECT_EQ(type->DigPoints.size(), 3u);
  EXPECT_EQ(LoadPatientTemplateXml(q, work.File("missing.qxrx")), -1);
}

TEST_F(PatientTemplateFile, WithoutATracingRecordNothingIsWritten)
{
  auto p = TemplatePatient();
  // The template is still among the patient's children; without CurrentRad that is not enough to
  // save it.
  p->CurrentRad = nullptr;
  EXPECT_EQ(SavePatientTemplateXml(*p, work.File("t.qxrx")), -1);
  EXPECT_FALSE(std::filesystem::exists(work.File("t.qxrx")));
  // The refusal has to come before the target is opened for writing, or the earlier content would
  // be lost.
  const std::string old = work.File("old.qxr");
  WriteBytes(old, "kept");
  EXPECT_EQ(SavePatientTemplateText(*p, old), -1);
  EXPECT_EQ(ReadBytes(old), "kept");
}

TEST_F(PatientTemplateFile, TextFileKeepsRecordsWithTheirAccentsAndItsTemplateReads)
{
  auto p = TemplatePatient();
  const std::string file = work.File("t.qxr");
  ASSERT_EQ(SavePatientTemplateText(*p, file), 0);
  const std::string bytes = ReadBytes(file);
  // The 28 bytes are 13 for the name, 11 for the version line and two line ends of 2 each. Unlike
  // the XML file, the name stands here unescaped.
  EXPECT_EQ(bytes.substr(0, 28), "Ceph & <Test>\r\nVersion 4.0\r\n");
  EXPECT_NE(bytes.find("Bild \xe9"), std::string::npos);  // Windows-1252
  EXPECT_NE(bytes.find("\nImage\r\n"), std::string::npos);

  TQXPatient q;
  // Reads only the linked records, so the patient gets one child and no template. The single byte
  // for the accented letter must come back as its two UTF-8 bytes.
  ReadPatientTemplateTextRecords(q, file);
  ASSERT_EQ(q.ChildCount(), 1);
  EXPECT_EQ(q.Child(0)->name, "Bild \xc3\xa9");
  TXRayType type;
  ASSERT_TRUE(type.ReadFromFile(file));
  EXPECT_EQ(type.DigPoints.size(), 3u);
}

// The template of a template file, read as the program opens it, made the current record.
TXRayType* OpenedTemplate(TQXPatient& patient, const std::string& file)
{
  // Gives null if loading fails or no child is a template. The pointer belongs to the patient and
  // is valid only while the patient lives; CurrentRad is set so that the patient can be saved
  // again.
  if (LoadPatientTemplateXml(patient, file) != 0) return nullptr;
  for (int32_t i = 0; i < patient.ChildCount(); ++i)
    if (auto* type = dynamic_cast<TXRayType*>(patient.Child(i))) {
      patient.CurrentRad = type;
      return type;
    }
  return nullptr;
}

// Takes the first drawing of that name. A missing one is recorded as a failure and 0 is returned,
// so the test runs on.
int32_t PenColour(TXRayType& t, const std::string& drawing)
{
  for (const auto& e : t.Xgraphics)
    if (e->name == drawing) return static_cast<TXRGraphic&>(*e).color;
  ADD_FAILURE() << "no drawing " << drawing;
  return 0;
}

// A colour with its top bit set is written as eight hexadecimal digits, "$FFFFFFFF" for
// -1, and such a file, saved now or before, reads back with the same colour.
TEST_F(PatientTemplateFile, ColoursWithTheTopBitSetReadBackFromTextFiles)
{
  TQXPatient p;
  TXRayType* type = OpenedTemplate(p, kTracingFixtures + "template_pen_colour_minus1.qxrx");
  ASSERT_NE(type, nullptr);
  ASSERT_EQ(PenColour(*type, "S-N line"), -1);
  const std::string file = work.File("t.qxr");
  ASSERT_EQ(SavePatientTemplateText(p, file), 0);
  EXPECT_NE(ReadBytes(file).find(" Drawing \"S-N line\" \"Line\" 0 $FFFFFFFF 0 "), std::string::npos);
  // The file just written and a stored one go through the same checks. The second drawing's colour
  // of 0 shows that the values after the long colour are still read in step.
  for (const std::string& saved : {file, kTracingFixtures + "template_pen_colour_minus1_as_saved.qxr"}) {
    TXRayType read;
    ASSERT_TRUE(read.ReadFromFile(saved)) << saved;
    EXPECT_EQ(PenColour(read, "S-N line"), -1) << saved;
    EXPECT_EQ(PenColour(read, "Triangle"), 0) << saved;
  }
}

// A template name holding a line break: the XML file keeps it as a character reference
// that outside readers give back; the text format, whose first line is the name, refuses
// it and leaves the file as it was.
TEST_F(PatientTemplateFile, ATemplateNameWithALineBreak)
{
  REQUIRE_OUTSIDE_TOOL(kXmllint);
  TQXPatient p;
  TXRayType* type = OpenedTemplate(p, kTracingFixtures + "template_name_with_line_break.qxrx");
  ASSERT_NE(type, nullptr);
  ASSERT_EQ(type->name, "Ceph\nsecond line");
  const std::string xml = work.File("t.qxrx");
  ASSERT_EQ(SavePatientTemplateXml(p, xml), 0);
  // An XML parser turns a plain line break inside an attribute into a space, so only the character
  // reference keeps the name intact.
  EXPECT_NE(ReadBytes(xml).find("<template name=\"Ceph&#10;second line\">"), std::string::npos);
  EXPECT_EQ(ToolOutput(std::string(kXmllint) + " --xpath 'string(//template/@name)' '" + xml + "'"),
            "Ceph\nsecond line\n");  // xmllint ends its answer with a line break
  TQXPatient again;
  TXRayType* read = OpenedTemplate(again, xml);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->name, "Ceph\nsecond line");

  const std::string text = work.File("t.qxr");
  WriteBytes(text, "kept");
  // The line after the call is reached only if nothing was thrown. Another exception type would
  // escape the handler and fail the test too.
  try {
    SavePatientTemplateText(p, text);
    ADD_FAILURE() << "wrote a name the text reader cannot read back";
  } catch (const EElementRead& e) {
    EXPECT_NE(std::string(e.what()).find("its name holds a line break"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadBytes(text), "kept");
}

TEST_F(PatientTemplateFile, TextFilesWithoutRecordsGiveNone)
{
  // The same record text is used in two of the inputs: once after an Image line that has no "Image
  // end", and once with no Image line at all. The first input has a closed image section but
  // neither a version line nor a record. Each is read into a new patient, which must stay without
  // children.
  const std::string record = "\t\t<linkedObject type=\"Generic\"><name>X</name></linkedObject>\n";
  for (const std::string& bytes : {std::string("Old\r\nImage\r\nBitmap\r\n\r\nImage end\r\n"),
                                   "New\r\nVersion 4.0\r\nImage\r\n" + record,
                                   std::string("Cut\r\nVersion 4.0\r\n") + record}) {
    const std::string file = work.File("t.qxr");
    WriteBytes(file, bytes);
    TQXPatient q;
    ReadPatientTemplateTextRecords(q, file);
    EXPECT_EQ(q.ChildCount(), 0) << bytes;
  }
}

}  // namespace
