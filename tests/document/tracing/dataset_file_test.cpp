#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>
#include <malloc.h>

#include "../elements/template_fixture.h"
#include "../patient/file_test_support.h"
#include "document/analysis/xr_analysis.h"
#include "document/derived/der_point.h"
#include "document/elements/movement.h"
#include "document/patient/record_types.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/template_files.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/text/date_time.h"
#include "tracing_samples.h"

namespace {

class DatasetFile : public ::testing::Test {
protected:
  void SetUp() override
  {
    savedPath = TemplatePath;
    savedClass = PatientDatasetClass;
    TemplatePath = templates.Path().string();
    RegisterDatasetRecordKind();
    LoadedTypes().clear();
    WriteBytes(templates.File("ceph.qxrx"), ReadBytes(kTracingFixtures + "sample_template.qxrx"));
  }
  void TearDown() override
  {
    TemplatePath = savedPath;
    PatientDatasetClass = savedClass;
    ShowLifeSize = false;
    LoadedTypes().clear();
  }
  // Reads patient 1 of the file.
  std::unique_ptr<TQXPatient> Read(const std::string& file)
  {
    auto p = std::make_unique<TQXPatient>();
    EXPECT_EQ(p->LoadFromXMLFile(file, 1), 0) << p->LastReadError;
    return p;
  }
  TXRay& Dataset(TQXPatient& p, int i = 0) { return dynamic_cast<TXRay&>(*p.Child(i)); }

  TempFolder templates;
  TempFolder work;
  std::string savedPath;
  TRadChildClass savedClass = nullptr;
};

TEST_F(DatasetFile, FixtureReadsWithEveryRuleAndWritesTheExpectedBytes)
{
  auto p = Read(kTracingFixtures + "patients_dataset_input.xml");
  ASSERT_EQ(p->ChildCount(), 2);
  TXRay& d = Dataset(*p);
  ASSERT_NE(d.xRType, nullptr);
  EXPECT_EQ(d.xRType->DigPoints.size(), 3u);
  EXPECT_FALSE(d.visible());
  EXPECT_EQ(d.Magn, 0);  // -100 is stored as 0
  EXPECT_EQ(d.DrawingStyle, -1);  // 12 is out of range
  EXPECT_EQ(d.lockGroup, 3);
  EXPECT_EQ(d.Comments, "a \"note\" & more");
  EXPECT_EQ(d.DateTaken, EncodeDate(2019, 4, 1));
  EXPECT_EQ(d.Points[0]->GetX(), 0.1);  // read as Double, not single precision
  EXPECT_EQ(d.Points[0]->GetZ(), 0);  // 2D point: z attribute not read
  EXPECT_FALSE(d.Points[1]->GetValid());  // x="abc"
  EXPECT_EQ(d.Points[1]->refObjectName, "Scan \"A\" & B");
  EXPECT_FALSE(d.Points[2]->GetValid());  // never written
  ASSERT_TRUE(d.Snakes[0]->isDirty);
  EXPECT_EQ(d.Snakes[0]->activePoints.size(), 2u);  // the second curve element replaced the first
  EXPECT_EQ(d.Snakes[0]->activePoints[1]->GetZ(), 0);  // "bad" z reads 0

  TXRay& second = Dataset(*p, 1);
  EXPECT_EQ(second.xRType, d.xRType);  // one shared template
  EXPECT_EQ(second.DrawingStyle, -1);  // an unreadable text keeps the value
  EXPECT_EQ(second.Points[1]->refObject, p->Child(0));  // resolved by name after the read

  const std::string written = PatientsFileBytes({p.get()}, TTextEncoding::UTF8());
  EXPECT_EQ(written, ReadBytes(kTracingFixtures + "patients_dataset_written.xml"));
  WriteBytes(work.File("again.xml"), written);
  auto again = Read(work.File("again.xml"));
  EXPECT_EQ(PatientsFileBytes({again.get()}, TTextEncoding::UTF8()), written);
}

// A template holding an element of every kind, referring across kinds, in both formats.
TEST_F(DatasetFile, TemplateOfEveryKindRoundTripsAndBindsADataset)
{
  const TElementType kinds[] = {xrDigPoint, xrDerPoint, xrArea,   xrDrawing,     xrVariable,
                                xrAnalysis, xrProtocol, xrSupImp, xrOrient,      xrHardSoft,
                                xrView,     xrDigSnake, xrPCA,    xrSlidingGroup};
  for (const std::string name : {"every_kind_template.qxrx", "every_kind_template.qxr"}) {
    SCOPED_TRACE(name);
    TXRayType t;
    ASSERT_TRUE(t.ReadFromFile(kTracingFixtures + name));
    EXPECT_EQ(t.name, "Every kind & <co>");
    EXPECT_EQ(t.skippedElementBlocks, 0);
    for (TElementType k : kinds) {
      ASSERT_FALSE(t.ElementList(k).empty()) << ElementListName(k);
      EXPECT_EQ(t.ElementListByClass(t.ElementList(k).front().get()), &t.ElementList(k));
    }
    EXPECT_EQ(t.ElementListByClass(nullptr), nullptr);
    auto& view = dynamic_cast<TXRView&>(*t.FindElement("Lines only", xrView));
    EXPECT_EQ(view.points, (std::vector<TXRayElement*>{t.FindElement("S-N line", xrDrawing)}));
    EXPECT_EQ(view.viewVars, (std::vector<TXRayElement*>{t.FindElement("S-N", xrVariable)}));
    auto& mid = dynamic_cast<TDerPoint&>(*t.FindElement("Mid S-N", xrDerPoint));
    EXPECT_EQ(mid.points[1], t.FindElement("N", xrDigPoint));
    EXPECT_DOUBLE_EQ(mid.GetX(), 35);  // (10 + 60) / 2
    const bool xml = name.ends_with(".qxrx");
    EXPECT_EQ(xml ? XmlTemplateFile(t) : TextTemplateFile(t), ReadBytes(kTracingFixtures + name));
    // Every number and reference as the Python check of the stored XML template lists them.
    EXPECT_EQ(ReferenceListing(t.AllElements()),
              ReadBytes(kTracingFixtures + "every_kind_template_references.txt"));
  }

  WriteBytes(templates.File("every.qxrx"),
             ReadBytes(kTracingFixtures + "every_kind_template.qxrx"));
  auto p = Read(kTracingFixtures + "patients_every_kind.xml");
  ASSERT_EQ(p->ChildCount(), 1);
  TXRay& d = Dataset(*p);
  ASSERT_NE(d.xRType, nullptr);
  TXRayType& t = *d.xRType;
  EXPECT_EQ(t.name, "Every kind & <co>");
  ASSERT_EQ(d.Points.size(), t.DigPoints.size());
  ASSERT_EQ(d.Snakes.size(), t.DigSnakes.size());
  d.Initialize();
  EXPECT_EQ(d.currentAnalysis, t.FindElement("Basic", xrAnalysis));
  EXPECT_FALSE(d.Points[3]->GetValid());
  EXPECT_EQ(d.Snakes[0]->activePoints.size(), 2u);
  d.TransferTo();  // the derived point follows the dataset's landmarks
  auto& mid = dynamic_cast<TDerPoint&>(*t.FindElement("Mid S-N", xrDerPoint));
  EXPECT_DOUBLE_EQ(mid.GetX(), 36);
  EXPECT_DOUBLE_EQ(mid.GetY(), 20);
}

TEST_F(DatasetFile, NineDigitCoordinatesGiveBackTheSameSingle)
{
  auto p = MakePatient("1", "A");
  auto* d = static_cast<TXRay*>(p->AddChild(&NewRecord<TXRay>));
  d->xRType = GetOrLoadType("Ceph & <Test>", templates.File("ceph.qxrx"), true);
  d->InitializeType();
  const float values[] = {0.1f, 1.0f / 3.0f, 123456.789f, -7.25e-6f, 3.4e38f};
  for (float v : values) {
    d->Points[1]->SetXYZ(v, -v, v);
    WriteBytes(work.File("f.xml"), PatientsFileBytes({p.get()}, TTextEncoding::UTF8()));
    auto back = Read(work.File("f.xml"));
    TXRay& r = Dataset(*back);
    EXPECT_EQ(float(r.Points[1]->GetX()), v);
    EXPECT_EQ(float(r.Points[1]->GetY()), -v);
    EXPECT_EQ(float(r.Points[1]->GetZ()), v);
    // A second save writes what the first one did: reading does not shift the values.
    EXPECT_EQ(PatientsFileBytes({back.get()}, TTextEncoding::UTF8()),
              PatientsFileBytes({p.get()}, TTextEncoding::UTF8()));
  }
  d->Points[1]->SetXYZ(0.1f, 0, 0);
  const std::string bytes = PatientsFileBytes({p.get()}, TTextEncoding::UTF8());
  EXPECT_NE(bytes.find("<point id=\"1\" name=\"N\" x=\"0.100000001\" y=\"0\" z=\"0\"/>"),
            std::string::npos);
}

TEST_F(DatasetFile, LifeSizeReadsReducedAndWritesImageCoordinates)
{
  ShowLifeSize = true;
  auto p = Read(kTracingFixtures + "patients_dataset_lifesize.xml");
  TXRay& d = Dataset(*p);
  EXPECT_TRUE(d.lifeSize);
  EXPECT_NEAR(d.Points[0]->GetX(), 100, 1e-4);
  EXPECT_NEAR(d.Snakes[0]->activePoints[0]->GetX(), 10, 1e-5);
  // Written back as image coordinates, equal within single precision.
  WriteBytes(work.File("l.xml"), PatientsFileBytes({p.get()}, TTextEncoding::UTF8()));
  ShowLifeSize = false;
  auto back = Read(work.File("l.xml"));
  EXPECT_FALSE(Dataset(*back).lifeSize);
  EXPECT_EQ(float(Dataset(*back).Points[0]->GetX()), 110.0f);
  EXPECT_EQ(float(Dataset(*back).Points[0]->GetY()), 220.0f);
  EXPECT_EQ(float(Dataset(*back).Snakes[0]->activePoints[0]->GetX()), 11.0f);
}

TEST_F(DatasetFile, TemplateNamedOutsideTheFolderIsNotRead)
{
  // A template file beside the templates folder, named through "..": never read.
  WriteBytes(work.File("evil.qxrx"), ReadBytes(kTracingFixtures + "sample_template.qxrx"));
  std::string file = ReadBytes(kTracingFixtures + "patients_dataset_lifesize.xml");
  const std::string rel = "../" + work.Path().filename().string() + "/evil.qxrx";
  file.replace(file.find("file=\"ceph.qxrx\""), 16, "file=\"" + rel + "\"");
  WriteBytes(work.File("p.xml"), file);
  auto p = Read(work.File("p.xml"));
  TXRay& d = Dataset(*p);
  ASSERT_NE(d.xRType, nullptr);
  EXPECT_NE(d.xRType->FileName, work.File("evil.qxrx"));
  EXPECT_EQ(d.xRType->FileName, templates.File("ceph.qxrx"));  // found by its name instead
}

// What the reader cannot place is written back as read: every dataset of a template that
// cannot be found (the user told once), and points and curves beyond the template.
TEST_F(DatasetFile, WhatTheTemplateCannotPlaceIsWrittenBackAsRead)
{
  for (const std::string name :
       {"dataset_of_missing_template.xml", "dataset_point_beyond_template.xml"}) {
    SCOPED_TRACE(name);
    LoadedTypes().clear();
    ConsoleLines console;
    const std::string original = ReadBytes(kTracingFixtures + name);
    auto p = Read(kTracingFixtures + name);
    ASSERT_EQ(p->ChildCount(), 2);
    EXPECT_EQ(PatientsFileBytes({p.get()}, TTextEncoding::UTF8()), original);
    TXRay& d = Dataset(*p);
    EXPECT_EQ(d.Comments, "a \"note\" & more");  // the fields are still read for display
    if (name == "dataset_of_missing_template.xml") {
      EXPECT_TRUE(d.Points.empty());
      // The template lookup's line for each of its two datasets; the reader's line once.
      int lookups = 0;
      std::vector<std::string> told;
      for (const std::string& line : console.lines)
        if (line.rfind("Template file \"gone.qxrx\" could not be found.", 0) == 0)
          ++lookups;
        else
          told.push_back(line);
      EXPECT_EQ(lookups, 2);
      ASSERT_EQ(told.size(), 1u);
      EXPECT_NE(told[0].find("\"No such template\""), std::string::npos) << told[0];
      EXPECT_NE(told[0].find("gone.qxrx"), std::string::npos) << told[0];
    } else {
      EXPECT_TRUE(console.lines.empty());
      EXPECT_TRUE(d.Points[0]->GetValid());
      EXPECT_EQ(d.Points[0]->GetX(), 0.1);
    }
  }
}

// Points and curves written with closing tags, with ids the template has no place for.
TEST_F(DatasetFile, KeptBlocksWithClosingTagsRoundTrip)
{
  const std::string block =
      "\t<patient>\n"
      "\t\t<ID>1</ID>\n"
      "\t\t<name>Doe</name>\n"
      "\t\t<birthDate>2005-06-07</birthDate>\n"
      "\t\t<sex>female</sex>\n"
      "\t\t<objectsFolder></objectsFolder>\n"
      "\t\t<dataset type=\"Ceph &amp; &lt;Test&gt;\" file=\"ceph.qxrx\">\n"
      "\t\t\t<visible>1</visible>\n"
      "\t\t\t<date>2019-04-01</date>\n"
      "\t\t\t<magnification>0</magnification>\n"
      "\t\t\t<comments></comments>\n"
      "\t\t\t<drawStyle>-1</drawStyle>\n"
      "\t\t\t<grouping>0</grouping>\n"
      "\t\t\t<points>\n"
      "\t\t\t\t<point id=\"0\" name=\"S\" x=\"1\" y=\"2\"/>\n"
      "\t\t\t\t<point id=\"9\" x=\"3\" y=\"4\"></point>\n"
      "\t\t\t\t<point id=\"-1\" x=\"5\" y=\"6\"/>\n"
      "\t\t\t</points>\n"
      "\t\t\t<curves>\n"
      "\t\t\t\t<curve id=\"4\">\n"
      "\t\t\t\t\t<point x=\"7\" y=\"8\" z=\"0\"></point>\n"
      "\t\t\t\t\t<point x=\"9\" y=\"10\" z=\"0\"/>\n"
      "\t\t\t\t</curve>\n"
      "\t\t\t</curves>\n"
      "\t\t</dataset>\n"
      "\t</patient>\n";
  std::string bytes;
  TQXPatient::WriteXMLFileHead(bytes, TTextEncoding::UTF8());
  bytes += block;
  TQXPatient::WriteXMLFileTail(bytes, TTextEncoding::UTF8());
  WriteBytes(work.File("kept.xml"), bytes);
  auto p = Read(work.File("kept.xml"));
  TXRay& d = Dataset(*p);
  EXPECT_TRUE(d.Points[0]->GetValid());
  EXPECT_FALSE(d.Points[1]->GetValid());
  EXPECT_TRUE(d.Snakes[0]->activePoints.empty());
  EXPECT_EQ(PatientsFileBytes({p.get()}, TTextEncoding::UTF8()), bytes);
}

// An element a dataset does not hold would be lost by the next save: refused instead.
TEST_F(DatasetFile, UnknownElementInADatasetIsRefused)
{
  for (const std::string inner :
       {"<visible>1<b/></visible>", "<points><curve id=\"0\"/></points>", "<note/>"}) {
    SCOPED_TRACE(inner);
    WriteBytes(work.File("bad.xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<patients><patient>"
               "<dataset type=\"Ceph &amp; &lt;Test&gt;\" file=\"ceph.qxrx\">" +
                   inner + "</dataset></patient></patients>\n");
    TQXPatient p;
    EXPECT_EQ(p.LoadFromXMLFile(work.File("bad.xml"), 1), -1);
    EXPECT_NE(p.LastReadError.find("where a dataset holds none"), std::string::npos)
        << p.LastReadError;
  }
}

// A curve stored without points is read as digitized with no vertices; the next save
// leaves it out.
TEST_F(DatasetFile, CurveWithoutPointsReadsDigitizedAndEmpty)
{
  WriteBytes(work.File("empty.xml"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<patients><patient>"
             "<dataset type=\"Ceph &amp; &lt;Test&gt;\" file=\"ceph.qxrx\">"
             "<curves><curve id=\"0\"></curve></curves></dataset></patient></patients>\n");
  auto p = Read(work.File("empty.xml"));
  TXRay& d = Dataset(*p);
  ASSERT_EQ(d.Snakes.size(), 1u);
  EXPECT_TRUE(d.Snakes[0]->isDirty);
  EXPECT_TRUE(d.Snakes[0]->activePoints.empty());
  EXPECT_EQ(PatientsFileBytes({p.get()}, TTextEncoding::UTF8()).find("<curve "), std::string::npos);
}

// The lists of live tracings and movements outlive the loaded templates: a program that
// ends with a template loaded, a dataset bound to it and a movement kept exits cleanly
// (the registries are made here after the template list, as in the program).
TEST(TracingRegistries, ProgramEndWithALoadedTemplateIsClean)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // Freed memory is overwritten, so that a list used after its destruction fails.
        mallopt(M_PERTURB, 0xA5);
        TempFolder folder;
        WriteBytes(folder.File("ceph.qxrx"), ReadBytes(kTracingFixtures + "sample_template.qxrx"));
        TXRayType* t = GetOrLoadType("Ceph & <Test>", folder.File("ceph.qxrx"), true);
        static auto dataset = std::make_unique<TXRay>();
        dataset->xRType = t;
        dataset->InitializeType();
        static auto movement = TMovement::BuildGeneric(mTrans, nullptr);
        const bool loaded = t->DigPoints.size() == 3;
        std::filesystem::remove_all(folder.Path());
        std::exit(loaded ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

TEST(DatasetObjectLinks, RecordRemovedFromThePatientIsNotWritten)
{
  auto t = MakeSampleTemplate();
  auto patient = MakePatient("1", "A");
  auto* d = static_cast<TXRay*>(patient->AddChild(&NewRecord<TXRay>));
  d->xRType = t.get();
  d->InitializeType();
  auto* mesh = patient->AddChild(&NewRecord<TXRay>);
  mesh->name = "Skull & jaw";
  d->Points[1]->SetXYZ(1, 2, 3);
  d->Points[1]->refObject = mesh;
  std::string bytes;
  d->WriteXMLStream(bytes, TTextEncoding::UTF8(), 0);
  EXPECT_NE(bytes.find(" obj=\"Skull &amp; jaw\"/>"), std::string::npos);
  patient->DeleteChildbyRef(mesh);
  bytes.clear();
  d->WriteXMLStream(bytes, TTextEncoding::UTF8(), 0);
  EXPECT_EQ(bytes.find("obj="), std::string::npos);
}

// A template name that begins with a comma is written without it.
TEST(DatasetElement, TypeIsWrittenWithoutALeadingComma)
{
  auto t = MakeSampleTemplate();
  t->FileName = "/templates/ceph.qxrx";
  auto patient = MakePatient("1", "A");
  auto* d = static_cast<TXRay*>(patient->AddChild(&NewRecord<TXRay>));
  d->xRType = t.get();
  d->InitializeType();
  for (const auto& [name, written] : {std::pair{",Ceph, lateral", "Ceph, lateral"},
                                      std::pair{",,Ceph", ",Ceph"}, std::pair{"Ceph,", "Ceph,"}}) {
    t->name = name;
    std::string bytes;
    d->WriteXMLStream(bytes, TTextEncoding::UTF8(), 2);
    EXPECT_EQ(bytes.substr(0, bytes.find('\n')),
              std::string("\t\t<dataset type=\"") + written + "\" file=\"ceph.qxrx\">")
        << name;
  }
}

// A point names its record by name; of two records of that name the later one is taken.
TEST(DatasetObjectLinks, ThePointTakesTheLastRecordOfItsName)
{
  auto t = MakeSampleTemplate();
  auto patient = MakePatient("1", "A");
  auto* d = static_cast<TXRay*>(patient->AddChild(&NewRecord<TXRay>));
  d->xRType = t.get();
  d->InitializeType();
  auto* first = patient->AddChild(&NewRecord<TXRay>);
  auto* second = patient->AddChild(&NewRecord<TXRay>);
  first->name = second->name = "Skull";
  d->Points[0]->refObjectName = "Skull";
  d->Points[1]->refObjectName = "Jaw";
  d->Points[1]->refObject = first;
  d->ResolveObjectReferences();
  EXPECT_EQ(d->Points[0]->refObject, second);
  EXPECT_EQ(d->Points[1]->refObject, nullptr);
}

}  // namespace
