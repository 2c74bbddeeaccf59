#include "app/display3d/mesh_brush_commands.h"

#include <QAction>
#include <QInputDialog>
#include <array>
#include <cmath>

#include "app/commands/command_host.h"
#include "app/display3d/view3d.h"
#include "document/elements/value_text.h"
#include "framework/text/format_settings.h"
#include "mesh/model/mesh_settings.h"

namespace {

// Triangles when positive, else thousandths of the mesh's triangles, in the order of the
// size actions.
constexpr std::array<int32_t, MeshBrushSizeCount> BrushSizeTable{1,   10,  100, 1000, 10000, -5,
                                                                 -10, -20, -50, -100, -150};

// A size's caption: its triangles, or its share in percent in the user's number format.
QString SizeCaption(int32_t size)
{
  if (size > 0) return QString::number(size);
  return QString::fromStdString(FormatFloat("0.#", -size / 10.0, ValueFormatSettings)) +
         QLatin1Char('%');
}

// Areas are shown and typed in the user's number format.
QString AreaCaption()
{
  return QString::fromStdString(
      Format("Size (mm²): %.1f", {MeshBrushAreaSize}, ValueFormatSettings));
}

// Makes the paintbrush the current tool when it can be and is not yet.
void TakeUpPaintbrush(TCommandRegistry& commands, TView3D& view)
{
  QAction& brush = commands.Action(ActionId::ActionLabelBrush);
  if (brush.isEnabled() &&
      ActionEntry(ActionId::ActionLabelBrush).tag != view.Links().tools.CurrentTool())
    brush.trigger();
}

// "Set Size...": the typed area becomes the brush's, which then works by area; a text that
// is no number, or no area above 0, changes nothing.
void AskBrushArea(TCommandContext& window, QAction& area)
{
  bool ok = false;
  const QString text = QInputDialog::getText(
      window.DialogParent(), QStringLiteral("Brush Size"),
      QStringLiteral("Enter the brush size in mm²:"), QLineEdit::Normal,
      QString::fromStdString(Format("%.1f", {MeshBrushAreaSize}, ValueFormatSettings)), &ok);
  if (!ok) return;
  double value = 0;
  if (!TryStrToFloat(text.trimmed().toStdString(), value, ValueFormatSettings) ||
      !std::isfinite(value) || value <= 0)
    return;
  MeshBrushAreaSize = value;
  area.setText(AreaCaption());
  area.trigger();
}

}  // namespace

void RegisterMeshBrushCommands(TCommandRegistry& commands, TCommandContext& window, TView3D& view)
{
  for (int32_t index = 0; index < MeshBrushSizeCount; ++index) {
    const int32_t size = BrushSizeTable[size_t(index)];
    commands.Action(ActionAfter(ActionId::MenuItemBrushSize0, index)).setText(SizeCaption(size));
    commands.Register(ActionAfter(ActionId::MenuItemBrushSize0, index), [&commands, &view, size] {
      MeshBrushSize = size;
      MeshBrushByArea = false;
      TakeUpPaintbrush(commands, view);
    });
  }
  QAction& area = commands.Action(ActionId::MenuItemBrushSizeAreaSize);
  area.setText(AreaCaption());
  commands.Register(ActionId::MenuItemBrushSizeAreaSize, [&commands, &view] {
    MeshBrushByArea = true;
    TakeUpPaintbrush(commands, view);
  });
  commands.Register(ActionId::MenuItemBrushSizeAreaSet,
                    [&window, &area] { AskBrushArea(window, area); });
  // "Smart Brush" and "Flat Brush": each switches its mode on, or back to the plain brush
  // when it is on already, and takes up the paintbrush.
  QAction& smart = commands.Action(ActionId::ActionToggleMeshSmartBrush);
  QAction& flat = commands.Action(ActionId::ActionToggleMeshFlatBrush);
  for (QAction* toggle : {&smart, &flat}) toggle->setCheckable(true);
  const auto toggle = [&commands, &view, &smart, &flat](int32_t mode) {
    return [&commands, &view, &smart, &flat, mode] {
      MeshBrushMode = MeshBrushMode == mode ? 0 : mode;
      smart.setChecked(MeshBrushMode == 1);
      flat.setChecked(MeshBrushMode == 2);
      TakeUpPaintbrush(commands, view);
    };
  };
  commands.Register(ActionId::ActionToggleMeshSmartBrush,
                    toggle(ActionEntry(ActionId::ActionToggleMeshSmartBrush).tag));
  commands.Register(ActionId::ActionToggleMeshFlatBrush,
                    toggle(ActionEntry(ActionId::ActionToggleMeshFlatBrush).tag));
}
