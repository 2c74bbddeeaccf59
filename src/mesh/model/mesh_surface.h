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
#include "mesh/model/mesh_types.h"

class MemoryStream;
class TProgressGauge;

class TMeshSurface : public TRadChild {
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
  int32_t Consolidate();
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

  // -- texture image (texture/mesh_texture.cpp)
  // Loads a BMP, JPEG or PNG picture as the texture (sides scaled to powers of two, at
  // most 4096, rows stored bottom up as blue, green, red, alpha); 0, or -1 with the
  // texture unchanged. An empty name does nothing and gives 0.
  int32_t LoadTexture(const std::string& theFileName);
  void DeleteTexture();
  // The texture as a PNG picture, top row first; raises EImageError or EStreamError.
  void SaveTextureToPNG(const std::string& theFileName) const;
  // Every vertex takes the mean texture colour at its corners; nothing without a texture.
  void ConvertTexToVertexColors();

  // -- construction from a triangle soup (build/mesh_from_soup.cpp)
  // Replaces the geometry by the soup (every three points one triangle, trailing points
  // ignored) with equal corners welded (exact Double equality, -0 equal to +0; a NaN
  // corner is never welded), vertices numbered by first occurrence; then builds the
  // connectivity, tests manifoldness (console error, and the repair sequence when
  // AutoCorrectMeshTopology is on) and computes the normals. Returns false with the
  // mesh unchanged when memory runs out.
  bool CreateFromTriSoup(const TVd3Array& allVertices);

  // -- manifold test (repair/manifold_test.cpp)
  // Bit 1: a non-manifold edge; bit 2: a non-manifold vertex; -1 without memory (mesh
  // unchanged). info counts every defect; fixIt deletes the triangles of the third and
  // later half-edges of each edge and gives their number in numTrisDeleted. helperAr is
  // the sorted helper array of the current half-edges, or empty.
  int32_t TestManifold(int32_t& numTrisEdges, int32_t& numTrisVert, bool info, bool fixIt,
                       TProgressGauge* aGauge, const TMeshHelperArray& helperAr,
                       int32_t* numTrisDeleted = nullptr);
  int32_t TestManifold(TProgressGauge* aGauge, const TMeshHelperArray& helperAr);
  // Rebuilds the twins without, and deletes, those triangles; returns their number, -1
  // without memory. Selection groups are kept.
  int32_t ConsolidateRepair();

  // -- non-manifold vertices (repair/non_manifold_vertices.cpp)
  // Gives every further fan of a vertex a copy of it, then orients each connected component
  // after its lowest triangle; returns the vertices added, -1 without memory. Raises
  // std::logic_error "Unreferenced vertex", before any change, when a vertex has no corner.
  int32_t RepairNonManifoldVertex(TProgressGauge* aGauge);
  int32_t SelectNonManifoldVertices();
  int32_t CountNonManifoldVertices();
  // Deletes all but the largest fan of each such vertex; -1, mesh unchanged, without memory.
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

  // -- repair sequence (repair/repair_sequence.cpp)
  // Deletes unreferenced vertices, the extra triangles of non-manifold edges, splits
  // non-manifold vertices and fixes the orientation, with one console line per step
  // (counts of vertices, triangles and vertices added). fixWhat selects nothing. Returns 0.
  int32_t FixNonManifold(uint8_t fixWhat, TProgressGauge* aGauge);

  TMeshVertexArray vertices;
  TMeshEdgeArray edges;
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
  bool isNonManifold = false;
  std::array<TMeshColor4, 32> selectionColors{};
  T2DIntegerArray meshHoles;
  std::vector<TMeshHole> meshHolesInfo;
  std::array<int32_t, 4> meshHolesDividingInfo{-1, -1, -1, -1};
  bool meshHolesEditMode = false;
  std::vector<TMeshCutLinePt> cutLineTriPts;
  int32_t cutLinePtsN = 0;
  bool breakLoop = false;

protected:
  bool FAmbientOcclusion = false;
  bool FShowTexture = false;
  bool FShowVertexColors = false;
  int32_t FShadingMode = 0;
  int32_t FFillMode = 0;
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
