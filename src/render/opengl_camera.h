#pragma once
// Orbiting camera of a 3D view: looks at a target point from a distance along
// a viewing direction. UpdateMatrix writes the viewing transform into the
// global ModelViewStack and its rotation into CameraStack.

#include <vector>

#include "framework/shared_records.h"
#include "framework/vector_types.h"

struct TGLCameraPos {
  vector3 eye{0, 0, 1};  // unit vector from the target towards the camera
  vector3 up{0, 1, 0};  // up on the screen
  vector3 side{1, 0, 0};  // right on the screen
  vector3 origin{0, 0, 5000};  // eye * dist, rewritten by UpdateMatrix
  vector3 pos{0, 0, 0};  // the target point
  float dist = 5000.0f;
};

// Settings of section "3D View" read by DrawTarget.
extern int32_t AxesStyle;  // "Axes Style": 0 half axes with arrowheads, 1 full axes, other none
extern int32_t AxesColorStyle;  // "Axes Color Style": 0 red/green/blue, other AxesColor
extern tagRGBTRIPLE AxesColor;  // "Axes Color"
extern bool DrawTargetBox;  // "Draw Target Box"
extern bool AxesIntegrated;  // "Axes Integrated": axes depth-tested with the scene
constexpr int32_t TargetBoxSize = 50;

class TOpenGlCamera {
public:
  // The reset state; the matrix stacks are not touched.
  TOpenGlCamera();

  // Distance DefaultCameraDistance, eye +z, up +y, side +x, target at the origin.
  void Reset();
  // ModelViewStack := look-at from eye*dist towards the target; CameraStack := its rotation.
  void UpdateMatrix();
  // Turns about the target by a mouse movement (x along side, y along up) in a
  // view of m pixels: m pixels give half a turn. Nothing happens for (0, 0).
  void Orbit(float x, float y, int32_t m);
  // Rolls about eye by z/200 radians.
  void OrbitZ(float z);
  // Turns by the rotation vector rotV given in camera axes (x about side, y
  // about eye, z about up); rotV must not be zero.
  void OrbitVector(const vector3& rotV);
  // Sets the distance; takes effect at the next UpdateMatrix.
  void SetRadius(float dr);
  // Moves the target along side, up and eye.
  void Translate(float x, float y, float z);
  // Sets the target.
  void LookAt(float x, float y, float z);
  // Draws the axes and the target box (and records them while vdRecording);
  // needs the view's context current, after UpdateMatrix.
  void DrawTarget();

  TGLCameraPos cameraPos;
  std::vector<TGLCameraPos> savedPositions;

private:
  void RotateBasis(const vector3& axis, float theta);
};

// Right-handed rotation of v about the unit axis a by theta radians.
vector3 RotateAboutAxis(const vector3& v, const vector3& a, float theta);
