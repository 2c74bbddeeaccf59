/*
 * Puts up to three square picture buttons along the bottom edge of the 3D view.
 * OverlayButtonPlaces decides from the tool and its state which buttons show and where, and Draw
 * paints those places over the scene. The button code ties the steps together: it selects the
 * picture and, in a picking pass, becomes the colour by which a hit is recognised. Both kinds of
 * pass should get the same places, so that the clickable area matches what is seen.
 */
#include "app/display3d/overlay_buttons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "app/display3d/tool3d_numbers.h"
#include "platform/bitmap.h"
#include "render/draw_color.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"

namespace {

// Cursors of the program's cursor list shown over the buttons.
constexpr std::array<int32_t, 3> ButtonCursors{7, 2, 26};

// An arrow head at tip pointing along the angle (radians, y downwards).
void ArrowHead(QPainterPath& path, QPointF tip, double angle, double size)
{
  // Radians to either side, so the head opens to about 57 degrees.
  const double spread = 0.5;
  path.moveTo(tip);
  path.lineTo(tip - size * QPointF(std::cos(angle - spread), std::sin(angle - spread)));
  path.moveTo(tip);
  path.lineTo(tip - size * QPointF(std::cos(angle + spread), std::sin(angle + spread)));
}

// The pictures: a cross of four arrows (Translate), a turning arrow (Rotate), a box
// growing along its diagonal (Scale), dark on a light button face.
bool ButtonPicture(int32_t index, Bitmap& picture)
{
  // Any other index leaves picture untouched.
  if (index < 0 || index > 2) return false;
  const int side = TOverlayButtons3D::Side;
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(QColor(228, 228, 228));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(150, 150, 150), 1));
  painter.drawRect(QRectF(0.5, 0.5, side - 1, side - 1));
  painter.setPen(QPen(QColor(30, 30, 30), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const QPointF c(side / 2.0, side / 2.0);
  const double r = side * 0.34, head = side * 0.16;
  QPainterPath path;
  if (index == 0) {
    for (int k = 0; k < 4; ++k) {
      // Angles grow clockwise on screen because y points down: k 1 is the lower arrow, k 3 the
      // upper one.
      const double a = k * M_PI / 2;
      const QPointF tip = c + r * QPointF(std::cos(a), std::sin(a));
      path.moveTo(c);
      path.lineTo(tip);
      ArrowHead(path, tip, a, head);
    }
  } else if (index == 1) {
    const QRectF circle(c.x() - r, c.y() - r, 2 * r, 2 * r);
    path.arcMoveTo(circle, 90);
    // Qt counts arc angles anticlockwise from the right, so the arc runs from the top over the
    // left and the bottom to the right, leaving the upper right quarter open.
    path.arcTo(circle, 90, 270);
    // The end of the arc at 0 degrees, heading up the screen.
    ArrowHead(path, c + QPointF(r, 0), -M_PI / 2, head);
  } else {
    painter.drawRect(QRectF(c.x() - r, c.y() - 2, r + 2, r + 2));
    const QPointF from = c + QPointF(-r, r), to = c + QPointF(r, -r);
    path.moveTo(from);
    path.lineTo(to);
    ArrowHead(path, to, -M_PI / 4, head);
    ArrowHead(path, from, 3 * M_PI / 4, head);
  }
  painter.drawPath(path);
  painter.end();
  picture = Bitmap(side, side);
  // Copied row by row, as the two images need not share a row length in memory. The painter has to
  // be finished before the pixels are read.
  for (int y = 0; y < side; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    std::copy(row, row + side, picture.ScanLine(y));
  }
  return true;
}

}  // namespace

std::vector<TOverlayButtonPlace> OverlayButtonPlaces(int32_t tool, bool hasSelection,
                                                     bool curveActive, int32_t w, int32_t h,
                                                     int32_t side)
{
  // Centres relative to the middle, in button sides.
  std::vector<std::pair<int32_t, int32_t>> shown;
  // With other tools, or without a selection or active curve, the list stays empty and Draw does
  // nothing.
  if (tool == kChooserTool && hasSelection)
    shown = {{OverlayTranslateCode, -1}, {OverlayRotateCode, 1}};
  else if (tool == kDigitizerTool && curveActive)
    shown = {{OverlayRotateCode, -2}, {OverlayTranslateCode, 0}, {OverlayScaleCode, 2}};
  std::vector<TOverlayButtonPlace> places;
  // Offsets count from the middle of the view to the middle of a button. With w 800, h 600 and
  // side 40, offsets -1 and 1 give left edges 340 and 420, one button's width apart, and top 560.
  for (const auto& [code, offset] : shown)
    places.push_back({code, w / 2 + offset * side - side / 2, h - side});
  return places;
}

// Buttons are stored in the order of their codes, starting at OverlayTranslateCode, and Draw finds
// them by that difference. Pictures and cursors follow the same order.
TOverlayButtons3D::TOverlayButtons3D()
{
  for (int32_t i = 0; i < 3; ++i) {
    buttons_[size_t(i)].Assign(ButtonPicture, i);
    buttons_[size_t(i)].cursor = ButtonCursors[size_t(i)];
  }
}

void TOverlayButtons3D::Draw(const std::vector<TOverlayButtonPlace>& places, int32_t w, int32_t h)
{
  if (places.empty()) return;
  // Both stacks are restored at the end, so the scene's matrices survive the switch to window
  // pixels.
  ProjectionStack->PushMatrix();
  ModelViewStack->PushMatrix();
  ProjectionStack->LoadIdentity();
  // Window pixels from the top left, so a picture's top row lies at its top.
  ProjectionStack->Ortho(0, w, h, 0, -100, 100);
  // Without blending the pick colours reach the buffer unmixed and can be read back as codes.
  glDisable(GL_BLEND);
  for (const TOverlayButtonPlace& place : places) {
    TOGLOverlayControl& button = buttons_.at(size_t(place.code - OverlayTranslateCode));
    // Reset for each button, or the shifts would add up.
    ModelViewStack->LoadIdentity();
    ModelViewStack->Translate(place.left, place.top, 0);
    if (DrawPass.PickingPass) {
      // The texture is left out here, since its colours would alter the code; the whole square
      // counts as a hit.
      SetPickColor(place.code);
      button.DrawSimpleNoTexture(float(button.width), float(button.height));
    } else {
      SetCurrentColor4f(1, 1, 1, 1);
      button.DrawSimple(float(button.width), float(button.height));
    }
  }
  ModelViewStack->PopMatrix();
  ProjectionStack->PopMatrix();
}
