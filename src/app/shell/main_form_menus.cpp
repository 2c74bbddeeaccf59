/*
 * Builds the main window's menu bar and tool bars out of the actions held in ActList, so that a
 * menu item and a tool button for one command are the same QAction and share their checked and
 * enabled state. CreateMenus forms the radio groups and the menus, and CreateToolBars the bars
 * with their drop-down menus and lists. PlaceConcernActions comes after CreateMenus, since it
 * inserts into those menus and then searches them for actions that have no place yet. Opening a
 * top menu first refreshes the actions; moving through the view list redraws the current
 * radiograph.
 */
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <initializer_list>
#include <set>

#include "app/options/options_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/menu_entries.h"
#include "app/state/action_catalogue.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/widgets/owner_drawn_menus.h"

namespace {

// The parent menu owns the new submenu and shows it after the items it already has, so the place
// of the call among the fill calls decides the place in the menu.
QMenu* AddMenu(QMenu* parent, const char* name, const QString& caption)
{
  QMenu* menu = parent->addMenu(caption);
  menu->setObjectName(QLatin1String(name));
  return menu;
}

// The rows of the view list: 18 pixels high, the name 2 pixels from the left edge at the
// row's top, on the list's colour or, for the row under the pointer, the highlight.
class TViewListRows : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The row is painted from scratch without calling the base class, so an icon, a check mark or a
  // focus frame would not appear even if the item had one.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignTop | Qt::AlignLeft,
                      index.data(Qt::DisplayRole).toString());
  }

  // Only the height is fixed; the width still comes from the base class, so it follows the item's
  // text.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    return {QStyledItemDelegate::sizeHint(option, index).width(), ViewListRowHeight};
  }

  static constexpr int ViewListRowHeight = 18;
};

// The size policy keeps the box from growing with its items: filling the list with long names
// later does not push the rest of the bar aside. The width given is a lower limit.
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
    // The same index i is used for the catalogue and for ActList, so both must keep the same
    // order. Index 0 means that the action belongs to no radio group and stays as it is.
    const int32_t group = ActionCatalogue()[i].groupIndex;
    if (group == 0) continue;
    // A reference to the table's own slot: the group made for the first action of an index is
    // stored there and found again by the later ones. Three actions with index 4 thus end up in
    // one QActionGroup.
    QActionGroup*& actions = actionGroups_[group];
    if (!actions) actions = new QActionGroup(this);
    // A group keeps its members exclusive only when they are checkable, so this goes with joining
    // the group.
    ActList[i]->setCheckable(true);
    actions->addAction(ActList[i]);
  }

  // The keys are set on the actions and not on menu items, so they hold wherever the action is
  // placed and are shown beside its text in the menu.
  Action(ActionId::ActionUndoLast)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  Action(ActionId::ActionRedoLast)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  Action(ActionId::ActionObjectDuplicate)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));

  // One style object serves all the menus below. QWidget::setStyle does not take ownership, so the
  // window is made its parent and deletes it.
  auto* menuStyle = new TMenuStyle;
  menuStyle->setParent(this);
  // Appends to whatever the menu already holds, so a menu can be filled in several calls with
  // submenus between them. An entry without an action becomes a separator.
  auto fill = [this, menuStyle](QMenu* menu, std::initializer_list<TMenuEntry> entries) {
    menu->setStyle(menuStyle);
    for (const TMenuEntry& entry : entries) {
      if (entry.action)
        menu->addAction(Action(*entry.action));
      else
        menu->addSeparator();
    }
  };
  // Only top menus are connected to the update. A submenu opens from its top menu, whose
  // aboutToShow has already brought the actions up to date by then.
  auto top = [this](const char* name, const QString& caption) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    // Every menu opens with the actions brought up to date.
    connect(menu, &QMenu::aboutToShow, this, &TMainForm::UpdateActionsAndMenus);
    return menu;
  };

  MenuFile = top("MenuFile", QStringLiteral("&File"));
  fill(MenuFile, {ActionId::ActionNewPatient,
                  ActionId::ActionOpenPatient,
                  ActionId::ActionSaveInto,
                  ActionId::ActionSave,
                  ActionId::ActionProperties,
                  ActionId::ActionPatientInView,
                  ActionId::ActionClose,
                  ActionId::ActionCloseAll,
                  Sep,
                  ActionId::ActionImageOpen,
                  ActionId::ActionMeshOpen,
                  ActionId::ActionVolumeOpen,
                  ActionId::ActionVolumeOpenDICOMFolder,
                  ActionId::ActionCloudOpen,
                  ActionId::ActionSoftBodyOpen,
                  ActionId::ActionImagePaste,
                  ActionId::ActionAcquire,
                  ActionId::ActionTwainSource,
                  Sep,
                  ActionId::ActionSaveBitmap,
                  ActionId::ActionSaveVector,
                  ActionId::ActionSaveMetafile,
                  ActionId::ActionCopyImage,
                  ActionId::ActionCopyPicture,
                  ActionId::ActionCopyBitmap3D,
                  ActionId::ActionExportPDF3D,
                  Sep,
                  ActionId::ActionPrint,
                  ActionId::ActionQuickPrint});
  // Called after the long list above, so that "Send To" stands below the print commands.
  fill(AddMenu(MenuFile, "MenuSendTo", QStringLiteral("Send To")),
       {ActionId::ActionExcelConnect, ActionId::ActionWordConnect, ActionId::ActionPPConnect});
  MenuFile->addSeparator();
  // ActionExit is a QAction of its own and not an ActionId, so it is added directly instead of
  // through fill.
  MenuFile->addAction(ActionExit);

  MenuView = top("MenuView", QStringLiteral("&View"));
  // Here the submenu comes first and the plain items follow; swapping the two calls would swap
  // them on screen.
  fill(AddMenu(MenuView, "MenuShowPrintArea", QStringLiteral("Show Print Area")),
       {ActionId::ActionShowPageTracing, ActionId::ActionShowPageText, ActionId::ActionShowPageExt,
        ActionId::ActionShow3DPrinter});
  fill(MenuView,
       {ActionId::ActionToggleGrid, ActionId::ActionRulerView, ActionId::ActionFitAll,
        ActionId::ActionViewBestFit, ActionId::ActionViewAreaHandles, ActionId::ActionSnakeIcons});
  fill(AddMenu(MenuView, "MenuAxes", QStringLiteral("Axes")),
       {ActionId::Action3DAxesStyleTri, ActionId::Action3DAxesStyleCross,
        ActionId::Action3DaxesIntegrated, Sep, ActionId::ActionAxisPlaneX,
        ActionId::ActionAxisPlaneY, ActionId::ActionAxisPlaneZ});
  QMenu* grids = AddMenu(MenuView, "MenuGrids", QStringLiteral("Grids"));
  fill(grids, {ActionId::ActionGridScreen, ActionId::ActionGridXY, ActionId::ActionGridXZ,
               ActionId::ActionGridYZ});
  // The options dialog opened at its grid page.
  grids->addSeparator();
  // This item has no ActionId and is not in ActList. CreateToolBars makes a second one for the
  // grid button, so a change of the options page has to be made in both.
  QAction* gridSettings = grids->addAction(QStringLiteral("Settings..."));
  gridSettings->setObjectName(QStringLiteral("MenuGridSettings"));
  OnAction(gridSettings, [this] { OptionsWindows().ShowOptionsAtNode(2); });
  fill(AddMenu(MenuView, "MenuRotationAxis", QStringLiteral("Rotation Axis")),
       {ActionId::ActionRot3DAlignX, ActionId::ActionRot3DAlignY, ActionId::ActionRot3DAlignZ});
  fill(
      AddMenu(MenuView, "MenuPageArea", QStringLiteral("Page Translate Moves")),
      {ActionId::ActionMovePageTracing, ActionId::ActionMovePageText, ActionId::ActionMovePageExt});

  MenuDataset = top("MenuDataset", QStringLiteral("&Dataset"));
  fill(MenuDataset, {ActionId::ActionNew, ActionId::ActionRedigitize});
  fill(AddMenu(MenuDataset, "MenuCoordinates", QStringLiteral("Coordinates")),
       {ActionId::ActionDigCoords, ActionId::ActionGetFromType, ActionId::ActionGetFromTypeTPS,
        ActionId::ActionGetCoords, Sep, ActionId::ActionDatasetRecalcPoints,
        ActionId::ActionDatasetsAllRecalcPoints, ActionId::ActionDatasetSymmetryRelabel});
  fill(AddMenu(MenuDataset, "MenuDistributeOnObject", QStringLiteral("Distribute on Object")),
       {ActionId::ActionDigCoordsRandomOnObj, ActionId::ActionDigCoordsRepulsionOnObj,
        ActionId::ActionDigCoordsRelocateOnObj, ActionId::ActionCoordsProject});
  // The leading separator divides these items from the two submenus added just before.
  fill(MenuDataset,
       {Sep, ActionId::ActionSelectArea, ActionId::ActionSelectAll, ActionId::ActionSelectInverse,
        Sep, ActionId::ActionSetRef, ActionId::ActionSuperimpose, ActionId::ActionOrientate,
        ActionId::ActionOrientateSelect, ActionId::ActionFitDatasetMesh,
        ActionId::ActionAlignTracing, ActionId::ActionMove, Sep, ActionId::ActionSaveResults,
        ActionId::ActionCopyResults});

  MenuTemplate = top("MenuTemplate", QStringLiteral("Te&mplate"));
  MenuTemplate->setStyle(menuStyle);
  // The items come from the action category and not from a list written here: an action added to
  // that category shows up in this menu by itself, in the order in which ActionsOfCategory returns
  // it.
  for (ActionId editor : ActionsOfCategory(EditTypeCategory)) {
    // The separator is tied to this one action, so it stays directly above it even if other
    // editors are added or moved.
    if (editor == ActionId::ActionFlipTemplate) MenuTemplate->addSeparator();
    MenuTemplate->addAction(Action(editor));
  }

  MenuImage = top("MenuImage", QStringLiteral("&Image"));
  QMenu* adjust = AddMenu(MenuImage, "MenuImageAdjust", QStringLiteral("Adjust Image"));
  // The style is set by hand because this menu is filled by a loop and not by fill, which would
  // have set it.
  adjust->setStyle(menuStyle);
  for (ActionId filter : ActionsOfCategory(ImageAdjustCategory)) adjust->addAction(Action(filter));
  fill(AddMenu(MenuImage, "MenuImageRotate", QStringLiteral("Rotate")),
       {ActionId::ActionImageRotLeft, ActionId::ActionImageRotRight, ActionId::ActionImageRot180,
        ActionId::ActionImageFreeRotate});
  fill(MenuImage, {ActionId::ActionImageFlipResampleX, ActionId::ActionImageFlipResampleY,
                   ActionId::ActionImageDownsample, ActionId::ActionImageCrop,
                   ActionId::ActionImagePolar, ActionId::ActionImBlendMode,
                   ActionId::ActionImageImageToSelection, ActionId::ActionImageCopyClipboard, Sep,
                   ActionId::ActionImageUndoRedo, ActionId::ActionImageReset, Sep,
                   ActionId::ActionImageMorph, ActionId::ActionImageAlignImage});
  fill(AddMenu(MenuImage, "MenuMorphQuality", QStringLiteral("Morph Quality")),
       {ActionId::ActionMorphQuality0, ActionId::ActionMorphQuality1,
        ActionId::ActionMorphQuality2});

  MenuObject = top("MenuObject", QStringLiteral("O&bject"));
  // ActionObjFreezeTransform also marks a place: PlaceConcernActions inserts three alignment
  // commands in front of it. If it left this list, Qt would put them at the end of the menu
  // instead.
  fill(MenuObject, {ActionId::ActionUndoLast,
                    ActionId::ActionRedoLast,
                    ActionId::ActionObjectUndo,
                    Sep,
                    ActionId::ActionMoveOriginal,
                    ActionId::ActionMoveCurrent,
                    ActionId::ActionMovementCompile,
                    ActionId::ActionSnapMovements,
                    Sep,
                    ActionId::ActionObjectProperties,
                    ActionId::ActionObjectSave,
                    ActionId::ActionObjectReload,
                    ActionId::ActionObjectDuplicate,
                    ActionId::ActionObjectClose,
                    ActionId::ActionInView,
                    ActionId::Action3DTargetObject,
                    ActionId::ActionObjectPin,
                    ActionId::ActionObjectPos,
                    ActionId::ActionObjectSetRef,
                    ActionId::ActionLockAllChildren,
                    ActionId::ActionFlickerToggle,
                    ActionId::ActionCheckerToggle,
                    Sep,
                    ActionId::ActionObjectScaleToRuler,
                    ActionId::ActionObjectResize,
                    ActionId::ActionMoveReset,
                    ActionId::ActionObjFreezeTransform,
                    ActionId::ActionSetInWarpingField,
                    ActionId::ActionImageBoxCount,
                    ActionId::ActionTPSOptions});
  fill(AddMenu(MenuObject, "MenuMirror", QStringLiteral("Mirror")),
       {ActionId::ActionObjectFlipX, ActionId::ActionObjectFlipY, ActionId::ActionObjectFlipZ});
  fill(AddMenu(MenuObject, "MenuAlign", QStringLiteral("Align")),
       {ActionId::ActionAlignAxisX, ActionId::ActionAlignAxisY, ActionId::ActionAlignAxisZ, Sep,
        ActionId::ActionAlignZtoZX, ActionId::ActionAlignZtoZY, ActionId::ActionAlignXtoXZ,
        ActionId::ActionAlignXtoXY, ActionId::ActionAlignYtoYZ, ActionId::ActionAlignYtoYX});
  fill(AddMenu(MenuObject, "MenuTransform", QStringLiteral("Transform...")),
       {ActionId::ActionObjTransformObj, ActionId::ActionObjTransformPivot,
        ActionId::ActionObjTransformObjPiv, Sep, ActionId::ActionObjTransformIntegrate,
        ActionId::ActionPivotAutoObject, ActionId::ActionObjPivotSizeScale, Sep,
        ActionId::ActionPivotReset, ActionId::ActionPivotAlignObject,
        ActionId::ActionPivotAlignObjectCenter, ActionId::ActionPivotAlignRotAxis,
        ActionId::ActionPivotSetTarget});
  fill(AddMenu(MenuObject, "MenuPivotSize", QStringLiteral("Pivot Size")),
       {ActionId::ActionObjPivotSize0, ActionId::ActionObjPivotSize1, ActionId::ActionObjPivotSize2,
        ActionId::ActionObjPivotSize3});
  fill(AddMenu(MenuObject, "MenuPivotDisplay", QStringLiteral("Pivot Display")),
       {ActionId::ActionObjShowPivotBoth, ActionId::ActionObjShowPivotOnly,
        ActionId::ActionObjShowPivotBox});
  fill(AddMenu(MenuObject, "MenuSoftBody", QStringLiteral("Soft Body")),
       {ActionId::ActionSoftBdCreate, ActionId::ActionSoftBdReset, Sep,
        ActionId::ActionSoftBodyRun, ActionId::ActionSoftBodyStop});
  // The creation page's own buttons ("Create" of the thresholding group, the named
  // "Create Slice") stay on that page: beside these they read as twins.
  fill(AddMenu(MenuObject, "MenuCreate", QStringLiteral("Create")),
       {ActionId::ActionMeshCreateFromCur, ActionId::ActionMeshCreateMergeMeshes,
        ActionId::ActionPtCloudCreateFrom, ActionId::ActionSliceCreateCur, Sep,
        ActionId::ActionMeshCreateFromSel, ActionId::ActionMeshCreateAll,
        ActionId::ActionMeshCreateSeparate});
  fill(AddMenu(MenuObject, "MenuMeshTexture", QStringLiteral("Texture")),
       {ActionId::ActionMeshLoadTexture, ActionId::ActionMeshTexProperties,
        ActionId::ActionMeshTexTransparent, Sep, ActionId::ActionMeshExtractTexture});
  fill(AddMenu(MenuObject, "MenuVolume", QStringLiteral("Volume")),
       {ActionId::ActionVTransferFunctDlg, ActionId::ActionVolSegmentation,
        ActionId::ActionVolSaveImageStack, ActionId::ActionVolDeleteLabels,
        ActionId::ActionVolShowLbls, ActionId::ActionVolMultiSelToggle,
        ActionId::ActionAreaTriVertToggle, Sep, ActionId::ActionVolSegLoad,
        ActionId::ActionVolSegSave, ActionId::ActionVolSegUndo, Sep,
        ActionId::ActionLoadSegLibrary});

  MenuTools = top("MenuTools", QStringLiteral("&Tools"));
  // These tool actions also appear in part on the "Tools" bar. Being the same objects, a tool
  // picked in one place shows as picked in the other.
  fill(AddMenu(MenuTools, "MenuMouseTools", QStringLiteral("Mouse Tool")),
       {ActionId::ActionNone,
        ActionId::ActionChooser,
        ActionId::ActionZoom,
        ActionId::ActionTranslate,
        ActionId::ActionRotate,
        ActionId::ActionRotCenter,
        ActionId::ActionRuler,
        ActionId::ActionAngle,
        ActionId::ActionDig,
        ActionId::ActionMagn,
        ActionId::ActionPageT,
        ActionId::ActionImageT,
        Sep,
        ActionId::Action3DOrbit,
        ActionId::Action3DTarget,
        ActionId::ActionEditSlicePath,
        ActionId::ActionLabelBrush,
        ActionId::ActionVolAreaSelect,
        ActionId::ActionCutLine,
        Sep,
        ActionId::ActionRGThreshold,
        ActionId::ActionRGThresholdGrad,
        ActionId::ActionRGStats,
        ActionId::ActionRGSurface,
        ActionId::ActionRGMaxGrad,
        ActionId::ActionVolAdaptiveThreshold});
  fill(MenuTools, {ActionId::ActionNewType,        ActionId::ActionOpenType,
                   ActionId::ActionTypeBrowser,    Sep,
                   ActionId::ActionMean,           ActionId::ActionSortShape,
                   ActionId::ActionProcrustes,     ActionId::ActionPermutations,
                   ActionId::ActionConvert,        ActionId::ActionExport,
                   ActionId::ActionBatchProcess,   ActionId::ActionShapeFromNum,
                   ActionId::ActionWarpTPS,        ActionId::ActionPCAViewer,
                   ActionId::ActionMeshSimilarity, Sep,
                   ActionId::ActionShowScripter,   ActionId::ActionOptionsDlg,
                   ActionId::ActionSetLanguage,    ActionId::ActionLightAdjust});

  QMenu* options = top("MenuOptions", QStringLiteral("&Options"));
  options->setStyle(menuStyle);
  // Options is filled mainly through submenus; the single plain item is added last and so stands
  // at the bottom.
  fill(AddMenu(options, "MenuAutoEdgeLock", QStringLiteral("Auto Edge Lock")),
       {ActionId::ActionEdgeAuto, ActionId::ActionEdgeOrient, ActionId::ActionEdgeNone});
  fill(AddMenu(options, "MenuAnalysisMode", QStringLiteral("Analysis Mode")),
       {ActionId::ActionAnalModeCurrent, ActionId::ActionAnalModeCompare,
        ActionId::ActionAnalModeAll});
  fill(AddMenu(options, "MenuMove", QStringLiteral("Move")), {ActionId::ActionDatasetLockMove});
  fill(options, {ActionId::ActionAutoVTO});

  MenuWindows = top("MenuWindows", QStringLiteral("&Windows"));
  MenuWindows->setStyle(menuStyle);
  // The two separators are kept as members because they serve as marks for inserting items later.
  // PlaceConcernActions puts its window commands in front of the first one, so both must exist
  // before it runs.
  MenuSepWinAnalysisStart = MenuWindows->addSeparator();
  MenuSepWinAnalysisStart->setObjectName(QStringLiteral("MenuSepWinAnalysisStart"));
  MenuSepWinAnalysisEnd = MenuWindows->addSeparator();
  MenuSepWinAnalysisEnd->setObjectName(QStringLiteral("MenuSepWinAnalysisEnd"));

  // Only the style and the refresh on opening are set up here; no item is added.
  // PlaceConcernActions in turn keeps the script actions out of "More Commands".
  MenuScriptsRun = top("MenuScriptsRun", QStringLiteral("&Run"));
  MenuScriptsRun->setStyle(menuStyle);

  MenuHelp = top("MenuHelp", QStringLiteral("&Help"));
  fill(MenuHelp, {ActionId::ActionHelpContents, ActionId::ActionGetLatestVersion,
                  ActionId::ActionConnectToWebsite, ActionId::ActionHelpAbout});
}

// Needs the menus and separators of CreateMenus, a PopupMenuImMorph that is already set, and all
// the actions named in the table. An action that is put into a menu only after this call counts as
// unplaced and gets listed under "More Commands" as well.
void TMainForm::PlaceConcernActions()
{
  // Actions that the concerns' command files make for themselves: in their menus where
  // one is known, else under Tools, "More Commands", so that every command is reachable.
  struct TPlace {
    ActionId action;
    QMenu* menu;
    // The item of that menu in front of which the action goes; it has to belong to the same menu
    // as the row names.
    QAction* before;
  };
  const TPlace places[] = {
      {ActionId::ActionShowMovementWin, MenuWindows, MenuSepWinAnalysisStart},
      {ActionId::ActionImageMInteractive, MenuWindows, MenuSepWinAnalysisStart},
      {ActionId::ActionTimeLine, MenuWindows, MenuSepWinAnalysisStart},
      {ActionId::ActionShowExtended, MenuWindows, MenuSepWinAnalysisStart},
      {ActionId::ActionObjAlignToAxes, MenuObject, Action(ActionId::ActionObjFreezeTransform)},
      {ActionId::ActionObjAlignToRef, MenuObject, Action(ActionId::ActionObjFreezeTransform)},
      {ActionId::ActionObjCenterToOrigin, MenuObject, Action(ActionId::ActionObjFreezeTransform)}};
  // Rows that share a mark keep the order of the table, since each one goes directly in front of
  // the mark: A, then B, then C before X reads A, B, C, X.
  for (const TPlace& place : places) place.menu->insertAction(place.before, Action(place.action));

  // A set, because the same action may be met in more than one menu; what counts is only whether
  // it was met at all.
  std::set<QAction*> placed;
  // A std::function rather than a plain lambda, since it has to call itself for submenus. The
  // actions that open submenus are recorded too, which does no harm because the set is only asked
  // about members of ActList.
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* item : menu->actions()) {
      placed.insert(item);
      if (item->menu()) walk(item->menu());
    }
  };
  // Walk reads the menu it is given without a test, so everything on the menu bar has to be a
  // menu; a plain action there would hand it a null pointer.
  for (QAction* top : menuBar()->actions()) walk(top->menu());
  // The morph menu drops from the tool bar's "Create Morph".
  walk(PopupMenuImMorph);
  QMenu* more = nullptr;
  // The Run menu shows the script actions of the open scripts only.
  const size_t firstRunScript = ActionPosition(ActionId::ActionRunScript0);
  for (size_t i = 0; i < ActList.size(); ++i) {
    QAction* action = ActList[i];
    // One unsigned comparison tests both ends of the range. With the first script action at 10,
    // position 12 gives 2 and is inside if there are more than two, while position 8 wraps round
    // to a huge number and is outside.
    const bool runScript = i - firstRunScript < size_t(RunScriptActionCount);
    if (placed.count(action) || runScript) continue;
    // Made when the first unplaced action turns up, so there is no empty submenu when every action
    // has its place.
    if (!more) more = AddMenu(MenuTools, "MenuMoreCommands", QStringLiteral("More Commands"));
    more->addAction(action);
  }
}

void TMainForm::CreateToolBars()
{
  // Works like fill for a tool bar, but creates the bar as well. An empty list gives a bar without
  // buttons, for callers that want to put a list box first.
  auto bar = [this](const char* name, const QString& caption,
                    std::initializer_list<TMenuEntry> entries) {
    QToolBar* toolBar = addToolBar(caption);
    toolBar->setObjectName(QLatin1String(name));
    for (const TMenuEntry& entry : entries) {
      if (entry.action)
        toolBar->addAction(Action(*entry.action));
      else
        toolBar->addSeparator();
    }
    return toolBar;
  };
  ToolBarMainFixed =
      bar("ToolBarMainFixed", QStringLiteral("Main"),
          {ActionId::ActionNewPatient, ActionId::ActionOpenPatient, ActionId::ActionSave,
           ActionId::ActionSaveInto, Sep, ActionId::ActionImageOpen, ActionId::ActionMeshOpen,
           ActionId::ActionVolumeOpen, ActionId::ActionCloudOpen, ActionId::ActionObjectSave, Sep,
           ActionId::ActionUndoLast, ActionId::ActionRedoLast, Sep, ActionId::ActionHelpContents});
  // "Acquire..." with the choice of the scanner dropped from the button's arrow.
  PopupMenuTWAIN = new QMenu(this);
  PopupMenuTWAIN->setObjectName(QStringLiteral("PopupMenuTWAIN"));
  // The action that is also in the File menu, so the choice of a source has one handler for both
  // places.
  PopupMenuTWAIN->addAction(Action(ActionId::ActionTwainSource));
  ToolButtonImageAcquire = new QToolButton(ToolBarMainFixed);
  ToolButtonImageAcquire->setObjectName(QStringLiteral("ToolButtonImageAcquire"));
  ToolButtonImageAcquire->setDefaultAction(Action(ActionId::ActionAcquire));
  // With this mode a click on the button itself runs its default action, and only the arrow opens
  // the menu.
  ToolButtonImageAcquire->setPopupMode(QToolButton::MenuButtonPopup);
  // The button does not take ownership of the menu; the window, given as parent above, deletes it.
  ToolButtonImageAcquire->setMenu(PopupMenuTWAIN);
  // Placed in front of the mesh button, which puts it right after "open image". The bar must
  // already hold ActionMeshOpen, or Qt would add the button at the end.
  ToolBarMainFixed->insertWidget(Action(ActionId::ActionMeshOpen), ToolButtonImageAcquire);
  InstallImageMorphMenu();
  ToolBarTools =
      bar("ToolBarTools", QStringLiteral("Tools"),
          {ActionId::ActionChooser, ActionId::ActionZoom, ActionId::ActionTranslate,
           ActionId::ActionRotate, ActionId::ActionRotCenter, ActionId::ActionRuler,
           ActionId::ActionAngle, ActionId::ActionDig, ActionId::ActionMagn, ActionId::ActionPageT,
           Sep, ActionId::Action3DOrbit, ActionId::Action3DTarget});
  // Created empty so that the zoom box becomes the first thing on it; the buttons are appended
  // afterwards.
  ToolBar2DMarginR = bar("ToolBar2DMarginR", QStringLiteral("2D View"), {});
  ZoomCB = AddList(ToolBar2DMarginR, "ZoomCB", 70);
  // Needed for more than typing: FormMouseWheel writes percentages such as 137% into the box, and
  // setCurrentText on a box that is not editable ignores a text that is not among its items.
  ZoomCB->setEditable(true);
  ToolBar2DMarginR->addActions({Action(ActionId::ActionFitAll), Action(ActionId::ActionViewBestFit),
                                Action(ActionId::ActionToggleGrid),
                                Action(ActionId::ActionRulerView)});
  // The grid button's arrow drops "Grid Options": the 3D view's four grids and the grid
  // settings of the options dialog.
  PopupMenuGrid = new QMenu(QStringLiteral("Grid Options"), this);
  PopupMenuGrid->setObjectName(QStringLiteral("PopupMenuGrid"));
  // These are the actions of the "Grids" submenu of View, so a grid switched here shows the same
  // state there.
  PopupMenuGrid->addActions({Action(ActionId::ActionGridScreen), Action(ActionId::ActionGridXY),
                             Action(ActionId::ActionGridXZ), Action(ActionId::ActionGridYZ)});
  PopupMenuGrid->addSeparator();
  QAction* gridSettings = PopupMenuGrid->addAction(QStringLiteral("Settings..."));
  gridSettings->setObjectName(QStringLiteral("GridSettingsItem"));
  OnAction(gridSettings, [this] { OptionsWindows().ShowOptionsAtNode(2); });
  // The tool bar makes the button itself when an action is added, so it can be asked for only
  // after the addActions call above. Should there be no such QToolButton, the drop-down is left
  // out and the rest goes on.
  if (auto* gridButton = qobject_cast<QToolButton*>(
          ToolBar2DMarginR->widgetForAction(Action(ActionId::ActionToggleGrid)))) {
    gridButton->setObjectName(QStringLiteral("ToolButtonGrid"));
    gridButton->setPopupMode(QToolButton::MenuButtonPopup);
    gridButton->setMenu(PopupMenuGrid);
  }
  ToolBarMarginR = bar(
      "ToolBarMarginR", QStringLiteral("3D View"),
      {ActionId::ActionShow3DPrinter, ActionId::ActionExportPDF3D, ActionId::Action3DTargetObject});
  // Empty at first, because this bar holds only widgets: the analysis button and three lists, in
  // the order in which they are added below.
  ToolBarDataset = bar("ToolBarDataset", QStringLiteral("Dataset"), {});
  // The analysis switch beside the analysis list; its arrow drops the analysis modes.
  PopupMenuAnalysis = new QMenu(this);
  PopupMenuAnalysis->setObjectName(QStringLiteral("PopupMenuAnalysis"));
  // The modes are the actions shown under Options, "Analysis Mode", so a mode chosen in either
  // place is marked in both.
  PopupMenuAnalysis->addActions({Action(ActionId::ActionAnalModeCurrent),
                                 Action(ActionId::ActionAnalModeCompare),
                                 Action(ActionId::ActionAnalModeAll)});
  ToolButtonAnalysis = new QToolButton(ToolBarDataset);
  ToolButtonAnalysis->setObjectName(QStringLiteral("ToolButtonAnalysis"));
  // The button takes its text, icon and state from this action, so an update of the action is
  // enough to update the button.
  ToolButtonAnalysis->setDefaultAction(Action(ActionId::ActionAnalysisToggle));
  ToolButtonAnalysis->setPopupMode(QToolButton::MenuButtonPopup);
  ToolButtonAnalysis->setMenu(PopupMenuAnalysis);
  ToolBarDataset->addWidget(ToolButtonAnalysis);
  AnalysisCB = AddList(ToolBarDataset, "AnalysisCB", 120);
  SupimpCB = AddList(ToolBarDataset, "SupimpCB", 120);
  ViewCB = AddList(ToolBarDataset, "ViewCB", 120);
  // Only the view list gets these rows. The delegate has the box as parent and is deleted with it.
  ViewCB->setItemDelegate(new TViewListRows(ViewCB));
  // The activated signal comes only from a choice by the user, even of the row that is already
  // current. Filling the list or setting its index from code therefore does not call ViewCBChange.
  connect(ViewCB, &QComboBox::activated, this, &TMainForm::ViewCBChange);
  connect(ViewCB, &QComboBox::highlighted, this, [this](int index) {
    // Moving through the open list previews each view.
    TRadiograph* current = openPatients_->CurrentRadiograph;
    // Without a current radiograph, or with no row under the pointer, there is nothing to preview.
    if (!current || index < 0) return;
    // The preview sets the view on the radiograph itself and not on a copy. The view is named by
    // the text of the row, so that text must be the view's name and nothing more.
    current->SetCurrentView(ViewCB->itemText(index).toStdString());
    const TQXPatient* patient = openPatients_->CurrentPatient;
    // The view is set in any case, but the display is redrawn only when both the patient and the
    // radiograph are visible; otherwise nothing on screen would change.
    if (patient && patient->Visible && current->visible()) DrawDisplay();
  });
}
