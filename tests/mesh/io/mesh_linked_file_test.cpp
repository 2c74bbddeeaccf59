// A mesh linked from a patients file: it opens with the patient, a bad file is reported
// and leaves the record empty without raising, and the default save writes binary PLY
// whole or reports failure with the record's file kept.

#include <gtest/gtest.h>

#include "document/patient/patient.h"
#include "framework/program/silent_abort.h"
#include "mesh/io/mesh_io_support.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

TEST(MeshLinkedFile, OpensWithThePatientAndBadFilesAreReportedNotRaised)
{
  RegisterMeshRecordType();
  ScratchFolder dir;
  TMeshSurface cube;
  BuildDecoratedCube(cube);
  ASSERT_EQ(cube.SaveToPLYFile(dir.Path("good.ply"), true, true, true, true, false, false, true, 10), 0);
  // The header promises 4000000 vertices and the file ends right after it, so the reader meets a
  // large count with no data behind it.
  dir.Write("bad.ply", "ply\nformat binary_little_endian 1.0\nelement vertex 4000000\nproperty float x\nend_header\n");
  {
    // This patient lives only in this block; the one loaded below knows the three meshes only
    // through the XML file.
    TQXPatient patient;
    patient.SetID("1");
    for (const char* f : {"good.ply", "bad.ply", "missing.ply"})
      static_cast<TMeshSurface*>(patient.AddChild(&NewRecord<TMeshSurface>))->fileName = dir.Path(f);
    ASSERT_TRUE(patient.SaveToXMLFileAppend(dir.Path("patients.xml")));
  }
  TQXPatient patient;
  ASSERT_EQ(patient.LoadFromXMLFile(dir.Path("patients.xml"), 1), 0) << patient.LastReadError;
  ASSERT_EQ(patient.ChildCount(), 3);
  // Created after the patient is loaded, so the error count below covers the three reloads.
  RecordingServices console;
  bool loaded[3];
  for (int32_t i = 0; i < 3; ++i) EXPECT_NO_THROW(loaded[i] = patient.Child(i)->ReloadFromFile());
  EXPECT_TRUE(loaded[0]);
  EXPECT_FALSE(loaded[1]);
  EXPECT_FALSE(loaded[2]);
  auto* good = static_cast<TMeshSurface*>(patient.Child(0));
  EXPECT_EQ(good->edges.size(), cube.edges.size());
  // Vertex 5 has red 10 * 5 = 50, which shows that the decorated values came back and not only the
  // geometry.
  EXPECT_EQ(good->vertices[5].r, cube.vertices[5].r);
  EXPECT_FALSE(patient.Child(1)->HasValidData());
  EXPECT_FALSE(patient.Child(2)->HasValidData());
  size_t errors = 0;
  for (size_t i = 0; i < console.lines.size(); ++i)
    if (console.priorities[i] == 2 && console.lines[i].find("could not be loaded") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 2u);
}

TEST(MeshLinkedFile, DefaultSaveWritesPlyOrAbortsKeepingTheFile)
{
  ScratchFolder dir;
  TMeshSurface cube;
  BuildDecoratedCube(cube);
  cube.fileName = "old.obj";
  // The folder "missing" was never created, so the file cannot be written. The old name must
  // survive the abort, otherwise the record would point at a file that does not exist.
  EXPECT_THROW(cube.SaveDefault(dir.Path("missing/object1.obj")), EAbort);
  EXPECT_EQ(cube.fileName, "old.obj");
  // The same name in an existing folder succeeds, and the extension given is replaced by .ply.
  cube.SaveDefault(dir.Path("object1.obj"));
  EXPECT_EQ(cube.fileName, dir.Path("object1.ply"));
  TMeshSurface back;
  back.fileName = cube.fileName;
  ASSERT_TRUE(back.ReloadFromFile());
  // The groups run 0, 1, 2 over the triangles, so a lost or shifted group byte fails here.
  EXPECT_EQ(back.groupingTris, cube.groupingTris);
  EXPECT_EQ(back.vertices[2].g, cube.vertices[2].g);
  EXPECT_FLOAT_EQ(back.vertices[6].x, cube.vertices[6].x);
}

}  // namespace
