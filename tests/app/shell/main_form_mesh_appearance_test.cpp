// The vertex attribute and ambient occlusion commands of a selected mesh in the real main
// window: the page's "Vertex Attributes" menu, the attribute windows it shows, the ambient
// occlusion menu and the isoline colour, each checked on the mesh.
#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QColorDialog>
#include <QComboBox>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include <gtest/gtest.h>

#include "app/panels/mesh_page.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/modal_driver.h"
#include "image/processing/colour_maps.h"
#include "image/widgets/colour_map_list.h"
#include "main_window_fixture.h"
#include "mesh/model/mesh_surface.h"
#include "support/help_topics.h"
#include "ui/mesh/mesh_attr_sel_dlg.h"
#include "ui/mesh/mesh_attr_vcols_dlg.h"
#include "ui/mesh/mesh_isolines_dlg.h"
#include "ui/mesh/mesh_vattr_set_frm.h"

namespace {

// Drives mesh commands end to end through the main window and then reads the result from the mesh
// itself. Every test starts with SelectedMesh, which places a patient with one loaded mesh in slot
// 0 and returns a reference to that mesh, owned by the patient from then on. Run then refreshes
// the actions, requires the named one to be enabled and triggers it, and Window finds the tool
// window it showed by object name. Tests can therefore change vertices directly and see how the
// window, the page buttons and the mesh flags respond. Modal dialogs are answered by a handler
// that has to be registered before the command runs.
class MainFormMeshAppearance : public MainWindowTest {
protected:
  // A patient holding the cut sphere (801 vertices), its attributes a ramp from -2 to 6
  // over the vertex order, selected.
  TMeshSurface& SelectedMesh()
  {
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* p = patient.get();
    auto mesh = std::make_unique<TMeshSurface>();
    const std::string file = std::string(MORVANE_TEST_DATA) + "/mesh/attributes/sphere_cut.off";
    EXPECT_EQ(mesh->LoadFromFile(file, nullptr, true).errorCode, EC_NoError);
    // Dividing by the last index rather than the count makes the ramp end exactly at 6: with 801
    // vertices, index 0 gives -2, index 400 gives 2 and index 800 gives 6. Tests below rely on
    // these exact ends.
    const auto n = double(mesh->vertices.size() - 1);
    for (size_t i = 0; i < mesh->vertices.size(); ++i)
      mesh->vertices[i].attr = float(-2 + 8 * (double(i) / n));
    // The plain pointers to patient and mesh are taken before ownership is handed on, because both
    // are still needed for the selection and the return value.
    TMeshSurface* raw = mesh.get();
    p->InsertChildLastPos(std::move(mesh));
    Form().OpenPatients().PlacePatient(0, patient);
    Form().OpenPatients().SetSelected(p, raw);
    Form().UpdateActionsAndMenus();
    return *raw;
  }
  TMeshPage& Page()
  {
    auto* page = Form().findChild<TMeshPage*>("TabMesh");
    EXPECT_NE(page, nullptr);
    return *page;
  }
  QAction& Act(const char* name)
  {
    QAction* action = Form().Action(ActionNamed(name));
    EXPECT_NE(action, nullptr) << name;
    return *action;
  }
  // Triggers the action the way its menu item does, enabled as the window's rules leave it.
  void Run(const char* name)
  {
    QAction& action = Act(name);
    // The enabled state is brought up to date first, since tests change the mesh behind the
    // window's back. Triggering a disabled action does nothing in Qt, so without the assertion a
    // command that is greyed out would look like one that had no effect. A failed assertion leaves
    // only this helper; the calling test goes on.
    Form().UpdateActionsAndMenus();
    ASSERT_TRUE(action.isEnabled()) << name;
    action.trigger();
    QApplication::processEvents();
  }
  template <typename Dlg>
  Dlg& Window(const char* name)
  {
    auto* dlg = Form().findChild<Dlg*>(QLatin1String(name));
    EXPECT_NE(dlg, nullptr) << name;
    return *dlg;
  }
  static QStringList Captions(const QMenu& menu)
  {
    QStringList captions;
    // Only a separator without text becomes "-"; one that carries text is listed by that text,
    // like an ordinary item.
    for (const QAction* action : menu.actions())
      captions << (action->isSeparator() && action->text().isEmpty() ? QStringLiteral("-")
                                                                     : action->text());
    return captions;
  }
};

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
  // The counter has no parent and lives on the test's stack; Qt drops an event filter when the
  // filter object is destroyed, so the widget may outlive it.
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Paint) ++paints;
    // Returning false passes the event on, so the widget still paints normally while being
    // counted.
    return false;
  }
};

// Refreshing the mesh page repaints the object tree too, so a mesh found non-manifold
// shows its caution mark there at once.
TEST_F(MainFormMeshAppearance, RefreshingTheMeshPageRepaintsTheObjectTree)
{
  TMeshSurface& mesh = SelectedMesh();
  // Paints still pending from opening the patient are delivered before the counter is attached;
  // otherwise they would be counted and the test would pass without any repaint from the refresh.
  QApplication::processEvents();
  PaintCounter tree(*Form().findChild<QWidget*>(QStringLiteral("IconListBox")));
  mesh.isNonManifold = true;
  Form().UpdateActionsAndMenus();
  // A repaint request is normally only queued, so the count is read after the event loop has had a
  // turn.
  QApplication::processEvents();
  EXPECT_GT(tree.paints, 0);
}

TEST_F(MainFormMeshAppearance, VertexAttributesButtonDropsItsMenu)
{
  SelectedMesh();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Form().TimerPopup->isActive(); }, 5000));
  auto* menu = Form().findChild<QMenu*>(QStringLiteral("PopupMenuMeshIsolines"));
  ASSERT_NE(menu, nullptr);
  QTest::mouseClick(Page().MeshIsolinesBut, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
  // The captions come from the menu's actions, which do not need it to be open, so it is closed
  // first and no popup is left behind if the comparison fails.
  menu->hide();
  EXPECT_EQ(
      Captions(*menu),
      (QStringList{"Vertex Attributes", "Set Vertex Attributes...",
                   "Select Vertices by Attribute...", "Filter", "-", "Map to Vertex Colours...",
                   "Create Point Cloud from Selected Vertices", "Isolines", "Create Isolines...",
                   "Delete Isolines", "Create Point Cloud from Isolines", "Compute Curvature",
                   "Curvature", "Internal Depth"}));
}

TEST_F(MainFormMeshAppearance, SelectByAttributeSelectsTheMeshesVertices)
{
  TMeshSurface& mesh = SelectedMesh();
  Run("ActionMeshVSelectByAttribute");
  auto& dlg = Window<TMeshAttrSelDlg>("MeshAttrSelDlg");
  ASSERT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.theMesh, &mesh);
  // The middle section of the default thresholds 0 and 4 (a quarter of the extent in).
  QTest::mouseClick(dlg.SelectBox2, Qt::LeftButton);
  int32_t selected = 0;
  for (const TMeshVertex& v : mesh.vertices) {
    // Bit 0 of bitFlag marks a selected vertex. Comparing both sides as booleans checks the two
    // directions at once: those within 0 to 4 are selected, and those outside are not.
    ASSERT_EQ((v.bitFlag & 1) != 0, v.attr >= 0 && v.attr <= 4) << v.attr;
    selected += v.bitFlag & 1;
  }
  // On the ramp, attribute 0 falls at index 200 and 4 at index 600, so with both ends included 401
  // vertices are expected; the tolerance leaves room for the borders.
  EXPECT_NEAR(selected, 400, 2);

  // With the mesh's patient closed the window lets go of the mesh: its boxes select
  // nothing (the patient is kept here only to look at the mesh).
  const std::unique_ptr<TQXPatient> closed =
      Form().OpenPatients().RemovePatient(Form().OpenPatients().CurrentPatient);
  Form().UpdateActionsAndMenus();
  EXPECT_EQ(dlg.theMesh, nullptr);
  // The selection made earlier serves as the witness: if this click still reached the mesh, the
  // pattern checked in the loop below would change.
  QTest::mouseClick(dlg.SelectBox1, Qt::LeftButton);
  for (const TMeshVertex& v : mesh.vertices)
    ASSERT_EQ((v.bitFlag & 1) != 0, v.attr >= 0 && v.attr <= 4);
  dlg.hide();
}

TEST_F(MainFormMeshAppearance, MapToVertexColoursColoursTheMesh)
{
  TMeshSurface& mesh = SelectedMesh();
  // The same grey of 7 everywhere is a marker, so that a vertex still holding it after Apply is
  // known not to have been coloured.
  for (TMeshVertex& v : mesh.vertices) v.r = v.g = v.b = 7;
  Run("ActionMeshSetAttrAsVCols");
  auto& dlg = Window<TMeshAttrVColsDlg>("MeshAttrVColsDlg");
  ASSERT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.theMesh, &mesh);
  // Showing vertex colours is switched on by opening the window, before Apply has been clicked.
  EXPECT_TRUE(mesh.showVertexColors());
  EXPECT_TRUE(Page().ShowHideMeshVColsBut->isChecked());
  QTest::mouseClick(dlg.ApplyBUT, Qt::LeftButton);
  const TMeshVertex& low = mesh.vertices.front();
  const TMeshVertex& high = mesh.vertices.back();
  EXPECT_FALSE(low.r == 7 && low.g == 7 && low.b == 7);
  EXPECT_FALSE(low.r == high.r && low.g == high.g && low.b == high.b)
      << "the ends of the ramp take the two ends of the colour map";
  dlg.hide();
}

// Each attribute window opens centred over the main window, and F1 opens its help page.
TEST_F(MainFormMeshAppearance, AttributeWindowsOpenCentredWithTheirHelpOnF1)
{
  SelectedMesh();
  struct TCase {
    const char* action;
    const char* window;
    int32_t topic;
  };
  const TCase cases[] = {{"ActionMeshVSelectByAttribute", "MeshAttrSelDlg", 231},
                         {"ActionMeshSetAttrAsVCols", "MeshAttrVColsDlg", 324},
                         {"ActionMeshIsolinesCreate", "MeshIsolinesDlg", 322}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.window);
    // A new recorder for each case keeps the topics apart, and comparing with a list of one entry
    // also catches a help page opened twice.
    const HelpTopics help;
    Run(c.action);
    auto& dlg = Window<QWidget>(c.window);
    ASSERT_TRUE(dlg.isVisible());
    // The distance is the sum of both offsets, so 2 across and 2 down still passes while 3 and 2
    // does not. The small allowance covers centres being rounded to whole pixels.
    const QPoint offCentre = dlg.frameGeometry().center() - Form().frameGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 4) << offCentre.x() << ", " << offCentre.y();
    QTest::keyClick(&dlg, Qt::Key_F1);
    EXPECT_EQ(help.topics, std::vector<int32_t>{c.topic});
    dlg.hide();
  }
}

TEST_F(MainFormMeshAppearance, IsolinesAreMadeAndDeleted)
{
  TMeshSurface& mesh = SelectedMesh();
  // Switched off beforehand, so that finding it on later proves the command did it.
  mesh.showIsolines = false;
  Run("ActionMeshIsolinesCreate");
  auto& dlg = Window<TMeshIsolinesDlg>("MeshIsolinesDlg");
  ASSERT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.theMesh, &mesh);
  EXPECT_TRUE(mesh.showIsolines);
  EXPECT_TRUE(Page().MeshRenderIsolinesBut->isChecked());
  EXPECT_FALSE(mesh.isoLineSegments.empty());
  EXPECT_FALSE(mesh.isoLinePoints.empty());
  dlg.hide();
  Run("ActionMeshIsolinesClear");
  EXPECT_TRUE(mesh.isoLineSegments.empty());
  EXPECT_TRUE(mesh.isoLinePoints.empty());
}

TEST_F(MainFormMeshAppearance, SetVertexAttributesOnTheSelectedVerticesThenFilter)
{
  TMeshSurface& mesh = SelectedMesh();
  // Vertices 10 and 11 form the selection, and 12 stays unselected as the control that must keep
  // its value.
  mesh.vertices[10].bitFlag = 1;
  mesh.vertices[11].bitFlag = 1;
  const float untouched = mesh.vertices[12].attr;
  bool selectedPreset = false;
  // The handler is registered before Run because the modal dialog blocks inside the trigger. The
  // preset is read before any control is touched, and selectedPreset starts as false, so the test
  // also fails if the dialog never appears.
  WhenModalShown([&](QWidget* dialog) {
    auto* frm = qobject_cast<TMeshVAttrSetFrm*>(dialog);
    ASSERT_NE(frm, nullptr);
    selectedPreset = frm->SelectedOnlyRB->isChecked();
    frm->SetValueRB->setChecked(true);
    // The number is written in the current locale, whose decimal separator may be a comma. 42.5
    // has an exact float value, which allows the exact comparisons below.
    frm->AttributeEd->setText(QLocale().toString(42.5, 'f', 1));
    QTest::mouseClick(frm->OKBut, Qt::LeftButton);
  });
  Run("ActionMeshVAttributeSet");
  EXPECT_TRUE(selectedPreset);
  EXPECT_EQ(mesh.vertices[10].attr, 42.5f);
  EXPECT_EQ(mesh.vertices[11].attr, 42.5f);
  EXPECT_EQ(mesh.vertices[12].attr, untouched);

  // Averaging with the neighbours pulls the raised vertices down towards the ramp.
  Run("ActionMeshFilterVAttributesAverage");
  EXPECT_LT(mesh.vertices[10].attr, 42.5f);
  // An average cannot fall below the smallest value that goes into it, and the lowest attribute on
  // the mesh is -2.
  EXPECT_GT(mesh.vertices[10].attr, -2.0f);
}

TEST_F(MainFormMeshAppearance, AmbientOcclusionMenuRecalculatesAndConverts)
{
  TMeshSurface& mesh = SelectedMesh();
  TMeshPage& page = Page();
  EXPECT_EQ(Captions(*page.PopupMenuMeshAmbient),
            (QStringList{"Ambient Occlusion", "On / Off", "-", "Recalculate", "-", "Double-Sided",
                         "-", "Convert Ambient Occlusion to Texture",
                         "Convert Ambient Occlusion to Vertex Colours"}));
  // Both flags are cleared so that the command has to turn the display on itself, and the page is
  // refreshed to start from that state.
  mesh.SetAmbientOcclusion(false);
  mesh.needsAmbientRecalc = false;
  Form().UpdateRadAuxPages();
  Run("ActionMeshAmbientRecalc");
  EXPECT_TRUE(mesh.ambientOcclusion());
  EXPECT_TRUE(page.PopMenuMeshAOToggle->isChecked());

  // Occluded vertices (ao 0) turn black, open ones (ao 255) keep the mesh colour.
  for (size_t i = 0; i < mesh.vertices.size(); ++i) mesh.vertices[i].ao = i % 2 ? 255 : 0;
  // The texture is turned on first so that the conversion has something to switch off; vertex
  // colours and texture are checked as alternatives below.
  mesh.SetShowTexture(true);
  Run("ActionMeshAmbientToVCols");
  const tagRGBTRIPLE own = mesh.color();
  EXPECT_EQ(mesh.vertices[0].r + mesh.vertices[0].g + mesh.vertices[0].b, 0);
  EXPECT_NEAR(mesh.vertices[1].r, own.rgbtRed, 1);
  EXPECT_NEAR(mesh.vertices[1].g, own.rgbtGreen, 1);
  EXPECT_NEAR(mesh.vertices[1].b, own.rgbtBlue, 1);
  EXPECT_TRUE(mesh.showVertexColors());
  EXPECT_FALSE(mesh.showTexture());
  EXPECT_FALSE(mesh.ambientOcclusion());

  // The previous conversion left ambient occlusion off, so it is turned on again; otherwise the
  // last check would hold without the command doing anything.
  mesh.SetAmbientOcclusion(true);
  Run("ActionMeshAmbientToTex");
  EXPECT_TRUE(mesh.showTexture());
  EXPECT_FALSE(mesh.ambientOcclusion());
}

TEST_F(MainFormMeshAppearance, IsolineColourIsStoredAndAFullyTransparentOneWarned)
{
  TMeshSurface& mesh = SelectedMesh();
  if (!SharedColorDialog) CreateSharedColorDialog();
  // The stored order is blue, green, red, alpha: {10, 20, 30, 0} is offered as red 30, green 20,
  // blue 10. The stored alpha of 0 is offered as 255, while an alpha chosen in the dialog is
  // stored as it is.
  mesh.isoLinesColor = {10, 20, 30, 0};
  QColor offered;
  WhenModalShown([&](QWidget* dialog) {
    auto* colours = qobject_cast<QColorDialog*>(dialog);
    ASSERT_NE(colours, nullptr);
    offered = colours->currentColor();
    colours->setCurrentColor(QColor(200, 100, 50, 0));
    colours->accept();
  });
  Page().MeshIsolinesRenderColor->trigger();
  EXPECT_EQ(offered, QColor(30, 20, 10, 255)) << "red and blue in the dialog's order, opaque";
  EXPECT_EQ(mesh.isoLinesColor, (TMeshColor4{50, 100, 200, 0}));
  ASSERT_NE(BalloonTip, nullptr);
  EXPECT_FALSE(BalloonTip->hWndTip.isNull());
  EXPECT_EQ(BalloonTip->ti.text,
            QStringLiteral("Colour is completely transparent and may not show."));
  // The tip is reached through a global pointer, so it is closed here rather than left showing for
  // later tests.
  BalloonTip->Close();
}

// The attribute windows shown follow the main window's refresh of its open windows, as
// after a repair or a change of selection.
TEST_F(MainFormMeshAppearance, OpenAttributeWindowsFollowTheWindowsRefresh)
{
  TMeshSurface& mesh = SelectedMesh();
  Run("ActionMeshSetAttrAsVCols");
  auto& dlg = Window<TMeshAttrVColsDlg>("MeshAttrVColsDlg");
  // With the first transform the arrows work on the plain attribute values, so the maximum equals
  // the ramp's upper end of 6.
  dlg.TransformCB->setCurrentIndex(0);
  ASSERT_DOUBLE_EQ(dlg.arrows.maximum, 6);
  for (TMeshVertex& v : mesh.vertices) v.attr *= 2;
  // Doubling the attributes stretches the range from -2..6 to -4..12. The window learns of it only
  // through this call, and the high arrow has to move along with the maximum.
  Form().OpenPatients().UpdateAllOpenWindows();
  EXPECT_DOUBLE_EQ(dlg.arrows.maximum, 12);
  EXPECT_DOUBLE_EQ(dlg.arrows.high, 12);
  dlg.hide();
}

// Each colour map of the list is drawn as its colour bar over 60 % of the list's width
// beside its name, on white.
TEST_F(MainFormMeshAppearance, TheColourMapListShowsEachMapAsItsBar)
{
  SelectedMesh();
  Run("ActionMeshSetAttrAsVCols");
  auto& dlg = Window<TMeshAttrVColsDlg>("MeshAttrVColsDlg");
  QAbstractItemView* view = dlg.LUTNamesCB->view();
  // Row 7 of the list is compared with colour map 7 below, so the rows must stay in the order of
  // the map numbers.
  const QModelIndex item = view->model()->index(7, 0);
  QStyleOptionViewItem option;
  option.initFrom(view);
  option.rect = QRect(0, 0, dlg.LUTNamesCB->width(), 18);
  QImage picture(option.rect.size(), QImage::Format_RGB32);
  // The picture starts black so that the white corner checked at the end can only come from the
  // delegate painting its background.
  picture.fill(Qt::black);
  {
    QPainter canvas(&picture);
    view->itemDelegate()->paint(&canvas, option, item);
  }
  EXPECT_EQ(view->itemDelegate()->sizeHint(option, item).height(), 18);
  TLutArray map{};
  IncludedColorMap(7, map);
  const QColor first(map[0].rgbtRed, map[0].rgbtGreen, map[0].rgbtBlue);
  const QColor last(map[255].rgbtRed, map[255].rgbtGreen, map[255].rgbtBlue);
  const int bar = int(std::lround(0.6 * dlg.LUTNamesCB->width()));
  // The samples lie near the ends of the bar, not exactly on them, so the three channel
  // differences may add up to 24, such as 8 in each channel.
  const auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <= 24;
  };
  EXPECT_TRUE(near(picture.pixelColor(3, 9), first)) << picture.pixelColor(3, 9).name().toStdString();
  EXPECT_TRUE(near(picture.pixelColor(bar, 9), last)) << picture.pixelColor(bar, 9).name().toStdString();
  EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white));
  dlg.hide();
}

// The overview's menu button: the click that closes its menu does not open it again.
TEST_F(MainFormMeshAppearance, TheIsolineOverviewMenuIsNotReopenedByItsClosingClick)
{
  SelectedMesh();
  Run("ActionMeshIsolinesCreate");
  auto& dlg = Window<TMeshIsolinesDlg>("MeshIsolinesDlg");
  QTest::mouseClick(dlg.SmallHistoBut, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg.SmallHistoPopupMenu->isVisible(); }, 2000));
  // Hiding the menu from code stands in for the closing click, and the next click follows at once
  // as its second half.
  dlg.SmallHistoPopupMenu->hide();
  QTest::mouseClick(dlg.SmallHistoBut, Qt::LeftButton);
  // Pending events are handled first, so a menu that was merely queued to open would be visible by
  // the time of the check.
  QApplication::processEvents();
  EXPECT_FALSE(dlg.SmallHistoPopupMenu->isVisible());
  // The button ignores clicks only for a short time after the menu closes; after this pause a
  // click has to open it again.
  QTest::qWait(600);
  QTest::mouseClick(dlg.SmallHistoBut, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&dlg] { return dlg.SmallHistoPopupMenu->isVisible(); }, 2000));
  dlg.SmallHistoPopupMenu->hide();
  dlg.hide();
}

}  // namespace
