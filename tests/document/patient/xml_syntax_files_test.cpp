// Patients files and templates read through the document code: damaged markup is an
// error that loses nothing, well-formed markup of every kind is read, names in a
// single-byte character set come out right, and deep nesting is refused quickly.
#include <gtest/gtest.h>

#include "document/patient/byte_parse.h"
#include "document/patient/record_types.h"
#include "document/tracing/patient_template_file.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "file_test_support.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "test_records.h"

namespace {

class Console : public TMainServices {
public:
  void PostToConsole(const std::string& text, uint8_t, int32_t) override { text_ += text + "\n"; }
  std::string text_;
};

class XmlSyntaxFiles : public ::testing::Test {
protected:
  void SetUp() override
  {
    RegisterTestRecordTypes();
    InstallMainServices(&console);
    savedPath = TemplatePath;
    savedClass = PatientDatasetClass;
    TemplatePath = templates.Path().string();
    RegisterDatasetRecordKind();
    LoadedTypes().clear();
    WriteBytes(templates.File("ceph.qxrx"),
               ReadBytes(kDocumentFixtures + "tracing/sample_template.qxrx"));
  }
  void TearDown() override
  {
    TemplatePath = savedPath;
    PatientDatasetClass = savedClass;
    LoadedTypes().clear();
    InstallMainServices(nullptr);
  }
  // The fixture copied into the work folder, so that a save cannot touch the original.
  std::string Copy(const std::string& name)
  {
    const std::string file = work.File(name);
    WriteBytes(file, ReadBytes(kDocumentFixtures + "patient/" + name));
    return file;
  }

  Console console;
  TempFolder templates;
  TempFolder work;
  std::string savedPath;
  TRadChildClass savedClass = nullptr;
};

// An attribute without a value used to make the reader look for an "=" in the next
// patient, reading two patients as one; saving that patient back then dropped the other.
TEST_F(XmlSyntaxFiles, AttributeWithoutValueIsAnError)
{
  const std::string file = Copy("merged_patients_attribute_without_value.xml");
  for (const int index : {1, 2}) {
    TQXPatient p;
    EXPECT_EQ(p.LoadFromXMLFile(file, index), -1) << index;
    EXPECT_NE(p.LastReadError.find("Attribute \"broken\" of tag \"linkedObject\" has no value"),
              std::string::npos)
        << p.LastReadError;
  }
  // Nor is a block found to be replaced or deleted.
  const TTextEncoding* encoding = nullptr;
  int32_t index = 0;
  int64_t patientsPos = 0, start = 0, end = 0;
  std::string error;
  EXPECT_FALSE(MakePatient("1", "N1")->IndexPositionInXMLFile(
      ReadBytes(file), encoding, index, patientsPos, start, end, true, error));
  EXPECT_NE(error.find("has no value"), std::string::npos) << error;
  std::vector<TPatientExtent> extents;
  EXPECT_THROW(GetPatientExtents(ReadBytes(file), extents), EqxSAX);
}

// An element block inside another element's block (its end tag lost, or moved down a
// line) used to be read without an error: the inner element was passed over, or gave the
// outer one its name and coordinates, and the next save lost it. Both template readers
// refuse it and name the byte where reading stopped: 312, the start of the line after
// the inner element's start tag.
TEST_F(XmlSyntaxFiles, MisnestedElementBlocksAreRefusedAtTheirBytePosition)
{
  const std::string reason = "near byte 312: an element block inside the block of another element";
  for (const std::string name :
       {"template_element_nested_in_element.qxrx", "template_end_tag_line_moved.qxrx"}) {
    const std::string file = Copy(name);
    console.text_.clear();
    TXRayType type;
    EXPECT_FALSE(type.ReadFromFile(file)) << name;
    EXPECT_NE(console.text_.find(reason), std::string::npos) << console.text_;
    EXPECT_TRUE(type.DigPoints.empty()) << name;

    console.text_.clear();
    TQXPatient patient;
    EXPECT_EQ(LoadPatientTemplateXml(patient, file), -1) << name;
    EXPECT_NE(console.text_.find("Could not read the template file \"" + file + "\", " + reason),
              std::string::npos)
        << console.text_;
  }
}

// A patients file that lost its root line and was cut short read as a file without
// patients, with no error. Every reader now says it is damaged.
TEST_F(XmlSyntaxFiles, APatientsFileWithoutItsRootIsDamaged)
{
  const std::string file = Copy("patients_root_line_lost_and_cut.xml");
  const std::string reason =
      "the file is damaged: its first element is <patient>, where a patients file begins with "
      "<patients>";
  TQXPatient p;
  EXPECT_EQ(p.LoadFromXMLFile(file, 1), -1);
  EXPECT_NE(p.LastReadError.find("near byte 50): " + reason), std::string::npos)
      << p.LastReadError;
  std::string error;
  EXPECT_EQ(TQXPatient::VisitXMLFilePatients(
                file, {1}, [](std::unique_ptr<TQXPatient>, int32_t) { return true; }, error),
            -1);
  EXPECT_NE(error.find(reason), std::string::npos) << error;
  std::vector<TPatientRow> rows;
  try {
    ListPatientRows(ReadBytes(file), rows);
    ADD_FAILURE() << "listed as a file of " << rows.size() << " patients";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(e.what(), reason);
  }
  try {
    ListPatientRows("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n", rows);
    ADD_FAILURE() << "a declaration alone listed as a file without patients";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "the file is damaged: it holds no <patients> element");
  }
}

TEST_F(XmlSyntaxFiles, ProcessingInstructionInsideAPatientIsSkipped)
{
  TQXPatient p;
  ASSERT_EQ(p.LoadFromXMLFile(Copy("pi_inside_patient.xml"), 1), 0) << p.LastReadError;
  EXPECT_EQ(p.GetID(), "1");
  ASSERT_EQ(p.ChildCount(), 1);
  EXPECT_EQ(p.Child(0)->name, "M");
}

TEST_F(XmlSyntaxFiles, ProcessingInstructionBeforeTheTemplateEndIsSkipped)
{
  TXRayType withInstruction, plain;
  ASSERT_TRUE(withInstruction.ReadFromFile(Copy("pi_before_template_end.qxrx"))) << console.text_;
  std::string bytes = ReadBytes(kDocumentFixtures + "patient/pi_before_template_end.qxrx");
  bytes.erase(bytes.find("\t<?note keep?>\n"), 15);
  WriteBytes(work.File("plain.qxrx"), bytes);
  ASSERT_TRUE(plain.ReadFromFile(work.File("plain.qxrx"))) << console.text_;
  EXPECT_EQ(withInstruction.DigPoints.size(), 3u);
  EXPECT_EQ(withInstruction.DigSnakes.size(), plain.DigSnakes.size());
  EXPECT_EQ(withInstruction.Areas.size(), plain.Areas.size());
  EXPECT_EQ(withInstruction.TextTemplateSection(), plain.TextTemplateSection());
}

TEST_F(XmlSyntaxFiles, CDataInADatasetCommentIsReadAndWrittenEscaped)
{
  const std::string file = Copy("cdata_in_dataset_comment.xml");
  TQXPatient p;
  ASSERT_EQ(p.LoadFromXMLFile(file, 1), 0) << p.LastReadError;
  ASSERT_EQ(p.ChildCount(), 1);
  const auto& dataset = dynamic_cast<TXRay&>(*p.Child(0));
  EXPECT_EQ(dataset.Comments, "a < b");
  EXPECT_NE(PatientsFileBytes({&p}, TTextEncoding::UTF8()).find("<comments>a &lt; b</comments>"),
            std::string::npos);
}

// Polish names in an ISO-8859-2 file: "Łódź" is A3 F3 64 BC there (worked out from the
// code chart), where Windows-1252 would read "£ód¼". Saving another patient into the
// file keeps its encoding.
TEST_F(XmlSyntaxFiles, NamesInASingleByteCharacterSetAreReadAndWrittenInIt)
{
  const TTextEncoding* latin2 = TTextEncoding::Named("ISO-8859-2");
  ASSERT_NE(latin2, nullptr);
  auto lodz = MakePatient("1", "\xC5\x81\xC3\xB3\x64\xC5\xBA");
  const std::string bytes = PatientsFileBytes({lodz.get()}, *latin2);
  ASSERT_NE(bytes.find("encoding=\"ISO-8859-2\""), std::string::npos);
  ASSERT_NE(bytes.find("<name>\xA3\xF3\x64\xBC</name>"), std::string::npos);
  const std::string file = work.File("latin2.xml");
  WriteBytes(file, bytes);

  auto zofia =
      MakePatient("2", "Zofia \xC5\xBB\xC3\xB3\xC5\x82\x74\x79");  // "Żółty": AF F3 B3 74 79
  ASSERT_TRUE(zofia->SaveToXMLFileAppend(file)) << console.text_;
  EXPECT_NE(ReadBytes(file).find("<name>Zofia \xAF\xF3\xB3\x74\x79</name>"), std::string::npos);
  EXPECT_EQ(PatientIDs(file), (std::vector<std::string>{"2", "1"}));
  TQXPatient first, second;
  ASSERT_EQ(first.LoadFromXMLFile(file, 1), 0) << first.LastReadError;
  ASSERT_EQ(second.LoadFromXMLFile(file, 2), 0) << second.LastReadError;
  EXPECT_EQ(first.GetName(), zofia->GetName());
  EXPECT_EQ(second.GetName(), lodz->GetName());
}

std::string Nested(std::size_t depth)
{
  std::string xml;
  for (std::size_t i = 0; i < depth; ++i) xml += "<a>";
  for (std::size_t i = 0; i < depth; ++i) xml += "</a>";
  return xml;
}

// Readers look at the element path for every tag; a bound on the depth keeps reading
// linear. Without it, these files took minutes.
TEST_F(XmlSyntaxFiles, DeepNestingIsRefused)
{
  std::string patients = ReadBytes(kDocumentFixtures + "patient/pi_inside_patient.xml");
  patients.insert(patients.find("<name>M</name>"), Nested(400000));
  const std::string file = work.File("deep.xml");
  WriteBytes(file, patients);
  TQXPatient p;
  EXPECT_EQ(p.LoadFromXMLFile(file, 1), -1);
  EXPECT_NE(p.LastReadError.find("Elements nested deeper than 1024 levels"), std::string::npos)
      << p.LastReadError;

  std::string qxrx = ReadBytes(kDocumentFixtures + "tracing/sample_template.qxrx");
  qxrx.insert(qxrx.find("</template>"), Nested(800000));
  WriteBytes(work.File("deep.qxrx"), qxrx);
  TXRayType deep;
  EXPECT_FALSE(deep.ReadFromFile(work.File("deep.qxrx")));
  EXPECT_NE(console.text_.find("Elements nested deeper than 1024 levels"), std::string::npos)
      << console.text_;
}

}  // namespace
