#pragma once

#include <QGroupBox>
#include <array>
#include <functional>

class QAction;
class QMenu;
class QToolButton;

// The "Dynamics" group of the mesh page: Start (the drop simulation's action), the mode
// and gravity menu, the "View" switch of contacts, normals and centre of gravity, and the
// movement constraints. Mode, axis, view and constraints are the drop settings of the mesh
// unit (DynamicsMode, DynamicsPlane, DynamicsViewOn, DynamicsLockTranslation,
// DynamicsLockRotation); the menus show them when they open.
class TMeshDynamicsGroup : public QGroupBox {
  Q_OBJECT
public:
  explicit TMeshDynamicsGroup(QWidget* parent);

  QToolButton* MeshDynStartBut;
  QToolButton* MeshDynModeBut;
  QMenu* PopupDynamicsMode;
  QAction* PopMenuDynamicsRefMesh;
  QAction* PopMenuDynamicsGroundPlane;
  std::array<QAction*, 3> PopMenuDynamicsGroundPlaneAxis{};  // X, Y, Z
  QToolButton* MeshDynViewBut;
  QToolButton* MeshDynConstraintsBut;
  QMenu* PopupDynConstraints;
  QAction* MenuDynConstraintsClear;
  std::array<QAction*, 3> MenuDynConstraintsT{};  // translation X, Y, Z
  std::array<QAction*, 3> MenuDynConstraintsRot{};  // rotation X, Y, Z

  // Asked before a mode item acts: false ignores it (no mesh selected, the page filling).
  std::function<bool()> canChangeMode;
  // After an item changed the mode.
  std::function<void()> modeChanged;
  // After the View switch changed.
  std::function<void()> viewChanged;
  // Drops a menu under its button, unless one of the window's button menus closed less
  // than 500 ms ago.
  std::function<void(QToolButton& button, QMenu& menu)> showMenu;

  // Copies the settings into the switch and the mode button.
  void Refresh();

private:
  void ModeItemClicked(int tag);
  void ConstraintClicked();
};
