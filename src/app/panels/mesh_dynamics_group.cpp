/*
 * Builds the row of buttons and the two menus through which the user edits the drop settings,
 * which live outside this widget. Each menu takes its check marks from those settings as it opens,
 * and a click writes the settings back. Refresh does the same copying for the View switch and the
 * caption of the mode button. The outside world is reached through the function members, which are
 * still empty during construction and are tested before each call.
 */
#include "app/panels/mesh_dynamics_group.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

#include "mesh/model/mesh_settings.h"

namespace {

QToolButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(caption);
  button->setToolTip(hint);
  return button;
}

// The menu owns the new item. Only a plain command such as "Clear All" passes false, having no
// state to mark.
QAction* Item(QMenu* menu, const char* name, const QString& caption, bool checkable = true)
{
  QAction* item = menu->addAction(caption);
  item->setObjectName(QString::fromLatin1(name));
  item->setCheckable(checkable);
  return item;
}

}  // namespace

TMeshDynamicsGroup::TMeshDynamicsGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("Dynamics"), parent)
{
  setObjectName(QStringLiteral("MeshDynamicsP"));
  auto* row = new QHBoxLayout(this);
  MeshDynStartBut =
      Button(this, "MeshDynStartBut", QStringLiteral("Start"), QStringLiteral("Start / Stop"));
  MeshDynModeBut =
      Button(this, "MeshDynModeBut", QStringLiteral("Mode"), QStringLiteral("Dynamics Mode"));
  MeshDynViewBut = Button(this, "MeshDynViewBut", QStringLiteral("View"),
                          QStringLiteral("View Contacts, Normals and CG"));
  MeshDynViewBut->setCheckable(true);
  MeshDynConstraintsBut = Button(this, "MeshDynConstraintsBut", QStringLiteral("Constraints"),
                                 QStringLiteral("Constraints"));
  for (QToolButton* button :
       {MeshDynStartBut, MeshDynModeBut, MeshDynViewBut, MeshDynConstraintsBut})
    row->addWidget(button);

  PopupDynamicsMode = new QMenu(this);
  PopupDynamicsMode->setObjectName(QStringLiteral("PopupDynamicsMode"));
  PopupDynamicsMode->addSection(QStringLiteral("Dynamics Mode"));
  PopMenuDynamicsRefMesh =
      Item(PopupDynamicsMode, "PopMenuDynamicsRefMesh", QStringLiteral("Reference Mesh"));
  PopMenuDynamicsGroundPlane =
      Item(PopupDynamicsMode, "PopMenuDynamicsGroundPlane", QStringLiteral("Ground Plane"));
  // Each QActionGroup is exclusive by itself, so checking an axis clears the other axes but leaves
  // the mode marks alone.
  auto* modes = new QActionGroup(this);
  modes->addAction(PopMenuDynamicsRefMesh);
  modes->addAction(PopMenuDynamicsGroundPlane);
  PopupDynamicsMode->addSection(QStringLiteral("Gravity Direction"));
  auto* axes = new QActionGroup(this);
  const std::array<const char*, 3> axisNames{
      "PopMenuDynamicsGroundPlaneX", "PopMenuDynamicsGroundPlaneY", "PopMenuDynamicsGroundPlaneZ"};
  // Counting down lists Z, Y, X in the menu, while the array stays indexed X = 0, Y = 1, Z = 2.
  for (int axis = 2; axis >= 0; --axis) {
    QAction* item = Item(PopupDynamicsMode, axisNames[size_t(axis)], QString(QChar('X' + axis)));
    axes->addAction(item);
    PopMenuDynamicsGroundPlaneAxis[size_t(axis)] = item;
    // Tags 0 and 1 are taken by the modes, so Z, Y and X send 2, 3 and 4; ModeItemClicked turns
    // them back with 4 - tag.
    connect(item, &QAction::triggered, this, [this, axis] { ModeItemClicked(4 - axis); });
  }
  connect(PopMenuDynamicsRefMesh, &QAction::triggered, this, [this] { ModeItemClicked(0); });
  connect(PopMenuDynamicsGroundPlane, &QAction::triggered, this, [this] { ModeItemClicked(1); });
  // setChecked emits toggled but not triggered, so setting the marks here does not run the click
  // handlers. DynamicsPlane indexes the array and must be 0 to 2.
  connect(PopupDynamicsMode, &QMenu::aboutToShow, this, [this] {
    PopMenuDynamicsRefMesh->setChecked(DynamicsMode == 0);
    PopMenuDynamicsGroundPlane->setChecked(DynamicsMode != 0);
    PopMenuDynamicsGroundPlaneAxis[size_t(DynamicsPlane)]->setChecked(true);
  });
  connect(MeshDynModeBut, &QToolButton::clicked, this, [this] {
    if (showMenu) showMenu(*MeshDynModeBut, *PopupDynamicsMode);
  });

  PopupDynConstraints = new QMenu(this);
  PopupDynConstraints->setObjectName(QStringLiteral("PopupDynConstraints"));
  PopupDynConstraints->addSection(QStringLiteral("Movement Constraints"));
  MenuDynConstraintsClear =
      Item(PopupDynConstraints, "MenuDynConstraintsClear", QStringLiteral("Clear All"), false);
  PopupDynConstraints->addSeparator();
  const std::array<const char*, 3> axisLetters{"X", "Y", "Z"};
  for (size_t a = 0; a < 3; ++a) {
    MenuDynConstraintsT[a] =
        Item(PopupDynConstraints, (std::string("MenuDynConstraintsT") + axisLetters[a]).c_str(),
             QStringLiteral("Translation %1 axis").arg(QLatin1String(axisLetters[a])));
    connect(MenuDynConstraintsT[a], &QAction::triggered, this,
            &TMeshDynamicsGroup::ConstraintClicked);
  }
  PopupDynConstraints->addSeparator();
  for (size_t a = 0; a < 3; ++a) {
    MenuDynConstraintsRot[a] =
        Item(PopupDynConstraints, (std::string("MenuDynConstraintsRot") + axisLetters[a]).c_str(),
             QStringLiteral("Rotation %1 axis").arg(QLatin1String(axisLetters[a])));
    connect(MenuDynConstraintsRot[a], &QAction::triggered, this,
            &TMeshDynamicsGroup::ConstraintClicked);
  }
  // Only the flags are cleared; the marks follow when the menu next opens.
  connect(MenuDynConstraintsClear, &QAction::triggered, this, [] {
    DynamicsLockTranslation = {false, false, false};
    DynamicsLockRotation = {false, false, false};
  });
  connect(PopupDynConstraints, &QMenu::aboutToShow, this, [this] {
    for (size_t a = 0; a < 3; ++a) {
      MenuDynConstraintsT[a]->setChecked(DynamicsLockTranslation[a]);
      MenuDynConstraintsRot[a]->setChecked(DynamicsLockRotation[a]);
    }
  });
  connect(MeshDynConstraintsBut, &QToolButton::clicked, this, [this] {
    if (showMenu) showMenu(*MeshDynConstraintsBut, *PopupDynConstraints);
  });
  // toggled fires on a click and on setChecked alike, which is why Refresh blocks it.
  connect(MeshDynViewBut, &QToolButton::toggled, this, [this](bool down) {
    DynamicsViewOn = down;
    if (viewChanged) viewChanged();
  });
  Refresh();
}

void TMeshDynamicsGroup::Refresh()
{
  // Without the blocker a changed DynamicsViewOn would come back through toggled and call
  // viewChanged, though the user touched nothing.
  const QSignalBlocker block(MeshDynViewBut);
  MeshDynViewBut->setChecked(DynamicsViewOn);
  MeshDynModeBut->setText(DynamicsMode == 0 ? QStringLiteral("Mode: Reference")
                                            : QStringLiteral("Mode: Plane"));
}

// Tag 0 is the reference mesh, 1 the ground plane, 2 to 4 an axis, which also selects the ground
// plane. Tag 3, for example, gives mode 1 and plane 1 (Y).
void TMeshDynamicsGroup::ModeItemClicked(int tag)
{
  // The menu has already moved its check mark by now; after a refusal the next opening restores it
  // from the settings.
  if (canChangeMode && !canChangeMode()) return;
  const uint8_t mode = DynamicsMode;
  DynamicsMode = tag == 0 ? 0 : 1;
  // A running plane drop follows a new axis at its next step.
  if (tag >= 2) DynamicsPlane = 4 - tag;
  Refresh();
  // Going from one axis to another within plane mode stores the new axis without calling
  // modeChanged.
  if (modeChanged && mode != DynamicsMode) modeChanged();
}

// The clicked item's check mark is already inverted by the menu: all six marks become the flags.
void TMeshDynamicsGroup::ConstraintClicked()
{
  // The five items not clicked write back the values they were given when the menu opened, so the
  // handler needn't know which one was clicked.
  for (size_t a = 0; a < 3; ++a) {
    DynamicsLockTranslation[a] = MenuDynConstraintsT[a]->isChecked();
    DynamicsLockRotation[a] = MenuDynConstraintsRot[a]->isChecked();
  }
}
