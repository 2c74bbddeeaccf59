#pragma once
// Settings shared by every mesh, with the main-window tables the mesh reads. The main
// window and the options dialog change them; tests set and reset them.

#include <array>
#include <cstdint>

#include "framework/shared_records.h"

extern int32_t MeshBrushSize;
// The paintbrush's area in mm², which a dab covers instead of MeshBrushSize triangles
// while MeshBrushByArea.
extern double MeshBrushAreaSize;
extern bool MeshBrushByArea;
// The selection group every selection operation means.
extern int32_t ActiveSelection;
// The Mesh Holes window is shown: the 3D view draws the hole outlines of the selected mesh.
extern bool MeshHolesWindowShowing;
// Called whenever a mesh forgets its hole list (TMeshSurface::ClearMeshHolesInfo), on any
// thread: the Mesh Holes window installs its refresh, which waits until the change is
// complete. None by default.
extern void (*MeshHolesForgotten)();
// How many steps the zip of two holes looks ahead before it takes one.
extern int32_t ZipLookAheadDepth;
extern int32_t MeshBrushMode;
extern double MeshFlatBrushThreshold;  // degrees
extern bool MeshOutlineFacingOnly;
extern int32_t AmbientOcclusionViews;
extern bool AmbientOcclusionDoubleSided;
// "Ambient Occlusion Gamma", -50..50: the curve that shows the occlusion bytes.
extern int32_t AmbientOcclusionGamma;
// Share of a selected triangle's own colour against its group colour, 0..1: the mesh
// page's selection-transparency track bar at its position over its maximum.
extern float SelectionAlpha;
// How a transparent mesh brightens: 10^(b/100) of "Mesh Transparent Brightness" b.
extern double TransparencyFactor;
// "Mesh Back Style" (0 as the front, 1 darkened, 2 in MeshBackColor) and "Mesh Back Color".
extern int32_t MeshBackStyle;
extern tagRGBTRIPLE MeshBackColor;
extern bool MeshCutClosed;
// The cut along the cut line: the band's half-height along the point normals and the edge
// length the triangles under it are refined to (world units); select them instead of
// removing them.
extern double MeshCutDepth;
extern double MeshCutThickness;
extern bool MeshCutSelectOnly;
// The seam width (world units), "Do not cut, but select intersection" and "Select
// connection area" of the intersection and boolean settings; not kept in the settings file.
extern double IntersectSeamWidth;
extern bool IntersectSelectOnly;
extern bool IntersectSelectSeams;
// An open cut line's band is prolonged past both ends ("End Extensions").
extern bool CutLineEndExtensions;
// "Marching Cubes table:": True splits the voxels above the level on ambiguous cube faces
// ("Splits high voxels"), False those below; the isosurface builders and the slice
// isolines read it. Not kept in the settings file.
extern bool MCSplitsHighVoxels;

// "Auto-correct Mesh Topology": repair meshes after building and after loading.
extern bool AutoCorrectMeshTopology;

// The six colours of new objects and the entry the next new mesh takes (0 to 5).
extern const std::array<tagRGBTRIPLE, 6> DefaultObjectColors;
extern int32_t DefaultObjectColorIndex;
// Colours of selection groups 1 to 20 of meshes and of volume labels 0 to 19, in order.
extern const std::array<tagRGBTRIPLE, 20> SelectionColors;
// Coordinate units per length unit shown to the user.
inline constexpr int32_t LengthUnitFactor = 10;

// The options dialog's Dynamics page, for the rigid-body drop simulation; not kept in the
// settings file. The centre of gravity by 0 bounding box, 1 area, 2 volume; what the
// simulation shows; its collision resolution, the penetration it allows (microns) and
// its velocity damping (percent).
extern int32_t DynamicsCentreOfGravityMethod;
extern bool DynamicsShowContacts;
extern bool DynamicsShowContactNormals;
extern bool DynamicsShowCentre;
extern int32_t DynamicsCollisionResolution;
extern double DynamicsPenetration;
extern int32_t DynamicsVelocityDamping;
// The mesh page's Dynamics "View" switch: the selected mesh shows the markers the options
// above ask for; off at start, not kept.
extern bool DynamicsViewOn;
// The drop simulation's mode (0 onto the reference mesh, 1 onto the ground plane), its axis of
// gravity (0 x, 1 y, 2 z; the ground plane is where that coordinate is 0) and its movement
// constraints along and about the world axes, set on the mesh page's Dynamics group and read by the
// rigid-body steps.
extern uint8_t DynamicsMode;
extern int32_t DynamicsPlane;
extern std::array<bool, 3> DynamicsLockTranslation;
extern std::array<bool, 3> DynamicsLockRotation;
// Gravity in coordinate units (tenths of a millimetre) per second squared.
inline constexpr double GravityAcceleration = 98100;

// The program-wide generator: state := state * 134775813 + 1, then an integer below n
// is (state * n) >> 32. Starts at 0.
extern uint32_t MeshRandSeed;
int32_t MeshRandom(int32_t n);
// A real in [0, 1) from the same generator: the new state divided by 2^32.
double MeshRandomReal();
