// "Create Mesh" of the selected volume through the real window, and the label mesh of the
// same volume lining up with its isosurface.

#include "app/objects/mesh_create.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include <gtest/gtest.h>
#include <zlib.h>

#include "app/objects/object_create.h"
#include "app/panels/create_page.h"
#include "app/panels/object_tree.h"
#include "app/panels/object_tree_rows.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"
#include "object_window_fixture.h"
#include "softbody/soft_body.h"
#include "support/drop_down_width.h"
#include "volume/record/raw_volume.h"

namespace {

using TBox = std::array<float, 6>;  // minimum x, y, z, maximum x, y, z

TBox BoxOf(const TMeshSurface& mesh)
{
  constexpr float big = std::numeric_limits<float>::max();
  TBox box{big, big, big, -big, -big, -big};
  for (const TMeshVertex& v : mesh.vertices) {
    const float p[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) {
      box[i] = std::min(box[i], p[i]);
      box[i + 3] = std::max(box[i + 3], p[i]);
    }
  }
  return box;
}

// The CT phantom of a bone shell: +1000 between radii 20 and 25 mm in -1000, 0.5 mm voxels,
// each voxel the mean over 8 x 8 x 8 points (partial volume, rounded), written as a
// signed 16-bit NIfTI-1 file compressed with gzip.
constexpr double kInner = 20, kOuter = 25, kVoxel = 0.5;
constexpr int kSide = 104;  // 52 mm: two voxels of -1000 around the shell

void WriteShellPhantom(const std::string& file)
{
  std::string bytes(352, '\0');
  auto put = [&bytes](size_t at, auto value) { std::memcpy(&bytes[at], &value, sizeof value); };
  put(0, int32_t{348});
  const int16_t dim[8] = {3, kSide, kSide, kSide, 1, 1, 1, 1};
  std::memcpy(&bytes[40], dim, sizeof dim);
  put(70, int16_t{4});  // signed 16-bit
  put(72, int16_t{16});
  const float pixdim[4] = {1, float(kVoxel), float(kVoxel), float(kVoxel)};
  std::memcpy(&bytes[76], pixdim, sizeof pixdim);
  put(108, 352.0f);
  std::memcpy(&bytes[344], "n+1", 4);
  const double centre = (kSide - 1) / 2.0;
  for (int z = 0; z < kSide; ++z)
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const double r = kVoxel * std::hypot(x - centre, y - centre, z - centre);
        double bone = r > kInner && r < kOuter ? 1 : 0;
        if (std::abs(r - kInner) < kVoxel || std::abs(r - kOuter) < kVoxel) {
          int inside = 0;
          for (int k = 0; k < 512; ++k) {
            const double q = kVoxel * std::hypot(x - centre + (k % 8 + 0.5) / 8 - 0.5,
                                                 y - centre + (k / 8 % 8 + 0.5) / 8 - 0.5,
                                                 z - centre + (k / 64 + 0.5) / 8 - 0.5);
            inside += q > kInner && q < kOuter;
          }
          bone = inside / 512.0;
        }
        const auto value = int16_t(std::lround(-1000 + 2000 * bone));
        bytes.append(reinterpret_cast<const char*>(&value), 2);
      }
  gzFile out = gzopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(gzwrite(out, bytes.data(), unsigned(bytes.size())), int(bytes.size()));
  ASSERT_EQ(gzclose(out), Z_OK);
}

struct TSurfaceSize {
  double volume, area;  // mm^3, mm^2
};

// Enclosed volume (divergence theorem, sign dropped) and area of a mesh whose vertices
// are in model units of a tenth of a millimetre.
TSurfaceSize SizeOf(const TMeshSurface& mesh)
{
  double volume = 0, area = 0;
  for (size_t t = 0; t + 2 < mesh.edges.size(); t += 3) {
    const TMeshVertex& a = mesh.vertices[size_t(mesh.edges[t].v)];
    const TMeshVertex& b = mesh.vertices[size_t(mesh.edges[t + 1].v)];
    const TMeshVertex& c = mesh.vertices[size_t(mesh.edges[t + 2].v)];
    const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, w[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                         u[0] * w[1] - u[1] * w[0]};
    area += std::hypot(n[0], n[1], n[2]) / 2;
    volume += (a.x * n[0] + a.y * n[1] + a.z * n[2]) / 6;
  }
  return {std::abs(volume) / 1000, area / 100};
}

class MeshCreateTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    // nibabel's standard.nii.gz: 4 x 5 x 7 voxels of 1 x 3 x 2 mm, each 0 or 255.
    files_.openFile = std::string(MORVANE_TEST_DATA) + "/volume/nibabel_standard.nii.gz";
    ASSERT_TRUE(Trigger("ActionVolumeOpen"));
    volume_ = dynamic_cast<TRawVolume*>(Patient()->SelectedChild);
    ASSERT_NE(volume_, nullptr);
    volume_->volThresholds[0] = 128;
  }
  // World to voxel-grid coordinates: the mesh lies on the voxel centres of the volume.
  TMatrix4d ToGrid() const
  {
    return MatrixInverse4x4D(MatrixTranslate4x4D(volume_->theMatrix, 0.5, 0.5, 0.5, false));
  }
  TRawVolume* volume_ = nullptr;
};

TEST_F(MeshCreateTest, CreateMeshMakesTheIsosurfaceOfTheSelectedVolume)
{
  const tagRGBTRIPLE offered = CreationColor();
  ASSERT_TRUE(Trigger("ActionMeshCreateFromCur"));
  auto* mesh = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(Patient()->ChildCount(), 2);
  EXPECT_GT(mesh->TriangleCount(), 0);
  EXPECT_FALSE(mesh->name.empty());
  EXPECT_EQ(mesh->color().rgbtRed, offered.rgbtRed);
  EXPECT_EQ(mesh->color().rgbtBlue, offered.rgbtBlue);
  bool listed = false;
  for (const TTreeRow& row : Form().IconListBox->Rows()) listed = listed || row.record == mesh;
  EXPECT_TRUE(listed);
  // Placed inside the volume's extent (model units of a tenth of a millimetre: 4 x 15 x 14
  // mm), and not at the voxel indices the builder gives.
  const TBox box = BoxOf(*mesh);
  for (int i = 0; i < 3; ++i) EXPECT_GE(box[i], 0.f) << i;
  EXPECT_LE(box[3], 40.f);
  EXPECT_LE(box[4], 150.f);
  EXPECT_LE(box[5], 140.f);
  EXPECT_GT(box[4], 30.f);
}

TEST_F(MeshCreateTest, CreateMeshWithoutAVolumeSelectedSaysSoAndAddsNothing)
{
  ASSERT_TRUE(Trigger("ActionMeshCreateFromCur"));
  Open().SetSelected(Patient(), volume_);
  ASSERT_TRUE(Trigger("ActionMeshCreateFromCur"));
  ASSERT_EQ(Patient()->ChildCount(), 3);
  Open().SetSelected(Patient(), Patient()->Child(1));
  files_.asked.clear();
  if (Trigger("ActionMeshCreateFromCur")) {
    EXPECT_EQ(Patient()->ChildCount(), 3);
    EXPECT_EQ(files_.asked, std::vector<std::string>{
                                "No volume selected. Please select a volume to create a mesh"});
  }
  EXPECT_NE(Patient()->Child(1)->name, Patient()->Child(2)->name);
}

// Labelled where the voxels pass the threshold, the label's surface and the isosurface
// at that threshold are the same surface: their boxes agree to well under half a voxel
// (the isosurface crosses at 128.1 / 255 of the way between voxel centres, the label
// surface halfway). The border layer is emptied first, so that neither surface meets the
// grid's border, where the builders close surfaces each in its own way.
TEST_F(MeshCreateTest, TheLabelMeshLinesUpWithTheIsosurface)
{
  const int32_t n[3] = {volume_->xnum, volume_->ynum, volume_->znum};
  for (int32_t z = 0; z < n[2]; ++z)
    for (int32_t y = 0; y < n[1]; ++y)
      for (int32_t x = 0; x < n[0]; ++x)
        if (x == 0 || y == 0 || z == 0 || x == n[0] - 1 || y == n[1] - 1 || z == n[2] - 1)
          volume_->theVoxels16[volume_->AddrLUT[0][size_t(x)] + volume_->AddrLUT[1][size_t(y)] +
                               volume_->AddrLUT[2][size_t(z)]] = 0;
  ASSERT_TRUE(volume_->AddLabels());
  volume_->currentLabel = 0;
  volume_->LabelVoxelsByThreshold(128, 255);
  TVolumeMeshOptions options;
  options.capBorders = true;
  TMeshSurface* iso =
      CreateMeshFromVolume(Open(), *Patient(), *volume_, options, CreationColor(), files_);
  ASSERT_NE(iso, nullptr);
  TMeshSurface* label =
      CreateMeshFromVolumeLabel(Open(), *Patient(), *volume_, CreationColor(), files_);
  ASSERT_NE(label, nullptr);
  const TBox a = BoxOf(*iso), b = BoxOf(*label);
  const float voxel[3] = {10, 30, 20};  // model units
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(a[i], b[i], 0.05f * voxel[i % 3]) << i;
}

// "Cap Borders" on the Create page, with the bone filling the two layers at x = 0 and 1:
// checked, the
// surface is closed and keeps off the outer voxel layer everywhere (in grid units strictly
// inside 0 .. n - 1); unchecked, it stays open where the face cuts the bone.
TEST_F(MeshCreateTest, CapBordersClosesTheSurfaceWhereTheVolumeBorderCutsIt)
{
  const int32_t n[3] = {volume_->xnum, volume_->ynum, volume_->znum};
  for (size_t x : {0, 1})
    for (int32_t z = 0; z < n[2]; ++z)
      for (int32_t y = 0; y < n[1]; ++y)
        volume_->theVoxels16[volume_->AddrLUT[0][x] + volume_->AddrLUT[1][size_t(y)] +
                             volume_->AddrLUT[2][size_t(z)]] = 255;
  TCreatePage& page = *Form().findChild<TCreatePage*>("TabCreate");
  page.RadAuxCreateMeshBut->click();
  page.CreateMeshMCQualityCB->setChecked(false);
  const TMatrix4d toGrid = ToGrid();
  const auto build = [&](bool cap) {
    page.CreateMeshMCCapCB->setChecked(cap);
    Open().SetSelected(Patient(), volume_);
    Form().UpdateActionsAndMenus();
    page.CreateMeshThresholdBut->click();
    auto* mesh = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
    EXPECT_NE(mesh, nullptr);
    double low = 1e9;  // the smallest grid coordinate along any axis, relative to its side
    bool inside = true;
    if (mesh)
      for (const TMeshVertex& v : mesh->vertices) {
        const vectord3 p = MatrixTransformPoint3D({v.x, v.y, v.z}, toGrid);
        for (int i = 0; i < 3; ++i) {
          low = std::min(low, p[size_t(i)]);
          inside = inside && p[size_t(i)] > 1e-4 && p[size_t(i)] < n[i] - 1 - 1e-4;
        }
      }
    return std::tuple{mesh, low, inside};
  };

  const auto [capped, cappedLow, cappedInside] = build(true);
  ASSERT_NE(capped, nullptr);
  ASSERT_GT(capped->TriangleCount(), 0);
  EXPECT_EQ(OpenHalfEdges(*capped), 0);
  EXPECT_TRUE(cappedInside);
  // The cap crosses the edge from the border voxel (taken as 0) to its neighbour of 255
  // at 128.1 / 255 of a voxel from the face.
  EXPECT_NEAR(cappedLow, 128.1 / 255, 1e-4);

  const auto [open, openLow, openInside] = build(false);
  ASSERT_NE(open, nullptr);
  EXPECT_NE(open, capped);
  EXPECT_GT(OpenHalfEdges(*open), 0);
  EXPECT_FALSE(openInside);
  EXPECT_NEAR(openLow, 0, 1e-4) << "the open rim lies on the face's voxel centres";
}

// The Create page's "Threshold:" item picks the volume's threshold the builder gets, and
// "Avoid Sliver Triangles" the builder. Linear placement puts each vertex (T + 0.1) / 255
// of the way from a voxel of 0 to one of 255 along one grid axis, the other two
// coordinates whole; the sliver-free builder searches a smooth field instead and gives
// the mesh it builds on its own, whose vertices leave those places.
TEST_F(MeshCreateTest, TheThresholdItemAndSliverBoxPickLevelAndBuilder)
{
  volume_->volThresholds[1] = 60;
  TCreatePage& page = *Form().findChild<TCreatePage*>("TabCreate");
  page.RadAuxCreateMeshBut->click();
  page.CreateMeshMCCapCB->setChecked(false);
  const TMatrix4d toGrid = ToGrid();
  const auto onLinearPlaces = [&toGrid](const TMeshSurface& mesh, double s) {
    for (const TMeshVertex& v : mesh.vertices) {
      const vectord3 p = MatrixTransformPoint3D({v.x, v.y, v.z}, toGrid);
      int whole = 0, crossing = 0;
      for (const double c : p) {
        const double f = c - std::floor(c);
        whole += f < 1e-4 || f > 1 - 1e-4;
        crossing += std::abs(f - s) < 1e-4 || std::abs(f - (1 - s)) < 1e-4;
      }
      if (whole != 2 || crossing != 1) return false;
    }
    return true;
  };
  const struct {
    int item;
    bool slivers;
    double threshold;
  } cases[] = {{0, false, 128}, {1, false, 60}, {0, true, 128}, {1, true, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " slivers " << c.slivers);
    page.MeshCreateThresholdRG[c.item]->click();
    page.CreateMeshMCQualityCB->setChecked(c.slivers);
    Open().SetSelected(Patient(), volume_);
    Form().UpdateActionsAndMenus();
    page.CreateMeshThresholdBut->click();
    auto* mesh = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
    ASSERT_NE(mesh, nullptr);
    ASSERT_GT(mesh->TriangleCount(), 0);
    const double s = (c.threshold + 0.1) / 255;
    if (!c.slivers) {
      EXPECT_TRUE(onLinearPlaces(*mesh, s));
      continue;
    }
    EXPECT_FALSE(onLinearPlaces(*mesh, s));
    TMeshSurface alone;
    ASSERT_EQ(alone.ConstructMesh_TopologicalMCNoSkinny(float(c.threshold), volume_->theVoxels16,
                                                        volume_->AddrLUT, nullptr),
              0);
    ASSERT_EQ(mesh->vertices.size(), alone.vertices.size());
    ASSERT_EQ(mesh->edges.size(), alone.edges.size());
    for (size_t i = 0; i < alone.vertices.size(); ++i) {
      const TMeshVertex& v = mesh->vertices[i];
      const vectord3 p = MatrixTransformPoint3D({v.x, v.y, v.z}, toGrid);
      EXPECT_NEAR(p[0], alone.vertices[i].x, 1e-3) << i;
      EXPECT_NEAR(p[1], alone.vertices[i].y, 1e-3) << i;
      EXPECT_NEAR(p[2], alone.vertices[i].z, 1e-3) << i;
    }
  }
}

// The two check boxes pick one of the four fixed-threshold builders for "Create Mesh": the
// window's mesh, taken back to grid units, is the chosen builder's mesh of the volume and
// none of the other three's. The bone fills the layers at x = 0 and 1, so capping matters.
TEST_F(MeshCreateTest, TheCheckBoxesPickTheBuilder)
{
  for (size_t x : {0, 1})
    for (size_t z = 0; z < volume_->AddrLUT[2].size(); ++z)
      for (size_t y = 0; y < volume_->AddrLUT[1].size(); ++y)
        volume_->theVoxels16[volume_->AddrLUT[0][x] + volume_->AddrLUT[1][y] +
                             volume_->AddrLUT[2][z]] = 255;
  using TBuilder =
      int32_t (TMeshSurface::*)(float, const T3D16bitArray&, const TAddrLUT&, TProgressGauge*);
  const TBuilder builders[4] = {&TMeshSurface::ConstructMesh_TopologicalMC,
                                &TMeshSurface::ConstructMesh_TopologicalMC_Cap,
                                &TMeshSurface::ConstructMesh_TopologicalMCNoSkinny,
                                &TMeshSurface::ConstructMesh_TopologicalMCNoSkinny_Cap};
  TMeshSurface direct[4];
  for (size_t b = 0; b < 4; ++b)
    ASSERT_EQ((direct[b].*builders[b])(128, volume_->theVoxels16, volume_->AddrLUT, nullptr), 0);
  const TMatrix4d toGrid = ToGrid();
  const auto same = [&](const TMeshSurface& made, const TMeshSurface& expected) {
    if (made.vertices.size() != expected.vertices.size() ||
        made.edges.size() != expected.edges.size())
      return false;
    for (size_t v = 0; v < made.vertices.size(); ++v) {
      const TMeshVertex& e = expected.vertices[v];
      const vectord3 p = MatrixTransformPoint3D(
          {made.vertices[v].x, made.vertices[v].y, made.vertices[v].z}, toGrid);
      if (std::abs(p[0] - e.x) > 1e-4 || std::abs(p[1] - e.y) > 1e-4 || std::abs(p[2] - e.z) > 1e-4)
        return false;
    }
    return true;
  };

  TCreatePage& page = *Form().findChild<TCreatePage*>("TabCreate");
  page.RadAuxCreateMeshBut->click();
  for (size_t b = 0; b < 4; ++b) {
    page.CreateMeshMCQualityCB->setChecked(b >= 2);
    page.CreateMeshMCCapCB->setChecked(b % 2 == 1);
    Open().SetSelected(Patient(), volume_);
    ASSERT_TRUE(Trigger("ActionMeshCreateFromCur"));
    auto* mesh = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
    ASSERT_NE(mesh, nullptr);
    for (size_t other = 0; other < 4; ++other)
      EXPECT_EQ(same(*mesh, direct[other]), other == b) << "checked " << b << ", builder " << other;
  }
}

TEST_F(MeshCreateTest, ALabelMeshOfAVolumeWithoutLabelsIsRefusedAndAddsNothing)
{
  volume_->currentLabel = -1;
  EXPECT_EQ(CreateMeshFromVolumeLabel(Open(), *Patient(), *volume_, CreationColor(), files_),
            nullptr);
  EXPECT_EQ(Patient()->ChildCount(), 1);
  EXPECT_EQ(files_.asked.back(), "Could not create mesh");
}

// "Adaptive" builds the surface of the volume's local thresholds. With one point of 128
// the threshold is 128.0001 everywhere, so each vertex sits 128.0001 / 255 of the way
// from a voxel of 0 to one of 255 along one grid axis: one coordinate ends in .50196 or
// .49804 in grid units, the others are whole. Without local thresholds nothing is built.
TEST_F(MeshCreateTest, AdaptiveThresholdingBuildsTheSurfaceOfTheLocalThresholds)
{
  TCreatePage& page = *Form().findChild<TCreatePage*>("TabCreate");
  page.RadAuxCreateMeshBut->click();
  page.MeshCreateThresholdRG[2]->click();
  volume_->localThresholds.clear();
  files_.asked.clear();
  Form().UpdateActionsAndMenus();
  page.CreateMeshThresholdBut->click();
  EXPECT_EQ(Patient()->ChildCount(), 1);
  EXPECT_EQ(files_.asked, std::vector<std::string>{"Could not create mesh"});
  EXPECT_EQ(files_.boxUnderWaitCursor, std::vector<bool>{false}) << "the wait is over before it";

  volume_->localThresholds = {{1, 2, 3, 128}};
  page.CreateMeshThresholdBut->click();
  auto* mesh = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(mesh, nullptr);
  ASSERT_GT(mesh->TriangleCount(), 0);
  // The mesh is placed on the voxel centres of the volume, its transform frozen in.
  const TMatrix4d toGrid = ToGrid();
  const double s = 128.0001 / 255;
  for (const TMeshVertex& v : mesh->vertices) {
    const vectord3 p = MatrixTransformPoint3D({v.x, v.y, v.z}, toGrid);
    int whole = 0, crossing = 0;
    for (const double c : p) {
      const double f = c - std::floor(c);
      whole += f < 1e-4 || f > 1 - 1e-4;
      crossing += std::abs(f - s) < 1e-4 || std::abs(f - (1 - s)) < 1e-4;
    }
    ASSERT_EQ(whole, 2) << p[0] << " " << p[1] << " " << p[2];
    ASSERT_EQ(crossing, 1) << p[0] << " " << p[1] << " " << p[2];
  }
}

// The page's list of volumes drops as wide as its longest name, however narrow it is.
TEST_F(MeshCreateTest, TheVolumeListDropsToItsLongestName)
{
  TCreatePage& page = *Form().findChild<TCreatePage*>("TabCreate");
  page.RadAuxCreateMeshBut->click();
  ASSERT_EQ(page.MeshSelectVolumeCB->count(), 1);
  ExpectDropsToLongestItem(*page.MeshSelectVolumeCB, 30);
}

// The Create page's "Thresholding" and "Segmentation" buttons: the volume chosen in its
// list, the options of the page, the page's name and colour; told when there is no volume.
// "Create Soft Body" adds an empty body, selected, and the offered colour moves on to the
// next of the six, after the last back to the first, on both colour panels.
TEST_F(MeshCreateTest, CreateSoftBodyAddsAnEmptyBodyAndOffersTheNextColour)
{
  TCreatePage& page = *Form().findChild<TCreatePage*>("TabCreate");
  const int32_t savedIndex = DefaultObjectColorIndex;
  const auto shown = [](tagRGBTRIPLE c) { return QColor(c.rgbtRed, c.rgbtGreen, c.rgbtBlue); };
  DefaultObjectColorIndex = 4;
  for (const int32_t next : {5, 0}) {
    const int32_t before = Patient()->ChildCount();
    Form().UpdateActionsAndMenus();
    page.CreateSoftBdBut->click();
    EXPECT_EQ(Patient()->ChildCount(), before + 1);
    auto* body = dynamic_cast<TSoftBody*>(Patient()->SelectedChild);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->vertices.empty());
    EXPECT_EQ(DefaultObjectColorIndex, next);
    const QColor offered = shown(DefaultObjectColors[size_t(next)]);
    EXPECT_EQ(page.MeshCreateColor(), offered);
    EXPECT_EQ(page.CloudCreateColor(), offered);
    for (QPushButton* panel : {page.MeshCreateColorPanel, page.CloudCreateColorPanel})
      EXPECT_TRUE(panel->styleSheet().contains(offered.name()))
          << panel->objectName().toStdString();
  }
  DefaultObjectColorIndex = savedIndex;
}

TEST_F(MeshCreateTest, TheCreatePageMakesMeshesOfTheChosenVolume)
{
  TCreatePage& page = *Form().findChild<TCreatePage*>("TabCreate");
  page.RadAuxCreateMeshBut->click();
  ASSERT_EQ(page.MeshSelectVolumeCB->count(), 1);
  EXPECT_EQ(page.MeshSelectVolumeCB->currentText(),
            QString::fromStdString(Patient()->Title() + " - nibabel_standard.nii.gz"));
  EXPECT_TRUE(page.MeshCreateThresholdRG[0]->isChecked());
  EXPECT_TRUE(page.CreateMeshMCCapCB->isChecked());
  EXPECT_FALSE(page.CreateMeshMCQualityCB->isChecked());

  page.MeshCreateNameEd->setText(QStringLiteral("Bone"));
  const QColor offered = page.MeshCreateColor();
  page.CreateMeshMCQualityCB->setChecked(true);
  Form().UpdateActionsAndMenus();
  page.CreateMeshThresholdBut->click();
  auto* iso = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(iso, nullptr);
  EXPECT_EQ(iso->name, "Bone");
  EXPECT_EQ(iso->color().rgbtGreen, offered.green());
  EXPECT_GT(iso->TriangleCount(), 0);
  EXPECT_NE(page.MeshCreateColor(), offered);
  EXPECT_EQ(page.MeshSelectVolumeCB->count(), 1) << "the list keeps volumes only";

  // Segmentation: the volume's current label, here the voxels above the threshold.
  ASSERT_TRUE(volume_->AddLabels());
  volume_->currentLabel = 0;
  volume_->LabelVoxelsByThreshold(128, 255);
  page.MeshCreateNameEd->setText(QStringLiteral("Label"));
  Form().UpdateActionsAndMenus();
  page.CreateMeshSegBut->click();
  auto* label = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label, iso);
  EXPECT_EQ(label->name, "Label");
  EXPECT_GT(label->TriangleCount(), 0);

  // Once the volume is gone the list is empty and the page says so.
  Patient()->DeleteChildbyRef(volume_);
  Form().UpdateIconArea();
  EXPECT_EQ(page.MeshSelectVolumeCB->count(), 0);
  files_.asked.clear();
  const int32_t records = Patient()->ChildCount();
  Form().UpdateActionsAndMenus();
  page.CreateMeshThresholdBut->click();
  EXPECT_EQ(Patient()->ChildCount(), records);
  EXPECT_EQ(files_.asked,
            std::vector<std::string>{"There are no volumes available to create a mesh."});
}

// "Create Mesh" with the defaults unchanged on a CT phantom opened with "Open Volume...":
// the level is the lower of the three-class automatic thresholds, and the surface is
// measured against the analytic shell, 4/3 pi (25^3 - 20^3) = 31940 mm^3 and
// 4 pi (25^2 + 20^2) = 12881 mm^2.
TEST_F(ObjectWindowTest, TheDefaultIsosurfaceOfACtShellLiesWhereItsLevelPutsIt)
{
  const std::string file = folder_.File("shell.nii.gz");
  WriteShellPhantom(file);
  files_.openFile = file;
  ASSERT_TRUE(Trigger("ActionVolumeOpen"));
  auto* volume = dynamic_cast<TRawVolume*>(Patient()->SelectedChild);
  ASSERT_NE(volume, nullptr);
  ASSERT_EQ(volume->RealValue(volume->globalMin), -1000);
  ASSERT_EQ(volume->RealValue(volume->globalMax), 1000);
  const double volume0 = 4 * M_PI / 3 * (std::pow(kOuter, 3) - std::pow(kInner, 3));
  const double area0 = 4 * M_PI * (kOuter * kOuter + kInner * kInner);
  const int32_t level = volume->RealValue(volume->volThresholds[0]);

  // Control: at 0 HU, halfway between the two materials, the partial-volume boundary is
  // the true one; the surface's errors are then those of the triangulation and of the
  // 512-point voxel means, well under 0.5 %.
  const int32_t defaultLevel = volume->volThresholds[0];
  volume->volThresholds[0] = volume->StoredValue(0);
  ASSERT_TRUE(Trigger("ActionMeshCreateFromCur"));
  auto* mesh = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(mesh, nullptr);
  const TSurfaceSize midway = SizeOf(*mesh);
  EXPECT_NEAR(midway.volume / volume0, 1, 0.005);
  EXPECT_NEAR(midway.area / area0, 1, 0.005);

  // The default: the three-class split leaves out the two peaks and puts its lower
  // threshold near a third of the way from -1000 to +1000, where the partial-volume
  // values thin out; the level is then fraction f = (level + 1000) / 2000 of the way to
  // bone, and each surface lies outside the true one (the shell grows, its area hardly:
  // the outer sphere moves out, the inner one in). How far lies between two models of
  // the boundary profile across a voxel: the ramp of the voxel means itself, (0.5 - f)
  // voxels out, and the linear interpolation between voxel centres across an axis-aligned
  // ramp, which moves the crossing further out where the ramp meets pure material. The
  // volume gained over the midway surface is that distance times the area; the second
  // model is an estimate, given the control's 0.5 %. (Measured: level -404, +4.9 % in
  // volume, +1.0 % in area; the level -496 that counting the peaks gave, +6.1 % and
  // +1.3 %.)
  volume->volThresholds[0] = defaultLevel;
  Open().SetSelected(Patient(), volume);
  ASSERT_TRUE(Trigger("ActionMeshCreateFromCur"));
  mesh = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(mesh, nullptr);
  const TSurfaceSize made = SizeOf(*mesh);
  EXPECT_GT(level, -450);
  EXPECT_LT(level, -350);
  const double f = (level + 1000) / 2000.0;
  double interpolated = 0;  // mean crossing over the ramp sample's place t in (-1/2, 1/2)
  constexpr int kPlaces = 10000;
  for (int i = 0; i < kPlaces; ++i) {
    const double t = -0.5 + (i + 0.5) / kPlaces, g = 0.5 - t;  // the sample on the ramp
    interpolated += g > f ? t + (g - f) / g : t - 1 + (1 - f) / (1 - g);
  }
  interpolated /= kPlaces;
  const double gained = (made.volume - midway.volume) / volume0;
  EXPECT_GT(gained, (0.5 - f) * kVoxel * area0 / volume0) << "level " << level;
  EXPECT_LT(gained, interpolated * kVoxel * area0 / volume0 + 0.005) << "level " << level;
  // The area: the growth itself is 4 pi 10 d, about 0.1 %; the facets of a level off the
  // midway add the rest.
  EXPECT_NEAR(made.area / area0, 1, 0.015) << "level " << level;
}

}  // namespace
