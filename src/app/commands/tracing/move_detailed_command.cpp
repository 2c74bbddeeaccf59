/*
 * Hooks the 2D move window to the rest of the program through callbacks, so the form reaches the
 * patients, the rotation point and the display without knowing them. One shared slot holds the
 * form pointer for the command, the open-window refresh and the returned function. Until the
 * command first fills that slot, the other two do nothing.
 */
#include "app/commands/tracing/move_detailed_command.h"

#include <QAction>
#include <memory>

#include "app/commands/command_host.h"
#include "app/commands/tracing/object_placement.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "stats/widgets/move_detailed_form.h"

std::function<void()> RegisterMoveDetailedCommand(TCommandRegistry& commands,
                                                  TCommandContext& window,
                                                  TRotationPointAccess rotationPoint)
{
  // The closures outlive this call, so each holds the slot itself by shared ownership; a pointer
  // copied by value would stay null in the others.
  auto form = std::make_shared<TMoveDetailedForm*>(nullptr);
  TOpenPatients& open = window.OpenPatients();
  commands.Register(ActionId::ActionMove, [&window, &open, form, rotationPoint] {
    if (!*form) {
      TMoveDetailedHost host;
      // Looked up at each call, so the form follows a later change of dataset or selection.
      host.currentDataset = [&open] { return open.CurrentRadiograph; };
      host.selectedRecord = [&open] {
        return open.CurrentPatient ? open.CurrentPatient->SelectedChild : nullptr;
      };
      host.reference = [&open] { return open.theReference(); };
      host.rotationPoint = rotationPoint.get;
      host.setRotationPoint = rotationPoint.set;
      host.doMovement = [&open](TMovement& movement, TRadChild& record) {
        DoTheMovement(open, movement, record);
      };
      host.keepMovement = [](TMovement& movement, TRadChild& record) {
        KeepTheMovement(movement, record);
      };
      host.drawDisplay = [&window] { window.DrawDisplay(); };
      *form = CreateForm<TMoveDetailedForm>(std::move(host), window.DialogParent());
    }
    (*form)->show();
    (*form)->raise();
    (*form)->MyUpdate();
  });
  open.AddOpenWindowRefresh(TOpenWindowStep::moveDetailed, [form] {
    if (*form) (*form)->MyUpdate();
  });
  return [form] {
    if (*form) (*form)->UpdateCoords();
  };
}
