#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

#include "app/commands/object_reload.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/panels/dataset_page.h"
#include "app/panels/property_pages.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/shell/main_form_services.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/shell/status_panels.h"
#include "app/state/action_catalogue.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "app/state/waiting_actions.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/widgets/control_helpers.h"
#include "ui/volume/segment_form.h"
#include "volume/render/volume_render_settings.h"

namespace {

// A waiting action says what it waits for, in its tool tip after its caption and as
// its status-bar hint.
void ShowWaitingHint(QAction* action, std::string_view capability)
{
  const QString waits =
      QString::fromUtf8(capability.data(), static_cast<qsizetype>(capability.size()));
  action->setToolTip(action->iconText() + QStringLiteral(" (waits for %1)").arg(waits));
  action->setStatusTip(QString::fromStdString(WaitingHint(capability)));
}

void FillList(QComboBox* list, const TPanelList& content, bool enabled)
{
  const QSignalBlocker quiet(list);
  list->setUpdatesEnabled(false);
  list->clear();
  for (const std::string& item : content.items) list->addItem(QString::fromStdString(item));
  list->setCurrentIndex(content.selected);
  list->setEnabled(enabled);
  list->setUpdatesEnabled(true);
}

}  // namespace

void TMainForm::DisableActionsWithoutCommands()
{
  for (const TActionEntry& entry : ActionCatalogue()) {
    QAction* action = Action(entry.id);
    if (!HasCommand(action)) action->setEnabled(false);
    const std::string_view capability = WaitingCapability(entry.id);
    if (!capability.empty()) ShowWaitingHint(action, capability);
  }
}

bool TMainForm::Display3DMode() const
{
  return DisplayPageCtrl->currentWidget() == TabSheet3D;
}

void TMainForm::WatchClipboard()
{
  // Another program's clipboard is asked only when the File menu, which holds "Paste from
  // Clipboard", opens: asking is a round trip to that program, which stalls this window for
  // seconds while the program is busy. What this program copied is known at once.
  QClipboard* clipboard = QApplication::clipboard();
  const auto read = [this, clipboard] {
    const QMimeData* offered = clipboard->mimeData();
    clipboardPicture_ = offered && offered->hasImage();
    clipboardUnread_ = false;
  };
  connect(clipboard, &QClipboard::dataChanged, this, [this, clipboard, read] {
    clipboardUnread_ = true;
    if (clipboard->ownsClipboard()) read();
  });
  connect(MenuFile, &QMenu::aboutToShow, this, [this, read] {
    if (!clipboardUnread_) return;
    const bool before = clipboardPicture_;
    read();
    if (clipboardPicture_ != before) UpdateActionsAndMenus();
  });
}

void TMainForm::AddActionInputs(std::function<void(TActionInputs&)> fill)
{
  actionInputs_.push_back(std::move(fill));
}

TActionInputs TMainForm::CollectActionInputs() const
{
  TActionInputs inputs;
  inputs.display3DMode = Display3DMode();
  inputs.currentTool = Current2DTool;
  inputs.clipboardPicture = clipboardPicture_;
  TScriptLink& scripts = ScriptLink();
  const int pages = scripts.PageCount();
  for (int page = 0; page < pages; ++page)
    inputs.scriptTabCaptions.push_back(scripts.PageCaption(page));
  inputs.selectedSuperimposition = SupimpCB->currentText().toStdString();
  inputs.objTransformMode = ObjTransformMode;
  inputs.objTransformIntegrate = ObjTransformIntegrate;
  for (const auto& fill : actionInputs_) fill(inputs);
  return inputs;
}

void TMainForm::UpdateActionsAndMenus()
{
  if (tracingWindows_) tracingWindows_->CloseWindowsOfGoneRecords();
  const std::vector<TActionEntry>& catalogue = ActionCatalogue();
  const size_t count = catalogue.size();
  // A catalogue action without its command reads as disabled, so the tools fall back
  // only to tools that can run.
  std::vector<TActionFlags> snapshot(count);
  for (size_t i = 0; i < count; ++i) {
    const QAction* action = ActList[i];
    snapshot[i] = {action->isVisible(), action->isEnabled() && HasCommand(action),
                   action->isChecked()};
  }

  const TActionUpdate update =
      actionRules_->Update(snapshot, *openPatients_, CollectActionInputs());

  ZoomCB->setEnabled(update.zoomBoxEnabled);
  // On the 3D page the zoom box has nothing to show: its field takes the shadow colour
  // of buttons; on the 2D page it has the colour of a field again.
  QPalette zoomColours;
  if (!update.zoomBoxEnabled) {
    const QColor shadow = QApplication::palette(ZoomCB).color(QPalette::Dark);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      zoomColours.setColor(group, QPalette::Base, shadow);
  }
  ZoomCB->setPalette(zoomColours);
  if (update.hideSegmentationWindow && SegmentForm) SegmentForm->hide();
  for (const TActionText& text : update.texts) {
    const auto position = static_cast<size_t>(text.action);
    QAction* action = ActList.at(position);
    if (action->text() != QString::fromStdString(text.caption))
      action->setText(QString::fromStdString(text.caption));
    if (const std::string_view waits = WaitingCapability(catalogue.at(position).id); !waits.empty())
      ShowWaitingHint(action, waits);
    else if (text.hint)
      SetControlHint(action, QString::fromStdString(*text.hint));
    if (text.imageIndex) action->setProperty("ImageIndex", *text.imageIndex);
  }

  // Only real changes reach the actions, so their menu items and buttons are told only
  // of those; a catalogue action without its command, or waiting for a later part of the
  // program, stays disabled.
  for (size_t i = 0; i < count; ++i) {
    QAction* action = ActList[i];
    const TActionFlags& wanted = update.states[i];
    const bool enabled =
        wanted.Enabled && HasCommand(action) && WaitingCapability(catalogue[i].id).empty();
    if (action->isVisible() != wanted.Visible) action->setVisible(wanted.Visible);
    if (action->isEnabled() != enabled) action->setEnabled(enabled);
    if (action->isChecked() != wanted.Checked) {
      if (wanted.Checked) action->setCheckable(true);
      action->setChecked(wanted.Checked);
    }
  }

  // The edge-lock button shows the image of the chosen mode's command.
  if (properties_)
    properties_->Pages().TabDataset->ToolButtonDatasetEdgeLock->setProperty(
        "ImageIndex", update.edgeLockImageIndex);

  RebuildWindowsMenu(update.windowsMenu);
  RebuildRunMenu(update.runMenu);
  RefillDatasetLists(update.panel);
  if (update.fallbackTool >= 0) {
    // Before the 2D tools are built (the window's first updates) the number alone changes.
    if (displayControl_)
      DisplayControl().SelectTool(update.fallbackTool);
    else
      Current2DTool = update.fallbackTool;
  }
  AdaptiveThresholdToolActive = update.adaptiveThresholdActive;
  ActionRulerView->setChecked(Ruler3DVisible);
  UpdateRadAuxPages();
  if (RulerIntersectionsShown && view3D_) View3D().CalcRuler3DIntersections();
}

void TMainForm::RebuildWindowsMenu(const std::vector<TDatasetMenuEntry>& entries)
{
  for (QAction* item : windowsMenuItems_) {
    MenuWindows->removeAction(item);
    commands_.erase(item);
    delete item;
  }
  windowsMenuItems_.clear();
  for (const TDatasetMenuEntry& entry : entries) {
    auto* item = new QAction(QString::fromStdString(entry.caption), MenuWindows);
    SetControlHint(item, QStringLiteral("Open the Text Analysis window for this Dataset."));
    TRadiograph* record = entry.record;
    OnAction(item, [this, record] {
      if (ActionWinAnalExecute) ActionWinAnalExecute(record);
    });
    MenuWindows->insertAction(MenuSepWinAnalysisEnd, item);
    windowsMenuItems_.push_back(item);
  }
}

void TMainForm::RebuildRunMenu(const std::vector<TScriptMenuEntry>& entries)
{
  MenuScriptsRun->clear();
  for (const TScriptMenuEntry& entry : entries) {
    QAction* run = ActList.at(static_cast<size_t>(entry.action));
    run->setText(QString::fromStdString(entry.caption));
    MenuScriptsRun->addAction(run);
  }
}

void TMainForm::RefillDatasetLists(const TDatasetPanel& panel)
{
  TheStatusBar->SetPanelText(1, QString::fromStdString(panel.statusText));
  FillList(AnalysisCB, panel.analyses, panel.listsEnabled);
  FillList(SupimpCB, panel.superimpositions, panel.listsEnabled);
  FillList(ViewCB, panel.views, panel.listsEnabled);
  FitComboDropDownWidth(ViewCB, 0);
}

void TMainForm::ViewCBChange()
{
  if (QWidget* focused = QApplication::focusWidget(); focused == ViewCB) ViewCB->clearFocus();
  TRadiograph* current = openPatients_->CurrentRadiograph;
  if (!current) return;
  current->SetCurrentView(ViewCB->currentText().toStdString());
  const TQXPatient* patient = openPatients_->CurrentPatient;
  if (patient && patient->Visible && current->visible()) DrawDisplay();
}
