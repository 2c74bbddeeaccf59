/*
 * Tests the digitized points editor and its picture of the point kind, from single controls up to
 * saved templates and patient files. A fixture test adds its landmarks to the template, calls
 * Open, and then works the controls while comparing them with the fields of TDigPoint. Signals
 * that Qt keeps for user actions are emitted by hand in the helpers, and replies to modal dialogs
 * are set up before the action that opens them, since that action blocks until the dialog closes.
 * Several tests change state shared by the whole process, such as the aid mask, the default locale
 * or the template path, and put it back at their end.
 */
#include "ui/editors/points/dig_points_form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <fstream>
#include <numbers>

#include <gtest/gtest.h>

#include "document/derived/der_point.h"
#include "document/elements/template_editor.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "framework/program/program_folders.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/modal_driver.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "framework/xml/text_encoding.h"
#include "support/temp_folder.h"
#include "ui/editors/points/point_kind_schematic.h"
#include "ui/editors/support/editor_test_support.h"

namespace {

// The name must exist in the template, as the lookup result is dereferenced at once. An element of
// another class makes the reference cast throw std::bad_cast.
TDigPoint& Landmark(TXRayType& t, const std::string& name)
{
  return dynamic_cast<TDigPoint&>(*t.FindElement(name, xrDigPoint));
}

// Returns void because ASSERT macros need that. A failure leaves just this helper, and the calling
// test carries on.
void AddLandmark(TXRayType& t, const char* name, double x, double y)
{
  ASSERT_EQ(t.AddElement(name, xrDigPoint).returnType, rtOK);
  Landmark(t, name).SetXYZ(x, y, 0);
}

void Pick(QComboBox* combo, const QString& text)
{
  combo->setCurrentText(text);
  ASSERT_EQ(combo->currentText(), text);
  Q_EMIT combo->activated(combo->currentIndex());
}

void Replace(QLineEdit* edit, const QString& text)
{
  // With everything selected, insert replaces the old text in one edit.
  edit->selectAll();
  edit->insert(text);
}

// Opening is left to each test so that it can add landmarks beforehand.
class DigPointsFormTest : public ::testing::Test {
protected:
  void Open()
  {
    type.OpenDefiningDlg(xrDigPoint);
    form = EditorWindow<TDigPointsForm>(type);
    ASSERT_NE(form, nullptr);
    // The activation handler is called directly, so its effect does not wait for the window system
    // to activate the window.
    form->FormActivate();
  }
  void TearDown() override
  {
    // The QPointer turns null once the form is deleted, so a test may close it early. Closing and
    // flushing happen here, while the template the form edits still exists.
    if (form) form->close();
    FlushDeletes();
  }
  void Choose(const char* name)
  {
    form->MainCB->setCurrentText(name);
    form->MainCBChange(form->MainCB);
  }

  // Members are destroyed in reverse order, so windows outlives type.
  TEditorWindows windows;
  TXRayType type;
  QPointer<TDigPointsForm> form;
};

TEST_F(DigPointsFormTest, WithoutPointsOnlyNewIsOffered)
{
  Open();
  EXPECT_EQ(form->windowTitle(), "Digitized Points");
  EXPECT_TRUE(form->ToolButtonNew->isEnabled());
  EXPECT_FALSE(form->ToolButtonDelete->isEnabled());
  EXPECT_FALSE(form->DigKindCB->isEnabled());
  // isHidden reports a control's own hidden state, so the result means something even if the
  // window itself is not on screen.
  for (QComboBox* combo : form->DigCB) EXPECT_TRUE(combo->isHidden());
  for (QLineEdit* edit : form->DigAux) EXPECT_TRUE(edit->isHidden());
}

// Every landmark shows its surface direction and symmetry link at start; each "Show All"
// item turns its own aid off and on again.
TEST_F(DigPointsFormTest, ShowAllStartsWithBothAidsAndEachItemTogglesItsOwn)
{
  Open();
  // The actions are found by object name, so renaming one in the form makes the assertion below
  // fail.
  auto* directions = form->findChild<QAction*>("ShowAllSurfaceDirs");
  auto* pairs = form->findChild<QAction*>("ShowAllPairs");
  ASSERT_TRUE(directions && pairs);
  EXPECT_TRUE(directions->isChecked());
  EXPECT_TRUE(pairs->isChecked());
  // Surface directions count 1 and symmetry links 2, so both together make 3. The triggers below
  // take the mask from 3 to 2, then 0, then 1.
  EXPECT_EQ(PointExtrasMask, 3);
  directions->trigger();
  EXPECT_FALSE(directions->isChecked());
  EXPECT_EQ(PointExtrasMask, 2);
  pairs->trigger();
  EXPECT_EQ(PointExtrasMask, 0);
  directions->trigger();
  EXPECT_EQ(PointExtrasMask, 1);
  // The mask outlives the form, so the starting value is restored for later tests.
  PointExtrasMask = 3;
}

TEST_F(DigPointsFormTest, AKindShowsItsReferenceSlotsAndAuxiliaryFields)
{
  AddLandmark(type, "A", 0, 0);
  Open();
  for (QComboBox* combo : form->DigCB) EXPECT_TRUE(combo->isHidden());
  Pick(form->DigKindCB, "Extreme");
  EXPECT_EQ(Landmark(type, "A").GetKind(), dk_Extreme);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(form->DigCB[i]->isHidden()) << i;
    EXPECT_EQ(form->DigCB[i]->currentText(), "<none>") << i;
  }
  EXPECT_EQ(form->DigLblP[0]->text(), "Graphic/Curve &1:");
  // The expected label is built from the list's own name, so this check follows a change of that
  // name.
  EXPECT_EQ(form->DigLblP[1]->text(), Q(ElementListName(xrAllPoints)) + " &2:");
  EXPECT_FALSE(form->DigAux[0]->isHidden());
  EXPECT_EQ(form->DigAuxLbl[0]->text(), "&Angle:");
  EXPECT_TRUE(form->DigAux[1]->isHidden());

  // The same auxiliary value that was hidden for Extreme now appears as a check box, and ticking
  // it stores 1 in aux2. This kind also brings up the button that spaces a series.
  Pick(form->DigKindCB, "Walk (%)");
  EXPECT_FALSE(form->CheckBoxAux2->isHidden());
  EXPECT_EQ(form->CheckBoxAux2->text(), "&Reverse Path Direction");
  form->CheckBoxAux2->click();
  EXPECT_EQ(Landmark(type, "A").aux2, 1);
  EXPECT_FALSE(form->DistributeBut->isHidden());
}

TEST_F(DigPointsFormTest, AReferenceThatLeadsBackIsRefused)
{
  AddLandmark(type, "A", 0, 0);
  AddLandmark(type, "B", 10, 0);
  ASSERT_EQ(type.AddElement("Foot", xrDerPoint).returnType, rtOK);
  auto& foot = dynamic_cast<TDerPoint&>(*type.DerPoints.back());
  foot.SetKind(ek_Perpendicular);
  // Foot is constructed from A and B, so letting A copy Foot would close the loop A, Foot, A. The
  // list has one entry for each of the five slots, with null for those unused.
  foot.points = {&Landmark(type, "A"), &Landmark(type, "B"), &Landmark(type, "B"), nullptr,
                 nullptr};
  Open();
  Pick(form->DigKindCB, "Copy Coordinates");
  QString title, text;
  // Set up before the choice, since Pick does not return until the message box has been closed.
  WhenModalShownRecord(&title, &text);
  Pick(form->DigCB[0], "Foot");
  EXPECT_EQ(title, "Circular reference detected");
  EXPECT_EQ(text, "You attempted to derive \"A\" using itself.");
  EXPECT_EQ(Landmark(type, "A").points[0], nullptr);
  EXPECT_EQ(form->DigCB[0]->currentText(), "<none>");

  // B refers to nothing, so the same slot takes it, and A moves from x = 0 to B's 10 without a
  // further command.
  Pick(form->DigCB[0], "B");
  EXPECT_EQ(Landmark(type, "A").points[0], &Landmark(type, "B"));
  EXPECT_DOUBLE_EQ(Landmark(type, "A").GetX(), 10);  // recomputed as a copy of B
}

TEST_F(DigPointsFormTest, ValuesAreStoredAsTypedAndBadNumbersTurnRed)
{
  AddLandmark(type, "P", 0, 0);
  // Lengths are stored tenfold, so 25 is displayed as 2.5.
  Landmark(type, "P").edgeExtent = 25;
  Open();
  TDigPoint& p = Landmark(type, "P");
  EXPECT_EQ(form->SearchRangeEd->text(), "2.5");
  // Another setting does not rewrite the range from a rounded display.
  form->TransCB->setCurrentIndex(2);
  Q_EMIT form->TransCB->activated(2);
  EXPECT_EQ(p.edgeTrans, 2);
  EXPECT_DOUBLE_EQ(p.edgeExtent, 25);

  Replace(form->SearchAngleEd, "12.5");
  // Angles are typed in degrees and stored in radians: 12.5 becomes about 0.218.
  EXPECT_DOUBLE_EQ(p.edgeAngle, 12.5 * std::numbers::pi / 180);
  // 25 would be stored as 250 and is held at 200. The field keeps the text as typed, so the user
  // is not interrupted while editing.
  Replace(form->SearchRangeEd, "25");
  EXPECT_DOUBLE_EQ(p.edgeExtent, 200);  // the range's limit
  EXPECT_EQ(form->SearchRangeEd->text(), "25");
  // Text that is no number marks the field and leaves the last valid value, 200, in the point.
  Replace(form->SearchRangeEd, "wide");
  EXPECT_TRUE(form->SearchRangeEd->property("invalidEntry").toBool());
  EXPECT_DOUBLE_EQ(p.edgeExtent, 200);
  // Running the selection handler again refills the fields from the point. The rejected text gives
  // way to the stored 200, shown as 20.
  form->MainCBChange(nullptr);
  EXPECT_EQ(form->SearchRangeEd->text(), "20");
  EXPECT_EQ(form->SearchAngleEd->text(), "12.5");

  // A preset point takes digitized coordinates into its aux fields, in millimetres.
  Pick(form->DigKindCB, "Preset");
  type.DigitizePoint(123.4, -56.7, 8, nullptr);
  EXPECT_EQ(form->DigAux[0]->text(), "12.34");
  EXPECT_EQ(form->DigAux[1]->text(), "-5.67");
  // The click's coordinates arrive unscaled; dividing by ten concerns the display alone, so 123.4
  // is kept and 12.34 is shown.
  EXPECT_NEAR(p.aux1, 123.4, 1e-9);
  EXPECT_NEAR(p.aux2, -56.7, 1e-9);
  EXPECT_NEAR(p.aux3, 8, 1e-9);
  Replace(form->DigAux[2], "0.15");
  EXPECT_NEAR(p.aux3, 1.5, 1e-12);
  // A second comma makes this no number under either decimal sign, so aux3 stays at 1.5.
  Replace(form->DigAux[2], "1,2,3");
  EXPECT_TRUE(form->DigAux[2]->property("invalidEntry").toBool());
  EXPECT_NEAR(p.aux3, 1.5, 1e-12);
}

// Coordinates are shown as "0.##" shows them: no thousands separator in any locale.
TEST_F(DigPointsFormTest, PresetCoordinatesShowNoThousandsSeparator)
{
  AddLandmark(type, "P", 0, 0);
  Open();
  // A default constructed QLocale copies the current default, which makes it possible to put it
  // back below.
  const QLocale saved;
  // This locale groups thousands with a comma, so a locale-aware display of 12345 / 10 would read
  // 1,234.5 and not the expected 1234.5.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  Pick(form->DigKindCB, "Preset");
  type.DigitizePoint(12345, -23456.7, 0, nullptr);
  EXPECT_EQ(form->DigAux[0]->text(), "1234.5");
  EXPECT_EQ(form->DigAux[1]->text(), "-2345.67");
  EXPECT_NEAR(Landmark(type, "P").aux2, -23456.7, 1e-9);
  // The default locale applies to the whole process and would otherwise carry over into later
  // tests.
  QLocale::setDefault(saved);
}

// The commands that act on every landmark, the edge lock that needs no transition, and
// relocation refused without a mesh to relocate on.
TEST_F(DigPointsFormTest, CommandsOnAllPointsAndRelocationWithoutAMesh)
{
  AddLandmark(type, "A", -10, 0);
  AddLandmark(type, "B", 10, 0);
  TDigPoint& a = Landmark(type, "A");
  TDigPoint& b = Landmark(type, "B");
  a.is3D = true;
  b.is3D = true;
  a.symmetryPair = &b;
  b.symmetryPair = &a;
  // The two links use different fields, surfDir1 on one point and surfDir2 on the other, so Clear
  // All has to empty both kinds to pass.
  a.surfDir1 = &b;
  b.surfDir2 = &a;
  a.orientOnly = false;
  Open();
  Choose("A");
  // The button itself changes just the chosen landmark A; B follows when the menu command is
  // triggered.
  form->is2DBut->click();
  EXPECT_FALSE(a.is3D);
  EXPECT_TRUE(b.is3D);
  // Reset after the click, so that a true value further down can come from the menu command alone.
  type.Dirty = false;
  ASSERT_EQ(form->Is2DMenu->actions()[0]->text(), "Set All to This Value");
  form->Is2DMenu->actions()[0]->trigger();
  EXPECT_FALSE(b.is3D);
  EXPECT_TRUE(type.Dirty);

  EXPECT_TRUE(form->TransCB->isEnabled());
  form->CursorOnlyCB->click();
  EXPECT_TRUE(a.orientOnly);
  // With the cursor-only option on, no edge transition is needed, so the combo box and its label
  // are both disabled.
  EXPECT_FALSE(form->TransCB->isEnabled());
  EXPECT_FALSE(form->TransLabel->isEnabled());

  // The text is checked before the action is triggered by index, so a reordered menu stops the
  // test and no other command runs by mistake.
  ASSERT_EQ(form->SymmetryMenu->actions()[2]->text(), "Clear All");
  form->SymmetryMenu->actions()[2]->trigger();
  EXPECT_EQ(a.symmetryPair, nullptr);
  EXPECT_EQ(b.symmetryPair, nullptr);
  EXPECT_EQ(form->SymmetryCB->currentText(), "<none>");
  ASSERT_EQ(form->SurfaceDirMenu->actions()[1]->text(), "Clear All");
  form->SurfaceDirMenu->actions()[1]->trigger();
  EXPECT_EQ(a.surfDir1, nullptr);
  EXPECT_EQ(b.surfDir2, nullptr);

  QString title, text;
  WhenModalShownRecord(&title, &text);
  form->RelocateAllBut->click();
  EXPECT_EQ(title, "Cannot relocate points");
  EXPECT_EQ(text, "Set a Mesh as the Reference Object.");
  // The refusal must come before any point is moved, so A keeps its x of -10.
  EXPECT_DOUBLE_EQ(a.GetX(), -10);
}

TEST_F(DigPointsFormTest, SymmetryPairsAreFoundAndChosenOnBothPoints)
{
  // The first two names differ just in r and l, and their points mirror each other about x = 0. Me
  // has no counterpart and must stay unpaired after Find All.
  AddLandmark(type, "Go r", -10, 0);
  AddLandmark(type, "Go l", 10, 0);
  AddLandmark(type, "Me", 0, 50);
  Open();
  // The menus are drawn by the program, each headed by its title.
  for (QMenu* menu : {form->SymmetryMenu, form->SurfaceDirMenu}) {
    EXPECT_TRUE(dynamic_cast<TMenuStyle*>(menu->style()));
    // The heading is itself an action at index 0, so the commands in these menus start at index 1.
    EXPECT_TRUE(menu->actions()[0]->objectName().endsWith(QStringLiteral("Title")));
    EXPECT_EQ(menu->actions()[0]->text(), menu->title());
  }
  form->SymmetryMenu->actions()[1]->trigger();  // after the title: Find All
  EXPECT_EQ(Landmark(type, "Go r").symmetryPair, &Landmark(type, "Go l"));
  EXPECT_EQ(Landmark(type, "Go l").symmetryPair, &Landmark(type, "Go r"));
  EXPECT_EQ(Landmark(type, "Me").symmetryPair, nullptr);

  Choose("Me");
  Pick(form->SymmetryCB, "Go l");
  EXPECT_EQ(Landmark(type, "Me").symmetryPair, &Landmark(type, "Go l"));
  EXPECT_EQ(Landmark(type, "Go l").symmetryPair, &Landmark(type, "Me"));
  Pick(form->SymmetryCB, "<none>");
  EXPECT_EQ(Landmark(type, "Me").symmetryPair, nullptr);
  EXPECT_EQ(Landmark(type, "Go l").symmetryPair, nullptr);
}

TEST_F(DigPointsFormTest, DistributeSpacesAWalkSeries)
{
  for (const char* name : {"W 1", "W 2", "W 3", "Lone"}) {
    AddLandmark(type, name, 0, 0);
    Landmark(type, name).SetKind(dk_WalkPercent);
  }
  Open();
  // option is the index of the menu command, and percents holds the expected positions of W 1, W 2
  // and W 3 in that order.
  struct Case {
    int option;
    double percents[3];
  };
  // The options differ in which ends of the path are used. For three points, both ends give steps
  // of 100 / 2, one end gives steps of 100 / 3 with the start or the finish left free, and neither
  // end gives steps of 100 / 4.
  const Case cases[] = {{0, {0, 50, 100}},
                        {1, {100.0 / 3, 200.0 / 3, 100}},
                        {2, {0, 100.0 / 3, 200.0 / 3}},
                        {3, {25, 50, 75}}};
  // The middle point is chosen to show that the whole series is spaced, including the point before
  // the selected one.
  Choose("W 2");
  for (const Case& c : cases) {
    form->DistributeMenu->actions()[c.option]->trigger();
    // Percentages are stored tenfold too, so 50 is expected as 500 in aux1.
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(Landmark(type, "W " + std::to_string(k + 1)).aux1, c.percents[k] * 10, 1e-9)
          << c.option << ' ' << k;
  }
  // Lone shares its name stem with no other landmark, so there is nothing to space and its value
  // stays at 7.
  Choose("Lone");
  Landmark(type, "Lone").aux1 = 7;
  form->DistributeMenu->actions()[0]->trigger();
  EXPECT_EQ(Landmark(type, "Lone").aux1, 7);
}

TEST_F(DigPointsFormTest, LandmarksMadeInTheEditorSaveAndReload)
{
  AddLandmark(type, "S", 0, 0);
  Open();
  // S is given a kind and a value first, because the landmarks created next take both over from
  // it.
  Pick(form->DigKindCB, "Preset");
  Replace(form->DigAux[0], "4.5");
  // A name and a count of 12 create a numbered series from P 01 to P 12, and the first of them
  // becomes the current point.
  AnswerDialogs({TypeName("P", QString("12")), Answer("Yes")});
  form->ToolButtonNew->click();
  EXPECT_EQ(form->MainCB->currentText(), "P 01");
  Choose("P 03");
  AnswerDialogs({TypeName("Pogonion")});
  form->ToolButtonRename->click();
  Choose("P 12");
  AnswerDialogs({Answer("Yes"), Answer("Yes")});
  form->ToolButtonDeleteClick();
  QString refusal;
  Choose("S");
  // The name is already taken, so the rename ends in a message, whose text is recorded, and S
  // keeps its name.
  AnswerDialogs({TypeName("P 01"), Answer("Close", &refusal)});
  form->ToolButtonRename->click();
  EXPECT_EQ(refusal, "\"P 01\" : This name is already used");

  TempFolder work;
  std::unique_ptr<TXRayType> read = SavedAndReloaded(type, work.File("t.qxrx"));
  ASSERT_NE(read, nullptr);
  std::vector<std::string> names;
  for (const auto& e : read->DigPoints) names.push_back(e->name);
  // The order is that of creation: Pogonion keeps the place of P 03, and P 12 is absent because it
  // was deleted.
  EXPECT_EQ(names, (std::vector<std::string>{"S", "P 01", "P 02", "Pogonion", "P 04", "P 05",
                                             "P 06", "P 07", "P 08", "P 09", "P 10", "P 11"}));
  for (const char* name : {"S", "P 01", "Pogonion", "P 11"}) {
    TDigPoint& p = Landmark(*read, name);
    EXPECT_EQ(p.GetKind(), dk_Preset) << name;
    // The 4.5 typed for S is stored as 45, and each landmark checked here has that value after
    // reloading.
    EXPECT_DOUBLE_EQ(p.aux1, 45) << name;
  }
}

// Datasets keep the coordinates of every other landmark when one is deleted: open ones
// at once, and files by the names written with each landmark.
TEST_F(DigPointsFormTest, DeletingALandmarkKeepsDatasetsLoadable)
{
  TempFolder templates, work;
  const std::string savedPath = TemplatePath;
  // Templates are looked up in a temporary folder during this test. The old path was saved above
  // and returns at the end.
  TemplatePath = templates.Path().string();
  RegisterDatasetRecordKind();
  // Emptied so that a template loaded by an earlier test cannot be used in place of the one
  // written below.
  LoadedTypes().clear();
  {
    TXRayType made;
    // This template exists just to be written to disk. It is destroyed at the end of the block, so
    // the dataset below has to work with the copy read from the file.
    made.name = "Ceph";
    AddLandmark(made, "S", 0, 0);
    AddLandmark(made, "N", 0, 0);
    AddLandmark(made, "Me", 0, 0);
    ASSERT_NE(SavedAndReloaded(made, templates.File("ceph.qxrx")), nullptr);
  }

  TQXPatient patient;
  ASSERT_EQ(patient.LoadFromXMLFile(
                std::string(MORVANE_TEST_DATA) + "/ui/editors/dataset_by_position.xml", 1),
            0);
  auto& dataset = dynamic_cast<TXRay&>(*patient.Child(0));
  TXRayType& ceph = *dataset.xRType;
  ASSERT_EQ(ceph.DigPoints.size(), 3u);
  // Me is the third landmark here, index 2 with x = 50; this value is followed through the
  // deletion.
  ASSERT_DOUBLE_EQ(dataset.Points[2]->GetX(), 50);
  // The patient is written out while the template still has three landmarks, so this file is older
  // than the deletion that follows.
  std::string saved;
  TQXPatient::WriteXMLFileHead(saved, TTextEncoding::UTF8());
  patient.WriteXMLStream(saved, TTextEncoding::UTF8());
  TQXPatient::WriteXMLFileTail(saved, TTextEncoding::UTF8());
  const std::string file = work.File("patients.xml");
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before it is read back. Binary mode keeps line endings as they are.
  std::ofstream(file, std::ios::binary) << saved;

  ceph.OpenDefiningDlg(xrDigPoint);
  QPointer<TDigPointsForm> points = EditorWindow<TDigPointsForm>(ceph);
  ASSERT_NE(points, nullptr);
  points->MainCB->setCurrentText("N");
  QString warning, question;
  // Deleting a landmark that a dataset uses asks twice, and both questions are recorded.
  AnswerDialogs({Answer("Yes", &warning), Answer("Yes", &question)});
  points->ToolButtonDelete->click();
  EXPECT_EQ(warning, "Delete \"N\"?");
  EXPECT_EQ(question, "Delete \"N\"?");
  ASSERT_EQ(ceph.DigPoints.size(), 2u);
  ASSERT_EQ(dataset.Points.size(), 2u);
  // The open dataset loses its entry for N at once, so Me moves from index 2 to 1 with its
  // coordinates intact.
  EXPECT_DOUBLE_EQ(dataset.Points[1]->GetX(), 50);

  TQXPatient reloaded;
  // The file still lists S, N and Me, but the template now has two landmarks. Matching by name
  // drops N; matching by position would give Me the coordinates of N.
  ASSERT_EQ(reloaded.LoadFromXMLFile(file, 1), 0) << reloaded.LastReadError;
  auto& again = dynamic_cast<TXRay&>(*reloaded.Child(0));
  ASSERT_EQ(again.Points.size(), 2u);
  EXPECT_DOUBLE_EQ(again.Points[0]->GetX(), 10);
  EXPECT_DOUBLE_EQ(again.Points[1]->GetX(), 50);
  EXPECT_DOUBLE_EQ(again.Points[1]->GetY(), 60);

  // The editor closes before the list of loaded templates is emptied.
  points->close();
  FlushDeletes();
  LoadedTypes().clear();
  TemplatePath = savedPath;
}

TEST(PointKindSchematic, EachKindDrawsItsOwnPicture)
{
  TPointKindSchematic schematic;
  // With the animation off and the angle and size fixed, two pictures can differ through their
  // kind alone.
  schematic.SetAnimating(false);
  schematic.rotationAngle = 30;
  schematic.resize(160, 160);
  auto picture = [&](TDigPointKind kind) {
    schematic.SetKind(kind);
    return schematic.grab().toImage();
  };
  // Kinds without a picture of their own must equal this background exactly.
  const QImage background = picture(dk_None);
  EXPECT_EQ(picture(dk_Normal), background);
  EXPECT_EQ(picture(dk_Duplicate), background);
  // Compares a pixel near the top with one near the bottom of the same column in the 160 pixel
  // high picture.
  EXPECT_NE(background.pixelColor(80, 5), background.pixelColor(80, 155));  // the gradient

  const TDigPointKind drawn[] = {dk_Preset,          dk_Extreme,          dk_SelfExtreme,
                                 dk_LowestCurvature, dk_HighestCurvature, dk_Centered,
                                 dk_Intersection,    dk_WalkPercent,      dk_ObjExtreme,
                                 dk_ObjRandom,       dk_ObjAreaCentroid};
  std::vector<QImage> pictures;
  for (TDigPointKind kind : drawn) {
    pictures.push_back(picture(kind));
    EXPECT_NE(pictures.back(), background) << int(kind);
  }
  // Starting j after i compares each pair once, which makes 55 comparisons for the 11 kinds.
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j)
      EXPECT_NE(pictures[i], pictures[j]) << int(drawn[i]) << " vs " << int(drawn[j]);
  // Turning changes the picture.
  schematic.SetKind(dk_Extreme);
  schematic.rotationAngle = 120;
  // Index 1 is dk_Extreme in the list above, taken at 30 degrees, so reordering that list would
  // break this comparison.
  EXPECT_NE(schematic.grab().toImage(), pictures[1]);
}

TEST(PointKindSchematic, TurnsOnlyWhileAllowedAndAClickToggles)
{
  TPointKindSchematic schematic;
  bool active = true;
  // The widget asks this function on a tick whether it may turn. It captures the flag by
  // reference, so changing active takes effect at the next tick.
  schematic.turns = [&] { return active; };
  // The ticks are called directly, without waiting for a timer, so their number is exact: 45 ticks
  // of 2 degrees make 90.
  for (int i = 0; i < 45; ++i) schematic.Timer1Timer();
  EXPECT_DOUBLE_EQ(schematic.rotationAngle, 90);
  active = false;
  schematic.Timer1Timer();
  EXPECT_DOUBLE_EQ(schematic.rotationAngle, 90);
  active = true;
  // 135 more ticks add 270 degrees to the 90 already there, and the resulting 360 wraps to 0.
  for (int i = 0; i < 135; ++i) schematic.Timer1Timer();
  EXPECT_DOUBLE_EQ(schematic.rotationAngle, 0);  // 180 ticks make a full turn

  EXPECT_TRUE(schematic.Animating());
  QTest::mouseClick(&schematic, Qt::LeftButton);
  EXPECT_FALSE(schematic.Animating());
  QTest::mouseClick(&schematic, Qt::LeftButton);
  EXPECT_TRUE(schematic.Animating());
}

// The kind's picture in the editor: it shows the current landmark's kind, turns while its
// window is the template's active editor and stands at its angle otherwise; another
// template's editor keeps its own picture; a click stops and restarts the turning.
TEST_F(DigPointsFormTest, ThePictureTurnsOnlyWhileItsWindowIsActive)
{
  AddLandmark(type, "Me", 0, 0);
  Open();
  form->show();
  Choose("Me");
  // Normal has no picture of its own, so it supplies the background that Extreme must differ from.
  Pick(form->DigKindCB, "Normal");
  const QImage background = form->OpenGLPaintBox->grab().toImage();
  Pick(form->DigKindCB, "Extreme");
  EXPECT_EQ(form->OpenGLPaintBox->Kind(), dk_Extreme);
  EXPECT_NE(form->OpenGLPaintBox->grab().toImage(), background);

  const auto activate = [](QWidget* w) {
    w->activateWindow();
    return QTest::qWaitForWindowActive(w, 1000);
  };
  // A second template is needed because the rule under test concerns two editors of separate
  // templates, each with its own angle.
  TXRayType other;
  AddLandmark(other, "Go", 0, 0);
  other.OpenDefiningDlg(xrDigPoint);
  auto* second = EditorWindow<TDigPointsForm>(other);
  ASSERT_NE(second, nullptr);
  second->show();

  ASSERT_TRUE(activate(form));
  QTest::qWait(200);
  const double turned = form->OpenGLPaintBox->rotationAngle;
  EXPECT_GT(turned, 0);
  ASSERT_TRUE(activate(second));
  // Taken once the second window is active, since the first may still turn during the switch.
  const double stood = form->OpenGLPaintBox->rotationAngle;
  QTest::qWait(200);
  EXPECT_EQ(form->OpenGLPaintBox->rotationAngle, stood) << "stands while another window is active";
  EXPECT_GT(second->OpenGLPaintBox->rotationAngle, 0);
  // The second editor is closed and deleted while its template other is still in scope.
  second->close();
  FlushDeletes();

  ASSERT_TRUE(activate(form));
  QTest::qWait(100);
  EXPECT_GT(form->OpenGLPaintBox->rotationAngle, stood) << "goes on from where it stood";
  QTest::mouseClick(form->OpenGLPaintBox, Qt::LeftButton);
  // Read right after the click, with no event loop in between, so this is the angle at which the
  // picture has to stay.
  const double stopped = form->OpenGLPaintBox->rotationAngle;
  QTest::qWait(100);
  EXPECT_EQ(form->OpenGLPaintBox->rotationAngle, stopped) << "a click stops it";
  QTest::mouseClick(form->OpenGLPaintBox, Qt::LeftButton);
  QTest::qWait(100);
  EXPECT_GT(form->OpenGLPaintBox->rotationAngle, stopped);
}

}  // namespace
