/*
 * Exercises the commands that pick a coordinate source and that project or relocate points, along
 * with the message each shows when it cannot go on. The fixture builds a template of two points, a
 * protocol over both, and a dataset in which only the first point has coordinates. A message
 * appears inside the command call, so its answer is queued beforehand and its text is checked
 * afterwards.
 */
#include "ui/digitize/reference_commands.h"

#include <memory>

#include <gtest/gtest.h>

#include "digitize_fixture.h"
#include "document/elements/area_protocol.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"

namespace {

class ReferenceCommandsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    type = std::make_unique<TXRayType>();
    type->name = "Two";
    for (const char* name : {"A", "B"}) type->AddElement(name, xrDigPoint);
    type->RebuildWorkingCopies();
    type->AddElement("Steps", xrProtocol);
    protocol = dynamic_cast<TXRProtocol*>(type->FindElement("Steps", xrProtocol));
    protocol->points = {type->DigPointAt(0), type->DigPointAt(1)};
    dataset = std::make_unique<TXRay>();
    dataset->xRType = type.get();
    dataset->InitializeType();
    // B is left without coordinates, and A's z of 9 lies off the z = 0 image plane, so that a
    // projection has something to change.
    dataset->Points[0]->SetXYZ(3, 4, 9);
  }

  // Declared before the dataset, which points to it: members are destroyed in reverse order, so
  // the dataset goes first.
  std::unique_ptr<TXRayType> type;
  TXRProtocol* protocol = nullptr;
  std::unique_ptr<TXRay> dataset;
};

TEST_F(ReferenceCommandsTest, GetAsksForTheTemplateWithoutAnotherDataset)
{
  TRadiograph* source = dataset.get();
  for (const char* answer : {"No", "Yes"}) {
    QString shown;
    AnswerNextMessage(shown, answer);
    // The dataset given as its own reference counts as none. The source goes in non-null, so null
    // after "No" shows that the command cleared it.
    EXPECT_EQ(ChooseCoordinateSource(nullptr, *dataset, dataset.get(), source),
              QString(answer) == "Yes");
    EXPECT_TRUE(shown.contains("No Reference Dataset")) << shown.toStdString();
    EXPECT_EQ(source, nullptr) << "the template";
  }
  TXRay other;
  EXPECT_TRUE(ChooseCoordinateSource(nullptr, *dataset, &other, source));
  EXPECT_EQ(source, &other);
}

TEST_F(ReferenceCommandsTest, ProjectionAndRelocationNameTheObjectTheyNeed)
{
  struct TCase {
    bool relocate;
    TRadChild* reference;
    const char* title;
    const char* text;
  };
  TXRay notAnObject;
  TMeshSurface emptyMesh;
  for (const TCase& c :
       {TCase{false, &notAnObject, "Cannot project points",
              "Set a mesh, volume or image as the Reference Object"},
        TCase{false, &emptyMesh, "Cannot project points",
              "Reference mesh does not have a valid surface"},
        TCase{true, &notAnObject, "Cannot relocate points",
              "Set a Mesh as the Reference Object."}}) {
    QString shown;
    AnswerNextMessage(shown, "Close");
    const TPlacedPoints placed =
        c.relocate ? RelocatePointsCommand(nullptr, *dataset, c.reference, protocol)
                   : ProjectPointsCommand(nullptr, *dataset, c.reference, protocol, false);
    EXPECT_TRUE(placed.empty());
    EXPECT_TRUE(shown.contains(c.title) && shown.contains(c.text)) << shown.toStdString();
  }
  // Onto an image lying in z = 0: every valid protocol point gets z 0.
  TRawImage image;
  image.RI_bitmap = Bitmap(10, 10);
  image.theMatrix = MatrixIdentity4x4D();
  const TPlacedPoints placed = ProjectPointsCommand(nullptr, *dataset, &image, protocol, true);
  // Only A is valid, so one of the two protocol points is placed: (3, 4, 9) lands on (3, 4, 0).
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_DOUBLE_EQ(dataset->Points[0]->GetZ(), 0);
  EXPECT_DOUBLE_EQ(dataset->Points[0]->GetX(), 3);
  EXPECT_TRUE(ProjectPointsCommand(nullptr, *dataset, &image, nullptr, true).empty())
      << "nothing without a protocol";
}

}  // namespace
