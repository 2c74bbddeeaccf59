/*
 * Connects the tool, flicker and ruler commands to the 2D display's tools and the main window. The
 * constructor registers a handler for each command; most of the work then happens in ChooseTool,
 * which settles the tool, applies its look to both views, moves the check mark and redraws. The
 * ruler commands work on two separate measurements: FlipRuler on the end points of the 3D ruler,
 * ScaleToRuler on the length kept by the 2D tools. The handlers capture this object, so it has to
 * live as long as the commands can run.
 */
#include "app/display2d/tools/tools2d_commands.h"

#include <QAction>
#include <QActionGroup>
#include <algorithm>
#include <cmath>

#include "app/commands/command_host.h"
#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/display2d/tools/flicker_control.h"
#include "app/display2d/tools/ruler_coords_dlg.h"
#include "app/display2d/tools/ruler_dialogs.h"
#include "app/display2d/tools/ruler_readouts.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"

TTools2DCommands::TTools2DCommands(TCommandRegistry& commands, TCommandContext& window,
                                   TTools2DWindow& toolsWindow, TDisplayToolHost& tools)
    : commands_(commands), window_(window), toolsWindow_(toolsWindow), tools_(tools)
{
  // A QActionGroup is exclusive by default, so checking one tool action unchecks the others;
  // ChooseTool relies on this when it moves the mark. The parent owns the group.
  auto* group = new QActionGroup(window.DialogParent());
  for (const TActionEntry& entry : ActionCatalogue()) {
    if (entry.groupIndex != ToolGroupIndex) continue;
    QAction* action = &commands.Action(entry.id);
    action->setCheckable(true);
    group->addAction(action);
    commands.Register(entry.id, [this, action] { ChooseTool(action); });
  }
  // The 3D ruler's first end is set by a right click, its second by a Ctrl+right click.
  commands.Action(ActionId::ActionRuler)
      .setStatusTip(QStringLiteral("click and Ctrl-click (in 3D)"));

  TFlickerLinks& flickerLinks = *this;
  flicker_ =
      std::make_unique<TFlickerControl>(window.OpenPatients(), flickerLinks, window.DialogParent());
  QAction& flicker = commands.Action(ActionId::ActionFlickerToggle);
  flicker.setCheckable(true);
  commands.Action(ActionId::ActionCheckerToggle).setCheckable(true);
  // The captured name is itself a reference, so the handler refers to the registry's action and
  // not to a local that ends with the constructor.
  commands.Register(ActionId::ActionFlickerToggle, [this, &flicker] {
    flicker_->ActionFlickerToggleExecute(toolsWindow_.DisplayTopLeft());
    // A click has already flipped the check of a checkable action; setting it from Running() makes
    // the mark show whether the flicker really runs.
    flicker.setChecked(flicker_->Running());
  });
  commands.Register(ActionId::ActionCheckerToggle,
                    [this] { flicker_->ActionCheckerToggleExecute(); });

  // Created here rather than on first use because FlipRuler updates it without testing for null.
  rulerCoords_ = std::make_unique<TRulerCoordsDlg>(window.DialogParent());
  rulerCoords_->UpdateRuler3D = [this] { toolsWindow_.Ruler3DEdited(); };
  commands.Register(ActionId::ActionFlipRuler, [this] { FlipRuler(); });
  commands.Register(ActionId::ActionRulerCoordinates, [this] {
    rulerCoords_->show();
    rulerCoords_->CenterInOwner();
  });
  commands.Register(ActionId::ActionObjectScaleToRuler, [this] { ScaleToRuler(); });
}

// Defined in this file because destroying the unique_ptr members needs the complete types of the
// flicker control and the dialogs.
TTools2DCommands::~TTools2DCommands() = default;

// Without a sender the choice is Orbit. The tool is settled in two steps, first by the
// repeated-choice rule and then by the window, whose answer is the one applied.
void TTools2DCommands::ChooseTool(QAction* sender)
{
  TToolSelection& selection = tools_.Tools().Selection;
  const uint8_t asked = selection.ToolFor(sender ? Tag(sender) : 0, sender != nullptr);
  // Leaving Area Select keeps its outline as the previous one and starts an empty one.
  if (asked != toolVolAreaSelect && !AreaOutline.empty()) {
    PreviousAreaOutline = std::move(AreaOutline);
    // A moved-from container has an unspecified content, so it is emptied explicitly.
    AreaOutline.clear();
  }
  const uint8_t tag = toolsWindow_.ToolChosen(asked);
  // With nothing selected the cast of a null pointer yields null, and the tool gets its look for
  // no mesh.
  const bool meshSelected = dynamic_cast<const TMeshSurface*>(SelectedRecord(window_)) != nullptr;
  const TToolLook look = tools_.SelectTool(tag, meshSelected);
  toolsWindow_.ShowToolIn3DView(look.cursor3D, look.help3D);
  // The Ruler turns the 3D ruler on, even when the user had hidden it.
  if (tag == toolRuler) toolsWindow_.ShowRuler3D();
  // The chosen action keeps its check; Orbit chosen in its place gets it.
  if (sender && Tag(sender) == tag) {
    sender->setChecked(true);
  } else {
    for (const TActionEntry& entry : ActionCatalogue())
      if (entry.groupIndex == ToolGroupIndex && entry.tag == tag) {
        commands_.Action(entry.id).setChecked(true);
        break;
      }
  }
  window_.UpdateRadAuxPages();
  window_.DrawDisplay();
}

// The constraint is kept even while another tool is active and shows when Translate is next
// chosen; only an active Translate needs its cursor changed now.
void TTools2DCommands::SetTranslateConstraint(int32_t tag)
{
  TToolSelection& selection = tools_.Tools().Selection;
  selection.TranslateConstraint = tag;
  if (selection.Tool2D == toolTranslate) tools_.SetDisplayCursor(selection.Cursor2D());
}

void TTools2DCommands::FlipRuler()
{
  // The first three numbers are one end and the next three the other: 1,2,3,4,5,6 becomes
  // 4,5,6,1,2,3. The swap comes before the calls below because they present the new order.
  std::swap_ranges(Ruler3DPoints.begin(), Ruler3DPoints.begin() + 3, Ruler3DPoints.begin() + 3);
  // The crossings' distances are measured from the first end, which moved.
  toolsWindow_.Ruler3DFlipped();
  window_.DrawDisplay();
  rulerCoords_->MyUpdate();
}

// Does nothing without a ruler length or a selected object. The stored length is in data units:
// 523 is shown to the user as 52.3 mm, and a wanted 50 scales the object by about 0.956 equally
// along its three axes.
void TTools2DCommands::ScaleToRuler()
{
  const double length = tools_.Tools().RulerLength;
  TRadChild* selected = SelectedRecord(window_);
  if (std::fabs(length) <= 1e-12 || !selected) return;
  // Made on first use and kept for later calls.
  if (!rulerScale_) rulerScale_ = std::make_unique<TRulerScaleDlg>(window_.DialogParent());
  double wanted = 0;
  if (!rulerScale_->Execute(length / DataUnitsPerMM, tools_.Tools().RulerCalibrationOffset, wanted))
    return;
  const double factor = RulerResizeFactor(length, wanted);
  // Confirming a distance of 0 ends here, before the object is scaled by 0.
  if (factor == 0) return;
  ScaleAnyChild(window_.OpenPatients(), selected, factor, factor, factor);
  window_.DrawDisplay();
}

void TTools2DCommands::ShowFlickerChecked(bool on)
{
  commands_.Action(ActionId::ActionFlickerToggle).setChecked(on);
}

void TTools2DCommands::ShowCheckerChecked(bool on)
{
  commands_.Action(ActionId::ActionCheckerToggle).setChecked(on);
}

void TTools2DCommands::UpdateActions()
{
  window_.UpdateActionsAndMenus();
}

void TTools2DCommands::DrawDisplay()
{
  window_.DrawDisplay();
}

// The caller owns the result and must keep it: dropping it would leave the registered handlers
// with a dangling pointer.
std::unique_ptr<TTools2DCommands> RegisterTools2DCommands(TCommandRegistry& commands,
                                                          TCommandContext& window,
                                                          TTools2DWindow& toolsWindow,
                                                          TDisplayToolHost& tools)
{
  return std::make_unique<TTools2DCommands>(commands, window, toolsWindow, tools);
}
