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
  std::string NameTemplate() const override { return "Mesh %d"; }
  void CopyDataFrom(const TRadChild& aChild) override;
  bool HasValidData() const override { return !vertices.empty(); }
  void SaveCapturedView(int32_t Idx) override;
  void RestoreCapturedView(int32_t Idx) override;
  std::string XMLTypeName() const override { return "Mesh"; }
  // The linked file (io/mesh_linked_file.cpp). A file that does not load is reported on
  // the console and leaves the record empty; nothing is raised, so the patient opens.
  bool ReloadFromFile() override;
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

  // -- solid operations (solid/: sdf_field.h, hollow.h, rigid_body_step.h, drop_plane_pbd.h,
  // drop_plane_tumble.h)
  bool CreateSignedDistanceField(TStaticVoxels& aVoxelmap, double& aVoxelSize, vectord3& gridOrigin,
                                 int32_t divFactor, double margin, TProgressGauge* aGauge) const;
  bool CreateStaticVoxelmap();
  int32_t Hollow(bool createNew, TMeshSurface* newMesh, int32_t dir, double wall, int32_t detail,
                 bool selectTris, TProgressGauge* aGauge);
  void SolveDynamicV1(const TMeshSurface* StaticMesh, const TVd3Array& ExtForces,
                      const TVd3Array& ExtTorques, double DeltaT);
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
  // file, if any, is then left as it was). theUnit: model units per file unit.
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

  // -- the hole list (holes/): meshHoles holds one vertex loop per hole in the direction of
  // its open half-edges, each from its lowest vertex, holes ordered by that vertex;
  // meshHolesInfo holds their sizes and selection. Fills append triangles only, so the
  // other loops stay valid; anything that renumbers clears the list (hole_list.cpp).
  // Rebuilds the list (every hole selected, edit mode off) and returns its length. A walk
  // that does not come back to its start (two loops touching at a vertex) is left out.
  // dThreshold has no effect.
  int32_t DetectHoles(float dThreshold);
  // Indices outside the list do nothing (toggle) and read false.
  void ToggleSelectHole(int32_t idx);
  bool IsHoleSelected(int32_t idx) const;
  void SetHolesEditMode(bool aFlag, int32_t idx);
  bool ReadHolesEditMode(int32_t idx) const;
  // Why hole idx cannot be worked on, empty when it can: an index outside the list, a
  // vertex that is not one of the mesh's or is listed twice, or two neighbours of the loop
  // that check asks to be joined and are not (the mesh changed since detection).
  std::string HoleFault(int32_t idx, THoleCheck check) const;

  // -- boundary editing (holes/hole_editing.cpp)
  // A click at the world point (x, y, z) on hole idx in edit mode: the first click picks
  // the hole's vertex nearest to it; a second click on the same hole divides its loop at
  // the two vertices (the new part appended to the list), on another hole bridges the two
  // holes by the better-shaped strip of two triangles and detects the holes again.
  // EC_Unknown when ignored (no such selected hole), EC_VertexNotValid when the vertex
  // lies on another hole or repeats or neighbours the first pick.
  TErrorCode ProcessHoleClick(double x, double y, double z, int32_t idx);
  // Moves the vertices of hole holesIdx onto the world plane z = 0; 0 for a bad index.
  int32_t ExtendHoleBoundaryToZzero(int32_t holesIdx);

  // -- filling (holes/hole_stitch.cpp, holes/hole_min_area.cpp). Both refuse a hole with a
  // fault (HoleFault) and then change nothing.
  // Clips the cheapest corner of the loop until it is closed: cost 0 the hole's opening
  // angle measured in the surface around the corner, 1 the larger angle between the new
  // triangle's normal and those of the triangles on its two loop sides, otherwise
  // (2) the corner angle taken reflex when its bisector points away from the loop. A corner whose cut would
  // double an edge of the mesh is never cut (the fill may then stop early and leave the
  // rest open). New triangles go into ActiveSelection with selectHole. False for a bad
  // index or a refused hole.
  bool CloseHolesStitch(int32_t holesIdx, bool selectHole, int32_t costFunction);
  // The triangulation of the loop with the smallest sum of squared areas, no diagonal
  // doubling an existing edge; loops longer than MinimumAreaFillLimit are stitched instead
  // (said on the console). Returns the triangles added.
  int32_t CloseHolesMinimumArea(int32_t holesIdx, bool selectHole);

  // -- joining two holes (holes/)
  // A band of triangles between holes idx1 and idx2 (their loops walked in opposite
  // senses from their nearest vertices, each step chosen by the smallest area over
  // ZipLookAheadDepth steps), then its rungs swapped for better triangles; no vertex is
  // added. New triangles go into ActiveSelection with select. Clears the hole list. False,
  // nothing changed, for equal indices or a hole with a fault (HoleFault, joined).
  bool ZipNarrowGap(int32_t idx1, int32_t idx2, bool select);
  // Pulls the loops of holes holesIdx1 and holesIdx2 (the second walked backwards) towards
  // each other in up to 51 passes, refining the triangles around them after each, until
  // they match vertex for vertex, and then welds them; the vertices of the first loop go.
  // Other selection groups are kept. Clears the hole list. False, nothing changed, for
  // equal indices or a hole with a fault; false also when the loops never matched or a
  // loop was lost (the passes made stay). selectHole has no effect.
  bool BridgeHolesRefine(int32_t holesIdx1, int32_t holesIdx2, bool selectHole);
  // One triangle (A[i], A[i + 1], the vertex of hole holesIdx2 nearest A[i]) on every open
  // edge of hole holesIdx1, the new half-edges all open; no vertex added, the hole list,
  // bounds and clip box kept. Nothing for bad or equal indices or a hole with a fault.
  // Always false; selectHole has no effect (bridge_stitch.cpp).
  bool BridgeHolesStitch(int32_t holesIdx1, int32_t holesIdx2, bool selectHole);
  // Joins aMesh to this one: the hole of each that the other's vertices vote nearest (up
  // to 50 vertices per hole, drawn with a fixed seed) and that votes back is bridged by
  // BridgeHolesRefine after a copy of aMesh was appended. False, this mesh unchanged, when
  // either has no hole or no two holes face each other; aMesh keeps its geometry (its hole
  // list is detected).
  bool ZipMeshRefine(TMeshSurface& aMesh);
  // Appends a copy of aMesh (its triangles group 4, this mesh's group 1) and sews the two
  // open borders together where they run closer than dThreshold, without new vertices,
  // new triangles in group 0: one stretch from the first mutually nearest border pair that
  // takes a triangle, at most 4001 steps, the rung kept short (zip_meshes.cpp).
  bool ZipSimpleMeshes(const TMeshSurface& aMesh, float dThreshold);
  // The same, but first the copy's triangles under this mesh's border band go and the
  // overlapping corners move halfway onto the copy; then every stretch that can start is
  // sewn both ways, by the best-shaped triangle that covers no other border vertex.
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

  // -- isosurfaces of 16-bit volumes (isosurface/). Voxel (x, y, z) is
  // theVoxels16[AddrLUT[0][x] + AddrLUT[1][y] + AddrLUT[2][z]] and sits at (x, y, z):
  // positions come out in voxel index units for the caller's matrix to place. The
  // marching-cubes builders take the voxels above athreshold + 0.1 as inside, share one
  // vertex per crossed grid edge, face every triangle and vertex normal away from the
  // inside and split ambiguous faces by MCSplitsHighVoxels. Result 0 when built (also
  // empty), -1 with the mesh and threshold as they were for an empty array, a side below
  // 2, an address table without three rows or with an address outside the array, or
  // counts or memory beyond reach.
  int32_t ConstructMesh_TopologicalMC(float athreshold, const T3D16bitArray& theVoxels16, const TAddrLUT& AddrLUT,
                                      TProgressGauge* aGauge);
  // The outermost voxel layer counts as 0 (the stored values still give the normals), so
  // every surface is closed by caps at the grid border.
  int32_t ConstructMesh_TopologicalMC_Cap(float athreshold, const T3D16bitArray& theVoxels16,
                                          const TAddrLUT& AddrLUT, TProgressGauge* aGauge);
  // Vertices found on the tricubic field from the edge midpoints and a re-split table,
  // so no sliver triangles where the surface passes near a voxel.
  int32_t ConstructMesh_TopologicalMCNoSkinny(float athreshold, const T3D16bitArray& theVoxels16,
                                              const TAddrLUT& AddrLUT, TProgressGauge* aGauge);
  int32_t ConstructMesh_TopologicalMCNoSkinny_Cap(float athreshold, const T3D16bitArray& theVoxels16,
                                                  const TAddrLUT& AddrLUT, TProgressGauge* aGauge);
  // The sliver-free builder on rows voxelData[x][y][z] (the offset surface of hollowing).
  // -1, mesh untouched, for rows of unequal length or a side of fewer than 2 samples; 0
  // with an empty mesh when the threshold crosses no voxel.
  int32_t ConstructMesh_TopologicalMCNoSkinny_Stream(float athreshold, const T3D16bitData& voxelData,
                                                     TProgressGauge* aGauge);

  // Surface nets (isosurface/surface_nets.cpp): one vertex per cell with 1 to 7 corners at
  // or above athreshold + 0.5, moved along the cell's gradient toward the level, and two
  // triangles per crossed grid edge joining the four cells around it, wound away from the
  // inside. Positions in physical units (cell coordinates times sizes); normals are the
  // unnormalised gradients. 0 when built (a side below 2 gives an empty mesh); -1, mesh
  // as it was, for an empty array, a bad address table or memory beyond reach.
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

  // -- smoothing and fairing (smoothing/). The long ones take their parameters from the
  // block, compute on copies and change the mesh only when they ran to the end: Stop
  // (LongProcessStep) or a refused input leave it exactly as it was, with returnType
  // rtFatal and errorCode EC_UserCancelled (stopped), EC_InvalidBoundary (edges of three
  // or more triangles) or EC_NoMeshData (nothing to work on). The fairing and the border
  // smoothing keep the corners of zero-area triangles where they are and move the rest.
  // None recomputes vertex normals.
  // Uniform Laplacian smoothing: int1 passes of every vertex towards the mean of its
  // one-ring, all at once per pass, with steps 0.9 single1 and -single1 in turn (bool2:
  // always 0.9 single1, which shrinks); bool1 keeps vertices on open edges, bool3 moves
  // only vertices with a triangle in ActiveSelection when it holds any. Taubin's
  // lambda|mu smoothing (1995). On every core (laplacian_smoothing.cpp).
  void SmoothMesh(TLongProcessStruct& aStruct);
  // The same step, single1 every pass, taken only along each vertex's stored normal
  // (a vertex with a zero normal stays); bool2 is not read.
  void SmoothMeshAlongNormals(TLongProcessStruct& aStruct);
  // iterNum passes: each normal becomes the normalised mean of itself and its one-ring's
  // normals (one that sums to zero stays as it was). Positions stay (normal_smoothing.cpp).
  void SmoothNormals(int32_t iterNum);
  // Straightens the border of ActiveSelection (open edges of selected triangles count):
  // int1 passes move each border vertex by single1 / 2 towards the middle of its two
  // border neighbours projected into its tangent plane, relax int2 rings of vertices
  // around the border by single1 towards their one-ring's mean, and put every moved
  // vertex back on the nearest triangle around it whose plane it projects inside.
  // EC_NoMeshData for fewer than two selected triangles (boundary_smoothing.cpp).
  void SmoothBoundary(TLongProcessStruct& aStruct);
  // Fairing: int1 passes of uniform Laplacian steps of single1 (each vertex sees the
  // neighbours already moved in the pass), each vertex then put back on the closest point
  // of the triangles around it of the surface as it was before the call. bool1 keeps
  // vertices on open edges, bool2 moves only vertices all of whose triangles are in
  // ActiveSelection when it holds any; EC_NoMeshData when no vertex may move
  // (mesh_fairing.cpp).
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

  // -- manifold test (repair/manifold_test.cpp)
  // Bit 1: a non-manifold edge; bit 2: a non-manifold vertex; -1 without memory (mesh
  // unchanged). info counts every defect; fixIt deletes the triangles of the third and
  // later half-edges of each edge and gives their number in numTrisDeleted. helperAr is
  // the sorted helper array of the current half-edges, or empty.
  int32_t TestManifold(int32_t& numTrisEdges, int32_t& numTrisVert, bool info, bool fixIt,
                       TProgressGauge* aGauge, const TMeshHelperArray& helperAr,
                       int32_t* numTrisDeleted = nullptr);
  int32_t TestManifold(TProgressGauge* aGauge, const TMeshHelperArray& helperAr);
  // Rebuilds the twins without, and deletes, the triangles of the third and later half-edges
  // of each edge; returns their number, -1 without memory. When it deletes, every
  // selection group is cleared.
  int32_t ConsolidateRepair();

  // -- non-manifold vertices (repair/non_manifold_vertices.cpp)
  // Gives every further fan of a vertex a copy of it, then orients each connected component
  // after its lowest triangle; returns the vertices added, -1 without memory. Raises
  // std::logic_error "Unreferenced vertex", before any change, when a vertex has no corner.
  int32_t RepairNonManifoldVertex(TProgressGauge* aGauge);
  int32_t SelectNonManifoldVertices();
  // The number of vertices whose triangles form more than one fan; -1 without memory.
  int32_t CountNonManifoldVertices();
  // Deletes all but the largest fan of each such vertex (of equal fans the one found first
  // goes); the triangles deleted, -1 with the mesh unchanged without memory.
  int32_t DeleteNonManifoldVertexTris();

  // -- checks (repair/mesh_checks.cpp)
  int32_t CountZeroAreaTris() const;
  void SelectZeroAreaTris();
  int32_t SelectIsolatedTris(bool doSelect);
  int32_t CountFacingFlatTris(bool select);
  int32_t CountUnreferencedVertices() const;
  int32_t DeleteUnreferencedVertices();
  bool IsConsistentlyOriented() const;
  // Flips triangles so that each connected component follows its lowest triangle; false when
  // a component cannot be oriented (the flips made stay).
  bool FixOrientable();
  // Triangles that name one vertex at two corners, (a, b, a): no surface, and the walks
  // and splits that take three corners for three vertices go astray on them.
  int32_t CountRepeatedCornerTris() const;
  // Deletes them (and the vertices left without a triangle); the count deleted, -1 when
  // memory ran out (nothing deleted).
  int32_t DeleteRepeatedCornerTris();
  // Why the collapses, splits and flips of decimation, refinement and remeshing cannot run
  // on this mesh (triangles reversed against their neighbours, or a repeated corner), empty
  // when they can.
  std::string ResamplingFault() const;

  // -- repair sequence (repair/repair_sequence.cpp)
  // Deletes the triangles with a repeated corner (a console line when there are any),
  // unreferenced vertices, the extra triangles of non-manifold edges, splits non-manifold
  // vertices and fixes the orientation, with one console line per step (counts of vertices,
  // triangles and vertices added). fixWhat selects nothing. Returns 0.
  int32_t FixNonManifold(uint8_t fixWhat, TProgressGauge* aGauge);

  // -- selection groups (selection/selection_groups.cpp). The group byte of a triangle:
  // low five bits its group (0 none), bits 5-7 extended marks. Storing a group writes the
  // whole byte; a value outside 0..255 raises std::out_of_range before any change.
  void InvertSelection();
  void ChangeSelection(int32_t oldSel, int32_t newSel);
  void ChangeSelectionExt(uint8_t oldSel, uint8_t newSel);
  void ClearSelection();
  void ClearAllSelections();
  void ClearExtSelections();
  int32_t FirstNonSelectedTri(int32_t s) const;
  int32_t SelectionTriCount(int32_t s) const;
  // MaxSelections + 1 counters: element b counts the bytes equal to b.
  T1DIntegerArray SelectionsCount() const;
  // Per group 1..MaxSelections (element b - 1): triangles and world area / 100.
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

  // -- floods and expansion (selection/flood_selection.cpp). The floods keep their visited
  // marks in their own array: no group byte is used as scratch.
  // Breadth-first from aTri across shared edges over count triangles (or a total world
  // area when useArea): selectFlag adds the unselected reached triangles to
  // ActiveSelection, otherwise removes the reached ones of it; walls stops at other groups.
  void SelectAdjacentTriangles(int32_t aTri, double count, bool selectFlag, bool useArea, bool walls);
  // The same, not crossing edges folded by more than MeshFlatBrushThreshold degrees.
  void SelectAdjacentTrianglesFlat(int32_t aTri, double count, bool selectFlag, bool useArea, bool walls);
  // Sets the marks sel on up to count edge-connected triangles lacking one of them.
  void SelectAdjacentTrianglesExtendedSel(int32_t aTri, int32_t count, int32_t sel);
  // Signed fold angle at half-edge edgeIdx (positive convex), or with pureAngle false the
  // cost of crossing it (4^|angle| - 1 for a concave fold, else 0); the largest Single
  // for an edge without twin.
  double CalcAngleCriterion(int32_t edgeIdx, bool pureAngle) const;
  // Grows or shrinks selection sel (ActiveSelection when negative; extended marks above
  // 31) by Repeats rings of vertex-adjacent triangles.
  void ExpandSelection(bool expandFlag, int32_t sel, bool overwriteFlag, int32_t Repeats);

  // -- selection by oriented box (selection/box_selection.cpp), mesh coordinates; the box
  // has corner origin, unit axes xdir, ydir, zdir and sides dx, dy, dz
  // Every triangle with a corner in the box gets byte group; returns their number.
  int32_t SelectInBox(int32_t group, const vectord3& xdir, const vectord3& ydir, const vectord3& zdir,
                      const vectord3& origin, double dx, double dy, double dz);
  // Sets the selection bit of every vertex in the box; returns their number.
  int32_t SelectVerticesInBox(const vectord3& xdir, const vectord3& ydir, const vectord3& zdir,
                              const vectord3& origin, double dx, double dy, double dz, const vectord3& vpos);
  // Shrinks the box to the vertices in it; returns their number. With none the box stays.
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

  // -- fold-aware region growing (selection/region_grow.cpp): labels spread cheapest edge
  // first, concave folds costing more the sharper they are, so regions meet in valleys
  // Every unlabelled triangle edge-connected to a labelled one takes its whole byte.
  void RegionGrow();
  // Crease-aware brush: floods a patch as SelectAdjacentTriangles, lets 20 random border
  // labels compete with the clicked triangle's and keeps (selectFlag) or clears what it
  // wins; the rest of the patch is cleared. Labels live in a scratch array of its own.
  void SelectAdjacentTrianglesBorders(int32_t aTri, double count, bool selectFlag, bool useArea, bool walls);
  // One line per half-edge from a triangle of byte s1 to one of byte s2: its fold angle.
  std::string SelectionBorders(int32_t s1, int32_t s2) const;

  // -- points on the surface (selection/surface_points.cpp), world coordinates; only the
  // triangles of ActiveSelection take part when it has any
  // Writes n points uniform in area into pts[0..n-1]. False, pts untouched, when the
  // taking-part area is 0; std::out_of_range, pts untouched, when n exceeds pts.
  bool DistributePointsRandom(TVd3Array& pts, int32_t n) const;
  // One sweep pushing every point away from its neighbours and back onto the surface;
  // returns the total push.
  double SlidePointsByRepulsion(TVd3Array& pts, double damping) const;
  // One step of foundPt away from repelPt (flag bit 0) and towards attractPt (bit 1),
  // back onto the surface.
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

  // -- spatial indexes (query/mesh_spatial_index.cpp), in world coordinates
  void ConstructKdTree();
  void ConstructKdTreeIsoPoints();
  void ConstructKdTreeTri();

  // -- vertex lookups, line hits, boundary distance, extremes (query/vertex_lookups.cpp)
  // Through theKdTree, built over the vertices (or isoLinePoints) first. searchExact: 0
  // one leaf, 1 perturbed leaves, 2 exact, other values exact with the normal filter nv.
  // theDistance is the squared distance.
  int32_t ClosestVertexIdx(double x, double y, double z, const vector3& nv, double& theDistance,
                           int32_t searchExact) const;
  int32_t ClosestIsoPointIdx(double x, double y, double z, double& theDistance, int32_t searchExact) const;
  // The first triangle in index order (or triangle tri) the line meets: 1 at or ahead of
  // thePt, -1 behind it, 0 none. Bit 0 of flag runs the line along scannerDir.
  int32_t LineIntersection(const vector3& thePt, const vector3& theDir, uint8_t flag, int32_t tri,
                           vector3& foundPt) const;
  // Edge steps from the open boundary per vertex; 255 for unreached vertices.
  void EdgesFromBoundary(T1DByteVector& distArray) const;
  // The vertex farthest along theDir (world), within selection group theSelection when
  // it holds triangles; false, outputs untouched, for a mesh without vertices.
  bool ExtremeAlongDir(const vectord3& theDir, int32_t theSelection, vectord3& foundPt, int32_t& vIdx) const;
  // The point farthest along theDir where an edge crosses the plane through thePos with
  // normal thePlane; false, foundPt untouched, when no edge crosses it.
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

  // -- closest points (query/closest_point.cpp); linear scans, no index
  // The triangle holding the point closest to (x, y, z), or -1 with foundPt untouched.
  int32_t ClosestToPt(double x, double y, double z, vectord3& foundPt, bool selectedOnly, bool enforceInside,
                      bool worldCoordSystem) const;
  // The closest point (world) whose interpolated normal faces theNormal's half-space (any
  // when theNormal[0] is NaN), with that normal: 0, or -1 with both outputs untouched.
  int32_t ClosestToPtNN(const vectord3& thePt, const vectord3& theNormal, vectord3& foundPt,
                        vectord3& norm) const;
  // Distance in mesh coordinates ignoring open rims: the closest triangle, or -1.
  int32_t PointToMeshDistance(double x, double y, double z, float& minimumDistance, bool selectedOnly,
                              bool ignoreOverhang) const;
  // bcoords are the weights of V2, V1, V0; theDist squared. False for a degenerate triangle.
  bool PointOnTriangleClosestToPoint(double x, double y, double z, int32_t triIdx, bool convertCoords,
                                     vector3& foundPt, vector3& bcoords, double& theDist) const;
  int32_t VertexIdxClosestToPt(double x, double y, double z, bool selectedOnly, bool worldCoordSystem) const;
  // -1 also when the nearest centroid lies farther than twice its triangle's radius.
  int32_t FindClosestTriangleByCentroid(float wx, float wy, float wz) const;
  bool TangentAtPt(double x, double y, double z, vectord3& v, vectord3& w) const;

  // -- ray and line intersections (query/ray_intersections.cpp); linear scans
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
  bool TangentAtPt(const vectord3& p, vectord3& v, vectord3& w) override;

  TMeshVertexArray vertices;
  TMeshEdgeArray edges;
  std::unique_ptr<TkdTree> theKdTree;
  std::unique_ptr<TkdTreeTri> theKdTreeTri;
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
  } oglImageTexture;
  // The passes that draw positions only (the shadow map) draw each vertex once through
  // these: the vertex positions and the corners' vertex indices, kept between frames,
  // made again when positions or triangles change, freed with the mesh.
  struct TOGLPositionBuffers {
    TGLBuffer positions;
    TGLBuffer indices;
    size_t vertexCount = 0;  // of the buffers as made
    size_t cornerCount = 0;
    bool stale = true;
  } oglPositionBuffers;

protected:
  bool FAmbientOcclusion = false;
  bool FShowTexture = false;
  bool FShowVertexColors = false;
  int32_t FShadingMode = 0;
  int32_t FFillMode = 0;

private:
  // ClearMeshHolesInfo without telling anyone: for the detection that fills the list again.
  void ForgetHoleList();
};

// Walks around a vertex stop after this many turns.
constexpr int32_t MeshWalkLimit = 10000;
// Longer loops are stitched rather than triangulated by minimum area, whose table grows
// with the square and its time with the cube of the loop length.
constexpr int32_t MinimumAreaFillLimit = 400;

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
