/*
 * Runs the modal comparison form and hands it callbacks through which it works on the window: open
 * a patient with two fresh meshes, read that patient as XML, show a pair, redraw and close. The
 * callbacks share one heap cell holding the patient's pointer. openComparison fills the cell and
 * closeComparison empties it, so reading and showing have something to work on only between those
 * two calls.
 */
#include "app/objects/mesh_similarity_command.h"

#include <memory>
#include <string>

#include "app/commands/command_host.h"
#include "app/commands/patient_open.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/widgets/base_form.h"
#include "framework/xml/text_encoding.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "ui/mesh/mesh_similarity_form.h"

namespace {

TMeshSimilarityLinks Links(TCommandRegistry& commands, TCommandContext& window,
                           std::shared_ptr<TQXPatient*> comparison)
{
  TMeshSimilarityLinks links;
  links.openComparison = [&window, comparison](TMeshSurface*& a, TMeshSurface*& b,
                                               const std::string& fileName) {
    TOpenPatients& open = window.OpenPatients();
    const int32_t slot = NewPatientByCommand(open, std::string(), std::string());
    TQXPatient* placed = open.Slot(slot);
    // With no patient in the slot the call fails here, before a, b or the shared cell is written.
    if (!placed) return false;
    b = static_cast<TMeshSurface*>(placed->AddChild(&NewRecord<TMeshSurface>));
    a = static_cast<TMeshSurface*>(placed->AddChild(&NewRecord<TMeshSurface>));
    a->SetColor(DefaultObjectColors[0]);
    b->SetColor(DefaultObjectColors[2]);
    placed->FileName = fileName;
    *comparison = placed;
    open.SetSelected(placed, a);
    window.UpdateActionsAndMenus();
    window.UpdateRadAuxPages();
    window.UpdateIconArea();
    window.DrawDisplay();
    return true;
  };
  links.comparisonBlock = [comparison] {
    std::string block;
    if (*comparison) (*comparison)->WriteXMLStream(block, TTextEncoding::UTF8());
    return block;
  };
  links.closeComparison = [&window, comparison] {
    // Taken out first, so the cell ends up null on both ways out, whether or not the patient is
    // still open.
    TQXPatient* patient = *comparison;
    *comparison = nullptr;
    // Closed by the user meanwhile: nothing is left to close.
    if (window.OpenPatients().PatientPosition(patient) < 0) return;
    window.OpenPatients().RemovePatient(patient);
    window.UpdateActionsAndMenus();
    window.UpdateRadAuxPages();
    window.UpdateIconArea();
    window.DrawDisplay();
  };
  links.showPair = [&commands, &window, comparison](TMeshSurface& fixed, const std::string& name) {
    if (!*comparison) return;
    (*comparison)->SetName(name);
    window.OpenPatients().SetSelected(*comparison, &fixed);
    window.UpdateActionsAndMenus();
    // Qt ignores trigger() on a disabled action, so the selection and the action states are
    // brought up to date before it.
    commands.Action(ActionId::Action3DTargetObject).trigger();
    window.UpdateIconArea();
    window.DrawDisplay();
  };
  links.redraw = [&window] {
    window.UpdateIconArea();
    window.DrawDisplay();
  };
  return links;
}

}  // namespace

void RegisterMeshSimilarityCommand(TCommandRegistry& commands, TCommandContext& window)
{
  // The lambdas hold shares of both cells, which therefore outlive this function; the form and its
  // callbacks are made once and reused by later calls.
  const auto comparison = std::make_shared<TQXPatient*>(nullptr);
  const auto form = std::make_shared<TMeshSimilarityForm*>(nullptr);
  commands.Register(ActionId::ActionMeshSimilarity, [&commands, &window, comparison, form] {
    if (!*form)
      *form = CreateForm<TMeshSimilarityForm>(Links(commands, window, comparison),
                                              window.DialogParent());
    (*form)->exec();
  });
}
