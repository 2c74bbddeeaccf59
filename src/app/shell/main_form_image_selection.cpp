// The pixel selection of the selected image: the "Image Selection" menu (select all,
// deselect, invert, the selection as a new image, a reference image as the selection) and
// the size of the paintbrush that paints it, both dropped from buttons of the image page.

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <array>

#include "app/commands/image_selection_commands.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/display2d/tools/tools_2d.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "framework/widgets/control_helpers.h"

namespace {

// The paintbrush radii offered, in image pixels, by the items' Tags.
constexpr std::array<int32_t, 6> ImageBrushRadii{1, 5, 10, 20, 50, 100};

QMenu* NamedMenu(QWidget* owner, const char* name, const QString& title)
{
  auto* menu = new QMenu(owner);
  menu->setObjectName(QLatin1String(name));
  menu->addSection(title);
  return menu;
}

}  // namespace

void TMainForm::InstallImageSelectionCommands()
{
  PopupMenuImageSelect = NamedMenu(this, "PopupMenuImageSelect", QStringLiteral("Image Selection"));
  struct TSelectionItem {
    const char* name;
    const char* caption;
    TImageSelectionChange change;
  };
  static constexpr TSelectionItem items[] = {
      {"PopImageSelectAll", "Select All", TImageSelectionChange::SelectAll},
      {"PopImageDeselect", "Deselect", TImageSelectionChange::Deselect},
      {"PopImageSelectInvert", "Invert Selection", TImageSelectionChange::Invert}};
  for (const TSelectionItem& item : items) {
    QAction* action = PopupMenuImageSelect->addAction(QString::fromLatin1(item.caption));
    action->setObjectName(QLatin1String(item.name));
    OnAction(action,
             [this, change = item.change] { ChangeImageSelection(CommandContext(), change); });
  }
  PopupMenuImageSelect->addSeparator();
  PopupMenuImageSelect->addAction(Action(ActionId::ActionImageSelectionToImage));
  PopupMenuImageSelect->addAction(Action(ActionId::ActionImageImageToSelection));

  PopupMenuImBrushSize = NamedMenu(this, "PopupMenuImBrushSize", QStringLiteral("Paintbrush Size"));
  auto* sizes = new QActionGroup(PopupMenuImBrushSize);
  const int32_t current = Tools2D().Tools().BrushSize;
  for (size_t i = 0; i < ImageBrushRadii.size(); ++i) {
    const int32_t radius = ImageBrushRadii[i];
    QAction* item = PopupMenuImBrushSize->addAction(QString::number(radius));
    item->setObjectName(QStringLiteral("PopImBrushSize%1").arg(i));
    SetTag(item, int(i));
    item->setCheckable(true);
    item->setChecked(radius == current);
    sizes->addAction(item);
    OnAction(item, [this, radius] {
      Tools2D().Tools().BrushSize = radius;
      // Choosing a size takes up the paintbrush.
      QAction* brush = Action(ActionId::ActionLabelBrush);
      if (brush->isEnabled() && Tag(brush) != Current2DTool) brush->trigger();
    });
  }
}
