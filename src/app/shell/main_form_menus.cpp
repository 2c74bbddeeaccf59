#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <initializer_list>
#include <set>

#include "app/shell/main_form.h"
#include "app/state/action_catalogue.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/widgets/owner_drawn_menus.h"

namespace {

// A separator in a list of action names.
constexpr const char* Sep = "-";

QMenu* AddMenu(QMenu* parent, const char* name, const QString& caption)
{
  QMenu* menu = parent->addMenu(caption);
  menu->setObjectName(QLatin1String(name));
  return menu;
}

QComboBox* AddList(QToolBar* bar, const char* name, int width)
{
  auto* list = new QComboBox(bar);
  list->setObjectName(QLatin1String(name));
  list->setMinimumWidth(width);
  list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  bar->addWidget(list);
  return list;
}

}  // namespace

// Where every action of the catalogue and of the shell is reached: the menus below
// hold them all (the Run menu's script actions come with the open scripts).
void TMainForm::CreateMenus()
{
  // Radio groups: checking one action of a group unchecks the others.
  for (size_t i = 0; i < ActionCatalogue().size(); ++i) {
    const int32_t group = ActionCatalogue()[i].groupIndex;
    if (group == 0) continue;
    QActionGroup*& actions = actionGroups_[group];
    if (!actions) actions = new QActionGroup(this);
    ActList[i]->setCheckable(true);
    actions->addAction(ActList[i]);
  }

  Action("ActionUndoLast")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  Action("ActionRedoLast")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  Action("ActionObjectDuplicate")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));

  auto* menuStyle = new TMenuStyle;
  menuStyle->setParent(this);
  auto fill = [this, menuStyle](QMenu* menu, std::initializer_list<const char*> names) {
    menu->setStyle(menuStyle);
    for (const char* name : names) {
      if (std::string_view(name) == Sep)
        menu->addSeparator();
      else
        menu->addAction(Action(name));
    }
  };
  auto top = [this](const char* name, const QString& caption) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    // Every menu opens with the actions brought up to date.
    connect(menu, &QMenu::aboutToShow, this, &TMainForm::UpdateActionsAndMenus);
    return menu;
  };

  MenuFile = top("MenuFile", QStringLiteral("&File"));
  fill(MenuFile, {"ActionNewPatient",
                  "ActionOpenPatient",
                  "ActionSaveInto",
                  "ActionSave",
                  "ActionProperties",
                  "ActionPatientInView",
                  "ActionClose",
                  "ActionCloseAll",
                  Sep,
                  "ActionImageOpen",
                  "ActionMeshOpen",
                  "ActionVolumeOpen",
                  "ActionVolumeOpenDICOMFolder",
                  "ActionCloudOpen",
                  "ActionSoftBodyOpen",
                  "ActionImagePaste",
                  "ActionAcquire",
                  "ActionTwainSource",
                  Sep,
                  "ActionSaveVector",
                  "ActionCopyPicture",
                  "ActionExportPDF3D",
                  Sep,
                  "ActionPrint",
                  "ActionQuickPrint"});
  fill(AddMenu(MenuFile, "MenuSendTo", QStringLiteral("Send To")),
       {"ActionExcelConnect", "ActionWordConnect", "ActionPPConnect"});
  MenuFile->addSeparator();
  MenuFile->addAction(ActionExit);

  MenuView = top("MenuView", QStringLiteral("&View"));
  fill(MenuView,
       {"ActionShowPageTracing", "ActionShowPageText", "ActionShowPageExt", "ActionToggleGrid",
        "ActionRulerView", "ActionFitAll", "ActionViewBestFit", Sep, "ActionShow3DPrinter"});
  fill(AddMenu(MenuView, "MenuAxes", QStringLiteral("Axes")),
       {"Action3DAxesStyleTri", "Action3DAxesStyleCross", "Action3DaxesIntegrated", Sep,
        "ActionAxisPlaneX", "ActionAxisPlaneY", "ActionAxisPlaneZ"});
  fill(AddMenu(MenuView, "MenuGrids", QStringLiteral("Grids")),
       {"ActionGridScreen", "ActionGridXY", "ActionGridXZ", "ActionGridYZ"});
  fill(AddMenu(MenuView, "MenuRotationAxis", QStringLiteral("Rotation Axis")),
       {"ActionRot3DAlignX", "ActionRot3DAlignY", "ActionRot3DAlignZ"});
  fill(AddMenu(MenuView, "MenuPageArea", QStringLiteral("Page Translate Moves")),
       {"ActionMovePageTracing", "ActionMovePageText", "ActionMovePageExt"});

  MenuDataset = top("MenuDataset", QStringLiteral("&Dataset"));
  fill(MenuDataset, {"ActionNew",
                     "ActionRedigitize",
                     "ActionDigCoords",
                     "ActionDatasetRecalcPoints",
                     "ActionDatasetsAllRecalcPoints",
                     "ActionDatasetSymmetryRelabel",
                     Sep,
                     "ActionSelectArea",
                     "ActionSelectAll",
                     "ActionSelectInverse",
                     Sep,
                     "ActionSetRef",
                     "ActionGetFromType",
                     "ActionGetFromTypeTPS",
                     "ActionGetCoords",
                     "ActionSuperimpose",
                     "ActionOrientate",
                     "ActionOrientateSelect",
                     "ActionFitDatasetMesh",
                     "ActionAlignTracing",
                     Sep,
                     "ActionSaveResults",
                     "ActionCopyResults"});
  fill(AddMenu(MenuDataset, "MenuPointsOnObject", QStringLiteral("Points on Object")),
       {"ActionDigCoordsRandomOnObj", "ActionDigCoordsRepulsionOnObj",
        "ActionDigCoordsRelocateOnObj"});
  fill(AddMenu(MenuDataset, "MenuEdgeLock", QStringLiteral("Digitizing Help")),
       {"ActionEdgeNone", "ActionEdgeOrient", "ActionEdgeAuto"});
  fill(AddMenu(MenuDataset, "MenuAnalysisMode", QStringLiteral("Text Analysis")),
       {"ActionAnalModeCurrent", "ActionAnalModeCompare", "ActionAnalModeAll"});

  MenuTemplate = top("MenuTemplate", QStringLiteral("Te&mplate"));
  std::vector<std::string_view> editors = ActionsOfCategory(EditTypeCategory);
  MenuTemplate->setStyle(menuStyle);
  for (std::string_view name : editors) {
    if (name == "ActionFlipTemplate") MenuTemplate->addSeparator();
    MenuTemplate->addAction(Action(name));
  }

  MenuImage = top("MenuImage", QStringLiteral("&Image"));
  QMenu* adjust = AddMenu(MenuImage, "MenuImageAdjust", QStringLiteral("Adjust Image"));
  adjust->setStyle(menuStyle);
  for (std::string_view name : ActionsOfCategory(ImageAdjustCategory))
    adjust->addAction(Action(name));
  fill(AddMenu(MenuImage, "MenuImageRotate", QStringLiteral("Rotate")),
       {"ActionImageRotLeft", "ActionImageRotRight", "ActionImageRot180", "ActionImageFreeRotate"});
  fill(MenuImage, {"ActionImageFlipResampleX", "ActionImageFlipResampleY", "ActionImageDownsample",
                   "ActionImageCrop", "ActionImageImageToSelection", "ActionImageCopyClipboard",
                   Sep, "ActionImageUndoRedo", "ActionImageReset", Sep, "ActionImageMorph",
                   "ActionImageAlignImage"});
  fill(AddMenu(MenuImage, "MenuMorphQuality", QStringLiteral("Morph Quality")),
       {"ActionMorphQuality0", "ActionMorphQuality1", "ActionMorphQuality2"});

  MenuObject = top("MenuObject", QStringLiteral("&Object"));
  fill(MenuObject, {"ActionUndoLast",           "ActionRedoLast",
                    "ActionObjectUndo",         Sep,
                    "ActionMoveOriginal",       "ActionMoveCurrent",
                    "ActionMovementCompile",    "ActionSnapMovements",
                    "ActionDatasetLockMove",    Sep,
                    "ActionObjectProperties",   "ActionObjectSave",
                    "ActionObjectReload",       "ActionObjectDuplicate",
                    "ActionObjectClose",        "ActionInView",
                    "Action3DTargetObject",     "ActionObjectPin",
                    "ActionObjectSetRef",       "ActionFlickerToggle",
                    "ActionCheckerToggle",      Sep,
                    "ActionObjectScaleToRuler", "ActionObjectResize",
                    "ActionMoveReset",          "ActionObjFreezeTransform",
                    "ActionSetInWarpingField",  "ActionImageBoxCount"});
  fill(AddMenu(MenuObject, "MenuMirror", QStringLiteral("Mirror")),
       {"ActionObjectFlipX", "ActionObjectFlipY", "ActionObjectFlipZ"});
  fill(AddMenu(MenuObject, "MenuAlign", QStringLiteral("Align")),
       {"ActionAlignAxisX", "ActionAlignAxisY", "ActionAlignAxisZ", Sep, "ActionAlignZtoZX",
        "ActionAlignZtoZY", "ActionAlignXtoXZ", "ActionAlignXtoXY", "ActionAlignYtoYZ",
        "ActionAlignYtoYX"});
  fill(AddMenu(MenuObject, "MenuTransform", QStringLiteral("Transform")),
       {"ActionObjTransformObj", "ActionObjTransformPivot", "ActionObjTransformObjPiv", Sep,
        "ActionObjTransformIntegrate", "ActionPivotAutoObject", "ActionObjPivotSizeScale"});
  fill(
      AddMenu(MenuObject, "MenuPivotSize", QStringLiteral("Pivot Size")),
      {"ActionObjPivotSize0", "ActionObjPivotSize1", "ActionObjPivotSize2", "ActionObjPivotSize3"});
  fill(AddMenu(MenuObject, "MenuPivotDisplay", QStringLiteral("Pivot Display")),
       {"ActionObjShowPivotBoth", "ActionObjShowPivotOnly", "ActionObjShowPivotBox"});
  fill(AddMenu(MenuObject, "MenuCreate", QStringLiteral("Create")),
       {"ActionMeshCreateFrom", "ActionMeshCreateFromCur", "ActionMeshCreateMergeMeshes",
        "ActionPtCloudCreateFrom", "ActionSliceCreate", "ActionSliceCreateCur", Sep,
        "ActionMeshCreateFromSel", "ActionMeshCreateAll", "ActionMeshCreateSeparate"});
  fill(AddMenu(MenuObject, "MenuMeshTexture", QStringLiteral("Texture")),
       {"ActionMeshLoadTexture", "ActionMeshTexProperties", "ActionMeshTexTransparent"});
  fill(AddMenu(MenuObject, "MenuVolume", QStringLiteral("Volume")),
       {"ActionVTransferFunctDlg", "ActionVolSegmentation", "ActionVolSaveImageStack",
        "ActionVolDeleteLabels", "ActionVolShowLbls", "ActionVolMultiSelToggle",
        "ActionAreaTriVertToggle", Sep, "ActionVolSegLoad", "ActionVolSegSave", "ActionVolSegUndo"});

  MenuTools = top("MenuTools", QStringLiteral("&Tools"));
  fill(AddMenu(MenuTools, "MenuMouseTools", QStringLiteral("Mouse Tool")),
       {"ActionNone",
        "ActionChooser",
        "ActionZoom",
        "ActionTranslate",
        "ActionRotate",
        "ActionRotCenter",
        "ActionRuler",
        "ActionAngle",
        "ActionDig",
        "ActionMagn",
        "ActionPageT",
        "ActionImageT",
        Sep,
        "Action3DOrbit",
        "Action3DTarget",
        "ActionEditSlicePath",
        "ActionLabelBrush",
        "ActionVolAreaSelect",
        "ActionCutLine",
        Sep,
        "ActionRGThreshold",
        "ActionRGThresholdGrad",
        "ActionRGStats",
        "ActionRGSurface",
        "ActionRGMaxGrad",
        "ActionVolAdaptiveThreshold"});
  fill(MenuTools,
       {"ActionNewType", "ActionOpenType", "ActionTypeBrowser", Sep, "ActionMean",
        "ActionSortShape", "ActionShapeFromNum", "ActionPCAViewer", Sep, "ActionShowScripter",
        "ActionOptionsDlg", "ActionSetLanguage", "ActionLightAdjust"});

  MenuWindows = top("MenuWindows", QStringLiteral("&Windows"));
  MenuWindows->setStyle(menuStyle);
  MenuSepWinAnalysisStart = MenuWindows->addSeparator();
  MenuSepWinAnalysisStart->setObjectName(QStringLiteral("MenuSepWinAnalysisStart"));
  MenuSepWinAnalysisEnd = MenuWindows->addSeparator();
  MenuSepWinAnalysisEnd->setObjectName(QStringLiteral("MenuSepWinAnalysisEnd"));

  MenuScriptsRun = top("MenuScriptsRun", QStringLiteral("&Run"));
  MenuScriptsRun->setStyle(menuStyle);

  MenuHelp = top("MenuHelp", QStringLiteral("&Help"));
  fill(MenuHelp, {"ActionHelpContents", "ActionGetLatestVersion", "ActionConnectToWebsite",
                  "ActionHelpAbout"});
}

void TMainForm::PlaceConcernActions()
{
  // Actions that the concerns' command files make for themselves: in their menus where
  // one is known, else under Tools, "More Commands", so that every command is reachable.
  struct TPlace {
    const char* action;
    QMenu* menu;
    QAction* before;
  };
  const TPlace places[] = {{"ActionShowMovementWin", MenuWindows, MenuSepWinAnalysisStart},
                           {"ActionImageMInteractive", MenuWindows, MenuSepWinAnalysisStart},
                           {"ActionObjAlignToAxes", MenuObject, Action("ActionObjFreezeTransform")},
                           {"ActionObjAlignToRef", MenuObject, Action("ActionObjFreezeTransform")},
                           {"ActionObjCenterToOrigin", MenuObject, Action("ActionObjFreezeTransform")}};
  for (const TPlace& place : places)
    if (const auto made = actionsByName_.find(place.action); made != actionsByName_.end())
      place.menu->insertAction(place.before, made->second);

  std::set<QAction*> placed;
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* item : menu->actions()) {
      placed.insert(item);
      if (item->menu()) walk(item->menu());
    }
  };
  for (QAction* top : menuBar()->actions()) walk(top->menu());
  QMenu* more = nullptr;
  for (QAction* action : ActList) {
    if (placed.count(action) || action->objectName().startsWith(QLatin1String("ActionRunScript")))
      continue;
    if (!more) more = AddMenu(MenuTools, "MenuMoreCommands", QStringLiteral("More Commands"));
    more->addAction(action);
  }
}

void TMainForm::CreateToolBars()
{
  auto bar = [this](const char* name, const QString& caption,
                    std::initializer_list<const char*> names) {
    QToolBar* toolBar = addToolBar(caption);
    toolBar->setObjectName(QLatin1String(name));
    for (const char* action : names) {
      if (std::string_view(action) == Sep)
        toolBar->addSeparator();
      else
        toolBar->addAction(Action(action));
    }
    return toolBar;
  };
  ToolBarMainFixed =
      bar("ToolBarMainFixed", QStringLiteral("Main"),
          {"ActionNewPatient", "ActionOpenPatient", "ActionSave", Sep, "ActionImageOpen",
           "ActionMeshOpen", "ActionVolumeOpen", "ActionCloudOpen", Sep, "ActionUndoLast",
           "ActionRedoLast", Sep, "ActionHelpContents"});
  // "Acquire..." with the choice of the scanner dropped from the button's arrow.
  PopupMenuTWAIN = new QMenu(this);
  PopupMenuTWAIN->setObjectName(QStringLiteral("PopupMenuTWAIN"));
  PopupMenuTWAIN->addAction(Action("ActionTwainSource"));
  ToolButtonImageAcquire = new QToolButton(ToolBarMainFixed);
  ToolButtonImageAcquire->setObjectName(QStringLiteral("ToolButtonImageAcquire"));
  ToolButtonImageAcquire->setDefaultAction(Action("ActionAcquire"));
  ToolButtonImageAcquire->setPopupMode(QToolButton::MenuButtonPopup);
  ToolButtonImageAcquire->setMenu(PopupMenuTWAIN);
  ToolBarMainFixed->insertWidget(Action("ActionMeshOpen"), ToolButtonImageAcquire);
  ToolBarTools = bar("ToolBarTools", QStringLiteral("Tools"),
                     {"ActionChooser", "ActionZoom", "ActionTranslate", "ActionRotate",
                      "ActionRotCenter", "ActionRuler", "ActionAngle", "ActionDig", "ActionMagn",
                      "ActionPageT", Sep, "Action3DOrbit", "Action3DTarget"});
  ToolBar2DMarginR = bar("ToolBar2DMarginR", QStringLiteral("2D View"), {});
  ZoomCB = AddList(ToolBar2DMarginR, "ZoomCB", 70);
  ZoomCB->setEditable(true);
  ToolBar2DMarginR->addActions({Action("ActionFitAll"), Action("ActionViewBestFit"),
                                Action("ActionToggleGrid"), Action("ActionRulerView")});
  ToolBarMarginR = bar("ToolBarMarginR", QStringLiteral("3D View"),
                       {"ActionShow3DPrinter", "ActionExportPDF3D", "Action3DTargetObject"});
  ToolBarDataset = bar("ToolBarDataset", QStringLiteral("Dataset"), {});
  AnalysisCB = AddList(ToolBarDataset, "AnalysisCB", 120);
  SupimpCB = AddList(ToolBarDataset, "SupimpCB", 120);
  ViewCB = AddList(ToolBarDataset, "ViewCB", 120);
  connect(ViewCB, &QComboBox::activated, this, &TMainForm::ViewCBChange);
  connect(ViewCB, &QComboBox::highlighted, this, [this](int index) {
    // Moving through the open list previews each view.
    TRadiograph* current = openPatients_->CurrentRadiograph;
    if (!current || index < 0) return;
    current->SetCurrentView(ViewCB->itemText(index).toStdString());
    const TQXPatient* patient = openPatients_->CurrentPatient;
    if (patient && patient->Visible && current->visible()) DrawDisplay();
  });
}
