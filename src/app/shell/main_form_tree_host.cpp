/*
 * Hands the object tree's requests to the main window. The two properties requests trigger the
 * window's actions, so they take the same path as its menus.
 */
#include "app/shell/main_form_tree_host.h"

#include <QAction>

#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "image/widgets/morph_interactive.h"

void TMainFormTreeHost::UpdateActionsAndMenus()
{
  form_.UpdateActionsAndMenus();
}

void TMainFormTreeHost::DrawDisplay()
{
  form_.DrawDisplay();
}

bool TMainFormTreeHost::BestFitOnSelecting()
{
  // The setting counts only outside the 3D mode; there the answer is no whatever it says.
  return RadiographSettings.bestFitOnSelecting && !form_.Display3DMode();
}

void TMainFormTreeHost::ZoomBestFit()
{
  form_.ZoomBestFit();
}

void TMainFormTreeHost::PatientProperties()
{
  form_.Action(ActionId::ActionProperties)->trigger();
}

void TMainFormTreeHost::ObjectProperties()
{
  form_.Action(ActionId::ActionObjectProperties)->trigger();
}

void TMainFormTreeHost::OpenPopup(TTreePopup which, TRadChild* record)
{
  form_.OpenTreePopup(which, record);
}

void TMainFormTreeHost::ViewsCommand(TViewsCommand which, TRadChild* record,
                                     const std::string& view)
{
  form_.ViewsCommand(which, record, view);
}

void TMainFormTreeHost::PrepareMorphing()
{
  // Does nothing while there is no morphing window, so the tree can ask at any time.
  if (TMorphInteractive* morph = form_.ImageAnalysisWindows().MorphInteractive) morph->Prepare();
}
