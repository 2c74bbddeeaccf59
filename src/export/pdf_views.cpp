/*
 * Keeps the page settings and the fifteen PDF views as globals and computes the views' cameras.
 * FillPDFViewCameras covers every slot: SetPDFViewMatrix converts the current and custom cameras,
 * while the six standard views come from a fixed table. It writes just matrix and zoom, so
 * inclusion, names, visibility and light schemes keep what was set before.
 */
#include "export/pdf_views.h"

#include <stdexcept>
#include <string>

#include "math/geometry/matrix_ops.h"

double PDFPageWidth = 210;
double PDFPageHeight = 297;
bool PDFLandscape = false;
double PDFPageMargin = 20;
bool PDFSaveU3D = false;
bool PDFCompressU3D = true;
std::array<TPDFView, PDFViewCount> PDFViews;
std::vector<std::string> PDFObjectNames;
double PDFAspectRatio = 0;

const std::array<const char*, PDFLightSchemeCount> PDFLightSchemeNames = {
    "Artwork", "None", "White", "Day", "Night", "Hard",
    "Primary", "Blue", "Red",   "Cube", "CAD",  "Headlamp"};

const std::array<TPDFPageSize, 3> PDFPageSizes = {{{"Custom Size", 210, 297},
                                                   {"A4 (210 x 297 mm)", 210, 297},
                                                   {"Letter (8.5 x 11 in)", 215.9, 279.4}}};

const std::array<const char*, 6> PDFStandardViewNames = {"Front",  "Back",  "Top",
                                                         "Bottom", "Right", "Left"};

namespace {

struct TStandardView {
  double rows[9];
  int translationElement;
  double sign;
};

// Each position lies opposite the third row, so the camera looks at the origin: the first entry
// has third row (0, -1, 0) and stands at y = +5000.
constexpr TStandardView kStandardViews[6] = {
    {{1, 0, 0, 0, 0, 1, 0, -1, 0}, 13, +1},  {{-1, 0, 0, 0, 0, 1, 0, 1, 0}, 13, -1},
    {{-1, 0, 0, 0, 1, 0, 0, 0, -1}, 14, +1}, {{1, 0, 0, 0, 1, 0, 0, 0, 1}, 14, -1},
    {{0, -1, 0, 0, 0, 1, -1, 0, 0}, 12, +1}, {{0, 1, 0, 0, 0, 1, 1, 0, 0}, 12, -1},
};

}  // namespace

void ResetPDFSettings()
{
  PDFPageWidth = 210;
  PDFPageHeight = 297;
  PDFLandscape = false;
  PDFPageMargin = 20;
  PDFSaveU3D = false;
  PDFCompressU3D = true;
  // Value-initialized views have an all-zero matrix, which is no usable camera until
  // FillPDFViewCameras has run.
  PDFViews = {};
  PDFObjectNames.clear();
  PDFAspectRatio = 0;
}

void SetPDFViewMatrix(int32_t index, const TMatrix4d& camera, double zoom)
{
  if (index < 0 || index >= PDFViewCount) throw std::out_of_range("PDF view index out of range");
  TMatrix4d m = MatrixInverse4x4D(camera);
  // Negates rows 0 and 2 of the inverse. Two flipped axes keep the handedness, and row 3, the
  // position, stays as it is.
  for (int c = 0; c < 4; ++c) {
    m[c] = -m[c];
    m[8 + c] = -m[8 + c];
  }
  PDFViews[index].matrix = m;
  PDFViews[index].zoom = zoom;
}

void FillPDFViewCameras(const TMatrix4d& current, double zoom,
                        const std::array<TPDFCustomCamera, 8>& custom)
{
  SetPDFViewMatrix(0, current, zoom);
  for (int v = 1; v <= 6; ++v) {
    const TStandardView& s = kStandardViews[v - 1];
    TMatrix4d m{};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[r * 4 + c] = s.rows[r * 3 + c];
    m[15] = 1;
    m[s.translationElement] = s.sign * PDFCameraDistance;
    PDFViews[v].matrix = m;
    PDFViews[v].zoom = zoom;
  }
  // Slot 7 reads custom[0] and slot 14 reads custom[7].
  for (int v = 7; v < PDFViewCount; ++v) {
    const TPDFCustomCamera& c = custom[v - 7];
    if (c.filled && c.hasMatrix)
      SetPDFViewMatrix(v, c.matrix, c.zoom);
    else
      SetPDFViewMatrix(v, current, zoom);
  }
}

TStatus CheckPDFObjectNames(size_t objectCount)
{
  // Surplus names pass: 3 objects with 5 names succeed, 5 objects with 3 names fail.
  if (objectCount <= PDFObjectNames.size()) return {};
  return TStatus::Failure("The scene changed: it has " + std::to_string(objectCount) +
                          " objects, the options named " + std::to_string(PDFObjectNames.size()));
}
