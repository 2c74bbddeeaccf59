#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <memory>

#include <gtest/gtest.h>

#include "app/state/open_patients.h"
#include "document/elements/tracing_windows.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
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

  QAction* align = Form().Action("ActionAlignTracing");
  ASSERT_TRUE(align->isEnabled());
  align->trigger();
  ASSERT_TRUE(dataset->Aligning);
  auto* window = Form().findChild<TAlignTracingDlg*>("AlignTracingDlg");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->findChild<QPushButton*>("AutoRefineBut")->isEnabled())
      << "the patient has a selected image";

  TracingWindows().AlignTracingWindowPoint(*dataset, 10, 20, 0);
  EXPECT_EQ(window->stateFlag, 1) << "the first mark is taken";

  window->findChild<QPushButton*>("CloseBut")->click();
  EXPECT_FALSE(dataset->Aligning);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Form().findChild<TAlignTracingDlg*>("AlignTracingDlg"), nullptr);
}

}  // namespace
