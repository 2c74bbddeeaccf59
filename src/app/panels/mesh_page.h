#pragma once

#include <array>
#include <functional>

#include "app/panels/property_page.h"

class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QSlider;
class QToolButton;
class TMeshSurface;
class TMeshDynamicsGroup;

// The display switches of a mesh, shared by the page and scripts. Each redraws (through
// redraw) only when the mesh is visible.
// fillMode 1 "Fill", 2 "Wireframe", 3 "Fill && Wireframe", 4 "Vertices", 5 "None"; any
// other value gives 1.
void MeshFillMode(TMeshSurface& aMesh, int32_t aMode, const std::function<void()>& redraw);
// shadingMode 0 "Smooth (vertex)", 1 "Faceted (face)", 2 "No Shading"; any other value 0.
void MeshShadeMode(TMeshSurface& aMesh, int32_t aMode, const std::function<void()>& redraw);
// Opacity 0.5 when flag, else 1.
void MeshTransparency(TMeshSurface& aMesh, bool flag, const std::function<void()>& redraw);
void MeshNormalsShow(TMeshSurface& aMesh, bool flag, const std::function<void()>& redraw);
void MeshIsolinesShow(TMeshSurface& aMesh, bool flag, const std::function<void()>& redraw);
void MeshVertexColsShow(TMeshSurface& aMesh, bool flag, const std::function<void()>& redraw);

// The "Mesh" page: the rendering switches (fill mode, shading, transparency, normals,
// isolines, ambient occlusion, vertex colours, texture), shininess, the transparency of
// the selection colours, the vertex selection commands, the active selection group, the
// texture and its mapping, the buttons dropping the main window's mesh menus, and the
// drop simulation's group.
class TMeshPage : public TPropertyPage {
  Q_OBJECT
public:
  TMeshPage(TOpenPatients& state, TPropertyPageLinks& links, const bool& pageUpdating,
            QWidget* parent);

  QString Caption() const override;
  bool Shows(const TRadChild& record) const override;
  void Fill(TRadChild& record) override;

  QLineEdit* RadAuxMeshNameEd;
  QToolButton* RadAuxMeshColorP;
  // "V's: n  Tri's: n" and "mm: x x y x z".
  QLabel* RadAuxMeshTriLbl;
  QLabel* RadAuxMeshSizeLbl;
  // Shows the fill mode (its caption) and drops the fill-mode menu.
  QToolButton* MeshRenderBut;
  QMenu* PopupMenuMeshRender;
  QToolButton* MeshRenderShadeBut;
  QMenu* PopupMenuMeshShade;
  QToolButton* MeshRenderTransBut;
  QToolButton* MeshRenderNormalsBut;
  QToolButton* MeshRenderIsolinesBut;
  // The right-click menu of MeshRenderIsolinesBut: "Colour..." of the isolines.
  QMenu* PopupMenuMeshIsolinesRender;
  QAction* MeshIsolinesRenderColor;
  QToolButton* MeshRenderAmbOccBut;
  QMenu* PopupMenuMeshAmbient;
  QAction* PopMenuMeshAOToggle;
  QAction* PopMenuMeshAODoubleSide;
  QToolButton* ShowHideMeshVColsBut;
  QToolButton* ShowHideMeshTexBut;
  QSlider* RadMeshSpecularTB;
  QSlider* RadMeshSelTransparencyTB;
  QToolButton* RadMeshVertexSelectionBut;
  QMenu* PopupMenuMeshVSelect;
  // "Vertex Attributes": drops the main window's menu "PopupMenuMeshIsolines".
  QToolButton* MeshIsolinesBut;
  // "Triangle Selection" and "Mesh Operations": each drops its menu of the main window.
  QToolButton* RadMeshSelectionBut;
  QToolButton* MeshBoolBut;
  // The selection group the selection commands and tools act on (ActiveSelection), each
  // item with the group's triangles and area.
  QComboBox* RadMeshActiveSelCB;
  // "Texture: w x h", the mapping button with its menu, "Remove Texture" and the menu's
  // "Map Texture to Vertex Colours" (their commands: objects/mesh_texture_commands.cpp).
  QLabel* TextureGB;
  QToolButton* MeshTexMappingBut;
  QMenu* PopupMenuMeshTexMap;
  QToolButton* MeshTextureDelete;
  QAction* MeshTexConvertVertexCol;
  // "Crop", "Repair", "Normals" and "Modify Vertices": each drops its menu of the main
  // window.
  QToolButton* MeshCropClippedBut;
  QToolButton* MeshManifoldBut;
  QToolButton* MeshNormalsBut;
  QToolButton* RadMeshVertBut;
  QToolButton* ToolButtonMeshHoles = nullptr;
  QToolButton* MeshICPAlignBut = nullptr;
  // "Dynamics": the drop simulation (its commands: objects/mesh_dynamics_commands.cpp).
  TMeshDynamicsGroup* MeshDynamicsP;

  // Puts the main window's commands of the ambient occlusion menu in their places:
  // "Recalculate" after "On / Off", the two conversions at the end.
  void PlaceAmbientCommands(QAction* recalculate, QAction* toTexture, QAction* toVertexColours);
  // Puts the main window's texture commands into the mapping menu: "Texture Transparency"
  // first, the mappings UV, Cube, Sphere and MatCap/Reflection, "Texture Properties...".
  void PlaceTextureCommands(QAction* transparency, const std::array<QAction*, 4>& mappings,
                            QAction* properties);
  // Puts the main window's "Holes..." on its check button after the editing menus.
  void PlaceHolesCommand(QAction* holes);
  // Puts the main window's "Mesh Registration..." on its button, in a row under "Holes...".
  void PlaceRegistrationCommand(QAction* align);
  // The main window's "Repair Mesh": it carries the non-manifold mark while the shown mesh
  // is non-manifold, as the page's "Repair" button does.
  void ShowManifoldStateOn(QAction* repair) { repairAction_ = repair; }

private:
  TMeshSurface* EditedMesh() const;
  QHBoxLayout* editing_ = nullptr;  // the row of the editing menus' buttons
  void Redraw() const;
  // Runs change on the edited mesh (nothing while the page is filled).
  void OnMesh(const std::function<void(TMeshSurface&)>& change);
  QToolButton* Switch(const char* name, const QString& caption);
  void MeshIsolinesRenderColorClick();
  void FillSelectionGroups(const TMeshSurface& mesh);
  void ShowFillMode(const TMeshSurface& mesh);
  QAction* ambientSeparator_;
  QAction* repairAction_ = nullptr;
  std::array<QAction*, 4> mappings_{};
};
