// The superimposition list on the 3D page: the entry under the cursor of the open list is
// drawn highlighted on the current dataset, and closing the list redraws without it.

#include <QAbstractItemView>
#include <QComboBox>

#include "document/analysis/xr_supimp.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "view3d_window_fixture.h"

namespace {

// Emits the list's highlighted signal and compares counts of near-aqua pixels before, during and
// after the preview to tell whether the superimposition was drawn highlighted. Each check is
// relative to a baseline frame, so aqua already in the scene doesn't matter.
int AquaPixels(const QImage& frame)
{
  int n = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const QRgb c = frame.pixel(x, y);
      // The comparison adds 0 or 1: (0, 255, 255) counts, while white fails on its red of 255.
      n += qRed(c) < 90 && qGreen(c) > 170 && qBlue(c) > 170;
    }
  return n;
}

class SupimpPreviewWindow : public View3DWindow {};

TEST_F(SupimpPreviewWindow, TheHighlightedSuperimpositionIsDrawnOnTheCurrentDataset)
{
  TXRayType type;
  ASSERT_TRUE(type.ReadFromFile(MORVANE_TEST_DATA "/document/tracing/every_kind_template.qxrx"));
  TOpenPatients& open = Form().OpenPatients();
  ASSERT_GE(NewPatientByCommand(open, "1", "Name 1"), 0);
  auto* d = static_cast<TXRay*>(open.CurrentPatient->AddChild(&NewRecord<TXRay>));
  // The record points at the local type, so the loop at the end removes the patients while type
  // still exists.
  d->xRType = &type;
  d->InitializeType();
  d->Initialize();
  d->Points.at(0)->SetXYZ(-100, 0, 0);
  d->Points.at(1)->SetXYZ(100, 0, 0);
  open.SetSelected(open.CurrentPatient, d);
  open.SetCurrent(d);
  Form().UpdateActionsAndMenus();
  Show3DPage();
  QComboBox& list = *Form().SupimpCB;
  ASSERT_GE(list.count(), 1);

  // Taken before the popup opens, as both later counts are measured against it.
  const int plain = AquaPixels(Frame());
  list.showPopup();
  QAbstractItemView* view = list.view();
  Q_EMIT list.highlighted(0);
  const int previewed = AquaPixels(View().PresentedFrame());
  // With 5 aqua pixels in the plain frame, the preview needs at least 26.
  EXPECT_GT(previewed, plain + 20) << "the superimposition's points drawn highlighted";
  EXPECT_EQ(PreviewSupimp, nullptr) << "only for that redraw";
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_LE(AquaPixels(View().PresentedFrame()), plain + 2) << "the close-up redraws without it";

  // With the patient hidden nothing is drawn.
  open.CurrentPatient->Visible = false;
  // A fresh baseline, since hiding the patient may change the count.
  const int hidden = AquaPixels(Frame());
  Q_EMIT list.highlighted(0);
  EXPECT_EQ(AquaPixels(View().PresentedFrame()), hidden);
  while (open.Slot(0)) open.RemovePatient(open.Slot(0));
}

}  // namespace
