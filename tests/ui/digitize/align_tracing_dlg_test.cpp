#include "ui/digitize/align_tracing_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "digitize_fixture.h"
#include "document/analysis/xr_orient.h"
#include "document/elements/movement.h"
#include "document/measure/drawing.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "support/help_and_f1.h"

namespace {

// A patient with a 300 x 300 image (one pixel a data unit, placed at the origin) and a
// dataset of a template with the landmarks A, B and C; the image is selected.
class AlignTracingTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    type = std::make_unique<TXRayType>();
    type->name = "Triangle";
    for (const char* name : {"A", "B", "C"}) type->AddElement(name, xrDigPoint);
    type->RebuildWorkingCopies();
    auto own = std::make_unique<TXRay>();
    own->xRType = type.get();
    own->InitializeType();
    const double at[3][2] = {{50, 60}, {170, 80}, {100, 190}};
    for (size_t i = 0; i < 3; ++i) own->Points[i]->SetXYZ(at[i][0], at[i][1], 0);
    dataset = own.get();
    patient.InsertChildLastPos(std::move(own));
    auto picture = std::make_unique<TRawImage>();
    picture->RI_bitmap = Bitmap(300, 300, 0xFFFFFFFFu);
    picture->theMatrix = MatrixIdentity4x4D();
    image = picture.get();
    patient.InsertChildLastPos(std::move(picture));
    patient.SelectedChild = image;
    dataset->Aligning = true;
    TAlignMoves moves;
    moves.doTheMovement = [](TMovement& m, TRadChild& child) { m.RedoAndKeep(child); };
    moves.keepTheMovement = [](TMovement& m, TRadChild& child) { m.Keep(child); };
    window = CreateForm<TAlignTracingDlg>(*dataset, moves, nullptr);
    window->show();
  }
  void TearDown() override
  {
    dataset->Aligning = false;
    delete window;
  }

  void Choose(const char* combo, const char* text)
  {
    auto* box = window->findChild<QComboBox*>(combo);
    box->setCurrentIndex(box->findText(text));
  }

  // Where the image shows a dataset position: the image content is the tracing turned by
  // 35 degrees about the origin, scaled by 1.25 and shifted by (40, -15).
  static std::array<double, 2> Shown(double x, double y)
  {
    const double t = 35 * std::numbers::pi / 180, s = 1.25;
    return {s * (x * std::cos(t) - y * std::sin(t)) + 40,
            s * (x * std::sin(t) + y * std::cos(t)) - 15};
  }

  void Pick(double x, double y)
  {
    const auto at = Shown(x, y);
    window->AddPoint(at[0], at[1], 0);
  }

  std::array<double, 2> World(const std::array<double, 2>& pixel) const
  {
    const vectord3 w = MatrixTransformPoint3D({pixel[0], pixel[1], 0}, image->theMatrix);
    return {w[0], w[1]};
  }

  TQXPatient patient;
  std::unique_ptr<TXRayType> type;
  TXRay* dataset = nullptr;
  TRawImage* image = nullptr;
  TAlignTracingDlg* window = nullptr;
};

TEST_F(AlignTracingTest, TheImageIsScaledTurnedAndMovedOntoTheTracing)
{
  EXPECT_TRUE(window->findChild<QComboBox*>("CBPoints")->isEnabled());
  EXPECT_FALSE(window->findChild<QComboBox*>("CBPoints2")->isEnabled());
  Choose("CBPoints", "A");
  Choose("CBPoints2", "C");
  Pick(50, 60);
  EXPECT_EQ(window->stateFlag, 1);
  EXPECT_TRUE(window->findChild<QComboBox*>("CBPoints2")->isEnabled());
  Pick(100, 190);
  EXPECT_EQ(window->stateFlag, 0);

  // Every spot of the picture now lies on the tracing point it shows.
  for (auto [x, y] : {std::pair{50.0, 60.0}, std::pair{170.0, 80.0}, std::pair{100.0, 190.0}}) {
    const auto w = World(Shown(x, y));
    EXPECT_NEAR(w[0], x, 1e-6);
    EXPECT_NEAR(w[1], y, 1e-6);
  }
  EXPECT_DOUBLE_EQ(dataset->Points[0]->GetX(), 50) << "the dataset stays";
  EXPECT_EQ(image->TotalUndo.size(), 3u) << "scale, shift and turn of the image can be undone";
  EXPECT_TRUE(image->DirtyLink);
}

TEST_F(AlignTracingTest, TheDatasetCanBeMovedInsteadWithoutUndo)
{
  Choose("ResizeCB", "None");
  Choose("TranslateCB", "Dataset");
  Choose("RotateCB", "Dataset");
  Choose("CBPoints", "B");
  Choose("CBPoints2", "A");
  Pick(170, 80);
  Pick(50, 60);
  // Not scaled: B lands on its picture exactly, the others on the line of the picture's
  // turn, at their unscaled distance from B.
  const auto b = Shown(170, 80);
  EXPECT_NEAR(dataset->Points[1]->GetX(), b[0], 1e-6);
  EXPECT_NEAR(dataset->Points[1]->GetY(), b[1], 1e-6);
  const auto a = Shown(50, 60);
  const double along = std::hypot(a[0] - b[0], a[1] - b[1]);
  const double unscaled = std::hypot(170 - 50, 80 - 60);
  EXPECT_NEAR(dataset->Points[0]->GetX(), b[0] + (a[0] - b[0]) * unscaled / along, 1e-6);
  EXPECT_NEAR(dataset->Points[0]->GetY(), b[1] + (a[1] - b[1]) * unscaled / along, 1e-6);
  EXPECT_TRUE(dataset->TotalUndo.empty());
  EXPECT_TRUE(image->TotalUndo.empty());
  EXPECT_TRUE(MatrixIsIdentity4x4D(image->theMatrix));
}

TEST_F(AlignTracingTest, HelpButtonAndF1OpenTheWindowsTopic)
{
  auto* help = window->findChild<QPushButton*>("HelpBut");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(TopicsOfHelpAndF1(*window, help), (std::vector<int32_t>{106, 106}));
}

TEST_F(AlignTracingTest, RefusalsMoveNothing)
{
  struct TCase {
    const char* first;
    const char* second;
    std::array<double, 2> pick1, pick2;
    const char* message;
  };
  const TCase cases[] = {
      {"A", "A", {50, 60}, {170, 80}, "You selected to mark the same point twice"},
      {"A", "B", {50, 60}, {50, 60}, "Cannot align. Invalid point distance."},
  };
  for (const TCase& c : cases) {
    Choose("CBPoints", c.first);
    Choose("CBPoints2", c.second);
    QString shown;
    AnswerNextMessage(shown, "Close");
    Pick(c.pick1[0], c.pick1[1]);
    Pick(c.pick2[0], c.pick2[1]);
    EXPECT_TRUE(shown.contains(c.message)) << shown.toStdString();
    EXPECT_EQ(window->stateFlag, 0);
    EXPECT_TRUE(image->TotalUndo.empty());
    EXPECT_TRUE(MatrixIsIdentity4x4D(image->theMatrix));
  }
}

// An alignment orientation presets the two point lists and the hot zone; a hot zone typed
// by hand is rounded to whole millimetres, and one that is no positive number becomes 5.
TEST_F(AlignTracingTest, OrientationsPresetThePicksAndTheHotZoneIsWholeMillimetres)
{
  const auto addOrient = [&](const char* name, const char* first, const char* second,
                             double hotZone) {
    type->AddElement(name, xrOrient);
    auto* o = dynamic_cast<TXROrient*>(type->FindElement(name, xrOrient));
    o->SetKind(5);
    if (first) o->points[0] = type->FindElement(first, xrDigPoint);
    if (second) o->points[1] = type->FindElement(second, xrDigPoint);
    o->aux2 = hotZone;
  };
  addOrient("Preset", "B", "C", 2.6);
  addOrient("Unset", nullptr, nullptr, 7.2);
  window->hide();
  window->show();
  const auto combo = [&](const char* name) { return window->findChild<QComboBox*>(name); };
  auto* hot = window->findChild<QLineEdit*>("HotEd");
  ASSERT_EQ(combo("CBOrients")->currentText(), QStringLiteral("Preset"));
  EXPECT_EQ(combo("CBPoints")->currentText(), QStringLiteral("B"));
  EXPECT_EQ(combo("CBPoints2")->currentText(), QStringLiteral("C"));
  EXPECT_EQ(hot->text(), QStringLiteral("3"));

  Choose("CBOrients", "Unset");
  EXPECT_EQ(combo("CBPoints")->currentText(), QStringLiteral("B")) << "unset references keep";
  EXPECT_EQ(combo("CBPoints2")->currentText(), QStringLiteral("C"));
  EXPECT_EQ(hot->text(), QStringLiteral("7"));

  const std::pair<const char*, const char*> typed[] = {
      {"2.6", "3"}, {"12", "12"}, {"0.4", "5"}, {"-3", "5"}, {"wide", "5"}};
  for (auto [text, shown] : typed) {
    hot->setText(QString::fromLatin1(text));
    QTest::keyClick(hot, Qt::Key_Return);
    EXPECT_EQ(hot->text(), QString::fromLatin1(shown)) << text;
  }
}

// A tracing of twelve rim points on a circle of radius 50 about (100, 100), joined by the
// polygon drawing "Rim", over an image of a disc whose rim (radius 58 about (110, 106))
// brightens over 8 pixels: the image shows the tracing scaled and shifted.
class AutoRefineTest : public AlignTracingTest {
protected:
  void SetUp() override
  {
    AlignTracingTest::SetUp();
    delete window;
    patient.SelectedChild = nullptr;
    rimType = std::make_unique<TXRayType>();
    rimType->name = "Rim";
    for (int i = 0; i < 12; ++i) rimType->AddElement("R" + std::to_string(i), xrDigPoint);
    rimType->RebuildWorkingCopies();
    rimType->AddElement("Rim", xrDrawing);
    auto* rim = dynamic_cast<TXRGraphic*>(rimType->FindElement("Rim", xrDrawing));
    rim->SetGraphicKind(gk_Polygon);
    for (int i = 0; i < 12; ++i) rim->points.push_back(rimType->DigPointAt(i));
    auto own = std::make_unique<TXRay>();
    own->xRType = rimType.get();
    own->InitializeType();
    for (int i = 0; i < 12; ++i) {
      const double a = 2 * std::numbers::pi * i / 12;
      own->Points[i]->SetXYZ(100 + 50 * std::cos(a), 100 + 50 * std::sin(a), 0);
    }
    dataset = own.get();
    patient.InsertChildLastPos(std::move(own));
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x) {
        const double t = std::clamp((std::hypot(x - 110.0, y - 106.0) - 54) / 8, 0.0, 1.0);
        const auto grey = static_cast<uint32_t>(std::lround(255 * t));
        image->RI_bitmap.SetPixel(x, y, 0xFF000000u | grey << 16 | grey << 8 | grey);
      }
    patient.SelectedChild = image;
    dataset->Aligning = true;
    TAlignMoves moves;
    moves.doTheMovement = [](TMovement& m, TRadChild& child) { m.RedoAndKeep(child); };
    moves.keepTheMovement = [](TMovement& m, TRadChild& child) { m.Keep(child); };
    window = CreateForm<TAlignTracingDlg>(*dataset, moves, nullptr);
    window->show();
  }

  void Click(const char* button) { window->findChild<QPushButton*>(button)->click(); }

  std::unique_ptr<TXRayType> rimType;
};

TEST_F(AutoRefineTest, AutoRefinePlacesTheImageSoThatItsEdgesMeetTheDrawing)
{
  ASSERT_TRUE(window->findChild<QPushButton*>("AutoRefineBut")->isEnabled());
  Choose("CBDrawings", "Rim");
  Click("AutoRefineBut");
  const auto centre = World({110, 106});
  EXPECT_NEAR(centre[0], 100, 2);
  EXPECT_NEAR(centre[1], 100, 2);
  const auto rimPoint = World({168, 106});
  EXPECT_NEAR(std::hypot(rimPoint[0] - centre[0], rimPoint[1] - centre[1]), 50, 2);
  EXPECT_FALSE(image->TotalUndo.empty());
}

TEST_F(AutoRefineTest, AdjustPointsMovesTheDrawingsPointsOntoTheEdgesAsOneUndoStep)
{
  Choose("CBDrawingsAdjust", "Rim");
  Click("AdjustPointsBut");
  int onRim = 0;
  for (const auto& p : dataset->Points)
    if (std::abs(std::hypot(p->GetX() - 110, p->GetY() - 106) - 58) < 2.5) ++onRim;
  EXPECT_GE(onRim, 10) << "points whose edge lies within the hot zone";
  ASSERT_EQ(dataset->TotalUndo.size(), 1u);
  dataset->TotalUndo.back()->Undo(*dataset);
  EXPECT_NEAR(dataset->Points[0]->GetX(), 150, 1e-9);
  EXPECT_TRUE(MatrixIsIdentity4x4D(image->theMatrix)) << "the image stays";
}

TEST_F(AutoRefineTest, RefusesAMissingDrawing)
{
  rimType->DeleteElement("Rim", rimType->Xgraphics);
  QString shown;
  AnswerNextMessage(shown, "Close");
  Click("AutoRefineBut");
  EXPECT_TRUE(shown.contains("Cannot refine. Graphic not valid.")) << shown.toStdString();
  EXPECT_TRUE(MatrixIsIdentity4x4D(image->theMatrix));
}

}  // namespace
