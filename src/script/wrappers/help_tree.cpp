// The help tree of the script classes: for each class its node with its "Properties"
// and "Methods" leaves, the texts the Code Editor shows and inserts.

#include "script/wrappers/help_tree.h"

#include <algorithm>

namespace {

// Bit flags for the branches a class shows. They combine with |, so kProperties | kMethods is 1 |
// 2 = 3, and TreePopulateProperties tests each with &. A further flag must take an unused bit (4,
// 8 and so on), because a value of 3 would read as both existing branches. The fixed underlying
// type lets the combined value initialise an unsigned field without a cast.
enum : unsigned { kProperties = 1, kMethods = 2 };

// One row of the help table. The rows are filled by position, so the order of these fields is part
// of the table's format: a field inserted between others shifts the meaning of each row's values,
// while one added at the end can be left out of the existing rows.
struct THelpClass {
  // The lookup key, compared in full and with case. It has to be unique in the table, since the
  // search stops at the first match and a second row of the same name would never be reached.
  const char* className;
  // The text of the class's root node. It is stored separately because it can't be derived from
  // the key: TQXmObject shows as "System" and TQXmPCA as "Shape".
  const char* caption;
  // Decides which branches appear, independently of the two lists below. A set bit with an empty
  // list gives a branch without leaves, and texts in a list whose bit is clear are never shown, so
  // a class that gains its first method needs both the text and the kMethods bit.
  unsigned nodes;
  // Leaf texts in the order they are shown; nothing sorts them later. The pointers refer to string
  // literals, which live as long as the program, so the row owns the list but not the characters.
  std::vector<const char*> properties;
  // Same rules as the properties. The texts are plain display strings that nothing here parses or
  // checks against the wrappers, so a changed signature in a wrapper has to be carried over by
  // hand.
  std::vector<const char*> methods;
};

// The vectors make this table initialise at run time, before main, so TreePopulateProperties must
// not be called from the initialiser of a static object in another source file, which may run
// first. The array's size follows from its rows: a new class needs only a new row, and the
// position of the row has no effect on the result. After initialisation the table is only read.
const THelpClass kHelpClasses[] = {
    {"TQXmObject", "System", kProperties | kMethods,
     {"ActivePatient", "Application", "Patients"},
     {"Abs(float): float", "Acos(float): float", "Asin(float): float", "Atan(float): float",
      "Atan2(float, float): float", "BestFitLine(VectorArray): vector",
      "ChangeFileExt(filename, ext: string): string", "Cos(float): float",
      "CrossNormalizeV(v1, v2: vector): vector", "Cross(v1, v2: vector): vector", "DegToRad(float): float",
      "Dot(v1, v2: vector): float", "Exp(float): float", "ExtractFileExt(string): string",
      "ExtractFileName(string): string", "ExtractFilePath(string): string", "FileExists(string): Boolean",
      "Format(string, float): string", "FormatFloat(string, float): string",
      "GetFiles(path, fileType: string): array of string", "IntToStr(number): string",
      "Length(array): number", "Max(float, float): float", "Min(float, float): float",
      "Mix(v1, v2: vector; f: float): vector", "Norm(v1: vector): float", "Normalize(v1: vector): vector",
      "Pi", "RadToDeg(float): float", "Round(float): float", "Sin(float): float", "Sleep(float)",
      "Sqrt(float): float", "StrToFloat(string): float", "Tan(float): float", "Tanh(float): float",
      "Vector2(x, y: float): vector2", "Vector3(x, y, z: float): vector", "Write", "WriteLn"}},
    {"TQXmApp", "Application", kProperties | kMethods,
     {"ActivePatient", "ActiveSelection: number r/w", "Caption", "Display", "DisplayHeight", "DisplayWidth",
      "Height", "Left", "MyDocumentsPath", "PatientFileName", "PatientFilePath", "Patients",
      "ReferenceDataset", "ReferenceObject", "Top", "Width"},
     {"AlignMesh_AutoAlign_Click", "CreatePatient(id, name: string; DOB: yyyy-mm-dd; sex: Boolean)",
      "Export2DImage",
      "Export3DImage(filename: string; transparency: Boolean = false; width, height: Number = 0)",
      "LoadPatient(filename: string; idx: integer; ID, name: string)", "Redraw", "SuperimposeDatasets",
      "Timeline_SetKeyFrame(object, frame: integer, attribute: integer)"}},
    {"TQXmPatients", "Patients", kProperties,
     {"Count"},
     {}},
    {"TQXmPatient", "Patient", kProperties | kMethods,
     {"ActiveObject", "Age", "DateOfBirth", "Filename", "ID", "Name", "Objects", "Sex", "Title", "Visible"},
     {"Close(confirmClose: Boolean)", "CreateDataset(TemplateName: string): Dataset", "CreateSlice: Slice",
      "DuplicateObject(anObject: Object): Object", "LoadMesh(filename: string)",
      "LoadVolume(filename: string)", "Save(saveObjects, overwritePrompt: Boolean)", "SetActive"}},
    {"TQXmPatientObjects", "PatientObjects", kProperties,
     {"Count"},
     {}},
    {"TQXmPatientObject", "Patient Object", kProperties | kMethods,
     {"Active: boolean r/w", "Class", "Color: number r/w", "ColorRGB: vector3 r/w", "Date",
      "FileName: string r/w", "IconIndex: number", "Name", "Parent", "Position: vector3 r", "Reference",
      "Rotation: vector3 r", "Visible: boolean r/w"},
     {"AlignToAxes", "AlignToReference", "Close(AskToSave: boolean)", "FreezeTransform", "LockAbove(boolean)",
      "LockBelow(boolean)", "LookAt", "Mirror(axis: number)", "ResetPosition", "RotateTo(x, y, z: number)",
      "SaveDefault(filename: string)", "SetActive", "SetReference(boolean)", "SetToOrigin",
      "TranslateTo(x, y, z: number)"}},
    {"TQXmDataset", "Dataset", kProperties | kMethods,
     {"Comments: String r/w", "Curves: Curves r", "DerPoints: DerPoints r", "DigPoints: DigPoints r",
      "Orientations: Orientations r", "SlidingGroups: SlidingGroups r", "Variables: Variables r"},
     {"DigitizeTPSwarping([aRefDataset: Dataset]; mode: number)", "Orientate(aOrientation: Orientation)",
      "ProjectPoints(aSlidingGroup: SlidingGroup; [aSurface: Object])", "RecalculateAll", "RelabelSymmetric",
      "ResetAddDigPoints", "SetCentroidSize(aShape: Shape, size: number in mm)",
      "SlideSemilandmarks(aSlidingGroup: SlidingGroup; aRefDataset: Dataset; aSurface: Mesh; minimize, slidingStep: number)"}},
    {"TQXmDigPoints", "DigPoints", kProperties | kMethods,
     {"Count: Number r"},
     {"Item: DigPoint r"}},
    {"TQXmDigPoint", "DigPoint", kProperties | kMethods,
     {"Name: string r", "X: number r/w", "Y: number r/w", "Z: number r/w", "Coords: vector3 r",
      "Valid: boolean r/w"},
     {"SetXYZ(x, y, [z]: number) | SetXYZ(v: vector3)", "SetCoords(v: Vector3)",
      "Project(aObj: PatientObject; [SlicePlane: number])", "Relocate(aMesh: Mesh)", "Recalculate"}},
    {"TQXmDerPoints", "DerPoints", kProperties | kMethods,
     {"Count: Number r"},
     {"Item: DerPoint r"}},
    {"TQXmDerPoint", "DerPoint", kProperties,
     {"Coords: vector3 r", "Name: string r", "X: number r", "Y: number r", "Z: number r", "Valid: boolean r"},
     {}},
    {"TQXmCurves", "Curves", kProperties | kMethods,
     {"Count: Number r"},
     {"Item: Curve r"}},
    {"TQXmCurve", "Curve", kProperties | kMethods,
     {"Name: string r", "Points: array of CurvePoint r", "Count: number r"},
     {"Closest(position: vector3): vector3", "Distribute(n: number)",
      "Project(Obj: PatientObject; [OnSelected: boolean]; [SlicePlane: number])",
      "ProjectPoint(Index: number; Obj: PatientObject, [OnSelected: boolean], [SlicePlane: number])",
      "SetCount(n: number)", "TangentAt(position: vector3): vector3"}},
    {"TQXmCurvePoint", "CurvePoint", kProperties | kMethods,
     {"Name: string r", "Coords: vector3 r", "X: number r/w", "Y: number r/w", "Z: number r/w",
      "Tangent: vector3"},
     {"SetXYZ(x, y, z: number)", "SetCoords(aV: vector3)"}},
    {"TQXmVariables", "Variables", kProperties | kMethods,
     {"Count"},
     {"Item"}},
    {"TQXmVariable", "Variable", kProperties,
     {"Name: string r", "Type: string r", "Value: string r"},
     {}},
    {"TQXmSlidingGroups", "SlidingGroups", kProperties | kMethods,
     {"Count"},
     {"Item"}},
    {"TQXmSlidingGroup", "SlidingGroup", kProperties | kMethods,
     {"Name: string r", "Count: number r", "Points: array r"},
     {"SetPointsNotValid(Mode: number)"}},
    {"TQXmOrientations", "Orientations", kProperties | kMethods,
     {"Count"},
     {"Item"}},
    {"TQXmOrientation", "Orientation", kProperties,
     {"Name"},
     {}},
    {"TQXmAreas", "Areas", kProperties | kMethods,
     {"Count"},
     {"Item"}},
    {"TQXmArea", "Area", kProperties | kMethods,
     {"Name: string r"},
     {"Average: vector3 r"}},
    {"TQXmPCAs", "Shapes", kProperties | kMethods,
     {"Count"},
     {"Item"}},
    {"TQXmPCA", "Shape", kProperties | kMethods,
     {"Name: string r", "Count: number r", "CentroidSize: number r"},
     {}},
    {"TQXmImage", "Image", kMethods,
     {},
     {"SetColorMap(idx: number)", "Invert", "Threshold(level: number)"}},
    {"TQXmMesh", "Mesh", kProperties | kMethods,
     {"AverageEdgeLength: number r", "CentroidSize: number rw", "Edges: array of MeshEdge objects",
      "FillMode: number", "Holes", "IsolinesVisible: boolean", "MeshArea r", "MeshVolume r",
      "NormalsVisible: boolean", "ShadeMode: number", "Transparent: boolean", "TriCount: number r", "Vertices"},
     {"AddIsoLine(origin, end: vector3)",
      "AlignToMesh([targetMesh], SelectionOnly: Boolean, ExcludeOverhang: Boolean, Overlap%: Number, Threshold: Number, Matching: Number, PointSampling: Number, Search: Number, Iterations: Number)",
      "AlignToMeshByViewpoints([targetMesh], dir1, dir2, dir3, ...: Vector)",
      "AttachCurveOnMeshEdge: curve: Curve; direction, stepSize, lateralDist, mincurvature, maxcurvature, totalDistance: Number",
      "AttributeStatistics(selectedOnly, absoluteValue, applyTransform: Boolean; var ave, minV, maxV, stdev: number)",
      "BridgeHole(VertexIdx1, VertexIdx2: Number)", "CalculateBoundingBox", "CalculateNormals",
      "ClearVertexSelection", "ClosestToPoint(x, y, z: float; [SelectionOnly: Boolean]): Vector",
      "ComputeCurvature(option: Number)", "ComputeCurvatureDir(option: Number; direction: Vector3)",
      "CreateFromSelection", "CreateOffsetSurface(dir: 0|1; thickness, coarseness: number",
      "CreateSliceAtSymmetry(targetMesh)", "DeleteIsoLines", "DeselectAll", "DistanceToMesh",
      "ExtremeVertex(aV: Vector, [aSelection: number]): Vector",
      "ExtremeVertexIdx(aV: Vector, [aSelection: number]): Number",
      "FarthestFromPoint(v: vector; mode: number): Vector",
      "FillHole(HoleIdx: Number; SelectNewTriangles: Boolean)", "FlipNormals([aSelection: number])",
      "OptimizeEdges", "PrincipalDirectionSelectedVertices",
      "RayIntersection(origin, dir: vector; var newPos: vector): Boolean", "Redraw",
      "Remesh(selectedOnly, keepBorders: Boolean; iterations, edgeLength: Number; [Absolute length/percentage: Boolean])",
      "Repair",
      "SelectAdjacentTriangles(tri: number; count: number; select/deselect: Boolean; countIsArea: Boolean)",
      "SelectDelete", "SelectInBox(group: number; xdir, ydir, zdir, origin: vector; dx, dy, dz: number)",
      "SelectInvert", "SelectRegionGrow",
      "SelectVerticesInBox(xdir, ydir, zdir, origin: vector; dx, dy, dz: number)", "Separate",
      "SetDistanceToVertexAttribute", "SliceCut(slice)", "SmoothNormals",
      "StepOnCrest(startPos, startDir: vector; stepSize, distLateral: number; var newPos, pDir: vector; var curvMax: number)",
      "TriangleClosestToPoint(x, y, z: float; [SelectionOnly: Boolean]): Number",
      "TrimSelectInBox(xdir, ydir, zdir: vector; var origin: vector; var dx, dy, dz: number)",
      "VertexClosestToPoint(x, y, z: float; [VertexSelectionOnly: Boolean]): Number",
      "WalkOnMeshPathEnd(startPosition, normalOfPlane, direction: vector; distance: float; [worldCoords: Boolean]): vector"}},
    {"TQXmMeshVertex", "MeshVertex", kProperties | kMethods,
     {"Coords: vector3 r", "X: number r/w", "Y: number r/w", "Z: number r/w", "WCoords: vector3 r",
      "WX: number r/w", "WY: number r/w", "WZ: number r/w", "NX: number r", "NY: number r", "NZ: number r",
      "Normal: vector3 r", "WNormal: vector3 r", "Selected: Boolean r/w", "Attr: number r/w"},
     {"SetXYZ(x, y, z: number)", "SetCoords(v: vector3)", "SetWXYZ(x, y, z: number)", "SetWCoords(v: vector3)"}},
    {"TQXmMeshEdge", "MeshEdge", kProperties,
     {"E: number r", "V: number r", "FaceNormal: vector3 r", "Selected: number r/w"},
     {}},
    {"TQXmVolume", "Volume", kProperties | kMethods,
     {"Render: boolean r/w", "RenderMode: number r/w"},
     {"NLMDenoise", "HistogramClipMax(clip: number)", "HistogramClipMin(clip: number)",
      "AutoThresholdsOtsu(clusters: number)", "Downsample"}},
    {"TQXmPointCloud", "PointCloud", 0,
     {},
     {}},
    {"TQXmSlice", "Slice", kProperties | kMethods,
     {"Origin: vector3 r/w", "Normal: vector3 r/w", "PixelSize: vector3 r/w"},
     {"Attach(Object: PatientObject; Attach: boolean)",
      "ClosestToPoint(aPoint: vector3; thePlane: number): vector3"}},
};

// Builds one captioned branch with a childless leaf for each text, in list order. An empty list
// gives the caption alone. Caption and leaves are copied into strings, so the returned branch
// keeps no reference to the table and the caller may change it freely.
TScriptHelpNode Branch(const char* caption, const std::vector<const char*>& leaves)
{
  TScriptHelpNode node{caption, {}};
  // Each text becomes a std::string here, so a null pointer in a list is not allowed; a class
  // without members uses an empty list instead.
  for (const char* leaf : leaves) node.children.push_back({leaf, {}});
  return node;
}

}  // namespace

// Finds the row by class name, makes the root from its caption and hangs the flagged branches
// under it. For "TQXmCurves" the flags are 3, so the root "Curves" gets "Properties" with the leaf
// "Count: Number r", then "Methods" with the leaf "Item: Curve r". The tree is built anew on each
// call and belongs to the caller.
TScriptHelpNode TreePopulateProperties(std::string_view className)
{
  // Serves both as the bound of the search and as the mark for "not found" below.
  const auto* end = std::end(kHelpClasses);
  // With a string_view on one side, == compares characters and not pointers, and className need
  // not be null-terminated. The match is exact: "TQXmMesh" is found, "tqxmmesh" and "Mesh" are
  // not.
  const auto* found = std::find_if(std::begin(kHelpClasses), end,
                                   [className](const THelpClass& c) { return className == c.className; });
  // Must come before found is dereferenced. The result has an empty text and no children; as each
  // row has a caption, an empty text tells an unknown class from a known one without members.
  if (found == end) return {};
  // The root exists even when no flag is set: TQXmPointCloud, with flags 0, returns "PointCloud"
  // without children.
  TScriptHelpNode node{found->caption, {}};
  // Properties are added first, but they are not certain to be the first child. TQXmImage has only
  // kMethods, 2 & 1 is 0, and its "Methods" branch ends up at index 0, so branches are to be told
  // apart by text and not by position.
  if (found->nodes & kProperties) node.children.push_back(Branch("Properties", found->properties));
  // Tests the flag and not the list: TQXmPCA has the bit set and no method texts, so its "Methods"
  // branch appears without leaves.
  if (found->nodes & kMethods) node.children.push_back(Branch("Methods", found->methods));
  return node;
}
