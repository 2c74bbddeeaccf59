/*
 * Builds the plot's pop-up menu and carries out its commands on the viewer. Prepare runs whenever
 * the menu is about to show and copies the view's hover pick into plotMenuPick. The group and
 * keyframe commands work from that copy, so later mouse movement does not change their target.
 * They pass it through PickedRow again when triggered, which checks it against the active table.
 */
#include "stats/widgets/plot/plot_popup_menu.h"

#include <QActionGroup>

#include "document/elements/value_text.h"
#include "document/measure/shape_model.h"
#include "render/opengl_camera.h"
#include "stats/widgets/plot/plot_view.h"
#include "stats/widgets/viewer/pca_keyframes.h"
#include "stats/widgets/viewer/pca_view_form.h"

namespace {

struct TStandardView {
  const char* caption;
  vector3 eye, up, side;
};

// The order is tied to the menu, because an item's tag is its position here plus one and
// StandardView indexes the array with it.
constexpr std::array<TStandardView, 8> kViews{{
    {"X-Y", {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
    {"X-Z", {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}},
    {"Y-Z", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {"X-Y (-)", {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
    {"X-Z (-)", {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
    {"Y-Z (-)", {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {"Z-Y", {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {"Z-Y (-)", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
}};

}  // namespace

TPlotPopupMenu::TPlotPopupMenu(TPCAViewForm& viewer) : QMenu(viewer.PlotPanel), viewer_(viewer)
{
  setObjectName("PopupMenuPlot");
  PopMPlotGroups = addMenu(QStringLiteral("Set &Group"));
  PopMPlotGroups->setObjectName("PopMPlotGroups");
  auto* radio = new QActionGroup(this);
  // An action group is exclusive by default, so checking one group item clears the one checked
  // before.
  for (int32_t g = 0; g < 10; ++g) {
    QAction* a = PopMPlotGroups->addAction(QStringLiteral("Group &%1").arg(g));
    a->setObjectName(QStringLiteral("PopMPlotG%1").arg(g));
    a->setCheckable(true);
    a->setData(g);  // the item's tag
    radio->addAction(a);
    // triggered fires on a user's choice but not on setChecked, so Prepare can mark the current
    // group without calling SetGroup.
    connect(a, &QAction::triggered, this, [this, g] { SetGroup(g); });
    PopMPlotG[size_t(g)] = a;
  }
  ActionKeyframeAddSelect = addAction(QStringLiteral("Add as Keyframe"));
  ActionKeyframeAddSelect->setObjectName("ActionKeyframeAddSelect");
  connect(ActionKeyframeAddSelect, &QAction::triggered, this, [this] { AddKeyframe(); });
  addSeparator();
  PopMPlotView = addMenu(QStringLiteral("&View"));
  PopMPlotView->setObjectName("PopMPlotView");
  for (int32_t tag = 1; tag <= int32_t(kViews.size()); ++tag) {
    QAction* a = PopMPlotView->addAction(QString::fromLatin1(kViews[size_t(tag - 1)].caption));
    a->setData(tag);
    connect(a, &QAction::triggered, this, [this, tag] { StandardView(tag); });
  }
  addAction(viewer.ActionPlotOptions);
  connect(this, &QMenu::aboutToShow, this, [this] { Prepare(); });
}

int32_t TPlotPopupMenu::PickedRow() const
{
  // A negative index turns into a huge unsigned value, so the single comparison below rejects it
  // together with one past the end.
  const auto index = size_t(viewer_.pcaActiveIndex);
  if (index >= viewer_.pcaDataTables.size()) return -1;
  const size_t rows = viewer_.pcaDataTables[index].GroupsData.size();
  // With 20 rows, pick 20 gives row 19, while pick 22, the average of group 0, gives -1.
  return plotMenuPick > 0 && size_t(plotMenuPick) <= rows ? plotMenuPick - 1 : -1;
}

void TPlotPopupMenu::Prepare()
{
  plotMenuPick = viewer_.PlotPaintBox ? viewer_.PlotPaintBox->plotHoverPick : 0;
  const int32_t row = PickedRow();
  PopMPlotGroups->setEnabled(row >= 0);
  ActionKeyframeAddSelect->setEnabled(row >= 0);
  if (row < 0) {
    PopMPlotGroups->setTitle(QStringLiteral("No Point"));
    return;
  }
  PopMPlotGroups->setTitle(QStringLiteral("Point %1: Set Group:").arg(plotMenuPick));
  const int32_t g = viewer_.pcaDataTables[size_t(viewer_.pcaActiveIndex)].GroupsData[size_t(row)];
  // The range test guards the array index: a group outside 0 to 9 has no item to check.
  if (g >= 0 && g < 10) PopMPlotG[size_t(g)]->setChecked(true);
}

void TPlotPopupMenu::SetGroup(int32_t g)
{
  const int32_t row = PickedRow();
  if (row < 0) return;
  viewer_.pcaDataTables[size_t(viewer_.pcaActiveIndex)].GroupsData[size_t(row)] = g;
  // The regressions, the plot's group averages and the Data page's grid follow the move
  // at once: the grid's next command would otherwise write the old group back.
  viewer_.SpecimenTableChanged();
}

void TPlotPopupMenu::AddKeyframe()
{
  const int32_t row = PickedRow();
  const TXRPCA* m = viewer_.ActivePCA();
  // Both are needed: the row supplies the scores and the active model supplies the variances
  // stored with them.
  if (row < 0 || !m) return;
  viewer_.movie.AddSpecimen(viewer_.pcaDataTables[size_t(viewer_.pcaActiveIndex)].PCScoresData[size_t(row)],
                            m->Variances, ValueFormatSettings);
  viewer_.KeyframeControls->KeyframesChanged(true);
}

void TPlotPopupMenu::StandardView(int32_t tag)
{
  if (!viewer_.PlotPaintBox) return;
  // The tag must lie in 1 to 8; tag 1 reads entry 0, "X-Y".
  const TStandardView& v = kViews[size_t(tag - 1)];
  TOpenGlCamera& camera = viewer_.PlotPaintBox->Camera();
  // Reset comes first because the three vectors assigned next must replace what it sets.
  camera.Reset();
  camera.cameraPos.eye = v.eye;
  camera.cameraPos.up = v.up;
  camera.cameraPos.side = v.side;
  viewer_.PlotPaintBox->DrawPlotView();
}
