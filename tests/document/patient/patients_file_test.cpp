/*
 * Checks that patients files are written with the expected bytes, read back without loss, and
 * refused when they are damaged or misnested. A test builds the bytes from patients in memory or
 * from literal text, stores them in its temporary folder, loads one patient by its index and looks
 * at the fields, at LastReadError or at the bytes of a new save. Content the reader does not
 * understand, or was told to skip, still has to appear in that save. The fixture registers the
 * record types first, because the reader finds the kinds of records through them.
 */
#include <gtest/gtest.h>

#include "document/patient/patient_file.h"
#include "document/patient/record_types.h"
#include "file_test_support.h"
#include "framework/program/services.h"
#include "framework/text/date_time.h"
#include "framework/xml/xml_escape.h"
#include "test_records.h"

namespace {

class PatientsFile : public ::testing::Test {
protected:
  void SetUp() override
  {
    RegisterTestRecordTypes();
    IncludeLinkedObjects = true;
  }
  // The flag is global, and several tests turn it off. TearDown also runs after a failed ASSERT
  // has left a test early, so the next test starts with linked objects included.
  void TearDown() override { IncludeLinkedObjects = true; }
  TempFolder folder;
};

TEST_F(PatientsFile, OnePatientFileExactBytes)
{
  auto p = MakePatient("A&B", "O'Neil <x>");
  std::string bytes;
  TQXPatient::WriteXMLFileHead(bytes, TTextEncoding::UTF8());
  p->WriteXMLStream(bytes, TTextEncoding::UTF8());
  TQXPatient::WriteXMLFileTail(bytes, TTextEncoding::UTF8());
  // Tabs, line ends and order all count here. The apostrophe is escaped along with the markup
  // characters, and an empty objects folder is written as a pair of tags, not left out.
  EXPECT_EQ(bytes,
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
            "<!-- File produced by Morvane 4.1.0.0, Zelk Software -->\n"
            "<patients>\n"
            "\t<patient>\n"
            "\t\t<ID>A&amp;B</ID>\n"
            "\t\t<name>O&apos;Neil &lt;x&gt;</name>\n"
            "\t\t<birthDate>1985-03-03</birthDate>\n"
            "\t\t<sex>female</sex>\n"
            "\t\t<objectsFolder></objectsFolder>\n"
            "\t</patient>\n"
            "</patients>\n");
  const std::string file = folder.File("one.xml");
  WriteBytes(file, bytes);
  TQXPatient back;
  ASSERT_EQ(back.LoadFromXMLFile(file, 1), 0) << back.LastReadError;
  EXPECT_EQ(back.GetID(), "A&B");
  EXPECT_EQ(back.GetName(), "O'Neil <x>");
  EXPECT_EQ(back.DateOfBirth, EncodeDate(1985, 3, 3));
  EXPECT_TRUE(back.Sex);
  // Filling the fields during a load does not count as a change by the user.
  EXPECT_FALSE(back.Dirty);
  EXPECT_EQ(back.FileName, file);
}

TEST_F(PatientsFile, RecordsRoundTripWithoutLoss)
{
  auto p = MakePatient("7", "Round Trip");
  p->ObjectsFolder = "objs";
  TRadChild* mesh = p->AddChild(&NewRecord<TTestMesh>);
  mesh->fileName = folder.File("objs/skull.ply");
  mesh->theMatrix[12] = 123456.789012345;
  mesh->lockGroup = 2;
  // A record of a kind that has no writer of its own and no registered reader.
  TRadChild* other = p->AddChild(&NewRecord<TTestSoftBody>);
  other->name = "Soft tissue";
  other->lockGroup = 2;
  const std::string file = folder.File("round.xml");
  WriteBytes(file, PatientsFileBytes({p.get()}, TTextEncoding::UTF8()));

  TQXPatient back;
  ASSERT_EQ(back.LoadFromXMLFile(file, 1), 0) << back.LastReadError;
  ASSERT_EQ(back.ChildCount(), 2);
  EXPECT_EQ(back.Child(0)->name, "Mesh 1");
  EXPECT_EQ(back.Child(0)->fileName, mesh->fileName);
  // Compared exactly, not with a tolerance: the writer has to put out enough digits to give back
  // the same double.
  EXPECT_EQ(back.Child(0)->theMatrix[12], 123456.789012345);
  EXPECT_EQ(back.Child(1)->name, "Soft tissue");
  // Having no writer of its own, the soft body is written with the type Generic and comes back
  // under that type, with its name and group intact.
  EXPECT_EQ(back.Child(1)->XMLTypeName(), "Generic");
  EXPECT_EQ(back.Child(1)->lockGroup, 2);
  EXPECT_FALSE(back.Child(0)->Dirty);

  // Saving what was read gives the same bytes again.
  EXPECT_EQ(PatientsFileBytes({&back}, TTextEncoding::UTF8()), ReadBytes(file));
}

TEST_F(PatientsFile, UnknownElementsAreKeptVerbatim)
{
  const std::string file = folder.File("unknown.xml");
  // The known fields stand in the order and layout the writer itself uses, so the byte comparison
  // at the end can only succeed if the unknown parts, such as the point, the solver and its
  // attribute, come back unchanged too.
  const std::string block =
      "\t<patient>\n"
      "\t\t<ID>9</ID>\n"
      "\t\t<name>Kept</name>\n"
      "\t\t<birthDate>2001-12-31</birthDate>\n"
      "\t\t<sex>male</sex>\n"
      "\t\t<objectsFolder></objectsFolder>\n"
      "\t\t<dataset file=\"lateral.qxrx\" type=\"Lateral ceph\">\n"
      "\t\t\t<point name=\"S\">1.5 2.5</point>\n"
      "\t\t</dataset>\n"
      "\t\t<linkedObject type=\"SoftBody\">\n"
      "\t\t\t<link></link>\n"
      "\t\t\t<name>Body 1</name>\n"
      "\t\t\t<date>2020-01-02</date>\n"
      "\t\t\t<opacity>1</opacity>\n"
      "\t\t\t<grouping>0</grouping>\n"
      "\t\t\t<transformMatrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</transformMatrix>\n"
      "\t\t\t<visible>0</visible>\n"
      "\t\t\t<solver steps=\"4\">implicit &amp; damped</solver>\n"
      "\t\t</linkedObject>\n"
      "\t</patient>\n";
  std::string bytes;
  TQXPatient::WriteXMLFileHead(bytes, TTextEncoding::UTF8());
  bytes += block;
  TQXPatient::WriteXMLFileTail(bytes, TTextEncoding::UTF8());
  WriteBytes(file, bytes);
  TQXPatient p;
  ASSERT_EQ(p.LoadFromXMLFile(file, 1), 0) << p.LastReadError;
  ASSERT_EQ(p.ChildCount(), 2);
  // The element is kept as text, yet the fields every record has are still read from it: visible
  // is 0 here, and the name is found as well.
  EXPECT_FALSE(p.Child(1)->visible());
  EXPECT_EQ(p.Child(1)->name, "Body 1");
  std::string again;
  // Writes the patient's block alone, without the file's head and tail, so it can be compared with
  // the literal directly.
  p.WriteXMLStream(again, TTextEncoding::UTF8());
  EXPECT_EQ(again, block);
}

TEST_F(PatientsFile, ReadsOnlyTheWantedPatient)
{
  auto a = MakePatient("1", "First");
  // The patients differ in sex and in the number and kind of their records, so anything taken over
  // from a neighbour would show in the checks on patient 2.
  auto b = MakePatient("2", "Second", false);
  auto c = MakePatient("3", "Third");
  a->AddChild(&NewRecord<TTestMesh>);
  b->AddChild(&NewRecord<TTestImage>);
  c->AddChild(&NewRecord<TTestMesh>);
  c->AddChild(&NewRecord<TTestMesh>);
  const std::string file = folder.File("three.xml");
  WriteBytes(file, PatientsFileBytes({a.get(), b.get(), c.get()}, TTextEncoding::UTF8()));
  TQXPatient p;
  ASSERT_EQ(p.LoadFromXMLFile(file, 2), 0);
  EXPECT_EQ(p.GetName(), "Second");
  EXPECT_FALSE(p.Sex);
  ASSERT_EQ(p.ChildCount(), 1);
  EXPECT_TRUE(p.Child(0)->IsImageRecord());

  // Patients are counted from 1. An index that no patient has is not an error in a complete file:
  // the load returns 0, sets FileName and leaves the name empty. PatientIDs relies on this to find
  // the end.
  for (int index : {0, -1, 4}) {
    TQXPatient none;
    EXPECT_EQ(none.LoadFromXMLFile(file, index), 0);
    EXPECT_EQ(none.GetName(), "");
    EXPECT_EQ(none.FileName, file);
  }
}

// The type attribute alone chooses the kind, matched exactly; an element of a type no kind
// reads is kept as it stands.
TEST_F(PatientsFile, RecordKindsComeFromTheTypeWhateverTheElement)
{
  const std::string file = folder.File("kinds.xml");
  // One element for each case: a known type in an internalObject, the same type in lower case, a
  // type without a reader, and a known type in a linkedObject.
  WriteBytes(file,
             "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<patients>\n<patient>\n"
             "<internalObject type=\"Mesh\"><name>Inner</name></internalObject>\n"
             "<linkedObject type=\"mesh\"><name>Lower case</name></linkedObject>\n"
             "<linkedObject type=\"Generic\"><name>Old</name></linkedObject>\n"
             "<linkedObject type=\"Image\"><name>Photo</name></linkedObject>\n"
             "</patient>\n</patients>\n");
  TQXPatient p;
  ASSERT_EQ(p.LoadFromXMLFile(file, 1), 0) << p.LastReadError;
  ASSERT_EQ(p.ChildCount(), 4);
  EXPECT_NE(dynamic_cast<TTestMesh*>(p.Child(0)), nullptr);
  EXPECT_EQ(p.Child(0)->name, "Inner");
  for (int i : {1, 2}) {
    const auto* kept = dynamic_cast<TGenericRecord*>(p.Child(i));
    ASSERT_NE(kept, nullptr) << i;
    // The type text is kept as it was read, so a save can write "mesh" again and does not turn it
    // into "Mesh".
    EXPECT_EQ(kept->typeName, i == 1 ? "mesh" : "Generic");
  }
  EXPECT_TRUE(p.Child(3)->IsImageRecord());

  IncludeLinkedObjects = false;  // only the internal object is read
  TQXPatient inner;
  ASSERT_EQ(inner.LoadFromXMLFile(file, 1), 0) << inner.LastReadError;
  ASSERT_EQ(inner.ChildCount(), 1);
  EXPECT_EQ(inner.Child(0)->name, "Inner");
}

TEST_F(PatientsFile, TextValuesAreTrimmedAndSexIsExact)
{
  const std::string file = folder.File("trim.xml");
  // The first patient has blanks around the ID and the sex, and a date without leading zeros; all
  // three are still understood. In the second, "Female" does not equal "female", and neither the
  // date nor the name holds a usable value.
  WriteBytes(file,
             "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<patients>\n"
             "<patient><ID>  12 </ID><sex>female </sex><birthDate>1985-3-3</birthDate></patient>\n"
             "<patient><ID>13</ID><sex>Female</sex><birthDate>not a "
             "date</birthDate><name></name></patient>\n"
             "</patients>\n");
  TQXPatient p;
  ASSERT_EQ(p.LoadFromXMLFile(file, 1), 0);
  EXPECT_EQ(p.GetID(), "12");
  EXPECT_TRUE(p.Sex);
  EXPECT_EQ(p.DateOfBirth, EncodeDate(1985, 3, 3));
  TQXPatient q;
  // Set before the load to show that an empty name element leaves the present value alone, just as
  // an unreadable date does.
  q.SetName("unchanged");
  const TDateTime before = q.DateOfBirth;
  ASSERT_EQ(q.LoadFromXMLFile(file, 2), 0);
  EXPECT_FALSE(q.Sex);
  EXPECT_EQ(q.DateOfBirth, before);
  EXPECT_EQ(q.GetName(), "unchanged");
}

TEST_F(PatientsFile, SkippedLinkedObjectsSurviveASave)
{
  auto p = MakePatient("5", "Linked");
  p->AddChild(&NewRecord<TTestMesh>);
  p->AddChild(&NewRecord<TTestMesh>);
  auto slice = std::make_unique<TGenericRecord>();
  // An internalObject is read even while linked objects are left out, so this record is the one
  // that q sees as a child.
  slice->elementName = "internalObject";
  slice->typeName = "VolumeSlice";
  slice->InitializeFrameData();
  p->InsertChildLastPos(std::move(slice));
  const std::string file = folder.File("linked.xml");
  WriteBytes(file, PatientsFileBytes({p.get()}, TTextEncoding::UTF8()));

  IncludeLinkedObjects = false;
  TQXPatient q;
  ASSERT_EQ(q.LoadFromXMLFile(file, 1), 0);
  ASSERT_EQ(q.ChildCount(), 1);
  EXPECT_EQ(q.Child(0)->XMLTypeName(), "VolumeSlice");
  // Turned on again before the second load, or r would skip the meshes as q did. The saved file
  // then gives 2 meshes and 1 slice, 3 records, although q had just one child.
  IncludeLinkedObjects = true;
  const std::string saved = folder.File("saved.xml");
  WriteBytes(saved, PatientsFileBytes({&q}, TTextEncoding::UTF8()));
  TQXPatient r;
  ASSERT_EQ(r.LoadFromXMLFile(saved, 1), 0);
  EXPECT_EQ(r.ChildCount(), 3);
}

// Lock groups are runs of adjacent records: a save of a patient read without its linked
// objects writes every record back in its place.
TEST_F(PatientsFile, SkippedLinkedObjectsKeepTheirPlaceAmongTheRecords)
{
  auto p = MakePatient("5", "Order");
  auto slice = [] {
    auto s = std::make_unique<TGenericRecord>();
    s->elementName = "internalObject";
    s->typeName = "VolumeSlice";
    s->InitializeFrameData();
    return s;
  };
  // The order is slice, mesh, slice, mesh, mesh, slice. Skipped records thus stand alone between
  // two slices as well as in a pair, and each has to return to its own gap.
  p->InsertChildLastPos(slice());
  p->AddChild(&NewRecord<TTestMesh>)->lockGroup = 1;
  p->InsertChildLastPos(slice());
  // The group is set after the insert, because inserting a record can change its group.
  p->Children.back()->lockGroup = 1;
  p->AddChild(&NewRecord<TTestMesh>);
  p->AddChild(&NewRecord<TTestMesh>);
  p->InsertChildLastPos(slice());
  const std::string original = PatientsFileBytes({p.get()}, TTextEncoding::UTF8());
  const std::string file = folder.File("order.xml");
  WriteBytes(file, original);

  IncludeLinkedObjects = false;
  TQXPatient q;
  ASSERT_EQ(q.LoadFromXMLFile(file, 1), 0) << q.LastReadError;
  ASSERT_EQ(q.ChildCount(), 3);
  // Without the mesh, the middle slice is the one record of group 1 that q holds. Its number must
  // still be written as 1, not dissolved to 0, for the bytes to match.
  EXPECT_EQ(PatientsFileBytes({&q}, TTextEncoding::UTF8()), original);
}

TEST_F(PatientsFile, EmptyRecordElementsSurviveASave)
{
  // The two empty elements are closed differently, one with a blank before the slash and one
  // without, and each has to come back in its own spelling.
  const std::string block =
      "\t<patient>\n"
      "\t\t<ID>9</ID>\n"
      "\t\t<name>Empty records</name>\n"
      "\t\t<birthDate>2001-12-31</birthDate>\n"
      "\t\t<sex>male</sex>\n"
      "\t\t<objectsFolder></objectsFolder>\n"
      "\t\t<dataset file=\"lateral.qxrx\" type=\"Lateral ceph\"/>\n"
      "\t\t<linkedObject type=\"SoftBody\" />\n"
      "\t</patient>\n";
  std::string bytes;
  TQXPatient::WriteXMLFileHead(bytes, TTextEncoding::UTF8());
  bytes += block;
  TQXPatient::WriteXMLFileTail(bytes, TTextEncoding::UTF8());
  const std::string file = folder.File("empty_records.xml");
  WriteBytes(file, bytes);
  const TRadChildClass datasetClass = PatientDatasetClass;
  // With no class set for datasets, the dataset element still counts as a record, which gives two
  // children in the first load. The old class is put back after the second load because the
  // variable is global.
  PatientDatasetClass = nullptr;
  TQXPatient kept;
  ASSERT_EQ(kept.LoadFromXMLFile(file, 1), 0) << kept.LastReadError;
  ASSERT_EQ(kept.ChildCount(), 2);
  EXPECT_EQ(kept.Child(1)->XMLTypeName(), "SoftBody");
  IncludeLinkedObjects = false;
  TQXPatient skipped;
  ASSERT_EQ(skipped.LoadFromXMLFile(file, 1), 0) << skipped.LastReadError;
  PatientDatasetClass = datasetClass;
  std::string again;
  skipped.WriteXMLStream(again, TTextEncoding::UTF8());
  // The linked object was left out of this load and is still written, so an empty element is
  // carried along like one with content.
  EXPECT_EQ(again, block);
}

TEST_F(PatientsFile, DamagedFilesGiveErrorsNamingFileAndPosition)
{
  auto p = MakePatient("1", "Cut");
  p->AddChild(&NewRecord<TTestMesh>);
  const std::string whole = PatientsFileBytes({p.get()}, TTextEncoding::UTF8());
  const std::string truncated = folder.File("truncated.xml");
  // The cut lies inside the matrix of the record, so several elements are still open where the
  // file ends.
  WriteBytes(truncated, whole.substr(0, whole.find("</transformMatrix>")));
  TQXPatient q;
  EXPECT_EQ(q.LoadFromXMLFile(truncated, 1), -1);
  EXPECT_NE(q.LastReadError.find(truncated), std::string::npos) << q.LastReadError;
  EXPECT_NE(q.LastReadError.find("truncated"), std::string::npos) << q.LastReadError;
  // A failed load does not tie the patient to the file.
  EXPECT_EQ(q.FileName, "");

  const std::string mismatched = folder.File("mismatched.xml");
  std::string bad = whole;
  // The replacement is as long as the original tag, so only the name of the closing tag is wrong
  // and the rest of the file keeps its position.
  bad.replace(bad.find("</name>"), 7, "</nome>");
  WriteBytes(mismatched, bad);
  TQXPatient m;
  EXPECT_EQ(m.LoadFromXMLFile(mismatched, 1), -1);
  EXPECT_NE(m.LastReadError.find(mismatched), std::string::npos) << m.LastReadError;
  EXPECT_NE(m.LastReadError.find("byte"), std::string::npos) << m.LastReadError;

  const std::string cutBetween = folder.File("cut_between.xml");
  // Patient 1 is complete here and just the closing tag of the file is gone. Asking for patient 2
  // is now an error, whereas in a complete file an index past the last patient gives 0: without
  // that tag, nobody can tell whether more patients followed.
  WriteBytes(cutBetween, whole.substr(0, whole.find("</patients>")));
  TQXPatient later;
  EXPECT_EQ(later.LoadFromXMLFile(cutBetween, 2), -1);
  EXPECT_NE(later.LastReadError.find("ends before patient 2"), std::string::npos)
      << later.LastReadError;

  const std::string empty = folder.File("empty.xml");
  WriteBytes(empty, "");
  TQXPatient nothing;
  EXPECT_EQ(nothing.LoadFromXMLFile(empty, 1), -1);
  EXPECT_NE(nothing.LastReadError.find("empty"), std::string::npos) << nothing.LastReadError;

  TQXPatient missing;
  EXPECT_EQ(missing.LoadFromXMLFile(folder.File("absent.xml"), 1), -1);
  EXPECT_NE(missing.LastReadError.find("absent.xml"), std::string::npos);
}

// The objects folder keeps its text (a save writes it back as read); where it is used it
// resolves inside the file's folder, and the user is told when it had to be moved there.
TEST_F(PatientsFile, PathsFromTheFileStayInsideItsFolder)
{
  const std::string base = folder.Path().string();
  struct Case {
    std::string objectsFolder, link, folderInUse, linkAfter;
    bool told;
  };
  // An objects folder outside the file's folder keeps its last part: /srv/objects/pat1 becomes
  // pat1 below base, and the user is told. One already inside, like base/deep/objs, is used as it
  // is. A bare link such as m.ply joins the file's folder, not the objects folder, while a link
  // that leads outside lands in the objects folder under its file name: ../../x.ply becomes
  // pat1/x.ply below base.
  const std::vector<Case> cases = {
      {"objs", "C:\\Users\\dr\\objs\\m.ply", base + "/objs", base + "/objs/m.ply", false},
      {"objs", "objs/m.ply", base + "/objs", base + "/objs/m.ply", false},
      {"objs", base + "/objs/sub/m.ply", base + "/objs", base + "/objs/sub/m.ply", false},
      {"sub\\objs", "m.ply", base + "/sub/objs", base + "/m.ply", false},
      {"../../etc", "/etc/passwd", base + "/etc", base + "/etc/passwd", true},
      {"C:\\Data\\pat1", "../../x.ply", base + "/pat1", base + "/pat1/x.ply", true},
      {"/srv/objects/pat1", "m.ply", base + "/pat1", base + "/m.ply", true},
      {base + "/deep/objs", "m.ply", base + "/deep/objs", base + "/m.ply", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objectsFolder);
    const std::string file = folder.File("paths.xml");
    WriteBytes(file,
               "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<patients>\n<patient>"
               "<objectsFolder>" +
                   c.objectsFolder +
                   "</objectsFolder>"
                   "<linkedObject type=\"Mesh\"><link>" +
                   c.link +
                   "</link></linkedObject>"
                   "</patient>\n</patients>\n");
    // Has to exist before the load to catch its messages, and is made anew for each case so that
    // the count covers this one read.
    ConsoleLines console;
    TQXPatient p;
    ASSERT_EQ(p.LoadFromXMLFile(file, 1), 0) << p.LastReadError;
    EXPECT_EQ(p.ObjectsFolder, c.objectsFolder);
    EXPECT_EQ(p.GetObjectFolderName(), c.folderInUse);
    EXPECT_EQ(p.Child(0)->fileName, c.linkAfter) << c.link;
    ASSERT_EQ(console.lines.size(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_NE(console.lines[0].find(c.folderInUse), std::string::npos) << console.lines[0];
    }
    std::string block;
    p.WriteXMLStream(block, TTextEncoding::UTF8());
    // The save must hold the folder's text from the file and not the resolved path that
    // GetObjectFolderName returns.
    EXPECT_NE(block.find("<objectsFolder>" + XMLEscape(c.objectsFolder) + "</objectsFolder>"),
              std::string::npos);
  }
  const std::string refused = folder.File("refused.xml");
  // A link of two dots has no file name that could be placed inside the folder, so the load fails
  // instead of moving it.
  WriteBytes(refused,
             "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<patients>\n<patient>"
             "<linkedObject type=\"Mesh\"><link>..</link></linkedObject></patient>\n</patients>\n");
  TQXPatient p;
  EXPECT_EQ(p.LoadFromXMLFile(refused, 1), -1);
  EXPECT_NE(p.LastReadError.find("outside"), std::string::npos) << p.LastReadError;
}

// An element where the file holds none would be dropped by the read and deleted by the
// next save: the file is refused instead, naming the byte after the offending tag.
TEST_F(PatientsFile, MisnestedElementsAreRefusedWithTheirPosition)
{
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<patients>\n<patient><ID>1</ID>";
  struct Case {
    std::string bytes, offending, reason;
  };
  // The second text finds the offending tag in the bytes and the third is part of the expected
  // message. For the nested patient, the ID 2 is included to pick the inner patient element rather
  // than the outer one.
  const std::vector<Case> cases = {
      {ReadBytes(kPatientFixtures + "nested_patient.xml"), "\t<patient>\n\t\t<ID>2",
       "a patient element inside a patient"},
      {head + "<name>N<b>1</b></name></patient>\n</patients>\n", "<b>",
       "<b> inside the patient's <name>"},
      {head + "<objectsFolder><x/></objectsFolder></patient>\n</patients>\n", "<x/>", "<x> inside"},
      {head + "<notes>kept?</notes></patient>\n</patients>\n", "<notes>",
       "unknown element <notes>"},
      {head + "<linkedObject "
              "type=\"Scan\"><name>M<i>2</i></name></linkedObject></patient>\n</patients>\n",
       "<i>", "<i> inside the <name> of a record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string file = folder.File("misnested.xml");
    WriteBytes(file, c.bytes);
    TQXPatient p;
    EXPECT_EQ(p.LoadFromXMLFile(file, 1), -1);
    EXPECT_NE(p.LastReadError.find(c.reason), std::string::npos) << p.LastReadError;
    // The offending tag, found independently in the bytes; the reader names a byte
    // between its end and the next tag.
    const size_t tag = c.bytes.rfind(c.offending) + c.offending.find('<');
    const size_t after = c.bytes.find('>', tag) + 1;
    const size_t at = p.LastReadError.find("near byte ");
    ASSERT_NE(at, std::string::npos) << p.LastReadError;
    // The phrase searched for is 10 characters long, so the number starts at 10 past it, and stoul
    // stops at the first character that is not a digit.
    const size_t reported = std::stoul(p.LastReadError.substr(at + 10));
    EXPECT_GE(reported, after) << p.LastReadError;
    // The range allows for blanks the reader may have passed after the tag. In <b>1 there are
    // none, so both limits coincide and the number must be exact; after the nested patient tag, a
    // line end and two tabs leave three bytes of room.
    EXPECT_LE(reported, c.bytes.find_first_not_of(" \t\r\n", after)) << p.LastReadError;
  }
}

// Stray text inside a record is kept, and a second save writes what the first one did.
TEST_F(PatientsFile, StrayTextInARecordDoesNotGrowOnSave)
{
  std::string file = folder.File("stray.xml");
  WriteBytes(file, ReadBytes(kPatientFixtures + "stray_text_grows_on_every_save.xml"));
  std::vector<std::string> saves;
  for (int i = 0; i < 3; ++i) {
    TQXPatient p;
    ASSERT_EQ(p.LoadFromXMLFile(file, 1), 0) << p.LastReadError;
    saves.push_back(PatientsFileBytes({&p}, TTextEncoding::UTF8()));
    // The next round reads what this one saved, so text that gained a blank or a line on each pass
    // would make the saves differ.
    file = folder.File("save" + std::to_string(i) + ".xml");
    WriteBytes(file, saves.back());
  }
  // The first save may lay the text out differently from the fixture, so the later saves are
  // compared with it and not with the file read at the start.
  EXPECT_EQ(saves[1], saves[0]);
  EXPECT_EQ(saves[2], saves[0]);
  // The stray text ends up on a line of its own, indented like the record's elements, right before
  // the closing tag.
  const size_t note = saves[0].find("\t\t\tnote\n\t\t</linkedObject>\n");
  EXPECT_NE(note, std::string::npos) << saves[0];
}

}  // namespace
