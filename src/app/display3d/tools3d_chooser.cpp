// The Select / Move tool's right click on a dataset: a menu of the template's areas and
// the digitized point at the surface under the mouse (a click on the background finds
// none), each selecting its element.

#include <algorithm>

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/elements/xray_point.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "render/shapes2d/marker.h"

void TView3D::Chooser3DRightDown(int32_t x, int32_t y, Qt::KeyboardModifiers keys)
{
  TChooserItems items;
  TRadiograph* rad = open_.CurrentRadiograph;
  if (rad && RequestSurfacePoint(x, y, SurfacePickLookAt)) {
    const vectord3& p = SurfacePoint3D;
    for (TXRayElement* area : rad->ListOfAreasAt3D(p[0], p[1], p[2]))
      items.areas.push_back(area->name);
    const double s = MarkerNormalSize;
    if (TXRPoint* point = rad->PointAt(p[0], p[1], p[2], s * 10 * s * 14.4))
      items.point = point->name;
  }
  items.addToSelection = keys.testFlag(Qt::ShiftModifier);
  links_.menus.ChooserMenu(items, x, y);
}

void TView3D::Chooser3DMenuAreaClick(const std::string& caption, bool addToSelection)
{
  TRadiograph* rad = open_.CurrentRadiograph;
  if (!rad || !rad->xRType) return;
  if (!addToSelection) rad->currentArea.clear();
  TXRayElement* element = rad->xRType->FindElement(caption, xrArea);
  if (!element) element = rad->xRType->FindElement(caption, xrDigPoint);
  if (element && std::find(rad->currentArea.begin(), rad->currentArea.end(), element) ==
                     rad->currentArea.end())
    rad->currentArea.push_back(element);
  links_.feedback.ItemText(rad->CurrentAreaName());
  links_.reactions.DrawDisplay();
}
