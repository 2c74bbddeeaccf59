// A point cloud of a patient through the patient commands: saved with the patient (its
// points as OBJ in the objects folder), closed, opened again with its points, and saved
// again to the same bytes (but for the fresh name of the object file).

#include <cstdio>

#include "app/commands/patient_close.h"
#include "app/commands/patient_open.h"
#include "app/commands/patient_save.h"
#include "command_test_support.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/pointcloud/point_cloud.h"
#include "support/outside_tool.h"

namespace {

using PointCloudRoundTrip = CommandTest;

TEST_F(PointCloudRoundTrip, SavedClosedOpenedAndSavedAgainByteForByte)
{
  REQUIRE_OUTSIDE_TOOL(kXmllint);
  RegisterPointCloudRecordType();
  TQXPatient& p = Open("C-1", "Cloud & <Co>");
  auto& cloud = static_cast<TPointCloud&>(*p.AddChild(&NewRecord<TPointCloud>));
  for (int i = 0; i < 4; ++i) {
    TPtCloudVertex v{};
    v.x = 2.5f * i;
    v.y = 1.0f - i;
    v.z = 10.0f;
    v.ny = 1;
    v.g = static_cast<uint8_t>(60 * i);
    cloud.vertices.push_back(v);
  }
  cloud.PtSize = 2;
  cloud.theMatrix = MatrixIdentity4x4D();
  cloud.CalculateBoundingCoords();
  ASSERT_TRUE(SavePatientComplete(ask, &p, true, true, false, true));
  const std::string folder = p.GetObjectFolderName();
  const std::string xml = Read(patientsFile);
  const std::string points = Read(cloud.fileName);
  const std::string firstFile = cloud.fileName;
  EXPECT_EQ(cloud.fileName.substr(cloud.fileName.size() - 4), ".obj");
  EXPECT_NE(xml.find("<linkedObject type=\"PointCloud\">"), std::string::npos);
  EXPECT_EQ(std::system((std::string(kXmllint) + " --noout '" + patientsFile + "'").c_str()), 0);
  ActionCloseExecute(open, ask, false);
  EXPECT_TRUE(ask.asked.empty());
  ASSERT_EQ(open.NumberOfPatients(), 0);

  ASSERT_EQ(OpenPatientByData(open, "", "", "C-1", true, false), 1);
  TQXPatient& back = *open.CurrentPatient;
  ASSERT_EQ(back.ChildCount(), 1);
  auto* again = dynamic_cast<TPointCloud*>(back.Child(0));
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->vertices.size(), 4u);
  EXPECT_EQ(again->vertices[3].g, 180);
  EXPECT_FLOAT_EQ(again->vertices[3].x, 7.5f);
  EXPECT_EQ(again->PtSize, 2);
  EXPECT_FALSE(back.GetDeepDirty());
  ASSERT_TRUE(SavePatientComplete(ask, &back, true, true, false, true));
  // Each save names the object file afresh; all else is the same.
  std::string xmlAgain = Read(patientsFile);
  const size_t at = xmlAgain.find(again->fileName.substr(folder.size()));
  ASSERT_NE(at, std::string::npos);
  xmlAgain.replace(at, again->fileName.size() - folder.size(), firstFile.substr(folder.size()));
  EXPECT_EQ(xmlAgain, xml);
  EXPECT_EQ(Read(again->fileName), points);
}

}  // namespace
