/*
 * Passes the property pages' requests to the main form, the 3D view, the transfer function window
 * and the object rendering. It keeps nothing but two references: the transfer function's file name
 * lives in its window and the slice path point in a global.
 */
#include "app/shell/main_form_page_links.h"

#include <QMenu>
#include <filesystem>

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/objects/mesh_align_commands.h"
#include "app/objects/object_rendering.h"
#include "app/shell/main_form.h"
#include "framework/program/program_folders.h"
#include "ui/volume/transfer_funct_dlg.h"
#include "volume/render/transfer_widget.h"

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
  // The name is the object name given when the menu was built; an unknown one does nothing.
  if (auto* popup = form_.findChild<QMenu*>(QString::fromStdString(menu)))
    form_.PopupButtonMenu(*popup, button);
}

void TMainFormPageLinks::RulerCrossingsChanged()
{
  if (RulerIntersectionsShown) form_.View3D().CalcRuler3DIntersections();
}

std::string TMainFormPageLinks::LoadedTransferFunction()
{
  const std::string& file = form_.TransferFunctDlg->fileName;
  // Drops the folder: "presets/bone.tf" gives "bone.tf".
  return TransferWidgets.empty() || file.empty()
             ? std::string()
             : std::filesystem::path(file).filename().string();
}

void TMainFormPageLinks::ChooseTransferFunction(const std::string& name)
{
  // Plain joining, so RenderingFolder must end with a separator. The name is set first because the
  // load that follows takes no argument.
  form_.TransferFunctDlg->fileName = RenderingFolder + name;
  form_.TransferFunctDlg->LoadAndApplyTransferFunction();
}

void TMainFormPageLinks::BakeAmbientOcclusion(TMeshSurface& mesh)
{
  rendering_.BakeAmbientOcclusion(mesh);
}

int32_t TMainFormPageLinks::SlicePathPointToSet()
{
  // The leading :: is needed, since the bare name would mean this method.
  return ::SlicePathPointToSet;
}

void TMainFormPageLinks::SetSlicePathPointToSet(int32_t number)
{
  ::SlicePathPointToSet = number;
}

void TMainFormPageLinks::MeshSelectionChanged()
{
  RefreshAlignWindow();
  form_.UpdateRadAuxPages();
}
