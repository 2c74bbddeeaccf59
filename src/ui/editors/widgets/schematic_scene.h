#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <array>
#include <vector>

class QPainter;

// A small 3D scene painted flat for the editors' construction pictures: points in scene
// units, about -100..100 on each axis, seen orthographically after the scene is shifted,
// turned about its vertical axis and tilted towards the viewer.
using TSceneVec = std::array<double, 3>;

// The sample curve of the pictures whose constructions work on a curve, in order.
inline constexpr std::array<TSceneVec, 7> kSchematicSampleCurve = {{{-20, 50, 50},
                                                                    {-40, 85, 80},
                                                                    {0, 120, 70},
                                                                    {70, 85, 40},
                                                                    {30, 50, 50},
                                                                    {120, 30, 70},
                                                                    {80, 0, 50}}};
// The colours of the pictures' background gradient, top, middle and bottom.
inline const QColor kSchematicSky(17, 34, 62);
inline const QColor kSchematicGround(181, 183, 198);

class TSchematicScene {
public:
  // Paints onto `painter`, whose device is width x height pixels; yaw and tilt in degrees.
  TSchematicScene(QPainter& painter, int width, int height, double yaw, double tilt);
  // Draws the labels, in front of everything else.
  ~TSchematicScene();
  TSchematicScene(const TSchematicScene&) = delete;
  TSchematicScene& operator=(const TSchematicScene&) = delete;

  // Shifts every following point; turn: the scene turned 90 degrees about x first.
  void SetShift(const TSceneVec& shift, bool turnAboutX = false);

  // The background of the pictures: a vertical gradient through the three colours, the
  // middle one halfway down.
  void Background(const QColor& top, const QColor& middle, const QColor& bottom);
  // A round marker of `size` scene units' radius.
  void Marker(const TSceneVec& p, const QColor& color, double size);
  void Line(const TSceneVec& a, const TSceneVec& b, const QColor& color, double width = 1.5);
  // A line through the points, `width` pixels wide.
  void Polyline(const std::vector<TSceneVec>& points, const QColor& color, bool closed = false,
                double width = 1.5);
  // A line `width` pixels wide with a filled, swept-back head of `head` scene units at b.
  void Arrow(const TSceneVec& a, const TSceneVec& b, const QColor& color, double head = 15,
             double width = 1.5);
  void Fill(const std::vector<TSceneVec>& points, const QColor& color);
  // A circle of the radius about centre in the plane spanned by the unit vectors u and v.
  void Circle(const TSceneVec& centre, double radius, const TSceneVec& u, const TSceneVec& v,
              const QColor& color);
  // White text beside the point, drawn in front when the scene ends.
  void Label(const TSceneVec& p, const QString& text, const QColor& color = Qt::white);

  // Where a scene point lands on the device.
  QPointF Project(const TSceneVec& p) const;
  // Device pixels per scene unit.
  double Scale() const;

private:
  QPainter& painter_;
  int width_, height_;
  double cosYaw_, sinYaw_, cosTilt_, sinTilt_;
  TSceneVec shift_{};
  bool turnAboutX_ = false;
  struct TLabel {
    QPointF at;
    QString text;
    QColor color;
  };
  std::vector<TLabel> labels_;
};
