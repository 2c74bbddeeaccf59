#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

#include "app/commands/patient_open.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray_type.h"
#include "main_window_fixture.h"
#include "ui/editors/dig_points_form.h"
#include "ui/editors/dig_snakes_form.h"

namespace {

template <class T>
T* OpenEditor(TXRayType& type)
{
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* form = dynamic_cast<T*>(w); form && form->theXRType == &type) return form;
  return nullptr;
}

using MainFormTemplateEditorsTest = MainWindowTest;

// The Template menu opens the editors above the main window; a digitized position on the
// template reaches the curves editor; closing both ends digitizing.
TEST_F(MainFormTemplateEditorsTest, TemplateMenuOpensEditorsThatTakeDigitizedPositions)
{
  TOpenPatients& open = Form().OpenPatients();
  ASSERT_GE(NewPatientByCommand(open, "1", "Name 1"), 0);
  TQXPatient* patient = open.CurrentPatient;
  auto* type = static_cast<TXRayType*>(patient->AddChild(&NewRecord<TXRayType>));
  ASSERT_EQ(type->AddElement("Profile", xrDigSnake).returnType, rtOK);
  open.SetSelected(patient, type);
  open.SetCurrent(type);
  Form().UpdateActionsAndMenus();

  Form().Action("ActionSnakes")->trigger();
  QPointer<TDigSnakesForm> curves = OpenEditor<TDigSnakesForm>(*type);
  ASSERT_NE(curves, nullptr);
  EXPECT_EQ(curves->parentWidget(), &Form());
  EXPECT_TRUE(curves->isVisible());
  EXPECT_TRUE(type->Digitizing);
  curves->FormActivate();
  type->DigitizePoint(5, 6, 0, nullptr);
  auto& profile = dynamic_cast<TDigSnake&>(*type->DigSnakes[0]);
  ASSERT_EQ(profile.activePoints.size(), 1u);
  EXPECT_DOUBLE_EQ(profile.activePoints[0]->GetY(), 6);

  Form().Action("ActionDigPoints")->trigger();
  QPointer<TDigPointsForm> points = OpenEditor<TDigPointsForm>(*type);
  ASSERT_NE(points, nullptr);
  curves->close();
  EXPECT_TRUE(type->Digitizing);  // the points editor is still open
  points->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(type->Digitizing);
  EXPECT_TRUE(curves.isNull());
  EXPECT_TRUE(points.isNull());
}

}  // namespace
