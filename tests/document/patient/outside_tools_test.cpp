/*
 * Writes one sample patients file and checks it byte for byte against a kept file, through our own
 * reader, through a Python script and with xmllint. The listing of our reader and the output of
 * the script are compared with the same kept text, so the line format in ReaderListing has to
 * match the script's. A change to WriteSample or to the writer therefore touches both kept files.
 * The tests that run a program name it with REQUIRE_OUTSIDE_TOOL before they do anything else.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "document/patient/record_types.h"
#include "file_test_support.h"
#include "framework/text/date_time.h"
#include "support/outside_tool.h"
#include "test_records.h"

// Written patients files checked by outside tools: xmllint validates the XML, and Python's
// xml.etree reads back the values (tests/tools/document_patients_etree.py; its output for
// the sample file is kept in tests/data/document so that the check runs without Python).
namespace {

const std::string dataDir = std::string(MORVANE_TEST_DATA) + "/document/";

std::string Number(double v)
{
  char buf[40];
  // With 17 significant digits two different doubles never print alike, so a digit lost in the
  // file shows up in the listing; 0.1 prints as 0.10000000000000001.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

void WriteSample(const std::string& fileName)
{
  // ReaderListing registers nothing itself, so the sample has to be written before it is listed.
  RegisterTestRecordTypes();
  auto a = MakePatient("A&B <1>", "O'Neil \"Jr\"");
  a->ObjectsFolder = "objs";
  TRadChild* mesh = a->AddChild(&NewRecord<TTestMesh>);
  mesh->fileName = "objs/skull.ply";
  mesh->DateTaken = EncodeDate(2019, 3, 7);
  // Thirds have no finite decimal form, and 1e-20 next to 123456.789012345 makes the writer deal
  // with very different magnitudes.
  mesh->theMatrix = {0.1, 1.0 / 3.0, 0,   0, -1.0 / 3.0,       0.1,       0,     0,
                     0,   0,         2.5, 0, 123456.789012345, -0.000001, 1e-20, 1};
  mesh->lockGroup = 2;
  mesh->SetOpacity(0.5);
  TRadChild* image = a->AddChild(&NewRecord<TTestImage>);
  image->name = "Zoë 山田";
  image->DateTaken = EncodeDate(2020, 1, 2);
  image->SetOpacity(1.0 / 3.0);
  TRadChild* body = a->AddChild(&NewRecord<TTestSoftBody>);
  body->DateTaken = EncodeDate(2021, 6, 30);
  body->lockGroup = 2;
  auto b = MakePatient("77", "Second", false, 2001, 12, 31);
  WriteBytes(fileName, PatientsFileBytes({a.get(), b.get()}, TTextEncoding::UTF8()));
}

// The values our reader gets, in the script's line format.
std::string ReaderListing(const std::string& fileName)
{
  // The closing slash makes the prefix end at a folder boundary. Cutting it from the links removes
  // the temporary folder, which the kept listing cannot know: base plus objs/skull.ply is listed
  // as objs/skull.ply.
  const std::string base = std::filesystem::path(fileName).parent_path().string() + "/";
  std::string out;
  for (int i = 1;; ++i) {
    TQXPatient p;
    p.SetID("\x01");
    if (p.LoadFromXMLFile(fileName, i) != 0 || p.GetID() == "\x01") break;
    out += "patient " + std::to_string(i) + " ID=" + p.GetID() + " name=" + p.GetName() +
           " birthDate=" + FormatDateTime("yyyy-mm-dd", p.DateOfBirth) +
           " sex=" + (p.Sex ? "female" : "male") + " objectsFolder=" + p.ObjectsFolder + "\n";
    for (auto& r : p.Children) {
      std::string link = r->fileName;
      if (link.rfind(base, 0) == 0) link = link.substr(base.size());
      std::string matrix;
      for (int k = 0; k < 16; ++k) matrix += (k ? " " : "") + Number(r->theMatrix[k]);
      out += "  record " + r->XMLElementName() + " type=" + r->XMLTypeName() + " name=" + r->name +
             " link=" + link + " opacity=" + Number(r->opacity()) +
             " grouping=" + std::to_string(r->lockGroup) + " matrix=" + matrix + "\n";
    }
  }
  return out;
}

std::string RunAndCapture(const std::string& command)
{
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    // The added line makes the comparison fail even if the command printed the right text before
    // it failed. If popen itself fails, the result stays empty.
    if (pclose(pipe) != 0) out += "\n(command failed)";
  }
  return out;
}

TEST(OutsideTools, SampleFileIsStable)
{
  TempFolder folder;
  const std::string file = folder.File("sample.xml");
  WriteSample(file);
  // The target must not exist yet: copy_file without options throws on an existing file.
  if (const char* keep = std::getenv("MORVANE_KEEP_SAMPLE")) std::filesystem::copy_file(file, keep);
  EXPECT_EQ(ReadBytes(file), ReadBytes(dataDir + "patients_sample.xml"));
}

TEST(OutsideTools, ReaderAgreesWithPythonEtree)
{
  TempFolder folder;
  const std::string file = folder.File("sample.xml");
  WriteSample(file);
  const std::string expected = ReadBytes(dataDir + "patients_sample_etree.txt");
  // ReadBytes returns an empty string for a file it cannot open, so this catches a missing listing
  // before the comparison.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ReaderListing(file), expected);
}

TEST(OutsideTools, EtreeScriptReadsWhatWeWrite)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/python3");
  TempFolder folder;
  const std::string file = folder.File("sample.xml");
  WriteSample(file);
  const std::string script =
      std::string(MORVANE_TEST_DATA) + "/../tools/document_patients_etree.py";
  EXPECT_EQ(RunAndCapture("/usr/bin/python3 '" + script + "' '" + file + "'"),
            ReadBytes(dataDir + "patients_sample_etree.txt"));
}

TEST(OutsideTools, XmllintAcceptsWrittenFiles)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/xmllint");
  TempFolder folder;
  const std::string file = folder.File("sample.xml");
  WriteSample(file);
  EXPECT_EQ(std::system(("/usr/bin/xmllint --noout '" + file + "'").c_str()), 0);
  // ASCII text has the same bytes in ANSI as in UTF-8, so only a letter such as ë can reveal a
  // wrong encoding declaration.
  auto p = MakePatient("1", "Zoë");
  for (const TTextEncoding* encoding : {&TTextEncoding::UTF16LE(), &TTextEncoding::Ansi()}) {
    const std::string other = folder.File("other.xml");
    WriteBytes(other, PatientsFileBytes({p.get()}, *encoding));
    EXPECT_EQ(std::system(("/usr/bin/xmllint --noout '" + other + "'").c_str()), 0)
        << encoding->CodePage();
  }
}

}  // namespace
