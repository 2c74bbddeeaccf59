// The measurement hint of the Select / Move tool: hovering the value text of a measurement
// in the 3D view shows its hint beside the mouse and draws, once, how it is measured.

#include <QToolTip>
#include <QWidget>

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/widgets/control_helpers.h"

void TView3D::ChooserShowHintVariable(int32_t x, int32_t y)
{
  TQXPatient* patient = open_.CurrentPatient;
  TRadiograph* dataset = open_.CurrentRadiograph;
  TXRVariable* variable = nullptr;
  std::string hint;
  if (GeneralSettings.analysisOn && ViewSettings.variableHints && patient && patient->Visible &&
      dataset && dataset->visible()) {
    variable = dataset->VariableTextAt(x, y);
    if (variable) {
      variable->MakeDirty();
      variable->calcValue(dataset);
      hint = variable->HintText(dataset);
    }
  }
  QWidget* box = PaintBox();
  const QString text = QString::fromStdString(hint);
  if (text == box->toolTip()) return;
  HintVariable = variable;
  links_.reactions.DrawDisplay();
  HintVariable = nullptr;
  box->setToolTip(text);
  if (text.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(box->mapToGlobal(QPoint(x, y)), ShortHint(text), box);
}
