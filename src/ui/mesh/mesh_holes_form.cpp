/*
 * Shows the holes of the host's current mesh as a ticked list and runs the fill, zip and project
 * commands on the ticked ones. Each command collects the ticked hole numbers, lets UsableHoles
 * drop the unfit ones, takes an undo step and only then changes the mesh. Ticks are kept in the
 * mesh as the visible flag of each meshHolesInfo entry, and MyUpdate rebuilds the rows from there.
 * When a mesh forgets its holes, on whatever thread, PostHolesRefresh brings the window up to date
 * later on the user-interface thread.
 */
#include "ui/mesh/mesh_holes_form.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>

#include "framework/program/long_run.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/kz_controls.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "framework/widgets/task_message.h"
#include "mesh/holes/fill_crossings.h"
#include "mesh/holes/hole_min_area.h"
#include "mesh/holes/hole_stitch.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

// Item data holding the hole's index in meshHolesInfo. Rows are sorted by size, so a row number
// must never be used as a hole number.
constexpr int HoleRole = Qt::UserRole;
constexpr uint8_t ConsoleWarning = 1;

// The owner decides which buttons exclude each other: those made in FillGB and those made in
// StitchGB form two independent choices.
QRadioButton* Radio(QWidget* owner, const char* name, const QString& caption, bool checked)
{
  auto* radio = new QRadioButton(caption, owner);
  radio->setObjectName(QLatin1String(name));
  radio->setChecked(checked);
  return radio;
}

QPushButton* HolesButton(QWidget* owner, const char* name, const QString& caption)
{
  auto* button = new QPushButton(caption, owner);
  button->setObjectName(QLatin1String(name));
  return button;
}

// The window a forgotten hole list refreshes; read on the user-interface thread only.
QPointer<TMeshHolesForm> HolesWindow;
// True from the posting of a refresh until the event loop starts it, so a burst of forgotten lists
// leads to one refresh. Atomic because the posting threads and the user-interface thread share it.
std::atomic<bool> RefreshPosted{false};

// Any thread: posts one refresh to the event loop, which runs it once no long run is under
// way, so the window never lists the holes of a mesh still being changed.
void PostHolesRefresh()
{
  QCoreApplication* app = QCoreApplication::instance();
  // The application is tested first: setting the flag with nothing to post to would leave it true,
  // and every later refresh would be dropped.
  if (!app || RefreshPosted.exchange(true)) return;
  QMetaObject::invokeMethod(
      app,
      [] {
        // Lowered before waiting for the long run, so a list forgotten during the wait posts a
        // refresh of its own instead of being missed.
        RefreshPosted = false;
        WhenLongRunEnds([] {
          // The pointer becomes null when the window is destroyed, so it is tested when the
          // refresh runs, not when it is posted.
          if (HolesWindow) HolesWindow->RefreshAfterForget();
        });
      },
      Qt::QueuedConnection);
}

}  // namespace

TMeshHolesForm::TMeshHolesForm(TMeshHolesHost host, QWidget* owner)
    : TBaseForm(owner), host_(std::move(host))
{
  // There is one such pointer for the program: a window built later takes over the refreshes from
  // an earlier one.
  HolesWindow = this;
  MeshHolesForgotten = &PostHolesRefresh;
  setObjectName(QStringLiteral("MeshHolesForm"));
  setWindowTitle(QStringLiteral("Mesh Holes"));
  setWindowFlag(Qt::Tool);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("&Holes (number of vertices):"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  HolesLB = new QListWidget(this);
  HolesLB->setObjectName(QStringLiteral("HolesLB"));
  HolesLB->setSelectionMode(QAbstractItemView::ExtendedSelection);
  HolesLB->setToolTip(QStringLiteral("Right-click for menu"));
  HolesLB->setContextMenuPolicy(Qt::CustomContextMenu);
  Label1->setBuddy(HolesLB);
  layout->addWidget(Label1);
  layout->addWidget(HolesLB, 1);

  FillGB = new QGroupBox(QStringLiteral("Zip two outlines"), this);
  FillGB->setObjectName(QStringLiteral("FillGB"));
  auto* zip = new QHBoxLayout(FillGB);
  SimpleFillRB = Radio(FillGB, "SimpleFillRB", QStringLiteral("Simple"), true);
  RefineFillRB = Radio(FillGB, "RefineFillRB", QStringLiteral("Refine"), false);
  BridgeBut = HolesButton(FillGB, "BridgeBut", QStringLiteral("Zip"));
  zip->addWidget(SimpleFillRB);
  zip->addWidget(RefineFillRB);
  zip->addWidget(BridgeBut);
  layout->addWidget(FillGB);

  StitchGB = new QGroupBox(QStringLiteral("Fill holes"), this);
  StitchGB->setObjectName(QStringLiteral("StitchGB"));
  auto* stitch = new QVBoxLayout(StitchGB);
  StitchSimpleRB = Radio(StitchGB, "StitchSimpleRB", QStringLiteral("Simple stitch"), false);
  StitchSimple2RB = Radio(StitchGB, "StitchSimple2RB", QStringLiteral("Simple stitch 2"), false);
  StitchMinimizeRB =
      Radio(StitchGB, "StitchMinimizeRB", QStringLiteral("Minimize area (slow)"), true);
  StitchBut = HolesButton(StitchGB, "StitchBut", QStringLiteral("Fill"));
  for (QWidget* w : std::initializer_list<QWidget*>{StitchSimpleRB, StitchSimple2RB,
                                                    StitchMinimizeRB, StitchBut})
    stitch->addWidget(w);
  layout->addWidget(StitchGB);

  EditModeBut = new TkzStickyButton(this);
  EditModeBut->setObjectName(QStringLiteral("EditModeBut"));
  EditModeBut->setText(QStringLiteral("Edit Mode"));
  ProzectZBut = HolesButton(this, "ProzectZBut", QStringLiteral("Project to XY (Z = 0)"));
  ProzectZBut->setToolTip(QStringLiteral("Reset hole divisions"));
  SelectCB = new QCheckBox(QStringLiteral("Select new triangles"), this);
  SelectCB->setObjectName(QStringLiteral("SelectCB"));
  SelectCB->setChecked(true);
  for (QWidget* w : std::initializer_list<QWidget*>{EditModeBut, ProzectZBut, SelectCB})
    layout->addWidget(w);

  PopupMenuSelect = new QMenu(this);
  PopupMenuSelect->setObjectName(QStringLiteral("PopupMenuSelect"));
  // The numbers are the tags MenuClick switches on. They do not follow the menu order, so moving
  // an entry must not renumber it.
  const std::tuple<const char*, const char*, int32_t> items[] = {
      {"CheckSelected", "&Check Selected", 4},
      {"UncheckSelected", "&Uncheck Selected", 5},
      {"SelectAll", "Check &All", 1},
      {"Deselect", "U&ncheck All", 2},
      {"Invert", "&Invert All", 3}};
  for (const auto& [name, caption, tag] : items) {
    QAction* action = PopupMenuSelect->addAction(QString::fromLatin1(caption));
    action->setObjectName(QLatin1String(name));
    // A structured binding cannot be captured by name in C++17, hence the copy under the same
    // name.
    connect(action, &QAction::triggered, this, [this, tag = tag] { MenuClick(tag); });
  }
  PopupMenuSelect->addSeparator()->setObjectName(QStringLiteral("Sep1"));
  QAction* refresh = PopupMenuSelect->addAction(QStringLiteral("Reset List"));
  refresh->setObjectName(QStringLiteral("RefreshList"));
  connect(refresh, &QAction::triggered, this, [this] { RefreshListClick(); });
  connect(HolesLB, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A scroll area reports this point in its viewport's coordinates, so the viewport does the
    // mapping; the list's own mapping would be off by its frame.
    PopupMenuSelect->popup(HolesLB->viewport()->mapToGlobal(at));
  });
  DrawMenusByProgram(this);

  connect(HolesLB, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // itemChanged is raised for changes made by the program as well as by the user. Without the
    // test, rebuilding the list would write half-made ticks back to the mesh and redraw for each
    // row.
    if (!filling_) HolesLBClickCheck(HolesLB->row(item));
  });
  connect(StitchBut, &QPushButton::clicked, this, [this] { StitchButClick(); });
  connect(BridgeBut, &QPushButton::clicked, this, [this] { BridgeButClick(); });
  connect(ProzectZBut, &QPushButton::clicked, this, [this] { ProzectZButClick(); });
  connect(EditModeBut, &QPushButton::clicked, this, [this] { EditModeButClick(); });
}

void TMeshHolesForm::showEvent(QShowEvent* event)
{
  MeshHolesWindowShowing = true;
  TBaseForm::showEvent(event);
}

void TMeshHolesForm::hideEvent(QHideEvent* event)
{
  TBaseForm::hideEvent(event);
  // Hidden with the main window (minimised) is not closed.
  if (event->spontaneous() || !MeshHolesWindowShowing) return;
  // Lowered before the host is told, so another hide event raised in the meantime stops at the
  // test above and closed runs once per showing. closed may be left empty; the other host
  // functions are called without a test and must be set.
  MeshHolesWindowShowing = false;
  if (host_.closed) host_.closed();
  host_.drawDisplay();
}

void TMeshHolesForm::MyUpdate()
{
  // showEvent does not list anything, so whoever shows the window calls this afterwards, once it
  // is visible.
  if (!isVisible()) return;
  filling_ = true;
  HolesLB->clear();
  TMeshSurface* mesh = host_.currentMesh();
  if (mesh) {
    // Must be read before DetectHoles, which fills the list. A mesh without holes counts as fresh
    // at every call and is searched again.
    const bool fresh = mesh->meshHoles.empty();
    if (fresh) mesh->DetectHoles(0);
    // The rows come out in ascending size, so the largest hole is the last row, which the next
    // step relies on. Holes of 40, 6 and 12 vertices are listed as 6, 12, 40, and hole 0 is the
    // one unticked. A single hole is left as detected.
    FillList();
    // A fresh list leaves its largest hole unticked: it is mostly the mesh's outer border.
    if (fresh && HolesLB->count() > 1)
      mesh->meshHolesInfo[size_t(HolesLB->item(HolesLB->count() - 1)->data(HoleRole).toInt())]
          .visible = false;
    // FillList leaves every row unticked; the marks come from the mesh, so ticks on a list that
    // was already there survive the rebuild.
    for (int row = 0; row < HolesLB->count(); ++row) {
      QListWidgetItem* item = HolesLB->item(row);
      item->setCheckState(mesh->IsHoleSelected(item->data(HoleRole).toInt()) ? Qt::Checked
                                                                             : Qt::Unchecked);
    }
  }
  EditModeBut->SetDown(mesh && mesh->meshHolesEditMode);
  filling_ = false;
}

void TMeshHolesForm::RefreshAfterForget()
{
  // MyUpdate would return by itself; testing here also spares a hidden window the redraw.
  if (!isVisible()) return;
  MyUpdate();
  host_.drawDisplay();
}

// Makes one row per hole. Call it with filling_ set, since creating the rows raises itemChanged.
void TMeshHolesForm::FillList()
{
  HolesLB->clear();
  TMeshSurface* mesh = host_.currentMesh();
  if (!mesh) return;
  // Hole numbers are sorted instead of the records, because meshHolesInfo must keep its order for
  // the indices to stay right. The stable sort keeps holes of equal size in detection order.
  std::vector<int32_t> order(mesh->meshHolesInfo.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int32_t(i);
  std::stable_sort(order.begin(), order.end(), [mesh](int32_t a, int32_t b) {
    return mesh->meshHolesInfo[size_t(a)].size < mesh->meshHolesInfo[size_t(b)].size;
  });
  for (int32_t hole : order) {
    // Passing the list to the constructor adds the item at once, so the settings below already act
    // on a listed row.
    auto* item =
        new QListWidgetItem(QString::number(mesh->meshHolesInfo[size_t(hole)].size), HolesLB);
    item->setData(HoleRole, hole);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a check box only for an item that has a check state, so even an unticked row needs
    // one set.
    item->setCheckState(Qt::Unchecked);
  }
}

// Reads the marks in the window, not the flags in the mesh, and returns hole numbers, not rows.
std::vector<int32_t> TMeshHolesForm::TickedHoles() const
{
  std::vector<int32_t> holes;
  for (int row = 0; row < HolesLB->count(); ++row)
    if (HolesLB->item(row)->checkState() == Qt::Checked)
      holes.push_back(HolesLB->item(row)->data(HoleRole).toInt());
  return holes;
}

std::vector<int32_t> TMeshHolesForm::UsableHoles(TMeshSurface& mesh,
                                                 const std::vector<int32_t>& holes,
                                                 THoleCheck check)
{
  // Rows without holes behind them mean the numbers in the list no longer point at anything. They
  // are not carried over to the new list, where the same number may be another hole; the empty
  // result makes the callers stop before taking an undo step.
  if (mesh.meshHoles.empty() && HolesLB->count() > 0) {
    host_.postToConsole("The mesh changed since its holes were listed: they are listed again.",
                        ConsoleWarning);
    MyUpdate();
    host_.drawDisplay();
    return {};
  }
  std::vector<int32_t> usable;
  for (int32_t hole : holes) {
    // An empty text means the hole is fit for the kind of work given by check. Unfit holes are
    // left out one by one, so a fill goes on with the rest.
    const std::string fault = mesh.HoleFault(hole, check);
    if (fault.empty())
      usable.push_back(hole);
    else
      host_.postToConsole(fault, ConsoleWarning);
  }
  return usable;
}

void TMeshHolesForm::AfterChange(TMeshSurface& mesh)
{
  mesh.SetDirty(true, d_MeshHoleFilled, "");
  // Must come before MyUpdate, which detects holes only when none are listed and would otherwise
  // show the old ones. The new list gets fresh ticks; the user's earlier choice is not kept.
  mesh.ClearMeshHolesInfo();
  MyUpdate();
  host_.updateRadAuxPages();
  host_.drawDisplay();
}

void TMeshHolesForm::StitchButClick()
{
  TMeshSurface* mesh = host_.currentMesh();
  if (!mesh) return;
  const std::vector<int32_t> holes = UsableHoles(*mesh, TickedHoles(), THoleCheck::Fill);
  // Undo is asked for last, so a command with nothing to do leaves no undo step, and a refusal
  // leaves the mesh untouched.
  if (holes.empty() || !host_.takeUndo(*mesh, "Fill Holes")) return;
  {
    const TWaitCursor wait;
    // The minimum-area fills of the ticked holes together: their tables are found side by
    // side, with the same triangles as one after the other.
    if (!StitchSimpleRB->isChecked() && !StitchSimple2RB->isChecked()) {
      CloseListedHolesMinimumArea(*mesh, holes, SelectCB->isChecked());
    } else {
      // Built once from the mesh before the first fill and shared by all of them. The hole numbers
      // also date from before the first fill, so the list must not be renumbered until the loop
      // ends; AfterChange drops it afterwards.
      const TFillCrossings crossings(*mesh);
      for (int32_t hole : holes)
        CloseHoleStitchUncrossed(*mesh, hole, SelectCB->isChecked(), StitchSimpleRB->isChecked() ? 0 : 2,
                                 &crossings);
    }
  }
  AfterChange(*mesh);
}

void TMeshHolesForm::BridgeButClick()
{
  TMeshSurface* mesh = host_.currentMesh();
  if (!mesh) return;
  const std::vector<int32_t> ticked = TickedHoles();
  if (ticked.size() != 2) {
    ShowTaskMessage(this, QStringLiteral("Two outlines required for bridging"),
                    QStringLiteral("Select two outlines and try again"), tdiNone, tcbClose,
                    tcbClose);
    return;
  }
  const std::vector<int32_t> holes = UsableHoles(*mesh, ticked, THoleCheck::Joined);
  // Counted again because UsableHoles may have dropped one: two ticked with one unfit leaves 1,
  // and the reason is already on the console.
  if (holes.size() != 2 || !host_.takeUndo(*mesh, "Zip Holes")) return;
  {
    const TWaitCursor wait;
    if (SimpleFillRB->isChecked())
      mesh->ZipNarrowGap(holes[0], holes[1], SelectCB->isChecked());
    else
      mesh->BridgeHolesRefine(holes[0], holes[1], SelectCB->isChecked());
  }
  AfterChange(*mesh);
}

void TMeshHolesForm::ProzectZButClick()
{
  TMeshSurface* mesh = host_.currentMesh();
  if (!mesh) return;
  const std::vector<int32_t> holes = UsableHoles(*mesh, TickedHoles(), THoleCheck::Vertices);
  if (holes.empty() || !host_.takeUndo(*mesh, "Project Holes")) return;
  for (int32_t hole : holes) mesh->ExtendHoleBoundaryToZzero(hole);
  // Unlike filling and zipping, this does not go through AfterChange: the command itself neither
  // clears the hole list nor refreshes the pages, so it does not reset the ticks.
  mesh->SetDirty(true, d_ObjectModified, "");
  host_.drawDisplay();
}

void TMeshHolesForm::EditModeButClick()
{
  TMeshSurface* mesh = host_.currentMesh();
  if (!mesh) {
    // A click may have left the sticky button down; with no mesh there is no mode to show, so it
    // is put up again.
    EditModeBut->SetDown(false);
    return;
  }
  mesh->meshHolesEditMode = !mesh->meshHolesEditMode;
  // The mode belongs to the mesh, and the button is set from it whatever the click did to its
  // look.
  EditModeBut->SetDown(mesh->meshHolesEditMode);
  host_.drawDisplay();
}

void TMeshHolesForm::HolesLBClickCheck(int row)
{
  if (row < 0) return;
  TMeshSurface* mesh = host_.currentMesh();
  if (!mesh) return;
  QListWidgetItem* item = HolesLB->item(row);
  const int32_t hole = item->data(HoleRole).toInt();
  // Skips a row whose hole the mesh no longer lists. A negative number turns into a huge one in
  // the cast and is caught too.
  if (size_t(hole) >= mesh->meshHolesInfo.size()) return;
  mesh->meshHolesInfo[size_t(hole)].visible = item->checkState() == Qt::Checked;
  host_.drawDisplay();
}

void TMeshHolesForm::MenuClick(int32_t tag)
{
  TMeshSurface* mesh = host_.currentMesh();
  if (!mesh) return;
  // Keeps the setCheckState calls below from running HolesLBClickCheck, so the display is redrawn
  // once at the end and not per row.
  filling_ = true;
  for (int row = 0; row < HolesLB->count(); ++row) {
    QListWidgetItem* item = HolesLB->item(row);
    const auto hole = size_t(item->data(HoleRole).toInt());
    if (hole >= mesh->meshHolesInfo.size()) continue;
    // A reference into the mesh, so the switch changes the stored flag and the row's mark is then
    // copied from it.
    bool& visible = mesh->meshHolesInfo[hole].visible;
    switch (tag) {
      case 1: visible = true; break;
      case 2: visible = false; break;
      case 3: visible = !visible; break;
      case 4:
        // Tags 4 and 5 act on highlighted rows, which is separate from being ticked; other rows
        // keep their flag.
        if (item->isSelected()) visible = true;
        break;
      case 5:
        if (item->isSelected()) visible = false;
        break;
      default: break;
    }
    item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
  host_.drawDisplay();
}

void TMeshHolesForm::RefreshListClick()
{
  TMeshSurface* mesh = host_.currentMesh();
  if (!mesh) return;
  // Emptying the mesh's list is what makes MyUpdate detect again; without it the same holes and
  // ticks would come back.
  mesh->ClearMeshHolesInfo();
  MyUpdate();
  host_.updateRadAuxPages();
  host_.drawDisplay();
}
