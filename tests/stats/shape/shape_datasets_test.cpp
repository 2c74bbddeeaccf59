/*
 * Checks the conversion of shapes into patient records and the writing of a table's specimens to
 * XML or CSV. A shape's coordinates come in the order of the model's points, while a record keeps
 * them at the positions of the template's landmarks, so much here depends on that mapping.
 * Specimens are rebuilt from the consensus, their scores and their size before they are written.
 * The files go into a temporary folder that is removed after each test.
 */
#include "stats/shape/shape_datasets.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "document/measure/shape_model.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"

namespace {

// A template of landmarks L0..L3 and a 2D model of L2, L0 and a point outside it.
class ShapeDatasets : public ::testing::Test {
protected:
  void SetUp() override
  {
    type.name = "Shape";
    for (int i = 0; i < 4; ++i) type.AddElement("L" + std::to_string(i), xrDigPoint);
    type.RebuildWorkingCopies();
    // The model does not own its points. These pointers are taken after the template is complete,
    // so that no later change to it can replace what they refer to.
    pca.points = {static_cast<TXRPoint*>(type.DigPoints[2].get()), static_cast<TXRPoint*>(type.DigPoints[0].get()),
                  outside.get()};
    pca.Consensus = {0.5, 0, -0.5, 0, 0, 0.5};
    pca.Variances = {0.01};
    // Rows are coordinates and columns components: the single component moves just the x of the
    // first model point, L2.
    pca.PCs = {{1}, {0}, {0}, {0}, {0}, {0}};
    // The process number keeps test programs running at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("shape_datasets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Members are destroyed in reverse order, so the model goes before the template and the outside
  // point it refers to.
  TXRayType type;
  std::unique_ptr<TXRPoint> outside = TXRPoint::Build(0, 0);
  TXRPCA pca;
  std::filesystem::path folder;
};

TEST_F(ShapeDatasets, PatientHoldsTheShapesOnTheTemplatesLandmarks)
{
  const auto patient = ShapePatient(type, pca, "Exported from PCA",
                                    {{{1, 2, 3, 4, 5, 6}, "Exported from PCA", "first"}, {{7, 8, 9, 10, 11, 12}, "second", ""}}, 45000);
  ASSERT_EQ(patient->Children.size(), 2u);
  // The shape given last is the first child.
  auto& last = static_cast<TXRay&>(*patient->Child(0));
  auto& first = static_cast<TXRay&>(*patient->Child(1));
  EXPECT_EQ(first.Comments, "first");
  EXPECT_EQ(last.name, "second");
  EXPECT_EQ(first.DateTaken, 45000);
  EXPECT_EQ(patient->DateOfBirth, 45000);
  // The pair (1, 2) belongs to the first model point, which is L2, so it lands at template index
  // 2; (3, 4) belongs to L0.
  EXPECT_EQ(first.Points[2]->GetX(), 1);
  EXPECT_EQ(first.Points[2]->GetY(), 2);
  EXPECT_EQ(first.Points[0]->GetX(), 3);
  EXPECT_TRUE(first.Points[0]->GetValid());
  // L1 is not in the model and stays without a valid position.
  EXPECT_FALSE(first.Points[1]->GetValid());
  EXPECT_EQ(last.Points[0]->GetY(), 10);
  // Bounds (and the clipping box with them) span the placed points, as the 3D view's
  // fitting and shadows read them.
  EXPECT_EQ(first.boundingCoords, (TClipAr{{{1, 2, 0}, {3, 4, 0}}}));
  // The third pair, (11, 12), belongs to the point outside the template and does not widen the
  // box.
  EXPECT_EQ(last.clip, (TClipAr{{{7, 8, 0}, {9, 10, 0}}}));
}

TEST_F(ShapeDatasets, EverySpecimenIsWrittenAsXmlOrCsv)
{
  TSpecimenTable table;
  table.PCScoresData = {{2, std::log(2.0), 0.1}, {3, std::log(3.0), -0.1}};
  table.NamesData = {"alpha", ""};
  const auto csv = folder / "specimens.csv";
  ASSERT_EQ(WriteSpecimenDatasets(csv.string(), table, pca, type, 45000).title, "");
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadCsvDatasetLines(csv.string(), lines));
  ASSERT_EQ(lines.size(), 2u);
  // L0 is the model's second point, L2 its first; L1 and L3 are not in the model.
  // Specimen 1: (0.5 + 0.1, 0) and (-0.5, 0) at size 2, in tenths of a millimetre.
  EXPECT_EQ(lines[0].rfind("alpha ", 0), 0u);
  EXPECT_NE(lines[0].find(",-10,0,0,nil,nil,nil,12,0,0,nil"), std::string::npos) << lines[0];
  // A specimen without a name is written under its number, counted from 1.
  EXPECT_EQ(lines[1].rfind("2 ", 0), 0u);
  // Size 3 gives -0.5 * 3 * 10 = -15 for L0 and (0.5 - 0.1) * 3 * 10 = 12 for L2.
  EXPECT_NE(lines[1].find(",-15,0,0,nil,nil,nil,12,0,0,nil"), std::string::npos) << lines[1];

  // The capital extension must select XML too.
  const auto xml = folder / "specimens.XML";
  ASSERT_EQ(WriteSpecimenDatasets(xml.string(), table, pca, type, 45000).title, "");
  std::ifstream in(xml);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("alpha"), std::string::npos);
  EXPECT_NE(text.str().find(">2<"), std::string::npos);  // the unnamed specimen's number

  // The parent folder does not exist, so the file cannot even be created. The folder named
  // taken.csv further down fails under a different title.
  const auto blocked = folder / "missing" / "specimens.csv";
  const TWriteProblem problem = WriteSpecimenDatasets(blocked.string(), table, pca, type, 45000);
  EXPECT_EQ(problem.title, "Could not create file " + blocked.string());
  EXPECT_EQ(problem.text.find("- File was not found"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(blocked));
  std::filesystem::create_directory(folder / "taken.csv");  // a folder where the file should go
  const TWriteProblem taken = WriteSpecimenDatasets((folder / "taken.csv").string(), table, pca, type, 45000);
  EXPECT_EQ(taken.title, "Could not write to file " + (folder / "taken.csv").string());
  EXPECT_NE(taken.text.find("- File was not found"), std::string::npos);
  // The system's reasons come first, then the possible ones.
  EXPECT_LT(problem.text.find(std::strerror(ENOENT)), problem.text.find("Possible reasons"))
      << problem.text;
  EXPECT_LT(taken.text.find(std::strerror(EISDIR)), taken.text.find("Possible reasons"))
      << taken.text;
  // An empty table is refused although the path can be written.
  EXPECT_EQ(WriteSpecimenDatasets(csv.string(), {}, pca, type, 45000).title, "No data are loaded");
}

}  // namespace
