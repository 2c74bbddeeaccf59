// The slice in the 3D view: plane frames, sampled images, mesh sections, the section
// group and its labels (DrawOgl), and the path handles while the path is edited
// (DrawOglPathPoints).
#include <cmath>
#include <limits>
#include <numbers>

#include "document/calc/polygon_measures.h"
#include "document/elements/xray_point.h"
#include "framework/graphics/graphic_info.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"
#include "render/draw_color.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_frame.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/line_primitives.h"
#include "render/primitives/round_shapes.h"
#include "render/primitives/solid_shapes.h"
#include "render/primitives/vertex_primitives.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

// Stands for "no ratio" in EntryRatio and DrawSectionsGroup. As the largest double it loses every
// comparison for a minimum, but it has to be kept out of a maximum by hand.
constexpr double BigRatio = std::numeric_limits<double>::max();

const ResourceString SLabelArea{"vol_slice_draw.SLabelArea", "Area (mm²): %.2f"};
const ResourceString SLabelPerimeter{"vol_slice_draw.SLabelPerimeter", "Perimeter (mm): %.2f"};
const ResourceString SLabelRatio{"vol_slice_draw.SLabelRatio", "Perimeter/Area (1/mm): %.2f"};

// Flat shading for one element, put back however it ends.
class TFlatShading {
public:
  // The old mode is read into saved_ in the initialiser, before the body sets it to 1. Copying is
  // disabled because a second destructor would write the mode back a second time.
  TFlatShading() : saved_(DrawPass.ShadingMode) { DrawPass.ShadingMode = 1; }
  ~TFlatShading() { DrawPass.ShadingMode = saved_; }
  TFlatShading(const TFlatShading&) = delete;
  TFlatShading& operator=(const TFlatShading&) = delete;

private:
  uint8_t saved_;
};

// The four corners of plane k at c in box pixels: background strip order, outline order.
std::array<vector3, 4> PlaneCorners(int k, float c, float w, float h, float d, bool outline)
{
  // The corners run in a zigzag, as a triangle strip needs: for k = 2 they are (0, 0), (w, 0), (0,
  // h), (w, h).
  std::array<vector3, 4> v;
  if (k == 0)
    v = {{{c, 0, 0}, {c, h, 0}, {c, 0, d}, {c, h, d}}};
  else if (k == 1)
    v = {{{0, c, 0}, {w, c, 0}, {0, c, d}, {w, c, d}}};
  else
    v = {{{0, 0, c}, {w, 0, c}, {0, h, c}, {w, h, c}}};
  // A line loop needs the corners in order round the edge. Without the swap it would cross the
  // plane along both diagonals.
  if (outline) std::swap(v[2], v[3]);
  return v;
}

void SetPlaneColour(int k)
{
  // Plane 0 is red, plane 1 green and plane 2 blue; the area labels in DrawOgl use the same
  // colours. Pick colour 0 keeps the planes apart from the path handles, whose identifiers start
  // at 100.
  SetCurrentColor4f(k == 0 ? 1.0f : 0.0f, k == 1 ? 1.0f : 0.0f, k == 2 ? 1.0f : 0.0f, 1);
  SetPickColor(0);
}

// The smallest perimeter-per-area ratio of an entry's closed lines; none when no line has
// a non-zero area (a zero-area loop has no finite ratio).
double EntryRatio(const TSliceSectionGroup& g)
{
  // The length is divided by the square root of the area, so size cancels out: a square of side 10
  // gives 40 / 10 = 4, and one of side 20 gives 80 / 20 = 4. The area may be negative, hence the
  // absolute value.
  double r = BigRatio;
  for (const TSliceLine& l : g.slices)
    if (!std::isnan(l.area) && l.area != 0) r = std::min(r, l.length / std::sqrt(std::abs(l.area)));
  return r;
}

uint8_t ColourIndex(double v, double lo, double hi)
{
  // Spreads lo to hi over the 256 table entries: v = 30 between 20 and 60 gives 10 / 40 * 255 =
  // 63.75, so entry 64. Equal limits would divide by zero, and they and non-finite input yield
  // entry 0.
  if (!std::isfinite(v) || !std::isfinite(lo) || !std::isfinite(hi) || hi == lo) return 0;
  const double q = std::nearbyint((v - lo) / (hi - lo) * 255);
  // The difference of two finite limits can still overflow, so the quotient is tested again and
  // clamped before the cast, which is undefined for values that do not fit.
  return static_cast<uint8_t>(std::clamp(std::isfinite(q) ? q : 0.0, 0.0, 255.0));
}

}  // namespace

int32_t PathPointPickId(int32_t k)
{
  // Point 19 gets 119 here and 139 for its twist, just below the ring's 140. Point 20 then gets
  // 141 and 142, point 21 gets 143 and 144. Code that turns a picked identifier back into a point
  // must follow both ranges.
  return k < 20 ? 100 + k : 141 + 2 * (k - 20);
}

int32_t PathTwistPickId(int32_t k)
{
  return k < 20 ? 120 + k : 142 + 2 * (k - 20);
}

void TVolSlice::DrawPlaneFrames(bool backgrounds) const
{
  const float w = float(width), h = float(height), d = float(depth);
  const float sizes[3] = {w, h, d};
  const TModelViewPush push;
  // With the box matrix on the stack, all corners below can be given in box pixels.
  ModelViewStack->MultMatrix(ImageMatrix());
  if (backgrounds) {
    // Pushes the fills slightly back in depth, so that the outlines lying in the same plane are
    // not lost in them. It is turned off again at the end of the method.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 1);
  }
  for (int k = 0; k < 3; ++k) {
    if (!sliceVisibility[static_cast<size_t>(k)]) continue;
    // An offset of -1 lies at pixel 0, 0 in the middle and 1 at the far side: with a width of 256,
    // an offset of 0.5 gives 128 * 1.5 = 192.
    const auto c =
        static_cast<float>(sizes[k] / 2.0 * (sliceOffsets[static_cast<size_t>(k)] + 1.0));
    if (backgrounds) {
      SetCurrentColor4f(backColor.rgbtRed / 255.0f, backColor.rgbtGreen / 255.0f,
                        backColor.rgbtBlue / 255.0f, 1);
      SetPickColor(0);
      // The planes can be looked at from either side, so back faces must be filled too.
      glDisable(GL_CULL_FACE);
      const vector3 n{k == 0 ? 1.0f : 0.0f, k == 1 ? 1.0f : 0.0f, k == 2 ? 1.0f : 0.0f};
      TV3Array strip;
      // The lit vertex list alternates position and normal, so each corner adds two entries.
      for (const vector3& p : PlaneCorners(k, c, w, h, d, false)) {
        strip.push_back(p);
        strip.push_back(n);
      }
      GLDrawLitVertices(GL_TRIANGLE_STRIP, strip);
    }
    SetPlaneColour(k);
    // The steps -1, 0 and 1 give the two faces of the thick slice and its middle: thickness 4 at c
    // = 128 draws outlines at 124, 128 and 132. With no thickness, or without backgrounds, the
    // middle one alone is drawn.
    for (int s = -1; s <= 1; ++s) {
      if ((sliceThickness == 0 || !backgrounds) && s != 0) continue;
      const auto& corners = PlaneCorners(k, c + float(s * sliceThickness), w, h, d, true);
      GLDrawVertices(GL_LINE_LOOP, TV3Array(corners.begin(), corners.end()));
    }
  }
  if (backgrounds) glDisable(GL_POLYGON_OFFSET_FILL);
}

void TVolSlice::DrawOgl()
{
  if (!FVisible || width == 0 || height == 0 || depth == 0) return;
  if (showPath) DrawPathStrip();
  const TSpecularOff specular;
  if (sliceVisibility[3]) {
    DrawPanoramicStrip(1);
    // The strip is filled here just when it is not active. An active one is covered by its
    // textured image in the loop below.
    if (!activeSlice[3]) DrawPanoramicStrip(0);
  }
  DrawPlaneFrames(true);

  // Counted before the loop because the opacity of each image depends on it. The division by n
  // happens after a volume was found, so n is not zero there.
  const int32_t n = CountOfAttachedVolumes();
  // Sampling goes by activeSlice, whereas the frames above go by sliceVisibility, so a plane can
  // show its image without a frame or the reverse.
  for (int32_t k = 0; k < 4; ++k) {
    if (!activeSlice[static_cast<size_t>(k)]) continue;
    double sum = 0;
    bool sampled = false;
    // Counts volumes alone, so a mesh or image between two volumes does not shift the index handed
    // to GetBitsFromVolume.
    int32_t j = 0;
    for (TRadChild* a : theAttachedAr()) {
      auto* volume = dynamic_cast<TRawVolume*>(a);
      if (!volume) continue;
      // One image record serves all planes and volumes. It must therefore be sampled, turned into
      // a texture and drawn before the next volume overwrites it, and its matrix has to be set
      // before sampling.
      image.SetVisible(FVisible);
      image.theMatrix = SliceMatrix(k);
      sum += GetBitsFromVolume(volume, k, j);
      sampled = true;
      image.DrawToBitmap(&image.RI_bitmap);
      image.PrepareTexture();
      // The volumes share the opacity evenly: two volumes are drawn at 0.5 each.
      image.SetOpacity(1.0 / n);
      image.blendingMode = blendingMode;
      if (k == 3)
        DrawPanoramicStrip(2);
      else
        image.DrawOgl(0);
      ++j;
    }
    // The number printed is the sum over all attached volumes. The strip is left out because its
    // sampling returns no area.
    if (showVolSelArea && k != 3 && sampled && LabelFont3D) {
      const TModelViewPush push;
      ModelViewStack->MultMatrix(image.theMatrix);
      // SliceMatrix includes the pixel sizes. Their reciprocals cancel that scale, so the text is
      // not stretched when pixels are not square.
      TMatrix4d s = MatrixIdentity4x4D();
      s[0] = 1.0 / pixelDims[0];
      s[5] = 1.0 / pixelDims[1];
      s[10] = 1.0 / pixelDims[2];
      ModelViewStack->MultMatrix(s);
      TOpenGLFontPrintPos rec;
      rec.vertAlign = true;
      rec.textColor = k == 0 ? 0xFF0000FF : (k == 1 ? 0x00FF00FF : 0x0000FFFF);
      rec.noZoom = true;
      rec.noZoomSize = 20;
      rec.textRect = true;
      rec.rectColor = LabelRectColor;
      rec.depthAlways = true;
      LabelFont3D->Print(Format("%.2f", {sum}, DefaultLocaleFormatSettings()), rec);
    }
  }
  if (showSectionsGroup && !sliceSectionsGroup.empty()) DrawSectionsGroup();
  DrawMeshSections();
}

void TVolSlice::DrawMeshSections() const
{
  TGraphicInfo pen;
  // The width grows with the screen resolution: at 96 pixels per inch it equals VolumeUnitsPerMM,
  // at 144 it is one and a half times that.
  pen.penWidth = float(VolumeUnitsPerMM * MainFormPixelsPerInch / 96.0);
  pen.penUnits = 1;
  pen.penDashFactor = 1.0f;
  // The view's z axis, brought back through the inverse of the current matrix into the coordinates
  // the lines are drawn in. It belongs to the matrix on the stack at this moment, so it must be
  // taken again if another matrix is pushed.
  const vector3 eye =
      MatrixTransformDirection3S({0, 0, 1}, MatrixInverse4x4D(ModelViewStack->GetMatrix()));
  for (TRadChild* a : theAttachedAr()) {
    const auto* mesh = dynamic_cast<const TMeshSurface*>(a);
    if (!mesh) continue;
    for (int32_t k = 0; k < 3; ++k) {
      if (!activeSlice[static_cast<size_t>(k)]) continue;
      // These lines are drawn without pushing the mesh's own matrix, unlike the segments of
      // SliceSection in DrawOgl2D, which need it.
      for (const TSliceLine& line : mesh->SliceSections(SliceMatrix(k))) {
        const tagRGBTRIPLE c = objectColors ? mesh->color() : FColor;
        SetCurrentColor4ub(c.rgbtRed, c.rgbtGreen, c.rgbtBlue, 255);
        SetPickColor(0);
        GLDrawStyledPolyline(line.ptCoords, pen, eye, true);
        if (showVolSelArea && LabelFont3D && !line.ptCoords.empty()) PrintSectionLabel(line);
      }
    }
  }
}

void TVolSlice::PrintSectionLabel(const TSliceLine& line) const
{
  // Points are in volume units, so an area is divided by the units per millimetre squared and a
  // length by them once. The caller makes sure that the line has points and that LabelFont3D
  // exists.
  const double area =
      PolygonArea3S(line.ptCoords, line.normCoords) / (VolumeUnitsPerMM * VolumeUnitsPerMM);
  const double length = PolylineLength3S(line.ptCoords, line.closed) / VolumeUnitsPerMM;
  const TFormatSettings fs = DefaultLocaleFormatSettings();
  std::string text;
  if (sliceSectionsMeasure == 0 && line.closed) {
    text = Format(SLabelArea.str(), {area}, fs);
  } else if (sliceSectionsMeasure == 1) {
    text = Format(SLabelPerimeter.str(), {length}, fs);
  } else if (sliceSectionsMeasure == 2 && line.closed && area != 0) {
    text = Format(SLabelRatio.str(), {length / std::sqrt(std::abs(area))}, fs);
  }
  // An open line has neither area nor ratio, so for those measures it stays without a label.
  if (text.empty()) return;
  TOpenGLFontPrintPos rec;
  rec.x = line.ptCoords[0][0];
  rec.y = line.ptCoords[0][1];
  rec.z = line.ptCoords[0][2];
  rec.vertAlign = true;
  rec.textColor = LabelTextColor;
  rec.noZoom = true;
  rec.noZoomSize = 20;
  rec.lineToPoint = true;
  rec.screenXOff = rec.screenYOff = 15;
  rec.textRect = true;
  rec.rectColor = LabelRectColor;
  rec.depthAlways = true;
  LabelFont3D->Print(text, rec);
}

void TVolSlice::DrawSectionsGroup() const
{
  const auto& G = sliceSectionsGroup;
  // The minima start from the group's stored length and area, and an index is set by an entry
  // strictly below them. Otherwise it stays -1 and the ring at the end is not drawn.
  double maxL = 0, minL = sliceSectionsGroupLength, maxA = 0, minA = sliceSectionsGroupArea;
  double maxR = 0, minR = BigRatio;
  int32_t iL = -1, iA = -1, iR = -1;
  for (size_t i = 0; i < G.size(); ++i) {
    const TSliceSectionGroup& g = G[i];
    if (!g.slices.empty()) {
      maxL = std::max(maxL, g.length);
      if (minL > g.length) minL = g.length, iL = int32_t(i);
    }
    if (!std::isnan(g.area)) {
      maxA = std::max(maxA, g.area);
      if (minA > g.area) minA = g.area, iA = int32_t(i);
      const double r = EntryRatio(g);
      // An entry without a ratio must not enter the maximum: BigRatio as the upper limit would
      // press all real ratios into colour 0.
      if (r < BigRatio) maxR = std::max(maxR, r);
      if (minR > r) minR = r, iR = int32_t(i);
    }
  }
  // Half the width of a band along the path: half the share of one entry, limited to one
  // millimetre. With pathLength 100 and 20 entries it is at most 2.5, so bands on a straight path
  // do not touch. The caller has checked that the group is not empty.
  const double b = std::min(pathLength / double(G.size()) / 2, VolumeUnitsPerMM);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDisable(GL_CULL_FACE);
  for (const TSliceSectionGroup& g : G) {
    // Entries without a value for the chosen measure keep colour 0.
    uint8_t q = 0;
    if (sliceSectionsMeasure == 0 && !std::isnan(g.area))
      q = ColourIndex(g.area, minA, maxA);
    else if (sliceSectionsMeasure == 1)
      q = ColourIndex(g.length, minL, maxL);
    else if (sliceSectionsMeasure == 2 && !std::isnan(g.area)) {
      const double r = EntryRatio(g);
      if (r < BigRatio) q = ColourIndex(r, minR, maxR);
    }
    for (const TSliceLine& line : g.slices) {
      // An open line has no area to colour by, so for area and ratio it is drawn as a thin line in
      // the last table colour instead of a band.
      if (sliceSectionsMeasure != 1 && !line.closed) {
        const tagRGBTRIPLE& c = sliceSectionsGroupLUT[255];
        SetCurrentColor4ub(c.rgbtRed, c.rgbtGreen, c.rgbtBlue, 255);
        SetPickColor(0);
        GLDrawVertices(GL_LINE_STRIP, line.ptCoords);
        continue;
      }
      const tagRGBTRIPLE& c = sliceSectionsGroupLUT[q];
      SetCurrentColor4ub(c.rgbtRed, c.rgbtGreen, c.rgbtBlue, 255);
      SetPickColor(0);
      // The section's normal scaled to the half-width: each point is doubled into one point before
      // and one behind the cutting plane, which makes the line a band.
      const vector3 nh = VectorScale3S(
          VectorNormalize3S({float(line.normal[0]), float(line.normal[1]), float(line.normal[2])}),
          b);
      TV3Array strip;
      const size_t M = line.ptCoords.size();
      for (size_t m = 0; m < M; ++m) {
        const vector3& p = line.ptCoords[m];
        const vector3& next = line.ptCoords[m + 1 < M ? m + 1 : 0];
        const vector3 lo = VectorSub3S(p, nh), hi = VectorAdd3S(p, nh);
        // The band's surface normal is perpendicular both to the line's direction and to the
        // band's width. It is stored after each of the two points, as the lit strip expects.
        const vector3 u =
            VectorNormalize3S(VectorCross3S(VectorSub3S(next, p), VectorSub3S(hi, lo)));
        strip.insert(strip.end(), {lo, u, hi, u});
      }
      GLDrawLitVertices(GL_TRIANGLE_STRIP, strip);
    }
  }
  // The ring marks the entry with the smallest value of the chosen measure, provided bit 2 of
  // sliceSectionsDraw is set.
  const int32_t i = sliceSectionsMeasure == 0 ? iA : (sliceSectionsMeasure == 1 ? iL : iR);
  if (i < 0 || !(sliceSectionsDraw & 2) || G[size_t(i)].slices.empty()) return;
  vector3 c{0, 0, 0};
  size_t count = 0;
  for (const TSliceLine& l : G[size_t(i)].slices)
    for (const vector3& p : l.ptCoords) {
      c = VectorAdd3S(c, p);
      ++count;
    }
  if (count == 0) return;
  // The centre is the mean of all points of all lines in the entry, so one ring surrounds sections
  // of several parts.
  c = VectorScale3S(c, 1.0 / double(count));
  double R = 0;
  for (const TSliceLine& l : G[size_t(i)].slices)
    for (const vector3& p : l.ptCoords) R = std::max(R, double(VectorLength3S(VectorSub3S(p, c))));
  // Leaves a margin: if the farthest point is 10 away, the ring reaches from 12 to 12.6.
  R *= 1.2;
  TMatrix4d M = MatrixIdentity4x4D();
  // The ring is drawn in the xy plane, so z is first turned onto the section's normal and the
  // result then moved to the centre.
  MatrixRotationBetween4x4D({0, 0, 1}, G[size_t(i)].slices[0].normal, M);
  M = MatrixTranslate4x4D(M, c[0], c[1], c[2], true);
  const TModelViewPush push;
  ModelViewStack->MultMatrix(M);
  SetCurrentColor4ub(192, 192, 192, 255);
  SetPickColor(0);
  {
    const TFlatShading flat;
    GLDrawArc(R, 1.05 * R, 0, 360, false);
  }
  glLineWidth(2);
  GLDrawCircle(0, 0, 0, float(1.05 * R));
  glLineWidth(1);
}

void TVolSlice::DrawOglPathPoints()
{
  if (!FVisible) return;
  // A picking pass skips the ribbon.
  if (!DrawPass.PickingPass) DrawPathStrip();
  if (sliceVisibility[3]) DrawPanoramicStrip(0);
  DrawPlaneFrames(false);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  const TSpecularOff specular;
  const auto N = static_cast<int32_t>(pathPts.size());
  for (int32_t k = 0; k < N; ++k) {
    TXRPoint& pt = *pathPts[static_cast<size_t>(k)];
    {
      const TModelViewPush push;
      SetCurrentColor4f(1, 0, 0, 1);
      ModelViewStack->MultMatrix(theMatrix);
      ModelViewStack->Translate(pt.GetX(), pt.GetY(), pt.GetZ());
      SetPickColor(PathPointPickId(k));
      GLDrawSphere(0, 0, 0, 9);
    }
    const TModelViewPush push;
    // The twist handles stand at the path position k / (N - 1), the same even spacing
    // CalcPointsFrames uses for pathUps, not at the control point itself. Of five points, point 2
    // has its handle at 0.5 even when its sphere lies elsewhere. A single point uses 0.
    const auto f = static_cast<float>(N > 1 ? double(k) / (N - 1) : 0.0);
    ModelViewStack->MultMatrix(theMatrix);
    // For a path without samples the index is -1 and the matrix the identity, so the handles then
    // stand at the origin of theMatrix.
    ModelViewStack->MultMatrix(MatrixAtDetailedIdx(IdxAtPosition(f)));
    const float up =
        k < static_cast<int32_t>(pathUps.size()) ? pathUps[static_cast<size_t>(k)] : 0.0f;
    if (up >= 0)
      SetCurrentColor4f(0, 0, 1, 0.5f);
    else
      SetCurrentColor4f(1, 0, 0, 0.5f);
    SetPickColor(PathTwistPickId(k));
    {
      const TFlatShading flat;
      // The sector shows the roll itself, blue for positive and red for negative: 0.5 radians
      // opens it by about 28.6 degrees.
      GLDrawArc(0, 60, 0, up * 180.0 / std::numbers::pi, false);
    }
    SetCurrentColor4f(0.9f, 0.9f, 0.9f, 1);
    SetPickColor(PathTwistPickId(k));
    GLDrawBox(0, 45, 0, 3, 45, 3);
    SetCurrentColor4f(1, 1, 0, 1);
    SetPickColor(PathTwistPickId(k));
    {
      const TModelViewPush arrow;
      // Turns the z axis, along which the cone is drawn, onto the frame's y (Nvec), then moves it
      // 90 units up the post.
      ModelViewStack->Rotate(-90, 1, 0, 0);
      ModelViewStack->Translate(0, 0, 90);
      SpecularLight = true;
      GLDrawUnitCone(0, 0, 0, 15, 45);
      GLDrawUnitDisk(0, 0, 0, 15);
      SpecularLight = false;
    }
    if (k == 0) {
      const TModelViewPush ring;
      // Still in the frame of the first point, so the ring lies 30 units before the start, against
      // the direction of the path.
      ModelViewStack->Translate(0, 0, -30);
      SpecularLight = true;
      SetCurrentColor4f(1, 0.5f, 0.5f, 1);
      SetPickColor(PathStartRingPickId);
      GLDrawTorus(0, 0, 0, 9, 150);
      SpecularLight = false;
    }
  }
}

bool TVolSlice::DrawOgl2D(bool drawAlways)
{
  if ((!drawAlways && !FVisible) || width == 0 || height == 0) return false;
  // Image rows run up, the picture's down; planes 1 and 2 are also seen from behind.
  auto flip = [&](double w, double h) {
    // With a width of 256, x = 10 becomes 246 on a mirrored plane, and y becomes h - y on all of
    // them. The translation is in elements 12 and 13, as for row vectors.
    TMatrix4d m = MatrixIdentity4x4D();
    const bool mirrored = viewerSlice == 1 || viewerSlice == 2;
    m[0] = mirrored ? -1 : 1;
    m[5] = -1;
    m[12] = mirrored ? w : 0;
    m[13] = h;
    return m;
  };
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1, 1);
  if (TRawVolume* volume = AttachedVolume()) {
    image.SetVisible(FVisible);
    // The image needs the plane's matrix while it is sampled and the picture's matrix while it is
    // drawn, so theMatrix is set twice. The second one uses the image's size and must follow the
    // sampling.
    image.theMatrix = SliceMatrix(viewerSlice);
    GetBitsFromVolume(volume, viewerSlice, 0);
    image.DrawToBitmap(&image.RI_bitmap);
    image.PrepareTexture();
    image.theMatrix = flip(image.width, image.height);
    image.DrawOgl(0);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The strip is curved and has no single cutting plane, so no mesh sections are drawn for it.
  if (viewerSlice == 3) return true;
  for (TRadChild* a : theAttachedAr()) {
    const auto* mesh = dynamic_cast<const TMeshSurface*>(a);
    if (!mesh) continue;
    const TMatrix4d S = SliceMatrix(viewerSlice);
    const TV3Array segments = mesh->SliceSection(S);
    // Read from left to right: mesh coordinates to world, world to the plane's pixels, then into
    // the picture. The segments are in the mesh's own coordinates.
    const TMatrix4d M = MatrixMultiply4x4D(
        MatrixMultiply4x4D(mesh->theMatrix, MatrixInverse4x4D(S)), flip(width, height));
    const TModelViewPush push;
    ModelViewStack->MultMatrix(M);
    const tagRGBTRIPLE c = objectColors ? mesh->color() : FColor;
    SetCurrentColor4ub(c.rgbtRed, c.rgbtGreen, c.rgbtBlue, 255);
    SetPickColor(0);
    if (!segments.empty()) GLDrawVertices(GL_LINES, segments);
  }
  return true;
}
