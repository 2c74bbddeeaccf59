/*
 * Builds the side panel's page for a mesh and carries values both ways between its controls and
 * the mesh. The constructor connects the controls to handlers that look up the edited mesh when
 * they run, change it and ask for a redraw; Fill copies the mesh's state back into the controls.
 * The active selection group, the selection transparency and the double-sided occlusion switch are
 * shared settings, not part of a mesh. Commands owned elsewhere are added after construction by
 * the Place methods, which rely on the menus, separator and row the constructor left for them.
 */
#include "app/panels/mesh_page.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <tuple>

#include "app/panels/mesh_dynamics_group.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/color_choice.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

// A hidden mesh is changed without a redraw, as the picture stays the same. An empty redraw
// function is accepted.
void RedrawIfVisible(const TMeshSurface& aMesh, const std::function<void()>& redraw)
{
  if (aMesh.visible() && redraw) redraw();
}

QMenu* TitledMenu(QWidget* parent, const char* name, const QString& title)
{
  auto* menu = new QMenu(parent);
  menu->setObjectName(QString::fromLatin1(name));
  menu->addSection(title);
  return menu;
}

// The fill modes of the menu's items, in item order.
constexpr std::array<int32_t, 5> FillModeOfItem{1, 3, 2, 4, 5};

// What the fill-mode button shows for fill modes 1 to 5, and the shading button for 0 to 2.
QString FillModeCaption(int32_t mode)
{
  // This list is ordered by mode number, not by menu position: mode 2 is "Wireframe", which is the
  // third item of the menu.
  static const char* const captions[] = {"Fill", "Wireframe", "Fill & Wireframe", "Vertices",
                                         "None"};
  // A mode outside 1 to 5 reads as "Fill", the same fallback that MeshFillMode stores.
  return QString::fromLatin1(captions[mode >= 1 && mode <= 5 ? mode - 1 : 0]);
}

// Shading modes count from 0, so the mode is the index itself; one outside 0 to 2 reads as the
// first caption.
QString ShadingModeCaption(int32_t mode)
{
  static const char* const captions[] = {"Smooth (vertex)", "Faceted (face)", "No Shading"};
  return QString::fromLatin1(captions[mode >= 0 && mode <= 2 ? mode : 0]);
}

}  // namespace

// A mode outside 1 to 5 is stored as 1, so the mesh never receives an unknown mode from here. The
// mode is set before the redraw, which has to show it.
void MeshFillMode(TMeshSurface& aMesh, int32_t aMode, const std::function<void()>& redraw)
{
  aMesh.SetFillMode(aMode >= 1 && aMode <= 5 ? aMode : 1);
  RedrawIfVisible(aMesh, redraw);
}

// A mode outside 0 to 2 is stored as 0, in step with ShadingModeCaption.
void MeshShadeMode(TMeshSurface& aMesh, int32_t aMode, const std::function<void()>& redraw)
{
  aMesh.SetShadingMode(aMode >= 0 && aMode <= 2 ? aMode : 0);
  RedrawIfVisible(aMesh, redraw);
}

void MeshTransparency(TMeshSurface& aMesh, bool flag, const std::function<void()>& redraw)
{
  aMesh.SetOpacity(flag ? 0.5 : 1.0);
  RedrawIfVisible(aMesh, redraw);
}

void MeshNormalsShow(TMeshSurface& aMesh, bool flag, const std::function<void()>& redraw)
{
  aMesh.showNormals = flag;
  RedrawIfVisible(aMesh, redraw);
}

void MeshIsolinesShow(TMeshSurface& aMesh, bool flag, const std::function<void()>& redraw)
{
  aMesh.showIsolines = flag;
  RedrawIfVisible(aMesh, redraw);
}

void MeshVertexColsShow(TMeshSurface& aMesh, bool flag, const std::function<void()>& redraw)
{
  aMesh.SetShowVertexColors(flag);
  RedrawIfVisible(aMesh, redraw);
}

// Widgets join the layout in the order they are to appear, top to bottom. No mesh is read here:
// the controls get a mesh's values from Fill.
TMeshPage::TMeshPage(TOpenPatients& state, TPropertyPageLinks& links, const bool& pageUpdating,
                     QWidget* parent)
    : TPropertyPage(state, links, pageUpdating, parent)
{
  setObjectName(QStringLiteral("TabMesh"));
  auto* layout = new QVBoxLayout(this);
  RadAuxMeshNameEd = NameEdit("RadAuxMeshNameEd");
  RadAuxMeshColorP = ColourPanel("RadAuxMeshColorP");
  QHBoxLayout* nameRow = NameAndColourRow(RadAuxMeshNameEd, RadAuxMeshColorP);
  nameRow->insertWidget(0, new QLabel(QStringLiteral("Name:"), this));
  layout->addLayout(nameRow);
  RadAuxMeshTriLbl = new QLabel(this);
  RadAuxMeshTriLbl->setObjectName(QStringLiteral("RadAuxMeshTriLbl"));
  RadAuxMeshSizeLbl = new QLabel(this);
  RadAuxMeshSizeLbl->setObjectName(QStringLiteral("RadAuxMeshSizeLbl"));
  layout->addWidget(RadAuxMeshTriLbl);
  layout->addWidget(RadAuxMeshSizeLbl);
  // The switches in rows of three, so that the page keeps the side panel narrow.
  auto* bar = new QGridLayout;
  layout->addLayout(bar);
  // Calling redraw() yields the function to hand on. Handlers copy this small factory, because
  // they outlive the constructor's local variables.
  const auto redraw = [this] { return [this] { Redraw(); }; };

  // Switch makes checkable buttons; one that only drops a menu has no state of its own and turns
  // that off.
  MeshRenderBut = Switch("MeshRenderBut", QStringLiteral("Fill"));
  MeshRenderBut->setCheckable(false);
  PopupMenuMeshRender = TitledMenu(this, "PopupMenuMeshRender", QStringLiteral("Mesh Rendering"));
  const QString fills[] = {QStringLiteral("Fill"), QStringLiteral("Fill && Wireframe"),
                           QStringLiteral("Wireframe"), QStringLiteral("Vertices"),
                           QStringLiteral("None")};
  // The tag is the item's position, which FillModeOfItem translates: item 1, "Fill && Wireframe",
  // sets mode 3. The doubled ampersand shows as a single one in a menu.
  for (int tag = 0; tag < 5; ++tag)
    connect(PopupMenuMeshRender->addAction(fills[tag]), &QAction::triggered, this,
            [this, tag, redraw] {
              OnMesh([&](TMeshSurface& mesh) {
                // OnMesh runs this inner function before it returns, so capturing by reference is
                // enough. The caption is renewed afterwards, from the mode the mesh then holds.
                MeshFillMode(mesh, FillModeOfItem[size_t(tag)], redraw());
                ShowFillMode(mesh);
              });
            });
  MeshRenderBut->setMenu(PopupMenuMeshRender);
  // InstantPopup opens the menu on the press, so the button needs no clicked handler.
  MeshRenderBut->setPopupMode(QToolButton::InstantPopup);

  MeshRenderShadeBut = Switch("MeshRenderShadeBut", QStringLiteral("Shading"));
  MeshRenderShadeBut->setCheckable(false);
  PopupMenuMeshShade = TitledMenu(this, "PopupMenuMeshShade", QStringLiteral("Mesh Shading"));
  const QString shades[] = {QStringLiteral("Smooth (vertex)"), QStringLiteral("Faceted (face)"),
                            QStringLiteral("No Shading")};
  // Here the item's position is the shading mode itself, so no table is needed.
  for (int tag = 0; tag < 3; ++tag)
    connect(PopupMenuMeshShade->addAction(shades[tag]), &QAction::triggered, this,
            [this, tag, redraw] {
              OnMesh([&](TMeshSurface& mesh) {
                MeshShadeMode(mesh, tag, redraw());
                ShowFillMode(mesh);
              });
            });
  MeshRenderShadeBut->setMenu(PopupMenuMeshShade);
  MeshRenderShadeBut->setPopupMode(QToolButton::InstantPopup);

  MeshRenderTransBut = Switch("MeshRenderTransBut", QStringLiteral("Transparent"));
  // toggled also fires when Fill changes the check mark, so this handler and its neighbours can
  // run without a click. Whether they then act depends on EditedMesh finding a mesh.
  connect(MeshRenderTransBut, &QToolButton::toggled, this, [this, redraw](bool on) {
    OnMesh([&](TMeshSurface& mesh) { MeshTransparency(mesh, on, redraw()); });
  });
  MeshRenderNormalsBut = Switch("MeshRenderNormalsBut", QStringLiteral("Normals"));
  connect(MeshRenderNormalsBut, &QToolButton::toggled, this, [this, redraw](bool on) {
    OnMesh([&](TMeshSurface& mesh) { MeshNormalsShow(mesh, on, redraw()); });
  });
  MeshRenderIsolinesBut = Switch("MeshRenderIsolinesBut", QStringLiteral("Isolines"));
  connect(MeshRenderIsolinesBut, &QToolButton::toggled, this, [this, redraw](bool on) {
    OnMesh([&](TMeshSurface& mesh) { MeshIsolinesShow(mesh, on, redraw()); });
  });
  PopupMenuMeshIsolinesRender =
      TitledMenu(this, "PopupMenuMeshIsolinesRender", QStringLiteral("Isolines Rendering"));
  MeshIsolinesRenderColor = PopupMenuMeshIsolinesRender->addAction(QStringLiteral("Colour..."));
  MeshIsolinesRenderColor->setObjectName(QStringLiteral("MeshIsolinesRenderColor"));
  connect(MeshIsolinesRenderColor, &QAction::triggered, this,
          [this] { MeshIsolinesRenderColorClick(); });
  // A left click toggles the isolines, a right click opens their menu. The signal is sent only
  // under this policy, and its position is relative to the button, hence mapToGlobal.
  MeshRenderIsolinesBut->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(MeshRenderIsolinesBut, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) {
            PopupMenuMeshIsolinesRender->popup(MeshRenderIsolinesBut->mapToGlobal(at));
          });

  MeshRenderAmbOccBut = Switch("MeshRenderAmbOccBut", QStringLiteral("Ambient Occlusion"));
  MeshRenderAmbOccBut->setCheckable(false);
  PopupMenuMeshAmbient =
      TitledMenu(this, "PopupMenuMeshAmbient", QStringLiteral("Ambient Occlusion"));
  PopMenuMeshAOToggle = PopupMenuMeshAmbient->addAction(QStringLiteral("On / Off"));
  PopMenuMeshAOToggle->setObjectName(QStringLiteral("PopMenuMeshAOToggle"));
  PopMenuMeshAOToggle->setCheckable(true);
  // triggered answers the user's click only. Fill's setChecked emits just toggled, so showing a
  // mesh on the page does not start a bake.
  connect(PopMenuMeshAOToggle, &QAction::triggered, this, [this](bool on) {
    OnMesh([&](TMeshSurface& mesh) {
      mesh.SetAmbientOcclusion(on);
      // The constructor's parameter links hides the member of that name, so the lambdas reach the
      // member through this. The bake comes before the redraw, so that the picture can use its
      // result; switching off bakes nothing.
      if (on) this->links.BakeAmbientOcclusion(mesh);
      RedrawIfVisible(mesh, [this] { Redraw(); });
    });
  });
  PopupMenuMeshAmbient->addSeparator();
  // PlaceAmbientCommands inserts its recalculation command before this second separator. Until
  // then the two are adjacent, and QMenu by default shows such a pair as one.
  ambientSeparator_ = PopupMenuMeshAmbient->addSeparator();
  PopMenuMeshAODoubleSide = PopupMenuMeshAmbient->addAction(QStringLiteral("Double-Sided"));
  PopMenuMeshAODoubleSide->setObjectName(QStringLiteral("PopMenuMeshAODoubleSide"));
  PopMenuMeshAODoubleSide->setCheckable(true);
  PopMenuMeshAODoubleSide->setChecked(AmbientOcclusionDoubleSided);
  PopMenuMeshAODoubleSide->setToolTip(QStringLiteral("Ignore Normals"));
  PopMenuMeshAODoubleSide->setStatusTip(
      QStringLiteral("Ignore normals and assume triangles are visible from both sides."));
  // This is one setting for all meshes, so no edited mesh is needed. The click only stores it; it
  // starts neither a bake nor a redraw.
  connect(PopMenuMeshAODoubleSide, &QAction::triggered, this,
          [](bool on) { AmbientOcclusionDoubleSided = on; });
  MeshRenderAmbOccBut->setMenu(PopupMenuMeshAmbient);
  MeshRenderAmbOccBut->setPopupMode(QToolButton::InstantPopup);

  ShowHideMeshVColsBut = Switch("ShowHideMeshVColsBut", QStringLiteral("Show Vertex Colours"));
  connect(ShowHideMeshVColsBut, &QToolButton::toggled, this, [this, redraw](bool on) {
    OnMesh([&](TMeshSurface& mesh) { MeshVertexColsShow(mesh, on, redraw()); });
  });
  ShowHideMeshTexBut = Switch("ShowHideMeshTexBut", QStringLiteral("Show Texture"));
  connect(ShowHideMeshTexBut, &QToolButton::toggled, this, [this](bool on) {
    OnMesh([&](TMeshSurface& mesh) {
      mesh.SetShowTexture(on);
      RedrawIfVisible(mesh, [this] { Redraw(); });
    });
  });
  int slot = 0;
  for (QToolButton* button :
       {MeshRenderBut, MeshRenderShadeBut, MeshRenderTransBut, MeshRenderNormalsBut,
        MeshRenderIsolinesBut, MeshRenderAmbOccBut, ShowHideMeshVColsBut, ShowHideMeshTexBut}) {
    // With the Ignored policy a long caption such as "Show Vertex Colours" cannot widen its
    // column; the grid alone sets the width.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Slots run row by row: slot 5, the ambient occlusion button, lands in row 1, column 2. The
    // eight buttons fill two rows and two cells of a third.
    bar->addWidget(button, slot / 3, slot % 3);
    ++slot;
  }

  // Makes a captioned slider from 0 to 100 in a row of its own. The range is set before a caller
  // connects valueChanged, so no handler runs during the setup.
  const auto slider = [this, layout](const char* name, const QString& caption) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption, this));
    auto* s = new QSlider(Qt::Horizontal, this);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(0, 100);
    row->addWidget(s, 1);
    layout->addLayout(row);
    return s;
  };
  RadMeshSpecularTB = slider("RadMeshSpecularTB", QStringLiteral("Shininess"));
  connect(RadMeshSpecularTB, &QSlider::valueChanged, this, [this](int position) {
    OnMesh([&](TMeshSurface& mesh) {
      // Dividing by the slider's maximum gives 0 to 1, for example 0.25 at position 25. Fill
      // multiplies by the same maximum to get the position back.
      mesh.FShininessFactor = float(position) / float(RadMeshSpecularTB->maximum());
      Redraw();
    });
  });
  RadMeshSelTransparencyTB = slider("RadMeshSelTransparencyTB", QStringLiteral("Transparency"));
  connect(RadMeshSelTransparencyTB, &QSlider::valueChanged, this, [this](int position) {
    // SelectionAlpha belongs to no mesh, so OnMesh is not involved and the page's own updating
    // must be tested here. Otherwise Fill would write the rounded position back: 0.333 would show
    // as 33 and be stored as 0.33.
    if (Updating()) return;
    SelectionAlpha = float(position) / float(RadMeshSelTransparencyTB->maximum());
    Redraw();
  });

  RadMeshVertexSelectionBut =
      Switch("RadMeshVertexSelectionBut", QStringLiteral("Vertex Selection"));
  RadMeshVertexSelectionBut->setCheckable(false);
  PopupMenuMeshVSelect =
      TitledMenu(this, "PopupMenuMeshVSelect", QStringLiteral("Vertex Selection"));
  // Each row pairs a caption with the mesh method it calls; a further operation without arguments
  // needs only another row.
  const std::pair<QString, void (TMeshSurface::*)()> selections[] = {
      {QStringLiteral("Select All"), &TMeshSurface::SetAllVertexSelections},
      {QStringLiteral("Deselect All"), &TMeshSurface::ClearAllVertexSelections},
      {QStringLiteral("Invert Selection"), &TMeshSurface::InvertVertexSelections},
      {QStringLiteral("Select from Selected Triangles"), &TMeshSurface::VertexSelectionsFromTris}};
  for (const auto& [caption, operation] : selections) {
    if (operation == &TMeshSurface::VertexSelectionsFromTris) PopupMenuMeshVSelect->addSeparator();
    connect(PopupMenuMeshVSelect->addAction(caption), &QAction::triggered, this,
            [this, operation = operation] {
              if (TMeshSurface* mesh = EditedMesh()) {
                (mesh->*operation)();
                // The selection has already changed when the listeners are told, and the redraw
                // comes last.
                this->links.MeshSelectionChanged();
                Redraw();
              }
            });
  }
  // Hidden from the start; pressed, it drops its menu over itself from its top-left corner.
  connect(RadMeshVertexSelectionBut, &QToolButton::pressed, this, [this] {
    PopupMenuMeshVSelect->popup(RadMeshVertexSelectionBut->mapToGlobal(QPoint(0, 0)));
  });
  RadMeshVertexSelectionBut->setVisible(false);
  layout->addWidget(RadMeshVertexSelectionBut);

  MeshIsolinesBut = Switch("MeshIsolinesBut", QStringLiteral("Vertex Attributes"));
  MeshIsolinesBut->setCheckable(false);
  // The page does not own this menu; it passes the menu's name and the button to drop it under.
  connect(MeshIsolinesBut, &QToolButton::clicked, this,
          [this] { this->links.PopupMenu(*MeshIsolinesBut, "PopupMenuMeshIsolines"); });
  layout->addWidget(MeshIsolinesBut);
  // The active selection group, with the buttons of the triangle selection and mesh
  // operation menus of the main window.
  RadMeshActiveSelCB = new QComboBox(this);
  RadMeshActiveSelCB->setObjectName(QStringLiteral("RadMeshActiveSelCB"));
  // Groups count from 1, colours and list items from 0: group 1 takes colour 0 and is item 0.
  for (int32_t group = 1; group <= MaxSelections; ++group) {
    QPixmap swatch(12, 12);
    const tagRGBTRIPLE colour = SelectionColors[size_t(group - 1)];
    swatch.fill(QColor(colour.rgbtRed, colour.rgbtGreen, colour.rgbtBlue));
    RadMeshActiveSelCB->addItem(QIcon(swatch), QString::number(group));
  }
  // Set before the handler below is connected, so this first choice does not run it.
  RadMeshActiveSelCB->setCurrentIndex(ActiveSelection - 1);
  // The list drops as wide as its longest group text, with room for the colour swatch.
  FitComboDropDownOnDrop(RadMeshActiveSelCB,
                         RadMeshActiveSelCB->iconSize().width() + 5 * logicalDpiX() / 96);
  connect(RadMeshActiveSelCB, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The index is -1 when nothing is chosen, which would make the group 0. While the page is
    // updating, the index merely follows ActiveSelection and must not set it.
    if (Updating() || index < 0) return;
    ActiveSelection = index + 1;
    // FillSelectionGroups sets the current index once more, but to the value it already has, which
    // emits no signal, so this handler is not entered again.
    if (TMeshSurface* mesh = EditedMesh()) FillSelectionGroups(*mesh);
  });
  layout->addWidget(RadMeshActiveSelCB);
  auto* menus = new QHBoxLayout;
  // The first entry of each row is the address of the member that will hold the button, so the
  // loop can create the button and store it in one pass.
  const std::tuple<QToolButton**, const char*, const char*, const char*> menuButtons[] = {
      {&RadMeshSelectionBut, "RadMeshSelectionBut", "Triangle Selection", "PopupMenuMeshSelect"},
      {&MeshBoolBut, "MeshBoolBut", "Mesh Operations", "PopupMeshBool"}};
  for (const auto& [button, name, caption, menu] : menuButtons) {
    *button = Switch(name, QString::fromLatin1(caption));
    (*button)->setCheckable(false);
    // The lambda copies the button pointer itself, since the table it comes from ends with the
    // constructor. The menu names are string literals and outlive it.
    connect(*button, &QToolButton::clicked, this,
            [this, button = *button, menu = menu] { this->links.PopupMenu(*button, menu); });
    menus->addWidget(*button);
  }
  layout->addLayout(menus);

  TextureGB = new QLabel(this);
  TextureGB->setObjectName(QStringLiteral("TextureGB"));
  layout->addWidget(TextureGB);
  auto* texture = new QHBoxLayout;
  MeshTexMappingBut = Switch("MeshTexMappingBut", QStringLiteral("Texture Mapping"));
  MeshTexMappingBut->setCheckable(false);
  // This menu holds only its title until PlaceTextureCommands fills it. The conversion action is
  // created now but added there, so that it comes last.
  PopupMenuMeshTexMap = TitledMenu(this, "PopupMenuMeshTexMap", QStringLiteral("Texture"));
  MeshTexConvertVertexCol = new QAction(QStringLiteral("Map Texture to Vertex Colours"), this);
  MeshTexConvertVertexCol->setObjectName(QStringLiteral("MenuMeshTexConvertVertexCol"));
  MeshTexMappingBut->setMenu(PopupMenuMeshTexMap);
  MeshTexMappingBut->setPopupMode(QToolButton::InstantPopup);
  MeshTextureDelete = Switch("MeshTextureDelete", QStringLiteral("Remove Texture"));
  MeshTextureDelete->setCheckable(false);
  texture->addWidget(MeshTexMappingBut);
  texture->addWidget(MeshTextureDelete);
  layout->addLayout(texture);

  // Buttons dropping the main window's menus of the editing commands.
  auto* editing = new QHBoxLayout;
  const std::tuple<QToolButton**, const char*, const char*, const char*> editButtons[] = {
      {&MeshCropClippedBut, "MeshCropClippedBut", "Crop", "PopupMenuMeshCrop"},
      {&MeshManifoldBut, "MeshManifoldBut", "Repair", "PopupMenuMeshRepair"},
      {&MeshNormalsBut, "MeshNormalsBut", "Normals", "PopupMenuMeshNormals"},
      {&RadMeshVertBut, "RadMeshVertBut", "Modify Vertices", "PopupMenuMeshVert"}};
  for (const auto& [button, name, caption, menu] : editButtons) {
    *button = Switch(name, QString::fromLatin1(caption));
    (*button)->setCheckable(false);
    connect(*button, &QToolButton::clicked, this,
            [this, button = *button, menu = menu] { this->links.PopupMenu(*button, menu); });
    editing->addWidget(*button);
  }
  layout->addLayout(editing);
  // The row is kept because PlaceHolesCommand adds a button to it and PlaceRegistrationCommand
  // searches the page for it.
  editing_ = editing;
  MeshDynamicsP = new TMeshDynamicsGroup(this);
  MeshDynamicsP->showMenu = [this](QToolButton& button, QMenu& menu) {
    // Only the menu's object name is passed on, so the names set in TMeshDynamicsGroup have to
    // match what this link looks up.
    this->links.PopupMenu(button, menu.objectName().toStdString());
  };
  layout->addWidget(MeshDynamicsP);
  // The stretch takes up spare height, which keeps the controls together at the top.
  layout->addStretch();
}

// The button takes text, icon and enabled state from its default action and triggers it when
// clicked, so no handler is connected here. The button belongs to the page; the action keeps its
// owner.
void TMeshPage::PlaceHolesCommand(QAction* holes)
{
  ToolButtonMeshHoles = new QToolButton(this);
  ToolButtonMeshHoles->setObjectName(QStringLiteral("ToolButtonMeshHoles"));
  ToolButtonMeshHoles->setDefaultAction(holes);
  editing_->addWidget(ToolButtonMeshHoles);
}

void TMeshPage::PlaceRegistrationCommand(QAction* align)
{
  MeshICPAlignBut = new QToolButton(this);
  MeshICPAlignBut->setObjectName(QStringLiteral("MeshICPAlignBut"));
  MeshICPAlignBut->setDefaultAction(align);
  // A row of its own under the editing menus: the page keeps its width.
  auto* page = static_cast<QVBoxLayout*>(layout());
  // itemAt(i)->layout() is null for an item that holds a widget, so only the row itself matches.
  // The new row goes in right after it, at i + 1, and the search ends there.
  for (int i = 0; i < page->count(); ++i)
    if (page->itemAt(i)->layout() == editing_) {
      auto* row = new QHBoxLayout;
      row->addWidget(MeshICPAlignBut);
      row->addStretch();
      page->insertLayout(i + 1, row);
      break;
    }
}

// The menu then reads: on/off, recalculate, double-sided, to texture, to vertex colours, with a
// separator between the neighbours except the last two.
void TMeshPage::PlaceAmbientCommands(QAction* recalculate, QAction* toTexture,
                                     QAction* toVertexColours)
{
  PopupMenuMeshAmbient->insertAction(ambientSeparator_, recalculate);
  PopupMenuMeshAmbient->addSeparator();
  PopupMenuMeshAmbient->addAction(toTexture);
  PopupMenuMeshAmbient->addAction(toVertexColours);
}

void TMeshPage::PlaceTextureCommands(QAction* transparency, const std::array<QAction*, 4>& mappings,
                                     QAction* properties)
{
  PopupMenuMeshTexMap->addAction(transparency);
  PopupMenuMeshTexMap->addSection(QStringLiteral("Texture Mapping"));
  // Kept for Fill, which finds the mesh's mapping by position, so the actions must come in the
  // order of mapping styles 1 to 4.
  mappings_ = mappings;
  for (QAction* mapping : mappings) PopupMenuMeshTexMap->addAction(mapping);
  PopupMenuMeshTexMap->addSeparator();
  PopupMenuMeshTexMap->addAction(properties);
  PopupMenuMeshTexMap->addSeparator();
  PopupMenuMeshTexMap->addAction(MeshTexConvertVertexCol);
}

// Each group's item tells its triangles and area; the chosen group stays chosen.
void TMeshPage::FillSelectionGroups(const TMeshSurface& mesh)
{
  T1DIntegerArray counts;
  T1DDoubleVector areas;
  mesh.SelectionsCountArea(counts, areas);
  for (int32_t group = 1; group <= MaxSelections; ++group) {
    const auto i = size_t(group - 1);
    // A group past the end of the counts, or without triangles, shows its bare number. The area is
    // read for used groups only, so areas must reach as far as the last of them.
    const bool used = i < counts.size() && counts[i] > 0;
    // Group 2 with 40 triangles and an area of 12.5 reads "2: 40 tris, 12.500 mm²". The count is
    // passed as a double because the %n format takes a floating-point number.
    RadMeshActiveSelCB->setItemText(
        group - 1, QString::fromStdString(used ? Format("%d: %.0n tris, %.3f mm²",
                                                        {group, double(counts[i]), areas[i]})
                                               : std::to_string(group)));
  }
  RadMeshActiveSelCB->setCurrentIndex(ActiveSelection - 1);
  // Room for the swatch beside the longest item.
  FitComboDropDownWidth(RadMeshActiveSelCB, RadMeshActiveSelCB->iconSize().width() + 5);
}

// The shared colour dialog carries transparency in its alpha (255 - the mesh colour's
// fourth byte); only the colour is stored back, a fully transparent choice is warned of.
void TMeshPage::MeshIsolinesRenderColorClick()
{
  TMeshSurface* mesh = EditedMesh();
  if (!mesh || !SharedColorDialog) return;
  TMeshColor4& colour = mesh->isoLinesColor;
  const QColor chosen = ChooseSharedColor(
      window(), QColor(colour.red, colour.green, colour.blue, 255 - colour.alpha));
  // An invalid colour means that nothing was chosen; the mesh keeps its colour and no redraw
  // follows.
  if (!chosen.isValid()) return;
  colour.red = uint8_t(chosen.red());
  colour.green = uint8_t(chosen.green());
  colour.blue = uint8_t(chosen.blue());
  RedrawIfVisible(*mesh, [this] { Redraw(); });
}

// The caption doubles as the tool tip, so the words can still be read where the grid cuts the
// button's text short.
QToolButton* TMeshPage::Switch(const char* name, const QString& caption)
{
  auto* button = new QToolButton(this);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(caption);
  button->setToolTip(caption);
  button->setCheckable(true);
  return button;
}

QString TMeshPage::Caption() const
{
  return QStringLiteral("Mesh");
}

// Fill casts its record without a check and relies on this test having accepted it.
bool TMeshPage::Shows(const TRadChild& record) const
{
  return dynamic_cast<const TMeshSurface*>(&record) != nullptr;
}

// The texts are read back from the mesh, not from the clicked item, so Fill and the menu handlers
// can share this method.
void TMeshPage::ShowFillMode(const TMeshSurface& mesh)
{
  MeshRenderBut->setText(FillModeCaption(mesh.fillMode()));
  MeshRenderBut->setToolTip(MeshRenderBut->text());
  MeshRenderShadeBut->setText(ShadingModeCaption(mesh.shadingMode()));
  MeshRenderShadeBut->setToolTip(MeshRenderShadeBut->text());
}

// The record must be a TMeshSurface. The setters below emit their change signals whenever a value
// really changes, so the handlers connected in the constructor can run during the filling.
void TMeshPage::Fill(TRadChild& record)
{
  auto& mesh = static_cast<TMeshSurface&>(record);
  // The drop simulation's mode and view switch follow settings read at start and scripts.
  MeshDynamicsP->Refresh();
  RadAuxMeshNameEd->setText(QString::fromStdString(mesh.name));
  ShowPanelColour(RadAuxMeshColorP, mesh.color());
  // Each triangle takes three entries in edges, so 36 entries are 12 triangles.
  RadAuxMeshTriLbl->setText(QString::fromStdString(Format(
      "V's: %.0n  Tri's: %.0n", {double(mesh.vertices.size()), double(mesh.edges.size() / 3)})));
  RadAuxMeshSizeLbl->setText(SizeText(mesh));
  ShowFillMode(mesh);
  // The non-manifold mark on "Repair" and its menu's "Repair Mesh".
  const QIcon mark =
      mesh.isNonManifold ? style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon();
  // For a manifold mesh the icon is empty, which removes the mark left by the mesh shown before.
  MeshManifoldBut->setIcon(mark);
  MeshManifoldBut->setToolButtonStyle(mesh.isNonManifold ? Qt::ToolButtonTextBesideIcon
                                                         : Qt::ToolButtonTextOnly);
  if (repairAction_) repairAction_->setIcon(mark);
  MeshRenderTransBut->setChecked(mesh.opacity() < 1);
  MeshRenderNormalsBut->setChecked(mesh.showNormals);
  MeshRenderIsolinesBut->setChecked(mesh.showIsolines);
  ShowHideMeshVColsBut->setChecked(mesh.showVertexColors());
  ShowHideMeshTexBut->setChecked(mesh.showTexture());
  ShowHideMeshTexBut->setEnabled(mesh.HasTexture());
  PopMenuMeshAOToggle->setChecked(mesh.ambientOcclusion());
  // Adding 0.5 before the cut to int rounds to the nearest position: a factor of 0.256 gives 26.1
  // and so 26, where the cut alone would give 25.
  RadMeshSpecularTB->setValue(
      int(mesh.FShininessFactor * float(RadMeshSpecularTB->maximum()) + 0.5f));
  RadMeshSelTransparencyTB->setValue(
      int(std::lround(SelectionAlpha * float(RadMeshSelTransparencyTB->maximum()))));
  FillSelectionGroups(mesh);
  const bool textured = mesh.HasTexture();
  // Without a texture the label shows 0 x 0, whatever size the mesh's fields hold.
  TextureGB->setText(QString::fromStdString(
      Format("Texture: %d x %d", {textured ? mesh.texWidth : 0, textured ? mesh.texHeight : 0})));
  MeshTexMappingBut->setEnabled(textured);
  MeshTextureDelete->setEnabled(textured);
  // The mapping button shows the chosen mapping as its menu item does, and is never down.
  const int style = int(mesh.texMapStyle);
  // Styles 1 to 4 map to entries 0 to 3, so style 2 picks mappings_[1]. Any other style, or a null
  // entry, leaves the button's icon and text untouched.
  if (QAction* chosen = style >= 1 && style <= 4 ? mappings_[size_t(style - 1)] : nullptr) {
    chosen->setChecked(true);
    MeshTexMappingBut->setIcon(chosen->icon());
    MeshTexMappingBut->setText(chosen->text());
    MeshTexMappingBut->setToolTip(chosen->toolTip());
  }
  MeshTexMappingBut->setDown(false);
}

// Null when there is no edited record or when it is not a mesh, so callers test the result before
// using it.
TMeshSurface* TMeshPage::EditedMesh() const
{
  return dynamic_cast<TMeshSurface*>(EditedRecord());
}

void TMeshPage::Redraw() const
{
  links.DrawDisplay();
}

// Calls change at once and at most once, which lets callers capture their locals by reference.
// Without an edited mesh it does nothing.
void TMeshPage::OnMesh(const std::function<void(TMeshSurface&)>& change)
{
  if (TMeshSurface* mesh = EditedMesh()) change(*mesh);
}
