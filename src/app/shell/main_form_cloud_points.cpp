// "Get Points" of the Point Cloud page: a click starts picking, the next mouse press over
// the object tree names the cloud or mesh whose points the selected cloud takes.
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

#include "app/objects/cloud_points.h"
#include "app/panels/cloud_page.h"
#include "app/panels/object_tree.h"
#include "app/panels/property_pages.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "mesh/pointcloud/point_cloud.h"

namespace {

const QString GetPointsCaption = QStringLiteral("Get Points");

// Receives the press the button captures while picking.
class TCloudPointsPicker : public QObject {
public:
  // The button is the picker's QObject parent, so the picker is deleted together with the button
  // it refers to.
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
    // While the button holds the mouse grab, a press over the object tree is delivered to the
    // button, which is how eventFilter gets to see it.
    button_.grabMouse();
  }
  bool Picking() const { return picking_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    // The click that starts picking passes through here untouched, because picking_ is still false
    // when its press arrives.
    if (watched != &button_ || !picking_ || event->type() != QEvent::MouseButtonPress) return false;
    // The picking state and the grab end before the callback runs, so a press that hits nothing
    // useful still gives the mouse back. Returning true then swallows the press, so it cannot
    // click the button and start picking again.
    picking_ = false;
    button_.releaseMouse();
    button_.unsetCursor();
    button_.setText(GetPointsCaption);
    picked_(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    return true;
  }

private:
  QPushButton& button_;
  std::function<void(QPoint global)> picked_;
  bool picking_ = false;
};

}  // namespace

void TMainForm::InstallCloudPointsCommands()
{
  QPushButton& button = *properties_->Pages().TabCloud->CloudsCombineBut;
  auto* picker = new TCloudPointsPicker(button, [this](QPoint global) {
    TQXPatient* patient = openPatients_->CurrentPatient;
    // The receiving cloud is looked up at the press, not when picking started, so it is the child
    // selected at that moment.
    auto* cloud = patient ? dynamic_cast<TPointCloud*>(patient->SelectedChild) : nullptr;
    const TTreeRow* row = IconListBox->RowAtPoint(IconListBox->mapFromGlobal(global));
    if (!cloud || !row || !row->record || !CloudGetPoints(*cloud, *row->record)) return;
    UpdateActionsAndMenus();
    DrawDisplay();
  });
  connect(&button, &QPushButton::clicked, this, [this, picker] {
    // A click can still come from the keyboard while picking; it is ignored so that the grab and
    // the console note are not repeated.
    if (picker->Picking()) return;
    picker->Start();
    PostToConsole("Select a Point Cloud or Mesh from the Icon Area to import the points.", 1);
  });
}
