// The mouse tools of the 3D view driven by mouse events on the real window's paint box
// with the start camera (looking down -z, orthographic): the Digitizer on a mesh, the
// look-at, the ruler, the rotation centre, object moves by their handles and the clip box,
// the Select / Move tool's menu and measurement hint. Expected points come from the window
// geometry and the mesh's own triangles.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <optional>

#include "app/commands/tracing/dataset_commands.h"
#include "app/display2d/image_layer.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/display2d/tools/program_cursors.h"
#include "app/display2d/tools/ruler_coords_dlg.h"
#include "app/panels/slice_page.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form_services.h"
#include "app/shell/status_panels.h"
#include "document/analysis/xr_analysis.h"
#include "document/elements/area_protocol.h"
#include "document/elements/movement.h"
#include "document/elements/tracing_markers_3d.h"
#include "document/elements/xray_point.h"
#include "document/measure/variable.h"
#include "document/measure/variable_kinds.h"
#include "document/patient/display_defaults.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/traced/sliding_group.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/icon_area_images.h"
#include "framework/widgets/kz_controls.h"
#include "mesh/model/mesh_settings.h"
#include "render/primitives/draw_settings.h"
#include "render/shapes2d/marker.h"
#include "stats/warp/warp_scene.h"
#include "stats/widgets/warp/warp_tps_form.h"
#include "ui/digitize/digitize_form.h"
#include "ui/digitize/digitize_windows.h"
#include "ui/mesh/mesh_align_frm.h"
#include "ui/mesh/mesh_holes_form.h"
#include "view3d_window_fixture.h"
#include "volume/slices/vol_slice.h"

namespace {

constexpr double kRadius = 200.0;

// A closed sphere of kRadius about the origin as a triangle soup.
TVd3Array SphereSoup()
{
  const int rings = 48, segments = 96;
  auto at = [](int i, int j) {
    const double t = M_PI * i / rings, p = 2 * M_PI * j / segments;
    return vectord3{kRadius * std::sin(t) * std::cos(p), kRadius * std::sin(t) * std::sin(p),
                    kRadius * std::cos(t)};
  };
  TVd3Array soup;
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      const vectord3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      if (i > 0) soup.insert(soup.end(), {a, b, d});
      if (i < rings - 1) soup.insert(soup.end(), {b, c, d});
    }
  return soup;
}

// The nearest hit of the ray o + t d (t > 0) with the soup's triangles (Moeller-Trumbore).
std::optional<vectord3> RayHit(const TVd3Array& soup, const vectord3& o, const vectord3& d)
{
  auto sub = [](const vectord3& a, const vectord3& b) {
    return vectord3{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  };
  auto cross = [](const vectord3& a, const vectord3& b) {
    return vectord3{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                    a[0] * b[1] - a[1] * b[0]};
  };
  auto dot = [](const vectord3& a, const vectord3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  };
  double best = 1e300;
  for (size_t k = 0; k + 2 < soup.size(); k += 3) {
    const vectord3 e1 = sub(soup[k + 1], soup[k]), e2 = sub(soup[k + 2], soup[k]);
    const vectord3 p = cross(d, e2);
    const double det = dot(e1, p);
    if (std::abs(det) < 1e-12) continue;
    const vectord3 s = sub(o, soup[k]);
    const double u = dot(s, p) / det;
    if (u < 0 || u > 1) continue;
    const vectord3 q = cross(s, e1);
    const double v = dot(d, q) / det;
    if (v < 0 || u + v > 1) continue;
    const double t = dot(e2, q) / det;
    if (t > 0 && t < best) best = t;
  }
  if (best == 1e300) return std::nullopt;
  return vectord3{o[0] + best * d[0], o[1] + best * d[1], o[2] + best * d[2]};
}

class MouseTools3D : public View3DWindow {
protected:
  void SetUp() override
  {
    View3DWindow::SetUp();
    soup_ = SphereSoup();
    auto mesh = std::make_unique<TMeshSurface>();
    ASSERT_TRUE(mesh->CreateFromTriSoup(soup_));
    mesh->CalculateBoundingCoords();
    mesh_ = mesh.get();
    auto patient = std::make_unique<TQXPatient>();
    patient_ = patient.get();
    patient_->InsertChildLastPos(std::move(mesh));
    Form().OpenPatients().PlacePatient(0, patient);
    Form().OpenPatients().SetSelected(patient_, mesh_);
    Show3DPage();
  }
  // Shows the ruler from (300, 0, 0) to (-300, 0, 0) and right-clicks its first end.
  void RightClickRulerEnd()
  {
    Ruler3DVisible = true;
    Ruler3DPoints = {300, 0, 0, -300, 0, 0};
    Frame();
    Hover(PixelOf(300, 0));
    ASSERT_EQ(PickedObj3D, 80);
    Click(Qt::RightButton, PixelOf(300, 0));
  }
  void TearDown() override
  {
    Current2DTool = 0;
    WidgetVisible = false;
    PivotDisplayMode = 0;
    ClipBoxVisible = false;
    Ruler3DVisible = false;
    View3DWindow::TearDown();
  }
  // The world point at the centre of a window pixel on the plane z (start camera).
  vectord3 PixelCentre(QPoint p, double z)
  {
    const double w = PaintBox()->width(), h = PaintBox()->height();
    const double s = 2.0 * Zoom3D / std::min(w, h);
    return {(p.x() + 0.5 - w / 2) * s, (h / 2 - p.y() - 0.5) * s, z};
  }
  // Where the viewing ray through the pixel meets the sphere.
  vectord3 SurfaceUnder(QPoint p)
  {
    const auto hit = RayHit(soup_, PixelCentre(p, 1000), {0, 0, -1});
    EXPECT_TRUE(hit.has_value());
    return hit.value_or(vectord3{});
  }
  // Off the sphere, inside the view.
  QPoint Background() { return PixelOf(-380, 0); }
  // A dataset of type in the sphere's patient, its first two points at a and b.
  TXRay& AddDataset(TXRayType& type, const vectord3& a, const vectord3& b)
  {
    TXRay& dataset = InsertDataset(type);
    dataset.Points[0]->SetXYZ(a[0], a[1], a[2]);
    dataset.Points[1]->SetXYZ(b[0], b[1], b[2]);
    return dataset;
  }
  // A new dataset of type in the sphere's patient.
  TXRay& InsertDataset(TXRayType& type)
  {
    type.RebuildWorkingCopies();
    auto d = std::make_unique<TXRay>();
    d->xRType = &type;
    d->InitializeType();
    TXRay& dataset = *d;
    patient_->InsertChildLastPos(std::move(d));
    return dataset;
  }
  // A new dataset of type in the sphere's patient, made current and being digitized.
  TXRay& DigitizeNewDataset(TXRayType& type)
  {
    TXRay& dataset = InsertDataset(type);
    TOpenPatients& open = Form().OpenPatients();
    open.SetCurrent(&dataset);
    StartDigitizingNewDataset(open, Form().TracingAsk(), Form().Tablet());
    return dataset;
  }
  vectord3 RulerEnd(int i)
  {
    return {Ruler3DPoints[3 * i], Ruler3DPoints[3 * i + 1], Ruler3DPoints[3 * i + 2]};
  }

  TVd3Array soup_;
  TMeshSurface* mesh_ = nullptr;
  TQXPatient* patient_ = nullptr;
};

TEST_F(MouseTools3D, TheDigitizerPlacesALandmarkWhereTheRayThroughThePixelMeetsTheMesh)
{
  GeneralSettings.inputDevice = 1;  // no input source to ask for
  TXRayType type;
  type.AddElement("Sella", xrDigPoint);
  type.AddElement("Nasion", xrDigPoint);
  type.AddElement("Guide", xrDrawing);
  type.AddElement("Cephalometric", xrProtocol);
  auto& protocol = static_cast<TXRProtocol&>(*type.Protocols[0]);
  protocol.points = {type.DigPointAt(0), type.DigPointAt(1)};
  protocol.AutoAdvance = true;
  type.DigPointAt(0)->hintGraphic = type.FindElement("Guide", xrDrawing);
  protocol.Beep = false;
  TXRay& dataset = DigitizeNewDataset(type);
  ASSERT_TRUE(dataset.Digitizing);
  TOpenPatients& open = Form().OpenPatients();
  open.SetSelected(patient_, mesh_);
  ChooseTool("ActionDig", 8);

  // Hovering previews Sella with its hint drawing on the surface and leaves it unset; off
  // the surfaces there is nothing to preview.
  Frame();
  const int32_t presented = View().PresentCount();
  Hover(Background());
  EXPECT_EQ(View().PresentCount(), presented);
  Hover(PixelOf(30, 30));
  EXPECT_GT(View().PresentCount(), presented);
  EXPECT_FALSE(dataset.Points[0]->GetValid());
  EXPECT_EQ(type.DigPointAt(0)->hintGraphic, type.FindElement("Guide", xrDrawing));
  // While the mesh alignment window is shown the hover previews nothing.
  Form().UpdateActionsAndMenus();
  Form().Action(ActionId::ActionMeshAlign)->trigger();
  auto* align = Form().findChild<TMeshAlignFrm*>();
  ASSERT_TRUE(align && align->isVisible());
  const int32_t beforeAlign = View().PresentCount();
  Hover(PixelOf(-30, 30));
  EXPECT_EQ(View().PresentCount(), beforeAlign);
  align->close();

  // A click on the background places nothing: the ray meets no record.
  Click(Qt::RightButton, Background());
  EXPECT_FALSE(dataset.Points[0]->GetValid());

  // Off-centre, where the surface is steep, so a half-pixel slip would show.
  const QPoint pixel = PixelOf(-120, 95);
  const vectord3 expected = SurfaceUnder(pixel);
  Click(Qt::RightButton, pixel);
  TDigPoint& sella = *dataset.Points[0];
  ASSERT_TRUE(sella.GetValid());
  const vectord3 got{sella.GetX(), sella.GetY(), sella.GetZ()};
  EXPECT_LT(Distance3D(got, expected), 1e-4 * 2 * kRadius)
      << got[0] << " " << got[1] << " " << got[2];
  EXPECT_GT(got[2], 0) << "the near side of the sphere";

  // With Ctrl the click only turns the view to the point; no landmark.
  const QPoint other = PixelOf(60, -40);
  Click(Qt::RightButton, other, Qt::ControlModifier);
  EXPECT_FALSE(dataset.Points[1]->GetValid());
  EXPECT_LT(Distance3D(vectord3{View().Camera().cameraPos.pos[0], View().Camera().cameraPos.pos[1],
                                View().Camera().cameraPos.pos[2]},
                       SurfaceUnder(other)),
            0.05);
  dataset.EndDigitize();
  open.SetCurrent(nullptr);
}

// A landmark clicked in the digitize window and then moved with the Translate tool takes
// its recorded click along, so that the next click averages with where it now is.
TEST_F(MouseTools3D, AMovedLandmarkTakesItsRecordedClicksAlong)
{
  GeneralSettings.inputDevice = 1;  // no input source to ask for
  TXRayType type;
  type.AddElement("Sella", xrDigPoint);
  type.AddElement("Nasion", xrDigPoint);
  type.AddElement("Cephalometric", xrProtocol);
  auto& protocol = static_cast<TXRProtocol&>(*type.Protocols[0]);
  protocol.points = {type.DigPointAt(0), type.DigPointAt(1)};
  protocol.AutoAdvance = false;
  protocol.Beep = false;
  TXRay& dataset = DigitizeNewDataset(type);
  ASSERT_TRUE(dataset.Digitizing);
  TOpenPatients& open = Form().OpenPatients();
  TDigitizeForm* window = Form().DigitizeWindows().FormOf(dataset);
  ASSERT_NE(window, nullptr);
  open.SetSelected(patient_, mesh_);
  ChooseTool("ActionDig", 8);
  const QPoint first = PixelOf(-60, 40);
  Click(Qt::RightButton, first);
  ASSERT_EQ(window->Clicks(0).size(), 1u);
  const vectord3 clicked = window->Clicks(0)[0];
  auto sella = [&] {
    return vectord3{dataset.Points[0]->GetX(), dataset.Points[0]->GetY(),
                    dataset.Points[0]->GetZ()};
  };

  open.SetSelected(patient_, &dataset);
  dataset.currentArea = {type.DigPointAt(0)};
  ChooseTool("ActionTranslate", 3);
  Drag(Qt::RightButton, Background(), Background() + QPoint(30, -20));
  const vectord3 moved = sella();
  ASSERT_GT(Distance3D(moved, clicked), 1.0);
  ASSERT_EQ(window->Clicks(0).size(), 1u);
  EXPECT_LT(Distance3D(window->Clicks(0)[0], moved), 1e-3);

  // The second click averages with the moved position, not the first click's.
  dataset.currentArea.clear();
  open.SetSelected(patient_, mesh_);
  ChooseTool("ActionDig", 8);
  const QPoint second = PixelOf(40, -30);
  const vectord3 hit = SurfaceUnder(second);
  Click(Qt::RightButton, second);
  ASSERT_EQ(window->Clicks(0).size(), 2u);
  const vectord3 mean{(moved[0] + hit[0]) / 2, (moved[1] + hit[1]) / 2, (moved[2] + hit[2]) / 2};
  EXPECT_LT(Distance3D(sella(), mean), 0.05);
  dataset.EndDigitize();
  open.SetCurrent(nullptr);
}

TEST_F(MouseTools3D, LookAtTakesTheSurfacePointAndIgnoresTheBackground)
{
  const QPoint pixel = PixelOf(80, 60);
  const vectord3 expected = SurfaceUnder(pixel);
  Click(Qt::LeftButton, pixel, Qt::ControlModifier);
  const vector3 target = View().Camera().cameraPos.pos;
  // The depth buffer's resolution over the 10000 units of the view's depth.
  EXPECT_LT(Distance3D({target[0], target[1], target[2]}, expected), 0.05);
  EXPECT_FALSE(MouseDown3D) << "a look-at starts no drag";
  // Back to the start view, which the pixels below are reckoned in.
  View().Camera().LookAt(0, 0, 0);
  Frame();

  // The background is no point on the far plane: the target stays.
  ChooseTool("Action3DTarget", 12);
  Click(Qt::RightButton, Background());
  EXPECT_EQ(View().Camera().cameraPos.pos, (vector3{0, 0, 0}));
  // With the object widget shown (the pivot only, away from its handles) Ctrl moves the
  // pivot there instead.
  WidgetVisible = true;
  PivotDisplayMode = 1;
  const QPoint second = PixelOf(-140, 100);
  Click(Qt::RightButton, second, Qt::ControlModifier);
  EXPECT_EQ(View().Camera().cameraPos.pos, (vector3{0, 0, 0}));
  const vectord3 pivot{GizmoMatrix[12], GizmoMatrix[13], GizmoMatrix[14]};
  EXPECT_LT(Distance3D(pivot, SurfaceUnder(second)), 0.05);
  GizmoMatrix = MatrixIdentity4x4D();
}

TEST_F(MouseTools3D, TheRulerEndsLandOnTheSurfaceOrKeepTheirDepth)
{
  Ruler3DVisible = true;
  Ruler3DPoints = {0, 0, 0, 0, 0, 0};
  ChooseTool("ActionRuler", 6);
  const QPoint a = PixelOf(-100, 0), b = PixelOf(100, 50);
  Click(Qt::RightButton, a);
  EXPECT_LT(Distance3D(RulerEnd(0), SurfaceUnder(a)), 1e-4 * 2 * kRadius);
  Click(Qt::RightButton, b, Qt::ControlModifier);
  EXPECT_LT(Distance3D(RulerEnd(1), SurfaceUnder(b)), 1e-4 * 2 * kRadius);
  // The release posts the read-out in millimetres (10 model units each).
  const vectord3 e0 = RulerEnd(0), e1 = RulerEnd(1);
  const std::string readout = Format("dx: %.3f dy: %.3f dz: %.3f dist: %.3f (mm)",
                                     {std::abs(e0[0] - e1[0]) / 10, std::abs(e0[1] - e1[1]) / 10,
                                      std::abs(e0[2] - e1[2]) / 10, Distance3D(e0, e1) / 10});
  EXPECT_TRUE(ConsoleHasLineStarting(readout)) << readout;
  // The read-out stays in the status bar; the hint keeps only its bar after the release.
  EXPECT_EQ(Form().TheStatusBar->Panels.at(0)->text().toStdString(), readout);
  EXPECT_EQ(PaintBox()->toolTip(), QStringLiteral("|"));
  EXPECT_EQ(PaintBox()->cursor().shape(), ProgramCursorShape(crRuler));
  // The length is the one "Resize to Ruler..." offers.
  EXPECT_NEAR(Form().Tools2D().Tools().RulerLength, Distance3D(e0, e1), 1e-3);

  // Off the sphere the end keeps its depth and comes under the mouse.
  const QPoint off = Background();
  Click(Qt::RightButton, off);
  const vectord3 moved = RulerEnd(0);
  EXPECT_NEAR(moved[2], e0[2], 1e-3);
  const vectord3 under = PixelCentre(off, moved[2]);
  EXPECT_NEAR(moved[0], under[0], 1e-2);
  EXPECT_NEAR(moved[1], under[1], 1e-2);

  // Dragging the second end by its marker across the sphere: it follows the surface.
  const QPoint grip = PixelOf(e1[0], e1[1]), onto = PixelOf(-20, -120);
  Drag(Qt::LeftButton, grip, onto);
  EXPECT_LT(Distance3D(RulerEnd(1), SurfaceUnder(onto)), 1e-4 * 2 * kRadius);
  EXPECT_NEAR(Form().Tools2D().Tools().RulerLength, Distance3D(RulerEnd(0), RulerEnd(1)), 1e-3);
  EXPECT_FALSE(MouseDown3D);
}

// With the crossings shown, a release posts the read-out and then the crossings, measured
// from the first end; a ruler that crosses nothing posts the read-out alone.
TEST_F(MouseTools3D, WithCrossingsShownTheReleasePostsThemAfterTheReadOut)
{
  Ruler3DVisible = true;
  Ruler3DPoints = {300, 0, 0, -300, 0, 0};
  Form().Action(ActionId::ActionToggleRulerIntersect)->trigger();
  ASSERT_TRUE(RulerIntersectionsShown);
  ChooseTool("ActionRuler", 6);
  // The crossings of the ruler's line with the sphere's own triangles, in millimetres.
  const auto crossings = [&] {
    const vectord3 a = RulerEnd(0), b = RulerEnd(1);
    const double length = Distance3D(a, b);
    const vectord3 d{(b[0] - a[0]) / length, (b[1] - a[1]) / length, (b[2] - a[2]) / length};
    std::string text = "Intersections (mm): ";
    double from = 0;
    for (int k = 0; k < 2; ++k) {
      const vectord3 o{a[0] + from * d[0], a[1] + from * d[1], a[2] + from * d[2]};
      const auto hit = RayHit(soup_, o, d);
      if (!hit) break;
      from = Distance3D(a, *hit);
      text += Format("%.3f ", {from / 10});
      from += 1e-6;
    }
    return text;
  };
  const auto readout = [&] {
    const vectord3 a = RulerEnd(0), b = RulerEnd(1);
    return Format("dx: %.3f dy: %.3f dz: %.3f dist: %.3f (mm)",
                  {std::abs(a[0] - b[0]) / 10, std::abs(a[1] - b[1]) / 10,
                   std::abs(a[2] - b[2]) / 10, Distance3D(a, b) / 10});
  };
  struct Case {
    const char* what;
    std::array<float, 6> ruler;
    QPoint secondEnd;  // off the sphere and away from the ends: the end keeps z = 0
    bool crosses;
  };
  const Case cases[] = {
      {"through the sphere", {300, 0, 0, -300, 0, 0}, Background(), true},
      {"above the sphere", {300, 300, 0, -300, 300, 0}, PixelOf(-250, 300), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ruler3DPoints = c.ruler;
    const size_t before = ConsoleLines(Form()).size();
    Click(Qt::RightButton, c.secondEnd, Qt::ControlModifier);
    EXPECT_NEAR(RulerEnd(1)[2], 0, 1e-3);
    const std::vector<std::string> lines = ConsoleLines(Form());
    ASSERT_EQ(lines.size(), before + (c.crosses ? 2 : 1));
    EXPECT_EQ(lines[before].rfind(readout(), 0), 0u) << lines[before];
    if (c.crosses) EXPECT_EQ(lines[before + 1].rfind(crossings(), 0), 0u) << lines[before + 1];
  }
  Form().Action(ActionId::ActionToggleRulerIntersect)->trigger();
  EXPECT_FALSE(RulerIntersectionsShown);
}

TEST_F(MouseTools3D, TheRotationCentreTakesTheSurfaceOrKeepsItsDepth)
{
  ChooseTool("ActionRotCenter", 5);
  RotationCentre3D = {0, 0, -30};
  RotationAxisPt3D = {0, 0, 70};
  const QPoint on = PixelOf(40, 40);
  Click(Qt::RightButton, on);
  const vectord3 hit = SurfaceUnder(on);
  EXPECT_LT(Distance3D({RotationCentre3D[0], RotationCentre3D[1], RotationCentre3D[2]}, hit), 0.05);
  // On the background with Shift: the centre stays at its depth under the mouse and the
  // axis point moves alike.
  const vector3 centre = RotationCentre3D, axis = RotationAxisPt3D;
  const QPoint off = Background();
  Click(Qt::RightButton, off, Qt::ShiftModifier);
  const vectord3 under = PixelCentre(off, centre[2]);
  EXPECT_NEAR(RotationCentre3D[0], under[0], 1e-2);
  EXPECT_NEAR(RotationCentre3D[1], under[1], 1e-2);
  EXPECT_FLOAT_EQ(RotationCentre3D[2], centre[2]);
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(RotationAxisPt3D[k] - axis[k], RotationCentre3D[k] - centre[k], 1e-2);
}

// Dragged by its marker off the surfaces, the centre follows the mouse in the screen plane
// (with Shift the axis point alike); dragged onto the sphere it lands on the surface.
TEST_F(MouseTools3D, TheRotationCentreDraggedByItsMarkerFollowsTheMouse)
{
  ChooseTool("ActionRotCenter", 5);
  RotationCentre3D = {-380, 0, 0};
  RotationAxisPt3D = {-380, -150, 50};
  const double s = 2.0 * Zoom3D / std::min(PaintBox()->width(), PaintBox()->height());
  const QPoint grip = PixelOf(-380, 0), step(0, -40);
  const vector3 centre = RotationCentre3D, axis = RotationAxisPt3D;
  Drag(Qt::LeftButton, grip, grip + step, Qt::ShiftModifier);
  EXPECT_NEAR(RotationCentre3D[0], centre[0], 1e-3);
  EXPECT_NEAR(RotationCentre3D[1], centre[1] + 40 * s, 1e-3);
  EXPECT_FLOAT_EQ(RotationCentre3D[2], centre[2]);
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(RotationAxisPt3D[k] - axis[k], RotationCentre3D[k] - centre[k], 1e-3) << k;

  const QPoint onto = PixelOf(-60, 90);
  const vector3 axisBefore = RotationAxisPt3D;
  Drag(Qt::LeftButton, grip + step, onto);
  const vectord3 hit = SurfaceUnder(onto);
  EXPECT_LT(Distance3D({RotationCentre3D[0], RotationCentre3D[1], RotationCentre3D[2]}, hit), 0.05);
  EXPECT_EQ(RotationAxisPt3D, axisBefore) << "without Shift the axis point stays";
  EXPECT_FALSE(MouseDown3D);
}

TEST_F(MouseTools3D, ADragOnAnAxisHandleMovesTheRecordAndRecordsOneMovement)
{
  Form().Action(ActionId::ActionToggleMoveWidget)->trigger();
  ASSERT_TRUE(WidgetVisible);
  PivotDisplayMode = 1;  // the pivot's handles only
  // The pivot at the origin seen along -z: its z axis (handle 3) in front.
  const QPoint pivot = PixelOf(0, 0);
  const size_t undo = mesh_->TotalUndo.size();
  const double s = 2.0 * Zoom3D / std::min(PaintBox()->width(), PaintBox()->height());
  Drag(Qt::LeftButton, pivot, pivot + QPoint(40, 25));
  EXPECT_EQ(mesh_->TotalUndo.size(), undo + 1) << "one movement for the whole drag";
  // Along the handle's axis by the horizontal travel only.
  EXPECT_NEAR(mesh_->theMatrix[12], 0.0, 1e-6);
  EXPECT_NEAR(mesh_->theMatrix[13], 0.0, 1e-6);
  EXPECT_NEAR(mesh_->theMatrix[14], 40 * s, 1e-3);
  EXPECT_EQ(GizmoMatrix, MatrixIdentity4x4D()) << "\"Object\" mode leaves the pivot";

  // With Alt only the pivot moves and nothing is recorded.
  const TMatrix4d placed = mesh_->theMatrix;
  Drag(Qt::LeftButton, pivot, pivot + QPoint(30, 0), Qt::AltModifier);
  EXPECT_EQ(mesh_->TotalUndo.size(), undo + 1);
  EXPECT_EQ(mesh_->theMatrix, placed);
  EXPECT_NEAR(GizmoMatrix[14], 30 * s, 1e-3);

  // "Pivot": only the pivot follows and nothing is recorded; "Object and Pivot": both.
  struct TCase {
    const char* action;
    bool recordMoves;
  };
  for (const TCase& c :
       {TCase{"ActionObjTransformPivot", false}, TCase{"ActionObjTransformObjPiv", true}}) {
    GizmoMatrix = MatrixIdentity4x4D();
    mesh_->theMatrix = MatrixIdentity4x4D();
    Form().Action(ActionNamed(c.action))->trigger();
    const size_t before = mesh_->TotalUndo.size();
    Drag(Qt::LeftButton, pivot, pivot + QPoint(20, 0));
    EXPECT_NEAR(GizmoMatrix[14], 20 * s, 1e-3) << c.action;
    EXPECT_NEAR(mesh_->theMatrix[14], c.recordMoves ? 20 * s : 0.0, 1e-3) << c.action;
    if (!c.recordMoves) {
      EXPECT_EQ(mesh_->TotalUndo.size(), before) << c.action;
    }
  }
  Form().Action(ActionId::ActionObjTransformObj)->trigger();
  GizmoMatrix = MatrixIdentity4x4D();

  // The position dialog follows the record during the drag, before the release.
  Form().Action(ActionId::ActionObjectPos)->trigger();
  auto* zField = Form().findChild<QLineEdit*>(QStringLiteral("ZEd"));
  ASSERT_NE(zField, nullptr);
  ASSERT_TRUE(zField->isVisible());
  const QString before = zField->text();
  Press(Qt::LeftButton, pivot);
  Move(pivot + QPoint(30, 0), Qt::LeftButton);
  EXPECT_NE(zField->text(), before) << "the dialog shows the live place";
  EXPECT_NEAR(zField->text().toDouble(), mesh_->theMatrix[14] / LengthUnitFactor, 1e-3);
  QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, pivot + QPoint(30, 0));
  Form().findChild<QWidget*>(QStringLiteral("ImagePosDlg"))->hide();
}

// Escape during an Orbit drag on the move widget puts the record and the pivot back where
// the press found them, and the release records nothing; without the widget Escape leaves
// a drag alone.
TEST_F(MouseTools3D, EscapeDuringAWidgetDragPutsTheRecordAndThePivotBack)
{
  Form().Action(ActionId::ActionToggleMoveWidget)->trigger();
  ASSERT_TRUE(WidgetVisible);
  ChooseTool("Action3DOrbit", 11);
  Form().Action(ActionId::ActionObjTransformObjPiv)->trigger();  // both move
  PivotDisplayMode = 1;
  const QPoint pivot = PixelOf(0, 0);
  const size_t undo = mesh_->TotalUndo.size();
  const TMatrix4d placed = mesh_->theMatrix, pivotAtPress = GizmoMatrix;
  const auto escape = [this] {
    Form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    PaintBox()->setFocus(Qt::MouseFocusReason);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &Form(), Qt::Key_Escape);
  };
  Press(Qt::LeftButton, pivot);
  Move(pivot + QPoint(30, 0), Qt::LeftButton);
  ASSERT_NE(mesh_->theMatrix, placed);
  ASSERT_NE(GizmoMatrix, pivotAtPress);
  escape();
  EXPECT_EQ(mesh_->theMatrix, placed);
  EXPECT_EQ(GizmoMatrix, pivotAtPress);
  EXPECT_FALSE(MouseDown3D);
  EXPECT_EQ(Form().TheStatusBar->Panels.at(0)->text(), QStringLiteral("Movement cancelled"));
  EXPECT_EQ(PaintBox()->toolTip(), QStringLiteral("|Movement cancelled"));
  Move(pivot + QPoint(50, 0), Qt::LeftButton);
  QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, pivot + QPoint(50, 0));
  EXPECT_EQ(mesh_->theMatrix, placed) << "the rest of the gesture moves nothing";
  EXPECT_EQ(mesh_->TotalUndo.size(), undo) << "nothing recorded";

  // A drag on the widget with another tool is not the Orbit tool's: Escape leaves it.
  ChooseTool("Action3DTarget", 12);
  Press(Qt::LeftButton, pivot);
  Move(pivot + QPoint(30, 0), Qt::LeftButton);
  escape();
  EXPECT_TRUE(MouseDown3D);
  QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, pivot + QPoint(30, 0));
  EXPECT_EQ(mesh_->TotalUndo.size(), undo + 1);
  Form().Action(ActionId::ActionObjTransformObj)->trigger();
  GizmoMatrix = MatrixIdentity4x4D();
}

// A turning handle turns one degree per pixel of travel, a tenth of that with Ctrl; a plane
// handle takes the horizontal travel along its first axis and the vertical along its
// second, with Ctrl or without; the status bar shows the drag's shift in millimetres.
TEST_F(MouseTools3D, HandleDragsTurnByDegreesAndCtrlSlowsOnlyTheTurns)
{
  Form().Action(ActionId::ActionToggleMoveWidget)->trigger();
  const double s = 2.0 * Zoom3D / std::min(PaintBox()->width(), PaintBox()->height());
  std::string status;
  // Drags handle `code` (as the picking pass gives it under the mouse) by `by` in five
  // steps with `keys` held while moving.
  auto drag = [&](int32_t code, QPoint by, Qt::KeyboardModifiers keys) {
    mesh_->theMatrix = MatrixIdentity4x4D();
    GizmoMatrix = MatrixIdentity4x4D();
    const QPoint from = PixelOf(-100, -100);
    PickedObj3D = code;
    QTest::mousePress(PaintBox(), Qt::LeftButton, {}, from);
    for (int k = 1; k <= 5; ++k) Move(from + by * k / 5, Qt::LeftButton, keys);
    status = Form().TheStatusBar->Panels.at(0)->text().toStdString();
    QTest::mouseRelease(PaintBox(), Qt::LeftButton, keys, from + by);
  };
  // Handle 10 turns about the pivot's z axis, the viewing direction.
  auto turnedDegrees = [this] {
    return std::abs(std::atan2(mesh_->theMatrix[1], mesh_->theMatrix[0])) * 180 / M_PI;
  };
  drag(10, QPoint(30, 0), {});
  EXPECT_NEAR(turnedDegrees(), 30, 1e-3);
  drag(10, QPoint(30, 0), Qt::ControlModifier);
  EXPECT_NEAR(turnedDegrees(), 3, 1e-3);

  // Handle 4 moves in the pivot's xy plane; y runs up on the screen.
  for (const Qt::KeyboardModifiers keys :
       {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::ControlModifier}}) {
    drag(4, QPoint(40, 25), keys);
    EXPECT_NEAR(mesh_->theMatrix[12], 40 * s, 1e-3);
    EXPECT_NEAR(mesh_->theMatrix[13], -25 * s, 1e-3);
    EXPECT_NEAR(mesh_->theMatrix[14], 0, 1e-6);
    EXPECT_EQ(status, Format("Rx: 0.00 Ry: 0.00 Rz: 0.00 (°) dx: %.2f dy: %.2f dz: 0.00 (mm)",
                             {40 * s / LengthUnitFactor, -25 * s / LengthUnitFactor}));
  }
}

// The ring of the rotation manipulator at the bottom middle turns the record about the
// viewing direction by the angle the mouse sweeps around the manipulator's centre: a
// quarter turn counter-clockwise on the screen takes the record's x axis (right) up.
TEST_F(MouseTools3D, TheRotationRingTurnsTheRecordAsTheMouseGoesAroundItsCentre)
{
  Form().Action(ActionId::ActionToggleMoveWidget)->trigger();
  const int w = PaintBox()->width(), h = PaintBox()->height();
  const QPointF centre(w / 2.0, h - std::nearbyint(std::min(w, h) / 8.0));
  auto around = [&centre](double degrees) {
    const double a = degrees * M_PI / 180;
    return QPoint(int(std::lround(centre.x() + 60 * std::cos(a))),
                  int(std::lround(centre.y() - 60 * std::sin(a))));
  };
  PickedObj3D = 15;
  QTest::mousePress(PaintBox(), Qt::LeftButton, {}, around(0));
  for (int step = 1; step <= 9; ++step) Move(around(10 * step), Qt::LeftButton);
  QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, around(90));
  // Row vectors: the record's x axis is row 0 of its matrix.
  EXPECT_NEAR(mesh_->theMatrix[0], 0, 0.02);
  EXPECT_NEAR(mesh_->theMatrix[1], 1, 0.02);
  EXPECT_NEAR(mesh_->theMatrix[2], 0, 1e-6);
}

TEST_F(MouseTools3D, ALeftDragOnEmptySpaceMovesTheCamera)
{
  const QPoint from = Background();
  // Ctrl pressed during the drag: zoom by -dX / 100 of the extent per event (a Ctrl
  // press on empty space is a look-at).
  const double zoom = Zoom3D;
  Press(Qt::LeftButton, from);
  const QPoint to = from + QPoint(10, 0);
  QMouseEvent zoomMove(QEvent::MouseMove, QPointF(to), PaintBox()->mapToGlobal(QPointF(to)),
                       Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
  QApplication::sendEvent(PaintBox(), &zoomMove);
  QTest::mouseRelease(PaintBox(), Qt::LeftButton, Qt::ControlModifier, to);
  EXPECT_NEAR(Zoom3D, zoom * 0.9, 1e-3);
  // Shift: pan; the eye direction stays.
  const vector3 eye = View().Camera().cameraPos.eye, target = View().Camera().cameraPos.pos;
  Drag(Qt::LeftButton, from, from + QPoint(20, 0), Qt::ShiftModifier);
  EXPECT_EQ(View().Camera().cameraPos.eye, eye);
  EXPECT_NE(View().Camera().cameraPos.pos, target);
  // A plain drag orbits, and pans instead while the rotation is locked.
  Rotation3DLocked = true;
  Drag(Qt::LeftButton, from, from + QPoint(0, 20));
  EXPECT_EQ(View().Camera().cameraPos.eye, eye);
  Rotation3DLocked = false;
  Drag(Qt::LeftButton, from, from + QPoint(0, 20));
  EXPECT_NE(View().Camera().cameraPos.eye, eye);
  EXPECT_EQ(ViewMoving3D, 0) << "the release ends the interactive drawing";
}

// Alt with the left button rolls the camera about its viewing direction by 1/200 radian
// per pixel of travel; a move that does not change the position while a button is held
// leaves the camera and draws nothing.
TEST_F(MouseTools3D, AnAltDragRollsTheCameraAndAStillMoveDoesNothing)
{
  const QPoint from = Background();
  const TGLCameraPos before = View().Camera().cameraPos;
  Drag(Qt::LeftButton, from, from + QPoint(40, 0), Qt::AltModifier);
  const TGLCameraPos rolled = View().Camera().cameraPos;
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(rolled.eye[k], before.eye[k]);
    EXPECT_FLOAT_EQ(rolled.pos[k], before.pos[k]);
  }
  const double cosUp = double(rolled.up[0]) * before.up[0] + double(rolled.up[1]) * before.up[1] +
                       double(rolled.up[2]) * before.up[2];
  EXPECT_NEAR(cosUp, std::cos(0.2), 1e-5);

  Press(Qt::LeftButton, from);
  const int32_t presented = View().PresentCount();
  const TGLCameraPos held = View().Camera().cameraPos;
  Move(from, Qt::LeftButton);
  EXPECT_EQ(View().PresentCount(), presented);
  EXPECT_EQ(ViewMoving3D, 0);
  EXPECT_EQ(View().Camera().cameraPos.eye, held.eye);
  EXPECT_EQ(View().Camera().cameraPos.up, held.up);
  QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, from);
}

TEST_F(MouseTools3D, AClipFaceFollowsTheMouseAlongItsProjectedAxisAndStopsAtTheOtherFace)
{
  ClipBoxVisible = true;
  mesh_->clip = mesh_->boundingCoords;
  const double w = 2 * kRadius;
  const double s = 2.0 * Zoom3D / std::min(PaintBox()->width(), PaintBox()->height());
  // A press on the maximum-X face's handle (as the picking pass gives it under the mouse).
  const QPoint from = PixelOf(kRadius, 0);
  PickedObj3D = 21;
  QTest::mousePress(PaintBox(), Qt::LeftButton, {}, from);
  const QPoint to = from - QPoint(int(std::lround(100 / s)), 0);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), PaintBox()->mapToGlobal(QPointF(to)),
                   Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(PaintBox(), &move);
  const double travelled = (to.x() - from.x()) * s;
  EXPECT_NEAR(mesh_->clip[1][0], kRadius + travelled, 1e-6 * w);
  // Past the minimum face it stops there.
  const QPoint far = from - QPoint(int(std::lround(3 * w / s)), 0);
  QMouseEvent beyond(QEvent::MouseMove, QPointF(far), PaintBox()->mapToGlobal(QPointF(far)),
                     Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(PaintBox(), &beyond);
  EXPECT_DOUBLE_EQ(mesh_->clip[1][0], mesh_->clip[0][0]);
  QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, far);
}

TEST_F(MouseTools3D, TranslateAndRotateMoveTheSelectionAndRecordOneMovementEach)
{
  TXRayType type;
  type.AddElement("A", xrDigPoint);
  type.AddElement("B", xrDigPoint);
  TXRay& dataset = AddDataset(type, {100, 0, 0}, {0, 50, 20});
  TOpenPatients& open = Form().OpenPatients();
  open.SetCurrent(&dataset);
  open.SetSelected(patient_, &dataset);
  dataset.currentArea = {type.DigPointAt(0)};
  auto at = [&](int i) {
    return vectord3{dataset.Points[i]->GetX(), dataset.Points[i]->GetY(),
                    dataset.Points[i]->GetZ()};
  };
  const double s = 2.0 * Zoom3D / std::min(PaintBox()->width(), PaintBox()->height());
  const size_t undo = dataset.TotalUndo.size();

  // Translate: the selected point follows the mouse in the screen plane; B stays.
  ChooseTool("ActionTranslate", 3);
  const QPoint from = Background();
  Drag(Qt::RightButton, from, from + QPoint(30, -20));
  EXPECT_LT(Distance3D(at(0), {100 + 30 * s, 20 * s, 0}), 1e-4);
  EXPECT_LT(Distance3D(at(1), {0, 50, 20}), 1e-9);
  EXPECT_EQ(dataset.TotalUndo.size(), undo + 1) << "one movement for the whole drag";

  // Constrained to Y: a diagonal drag moves it only along y.
  Form().Tools2D().Tools().Selection.TranslateConstraint = 2;
  const vectord3 before = at(0);
  Drag(Qt::RightButton, from, from + QPoint(40, -10));
  EXPECT_NEAR(at(0)[0], before[0], 1e-4);
  EXPECT_NEAR(at(0)[1], before[1] + 10 * s, 1e-4);
  EXPECT_NEAR(at(0)[2], before[2], 1e-4);
  EXPECT_EQ(dataset.TotalUndo.size(), undo + 1) << "two translations in a row undo as one";
  // The read-out of the last step in millimetres (10 model units each): only dy.
  auto readout = [&] { return Form().TheStatusBar->Panels.at(0)->text().toStdString(); };
  EXPECT_EQ(readout(), Format("dx: %.3f dy: %.3f dz: %.3f dist: %.3f (mm)",
                              {0.0, 10 * s / 10, 0.0, 10 * s / 10}));
  Form().Tools2D().Tools().Selection.TranslateConstraint = 0;

  // Rotate: 90 pixels to the right turn it 90 degrees about the z axis through the
  // origin, whatever the vertical travel.
  RotationCentre3D = {0, 0, 0};
  RotationAxisPt3D = {0, 0, 100};
  ChooseTool("ActionRotate", 4);
  const vectord3 p = at(0);
  Drag(Qt::RightButton, from, from + QPoint(90, 33), {}, 9);
  EXPECT_LT(Distance3D(at(0), {-p[1], p[0], p[2]}), 1e-3) << at(0)[0] << " " << at(0)[1];
  EXPECT_EQ(dataset.TotalUndo.size(), undo + 2);
  EXPECT_EQ(readout(), " angle: 90°");
  // Dragged to the left it turns back by negative angles, whatever the vertical travel.
  Drag(Qt::RightButton, from, from + QPoint(-90, -17), {}, 9);
  EXPECT_EQ(readout(), " angle: -90°");
  EXPECT_LT(Distance3D(at(0), p), 1e-3);
  EXPECT_EQ(dataset.TotalUndo.size(), undo + 2) << "two turns in a row undo as one";

  // Nothing selected: a drag moves and records nothing.
  dataset.currentArea.clear();
  Drag(Qt::RightButton, from, from + QPoint(50, 0), {}, 2);
  EXPECT_EQ(dataset.TotalUndo.size(), undo + 2);
  open.SetCurrent(nullptr);
}

// While the warping window warps interactively, a Translate drag of the four corners
// matches on the release as on every move: the release starts again from the press's
// coordinates, and the curve points still land on the reference's moved by the corners'
// translation (the spline of a translation is that translation).
TEST_F(MouseTools3D, TheReleaseOfATranslateDragMatchesTheInteractiveWarpAgain)
{
  const TWarpCase c = LoadWarpCase();
  const std::unique_ptr<TXRayType> type = MakeWarpTemplate();
  std::vector<vectord3> moved = c.target;
  for (size_t i = 0; i < 4; ++i) moved[i] = {c.reference[i][0] + 5, c.reference[i][1] + 7, 0};
  auto madeReference = MakeWarpDataset(*type, c.reference, c.direction);
  auto madeX = MakeWarpDataset(*type, moved, c.direction);
  TXRay* reference = madeReference.get();
  TXRay* x = madeX.get();
  patient_->InsertChildLastPos(std::move(madeReference));
  patient_->InsertChildLastPos(std::move(madeX));
  TOpenPatients& open = Form().OpenPatients();
  open.ReferenceDataset = reference;
  open.SetCurrent(x);
  open.SetSelected(patient_, x);
  Form().UpdateActionsAndMenus();
  Form().Action(ActionId::ActionWarpTPS)->trigger();
  auto* warp = Form().findChild<TWarpTPSForm*>();
  ASSERT_NE(warp, nullptr);
  warp->SlidingGroupsCB->setCurrentText(QStringLiteral("Group"));
  Q_EMIT warp->SlidingGroupsCB->activated(warp->SlidingGroupsCB->currentIndex());
  warp->MatchTPSBut->click();
  warp->InterWarp->setChecked(true);
  ASSERT_TRUE(warp->InterWarpActive());

  x->currentArea.clear();
  for (size_t i = 0; i < 4; ++i) x->currentArea.push_back(type->DigPointAt(i));
  ChooseTool("ActionTranslate", 3);
  const std::vector<vectord3> before = PositionsOf(*x);
  const size_t undo = x->TotalUndo.size();
  const QPoint from = Background();
  Drag(Qt::RightButton, from, from + QPoint(30, -20));
  const std::vector<vectord3> got = PositionsOf(*x);
  const double dx = got[0][0] - moved[0][0], dy = got[0][1] - moved[0][1];
  ASSERT_GT(std::hypot(dx, dy), 1.0);
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_NEAR(got[i][0], c.reference[i][0] + 5 + dx, 1e-4) << i;
    EXPECT_NEAR(got[i][1], c.reference[i][1] + 7 + dy, 1e-4) << i;
  }
  warp->close();
  // The drag and the release's match are two undo steps; undoing both puts every point,
  // the matched ones included, back where it was before the drag.
  ASSERT_EQ(x->TotalUndo.size(), undo + 2);
  EXPECT_EQ(x->TotalUndo.back()->moveType, mSnapshot);
  Form().Action(ActionId::ActionUndoLast)->trigger();
  Form().Action(ActionId::ActionUndoLast)->trigger();
  const std::vector<vectord3> back = PositionsOf(*x);
  for (size_t i = 0; i < 7; ++i) EXPECT_LT(Distance3D(back[i], before[i]), 1e-4) << i;
  open.ReferenceDataset = nullptr;
  open.SetCurrent(nullptr);
  open.RemovePatient(patient_);
}

TEST_F(MouseTools3D, ALandmarkDraggedByItsMarkerLandsOnTheSurfaceUnderTheMouse)
{
  TXRayType type;
  type.AddElement("A", xrDigPoint);
  type.AddElement("B", xrDigPoint);
  TXRay& dataset = AddDataset(type, {-100, 50, 300}, {0, 50, 20});
  TOpenPatients& open = Form().OpenPatients();
  open.SetCurrent(&dataset);
  open.SetSelected(patient_, &dataset);
  // The selected landmarks show their markers.
  dataset.currentArea = {type.DigPointAt(0), type.DigPointAt(1)};
  auto at = [&](int i) {
    return vectord3{dataset.Points[i]->GetX(), dataset.Points[i]->GetY(),
                    dataset.Points[i]->GetZ()};
  };
  ChooseTool("ActionTranslate", 3);
  const size_t undo = dataset.TotalUndo.size();
  const QPoint marker = PixelOf(-100, 50);
  Hover(marker);
  ASSERT_EQ(PickedObj3D, 10000);
  EXPECT_EQ(Form().TheStatusBar->Panels.at(1)->text().toStdString(), "A") << "the name under the mouse";
  const QPoint onto = PixelOf(60, -80);
  Drag(Qt::LeftButton, marker, onto);
  EXPECT_LT(Distance3D(at(0), SurfaceUnder(onto)), 0.05);
  EXPECT_LT(Distance3D(at(1), {0, 50, 20}), 1e-9) << "only the dragged landmark moves";
  EXPECT_EQ(dataset.TotalUndo.size(), undo + 1);
  EXPECT_EQ(dataset.currentArea.size(), 2u) << "the selection comes back";

  // With Ctrl, or off the surfaces, it slides in the screen plane through its place.
  const vectord3 placed = at(0);
  const QPoint grip = PixelOf(placed[0], placed[1]);
  Hover(grip);
  ASSERT_EQ(PickedObj3D, 10000);
  Drag(Qt::LeftButton, grip, Background(), Qt::ControlModifier);
  const vectord3 under = PixelCentre(Background(), placed[2]);
  EXPECT_NEAR(at(0)[2], placed[2], 1e-3);  // kept in single precision
  EXPECT_NEAR(at(0)[0] - placed[0], under[0] - PixelCentre(grip, 0)[0], 1e-3);
  open.SetCurrent(nullptr);
}

// Transparent markers are drawn after the transparent records: a blue marker behind a
// red see-through mesh keeps its blue, which the mesh's colour would filter out were the
// marker drawn first.
TEST_F(MouseTools3D, TransparentMarkersShowThroughTransparentRecords)
{
  const uint32_t fill = MarkerNormalFill;
  MarkerNormalFill = 0xFF0000;  // blue
  ASSERT_TRUE(Marker3DTransparent);
  mesh_->SetColor({0, 0, 255});
  mesh_->SetOpacity(0.5);
  mesh_->SetRenderUpdate(nruFull);
  ASSERT_TRUE(mesh_->HasTransparency());
  const QPoint marker = PixelOf(-100, 50);
  const int blueWithout = qBlue(Frame().pixel(marker));

  TXRayType type;
  type.AddElement("A", xrDigPoint);
  type.AddElement("B", xrDigPoint);
  TXRay& dataset = AddDataset(type, {-100, 50, -300}, {300, 300, -300});
  TOpenPatients& open = Form().OpenPatients();
  open.SetCurrent(&dataset);
  dataset.currentArea = {type.DigPointAt(0), type.DigPointAt(1)};
  const int blueWith = qBlue(Frame().pixel(marker));
  EXPECT_GT(blueWith - blueWithout, 60) << blueWithout << " " << blueWith;
  open.SetCurrent(nullptr);
  MarkerNormalFill = fill;
}

// A curve point's marker (pick code 20000 + the point's index over the template's curves)
// drags only that point onto the surface; the curve keeps it as digitized data and the
// drag is one movement.
TEST_F(MouseTools3D, ACurvePointDraggedByItsMarkerLandsOnTheSurface)
{
  TXRayType type;
  type.AddElement("A", xrDigPoint);
  type.AddElement("B", xrDigPoint);
  type.AddElement("Profile", xrDigSnake);
  TXRay& dataset = AddDataset(type, {-300, 300, 0}, {300, 300, 0});
  ASSERT_EQ(dataset.Snakes.size(), 1u);
  TDigSnake& curve = *dataset.Snakes[0];
  for (double x : {-100.0, 0.0, 100.0}) curve.AddPoint(x, 0, 300, -1);
  curve.isDirty = true;
  TOpenPatients& open = Form().OpenPatients();
  open.SetCurrent(&dataset);
  open.SetSelected(patient_, &dataset);
  dataset.TransferTo();
  dataset.currentArea = {type.DigSnakeAt(0)};
  auto at = [&](size_t i) {
    TXROwnedPoint& p = *dataset.Snakes[0]->activePoints.at(i);
    return vectord3{p.GetX(), p.GetY(), p.GetZ()};
  };
  ChooseTool("ActionTranslate", 3);
  const size_t undo = dataset.TotalUndo.size();
  const QPoint marker = PixelOf(0, 0);
  Hover(marker);
  ASSERT_EQ(PickedObj3D, 20001);
  EXPECT_EQ(Form().TheStatusBar->Panels.at(1)->text().toStdString(), "Point 2 on Profile");
  const QPoint onto = PixelOf(60, -80);
  Drag(Qt::LeftButton, marker, onto);
  EXPECT_LT(Distance3D(at(1), SurfaceUnder(onto)), 0.05);
  EXPECT_LT(Distance3D(at(0), {-100, 0, 300}), 1e-4) << "a neighbour moved";
  EXPECT_LT(Distance3D(at(2), {100, 0, 300}), 1e-4) << "a neighbour moved";
  EXPECT_TRUE(dataset.Snakes[0]->isDirty);
  EXPECT_EQ(dataset.TotalUndo.size(), undo + 1);
  EXPECT_EQ(dataset.currentArea, std::vector<TXRayElement*>{type.DigSnakeAt(0)})
      << "the selection comes back";
  open.SetCurrent(nullptr);
}

// "Area Handles" of the View menu shows a handle at the centre of each area, which the
// picking pass finds (code 30000 + the area's index); switched off again, it is gone.
TEST_F(MouseTools3D, AreaHandlesShowAndArePickedWhileSwitchedOn)
{
  TXRayType type;
  type.AddElement("A", xrDigPoint);
  type.AddElement("B", xrDigPoint);
  type.AddElement("Span", xrArea);
  static_cast<TArea&>(*type.Areas[0]).points = {type.DigPointAt(0), type.DigPointAt(1)};
  TXRay& dataset = AddDataset(type, {-150, 60, 300}, {-50, 60, 300});
  TOpenPatients& open = Form().OpenPatients();
  open.SetCurrent(&dataset);
  open.SetSelected(patient_, &dataset);
  QAction* handles = Form().Action(ActionId::ActionViewAreaHandles);
  ASSERT_TRUE(Form().MenuView->actions().contains(handles));
  ChooseTool("ActionChooser", 1);
  const QPoint centre = PixelOf(-100, 60);
  Hover(centre);
  EXPECT_EQ(PickedObj3D, 0) << "a handle before it was switched on";
  handles->trigger();
  EXPECT_TRUE(handles->isChecked());
  EXPECT_TRUE(AreaHandlesShown);
  Hover(PixelOf(0, 300));
  Hover(centre);
  EXPECT_EQ(PickedObj3D, 30000);
  handles->trigger();
  EXPECT_FALSE(AreaHandlesShown);
  Hover(PixelOf(0, 300));
  Hover(centre);
  EXPECT_EQ(PickedObj3D, 0);
  open.SetCurrent(nullptr);
}

// The light-direction control sets the code 85 and hands its mouse to the view.
TEST_F(MouseTools3D, TheLightDirectionFollowsDragsAndStaysWithinATurn)
{
  const auto saved = LightSettings;
  LightSettings.lightHorizontalAngle = 355;
  LightSettings.lightVerticalAngle = 0;
  PickedObj3D = 85;
  View().Default3DDown(Qt::LeftButton, {}, 10, 10, false);
  View().Default3DMove(false, Qt::LeftButton, {}, 20, 4);
  EXPECT_FLOAT_EQ(LightSettings.lightHorizontalAngle, 5);  // 365 brought back by a turn
  EXPECT_FLOAT_EQ(LightSettings.lightVerticalAngle, 6);
  View().Default3DUp(Qt::LeftButton, {}, 20, 4);
  // A double click with Shift puts the fill light back to the front.
  LightSettings.fillLightHorizontalAngle = 40;
  LightSettings.fillLightVerticalAngle = 30;
  PickedObj3D = 85;
  View().Default3DDown(Qt::LeftButton, Qt::ShiftModifier, 10, 10, true);
  EXPECT_FLOAT_EQ(LightSettings.fillLightHorizontalAngle, 180);
  EXPECT_FLOAT_EQ(LightSettings.fillLightVerticalAngle, 0);
  EXPECT_FLOAT_EQ(LightSettings.lightHorizontalAngle, 5);
  View().Default3DUp(Qt::LeftButton, {}, 10, 10);
  PickedObj3D = 0;
  LightSettings = saved;
}

TEST_F(MouseTools3D, AnOrbitDoubleClickSelectsTheRecordUnderTheMouse)
{
  auto other = std::make_unique<TMeshSurface>();
  TMeshSurface* second = other.get();
  patient_->InsertChildLastPos(std::move(other));
  Form().OpenPatients().SetSelected(patient_, second);
  const QPoint on = PixelOf(50, 50);
  // Other tools leave the selection.
  ChooseTool("ActionRuler", 6);
  Hover(on);
  QTest::mouseDClick(PaintBox(), Qt::LeftButton, {}, on);
  EXPECT_EQ(patient_->SelectedChild, second);
  ChooseTool("Action3DOrbit", 11);
  Hover(Background());
  QTest::mouseDClick(PaintBox(), Qt::LeftButton, {}, Background());
  EXPECT_EQ(patient_->SelectedChild, second) << "nothing under the mouse";
  Hover(on);
  QTest::mouseDClick(PaintBox(), Qt::LeftButton, {}, on);
  EXPECT_EQ(patient_->SelectedChild, mesh_);
}

// Three patients hold the same sphere, so their records meet the pixel at one depth: the
// record drawn last wins, and the current patient is drawn after the others, which go in
// reverse order of their slots. A hidden patient's record is never found.
TEST_F(MouseTools3D, AtOneDepthTheDoubleClickFindsTheCurrentPatientsRecordThenTheFirstSlots)
{
  std::array<TQXPatient*, 3> patients{patient_, nullptr, nullptr};
  std::array<TMeshSurface*, 3> spheres{mesh_, nullptr, nullptr};
  for (int slot = 1; slot < 3; ++slot) {
    auto sphere = std::make_unique<TMeshSurface>();
    ASSERT_TRUE(sphere->CreateFromTriSoup(soup_));
    sphere->CalculateBoundingCoords();
    spheres[slot] = sphere.get();
    auto patient = std::make_unique<TQXPatient>();
    patients[slot] = patient.get();
    patient->InsertChildLastPos(std::move(sphere));
    ASSERT_TRUE(Form().OpenPatients().PlacePatient(slot, patient));
  }
  Form().OpenPatients().SetSelected(patients[1], nullptr);
  ChooseTool("Action3DOrbit", 11);
  const QPoint on = PixelOf(20, 30);
  auto doubleClick = [&] {
    Hover(on);
    QTest::mouseDClick(PaintBox(), Qt::LeftButton, {}, on);
  };
  doubleClick();
  EXPECT_EQ(Form().OpenPatients().CurrentPatient, patients[1]);
  EXPECT_EQ(patients[1]->SelectedChild, spheres[1]);
  // Without the current patient, slot 0 is drawn after slot 2.
  patients[1]->Visible = false;
  doubleClick();
  EXPECT_EQ(Form().OpenPatients().CurrentPatient, patients[0]);
  EXPECT_EQ(patients[0]->SelectedChild, spheres[0]);
  patients[0]->Visible = false;
  doubleClick();
  EXPECT_EQ(Form().OpenPatients().CurrentPatient, patients[2]);
  EXPECT_EQ(patients[2]->SelectedChild, spheres[2]);
  patients[2]->Visible = false;
  doubleClick();
  EXPECT_EQ(Form().OpenPatients().CurrentPatient, patients[2]) << "nothing of a hidden patient";
  for (TQXPatient* p : patients) p->Visible = true;
  for (int slot = 2; slot > 0; --slot) Form().OpenPatients().RemovePatient(patients[slot]);
}

TEST_F(MouseTools3D, ThePaintbrushSelectsTheTrianglesUnderTheStrokeAndShiftDeselects)
{
  ChooseTool("ActionLabelBrush", 14);
  MeshBrushSize = 1;
  auto selected = [this] {
    std::vector<int32_t> tris;
    for (int32_t t = 0; t < mesh_->TriangleCount(); ++t)
      if (mesh_->groupingTris[size_t(t)] == ActiveSelection) tris.push_back(t);
    return tris;
  };
  // The triangle's corners as a soup, for the independent ray test.
  auto corners = [this](int32_t t) {
    TVd3Array tri;
    for (int k = 0; k < 3; ++k) {
      const TMeshVertex& v = mesh_->vertices[size_t(mesh_->edges[size_t(3 * t + k)].v)];
      tri.push_back({v.x, v.y, v.z});
    }
    return tri;
  };

  // The background selects nothing.
  Click(Qt::RightButton, Background());
  EXPECT_TRUE(selected().empty());

  // A click takes the one triangle the viewing ray through the pixel meets first.
  const QPoint pixel = PixelOf(-120, 95);
  Click(Qt::RightButton, pixel);
  auto tris = selected();
  ASSERT_EQ(tris.size(), 1u);
  const auto hit = RayHit(corners(tris[0]), PixelCentre(pixel, 1000), {0, 0, -1});
  ASSERT_TRUE(hit.has_value()) << "the selected triangle is not under the pixel";
  EXPECT_GT((*hit)[2], 0) << "the near side of the sphere";

  // A stroke adds the triangles along its way, on the near side and under the path.
  const int32_t first = tris[0];
  const QPoint from = PixelOf(-100, -60), to = PixelOf(100, -60);
  Drag(Qt::RightButton, from, to, {}, 20);
  tris = selected();
  EXPECT_GE(tris.size(), 15u);
  for (int32_t t : tris) {
    if (t == first) continue;
    const TVd3Array c = corners(t);
    EXPECT_GT((c[0][2] + c[1][2] + c[2][2]) / 3, 0) << "a triangle of the far side";
    EXPECT_LT(std::abs((c[0][1] + c[1][1] + c[2][1]) / 3 + 60), 20) << "off the stroke";
  }
  // Shift erases along the same stroke; the first click's triangle stays.
  Drag(Qt::RightButton, from, to, Qt::ShiftModifier, 20);
  EXPECT_EQ(selected(), std::vector<int32_t>{first});
  // Ctrl reaches the whole surface.
  Click(Qt::RightButton, pixel, Qt::ControlModifier);
  EXPECT_EQ(int32_t(selected().size()), mesh_->TriangleCount());
  MeshBrushSize = 1;
}

TEST_F(MouseTools3D, TheCursorFollowsTheHandleUnderTheMouseAndTheTool)
{
  struct Case {
    int32_t code, tool;
    bool ctrl;
    int32_t axisMode, cursor;
  };
  const Case cases[] = {
      {2, 1, false, 0, crMoverH},
      {11, 1, false, 0, crRotateFree},
      {25, 1, false, 0, crClip3D},
      {30, 1, false, 2, crMoverV},
      {32, 1, false, 0, crScale},
      {85, 1, false, 0, crLight},
      {10003, 1, false, 0, crSmallMoverLock},
      {10003, 1, true, 3, crSmallMoverZ},
      {10003, 4, false, 0, crSmallRotate},
      {10003, 6, false, 0, crSegBrush},
      {40002, 11, false, 0, crDefaultArrow},
      {50001, 22, false, 0, crSmallMoverLock},
      {50001, 22, true, 0, crDeletePoint},
      {0, 11, false, 0, crOrbit3D},
      {0, 6, false, 0, crRuler},
      {0, 3, false, 0, crMoverLock},
      {0, 3, true, 0, crMover},
      {0, 2, false, 0, crSegBrush},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToolCursor3D(c.code, c.tool, c.ctrl, c.axisMode, crSegBrush), c.cursor)
        << c.code << " " << c.tool;

  // Through the view: hovering the background with the Ruler tool shows its cursor, and
  // the move after the one that chose it is ignored.
  ChooseTool("ActionRuler", 6);
  Hover(Background());
  EXPECT_EQ(View().ToolCursor(), crRuler);
  EXPECT_TRUE(SkipNextMove3D);
  Move(Background());
  EXPECT_FALSE(SkipNextMove3D);
}

TEST_F(MouseTools3D, ARightClickOnARulerEndOffersToProjectItOnAVisibleRecord)
{
  ASSERT_NO_FATAL_FAILURE(RightClickRulerEnd());
  EXPECT_FALSE(MouseDown3D) << "the menu starts no drag";
  auto* menu = Form().findChild<QMenu*>(QStringLiteral("PopupMenuRuler3D"));
  auto* projectOn = Form().findChild<QMenu*>(QStringLiteral("PMRuler3DProject"));
  ASSERT_TRUE(menu && projectOn);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_TRUE(menu->actions().contains(Form().Action(ActionId::ActionToggleRulerIntersect)));
  // The ruler button's menu switches the crossings too, beside "Ruler Coordinates...".
  auto* buttonMenu = Form().findChild<QMenu*>(QStringLiteral("PopupMenuAlignToAxis"));
  ASSERT_NE(buttonMenu, nullptr);
  EXPECT_TRUE(buttonMenu->actions().contains(Form().Action(ActionId::ActionToggleRulerIntersect)));
  EXPECT_TRUE(buttonMenu->actions().contains(Form().Action(ActionId::ActionRulerCoordinates)));
  ASSERT_EQ(projectOn->actions().size(), 1);
  EXPECT_EQ(projectOn->actions()[0]->text().toStdString(),
            patient_->Title() + ": " + mesh_->Title());
  // The item shows the object tree's mesh picture.
  EXPECT_EQ(projectOn->actions()[0]->icon().pixmap(TreeImage::Side).toImage().convertToFormat(
                QImage::Format_ARGB32),
            IconAreaPixmap(TreeImage::Mesh).toImage().convertToFormat(QImage::Format_ARGB32));
  projectOn->actions()[0]->trigger();
  menu->hide();
  // The sphere's vertex at (200, 0, 0) is the nearest surface point; the other end stays.
  EXPECT_LT(Distance3D(RulerEnd(0), {kRadius, 0, 0}), 1e-4 * 2 * kRadius);
  EXPECT_EQ(RulerEnd(1), (vectord3{-300, 0, 0}));
}

// "Ruler Coordinates..." of the ruler button's menu: the window follows every drag and
// projection of a ruler end while it is shown, keeps still while hidden, and a typed
// coordinate moves the end and refreshes the ruler's read-out.
TEST_F(MouseTools3D, TheRulerCoordinatesFollowTheRulerAndMoveIt)
{
  auto* buttonMenu = Form().findChild<QMenu*>(QStringLiteral("PopupMenuAlignToAxis"));
  ASSERT_NE(buttonMenu, nullptr);
  QAction* show = nullptr;
  for (QAction* a : buttonMenu->actions())
    if (a->text() == QStringLiteral("Ruler Coordinates...")) show = a;
  ASSERT_NE(show, nullptr);
  show->trigger();
  TRulerCoordsDlg* window = Form().RulerCoordsDlg;
  ASSERT_TRUE(window && window->isVisible());
  const auto shown = [&](int k) {
    return QString::fromStdString(
        FormatFloat("0.####", Ruler3DPoints[size_t(k)] / 10.0, DefaultLocaleFormatSettings()));
  };
  const auto showsRuler = [&] {
    for (int k = 0; k < 6; ++k)
      if (window->Edits[size_t(k)]->text() != shown(k)) return false;
    return true;
  };
  // "Project on:" of the ruler end's menu puts the first end onto the sphere.
  ASSERT_NO_FATAL_FAILURE(RightClickRulerEnd());
  auto* menu = Form().findChild<QMenu*>(QStringLiteral("PopupMenuRuler3D"));
  auto* projectOn = Form().findChild<QMenu*>(QStringLiteral("PMRuler3DProject"));
  ASSERT_TRUE(menu && projectOn && projectOn->actions().size() == 1);
  projectOn->actions()[0]->trigger();
  menu->hide();
  EXPECT_TRUE(showsRuler()) << "projecting an end";
  EXPECT_EQ(window->Edits[0]->text(), QStringLiteral("20"));

  ChooseTool("ActionRuler", 6);
  Click(Qt::RightButton, PixelOf(-100, 20));
  ASSERT_NE(Ruler3DPoints[0], 0.0f);
  EXPECT_TRUE(showsRuler()) << "placing an end";
  Drag(Qt::LeftButton, PixelOf(-100, 20), PixelOf(-40, -90));
  EXPECT_TRUE(showsRuler()) << "dragging an end";

  window->hide();
  const QString before = window->Edits[0]->text();
  Drag(Qt::LeftButton, PixelOf(Ruler3DPoints[0], Ruler3DPoints[1]), PixelOf(60, 60));
  EXPECT_EQ(window->Edits[0]->text(), before) << "hidden, the window keeps still";
  show->trigger();
  EXPECT_TRUE(showsRuler()) << "shown again, it shows where the ruler is";

  // The second end typed: 12.5 mm along y, the read-out follows at once.
  window->Edits[3]->setText("0");
  window->Edits[4]->setText("12.5");
  window->Edits[5]->setText("0");
  EXPECT_FLOAT_EQ(Ruler3DPoints[4], 125.0f);
  const vectord3 e0 = RulerEnd(0);
  const std::string readout = Format("dx: %.3f dy: %.3f dz: %.3f dist: %.3f (mm)",
                                     {std::abs(e0[0]) / 10, std::abs(e0[1] - 125) / 10,
                                      std::abs(e0[2]) / 10, Distance3D(e0, {0, 125, 0}) / 10});
  EXPECT_EQ(Form().TheStatusBar->Panels.at(0)->text().toStdString(), readout);
  // Typed ends are posted like a release, and the hint keeps only its bar.
  EXPECT_TRUE(ConsoleHasLineStarting(readout)) << readout;
  EXPECT_EQ(PaintBox()->toolTip(), QStringLiteral("|"));

  // "Flip Ruler" swaps the ends in the window too; Copy gives two tab-separated lines.
  const QString firstEnd =
      window->Edits[0]->text() + '\t' + window->Edits[1]->text() + '\t' + window->Edits[2]->text();
  Form().Action(ActionId::ActionFlipRuler)->trigger();
  EXPECT_TRUE(showsRuler()) << "flipping the ruler";
  EXPECT_EQ(window->Edits[1]->text(), QStringLiteral("12.5"));
  QTest::mouseClick(window->CopyBut, Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0\t12.5\t0\r\n") + firstEnd);
  EXPECT_TRUE(ConsoleHasLineStarting("Ruler coordinates copied to Clipboard."));
  window->hide();
}

TEST_F(MouseTools3D, AProjectionOntoARecordClosedWhileTheMenuWasOpenDoesNothing)
{
  ASSERT_NO_FATAL_FAILURE(RightClickRulerEnd());
  auto* menu = Form().findChild<QMenu*>(QStringLiteral("PopupMenuRuler3D"));
  auto* projectOn = Form().findChild<QMenu*>(QStringLiteral("PMRuler3DProject"));
  ASSERT_TRUE(menu && projectOn);
  ASSERT_EQ(projectOn->actions().size(), 1);
  QAction* item = projectOn->actions()[0];
  // The mesh closes through the main window's command while the menu is still open.
  patient_->Dirty = false;
  for (const auto& child : patient_->Children) child->Dirty = child->DirtyLink = false;
  Form().UpdateActionsAndMenus();
  QAction* close = Form().Action(ActionId::ActionObjectClose);
  ASSERT_TRUE(close->isEnabled());
  close->trigger();
  ASSERT_EQ(patient_->ChildCount(), 0);
  mesh_ = nullptr;
  item->trigger();
  menu->hide();
  EXPECT_EQ(RulerEnd(0), (vectord3{300, 0, 0})) << "the ruler end stays where it was";
  EXPECT_EQ(RulerEnd(1), (vectord3{-300, 0, 0}));
}

TEST_F(MouseTools3D, EditPathPlacesControlPointsOnTheSurfaceAndTurnsTheAngles)
{
  auto owned = std::make_unique<TVolSlice>();
  TVolSlice& slice = *owned;
  slice.sliceVisibility = {false, false, false, false};  // only the sphere takes clicks
  slice.theMatrix = MatrixIdentity4x4D();
  slice.theMatrix[12] = 50;  // the slice's own frame is shifted along x
  patient_->InsertChildLastPos(std::move(owned));
  Form().OpenPatients().SetSelected(patient_, &slice);
  slice.DirtyLink = false;
  Current2DTool = 13;
  const vectord3 second{slice.pathPts[1]->GetX(), slice.pathPts[1]->GetY(),
                        slice.pathPts[1]->GetZ()};

  Click(Qt::RightButton, Background());
  EXPECT_EQ(SlicePathPointToSet, 1) << "a click on the background placed a point";
  EXPECT_FALSE(slice.DirtyLink);

  const QPoint pixel = PixelOf(-60, 80);
  const vectord3 hit = SurfaceUnder(pixel);
  Click(Qt::RightButton, pixel);
  TXRPoint& first = *slice.pathPts[0];
  EXPECT_LT(Distance3D({first.GetX() + 50, first.GetY(), first.GetZ()}, hit), 0.05);
  EXPECT_EQ(SlicePathPointToSet, 2);
  EXPECT_TRUE(slice.DirtyLink);
  // The last point wraps the choice back to the first. (The click stays off the first
  // point's handles: its start ring of radius 150 now takes clicks.)
  Click(Qt::RightButton, PixelOf(150, -100));
  EXPECT_EQ(SlicePathPointToSet, 1);
  EXPECT_NE(
      (vectord3{slice.pathPts[1]->GetX(), slice.pathPts[1]->GetY(), slice.pathPts[1]->GetZ()}),
      second);

  // A control point dragged by its handle lands on the surface under the mouse.
  const QPoint grip = PixelOf(-60, 80), onto = PixelOf(-20, 110);
  PickedObj3D = PathPointPickId(0);
  QTest::mousePress(PaintBox(), Qt::LeftButton, {}, grip);
  Move(onto, Qt::LeftButton);
  QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, onto);
  EXPECT_LT(Distance3D({first.GetX() + 50, first.GetY(), first.GetZ()}, SurfaceUnder(onto)), 0.05);

  // An up angle dragged 50 pixels turns by one radian, in whole degrees (57); the read-out
  // shows it; dragged far it stops at a whole turn.
  const QPoint from = PixelOf(-300, -200);
  PickedObj3D = PathTwistPickId(0);
  QTest::mousePress(PaintBox(), Qt::LeftButton, {}, from);
  Move(from + QPoint(50, 0), Qt::LeftButton);
  EXPECT_FLOAT_EQ(slice.pathUps[0], float(57 * M_PI / 180));
  EXPECT_EQ(Form().TheStatusBar->Panels.at(0)->text().toStdString(), "Angle: 57\u00B0");
  Move(from + QPoint(1000, 0), Qt::LeftButton);
  EXPECT_FLOAT_EQ(slice.pathUps[0], float(2 * M_PI));
  QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, from + QPoint(1000, 0));

  // A double click on the global angle's ring sets it to 0.
  slice.globalAngle = 1.5f;
  PickedObj3D = PathStartRingPickId;
  QTest::mouseDClick(PaintBox(), Qt::LeftButton, {}, from);
  EXPECT_EQ(slice.globalAngle, 0.0f);
  EXPECT_EQ(Form().TheStatusBar->Panels.at(0)->text().toStdString(), "Angle: 0\u00B0");
}

// The path handles were never drawn nor picked, so the tool could not take them: with
// Edit Path chosen the selected slice shows its handles, and a press on a control point's
// sphere drags that point.
TEST_F(MouseTools3D, EditPathDrawsTheHandlesAndAPressOnOneDragsItsPoint)
{
  auto owned = std::make_unique<TVolSlice>();
  TVolSlice& slice = *owned;
  slice.sliceVisibility = {false, false, false, false};
  slice.theMatrix = MatrixIdentity4x4D();
  slice.SetPoint(0, -400, -500, 0);
  slice.SetPoint(1, 400, -500, 0);
  patient_->InsertChildLastPos(std::move(owned));
  Form().OpenPatients().SetSelected(patient_, &slice);
  const QPoint handle = PixelOf(400, -500);
  const QColor plain = Frame().pixelColor(handle);
  Hover(handle);
  EXPECT_EQ(PickedObj3D, 0) << "no handle without the tool";

  ChooseTool("ActionEditSlicePath", 13);
  EXPECT_NE(Frame().pixelColor(handle), plain) << "the handle is drawn";
  Hover(handle);
  ASSERT_EQ(PickedObj3D, PathPointPickId(1));
  const QPoint onto = PixelOf(60, -80);
  Drag(Qt::LeftButton, handle, onto);
  TXRPoint& moved = *slice.pathPts[1];
  EXPECT_LT(Distance3D({moved.GetX(), moved.GetY(), moved.GetZ()}, SurfaceUnder(onto)), 0.05);
  EXPECT_DOUBLE_EQ(slice.pathPts[0]->GetX(), -400.0) << "only the dragged point moves";
}

// The ruler crossed meshes, images and volumes but passed through slices. The default
// slice's plane Z lies at z = 0, 640 units square about the origin (256 pixels of 2.5);
// offset by half it moves 64 pixels along the path, to z = 160.
TEST_F(MouseTools3D, TheRulerCrossesTheVisiblePlanesOfASlice)
{
  auto owned = std::make_unique<TVolSlice>();
  TVolSlice& slice = *owned;
  slice.theMatrix = MatrixIdentity4x4D();
  patient_->InsertChildLastPos(std::move(owned));
  Ruler3DPoints = {-100, 250, -300, -100, 250, 300};  // wide of the sphere
  Ruler3DVisible = true;
  QAction* crossings = Form().Action(ActionNamed("ActionToggleRulerIntersect"));
  crossings->trigger();
  ASSERT_TRUE(crossings->isChecked());
  ASSERT_EQ(RulerIntersections.size(), 1u);
  EXPECT_LT(Distance3D(RulerIntersections[0].coords, {-100, 250, 0}), 1e-3);
  EXPECT_NEAR(RulerIntersections[0].distance, 300, 1e-3);

  // The slice page's controls measure the crossings again.
  Form().OpenPatients().SetSelected(patient_, &slice);
  Form().UpdateActionsAndMenus();
  auto* page = Form().findChild<TSlicePage*>("TabSlice");
  page->SlicePlaneTB[2]->setValue(50);
  ASSERT_EQ(RulerIntersections.size(), 1u);
  EXPECT_LT(Distance3D(RulerIntersections[0].coords, {-100, 250, 160}), 1e-3);
  page->RadAuxSliceP[0]->click();  // plane X (x = 0) is not on the ruler's line
  EXPECT_EQ(RulerIntersections.size(), 1u);
  page->RadAuxSliceP[2]->click();
  EXPECT_TRUE(RulerIntersections.empty());
  crossings->trigger();
}

TEST_F(MouseTools3D, TheCutLineGetsItsPointsOnTheSurfaceAndEditsThemByTheirMarkers)
{
  ChooseTool("ActionCutLine", 22);
  auto point = [this](int i) { return mesh_->cutLineTriPts[size_t(i)].coords; };
  Click(Qt::RightButton, Background());
  EXPECT_EQ(mesh_->cutLinePtsN, 0) << "a point on the background";
  // Ctrl is the cut, not a point.
  Click(Qt::RightButton, PixelOf(0, 0), Qt::ControlModifier);
  EXPECT_EQ(mesh_->cutLinePtsN, 0);
  EXPECT_FALSE(MouseDown3D);

  // A right drag adds a point at the press and then one each 20 pixels of travel.
  const QPoint a = PixelOf(-120, 40);
  Press(Qt::RightButton, a);
  for (int dx : {10, 19, 25, 40}) Move(a + QPoint(dx, 0), Qt::RightButton);
  QTest::mouseRelease(PaintBox(), Qt::RightButton, {}, a + QPoint(40, 0));
  ASSERT_EQ(mesh_->cutLinePtsN, 2);
  EXPECT_LT(Distance3D(point(0), SurfaceUnder(a)), 0.05);
  EXPECT_LT(Distance3D(point(1), SurfaceUnder(a + QPoint(25, 0))), 0.05);
  const vectord3 n = mesh_->cutLineTriPts[0].ray;
  EXPECT_GT((n[0] * point(0)[0] + n[1] * point(0)[1] + n[2] * point(0)[2]) / kRadius, 0.99)
      << "the normal of a point on a sphere points away from its centre";

  // A point dragged by its marker follows the surface.
  const QPoint onto = PixelOf(-60, -60);
  Drag(Qt::LeftButton, a, onto);
  EXPECT_LT(Distance3D(point(0), SurfaceUnder(onto)), 0.05);

  // The point menu adds a point after it, on the surface between it and the next.
  Frame();
  Click(Qt::RightButton, onto);
  auto* menu = Form().findChild<QMenu*>(QStringLiteral("PopupMeshCutPts"));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  Form().Action(ActionId::ActionMeshCutAddPtAfter)->trigger();
  menu->hide();
  ASSERT_EQ(mesh_->cutLinePtsN, 3);
  const vectord3 middle = point(1);
  EXPECT_NEAR(std::hypot(middle[0], middle[1], middle[2]), kRadius, 0.01 * kRadius);
  EXPECT_LT(Distance3D(middle, point(0)), Distance3D(point(0), point(2)));
  // A Ctrl click on a marker deletes its point.
  Frame();
  Click(Qt::LeftButton, onto, Qt::ControlModifier);
  EXPECT_EQ(mesh_->cutLinePtsN, 2);
  EXPECT_LT(Distance3D(point(0), middle), 1e-9);
}

// A closed line of right clicks around the pole facing the view, then Ctrl with the tool:
// the cap inside the line comes off the sphere (two parts), as one undo step "Cut".
TEST_F(MouseTools3D, CtrlWithTheCutLineCutsTheMeshAlongTheLine)
{
  ChooseTool("ActionCutLine", 22);
  for (int i = 0; i < 12; ++i) {
    const double a = 2 * M_PI * i / 12;
    Click(Qt::RightButton, PixelOf(100 * std::cos(a), 100 * std::sin(a)));
  }
  ASSERT_EQ(mesh_->cutLinePtsN, 12);
  const std::vector<TMeshVertex> vertices = mesh_->vertices;
  const int32_t triangles = mesh_->TriangleCount();
  Click(Qt::RightButton, PixelOf(0, 0), Qt::ControlModifier);
  // The band is refined before it goes, so the count may grow; the sphere is open now.
  EXPECT_TRUE(std::any_of(mesh_->edges.begin(), mesh_->edges.end(),
                          [](const TMeshEdge& e) { return e.e < 0; }));
  std::vector<int32_t> root(size_t(mesh_->TriangleCount()));
  std::iota(root.begin(), root.end(), 0);
  const auto find = [&root](int32_t t) {
    while (root[size_t(t)] != t) t = root[size_t(t)] = root[size_t(root[size_t(t)])];
    return t;
  };
  for (size_t h = 0; h < mesh_->edges.size(); ++h)
    if (mesh_->edges[h].e >= 0) root[size_t(find(int32_t(h / 3)))] = find(mesh_->edges[h].e / 3);
  int32_t parts = 0;
  for (int32_t t = 0; t < mesh_->TriangleCount(); ++t) parts += find(t) == t;
  EXPECT_EQ(parts, 2);
  EXPECT_EQ(mesh_->GetObjectUndoCaption(), "Cut");
  Form().UpdateActionsAndMenus();
  QAction* undo = Form().Action(ActionId::ActionObjectUndo);
  ASSERT_TRUE(undo->isEnabled());
  undo->trigger();
  EXPECT_EQ(mesh_->TriangleCount(), triangles);
  EXPECT_EQ(std::memcmp(vertices.data(), mesh_->vertices.data(),
                        vertices.size() * sizeof(TMeshVertex)),
            0);
}

// The cap facing the viewer cut away, the holes window shown: a click on the hole's outline
// deselects it, its menu's "Selected" selects it again, and in edit mode two clicks on
// opposite vertices of the outline divide the hole.
TEST_F(MouseTools3D, HoleOutlinesAreSelectedByClicksAndDividedInEditMode)
{
  std::vector<bool> cap(size_t(mesh_->TriangleCount()), false);
  for (int32_t t = 0; t < mesh_->TriangleCount(); ++t) {
    bool top = true;
    for (int32_t c = 0; c < 3; ++c) top = top && mesh_->vertices[size_t(mesh_->edges[size_t(3 * t + c)].v)].z > 0.8 * kRadius;
    cap[size_t(t)] = top;
  }
  ASSERT_TRUE(mesh_->DeleteTriangles(cap));
  Form().Action(ActionId::ActionMeshCloseHoles)->trigger();
  ASSERT_TRUE(MeshHolesWindowShowing);
  ASSERT_EQ(mesh_->meshHoles.size(), 1u);
  ASSERT_TRUE(mesh_->IsHoleSelected(0)) << "a single hole is ticked";
  const T1DIntegerArray loop = mesh_->meshHoles[0];
  const auto pixelOfVertex = [this, &loop](size_t k) {
    const TMeshVertex& v = mesh_->vertices[size_t(loop[k])];
    return PixelOf(v.x, v.y);
  };
  const QPoint first = pixelOfVertex(0);
  Frame();
  Hover(first);
  ASSERT_EQ(PickedObj3D, 40000);
  Click(Qt::LeftButton, first);
  EXPECT_FALSE(mesh_->IsHoleSelected(0));
  auto* holesWindow = Form().findChild<TMeshHolesForm*>(QStringLiteral("MeshHolesForm"));
  ASSERT_NE(holesWindow, nullptr);
  ASSERT_EQ(holesWindow->HolesLB->count(), 1);
  EXPECT_EQ(holesWindow->HolesLB->item(0)->checkState(), Qt::Unchecked)
      << "the window's tick follows the click";

  Frame();
  Hover(first);
  Click(Qt::RightButton, first);
  auto* menu = Form().findChild<QMenu*>(QStringLiteral("PopupMenuMeshHoles"));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  QAction* selected = Form().Action(ActionId::ActionMeshHoleSelect);
  EXPECT_FALSE(selected->isChecked());
  selected->trigger();
  menu->hide();
  EXPECT_TRUE(mesh_->IsHoleSelected(0));
  EXPECT_TRUE(selected->isChecked());
  EXPECT_EQ(holesWindow->HolesLB->item(0)->checkState(), Qt::Checked);

  mesh_->meshHolesEditMode = true;
  // The same vertex twice cancels the division with a warning.
  for (int32_t click = 0; click < 2; ++click) {
    Frame();
    Hover(first);
    Click(Qt::LeftButton, first);
  }
  EXPECT_EQ(mesh_->meshHolesDividingInfo[0], -1);
  EXPECT_EQ(mesh_->meshHoles.size(), 1u);
  EXPECT_TRUE(ConsoleHasLineStarting("Cannot select this vertex"));

  Frame();
  Hover(first);
  Click(Qt::LeftButton, first);
  EXPECT_EQ(mesh_->meshHolesDividingInfo[0], 0);
  // The loop vertex nearest to the viewing ray: the clicked one or one of its neighbours a
  // pixel away.
  const int32_t picked = mesh_->meshHolesDividingInfo[1];
  const auto at = std::find(loop.begin(), loop.end(), picked);
  ASSERT_NE(at, loop.end());
  const QPoint pickedPixel = pixelOfVertex(size_t(at - loop.begin()));
  EXPECT_LE((pickedPixel - first).manhattanLength(), 2);
  const QPoint opposite = pixelOfVertex(loop.size() / 2);
  Frame();
  Hover(opposite);
  Click(Qt::LeftButton, opposite);
  ASSERT_EQ(mesh_->meshHoles.size(), 2u);
  EXPECT_EQ(mesh_->meshHoles[0].size() + mesh_->meshHoles[1].size(), loop.size() + 2);
  Form().Action(ActionId::ActionMeshCloseHoles)->trigger();
  EXPECT_FALSE(MeshHolesWindowShowing);
  // With the window closed the outlines are no longer drawn, so none is under the mouse.
  Frame();
  Hover(first);
  EXPECT_FALSE(PickedObj3D >= 40000 && PickedObj3D < 40002);
}

// Two round holes in the upper half of the sphere, left and right of the top: in edit mode
// (the holes window's "Edit Mode") a click on each hole's vertex nearest the other bridges
// them with two triangles into one hole as the undo step "Bridge Holes", and edit mode ends.
TEST_F(MouseTools3D, ClicksOnTwoHolesInEditModeBridgeThemAsOneUndoStep)
{
  std::vector<bool> cut(size_t(mesh_->TriangleCount()), false);
  for (int32_t t = 0; t < mesh_->TriangleCount(); ++t) {
    bool inside = true;
    for (int32_t c = 0; c < 3; ++c) {
      const TMeshVertex& v = mesh_->vertices[size_t(mesh_->edges[size_t(3 * t + c)].v)];
      inside = inside && v.z > 0 && std::hypot(std::abs(v.x) - 0.4 * kRadius, v.y) < 0.15 * kRadius;
    }
    cut[size_t(t)] = inside;
  }
  ASSERT_TRUE(mesh_->DeleteTriangles(cut));
  Form().Action(ActionId::ActionMeshCloseHoles)->trigger();
  auto* holes = Form().findChild<TMeshHolesForm*>("MeshHolesForm");
  ASSERT_NE(holes, nullptr);
  ASSERT_EQ(mesh_->meshHoles.size(), 2u);
  // The vertex of each hole nearest the top, where the other hole lies beyond it.
  std::array<QPoint, 2> inner;
  for (size_t h = 0; h < 2; ++h) {
    int32_t best = -1;
    for (int32_t v : mesh_->meshHoles[h])
      if (best < 0 ||
          std::abs(mesh_->vertices[size_t(v)].x) < std::abs(mesh_->vertices[size_t(best)].x))
        best = v;
    inner[h] = PixelOf(mesh_->vertices[size_t(best)].x, mesh_->vertices[size_t(best)].y);
    if (!mesh_->IsHoleSelected(int32_t(h))) {
      Frame();
      Hover(inner[h]);
      Click(Qt::LeftButton, inner[h]);
    }
    ASSERT_TRUE(mesh_->IsHoleSelected(int32_t(h)));
  }
  holes->EditModeBut->click();
  ASSERT_TRUE(mesh_->meshHolesEditMode);
  const int32_t triangles = mesh_->TriangleCount();
  for (const QPoint& at : inner) {
    Frame();
    Hover(at);
    Click(Qt::LeftButton, at);
  }
  EXPECT_EQ(mesh_->TriangleCount(), triangles + 2);
  EXPECT_EQ(mesh_->meshHoles.size(), 1u) << "one hole now";
  EXPECT_FALSE(mesh_->meshHolesEditMode);
  EXPECT_EQ(mesh_->GetObjectUndoCaption(), "Bridge Holes");
  Form().UpdateActionsAndMenus();
  QAction* undo = Form().Action(ActionId::ActionObjectUndo);
  ASSERT_TRUE(undo->isEnabled());
  undo->trigger();
  EXPECT_EQ(mesh_->TriangleCount(), triangles);
  Form().Action(ActionId::ActionMeshCloseHoles)->trigger();
}

TEST_F(MouseTools3D, ARightClickWithSelectMoveOffersTheAreasAndThePointUnderTheMouse)
{
  TXRayType type;
  type.AddElement("A", xrDigPoint);
  type.AddElement("B", xrDigPoint);
  type.AddElement("Jaw", xrArea);
  static_cast<TArea&>(*type.Areas[0]).points = {type.DigPointAt(0)};
  const QPoint pixel = PixelOf(-80, 60), other = PixelOf(90, -90);
  const vectord3 a = SurfaceUnder(pixel), b = SurfaceUnder(other);
  TXRay& dataset = AddDataset(type, a, b);
  TOpenPatients& open = Form().OpenPatients();
  open.SetCurrent(&dataset);
  open.SetSelected(patient_, &dataset);
  ChooseTool("ActionChooser", 1);
  auto* menu = Form().findChild<QMenu*>(QStringLiteral("PopupMenuChooser3D"));
  ASSERT_NE(menu, nullptr);
  auto captions = [menu] {
    std::vector<std::string> texts;
    for (QAction* item : menu->actions())
      if (item->isVisible())
        texts.push_back(item->isSeparator() ? "-" : item->text().toStdString());
    return texts;
  };
  auto choose = [menu](const char* caption) {
    for (QAction* item : menu->actions())
      if (item->text() == QLatin1String(caption)) item->trigger();
    menu->hide();
  };
  const std::vector<std::string> fixed{"Select All", "Select None", "Select Area..."};

  // On the background only the fixed commands.
  Click(Qt::RightButton, Background());
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(captions(), fixed);
  EXPECT_FALSE(MouseDown3D) << "the menu starts no drag";
  menu->hide();
  // The sliding submenu stays hidden until the warping window shows its custom group.
  auto* sliding = Form().findChild<QMenu*>(QStringLiteral("MenuChooser3DSlideSub"));
  ASSERT_NE(sliding, nullptr);
  EXPECT_EQ(menu->actions().value(0), sliding->menuAction());
  EXPECT_FALSE(sliding->menuAction()->isVisible());
  EXPECT_EQ(sliding->title(), QStringLiteral("--- &Sliding"));
  std::vector<std::string> modes;
  for (QAction* item : sliding->actions()) {
    modes.push_back(item->text().toStdString());
    EXPECT_EQ(Tag(item), int(modes.size()) - 1);
  }
  EXPECT_EQ(modes,
            (std::vector<std::string>{"&Fixed", "On &Curve", "On &Surface", "Fr&ee", "&Ignored"}));

  // On A: its area, a separator and the point.
  Click(Qt::RightButton, pixel);
  std::vector<std::string> expected{"Jaw", "-", "A"};
  expected.insert(expected.end(), fixed.begin(), fixed.end());
  EXPECT_EQ(captions(), expected);
  choose("A");
  EXPECT_EQ(dataset.currentArea, std::vector<TXRayElement*>{type.DigPointAt(0)});
  // A plain choice replaces the selection, one with Shift held adds to it.
  Click(Qt::RightButton, pixel);
  choose("Jaw");
  EXPECT_EQ(dataset.currentArea, std::vector<TXRayElement*>{type.Areas[0].get()});
  Click(Qt::RightButton, pixel, Qt::ShiftModifier);
  choose("A");
  EXPECT_EQ(dataset.currentArea,
            (std::vector<TXRayElement*>{type.Areas[0].get(), type.DigPointAt(0)}));

  // With the warping window on its custom group, the clicked point's mode is offered
  // ("&Ignored" while it is no member) and a choice sets it in the group.
  Form().Action(ActionId::ActionWarpTPS)->trigger();
  auto* warp = Form().findChild<TWarpTPSForm*>();
  ASSERT_NE(warp, nullptr);
  warp->SlidingGroupsCB->setCurrentText(QStringLiteral("<Custom>"));
  Q_EMIT warp->SlidingGroupsCB->activated(warp->SlidingGroupsCB->currentIndex());
  TXRSlidingGroup* custom = warp->SlidingGroup();
  ASSERT_NE(custom, nullptr);
  auto checkedMode = [sliding] {
    for (QAction* item : sliding->actions())
      if (item->isChecked()) return Tag(item);
    return -1;
  };
  Click(Qt::RightButton, pixel);
  EXPECT_TRUE(sliding->menuAction()->isVisible());
  EXPECT_EQ(Tag(sliding), 0);
  EXPECT_EQ(checkedMode(), 4);
  sliding->actions()[1]->trigger();
  menu->hide();
  ASSERT_EQ(custom->points.size(), 1u);
  EXPECT_EQ(custom->points[0], type.DigPointAt(0));
  EXPECT_EQ(custom->slidingModes[0], 1);
  Click(Qt::RightButton, pixel);
  EXPECT_EQ(checkedMode(), 1);
  sliding->actions()[4]->trigger();
  menu->hide();
  EXPECT_TRUE(custom->points.empty());
  // Off the points the submenu stays hidden.
  Click(Qt::RightButton, Background());
  EXPECT_FALSE(sliding->menuAction()->isVisible());
  menu->hide();
  warp->close();
  open.SetCurrent(nullptr);
}

// The frame's bounding box of the pixels that differ between two frames of one size.
QRect ChangedArea(const QImage& a, const QImage& b)
{
  QRect box;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

TEST_F(MouseTools3D, HoveringAMeasurementsTextShowsItsHint)
{
  TXRayType type;
  type.AddElement("A", xrDigPoint);
  type.AddElement("B", xrDigPoint);
  type.AddElement("AB", xrVariable);
  type.AddElement("Main", xrAnalysis);
  auto* ab = dynamic_cast<TXRVariable*>(type.FindElement("AB", xrVariable));
  auto* analysis = dynamic_cast<TXRAnalysis*>(type.FindElement("Main", xrAnalysis));
  ASSERT_TRUE(ab && analysis);
  ab->SetKind(VarKindOfName("Distance1"));
  ab->SetRef(0, type.DigPointAt(0));
  ab->SetRef(1, type.DigPointAt(1));
  ab->anchor = type.DigPointAt(1);
  analysis->points = {ab};
  // Off the sphere, 100 apart.
  TXRay& dataset = AddDataset(type, {-350, 250, 0}, {-250, 250, 0});
  dataset.currentAnalysis = analysis;
  TOpenPatients& open = Form().OpenPatients();
  open.SetCurrent(&dataset);
  open.SetSelected(patient_, &dataset);
  ChooseTool("ActionChooser", 1);
  ab->MakeDirty();
  ab->calcValue(&dataset);
  const std::string expected = ab->HintText(&dataset);
  ASSERT_FALSE(expected.empty());

  // Where the value text shows: what "Analysis On" adds to the frame.
  GeneralSettings.analysisOn = false;
  const QImage without = Frame();
  GeneralSettings.analysisOn = true;
  const QImage with = Frame();
  const QRect text = ChangedArea(without, with);
  ASSERT_FALSE(text.isEmpty()) << "the 3D view draws the analysis";
  const QPoint anchor = PixelOf(-250, 250);
  EXPECT_LT((text.center() - anchor).manhattanLength(), 150) << "beside its anchor";

  auto hintAt = [this](QPoint p) {
    Hover(p);
    return PaintBox()->toolTip().toStdString();
  };
  EXPECT_EQ(hintAt(text.center()), expected);
  // The tip shows the whole hint but its closing "|".
  ASSERT_EQ(expected.back(), '|');
  EXPECT_EQ(QToolTip::text().toStdString(), expected.substr(0, expected.size() - 1));
  EXPECT_EQ(hintAt(Background()), "");
  EXPECT_EQ(hintAt(text.center()), expected);
  // Not with Ctrl held (the tip stays as it was), nor without the switches.
  Move(Background(), Qt::NoButton, Qt::ControlModifier);
  Move(Background(), Qt::NoButton, Qt::ControlModifier);
  EXPECT_EQ(PaintBox()->toolTip().toStdString(), expected);
  ViewSettings.variableHints = false;
  EXPECT_EQ(hintAt(text.center()), "");
  ViewSettings.variableHints = true;
  GeneralSettings.analysisOn = false;
  EXPECT_EQ(hintAt(text.center()), "");
  GeneralSettings.analysisOn = true;
  open.SetCurrent(nullptr);
}

}  // namespace
