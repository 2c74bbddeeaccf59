#pragma once
// The surface mesh record of a patient: packed vertices, half-edges (three per
// triangle) with their twins, one selection-group byte per triangle, texture
// coordinates and appearance. Half-edge h of triangle h/3 runs from the vertex of
// prev(h) to edges[h].v; next and prev stay inside the triangle. Storage, copying and
// change propagation are in mesh_surface.cpp; each further concern has its own file.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/patient/rad_child.h"
#include "document/patient/surface_projector.h"
#include "framework/status.h"
#include "image/processing/colour_maps.h"
#include "mesh/mesh_types.h"

class Bitmap;
class MemoryStream;
class TProgressGauge;
struct TLongProcessStruct;
class TkdTree;
class TkdTreeTri;
class TBoundingVolume;
class TPinchedVertices;

class TMeshSurface : public TRadChild, public TMeshSurfaceProjector {
public:
  TMeshSurface();
  ~TMeshSurface() override;

  // -- record (mesh_surface.cpp)
  void SetColor(tagRGBTRIPLE Value) override;
  void SetOpacity(double Value) override;
  std::string NameTemplate() const override;
  void CopyDataFrom(const TRadChild& aChild) override;
  bool HasValidData() const override { return !vertices.empty(); }
  void SaveCapturedView(int32_t Idx) override;
  void RestoreCapturedView(int32_t Idx) override;
  std::string XMLTypeName() const override { return "Mesh"; }
  // The linked file (io/mesh_linked_file.cpp). A file that does not load is reported on
  // the console and leaves the record empty; nothing is raised, so the patient opens.
  bool ReloadFromFile() override;
  // The same, the reading shown on aGauge (may be null).
  bool ReloadFromFile(TProgressGauge* aGauge);
  // Writes binary PLY in millimetres beside aFileName's name (extension ".ply") with
  // everything the mesh holds; raises EAbort, the record's file kept, when it cannot.
  void SaveDefault(const std::string& aFileName) override;

  void SetAmbientOcclusion(bool Value);
  void SetShowTexture(bool Value) { FShowTexture = Value; }
  void SetShowVertexColors(bool Value) { FShowVertexColors = Value; }
  void SetFillMode(int32_t Value);
  void SetShadingMode(int32_t Value);
  bool ambientOcclusion() const { return FAmbientOcclusion; }
  bool showTexture() const { return FShowTexture; }
  bool showVertexColors() const { return FShowVertexColors; }
  int32_t fillMode() const { return FFillMode; }
  int32_t shadingMode() const { return FShadingMode; }

  // New vertices get a NaN attribute and zeros elsewhere; shrinking drops the tail.
  void SetVerticesLength(int32_t newL);
  // Resizes edges and groupingTris (newL / 3) together; new entries are zero.
  void SetEdgesLength(int32_t newL);
  int32_t TriangleCount() const { return static_cast<int32_t>(edges.size() / 3); }
  bool HasTexture() const;
  // False for fewer than two vertices.
  bool HasVariousVertexColors() const;
  bool HasVertexAttributes() const;
  // Forgets the hole list (and leaves edit mode); tells MeshHolesForgotten.
  void ClearMeshHolesInfo();

  // -- bounding box and change propagation (mesh_surface.cpp)
  // Bounding box of the mesh coordinates; the clip box is fitted into it.
  void CalculateBoundingCoords() override;
  void SurfaceHasChangedSoUpdateDependents(TThingsChanged whatChanged);

  // -- connectivity (mesh_connectivity.cpp)
  bool HasConnectivity() const;
  // Pairs twins and gives every used vertex its lowest leaving half-edge; returns the
  // number of edges with three or more half-edges. helperAr, when not empty, must be
  // the sorted helper array of the current half-edges. Returns -1 with the mesh
  // unchanged when memory runs out.
  int32_t Consolidate(TMeshHelperArray& helperAr);
  static void QuickSortHelpArray(TMeshHelperArray& A, int32_t iLo, int32_t iHi);
  // Pairs the half-edges marked TwinHoleFill among themselves; -1 without memory.
  int32_t ConsolidateTriHoleEdges();
  int32_t CountOpenEdges() const;
  // Counts extra half-edges, triangles on edges of 3+ half-edges, and open edges;
  // returns 0, or -1 when memory runs out.
  int32_t CountNonManifoldEdges(int32_t& numEdges, int32_t& numTris, int32_t& numOpenEdges);
  // Removes the triangles whose flag is set (toBeDeleted has at least one flag per
  // triangle), the vertices left without triangles, and renumbers. Returns false with
  // the mesh unchanged when memory runs out; true otherwise (also with nothing to do).
  bool DeleteTriangles(const std::vector<bool>& toBeDeleted);
  // Appends a copy of sourceMesh as separate components (mesh_union.cpp): positions carried
  // through its matrix into this mesh's coordinates, normals through the inverse transpose
  // (unit length; a zero normal stays zero), colours and occlusion kept, no attribute, no
  // vertex selected; its triangles keep their group bytes and are flipped when exactly one
  // of the two matrices mirrors; texture coordinates are not carried. Marks the mesh
  // modified (d_MeshUnion) and updates its dependents. Appending this mesh to itself does
  // nothing. False, the mesh as it was, when memory runs out or sourceMesh's indices
  // point outside its arrays. sourceMesh is only read.
  bool UnionMesh(const TMeshSurface& sourceMesh);
  // Appends the arrays as they are (the vertex records whole, indices shifted past this
  // mesh's, triangles in group 0) and forgets the holes; marks nothing and updates no
  // dependents. False, the mesh as it was, when an index points outside the given arrays,
  // the half-edges are not whole triangles or memory runs out.
  bool UnionSimpleMesh(const TMeshVertexArray& Svertices, const TMeshEdgeArray& Sedges);

  // -- measures and freezing (mesh_measures.cpp); world means through theMatrix
  double AverageEdgeLength() const;
  float AverageTriangleSize() const;
  vectord3 MeshCentroidScaled(const vectord3& scaling) const;
  double CentroidRadius(const vectord3& centroid, bool worldCoords) const;
  bool VerticesAverage(vectord3& centroid, bool useSelection, bool worldCoords) const;
  bool MeshCentroid(vectord3& centroid, bool useSelection, bool worldCoords) const;
  double CentroidSize(bool worldCoords) const;
  // World area / 100 (square millimetres).
  double MeshArea() const;
  double MeshAreaScaled(const vectord3& scaling) const;
  // World volume * 0.001; -1 when empty or not closed.
  double MeshVolume() const;
  double HeightBelowPlane(int32_t thePlane) const;
  void FreezeTransform() override;
  // The inertia tensor of the surface as a thin shell of areal density 0.001 about refPt,
  // into InertiaTensor: vertices in mesh coordinates, or through theMatrix when
  // worldCoords (refPt then in world coordinates). Triangles of mass below 1e-10 count
  // for nothing (mesh_inertia.cpp).
  void CalcInertiaTensor(const vectord3& refPt, bool worldCoords);
  // The same tensor with every vertex scaled per axis by scaling, about refPt in that
  // scaled frame; writes no field.
  TMatrix3d CalcInertiaTensorScaled(const vectord3& scaling, const vectord3& refPt) const;
  // The rigid-body properties of the surface as a thin shell: pose split from theMatrix,
  // mass and inverse mass (0 for a mesh without area), centre of gravity, inertia tensor
  // about it with its inverse and principal moments and axes, all in the scaled own
  // axes; velocity and omega reset to 0; rotationQ from theMatrix.
  void CalcDynamicsVariables();

  // -- solid operations (solid/: sdf_field.h, hollow.h, hollow_old.h, rigid_body_step.h,
  // drop_plane_pbd.h, drop_plane_tumble.h)
  bool CreateSignedDistanceField(TStaticVoxels& aVoxelmap, double& aVoxelSize, vectord3& gridOrigin,
                                 int32_t divFactor, double margin, TProgressGauge* aGauge) const;
  bool CreateStaticVoxelmap();
  int32_t Hollow(bool createNew, TMeshSurface* newMesh, int32_t dir, double wall, int32_t detail,
                 bool selectTris, TProgressGauge* aGauge);
  int32_t HollowOld(int32_t dir, double wall, int32_t detail, bool selectTris, TProgressGauge* aGauge);
  void SolveDynamicV1(const TMeshSurface* StaticMesh, const TVd3Array& ExtForces,
                      const TVd3Array& ExtTorques, double DeltaT);
  void DropOnPlane(int32_t thePlane, double DeltaT);
  void DropOnPlanePBD(int32_t thePlane, double DeltaT);
  void DropOnPlaneTumble(int32_t thePlane, double DeltaT);
  void DropOnPlaneConvexHull(int32_t thePlane, double DeltaT);

  // -- undo snapshots (mesh_undo.cpp)
  TReturnStruct SnapshotForUndo(TUndoActionTypes theActions, const std::string& aCaption) override;
  // Restores the newest snapshot completely or not at all: rtFatal keeps the snapshot and
  // the mesh unchanged (EC_NoMemory; EC_VertexNotValid for coordinates of another vertex
  // count; EC_NoMeshData for groups of another triangle count). Half-edges restored
  // without groups keep one group byte per restored triangle.
  TReturnStruct ObjectUndo() override;

  // -- patients file and movie (mesh_xml.cpp)
  void WriteXMLStream(std::string& aStream, const TTextEncoding& theEncoding,
                      int32_t indent) override;
  void ReadXMLStream(const std::string& Path, const TqxSAXTag& Tag) override;
  TMovieAttributeArray GetMovieStructure() override;
  void RecordFrame(int32_t channel, int32_t frame, bool recFlag) override;
  void SetToFrame(int32_t frame) override;

  // -- topology walks (mesh_walks.cpp); every walk stops after MeshWalkLimit turns
  bool VertexOnBoundary(int32_t aV) const;
  bool NextVertexOnBoundary(int32_t aV, int32_t& nextV, int32_t& boundaryEdge, bool& winding) const;
  bool NextVertexAlongBoundary(int32_t aV, int32_t& nextV, int32_t& boundaryEdge, bool direction) const;
  bool PreviousVertexOnBoundary(int32_t aV, int32_t& prevV, int32_t& boundaryEdge) const;
  int32_t GetConnectingEdge(int32_t aV1, int32_t aV2, bool nonManifoldSafe) const;
  void GetVertexEdges(int32_t aV, T1DIntegerArray& edgesAr) const;
  void GetAllVertexEdges(int32_t aV, T1DIntegerArray& edgesAr) const;
  void GetEmanatingVertexEdges(int32_t aV, T1DIntegerArray& edgesAr) const;
  void GetReturningVertexEdges(int32_t aV, T1DIntegerArray& edgesAr) const;
  // Appends (the list is emptied only for a vertex without a half-edge).
  void GetEmanatingEdges(int32_t aV, T1DIntegerArray& edgesAr) const;
  int32_t VertexValence(int32_t aV) const;
  bool CheckTwoHole(int32_t aV) const;
  int32_t GetEmanatingEdgesCount(int32_t aV) const;
  void GetTriRingNeighbourhood(int32_t aTri, T1DIntegerArray& triAr) const;
  void GetRingNeighbourhood(int32_t aV, T1DIntegerArray& vertexAr, bool& onBoundary) const;
  // Keeps its visited marks to itself: no vertex field is written.
  void GetNRingNeighbourhood(int32_t aV, int32_t n, T1DIntegerArray& vertexAr) const;
  void GetTriNeighbourhoodVertex(int32_t aV, int32_t aTri, T1DIntegerArray& triAr) const;

  // -- normals (mesh_normals.cpp)
  void NormalizeNormals();
  void CalculateVertexNormalsFromFaces(bool all);
  bool CalculateAverageNormal(const T1DIntegerArray& tris, vectord3& norm) const;
  void FlipNormals(int32_t sel);

  // -- orientation (mesh_orientation.cpp)
  void FlipTriangle(int32_t theIdx);
  void FlipTriangles(int32_t startIdx, int32_t endIdx, int32_t sel);
  void FixWindingNormalsCompatibility();

  // -- triangle measures and histograms (mesh_triangle_measures.cpp)
  double TriangleArea(int32_t i1, int32_t i2, int32_t i3) const;
  double TriangleSquaredArea(int32_t i1, int32_t i2, int32_t i3) const;
  double TriangleThetaZero(int32_t i1, int32_t i2, int32_t i3) const;
  double TriangleIncircleOutcircle(int32_t i1, int32_t i2, int32_t i3) const;
  static double TriangleIncircleOutcircle(const vector3& v1, const vector3& v2, const vector3& v3);
  double GetTriAreaPrivate(int32_t anEdge) const;
  double GetTriArea(int32_t anEdge) const;
  void CalcEulerDetails(int32_t& V, int32_t& E, int32_t& F) const;
  void CalcTriangleQuality(T1DIntegerArray& aHisto, T1DDoubleVector& histoValues) const;
  void CalcTriangleEdgeLength(T1DIntegerArray& aHisto, T1DDoubleVector& histoValues) const;
  void CalcTriangleEdgeLengthPrivate(int32_t mode, T1DIntegerArray& aHisto,
                                     T1DDoubleVector& histoValues) const;
  void CalcTriangleArea(T1DIntegerArray& aHisto, T1DDoubleVector& histoValues) const;
  // A triangle's group byte matches sel: low five bits for sel < 32, all mark bits above.
  static bool GroupMatches(uint8_t groupByte, int32_t sel);
  // s = 0: any triangle in a group; s < 32: low bits = s; s >= 32: top bits = s.
  bool ContainsSelection(int32_t s) const;

  // -- mesh files (io/): every reader fills the mesh as a plain triangle list with every
  // index checked; LoadFromFile clears the record, picks the reader by extension and
  // builds the connectivity. A failed load leaves no vertices and no half-edges.
  TReturnStruct LoadFromFile(const std::string& theFileName, TProgressGauge* aGauge, bool silent);
  // How the last load failed, as the reader knew it: what it found wrong, or the file and
  // the system's cause; success after a load that worked.
  TStatus lastReadStatus;
  // A reader's failure (MeshFileReadFailure, MeshFileAccessFailure) with why kept in
  // lastReadStatus (a status of the result's texts when there is no why).
  TReturnStruct ReadFailure(const std::string& theFileName, const TStatus& why = {});
  TReturnStruct AccessFailure(const std::string& theFileName, const TStatus& why);
  TReturnStruct LoadFromPLYFile(const std::string& theFileName, TProgressGauge* aGauge,
                                bool& readNormals, bool& readAO);
  TReturnStruct LoadFromSTLFile(const std::string& theFileName, TProgressGauge* aGauge,
                                bool& readNormals, bool silent);
  TReturnStruct LoadFromOBJFile(const std::string& theFileName, TProgressGauge* aGauge,
                                bool& readNormals, bool silent);
  TReturnStruct LoadFromOFFFile(const std::string& theFileName, TProgressGauge* aGauge,
                                bool& readNormals);
  TReturnStruct LoadFromSURFile(const std::string& theFileName, TProgressGauge* aGauge,
                                bool& readNormals);
  TReturnStruct LoadFromOPMFile(const std::string& theFileName, TProgressGauge* aGauge,
                                bool& readNormals);
  // Keeps the file's normals in the vertices but reports readNormals False.
  TReturnStruct LoadFromTR0File(const std::string& theFileName, TProgressGauge* aGauge,
                                bool& readNormals);
  // A depth image as a grid mesh, with the options of AskVIFFMeshLoadOptions.
  TReturnStruct LoadFromVIFFFile(const std::string& theFileName, TProgressGauge* aGauge,
                                 bool& readNormals);
  TReturnStruct LoadFromWRLFile(const std::string& theFileName, TProgressGauge* aGauge,
                                bool& readNormals);
  TReturnStruct LoadFromTSBFile(const std::string& theFileName, TProgressGauge* aGauge,
                                bool& readNormals, bool silent);
  // Writers return 0 when the file was written complete, -1 when it was not (the old
  // file, if any, is then left as it was), with the reason in lastWriteStatus. theUnit:
  // model units per file unit.
  int32_t SaveToPLYFile(const std::string& theFileName, bool binFormat, bool saveNormals,
                        bool saveVertexCols, bool saveVertexAttr, bool saveTex, bool saveAO,
                        bool saveSelections, float theUnit) const;
  // Positions in the default mesh unit, so that the OBJ reader reads them back at the same
  // size; colours as 0..255 integers (vertexCol255) or 0..1 reals.
  int32_t SaveToOBJFile(const std::string& theFileName, bool inclNormals, bool inclTex, bool inclSel,
                        bool inclVertexCols, bool vertexCol255) const;
  // Positions in the default mesh unit, as the SUR reader takes them.
  int32_t SaveToSURFile(const std::string& theFileName) const;
  int32_t SaveToSTLFile(const std::string& theFileName, bool binary, float theUnit) const;
  // How the last of these writes ended: the file and the system's cause of a failure.
  mutable TStatus lastWriteStatus;

  // -- texture image (texture/mesh_texture.h)
  int32_t LoadTexture(const std::string& theFileName);
  void DeleteTexture();
  Bitmap TexturePicture() const;
  void SaveTextureToPNG(const std::string& theFileName) const;
  void ConvertTexToVertexColors();
  // -- texture coordinates from the shape (texture/texture_mapping.h)
  void SetTextureMapping(TTexMapStyle aMapStyle);
  void ApplyPositionalSphericalMapping();
  void ApplyCubeMapping();

  // -- boundary loops (flattening/boundary_loops.h)
  int32_t NumberOfHoles() const;
  void GetEdgesOfLargestBoundary(T1DIntegerArray& edgesAr) const;
  void GetLargestHole(T1DIntegerArray& holeAr) const;

  // -- the hole list (holes/hole_list.h)
  int32_t DetectHoles(float dThreshold);
  void ToggleSelectHole(int32_t idx);
  bool IsHoleSelected(int32_t idx) const;
  void SetHolesEditMode(bool aFlag, int32_t idx);
  bool ReadHolesEditMode(int32_t idx) const;
  std::string HoleFault(int32_t idx, THoleCheck check) const;

  // -- boundary editing (holes/hole_editing.h)
  TErrorCode ProcessHoleClick(double x, double y, double z, int32_t idx);
  int32_t ExtendHoleBoundaryToZzero(int32_t holesIdx);

  // -- filling (holes/hole_stitch.h, holes/hole_min_area.h)
  bool CloseHolesStitch(int32_t holesIdx, bool selectHole, int32_t costFunction);
  int32_t CloseHolesMinimumArea(int32_t holesIdx, bool selectHole);

  // -- joining two holes and two meshes (holes/zip_narrow_gap.h, bridge_refine.h,
  // bridge_stitch.h, zip_mesh_refine.h, zip_meshes.h)
  bool ZipNarrowGap(int32_t idx1, int32_t idx2, bool select);
  bool BridgeHolesRefine(int32_t holesIdx1, int32_t holesIdx2, bool selectHole);
  bool BridgeHolesStitch(int32_t holesIdx1, int32_t holesIdx2, bool selectHole);
  bool ZipMeshRefine(TMeshSurface& aMesh);
  bool ZipSimpleMeshes(const TMeshSurface& aMesh, float dThreshold);
  bool ZipMeshes(const TMeshSurface& aMesh, float dThreshold);

  // -- flattening into the plane (flattening/: boundary_first_flattening.h,
  // planar_projection.h, pbd_flattening.h, mips_disk_embedding.h)
  void BFF_1_Flatten(TLongProcessStruct& aStruct);
  void FlattenPlain(int32_t plane, bool selected);
  void FlattenDraft(TLongProcessStruct& aStruct);
  void PBD_FlattenDraft(TLongProcessStruct& aStruct);
  void PBD_2_FlattenDraft(TLongProcessStruct& aStruct);
  void PBD_3_FlattenDraft(TLongProcessStruct& aStruct);

  // -- construction from a triangle soup (build/mesh_from_soup.cpp)
  // Replaces the geometry by the soup (every three points one triangle, trailing points
  // ignored) with equal corners welded (exact Double equality, -0 equal to +0; a NaN
  // corner is never welded), vertices numbered by first occurrence; then builds the
  // connectivity, tests manifoldness (console error, and the repair sequence when
  // AutoCorrectMeshTopology is on) and computes the normals. Returns false with the
  // mesh unchanged when memory runs out.
  bool CreateFromTriSoup(const TVd3Array& allVertices);

  // -- isosurfaces of 16-bit volumes (isosurface/marching_cubes.h, isosurface/surface_nets.h)
  int32_t ConstructMesh_TopologicalMC(float athreshold, const T3D16bitArray& theVoxels16, const TAddrLUT& AddrLUT,
                                      TProgressGauge* aGauge);
  int32_t ConstructMesh_TopologicalMC_Cap(float athreshold, const T3D16bitArray& theVoxels16,
                                          const TAddrLUT& AddrLUT, TProgressGauge* aGauge);
  int32_t ConstructMesh_TopologicalMCNoSkinny(float athreshold, const T3D16bitArray& theVoxels16,
                                              const TAddrLUT& AddrLUT, TProgressGauge* aGauge);
  int32_t ConstructMesh_TopologicalMCNoSkinny_Cap(float athreshold, const T3D16bitArray& theVoxels16,
                                                  const TAddrLUT& AddrLUT, TProgressGauge* aGauge);
  int32_t ConstructMesh_TopologicalMCNoSkinny_Stream(float athreshold, const T3D16bitData& voxelData,
                                                     TProgressGauge* aGauge);
  int32_t ConstructMesh_SurfaceNets(float athreshold, const T3D16bitArray& theVoxels16, const TAddrLUT& AddrLUT,
                                    const vector3& sizes, TProgressGauge* aGauge);

  // -- meshes built from labels, grids, shapes and pictures (construct/: label_mesh.h,
  // variable_threshold_mc.h, raw_grid_mc.h, primitive_shapes.h, height_field.h,
  // ball_pivoting.h)
  int32_t ConstructMesh_SegmentationVoxels(int32_t theLabel, const T3D8bitArray& theLabelVoxels,
                                           const TAddrLUT& AddrLUT, TProgressGauge* aGauge);
  int32_t ConstructMesh_MCVariableThreshold(const TIsoThresholdPtArray& localThresholds,
                                            const T3D16bitArray& theVoxels16, const TAddrLUT& AddrLUT,
                                            TProgressGauge* aGauge);
  int32_t ConstructMesh_TopologicalMC_RawVol(int32_t xnum, int32_t ynum, int32_t znum,
                                             const T1DSmallIntVector& theVoxels16, float athreshold, bool isRLE,
                                             TProgressGauge* aGauge);
  bool CreateShape(int32_t shapeType);
  int32_t CreateFromBitmap(const Bitmap& aBit, double xPixSize, double yPixSize);

  void MeshAwareBallPivot(TLongProcessStruct& aStruct);
  void BallPivot(TLongProcessStruct& aStruct);
  void BallPivotSmooth(TLongProcessStruct& aStruct);

  // -- smoothing and fairing (smoothing/laplacian_smoothing.h, normal_smoothing.h,
  // boundary_smoothing.h, mesh_fairing.h)
  void SmoothMesh(TLongProcessStruct& aStruct);
  void SmoothMeshAlongNormals(TLongProcessStruct& aStruct);
  void SmoothNormals(int32_t iterNum);
  void SmoothBoundary(TLongProcessStruct& aStruct);
  void FairMeshSelection(TLongProcessStruct& aStruct);

  // -- resampling (resample/): flips, collapses, subdivision, refinement and remeshing,
  // each member forwarding to the free function of its own header there. None takes an
  // undo snapshot or marks the record modified.
  void SwapEdges(int32_t options, int32_t selection);
  void FlipEdge(int32_t h);
  bool EdgeCollapsible(int32_t theEdge, int32_t aV, bool respectBoundary, bool preventFlip,
                       const TPinchedVertices* pinched = nullptr) const;
  int32_t CollapseEdgeComplete(int32_t theEdge, int32_t aV, vectori4& vDeleted, vectori4& vShifted,
                               vectori4& vShiftTo, bool retainBorder);
  int32_t CollapseEdge(int32_t theEdge, int32_t aV);
  bool RefineMesh(int32_t selection, double lmax, double lmin, uint32_t flags,
                  T1DIntegerArray& tracked);
  int32_t SubdivideMeshSqrt3(int32_t flags, int32_t selection, double threshold, bool subOpen);
  int32_t SubdivideMeshSqrt3Old(int32_t flags, int32_t selection, double threshold, bool subOpen);
  void RemeshMeshSelection(TLongProcessStruct& aStruct);
  void Decimate(TLongProcessStruct& aStruct);
  void RefineRemeshMesh(TLongProcessStruct& aStruct);
  void RefineRemeshMeshBoolean(uint8_t selection, float lenLimit, int32_t& newTris);
  void OptimizeEdges(TLongProcessStruct& aStruct);

  // -- manifold test (repair/manifold_test.h)
  int32_t TestManifold(int32_t& numTrisEdges, int32_t& numTrisVert, bool info, bool fixIt,
                       TProgressGauge* aGauge, const TMeshHelperArray& helperAr,
                       int32_t* numTrisDeleted = nullptr);
  int32_t TestManifold(TProgressGauge* aGauge, const TMeshHelperArray& helperAr);
  int32_t ConsolidateRepair();

  // -- non-manifold vertices (repair/non_manifold_vertices.h)
  int32_t RepairNonManifoldVertex(TProgressGauge* aGauge);
  int32_t SelectNonManifoldVertices();
  int32_t CountNonManifoldVertices();
  int32_t DeleteNonManifoldVertexTris();

  // -- checks (repair/mesh_checks.h)
  int32_t CountZeroAreaTris() const;
  void SelectZeroAreaTris();
  int32_t SelectIsolatedTris(bool doSelect);
  int32_t CountFacingFlatTris(bool select);
  int32_t CountUnreferencedVertices() const;
  int32_t DeleteUnreferencedVertices();
  bool IsConsistentlyOriented() const;
  bool FixOrientable();
  int32_t CountRepeatedCornerTris() const;
  int32_t DeleteRepeatedCornerTris();
  std::string ResamplingFault() const;

  // -- repair sequence (repair/repair_sequence.h)
  int32_t FixNonManifold(uint8_t fixWhat, TProgressGauge* aGauge);

  // -- selection groups (selection/selection_groups.h)
  void InvertSelection();
  void ChangeSelection(int32_t oldSel, int32_t newSel);
  void ChangeSelectionExt(uint8_t oldSel, uint8_t newSel);
  void ClearSelection();
  void ClearAllSelections();
  void ClearExtSelections();
  int32_t FirstNonSelectedTri(int32_t s) const;
  int32_t SelectionTriCount(int32_t s) const;
  T1DIntegerArray SelectionsCount() const;
  void SelectionsCountArea(T1DIntegerArray& counts, T1DDoubleVector& areas) const;
  void SelectNonVisible(int32_t visibility);
  void DeleteSelection();
  void DeleteInvertedSelection();
  void DeleteInvertedExtSelection(int32_t s);
  int32_t SelectedVerticesCount() const;
  void ClearAllVertexSelections();
  void SetAllVertexSelections();
  void InvertVertexSelections();
  bool IsVertexSelected(int32_t i) const;
  void VertexSelectionsFromTris();
  void SelectTrisFromSelectedVertices();

  // -- floods and expansion (selection/flood_selection.h)
  void SelectAdjacentTriangles(int32_t aTri, double count, bool selectFlag, bool useArea, bool walls);
  void SelectAdjacentTrianglesFlat(int32_t aTri, double count, bool selectFlag, bool useArea, bool walls);
  void SelectAdjacentTrianglesExtendedSel(int32_t aTri, int32_t count, int32_t sel);
  double CalcAngleCriterion(int32_t edgeIdx, bool pureAngle) const;
  void ExpandSelection(bool expandFlag, int32_t sel, bool overwriteFlag, int32_t Repeats);

  // -- selection by oriented box (selection/box_selection.h)
  int32_t SelectInBox(int32_t group, const vectord3& xdir, const vectord3& ydir, const vectord3& zdir,
                      const vectord3& origin, double dx, double dy, double dz);
  int32_t SelectVerticesInBox(const vectord3& xdir, const vectord3& ydir, const vectord3& zdir,
                              const vectord3& origin, double dx, double dy, double dz, const vectord3& vpos);
  int32_t TrimSelectInBox(const vectord3& xdir, const vectord3& ydir, const vectord3& zdir, vectord3& origin,
                          double& dx, double& dy, double& dz) const;

  // -- selection by an outline over the 3D view (draw/polygon_selection.cpp). The caller
  // makes the view's context current with its viewport, projection and camera. polyPoints
  // are the outline's corners in window coordinates of the viewport (x right, y up from
  // the bottom edge), at least 3, filled by the even-odd rule. InOutFlag 1 takes what
  // projects inside, -1 what projects outside (or off the view), 0 the side holding the
  // click point (screenX, screenY), outside when it lies off the view. With selectVertices
  // the passing vertices get their selection bit set (selectFlag) or cleared; otherwise
  // every triangle with a passing corner gets ActiveSelection (selectFlag) or 0. The view's
  // picture is left alone where frame buffers exist.
  void SelectTrisByPolygon(int32_t screenX, int32_t screenY, const TV3Array& polyPoints, bool selectFlag,
                           bool selectVertices, int32_t InOutFlag);
  // As SelectTrisByPolygon for the vertices the view shows on the chosen side of the
  // outline (one occlusion query each): hidden vertices and those off the view never
  // pass. Nothing without occlusion queries.
  void SelectTrisByPolygonVisible(int32_t screenX, int32_t screenY, const TV3Array& polyPoints, bool selectFlag,
                                  bool selectVertices, int32_t InOutFlag);

  // -- fold-aware region growing (selection/region_grow.h)
  void RegionGrow();
  void RegionGrowWithinSub();
  void SelectAdjacentTrianglesBorders(int32_t aTri, double count, bool selectFlag, bool useArea, bool walls);
  std::string SelectionBorders(int32_t s1, int32_t s2) const;

  // -- points on the surface (selection/surface_points.h)
  bool DistributePointsRandom(TVd3Array& pts, int32_t n) const;
  double SlidePointsByRepulsion(TVd3Array& pts, double damping) const;
  void SlidePointByRepulsionAttraction(const vectord3& repelPt, const vectord3& attractPt, uint8_t flag,
                                       vectord3& foundPt) const;

  // -- 3D drawing (draw/). Everything but FillOGLTrisArrays needs the view's context
  // current; the scene pass sets the camera, projection and lights through the matrix
  // stacks and the globals of the rendering foundation.
  // Rebuilds the per-corner draw arrays for the pending render updates and marks the
  // stale blocks of the GPU buffer (mesh_draw_arrays.cpp). A mesh without vertices or
  // half-edges keeps its updates pending. Raises std::bad_alloc with the arrays emptied
  // and the updates pending when memory runs out.
  void FillOGLTrisArrays();
  // Makes sure the GPU buffer holds the corners from OGLTrisStepStartIdx on (halving
  // the count, whole triangles, while the driver cannot allocate it) and uploads the
  // stale blocks. Leaves OGLTriBuffer 0 and OGLTrisStepCount 0 when even 100 corners
  // could not be allocated. Always true.
  bool UploadOGLTriBuffer();
  // Draws the mesh for the current pass: surface by fill mode (0 none, 1 filled, 2
  // outlines, 3 filled with darkened edges, 4 points), vertex normals, selected
  // vertices, the highlight and picking forms (mesh_draw.cpp).
  void DrawOgl();
  // The triangles in the one flat colour aColor (red in the low byte), unblended.
  void DrawOglSelection(uint32_t aColor) override;
  // The surface through the mesh program, or the depth program in the shadow pass
  // (mesh_shader_pass.cpp).
  void DrawOglCore();
  // Draws the voxel cover of the surface (an octree of depth 5 over the bounding cube) as
  // black cube outlines in the mesh's frame; the mesh is not changed. Always true
  // (draw/octree_voxel_display.cpp).
  bool RobustRepair();
  bool IsTransparent() const override { return FOpacity < 1.0; }
  bool HasTransparency() const override { return FOpacity < 1.0; }
  bool HasOpaqueness() const override { return FOpacity == 1.0; }

  // -- vertex attributes (attributes/vertex_attributes.h)
  void VertexAttributesSet(double aValue, bool setToMin, bool setToMax, bool selectedOnly);
  void ApplyVertexAttributes(const T1DSingleVector& distancesAr);
  void VertexAttributesHisto(T1DIntegerArray& aHisto, double& minV, double& maxV, int32_t transformFunc,
                             double transformParam, double rangeMin, double rangeMax) const;
  bool VertexAttributesNiceRange(double& rangeMin, double& rangeMax, double percent, int32_t transformFunc,
                                 double transformParam) const;
  void SelectVerticesFromAttributes(double threshold1, double threshold2, int32_t mode);
  void MapAttributesToVCols(const TLutArray& aLut, double thresholdLow, double thresholdHigh,
                            int32_t transformFunc, double transformParam, bool extendRange);
  void FilterVertexAttributes(int32_t filter);
  double ComputeShapeDiameterFunction(int32_t vIdx) const;
  void ComputeAttributeHistoAtVertex(int32_t vIdx, int32_t ringN, TVd2Array& theHisto);
  void CalcSelectedVertexDistanceHisto(int32_t sel, int32_t nbins, T1DDoubleVector& theHisto) const;
  int32_t AttributeStatistics(bool selectedOnly, bool absFlag, bool applyTransform, double& ave, double& minV,
                              double& maxV, double& Stdev) const;
  bool BestFitLineSelectedVertices(vectord3& dirVector) const;

  // -- vertex curvature (analysis/vertex_curvature.h)
  double ComputeCurvatureAtVertex(int32_t vIdx, int32_t mode, vectord3& p1, vectord3& p2) const;
  bool ComputeCurvatureDataAtVertex(int32_t vIdx, double& kmin, double& kmax, double& emin,
                                    double& emax, vectord3& pDirMax, vectord3& pDirMin) const;
  bool ComputeCurvatureAdjacentNormalCubic(int32_t mode, const vectord3& pDir, TProgressGauge* aGauge,
                                           int32_t transformFunc, double transformParam);

  // -- spin images (analysis/spin_images.h)
  void CalcSpinImage(const vectord3& Position, const vectord3& Direction, double theRad, double theLen,
                     int32_t nBinsRad, int32_t nBinsLen, T2DDoubleArray& Spin) const;
  void MeshAlignBySpinImages(const TMeshSurface& aRefMesh, const TVd3Array& refDirs, TMatrix4d& aMoveMatrix,
                             bool outlier) const;
  void MeshAlignBySpinImages3x3(const TMeshSurface& aRefMesh, const TVd3Array& refDirs, TMatrix4d& aMoveMatrix,
                                bool outlier) const;

  // -- outlines along a plane section (analysis/plane_walk.h)
  TVd3Array WalkOnMesh(const vectord3& startPos, const vectord3& normDir, const vectord3& startDir,
                       double stepSize, bool convert2D, bool saveToFile);
  bool WalkOnMeshPathEnd(const vectord3& startPos, const vectord3& normDir, const vectord3& startDir,
                         double stepSize, bool worldCoords, vectord3& endPos) const;

  // -- ridges and crests (analysis/ridge_walk.h)
  bool StepAlongCrest(const vectord3& startPos, const vectord3& startDir, double stepSize, double distLateral,
                      vectord3& newPos, vectord3& pDir1, vectord3& pDir2, double& curvMin, double& curvMax);
  void WalkUntilCurvature(const vectord3& startPos, const vectord3& startDir, double stepSize,
                          double distLateral, double curvMin, double curvMax, double distMax, TVd3Array& walk);
  // Walks of the same form scoring each cross-section point on its triangle's corners:
  // by tanh(4 mean curvature), and by tanh(2 attr); the mesh is not changed
  // (analysis/crest_walks.h).
  void WalkOnEdge(const vectord3& startPos, const vectord3& startDir, double stepSize, double distLateral,
                  double curvMin, double curvMax, double distMax, TVd3Array& walk) const;
  void WalkAlongCrest(const vectord3& startPos, const vectord3& startDir, double stepSize, double distLateral,
                      double curvMin, double curvMax, double distMax, TVd3Array& walk) const;

  // -- isolines (attributes/isolines.h)
  void IsolineSegmentsFromAttributes(const T1DDoubleVector& theThresholds);
  void AddIsoline(const vectord3& origin, const vectord3& endpoint);

  // -- ambient occlusion (draw/ambient_occlusion.cpp)
  // Bakes ao for every vertex on the graphics card (the main window's context current):
  // the mesh is seen from AmbientOcclusionViews directions and each direction from which a
  // vertex is visible adds its cosine to the normal. Refused (rtFatal, nothing changed)
  // with fewer than one direction; a cancelled bake keeps what the directions begun give,
  // or changes nothing when none had begun.
  void BakeAmbient(TLongProcessStruct& aStruct);
  // One direction of the bake: renders the depth, then queries every vertex.
  void DrawOglAmbientOcclusion(float x, float y, float z, T1DSingleVector& AOaccum);
  // Vertex colours: the mesh colour darkened by the displayed occlusion.
  void ConvertAmbientToVCols();
  // The two-texel ambient texture with one texture vertex per displayed occlusion level.
  void ConvertAmbientToTexture();
  void CreateAmbientTexture();

  // -- the cut line (cutting/cut_line.h, cutting/cut_line_cut.h)
  void ClearCutLine();
  bool HasCutLine() const;
  void AddCutLinePt(const vectord3& thePt, const vectord3& theDir);
  void MoveCutLinePt(int32_t idx, const vectord3& thePt, const vectord3& theDir);
  void DeleteCutLinePt(int32_t idx);
  void InsertCutLinePt(int32_t idx);
  bool CutLineCut(TProgressGauge* aGauge);
  void IntersectMeshTri(const TBoundingVolume& bv, const vectord3& t0, const vectord3& t1,
                        const vectord3& t2, int32_t sel);

  // -- booleans (solid/boolean.h)
  TReturnStruct BooleanMeshUnionTestNew(const TMeshSurface& sourceMesh, int32_t mode, TProgressGauge* aGauge);

  // -- cutting by planes (cutting/: plane_split.h, plane_caps.h, clip_crop.h), in mesh
  // coordinates. The cut mark is bit 5 (32) of a triangle's group byte.
  void SplitByPlane(double a, double b, double c, double x0, double y0, double z0);
  void CapPlaneCut(int32_t planeIdx, bool toActiveSelection);
  bool CropToClipped();
  bool CropToClippedCapped();
  bool CropToClippedJagged();
  bool Slice(const TMatrix4d& sliceMatrix, bool otherSide);
  bool DeleteByPlane(double a, double b, double c, double x0, double y0, double z0);
  TV3Array SegmentsIntersectedBySlicePlane(const TMatrix4d& sliceMatrix) const;

  // -- the queries of the segment-classifying booleans (solid/segment_queries.h)
  bool IsInside(const vectord3& thePt, int32_t selection, const TV3Array& theRays) const;
  int32_t SelectContinuousSegment(int32_t aTri, int32_t selFlag, T1DIntegerArray& vertexIdxAr);
  void IntersectMeshTriBoolean(int32_t isCutByFlag, int32_t cutsFlag, int32_t setFlag);
  // The booleans by segment classification (solid/segment_boolean.h).
  bool BooleanMeshUnion(const TMeshSurface& sourceMesh, int32_t mode, TProgressGauge* aGauge);
  bool SDFBooleanMesh(const TMeshSurface& sourceMesh, int32_t mode);

  // -- operations with another mesh (solid/: intersect_mesh.h, project_mesh.h)
  void IntersectMeshSimple(const TMeshSurface& sourceMesh);
  TErrorCode IntersectMesh(const TMeshSurface& sourceMesh, TProgressGauge* gauge);
  void ProjectMesh(TLongProcessStruct& aStruct);
  void ProjectMeshOld(const TMeshSurface& sourceMesh, TProgressGauge* aGauge);

  // -- overlays drawn while the mesh is its patient's selected object (draw/mesh_overlays.cpp)
  // Hole outlines (pick ids 40000 + hole), with vertex discs for marked holes in edit mode.
  void DrawOglHoles();
  // Cut-line markers (pick ids 50000 + point), the polyline and the band across the surface
  // (half-width MeshCutDepth in world units; closed by MeshCutClosed, prolonged by
  // CutLineEndExtensions).
  void DrawOglCutLine();
  // The drop simulation's markers while View (DynamicsViewOn) is on: a red box at every
  // contact of Impulses (DynamicsShowContacts), the contact normals
  // (DynamicsShowContactNormals) and the centre of mass (DynamicsShowCentre), sized by
  // Zoom3D, in world coordinates.
  void DrawOglDynamics();

  // -- deformation grids (draw/mesh_tps_grids.cpp)
  // The visible grids of arrayTPSGrids laid out around up to 50 vertices of the reference
  // object (a mesh with as many vertices) and bent by TPSGridAmount of the thin-plate
  // spline onto the same vertices of this mesh, in world coordinates; also recorded while
  // a scene is. Nothing without a suitable reference or when the spline fails.
  void DrawTPSGrids();

  // -- export (draw/mesh_scene_export.cpp)
  // Records the mesh into the scene being recorded (DrawPass.vdCanvas): its own object with
  // theMatrix, and below it the normals when shown, the surface (with the texture flattened
  // over the mesh colour) and one object per used selection group. Needs current draw
  // arrays; records nothing for a mesh without them.
  void DrawVirtualCanvas();

  // -- spatial indexes (query/mesh_spatial_index.h)
  void ConstructKdTree();
  void ConstructKdTreeIsoPoints();
  void ConstructKdTreeTri();
  // Replaces theBV by a hierarchy over all triangles, or over those whose extended
  // selection bits (group AND $E0) equal selection, their corners through aMatrix, at
  // most maxTrisInLeaf triangles in a leaf.
  void ConstructBoundingVolume(const TMatrix4d& aMatrix, int32_t maxTrisInLeaf);
  void ConstructBoundingVolumeSelect(const TMatrix4d& aMatrix, int32_t maxTrisInLeaf,
                                     const T1DByteVector& groupings, uint8_t selection);

  // -- vertex lookups, line hits, boundary distance, extremes (query/vertex_lookups.h)
  int32_t ClosestVertexIdx(double x, double y, double z, const vector3& nv, double& theDistance,
                           int32_t searchExact) const;
  int32_t ClosestIsoPointIdx(double x, double y, double z, double& theDistance, int32_t searchExact) const;
  int32_t LineIntersection(const vector3& thePt, const vector3& theDir, uint8_t flag, int32_t tri,
                           vector3& foundPt) const;
  void EdgesFromBoundary(T1DByteVector& distArray) const;
  bool ExtremeAlongDir(const vectord3& theDir, int32_t theSelection, vectord3& foundPt, int32_t& vIdx) const;
  bool ExtremeAlongDirOnPlane(const vectord3& theDir, const vectord3& thePos, const vectord3& thePlane,
                              vectord3& foundPt) const;

  // -- walks along plane sections (cutting/section_walk.h)
  TEdgeInterArray WalkOnMeshCutPlane(int32_t startIdx, const vectord3& planePos, const vectord3& planeNorm,
                                     const vectord3& startDir, double maxDist) const;
  TEdgeInterArray SliceSectionPointsVertices(int32_t startIdx, const vectord3& planePos,
                                             const vectord3& planeNorm, double maxDist) const;
  TV3Array SliceSectionPoints(int32_t startIdx, const vectord3& planePos, const vectord3& planeNorm,
                              double maxDist) const;
  vectord3 EdgeInterPoint(const TEdgeInterpolation& r) const;
  vectord3 EdgeInterPointWorld(const TEdgeInterpolation& r) const;

  // -- closest points (query/closest_point.h)
  int32_t ClosestToPt(double x, double y, double z, vectord3& foundPt, bool selectedOnly, bool enforceInside,
                      bool worldCoordSystem) const;
  int32_t ClosestToPtNN(const vectord3& thePt, const vectord3& theNormal, vectord3& foundPt,
                        vectord3& norm) const;
  int32_t PointToMeshDistance(double x, double y, double z, float& minimumDistance, bool selectedOnly,
                              bool ignoreOverhang) const;
  bool PointOnTriangleClosestToPoint(double x, double y, double z, int32_t triIdx, bool convertCoords,
                                     vector3& foundPt, vector3& bcoords, double& theDist) const;
  int32_t VertexIdxClosestToPt(double x, double y, double z, bool selectedOnly, bool worldCoordSystem) const;
  int32_t FindClosestTriangleByCentroid(float wx, float wy, float wz) const;
  bool TangentAtPt(double x, double y, double z, vectord3& v, vectord3& w) const;

  // -- ray and line intersections (query/ray_intersections.h)
  int32_t TriLineIntersection(const vectord3& thePt, const vectord3& rayDir, int32_t triIdx, vectord3& foundPt,
                              vectord3& bcoords, bool considerMatrix) const;
  int32_t TriRayIntersection(const vectord3& thePt, const vectord3& theDir, vectord3& foundPt,
                             bool meshCoords) const;
  int32_t TriRayAllIntersections(const vectord3& thePt, const vectord3& theDir,
                                 TRulerIntersectionArray& foundPts) const;

  // -- plane sections (cutting/mesh_sections.h)
  TSliceLines SliceSections(const TMatrix4d& sliceMatrix) const;
  TV3Array SliceSection(const TMatrix4d& sliceMatrix) const;

  // -- overlapping triangles (compare/overlap_selection.h)
  int32_t SelectOverlapTris(int32_t selOrig, int32_t selFinal, int32_t selOther, float dThreshold);
  bool SelectOverlappedTris(const TMeshSurface& theTarget, float dThreshold);

  // -- one ICP step (compare/icp_step.h)
  TMatrix4d AlignByICP(const TMeshSurface& theTarget, float overlap, double hardThreshold, int32_t ptCountS,
                       int32_t matchingOpt, int32_t searchExact, bool sourceSelection, bool excludeOverhang,
                       TVector4d& MSD, TVector2d& AveDist);
  int32_t PointsUsedByICP(const TMeshSurface& theTarget, float overlap, double hardThreshold, int32_t ptCountS,
                          int32_t matchingOpt, int32_t searchExact, bool sourceSelection, bool excludeOverhang,
                          TVd3Array& thePoints);

  // -- comparison (compare/: mesh_distances.h, coords_distance.h, area_bands.h,
  // symmetry_plane.h, tps_warp.h)
  int32_t Mesh2MeshDistance(const TMeshSurface& theTarget, bool sourceSelection, bool excludeOverhang,
                            bool absoluteValues, TProgressGauge* aGauge, T1DSingleVector& distancesAr) const;
  int32_t Coords2MeshDistance(const TVd3Array& coords, bool excludeOverhang, bool absoluteValues,
                              TProgressGauge* aGauge, T1DSingleVector& distancesAr) const;
  void Mesh2MeshDistanceByVertexIdx(const TMeshSurface& theTarget, bool sourceSelection,
                                    T1DSingleVector& distancesAr) const;
  void AreaByThresholdDistances(double low, double high, const T1DSingleVector& distancesAr,
                                vectord4& areas) const;
  TReturnStruct SymmetryPlane(const TMeshSurface* sourceMesh, vectord4& planeEquation, vectord3& origin) const;
  void WarpPrepare();
  void WarpTPS(const T2DRealArray& Xinit, const T2DRealArray& Wmatrix, double amount) override;

  // -- the surface seam of tracings (query/mesh_projector.cpp)
  bool ClosestToPtNN(const vectord3& p, const vectord3& dir, vectord3& closest) override;
  vectord3 ClosestToPt(const vectord3& p) override;
  float AverageTriangleSize() override;
  bool ExtremeVertexAlongDir(const vectord3& dir, vectord3& found) override;
  bool RandomSurfacePoint(vectord3& found) override;
  bool AreaCentroid(vectord3& found) override;
  bool TangentAtPt(const vectord3& p, vectord3& v, vectord3& w) override;
  bool ClosestToPtOnSelection(const vectord3& p, vectord3& closest) override;

  TMeshVertexArray vertices;
  TMeshEdgeArray edges;
  std::unique_ptr<TkdTree> theKdTree;
  std::unique_ptr<TkdTreeTri> theKdTreeTri;
  std::unique_ptr<TBoundingVolume> theBV;  // none until first built
  TVd3Array originalVertices;
  int32_t ptSize = 3;
  vector3 scannerDir{0, 0, 0};
  int32_t threshold = 0;
  bool showIsolines = false;
  bool showNormals = false;
  bool showHoles = false;
  bool textureAlphaMesh = false;
  T1DByteVector groupingTris;
  bool needsAmbientRecalc = true;
  int32_t texWidth = 0, texHeight = 0;
  std::unique_ptr<MemoryStream> texPixelsMS;
  float texAlpha = 1.0f;
  std::vector<TMeshTexVertex> texVertices;
  std::string texFileName;
  TTexMapStyle texMapStyle = tmapUV;
  double texTileX = 1.0, texTileY = 1.0;
  bool texClamp = false;
  TV3Array isolines;
  T1DDoubleVector isoLinesThresholds;
  TMeshColor4 isoLinesColor, isoLinesColorNeg, isoLinesColorPos;
  TV3Array isoLinePoints;
  std::vector<TIsoLineSeg> isoLineSegments;
  double attrThreshold1, attrThreshold2;
  struct TCapturedView {
    bool visible = true;
    int32_t fillMode = 1;
    int32_t shadingMode = 0;
  };
  std::array<TCapturedView, 9> CapturedViews{};  // indices 1..8 are used
  double mass = 0, invMass = 0;
  TMatrix3d InertiaTensor{}, invInertiaTensor{};
  vectord3 velocity{}, omega{};
  quaternion rotationQ{0, 0, 0, 1};
  vectord3 eigenValues{};
  // The signed distance map of CreateStaticVoxelmap; not stored, not cleared by edits.
  TStaticVoxels theVoxelmap;
  vectord3 voxelmapGridOrigin{0, 0, 0};
  double voxelmapVoxelSize = 0;
  // The contacts of the last rigid-body step.
  TImpulses Impulses;
  bool isNonManifold = false;
  std::array<TMeshColor4, 32> selectionColors{};
  T2DIntegerArray meshHoles;
  std::vector<TMeshHole> meshHolesInfo;
  // The chords along which holes of the list were divided: sides of two loops that no
  // half-edge joins until one of them is filled.
  std::vector<std::array<int32_t, 2>> meshHoleChords;
  std::array<int32_t, 4> meshHolesDividingInfo{-1, -1, -1, -1};
  bool meshHolesEditMode = false;
  std::vector<TMeshCutLinePt> cutLineTriPts;
  int32_t cutLinePtsN = 0;
  bool breakLoop = false;
  // Failures of the 3D drawing already posted to the console, so that a failing mesh
  // reports once rather than at every frame.
  struct TDrawReports {
    bool glError = false;  // an OpenGL error of a draw (reported once for the record)
    bool noMemory = false;  // the draw arrays or the GPU buffer could not be allocated
  } drawReports;
  // The texture picture on the graphics card, kept between frames and freed with the
  // mesh, and the pixels and internal format it was made from.
  struct TOGLImageTexture {
    TGLTexture texture;
    const void* source = nullptr;
    int32_t format = 0;
    bool stale = false;  // the arrays' texture was updated since the last upload
  } oglImageTexture;
  // The passes that draw positions only (the shadow map) draw each vertex once through
  // these: the vertex positions and the corners' vertex indices, kept between frames,
  // made again when positions or triangles change, freed with the mesh. The triangles
  // lie in the indices grouped by the direction they face, each group a cell; after the
  // vertex indices of every corner the indices hold, in the same order, the corners'
  // places in the corner buffer.
  struct TFacingCell {
    std::array<float, 3> axis{};  // unit mean face normal
    float spread = 2.0f;  // sine of the widest angle of a face normal from the axis; 2: any
    uint32_t firstTriangle = 0, triangles = 0;  // in the order of the indices
  };
  struct TOGLPositionBuffers {
    TGLBuffer positions;
    TGLBuffer indices;
    std::vector<TFacingCell> cells;
    size_t vertexCount = 0;  // of the buffers as made
    size_t cornerCount = 0;
    uint64_t making = 0;  // distinct for each making of the buffers of any mesh
    bool stale = true;
  } oglPositionBuffers;
  // The lit pass of a mesh whose attributes all belong to its vertices draws each vertex
  // once through the vertex indices above: one block per attribute of the vertices (the
  // values of their corners in the draw arrays). Kept between frames, freed with the mesh.
  struct TOGLSharedVertices {
    TGLBuffer vertices;
    size_t vertexCount = 0;  // of the buffer as made
    size_t cornerCount = 0;
    bool texture = false;  // a block of texture coordinates
    TBufferUpdateSet stale = ~0u;  // blocks to upload again
    // Which attributes every vertex's corners share in the draw arrays, worked out again
    // after an update of the groups, the occlusion or the texture coordinates.
    struct TSharing {
      bool known = false;
      size_t vertexCount = 0, cornerCount = 0;  // of the arrays it was worked out on
      bool groups = false;  // every vertex's corners lie in one selection group
      bool occlusion = false;  // and carry one displayed occlusion
      bool texture = false;  // and one pair of texture coordinates
    } sharing;
  } oglSharedVertices;

protected:
  bool FAmbientOcclusion = false;
  bool FShowTexture = false;
  bool FShowVertexColors = false;
  int32_t FShadingMode = 0;
  int32_t FFillMode = 0;

private:
  // ClearMeshHolesInfo without telling anyone: for the detection that fills the list again.
  friend int32_t DetectHoles(TMeshSurface& mesh, float dThreshold);
  void ForgetHoleList();
};

// Walks around a vertex stop after this many turns.
constexpr int32_t MeshWalkLimit = 10000;

inline int32_t MeshNext(int32_t h)
{
  return h % 3 == 2 ? h - 2 : h + 1;
}
inline int32_t MeshPrev(int32_t h)
{
  return h % 3 == 0 ? h + 2 : h - 1;
}

// Registers the "Mesh" kind of the patients file.
void RegisterMeshRecordType();
