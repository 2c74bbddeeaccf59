// A point cloud in a patients file: its element, its linked OBJ file, reopening with the
// patient and saving again byte for byte; a bad linked file is reported, not raised.

#include <cstdlib>

#include <gtest/gtest.h>

#include "document/patient/patient.h"
#include "framework/program/silent_abort.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/io/mesh_io_support.h"
#include "mesh/pointcloud/point_cloud.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

TPointCloud& AddCloud(TQXPatient& p)
{
  return *static_cast<TPointCloud*>(p.AddChild(&NewRecord<TPointCloud>));
}

// Saves the patient's clouds as the patient save does, then the patients file.
void SavePatient(TQXPatient& p, const ScratchFolder& dir, const std::string& tag)
{
  for (int32_t i = 0; i < p.ChildCount(); ++i)
    p.Child(i)->SaveDefault(dir.Path(tag + "_object" + std::to_string(i + 1) + ".dat"));
  ASSERT_TRUE(p.SaveToXMLFileAppend(dir.Path(tag + ".xml")));
}

TEST(PointCloudPatient, SavesReopensAndSavesAgainByteForByte)
{
  RegisterPointCloudRecordType();
  ScratchFolder dir;
  {
    TQXPatient patient;
    patient.SetID("7");
    TPointCloud& c = AddCloud(patient);
    c.name = "Scan <left> & \"right\"";
    for (int i = 0; i < 5; ++i) {
      TPtCloudVertex v{};
      v.x = 1.5f * i;
      v.y = -2.25f * i;
      v.z = 0.1f * i;
      v.nz = 1;
      v.r = static_cast<uint8_t>(40 * i);
      c.vertices.push_back(v);
    }
    c.PtSize = 3;
    c.SetColor({10, 20, 30});
    c.lockGroup = 2;
    c.theMatrix = MatrixIdentity4x4D();
    c.theMatrix[12] = 5.5;
    c.CalculateBoundingCoords();
    c.clip[1][0] = 4;  // a clip box of its own
    TPointCloud& whole = AddCloud(patient);
    whole.vertices = c.vertices;
    whole.useMarker = true;
    whole.CalculateBoundingCoords();
    SavePatient(patient, dir, "first");
    EXPECT_TRUE(whole.useMarker);
    EXPECT_EQ(whole.fileName, dir.Path("first_object2.obj"));
  }
  const std::string xml = FileBytes(dir.Path("first.xml"));
  EXPECT_NE(xml.find("<linkedObject type=\"PointCloud\">"), std::string::npos);
  EXPECT_NE(xml.find("\t<pointSize>3</pointSize>\n"), std::string::npos);
  EXPECT_NE(xml.find("\t<color>660510</color>\n"), std::string::npos);  // red 30 low, blue 10 high
  EXPECT_NE(xml.find("<clip>0 0 0 0 0 0</clip>"), std::string::npos);  // the whole box
  EXPECT_NE(xml.find("<clip>0 -9 0 4 0 0.4"), std::string::npos);
  EXPECT_EQ(FileBytes(dir.Path("first_object2.obj")).find("f "),
            std::string::npos);  // points, not spheres
  EXPECT_EQ(std::system(("xmllint --noout '" + dir.Path("first.xml") + "'").c_str()), 0);

  TQXPatient patient;
  ASSERT_EQ(patient.LoadFromXMLFile(dir.Path("first.xml"), 1), 0) << patient.LastReadError;
  ASSERT_EQ(patient.ChildCount(), 2);
  for (int32_t i = 0; i < 2; ++i) ASSERT_TRUE(patient.Child(i)->ReloadFromFile());
  auto* c = static_cast<TPointCloud*>(patient.Child(0));
  EXPECT_EQ(c->name, "Scan <left> & \"right\"");
  EXPECT_EQ(c->PtSize, 3);
  EXPECT_EQ(c->color().rgbtRed, 30);
  EXPECT_EQ(c->clip[1][0], 4);
  EXPECT_EQ(c->vertices[4].r, 160);
  EXPECT_EQ(c->theMatrix[12], 5.5);
  SavePatient(patient, dir, "second");
  std::string again = FileBytes(dir.Path("second.xml"));
  for (size_t p = again.find("second_object"); p != std::string::npos;
       p = again.find("second_object", p))
    again.replace(p, 6, "first");
  EXPECT_EQ(again, xml);
  EXPECT_EQ(FileBytes(dir.Path("second_object1.obj")), FileBytes(dir.Path("first_object1.obj")));
  EXPECT_EQ(FileBytes(dir.Path("second_object2.obj")), FileBytes(dir.Path("first_object2.obj")));
}

TEST(PointCloudPatient, BadLinkedFilesAreReportedAndFailedSavesAbort)
{
  ScratchFolder dir;
  RecordingServices console;
  TPointCloud c;
  c.fileName = dir.Write(
      "bad.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nend_header\n1\n");
  bool loaded = true;
  EXPECT_NO_THROW(loaded = c.ReloadFromFile());
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(c.HasValidData());  // the patient keeps the file rather than write an empty one
  EXPECT_TRUE(TPointCloud().HasValidData());  // a new cloud without points is saved
  ASSERT_FALSE(console.lines.empty());
  EXPECT_NE(console.lines.back().find("could not be loaded"), std::string::npos);
  EXPECT_EQ(console.priorities.back(), 2);

  c.vertices.resize(1);
  c.fileName = "old.obj";
  EXPECT_THROW(c.SaveDefault(dir.Path("missing/object1.dat")), EAbort);
  EXPECT_EQ(c.fileName, "old.obj");
}

}  // namespace
