#pragma once
// The point-cloud record of a patient: unstructured points, each with a position, a
// normal, a colour and a scalar attribute, in the record's local coordinates (theMatrix
// maps them to the world). A linked object: the points live in an OBJ file of the
// patient's objects folder, the patients file holds its <linkedObject type="PointCloud">
// element. Record, boxes and dynamics are in point_cloud.cpp; each further concern has
// its own file.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/patient/rad_child.h"
#include "framework/status.h"
#include "mesh/mesh_types.h"

class TProgressGauge;

#pragma pack(push, 1)
// One point. All three normal components 0 means no normal; attr NaN means none.
// visible is set by the TR0, OPM, OBJ and ASC readers and the constructors; nothing
// reads it.
struct TPtCloudVertex {
  float nx, ny, nz;
  uint8_t r, g, b;
  float attr;
  bool visible;
  float x, y, z;
};
#pragma pack(pop)
static_assert(sizeof(TPtCloudVertex) == 32, "TPtCloudVertex must stay packed");
using TPtCloudVertexArray = std::vector<TPtCloudVertex>;

class TPointCloud : public TRadChild {
public:
  // The cloud's share of one captured view.
  struct TCapturedCloudView {
    bool visible = false;
    int32_t ptSize = 0;
  };

  TPointCloud();
  ~TPointCloud() override;

  // -- record (point_cloud.cpp)
  std::string NameTemplate() const override;
  std::string XMLTypeName() const override { return "PointCloud"; }
  // False while the linked file could not be read and nothing filled the cloud since:
  // the patient then keeps that file rather than write an empty one over it.
  bool HasValidData() const override { return !linkedFileUnread; }
  // Resizes vertices; points added at the end have attr NaN and every other field zero.
  void SetVerticesLength(int32_t newL);
  // Scales every non-zero normal to unit length.
  void NormalizeNormals();
  // Bounding box of the points; the clip box is fitted into it (six zeros: the whole
  // box). An empty cloud changes neither.
  void CalculateBoundingCoords() override;
  // Applies theMatrix to the points and normals, then resets it to the identity.
  void FreezeTransform() override;
  // Keeps only the points inside the clip box (bounds included), in their order.
  void CropToClipped();
  // Mean position times scaling, component by component; NaN for an empty cloud.
  vectord3 CentroidScaled(const vectord3& scaling) const;
  // Inertia tensor (unit masses) of the scaled points about refPt.
  TMatrix3d CalcInertiaTensorScaled(const vectord3& scaling, const vectord3& refPt) const;
  // Pose, centre of gravity, inertia tensor, its inverse and the principal axes.
  void CalcDynamicsVariables();
  // Keeps the positions the thin-plate-spline warps start from.
  void WarpPrepare();
  // Moves the points by amount times their displacement under the spline, always from
  // the prepared positions; nothing while warping is off.
  void WarpTPS(const T2DRealArray& Xinit, const T2DRealArray& Wmatrix, double amount) override;
  // Idx 1 to 8; std::out_of_range otherwise.
  void SaveCapturedView(int32_t Idx) override;
  void RestoreCapturedView(int32_t Idx) override;

  // -- patients file and linked file (point_cloud_xml.cpp)
  void WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding,
                      int32_t indent) override;
  void ReadXMLStream(const std::string& Path, const TqxSAXTag& Tag) override;
  // Loads the points from fileName; a file that does not load is reported on the console
  // and leaves the cloud empty. Nothing is raised, so the patient opens.
  bool ReloadFromFile() override;
  // The same, the reading shown on aGauge (may be null).
  bool ReloadFromFile(TProgressGauge* aGauge);
  // Writes points, colours and normals as OBJ beside aFileName's name (extension
  // ".obj"); raises EAbort, the record's file kept, when it cannot.
  void SaveDefault(const std::string& aFileName) override;

  // -- files (point_cloud_files.cpp, point_cloud_ply.cpp). Every reader starts from an
  // empty cloud and leaves it empty when it fails; counts are bounded by the file's
  // length before anything is allocated.
  // By extension (.opm, .tr0, .obj, .asc, .ply, any case): 0 loaded, -1 not loaded (also
  // when a point has a coordinate that is not a finite number).
  int32_t LoadFromFile(const std::string& theFileName, TProgressGauge* aGauge);
  TReturnStruct LoadFromPLYFile(const std::string& theFileName, TProgressGauge* aGauge,
                                bool& readNormals);
  int32_t LoadFromOBJFile(const std::string& theFileName, TProgressGauge* aGauge,
                          bool& readNormals);
  int32_t LoadFromASCFile(const std::string& theFileName, TProgressGauge* aGauge);
  int32_t LoadFromTR0File(const std::string& theFileName, TProgressGauge* aGauge);
  int32_t LoadFromOPMFile(const std::string& theFileName, TProgressGauge* aGauge);
  // Positions in the default mesh unit (so that the OBJ reader reads them back at the same
  // size); with useMarker one sphere mesh per point. Written whole or not at all: 0, or -1.
  int32_t SaveToOBJFile(const std::string& theFileName, bool inclNormals,
                        bool inclVertexCols) const;
  // How the last read or write failed: what the reader found wrong, or the file and the
  // system's cause; success after one that worked.
  mutable TStatus lastFileStatus;

  // -- construction (point_cloud_build.cpp); results 0, or -1 when filling failed: the
  // points then hold what was filled so far, and lastBuildStatus says why.
  // One point per boundary cell of the voxels (x fastest) on the iso-surface at
  // athreshold, in voxel index units, normals the unnormalised cell gradients.
  int32_t ConstructMesh_SurfaceNets(int32_t athreshold, const T3D16bitArray& theVoxels16,
                                    const TAddrLUT& AddrLUT, TProgressGauge* aGauge);
  // The mesh's vertices with their normals and colours.
  int32_t CreateFromMesh(const TMeshVertexArray& meshVertices);
  // The points through aMat.
  int32_t GetPointsFromArray(const TVd3Array& theVertices, const TMatrix4d& aMat);
  // Append another object's vertices, taken through its matrix into this cloud's
  // local coordinates.
  int32_t GetPointsFromMeshVertices(const TMeshVertexArray& meshVertices, const TMatrix4d& aMat);
  int32_t GetPointsFromCloudVertices(const TPtCloudVertexArray& cloudVertices,
                                     const TMatrix4d& aMat);
  // Why the last construction or append stopped short; success after one that worked.
  TStatus lastBuildStatus;
  // Keeps the reason a construction stopped short; -1.
  int32_t BuildFailed(const std::exception& e);

  // -- drawing (point_cloud_draw.cpp): the points inside the clip box into the current
  // context, as screen points or spheres, with optional normal lines. In a picking pass
  // in the identifier colour and without normals, as DrawOglSelection draws it.
  void DrawOgl();
  void DrawOglSelection(uint32_t aColor) override;

  TPtCloudVertexArray vertices;
  int32_t threshold = 0;
  bool lighting = true;
  bool showNormals = false;
  bool useMarker = false;
  bool vertexColor = false;
  int32_t PtSize = 1;
  std::array<TCapturedCloudView, 9> CapturedViews{};  // indices 1..8 are used
  TVd3Array originalVertices;
  TMatrix3d InertiaTensor{};
  TMatrix3d invInertiaTensor{};
  vectord3 eigenValues{0, 0, 0};

private:
  bool linkedFileUnread = false;
  // Dirty marks, boxes and dynamics after a constructor filled the points.
  void FinishCreation(TRadDirty aDirtyToken, bool linkDirty, bool resetClip);
  template <class TSourceVertices>
  int32_t AppendPlacedPoints(const TSourceVertices& source, const TMatrix4d& aMat);
};

void RegisterPointCloudRecordType();
