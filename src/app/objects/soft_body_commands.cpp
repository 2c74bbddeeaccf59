/*
 * Puts soft bodies into the current patient from a file or empty, resets, freezes and steps them,
 * and binds the matching actions to their buttons. Opening runs from the file dialog through a
 * read under a progress gauge to selection and a console line. The simulation is split: Run
 * prepares the bodies and sets a flag owned by the caller, Stop clears it, and StepSoftBodies
 * advances each body by one step per call without looking at that flag.
 */
#include "app/objects/soft_body_commands.h"

#include <QAction>
#include <QColor>
#include <QToolButton>
#include <filesystem>

#include "app/commands/command_host.h"
#include "app/commands/file_questions.h"
#include "app/objects/object_create.h"
#include "app/panels/create_page.h"
#include "app/panels/property_pages.h"
#include "app/panels/soft_body_page.h"
#include "framework/program/program_folders.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/long_run.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "softbody/soft_body.h"

namespace fs = std::filesystem;

const char* const SoftBodyOpenFilter =
    "All (*.tet; *.hex)|*.tet;*.hex|TET files (*.tet)|*.tet|HEX files (*.hex)|*.hex|All files "
    "(*.*)|*.*";

TSoftBody* AddSoftBodyFromFile(TOpenPatients& open, TQXPatient& patient, const std::string& fileName,
                               std::string& why)
{
  // The body joins the patient before it is read, so each failure after this point has to take it
  // out again.
  auto* body = static_cast<TSoftBody*>(patient.AddChild(&NewRecord<TSoftBody>));
  body->fileName = fileName;
  // Only 0 means loaded. Starting at -1 makes a run that never gets to assign a result count as a
  // failure.
  int32_t result = -1;
  RunLongProcess(
      [&](TLongProcessStruct& s) {
        try {
          result = body->LoadFromFile(fileName, s.gauge);
        } catch (const std::bad_alloc&) {
          // Running out of memory becomes a status of the body, so it takes the same way out as a
          // file that cannot be read.
          body->lastFileStatus =
              TStatus::Failure(Format("\"%s\" is too large to load.", {fileName}));
          result = -1;
        }
      },
      {}, {.message = " Loading mesh... ", .butCaption = ""});
  if (result != 0) {
    // The reason is stored in the body, so it must be copied out before the body is deleted.
    why = body->lastFileStatus.Message();
    patient.DeleteChildbyRef(body);
    return nullptr;
  }
  open.SetSelected(&patient, body);
  return body;
}

bool OpenSoftBody(TOpenPatients& open, TFileQuestions& ask)
{
  if (!open.CurrentPatient) return false;
  // A reference, so the assignments below change the remembered folder itself.
  std::string& folder = open.OpenFolders.meshes;
  if (folder.empty()) folder = ImagePath;
  const std::string file = ask.OpenFile("Open Soft Body", folder, "", SoftBodyOpenFilter);
  if (file.empty()) return false;
  // Remembered before the load, so the next dialog starts here even when this file fails: choosing
  // "/data/a.tet" keeps "/data".
  folder = fs::path(file).parent_path().string();
  std::string why;
  const TSoftBody* body = AddSoftBodyFromFile(open, *open.CurrentPatient, file, why);
  if (!body) {
    ask.Message("Could not load the soft body.", why, true);
    return false;
  }
  MainServices().PostToConsole(Format("Loaded Soft Body from file \"%s\". Vertices:  %d, Tetras: %d.",
                                      {file, int32_t(body->vertices.size()), int32_t(body->tetras.size())}),
                               0, -1);
  return true;
}

bool FreezeSoftBodyTransform(TSoftBody& body, TFileQuestions& ask)
{
  // The snapshot has to hold the state before the change. When the freeze is refused it is dropped
  // again, so that the undo list gets no entry for something that did not happen.
  body.SnapshotForUndo({uatMeshAll}, "Freeze Transform");
  try {
    body.FreezeTransform();
  } catch (const ESoftBodyError& e) {
    body.DropNewestUndo();
    ask.Message(e.what(), "", true);
    return false;
  }
  return true;
}

TStatus StepSoftBodies(TOpenPatients& open, bool& stepped)
{
  stepped = false;
  TQXPatient* patient = open.CurrentPatient;
  // No patient, or a hidden one, is a success with stepped false: a default TStatus counts as no
  // failure.
  if (!patient || !patient->Visible) return {};
  for (int32_t i = 0; i < patient->ChildCount(); ++i) {
    auto* body = dynamic_cast<TSoftBody*>(patient->Child(i));
    if (!body) continue;
    // Bodies before the failing one keep their step. With bodies A and B, where A steps and B
    // fails, the failure is returned while stepped is already true.
    if (TStatus step = body->ImplicitSolveTetraFEM(); !step) return step;
    stepped = true;
  }
  return {};
}

namespace {

// Why the first body of the patient that cannot be simulated cannot be.
TStatus SoftBodiesCanRun(TQXPatient& patient)
{
  for (int32_t i = 0; i < patient.ChildCount(); ++i) {
    auto* body = dynamic_cast<TSoftBody*>(patient.Child(i));
    // Bodies without tetras do not hinder Run, and those already prepared are not prepared again
    // when Run is pressed a second time. The first failure ends the loop, so later bodies stay
    // unprepared.
    if (!body || body->tetras.empty() || body->isReadyForFEM) continue;
    if (TStatus prepared = body->PrepareImplicitSolveTetraFEM(); !prepared) return prepared;
  }
  return {};
}

}  // namespace

void RegisterSoftBodyCommands(TCommandRegistry& commands, TCommandContext& window, bool& running)
{
  // Copied into the handlers, but it holds window by reference, as they do, so window must outlive
  // the registered commands.
  const auto refresh = [&window] {
    window.UpdateActionsAndMenus();
    window.UpdateIconArea();
    window.DrawDisplay();
  };
  commands.Register(ActionId::ActionSoftBodyOpen, [&window, refresh] {
    // QWidget::repaint paints at once instead of waiting for the event loop, so the window is up
    // to date before the file dialog is asked for.
    window.DialogParent()->repaint();
    if (!OpenSoftBody(window.OpenPatients(), window.FileQuestions())) return;
    window.Show3DDisplay();
    refresh();
  });
  commands.Register(ActionId::ActionSoftBdCreate, [&window, refresh] {
    TOpenPatients& open = window.OpenPatients();
    if (!open.CurrentPatient) return;
    auto* body = open.CurrentPatient->AddChild(&NewRecord<TSoftBody>);
    const tagRGBTRIPLE c = NextCreationColor();
    window.Pages().TabCreate->SetCreateColor(QColor(c.rgbtRed, c.rgbtGreen, c.rgbtBlue));
    open.SetSelected(open.CurrentPatient, body);
    refresh();
  });
  commands.Register(ActionId::ActionSoftBdReset, [&window] {
    if (auto* body = dynamic_cast<TSoftBody*>(SelectedRecord(window))) {
      body->SnapshotForUndo({uatMeshAll}, "Reset");
      body->ResetShape();
      window.UpdateActionsAndMenus();
    }
    // Any selected record causes a redraw, not just a soft body.
    if (SelectedRecord(window)) window.DrawDisplay();
  });
  commands.Register(ActionId::ActionSoftBodyRun, [&window, &running] {
    TQXPatient* patient = window.OpenPatients().CurrentPatient;
    // Without a current patient the check passes and the flag is still set; StepSoftBodies then
    // finds nothing to step.
    if (const TStatus can = patient ? SoftBodiesCanRun(*patient) : TStatus(); !can) {
      window.FileQuestions().Message(can.Message(), "", true);
      return;
    }
    running = true;
    window.UpdateActionsAndMenus();
  });
  commands.Register(ActionId::ActionSoftBodyStop, [&window, &running] {
    running = false;
    window.UpdateActionsAndMenus();
  });
  TCreatePage& create = *window.Pages().TabCreate;
  // With setDefaultAction a button takes its text, icon and enabled state from the action, so
  // updating the actions updates these buttons too.
  create.CreateSoftBdBut->setDefaultAction(&commands.Action(ActionId::ActionSoftBdCreate));
  create.OpenSoftBdBut->setDefaultAction(&commands.Action(ActionId::ActionSoftBodyOpen));
  TSoftBodyPage& page = *window.Pages().TabSoftBd;
  page.SoftBdResetBut->setDefaultAction(&commands.Action(ActionId::ActionSoftBdReset));
  page.SoftBdRunBut->setDefaultAction(&commands.Action(ActionId::ActionSoftBodyRun));
  page.SoftBdStopBut->setDefaultAction(&commands.Action(ActionId::ActionSoftBodyStop));
}
