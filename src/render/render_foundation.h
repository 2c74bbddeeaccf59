#pragma once
// Program-wide defaults of the rendering foundation and its start-up and
// shut-down. InitRenderFoundation runs before the first view draws;
// FinalizeRenderFoundation frees what it made and unloads the library (tests run
// it between cases; the program leaves that to the end of the process).

#include <cstdint>
#include <vector>

#include "framework/shared_records.h"

// OpenGL version and profile the context set-up requests (settings "OpenGL
// Version Major", "OpenGL Version Minor", "OpenGL Mode Core").
extern int32_t GLVersionMajor;
extern int32_t GLVersionMinor;
extern bool GLCoreProfile;

// A usable context (3.3 or later) of the main window exists; the 3D drawing of
// records does nothing while it is false.
extern bool OpenGLReady;

// Distance of a freshly created or reset camera.
extern double DefaultCameraDistance;
// Near and far values of the main view's orthographic projection.
extern double OrthoNearPlane;
extern double OrthoFarPlane;

// The highlighted mesh and every other mesh while DrawPass.HighlightPass is on.
extern tagRGBTRIPLE MenuHighlightColor;
extern tagRGBTRIPLE MenuDimColor;

void InitRenderFoundation();
void FinalizeRenderFoundation();
