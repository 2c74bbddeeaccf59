/*
 * Builds the histogram window and keeps its controls in step with the selected volume and the
 * widget list. The constructor makes the menus, tool bar, two panes and bottom bar, and ties their
 * events to methods of the dialog; one set of actions serves the menus and the tool bar.
 * UpdateActionsAndMenus is the central refresh, run when data changes, when the window is shown
 * and before a menu opens. Edits to the function pass through AutoApplyStep, which applies them to
 * the volume at once if the user wants that.
 */
#include "ui/volume/transfer_funct_dlg.h"

#include <QAction>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>

#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "ui/volume/histogram_pane.h"
#include "ui/volume/histogram_pane_rules.h"
#include "ui/volume/pending_window_bar.h"
#include "ui/volume/up_down_buttons.h"
#include "volume/record/raw_volume.h"

// These view options live outside the dialog, so they hold their values when it is destroyed and
// made again. ToggleView flips them, and UpdateActionsAndMenus copies them to the check marks.
bool DrawWidgetOutlinesOnly = false;
bool ShowIntensityHistogram = true;
bool ShowGradientHistogram = false;
bool LogarithmicHistograms = false;

namespace {

const QString Caption = QStringLiteral("Histogram and Transfer Function");
constexpr int32_t HelpContext = 282;
const QString Filter = QStringLiteral("Transfer Functions (*.vtf);;All files (*)");

// The hint has the form "tool tip|status text": "Open|Load a transfer function." gives the tool
// tip "Open" and the rest as status text. With nothing before the bar, as in "|Apply...", the tool
// tip is left alone and Qt derives it from the caption. Without a hint neither is set.
QAction* MakeAction(QObject* owner, const char* name, const QString& caption,
                    const char* hint = nullptr)
{
  auto* a = new QAction(caption, owner);
  a->setObjectName(QString::fromLatin1(name));
  if (hint) {
    const QString both = QString::fromUtf8(hint);
    if (!both.section(QLatin1Char('|'), 0, 0).isEmpty())
      a->setToolTip(both.section(QLatin1Char('|'), 0, 0));
    a->setStatusTip(both.section(QLatin1Char('|'), 1));
  }
  return a;
}

// Both dialogs are made once and kept, so the callers set only the folder before each run. Opening
// demands an existing file, while saving has to accept a name that does not exist yet.
QFileDialog* MakeFileDialog(QWidget* owner, const char* name, QFileDialog::AcceptMode mode)
{
  auto* d = Named(new QFileDialog(owner), name);
  d->setOption(QFileDialog::DontUseNativeDialog);
  d->setNameFilter(Filter);
  d->setAcceptMode(mode);
  d->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                 : QFileDialog::AnyFile);
  return d;
}

}  // namespace

TTransferFunctDlg::TTransferFunctDlg(TTransferFunctLinks& links, QWidget* owner)
    : TBaseForm(owner), links_(links)
{
  setObjectName(QStringLiteral("TransferFunctDlg"));
  setWindowTitle(Caption);
  // A window of its own rather than a tool window of the main one, so that the Alt keys
  // of its menu are its own.
  setWindowFlags(Qt::Window);
  setModal(false);
  resize(627, 549);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Needs the layout made above, since it hangs the menu bar on it. It also adds the tool bar to
  // the layout, so it must run before the splitter is added for the tool bar to stand on top.
  BuildMenus();

  Splitter1 = Named(new QSplitter(Qt::Vertical, this), "Splitter1");
  OpenGLPBUpper = Named(new THistogramPane(Splitter1), "OpenGLPBUpper");
  OpenGLPBLower = Named(new THistogramPane(Splitter1), "OpenGLPBLower");
  Splitter1->addWidget(OpenGLPBUpper);
  Splitter1->addWidget(OpenGLPBLower);
  Splitter1->setHandleWidth(5);
  // Stops the user from dragging the handle until a pane vanishes.
  Splitter1->setChildrenCollapsible(false);
  // Of the window's initial height of 549, 93 goes to the lower pane and 456 to the upper; the
  // splitter scales these to the room it really has.
  Splitter1->setSizes({549 - 93, 93});
  layout->addWidget(Splitter1, 1);
  layout->addWidget(BuildBottomBar());

  // The panes hold no drawing or mouse logic of this window: they call back into the dialog, which
  // does the work. The callbacks capture this, so the panes must not outlive the dialog; as its
  // children they are destroyed with it.
  OpenGLPBUpper->painted = [this] { RepaintOpenGLUpper(); };
  OpenGLPBLower->painted = [this] { RepaintOpenGLLower(); };
  // The upper handlers for moving and pressing also get the screen position; the lower ones need
  // only the position in the pane.
  OpenGLPBUpper->mouseMoved = [this](QMouseEvent* e) {
    UpperMouseMove(e->position().toPoint().x(), e->position().toPoint().y(),
                   e->globalPosition().toPoint());
  };
  OpenGLPBUpper->mousePressed = [this](QMouseEvent* e) {
    UpperMouseDown(e->button(), e->position().toPoint().x(), e->position().toPoint().y(),
                   e->globalPosition().toPoint());
  };
  OpenGLPBUpper->mouseReleased = [this](QMouseEvent*) { UpperMouseUp(); };
  OpenGLPBLower->mouseMoved = [this](QMouseEvent* e) {
    LowerMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
  };
  OpenGLPBLower->mousePressed = [this](QMouseEvent* e) {
    LowerMouseDown(e->button(), e->position().toPoint().x(), e->position().toPoint().y());
  };
  OpenGLPBLower->mouseReleased = [this](QMouseEvent*) { LowerMouseUp(); };

  OpenDialog = MakeFileDialog(this, "OpenDialog", QFileDialog::AcceptOpen);
  OpenDialog->setWindowTitle(QStringLiteral("Open Transfer Function"));
  SaveDialog = MakeFileDialog(this, "SaveDialog", QFileDialog::AcceptSave);
  SaveDialog->setWindowTitle(QStringLiteral("Save Transfer Function As"));
  // Added by Qt when the typed name has no suffix: "bone" is saved as "bone.vtf".
  SaveDialog->setDefaultSuffix(QStringLiteral("vtf"));
  AddHelpKey(this, HelpContext);
}

// Works in stages: make the actions, connect them, then place them in menus, tool bar and popup
// menus. Since one action can stand in several places, enabling or checking it once changes them
// all. The actions must exist before UpdateActionsAndMenus first runs, as it uses them without a
// null check.
void TTransferFunctDlg::BuildMenus()
{
  ActionFileOpen = MakeAction(this, "ActionFileOpen", QStringLiteral("&Open..."),
                              "Open|Load a transfer function.");
  ActionFileSave = MakeAction(this, "ActionFileSave", QStringLiteral("&Save"),
                              "Save|Save the transfer function.");
  ActionFileSaveAs = MakeAction(this, "ActionFileSaveAs", QStringLiteral("Save &As..."));
  ActionFileClose = MakeAction(this, "ActionFileClose", QStringLiteral("&Close"));
  ActionWidgAdd0 = MakeAction(this, "ActionWidgAdd0", QStringLiteral("&Linear Horizontal"));
  ActionWidgAdd1 = MakeAction(this, "ActionWidgAdd1", QStringLiteral("Linear &Vertical"));
  ActionWidgAdd2 = MakeAction(this, "ActionWidgAdd2", QStringLiteral("&Circular Section"));
  ActionWidgAdd3 = MakeAction(this, "ActionWidgAdd3", QStringLiteral("Linear &Multi"));
  ActionWidgDelete = MakeAction(this, "ActionWidgDelete", QStringLiteral("&Delete Widget"));
  ActionBringToFront = MakeAction(this, "ActionBringToFront", QStringLiteral("Bring to &Front"));
  ActionSendToBack = MakeAction(this, "ActionSendToBack", QStringLiteral("Send to &Back"));
  ActionSelectVoxels =
      MakeAction(this, "ActionSelectVoxels", QStringLiteral("&Select Voxels"),
                 "Select Voxels in Widget|Select all voxels that fall within widget area.");
  ActionOptionsOutlineOnly =
      MakeAction(this, "ActionOptionsOutlineOnly", QStringLiteral("Draw Widget &Outlines Only"));
  ActionViewIntHisto =
      MakeAction(this, "ActionViewIntHisto", QStringLiteral("Intensity Histogram"));
  ActionViewGradHisto =
      MakeAction(this, "ActionViewGradHisto", QStringLiteral("Gradient Histogram"));
  ActionViewLogHisto =
      MakeAction(this, "ActionViewLogHisto", QStringLiteral("Logarithmic Scaling"));
  ActionOptionsAutoApply = MakeAction(this, "ActionOptionsAutoApply", QStringLiteral("&Auto Apply"),
                                      "|Apply the transfer function every time it is changed.");
  ActionApplyFunction =
      MakeAction(this, "ActionApplyFunction", QStringLiteral("Apply Transfer Function &Now"),
                 "Aplpy Transfer Function|Apply the transfer function to the selected volume.");
  ActionOptionsSetDefault = MakeAction(
      this, "ActionOptionsSetDefault", QStringLiteral("Set Transfer Function as &Default"),
      "|Set this transfer function as the default and load it first.");
  ActionRecalcHisto =
      MakeAction(this, "ActionRecalcHisto", QStringLiteral("&Recalculate Histogram"),
                 "Recalculate Histogram|Recalculate the histogram.");
  ActionThresholdsAutoOtsu =
      MakeAction(this, "ActionThresholdsAutoOtsu", QStringLiteral("Otsu Thresholds"));
  ActionThresholdsAutoMaxE1 =
      MakeAction(this, "ActionThresholdsAutoMaxE1", QStringLiteral("Maximum Entropy Primary"));
  ActionThresholdsAutoMaxE2 =
      MakeAction(this, "ActionThresholdsAutoMaxE2", QStringLiteral("Maximum Entropy Secondary"));
  ActionThresholdsAutoMaxEBoth =
      MakeAction(this, "ActionThresholdsAutoMaxEBoth", QStringLiteral("Maximum Entropy Both"));
  ActionWinClipVoxels = MakeAction(this, "ActionWinClipVoxels",
                                   QStringLiteral("Transform Voxel Values to Selected Range"));
  ActionConvert8Bit =
      MakeAction(this, "ActionConvert8Bit", QStringLiteral("Convert Voxels Values to 8 Bits"));
  ActionWidgetTransIncrease =
      MakeAction(this, "ActionWidgetTransIncrease", QStringLiteral("Increase Transparency"),
                 "Increase Transparency|Increase widget transparency.");
  ActionWidgetTransDecrease =
      MakeAction(this, "ActionWidgetTransDecrease", QStringLiteral("Decrease Transparency"),
                 "Decrease Transparency|Decrease widget transparency.");
  ActionMultiChangeColor =
      MakeAction(this, "ActionMultiChangeColor", QStringLiteral("Change Colour"));
  ActionMultiAddColor = MakeAction(this, "ActionMultiAddColor", QStringLiteral("Add Colour"));
  ActionMultiDeleteColor =
      MakeAction(this, "ActionMultiDeleteColor", QStringLiteral("Delete Colour"));
  ActionMultiAddTrans = MakeAction(this, "ActionMultiAddTrans", QStringLiteral("Add Transparency"));
  ActionMultiDeleteTrans =
      MakeAction(this, "ActionMultiDeleteTrans", QStringLiteral("Delete Transparency"));
  for (QAction* a : {ActionOptionsOutlineOnly, ActionViewIntHisto, ActionViewGradHisto,
                     ActionViewLogHisto, ActionOptionsAutoApply})
    a->setCheckable(true);
  // Auto Apply has no variable of its own: the check mark is the state, and AutoApplyStep reads
  // it. The other four checkable actions get their marks from the global view options.
  ActionOptionsAutoApply->setChecked(true);

  connect(ActionFileOpen, &QAction::triggered, this, [this] { FileOpen(); });
  connect(ActionFileSave, &QAction::triggered, this, [this] { FileSave(); });
  connect(ActionFileSaveAs, &QAction::triggered, this, [this] { FileSaveAs(); });
  connect(ActionFileClose, &QAction::triggered, this, [this] { close(); });
  // The numbers are the widget kinds that AddWidget casts to TTransferWidgType, so they must
  // follow that type and not the order in the menu, where kind 3 comes first.
  const std::pair<QAction*, int> adds[] = {
      {ActionWidgAdd0, 0}, {ActionWidgAdd1, 1}, {ActionWidgAdd2, 2}, {ActionWidgAdd3, 3}};
  // The capture copies the number into each lambda, so it stays valid after the loop and the local
  // table are gone.
  for (const auto& [action, kind] : adds)
    connect(action, &QAction::triggered, this, [this, kind = kind] { AddWidget(kind); });
  connect(ActionWidgDelete, &QAction::triggered, this, [this] { DeleteWidget(); });
  connect(ActionBringToFront, &QAction::triggered, this, [this] { MoveSelectedWidget(true); });
  connect(ActionSendToBack, &QAction::triggered, this, [this] { MoveSelectedWidget(false); });
  connect(ActionSelectVoxels, &QAction::triggered, this, [this] { SelectVoxels(); });
  connect(ActionOptionsOutlineOnly, &QAction::triggered, this,
          [this] { ToggleView(DrawWidgetOutlinesOnly, ActionOptionsOutlineOnly); });
  connect(ActionViewIntHisto, &QAction::triggered, this,
          [this] { ToggleView(ShowIntensityHistogram, ActionViewIntHisto); });
  connect(ActionViewGradHisto, &QAction::triggered, this,
          [this] { ToggleView(ShowGradientHistogram, ActionViewGradHisto); });
  connect(ActionViewLogHisto, &QAction::triggered, this,
          [this] { ToggleView(LogarithmicHistograms, ActionViewLogHisto); });
  connect(ActionApplyFunction, &QAction::triggered, this, [this] { ApplyFunction(); });
  connect(ActionOptionsSetDefault, &QAction::triggered, this, [this] { SetAsDefault(); });
  connect(ActionRecalcHisto, &QAction::triggered, this, [this] { RecalcHistogram(); });
  // The numbers are the cases of the switch in AutoThresholds; change both together.
  const std::pair<QAction*, int> autos[] = {{ActionThresholdsAutoOtsu, 0},
                                            {ActionThresholdsAutoMaxE1, 1},
                                            {ActionThresholdsAutoMaxE2, 2},
                                            {ActionThresholdsAutoMaxEBoth, 3}};
  for (const auto& [action, method] : autos)
    connect(action, &QAction::triggered, this, [this, method = method] { AutoThresholds(method); });
  connect(ActionWinClipVoxels, &QAction::triggered, this, [this] { TransformVoxels(false); });
  connect(ActionConvert8Bit, &QAction::triggered, this, [this] { TransformVoxels(true); });
  connect(ActionWidgetTransIncrease, &QAction::triggered, this, [this] { StepFillOpacity(true); });
  connect(ActionWidgetTransDecrease, &QAction::triggered, this, [this] { StepFillOpacity(false); });
  // The position in this table is the command number that ControlPointCommand switches on, so
  // reordering the entries would swap the commands.
  const QAction* points[] = {ActionMultiChangeColor, ActionMultiAddColor, ActionMultiDeleteColor,
                             ActionMultiAddTrans, ActionMultiDeleteTrans};
  for (int i = 0; i < 5; ++i)
    connect(points[i], &QAction::triggered, this, [this, i] { ControlPointCommand(i); });

  auto* bar = Named(new QMenuBar(this), "MainMenu1");
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->addActions({ActionFileOpen, ActionFileSave, ActionFileSaveAs});
  file->addSeparator();
  file->addAction(ActionFileClose);
  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  edit->addMenu(QStringLiteral("&Add Widget"))
      ->addActions({ActionWidgAdd3, ActionWidgAdd0, ActionWidgAdd1, ActionWidgAdd2});
  edit->addAction(ActionWidgDelete);
  edit->addSeparator();
  edit->addActions({ActionBringToFront, ActionSendToBack});
  edit->addSeparator();
  edit->addAction(ActionSelectVoxels);
  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  view->addAction(ActionOptionsOutlineOnly);
  view->addSeparator();
  view->addActions({ActionViewIntHisto, ActionViewGradHisto});
  view->addSeparator();
  view->addAction(ActionViewLogHisto);
  QMenu* options = bar->addMenu(QStringLiteral("&Options"));
  options->addActions({ActionOptionsAutoApply, ActionApplyFunction});
  options->addSeparator();
  options->addAction(ActionOptionsSetDefault);
  options->addSeparator();
  options->addAction(ActionRecalcHisto);
  options->addMenu(QStringLiteral("Auto Set Thresholds"))
      ->addActions({ActionThresholdsAutoOtsu, ActionThresholdsAutoMaxE1, ActionThresholdsAutoMaxE2,
                    ActionThresholdsAutoMaxEBoth});
  options->addSeparator();
  // Makes eight entries, four for each end of the window. The step of 5 thousandths gets the text
  // "0.5%" and, for the minimum, the object name ActionWinClipMin005; the name is padded to three
  // digits, so 10 ends in 010.
  for (const bool maximum : {false, true}) {
    QMenu* clip = options->addMenu(maximum ? QStringLiteral("Clip Window Maximum by")
                                           : QStringLiteral("Clip Window Minimum by"));
    for (const int permille : {1, 2, 5, 10}) {
      const QString name = QStringLiteral("ActionWinClip%1%2")
                               .arg(maximum ? "Max" : "Min")
                               .arg(permille, 3, 10, QLatin1Char('0'));
      QAction* a = clip->addAction(QStringLiteral("%1%").arg(permille / 10.0, 0, 'f', 1));
      a->setObjectName(name);
      connect(a, &QAction::triggered, this,
              [this, maximum, permille] { ClipWindow(maximum, permille); });
    }
  }
  options->addActions({ActionWinClipVoxels, ActionConvert8Bit});
  // The volume, the selection and the global options can change while the menus are closed, so the
  // states are brought up to date just before the user sees them.
  connect(bar, &QMenuBar::hovered, this, [this] { UpdateActionsAndMenus(); });
  for (QMenu* menu : {file, edit, view, options})
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateActionsAndMenus(); });
  layout()->setMenuBar(bar);

  auto* tools = Named(new QToolBar(this), "ToolBar1");
  const std::pair<QAction*, const char*> buttons[] = {
      {ActionFileOpen, "OpenButton"},
      {ActionFileSave, "SaveButton"},
      {nullptr, "ToolButton2"},
      {ActionRecalcHisto, "RecalcHisto"},
      {ActionApplyFunction, "ApplyTransferTB"},
      {nullptr, "ToolButton1"},
      {ActionWidgetTransDecrease, "WidgetTransDown"},
      {ActionWidgetTransIncrease, "WidgetTransUp"}};
  // An entry without an action stands for a separator. addSeparator already places it in the bar,
  // hence only real actions are added. The object name goes on the button that the tool bar made
  // for the action, which exists only once the action is placed.
  for (const auto& [action, name] : buttons) {
    QAction* placed = action ? action : tools->addSeparator();
    if (action) tools->addAction(action);
    if (QWidget* button = tools->widgetForAction(placed))
      button->setObjectName(QString::fromLatin1(name));
  }
  layout()->addWidget(tools);

  // Colour points and transparency points have separate popup menus. Their commands act on
  // popupWidgetIndex and popupSubPart, so both must be set before a menu is opened.
  PopupMenuMultiColor = Named(new QMenu(this), "PopupMenuMultiColor");
  PopupMenuMultiColor->addAction(ActionMultiChangeColor);
  PopupMenuMultiColor->addSeparator();
  PopupMenuMultiColor->addActions({ActionMultiAddColor, ActionMultiDeleteColor});
  PopupMenuMultiAlpha = Named(new QMenu(this), "PopupMenuMultiAlpha");
  PopupMenuMultiAlpha->addActions({ActionMultiAddTrans, ActionMultiDeleteTrans});
}

// The bar creates the labels and buttons; the dialog's members are only shortcuts to them and must
// not be deleted here. The first argument of WinMinMaxUDClick tells the ends apart: false is the
// minimum, true the maximum.
QWidget* TTransferFunctDlg::BuildBottomBar()
{
  PanelBottomLbls = Named(new TPendingWindowBar(this), "PanelBottomLbls");
  GlobalMinLbl = PanelBottomLbls->GlobalMinLbl;
  GlobalMaxLbl = PanelBottomLbls->GlobalMaxLbl;
  WinMinLbl = PanelBottomLbls->WinMinLbl;
  WinMaxLbl = PanelBottomLbls->WinMaxLbl;
  WinMinUD = PanelBottomLbls->WinMinUD;
  WinMaxUD = PanelBottomLbls->WinMaxUD;
  ApplyMinMaxBut = PanelBottomLbls->ApplyMinMaxBut;
  ApplyMinMaxBut->setStatusTip(QStringLiteral("Apply minimum and maximum values."));
  WinMinUD->clicked = [this](int step) { WinMinMaxUDClick(false, step); };
  WinMaxUD->clicked = [this](int step) { WinMinMaxUDClick(true, step); };
  connect(ApplyMinMaxBut, &QPushButton::clicked, this, [this] { ApplyMinMaxButClick(); });
  return PanelBottomLbls;
}

// Skips the work while the window is hidden; showEvent calls this again, so nothing stays out of
// date.
void TTransferFunctDlg::UpdateData()
{
  if (!isVisible()) return;
  UpdateActionsAndMenus();
  RepaintOpenGLUpper();
  RepaintOpenGLLower();
}

// Can be called at any time and as often as needed, since it derives the states anew from the
// globals, the selection and the volume. It does not repaint the panes; callers do that where
// needed.
void TTransferFunctDlg::UpdateActionsAndMenus()
{
  ActionOptionsOutlineOnly->setChecked(DrawWidgetOutlinesOnly);
  ActionViewGradHisto->setChecked(ShowGradientHistogram);
  ActionViewIntHisto->setChecked(ShowIntensityHistogram);
  ActionViewLogHisto->setChecked(LogarithmicHistograms);
  // Tests both ends of the range, because an index may be -1 or lie beyond a list that has become
  // shorter.
  const bool selection = selWidgIdx >= 0 && size_t(selWidgIdx) < TransferWidgets.size();
  for (QAction* a : {ActionWidgDelete, ActionBringToFront, ActionSendToBack})
    a->setEnabled(selection);
  TRawVolume* volume = SelectedVolume();
  for (QAction* a :
       {ActionApplyFunction, ActionSelectVoxels, ActionRecalcHisto, ActionThresholdsAutoMaxE1,
        ActionThresholdsAutoMaxE2, ActionThresholdsAutoMaxEBoth})
    a->setEnabled(volume != nullptr);
  // Without a volume there are no values to show, so the bar is emptied and disabled, and the
  // return keeps the code below from using a null pointer.
  if (!volume) {
    for (QLabel* l : {GlobalMinLbl, GlobalMaxLbl, WinMinLbl, WinMaxLbl}) l->clear();
    // The list type is spelled out because the buttons are of different classes and no common type
    // could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{WinMinUD, WinMaxUD, ApplyMinMaxBut})
      w->setEnabled(false);
    PanelBottomLbls->LayOut();
    return;
  }
  GlobalMinLbl->setText(QString::number(volume->RealValue(volume->globalMin)));
  GlobalMaxLbl->setText(QString::number(volume->RealValue(volume->globalMax)));
  WinMinUD->setEnabled(true);
  WinMaxUD->setEnabled(true);
  ShowPendingWindow();
  // The button is live only while the volume is marked as having a window range that is still to
  // be applied.
  ApplyMinMaxBut->setEnabled(volume->dirtyWinMinMax);
}

// Shows the pending range, tempwinMin to tempwinMax, and not the one in force. The labels give
// real values, while the buttons work with stored values.
void TTransferFunctDlg::ShowPendingWindow()
{
  TRawVolume* volume = SelectedVolume();
  if (!volume) return;
  // The range and the positions below are shifted by the same UpDownOffset, so a position must
  // have it subtracted to become a stored value again. The range is set first, so that the new
  // position is measured against the current volume's bounds.
  for (TUpDownButtons* ud : {WinMinUD, WinMaxUD})
    ud->SetRange(volume->globalMin + UpDownOffset, volume->globalMax + UpDownOffset);
  WinMinLbl->setText(QString::number(volume->RealValue(volume->tempwinMin)));
  WinMaxLbl->setText(QString::number(volume->RealValue(volume->tempwinMax)));
  WinMinUD->SetPosition(volume->tempwinMin + UpDownOffset);
  WinMaxUD->SetPosition(volume->tempwinMax + UpDownOffset);
  // The new texts can differ in width from the old ones, so the bar is arranged again after they
  // are set.
  PanelBottomLbls->LayOut();
}

// Sets the height of the lower pane and gives the rest to the upper one. The height is kept
// between 1 and a value that leaves the upper pane 3 pixels: with a total of 549 and a handle of
// 5, a request of 600 becomes 541, and 549 - 5 - 541 = 3.
void TTransferFunctDlg::SetPanelHeight(int h)
{
  // Before the splitter has a height, the window's initial height stands in for it.
  const int total = Splitter1->height() > 0 ? Splitter1->height() : 549;
  if (h < 1) h = 1;
  if (h >= total - Splitter1->handleWidth() - 2) h = total - Splitter1->handleWidth() - 3;
  Splitter1->setSizes({total - Splitter1->handleWidth() - h, h});
}

int TTransferFunctDlg::PanelHeight() const
{
  return OpenGLPBLower->height();
}

// The file name is shown only when a file is set and the list holds widgets: "Histogram and
// Transfer Function - bone.vtf". A file that loaded as nothing leaves the plain caption, so call
// this after both have changed.
void TTransferFunctDlg::SetCaption()
{
  setWindowTitle(
      TransferWidgets.empty() || fileName.empty()
          ? Caption
          : Caption + QStringLiteral(" - ") +
                QString::fromStdString(std::filesystem::path(fileName).filename().string()));
}

void TTransferFunctDlg::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // Without the program's renderer the panes cannot be drawn: they are left out.
  Splitter1->setVisible(links_.RendererReady());
  // Qt already counts the window as visible here, so UpdateData does not return early.
  UpdateData();
}

// Closing a window hides it, so this one place reports both to the owner of the links.
void TTransferFunctDlg::hideEvent(QHideEvent* event)
{
  TBaseForm::hideEvent(event);
  links_.Closed();
}

// Delete is consumed even when no widget is selected; other keys go on to the base class.
void TTransferFunctDlg::keyPressEvent(QKeyEvent* event)
{
  if (event->key() == Qt::Key_Delete) {
    DeleteWidget();
    return;
  }
  TBaseForm::keyPressEvent(event);
}

// To be called after each change to the widgets. Changes that concern only the view, such as
// ToggleView, leave it out, since the volume's lookup table does not depend on them.
void TTransferFunctDlg::AutoApplyStep()
{
  if (ActionOptionsAutoApply->isChecked()) ApplyFunction();
}
