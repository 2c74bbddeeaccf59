// The mesh paintbrush's size menu: a number of triangles, a share of the mesh's triangles
// or an area typed with "Set Size...". Choosing a size takes up the paintbrush.

#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <cmath>

#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "mesh/model/mesh_settings.h"

namespace {

// Triangles when positive, else thousandths of the mesh's triangles, by the items' Tags.
constexpr std::array<int32_t, 11> BrushSizeTable{1,   10,  100, 1000, 10000, -5,
                                                 -10, -20, -50, -100, -150};

QString AreaCaption()
{
  return QString::fromStdString(Format("Size (mm²): %.1f", {MeshBrushAreaSize}));
}

}  // namespace

void TMainForm::InstallMeshBrushSizeMenu()
{
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenuBrushSize"));
  auto* sizes = new QActionGroup(menu);
  auto addSize = [this, menu, sizes](const QString& caption, const char* name, int32_t tag) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    SetTag(item, tag);
    item->setCheckable(true);
    sizes->addAction(item);
    return item;
  };
  menu->addSection(QStringLiteral("Triangles"))
      ->setObjectName(QStringLiteral("MenuItemBrushSizeTrisLbl"));
  for (int32_t tag = 0; tag < 5; ++tag) {
    const std::string name = "MenuItemBrushSize" + std::to_string(tag);
    addSize(QString::number(BrushSizeTable[size_t(tag)]), name.c_str(), tag);
  }
  menu->addSection(QStringLiteral("Percent"))
      ->setObjectName(QStringLiteral("MenuItemBrushSizePercentLbl"));
  for (int32_t tag = 5; tag < int32_t(BrushSizeTable.size()); ++tag) {
    const std::string name = "MenuItemBrushSize" + std::to_string(tag);
    const std::string share = FormatFloat("0.#", -BrushSizeTable[size_t(tag)] / 10.0) + "%";
    addSize(QString::fromStdString(share), name.c_str(), tag);
  }
  for (QAction* item : sizes->actions()) {
    item->setChecked(Tag(item) == 0);
    const int32_t size = BrushSizeTable[size_t(Tag(item))];
    OnAction(item, [this, size] {
      MeshBrushSize = size;
      MeshBrushByArea = false;
      TakeUpPaintbrush();
    });
  }
  menu->addSeparator();
  QAction* area = addSize(AreaCaption(), "MenuItemBrushSizeAreaSize", 0);
  OnAction(area, [this] {
    MeshBrushByArea = true;
    TakeUpPaintbrush();
  });
  QAction* setArea = menu->addAction(QStringLiteral("Set Size..."));
  setArea->setObjectName(QStringLiteral("MenuItemBrushSizeAreaSet"));
  OnAction(setArea, [this, area] {
    bool ok = false;
    const QString text = QInputDialog::getText(
        this, QStringLiteral("Brush Size"), QStringLiteral("Enter the brush size in mm²:"),
        QLineEdit::Normal, QString::fromStdString(Format("%.1f", {MeshBrushAreaSize})), &ok);
    if (!ok) return;
    double value = 0;
    if (!TryStrToFloat(text.trimmed().toStdString(), value, DefaultLocaleFormatSettings()) ||
        !std::isfinite(value) || value <= 0) {
      ShowTaskMessage(this, QStringLiteral("\"%1\" is not a brush size.").arg(text),
                      QStringLiteral("Type an area above 0 in mm², such as 100."), tdiError,
                      tcbClose, tcbClose);
      return;
    }
    MeshBrushAreaSize = value;
    area->setText(AreaCaption());
    area->trigger();
  });
  // Reached from the 3D page's Paintbrush button: a click takes up the brush, its arrow
  // drops the sizes.
  auto* bar = findChild<QToolBar*>(QStringLiteral("ToolBar3DPage"));
  auto* brush = new QToolButton(bar);
  brush->setObjectName(QStringLiteral("ToolButton3DPaintbrush"));
  brush->setDefaultAction(Action(ActionId::ActionLabelBrush));
  brush->setPopupMode(QToolButton::MenuButtonPopup);
  brush->setMenu(menu);
  bar->addWidget(brush);
}

void TMainForm::TakeUpPaintbrush()
{
  QAction* brush = Action(ActionId::ActionLabelBrush);
  if (brush->isEnabled() && Tag(brush) != Current2DTool) brush->trigger();
}
