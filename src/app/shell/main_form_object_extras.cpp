// "Warped by TPS" of the selected mesh or point cloud, the dataset's "Distribute Points
// Randomly" and "Diffuse Points Uniformly" on the reference mesh, and "Colourize..." of
// the selected volume's colour table.
#include <QAction>
#include <QToolButton>
#include <memory>

#include "app/objects/points_on_mesh.h"
#include "app/panels/property_pages.h"
#include "app/panels/volume_page.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/widgets/base_form.h"
#include "image/widgets/colorize_dlg.h"
#include "volume/record/raw_volume.h"

// The volume page must exist before this runs, since its button is given an action below.
void TMainForm::InstallObjectExtraCommands()
{
  QAction* warped = Action(ActionId::ActionSetInWarpingField);
  warped->setCheckable(true);
  warped->setToolTip(QStringLiteral("Warped by TPS"));
  warped->setStatusTip(
      QStringLiteral("Allow object to be warped by a thin-plate spline warping field."));
  // The flag belongs to the record, so each object keeps its own setting. The handler flips it for
  // a selected child of any type and does nothing without one.
  OnAction(warped, [this] {
    TQXPatient* patient = openPatients_->CurrentPatient;
    TRadChild* record = patient ? patient->SelectedChild : nullptr;
    if (!record) return;
    record->WarpingEnabled = !record->WarpingEnabled;
    UpdateActionsAndMenus();
    UpdateIconArea();
    DrawDisplay();
  });
  // This command and the next pass the whole of openPatients_, because they work on the reference
  // mesh and not on the selected child.
  OnAction(ActionId::ActionDigCoordsRandomOnObj, [this] {
    DistributePointsOnMesh(*openPatients_, TracingAsk());
    UpdateActionsAndMenus();
  });
  OnAction(ActionId::ActionDigCoordsRepulsionOnObj, [this] {
    DiffusePointsOnMesh(*openPatients_, TracingAsk());
    UpdateActionsAndMenus();
  });

  QAction* colorize = Action(ActionId::ActionVolMIPColorize);
  colorize->setToolTip(QStringLiteral("Colourize"));
  colorize->setStatusTip(QStringLiteral("Colourize the slices, MIP and x-ray rendering."));
  properties_->Pages().TabVolume->VolRenderColorizeBut->setDefaultAction(colorize);
  OnAction(colorize, [this] {
    TQXPatient* patient = openPatients_->CurrentPatient;
    auto* volume = patient ? dynamic_cast<TRawVolume*>(patient->SelectedChild) : nullptr;
    if (!volume) return;
    // The dialog has the form as parent, but the unique_ptr deletes it when the handler ends. A
    // deleted Qt child removes itself from its parent, so it is not deleted twice.
    std::unique_ptr<TColorizeDlg> dialog(CreateForm<TColorizeDlg>(this));
    // The dialog gets the address of the volume's own colour table, so its changes land there
    // directly. The display is redrawn however the dialog ends.
    dialog->ExecuteVolumeMap(&volume->mipLUT);
    DrawDisplay();
  });
}
