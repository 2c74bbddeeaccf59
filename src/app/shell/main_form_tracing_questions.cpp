/*
 * Puts the tracing commands' questions to the user in dialogs over the main window and hands the
 * answers back as plain values, with false or an empty optional for a cancelled question. Several
 * dialogs are kept between calls, so whatever the last use left in them is set again before they
 * open. The three window pointers start null and are filled at first use; the main window owns
 * those windows, so nothing here deletes them.
 */
#include "app/shell/main_form_tracing_questions.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>

#include "app/commands/patient_open.h"
#include "app/commands/select_area_dialog.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/status_panels.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "mesh/model/mesh_surface.h"
#include "stats/widgets/viewer/select_one_dlg.h"
#include "ui/digitize/get_coords_tps_form.h"
#include "ui/digitize/point_coords_frm.h"
#include "ui/digitize/select_dig_input.h"
#include "ui/editors/browser/template_browser_form.h"
#include "ui/editors/browser/template_paste_form.h"

namespace {

// None leaves the switch for the common return, which a value outside the enumeration reaches too.
TTaskDialogIcon DialogIcon(TMessageIcon icon)
{
  switch (icon) {
    case TMessageIcon::Warning: return tdiWarning;
    case TMessageIcon::Error: return tdiError;
    case TMessageIcon::None: break;
  }
  return tdiNone;
}

// "Caption|*.a;*.b|..." as a Qt filter "Caption (*.a *.b);;...".
QString QtFilter(const std::string& filter)
{
  // "Images|*.bmp;*.png|All|*.*" splits into four parts and becomes "Images (*.bmp *.png);;All
  // (*.*)".
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  QStringList entries;
  // Parts are taken in pairs; a last one without a partner, such as the empty text after a closing
  // bar, is dropped. An empty filter gives an empty result.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    entries << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return entries.join(QStringLiteral(";;"));
}

}  // namespace

void TMainFormTracingQuestions::ShowMessage(const std::string& title, const std::string& text,
                                            TMessageIcon icon)
{
  ShowTaskMessage(&form_, Q(title), Q(text), DialogIcon(icon), tcbClose, tcbClose);
}

bool TMainFormTracingQuestions::AskYesNo(const std::string& title, const std::string& text,
                                         TMessageIcon icon)
{
  // Only an explicit Yes counts; any other way of leaving the box reads as no.
  return ShowTaskMessage(&form_, Q(title), Q(text), DialogIcon(icon),
                         TTaskDialogCommonButtons(tcbYes | tcbNo), tcbNo) == mrYes;
}

bool TMainFormTracingQuestions::AskNewDataset(TNewPatientFields& fields)
{
  return form_.AskNewDataset(fields);
}

std::optional<std::string> TMainFormTracingQuestions::AskSaveFile(const std::string& filter,
                                                                  const std::string& folder,
                                                                  const std::string& defaultExt)
{
  QFileDialog dialog(&form_, QString(), Q(folder), QtFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(Q(defaultExt));
  // Qt does not ask about a file that exists: its path comes back like any other, and overwriting
  // is left for the caller to settle.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> TMainFormTracingQuestions::AskOpenFile(const std::string& filter,
                                                                  const std::string& folder,
                                                                  const std::string& defaultExt)
{
  QFileDialog dialog(&form_, QString(), Q(folder), QtFilter(filter));
  // This mode accepts a single file that exists, so the first selected file is the whole answer.
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(Q(defaultExt));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

std::optional<int32_t> TMainFormTracingQuestions::ChooseOne(const std::string& label,
                                                            const std::vector<std::string>& items)
{
  // The one-choice dialog, its list in the caller's order; the chosen row is the index,
  // so two items of the same name stay apart.
  TSelectOneDlg& dialog = KeptForm<TSelectOneDlg>(&form_);
  // Sorting has to be off before the first item goes in, or a row would no longer match its
  // position in items.
  dialog.ListBox1->setSortingEnabled(false);
  dialog.ListBox1->clear();
  for (const std::string& item : items) dialog.ListBox1->addItem(Q(item));
  // Accepting without a click answers 0. With no items there is no row to select, the current row
  // stays -1 and the answer is empty.
  dialog.ListBox1->setCurrentRow(0);
  dialog.Label1->setText(Q(label));
  dialog.CenterInOwner();
  if (dialog.exec() != QDialog::Accepted || dialog.ListBox1->currentRow() < 0) return std::nullopt;
  return static_cast<int32_t>(dialog.ListBox1->currentRow());
}

std::optional<int32_t> TMainFormTracingQuestions::AskInputSource(bool& sameNextTime)
{
  TSelectDigInput& dialog = KeptForm<TSelectDigInput>(&form_);
  // Clears the choice of the last use. A zero still there after acceptance counts as cancelled,
  // and sameNextTime is then left as it was.
  dialog.theDevice = 0;
  if (dialog.exec() != QDialog::Accepted || dialog.theDevice == 0) return std::nullopt;
  sameNextTime = dialog.DefCB->isChecked();
  return dialog.theDevice;
}

void TMainFormTracingQuestions::StartInputSource(int32_t code)
{
  // Indexed by code - 3, so the order matters: 3 opens an image, 5 a mesh, 7 a volume.
  static constexpr ActionId openActions[] = {ActionId::ActionImageOpen, ActionId::ActionAcquire,
                                             ActionId::ActionMeshOpen, ActionId::ActionCloudOpen,
                                             ActionId::ActionVolumeOpen};
  // Keeps the index inside the table; other codes are ignored without a message.
  if (code < 3 || code > 7) return;
  const ActionId open = openActions[code - 3];
  // A code whose command the main window does not have does nothing.
  if (form_.HasCommand(open)) form_.Action(open)->trigger();
}

bool TMainFormTracingQuestions::AskTpsWarping(bool referenceOffered, TTpsChoice& choice)
{
  if (!tpsForm_) tpsForm_ = CreateForm<TGetCoordsTPSForm>(&form_);
  uint8_t mode = 0;
  // On cancel, baseOn and compute keep the caller's values.
  if (!tpsForm_->Ask(referenceOffered, choice.fromReference, mode)) return false;
  // mode packs two answers: bits 0 and 1 for baseOn, bits 2 and 3 for compute, which are not
  // shifted down. A mode of 9 gives baseOn 1 and compute 8.
  choice.baseOn = mode & 3;
  choice.compute = mode & 12;
  return true;
}

bool TMainFormTracingQuestions::AskSelectArea(const std::vector<std::string>& areas,
                                              const std::vector<std::string>& points,
                                              std::vector<std::string>& chosenAreas,
                                              std::vector<std::string>& chosenPoints)
{
  if (!selectArea_) selectArea_ = new TSelectArea(&form_);
  return selectArea_->Execute(areas, points, chosenAreas, chosenPoints);
}

bool TMainFormTracingQuestions::EditPointCoordinates(TRadiograph& aRad, TRadChild* mesh)
{
  // A dataset without a type is refused before any window is made; the caller sees the same false
  // as for a cancel.
  if (!aRad.xRType) return false;
  if (!pointCoords_) pointCoords_ = CreateForm<TPointCoordsFrm>(&form_);
  // Set at each call, for the kept window would otherwise still point to the last dataset and
  // mesh.
  pointCoords_->theRad = &aRad;
  // Null when mesh is null or is a record of another kind.
  pointCoords_->theMesh = dynamic_cast<TMeshSurface*>(mesh);
  return pointCoords_->exec() == QDialog::Accepted;
}

void TMainFormTracingQuestions::ShowTemplateBrowser(const std::vector<TXRayType*>& types)
{
  ::ShowTemplateBrowser(&form_, types);
}

bool TMainFormTracingQuestions::ChoosePasteTargets(const std::vector<TXRayElement*>& sources,
                                                   std::vector<TXRayElement*>& targets,
                                                   TXRayType& from, TXRayType& to)
{
  // The leading :: reaches the free function; a plain name would find this method, whose
  // parameters do not fit.
  return ::ChoosePasteTargets(&form_, sources, targets, from, to);
}

void TMainFormTracingQuestions::SetSelectionStatus(const std::string& text)
{
  form_.TheStatusBar->SetPanelText(1, Q(text));  // the selection panel
}
