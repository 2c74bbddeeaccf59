#include "app/shell/main_form_page_links.h"

#include <QMenu>

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/shell/main_form.h"

void TMainFormPageLinks::DrawDisplay()
{
  form_.DrawDisplay();
}

void TMainFormPageLinks::DrawDisplayConditional(TDrawChangeParam change, int32_t extra)
{
  form_.DrawDisplayConditional(change, extra);
}

void TMainFormPageLinks::UpdateIconArea()
{
  form_.UpdateIconArea();
}

void TMainFormPageLinks::UpdateActionsAndMenus()
{
  form_.UpdateActionsAndMenus();
}

void TMainFormPageLinks::PopupMenu(QWidget& button, const std::string& menu)
{
  if (auto* popup = form_.findChild<QMenu*>(QString::fromStdString(menu)))
    form_.PopupButtonMenu(*popup, button);
}

void TMainFormPageLinks::RulerCrossingsChanged()
{
  if (RulerIntersectionsShown) form_.View3D().CalcRuler3DIntersections();
}
