/*
 * Edits a template through the derived point and variable windows, saves it to a temporary file
 * and measures a dataset with the copy read back. The fixture supplies points A, B and C, and the
 * windows add and delete elements on the template it owns. SaveAndReload then moves that template
 * away, so all editing has to come before it. The later checks reach the elements through the
 * returned patient, which the test keeps until its end.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

#include "document/derived/der_point.h"
#include "document/elements/value_text.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/patient_template_file.h"
#include "document/tracing/xray.h"
#include "support/temp_folder.h"
#include "ui/editors/points/der_points_form.h"
#include "ui/editors/support/editor_fixture.h"
#include "ui/editors/support/editor_test_support.h"
#include "ui/editors/variables/norm_grid.h"
#include "ui/editors/variables/variables_form.h"

namespace {

constexpr double kDaysPerYear = 365.2425;

// A template edited through its windows, kept as a template file and read back, then
// used to measure a dataset.
class EditorFiles : public EditorFixture {
protected:
  EditorFiles() : savedFormat(ValueFormatSettings)
  {
    // The settings are global: a value left by another test would decide how 12.34 is read and 2.5
    // is written. The destructor puts the saved settings back.
    ValueFormatSettings = TFormatSettings{};
    AddPoint("A", 0, 0);
    AddPoint("B", 600, 0);
    AddPoint("C", 600, 400);
  }
  ~EditorFiles() override { ValueFormatSettings = savedFormat; }

  static void Delete(TTemplateForm* form, const QString& name)
  {
    // The name must be in the combo: findText gives -1 for an unknown one, which clears the
    // selection.
    form->MainCB->setCurrentIndex(form->MainCB->findText(name));
    AnswerDialogs({Answer("Yes")});
    form->ToolButtonDelete->click();
  }

  // Saves the template as a template file and reads it back.
  std::unique_ptr<TQXPatient> SaveAndReload()
  {
    TQXPatient keeper;
    keeper.isTemplate = true;
    keeper.SetName("Ceph");
    // The fixture's template is moved out here, so AddPoint and Open must not be called
    // afterwards.
    keeper.InsertChildLastPos(std::move(type));
    keeper.CurrentRad = keeper.Child(0);
    EXPECT_EQ(SavePatientTemplateXml(keeper, folder.File("ceph.qxrx")), 0);
    auto loaded = std::make_unique<TQXPatient>();
    EXPECT_EQ(LoadPatientTemplateXml(*loaded, folder.File("ceph.qxrx")), 0);
    return loaded;
  }

  TFormatSettings savedFormat;
  TempFolder folder;
};

TEST_F(EditorFiles, EditedDefinitionsSaveReloadAndMeasure)
{
  auto* ders = Open<TDerPointsForm>(xrDerPoint);
  NewThroughWindow(ders, "Temp");
  NewThroughWindow(ders, "M");
  Choose(ders->DerKindCB, "Midpoint");
  Choose(ders->DerCB[0], "A");
  Choose(ders->DerCB[1], "B");
  NewThroughWindow(ders, "E");
  Choose(ders->DerKindCB, "Extension");
  Choose(ders->DerCB[0], "A");
  Choose(ders->DerCB[1], "B");
  Choose(ders->DerCB[2], "C");
  ders->DerAux[0]->setText("12.34");
  // Temp and Gone exist only to be deleted, so two of three derived points and one of two
  // variables should reach the file.
  Delete(ders, "Temp");

  auto* vars = Open<TVariablesForm>(xrVariable);
  NewThroughWindow(vars, "Gone");
  NewThroughWindow(vars, "MC");
  Choose(vars->VarKindCB, "Distance1");
  Choose(vars->VarCB[0], "M");
  Choose(vars->VarCB[1], "C");
  vars->GridFemale->PasteText("0 10 40 4\n10 20 45 2\n");
  vars->GridMale->PasteText("0 99 60 5\n");
  // Column 2 is the mean: the pasted male norm 60 +- 5 becomes 61.5 +- 5.
  vars->GridMale->StringGrid->item(0, 2)->setText("61.5");
  Delete(vars, "Gone");

  auto loaded = SaveAndReload();
  auto* t = dynamic_cast<TXRayType*>(loaded->SelectedChild);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->DerPoints.size(), 2u);
  ASSERT_EQ(t->Variables.size(), 1u);
  EXPECT_EQ(t->FindElement("Temp", xrDerPoint), nullptr);
  auto* m = static_cast<TDerPoint*>(t->FindElement("M", xrDerPoint));
  auto* e = static_cast<TDerPoint*>(t->FindElement("E", xrDerPoint));
  EXPECT_EQ(m->GetKind(), ek_Midpoint);
  // Comparing pointers shows that the reference resolves to the reloaded template's own B, not
  // merely to an equal name.
  EXPECT_EQ(m->points[1], t->FindElement("B", xrDigPoint));
  EXPECT_EQ(e->GetKind(), ek_Extension);
  // The window took 12.34 and the element holds ten times that, the same ratio as 500 units to 50
  // mm below.
  EXPECT_DOUBLE_EQ(e->aux1, 123.4);
  auto* mc = static_cast<TXRVariable*>(t->FindElement("MC", xrVariable));
  EXPECT_EQ(mc->points[0], m);
  EXPECT_EQ(mc->points[1], t->FindElement("C", xrDigPoint));
  ASSERT_EQ(mc->femaleNormals.size(), 2u);
  EXPECT_EQ(mc->femaleNormals[1]->Mean, 45);
  ASSERT_EQ(mc->maleNormals.size(), 1u);
  EXPECT_EQ(mc->maleNormals[0]->Mean, 61.5);

  // A dataset: A (0, 0) and B (600, 0) put M at (300, 0); C at (600, 400) is 500 units,
  // 50 mm, from it. A girl of 15 is compared with the norm 45 +- 2: z = 2.5, class 2.
  TQXPatient girl;
  girl.Sex = true;
  girl.DateOfBirth = 0;
  TXRay d;
  d.xRType = t;
  d.InitializeType();
  d.parent = &girl;
  // Dates count days and the birth date is 0, so this date is also the age, inside the female norm
  // for 10 to 20.
  d.DateTaken = 15 * kDaysPerYear;
  d.Points[0]->SetXYZ(0, 0, 0);
  d.Points[1]->SetXYZ(600, 0, 0);
  d.Points[2]->SetXYZ(600, 400, 0);
  d.TransferTo();
  mc->calcValue(&d);
  EXPECT_EQ(mc->GetValue(), "50");
  EXPECT_EQ(mc->zDeviateFloatStr(&d), "2.5");
  EXPECT_EQ(mc->zDeviate(&d), 2);
  girl.Sex = false;
  // The same value against the male norm: (50 - 61.5) / 5 = -2.3.
  EXPECT_EQ(mc->zDeviateFloatStr(&d), "-2.3");
}

}  // namespace
