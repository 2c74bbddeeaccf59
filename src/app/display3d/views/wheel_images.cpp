#include "app/display3d/views/wheel_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>
#include <algorithm>

namespace {

// The notches of a wheel are this far apart; six frames turn it by one notch.
constexpr int kNotchPitch = 12;
constexpr int kFrames = 6;

QImage BlankFrame()
{
  QImage image(WheelImageLength, WheelImageThickness, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// A wheel seen from its rim: shaded like a cylinder across the strip, dark notches
// along it shifted by the frame.
QImage WheelFrame(int32_t frame, bool doubleNotches)
{
  QImage image = BlankFrame();
  QPainter painter(&image);
  QLinearGradient rim(0, 0, 0, WheelImageThickness);
  rim.setColorAt(0.0, QColor(96, 96, 96));
  rim.setColorAt(0.5, QColor(232, 232, 232));
  rim.setColorAt(1.0, QColor(96, 96, 96));
  painter.fillRect(image.rect(), rim);
  painter.setPen(QColor(64, 64, 64));
  const int shift = frame * kNotchPitch / kFrames;
  for (int x = shift; x < WheelImageLength; x += kNotchPitch) {
    painter.drawLine(x, 1, x, WheelImageThickness - 2);
    if (doubleNotches) painter.drawLine(x + 2, 3, x + 2, WheelImageThickness - 4);
  }
  painter.setPen(QColor(48, 48, 48));
  painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
  return image;
}

// A flat belt that slides rather than turns: an even face with slanted ribs shifted by
// the frame.
QImage PanFrame(int32_t frame)
{
  QImage image = BlankFrame();
  QPainter painter(&image);
  painter.fillRect(image.rect(), QColor(188, 204, 228));
  painter.setPen(QColor(40, 72, 128));
  const int shift = frame * kNotchPitch / kFrames;
  for (int x = shift - kNotchPitch; x < WheelImageLength; x += kNotchPitch)
    painter.drawLine(x, WheelImageThickness - 3, x + 6, 2);
  painter.setPen(QColor(40, 56, 96));
  painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
  return image;
}

}  // namespace

QImage WheelListFrame(TWheelList list, int32_t frame)
{
  if (list == TWheelList::Zoom) return WheelFrame(((frame % kFrames) + kFrames) % kFrames, true);
  const int32_t wrapped = ((frame % (2 * kFrames)) + 2 * kFrames) % (2 * kFrames);
  return wrapped < kFrames ? WheelFrame(wrapped, false) : PanFrame(wrapped - kFrames);
}

QImage TurnedRight(const QImage& picture)
{
  return picture.transformed(QTransform().rotate(90));
}

QIcon RotationLockIcon(bool locked)
{
  constexpr int kSide = 16;
  QPixmap pixmap(kSide, kSide);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // The shackle stands on the body when locked and is lifted and swung open when not.
  QPainterPath shackle;
  const double lift = locked ? 0 : 2.5;
  shackle.moveTo(4.5, 8 - lift);
  shackle.lineTo(4.5, 5 - lift);
  shackle.arcTo(4.5, 1.5 - lift, 7, 7, 180, -180);
  shackle.lineTo(11.5, locked ? 8 : 4);
  painter.setPen(QPen(QColor(70, 70, 70), 1.6));
  painter.drawPath(locked ? shackle : QTransform().translate(3, 0).map(shackle));
  painter.setPen(QPen(QColor(90, 60, 10), 1));
  painter.setBrush(locked ? QColor(214, 160, 40) : QColor(200, 200, 200));
  painter.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
  return QIcon(pixmap);
}

QPixmap VolumeProgressPicture(int32_t picture)
{
  constexpr int kSide = 16, kSteps = 16;
  QPixmap pixmap(kSide, kSide);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF ring(1.5, 1.5, kSide - 3, kSide - 3);
  painter.setPen(QPen(QColor(160, 160, 160), 1));
  painter.setBrush(Qt::white);
  painter.drawEllipse(ring);
  const int done = std::clamp(picture + 1, 1, kSteps);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(40, 120, 200));
  // Clockwise from twelve o'clock.
  painter.drawPie(ring, 90 * 16, -done * 360 * 16 / kSteps);
  return pixmap;
}
