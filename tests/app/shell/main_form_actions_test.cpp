// The action rules applied to the real window: enabled and checked states, captions
// and hints, radio groups, the Windows and Run menus and the dataset lists; the menus and
// tool bars that reach every action; and the window's keys and wheel routed to the
// displays' links.

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <map>
#include <set>

#include "app/commands/patient_open.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/panels/dataset_page.h"
#include "app/panels/object_tree.h"
#include "app/panels/object_tree_actions.h"
#include "app/panels/property_pages.h"
#include "app/shell/console_list_box.h"
#include "app/shell/main_form_properties.h"
#include "app/state/action_catalogue.h"
#include "app/state/open_patients.h"
#include "document/analysis/xr_analysis.h"
#include "document/elements/template_editor.h"
#include "document/elements/tracing_windows.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/translation/resource_string.h"
#include "image/record/raw_image.h"
#include "main_window_fixture.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "recording_display_control.h"
#include "softbody/soft_body.h"
#include "support/shell_link_fakes.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"
#include "volume/volume_samples.h"

namespace {

class MainFormActionsTest : public MainWindowTest {
protected:
  bool Enabled(const char* name) { return Form().Action(ActionNamed(name))->isEnabled(); }
  bool Checked(const char* name) { return Form().Action(ActionNamed(name))->isChecked(); }
  TQXPatient* AddPatient(const std::string& id)
  {
    TOpenPatients& open = Form().OpenPatients();
    EXPECT_GE(NewPatientByCommand(open, id, "Name " + id), 0);
    return open.CurrentPatient;
  }
  // Closes every patient without asking about unsaved work.
  void CloseAll()
  {
    TOpenPatients& open = Form().OpenPatients();
    while (open.Slot(0)) open.RemovePatient(open.Slot(0));
    Form().UpdateActionsAndMenus();
  }
  // The File menu opened and closed again, as a user looks at "Paste from Clipboard".
  void LookAtFileMenu()
  {
    Form().MenuFile->popup(Form().mapToGlobal(QPoint(0, 0)));
    Form().MenuFile->hide();
  }
  void Show3D(bool on)
  {
    Form().DisplayPageCtrl->setCurrentWidget(on ? Form().TabSheet3D : Form().TabSheet2D);
  }
};

TEST_F(MainFormActionsTest, StatesFollowTheOpenPatientsThePageAndTheCommandsThatExist)
{
  struct Case {
    const char* state;
    std::function<void()> make;
    std::set<std::string> enabled, disabled;
  };
  const std::vector<Case> cases{
      {"nothing open",
       [] {},
       {"ActionNewPatient", "ActionOpenPatient", "ActionZoom"},
       {"ActionSave", "ActionClose", "ActionCloseAll", "ActionNew", "Action3DTarget"}},
      {"one patient",
       [this] { AddPatient("1"); },
       {"ActionSave", "ActionClose", "ActionCloseAll", "ActionNew", "ActionNewPatient"},
       {"ActionExportPDF3D"}},
      {"a template held as a patient",
       [this] { AddPatient("2")->isTemplate = true; },
       {"ActionSave"},
       {"ActionNew"}},
      {"all ten slots taken",
       [this] {
         for (int i = 0; i < 10; ++i) AddPatient(std::to_string(10 + i));
       },
       {"ActionCloseAll"},
       {"ActionNewPatient", "ActionOpenPatient"}},
      {"the 3D page",
       [this] { Show3D(true); },
       {"Action3DTarget", "ActionExportPDF3D"},
       {"ActionZoom"}},
  };
  for (const Case& c : cases) {
    CloseAll();
    Show3D(false);
    c.make();
    Form().UpdateActionsAndMenus();
    for (const std::string& name : c.enabled)
      EXPECT_TRUE(Enabled(name.c_str())) << c.state << " " << name;
    for (const std::string& name : c.disabled)
      EXPECT_FALSE(Enabled(name.c_str())) << c.state << " " << name;
  }

  // The hints of the save commands name what is saved: short hint as tool tip, long
  // hint in the status bar.
  CloseAll();
  AddPatient("3")->isTemplate = true;
  Form().UpdateActionsAndMenus();
  EXPECT_EQ(Form().Action(ActionId::ActionSave)->toolTip(),
            QStringLiteral("Save Template and Objects"));
  EXPECT_EQ(Form().Action(ActionId::ActionSaveInto)->statusTip(),
            QStringLiteral("Save the template to a specified file"));
  Form().OpenPatients().CurrentPatient->isTemplate = false;
  Form().UpdateActionsAndMenus();
  EXPECT_EQ(Form().Action(ActionId::ActionSave)->toolTip(),
            QStringLiteral("Save Patient and Objects"));
  EXPECT_EQ(Form().Action(ActionId::ActionUndoLast)->text(), QStringLiteral("Cannot Undo"));
  EXPECT_FALSE(Enabled("ActionUndoLast"));
}

// The object actions follow the kind of the selected record and the display page.
TEST_F(MainFormActionsTest, ObjectActionsFollowTheSelectedKindAndThePage)
{
  // The actions of a row, in this order.
  const std::vector<const char*> names{
      "ActionObjectSave",         "ActionObjectSetRef",  "ActionSetInWarpingField",
      "ActionObjFreezeTransform", "ActionEditSlicePath", "ActionCutLine",
      "ActionVolAreaSelect",      "ActionLabelBrush",    "ActionRGThreshold",
      "ActionObjectDuplicate",    "ActionImageBoxCount", "ActionImageT"};
  struct Case {
    const char* kind;
    bool view3D;
    std::function<std::unique_ptr<TRadChild>()> make;
    const char* enabled;  // per name: 1 enabled, 0 disabled
    bool stackShown;  // "Save Image Stack..." is shown
  };
  const auto volume = [] {
    std::unique_ptr<TRadChild> v = MakeVolume(4, 3, 2, [](int, int, int) { return 0x1010; });
    return v;
  };
  const auto mesh = [] { return std::unique_ptr<TRadChild>(std::make_unique<TMeshSurface>()); };
  const auto cloud = [] { return std::unique_ptr<TRadChild>(std::make_unique<TPointCloud>()); };
  const auto slice = [] { return std::unique_ptr<TRadChild>(std::make_unique<TVolSlice>()); };
  const auto body = [] { return std::unique_ptr<TRadChild>(std::make_unique<TSoftBody>()); };
  const auto image = [] { return std::unique_ptr<TRadChild>(std::make_unique<TRawImage>()); };
  const std::vector<Case> cases{
      {"mesh", false, mesh, "111100000110", false},
      {"mesh", true, mesh, "111101110111", false},
      {"point cloud", false, cloud, "111100000010", false},
      {"point cloud", true, cloud, "111100000011", false},
      {"volume", false, volume, "110000000000", true},
      {"volume", true, volume, "110000111001", true},
      {"slice", false, slice, "010010000100", false},
      {"slice", true, slice, "010010000101", false},
      {"soft body", false, body, "100100000000", false},
      {"soft body", true, body, "100100000001", false},
      // The image branch of box counting needs its action: enabled for an image too.
      {"image", false, image, "110000010111", false},
  };
  for (const Case& c : cases) {
    CloseAll();
    Show3D(c.view3D);
    TQXPatient* patient = AddPatient("1");
    std::unique_ptr<TRadChild> made = c.make();
    TRadChild* record = made.get();
    patient->InsertChildLastPos(std::move(made));
    Form().OpenPatients().SetSelected(patient, record);
    Form().UpdateActionsAndMenus();
    const std::string where = std::string(c.kind) + (c.view3D ? " on 3D" : " on 2D");
    for (size_t i = 0; i < names.size(); ++i)
      EXPECT_EQ(Enabled(names[i]), c.enabled[i] == '1') << where << " " << names[i];
    EXPECT_EQ(Form().Action(ActionId::ActionVolSaveImageStack)->isVisible(), c.stackShown) << where;
  }
  CloseAll();
  Show3D(false);
}

TEST_F(MainFormActionsTest, PastingAnImageAddsTheClipboardsPictureToThePatient)
{
  TQXPatient* patient = AddPatient("1");
  QApplication::clipboard()->setText(QStringLiteral("text only"));
  LookAtFileMenu();
  EXPECT_FALSE(Enabled("ActionImagePaste"));
  QImage picture(5, 3, QImage::Format_RGB32);
  picture.fill(QColor(10, 20, 30));
  picture.setPixel(4, 2, qRgb(200, 100, 50));
  QApplication::clipboard()->setImage(picture);
  LookAtFileMenu();
  ASSERT_TRUE(Enabled("ActionImagePaste"));
  Form().Action(ActionId::ActionImagePaste)->trigger();
  auto* image = dynamic_cast<TRawImage*>(patient->SelectedChild);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 5);
  EXPECT_EQ(image->height, 3);
  EXPECT_EQ(image->RI_bitmap.Pixel(4, 2) & 0xFFFFFFu, 0xC86432u);
  EXPECT_EQ(image->RI_bitmap.Pixel(0, 0) & 0xFFFFFFu, 0x0A141Eu);
  EXPECT_TRUE(image->Dirty);
  QApplication::clipboard()->clear();
}

TEST_F(MainFormActionsTest, ToolsFormOneExclusiveGroupAndFallBackWhenThePageChanges)
{
  Current2DTool = 2;
  Form().UpdateActionsAndMenus();
  EXPECT_TRUE(Checked("ActionZoom"));

  // The Zoom tool has no meaning on the 3D page: Orbit becomes current.
  Show3D(true);
  EXPECT_EQ(Current2DTool, 11);
  EXPECT_TRUE(Checked("Action3DOrbit"));
  EXPECT_FALSE(Checked("ActionZoom"));
  EXPECT_FALSE(Enabled("ActionZoom"));
  // Orbit stays current back on the 2D page.
  Show3D(false);
  EXPECT_EQ(Current2DTool, 11);

  // Choosing another tool unchecks the one before, as a radio group does.
  Form().Action(ActionId::ActionRuler)->trigger();
  EXPECT_TRUE(Checked("ActionRuler"));
  EXPECT_FALSE(Checked("Action3DOrbit"));

  // A tool that needs a selected object falls back to Orbit when nothing is selected,
  // to no tool when Orbit cannot run either.
  Current2DTool = 14;
  Form().UpdateActionsAndMenus();
  EXPECT_EQ(Current2DTool, 11);
  auto display = std::make_unique<TRecordingDisplayControl>();
  const std::vector<int32_t>& selected = display->tools;
  Form().SetDisplayControl(std::move(display));
  TMainForm& form = Form();
  form.Action(ActionId::Action3DOrbit)->setEnabled(false);  // as a handler may do
  Current2DTool = 14;
  form.UpdateActionsAndMenus();
  EXPECT_EQ(selected, std::vector<int32_t>{0}) << "the display's SelectTool makes the change";
}

TEST_F(MainFormActionsTest, ASecondUpdateWithNothingChangedTouchesNoAction)
{
  AddPatient("1");
  Form().UpdateActionsAndMenus();
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  for (QAction* action : Form().ActList)
    spies.push_back(std::make_unique<QSignalSpy>(action, &QAction::changed));
  Form().UpdateActionsAndMenus();
  for (size_t i = 0; i < spies.size(); ++i)
    EXPECT_EQ(spies[i]->count(), 0) << Form().ActList[i]->objectName().toStdString();
}

TEST_F(MainFormActionsTest, TheEdgeLockButtonShowsTheImageOfTheChosenMode)
{
  QToolButton* button = Form().Properties().Pages().TabDataset->ToolButtonDatasetEdgeLock;
  const std::pair<const char*, int> modes[] = {
      {"ActionEdgeOrient", 63}, {"ActionEdgeAuto", 37}, {"ActionEdgeNone", 64}};
  for (const auto& [mode, image] : modes) {
    // Chosen from the button's own menu, as the user does.
    QAction* item = Form().Action(ActionNamed(mode));
    ASSERT_TRUE(button->menu()->actions().contains(item)) << mode;
    item->trigger();
    Form().UpdateActionsAndMenus();
    EXPECT_EQ(button->property("ImageIndex").toInt(), image) << mode;
  }
}

// The Translate button's menu chooses the tool's constraint; the button shows its image.
TEST_F(MainFormActionsTest, TheTranslateMenuSetsTheConstraintAndItsImage)
{
  auto* button = qobject_cast<QToolButton*>(
      Form().ToolBarTools->widgetForAction(Form().Action(ActionId::ActionTranslate)));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->menu(), nullptr);
  EXPECT_EQ(button->menu()->objectName(), "PopupMenuTrans");
  const struct {
    const char* item;
    int32_t constraint, image;
  } cases[] = {
      {"PopTransY", 2, 60}, {"PopTransZ", 3, 47}, {"PopTransX", 1, 59}, {"PopTransFree", 0, 1}};
  for (const auto& c : cases) {
    QAction* item = nullptr;
    for (QAction* a : button->menu()->actions())
      if (a->objectName() == QLatin1String(c.item)) item = a;
    ASSERT_NE(item, nullptr) << c.item;
    item->trigger();
    EXPECT_TRUE(item->isChecked()) << c.item;
    EXPECT_EQ(Form().Tools2D().Tools().Selection.TranslateConstraint, c.constraint) << c.item;
    EXPECT_EQ(Form().Action(ActionId::ActionTranslate)->property("ImageIndex").toInt(), c.image)
        << c.item;
  }
}

TEST_F(MainFormActionsTest, TheWindowsMenuListsEveryDatasetAndOpensItsTextAnalysis)
{
  TOpenPatients& open = Form().OpenPatients();
  std::vector<TRadChild*> datasets;
  for (const char* id : {"1", "2"}) {
    TQXPatient* patient = AddPatient(id);
    for (int i = 0; i < 2; ++i) datasets.push_back(patient->AddChild(&NewRecord<TXRay>));
  }
  std::vector<TRadiograph*> opened;
  Form().ActionWinAnalExecute = [&opened](TRadiograph* record) { opened.push_back(record); };
  Form().UpdateActionsAndMenus();
  Form().UpdateActionsAndMenus();  // rebuilt, not added to

  const QList<QAction*> items = Form().MenuWindows->actions();
  const qsizetype start = items.indexOf(Form().MenuSepWinAnalysisStart);
  const qsizetype end = items.indexOf(Form().MenuSepWinAnalysisEnd);
  ASSERT_EQ(end - start - 1, 4);
  const TQXPatient* first = open.Slot(0);
  EXPECT_EQ(items[start + 1]->text().toStdString(),
            first->Title() + ": " + first->Children[0]->Title());
  EXPECT_EQ(items[start + 1]->statusTip(),
            QStringLiteral("Open the Text Analysis window for this Dataset."));
  items[start + 4]->trigger();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], datasets[3]);
}

TEST_F(MainFormActionsTest, TheRunMenuOffersTheFirstTenScriptsWithCtrlDigitShortcuts)
{
  TestShellLinks().onPageCount = [] { return 12; };
  TestShellLinks().onPageCaption = [](int page) {
    return page == 0 ? std::string("skull.mod.txt") : "script" + std::to_string(page);
  };
  std::vector<int> ran;
  TestShellLinks().onRunPage = [&ran](int page) { ran.push_back(page); };
  InstallScriptLink(&TestShellLinks());
  Form().UpdateActionsAndMenus();
  const QList<QAction*> items = Form().MenuScriptsRun->actions();
  ASSERT_EQ(items.size(), 10);
  EXPECT_EQ(items[0]->text(), QStringLiteral("skull.mod"));
  EXPECT_EQ(items[9]->text(), QStringLiteral("script9"));
  EXPECT_EQ(items[9]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_9));
  items[9]->trigger();
  EXPECT_EQ(ran, std::vector<int>{9});

  TestShellLinks().onPageCount = [] { return 1; };
  Form().UpdateActionsAndMenus();
  EXPECT_EQ(Form().MenuScriptsRun->actions().size(), 1);
}

// Each top-level menu opens by its own Alt key, which no action of the window takes as
// a shortcut: Alt+B opens "Object".
TEST_F(MainFormActionsTest, TopMenusHaveDistinctAltKeys)
{
  std::map<QChar, QString> keys;
  for (QAction* top : Form().menuBar()->actions()) {
    const QString title = top->text();
    const qsizetype at = title.indexOf(QLatin1Char('&'));
    ASSERT_GE(at, 0) << title.toStdString() << " has no Alt key";
    const QChar key = title.at(at + 1).toUpper();
    EXPECT_TRUE(keys.emplace(key, title).second)
        << title.toStdString() << " and " << keys[key].toStdString() << " share Alt+"
        << QString(key).toStdString();
  }
  EXPECT_EQ(keys[QLatin1Char('B')], QStringLiteral("O&bject"));
  for (QAction* action : Form().ActList)
    for (const auto& [key, title] : keys)
      EXPECT_NE(action->shortcut(), QKeySequence(QStringLiteral("Alt+") + key))
          << action->objectName().toStdString() << " takes the key of " << title.toStdString();
}

// The item of a menu by its caption without the Alt-key mark; null when there is none.
QAction* ItemCaptioned(const QList<QAction*>& items, const QString& caption)
{
  for (QAction* item : items)
    if (QString(item->text()).remove(QLatin1Char('&')) == caption) return item;
  return nullptr;
}

// The submenu at the end of a path of captions from the menu bar.
QMenu* MenuAt(QMenuBar& bar, std::initializer_list<const char*> path)
{
  QList<QAction*> items = bar.actions();
  QMenu* menu = nullptr;
  for (const char* caption : path) {
    QAction* item = ItemCaptioned(items, QLatin1String(caption));
    menu = item ? item->menu() : nullptr;
    if (!menu) return nullptr;
    items = menu->actions();
  }
  return menu;
}

// The coordinate commands of a dataset, the commands that place its points on the
// reference object and the edge-lock aids sit in their submenus; an aid chosen there is
// the one in use and checked.
TEST_F(MainFormActionsTest, DigitizingCommandsSitInTheirSubmenus)
{
  const struct {
    std::initializer_list<const char*> path;
    std::vector<const char*> items;
  } places[] = {
      {{"Dataset", "Coordinates"},
       {"ActionDigCoords", "ActionGetFromType", "ActionGetFromTypeTPS", "ActionGetCoords",
        "ActionDatasetRecalcPoints", "ActionDatasetSymmetryRelabel"}},
      {{"Dataset", "Distribute on Object"},
       {"ActionDigCoordsRandomOnObj", "ActionDigCoordsRelocateOnObj",
        "ActionDigCoordsRepulsionOnObj", "ActionCoordsProject"}},
      {{"Options", "Auto Edge Lock"}, {"ActionEdgeAuto", "ActionEdgeOrient", "ActionEdgeNone"}},
      {{"Options", "Analysis Mode"},
       {"ActionAnalModeCurrent", "ActionAnalModeCompare", "ActionAnalModeAll"}},
      {{"Options", "Move"}, {"ActionDatasetLockMove"}},
  };
  for (const auto& place : places) {
    QMenu* menu = MenuAt(*Form().menuBar(), place.path);
    ASSERT_TRUE(menu) << *place.path.begin() << " > " << *(place.path.end() - 1);
    for (const char* name : place.items)
      EXPECT_TRUE(menu->actions().contains(Form().Action(ActionNamed(name)))) << name;
  }

  QMenu* edgeLock = MenuAt(*Form().menuBar(), {"Options", "Auto Edge Lock"});
  ASSERT_TRUE(edgeLock);
  QAction* orientation = ItemCaptioned(edgeLock->actions(), QStringLiteral("Orientation Cursor"));
  QAction* automatic = ItemCaptioned(edgeLock->actions(), QStringLiteral("Auto Edge Lock"));
  ASSERT_TRUE(orientation && automatic);
  orientation->trigger();
  EXPECT_EQ(GeneralSettings.autoEdgeLock, 1);
  EXPECT_TRUE(Checked("ActionEdgeOrient"));
  EXPECT_FALSE(Checked("ActionEdgeAuto"));
  automatic->trigger();
  EXPECT_EQ(GeneralSettings.autoEdgeLock, 2);
}

TEST_F(MainFormActionsTest, MenusReachEveryActionAndOpeningOneRefreshesTheStatesFirst)
{
  std::set<QAction*> reached;
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* item : menu->actions()) {
      reached.insert(item);
      if (item->menu()) walk(item->menu());
    }
  };
  for (QAction* top : Form().menuBar()->actions()) walk(top->menu());
  // The arrow of the tool bar's "Create Morph" drops the morph menu.
  walk(Form().PopupMenuImMorph);
  for (QAction* action : Form().ActList) {
    const std::string name = action->objectName().toStdString();
    if (name.rfind("ActionRunScript", 0) == 0) continue;  // come with the open scripts
    EXPECT_TRUE(reached.count(action)) << name << " is in no menu";
  }

  // A patient taken out without a refresh: the File menu disables Save as it opens.
  AddPatient("1");
  Form().UpdateActionsAndMenus();
  TOpenPatients& open = Form().OpenPatients();
  open.RemovePatient(open.Slot(0));
  EXPECT_TRUE(Enabled("ActionSave"));
  Q_EMIT Form().MenuFile->aboutToShow();
  EXPECT_FALSE(Enabled("ActionSave"));
}

// "Export..." stands in the Tools menu itself and "Export as 3D-PDF..." in the File menu,
// each with its hint.
TEST_F(MainFormActionsTest, TheExportCommandsStandInTheirMenus)
{
  QAction* exportData = Form().Action(ActionId::ActionExport);
  QAction* exportPdf = Form().Action(ActionId::ActionExportPDF3D);
  EXPECT_TRUE(Form().MenuTools->actions().contains(exportData));
  EXPECT_TRUE(Form().MenuFile->actions().contains(exportPdf));
  EXPECT_EQ(exportData->statusTip(),
            QStringLiteral("Analyze datasets from a file and export the results."));
  EXPECT_EQ(exportPdf->toolTip(), QStringLiteral("Export to 3D PDF File"));
  EXPECT_EQ(exportPdf->statusTip(), QStringLiteral("Export objects to a 3D PDF file."));
}

TEST_F(MainFormActionsTest, TheViewListOfTheCurrentDatasetSetsItsView)
{
  TQXPatient* patient = AddPatient("1");
  auto* dataset = static_cast<TXRayType*>(patient->AddChild(&NewRecord<TXRayType>));
  Form().OpenPatients().SetSelected(patient, dataset);
  Form().OpenPatients().SetCurrent(dataset);
  Form().UpdateActionsAndMenus();
  QComboBox* views = Form().ViewCB;
  EXPECT_TRUE(views->isEnabled());
  ASSERT_GE(views->count(), 2);
  EXPECT_EQ(views->itemText(1), QStringLiteral("<none>"));
  views->setCurrentIndex(1);
  Form().ViewCBChange();
  EXPECT_NE(dataset->currentView, nullptr) << "<none> selects the shared empty view";
  views->setCurrentIndex(0);
  Form().ViewCBChange();
  EXPECT_EQ(dataset->currentView, nullptr) << "<all> selects no view";

  CloseAll();
  EXPECT_FALSE(views->isEnabled());
  EXPECT_EQ(views->count(), 2);
}

// The shared empty view keeps its translated name in the view list and in the record's
// views menu, and choosing it there selects it.
TEST_F(MainFormActionsTest, TheEmptyViewIsListedAndChosenByItsTranslatedName)
{
  const ResourceString* noneText = nullptr;
  for (const ResourceString* text : ResourceString::All())
    if (text->Name() == "xray_type.SNoneView") noneText = text;
  ASSERT_NE(noneText, nullptr);
  const std::string translated = "<keine>";
  noneText->SetTranslated(&translated);
  struct TUndo {
    const ResourceString* text;
    ~TUndo() { text->SetTranslated(nullptr); }
  } undo{noneText};

  TQXPatient* patient = AddPatient("1");
  auto* dataset = static_cast<TXRayType*>(patient->AddChild(&NewRecord<TXRayType>));
  dataset->AddElement("Lines", xrView);
  Form().OpenPatients().SetSelected(patient, dataset);
  Form().OpenPatients().SetCurrent(dataset);
  Form().UpdateActionsAndMenus();
  QComboBox* views = Form().ViewCB;
  ASSERT_EQ(views->count(), 3);
  EXPECT_EQ(views->itemText(1), QString::fromStdString(translated));
  views->setCurrentIndex(1);
  Form().ViewCBChange();
  EXPECT_EQ(dataset->currentView, static_cast<TXRayElement*>(&NoneView()));
  Form().UpdateActionsAndMenus();
  EXPECT_EQ(views->currentIndex(), 1);

  const TViewsMenu menu = ViewsMenuFor(*dataset);
  EXPECT_EQ(menu.views, (std::vector<std::string>{"<all>", translated, "Lines"}));
  EXPECT_EQ(menu.checked, 1);
}

// The open view list previews the view under the pointer on the current dataset, row by
// row; a click sets the chosen one. Its rows are 18 pixels high.
TEST_F(MainFormActionsTest, TheOpenViewListPreviewsEachViewAndAClickSetsIt)
{
  TQXPatient* patient = AddPatient("1");
  auto* dataset = static_cast<TXRayType*>(patient->AddChild(&NewRecord<TXRayType>));
  for (const char* name : {"Lines", "Soft"}) dataset->AddElement(name, xrView);
  Form().OpenPatients().SetSelected(patient, dataset);
  Form().OpenPatients().SetCurrent(dataset);
  Form().UpdateActionsAndMenus();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
  QComboBox* views = Form().ViewCB;
  ASSERT_EQ(views->count(), 4);
  views->showPopup();
  QAbstractItemView* list = views->view();
  ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
  EXPECT_EQ(list->visualRect(list->model()->index(2, 0)).height(), 18);

  const auto viewName = [dataset] {
    return dataset->currentView ? dataset->currentView->name : std::string("<all>");
  };
  const auto hover = [list](int row) {
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseMove(list->viewport(), at);
    QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
  };
  hover(3);
  EXPECT_EQ(viewName(), "Soft") << "the view under the pointer is shown at once";
  hover(2);
  EXPECT_EQ(viewName(), "Lines");
  hover(1);
  EXPECT_NE(dataset->currentView, nullptr) << "<none> previews the shared empty view";

  const QPoint soft = list->visualRect(list->model()->index(3, 0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, soft);
  ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }));
  EXPECT_EQ(viewName(), "Soft");
  EXPECT_EQ(views->currentText(), QStringLiteral("Soft"));
}

// On the 3D page the zoom box is disabled and its field takes the shadow colour of
// buttons; back on the 2D page it has a field's colour again.
TEST_F(MainFormActionsTest, OnTheThreeDPageTheZoomBoxIsGreyedInTheButtonShadowColour)
{
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
  QComboBox* zoom = Form().ZoomCB;
  const QPalette system = QApplication::palette(zoom);
  ASSERT_NE(system.color(QPalette::Dark), system.color(QPalette::Base));
  const auto fieldColour = [zoom] {
    const QRect field = zoom->lineEdit()->geometry();
    return zoom->grab().toImage().pixel(field.right() - 2, field.center().y());
  };
  Show3D(true);
  EXPECT_FALSE(zoom->isEnabled());
  EXPECT_EQ(fieldColour(), system.color(QPalette::Dark).rgb());
  Show3D(false);
  EXPECT_TRUE(zoom->isEnabled());
  EXPECT_EQ(fieldColour(), system.color(QPalette::Base).rgb());
}

// The superimposition the user chose stays chosen when the window refills its lists, and
// the list falls back to its first item once that name is gone.
TEST_F(MainFormActionsTest, TheSuperimpositionListKeepsItsChoiceAcrossARefill)
{
  TQXPatient* patient = AddPatient("1");
  auto* type = static_cast<TXRayType*>(patient->AddChild(&NewRecord<TXRayType>));
  for (const char* name : {"Sella", "Nasion", "Basion"}) type->AddElement(name, xrSupImp);
  Form().OpenPatients().SetSelected(patient, type);
  Form().OpenPatients().SetCurrent(type);
  Form().UpdateActionsAndMenus();
  QComboBox* supimps = Form().SupimpCB;
  ASSERT_EQ(supimps->count(), 3);
  EXPECT_EQ(supimps->currentIndex(), 0);
  supimps->setCurrentIndex(2);
  Form().UpdateActionsAndMenus();
  EXPECT_EQ(supimps->count(), 3) << "refilled, not added to";
  EXPECT_EQ(supimps->currentText(), QStringLiteral("Basion"));
  type->RenameElement("Basion", "Opisthion", xrSupImp);
  Form().UpdateActionsAndMenus();
  EXPECT_EQ(supimps->itemText(2), QStringLiteral("Opisthion"));
  EXPECT_EQ(supimps->currentIndex(), 0);
}

// The tree's views menu: a highlighted view item becomes the dataset's view at once (a
// preview), and stays so when the menu closes without a click.
// Hints: the short part the tool tip, the long part the status-bar hint.
TEST_F(MainFormActionsTest, ActionsCarryTheirHints)
{
  QAction* newType = Form().Action(ActionId::ActionNewType);
  EXPECT_EQ(newType->toolTip(), QStringLiteral("New Template"));
  EXPECT_EQ(newType->statusTip(), QStringLiteral("Create a new Template."));
  QAction* analysis = Form().Action(ActionId::ActionAnalysisToggle);
  EXPECT_EQ(analysis->toolTip(), QStringLiteral("Show or Hide the Analysis."));
  EXPECT_EQ(analysis->statusTip(), QStringLiteral("Show or Hide the Analysis."));
  EXPECT_EQ(Form().Action(ActionId::ActionImport)->statusTip(),
            QStringLiteral("Import coordinates from a text file and create Datasets."));
  // A hint of one part given where the command is made is the tool button's tip too.
  const QString heightField = QStringLiteral("Create height field mesh from image");
  EXPECT_EQ(Form().Action(ActionId::ActionMeshCreateFromIm)->toolTip(), heightField);
  EXPECT_EQ(Form().findChild<QToolButton*>("CreateMeshFromImBut")->toolTip(), heightField);
}

TEST_F(MainFormActionsTest, HoveringAViewOfTheTreesViewsMenuPreviewsIt)
{
  TQXPatient* patient = AddPatient("1");
  auto* dataset = static_cast<TXRayType*>(patient->AddChild(&NewRecord<TXRayType>));
  Form().OpenPatients().SetSelected(patient, dataset);
  Form().UpdateIconArea();
  TObjectTree& tree = *Form().IconListBox;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
  const double scale = tree.logicalDpiY() / 96.0;
  const QPoint eye(static_cast<int>(50 * scale), tree.RowTop(1) + static_cast<int>(15 * scale));
  QTest::mouseClick(&tree, Qt::RightButton, {}, eye);
  QMenu* menu = tree.ViewsMenu();
  ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
  for (const char* name : {"MenuViewsHideAll", "MenuViewsShowAll", "MenuViewsAll"})
    EXPECT_NE(menu->findChild<QAction*>(QLatin1String(name)), nullptr) << name;
  QAction* none = menu->findChild<QAction*>(QStringLiteral("MenuViewsNone"));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->text(), QStringLiteral("<none>"));
  ASSERT_EQ(dataset->currentView, nullptr);
  menu->setActiveAction(none);
  EXPECT_NE(dataset->currentView, nullptr) << "<none> previews the shared empty view";
  QTest::keyClick(menu, Qt::Key_Escape);
  EXPECT_FALSE(menu->isVisible());
  EXPECT_NE(dataset->currentView, nullptr) << "the previewed view stays";
}

// Editor windows that exist as far as the template can tell.
class FakeEditor : public TTemplateEditor {
public:
  explicit FakeEditor(TElementType kind) : kind_(kind) {}
  TElementType Kind() const override { return kind_; }
  void ShowEditor(bool) override {}
  TXRayElement* CurrentElement() const override { return nullptr; }

private:
  TElementType kind_;
};
class FakeEditorWindows : public TTemplateEditorFactory {
public:
  std::unique_ptr<TTemplateEditor> NewTemplateEditor(TXRayType&, TElementType kind) override
  {
    return std::make_unique<FakeEditor>(kind);
  }
};

TEST_F(MainFormActionsTest, TheTemplateMenuChecksItsOpenEditorsAndLocksFourWhileAligning)
{
  TQXPatient* patient = AddPatient("1");
  auto* type = static_cast<TXRayType*>(patient->AddChild(&NewRecord<TXRayType>));
  Form().OpenPatients().SetSelected(patient, type);
  Form().OpenPatients().SetCurrent(type);
  FakeEditorWindows windows;
  InstallTracingWindows({.editors = &windows});
  type->OpenDefiningDlg(xrView);
  Form().UpdateActionsAndMenus();

  auto item = [this](const char* name) {
    return Form().PopupMenuType->findChild<QAction*>(QLatin1String(name));
  };
  struct Case {
    bool aligning;
    std::vector<std::pair<const char*, bool>> enabled;
  };
  const Case cases[] = {
      {false, {{"PopDigitizedPoints", true}, {"PopViews", true}, {"PopAreas", true}}},
      {true,
       {{"PopDigitizedPoints", false},
        {"PopDigitizedSnakes", false},
        {"PopDerivedPoints", false},
        {"PopVariables", false},
        {"PopViews", true},
        {"PopAreas", true}}},
  };
  for (const Case& c : cases) {
    type->Aligning = c.aligning;
    Q_EMIT Form().PopupMenuType->aboutToShow();
    for (const auto& [name, enabled] : c.enabled)
      EXPECT_EQ(item(name)->isEnabled(), enabled) << name << " aligning " << c.aligning;
    EXPECT_TRUE(item("PopViews")->isChecked()) << "the views window is open";
    EXPECT_FALSE(item("PopAreas")->isChecked());
  }
  type->Aligning = false;
  type->ClosedDefiningDlg(xrView);
  InstallTracingWindows({});
}

TEST_F(MainFormActionsTest, HideAllOthersKeepsOnlyTheRecordOfItsPatientShown)
{
  TQXPatient* other = AddPatient("1");
  TRadChild* otherRecord = other->AddChild(&NewRecord<TXRay>);
  otherRecord->SetVisible(false);
  TQXPatient* patient = AddPatient("2");
  std::vector<TRadChild*> records;
  for (int i = 0; i < 3; ++i) records.push_back(patient->AddChild(&NewRecord<TXRay>));

  Form().ViewsCommand(TViewsCommand::HideAllOthers, records[1], {});
  EXPECT_FALSE(records[0]->visible());
  EXPECT_TRUE(records[1]->visible());
  EXPECT_FALSE(records[2]->visible());
  EXPECT_FALSE(otherRecord->visible()) << "other patients are left as they were";
  Form().ViewsCommand(TViewsCommand::ShowAll, records[1], {});
  for (TRadChild* record : records) EXPECT_TRUE(record->visible());
  EXPECT_FALSE(otherRecord->visible());
}

class MainFormKeysTest : public MainFormActionsTest {
protected:
  void SetUp() override
  {
    MainFormActionsTest::SetUp();
    auto display = std::make_unique<TRecordingDisplayControl>();
    calls_ = display.get();
    Form().SetDisplayControl(std::move(display));
  }
  // A wheel notch over a control of the window, as the user turns it there.
  bool Wheel(QWidget* over, int delta)
  {
    QWheelEvent wheel(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    wheel.setAccepted(false);
    QApplication::sendEvent(over, &wheel);
    return wheel.isAccepted();
  }
  TRecordingDisplayControl* calls_ = nullptr;
};

TEST_F(MainFormKeysTest, TheWheelOverTheDisplayZoomsItAndLeavesOtherControlsScrolling)
{
  Wheel(Form().TabSheet2D, 120);
  Wheel(Form().TabSheet2D, 120);
  Wheel(Form().TabSheet2D, -120);
  EXPECT_EQ(calls_->zooms, (std::vector<int32_t>{1100, 1210, 1089}));
  EXPECT_EQ(Form().ZoomCB->currentText(), QStringLiteral("109%"));
  Wheel(Form().ConsoleListBox, 120);
  EXPECT_EQ(calls_->zooms.size(), 3u) << "the console scrolls, the display keeps its zoom";

  // A ruler drag: the wheel does nothing; a Magnification drag adjusts by 5 a notch.
  calls_->drag = {6, true};
  EXPECT_FALSE(Form().FormMouseWheel(Qt::NoModifier, 120));
  calls_->drag = {9, true};
  for (int i = 0; i < 3; ++i) Form().FormMouseWheel(Qt::NoModifier, 120);
  EXPECT_EQ(calls_->magnification, (std::vector<double>{5, 5, 5}));
  EXPECT_EQ(calls_->zooms.size(), 3u);

  calls_->drag = {};
  Show3D(true);
  Wheel(Form().OpenGLPanel3D, 120);
  EXPECT_EQ(calls_->zoom3D, std::vector<double>{-0.15});
}

TEST_F(MainFormKeysTest, KeysReachTheWindowFirst)
{
  QApplication::setActiveWindow(&Form());
  Form().ViewCB->setFocus();
  QApplication::processEvents();
  // The key's first receiver: the control with the focus, else the window.
  QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &Form();
  // Ctrl held down: one cursor change, not one per auto-repeat; another on release.
  QTest::keyPress(focus, Qt::Key_Control);
  QTest::keyPress(focus, Qt::Key_Control, Qt::ControlModifier, -1);
  EXPECT_EQ(calls_->toolCursor, 1);
  QTest::keyRelease(focus, Qt::Key_Control);
  EXPECT_EQ(calls_->toolCursor, 2);

  struct EscapeCase {
    TToolDragState drag;
    bool threeD;
    int translateRotate, imageTrans;
  };
  const EscapeCase cases[] = {
      {{1, true, 1}, false, 0, 0},  // Select / Move, drag kind 1 on the 2D page
      {{1, true, 2}, false, 1, 0},
      {{1, true, 1}, true, 1, 0},  // the 3D page cancels any Select / Move drag
      {{3, false}, false, 0, 0},  // no drag in progress
      {{11, true, 0, true}, true, 0, 1},
      {{8, true, 0, false, true}, false, 1, 0},
  };
  for (const EscapeCase& c : cases) {
    *calls_ = {};
    calls_->drag = c.drag;
    Show3D(c.threeD);
    int key = Qt::Key_Escape;
    Form().FormKeyDown(key, Qt::NoModifier);
    EXPECT_EQ(calls_->translateRotateCancel, c.translateRotate) << c.drag.currentTool;
    EXPECT_EQ(calls_->imageTransCancel, c.imageTrans) << c.drag.currentTool;
  }

  // Arrow keys always reach the keyboard move; a consumed key goes no further.
  Show3D(false);
  *calls_ = {};
  QTest::keyClick(focus, Qt::Key_Left);
  calls_->consumeMoves = true;
  QTest::keyClick(focus, Qt::Key_Down);
  EXPECT_EQ(calls_->moves, (std::vector<int>{Qt::Key_Left, Qt::Key_Down}));
}

}  // namespace
