/*
 * Turns the page's button into a two-step pick. Its click grabs the mouse and changes the caption,
 * and the next press, caught by an event filter on the button, is mapped to a tree row whose
 * record is handed to CloudGetPoints. The picker keeps whether a pick is under way; the receiving
 * cloud is looked up only at that second press.
 */
#include "app/objects/cloud_get_points.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>

#include "app/commands/command_host.h"
#include "app/objects/cloud_points.h"
#include "app/panels/cloud_page.h"
#include "app/panels/object_tree.h"
#include "app/panels/property_pages.h"
#include "mesh/pointcloud/point_cloud.h"

namespace {

const QString GetPointsCaption = QStringLiteral("Get Points");

// Receives the press the button captures while picking.
class TCloudPointsPicker : public QObject {
public:
  // The button is also the parent, so Qt deletes the picker with it and the reference stays valid.
  TCloudPointsPicker(QPushButton& button, std::function<void(QPoint global)> picked)
      : QObject(&button), button_(button), picked_(std::move(picked))
  {
    button.installEventFilter(this);
  }
  void Start()
  {
    picking_ = true;
    button_.setText(QStringLiteral("Select Target!"));
    button_.setCursor(Qt::PointingHandCursor);
    // With the grab, a press over the tree still arrives at the button, where the filter can see
    // it.
    button_.grabMouse();
  }
  bool Picking() const { return picking_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched != &button_ || !picking_ || event->type() != QEvent::MouseButtonPress) return false;
    // The grab, cursor and caption are restored before the callback, which therefore runs with the
    // mouse free.
    picking_ = false;
    button_.releaseMouse();
    button_.unsetCursor();
    button_.setText(GetPointsCaption);
    picked_(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    // Consuming the press means that one on the button itself ends the pick without starting a new
    // click.
    return true;
  }

private:
  QPushButton& button_;
  std::function<void(QPoint global)> picked_;
  bool picking_ = false;
};

}  // namespace

void RegisterCloudGetPoints(TCommandContext& window, TObjectTree& tree)
{
  QPushButton& button = *window.Pages().TabCloud->CloudsCombineBut;
  auto* picker = new TCloudPointsPicker(button, [&window, &tree](QPoint global) {
    auto* cloud = dynamic_cast<TPointCloud*>(SelectedRecord(window));
    const TTreeRow* row = tree.RowAtPoint(tree.mapFromGlobal(global));
    // A press beside the rows, or on a row without a record, ends the pick without a message.
    if (!cloud || !row || !row->record || !CloudGetPoints(*cloud, *row->record)) return;
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  });
  QObject::connect(&button, &QPushButton::clicked, picker, [&window, picker] {
    if (picker->Picking()) return;
    picker->Start();
    window.PostToConsole("Select a Point Cloud or Mesh from the Icon Area to import the points.",
                         1);
  });
}
