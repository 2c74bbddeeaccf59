#include "app/shell/main_form_tools2d_window.h"

#include <QAction>

#include "app/display2d/display_2d.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/display2d/tools/tool_selection.h"
#include "app/display3d/ruler_intersections.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/state/action_catalogue.h"
#include "volume/render/volume_render_settings.h"

uint8_t TMainFormTools2DWindow::ToolChosen(uint8_t tag)
{
  // A label tool on a volume whose labels cannot be allocated gives way to Orbit.
  if (!form_.SegmentationForTool(tag)) tag = toolOrbit;
  Current2DTool = tag;
  // The volumes' slices draw the local-threshold isolines while the tool is chosen.
  AdaptiveThresholdToolActive = tag == ActionEntry(ActionId::ActionVolAdaptiveThreshold).tag;
  return tag;
}

void TMainFormTools2DWindow::ShowRuler3D()
{
  Ruler3DVisible = true;
  form_.ActionRulerView->setChecked(true);
}

void TMainFormTools2DWindow::Ruler3DFlipped()
{
  if (!RulerIntersectionsShown) return;
  form_.View3D().CalcRuler3DIntersections();
  form_.View3D().PostRulerIntersections();
}

void TMainFormTools2DWindow::Ruler3DEdited()
{
  form_.Tools2D().Tools().RulerLength = RulerLength();
  form_.View3D().UpdateRuler3D();
}

void TMainFormTools2DWindow::ShowToolIn3DView(int32_t cursor, const std::string& help)
{
  form_.View3D().ShowToolChosen(cursor, help);
}

QPoint TMainFormTools2DWindow::DisplayTopLeft()
{
  // The display shown: the 3D view's panel on the 3D page.
  QWidget* shown = form_.Display3DMode() ? static_cast<QWidget*>(form_.OpenGLPanel3D)
                                         : static_cast<QWidget*>(form_.Display2D);
  return shown->mapToGlobal(QPoint(0, 0));
}
