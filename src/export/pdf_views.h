#pragma once
// The views and page settings of a 3D PDF, shared by the options dialog, the export
// commands and the writer: view 0 is the current view, 1..6 the standard views, 7..14
// the custom views.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/status.h"
#include "framework/vector_types.h"

struct TPDFView {
  bool include = false;
  std::string name;
  // One entry per exported draw object, in recorder order: visible in this view.
  std::vector<bool> objectVisibility;
  int32_t lightScheme = 0;  // index into PDFLightSchemeNames
  TMatrix4d matrix{};  // camera to world: rotation in rows 0..2, position in 12..14
  double zoom = 1;
};

constexpr int32_t PDFViewCount = 15;
constexpr int32_t PDFLightSchemeCount = 12;
constexpr double PDFOrbitDistance = 10000;
// Distance of the standard views' cameras: the default camera distance of the 3D view.
constexpr double PDFCameraDistance = 5000;

extern double PDFPageWidth;  // mm, portrait
extern double PDFPageHeight;
extern bool PDFLandscape;
extern double PDFPageMargin;  // mm
extern bool PDFSaveU3D;
extern bool PDFCompressU3D;
extern std::array<TPDFView, PDFViewCount> PDFViews;
extern std::vector<std::string> PDFObjectNames;
extern double PDFAspectRatio;  // width / height of the recorded display

extern const std::array<const char*, PDFLightSchemeCount> PDFLightSchemeNames;
struct TPDFPageSize {
  const char* name;
  double width, height;  // mm
};
extern const std::array<TPDFPageSize, 3> PDFPageSizes;
// Names of views 1..6 ("Front", "Back", "Top", "Bottom", "Right", "Left").
extern const std::array<const char*, 6> PDFStandardViewNames;

// Page values and switches back to their start values; the views emptied.
void ResetPDFSettings();

// Whether PDFObjectNames names every object of a recording of objectCount objects; the
// failure says the scene changed since the options were chosen.
TStatus CheckPDFObjectNames(size_t objectCount);

// View index gets D x inverse(camera) (D = diag(-1, 1, -1, 1)) and the zoom. Raises
// std::out_of_range for an index above 14.
void SetPDFViewMatrix(int32_t index, const TMatrix4d& camera, double zoom);

// A captured custom view as the export reads it. A slot restored from the settings
// without its matrix has hasMatrix false and is treated as empty.
struct TPDFCustomCamera {
  bool filled = false;
  bool hasMatrix = false;
  TMatrix4d matrix{};
  double zoom = 1;
};

// Cameras of all fifteen views: 0 the current one, 1..6 the standard rotations placed
// at the camera distance, 7..14 custom view v - 6 when it holds a capture with its
// matrix, otherwise the current camera.
void FillPDFViewCameras(const TMatrix4d& current, double zoom,
                        const std::array<TPDFCustomCamera, 8>& custom);
