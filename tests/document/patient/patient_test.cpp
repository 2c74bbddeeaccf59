/*
 * Checks a patient's record list, its generated folder and file names, its titles and the
 * placement of its records, and then the start values of the display settings. The patients are
 * built in memory, with records that come from AddChild, and the tests look at names, pointers and
 * matrices after each call. Some settings are globals shared by the whole program:
 * ObjectsFolderName saves and restores the two paths it changes, and StartValues resets the
 * display settings before it looks at them, since TitleModes changes one.
 */
#include <cmath>
#include <regex>

#include <gtest/gtest.h>

#include "document/patient/display_defaults.h"
#include "framework/program/program_folders.h"
#include "framework/text/date_time.h"
#include "math/geometry/matrix_ops.h"
#include "test_records.h"

namespace {

TEST(Patient, DefaultNamesReuseFreedNumbers)
{
  TQXPatient p;
  TRadChild* m1 = p.AddChild(&NewRecord<TTestMesh>);
  TRadChild* m2 = p.AddChild(&NewRecord<TTestMesh>);
  p.AddChild(&NewRecord<TTestMesh>);
  EXPECT_EQ(m1->name, "Mesh 1");
  EXPECT_EQ(p.Child(2)->name, "Mesh 3");
  EXPECT_EQ(m2->parent, &p);
  p.DeleteChildbyRef(m2);
  // Numbers 1 and 3 are in use, so the gap left by the deleted record is filled before 4 is.
  EXPECT_EQ(p.AddChild(&NewRecord<TTestMesh>)->name, "Mesh 2");
  auto named = NewRecord<TTestMesh>();
  named->name = "Mine";
  // The name given beforehand is not kept: the record lands at index 3, behind Mesh 1, Mesh 3 and
  // Mesh 2, and is named with the next free number, 4.
  p.InsertChildLastPos(std::move(named));
  EXPECT_EQ(p.Child(3)->name, "Mesh 4");
  EXPECT_TRUE(p.Dirty);
}

TEST(Patient, MoveChildToIndex)
{
  struct Case {
    int32_t from, to;
    std::vector<std::string> order;
  };
  // The target is the index, counted before the move, of the record to land behind. From 0 to 2
  // puts Mesh 1 behind Mesh 3; -1 means the front, and an index past the end means the last place.
  const std::vector<Case> cases = {
      {2, -1, {"Mesh 3", "Mesh 1", "Mesh 2", "Mesh 4"}},
      {1, 0, {"Mesh 1", "Mesh 2", "Mesh 3", "Mesh 4"}},  // already right after index 0
      {0, 2, {"Mesh 2", "Mesh 3", "Mesh 1", "Mesh 4"}},
      {0, 99, {"Mesh 2", "Mesh 3", "Mesh 4", "Mesh 1"}},
  };
  for (const Case& c : cases) {
    TQXPatient p;
    for (int i = 0; i < 4; ++i) p.AddChild(&NewRecord<TTestMesh>);
    p.MoveChildToIndex(p.Child(c.from), c.to);
    std::vector<std::string> order;
    for (auto& r : p.Children) order.push_back(r->name);
    EXPECT_EQ(order, c.order) << c.from << " -> " << c.to;
  }
}

TEST(Patient, RemoveSelectedKeepsRecordAlive)
{
  TQXPatient p;
  TRadChild* r = p.AddChild(&NewRecord<TTestImage>);
  p.SelectedChild = r;
  EXPECT_EQ(p.GetSelectedImage(), r);
  r->SetVisible(false);
  EXPECT_EQ(p.GetSelectedImage(), nullptr) << "a hidden image is not the selected image";
  r->SetVisible(true);
  // Ownership passes to the caller, so r stays valid for the checks below while the patient
  // forgets it both in the list and as the selection.
  std::unique_ptr<TRadChild> taken = p.RemoveChildbyRef(r);
  EXPECT_EQ(taken.get(), r);
  EXPECT_EQ(p.SelectedChild, nullptr);
  EXPECT_EQ(p.ChildIndex(r), -1);
  EXPECT_EQ(p.RemoveChildbyRef(r), nullptr);
}

// Bare names join the folder settings "CSV Path" (patients) and "QXR Path" (templates).
TEST(Patient, ObjectsFolderName)
{
  const std::string savedData = DataFilePath, savedTemplates = TemplatePath;
  DataFilePath = "/home/u/data/";
  TemplatePath = "/home/u/templates/";
  TQXPatient p;
  p.SetID("12.345");
  p.SetName("Test case");
  const std::string first = p.GetObjectFolderName();
  EXPECT_TRUE(std::regex_match(first, std::regex("/home/u/data/12345_Test case_[0-9a-f]{32}")))
      << first;
  // The generated name is kept, so a second call gives the same folder despite its random-looking
  // tail. SetName drops it even when the text is the same.
  EXPECT_EQ(p.GetObjectFolderName(), first);
  p.SetName("Test case");
  EXPECT_NE(p.GetObjectFolderName(), first);

  TQXPatient blank;
  // An ID of blanks counts as empty, and the name then has no separators, just the 32 hex digits.
  blank.SetID(" \t");
  EXPECT_TRUE(
      std::regex_match(blank.GetObjectFolderName(), std::regex("/home/u/data/[0-9a-f]{32}")));

  TQXPatient full;
  // A full path is returned as it stands, even for a template; the folder settings apply to bare
  // names.
  full.ObjectsFolder = "C:\\data\\pat1";
  full.isTemplate = true;
  EXPECT_EQ(full.GetObjectFolderName(), "C:\\data\\pat1");
  TQXPatient bareTemplate;
  bareTemplate.ObjectsFolder = "objs";
  bareTemplate.isTemplate = true;
  EXPECT_EQ(bareTemplate.GetObjectFolderName(), "/home/u/templates/objs");

  TQXPatient inFile;
  // For a patient that belongs to a file, a bare name joins the folder of that file and not
  // DataFilePath.
  inFile.FileName = "/srv/clinic/patients.xml";
  inFile.ObjectsFolder = "objs";
  EXPECT_EQ(inFile.GetObjectFolderName(), "/srv/clinic/objs");
  DataFilePath = savedData;
  TemplatePath = savedTemplates;
}

TEST(Patient, ObjectFileName)
{
  const std::string name = TQXPatient::GetObjectFileName(7);
  EXPECT_TRUE(std::regex_match(name, std::regex("Obj007_[0-9a-f]{8}"))) << name;
}

TEST(Patient, TitleModes)
{
  TQXPatient p;
  p.SetID("A7");
  p.SetName("Ann Marie Lee");
  p.DateOfBirth = EncodeDate(1985, 3, 3);
  // Mode 3 shortens the name to its initials, and a mode that is not known, such as 9, falls back
  // to the name.
  const std::vector<std::pair<int32_t, std::string>> cases = {{0, "A7"},
                                                              {1, "Ann Marie Lee"},
                                                              {2, "A7 - Ann Marie Lee"},
                                                              {3, "A7 - AML"},
                                                              {9, "Ann Marie Lee"}};
  for (const auto& [mode, title] : cases) {
    PatientTitleMode = mode;
    EXPECT_EQ(p.Title(), title) << mode;
  }
  TQXPatient empty;
  PatientTitleMode = 0;
  // The ID alone has a placeholder when it is empty; the joined form has none and leaves the bare
  // separator.
  EXPECT_EQ(empty.Title(), "-");
  PatientTitleMode = 2;
  EXPECT_EQ(empty.Title(), " - ");
}

TEST(Patient, PlacementMovesLockGroupTogether)
{
  TQXPatient p;
  TRadChild* a = p.AddChild(&NewRecord<TTestMesh>);
  TRadChild* b = p.AddChild(&NewRecord<TTestMesh>);
  TRadChild* c = p.AddChild(&NewRecord<TTestMesh>);
  a->lockGroup = b->lockGroup = 1;
  b->SetPosition(1, 1, 1);
  p.SelectedChild = a;
  // Elements 12 to 14 of the matrix hold the position. Record a goes from x = 0 to 3, so b in the
  // same group goes from 1 to 4, while c without a group stays.
  p.SetChildPosition(3, 0, 0);
  EXPECT_EQ(a->theMatrix[12], 3);
  EXPECT_EQ(b->theMatrix[12], 4);  // moved by the same delta
  EXPECT_EQ(c->theMatrix[12], 0);
  EXPECT_TRUE(b->DirtyLink);

  p.SetChildScaling(2, 2, 2);
  EXPECT_NEAR(a->theMatrix[0], 2, 1e-12);
  EXPECT_NEAR(a->theMatrix[12], 3, 1e-12);

  // The angle is a quarter turn in radians. It passes through a float, hence the wider tolerance
  // of 1e-6 from here on.
  p.SetChildRotation(0, 0, static_cast<float>(std::acos(0.0)), 0, 0, 0);
  EXPECT_NEAR(a->theMatrix[1], 2, 1e-6);  // x axis turned onto y, scale kept
  EXPECT_NEAR(a->theMatrix[12], 3, 1e-6);

  p.HoldChildrenMatrices();
  a->SetPosition(9, 9, 9);
  // Brings back the matrices held two lines above, which undoes the move to 9.
  p.ResetChildrenMatrices();
  EXPECT_NEAR(a->theMatrix[12], 3, 1e-6);
}

TEST(DisplayDefaults, StartValues)
{
  ResetDisplayDefaults();
  EXPECT_EQ(InvalidValueText, "N/A");
  EXPECT_EQ(DatasetTitleMode, 2);
  EXPECT_EQ(PatientTitleMode, 2);
  EXPECT_EQ(DeviationDisplayMode, 2);
  EXPECT_EQ(DeviationSchemeNames[DeviationColorScheme], "Blue - Red");
  // The colour index is a deviation step plus 3, so step 0 sits at index 3 and step -3 at index 0.
  EXPECT_EQ(DeviationColors[DeviationColorScheme][0 + 3], 0xB67B2Cu);
  EXPECT_EQ(DeviationColors[0], DeviationColors[1]);
  EXPECT_EQ(DeviationColors[3][-3 + 3], 0x0000FFu);
  EXPECT_EQ(TPSGridColor, 0x800000u);
  EXPECT_DOUBLE_EQ(TPSGridMargin, 0.2);
  EXPECT_TRUE(AnalysisAlwaysFront);
}

}  // namespace
