/*
 * Drives the real main window: a menu action opens an editor form, EditorOf finds that form by its
 * template, and a point digitized on the template must then show up in the form's fields. The two
 * editors are opened one after the other on the same template, and theLastActiveDlg is switched
 * between them.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "app/commands/patient_open.h"
#include "app/state/open_patients.h"
#include "document/elements/template_editor.h"
#include "document/patient/patient.h"
#include "document/tracing/xray_type.h"
#include "main_window_fixture.h"
#include "ui/editors/points/der_points_form.h"
#include "ui/editors/variables/variables_form.h"

namespace {

// Searches every top-level widget, so the form need not be a child of the main window. Matching on
// theXRType skips forms that edit another template; null means no such form exists.
template <class T>
T* EditorOf(TXRayType& type)
{
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<T*>(w); form && form->theXRType == &type) return form;
  return nullptr;
}

// The Template menu opens the measurement and derived-point editors through the main
// window's tracing windows, and the template's digitizing reaches them.
TEST_F(MainWindowTest, TemplateMenuOpensTheVariablesAndDerivedPointsEditors)
{
  TOpenPatients& open = Form().OpenPatients();
  ASSERT_GE(NewPatientByCommand(open, "1", "Name 1"), 0);
  TQXPatient* patient = open.CurrentPatient;
  auto* type = static_cast<TXRayType*>(patient->AddChild(&NewRecord<TXRayType>));
  type->AddElement("V", xrVariable);
  type->AddElement("F", xrDerPoint);
  open.SetSelected(patient, type);
  open.SetCurrent(type);
  Form().UpdateActionsAndMenus();

  Form().Action(ActionId::ActionVariables)->trigger();
  auto* vars = EditorOf<TVariablesForm>(*type);
  ASSERT_NE(vars, nullptr);
  EXPECT_TRUE(vars->isVisible());
  EXPECT_TRUE(type->Digitizing);
  EXPECT_EQ(vars->MainCB->currentText(), "V");
  // Names the editor that is to take the next point.
  type->theLastActiveDlg = type->Editor(xrVariable);
  type->DigitizePoint(25, -7, 0, nullptr);
  EXPECT_EQ(vars->OffsetX->text(), "25");
  EXPECT_EQ(vars->OffsetY->text(), "-7");

  Form().Action(ActionId::ActionDerPoints)->trigger();
  auto* ders = EditorOf<TDerPointsForm>(*type);
  ASSERT_NE(ders, nullptr);
  EXPECT_TRUE(ders->isVisible());
  type->theLastActiveDlg = type->Editor(xrDerPoint);
  type->DigitizePoint(15, 20, 0, nullptr);
  // The derived-point fields show a tenth of the raw coordinates, 15 as 1.5 and 20 as 2, while the
  // variables form above shows them unscaled.
  EXPECT_EQ(ders->DerAux[0]->text(), "1.5");
  EXPECT_EQ(ders->DerAux[1]->text(), "2");
}

}  // namespace
