#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <memory>

#include <gtest/gtest.h>

#include "app/display2d/display_2d.h"
#include "app/state/open_patients.h"
#include "document/elements/tracing_windows.h"
#include "document/measure/drawing.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "image/record/raw_image.h"
#include "main_window_fixture.h"
#include "math/geometry/matrix_ops.h"
#include "ui/digitize/align_tracing_dlg.h"

namespace {

using MainFormAlignment = MainWindowTest;

// "Align Dataset..." opens the dataset's own alignment window; a pick while aligning goes
// to it, and closing the window ends the alignment.
TEST_F(MainFormAlignment, AlignDatasetOpensTheDatasetsWindowAndClosingItEndsAligning)
{
  auto patient = std::make_unique<TQXPatient>();
  TQXPatient* p = patient.get();
  auto image = std::make_unique<TRawImage>();
  image->RI_bitmap = Bitmap(40, 40, 0xFFFFFFFFu);
  image->theMatrix = MatrixIdentity4x4D();
  TRawImage* picture = image.get();
  p->InsertChildLastPos(std::move(image));
  auto own = std::make_unique<TXRay>();
  TXRay* dataset = own.get();
  p->InsertChildLastPos(std::move(own));
  Form().OpenPatients().PlacePatient(0, patient);
  Form().OpenPatients().SetSelected(p, picture);
  Form().OpenPatients().CurrentRadiograph = dataset;
  Form().UpdateActionsAndMenus();

  QAction* align = Form().Action(ActionId::ActionAlignTracing);
  ASSERT_TRUE(align->isEnabled());
  align->trigger();
  ASSERT_TRUE(dataset->Aligning);
  auto* window = Form().findChild<TAlignTracingDlg*>("AlignTracingDlg");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->findChild<QPushButton*>("AutoRefineBut")->isEnabled())
      << "the patient has a selected image";

  TracingAlignment().AlignTracingWindowPoint(*dataset, 10, 20, 0);
  EXPECT_EQ(window->stateFlag, 1) << "the first mark is taken";

  window->findChild<QPushButton*>("CloseBut")->click();
  EXPECT_FALSE(dataset->Aligning);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Form().findChild<TAlignTracingDlg*>("AlignTracingDlg"), nullptr);
}

// A dataset whose template joins its four landmarks, the corners of a square, by the
// polygon "Outline", over a white image; the image is selected.
class SearchSegmentsTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    type = std::make_unique<TXRayType>();
    type->name = "Square";
    for (const char* name : {"A", "B", "C", "D"}) type->AddElement(name, xrDigPoint);
    type->RebuildWorkingCopies();
    type->AddElement("Outline", xrDrawing);
    auto* outline = dynamic_cast<TXRGraphic*>(type->FindElement("Outline", xrDrawing));
    outline->SetGraphicKind(gk_Polygon);
    for (int i = 0; i < 4; ++i) outline->points.push_back(type->DigPointAt(i));

    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* p = patient.get();
    auto image = std::make_unique<TRawImage>();
    image->RI_bitmap = Bitmap(160, 160, 0xFFFFFFFFu);
    image->theMatrix = MatrixIdentity4x4D();
    TRawImage* picture = image.get();
    p->InsertChildLastPos(std::move(image));
    auto own = std::make_unique<TXRay>();
    own->xRType = type.get();
    own->InitializeType();
    const double corners[4][2] = {{40, 40}, {120, 40}, {120, 120}, {40, 120}};
    for (int i = 0; i < 4; ++i) own->Points[i]->SetXYZ(corners[i][0], corners[i][1], 0);
    dataset = own.get();
    p->InsertChildLastPos(std::move(own));
    Form().OpenPatients().PlacePatient(0, patient);
    Form().OpenPatients().SetSelected(p, picture);
    Form().OpenPatients().CurrentRadiograph = dataset;
    Form().UpdateActionsAndMenus();
  }

  bool RedAt(const QImage& shot, double x, double y)
  {
    const TFloatPoint at = Form().Display2D->Mapping().DataToDevice(x, y);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const QColor c = shot.pixelColor(int(at.x) + dx, int(at.y) + dy);
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
      }
    return false;
  }
  QImage Shot() { return Form().Display2D->PaintBox()->grab().toImage(); }

  std::unique_ptr<TXRayType> type;  // outlives the patient
  TXRay* dataset = nullptr;
};

// Auto Refine with a hot zone of 5 mm (50 units) and one round searches each corner along
// the diagonal through it, 50 units each way (35.36 along each axis, rounded): the
// segments stay on the display, red, through the fit's redraws until the next one.
TEST_F(SearchSegmentsTest, AutoRefineShowsEachSearchSegmentInRedUntilTheNextRedraw)
{
  Form().Display2D->ZoomCenterInDisplay(2000, 80, 80);
  ASSERT_FALSE(RedAt(Shot(), 20, 20));
  Form().Action(ActionId::ActionAlignTracing)->trigger();
  auto* window = Form().findChild<TAlignTracingDlg*>("AlignTracingDlg");
  ASSERT_NE(window, nullptr);
  auto* drawings = window->findChild<QComboBox*>("CBDrawings");
  drawings->setCurrentIndex(drawings->findText("Outline"));
  window->findChild<QSpinBox*>("RepeatEd")->setValue(0);
  window->findChild<QPushButton*>("AutoRefineBut")->click();

  // Each segment crosses its corner at right angles to the line joining the corner's
  // neighbours, from 50 units outside the square to 50 units inside.
  const std::vector<TSearchSegment>& segments = Form().Display2D->SearchSegments();
  const double expected[4][4] = {
      {5, 5, 75, 75}, {155, 5, 85, 75}, {155, 155, 85, 85}, {5, 155, 75, 85}};
  ASSERT_EQ(segments.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(segments[i].p0.x, expected[i][0]) << i;
    EXPECT_EQ(segments[i].p0.y, expected[i][1]) << i;
    EXPECT_EQ(segments[i].p1.x, expected[i][2]) << i;
    EXPECT_EQ(segments[i].p1.y, expected[i][3]) << i;
  }
  const QImage shot = Shot();
  EXPECT_TRUE(RedAt(shot, 20, 20));
  EXPECT_TRUE(RedAt(shot, 65, 65));
  EXPECT_FALSE(RedAt(shot, 20, 60)) << "only along the segment";

  Form().DrawDisplay();
  EXPECT_TRUE(Form().Display2D->SearchSegments().empty());
  EXPECT_FALSE(RedAt(Shot(), 20, 20));
  window->findChild<QPushButton*>("CloseBut")->click();
}

}  // namespace
