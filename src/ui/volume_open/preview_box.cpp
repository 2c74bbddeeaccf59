/*
 * Scales the volume's box to the view, lays the selected slice into it and projects points onto
 * the view plane. The two orientation codes decide which axis runs up the image and which runs
 * right; the slices are stacked along the remaining one.
 */
#include "ui/volume_open/preview_box.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t PreviewAxisOf(int32_t code) { return code == 3 || code == 4 ? 0 : code == 1 || code == 2 ? 1 : 2; }

// Posterior, Left and Inferior face the negative ends of their axes.
double Facing(int32_t code) { return code % 2 == 0 ? -1 : 1; }

}  // namespace

TPreviewBox PreviewBox(const TVolumeGeometry& g, int32_t orientTop, int32_t orientRight,
                       double f, bool reversed)
{
  TPreviewBox out;
  double e[3];
  double largest = 0;
  for (int a = 0; a < 3; ++a) {
    e[a] = g.sizes[a] * g.counts[a];
    largest = std::max(largest, e[a]);
  }
  // An empty volume or an unusable orientation returns with valid still false, before the division
  // by largest.
  if (!(largest > 0) || !OrientationUsable(orientTop, orientRight)) return out;
  for (double& v : e) v *= 1300 / largest;
  for (int i = 0; i < 8; ++i)
    out.box[size_t(i)] = {(i & 1 ? 0.5 : -0.5) * e[0], (i & 2 ? 0.5 : -0.5) * e[1],
                          (i & 4 ? 0.5 : -0.5) * e[2]};
  // The axes 0, 1 and 2 add up to 3, so with up = 2 and right = 0 the slices lie across axis 1.
  // This needs two different axes.
  const int32_t up = PreviewAxisOf(orientTop), right = PreviewAxisOf(orientRight), across = 3 - up - right;
  // With a depth of 1300, f = 0.25 gives -325, or 325 when reversed.
  const double depth = e[across] * (reversed ? 0.5 - f : f - 0.5);
  const double corners[4][2] = {{1, -1}, {1, 1}, {-1, -1}, {-1, 1}};  // (up, right) signs
  for (size_t k = 0; k < 4; ++k) {
    double p[3];
    p[up] = corners[k][0] * Facing(orientTop) * e[up] / 2;
    p[right] = corners[k][1] * Facing(orientRight) * e[right] / 2;
    p[across] = depth;
    out.slice[k] = {p[0], p[1], p[2]};
  }
  out.valid = true;
  return out;
}

void ProjectPreview(const TPoint3& p, double& u, double& v)
{
  // Orthographic camera at (200, 500, 200) looking at the origin, z up.
  const double eye[3] = {200, 500, 200};
  const double n = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
  const double back[3] = {eye[0] / n, eye[1] / n, eye[2] / n};
  // right = up x back, normalised; true up = back x right.
  double r[3] = {-back[1], back[0], 0};
  const double rn = std::hypot(r[0], r[1]);
  r[0] /= rn;
  r[1] /= rn;
  const double t[3] = {back[1] * r[2] - back[2] * r[1], back[2] * r[0] - back[0] * r[2],
                       back[0] * r[1] - back[1] * r[0]};
  u = p.x * r[0] + p.y * r[1] + p.z * r[2];
  v = p.x * t[0] + p.y * t[1] + p.z * t[2];
}
