#pragma once

#include <QColor>
#include <QWidget>

#include "app/panels/property_page.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

// The "Create" page of the side panel: the "Mesh..." button shows the sheet of new
// meshes, with the name and colour the next mesh takes and "Create Shape", which drops
// the main window's PopupMenuCreateShapes under it.
class TCreatePage : public QWidget {
  Q_OBJECT
public:
  TCreatePage(const TPropertyPageLinks& links, QWidget* parent);

  // The colour the next new mesh takes; the colour dialog changes it.
  QColor CreateColor() const { return colour_; }
  void SetCreateColor(const QColor& colour);

  QPushButton* RadAuxCreateMeshBut;
  QTabWidget* CreateChildPgCtrl;
  QWidget* CreateMeshTS;
  QLineEdit* MeshCreateNameEd;
  QPushButton* MeshCreateColorPanel;
  QPushButton* CreateMeshShapesBut;

private:
  void CreateColorPanelClick();
  const TPropertyPageLinks& links_;
  QColor colour_;
};
